#!/usr/bin/env python3
"""Rewrites the SQL of a db/ folder (standard input) so that it replaces a database's code in place.

  replace-code.py DATABASE MADE-FILE [UNGRANTED-COMMENTS ACCOUNTS]

Every CREATE PROCEDURE, FUNCTION, VIEW and TRIGGER becomes CREATE OR REPLACE: a routine that exists
keeps its grants, and is never missing. With ACCOUNTS ('user'@'host', ...), each routine is granted
to them on the same line as its end, unless its comment is one of UNGRANTED-COMMENTS ('inner', ...):
a new routine has its grants the moment after it is made. The line count is kept, so the load's
error lines still name the file's own lines. MADE-FILE gets one line "TYPE name" per object made.
"""
import re
import sys

CREATE = re.compile(r"^CREATE\s+(?:ALGORITHM\s*=\s*\w+\s+)?(PROCEDURE|FUNCTION|VIEW|TRIGGER)\s+`?(\w+)`?", re.IGNORECASE)
# What the load makes besides code, which it makes only when missing.
OTHER = re.compile(r"^CREATE\s+(TABLE|TEMPORARY|(UNIQUE\s+)?INDEX|DATABASE)\b", re.IGNORECASE)
DELIMITER = re.compile(r"^DELIMITER\s+(\S+)\s*$", re.IGNORECASE)


def main():
    database, made_file = sys.argv[1], sys.argv[2]
    ungranted = sys.argv[3] if len(sys.argv) > 4 else ""
    accounts = sys.argv[4] if len(sys.argv) > 4 else ""
    delimiter = ";"
    pending = None  # (type, name) of a routine whose end is still to come
    made = []
    for line in sys.stdin:
        text = line.rstrip("\n")
        m = DELIMITER.match(text)
        if m:
            delimiter = m.group(1)
            sys.stdout.write(line)
            continue
        m = CREATE.match(text)
        if m:
            kind, name = m.group(1).upper(), m.group(2)
            text = "CREATE OR REPLACE " + text[len("CREATE "):].lstrip()
            made.append(f"{kind} {name}")
            if kind in ("PROCEDURE", "FUNCTION"):
                pending = (kind, name)
        elif re.match(r"^CREATE\b", text, re.IGNORECASE) and not OTHER.match(text):
            sys.exit(f"replace-code: a CREATE it cannot replace in place: {text}")
        if pending and text.rstrip().endswith(delimiter):
            if accounts:
                kind, name = pending
                grant = (f"GRANT EXECUTE ON {kind} `{database}`.`{name}` TO {accounts}").replace("'", "''")
                text += (
                    f" SET @pelmora_grant = (SELECT IF(ROUTINE_COMMENT IN ({ungranted}), 'DO 0', '{grant}')"
                    f" FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '{database}'"
                    f" AND ROUTINE_NAME = '{name}' AND ROUTINE_TYPE = '{kind}'){delimiter}"
                    f" EXECUTE IMMEDIATE IFNULL(@pelmora_grant, 'DO 0'){delimiter}"
                )
            pending = None
        sys.stdout.write(text + ("\n" if line.endswith("\n") else ""))
    with open(made_file, "w", encoding="utf-8") as out:
        out.write("".join(m + "\n" for m in made))


if __name__ == "__main__":
    main()
