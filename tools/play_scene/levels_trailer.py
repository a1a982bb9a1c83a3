"""The levels with the flatbed trailer, in the format of levels.py's LEVELS: they follow the river's levels and
are numbered from 10 by their place in LEVELS."""

import math

from play_scene.trailers import DECK_TOP, MID_Z, TRAILER_AT

TRUCK_AT = (-6.0, 0.02, 0.0)  # where the truck stands in the yard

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
# Level 11: truck and trailer start on the apron's east edge facing east, the trailer in line behind the truck as
# it stands in the yard; the east container block's southern lane runs along z = -14.1 between its stacks
# (x = 51.9 .. 90.1); the gantry crane's legs stand at x = 90.5 and 97.5, z = -9.6 and 8.4.
TOW_START_X, TOW_START_Z = 24.0, -8.0
TRAILER_START = (TOW_START_X + TRAILER_AT[2] - TRUCK_AT[2], TRAILER_AT[1], TOW_START_Z)
# Level 12: the ramp's platform, 2 m up, x = -19 .. -11, z = 50 .. 60, at the warehouse's dock door.
PLATFORM = (-15.0, 2.0, 56.0)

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
    {   # Through the lanes: the trailer coupled on the apron's edge, swung right and back left into the east
        # block's southern lane, towed through it past the gantry crane and turned left into a bay on the block's
        # far side, east of the gantry, facing up the yard. As in level 4 the trigger is raised to the trailer's
        # "Reach" trigger.
        "zone": "Lvl_Cmplt_Reached", "centre": (107.0, 0, 2.0), "size": (3.4, 10.5),
        "trigger": (2.0, 1.6, 2.0), "trigger_base": 2.2, "points_at": "Trailer", "seconds": 38,
        "starts": [{"target": "Truck", "at": (TOW_START_X, 0.02, TOW_START_Z), "turn": 90},
                   {"target": "Trailer", "at": TRAILER_START, "turn": 90}],
        "text": "Couple the trailer, tow it down the lane\nand into the bay past the gantry crane.",
    },
    {   # Up to the dock: the truck alone, steered 9 m left to line up with the 8 m wide ramp, driven up it and
        # stopped on its platform before the dock door. The bay's square is painted on the platform and its
        # trigger stands on it: the truck's chassis below the ramp does not reach it.
        "zone": "Lvl_Cmplt_Reached", "centre": PLATFORM, "size": (3.6, 8.0),
        "trigger": (2.0, 2.0, 1.0), "points_at": "Truck", "seconds": 18,
        "text": "Line the truck up with the ramp, drive it up\nand stop in the bay at the dock door.",
    },
]
