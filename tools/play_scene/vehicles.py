"""The two vehicles: body, wheels, controller, and their designs."""
from play_scene.common import *  # noqa: F401,F403
from play_scene.crane import crane_controller, crane_parts
from play_scene.trailers import truck_coupling_point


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



TRUCK = {
    "controller": "CarControllerTruck", "tag": "Truck", "enabled": False,
    "mass": 4000, "drag": 0.08, "com": (0, 0.75, 0.4),
    "radius": 0.5, "tyre_width": 0.35, "suspension": 0.3, "wheel_mass": 80,
    "spring": 60000, "damper": 6000, "max_accel": 1800, "max_brake": 6000,
    # Above the drive torque: a throttle dropped straight to 0 leaves the motor torque as it was.
    "coasting_brake": 2500,
    "wheels": {"FL": (-1.0, 2.4, True), "FR": (1.0, 2.4, True), "BL": (-1.0, -1.6, False), "BR": (1.0, -1.6, False)},
    # The trailer couples to the coupling point on the fifth wheel.
    "parts": truck_parts() + [truck_coupling_point()],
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


