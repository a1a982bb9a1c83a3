"""The play scene's quay levels, in the format of levels.py's LEVELS, which ends with them: they are
numbered from 19 by their place in LEVELS.

Level 19 sets the yard's 8 t container on top of a stack two high, far out on the carrier's right."""
import math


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
]
