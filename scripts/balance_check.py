#!/usr/bin/env python3
"""Checks the pacing targets of the shipped settings by playing the real game.

A thin reader of `rocket-factory-tool simulate`: it runs the tool with its
built-in players (greedy, returning, tutorial), reads the JSON report lines and
the purchase and quest lines on standard error, and prints each target with
its figure. It models nothing itself. With --markdown it prints the tables of
docs/balancing.md instead.

Usage: scripts/balance_check.py [--tool PATH] [--settings FILE] [--markdown]
       [--week]   (also a greedy week: the earned-versus-shown table and the
                   achievements still unearned)

Exit status: 0 when every target holds, 1 when one does not.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUFFIXES = {"": 1.0, "K": 1e3, "M": 1e6, "B": 1e9, "T": 1e12}
EVENT = re.compile(r"^simulate: ([0-9.]+) s: (.*)$")


def amount(text):
    """The game's amount text ("1.2K", "3.4aa") as a float."""
    m = re.fullmatch(r"(-?[0-9.]+) ?([A-Za-z]*)", text.strip())
    if not m:
        raise ValueError("not an amount: %r" % text)
    value, name = float(m.group(1)), m.group(2)
    if name in SUFFIXES:
        return value * SUFFIXES[name]
    if len(name) == 2 and name.isalpha() and name.islower():
        base = 5 + (ord(name[0]) - ord("a")) * 26 + (ord(name[1]) - ord("a"))
        return value * 1000.0 ** base
    raise ValueError("unknown amount name in %r" % text)


class Run:
    def __init__(self, tool, strategy, seconds, report_every, settings, extra=()):
        with tempfile.TemporaryDirectory(prefix="rf-balance-") as data:
            args = [tool, "simulate", "--seconds", str(seconds), "--strategy", strategy,
                    "--report-every", str(report_every), "--data-dir", data] + list(extra)
            if settings:
                args += ["--settings", settings]
            done = subprocess.run(args, capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit("simulate failed (%d): %s" % (done.returncode, done.stderr.strip()))
        self.reports = [json.loads(line) for line in done.stdout.splitlines() if line.strip()]
        self.events = []
        for line in done.stderr.splitlines():
            m = EVENT.match(line)
            if m:
                self.events.append((float(m.group(1)), m.group(2)))

    def first(self, text):
        for t, what in self.events:
            if text in what:
                return t
        return None

    def stage_times(self):
        return [self.first('completed quest "Build Rocket Stage #%d"' % s) for s in range(1, 6)]


def clock(seconds):
    if seconds is None:
        return "not reached"
    if seconds < 3600:
        return "%.1f min" % (seconds / 60)
    if seconds < 2 * 86400:
        return "%.2f h" % (seconds / 3600)
    return "%.2f days" % (seconds / 86400)


def shown_at_report(r):
    shown = amount(r["managedIncomePerSecond"])
    return amount(r["earnedPerSecond"]) / shown if shown > 0 else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "rocket-factory-tool"))
    parser.add_argument("--settings", default="")
    parser.add_argument("--markdown", action="store_true")
    parser.add_argument("--week", action="store_true")
    a = parser.parse_args()
    if not os.access(a.tool, os.X_OK):
        sys.exit("no tool at %s (build first, or give --tool)" % a.tool)

    # Five-minute reports: the lift delivers in trips of 10 to 20 s, so a
    # one-minute window holds one trip more or less and swings by about 15 %.
    greedy = Run(a.tool, "greedy", 12 * 3600, 300, a.settings)
    returning = Run(a.tool, "returning", 7 * 86400, 3600, a.settings, ["--away", "14400"])
    tutorial = Run(a.tool, "tutorial", 12 * 3600, 3600, a.settings)
    week = Run(a.tool, "greedy", 7 * 86400, 3600, a.settings) if a.week else None

    after5 = [r for r in greedy.reports if 300 < r["time"] <= 8 * 3600]
    worst = min(after5, key=lambda r: r["earnedVsShown"] if r["earnedVsShown"] is not None else 0)
    worst_at_report = min(shown_at_report(r) or 0 for r in after5)
    waits = [r for r in greedy.reports if r["time"] <= 4 * 3600]
    longest = max(waits, key=lambda r: r["longestWithoutPurchase"])
    g_stages, r_stages, t_stages = greedy.stage_times(), returning.stage_times(), tutorial.stage_times()
    tutorial_end = tutorial.first("the tutorial has ended")
    earned = [t for t, what in greedy.events if what.startswith("earned achievement")]

    checks = [
        ("greedy 8 h: earned/s >= 90 % of the HUD's at every 5-minute report after 5 min",
         worst["earnedVsShown"] is not None and worst["earnedVsShown"] >= 0.9,
         "lowest %.3f at %s (against the HUD at the report itself: %.3f)"
         % (worst["earnedVsShown"] or 0, clock(worst["time"]), worst_at_report)),
        ("greedy: rocket stage 1 within 15 min", g_stages[0] is not None and g_stages[0] <= 900, clock(g_stages[0])),
        ("greedy: rocket complete between 4 and 12 h",
         g_stages[4] is not None and 4 * 3600 <= g_stages[4] <= 12 * 3600, clock(g_stages[4])),
        ("returning, away 4 h at a time: rocket complete within 7 days",
         r_stages[4] is not None and r_stages[4] <= 7 * 86400, clock(r_stages[4])),
        ("greedy, first 4 h: no stretch over 3 min without something affordable",
         longest["longestWithoutPurchase"] <= 180,
         "longest %.0f s (at %s)" % (longest["longestWithoutPurchase"], clock(longest["time"]))),
        ("tutorial played promptly ends in under 5 min", tutorial_end is not None and tutorial_end < 300,
         clock(tutorial_end)),
        ("greedy: first achievement within 2 min", bool(earned) and earned[0] <= 120,
         "%.0f s" % earned[0] if earned else "none"),
        ("greedy: at least 10 achievements in the first hour", sum(1 for t in earned if t <= 3600) >= 10,
         "%d" % sum(1 for t in earned if t <= 3600)),
    ]
    if week:
        last = week.reports[-1]["achievements"]
        checks.append(("greedy week: at least 5 achievements still unearned", last["of"] - last["earned"] >= 5,
                       "%d of %d unearned" % (last["of"] - last["earned"], last["of"])))

    if not a.markdown:
        for name, ok, figure in checks:
            print("%-4s %s: %s" % ("ok" if ok else "FAIL", name, figure))
        return 0 if all(ok for _, ok, _ in checks) else 1

    print("## Targets\n")
    print("| target | figure | holds |\n|---|---|---|")
    for name, ok, figure in checks:
        print("| %s | %s | %s |" % (name, figure, "yes" if ok else "**no**"))
    print("\n## The first hour, greedy (lines and managers)\n")
    print("| time | bought |\n|---|---|")
    for t, what in greedy.events:
        if t <= 3600 and what.startswith("bought"):
            print("| %s | %s |" % (clock(t), what[len("bought "):]))
    print("\n## Rocket stages by strategy\n")
    print("| stage | greedy | tutorial, then greedy | returning (5 min played, 4 h away) |\n|---|---|---|---|")
    for s in range(5):
        print("| %d | %s | %s | %s |" % (s + 1, clock(g_stages[s]), clock(t_stages[s]), clock(r_stages[s])))
    print("\n## Earned versus shown, greedy\n")
    print("| time | HUD income/s | earned/s | earned ÷ HUD over the interval | lift level | lines |")
    print("|---|---|---|---|---|---|")
    rows = [r for r in greedy.reports if r["time"] in (600, 1800, 3600, 7200, 14400, 28800, 43200)]
    if week:
        rows += [r for r in week.reports if r["time"] > 43200 and r["time"] % 86400 == 0]
    for r in rows:
        print("| %s | %s | %s | %s | %d | %d |" % (clock(r["time"]), r["managedIncomePerSecond"],
                                                  r["earnedPerSecond"], r["earnedVsShown"], r["liftLevel"],
                                                  r["linesBought"]))
    print("\n## Earned versus shown, returning (per day, time away included)\n")
    print("| day | HUD income/s | earned/s | earned ÷ HUD | lines |\n|---|---|---|---|---|")
    by_day = {}
    for r in returning.reports:
        by_day.setdefault(int((r["time"] - 1) // 86400) + 1, r)
    for day, r in sorted(by_day.items()):
        print("| %d | %s | %s | %s | %d |" % (day, r["managedIncomePerSecond"], r["earnedPerSecond"],
                                             r["earnedVsShown"], r["linesBought"]))
    return 0 if all(ok for _, ok, _ in checks) else 1


if __name__ == "__main__":
    sys.exit(main())
