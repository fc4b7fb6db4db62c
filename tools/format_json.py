#!/usr/bin/env python3
"""Writes hand-edited JSON data in the house layout, or checks it (--check).

The layout: two-space indent; a list or object whose one-line form fits in 100 columns where it
stands is written on one line (so vectors, colours and short components stay on one line); others
hold one element a line. Numbers are kept as written, strings as UTF-8, keys in file order.

With no file arguments it takes every hand-edited JSON file that git tracks (see HAND_EDITED);
the sprite sheets that tools/gen_art.py writes keep their own layout, and the fuzz corpora keep
their odd inputs.
"""

import json
import subprocess
import sys

WIDTH = 100
HAND_EDITED = ["assets/*.json", "tests/fixtures/*.json"]
GENERATED = ["assets/sprites/"]


class Number(str):
    """A number's source text, so reformatting never rounds it or turns 1e7 into 10000000.0."""


class Object(list):
    """An object's (key, value) pairs in file order."""


def parse(text):
    return json.loads(text, parse_int=Number, parse_float=Number, parse_constant=Number,
                      object_pairs_hook=Object)


def one_line(value):
    if isinstance(value, Number):
        return str(value)
    if isinstance(value, Object):
        return "{" + ", ".join(json.dumps(k, ensure_ascii=False) + ": " + one_line(v)
                               for k, v in value) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(one_line(v) for v in value) + "]"
    return json.dumps(value, ensure_ascii=False)


def write(value, indent, used):
    """The text of value at the given indent, `used` columns of its line already taken."""
    flat = one_line(value)
    if not isinstance(value, list) or not value or used + len(flat) + 1 <= WIDTH:
        return flat
    inner = " " * (indent + 2)
    if isinstance(value, Object):
        items = []
        for key, item in value:
            head = inner + json.dumps(key, ensure_ascii=False) + ": "
            items.append(head + write(item, indent + 2, len(head)))
        open_, close = "{", "}"
    else:
        items = [inner + write(item, indent + 2, len(inner)) for item in value]
        open_, close = "[", "]"
    return open_ + "\n" + ",\n".join(items) + "\n" + " " * indent + close


def formatted(text):
    return write(parse(text), 0, 0) + "\n"


def tracked_files():
    out = subprocess.run(["git", "ls-files", "--", *HAND_EDITED], capture_output=True, text=True,
                         check=True).stdout.split()
    return [f for f in out if not any(f.startswith(g) for g in GENERATED)]


def main(argv):
    check = "--check" in argv
    files = [a for a in argv if a != "--check"] or tracked_files()
    bad = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            new = formatted(text)
        except json.JSONDecodeError as e:
            print(f"{path}:{e.lineno}: not valid JSON: {e.msg}", file=sys.stderr)
            bad.append(path)
            continue
        if new == text:
            continue
        if check:
            bad.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(new)
    if bad:
        print("JSON not in the house layout (run ./dev format):", *bad, sep="\n  ", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
