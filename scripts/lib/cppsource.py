"""A C++ source file read the way the lints read it (scripts/check-dealer, check-window-sql, check-links).

Source(text) lexes the file once:
  code       the text with comments blanked and the contents of string and character literals blanked
             (their quotes and prefixes kept), every other character, the line breaks included, in its
             place, so that an offset or a line of code is one of the file;
  text       the text with comments blanked and literals as they are;
  literals   each string literal: its offset, the offset past it, its contents and their offset.
Raw strings (R"x(...)x", with any prefix) and digit separators (1'000) are literals and numbers as
the compiler reads them. On top of it: the line of an offset, the literals of a line, a statement or a
call joined across lines, and the function each line is in.
"""
import re
from bisect import bisect_right

_PREFIX = re.compile(r"(?:u8|u|U|L)?R?$")
_IDENT = re.compile(r"[A-Za-z0-9_.]")
_NEXT = re.compile(r"//|/\*|[\"']")
_STOPS = re.compile(r"[;{}()\[\]\n]")
_DEFINITION_NAME = re.compile(r"([~\w:]+(?:operator\S*)?)\s*\(")


def _blank(s):
    return re.sub(r"[^\n]", " ", s)


def _lex(text):
    code, kept, literals = [], [], []
    i, n = 0, len(text)
    while i < n:
        m = _NEXT.search(text, i)
        if m is None or m.start() > i:
            # Plain code up to the next comment or literal.
            j = n if m is None else m.start()
            code.append(text[i:j])
            kept.append(text[i:j])
            i = j
            continue
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            code.append(_blank(text[i:j]))
            kept.append(_blank(text[i:j]))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            code.append(_blank(text[i:j]))
            kept.append(_blank(text[i:j]))
            i = j
        elif c == '"' or (c == "'" and not _digit_separator(text, i)):
            # The literal's prefix (u8, L, R, ...) has been copied already as part of a word.
            k = i
            while k > 0 and text[k - 1] in "u8ULR":
                k -= 1
            prefix = text[k:i] if _PREFIX.match(text[k:i]) and not _word_before(text, k) else ""
            if c == '"' and prefix.endswith("R"):
                open_ = text.find("(", i + 1)
                delimiter = text[i + 1 : open_] if open_ >= 0 else ""
                close = text.find(")" + delimiter + '"', open_ + 1) if open_ >= 0 else -1
                j = n if close < 0 else close + len(delimiter) + 2
                body_start, body_end = open_ + 1, (n if close < 0 else close)
            else:
                j = i + 1
                while j < n and text[j] != c and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                j = min(j, n)
                body_start, body_end = i + 1, j
                if j < n and text[j] == c:
                    j += 1
            body = text[body_start:body_end]
            if c == '"':
                literals.append((i - len(prefix), j, body, body_start))
            code.append(text[i:body_start] + _blank(body) + text[body_end:j])
            kept.append(text[i:j])
            i = j
        else:  # a digit separator
            code.append(c)
            kept.append(c)
            i += 1
    return "".join(code), "".join(kept), literals


def _word_before(text, k):
    """Whether the letters before k are the end of a longer word (then they are no literal's prefix)."""
    return k > 0 and (text[k - 1].isalnum() or text[k - 1] == "_")


def _digit_separator(text, i):
    """Whether the ' at i separates the digits of a number (1'000'000, 0x7f'ff)."""
    k = i
    while k > 0 and _IDENT.match(text[k - 1]):
        k -= 1
    return k < i and text[k].isdigit()


class Source:
    def __init__(self, text):
        self.raw = text
        self.code, self.text, self.literals = _lex(text)
        self.lines = self.code.split("\n")
        self.text_lines = self.text.split("\n")
        self.raw_lines = text.split("\n")
        self._starts = [0]
        for line in self.lines[:-1]:
            self._starts.append(self._starts[-1] + len(line) + 1)
        self._literal_starts = [literal[0] for literal in self.literals]
        self._functions = None

    @classmethod
    def read(cls, path):
        return cls(path.read_text(encoding="utf-8", errors="replace"))

    def line_of(self, offset):
        """The line (from 0) that holds offset."""
        return bisect_right(self._starts, offset) - 1

    def offset(self, line, column=0):
        return self._starts[line] + column

    def literal_at(self, offset):
        """The contents of the string literal that starts (its prefix or its quote) at offset, else None."""
        k = bisect_right(self._literal_starts, offset) - 1
        if k >= 0:
            start, end, body, _ = self.literals[k]
            if start <= offset < end and self.code[start:offset].strip('u8ULR') == "":
                return body
        return None

    def literals_on(self, line):
        """The contents of the string literals on line, each the part of it on that line (a raw string
        runs over lines)."""
        start, end = self._starts[line], self._starts[line] + len(self.lines[line])
        last = bisect_right(self._literal_starts, end)
        first = last
        while first > 0 and self.literals[first - 1][1] > start:
            first -= 1
        parts = []
        for _, _, body, body_start in self.literals[first:last]:
            begin, stop = max(start, body_start), min(end, body_start + len(body))
            parts.append(body[begin - body_start : max(begin, stop) - body_start])
        return parts

    def statement_end(self, offset, max_lines=None):
        """The offset past the end of the statement that runs from offset: past the first ";" outside
        brackets or a brace that opens or closes a block, or the end of its max_lines-th line."""
        depth = 0
        last = None if max_lines is None else self.line_of(offset) + max_lines - 1
        for m in _STOPS.finditer(self.code, offset):
            c, k = m.group(0), m.start()
            if c in "([":
                depth += 1
            elif c in ")]":
                depth -= 1
            elif c == "\n":
                if last is not None and self.line_of(k) >= last:
                    return k
            elif depth <= 0 and (c == ";" or k > offset):
                return k + 1
        return len(self.code)

    def statement(self, offset, max_lines=None):
        """The code from offset to the end of its statement (statement_end), its lines joined by a space."""
        return joined(self.code[offset : self.statement_end(offset, max_lines)])

    def call(self, offset):
        """The text of the call whose "(" is the first at or after offset, from that "(" to its ")"
        (to the end of the file if it is not closed), its lines joined by a space."""
        start = self.code.find("(", offset)
        if start < 0:
            return ""
        depth = 0
        for k in range(start, len(self.code)):
            c = self.code[k]
            if c in "([{":
                depth += 1
            elif c in ")]}":
                depth -= 1
                if depth == 0:
                    return joined(self.code[start : k + 1])
        return joined(self.code[start:])

    def functions(self):
        """The function each line is in: the name of the definition whose body (from a "{" at the start
        of a line to the "}" at the start of a line) holds it; "-" outside any."""
        if self._functions is None:
            names, current, lines = [], "-", self.lines
            for i, line in enumerate(lines):
                if line.startswith("{"):
                    # The head: back to the line that starts the definition at the line's start.
                    j = i - 1
                    while j > 0 and (not lines[j].strip() or lines[j][0].isspace()):
                        j -= 1
                    head = lines[j]
                    match = _DEFINITION_NAME.search(head)
                    current = match.group(1) if match else head.strip()
                elif line.startswith("}"):
                    names.append(current)
                    current = "-"
                    continue
                names.append(current)
            self._functions = names
        return self._functions


def joined(text):
    """A stretch of lines as one: each line break and the indent after it one space."""
    return " ".join(part.strip() if n else part.rstrip() for n, part in enumerate(text.split("\n")))
