"""The levels among the containers, in the format of levels.py's LEVELS: they follow the trailer levels and
are numbered 13, 14 and 15 by their place in LEVELS."""
import math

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

STACK_LEVELS = [
    {   # On top of the stack: the 8 t container hooked on as in level 5, lifted 3.6 m, clear of a container
        # standing 40 degrees further round on the carrier's right, slewed over it and set down on its roof,
        # square over it: the trigger, on the roof, is small, so the upper box has to sit well aligned.
        "zone": "Complt_Wth_LOad", "centre": (19.8, BOX_HEIGHT, -8.45), "turn": 40, "size": (2.0, 5.6),
        "trigger": (0.5, 0.4, 0.5), "points_at": "CargoContainer", "seconds": 75,
        "stacks": [{"name": "Stack", "at": (19.8, 0, -8.45), "turn": 40, "colours": ("#c46a1c",)}],
        "text": "Lift the container over the one standing on the right\nand set it down square on top of it.",
    },
    {   # Into the slot: the pipe bundle hooked on as in level 3 and lifted in full, the boom raised 12 degrees
        # more so it hangs clear over stacks two containers high, then slewed 45 degrees to the front left, over
        # the far stack, and lowered into the slot between them, 0.5 m to spare on either side.
        "zone": "Complt_Wth_LOad", "centre": (SLOT_CENTRE[0], 0, SLOT_CENTRE[1]), "turn": SLOT_TURN,
        "size": (SLOT_WIDTH - 0.1, 6.6), "trigger": (0.8, 0.4, 5.0), "points_at": "CargoPipes", "seconds": 100,
        "stacks": slot_stacks(SLOT_CENTRE, SLOT_TURN, SLOT_WIDTH, (("#2f6f8f", "#a8321f"), ("#7a7d2a", "#c46a1c"))),
        "text": "Lift the pipe bundle high over the stacks\nand lower it into the narrow slot between them.",
    },
]
