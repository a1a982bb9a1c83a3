"""The truck's flatbed semi-trailer, the covered second trailer that can stand in for it, their on-screen
hint and picture, and the truck's coupling point on its fifth wheel."""
from play_scene.common import *  # noqa: F401,F403

# Where the truck's fifth wheel plate has its top, in the truck's frame.
FIFTH_WHEEL_TOP = (0, 1.55, -1.6)
# The trailer stands behind the truck (which starts at (-6, 0, 0) facing +z), in line with it, its kingpin
# 3 m behind the fifth wheel: the truck reverses straight onto it.
TRAILER_AT = (-6, 0.02, -7.4)

# The trailer's frame, origin on the ground below its middle, +z towards the truck.
UNDERSIDE = 1.58       # the frame's underside while standing on its legs: just above the fifth wheel plate
DECK_TOP = 1.82
LENGTH, WIDTH = 9.0, 2.5
FRONT = 3.8            # z of the front edge; the rear edge is at FRONT - LENGTH
MID_Z = FRONT - LENGTH / 2
REACH_POINT_Y = 3.0    # the height of the trailer's "Reach" trigger, far above the truck's chassis
KINGPIN_Z = 2.8
WHEEL_RADIUS, SUSPENSION, TYRE_WIDTH = 0.45, 0.25, 0.42
AXLES = (-3.1, -4.4)
TRACK = 0.95           # the wheels' x, either side
LEGS_Z = 0.8           # 2 m behind the kingpin: behind the truck's deck, which ends 1.5 m behind its fifth wheel
# Feet a little into the ground: the wheels push with a share of the weight that the legs carry.
LEGS_DOWN = (0, -0.025, LEGS_Z)
LEGS_UP = (0, 0.35, LEGS_Z)   # wound up for the road
FRAME = "#2b2d30"
DECK = "#7a5a3a"
SIDE = "#c9b037"


def truck_coupling_point():
    """The truck's fifth wheel plate as the coupling point: a greased plate (no friction) that carries the
    trailer's front, its top where the trailer's kingpin comes to rest."""
    return obj("CouplingPoint", FIFTH_WHEEL_TOP, [
        comp("BoxCollider", size=[1.0, 0.1, 1.0], center=[0, -0.05, 0], friction=0)])


def trailer_wheel(name, position):
    """A wheel mesh whose own axes are the wheel collider's: the tyre is laid along x below it, so the
    trailer's spin about x turns it about its axle."""
    d = 2 * WHEEL_RADIUS
    side = 1 if position[0] > 0 else -1
    return obj(name, position, [], [
        detail("Tyre", (0, 0, 0), "cylinder", (d, TYRE_WIDTH, d), RUBBER, rotation=(0, 0, 90), texture="tread",
               textureScale=1.5, smoothness=0.15),
        detail("Rim", (side * 0.01, 0, 0), "cylinder", (0.62 * d, TYRE_WIDTH + 0.02, 0.62 * d), "#b8b8b8",
               rotation=(0, 0, 90), metallic=0.6, smoothness=0.55),
        detail("Hub", (side * 0.03, 0, 0), "cylinder", (0.24 * d, TYRE_WIDTH + 0.04, 0.24 * d), "#5e6266",
               rotation=(0, 0, 90), metallic=0.7, smoothness=0.6),
        # Shows the wheel turning.
        detail("Valve", (side * (TYRE_WIDTH / 2 + 0.02), 0.2, 0), "box", (0.02, 0.05, 0.05), "#303030"),
    ])


def running_gear(wheel_meshes=True):
    """Axles, suspension hangers, mudguards and (unless the wheels are separate) the wheel meshes."""
    parts = []
    for i, z in enumerate(AXLES):
        parts.append(detail("Axle%d" % (i + 1), (0, WHEEL_RADIUS, z), "cylinder", (0.12, 2 * TRACK, 0.12), FRAME,
                            rotation=(0, 0, 90)))
        for side, x in (("L", -0.45), ("R", 0.45)):
            parts.append(detail("Hanger%s%d" % (side, i + 1), (x, 1.0 + 0.04, z), "box", (0.12, 1.08, 0.2), FRAME))
        if wheel_meshes:
            for side, x in (("L", -TRACK), ("R", TRACK)):
                parts.append(trailer_wheel("Wheel%s%d" % (side, i + 1), (x, WHEEL_RADIUS, z)))
    centre = sum(AXLES) / len(AXLES)
    span = abs(AXLES[0] - AXLES[1]) + 2 * WHEEL_RADIUS + 0.3
    for side, x in (("L", -TRACK), ("R", TRACK)):
        parts.append(detail("Mudguard" + side, (x, 1.02, centre), "box", (0.5, 0.04, span), "#202020"))
        parts.append(detail("MudFlap" + side, (x, 0.62, centre - span / 2), "box", (0.46, 0.76, 0.02), RUBBER))
    return parts


def chassis(collide=True):
    """Frame, deck and side rails, with one collider for them: its underside rests on the fifth wheel."""
    height = DECK_TOP - UNDERSIDE
    body = obj("DeckBody", (0, UNDERSIDE + height / 2, MID_Z),
               [comp("BoxCollider", size=[WIDTH, height, LENGTH])] if collide else [])
    parts = [
        body,
        detail("Deck", (0, DECK_TOP - 0.03, MID_Z), "box", (WIDTH - 0.04, 0.06, LENGTH - 0.04), DECK, smoothness=0.2),
        detail("BeamL", (-0.45, UNDERSIDE + 0.09, MID_Z), "box", (0.16, 0.18, LENGTH), FRAME, metallic=0.3),
        detail("BeamR", (0.45, UNDERSIDE + 0.09, MID_Z), "box", (0.16, 0.18, LENGTH), FRAME, metallic=0.3),
        detail("SideRailL", (-WIDTH / 2 + 0.04, UNDERSIDE + 0.12, MID_Z), "box", (0.08, 0.24, LENGTH), SIDE,
               smoothness=0.5),
        detail("SideRailR", (WIDTH / 2 - 0.04, UNDERSIDE + 0.12, MID_Z), "box", (0.08, 0.24, LENGTH), SIDE,
               smoothness=0.5),
        detail("FrontRail", (0, UNDERSIDE + 0.12, FRONT - 0.04), "box", (WIDTH, 0.24, 0.08), SIDE, smoothness=0.5),
        detail("RearRail", (0, UNDERSIDE + 0.12, FRONT - LENGTH + 0.04), "box", (WIDTH, 0.24, 0.08), SIDE,
               smoothness=0.5),
        detail("Kingpin", (0, UNDERSIDE - 0.04, KINGPIN_Z), "cylinder", (0.09, 0.08, 0.09), "#9a9ea3",
               metallic=0.8),
        detail("KingpinPlate", (0, UNDERSIDE + 0.01, KINGPIN_Z), "box", (1.3, 0.02, 1.3), "#3a3c40", metallic=0.4),
        # Bumper against running under the rear.
        detail("RearGuard", (0, 0.55, FRONT - LENGTH + 0.12), "box", (2.3, 0.12, 0.1), "#55585c", metallic=0.5),
        detail("GuardPostL", (-0.7, 1.05, FRONT - LENGTH + 0.12), "box", (0.08, 0.9, 0.08), "#55585c"),
        detail("GuardPostR", (0.7, 1.05, FRONT - LENGTH + 0.12), "box", (0.08, 0.9, 0.08), "#55585c"),
        detail("Plate", (0, 0.78, FRONT - LENGTH + 0.06), "box", (0.52, 0.12, 0.01), "#f0f0e8"),
    ]
    for i in range(7):
        z = FRONT - 0.6 - i * 1.3
        parts.append(detail("CrossMember%d" % (i + 1), (0, UNDERSIDE + 0.06, z), "box", (WIDTH - 0.2, 0.1, 0.08),
                            FRAME))
    rear = FRONT - LENGTH - 0.02
    for side, x in (("L", -1.0), ("R", 1.0)):
        parts.append(lamp("TailLamp" + side, (x, UNDERSIDE + 0.1, rear), (0.3, 0.12, 0.04), "#a0140e",
                          "#ff2a1a" if side == "L" else None, 0.6 if side == "L" else 0, True,
                          shared=None if side == "L" else "Trailer/Chassis/TailLampL"))
        parts.append(detail("Reflector" + side, (x * 0.6, UNDERSIDE + 0.1, rear), "box", (0.18, 0.08, 0.03),
                            "#ff5a1a", smoothness=0.9))
        for k in range(3):
            parts.append(detail("Marker%s%d" % (side, k + 1), (x * 1.25, UNDERSIDE + 0.12, FRONT - 1.5 - k * 3.0),
                                "box", (0.03, 0.06, 0.12), "#ff9a1f", smoothness=0.8))
    return parts


def fixed_leg_housings():
    return [detail("LegHousing" + side, (x, 1.17, LEGS_Z), "box", (0.16, 0.82, 0.16), FRAME, metallic=0.3)
            for side, x in (("L", -0.9), ("R", 0.9))] + [
        detail("LegBrace", (0, 1.2, LEGS_Z), "box", (1.64, 0.08, 0.08), FRAME),
        detail("LegCrank", (1.02, 1.1, LEGS_Z), "box", (0.08, 0.08, 0.35), "#8d9094", metallic=0.5)]


def stand_legs(position, collide=True):
    """The legs' inner tubes and feet, which slide in their housings; the feet carry the front while uncoupled."""
    legs = []
    for side, x in (("L", -0.9), ("R", 0.9)):
        legs.append(detail("Tube" + side, (x, 0.5, 0), "box", (0.11, 0.9, 0.11), "#8d9094", metallic=0.5))
        foot = [mesh("box", (0.3, 0.06, 0.3), "#3a3c40")]
        if collide:
            foot.append(comp("BoxCollider", size=[0.3, 0.06, 0.3]))
        legs.append(obj("Foot" + side, (x, 0.03, 0), foot))
    return obj("StandLegs", position, [], legs)


def trailer():
    """The flatbed semi-trailer: a dynamic body on four wheel colliders and its legs, coupled by its joint."""
    collider_y = WHEEL_RADIUS + 0.5 * SUSPENSION
    colliders, meshes = [], []
    for i, z in enumerate(AXLES):
        for side, x in (("L", -TRACK), ("R", TRACK)):
            name = "%s%d" % (side, i + 1)
            colliders.append(obj(name, (x, collider_y, z), [comp(
                "WheelCollider", radius=WHEEL_RADIUS, mass=60, suspensionDistance=SUSPENSION, spring=50000,
                damper=5000, targetPosition=0.5, forwardStiffness=1.0, sidewaysStiffness=1.0)]))
            meshes.append(trailer_wheel("Wheel" + name, (x, WHEEL_RADIUS, z)))
    coupling = [0, UNDERSIDE, KINGPIN_Z]
    # A fifth wheel: the kingpin held along and across, free to ride up and down on the plate (which
    # carries the front while coupled, as the legs do while not), free to turn about the vertical,
    # pitch and roll limited. Uncoupled, our joints hold to the world: then it keeps the kingpin where the
    # trailer was left while the legs carry it.
    joint = comp("ConfigurableJoint", enableCollision=True, anchor=coupling,
                 axis=[0, 1, 0], secondaryAxis=[0, 0, 1],
                 xMotion=2, yMotion=0, zMotion=0, angularXMotion=2, angularYMotion=1, angularZMotion=1,
                 angularYLimit=8, angularZLimit=15)
    controller = comp(
        "Trailer", keyControllerScript="KeyController", oNOFFTruckCraneScript="PowerHub",
        wTransform=["Trailer/WheelMeshes/Wheel" + c["name"] for c in colliders],
        wCol=["Trailer/WheelColliders/" + c["name"] for c in colliders],
        centerOfMass="Trailer/COM", motorTrailer=0, iconPoint="Controls/DrivePanel/TrailerHint",
        pointTruck="Truck/CouplingPoint", pointTrailer="Trailer/CouplingPoint", truck="Truck",
        trailerJoint="Trailer", standTrailer="Trailer/StandLegs", standTrailer_UP=list(LEGS_UP),
        standTrailer_DOWN=list(LEGS_DOWN), soundTrailer="Trailer", soundTrailer_Clip="coupling")
    children = [
        obj("COM", (0, 1.3, -1.2), []),
        obj("CouplingPoint", coupling, []),
        obj("Chassis", (0, 0, 0), [], chassis() + running_gear(wheel_meshes=False) + fixed_leg_housings()),
        stand_legs(LEGS_DOWN),
        obj("WheelColliders", (0, 0, 0), [], colliders),
        obj("WheelMeshes", (0, 0, 0), [], meshes),
        # What a towing level's bay reacts to: a trigger over the deck's middle, tagged "Reach" like the
        # truck's chassis but well above it, so only a bay raised to this height tells the trailer from
        # the truck. Being a trigger it adds nothing to the trailer's body.
        obj("ReachPoint", (0, REACH_POINT_Y, MID_Z), [comp("BoxCollider", isTrigger=True, size=[1.0, 0.4, 1.0])],
            tag="Reach"),
    ]
    return obj("Trailer", TRAILER_AT, [
        comp("Rigidbody", mass=2000, drag=0.05, angularDrag=0.5),
        joint,
        comp("AudioSource", playOnAwake=False, volume=1),
        controller,
    ], children, tag="Trailer")


def covered_trailer():
    """The second trailer: the same chassis under a box body whose two sides and back door are hinged at
    the roof and swing up and out. It stands where the first trailer starts and shows only while chosen."""
    body_height = 2.3
    roof = DECK_TOP + body_height
    mid = MID_Z
    panel = "#e8e8e4"
    body = [
        box_part("FrontWall", (0, DECK_TOP + body_height / 2, FRONT - 0.05), (WIDTH, body_height, 0.1), panel,
                 smoothness=0.4),
        box_part("Roof", (0, roof + 0.03, mid), (WIDTH, 0.06, LENGTH), "#d8d8d4", smoothness=0.4),
        detail("RoofRailL", (-WIDTH / 2, roof, mid), "box", (0.06, 0.08, LENGTH), "#9a9ea3", metallic=0.6),
        detail("RoofRailR", (WIDTH / 2, roof, mid), "box", (0.06, 0.08, LENGTH), "#9a9ea3", metallic=0.6),
        detail("Stripe", (0, DECK_TOP + 0.6, FRONT + 0.001), "box", (WIDTH, 0.12, 0.01), "#1e5aa8"),
    ]
    # Each cover hangs from its hinge, so turning the hinge object swings it (shown only: no collider).
    covers = obj("Covers", (0, 0, 0), [], [
        obj("Left", (-WIDTH / 2, roof, mid), [], [
            detail("Panel", (0, -body_height / 2, 0), "box", (0.05, body_height, LENGTH - 0.1), panel, smoothness=0.4),
            detail("Stripe", (-0.03, -body_height + 0.6, 0), "box", (0.01, 0.12, LENGTH - 0.1), "#1e5aa8")]),
        obj("Right", (WIDTH / 2, roof, mid), [], [
            detail("Panel", (0, -body_height / 2, 0), "box", (0.05, body_height, LENGTH - 0.1), panel, smoothness=0.4),
            detail("Stripe", (0.03, -body_height + 0.6, 0), "box", (0.01, 0.12, LENGTH - 0.1), "#1e5aa8")]),
        obj("Back", (0, roof, FRONT - LENGTH + 0.03), [], [
            detail("Panel", (0, -body_height / 2, 0), "box", (WIDTH - 0.1, body_height, 0.05), panel, smoothness=0.4),
            detail("Handle", (0.5, -body_height + 0.4, -0.04), "box", (0.04, 0.3, 0.04), "#9a9ea3", metallic=0.7)]),
    ])
    wheels = running_gear(wheel_meshes=True)
    return obj("Trailer2", TRAILER_AT, [comp(
        "Trailer2", keyControllerScript="KeyController", cover0="Trailer2/Covers/Left",
        cover1="Trailer2/Covers/Right", cover2="Trailer2/Covers/Back", angelFB_coverLeft=80, angelFB_coverRight=80,
        angelFB_coverBack=90)],
        [obj("Chassis", (0, 0, 0), [], chassis() + fixed_leg_housings()), stand_legs(LEGS_DOWN),
         obj("Body", (0, 0, 0), [], body), covers, obj("Running", (0, 0, 0), [], wheels)],
        active=False)


def hub_trailer_fields():
    """What the power hub's second-trailer switches work on: the first trailer and its hint give way to
    the covered trailer."""
    return {"dop1": "Trailer", "dop2": "Controls/DrivePanel/TrailerHint", "trailer2": "Trailer2",
            "trailerTruck": "Trailer", "trailer2Image": "Controls/Trailer2Picture",
            "iconFrame": "Controls/Trailer2Picture/Frame"}


def trailers():
    return [trailer(), covered_trailer()]
