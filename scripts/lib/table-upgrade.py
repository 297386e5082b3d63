#!/usr/bin/env python3
"""Statements that bring the tables of a live database to the shape of the same tables freshly made.

  table-upgrade.py NEW LIVE

NEW and LIVE hold one line per table, "name<TAB>SHOW CREATE TABLE text" as the mariadb client prints
it in batch mode (line breaks as \\n). Prints the statements on stdout and, on stderr, one line per
column or index of LIVE that NEW does not have (kept: an upgrade never drops data).

A table missing in LIVE is created; a column missing is added in its place, a column whose
definition differs is modified; an index missing or different is (re)built. Nothing is dropped.
"""
import sys


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            out.append({"n": "\n", "t": "\t", "0": "\0", "\\": "\\"}.get(n, n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_dump(path):
    tables = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, create = line.split("\t", 1)
            tables[name] = unescape(create)
    return tables


def key_name(line):
    if line.startswith("PRIMARY KEY"):
        return "PRIMARY"
    # KEY `a` (...), UNIQUE KEY `a` (...), FULLTEXT KEY `a` (...), CONSTRAINT `a` ...
    start = line.index("`")
    return line[start + 1:line.index("`", start + 1)]


def parse(create):
    """Columns (ordered name -> definition), keys (name -> definition) and the table options."""
    lines = create.split("\n")
    columns, keys = {}, {}
    for raw in lines[1:-1]:
        line = raw.strip().rstrip(",")
        if line.startswith("`"):
            columns[line[1:line.index("`", 1)]] = line
        elif line:
            keys[key_name(line)] = line
    return columns, keys, lines[-1]


def quote(name):
    return "`" + name.replace("`", "``") + "`"


def upgrade(table, new_create, live_create):
    new_cols, new_keys, _ = parse(new_create)
    live_cols, live_keys, _ = parse(live_create)
    changes = []
    previous = None
    for name, definition in new_cols.items():
        if name not in live_cols:
            place = " AFTER " + quote(previous) if previous else " FIRST"
            changes.append("ADD COLUMN " + definition + place)
        elif live_cols[name] != definition:
            changes.append("MODIFY COLUMN " + definition)
        previous = name
    for name, definition in new_keys.items():
        if name not in live_keys:
            changes.append("ADD " + definition)
        elif live_keys[name] != definition:
            drop = "DROP PRIMARY KEY" if name == "PRIMARY" else "DROP KEY " + quote(name)
            changes.extend([drop, "ADD " + definition])
    for name in live_cols:
        if name not in new_cols:
            print(f"kept column {table}.{name}", file=sys.stderr)
    for name in live_keys:
        if name not in new_keys:
            print(f"kept index {table}.{name}", file=sys.stderr)
    if changes:
        return "ALTER TABLE " + quote(table) + "\n  " + ",\n  ".join(changes) + ";"
    return None


def main():
    new, live = read_dump(sys.argv[1]), read_dump(sys.argv[2])
    for table, create in new.items():
        if table not in live:
            print(create + ";")
        else:
            statement = upgrade(table, create, live[table])
            if statement:
                print(statement)


if __name__ == "__main__":
    main()
