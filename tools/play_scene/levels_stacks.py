"""The levels among the containers, in the format of levels.py's LEVELS: they follow the trailer levels and
are numbered 13, 14 and 15 by their place in LEVELS."""
import math

from play_scene.cargo import cargo
from play_scene.common import box_part, detail, mesh, obj

# A stacked twenty-foot box's height (the top a load is set down on) and width, as levels.py stacks them.
BOX_HEIGHT, BOX_WIDTH = 2.59, 2.44


def slot_stacks(centre, turn, gap, colours):
    """Two stacks side by side, turned alike, with a slot of the given width between them along their length:
    the slot's centre and turn are where a long load has to be let down between them."""
    x, z = centre
    across = (math.cos(math.radians(turn)), -math.sin(math.radians(turn)))  # the stacks' local x in the yard
    off = gap / 2 + BOX_WIDTH / 2
    return [{"name": name, "at": (round(x + side * off * across[0], 3), 0, round(z + side * off * across[1], 3)),
             "turn": turn, "colours": pair} for name, side, pair in (("StackNear", -1, colours[0]),
                                                                    ("StackFar", 1, colours[1]))]


# Level 14's slot: 1 m wider than the pipe bundle, turned as the bundle is once the boom has swung it there.
SLOT_CENTRE, SLOT_TURN, SLOT_WIDTH = (2.45, 11.0), -45, 2.5

# Level 15: the lane between the east block's south and middle rows runs along x from z = -21.0 to -7.2. The
# carrier, started facing +x at its west end, stops in it with its slewing axis at (61.6, LANE_Z).
LANE_Z = -10.6
LANE_AXIS = (61.625, LANE_Z)
GENERATOR = "Generator"
TEN_FOOT = (2.44, 2.59, 2.99)


def _reached(angle, radius):
    """The point the boom reaches, slewed the given angle clockwise from the carrier's front (+x)."""
    a = math.radians(angle)
    return (round(LANE_AXIS[0] + radius * math.cos(a), 3), round(LANE_AXIS[1] - radius * math.sin(a), 3))


GENERATOR_AT, GENERATOR_TURN = _reached(35, 10.3), 90 + 35
LANE_SQUARE_TURN = 90 + 5
LANE_SQUARE = (_reached(5, 10.3)[0], 0, _reached(5, 10.3)[1])


def _short_stack(name, at, turn, colours):
    """Two ten-foot boxes, one on the other, fixed in the lane."""
    w, h, l = TEN_FOOT
    boxes = [box_part("Box%d" % i, (0, h * (i + 0.5), 0), (w, h, l), colour, texture="metal", textureScale=1.0,
                      smoothness=0.35) for i, colour in enumerate(colours)]
    boxes += [detail("Doors%d" % i, (0, h * (i + 0.5), l / 2 + 0.015), "box", (w - 0.1, h - 0.15, 0.03), "#3a3d40",
                     metallic=0.4) for i in range(len(colours))]
    return obj(name, (at[0], 0, at[1]), [], boxes, rotation=(0, turn, 0))


def lane_pocket(level_path):
    """A 3 t generator set on its timber pallet, standing between two short stacks two boxes high, 1.4 m either
    side of it across the boom's swing: slewed round hoisted too little, it would hit the nearer one."""
    x, z = GENERATOR_AT
    w, h, d = 1.2, 1.4, 2.0
    look = [mesh("box", (w - 0.1, h - 0.25, d - 0.1), "#2f6f4a", offset=(0, 0.1, 0), smoothness=0.3, metallic=0.2)]
    corners = [(-0.5, h / 2, -0.9), (0.5, h / 2, -0.9), (0.5, h / 2, 0.9), (-0.5, h / 2, 0.9)]
    made = cargo(level_path + "/" + GENERATOR, (x, h / 2, z), 3000, (w, h, d), look, corners, sling_colour="#d0d0d0",
                 rotation=(0, GENERATOR_TURN, 0))
    made["name"] = GENERATOR
    made["children"] += [
        detail("Pallet", (0, -h / 2 + 0.08, 0), "box", (w, 0.16, d), "#8a6a44", smoothness=0.1),
        detail("Grille", (0, 0.1, d / 2 - 0.04), "box", (w - 0.3, h - 0.55, 0.04), "#1c1c1c", metallic=0.5),
        detail("Panel", (w / 2 - 0.04, 0.25, -0.5), "box", (0.04, 0.4, 0.5), "#d9d4c4"),
        detail("Exhaust", (-0.3, h / 2 + 0.05, -0.6), "cylinder", (0.12, 0.2, 0.12), "#4a4d50", metallic=0.6)]
    a = math.radians(GENERATOR_TURN)
    across = (math.cos(a), -math.sin(a))
    off = 1.4 + TEN_FOOT[0] / 2
    stacks = [_short_stack(name, (round(x + side * off * across[0], 3), round(z + side * off * across[1], 3)),
                           GENERATOR_TURN, colours)
              for name, side, colours in (("StackFore", -1, ("#b0342c", "#8a8d8f")),
                                          ("StackAft", 1, ("#1f8a8a", "#c9a227")))]
    return stacks + [made]


STACK_LEVELS = [
    {   # On top of the stack: the 8 t container hooked on as in level 5, lifted 3.6 m, clear of a container
        # standing 40 degrees further round on the carrier's right, slewed over it and set down on its roof,
        # square over it: the trigger, on the roof, is small, so the upper box has to sit well aligned.
        "zone": "Complt_Wth_LOad", "centre": (19.8, BOX_HEIGHT, -8.45), "turn": 40, "size": (2.0, 5.6),
        "trigger": (0.5, 0.4, 0.5), "points_at": "CargoContainer", "seconds": 75,
        "stacks": [{"name": "Stack", "at": (19.8, 0, -8.45), "turn": 40, "colours": ("#c46a1c",)}],
        "text": "Lift the container onto the one on the right\nand set it down square on its roof.",
    },
    {   # Into the slot: the pipe bundle hooked on as in level 3 and lifted in full, the boom raised 12 degrees
        # more so it hangs clear over stacks two containers high, then slewed 45 degrees to the front left, over
        # the far stack, and lowered into the slot between them, 0.5 m to spare on either side.
        "zone": "Complt_Wth_LOad", "centre": (SLOT_CENTRE[0], 0, SLOT_CENTRE[1]), "turn": SLOT_TURN,
        "size": (SLOT_WIDTH - 0.1, 6.6), "trigger": (0.8, 0.4, 5.0), "points_at": "CargoPipes", "seconds": 100,
        "stacks": slot_stacks(SLOT_CENTRE, SLOT_TURN, SLOT_WIDTH, (("#2f6f8f", "#a8321f"), ("#7a7d2a", "#c46a1c"))),
        "text": "Lift the pipe bundle high over the stacks\nand lower it into the narrow slot between them.",
    },
    {   # Out of the block: the carrier, started at the east block's west end, driven 17 m into the lane south of
        # its middle rows and set up there; the generator hooked on from its pocket between two short stacks 35
        # degrees round on the right, hoisted 6 m, slewed 30 degrees forward over the nearer stack and lowered onto
        # a square in the lane ahead of the carrier, turned with it.
        "zone": "Complt_Wth_LOad", "centre": LANE_SQUARE, "turn": LANE_SQUARE_TURN, "size": (2.0, 2.8),
        "trigger": (0.4, 0.4, 0.4), "points_at": "{level}/" + GENERATOR, "seconds": 70, "objects": lane_pocket,
        "starts": [{"target": "Crane", "at": (46.0, 0.02, LANE_Z), "turn": 90}],
        "text": "Drive into the container lane, lift the\ngenerator over the stack onto the square.",
    },
]
