"""The levels at the river, in the format of levels.py's LEVELS, which ends with them: they follow
level 6 and are numbered 7, 8 and 9 by their place in LEVELS.

The main road runs at x = 0 from z = 30 to the river's near bank at z = 140, where a barricade shuts the
bridge's gap (x = -4.5 .. 4.5) at z = 138.8 and the flood walls stand either side of it."""

from play_scene.cargo import cargo
from play_scene.common import box_part, detail, mesh

SECTION = "BridgeSection"
# The carrier, driven straight up from (6, 0, 0), stops at (6, 0, 132.9); its slewing axis is 1.6 m behind.
SLEW_AXIS = (6.0, 131.35)


def bridge_section(level_path):
    """A 2 t steel deck section, 2.6 m long, on a timber stand 0.6 m high, 10 m to the right of the
    carrier's slewing axis where it stops: its top 1.4 m up, as high as level 2's crate."""
    x, z = SLEW_AXIS[0] + 10.0, SLEW_AXIS[1]
    w, h, d = 1.2, 0.8, 2.6
    look = [mesh("box", (w, h, d), "#6f7479", texture="metal", textureScale=0.5, metallic=0.5, smoothness=0.35)]
    corners = [(-0.5, h / 2, -1.1), (0.5, h / 2, -1.1), (0.5, h / 2, 1.1), (-0.5, h / 2, 1.1)]
    made = cargo(level_path + "/" + SECTION, (x, 0.6 + h / 2, z), 2000, (w, h, d), look, corners)
    made["name"] = SECTION
    made["children"] += [detail("Surface", (0, h / 2 + 0.01, 0), "box", (w - 0.1, 0.02, d), "#55565a",
                                texture="road", textureScale=1 / 9.0),
                         detail("Girder", (0, -0.1, 0), "box", (w - 0.5, h, d - 0.1), "#7c7f83", metallic=0.4)]
    stand = box_part("SectionStand", (x, 0.3, z), (1.4, 0.6, 2.2), "#8a6a44", smoothness=0.1)
    return [stand, made]


BLOCK = "BarrierBlock"


def barrier_block(level_path):
    """A 4 t concrete flood-barrier block, 1.4 m a side, on the ground where level 8's section stands: twice
    the section's weight, its top as high."""
    x, z = SLEW_AXIS[0] + 10.0, SLEW_AXIS[1]
    s = 1.4
    look = [mesh("box", (s, s, s), "#b9b5aa", texture="concrete", textureScale=0.5, smoothness=0.1)]
    corners = [(-0.6, s / 2, -0.6), (0.6, s / 2, -0.6), (0.6, s / 2, 0.6), (-0.6, s / 2, 0.6)]
    made = cargo(level_path + "/" + BLOCK, (x, s / 2, z), 4000, (s, s, s), look, corners, sling_colour="#d0d0d0")
    made["name"] = BLOCK
    made["children"] += [detail("Stripe", (0, 0.3, 0), "box", (s + 0.02, 0.25, s + 0.02), "#ffffff",
                                texture="hazard", textureScale=0.5)]
    return [made]


RIVER_LEVELS = [
    {   # Reach the river: the truck driven up the yard, past the warehouse's corner, to the bank beside the
        # barricade, 130 m on, in 30 s.
        "zone": "Lvl_Cmplt_Reached", "centre": (-5.0, 0, 131.0), "size": (7.0, 8.0),
        "trigger": (5.0, 2.0, 5.0), "points_at": "Truck", "seconds": 30,
        "text": "Drive the truck up the yard\nto the river bank by the bridge.",
    },
    {   # The bridge: the carrier driven up the yard to the bank east of the road; the deck section lifted off
        # its stand 10 m to the slewing axis' right, as in level 2, slewed 113.5 degrees round over the
        # flood wall and let down into the gap at its near end, 10 m from the axis. The section entering
        # the zone swaps the broken bridge for the finished one; the level is won 2 s later.
        "zone": "Lvl_Cmplt_Bridge", "fields": {"PieceOne": "Bridge/PieceOne", "PieceTwo": "Bridge/PieceTwo"},
        "centre": (2.0, 0, 141.0), "size": (4.0, 2.4), "trigger": (4.0, 0.5, 2.0),
        "points_at": "{level}/" + SECTION, "seconds": 120, "objects": bridge_section,
        "text": "Drive the crane to the river and lower\nthe bridge section into the gap.",
    },
    {   # Across the road: the block, twice the section's weight, swung on round 156 degrees over
        # the carrier's cab, the flood wall and the barricade onto a tight square west of the road, in the
        # corner between the barricade and the west flood wall; a shorter countdown.
        "zone": "Complt_Wth_LOad", "centre": (-3.0, 0, 135.4), "size": (2.2, 2.2), "trigger": (1.8, 0.4, 1.8),
        "points_at": "{level}/" + BLOCK, "seconds": 95, "objects": barrier_block,
        "text": "Swing the heavy block over the barricade\nonto the tight square across the road.",
    },
]
