#!/usr/bin/env python3
"""Checks src/ against the layer order and keeps the rules out of the views.

Each folder may include its own files and those of the folders it is allowed
to use (docs/architecture.md); a library's header (an angle-bracket include)
only where its backend lives, so SDL and the browser stay in platform/. The
views and the composition root present and call operations: they do not
compare the cash with a price, read a price, share or cap from the settings,
grant a booster on their own terms, write a preference or send analytics.
Anything else is a violation, printed as file:line and failing the run. Run
from anywhere: the source tree is found from this script's place, or given
as the first argument.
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
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>')

# Library headers that belong to one backend: (what the header's name starts
# with, the folders that may include it, what it is).
BACKEND_HEADERS = [
    ("SDL", {"platform"}, "SDL"),
    ("emscripten", {"platform"}, "the browser"),
    ("libnotify/", {"platform"}, "the desktop's notifications"),
]

VIEW_ROOMS = set(VIEWS) | {"composition"}
SETTINGS_HEADER = "settings/GameSettings.h"
# A settings field whose name says it is a price, a share, a cap or a
# milestone rule; views get these numbers from the simulation's quotes.
TERM_FIELD = re.compile(r"(?i:price|cost|share|fraction|factor|coef|root|milestone|solid)|Max|Min(?!er)|^max|^min(?!er)")
FIELD = re.compile(r"^\s+(?:static\s+constexpr\s+)?[\w:<>, ]+?\s+(\w+)(?:\s*=[^;]*)?;")
OPERAND = r"[\w.:\[\]()]+(?:->[\w.:\[\]()]+)*"
COMPARISON = re.compile(rf"({OPERAND})\s*(<=|>=|<(?![<=])|(?<![-<>])>(?![>=]))\s*({OPERAND})")
MONEY = re.compile(r"(?i)money|cash")
PRICE = re.compile(r"(?i)price|cost")
VIEW_RULES = [
    (re.compile(r"\b(?:PrefsHelper|DevicePrefs)::(?:Save|Set|Delete)\w*"),
     "writes a preference; the simulation stores the player's choices (control/PlayerChoices.h)"),
    (re.compile(r"\bAnalyticsManager::SetEvent\w*"),
     "sends analytics; the simulation sends the events of what it does"),
    (re.compile(r"\bAddBoosterToState\b"),
     "grants a booster on its own terms; Boosters quotes and grants the video booster"),
]


def term_fields(src):
    """The price, share and cap fields of the settings' records."""
    header = src / SETTINGS_HEADER
    if not header.is_file():
        return set()
    names = set()
    for line in header.read_text(encoding="utf-8", errors="replace").splitlines():
        match = FIELD.match(line)
        if match and TERM_FIELD.search(match.group(1)) and "(" not in line:
            names.add(match.group(1))
    return names


def code_of(line):
    """The line without its // comment and string literals."""
    line = re.sub(r'"(?:[^"\\]|\\.)*"', '""', line)
    return line.split("//", 1)[0]


def view_problems(rel, number, line, fields_read):
    code = code_of(line)
    found = []
    for pattern, why in VIEW_RULES:
        if pattern.search(code):
            found.append(f"{rel}:{number}: {why}")
    for match in COMPARISON.finditer(code):
        left, right = match.group(1), match.group(3)
        if (MONEY.search(left) and PRICE.search(right)) or (PRICE.search(left) and MONEY.search(right)):
            found.append(f"{rel}:{number}: compares the cash with a price ({match.group(0).strip()}); "
                         f"read the purchase's quote (affordable)")
    match = fields_read.search(code) if fields_read else None
    if match:
        found.append(f"{rel}:{number}: reads {match.group(1)} from the settings; "
                     f"take it from the simulation's quote or preview")
    return found


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    src = root / "src"
    uses = allowed()
    folders = {p.name for p in src.iterdir() if p.is_dir()}
    unknown = folders - set(uses)
    problems = [f"src/{name}/: a folder the layer order does not know; add it to {pathlib.Path(__file__).name}"
                for name in sorted(unknown)]
    fields = term_fields(src)
    fields_read = re.compile(r"(?:\.|->|::)(" + "|".join(sorted(fields)) + r")\b") if fields else None
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".c") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in uses:
            continue
        rel = path.relative_to(root)
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            if folder in VIEW_ROOMS:
                problems.extend(view_problems(rel, number, line, fields_read))
            system = SYSTEM_INCLUDE.match(line)
            if system:
                for prefix, owners, what in BACKEND_HEADERS:
                    if system.group(1).startswith(prefix) and folder not in owners:
                        problems.append(f"{rel}:{number}: {folder}/ includes <{system.group(1)}>: only "
                                        f"{', '.join(o + '/' for o in sorted(owners))} may know {what}")
                continue
            match = INCLUDE.match(line)
            if not match:
                continue
            reserved = RESERVED.get(match.group(1))
            own = path.relative_to(src).as_posix()
            if reserved is not None and folder not in reserved and own not in reserved:
                names = ', '.join(f if f.endswith((".h", ".cpp")) else f + '/' for f in sorted(reserved))
                problems.append(f"{rel}:{number}: {own} includes {match.group(1)}, "
                                f"which only {names} may include")
                continue
            target = match.group(1).split("/")[0]
            if target == folder or target not in folders:
                continue
            if target not in uses[folder]:
                problems.append(f"{rel}:{number}: {folder}/ includes {match.group(1)} "
                                f"from {target}/, which lies above it")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} line(s) against the layer order or the views' rules", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
