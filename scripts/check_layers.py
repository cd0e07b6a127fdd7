#!/usr/bin/env python3
"""Checks the #include lines of src/ against the layer order.

Each folder may include its own files and those of the folders it is allowed
to use (docs/architecture.md); anything else is a violation, printed as
file:line and failing the run. Run from anywhere: the source tree is found
from this script's place, or given as the first argument.
"""
import pathlib
import re
import sys

SIM = ["state", "production", "transport", "progress", "control"]
VIEWS = ["sound", "screens", "world", "quests"]


def allowed():
    uses = {
        "numbers": set(),
        "settings": {"numbers"},
        "engine": {"numbers"},
    }
    below = {"numbers", "settings", "engine"}
    for folder in SIM:
        uses[folder] = set(below)
        below.add(folder)
    for folder in VIEWS:
        uses[folder] = set(below)
        below.add(folder)
    uses["composition"] = set(below)
    # The scripted players play a whole session, beside the views.
    uses["players"] = {"numbers", "settings", "engine"} | set(SIM)
    uses["platform"] = {"numbers", "engine"}
    uses["app"] = set(below) | {"composition", "platform", "players"}
    return uses


# Headers only some folders (or files) may include, though the layers would
# allow more. The game session is the composition root's, the players' and
# the tools': the main scene hands each builder, and the builders each view,
# the parts they use (the purchases, the line and delivery systems, the
# player data, the progression), never the whole session; inside control/
# only the session itself sees it, so nothing it is built from runs back up
# to it.
RESERVED = {
    "control/GameSession.h": {"app", "players", "control/GameSession.cpp", "composition/GameRoot.cpp",
                              "composition/MainScene.cpp"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    src = root / "src"
    uses = allowed()
    folders = {p.name for p in src.iterdir() if p.is_dir()}
    unknown = folders - set(uses)
    problems = [f"src/{name}/: a folder the layer order does not know; add it to {pathlib.Path(__file__).name}"
                for name in sorted(unknown)]
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in uses:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            reserved = RESERVED.get(match.group(1))
            own = path.relative_to(src).as_posix()
            if reserved is not None and folder not in reserved and own not in reserved:
                names = ', '.join(f if f.endswith((".h", ".cpp")) else f + '/' for f in sorted(reserved))
                problems.append(f"{path.relative_to(root)}:{number}: {own} includes {match.group(1)}, "
                                f"which only {names} may include")
                continue
            target = match.group(1).split("/")[0]
            if target == folder or target not in folders:
                continue
            if target not in uses[folder]:
                problems.append(f"{path.relative_to(root)}:{number}: {folder}/ includes {match.group(1)} "
                                f"from {target}/, which lies above it")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
