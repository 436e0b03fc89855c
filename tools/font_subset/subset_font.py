#!/usr/bin/env python3
"""Cuts a font down to what the game can show: the letters of the scripts a player may type a
name in (Latin, Greek, Cyrillic), common punctuation, currency and arrows, and every character
written in the game's texts (prefabs, sheets, settings, code). Hinting and kerning stay, so the
glyphs draw exactly as from the whole font.

Usage: subset_font.py IN_FONT OUT_FONT TEXT_FILE...
"""
import os
import sys

from fontTools import subset

RANGES = [(0x20, 0x7E), (0xA0, 0x24F), (0x370, 0x3FF), (0x400, 0x4FF), (0x2000, 0x206F),
          (0x20A0, 0x20CF), (0x2100, 0x214F), (0x2190, 0x21FF), (0x2212, 0x2212), (0x25A0, 0x25FF)]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, target, texts = sys.argv[1], sys.argv[2], sys.argv[3:]
    codes = {c for low, high in RANGES for c in range(low, high + 1)}
    for path in texts:
        with open(path, encoding="utf-8", errors="ignore") as f:
            codes.update(ord(c) for c in f.read() if ord(c) >= 0x20)
    options = subset.Options()
    options.hinting = True
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codes))
    subsetter.subset(font)
    os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
    subset.save_font(font, target + ".tmp", options)
    os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main()
