"""The two vehicles: body, wheels, controller, and their designs."""
from play_scene.bodywork import *  # noqa: F401,F403
from play_scene.common import *  # noqa: F401,F403
from play_scene.crane import crane_controller, crane_parts
from play_scene.hub import truck_fittings
from play_scene.sounds import vehicle_sounds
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
    children += vehicle_sounds(root, [path + "WheelColliders/" + n for n in wheels],
                               carrier=design["controller"] == "CarControllerCrane")
    return obj(root, (x, 0.02, z), components, children, tag=design["tag"])


TRUCK_CAB = {"center": (0, 2.05, 2.55), "size": (2.3, 1.6, 1.9), "window_line": 0.05, "window_back": -0.45,
             "driver_x": -0.55, "eye": (-0.55, 0.42, -0.3)}


def truck_cab(red, dark_red):
    """A cab-over day cab: grille and badge under the windscreen, a roof deflector with a beacon."""
    c = TRUCK_CAB
    paint = {"sharedMaterial": "Truck/Cab"}
    extra = [
        detail("Grille", (0, -0.27, 0.955), "box", (1.7, 0.5, 0.03), BLACK_TRIM, metallic=0.4, smoothness=0.4),
        detail("GrilleBarTop", (0, -0.1, 0.975), "box", (1.7, 0.045, 0.02), **CHROME, castShadows=False),
        detail("GrilleBarMiddle", (0, -0.27, 0.975), "box", (1.7, 0.045, 0.02), **CHROME, castShadows=False),
        detail("GrilleBarBottom", (0, -0.44, 0.975), "box", (1.7, 0.045, 0.02), **CHROME, castShadows=False),
        detail("Badge", (0, -0.62, 0.965), "box", (0.34, 0.07, 0.02), **CHROME, castShadows=False),
        detail("CornerL", (-1.1, -0.375, 0.9), "box", (0.12, 0.85, 0.14), dark_red, smoothness=0.6),
        detail("CornerR", (1.1, -0.375, 0.9), "box", (0.12, 0.85, 0.14), dark_red, smoothness=0.6),
        detail("Deflector", (0, 1.05, -0.25), "wedge", (2.16, 0.5, 1.3), red, rotation=(0, 180, 0), **paint),
        detail("Beacon", (0, 1.34, -0.82), "box", (0.7, 0.08, 0.14), "#ff9a1f", smoothness=0.7),
    ]
    return cab("Truck", c["center"], c["size"], red, c["window_line"], c["window_back"], c["driver_x"], c["eye"],
               extra=extra)


def truck_parts():
    """A cab-over tractor unit: the cab over the front axle, the frame behind it with the fifth wheel over the
    drive axle, tanks and the exhaust stack between, mudguards with flaps at the back."""
    red, dark_red = "#b3221b", "#7d1812"
    frame = "#2e2e30"
    front_lamps, back_lamps = 3.655, -3.125
    return [
        # The colliders are the vehicle's own; the frame drawn is the two rails' width.
        obj("Chassis", (0, 1.05, 0.2), [mesh("box", (0.9, 0.3, 6.5), frame, offset=(0, 0.05, -0.05)),
                                        comp("BoxCollider", size=[2.0, 0.4, 6.6])]),
        truck_cab(red, dark_red),
        detail("Bumper", (0, 0.92, 3.56), "box", (2.3, 0.6, 0.16), "#3b3d40", smoothness=0.35),
        detail("BumperLip", (0, 0.6, 3.58), "box", (2.2, 0.06, 0.2), BLACK_TRIM, castShadows=False),
        obj("Deck", (0, 1.35, -1.3), [mesh("box", (1.06, 0.1, 3.6), "#303236", offset=(0, -0.05, 0)),
                                      comp("BoxCollider", size=[2.3, 0.2, 3.6])], [
            detail("BracketL", (-0.42, 0.06, -0.3), "box", (0.12, 0.12, 0.6), "#3a3c3f"),
            detail("BracketR", (0.42, 0.06, -0.3), "box", (0.12, 0.12, 0.6), "#3a3c3f"),
        ]),
        obj("FifthWheel", (0, 1.5, -1.6), [mesh("cylinder", (1.0, 0.1, 1.0), "#2b2b2b", smooth=True,
                                               smoothness=0.65, metallic=0.3)], [
            detail("Throat", (0, 0.052, -0.3), "box", (0.16, 0.01, 0.42), "#0d0d0d", castShadows=False),
            detail("RampL", (-0.32, -0.01, -0.5), "box", (0.26, 0.08, 0.2), "#2b2b2b", rotation=(-15, 0, 0)),
            detail("RampR", (0.32, -0.01, -0.5), "box", (0.26, 0.08, 0.2), "#2b2b2b", rotation=(-15, 0, 0)),
        ]),
        detail("Catwalk", (0, 1.27, 1.0), "box", (1.4, 0.04, 1.0), "#8a8d91", metallic=0.6, smoothness=0.4,
               texture="metal", textureScale=3),
        obj("Headlights", (0, 1.06, front_lamps), [], [
            lamp("HeadlightL", (-0.72, 0, 0), (0.46, 0.2, 0.03), "#fff6d0", "#fff4d8", 3.0, False),
            lamp("HeadlightR", (0.72, 0, 0), (0.46, 0.2, 0.03), "#fff6d0", None, 0, False,
                 shared="Truck/Headlights/HeadlightL"),
            detail("BezelL", (-0.72, 0, -0.012), "box", (0.5, 0.24, 0.02), **CHROME, castShadows=False),
            detail("BezelR", (0.72, 0, -0.012), "box", (0.5, 0.24, 0.02), **CHROME, castShadows=False),
        ] + headlight_beams("Truck", 0.72)),
        detail("FogLampL", (-0.72, 0.76, front_lamps), "cylinder", (0.15, 0.03, 0.15), "#e8e4d0",
               rotation=(90, 0, 0), smoothness=0.85, castShadows=False),
        detail("FogLampR", (0.72, 0.76, front_lamps), "cylinder", (0.15, 0.03, 0.15), "#e8e4d0",
               rotation=(90, 0, 0), smoothness=0.85, castShadows=False),
        obj("Indicators", (0, 0, 0), [], [
            indicator("FL", "Truck/Indicators/FL", (-1.03, 1.06, front_lamps), (0.16, 0.2, 0.03), 1),
            indicator("FR", "Truck/Indicators/FR", (1.03, 1.06, front_lamps), (0.16, 0.2, 0.03), 1),
            indicator("BL", "Truck/Indicators/BL", (-1.0, 0.95, back_lamps), (0.16, 0.14, 0.03), -1),
            indicator("BR", "Truck/Indicators/BR", (1.0, 0.95, back_lamps), (0.16, 0.14, 0.03), -1),
        ]),
        truck_steps("L", -1), truck_steps("R", 1),
        detail("Exhaust", (0.95, 2.45, 1.45), "cylinder", (0.14, 2.0, 0.14), **CHROME),
        detail("ExhaustShield", (0.95, 2.6, 1.38), "box", (0.2, 1.0, 0.04), "#9ea2a7", metallic=0.7),
        detail("ExhaustTip", (0.95, 3.5, 1.45), "cylinder", (0.1, 0.12, 0.1), "#303030"),
        detail("FuelTank", (-1.05, 0.85, 0.75), "cylinder", (0.5, 1.0, 0.5), rotation=(90, 0, 0), children=[
            detail("StrapFront", (0, 0.3, 0), "cylinder", (0.52, 0.05, 0.52), "#2a2a2c"),
            detail("StrapBack", (0, -0.3, 0), "cylinder", (0.52, 0.05, 0.52), "#2a2a2c"),
        ], **CHROME),
        detail("AirTank", (1.05, 0.85, 0.75), "cylinder", (0.35, 0.9, 0.35), "#3a3a3c", rotation=(90, 0, 0),
               smoothness=0.4),
        detail("BatteryBox", (0.98, 0.85, -0.4), "box", (0.36, 0.42, 0.6), "#2a2b2d", smoothness=0.3),
        mudguard("MudguardFL", -1.0, 0.5, 2.4, 0.6, 0.45, PLASTIC),
        mudguard("MudguardFR", 1.0, 0.5, 2.4, 0.6, 0.45, PLASTIC),
        mudguard("MudguardBL", -1.0, 0.5, -1.6, 0.62, 0.45, PLASTIC, flap=True),
        mudguard("MudguardBR", 1.0, 0.5, -1.6, 0.62, 0.45, PLASTIC, flap=True),
        detail("RearBar", (0, 0.95, -3.08), "box", (2.2, 0.2, 0.06), "#2a2b2d"),
        lamp("TailLightL", (-0.72, 0.95, back_lamps), (0.34, 0.14, 0.03), "#a0140e", "#ff2a1a", 0.6, True),
        lamp("TailLightR", (0.72, 0.95, back_lamps), (0.34, 0.14, 0.03), "#a0140e", None, 0, True,
             shared="Truck/TailLightL"),
        detail("NumberPlate", (0, 0.75, -3.1), "box", (0.52, 0.12, 0.012), "#e9e9e2", castShadows=False),
        lamp("SideMarkerFL", (-1.155, 0.92, 3.5), (0.012, 0.07, 0.12), AMBER_LENS, "#ff9a1f", 0.8, True),
        lamp("SideMarkerFR", (1.155, 0.92, 3.5), (0.012, 0.07, 0.12), AMBER_LENS, None, 0, True,
             shared="Truck/SideMarkerFL"),
        lamp("SideMarkerBL", (-1.105, 0.95, -3.0), (0.012, 0.07, 0.12), AMBER_LENS, None, 0, True,
             shared="Truck/SideMarkerFL"),
        lamp("SideMarkerBR", (1.105, 0.95, -3.0), (0.012, 0.07, 0.12), AMBER_LENS, None, 0, True,
             shared="Truck/SideMarkerFL"),
        obj("CameraPivot", (0, 1.8, 0.2), []),
    ]


def truck_steps(side_name, side):
    """The two steps up to a door, behind the front wheel."""
    return step_pair("Steps" + side_name, side * 1.14, side, 1.72, (0.55, 0.95), length=0.24)


TRUCK = {
    "controller": "CarControllerTruck", "tag": "Truck", "enabled": False,
    "mass": 4000, "drag": 0.08, "com": (0, 0.75, 0.4),
    "radius": 0.5, "tyre_width": 0.35, "suspension": 0.3, "wheel_mass": 80,
    "spring": 60000, "damper": 6000, "max_accel": 1800, "max_brake": 6000,
    # Above the drive torque: a throttle dropped straight to 0 leaves the motor torque as it was.
    "coasting_brake": 2500,
    "wheels": {"FL": (-1.0, 2.4, True), "FR": (1.0, 2.4, True), "BL": (-1.0, -1.6, False), "BR": (1.0, -1.6, False)},
    # The trailer couples to the coupling point on the fifth wheel.
    "parts": truck_parts() + truck_fittings() + [truck_coupling_point()],
    "extra": {"maxWheelCol": 0.1, "minWheelCol": -0.25, "speedWheelCol": 0.2,
              "suspension": "suspension", "suspensionStop": "suspension_stop", "storUpTruck": True},
}

CRANE = {
    "controller": "CarControllerCrane", "tag": "Crane", "enabled": False,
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


