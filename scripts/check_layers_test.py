#!/usr/bin/env python3
"""Plants each kind of fault the layer check knows in a small source tree and
expects the check to name it; the same tree without the fault passes."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parent / "check_layers.py"

# A tiny tree of the real folders: a settings record with a price and a
# plain field, and a clean view that shows a quote.
BASE = {
    "src/numbers/LargeNumber.h": "#pragma once\n#include <string>\n",
    "src/settings/GameSettings.h": (
        "#pragma once\n"
        "struct MinerSettings {\n"
        "    static constexpr int kMaxLevel = 800;\n"
        "    LargeNumber rigBaseCost;\n"
        "    double basePeriod = 1.0;\n"
        "};\n"
    ),
    "src/control/Purchases.h": '#pragma once\n#include "settings/GameSettings.h"\n',
    "src/screens/PricePlate.cpp": (
        '#include "control/Purchases.h"\n'
        "#include <vector>\n"
        "void Show(const PurchaseQuote& quote, const MinerSettings& miner) {\n"
        "    // money >= price is the quote's to say\n"
        "    Paint(quote.affordable, miner.basePeriod, \"money < price\");\n"
        "    if (shownMoney > _currentMoney) Bounce();\n"
        "}\n"
    ),
    "src/platform/Window.cpp": "#include <SDL.h>\n",
}

# (what is planted, file, its text, what the check must say)
PLANTED = [
    ("an include from a higher layer", "src/control/Boost.cpp", '#include "screens/PricePlate.h"\n',
     "src/control/Boost.cpp:1: control/ includes screens/PricePlate.h from screens/, which lies above it"),
    ("SDL outside the platform", "src/world/Sky.cpp", "#include <SDL2/SDL.h>\n",
     "src/world/Sky.cpp:1: world/ includes <SDL2/SDL.h>: only platform/ may know SDL"),
    ("the browser outside the platform", "src/app/web/main.cpp", "#include <emscripten.h>\n",
     "src/app/web/main.cpp:1: app/ includes <emscripten.h>: only platform/ may know the browser"),
    ("the session in a view", "src/world/Line.cpp", '#include "control/GameSession.h"\n',
     "src/world/Line.cpp:1: world/Line.cpp includes control/GameSession.h, which only"),
    ("cash compared with a price", "src/screens/Hire.cpp", "bool on = info.price <= state->Money();\n",
     "src/screens/Hire.cpp:1: compares the cash with a price"),
    ("a price compared with the cash", "src/world/Sign.cpp", "    _on = money >= _unlockPrice;\n",
     "src/world/Sign.cpp:1: compares the cash with a price"),
    ("a price read from the settings", "src/world/Sign.cpp", "Show(settings->GetMinerSettings(0).rigBaseCost);\n",
     "src/world/Sign.cpp:1: reads rigBaseCost from the settings"),
    ("a cap read from the settings", "src/screens/Rows.cpp", "int top = MinerSettings::kMaxLevel;\n",
     "src/screens/Rows.cpp:1: reads kMaxLevel from the settings"),
    ("a preference written by a view", "src/screens/Settings.cpp", "    PrefsHelper::SaveMusicEnabled(on);\n",
     "src/screens/Settings.cpp:1: writes a preference"),
    ("a device preference written by a builder", "src/composition/Scene.cpp", "DevicePrefs::SaveUiScalePercent(90);\n",
     "src/composition/Scene.cpp:1: writes a preference"),
    ("analytics sent by a view", "src/quests/Card.cpp", "AnalyticsManager::SetEventWith(\"x\");\n",
     "src/quests/Card.cpp:1: sends analytics"),
    ("a booster granted on a view's terms", "src/screens/Booster.cpp", "boosters.AddBoosterToState(2.0f, 7200, true);\n",
     "src/screens/Booster.cpp:1: grants a booster on its own terms"),
]


def run(files):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
        return done.returncode, done.stdout


class PlantedFaults(unittest.TestCase):
    def test_the_clean_tree_passes(self):
        code, out = run(BASE)
        self.assertEqual((code, out), (0, ""))

    def test_each_planted_fault_fails_the_check(self):
        for what, name, text, said in PLANTED:
            with self.subTest(what):
                files = dict(BASE)
                files[name] = text
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(said, out)
                self.assertEqual(len(out.splitlines()), 1, out)

    def test_the_rules_hold_below_the_views(self):
        # The simulation owns prices and preferences: the same lines pass there.
        files = dict(BASE)
        files["src/control/Shop.cpp"] = "bool ok = price <= state->Money();\nPrefsHelper::SaveMusicEnabled(on);\n"
        self.assertEqual(run(files), (0, ""))


if __name__ == "__main__":
    unittest.main()
