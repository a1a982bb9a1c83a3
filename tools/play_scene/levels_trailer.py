"""The levels with the flatbed trailer, in the format of levels.py's LEVELS: they follow the river's levels and
are numbered from 10 by their place in LEVELS."""

import math

from play_scene.trailers import DECK_TOP, MID_Z, TRAILER_AT

# The carrier's slewing axis, where it starts; the crate stands 10 m to its right.
SLEW_AXIS = (6.0, -1.6)
# Level 10: the crate is slewed 45 degrees on from where it stands, towards the carrier's rear, and drawn in to
# 8.3 m from the axis; the trailer stands there turned as the crate turns with the boom, its deck across the
# radius, so the crate comes down square on it.
LOAD_TURN, LOAD_REACH = 45.0, 8.3
DECK_CENTRE = (SLEW_AXIS[0] + LOAD_REACH * math.cos(math.radians(LOAD_TURN)), 0,
               SLEW_AXIS[1] - LOAD_REACH * math.sin(math.radians(LOAD_TURN)))
# The trailer's root lies MID_Z behind the deck's middle along its length.
TRAILER_PARKED = (round(DECK_CENTRE[0] - MID_Z * math.sin(math.radians(LOAD_TURN)), 3), TRAILER_AT[1],
                  round(DECK_CENTRE[2] - MID_Z * math.cos(math.radians(LOAD_TURN)), 3))
DECK_HEIGHT = TRAILER_AT[1] + DECK_TOP

TRAILER_LEVELS = [
    {   # Onto the trailer: the crate lifted 3 m, clear of the deck's rails, slewed 45 degrees round towards the
        # carrier's rear, drawn in and let down onto the deck of the trailer parked there. The square is painted
        # round the trailer's place; the zone's trigger lies on the deck (crates on the ground stay below it),
        # narrower than the deck, so the crate has to come down on it, not hang over its side.
        "zone": "Complt_Wth_LOad", "centre": (round(DECK_CENTRE[0], 3), 0, round(DECK_CENTRE[2], 3)),
        "turn": LOAD_TURN, "size": (3.4, 10.0), "trigger": (0.8, 0.4, 4.0),
        "trigger_base": round(DECK_HEIGHT, 3), "points_at": "CargoCrate", "seconds": 70,
        "starts": [{"target": "Trailer", "at": TRAILER_PARKED, "turn": LOAD_TURN}],
        "text": "Lift the crate high over the trailer's rails\nand set it down on its deck.",
    },
]
