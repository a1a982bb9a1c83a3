#!/usr/bin/env python3
"""Writes the play scene: assets/scenes/MyGame.json, a short file that
includes its parts from assets/scenes/parts/ (the bindings, ground, ramp,
obstacles, sun, the truck, the crane carrier with its crane, the camera, the
on-screen controls, the cargo and the power hub). The vehicles' numbers live here, in one place, because each one
appears several times in a vehicle (wheel colliders, wheel meshes, controller
arrays). Run it after changing them; the scene files are what the game reads,
and a test checks that they are exactly what this writes.
Usage: make_play_scene.py [--out SCENES_FOLDER]"""
import argparse
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
KEYS = json.loads((ROOT / "tools" / "play_scene_bindings.json").read_text())


def obj(name, position=(0, 0, 0), components=(), children=(), rotation=None, tag=None, active=True):
    o = {"name": name, "position": list(position)}
    if rotation:
        o["rotation"] = list(rotation)
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def mesh(shape, size, color, offset=(0, 0, 0), smooth=False, **material):
    """A MeshRenderer; material may add texture, textureScale, emission, emissionColor,
    emissionIntensity, metallic, smoothness and sharedMaterial."""
    f = {"shape": shape, "size": list(size), "color": color}
    if any(offset):
        f["offset"] = list(offset)
    if smooth:
        f["smooth"] = True
    f.update(material)
    return comp("MeshRenderer", **f)


def detail(name, position, shape, size, color, rotation=None, children=(), **material):
    """A mesh that only shows: no collider, nothing that drives."""
    return obj(name, position, [mesh(shape, size, color, smooth=shape in ("cylinder", "sphere"), **material)],
               children=children, rotation=rotation)


GLASS = {"color": "#24384a", "smoothness": 0.92}
CHROME = {"color": "#c9cdd2", "metallic": 0.85, "smoothness": 0.75}
RUBBER = "#1c1c1c"


def glass(name, position, size):
    return detail(name, position, "box", size, GLASS["color"], smoothness=GLASS["smoothness"])


def lamp(name, position, size, color, glow, intensity, lit, shared=None):
    """A lamp's lens: glows in its own colour while its emission is switched on."""
    fields = {"emissionColor": glow, "emissionIntensity": intensity, "emission": lit, "smoothness": 0.8}
    if shared:
        fields = {"sharedMaterial": shared}
    return detail(name, position, "box", size, color, **fields)


def headlight_beams(vehicle_path, spread):
    """The headlamps' spot lights, off until the lights are switched on."""
    beams = []
    for side, x in (("L", -spread), ("R", spread)):
        light = comp("Light", type=1, color="#fff3d6", intensity=2.5, range=30, spotAngle=55, shadows=False)
        light["enabled"] = False
        beams.append(obj("Beam" + side, (x, 0, 0.1), [light], rotation=(8, 0, 0)))
    return beams


def box_part(name, position, size, color, collide=True, friction=None, **material):
    comps = [mesh("box", size, color, **material)]
    if collide:
        fields = {"size": list(size)}
        if friction is not None:
            fields["friction"] = friction
        comps.append(comp("BoxCollider", **fields))
    return obj(name, position, comps)


def wheel_mesh(name, position, radius, width):
    # A cylinder along its own y, laid on its side by the controller's z = 90.
    return obj(name, position, [mesh("cylinder", (2 * radius, width, 2 * radius), RUBBER, smooth=True,
                                     texture="tread", textureScale=1.5, smoothness=0.15)],
               children=[
                   obj("Hub", (0, 0, 0), [mesh("cylinder", (1.2 * radius, width + 0.04, 1.2 * radius), "#b8b8b8",
                                               smooth=True, metallic=0.6, smoothness=0.55)]),
                   obj("HubCap", (0, 0, 0), [mesh("cylinder", (0.45 * radius, width + 0.1, 0.45 * radius), "#6e7276",
                                                  smooth=True, metallic=0.7, smoothness=0.6)]),
               ],
               rotation=(0, 0, 90))


def vehicle(root, x, z, design):
    """One drivable vehicle: its body, meshes, wheel colliders, wheel meshes and controller."""
    wheels = design["wheels"]
    r = design["radius"]
    susp = design["suspension"]
    # Wheel centres sit at rest height when the suspension is at its target (half travel).
    rest_y = r
    collider_y = rest_y + 0.5 * susp
    front, back = [], []
    collider_objects, mesh_objects = [], []
    for name, (wx, wz, is_front) in wheels.items():
        collider_objects.append(obj(name, (wx, collider_y, wz), [comp(
            "WheelCollider", radius=r, mass=design["wheel_mass"], suspensionDistance=susp,
            spring=design["spring"], damper=design["damper"], targetPosition=0.5,
            forwardStiffness=1.0, sidewaysStiffness=1.0)]))
        mesh_objects.append(wheel_mesh("Wheel" + name, (wx, rest_y, wz), r, design["tyre_width"]))
        (front if is_front else back).append(name)
    path = root + "/"
    controller = {
        "keyControllerScript": "KeyController",
        "rg": root,
        "WColForward": [path + "WheelColliders/" + n for n in front],
        "WColBack": [path + "WheelColliders/" + n for n in back],
        "wheelsF": [path + "WheelMeshes/Wheel" + n for n in front],
        "wheelsB": [path + "WheelMeshes/Wheel" + n for n in back],
        "wheelOffset": 0.1,
        "wheelRadius": r,
        "maxSteer": 30,
        "maxAccel": design["max_accel"],
        "maxBrake": design["max_brake"],
        "braking_on_the_go": design["coasting_brake"],
        "COM": path + "COM",
        "minPitch": 0.8,
        "maxPitch": 1.6,
        "audioSourceCar": root,
        "SoundSus": path + "SoundSus",
        "horn": "horn",
        "keyHorn_Bool": design["enabled"],
    }
    controller.update(design.get("extra", {}))
    driver = comp(design["controller"], **controller)
    driver["enabled"] = design["enabled"]
    components = [
        comp("Rigidbody", mass=design["mass"], drag=design["drag"], angularDrag=0.5),
        comp("AudioSource", clip="engine", loop=True, volume=0.8, pitch=1, playOnAwake=design["enabled"]),
        driver,
    ] + list(design.get("components", ()))
    children = [obj("COM", design["com"], [])]
    children += design["parts"]
    children.append(obj("WheelColliders", (0, 0, 0), [], collider_objects))
    children.append(obj("WheelMeshes", (0, 0, 0), [], mesh_objects))
    children.append(obj("SoundSus", (0, 1.0, 0), [comp("AudioSource", playOnAwake=False)]))
    return obj(root, (x, 0.02, z), components, children, tag=design["tag"])


def truck_parts():
    red, dark_red = "#b3221b", "#7d1812"
    return [
        box_part("Chassis", (0, 1.05, 0.2), (2.0, 0.4, 6.6), "#2e2e30"),
        box_part("Cab", (0, 2.05, 2.55), (2.3, 1.6, 1.9), red, smoothness=0.62),
        box_part("Windscreen", (0, 2.4, 3.52), (2.0, 0.7, 0.04), GLASS["color"], collide=False,
                 smoothness=GLASS["smoothness"]),
        box_part("SideWindowL", (-1.16, 2.4, 2.75), (0.04, 0.6, 1.0), GLASS["color"], collide=False,
                 smoothness=GLASS["smoothness"]),
        box_part("SideWindowR", (1.16, 2.4, 2.75), (0.04, 0.6, 1.0), GLASS["color"], collide=False,
                 smoothness=GLASS["smoothness"]),
        box_part("Bumper", (0, 0.85, 3.55), (2.3, 0.3, 0.2), "#8d9094", collide=False, metallic=0.5, smoothness=0.5),
        box_part("Deck", (0, 1.35, -1.3), (2.3, 0.2, 3.6), "#4a3a2a"),
        box_part("FifthWheel", (0, 1.5, -1.6), (1.0, 0.1, 1.0), "#222222", collide=False),
        obj("Headlights", (0, 1.2, 3.66), [], [
            lamp("HeadlightL", (-0.85, 0, 0), (0.35, 0.2, 0.04), "#fff6d0", "#fff4d8", 3.0, False),
            lamp("HeadlightR", (0.85, 0, 0), (0.35, 0.2, 0.04), "#fff6d0", None, 0, False,
                 shared="Truck/Headlights/HeadlightL"),
        ] + headlight_beams("Truck", 0.85)),
        # What makes the boxes read as a cab-over tractor unit.
        detail("RoofFairing", (0, 3.0, 2.35), "box", (2.1, 0.3, 1.4), dark_red, smoothness=0.6),
        detail("Grille", (0, 1.72, 3.51), "box", (1.5, 0.55, 0.04), "#1f1f22", metallic=0.4, smoothness=0.4),
        detail("GrilleBarTop", (0, 1.9, 3.53), "box", (1.5, 0.05, 0.03), **CHROME),
        detail("GrilleBarBottom", (0, 1.55, 3.53), "box", (1.5, 0.05, 0.03), **CHROME),
        detail("DoorLineL", (-1.155, 2.05, 2.05), "box", (0.02, 1.2, 0.02), dark_red),
        detail("DoorLineR", (1.155, 2.05, 2.05), "box", (0.02, 1.2, 0.02), dark_red),
        detail("MirrorArmL", (-1.3, 2.55, 3.3), "box", (0.3, 0.04, 0.04), "#202020"),
        detail("MirrorL", (-1.45, 2.5, 3.3), "box", (0.06, 0.38, 0.2), "#202020", smoothness=0.5),
        detail("MirrorArmR", (1.3, 2.55, 3.3), "box", (0.3, 0.04, 0.04), "#202020"),
        detail("MirrorR", (1.45, 2.5, 3.3), "box", (0.06, 0.38, 0.2), "#202020", smoothness=0.5),
        detail("StepL", (-1.1, 1.05, 2.0), "box", (0.3, 0.06, 0.5), "#55585c", metallic=0.6),
        detail("StepR", (1.1, 1.05, 2.0), "box", (0.3, 0.06, 0.5), "#55585c", metallic=0.6),
        detail("Exhaust", (0.95, 2.45, 1.45), "cylinder", (0.14, 2.0, 0.14), **CHROME),
        detail("ExhaustTip", (0.95, 3.5, 1.45), "cylinder", (0.1, 0.12, 0.1), "#303030"),
        detail("FuelTank", (-1.05, 0.85, 0.75), "cylinder", (0.5, 1.0, 0.5), rotation=(90, 0, 0), **CHROME),
        detail("AirTank", (1.05, 0.85, 0.75), "cylinder", (0.35, 0.9, 0.35), "#3a3a3c", rotation=(90, 0, 0),
               smoothness=0.4),
        detail("FenderFL", (-1.0, 1.08, 2.4), "box", (0.5, 0.06, 1.15), "#202020"),
        detail("FenderFR", (1.0, 1.08, 2.4), "box", (0.5, 0.06, 1.15), "#202020"),
        detail("FenderBL", (-1.0, 1.12, -1.6), "box", (0.5, 0.06, 1.15), "#202020"),
        detail("FenderBR", (1.0, 1.12, -1.6), "box", (0.5, 0.06, 1.15), "#202020"),
        detail("IndicatorFL", (-1.08, 1.2, 3.67), "box", (0.12, 0.14, 0.03), "#ff9a1f", smoothness=0.8),
        detail("IndicatorFR", (1.08, 1.2, 3.67), "box", (0.12, 0.14, 0.03), "#ff9a1f", smoothness=0.8),
        lamp("TailLightL", (-0.8, 1.0, -3.12), (0.3, 0.14, 0.04), "#a0140e", "#ff2a1a", 0.6, True),
        lamp("TailLightR", (0.8, 1.0, -3.12), (0.3, 0.14, 0.04), "#a0140e", None, 0, True,
             shared="Truck/TailLightL"),
        detail("Beacon", (0, 3.2, 2.2), "box", (0.6, 0.1, 0.15), "#ff9a1f", smoothness=0.7),
    ]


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


def crane_parts():
    yellow, deep_yellow, grey = "#f2b807", "#c98f05", "#4a4d50"
    return [
        box_part("Chassis", (0, 1.15, 0.2), (2.3, 0.5, 9.4), "#2e2e30"),
        box_part("Cab", (0, 2.2, 4.1), (2.5, 1.6, 1.4), yellow, smoothness=0.6),
        box_part("Windscreen", (0, 2.55, 4.82), (2.2, 0.7, 0.04), GLASS["color"], collide=False,
                 smoothness=GLASS["smoothness"]),
        box_part("Bumper", (0, 0.95, 4.95), (2.5, 0.3, 0.2), "#2b2b2d", collide=False, smoothness=0.3),
        box_part("Deck", (0, 1.5, -0.2), (2.5, 0.2, 7.2), yellow, smoothness=0.5),
        # The slewing superstructure: it turns on its ring about the world's up axis.
        obj("Turret", (0, 1.6, -1.6), [mesh("cylinder", (2.0, 0.6, 2.0), grey, offset=(0, 0.3, 0), smooth=True,
                                            metallic=0.3, smoothness=0.4)], superstructure_children()),
        obj("Headlights", (0, 1.3, 5.06), [], [
            lamp("HeadlightL", (-1.0, 0, 0), (0.35, 0.2, 0.04), "#fff6d0", "#fff4d8", 3.0, False),
            lamp("HeadlightR", (1.0, 0, 0), (0.35, 0.2, 0.04), "#fff6d0", None, 0, False,
                 shared="Crane/Headlights/HeadlightL"),
        ] + headlight_beams("Crane", 1.0)),
        detail("BoomRest", (0, 2.4, 3.15), "box", (0.5, 1.6, 0.25), grey, smoothness=0.3),
        detail("Grille", (0, 1.75, 4.81), "box", (1.6, 0.5, 0.04), "#1f1f22", metallic=0.4, smoothness=0.4),
        detail("CabRoof", (0, 3.04, 4.05), "box", (2.4, 0.08, 1.3), deep_yellow, smoothness=0.5),
        glass("SideWindowL", (-1.26, 2.5, 4.2), (0.03, 0.65, 0.9)),
        glass("SideWindowR", (1.26, 2.5, 4.2), (0.03, 0.65, 0.9)),
        detail("MirrorL", (-1.45, 2.6, 4.6), "box", (0.06, 0.4, 0.2), "#202020", smoothness=0.5),
        detail("MirrorR", (1.45, 2.6, 4.6), "box", (0.06, 0.4, 0.2), "#202020", smoothness=0.5),
        detail("Exhaust", (1.05, 2.4, 3.25), "cylinder", (0.14, 1.7, 0.14), **CHROME),
        detail("WarningStripe", (0, 0.95, 5.06), "box", (2.3, 0.1, 0.02), "#f2b807"),
        detail("FenderFL", (-1.2, 1.45, 3.6), "box", (0.55, 0.06, 1.3), deep_yellow),
        detail("FenderFR", (1.2, 1.45, 3.6), "box", (0.55, 0.06, 1.3), deep_yellow),
        detail("FenderBL", (-1.2, 1.45, -2.15), "box", (0.55, 0.06, 2.9), deep_yellow),
        detail("FenderBR", (1.2, 1.45, -2.15), "box", (0.55, 0.06, 2.9), deep_yellow),
        detail("OutriggerBoxFront", (0, 1.0, 2.75), "box", (2.6, 0.35, 0.45), grey, smoothness=0.3),
        detail("OutriggerBoxBack", (0, 1.0, -4.2), "box", (2.6, 0.35, 0.45), grey, smoothness=0.3),
    ] + [outrigger(corner) for corner in CORNERS] + [
        detail("IndicatorFL", (-1.2, 1.3, 5.07), "box", (0.12, 0.14, 0.03), "#ff9a1f", smoothness=0.8),
        detail("IndicatorFR", (1.2, 1.3, 5.07), "box", (0.12, 0.14, 0.03), "#ff9a1f", smoothness=0.8),
        lamp("TailLightL", (-0.95, 1.1, -4.52), (0.3, 0.14, 0.04), "#a0140e", "#ff2a1a", 0.6, True),
        lamp("TailLightR", (0.95, 1.1, -4.52), (0.3, 0.14, 0.04), "#a0140e", None, 0, True,
             shared="Crane/TailLightL"),
        detail("BeaconL", (-0.8, 3.12, 3.8), "box", (0.25, 0.15, 0.25), "#ff9a1f", smoothness=0.7),
        detail("BeaconR", (0.8, 3.12, 3.8), "box", (0.25, 0.15, 0.25), "#ff9a1f", smoothness=0.7),
        # Holds the stowed hook down to the bumper; shown only while the hook is stowed.
        obj("HookTieDown", (0, 0, 0), [], [
            detail("Strap", (0, 1.5, 5.6), "box", (0.08, 0.75, 0.03), "#e07b00"),
            detail("Lug", (0, 1.08, 5.3), "box", (0.14, 0.1, 0.65), DARK_STEEL, metallic=0.5),
        ]),
        crane_cables(),
    ]


TRUCK = {
    "controller": "CarControllerTruck", "tag": "Truck", "enabled": False,
    "mass": 4000, "drag": 0.08, "com": (0, 0.75, 0.4),
    "radius": 0.5, "tyre_width": 0.35, "suspension": 0.3, "wheel_mass": 80,
    "spring": 60000, "damper": 6000, "max_accel": 1800, "max_brake": 6000,
    # Above the drive torque: a throttle dropped straight to 0 leaves the motor torque as it was.
    "coasting_brake": 2500,
    "wheels": {"FL": (-1.0, 2.4, True), "FR": (1.0, 2.4, True), "BL": (-1.0, -1.6, False), "BR": (1.0, -1.6, False)},
    "parts": truck_parts(),
    "extra": {"maxWheelCol": 0.1, "minWheelCol": -0.25, "speedWheelCol": 0.2,
              "suspension": "suspension", "suspensionStop": "suspension_stop", "storUpTruck": True},
}

CRANE = {
    "controller": "CarControllerCrane", "tag": "Crane", "enabled": True,
    "mass": 12800, "drag": 0.08, "com": (0, 1.0, 0.2),
    "radius": 0.55, "tyre_width": 0.4, "suspension": 0.3, "wheel_mass": 100,
    "spring": 120000, "damper": 12000, "max_accel": 2700, "max_brake": 9000, "coasting_brake": 3600,
    "wheels": {"FL": (-1.2, 3.6, True), "FR": (1.2, 3.6, True),
               "ML": (-1.2, -1.4, False), "MR": (1.2, -1.4, False),
               "BL": (-1.2, -2.9, False), "BR": (1.2, -2.9, False)},
    "parts": crane_parts(),
    "extra": {"blockCarController": True},
    "components": [crane_controller()],
}


def ramp(name, z0, length, rise, width, x):
    """A wedge rising along z (a 10% grade when rise / length = 0.1), then a flat top."""
    half = width / 2
    v = [(-half, 0, 0), (half, 0, 0), (-half, rise, length), (half, rise, length), (-half, 0, length), (half, 0, length)]
    t = [0, 2, 1, 1, 2, 3,  # slope
         4, 0, 1, 4, 1, 5,  # bottom
         2, 4, 5, 2, 5, 3,  # back face
         0, 4, 2, 1, 3, 5]  # sides
    wedge = obj(name, (x, 0, z0), [
        comp("MeshRenderer", shape="wedge", size=[width, rise, length], offset=[0, rise / 2, length / 2],
             color="#a3a39b", texture="concrete", textureScale=0.5),
        comp("MeshCollider", vertices=[list(p) for p in v], triangles=t)])
    top = box_part(name + "Top", (x, rise / 2, z0 + length + 5), (width, rise, 10), "#a3a39b",
                   texture="concrete", textureScale=0.5)
    return [wedge, top]


def main_camera(eye, target):
    """A three-quarter view from behind and above that takes in both vehicles."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))  # positive looks down
    return obj("Main Camera", eye, [comp("Camera", fieldOfView=50, nearClipPlane=0.3, farClipPlane=1000)],
               rotation=(round(pitch, 2), round(yaw, 2), 0), tag="MainCamera")


# --- The touch-control overlay -------------------------------------------------
# Canvas units on a 1280x720 reference screen, y up; the canvas keeps its
# height (match 1), so wider screens only add room between the edge groups.
BINDING = KEYS["components"][0]["fields"]
PANEL = "#ffffff"            # pictures are white, the controls' tints colour them
BUTTON_UP = "#26303cd0"
BUTTON_DOWN = "#f2b807f0"
TEXT = "#f4f4f4"
# The speed readout: the needle's angle at 0 and at the top of the reported range.
NEEDLE_AT_REST, NEEDLE_AT_TOP, TOP_SPEED_MS = 117.7, -83.3, 29.0


def ui_rect(anchor, pos, size, pivot=None, anchor_max=None, rotation=None):
    pivot = anchor if pivot is None else pivot
    anchor_max = anchor if anchor_max is None else anchor_max
    f = {"anchorMin": [anchor[0], anchor[1], 0], "anchorMax": [anchor_max[0], anchor_max[1], 0],
         "pivot": [pivot[0], pivot[1], 0], "anchoredPosition": [pos[0], pos[1], 0], "sizeDelta": [size[0], size[1], 0]}
    if rotation:
        f["rotation"] = rotation
    return comp("UiRect", **f)


def ui_obj(name, anchor, pos, size, components=(), children=(), pivot=None, anchor_max=None, rotation=None):
    return obj(name, (0, 0, 0), [ui_rect(anchor, pos, size, pivot, anchor_max, rotation)] + list(components), children)


def fill(name, components=(), children=(), rotation=None):
    return ui_obj(name, (0, 0), (0, 0), (0, 0), components, children, pivot=(0.5, 0.5), anchor_max=(1, 1),
                  rotation=rotation)


def text(value, size, color=TEXT, alignment="MiddleCenter"):
    return comp("UiText", text=value, fontSize=size, color=color, alignment=alignment, wrap=False)


def touch_button(name, anchor, pos, size, binding, label=None, arrow=None, enabling=None, font=13):
    """A button holding the key of a binding (and a group's enabling key): a label, an arrow turned by
    `arrow` degrees counter-clockwise (0 points up), or both."""
    fields = {"key": BINDING[binding], "normalColor": BUTTON_UP, "pressedColor": BUTTON_DOWN}
    if enabling:
        fields["enablingKey"] = BINDING[enabling]
    children = []
    if arrow is not None:
        side = min(size) * 0.5
        lift = 7 if label else 0
        children.append(ui_obj("Icon", (0.5, 0.5), (0, lift), (side, side), [
            comp("UiImage", color=TEXT, sprite="arrow", raycastTarget=False)], pivot=(0.5, 0.5), rotation=arrow))
    if label:
        if arrow is not None:
            children.append(ui_obj("Label", (0, 0), (0, 2), (0, 18), [text(label, 11)], pivot=(0.5, 0),
                                   anchor_max=(1, 0)))
        else:
            children.append(fill("Label", [text(label, font)]))
    return ui_obj(name, anchor, pos, size, [comp("UiImage", color=PANEL, sprite="rounded"),
                                            comp("TouchButton", **fields)], children)


def needle_angle(kmh):
    return NEEDLE_AT_REST + (NEEDLE_AT_TOP - NEEDLE_AT_REST) * (kmh / 3.6) / TOP_SPEED_MS


def speedometer():
    """A dial at the top right: ticks every 10 km/h, numbers every 20, the needle and a km/h readout."""
    size = 190
    marks = []
    for kmh in range(0, 101, 10):
        major = kmh % 20 == 0
        marks.append(fill("Tick%d" % kmh, [comp("UiImage", color="#e6e6e6", sprite="tick_long" if major else "tick",
                                               raycastTarget=False)], rotation=round(needle_angle(kmh), 3)))
        if major:
            radians = math.radians(needle_angle(kmh))
            r = size * 0.31
            marks.append(ui_obj("Number%d" % kmh, (0.5, 0.5), (round(-math.sin(radians) * r, 2),
                                                              round(math.cos(radians) * r, 2)), (40, 20),
                                [text(str(kmh), 13, "#d8d8d8")], pivot=(0.5, 0.5)))
    children = [fill("Ring", [comp("UiImage", color="#b9c0c8", sprite="ring", raycastTarget=False)])]
    children += marks
    children.append(ui_obj("Text", (0.5, 0), (0, 26), (120, 26), [text("0 km/h", 17)], pivot=(0.5, 0)))
    children.append(fill("Needle", [comp("UiImage", color="#ff5a2a", sprite="needle", raycastTarget=False)]))
    return ui_obj("Speedometer", (1, 1), (-20, -14), (size, size), [
        comp("UiImage", color="#12161ce6", sprite="round", raycastTarget=False),
        comp("UISpeedTractor"),
        comp("Speedometer", speedReadout="Controls/Speedometer", needle="Controls/Speedometer/Needle",
             speedText="Controls/Speedometer/Text")], children)


def off(component):
    """A component the scene starts switched off."""
    component["enabled"] = False
    return component


def crane_info_panel():
    """The crane's instrument panel at the top centre: the slewing dial, the telescope marker on its
    horizontal track, the luffing marker on its vertical one, their numbers, the crane icon and the
    state letter. The markers are placed by the panel in its own units from its bottom-left corner,
    so they are anchored there. Its eight elements and the icon start hidden: the carrier's engine
    start shows them."""
    corner = (0, 0)
    tele_mid = (TELESCOPE_MARKER[0] + TELESCOPE_MARKER[1]) / 2
    luff_mid = (LUFFING_MARKER[0] + LUFFING_MARKER[1]) / 2
    marks = [
        # Decoration: the dial's ring, the two tracks and the labels.
        ui_obj("DialRing", corner, (50, 58), (76, 76), [
            comp("UiImage", color="#8a939c", sprite="ring", raycastTarget=False)], pivot=(0.5, 0.5)),
        ui_obj("TelescopeTrack", corner, (tele_mid, 39.8), (TELESCOPE_MARKER[1] - TELESCOPE_MARKER[0] + 8, 4), [
            comp("UiImage", color="#5d656e", raycastTarget=False)], pivot=(0.5, 0.5)),
        ui_obj("LuffingTrack", corner, (270.78, luff_mid), (4, LUFFING_MARKER[1] - LUFFING_MARKER[0] + 8), [
            comp("UiImage", color="#5d656e", raycastTarget=False)], pivot=(0.5, 0.5)),
        ui_obj("SlewLabel", corner, (50, 104), (80, 14), [text("SLEW", 11, "#aab2bc")], pivot=(0.5, 0.5)),
        ui_obj("TelescopeLabel", corner, (tele_mid, 98), (90, 14), [text("TELESCOPE", 11, "#aab2bc")],
               pivot=(0.5, 0.5)),
        ui_obj("TelescopeIn", corner, (TELESCOPE_MARKER[0], 20), (30, 14), [text("IN", 10, "#8a939c")],
               pivot=(0.5, 0.5)),
        ui_obj("TelescopeOut", corner, (TELESCOPE_MARKER[1], 20), (34, 14), [text("OUT", 10, "#8a939c")],
               pivot=(0.5, 0.5)),
        ui_obj("LuffingLabel", corner, (270.78, 104), (50, 14), [text("LUFF", 11, "#aab2bc")], pivot=(0.5, 0.5)),
    ]
    elements = [
        ui_obj("Dial", corner, (50, 58), (62, 62), [
            off(comp("UiImage", color="#00ff02", sprite="needle", raycastTarget=False))], pivot=(0.5, 0.5)),
        ui_obj("TelescopeMarker", corner, (TELESCOPE_MARKER[0], 39.8), (8, 22), [
            off(comp("UiImage", color="#00ff02", sprite="rounded", raycastTarget=False))], pivot=(0.5, 0.5)),
        ui_obj("LuffingMarker", corner, (270.78, LUFFING_MARKER[0]), (22, 8), [
            off(comp("UiImage", color="#00ff02", sprite="rounded", raycastTarget=False))], pivot=(0.5, 0.5)),
        ui_obj("RotationText", corner, (50, 14), (70, 20), [off(text("0", 17))], pivot=(0.5, 0.5)),
        ui_obj("TelescopeText", corner, (tele_mid, 70), (90, 22), [off(text("0", 19))], pivot=(0.5, 0.5)),
        ui_obj("LuffingText", corner, (234, 56), (44, 22), [off(text("0", 17))], pivot=(0.5, 0.5)),
        ui_obj("StateText", corner, (310, 84), (30, 26), [off(text("P", 20, "#f2b807"))], pivot=(0.5, 0.5)),
        # The crane icon: a base and a raised boom.
        ui_obj("IconBase", corner, (310, 22), (28, 9), [
            off(comp("UiImage", color="#f2b807", sprite="rounded", raycastTarget=False))], pivot=(0.5, 0.5)),
        ui_obj("IconBoom", corner, (306, 38), (30, 6), [
            off(comp("UiImage", color="#f2b807", sprite="rounded", raycastTarget=False))], pivot=(0.5, 0.5),
            rotation=40),
    ]
    path = "Controls/CraneInfo/"
    panel = comp("InfoPanelCrane",
                 panelCraneIm="Controls/CraneInfo", panelCraneRot=path + "Dial",
                 panelArrowPos1=path + "TelescopeMarker", panelArrowPos2=path + "LuffingMarker",
                 panelCraneImage=path + "IconBoom", panelCraneBot=path + "IconBase",
                 rotZ=0, speesRotation=SLEW_SPEED, textRotation=path + "RotationText",
                 textPosition1=path + "TelescopeText", meterArrowPos1=0, arrowPos1=TELESCOPE_MARKER[0],
                 speesArrowPos1=round((TELESCOPE_MARKER[1] - TELESCOPE_MARKER[0]) / (TELESCOPE_FRAMES / FRAME_RATE), 5),
                 textPosition2=path + "LuffingText", meterArrowPos2=0, arrowPos2=LUFFING_MARKER[0],
                 speesArrowPos2=round((LUFFING_MARKER[1] - LUFFING_MARKER[0]) / (LUFFING_FRAMES / FRAME_RATE), 5),
                 textStartCrane=path + "StateText")
    return ui_obj("CraneInfo", (0.5, 1), (0, -90), (330, 112), [
        off(comp("UiImage", color="#0c1014c8", sprite="rounded", raycastTarget=False)), panel],
        marks + elements, pivot=(0.5, 1))


def crane_block():
    """Left edge under the top row: slew, luff, telescope and winch, a row each. Each button shows what
    the crane does: slewing left (anticlockwise from above) is rotationCraneRight's negative turn,
    raising the boom lowers its Euler x (arrowDown), extending runs to the back positions (arrowBack_B)
    and hoisting shortens the hook's travel (hookDown_B)."""
    rows = [("SLEW", ("rotationCraneRight", None, 90, None), ("rotationCraneLeft", None, -90, None)),
            ("LUFF", ("arrowDown", None, 0, None), ("arrowUp", None, 180, None)),
            ("TELE", ("arrowBack_B", "OUT", None, "arrow_AB"), ("arrowForward_A", "IN", None, "arrow_AB")),
            ("WINCH", ("hookDown_B", None, 0, "hook_AB"), ("hookUp_A", None, 180, "hook_AB"))]
    children = []
    for i, (title, first, second) in enumerate(rows):
        y = -i * 72
        children.append(ui_obj(title.title() + "Title", (0, 1), (0, y), (62, 62), [text(title, 13)]))
        for k, (binding, label, arrow, enabling) in enumerate((first, second)):
            name = title.title() + ("A" if k == 0 else "B")
            children.append(touch_button(name, (0, 1), (66 + k * 70, y), (62, 62), binding, label, arrow, enabling))
    return ui_obj("CraneControls", (0, 1), (20, -96), (198, 278), children=children)


def outrigger_block():
    """Bottom centre: each rack and support of the four outriggers, a column of two buttons each."""
    columns = []
    # The racks are the beams (A in, B out), the supports the jacks (A down to the ground, B up).
    for part, (first, second) in (("supports", ("IN", "OUT")), ("supportsLift", ("DOWN", "UP"))):
        for corner in ("FL", "FR", "BL", "BR"):
            columns.append((part, corner, first, second))
    children = [
        ui_obj("RacksTitle", (0, 1), (0, 0), (232, 18), [text("OUTRIGGER BEAMS", 12)]),
        ui_obj("SupportsTitle", (0, 1), (248, 0), (232, 18), [text("OUTRIGGER JACKS", 12)]),
    ]
    for i, (part, corner, first, second) in enumerate(columns):
        x = i * 58 + (16 if i >= 4 else 0)
        prefix = "Rack" if part == "supports" else "Support"
        group = part + corner
        children.append(ui_obj(prefix + corner + "Title", (0, 1), (x, -20), (52, 16), [text(corner, 12)]))
        arrows = (None, None) if part == "supports" else (180, 0)
        labels = (first, second) if part == "supports" else (None, None)
        # The jacks' up button above their down button.
        rows = (-38, -96) if part == "supports" else (-96, -38)
        children.append(touch_button(prefix + corner + "A", (0, 1), (x, rows[0]), (52, 52), group + "_A", labels[0],
                                     arrows[0], group + "_AB", font=12))
        children.append(touch_button(prefix + corner + "B", (0, 1), (x, rows[1]), (52, 52), group + "_B", labels[1],
                                     arrows[1], group + "_AB", font=12))
    return ui_obj("Outriggers", (0.5, 0), (0, 10), (490, 156), [
        comp("UiImage", color="#0c1014a0", sprite="rounded", raycastTarget=False)],
        [ui_obj("Columns", (0.5, 0.5), (0, 0), (474, 148), children=children, pivot=(0.5, 0.5))], pivot=(0.5, 0))


def controls_overlay():
    """The "Controls" canvas with every on-screen control, and the switch that hides it for the level flow."""
    top_row = [("Camera", "cameraCraneA_B", "CAMERA", None), ("Lights", "headlinghts", "LIGHTS", None),
               ("Indicators", "turning", "BLINK", None), ("Horn", "beepSound", "HORN", None),
               ("LiftUp", "uPTruckLift", "LIFT", 0), ("LiftDown", "downTruckLift", "LIFT", 180)]
    children = [ui_obj("CameraDrag", (0, 0), (0, 0), (0, 0), [comp("TouchDragArea", sensitivity=0.1,
                                                                   pinchSensitivity=0.01)],
                       pivot=(0.5, 0.5), anchor_max=(1, 1))]
    for i, (name, binding, label, arrow) in enumerate(top_row):
        children.append(touch_button(name, (0, 1), (20 + i * 84, -16), (76, 62), binding, label, arrow))
    children.append(touch_button("CraneOnOff", (1, 1), (-20, -226), (110, 64), "onOffCrane", "CRANE", font=15))
    # The crane's operating controls, shown while the crane works (Crane_UI_Handler swaps them with the
    # driving controls).
    crane = []
    for i, (name, binding, label) in enumerate([("HookOnOff", "onOffHook", "HOOK"),
                                                ("CargoCapture", "cargoCapture", "CARGO")]):
        crane.append(touch_button(name, (1, 1), (-20, -300 - i * 74), (110, 64), binding, label, font=15))
    # Lit while the hook touches a cargo that can be attached.
    crane.append(ui_obj("HookIcon", (1, 1), (-140, -382), (48, 48), [
        off(comp("UiImage", color="#ff9a1f", sprite="ring", raycastTarget=False))]))
    crane.append(crane_block())
    crane.append(outrigger_block())
    crane_panel = fill("CranePanel", children=crane)
    crane_panel["active"] = False
    children.append(crane_panel)
    drive = []
    # Turned about its centre.
    drive.append(ui_obj("Steering", (0, 0), (130, 126), (220, 220), [
        comp("UiImage", color="#e4e8ec", sprite="wheel"),
        comp("TouchSteeringWheel", axis="Horizontal", fullLockDrag=0.5, maxTurnDegrees=120)], pivot=(0.5, 0.5)))
    pedal = {"normalColor": "#aab2bcf0", "pressedColor": BUTTON_DOWN}
    drive.append(ui_obj("Gas", (1, 0), (-20, 16), (96, 168), [
        comp("UiImage", color=PANEL, sprite="pedal"), comp("TouchPedal", axis="Vertical", value=1, **pedal)],
        [ui_obj("Label", (0, 0), (0, 6), (0, 20), [text("GAS", 13, "#1a1a1a")], pivot=(0.5, 0), anchor_max=(1, 0))]))
    drive.append(ui_obj("Brake", (1, 0), (-128, 16), (96, 128), [
        comp("UiImage", color=PANEL, sprite="pedal"), comp("TouchPedal", axis="Vertical", value=-1, **pedal)],
        [ui_obj("Label", (0, 0), (0, 6), (0, 20), [text("BRAKE", 13, "#1a1a1a")], pivot=(0.5, 0),
                anchor_max=(1, 0))]))
    drive.append(touch_button("HandBrake", (1, 0), (-236, 16), (84, 72), "handBrake", "HAND\nBRAKE", font=13))
    children.append(fill("DrivePanel", children=drive))
    children.append(speedometer())
    children.append(crane_info_panel())
    canvas = obj("Controls", (0, 0, 0), [comp("Canvas", referenceResolution=[1280, 720, 0], matchWidthOrHeight=1)],
                 children)
    switch = obj("ControlsSwitch", (0, 0, 0), [comp("Cntrl_OnOff", Controls_Canvass="Controls")])
    panels = obj("CranePanels", (0, 0, 0), [comp("Crane_UI_Handler", Crane_OP_Panel="Controls/CranePanel",
                                                 Crane_Move_Panel="Controls/DrivePanel")])
    return [canvas, switch, panels]


# --- Cargo the crane can lift ----------------------------------------------------
def cargo(name, position, mass, size, look, sling_points, sling_colour="#e07b00", rotation=None):
    """A piece of cargo: a rigid body tagged "Cargo" with its solid box, a trigger volume over its top
    that the hook's collider enters, four sling points and the `Props` that hooks it on."""
    width, height, depth = size
    # The hook takes the cargo from up to 1.3 m above its top, so that it hangs on slings.
    zone = obj("HookZone", (0, height / 2 + 0.65, 0), [
        comp("BoxCollider", isTrigger=True, size=[width + 0.2, 1.3, depth + 0.2])])
    points = [obj("SlingPoint%d" % (i + 1), p, []) for i, p in enumerate(sling_points)]
    # The slings' material: the lifting eyes' colour.
    eyes = [detail("Eye%d" % (i + 1), (p[0], p[1] - 0.03, p[2]), "box", (0.12, 0.06, 0.12), sling_colour)
            for i, p in enumerate(sling_points)]
    props = comp("Props", keyControllerScript="KeyController", imageHook="Controls/CranePanel/HookIcon",
                 hookCraneR=HOOK, pointHook=HOOK + "/SlingPoint", pointHookCargo=HOOK + "/SlingPoint",
                 pointCargo1=name + "/SlingPoint1", pointCargo2=name + "/SlingPoint2",
                 pointCargo3=name + "/SlingPoint3", pointCargo4=name + "/SlingPoint4",
                 matLineRen=name + "/Eye1")
    return obj(name, position, [comp("Rigidbody", mass=mass, angularDrag=0.5),
                                comp("BoxCollider", size=list(size), friction=0.8)] + look + [props],
               [zone] + points + eyes, rotation=rotation, tag="Cargo")


def crate():
    """A 2 t wooden crate, 1.4 m a side, banded with steel."""
    s = 1.4
    look = [mesh("box", (s, s, s), "#9a6a3a", smoothness=0.15)]
    bands = []
    for i, y in enumerate((-0.45, 0.45)):
        bands.append(detail("BandX%d" % i, (0, y, 0), "box", (s + 0.02, 0.08, s + 0.02), "#4a4d50", metallic=0.5))
    for i, x in enumerate((-0.5, 0, 0.5)):
        bands.append(detail("Plank%d" % i, (x, 0, s / 2 + 0.005), "box", (0.04, s, 0.01), "#6e4a26"))
    corners = [(-0.6, s / 2, -0.6), (0.6, s / 2, -0.6), (0.6, s / 2, 0.6), (-0.6, s / 2, 0.6)]
    made = cargo("CargoCrate", (16, s / 2, -1.6), 2000, (s, s, s), look, corners)
    made["children"] += bands
    return made


def pipe_bundle():
    """A 4 t bundle of seven steel pipes, 6 m long, strapped together on two timbers."""
    d, length = 0.36, 6.0
    look = []
    pipes = []
    rows = [(-1.5, 0), (-0.5, 0), (0.5, 0), (1.5, 0), (-1.0, 1), (0.0, 1), (1.0, 1)]
    for i, (column, row) in enumerate(rows):
        pipes.append(z_cylinder("Pipe%d" % (i + 1), (column * d, -0.2 + row * d * 0.87, 0), d, length,
                                "#8c8f93", metallic=0.7, smoothness=0.55))
    for i, z in enumerate((-2.0, 2.0)):
        pipes.append(detail("Strap%d" % i, (0, -0.05, z), "box", (1.5, 0.7, 0.06), "#e07b00"))
    corners = [(-0.6, 0.32, -2.0), (0.6, 0.32, -2.0), (0.6, 0.32, 2.0), (-0.6, 0.32, 2.0)]
    made = cargo("CargoPipes", (13, 0.38, 11), 4000, (1.5, 0.76, length), look, corners)
    made["children"] += pipes
    return made


def container():
    """An 8 t twenty-foot box container, ribbed sides and doors at the back."""
    w, h, l = 2.44, 2.59, 6.06
    look = [mesh("box", (w, h, l), "#1f5fa8", texture="metal", textureScale=1.0, smoothness=0.35)]
    ribs = []
    for i in range(9):
        z = -2.7 + i * 0.675
        ribs.append(detail("RibL%d" % i, (-w / 2 - 0.015, 0, z), "box", (0.03, h - 0.2, 0.12), "#1a528f"))
        ribs.append(detail("RibR%d" % i, (w / 2 + 0.015, 0, z), "box", (0.03, h - 0.2, 0.12), "#1a528f"))
    ribs.append(detail("Doors", (0, 0, -l / 2 - 0.015), "box", (w - 0.1, h - 0.15, 0.03), "#1a528f"))
    for i, x in enumerate((-0.5, 0.5)):
        ribs.append(detail("DoorBar%d" % i, (x, 0, -l / 2 - 0.04), "box", (0.05, h - 0.3, 0.04), "#9aa0a6",
                           metallic=0.6))
    corners = [(-1.1, h / 2, -2.9), (1.1, h / 2, -2.9), (1.1, h / 2, 2.9), (-1.1, h / 2, 2.9)]
    made = cargo("CargoContainer", (21, h / 2, 2), 8000, (w, h, l), look, corners)
    made["children"] += ribs
    return made


def power_hub():
    """The vehicles' power hub and, until its switches exist, the crane-operation stand-in (F11)."""
    return [obj("PowerHub", (0, 0, 0), [
        comp("ONOFFTruckCrane"),
        comp("CraneOperationSwitch", keyControllerScript="KeyController", switchKey="F11",
             craneController="Crane", hub="PowerHub", carController="Crane", panel="Controls/CraneInfo")])]


def include(part, name=None, position=None):
    """An entry of the scene that places one of its parts."""
    entry = {"part": "parts/" + part + ".json"}
    if name:
        entry["name"] = name
    if position:
        entry["position"] = list(position)
    return entry


def parts():
    """Each part file's objects, in the order the scene includes them. Scene order is play order: the
    parts keep the objects in the order the play scene has always had."""
    obstacles = [box_part("Obstacle%d" % (i + 1), (x, size[1] / 2, z), size, "#a0522d")
                 for i, (x, z, size) in enumerate([(20, 25, (2, 1, 2)), (-30, -10, (3, 2, 3)), (35, -30, (1.5, 1.5, 6))])]
    return {
        "bindings": [json.loads(json.dumps(KEYS))],
        "ground": [obj("Ground", (0, -0.5, 0), [
            comp("MeshRenderer", shape="box", size=[400, 1, 400], color="#6a8c47", texture="grass",
                 textureScale=0.25, smoothness=0.1, castShadows=False),
            comp("BoxCollider", size=[400, 1, 400], friction=0.9),
            # Whatever leaves the ground's edge is stopped by the physics guard before it has fallen far.
            comp("WorldBounds", center=[0, 100, 0], size=[600, 400, 600])], tag="Ground")],
        # Built at the origin, placed by the scene.
        "ramp": ramp("Ramp", 0, 20, 2.0, 8, 0),
        "obstacles": obstacles,
        "sun": [obj("Sun", (0, 50, 0), [comp("Light", type=0, color="#fff4e0", intensity=1.6, shadows=True)],
                    rotation=(45, 115, 0))],
        "truck": [vehicle("Truck", 0, 0, TRUCK)],
        "crane_carrier": [vehicle("Crane", 0, 0, CRANE)],
        "camera": [
            main_camera(eye=(-13, 9, -16), target=(0, 1.4, 1.0)),
            # Until the engine and driving-mode switches exist: F9 hands the driving over, the camera follows.
            obj("DriveSwitch", (0, 0, 0), [comp(
                "DriveSwitch", drivers=["Crane:CarControllerCrane", "Truck:CarControllerTruck"], switchKey="F9",
                followCamera="Main Camera", cameraOffset=[-7, 8, -17], followRate=2.5)]),
        ],
        "controls": controls_overlay(),
        "cargo": [crate(), pipe_bundle(), container()],
        "power_hub": power_hub(),
    }


def scene():
    return {"objects": [
        include("bindings", "KeyController"),
        include("ground", "Ground"),
        include("ramp", position=(-15, 0, 30)),
        include("obstacles"),
        include("sun", "Sun"),
        include("truck", "Truck", position=(-6, 0, 0)),
        include("crane_carrier", "Crane", position=(6, 0, 0)),
        include("camera"),
        include("controls"),
        include("cargo"),
        include("power_hub"),
    ]}


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)
    print("wrote", path)


def short_scene_text(document):
    """One include a line: the level reads as the list of its parts."""
    lines = ",\n".join("  " + json.dumps(entry) for entry in document["objects"])
    return '{"objects": [\n' + lines + "\n]}\n"


if __name__ == "__main__":
    arguments = argparse.ArgumentParser(description="Writes the play scene and its parts.")
    arguments.add_argument("--out", type=pathlib.Path, default=ROOT / "assets" / "scenes",
                           help="the scenes folder to write into")
    out = arguments.parse_args().out
    for name, objects in parts().items():
        write(out / "parts" / (name + ".json"), json.dumps({"objects": objects}, indent=1) + "\n")
    write(out / "MyGame.json", short_scene_text(scene()))
