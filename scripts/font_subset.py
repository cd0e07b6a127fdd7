#!/usr/bin/python3
"""Cuts Noto Sans CJK down to the glyphs the catalogues use.

    scripts/font_subset.py --po-dir po --out-dir build/fonts

Every translated text (the msgstr of po/*.po) is read; Japanese, Korean and
Chinese get their own region's face of NotoSansCJK-Bold.ttc (the same
character is drawn differently in each), holding that catalogue's characters
plus printable ASCII (digits and the amounts' letters). A character of another
catalogue that DejaVu lacks goes into the Japanese face, the fallback for all.
The languages' own names (--names, the {"code", "name"} pairs of the
language list), shown in every language, go into their region's face too.
A face whose characters DejaVu has all (no catalogues, or none translated
yet) is not written: the text is Latin only. The faces are
written as NotoSansCJK-<REGION>-Bold.otf, next to chars-<REGION>.txt, the
characters each one was made for; chars-all.txt holds every character of
every catalogue. Needs Debian's fonttools and fonts-noto-cjk.
"""

import argparse
import ast
import re
import subprocess
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

NOTO = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
# The faces' numbers in the collection.
REGIONS = {"JP": 0, "KR": 1, "SC": 2}
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def region_of(language):
    """The face a catalogue's language is drawn in; None for DejaVu's."""
    code = language.lower().replace("-", "_")
    if code.startswith("ja"):
        return "JP"
    if code.startswith("ko"):
        return "KR"
    if code.startswith("zh"):
        return "SC"
    return None


def translations(po_text):
    """The msgstr texts of a catalogue, unescaped (the header's too: its
    characters are ASCII)."""
    texts = []
    current = None
    for line in po_text.splitlines():
        line = line.strip()
        m = re.match(r'msgstr(\[\d+\])?\s+(".*")$', line)
        if m:
            if current is not None:
                texts.append(current)
            current = ast.literal_eval(m.group(2))
        elif line.startswith('"') and current is not None:
            current += ast.literal_eval(line)
        else:
            if current is not None:
                texts.append(current)
            current = None
    if current is not None:
        texts.append(current)
    return texts


def characters(texts):
    return {c for t in texts for c in t if c >= " "}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--po-dir", type=Path, required=True)
    parser.add_argument("--out-dir", type=Path, required=True)
    parser.add_argument("--noto", default=NOTO)
    parser.add_argument("--dejavu", default=DEJAVU)
    parser.add_argument("--names", type=Path, help="the source of the language list")
    args = parser.parse_args()

    wanted = {region: set() for region in REGIONS}
    others = set()
    every = set()
    catalogues = sorted(args.po_dir.glob("*.po")) if args.po_dir.is_dir() else []
    for po in catalogues:
        chars = characters(translations(po.read_text(encoding="utf-8")))
        region = region_of(po.stem)
        every.update(chars)
        (wanted[region] if region else others).update(chars)
    if args.names:
        pairs = re.findall(r'\{"([A-Za-z_]+)",\s*"([^"]+)"\}', args.names.read_text(encoding="utf-8"))
        if not pairs:
            sys.exit(f"font_subset: no {{\"code\", \"name\"}} pairs in {args.names}")
        for code, name in pairs:
            region = region_of(code)
            (wanted[region] if region else others).update(name)
            every.update(name)
    dejavu = set(TTFont(args.dejavu, lazy=True).getBestCmap())
    wanted["JP"].update(c for c in others if ord(c) not in dejavu)

    args.out_dir.mkdir(parents=True, exist_ok=True)
    (args.out_dir / "chars-all.txt").write_text("".join(sorted(every)), encoding="utf-8")
    for region, number in REGIONS.items():
        font = args.out_dir / f"NotoSansCJK-{region}-Bold.otf"
        listing = args.out_dir / f"chars-{region}.txt"
        if all(ord(c) in dejavu for c in wanted[region]):
            font.unlink(missing_ok=True)
            listing.unlink(missing_ok=True)
            continue
        text = "".join(sorted(wanted[region] | set(ASCII)))
        listing.write_text(text, encoding="utf-8")
        # No hinting (FreeType draws CFF outlines well without), and none
        # of the tables SDL_ttf does not read (substitutions, positioning,
        # vertical metrics): they are most of the file.
        result = subprocess.run(["pyftsubset", args.noto, f"--font-number={number}", f"--text-file={listing}",
                                 "--no-hinting", "--desubroutinize", "--layout-features=",
                                 "--drop-tables+=VORG,vhea,vmtx,GSUB,GPOS", f"--output-file={font}"],
                                capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"font_subset: pyftsubset failed for {region}: {result.stderr.strip()}")
        print(f"font_subset: {font.name}: {len(wanted[region])} characters, {font.stat().st_size} bytes")


if __name__ == "__main__":
    main()
