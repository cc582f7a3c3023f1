-- Tables of schema version.
-- Written by generate.py from manifest.json: edit the manifest and run the script again.

-- SCHEMA_VERSION: row 1: the version of the schema that created or last upgraded the database; row 2: the fingerprint of the table and procedure scripts that made it or last brought it up to date
CREATE TABLE SCHEMA_VERSION (
  ID       INTEGER NOT NULL,
  VERSION  INTEGER,
  DATE_MAJ TIMESTAMP,
  CONSTRAINT PK_SCHEMA_VERSION PRIMARY KEY (ID)
);
