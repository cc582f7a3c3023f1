#!/usr/bin/env python3
"""Writes the table scripts NN_<family>.sql of this folder from manifest.json.

The manifest is the one description of the schema: edit it, run this script, and commit
both the manifest and the scripts (the build compiles the scripts as they are and does not
run Python). The test of tests/db compares a freshly created database with the manifest.

Rules of the scripts:
- statements end with ";" (isql's convention); a PSQL body sits between "SET TERM ^ ;" and
  "SET TERM ; ^", so every script also runs as it stands in isql-fb;
- key columns are NOT NULL and form the primary key PK_<table>; there are no foreign keys,
  because temporary document numbers, free lines without an article and copied client data
  must be storable;
- a column that the database assigns ("assigned") gets the sequence SEQ_<table> and the
  trigger BI_<table>, which assign it when the row comes with NULL or 0 (the dataset layer
  turns an empty integer into 0 before posting) and skip values already taken (rows copied
  from an older edition keep their own numbers); "sequence" names the sequence otherwise (the
  name the older editions' generator had);
- the column lists of "descending" get a descending index IX_<table>_<column>_DESC, those of
  "unique" a unique index UX_<table>_<column>.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

FAMILIES = [
    ("version", "00_version.sql", "schema version"),
    ("documents", "10_documents.sql", "documents"),
    ("parties", "20_parties.sql", "clients, suppliers and contacts"),
    ("catalogue", "30_catalogue.sql", "catalogue and stock"),
    ("money", "40_money.sql", "money, books and periods"),
    ("contributions", "50_contributions.sql", "contributions, rates and thresholds"),
    ("settings", "60_settings.sql", "settings and reference"),
]

TYPES = {"VARCHAR", "SMALLINT", "INTEGER", "DOUBLE PRECISION", "TIMESTAMP", "TIME", "BLOB SUB_TYPE TEXT", "BLOB"}


def sql_type(col):
    t = col["type"]
    if t not in TYPES:
        sys.exit(f"{col['name']}: unknown type {t}")
    if t == "VARCHAR":
        return f"VARCHAR({col['length']})"
    return t


def check_name(name):
    if len(name) > 31:
        sys.exit(f"name longer than 31 characters: {name}")
    return name


def index_name(table, cols, taken):
    # cut to the engine's 31 characters before the check
    base = check_name(f"IX_{table}_{cols[0]}"[:31])
    name, n = base, 2
    while name in taken:
        suffix = f"_{n}"
        name, n = base[: 31 - len(suffix)] + suffix, n + 1
    taken.add(name)
    return name


def table_ddl(t):
    key = t.get("key", [])
    names = [c["name"] for c in t["columns"]]
    indexed = [c for ix in t.get("indexes", []) + t.get("descending", []) + t.get("unique", []) for c in ix]
    for k in key + indexed + ([t["assigned"]] if "assigned" in t else []):
        if k not in names:
            sys.exit(f"{t['name']}: unknown column {k}")
    width = max(len(n) for n in names)
    lines = []
    for c in t["columns"]:
        line = f"  {check_name(c['name']).ljust(width)} {sql_type(c)}"
        if c["name"] in key:
            line += " NOT NULL"
        lines.append(line)
    if key:
        lines.append(f"  CONSTRAINT {check_name('PK_' + t['name'])} PRIMARY KEY ({', '.join(key)})")
    out = [f"-- {t['name']}: {t['description']}", f"CREATE TABLE {check_name(t['name'])} (", ",\n".join(lines), ");"]
    taken = set()
    for ix in t.get("indexes", []):
        out.append(f"CREATE INDEX {index_name(t['name'], ix, taken)} ON {t['name']} ({', '.join(ix)});")
    # one row per value of these columns, also between two workstations writing at once
    for ix in t.get("unique", []):
        name = check_name(f"UX_{t['name']}_{ix[0]}")
        out.append(f"CREATE UNIQUE INDEX {name} ON {t['name']} ({', '.join(ix)});")
    # a descending index finds the last value of a range at once (the last number of a pattern)
    for ix in t.get("descending", []):
        # "_DESC" is left out of a name that it would take past the engine's 31 characters
        name = f"IX_{t['name']}_{ix[0]}_DESC"
        name = check_name(name if len(name) <= 31 else f"IX_{t['name']}_{ix[0]}")
        out.append(f"CREATE DESCENDING INDEX {name} ON {t['name']} ({', '.join(ix)});")
    if "assigned" in t:
        tn, col = t["name"], t["assigned"]
        seq, trg = check_name(t.get("sequence", f"SEQ_{tn}")), check_name(f"BI_{tn}")
        out += [
            f"CREATE SEQUENCE {seq};",
            "SET TERM ^ ;",
            f"CREATE TRIGGER {trg} FOR {tn} ACTIVE BEFORE INSERT POSITION 0 AS",
            "  DECLARE VARIABLE V BIGINT;",
            "  DECLARE VARIABLE M BIGINT;",
            "BEGIN",
            f"  IF (NEW.{col} IS NULL OR NEW.{col} = 0) THEN",
            "  BEGIN",
            f"    V = NEXT VALUE FOR {seq};",
            f"    IF (EXISTS(SELECT 1 FROM {tn} WHERE {col} = :V)) THEN",
            "    BEGIN",
            f"      SELECT MAX({col}) FROM {tn} INTO :M;",
            f"      V = GEN_ID({seq}, M - V + 1);",
            "    END",
            f"    NEW.{col} = V;",
            "  END",
            "END^",
            "SET TERM ; ^",
        ]
    return "\n".join(out) + "\n"


def view_ddl(v):
    cols = ", ".join(c["name"] for c in v["columns"])
    return f"-- {v['name']}: {v['description']}\nCREATE VIEW {check_name(v['name'])} ({cols}) AS\n  {v['select']};\n"


def main():
    with open(os.path.join(HERE, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    known = {fam for fam, _, _ in FAMILIES}
    for obj in manifest["tables"] + manifest["views"]:
        if obj["family"] not in known:
            sys.exit(f"{obj['name']}: unknown family {obj['family']}")
    seen = set()
    for obj in manifest["tables"] + manifest["views"]:
        if obj["name"] in seen:
            sys.exit(f"{obj['name']} is described twice")
        seen.add(obj["name"])
    for fam, file_name, title in FAMILIES:
        parts = [
            f"-- Tables of {title}.\n"
            "-- Written by generate.py from manifest.json: edit the manifest and run the script again.\n"
        ]
        parts += [table_ddl(t) for t in manifest["tables"] if t["family"] == fam]
        parts += [view_ddl(v) for v in manifest["views"] if v["family"] == fam]
        with open(os.path.join(HERE, file_name), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(parts))


if __name__ == "__main__":
    main()
