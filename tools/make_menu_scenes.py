#!/usr/bin/env python3
"""Writes the menu scenes: assets/scenes/MyMenu.json (the main menu),
LevelSelection.json (the twenty levels, their locks, the loading panel) and
CarSelection.json (the vehicle choice), and their shared 3D backdrop
assets/scenes/menu_parts/yard.json, and the ad manager every scene places first,
menu_parts/ad_manager.json (the play scene too). The objects are built by the modules of
tools/menu_scenes/ (common: objects and interface elements; yard: the backdrop;
scenes: the three screens). Run it after changing them; a test checks that the
files are exactly what this writes.
Usage: make_menu_scenes.py [--out SCENES_FOLDER]"""
import argparse
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from menu_scenes.ads import ad_manager  # noqa: E402
from menu_scenes.common import ROOT  # noqa: E402
from menu_scenes.scenes import menu_scenes  # noqa: E402
from menu_scenes.yard import yard  # noqa: E402


def write(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(document, indent=1) + "\n")
    print("wrote", path)


if __name__ == "__main__":
    arguments = argparse.ArgumentParser(description="Writes the menu scenes and their backdrop.")
    arguments.add_argument("--out", type=pathlib.Path, default=ROOT / "assets" / "scenes",
                           help="the scenes folder to write into")
    out = arguments.parse_args().out
    write(out / "menu_parts" / "yard.json", {"objects": yard()})
    write(out / "menu_parts" / "ad_manager.json", {"objects": ad_manager()})
    for name, document in menu_scenes().items():
        write(out / (name + ".json"), document)
