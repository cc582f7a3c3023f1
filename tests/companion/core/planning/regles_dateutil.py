#!/usr/bin/env python3
"""The occurrences of recurrence rules by python-dateutil's rrule, the reference the planner's
own expansion is checked against.

Reads on standard input one JSON list of cases {"debut", "regle", "de", "a"} (naive date-times
"YYYY-MM-DDTHH:MM:SS", the rule in the iCalendar form without "RRULE:"), writes one JSON list
of the occurrence starts of each case within [de, a). The planner's meanings: UNTIL is the last
day an occurrence may start (given to rrule as that day's 23:59:59); the first occurrence is
the series' own start, whether the rule names it or not; a series without COUNT nor UNTIL
stops 100 years after its start.
"""
import json
import re
import sys
from datetime import datetime, timedelta

from dateutil.rrule import rrulestr


def starts(case):
    debut = datetime.fromisoformat(case["debut"])
    de = datetime.fromisoformat(case["de"])
    a = datetime.fromisoformat(case["a"])
    rule = re.sub(r"UNTIL=(\d{8})(T\d{6})?", lambda m: "UNTIL=" + m.group(1) + "T235959", case["regle"])
    if "COUNT=" not in rule and "UNTIL=" not in rule:
        rule += ";UNTIL=" + (debut.replace(year=debut.year + 100) - timedelta(seconds=0)).strftime("%Y%m%dT%H%M%S")
    r = rrulestr(rule, dtstart=debut)
    out = [debut] + [d for d in r.between(max(de, debut), a, inc=True) if d != debut and d < a]
    return [d.isoformat() for d in sorted(set(out)) if de <= d < a]


print(json.dumps([starts(c) for c in json.load(sys.stdin)]))
