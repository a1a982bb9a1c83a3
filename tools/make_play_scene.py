#!/usr/bin/env python3
"""Writes the play scene: assets/scenes/MyGame.json, a short file that
includes its parts from assets/scenes/parts/ (the bindings, the yard's
ground, ramp, walls, river and bridge, buildings, containers, lamps and
backdrop, the sun, the truck, the crane carrier with its crane, the cameras,
the on-screen controls, the cargo, the power hub, the trailers, the level's
interface and the levels: each level's target, countdown and instructions). Each part's objects are built by a module of
tools/play_scene/ (common, vehicles, sounds, crane, cargo, overlay, world, hub,
trailers, level_ui, levels with levels_river, and yard with its yard_* modules); the numbers live
there, in one place, because each one appears several times in a vehicle (wheel colliders, wheel meshes, controller
arrays). Run it after changing them; the scene files are what the game reads,
and a test checks that they are exactly what this writes.
Usage: make_play_scene.py [--out SCENES_FOLDER]"""
import argparse
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from play_scene.best_run_watch import best_run_watch  # noqa: E402
from play_scene.cargo import container, crate, pipe_bundle  # noqa: E402
from play_scene.common import KEYS, ROOT, comp, obj  # noqa: E402
from play_scene.hub import power_hub  # noqa: E402
from play_scene.level_ui import level_ui  # noqa: E402
from play_scene.levels import level_includes, level_parts, levels_object  # noqa: E402
from play_scene.overlay import controls_overlay  # noqa: E402
from play_scene.trailers import hub_trailer_fields, trailers  # noqa: E402
from play_scene.vehicles import CRANE, TRUCK, vehicle  # noqa: E402
from play_scene.world import cabin_camera, main_camera, work_camera  # noqa: E402
from play_scene.yard import yard_includes, yard_parts  # noqa: E402


def include(part, name=None, position=None, overrides=None, parent=None):
    """An entry of the scene that places one of its parts."""
    entry = {"part": "parts/" + part + ".json"}
    if name:
        entry["name"] = name
    if parent:
        entry["parent"] = parent
    if position:
        entry["position"] = list(position)
    if overrides:
        entry["overrides"] = overrides
    return entry


def parts():
    """Each part file's objects, in the order the scene includes them. Scene order is play order: the
    parts keep the objects in the order the play scene has always had."""
    found = {
        "bindings": [json.loads(json.dumps(KEYS))],
        **yard_parts(),
        "sun": [obj("Sun", (0, 50, 0), [comp("Light", type=0, color="#fff4e0", intensity=1.6, shadows=True)],
                    rotation=(45, 115, 0))],
        "truck": [vehicle("Truck", 0, 0, TRUCK)],
        "crane_carrier": [vehicle("Crane", 0, 0, CRANE)],
        "camera": [main_camera(), cabin_camera()],
        "controls": controls_overlay(),
        "cargo": [crate(), pipe_bundle(), container()],
        "power_hub": power_hub(),
        "trailers": trailers(),
        "level_ui": level_ui(),
        "best_run_watch": best_run_watch(),
        "levels": levels_object(),
        **level_parts(),
    }
    # The work views know every piece of cargo, the yard's and each level's (placed under "Levels").
    cargo = [p for name, objects in found.items() for p in props_paths(objects, "Levels" if name.startswith("level_")
                                                                            else "")]
    found["camera"].append(work_camera(cargo))
    found["cargo"].append(obj("CargoHaptics", (0, 0, 0), [comp("CargoHaptics", cargo=cargo)]))
    return found


def props_paths(objects, parent):
    """The paths of the objects that hold cargo (Props), below `parent`."""
    paths = []
    for o in objects:
        path = (parent + "/" if parent else "") + o["name"]
        if any(c["type"] == "Props" for c in o.get("components", [])):
            paths.append(path)
        paths += props_paths(o.get("children", []), path)
    return paths


def scene():
    return {"objects": [
        # The ad manager of the menus, in case the game starts here: the menus' one lives on if it came first.
        {"part": "menu_parts/ad_manager.json"},
        include("bindings", "KeyController"),
        *yard_includes(include),
        include("sun", "Sun"),
        # The driving level's bay reacts to "Reach": the chassis is the collider the truck enters it with.
        include("truck", "Truck", position=(-6, 0, 0), overrides=[{"object": "Truck/Chassis", "tag": "Reach"}]),
        include("crane_carrier", "Crane", position=(6, 0, 0)),
        include("camera"),
        include("controls"),
        include("cargo"),
        # The hub's second-trailer switches work on the trailers' objects.
        include("power_hub", overrides=[{"object": "PowerHub", "component": "ONOFFTruckCrane",
                                         "fields": hub_trailer_fields()}]),
        include("trailers"),
        include("level_ui"),
        *level_includes(include),
        # Last, so that the objects before it keep their order.
        include("best_run_watch"),
    ]}


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)
    print("wrote", path)


def short_scene_text(document):
    """One include a line: the level reads as the list of its parts."""
    lines = ",\n".join("  " + json.dumps(entry) for entry in document["objects"])
    return '{"objects": [\n' + lines + "\n]}\n"


if __name__ == "__main__":
    arguments = argparse.ArgumentParser(description="Writes the play scene and its parts.")
    arguments.add_argument("--out", type=pathlib.Path, default=ROOT / "assets" / "scenes",
                           help="the scenes folder to write into")
    out = arguments.parse_args().out
    for name, objects in parts().items():
        write(out / "parts" / (name + ".json"), json.dumps({"objects": objects}, indent=1) + "\n")
    write(out / "MyGame.json", short_scene_text(scene()))

