"""Cargo the crane can lift."""
from play_scene.common import *  # noqa: F401,F403
from play_scene.crane import HOOK, x_cylinder, z_cylinder  # noqa: F401
from play_scene.sounds import load_thump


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
               [zone] + points + eyes + [load_thump(name, height)], rotation=rotation, tag="Cargo")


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


