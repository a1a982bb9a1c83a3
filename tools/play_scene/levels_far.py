"""The levels far from the start apron, in the format of levels.py's LEVELS: they follow the stacks' levels
and are numbered 16, 17 and 18 by their place in LEVELS.

The gate road runs at x = 0 from the apron (z = -30) to the shut gate in the south wall (z = -150); the
gatehouse stands east of it at (11, 0, -141), street lamps at (7.5, 0, -100) and (7.5, 0, -135). The
workshop stands in the south-west corner at (-110, 0, -105), 30 m by 24 m, its door on its north face
(x = -109.5 .. -102.5, z = -93); the twenty-foot stacks north of it start at z = -86.2 and end at x = -105."""

from play_scene.common import box_part, detail

# A lay-by on the gatehouse's north side, off the gate road, where a truck stops to be let out.
GATE_BAY = (11.0, -129.5)


def gate_bay_kerbs(level_path):
    """A low kerb along the lay-by's east side and bollards at its end before the gatehouse."""
    x, z = GATE_BAY
    parts = [box_part("Kerb", (x + 2.7, 0.1, z), (0.3, 0.2, 9.0), "#c9c6bc", texture="concrete")]
    for i, dx in enumerate((-1.5, 0.0, 1.5)):
        parts.append(box_part("Bollard%d" % (i + 1), (x + dx, 0.5, z - 5.2), (0.25, 1.0, 0.25), "#f2b807"))
        parts.append(detail("BollardBand%d" % (i + 1), (x + dx, 0.75, z - 5.2), "box", (0.27, 0.12, 0.27),
                            "#1c1c1c"))
    return parts


FAR_LEVELS = [
    {   # To the gate: the truck turned round on the apron and driven down the yard, 140 m, into the lay-by
        # beside the gatehouse at the shut gate.
        "zone": "Lvl_Cmplt_Reached", "centre": (GATE_BAY[0], 0, GATE_BAY[1]), "size": (4.4, 9.0),
        "trigger": (2.0, 2.0, 2.0), "points_at": "Truck", "seconds": 26, "objects": gate_bay_kerbs,
        "text": "Turn the truck round and drive it down the yard\nto the bay by the gatehouse.",
    },
]
