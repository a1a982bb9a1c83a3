"""The crane on the carrier: superstructure, boom, hook, outriggers, cables and the controller."""
import math

from play_scene.bodywork import *  # noqa: F401,F403
from play_scene.common import *  # noqa: F401,F403


# --- The crane on the carrier --------------------------------------------------
# Paths inside the crane carrier's part.
TURRET = "Crane/Turret"
BOOM = TURRET + "/BoomBase"
SECTIONS = [BOOM + "/Section0"]
for _n in range(1, 4):
    SECTIONS.append(SECTIONS[-1] + "/Section%d" % _n)
HEAD = SECTIONS[-1] + "/BoomHead"
HOOK = HEAD + "/Hook"
CORNERS = ("FL", "FR", "BL", "BR")

# The panel's counters run a fixed number of frames (telescope 1670, luffing 1720): at 60 frames a
# second a full stroke of the boom takes as long as its counter's range, so the counter tops out at
# the end stop and the markers cross their tracks in the same time.
FRAME_RATE = 60.0
TELESCOPE_FRAMES, LUFFING_FRAMES = 1670, 1720
TELESCOPE_MARKER, LUFFING_MARKER = (113.6892, 208.3227), (23.9, 87.3)
# Luffing: arrow0's local Euler x. Positive x pitches the boom's nose down, so the rest on the cab is
# the top of the range (the panel's home, counted down by arrowUp) and 70 degrees up is the bottom.
BOOM_REST, BOOM_TOP = 359.0, 289.0
LUFF_SPEED = (BOOM_REST - BOOM_TOP) / (LUFFING_FRAMES / FRAME_RATE)
# Telescoping: four nested sections, each sliding 2.5 m out of the one before; the forward positions
# are the retracted ones (the panel's home), the back positions the extended ones.
SECTION_STARTS = (0.65, 0.45, 0.45, 0.45)
SECTION_STROKE = 2.5
SECTION_LENGTH = 5.8
TELESCOPE_SPEED = SECTION_STROKE / (TELESCOPE_FRAMES / FRAME_RATE)
SLEW_SPEED = 8.0  # degrees per second: a full turn in 45 s
# Outriggers: the beams (racks) slide out sideways from their boxes, the jacks (supports) push their
# pads down to the ground. The up / forward targets are the stowed ones.
RACK_IN, RACK_OUT, RACK_SPEED = 0.42, 2.02, 0.32
JACK_UP, JACK_SPEED = -0.3, 0.16
# Down to the ground under the carrier as it stands on its wheels: its nose sits 8 cm lower than its tail.
JACK_DOWN = {"F": -0.905, "B": -0.985}
OUTRIGGER_BOXES = {"F": 2.75, "B": -4.2}
# The hook cables: two falls off each of the head's two sheaves, down to the block's two sheaves.
CABLE_WIDTH = 3.5  # times the cable width multiplier 0.017: 6 cm
HEAD_SHEAVES = [(-0.1, -0.15, 0.19), (0.1, -0.15, 0.19), (-0.1, -0.15, 0.81), (0.1, -0.15, 0.81)]
BLOCK_SHEAVES = [(-0.1, 0.25, -0.2), (0.1, 0.25, -0.2), (-0.1, 0.25, 0.2), (0.1, 0.25, 0.2)]
HOOK_BELOW_HEAD = (0, -1.3, 0.5)
STEEL, DARK_STEEL = "#6c7075", "#303234"


def x_cylinder(name, position, diameter, width, color, **material):
    """A cylinder whose axis runs across the boom (x): sheaves, pins, drums."""
    return detail(name, position, "cylinder", (diameter, width, diameter), color, rotation=(0, 0, 90), **material)


def z_cylinder(name, position, diameter, length, color, **material):
    """A cylinder along z: pipes, the luffing cylinder's tubes."""
    return detail(name, position, "cylinder", (diameter, length, diameter), color, rotation=(90, 0, 0), **material)


def boom_section(index, children):
    """Section n of the telescopic boom: a box a size smaller than the one it slides in, with a
    dark wear pad at its mouth."""
    width, height = 0.6 - 0.1 * index, 0.68 - 0.11 * index
    yellow = "#f2b807" if index % 2 == 0 else "#e9ae06"
    parts = [detail("Collar", (0, 0, SECTION_LENGTH - 0.12), "box", (width + 0.03, height + 0.03, 0.24), "#d49a05",
                    smoothness=0.5)]
    return obj("Section%d" % index, (0, 0, SECTION_STARTS[index]),
               [mesh("box", (width, height, SECTION_LENGTH), yellow, offset=(0, 0, SECTION_LENGTH / 2),
                     smoothness=0.55)], parts + children)


def hook_block():
    """The hook block: a physics body tagged "Hook" (its collider touches the cargo's trigger), the
    two sheaves the cables run round, the hook itself and the point the slings meet at."""
    ends = [obj("CableEnd" + "ABCD"[i], p, []) for i, p in enumerate(BLOCK_SHEAVES)]
    return obj("Hook", HOOK_BELOW_HEAD, [
        comp("Rigidbody", mass=3000, isKinematic=True),
        comp("BoxCollider", size=[0.6, 0.9, 0.5], center=[0, -0.05, 0]),
        comp("HookCrane", craneControllerScript="Crane"),
    ], [
        detail("Block", (0, 0.08, 0), "box", (0.5, 0.5, 0.56), "#d42a1c", smoothness=0.5),
        detail("Cheek", (0, 0.08, 0), "box", (0.54, 0.3, 0.3), "#f2b807", smoothness=0.5),
        x_cylinder("SheaveL", (-0.1, 0.25, 0), 0.42, 0.07, DARK_STEEL, metallic=0.6),
        x_cylinder("SheaveR", (0.1, 0.25, 0), 0.42, 0.07, DARK_STEEL, metallic=0.6),
        detail("Shank", (0, -0.27, 0), "cylinder", (0.1, 0.2, 0.1), STEEL, metallic=0.7),
        detail("Bow", (0, -0.42, 0.04), "box", (0.09, 0.1, 0.3), STEEL, metallic=0.7),
        detail("Tip", (0, -0.34, 0.17), "box", (0.08, 0.18, 0.07), STEEL, metallic=0.7),
        obj("SlingPoint", (0, -0.45, 0), []),
    ] + ends, tag="Hook")


def boom_head():
    """The head at the tip of the last section: a kinematic body the hanging hook's joint holds to,
    the sheaves, the stowed hook and the cable ends."""
    ends = [obj("Sheave" + "ABCD"[i], p, []) for i, p in enumerate(HEAD_SHEAVES)]
    return obj("BoomHead", (0, 0, SECTION_LENGTH), [
        comp("Rigidbody", mass=500, isKinematic=True),
        comp("SphereCollider", radius=0.2, center=[0, 0, 0.3]),
        mesh("box", (0.46, 0.5, 0.55), "#c98f05", offset=(0, 0.02, 0.2), smoothness=0.5),
    ], [
        x_cylinder("SheaveL", (-0.1, -0.15, 0.5), 0.62, 0.08, DARK_STEEL, metallic=0.6),
        x_cylinder("SheaveR", (0.1, -0.15, 0.5), 0.62, 0.08, DARK_STEEL, metallic=0.6),
        x_cylinder("Axle", (0, -0.15, 0.5), 0.1, 0.44, STEEL, metallic=0.7),
        detail("CheekL", (-0.2, -0.1, 0.45), "box", (0.04, 0.5, 0.75), "#c98f05", smoothness=0.5),
        detail("CheekR", (0.2, -0.1, 0.45), "box", (0.04, 0.5, 0.75), "#c98f05", smoothness=0.5),
        x_cylinder("TopSheave", (0, 0.3, 0.1), 0.3, 0.06, DARK_STEEL, metallic=0.6),
        obj("BoomCableEnd", (0, 0.45, 0.1), []),
        obj("HookPoint", HOOK_BELOW_HEAD, []),
        hook_block(),
    ] + ends)


def luffing_cylinder_barrel():
    """The cylinder's barrel, hinged on the superstructure; it turns to face the rod's eye."""
    return obj("LuffBarrel", (0, 0.3, 1.0), [], [
        z_cylinder("Tube", (0, 0, 1.5), 0.34, 3.0, "#3a3d40", metallic=0.3, smoothness=0.45),
        x_cylinder("Eye", (0, 0, 0), 0.22, 0.4, STEEL, metallic=0.6),
    ])


def luffing_cylinder_rod():
    """The rod, hinged under the boom base; it turns to face the barrel, inside which it slides."""
    return obj("LuffRod", (0, -0.4, 4.6), [], [
        z_cylinder("Rod", (0, 0, 1.4), 0.2, 2.8, **CHROME),
        x_cylinder("Eye", (0, 0, 0), 0.2, 0.3, STEEL, metallic=0.6),
    ])


def boom():
    """The boom base, hinged on the superstructure for luffing, with the four telescopic sections
    nested in it, the head at the tip and the rod of the luffing cylinder under it."""
    section = boom_section(3, [boom_head()])
    for index in (2, 1, 0):
        section = boom_section(index, [section])
    return obj("BoomBase", (0, 1.9, -1.1), [
        mesh("box", (0.7, 0.8, 6.2), "#f2b807", offset=(0, 0, 2.9), smoothness=0.55)], [
        x_cylinder("PivotPin", (0, 0, 0), 0.24, 0.96, STEEL, metallic=0.7),
        detail("StripeL", (-0.352, 0.15, 3.2), "box", (0.01, 0.12, 5.2), "#2a2a2a"),
        detail("StripeR", (0.352, 0.15, 3.2), "box", (0.01, 0.12, 5.2), "#2a2a2a"),
        detail("Mouth", (0, 0, 5.9), "box", (0.74, 0.84, 0.2), "#c98f05", smoothness=0.5),
        detail("RodMount", (0, -0.45, 4.6), "box", (0.3, 0.12, 0.4), "#3a3d40"),
        section,
        luffing_cylinder_rod(),
    ], rotation=(BOOM_REST, 0, 0))


def superstructure_children():
    yellow, grey = "#f2b807", "#4a4d50"
    return [
        box_part("Housing", (0, 1.0, -0.4), (1.8, 1.0, 2.4), yellow, smoothness=0.6),
        detail("Counterweight", (0, 0.9, -1.85), "box", (2.0, 0.8, 0.5), grey, smoothness=0.3),
        detail("CounterweightTop", (0, 1.45, -1.85), "box", (1.8, 0.3, 0.45), "#3c3f42", smoothness=0.3),
        detail("OperatorCab", (-1.15, 1.05, 0.35), "box", (0.6, 1.0, 1.1), yellow, smoothness=0.6),
        glass("OperatorWindow", (-1.15, 1.2, 0.91), (0.5, 0.6, 0.03)),
        glass("OperatorSideWindow", (-1.46, 1.2, 0.35), (0.03, 0.55, 0.8)),
        glass("OperatorRoofWindow", (-1.15, 1.56, 0.45), (0.5, 0.03, 0.7)),
        detail("PivotBracketL", (-0.42, 1.7, -1.1), "box", (0.1, 0.6, 0.7), grey, smoothness=0.3),
        detail("PivotBracketR", (0.42, 1.7, -1.1), "box", (0.1, 0.6, 0.7), grey, smoothness=0.3),
        detail("WinchFrameL", (-0.48, 1.95, -1.75), "box", (0.08, 1.0, 0.36), grey, smoothness=0.3),
        detail("WinchFrameR", (0.48, 1.95, -1.75), "box", (0.08, 1.0, 0.36), grey, smoothness=0.3),
        x_cylinder("WinchDrum", (0, 2.3, -1.75), 0.5, 0.86, "#2b2b2d", metallic=0.4),
        obj("BoomCableStart", (0, 2.55, -1.75), []),
        detail("CylinderMount", (0, 0.3, 1.0), "box", (0.5, 0.3, 0.34), grey, smoothness=0.3),
        luffing_cylinder_barrel(),
        boom(),
    ]


def outrigger(corner):
    """One outrigger: a beam (the rack) sliding sideways out of its box, carrying at its end the jack's
    housing and the jack (the support) with its pad."""
    side = -1 if corner[1] == "L" else 1
    z = OUTRIGGER_BOXES[corner[0]] + (0.1 if side > 0 else -0.1)
    jack = obj("Support" + corner, (side * 1.05, JACK_UP, 0), [], [
        detail("Rod", (0, 0.375, 0), "cylinder", (0.18, 0.75, 0.18), **CHROME),
        detail("Pad", (0, -0.03, 0), "cylinder", (0.55, 0.06, 0.55), "#202020"),
    ])
    return obj("Rack" + corner, (side * RACK_IN, 1.0, z), [
        mesh("box", (2.2, 0.26, 0.18), "#4a4d50", smoothness=0.3)], [
        detail("Housing", (side * 1.05, -0.1, 0), "cylinder", (0.3, 0.7, 0.3), "#f2b807",
               smoothness=0.5),
        detail("Stripe", (side * 0.95, 0, 0.095), "box", (0.3, 0.26, 0.01), "#d42a1c"),
        jack,
    ])


def cable(name):
    return obj(name, (0, 0, 0), [comp("LineRenderer", startWidth=CABLE_WIDTH, endWidth=CABLE_WIDTH,
                                      widthMultiplier=0.017, color="#1b1b1b")])


def crane_cables():
    return obj("Cables", (0, 0, 0), [], [cable("BoomCable")] + [cable("HookCable" + c) for c in "ABCD"])


def crane_controller():
    """The crane's controller on the carrier, linked to the parts above."""
    fields = {
        "keyControllerScript": "KeyController",
        "oNOFFTruckCraneScripr": "PowerHub",
        "InfoPanelCraneScript": "Controls/CraneInfo",
        "carControllerCraneScript": "Crane",
        "rotationCrane": TURRET,
        "speedRotationCrane": SLEW_SPEED,
        "arrow0": BOOM,
        "minValueArrow0": BOOM_TOP,
        "maxValueArrow0": BOOM_REST,
        "speedArrow0": round(LUFF_SPEED, 5),
        "pisA": TURRET + "/LuffBarrel",
        "pisB": BOOM + "/LuffRod",
        "arrowFor": SECTIONS,
    }
    for n, start in enumerate(SECTION_STARTS):
        fields["forArrow_%d" % n] = [0, 0, start]
        fields["backArrow_%d" % n] = [0, 0, start + SECTION_STROKE]
    fields.update({
        "speedArrowFor": round(TELESCOPE_SPEED, 6),
        "arrowToHook": HEAD,
        "dopCable": "Crane/HookTieDown",
        "hook": HOOK,
        "onHookPoint": HEAD + "/HookPoint",
        "limitHook": 0,
        "speedHoock": 1.0,
        "hookCraneScript": HOOK,
    })
    for corner in CORNERS:
        side = -1 if corner[1] == "L" else 1
        z = OUTRIGGER_BOXES[corner[0]] + (0.1 if side > 0 else -0.1)
        fields["rack" + corner] = "Crane/Rack" + corner
        fields["uPRack" + corner] = [side * RACK_IN, 1.0, z]
        fields["downRack" + corner] = [side * RACK_OUT, 1.0, z]
    for corner in CORNERS:
        side = -1 if corner[1] == "L" else 1
        fields["support" + corner] = "Crane/Rack%s/Support%s" % (corner, corner)
        fields["forSupport" + corner] = [side * 1.05, JACK_DOWN[corner[0]], 0]
        fields["backSupport" + corner] = [side * 1.05, JACK_UP, 0]
    fields.update({"speedRack": RACK_SPEED, "speedSupport": JACK_SPEED})
    fields["cableArrow1"] = "Crane/Cables/BoomCable"
    for i, c in enumerate("ABCD"):
        fields["cableHook%d" % (i + 1)] = "Crane/Cables/HookCable" + c
    fields["pointCable_1A"] = TURRET + "/BoomCableStart"
    fields["pointCable_2A"] = HEAD + "/BoomCableEnd"
    for c in "ABCD":
        fields["pointHook1" + c] = HEAD + "/Sheave" + c
        fields["pointHook2" + c] = HOOK + "/CableEnd" + c
    return comp("CraneController", **fields)


CARRIER_CAB = {"center": (0, 2.2, 4.1), "size": (2.5, 1.6, 1.4), "window_line": 0.0, "window_back": -0.4,
               "driver_x": -0.6, "eye": (-0.6, 0.36, -0.22)}
CARRIER_WHEEL_RADIUS = 0.55


def carrier_cab(yellow, deep_yellow):
    """The carrier's full-width cab over the front axle, under the stowed boom."""
    c = CARRIER_CAB
    extra = [
        detail("Grille", (0, -0.38, 0.715), "box", (1.6, 0.44, 0.03), BLACK_TRIM, metallic=0.4, smoothness=0.4),
        detail("GrilleBarTop", (0, -0.28, 0.733), "box", (1.6, 0.05, 0.02), "#3a3c3f", metallic=0.5,
               castShadows=False),
        detail("GrilleBarBottom", (0, -0.48, 0.733), "box", (1.6, 0.05, 0.02), "#3a3c3f", metallic=0.5,
               castShadows=False),
        detail("Stripe", (0, -0.08, 0.705), "box", (2.5, 0.08, 0.02), BLACK_TRIM, castShadows=False),
    ]
    return cab("Crane", c["center"], c["size"], yellow, c["window_line"], c["window_back"], c["driver_x"], c["eye"],
               dash_depth=0.26, wheel_ahead=0.38, extra=extra)


def carrier_mudguard(name, x, z):
    return mudguard(name, x, CARRIER_WHEEL_RADIUS, z, 0.66, 0.5, PLASTIC)


def crane_parts():
    yellow, deep_yellow, grey = "#f2b807", "#c98f05", "#4a4d50"
    front_lamps, back_lamps = 5.065, -4.545
    return [
        # The colliders are the vehicle's own; the frame drawn is narrower, so that the wheels show whole.
        obj("Chassis", (0, 1.15, 0.2), [mesh("box", (1.0, 0.4, 9.3), "#2e2e30", offset=(0, 0.02, 0)),
                                        comp("BoxCollider", size=[2.3, 0.5, 9.4])]),
        carrier_cab(yellow, deep_yellow),
        detail("Bumper", (0, 1.08, 4.94), "box", (2.5, 0.55, 0.22), "#2b2b2d", smoothness=0.3),
        box_part("Deck", (0, 1.5, -0.2), (2.5, 0.2, 7.2), yellow, smoothness=0.5),
        # The slewing superstructure: it turns on its ring about the world's up axis.
        obj("Turret", (0, 1.6, -1.6), [mesh("cylinder", (2.0, 0.6, 2.0), grey, offset=(0, 0.3, 0), smooth=True,
                                            metallic=0.3, smoothness=0.4)], superstructure_children()),
        obj("Headlights", (0, 1.2, front_lamps), [], [
            lamp("HeadlightL", (-0.8, 0, 0), (0.42, 0.2, 0.03), "#fff6d0", "#fff4d8", 3.0, False),
            lamp("HeadlightR", (0.8, 0, 0), (0.42, 0.2, 0.03), "#fff6d0", None, 0, False,
                 shared="Crane/Headlights/HeadlightL"),
            detail("BezelL", (-0.8, 0, -0.012), "box", (0.46, 0.24, 0.02), **CHROME, castShadows=False),
            detail("BezelR", (0.8, 0, -0.012), "box", (0.46, 0.24, 0.02), **CHROME, castShadows=False),
        ] + headlight_beams("Crane", 0.8)),
        detail("FogLampL", (-0.8, 0.95, front_lamps), "cylinder", (0.15, 0.03, 0.15), "#e8e4d0",
               rotation=(90, 0, 0), smoothness=0.85, castShadows=False),
        detail("FogLampR", (0.8, 0.95, front_lamps), "cylinder", (0.15, 0.03, 0.15), "#e8e4d0",
               rotation=(90, 0, 0), smoothness=0.85, castShadows=False),
        obj("Indicators", (0, 0, 0), [], [
            indicator("FL", "Crane/Indicators/FL", (-1.12, 1.2, front_lamps), (0.16, 0.2, 0.03), 1),
            indicator("FR", "Crane/Indicators/FR", (1.12, 1.2, front_lamps), (0.16, 0.2, 0.03), 1),
            indicator("BL", "Crane/Indicators/BL", (-1.08, 1.25, back_lamps), (0.16, 0.14, 0.03), -1),
            indicator("BR", "Crane/Indicators/BR", (1.08, 1.25, back_lamps), (0.16, 0.14, 0.03), -1),
        ]),
        detail("BoomRest", (0, 2.4, 3.15), "box", (0.5, 1.6, 0.25), grey, smoothness=0.3),
        detail("CabRoof", (0, 3.04, 4.05), "box", (2.4, 0.08, 1.3), deep_yellow, smoothness=0.5),
        detail("Exhaust", (1.05, 2.4, 3.25), "cylinder", (0.14, 1.7, 0.14), **CHROME),
        detail("WarningStripe", (0, 0.88, 5.055), "box", (2.3, 0.1, 0.02), "#f2b807"),
        step_pair("StepsL", -1.22, -1, 4.5, (0.62, 1.02)),
        step_pair("StepsR", 1.22, 1, 4.5, (0.62, 1.02)),
        carrier_mudguard("FenderFL", -1.2, 3.6),
        carrier_mudguard("FenderFR", 1.2, 3.6),
        carrier_mudguard("FenderML", -1.2, -1.4),
        carrier_mudguard("FenderMR", 1.2, -1.4),
        carrier_mudguard("FenderBL", -1.2, -2.9),
        carrier_mudguard("FenderBR", 1.2, -2.9),
        # Lockers along the sides between the front outriggers and the middle axle.
        detail("LockerL", (-1.1, 1.15, 0.875), "box", (0.3, 0.5, 3.15), deep_yellow, smoothness=0.45, children=[
            detail("SeamFront", (-0.152, 0, 0.55), "box", (0.01, 0.44, 0.02), BLACK_TRIM, castShadows=False),
            detail("SeamBack", (-0.152, 0, -0.5), "box", (0.01, 0.44, 0.02), BLACK_TRIM, castShadows=False)]),
        detail("LockerR", (1.1, 1.15, 0.875), "box", (0.3, 0.5, 3.15), deep_yellow, smoothness=0.45, children=[
            detail("SeamFront", (0.152, 0, 0.55), "box", (0.01, 0.44, 0.02), BLACK_TRIM, castShadows=False),
            detail("SeamBack", (0.152, 0, -0.5), "box", (0.01, 0.44, 0.02), BLACK_TRIM, castShadows=False)]),
        detail("OutriggerBoxFront", (0, 1.0, 2.75), "box", (2.6, 0.35, 0.45), grey, smoothness=0.3),
        detail("OutriggerBoxBack", (0, 1.0, -4.2), "box", (2.6, 0.35, 0.45), grey, smoothness=0.3),
    ] + [outrigger(corner) for corner in CORNERS] + [
        detail("RearPanel", (0, 1.25, -4.5), "box", (2.4, 0.26, 0.06), "#2b2b2d"),
        lamp("TailLightL", (-0.8, 1.25, back_lamps), (0.34, 0.14, 0.03), "#a0140e", "#ff2a1a", 0.6, True),
        lamp("TailLightR", (0.8, 1.25, back_lamps), (0.34, 0.14, 0.03), "#a0140e", None, 0, True,
             shared="Crane/TailLightL"),
        detail("NumberPlate", (0, 1.25, -4.535), "box", (0.52, 0.12, 0.012), "#e9e9e2", castShadows=False),
        lamp("SideMarkerFL", (-1.255, 1.1, 4.9), (0.012, 0.07, 0.12), AMBER_LENS, "#ff9a1f", 0.8, True),
        lamp("SideMarkerFR", (1.255, 1.1, 4.9), (0.012, 0.07, 0.12), AMBER_LENS, None, 0, True,
             shared="Crane/SideMarkerFL"),
        lamp("SideMarkerML", (-1.255, 1.25, 0.875), (0.012, 0.07, 0.12), AMBER_LENS, None, 0, True,
             shared="Crane/SideMarkerFL"),
        lamp("SideMarkerMR", (1.255, 1.25, 0.875), (0.012, 0.07, 0.12), AMBER_LENS, None, 0, True,
             shared="Crane/SideMarkerFL"),
        lamp("SideMarkerBL", (-1.205, 1.25, -4.45), (0.012, 0.07, 0.12), AMBER_LENS, None, 0, True,
             shared="Crane/SideMarkerFL"),
        lamp("SideMarkerBR", (1.205, 1.25, -4.45), (0.012, 0.07, 0.12), AMBER_LENS, None, 0, True,
             shared="Crane/SideMarkerFL"),
        detail("BeaconL", (-0.8, 3.12, 3.8), "box", (0.25, 0.15, 0.25), "#ff9a1f", smoothness=0.7),
        detail("BeaconR", (0.8, 3.12, 3.8), "box", (0.25, 0.15, 0.25), "#ff9a1f", smoothness=0.7),
        # Holds the stowed hook down to the bumper; shown only while the hook is stowed.
        obj("HookTieDown", (0, 0, 0), [], [
            detail("Strap", (0, 1.5, 5.6), "box", (0.08, 0.75, 0.03), "#e07b00"),
            detail("Lug", (0, 1.08, 5.3), "box", (0.14, 0.1, 0.65), DARK_STEEL, metallic=0.5),
        ]),
        crane_cables(),
        # The driver's eye, looking ahead and a little down over the dashboard.
        obj("CabPivot", cab_eye(CARRIER_CAB["center"], CARRIER_CAB["eye"]), [], rotation=(8, 0, 0)),
        obj("CameraPivot", (0, 2.0, 0.2), []),
    ]
