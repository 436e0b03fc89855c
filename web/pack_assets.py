#!/usr/bin/env python3
"""The asset root the page preloads: the desktop release's, with every PNG reduced to a palette
(pngquant; a car icon goes from 20 KB to 7 KB and looks the same on a phone). Updates only what
changed and touches DEST/.stamp when anything did, so the page is linked again exactly then.

Usage: pack_assets.py SOURCE_ROOT DEST_ROOT    (each holds Assets/)
"""
import os
import shutil
import subprocess
import sys


def pack(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if source.endswith(".png") and shutil.which("pngquant"):
        # Exit 99: the picture would lose too much as a palette; it keeps its own colours.
        done = subprocess.run(["pngquant", "--quality", "80-98", "--speed", "3", "--strip", "--force",
                               "--output", target + ".tmp", source]).returncode
        if done == 0:
            os.replace(target + ".tmp", target)
            return
        if os.path.exists(target + ".tmp"):
            os.unlink(target + ".tmp")
    shutil.copyfile(source, target + ".tmp")
    os.replace(target + ".tmp", target)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source_root, dest_root = (os.path.join(p, "Assets") for p in sys.argv[1:])
    changed = False
    wanted = set()
    for folder, _, names in os.walk(source_root):
        for name in names:
            source = os.path.join(folder, name)
            rel = os.path.relpath(source, source_root)
            wanted.add(rel)
            target = os.path.join(dest_root, rel)
            if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source):
                continue
            pack(source, target)
            changed = True
    for folder, _, names in os.walk(dest_root):
        for name in names:
            target = os.path.join(folder, name)
            if os.path.relpath(target, dest_root) not in wanted:
                os.unlink(target)
                changed = True
    stamp = os.path.join(sys.argv[2], ".stamp")
    if changed or not os.path.exists(stamp):
        with open(stamp, "w") as f:
            f.write("assets changed\n")


if __name__ == "__main__":
    main()
