"""The menus' 3D backdrop: a container yard with the truck and the crane carrier parked in it. Everything
here only shows: no body, collider, controller or sound, so nothing in the menus drives or starts an engine."""
from menu_scenes.common import comp, obj, shape

CAB_RED = "#b3262d"
CRANE_YELLOW = "#f2b707"
FRAME = "#2b2e33"
GLASS = "#24384a"
CHROME = "#c9cdd2"
RUBBER = "#1c1c1c"


def wheel(name, position, radius, width):
    """A tyre and its hub, laid on the side (a cylinder stands along y)."""
    return shape(name, position, "cylinder", (2 * radius, width, 2 * radius), RUBBER, rotation=(0, 0, 90),
                 texture="tread", textureScale=1.5, smoothness=0.15, children=[
                     shape("Hub", (0, 0, 0), "cylinder", (1.15 * radius, width + 0.04, 1.15 * radius), "#b8b8b8",
                           metallic=0.6, smoothness=0.55)])


def wheels(axles_z, track, radius, width):
    out = []
    for i, z in enumerate(axles_z):
        for side, x in (("L", -track / 2), ("R", track / 2)):
            out.append(wheel("Wheel%d%s" % (i + 1, side), (x, radius, z), radius, width))
    return out


def truck(name, position, yaw):
    """A three-axle tractor with a flat trailer deck behind it, facing +z."""
    r = 0.52
    parts = [
        shape("Frame", (0, 0.95, -0.6), "box", (1.0, 0.3, 7.2), FRAME),
        shape("Cab", (0, 2.05, 2.1), "box", (2.45, 1.9, 1.9), CAB_RED, smoothness=0.55, metallic=0.2),
        shape("CabRoof", (0, 3.25, 1.85), "box", (2.35, 0.55, 1.4), CAB_RED, smoothness=0.55, metallic=0.2),
        shape("Windshield", (0, 2.45, 3.06), "box", (2.2, 0.9, 0.04), GLASS, smoothness=0.92),
        shape("Grille", (0, 1.55, 3.07), "box", (1.5, 0.7, 0.05), CHROME, metallic=0.85, smoothness=0.75),
        shape("Bumper", (0, 0.85, 3.12), "box", (2.5, 0.3, 0.2), "#3a3d42"),
        shape("LampL", (-0.95, 1.15, 3.1), "box", (0.35, 0.2, 0.06), "#fff6d8", emission=True,
              emissionColor="#fff1c4", emissionIntensity=0.6),
        shape("LampR", (0.95, 1.15, 3.1), "box", (0.35, 0.2, 0.06), "#fff6d8", emission=True,
              emissionColor="#fff1c4", emissionIntensity=0.6),
        shape("StackL", (-1.35, 2.6, 1.1), "cylinder", (0.16, 2.4, 0.16), CHROME, metallic=0.85, smoothness=0.75),
        shape("StackR", (1.35, 2.6, 1.1), "cylinder", (0.16, 2.4, 0.16), CHROME, metallic=0.85, smoothness=0.75),
        shape("TankL", (-1.05, 1.05, 0.3), "cylinder", (0.6, 1.0, 0.6), CHROME, rotation=(90, 0, 0), metallic=0.85,
              smoothness=0.7),
        shape("TankR", (1.05, 1.05, 0.3), "cylinder", (0.6, 1.0, 0.6), CHROME, rotation=(90, 0, 0), metallic=0.85,
              smoothness=0.7),
        shape("Deck", (0, 1.35, -2.9), "box", (2.5, 0.22, 5.6), "#6b4a2e", texture="metal", textureScale=0.5),
        shape("DeckRail", (0, 1.5, -5.65), "box", (2.5, 0.3, 0.12), "#3a3d42"),
    ]
    parts += wheels((2.1, -2.2, -3.5), 2.2, r, 0.45)
    return obj(name, position, children=parts, rotation=(0, yaw, 0))


def crane_carrier(name, position, yaw, slew=0, boom_raise=32):
    """A four-axle carrier with its cab at the front, the crane's turntable, house, counterweight and the
    boom raised, outriggers stowed; facing +z."""
    r = 0.6
    boom_length = 11.5
    parts = [
        shape("Chassis", (0, 1.15, 0), "box", (2.5, 0.6, 9.6), CRANE_YELLOW, smoothness=0.5),
        shape("Skirt", (0, 0.8, 0), "box", (2.3, 0.3, 9.2), FRAME),
        shape("Cab", (-0.6, 2.2, 3.9), "box", (1.25, 1.5, 1.6), CRANE_YELLOW, smoothness=0.5),
        shape("CabGlass", (-0.6, 2.45, 4.71), "box", (1.1, 0.8, 0.04), GLASS, smoothness=0.92),
        shape("Bumper", (0, 0.95, 4.85), "box", (2.5, 0.35, 0.2), "#3a3d42"),
        shape("Turntable", (0, 1.6, -0.6), "cylinder", (2.0, 0.3, 2.0), "#4a4f57", metallic=0.5),
        # Everything the turntable carries, slewed about its centre.
        obj("Superstructure", (0, 0, -0.6), rotation=(0, slew, 0), children=[
            shape("House", (0.35, 2.3, -0.5), "box", (1.7, 1.1, 3.0), CRANE_YELLOW, smoothness=0.5),
            shape("OperatorCab", (-0.95, 2.55, 0.4), "box", (0.9, 1.4, 1.5), "#e5ad05", smoothness=0.5),
            shape("OperatorGlass", (-0.95, 2.75, 1.16), "box", (0.8, 0.8, 0.04), GLASS, smoothness=0.92),
            shape("Counterweight", (0.35, 2.15, -2.4), "box", (2.3, 1.0, 0.9), "#3b3f46"),
            # The boom's foot sits on the house; it rises towards the front.
            obj("Boom", (0.35, 2.9, -1.2), rotation=(-boom_raise, 0, 0), children=[
                shape("Base", (0, 0, 0), "box", (0.9, 0.9, boom_length), CRANE_YELLOW,
                      offset=(0, 0, boom_length / 2), smoothness=0.5),
                shape("Stage", (0, 0, 0), "box", (0.62, 0.62, 4.0), "#e2e2dc", offset=(0, 0, boom_length + 1.8),
                      metallic=0.4),
                shape("Head", (0, -0.2, boom_length + 3.85), "box", (0.75, 0.9, 0.5), "#3b3f46"),
            ]),
            shape("Cylinder", (0.35, 2.4, 0.5), "cylinder", (0.32, 3.2, 0.32), CHROME, rotation=(90 - 56, 0, 0),
                  metallic=0.85, smoothness=0.7),
        ]),
        shape("BeaconL", (-0.6, 3.03, 3.9), "box", (0.25, 0.16, 0.25), "#ff9a1a", emission=True,
              emissionColor="#ff8a00", emissionIntensity=1.2),
    ]
    for side, x in (("L", -1.4), ("R", 1.4)):
        for end, z in (("Front", 3.2), ("Back", -3.9)):
            parts.append(shape("Outrigger" + end + side, (x, 1.0, z), "box", (0.35, 0.35, 0.5), "#3b3f46"))
    parts += wheels((3.3, 1.9, -1.9, -3.3), 2.3, r, 0.5)
    return obj(name, position, children=parts, rotation=(0, yaw, 0))


def container(name, position, yaw, color, length=6.0):
    ribs = [shape("Rib%d" % i, (0, 1.3, round(-length / 2 + 0.3 + i * (length - 0.6) / 7, 3)), "box",
                  (2.5, 2.62, 0.06), color, texture="metal", textureScale=1.0) for i in range(8)]
    return obj(name, position, [comp("MeshRenderer", shape="box", size=[2.44, 2.6, length], offset=[0, 1.3, 0],
                                     color=color, texture="metal", textureScale=0.8, smoothness=0.35)],
               children=ribs, rotation=(0, yaw, 0))


def light_post(name, position):
    return obj(name, position, children=[
        shape("Pole", (0, 4, 0), "cylinder", (0.2, 8, 0.2), "#7d848c", metallic=0.5),
        shape("Lamp", (0, 8.05, 0.4), "box", (0.5, 0.2, 1.0), "#3b3f46"),
    ])


def yard():
    """The backdrop's objects, around the origin; each scene puts its own camera on them."""
    ground = obj("Ground", (0, -0.5, 0), [comp("MeshRenderer", shape="box", size=[400, 1, 400], color="#6a8c47",
                                               texture="grass", textureScale=0.25, smoothness=0.1,
                                               castShadows=False)])
    pad = obj("Pad", (0, 0.01, 2), [comp("MeshRenderer", shape="box", size=[44, 0.04, 34], color="#a3a39b",
                                         texture="concrete", textureScale=0.25, castShadows=False)])
    stripes = [shape("Stripe%d" % (i + 1), (x, 0.04, 0), "box", (0.18, 0.02, 14), "#f1e9c9", castShadows=False)
               for i, x in enumerate((-8.5, -1.5, 5.5, 12.5))]
    containers = [
        container("ContainerBlue", (-12, 0, 9), 90, "#2463c4"),
        container("ContainerRed", (-12, 2.62, 9.4), 88, "#b8402e"),
        container("ContainerGreen", (-12, 0, 12), 91, "#2f8a4a"),
        container("ContainerOrange", (15, 0, 12), 0, "#e07a1f"),
        container("ContainerGrey", (17.8, 0, 12), 0, "#8d959e"),
        container("ContainerTeal", (16.4, 2.62, 12), 0, "#1f8f8f"),
    ]
    crates = [shape("Crate%d" % (i + 1), p, "box", (1.2, 1.2, 1.2), "#b07a3e", texture="metal", textureScale=0.4)
              for i, p in enumerate([(-4.5, 0.6, 11), (-3.1, 0.6, 11.4), (-3.8, 1.8, 11.2)])]
    cones = [shape("Cone%d" % (i + 1), (x, 0.35, z), "cylinder", (0.4, 0.7, 0.4), "#ff6a00")
             for i, (x, z) in enumerate(((-9, 4), (-9, 1), (-9, -2), (11, 5), (11, 2)))]
    sun = obj("Sun", (0, 50, 0), [comp("Light", type=0, color="#fff4e0", intensity=1.6, shadows=True)],
              rotation=(42, 125, 0))
    return [sun, ground, pad] + stripes + containers + crates + cones + [
        light_post("LightPost1", (-16, 0, -4)), light_post("LightPost2", (20, 0, -4)),
        # Both face the way the menus' cameras look from.
        truck("Truck", (-5.5, 0, 0), 142),
        crane_carrier("Crane", (6, 0, 2), 222, slew=200, boom_raise=28),
    ]
