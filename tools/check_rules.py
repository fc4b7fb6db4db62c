#!/usr/bin/env python3
"""House rules the build checks (see CONVENTIONS.md); run by CTest, one rule per call:

  check_rules.py suites ROOT        a GoogleTest suite name belongs to one test executable
  check_rules.py game-folders ROOT  lower game folders (and the core/ leaves) never include upper ones
  check_rules.py detail ROOT        game/, app/ and demo/ never include an engine detail/ header
  check_rules.py demo ROOT          demo/ includes from game/ only the character mover (motion/)

Prints each violation as file:line and exits 1 when there is one."""
import re
import sys
from pathlib import Path

LOWER = ("core", "motion", "pooling", "services", "world")
DEMO_MAY_INCLUDE = "game/motion/"  # MoverDemo drives the game's character mover
UPPER = ("player", "enemies", "ui", "frontend")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SUITE = re.compile(r'^\s*TEST(?:_F|_P)?\(\s*(\w+)\s*,')


def sources(root, *folders):
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                yield path


def lines_matching(path, pattern):
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = pattern.match(line)
        if match:
            yield number, match.group(1)


def executable_of(path, tests):
    # The nearest folder with a CMakeLists.txt makes the executable (tests/CMakeLists.txt).
    folder = path.parent
    while folder != tests and not (folder / "CMakeLists.txt").exists():
        folder = folder.parent
    return folder.relative_to(tests).as_posix()


def check_suites(root):
    tests = root / "tests"
    first = {}  # suite -> (executable, file:line)
    problems = []
    for path in sources(root, "tests"):
        exe = executable_of(path, tests)
        for number, suite in lines_matching(path, SUITE):
            where = f"{path.relative_to(root)}:{number}"
            seen = first.setdefault(suite, (exe, where))
            if seen[0] != exe:
                problems.append(f"{where}: suite '{suite}' is also in tests/{seen[0]} ({seen[1]})")
    return problems


def game_includes(root, path):
    return [(n, h) for n, h in lines_matching(path, INCLUDE) if h.startswith("game/")]


def lower_files(root):
    # The lower folders, and the core/ leaves: the core/ files they include, and what those
    # include from core/ in turn.
    game = root / "game"
    lower = [p for p in sources(root, "game") if p.relative_to(game).parts[0] in LOWER[1:]]
    queue = list(lower)
    seen = set(lower)
    while queue:
        for _, header in game_includes(root, queue.pop()):
            target = root / header
            if header.startswith("game/core/") and target.exists() and target not in seen:
                seen.add(target)
                lower.append(target)
                queue.append(target)
    return sorted(lower)


def check_game_folders(root):
    problems = []
    for path in lower_files(root):
        folder = path.relative_to(root / "game").parts[0]
        for number, header in game_includes(root, path):
            target = header.split("/")
            if len(target) > 2 and target[1] in UPPER:
                problems.append(f"{path.relative_to(root)}:{number}: lower folder '{folder}/' "
                                f"includes '{header}' of the upper folder '{target[1]}/' "
                                "(signal upwards through an event)")
    return problems


# The one public engine header that includes an internal one: the routine header takes the
# coroutine header that picks <coroutine> or <experimental/coroutine>.
PUBLIC_MAY_INCLUDE = {("engine/core/Routine.h", "engine/core/detail/Coroutine.h")}


def check_detail(root):
    problems = []
    for path in sources(root, "game", "app", "demo"):
        for number, header in lines_matching(path, INCLUDE):
            if header.startswith("engine/") and "/detail/" in header:
                problems.append(f"{path.relative_to(root)}:{number}: includes the engine's "
                                f"internal header '{header}'")
    # Nor does a public engine header, which would hand the internal one to everyone including it.
    for path in sources(root, "engine"):
        public = path.relative_to(root).as_posix()
        if path.suffix != ".h" or "/detail/" in public:
            continue
        for number, header in lines_matching(path, INCLUDE):
            if "/detail/" in header and (public, header) not in PUBLIC_MAY_INCLUDE:
                problems.append(f"{public}:{number}: the public header includes the internal "
                                f"'{header}' (forward-declare what it names)")
    return problems


def check_demo(root):
    problems = []
    for path in sources(root, "demo"):
        for number, header in game_includes(root, path):
            if not header.startswith(DEMO_MAY_INCLUDE):
                problems.append(f"{path.relative_to(root)}:{number}: includes the game's "
                                f"'{header}'; the demos use the engine and {DEMO_MAY_INCLUDE} only")
    return problems


RULES = {"suites": check_suites, "game-folders": check_game_folders, "detail": check_detail,
         "demo": check_demo}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in RULES:
        print(__doc__)
        return 2
    problems = RULES[sys.argv[1]](Path(sys.argv[2]))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
