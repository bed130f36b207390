#!/usr/bin/env python3
"""The book's sources keep conventions the compiler does not enforce.

The text code holds a maqaf and Hebrew geresh/gershayim, and kestro-book
gathers marks in any order, so it accepts all of these; the book itself is
written in NFC, without maqaf, with ASCII ' and " for geresh and gershayim
(and without cantillation, which the compiler refuses too). Every break is
reported with its file, line and column.

    book_conventions.py SOURCE_DIR
"""
import pathlib
import sys
import unicodedata

FORBIDDEN = {
    0x05BE: "a maqaf (the book joins no words)",
    0x05F3: "a Hebrew geresh (the book writes ASCII ')",
    0x05F4: "a Hebrew gershayim (the book writes ASCII \")",
}


def columns(line):
    """Each character's column as the compiler counts it: tab stops every 8."""
    column = 1
    for char in line:
        yield column
        column = (column - 1) // 8 * 8 + 9 if char == "\t" else column + 1


def problems(path):
    text = path.read_text(encoding="utf-8")
    for number, line in enumerate(text.split("\n"), start=1):
        where = list(columns(line))
        start = 0
        for word in line.split(" "):
            if unicodedata.normalize("NFC", word) != word:
                yield f"{path}:{number}:{where[start]}: {word} is not in NFC"
            start += len(word) + 1
        for char, column in zip(line, where):
            code = ord(char)
            if code in FORBIDDEN:
                yield f"{path}:{number}:{column}: U+{code:04X} is {FORBIDDEN[code]}"
            elif 0x0591 <= code <= 0x05AF:
                yield f"{path}:{number}:{column}: U+{code:04X} is a cantillation mark"


def main():
    sources = sorted(pathlib.Path(sys.argv[1]).glob("*.txt"))
    if len(sources) != 13:
        print(f"{sys.argv[1]}: {len(sources)} source files, not twelve Articles and the index")
        return 1
    found = [problem for path in sources for problem in problems(path)]
    print("\n".join(found) if found else f"{len(sources)} files keep the book's conventions")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
