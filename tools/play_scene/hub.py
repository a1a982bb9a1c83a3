"""The vehicles' power hub, what it switches on the vehicles, and the desktop's hand-over key."""
from play_scene.common import *  # noqa: F401,F403

# The icons the hub dims and lights: the top row's LIGHTS and BLINK buttons.
HEADLIGHTS_ICON = "Controls/Lights"
INDICATORS_ICON = "Controls/Indicators"
AMBER = "#ffa01e"

# Where each vehicle's turn indicators sit (front left, front right, back left, back right).
INDICATORS = {
    "Truck": {"FL": (-1.08, 1.2, 3.69), "FR": (1.08, 1.2, 3.69), "BL": (-1.0, 1.0, -3.14), "BR": (1.0, 1.0, -3.14)},
    "Crane": {"FL": (-1.2, 1.3, 5.09), "FR": (1.2, 1.3, 5.09), "BL": (-1.15, 1.1, -4.54), "BR": (1.15, 1.1, -4.54)},
}


def indicator_lights(vehicle):
    """The amber point lights of a vehicle's turn indicators, off until they blink."""
    lights = []
    for corner, position in INDICATORS[vehicle].items():
        light = comp("Light", type=2, color=AMBER, intensity=1.5, range=4, shadows=False)
        light["enabled"] = False
        lights.append(obj(corner, position, [light]))
    return obj("Indicators", (0, 0, 0), [], lights)


def truck_fittings():
    """What the hub needs on the truck: the orbit camera's pivot, the indicators and the coupling plate
    whose collider is on while the engine runs."""
    plate = comp("BoxCollider", size=[1.0, 0.1, 1.0])
    plate["enabled"] = False
    return [obj("CameraPivot", (0, 2.0, 0), []), indicator_lights("Truck"),
            obj("CouplingPlate", (0, 1.5, -1.6), [plate])]


def crane_fittings():
    """The orbit camera's pivot, the driver's eye in the cab and the indicators of the crane carrier."""
    return [obj("CameraPivot", (0, 2.5, 0), []), obj("CabPivot", (-0.55, 2.6, 4.2), []),
            indicator_lights("Crane")]


def corners(vehicle):
    return ["%s/Indicators/%s" % (vehicle, corner) for corner in INDICATORS[vehicle]]


def power_hub():
    """The power hub wired to both vehicles, the cameras, the crane and the panels; F9 on the desktop hands
    the driving over through it."""
    return [obj("PowerHub", (0, 0, 0), [comp(
        "ONOFFTruckCrane",
        keyControllerScript="KeyController",
        startEngine="starter",
        stopEngine="engine_stop",
        cameraCranTruck="Main Camera",
        camCabine="Cabin Camera",
        cameraOrbitCarScript="Main Camera",
        materialTruck="Truck/Headlights/HeadlightL",
        headlights_Truck=["Truck/Headlights/BeamL", "Truck/Headlights/BeamR"],
        turnIndicatorTruck=corners("Truck"),
        carControllerTruck="Truck",
        sound_Truck="Truck",
        com1="Truck/CouplingPlate",
        materialCrane="Crane/Headlights/HeadlightL",
        headlights_Crane=["Crane/Headlights/BeamL", "Crane/Headlights/BeamR"],
        turnIndicatorCrane=corners("Crane"),
        carControllerCrane="Crane",
        sound_Crane="Crane",
        craneControllerScript="Crane",
        headlightsImage=HEADLIGHTS_ICON,
        turnIndicatorImage=INDICATORS_ICON,
        turnIndicatorSound="indicator",
        craneController="Crane",
        InfoPanelCraneScript="Controls/CraneInfo")]),
        obj("DriveHandover", (0, 0, 0), [comp("DriveHandover", hub="PowerHub", handOverKey="F9")])]
