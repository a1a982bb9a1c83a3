"""The levels far from the start apron, in the format of levels.py's LEVELS: they follow the stacks' levels
and are numbered 16, 17 and 18 by their place in LEVELS.

The gate road runs at x = 0 from the apron (z = -30) to the shut gate in the south wall (z = -150); the
gatehouse stands east of it at (11, 0, -141), street lamps at (7.5, 0, -100) and (7.5, 0, -135). The
workshop stands in the south-west corner at (-110, 0, -105), 30 m by 24 m, its door on its north face
(x = -109.5 .. -102.5, z = -93); the twenty-foot stacks north of it start at z = -86.2 and end at x = -105."""

from play_scene.cargo import cargo
from play_scene.common import box_part, detail, mesh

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


# Before the workshop: the carrier parked along its north wall, nose to the door; its slewing axis 1.6 m behind
# its root, the plinth 13 m ahead of the axis, in front of the door's middle.
WORKSHOP_CARRIER = (-94.6, -89.0)
WORKSHOP_AXIS = (WORKSHOP_CARRIER[0] + 1.6, WORKSHOP_CARRIER[1])
PLINTH = (WORKSHOP_AXIS[0] - 13.0, WORKSHOP_AXIS[1])
PLINTH_HEIGHT = 0.3
PLINTH_SIZE = (2.2, 3.2)
GENERATOR = "Generator"
GENERATOR_SIZE = (1.4, 1.5, 2.6)  # across, high (with its skids), along
PALLET_HEIGHT = 0.25


def painted_top(name, centre, height, size):
    """A concrete plinth with the yellow square painted on its top."""
    from play_scene.levels import painted_square  # levels imports this module
    width, depth = size
    paint = [dict(part, position=[p[0], p[1] + height / 2, p[2]]) for part in painted_square(width, depth)
             for p in [part["position"]]]
    block = box_part(name, (centre[0], height / 2, centre[1]), (width + 0.2, height, depth + 0.2), "#b9b5aa",
                     texture="concrete", textureScale=0.5, smoothness=0.1)
    block["children"] = paint
    return block


def generator(level_path):
    """A 6 t diesel generator on skids, on a timber pallet 10 m to the carrier's right (north of its slewing
    axis), long side along the carrier; and the plinth before the workshop door it is to stand on."""
    x, z = WORKSHOP_AXIS[0], WORKSHOP_AXIS[1] + 10.0
    w, h, d = GENERATOR_SIZE
    body = [mesh("box", (w, h - 0.2, d - 0.1), "#2f6d3a", offset=(0, 0.1, 0), texture="cladding",
                 textureScale=0.5, metallic=0.3, smoothness=0.35)]
    corners = [(-0.6, h / 2, -1.15), (0.6, h / 2, -1.15), (0.6, h / 2, 1.15), (-0.6, h / 2, 1.15)]
    made = cargo(level_path + "/" + GENERATOR, (x, PALLET_HEIGHT + h / 2, z), 6000, GENERATOR_SIZE, body, corners,
                 sling_colour="#d0d0d0", rotation=(0, 90, 0))
    made["name"] = GENERATOR
    made["children"] += [
        detail("SkidL", (-0.55, -h / 2 + 0.1, 0), "box", (0.16, 0.2, d), "#3a3c40", metallic=0.5),
        detail("SkidR", (0.55, -h / 2 + 0.1, 0), "box", (0.16, 0.2, d), "#3a3c40", metallic=0.5),
        detail("Radiator", (0, 0.1, d / 2 - 0.02), "box", (w - 0.3, h - 0.5, 0.06), "#1d1f21", texture="cladding",
               textureScale=1.0, metallic=0.6),
        detail("Panel", (w / 2 + 0.01, 0.2, -0.7), "box", (0.03, 0.5, 0.6), "#d8d4c8"),
        detail("Exhaust", (0.35, h / 2 + 0.2, -0.8), "cylinder", (0.16, 0.4, 0.16), "#55585c", metallic=0.6),
        detail("Stripe", (0, h / 2 - 0.1, 0), "box", (w + 0.02, 0.12, d - 0.08), "#ffffff", texture="hazard",
               textureScale=0.5),
    ]
    pallet = box_part("Pallet", (x, PALLET_HEIGHT / 2, z), (3.0, PALLET_HEIGHT, 1.8), "#8a6a44", smoothness=0.1)
    return [pallet, made, painted_top("Plinth", PLINTH, PLINTH_HEIGHT, PLINTH_SIZE)]


# Load and deliver: the carrier set back beside the trailer, which stands where it always does, behind the truck,
# its deck's middle 10.3 m to the left of the slewing axis; the machine on its stand as far ahead of it, where the
# boom reaches without slewing.
DELIVERY_CARRIER = (4.3, -6.5)
DELIVERY_AXIS = (DELIVERY_CARRIER[0], DELIVERY_CARRIER[1] - 1.6)
MACHINE = "Machine"
MACHINE_SIZE = (1.6, 1.4, 2.4)  # across, high, along
STAND_HEIGHT = 0.25
# The delivery bay before the warehouse's middle door (x = -30 in its south face, z = 60): the trailer's middle
# stands there once the truck has driven up to the door.
DELIVERY_BAY = (-30.0, 46.0)


def machine(level_path):
    """A 1 t machine crated for shipping (the trailer's springs are for light loads), on a timber stand 10.3 m
    ahead of the slewing axis, its long side across the carrier's way."""
    x, z = DELIVERY_AXIS[0], DELIVERY_AXIS[1] + 10.3
    w, h, d = MACHINE_SIZE
    look = [mesh("box", (w, h, d), "#5b7fa6", texture="cladding", textureScale=0.5, metallic=0.3, smoothness=0.3)]
    corners = [(-0.7, h / 2, -1.05), (0.7, h / 2, -1.05), (0.7, h / 2, 1.05), (-0.7, h / 2, 1.05)]
    made = cargo(level_path + "/" + MACHINE, (x, STAND_HEIGHT + h / 2, z), 1000, MACHINE_SIZE, look, corners,
                 rotation=(0, 90, 0))
    made["name"] = MACHINE
    made["children"] += [
        detail("BaseFrame", (0, -h / 2 + 0.08, 0), "box", (w + 0.06, 0.16, d + 0.06), "#3a3c40", metallic=0.5),
        detail("Hood", (0, h / 2 - 0.15, 0), "box", (w + 0.02, 0.12, d + 0.02), "#ffffff", texture="hazard",
               textureScale=0.5),
        detail("Label", (w / 2 + 0.01, 0.1, 0.5), "box", (0.02, 0.4, 0.7), "#e8e4d8"),
    ]
    stand = box_part("MachineStand", (x, STAND_HEIGHT / 2, z), (2.8, STAND_HEIGHT, 2.0), "#8a6a44", smoothness=0.1)
    return [stand, made]


FAR_LEVELS = [
    {   # To the gate: the truck turned round on the apron and driven down the yard, 140 m, into the lay-by
        # beside the gatehouse at the shut gate.
        "zone": "Lvl_Cmplt_Reached", "centre": (GATE_BAY[0], 0, GATE_BAY[1]), "size": (4.4, 9.0),
        "trigger": (2.0, 2.0, 2.0), "points_at": "Truck", "seconds": 26, "objects": gate_bay_kerbs,
        "text": "Turn the truck round and drive it down the yard\nto the bay by the gatehouse.",
    },
    {   # The workshop: the 6 t generator lifted off its pallet on the carrier's right, swung 90 degrees round
        # over the carrier's cab and let down, 13 m out, onto the plinth before the workshop door; the boom runs
        # along the workshop's wall, the stacks of twenty-foot boxes close on the other side.
        "zone": "Complt_Wth_LOad", "centre": (PLINTH[0], 0, PLINTH[1]), "size": PLINTH_SIZE,
        "trigger": (1.0, 0.4, 2.0), "trigger_base": PLINTH_HEIGHT, "points_at": "{level}/" + GENERATOR,
        "seconds": 70, "objects": generator,
        "starts": [{"target": "Crane", "at": (WORKSHOP_CARRIER[0], 0.02, WORKSHOP_CARRIER[1]), "turn": -90}],
        "text": "Lift the generator off its pallet and set it\ndown on the plinth before the workshop door.",
    },
    {   # Load and deliver: the 1 t machine lifted off its stand ahead of the carrier and swung 90 degrees round
        # to the left, between the truck and the trailer, onto the trailer's deck; the crane brought home and
        # switched off; then the truck started, reversed under the trailer, coupled and driven with its load
        # round the ramp to the warehouse's middle door. The bay's trigger is raised to the load on the deck:
        # the trailer arriving empty wins nothing.
        "zone": "Complt_Wth_LOad", "centre": (DELIVERY_BAY[0], 0, DELIVERY_BAY[1]), "size": (3.8, 11.0),
        "trigger": (2.0, 0.4, 2.0), "trigger_base": 2.4, "points_at": "{level}/" + MACHINE, "seconds": 120,
        "objects": machine,
        "starts": [{"target": "Crane", "at": (DELIVERY_CARRIER[0], 0.02, DELIVERY_CARRIER[1])}],
        "text": "Load the machine onto the trailer with the\ncrane, then tow it to the warehouse door.",
    },
]
