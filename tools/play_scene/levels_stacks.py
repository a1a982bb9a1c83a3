"""The levels among the containers, in the format of levels.py's LEVELS: they follow the trailer levels and
are numbered 13, 14 and 15 by their place in LEVELS."""

# A stacked twenty-foot box's height, as levels.py stacks them: the top a load is set down on.
BOX_HEIGHT = 2.59

STACK_LEVELS = [
    {   # On top of the stack: the 8 t container hooked on as in level 5, lifted 3.6 m, clear of a container
        # standing 40 degrees further round on the carrier's right, slewed over it and set down on its roof,
        # square over it: the trigger, on the roof, is small, so the upper box has to sit well aligned.
        "zone": "Complt_Wth_LOad", "centre": (19.8, BOX_HEIGHT, -8.45), "turn": 40, "size": (2.0, 5.6),
        "trigger": (0.5, 0.4, 0.5), "points_at": "CargoContainer", "seconds": 75,
        "stacks": [{"name": "Stack", "at": (19.8, 0, -8.45), "turn": 40, "colours": ("#c46a1c",)}],
        "text": "Lift the container over the one standing on the right\nand set it down square on top of it.",
    },
]
