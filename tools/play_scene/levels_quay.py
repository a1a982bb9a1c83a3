"""The play scene's quay levels, in the format of levels.py's LEVELS, which ends with them: they are
numbered 19 and 20 by their place in LEVELS.

Level 19 sets the yard's 8 t container on top of a stack two high, far out on the carrier's right; level 20,
at the river, lowers a 7 t generator set from the quay over the flood wall onto a barge moored at the near
bank (the flood walls stand 2 m high along z = 139.7, the water 2.2 m down)."""
import math

from play_scene.cargo import cargo
from play_scene.common import box_part, detail, mesh, obj
from play_scene.yard_river import WATER

# The carrier's slewing axis where it starts: 1.6 m behind its root.
YARD_AXIS = (6.0, -1.6)
STACK_TOP = 2 * 2.59


def around(axis, reach, bearing):
    """The point `reach` metres from a slewing axis, `bearing` degrees round from +x towards +z."""
    return (round(axis[0] + reach * math.cos(math.radians(bearing)), 2),
            round(axis[1] + reach * math.sin(math.radians(bearing)), 2))


# Level 19: the container (15.4 m out, 13.5 degrees forward of the carrier's right) swung on 31.5 degrees,
# turning with the boom, onto a stack 15.75 m out.
STACK_SWING = 31.5
STACK_AT = around(YARD_AXIS, 15.75, 13.5 + STACK_SWING)

# Level 20: the carrier set down on the bank 6 m east of where levels 8 and 9 stop it, facing the river.
QUAY_START = (12.0, 0.02, 132.9)
QUAY_AXIS = (QUAY_START[0], QUAY_START[2] - 1.6)
DECK = WATER + 0.4                       # the barge's deck: 0.4 m above the water
MACHINE = "GeneratorSet"
MACHINE_BEARING, MACHINE_REACH = 5.0, 12.5
MACHINE_AT = around(QUAY_AXIS, MACHINE_REACH, MACHINE_BEARING)
DROP_SWING = 70.0
DROP_AT = around(QUAY_AXIS, 15.5, MACHINE_BEARING + DROP_SWING)
BARGE_AT = (DROP_AT[0] + 3.0, 145.05)     # along the bank, its side 0.3 m off the bank's face
BARGE_SIZE = (20.0, 2.2, 9.5)             # standing on the river's bed, 4 m down


def generator_set(level_path):
    """A 7 t diesel generator set in its steel housing, 2.2 by 2.3 by 4.2 m, on a skid on the quay."""
    w, h, d = 2.2, 2.3, 4.2
    x, z = MACHINE_AT
    look = [mesh("box", (w, h, d), "#d7a21c", texture="cladding", textureScale=0.5, metallic=0.3, smoothness=0.35)]
    corners = [(-0.95, h / 2, -1.9), (0.95, h / 2, -1.9), (0.95, h / 2, 1.9), (-0.95, h / 2, 1.9)]
    made = cargo(level_path + "/" + MACHINE, (x, h / 2, z), 7000, (w, h, d), look, corners, sling_colour="#2a2a2a")
    made["name"] = MACHINE
    made["children"] += [
        detail("Skid", (0, -h / 2 + 0.1, 0), "box", (w + 0.08, 0.2, d + 0.1), "#3b3e42", metallic=0.5),
        detail("Radiator", (0, 0.1, d / 2 + 0.015), "box", (w - 0.4, h - 0.7, 0.03), "#2f3235",
               texture="cladding", textureScale=2.0, metallic=0.5),
        detail("ControlDoor", (w / 2 + 0.015, 0.05, -0.9), "box", (0.03, 1.6, 1.1), "#c4901a"),
        detail("Warning", (w / 2 + 0.02, 0.6, 0.8), "box", (0.02, 0.3, 0.9), "#ffffff", texture="hazard",
               textureScale=0.5),
        detail("Exhaust", (0.5, h / 2 + 0.3, -1.2), "cylinder", (0.28, 0.6, 0.28), "#5a5d61", metallic=0.6),
        detail("Vents", (0, h / 2 + 0.02, 0.6), "box", (1.2, 0.04, 1.6), "#8a8d90", metallic=0.5),
    ]
    return [made]


def barge():
    """A steel deck barge moored along the near bank: a static hull standing on the river's bed, its flat
    deck 0.4 m above the water, with low rails along its sides, a deckhouse at its east end and lines to two
    bollards on the flood wall's top."""
    x, z = BARGE_AT
    length, height, beam = BARGE_SIZE
    steel = {"texture": "metal", "textureScale": 0.25, "metallic": 0.3, "smoothness": 0.35}
    parts = [
        box_part("Hull", (0, DECK - height / 2, 0), (length, height, beam), "#39434a", **steel),
        detail("DeckPlate", (0, DECK + 0.005, 0), "box", (length - 0.6, 0.01, beam - 0.6), "#5b6166",
               texture="metal", textureScale=0.5, metallic=0.3),
        detail("Boot", (0, WATER + 0.15, 0), "box", (length + 0.02, 0.3, beam + 0.02), "#8a2b22"),
        box_part("DeckhouseBody", (length / 2 - 2.0, DECK + 1.3, 0), (3.0, 2.6, 4.0), "#e6e1d3",
                 texture="windows", textureScale=0.5),
        detail("DeckhouseRoof", (length / 2 - 2.0, DECK + 2.68, 0), "box", (3.3, 0.16, 4.3), "#3f4a57"),
    ]
    for side, sign in (("North", 1), ("South", -1)):
        parts.append(box_part("Rail" + side, (-1.5, DECK + 0.2, sign * (beam / 2 - 0.1)), (length - 3.0, 0.4, 0.2),
                              "#e07b00", **steel))
    parts.append(box_part("RailWest", (-length / 2 + 0.1, DECK + 0.2, 0), (0.2, 0.4, beam - 0.4), "#e07b00",
                          **steel))
    # Mooring lines from bollards on the flood wall's top down to the deck's south edge.
    wall_z = 139.7 - z
    drop, run = 2.4 - (DECK + 0.4), (-beam / 2 + 0.5) - wall_z
    for i, dx in enumerate((-length / 2 + 1.5, length / 2 - 4.5)):
        parts.append(detail("Bollard%d" % (i + 1), (dx, 2.2, wall_z), "cylinder", (0.3, 0.4, 0.3), "#2b2d30",
                            metallic=0.5))
        parts.append(detail("Line%d" % (i + 1), (dx, (2.4 + DECK + 0.4) / 2, wall_z + run / 2), "box",
                            (0.05, 0.05, math.hypot(drop, run)), "#d8cfa8",
                            rotation=(math.degrees(math.atan2(drop, run)), 0, 0)))
    return [obj("Barge", (x, 0, z), [], parts)]


QUAY_LEVELS = [
    {   # Two high: the container lifted 7 m with the boom raised higher than in level 5, swung on 31.5
        # degrees (turning with the boom) and set down on top of a stack two containers high, 15.75 m out;
        # the square is the stack's top, the trigger on it.
        "zone": "Complt_Wth_LOad", "centre": (STACK_AT[0], STACK_TOP, STACK_AT[1]), "turn": -STACK_SWING,
        "size": (2.44, 6.06), "trigger": (0.4, 0.4, 0.4), "points_at": "CargoContainer", "seconds": 70,
        "stacks": [{"name": "Stack", "at": (STACK_AT[0], 0, STACK_AT[1]), "turn": -STACK_SWING,
                    "colours": ("#7a3b8c", "#c9801e")}],
        "text": "Lift the container high and set it down\non top of the stack, two containers high.",
    },
    {   # The barge: the carrier set up on the bank, the 7 t generator set on the quay lifted clear of the
        # flood wall, swung on 70 degrees over it with the boom running out, and lowered past the bank's edge
        # onto a tight square on the deck of the barge moored there, 1.8 m below the quay; the shortest
        # countdown.
        "zone": "Complt_Wth_LOad", "centre": (DROP_AT[0], DECK, DROP_AT[1]),
        "turn": -DROP_SWING, "size": (2.8, 4.8), "trigger": (0.4, 0.4, 0.4),
        "points_at": "{level}/" + MACHINE, "seconds": 60,
        # The marker hovers 1.5 m over the flood wall's top, where it is seen from the quay.
        "marker_height": 3.5 - DECK,
        "objects": lambda path: generator_set(path) + barge(),
        "starts": [{"target": "Crane", "at": QUAY_START, "turn": 0}],
        "text": "Lift the generator over the flood wall and\nlower it onto the square on the barge's deck.",
    },
]
