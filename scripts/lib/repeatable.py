#!/usr/bin/env python3
"""Which procedures the program may run again after a deadlock or a lock wait given up
(src/data/SqlQuery.cpp): the one rule, for the build and for the test against the server.

A procedure is run again when an association account may call it (its EXECUTE grant) and either
  - every write of it (an INSERT, UPDATE, DELETE or REPLACE statement, or a call of a procedure that
    writes) lies inside its one transaction: after its only START TRANSACTION and before its last
    COMMIT, with an exit handler for SQLEXCEPTION that rolls back and then passes the error on; or
  - its COMMENT declares it: COMMENT 'Safe to run again: <why>'.
A procedure an account may call that writes and is neither is a fault.

  repeatable.py source DBDIR OUTPUT   the list of db/, as lines "QStringLiteral("NAME"),"; callable
                                      are the procedures of an association and of CarCheck whose
                                      comment scripts/lib/dbschema.sh grants (not an ungranted one)
  repeatable.py source DBDIR          the procedures of db/, their class and the faults, for reading
  repeatable.py server FILE           the procedures of a server (FILE: {"routines": [{"name",
                                      "comment", "body"}], "callable": [name, ...]}, the callable ones
                                      those with an EXECUTE grant); prints
                                      {"repeatable": [...], "writers": [...], "faults": [...]}
"""
import json
import pathlib
import re
import subprocess
import sys
from dataclasses import dataclass

DECLARED = re.compile(r"^Safe to run again:\s*\S")
# The form a declaration once had, which the server does not keep.
OLD_DECLARATION = re.compile(r"^\s*--\s*Safe to run again\b", re.I | re.M)
DELIMITER = re.compile(r"^DELIMITER\s+(\S+)", re.I | re.M)
WRITES = {"INSERT", "UPDATE", "DELETE", "REPLACE"}
# What a statement follows (besides the body's start and a label's colon).
STATEMENT_START = {";", "BEGIN", "THEN", "ELSE", "DO", "LOOP", "REPEAT", ":"}
# The folders of db/ whose procedures the association accounts may be granted, and the schema name
# scripts/lib/dbschema.sh knows each by.
GRANTED_FOLDERS = {"association": "association", "carcheck": "CarCheck"}
FOLDERS = ("association", "carcheck", "central")

_TOKEN = re.compile(
    r"""(?P<space>\s+)
      | (?P<comment>--(?=\s|$)[^\n]*|\#[^\n]*|/\*.*?\*/)
      | (?P<string>'(?:[^'\\]|\\.|'')*'|"(?:[^"\\]|\\.|"")*")
      | (?P<quoted>`(?:[^`]|``)*`)
      | (?P<word>[A-Za-z0-9_$@]+)
      | (?P<other>.)""",
    re.S | re.X,
)


@dataclass
class Token:
    kind: str  # word, quoted, string or other
    text: str  # a word in upper case, a quoted name without its quotes
    name: str  # a word or quoted name as written, without quotes
    start: int
    end: int


def tokens(text):
    """The SQL text as tokens, comments left out: a keyword in a string or a comment is none."""
    out = []
    for m in _TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ("space", "comment"):
            continue
        name = m.group()
        if kind == "quoted":
            name = name[1:-1].replace("``", "`")
        out.append(Token(kind, name.upper() if kind == "word" else name, name, m.start(), m.end()))
    return out


def is_word(tok, *words):
    return tok is not None and tok.kind == "word" and tok.text in words


def block_end(toks, i):
    """The index past the END that closes the BEGIN (or CASE) at toks[i]."""
    depth = 0
    j = i
    while j < len(toks):
        t = toks[j]
        j += 1
        if is_word(t, "BEGIN", "CASE"):
            depth += 1
        elif is_word(t, "END"):
            after = toks[j] if j < len(toks) else None
            if is_word(after, "IF", "LOOP", "WHILE", "REPEAT", "CASE"):
                j += 1
            if not is_word(after, "IF", "LOOP", "WHILE", "REPEAT"):
                depth -= 1
                if depth == 0:
                    return j
    return len(toks)


def statement_end(toks, i):
    """The index past the statement that starts at toks[i] (a block, or up to its ';')."""
    j = i
    if j + 1 < len(toks) and toks[j].kind in ("word", "quoted") and toks[j + 1].text == ":":
        j += 2
    if is_word(toks[j] if j < len(toks) else None, "BEGIN"):
        return block_end(toks, j)
    while j < len(toks) and toks[j].text != ";":
        j += 1
    return j


def called_name(toks, i):
    """The procedure named by the CALL at toks[i] (its schema left off), lower case."""
    j = i + 1
    name = None
    while j < len(toks) and toks[j].kind in ("word", "quoted"):
        name = toks[j].name
        if j + 1 < len(toks) and toks[j + 1].text == ".":
            j += 2
        else:
            break
    return name.lower() if name else None


@dataclass
class Body:
    """What the rule reads of a procedure's body."""

    writes: list  # indexes of the write statements
    calls: list  # (index, called name)
    handlers: list  # (first, past) index ranges of the exit handlers that roll back and pass the error on
    handler_ranges: list  # (first, past) of every handler's action
    starts: list  # indexes of START TRANSACTION
    commits: list  # indexes of COMMIT


def read_body(text):
    toks = tokens(text)
    body = Body([], [], [], [], [], [])
    for i, t in enumerate(toks):
        prev = toks[i - 1] if i else None
        if t.kind != "word":
            continue
        if t.text in WRITES and (prev is None or prev.text in STATEMENT_START):
            body.writes.append(i)
        elif t.text == "CALL" and (prev is None or prev.text in STATEMENT_START):
            name = called_name(toks, i)
            if name:
                body.calls.append((i, name))
        elif t.text == "START" and is_word(toks[i + 1] if i + 1 < len(toks) else None, "TRANSACTION"):
            body.starts.append(i)
        elif t.text == "COMMIT":
            body.commits.append(i)
        elif t.text == "HANDLER" and is_word(prev, "EXIT", "CONTINUE", "UNDO"):
            action = handler_action(toks, i)
            body.handler_ranges.append(action)
            first, past = action
            kinds = {x.text for x in toks[i + 1 : first] if x.kind == "word"}
            inside = toks[first:past]
            rollback = next((k for k, x in enumerate(inside) if is_word(x, "ROLLBACK")), None)
            if (
                is_word(prev, "EXIT")
                and "SQLEXCEPTION" in kinds
                and rollback is not None
                and any(is_word(x, "RESIGNAL") for x in inside[rollback + 1 :])
            ):
                body.handlers.append(action)
    # A handler's START TRANSACTION or COMMIT is not the body's (its writes are, where it stands).
    def in_handler(i):
        return any(a <= i < b for a, b in body.handler_ranges)

    body.starts = [i for i in body.starts if not in_handler(i)]
    body.commits = [i for i in body.commits if not in_handler(i)]
    return body


def handler_action(toks, i):
    """The (first, past) token range of the action of the handler whose HANDLER word is toks[i]."""
    j = i + 1
    if is_word(toks[j] if j < len(toks) else None, "FOR"):
        j += 1
    # Conditions: SQLEXCEPTION, SQLWARNING, NOT FOUND, SQLSTATE [VALUE] '...', a number or a name.
    while j < len(toks):
        if is_word(toks[j], "NOT") and is_word(toks[j + 1] if j + 1 < len(toks) else None, "FOUND"):
            j += 2
        elif is_word(toks[j], "SQLSTATE"):
            j += 2 if not is_word(toks[j + 1] if j + 1 < len(toks) else None, "VALUE") else 3
        else:
            j += 1
        if j < len(toks) and toks[j].text == ",":
            j += 1
            continue
        break
    return j, statement_end(toks, j)


@dataclass
class Routine:
    name: str
    comment: str
    body: str


class Rule:
    """The rule over a set of procedures (a call reaches any of them by name)."""

    def __init__(self, routines):
        self.routines = {r.name.lower(): r for r in routines}
        self.bodies = {key: read_body(r.body) for key, r in self.routines.items()}
        self._writes = {}

    def writes(self, name):
        """A procedure writes when a statement of it does, or a procedure it calls writes."""
        name = name.lower()
        if name not in self._writes:
            self._writes[name] = False  # a call back into itself adds nothing
            b = self.bodies.get(name)
            self._writes[name] = bool(b) and (bool(b.writes) or any(self.writes(c) for _, c in b.calls))
        return self._writes[name]

    def in_own_transaction(self, name):
        """Every write after the one START TRANSACTION and before the last COMMIT, with an exit
        handler that rolls back and passes the error on."""
        b = self.bodies[name.lower()]
        if not b.handlers or len(b.starts) != 1 or not b.commits or b.commits[-1] < b.starts[0]:
            return False
        writes = b.writes + [i for i, c in b.calls if self.writes(c)]
        return all(b.starts[0] < i < b.commits[-1] for i in writes)

    def declared(self, name):
        return bool(DECLARED.match(self.routines[name.lower()].comment))

    def classify(self, callable_names):
        """(repeatable, writers, faults) of the procedures, callable_names being those an account may call."""
        callable_names = {n.lower() for n in callable_names}
        repeatable, writers, faults = [], [], []
        for key, r in sorted(self.routines.items()):
            if key not in callable_names:
                continue
            safe = self.declared(key) or self.in_own_transaction(key)
            if self.writes(key):
                writers.append(r.name)
                if not safe:
                    faults.append(
                        f"{r.name}: writes outside one transaction with an exit handler that rolls back, "
                        "and its COMMENT does not say 'Safe to run again: <why>'"
                    )
            if safe:
                repeatable.append(r.name)
        return repeatable, writers, faults


# Reading db/.

def sql_string(text):
    """The value of an SQL string literal."""
    quote, inner = text[0], text[1:-1]
    return re.sub(r"\\(.)|" + quote + quote, lambda m: m.group(1) or quote, inner)


def creates_procedure(toks, i):
    """Whether toks[i] is the PROCEDURE of CREATE [OR REPLACE] PROCEDURE."""
    if not is_word(toks[i], "PROCEDURE") or i == 0:
        return False
    if is_word(toks[i - 1], "REPLACE"):
        return i >= 3 and is_word(toks[i - 2], "OR") and is_word(toks[i - 3], "CREATE")
    return is_word(toks[i - 1], "CREATE")


def source_routines(path):
    """The procedures of one db/ file: their name, COMMENT and body (BEGIN to its END)."""
    text = path.read_text(encoding="utf-8")
    old = OLD_DECLARATION.search(text)
    if old:
        sys.exit(
            f"{path}:{text.count(chr(10), 0, old.start()) + 1}: '-- Safe to run again' is not kept by the "
            "server; say it as the procedure's COMMENT 'Safe to run again: <why>'"
        )
    toks = tokens(text)
    out = []
    for i in range(len(toks)):
        if not creates_procedure(toks, i):
            continue
        j = i + 1
        while j < len(toks) and toks[j].text != "(":
            j += 1
        name = toks[j - 1].name
        depth = 0
        while j < len(toks):
            depth += {"(": 1, ")": -1}.get(toks[j].text, 0)
            j += 1
            if depth == 0:
                break
        comment = ""
        while j < len(toks) and not is_word(toks[j], "BEGIN"):
            if is_word(toks[j], "COMMENT") and j + 1 < len(toks) and toks[j + 1].kind == "string":
                comment = sql_string(toks[j + 1].text)
            j += 1
        past = block_end(toks, j)
        end = toks[past - 1].end if past > j else len(text)
        delimiters = DELIMITER.findall(text, 0, end)
        if not text[end:].lstrip().startswith(delimiters[-1] if delimiters else ";"):
            sys.exit(f"{path}: {name}: its body read as ending at offset {end}, where no statement ends")
        out.append(Routine(name, comment, text[toks[j].start : end] if j < len(toks) else ""))
    return out


def ungranted_comments(schema):
    """The routine comments that get no EXECUTE grant in a schema, as scripts/lib/dbschema.sh grants."""
    lib = pathlib.Path(__file__).resolve().parent / "dbschema.sh"
    out = subprocess.run(
        ["bash", "-c", '. "$1" && schema_ungranted_comments "$2"', "-", str(lib), schema],
        check=True,
        capture_output=True,
        text=True,
    ).stdout
    return set(re.findall(r"'([^']*)'", out))


def read_source(db):
    routines, callable_names = [], []
    for folder in FOLDERS:
        schema = GRANTED_FOLDERS.get(folder)
        ungranted = ungranted_comments(schema) if schema else set()
        for path in sorted((db / folder).glob("*.sql")):
            for r in source_routines(path):
                routines.append(r)
                if schema and r.comment not in ungranted:
                    callable_names.append(r.name)
    return routines, callable_names


def classify_server(data):
    """(repeatable, writers, faults) of a server's routines as the test reads them (JSON, as above)."""
    rule = Rule(Routine(r["name"], r["comment"], r["body"]) for r in data["routines"])
    return rule.classify(data["callable"])


def main(argv):
    if len(argv) < 3 or argv[1] not in ("source", "server"):
        sys.exit(__doc__)
    if argv[1] == "server":
        repeatable, writers, faults = classify_server(json.loads(pathlib.Path(argv[2]).read_text(encoding="utf-8")))
        print(json.dumps({"repeatable": repeatable, "writers": writers, "faults": faults}, indent=1))
        return
    routines, callable_names = read_source(pathlib.Path(argv[2]))
    rule = Rule(routines)
    repeatable, _, faults = rule.classify(callable_names)
    if len(argv) < 4:
        callable_keys = {n.lower() for n in callable_names}
        for r in routines:
            key = r.name.lower()
            kind = "declared" if rule.declared(key) else "transaction" if rule.in_own_transaction(key) else "-"
            print(r.name, "callable" if key in callable_keys else "not-callable", kind,
                  "writes" if rule.writes(key) else "reads")
        for f in faults:
            print("fault:", f)
        return
    text = "".join('QStringLiteral("%s"),\n' % n for n in sorted(repeatable))
    target = pathlib.Path(argv[3])
    if not target.exists() or target.read_text() != text:
        target.write_text(text)


if __name__ == "__main__":
    main(sys.argv)
