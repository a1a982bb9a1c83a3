"""The play scene's levels: each level is a part of its own (parts/level_NN.json), one object holding what
that level adds to the yard: its target square with the completion zone and a marker over it, its
countdown and its instruction band. The scene's "Levels" object lists them in its LevelLoad, every one
inactive in the file; LevelLoad switches on the one chosen on the selection screen, so only that level's
zone can win and only its countdown runs (each level's Timerr writes to the one TimerText)."""
from play_scene.common import *  # noqa: F401,F403
from play_scene.level_ui import CANVAS, INK, SORT_ORDER, text
from play_scene.levels_far import FAR_LEVELS
from play_scene.levels_quay import QUAY_LEVELS
from play_scene.levels_river import RIVER_LEVELS
from play_scene.levels_stacks import STACK_LEVELS
from play_scene.levels_trailer import TRAILER_LEVELS

LEVELS_OBJECT = "Levels"
TIMER_TEXT = CANVAS + "/Readouts/TimerText"
YELLOW = "#f2b807"
EDGE = "#1c1c1c"
GLOW = {"emission": True, "emissionColor": "#ff9a1f", "emissionIntensity": 0.6}

# Each level: the zone class, where its square lies (and its turn about the vertical), the square's size,
# what the marker points at, the countdown's start in seconds and the instruction's two lines. A zone's
# trigger stands on the ground unless "trigger_base" raises it; "stacks" are containers the level stacks in the
# way; "starts" moves vehicles, trailers or loads from their places in the yard to where the level starts them:
# {"target": path, "at": (x, y, z), "turn": degrees about the vertical}; "marker_height" sets how high over the
# square its marker hovers.
# The truck starts at (-6, 0, 0) facing +z; the crane carrier's slewing axis is at (6, 0, -1.6).
LEVELS = [
    {   # Drive: the bay lies 24 m ahead and 5 m to the left: steered out, then straightened into it.
        "zone": "Lvl_Cmplt_Reached", "centre": (-11.0, 0, 24.0), "size": (4.4, 8.0),
        "trigger": (2.0, 2.0, 2.0), "points_at": "Truck", "seconds": 45,
        "text": "Start the truck and drive it\ninto the marked bay.",
    },
    {   # Lift: the crate beside the carrier onto the square 9.2 m from it, where the boom reaches with the
        # outriggers out (the mirror of where tests/data/scenarios/crane_work.script sets the crate down).
        "zone": "Complt_Wth_LOad", "centre": (13.2, 0, -5.7), "size": (3.2, 3.2),
        "trigger": (2.8, 0.4, 2.8), "points_at": "CargoCrate", "seconds": 150,
        "text": "Lift the crate with the crane\nand set it down on the yellow square.",
    },
    {   # Carry across: the pipe bundle from the carrier's front right to a square at its front left, the
        # same reach from the slewing axis, so the boom swings over the carrier's cab with the load.
        # The bundle turns with the boom, so the square lies turned as far as the boom swings (58 degrees).
        "zone": "Complt_Wth_LOad", "centre": (-0.8, 0, 11.2), "turn": -58, "size": (3.0, 7.0),
        "trigger": (2.6, 0.4, 6.6), "points_at": "CargoPipes", "seconds": 180,
        "text": "Swing the pipe bundle across the carrier\nand set it down on the yellow square.",
    },
    {   # Tow: the trailer behind the truck coupled and pulled into the bay ahead, 2.3 m to the left of its line. The bay's trigger is raised
        # to the trailer's "Reach" trigger over its deck, above the truck's chassis: the truck passing through
        # the bay does not count, the trailer's middle arriving does.
        "zone": "Lvl_Cmplt_Reached", "centre": (-8.3, 0, 30.0), "size": (3.6, 11.0),
        "trigger": (2.0, 1.6, 2.0), "trigger_base": 2.2, "points_at": "Trailer", "seconds": 60,
        "text": "Reverse the truck under the trailer, couple it\nand tow it into the marked bay.",
    },
    {   # Heavy and far: the 8 t container, 15.4 m out on the carrier's right, swung 25 degrees forward and
        # set down with the boom run out in full, 16.8 m from the slewing axis; turned as the boom swings.
        "zone": "Complt_Wth_LOad", "centre": (19.1, 0, 8.8), "turn": -25, "size": (3.4, 7.0),
        "trigger": (2.8, 0.4, 6.4), "points_at": "CargoContainer", "seconds": 120,
        "text": "Put the outriggers out, lift the container\nand set it down on the far yellow square.",
    },
    {   # Over the stack: the crate lifted 6 m, over two containers stacked across its way 20 degrees round,
        # and swung 40 degrees forward onto a square only 0.3 m wider than it on each side, just past them.
        "zone": "Complt_Wth_LOad", "centre": (13.8, 0, 4.9), "turn": -40, "size": (2.0, 2.0),
        "trigger": (0.4, 0.4, 0.4), "points_at": "CargoCrate", "seconds": 100,
        "stacks": [{"name": "Stack", "at": (15.68, 0, 1.92), "turn": 70, "colours": ("#a8321f", "#2f7d3a")}],
        "text": "Lift the crate high over the stacked containers\nand set it down on the small yellow square.",
    },
] + RIVER_LEVELS + TRAILER_LEVELS + STACK_LEVELS + FAR_LEVELS + QUAY_LEVELS
CONTAINER_SIZE = (2.44, 2.59, 6.06)


def level_name(number):
    return "Level%02d" % number


def painted_square(width, depth):
    """A yellow square on the ground with a dark edge."""
    paint = [detail("Square", (0, 0.01, 0), "box", (width, 0.02, depth), YELLOW, smoothness=0.2)]
    edges = [(0, depth / 2 - 0.12, width, 0.24), (0, -depth / 2 + 0.12, width, 0.24),
             (width / 2 - 0.12, 0, 0.24, depth), (-width / 2 + 0.12, 0, 0.24, depth)]
    for i, (x, z, w, d) in enumerate(edges):
        paint.append(detail("Edge%d" % i, (x, 0.015, z), "box", (w, 0.02, d), EDGE, smoothness=0.2))
    return paint


def marker(target, height):
    """An arrow hovering over the square, turned towards what has to come to it."""
    return obj("Marker", (0, height, 0), [comp("Point", target=target)], [
        detail("Shaft", (0, 0, 0.5), "box", (0.3, 0.3, 1.4), "#ff9a1f", **GLOW),
        detail("HeadL", (-0.28, 0, 1.05), "box", (0.3, 0.3, 0.9), "#ff9a1f", rotation=(0, 40, 0), **GLOW),
        detail("HeadR", (0.28, 0, 1.05), "box", (0.3, 0.3, 0.9), "#ff9a1f", rotation=(0, -40, 0), **GLOW)])


def marker_height(level):
    """3.5 m over the square, or over a raised trigger's base (a deck, a stack's top), unless the entry's
    "marker_height" says how high over the square it must hover to be seen (over a wall beside a barge)."""
    return level.get("marker_height", level.get("trigger_base", 0) + 3.5)


def target_zone(level, name):
    """The square, the trigger volume over its middle that wins the level, and the marker. The zone's own
    fields, if any, come from the entry's "fields"; "{level}" in "points_at" is the level's path."""
    width, depth = level["size"]
    tw, th, td = level["trigger"]
    zone = obj("Zone", (0, level.get("trigger_base", 0) + th / 2, 0),
               [comp("BoxCollider", isTrigger=True, size=[tw, th, td]), comp(level["zone"], **level.get("fields", {}))])
    target = level["points_at"].format(level=LEVELS_OBJECT + "/" + name)
    return obj("TargetZone", level["centre"], [], painted_square(width, depth) + [zone, marker(target, marker_height(level))],
               rotation=(0, level["turn"], 0) if "turn" in level else None)


def instructions(name, lines):
    """The level's instruction band, on a canvas of its own between the on-screen controls and the level
    canvas (whose panels and their shade cover it), under the readouts; hidden by its Instruction 5 s
    after the level starts."""
    band = ui_obj("InstructionPanel", (0.5, 0.5), (0, 40), (760, 110), [
        comp("UiImage", color="#0c1014d8", sprite="rounded", raycastTarget=False)], [
        ui_obj("Text", (0, 0), (0, 0), (0, 0), [text(lines, 30, INK)], pivot=(0.5, 0.5), anchor_max=(1, 1))],
        pivot=(0.5, 0.5))
    return obj("Instructions", (0, 0, 0), [
        comp("Canvas", referenceResolution=[1280, 720, 0], matchWidthOrHeight=1, sortOrder=SORT_ORDER - 1),
        comp("Instruction", instrctioPanel=name + "/Instructions/InstructionPanel")], [band])


def container_stack(stack):
    """Containers stacked one on another, fixed in the yard: what a load has to be lifted clear of."""
    w, h, l = CONTAINER_SIZE
    boxes = [box_part("Container%d" % i, (0, h * (i + 0.5), 0), (w, h, l), colour, texture="metal", textureScale=1.0,
                      smoothness=0.35) for i, colour in enumerate(stack["colours"])]
    return obj(stack["name"], stack["at"], [], boxes, rotation=(0, stack["turn"], 0))


def start_poses(entry):
    """The level's start poses, one object each, made when the level is shown."""
    return [obj("Start" + start["target"].replace("/", ""), (0, 0, 0), [comp(
        "StartPose", target=start["target"], position=list(start["at"]), eulerAngles=[0, start.get("turn", 0), 0])])
        for start in entry.get("starts", [])]


def level(number):
    """One level's object, inactive until LevelLoad shows it. An entry's "objects" builds what else only
    that level has (its cargo), given the level's path."""
    entry = LEVELS[number - 1]
    name = level_name(number)
    countdown = obj("Countdown", (0, 0, 0), [comp("Timerr", currentTime=entry["seconds"], TimerText=TIMER_TEXT)])
    stacks = [container_stack(stack) for stack in entry.get("stacks", [])]
    extra = entry["objects"](LEVELS_OBJECT + "/" + name) if "objects" in entry else []
    return obj(name, (0, 0, 0), [],
               [target_zone(entry, name), *stacks, countdown, instructions(name, entry["text"])] + extra +
               start_poses(entry),
               active=False)


def level_parts():
    """Each level's part file's objects, by part name."""
    return {"level_%02d" % n: [level(n)] for n in range(1, len(LEVELS) + 1)}


def levels_object():
    """The object whose LevelLoad shows the chosen level; the levels' parts are placed under it. A level's
    start asks for no ad: LevelStartAdd marks the place."""
    return [obj(LEVELS_OBJECT, (0, 0, 0), [comp("LevelLoad", LevelsArray=[
        LEVELS_OBJECT + "/" + level_name(n) for n in range(1, len(LEVELS) + 1)]), comp("LevelStartAdd")])]


def level_includes(include):
    """The scene's entries: the levels' holder, then each level under it."""
    return [include("levels")] + [include("level_%02d" % n, parent=LEVELS_OBJECT) for n in range(1, len(LEVELS) + 1)]
