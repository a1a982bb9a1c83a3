#!/usr/bin/env python3
"""Writes assets/scenes/MyGame.json, the play scene: ground, obstacles, a 10%
ramp, the truck and the crane carrier. The vehicles' numbers live here, in one
place, because each one appears several times in the scene (wheel colliders,
wheel meshes, controller arrays). Run it after changing them; the scene file
is what the game reads."""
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


def mesh(shape, size, color, offset=(0, 0, 0), smooth=False):
    f = {"shape": shape, "size": list(size), "color": color}
    if any(offset):
        f["offset"] = list(offset)
    if smooth:
        f["smooth"] = True
    return comp("MeshRenderer", **f)


def box_part(name, position, size, color, collide=True, friction=None):
    comps = [mesh("box", size, color)]
    if collide:
        fields = {"size": list(size)}
        if friction is not None:
            fields["friction"] = friction
        comps.append(comp("BoxCollider", **fields))
    return obj(name, position, comps)


def wheel_mesh(name, position, radius, width):
    # A cylinder along its own y, laid on its side by the controller's z = 90.
    return obj(name, position, [mesh("cylinder", (2 * radius, width, 2 * radius), "#1e1e1e", smooth=True)],
               children=[obj("Hub", (0, 0, 0), [mesh("cylinder", (radius, width + 0.04, radius), "#b8b8b8", smooth=True)])],
               rotation=(0, 0, 90))


def vehicle(root, x, z, spec):
    """One drivable vehicle: its body, meshes, wheel colliders, wheel meshes and controller."""
    wheels = spec["wheels"]
    r = spec["radius"]
    susp = spec["suspension"]
    # Wheel centres sit at rest height when the suspension is at its target (half travel).
    rest_y = r
    collider_y = rest_y + 0.5 * susp
    front, back = [], []
    collider_objects, mesh_objects = [], []
    for name, (wx, wz, is_front) in wheels.items():
        collider_objects.append(obj(name, (wx, collider_y, wz), [comp(
            "WheelCollider", radius=r, mass=spec["wheel_mass"], suspensionDistance=susp,
            spring=spec["spring"], damper=spec["damper"], targetPosition=0.5,
            forwardStiffness=1.0, sidewaysStiffness=1.0)]))
        mesh_objects.append(wheel_mesh("Wheel" + name, (wx, rest_y, wz), r, spec["tyre_width"]))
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
        "maxAccel": spec["max_accel"],
        "maxBrake": spec["max_brake"],
        "braking_on_the_go": spec["coasting_brake"],
        "COM": path + "COM",
        "minPitch": 0.8,
        "maxPitch": 1.6,
        "audioSourceCar": root,
        "SoundSus": path + "SoundSus",
        "horn": "horn",
        "keyHorn_Bool": spec["enabled"],
    }
    controller.update(spec.get("extra", {}))
    driver = comp(spec["controller"], **controller)
    driver["enabled"] = spec["enabled"]
    components = [
        comp("Rigidbody", mass=spec["mass"], drag=spec["drag"], angularDrag=0.5),
        comp("AudioSource", clip="engine", loop=True, volume=0.8, pitch=1, playOnAwake=spec["enabled"]),
        driver,
    ]
    children = [obj("COM", spec["com"], [])]
    children += spec["parts"]
    children.append(obj("WheelColliders", (0, 0, 0), [], collider_objects))
    children.append(obj("WheelMeshes", (0, 0, 0), [], mesh_objects))
    children.append(obj("SoundSus", (0, 1.0, 0), [comp("AudioSource", playOnAwake=False)]))
    return obj(root, (x, 0.02, z), components, children, tag=spec["tag"])


TRUCK = {
    "controller": "CarControllerTruck", "tag": "Truck", "enabled": False,
    "mass": 4000, "drag": 0.08, "com": (0, 0.75, 0.4),
    "radius": 0.5, "tyre_width": 0.35, "suspension": 0.3, "wheel_mass": 80,
    "spring": 60000, "damper": 6000, "max_accel": 1800, "max_brake": 6000,
    # Above the drive torque: a throttle dropped straight to 0 leaves the motor torque as it was.
    "coasting_brake": 2500,
    "wheels": {"FL": (-1.0, 2.4, True), "FR": (1.0, 2.4, True), "BL": (-1.0, -1.6, False), "BR": (1.0, -1.6, False)},
    "parts": [
        box_part("Chassis", (0, 1.05, 0.2), (2.0, 0.4, 6.6), "#3a3a3a"),
        box_part("Cab", (0, 2.05, 2.55), (2.3, 1.6, 1.9), "#c8322a"),
        box_part("Windscreen", (0, 2.4, 3.52), (2.0, 0.7, 0.04), "#8fb8d8", collide=False),
        box_part("SideWindowL", (-1.16, 2.4, 2.75), (0.04, 0.6, 1.0), "#8fb8d8", collide=False),
        box_part("SideWindowR", (1.16, 2.4, 2.75), (0.04, 0.6, 1.0), "#8fb8d8", collide=False),
        box_part("Bumper", (0, 0.85, 3.55), (2.3, 0.3, 0.2), "#9a9a9a", collide=False),
        box_part("Deck", (0, 1.35, -1.3), (2.3, 0.2, 3.6), "#5a4632"),
        box_part("FifthWheel", (0, 1.5, -1.6), (1.0, 0.1, 1.0), "#222222", collide=False),
        obj("Headlights", (0, 1.2, 3.66), [], [
            box_part("HeadlightL", (-0.85, 0, 0), (0.35, 0.2, 0.04), "#fff6d0", collide=False),
            box_part("HeadlightR", (0.85, 0, 0), (0.35, 0.2, 0.04), "#fff6d0", collide=False)]),
    ],
    "extra": {"maxWheelCol": 0.1, "minWheelCol": -0.25, "speedWheelCol": 0.2,
              "suspension": "suspension", "suspensionStop": "suspension_stop", "storUpTruck": True},
}

CRANE = {
    "controller": "CarControllerCrane", "tag": "Crane", "enabled": True,
    "mass": 12000, "drag": 0.08, "com": (0, 0.9, 0.3),
    "radius": 0.55, "tyre_width": 0.4, "suspension": 0.3, "wheel_mass": 100,
    "spring": 120000, "damper": 12000, "max_accel": 2700, "max_brake": 9000, "coasting_brake": 3600,
    "wheels": {"FL": (-1.2, 3.6, True), "FR": (1.2, 3.6, True),
               "ML": (-1.2, -1.4, False), "MR": (1.2, -1.4, False),
               "BL": (-1.2, -2.9, False), "BR": (1.2, -2.9, False)},
    "parts": [
        box_part("Chassis", (0, 1.15, 0.2), (2.3, 0.5, 9.4), "#3a3a3a"),
        box_part("Cab", (0, 2.2, 4.1), (2.5, 1.6, 1.4), "#f2b807"),
        box_part("Windscreen", (0, 2.55, 4.82), (2.2, 0.7, 0.04), "#8fb8d8", collide=False),
        box_part("Bumper", (0, 0.95, 4.95), (2.5, 0.3, 0.2), "#9a9a9a", collide=False),
        box_part("Deck", (0, 1.5, -0.2), (2.5, 0.2, 7.2), "#f2b807"),
        obj("Turret", (0, 1.6, -1.6), [mesh("cylinder", (2.0, 0.6, 2.0), "#d9a406", offset=(0, 0.3, 0), smooth=True)], [
            box_part("Housing", (0, 1.0, -0.4), (1.8, 1.0, 2.4), "#f2b807"),
            box_part("Boom", (0.0, 1.55, 3.0), (0.7, 0.7, 7.8), "#f2b807"),
        ]),
        obj("Headlights", (0, 1.3, 5.06), [], [
            box_part("HeadlightL", (-1.0, 0, 0), (0.35, 0.2, 0.04), "#fff6d0", collide=False),
            box_part("HeadlightR", (1.0, 0, 0), (0.35, 0.2, 0.04), "#fff6d0", collide=False)]),
    ],
    "extra": {"blockCarController": True},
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
             color="#8c8c84"),
        comp("MeshCollider", vertices=[list(p) for p in v], triangles=t)])
    top = box_part(name + "Top", (x, rise / 2, z0 + length + 5), (width, rise, 10), "#8c8c84")
    return [wedge, top]


def scene():
    objects = [json.loads(json.dumps(KEYS))]
    objects.append(obj("Ground", (0, -0.5, 0), [
        comp("MeshRenderer", shape="box", size=[400, 1, 400], color="#5f8a3c"),
        comp("BoxCollider", size=[400, 1, 400], friction=0.9)], tag="Ground"))
    objects += ramp("Ramp", 30, 20, 2.0, 8, -15)
    for i, (x, z, size) in enumerate([(20, 25, (2, 1, 2)), (-30, -10, (3, 2, 3)), (35, -30, (1.5, 1.5, 6))]):
        objects.append(box_part("Obstacle%d" % (i + 1), (x, size[1] / 2, z), size, "#a0522d"))
    objects.append(obj("Sun", (0, 50, 0), [], rotation=(50, -30, 0)))
    objects.append(vehicle("Truck", -6, 0, TRUCK))
    objects.append(vehicle("Crane", 6, 0, CRANE))
    return {"objects": objects}


if __name__ == "__main__":
    out = ROOT / "assets" / "scenes" / "MyGame.json"
    out.write_text(json.dumps(scene(), indent=1) + "\n")
    print("wrote", out)
