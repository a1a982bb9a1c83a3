"""The vehicles' power hub, what it switches on the vehicles, and the desktop's hand-over key."""
from play_scene.common import *  # noqa: F401,F403

# The icons the hub dims and lights, drawn over the LIGHTS and BLINKERS buttons.
HEADLIGHTS_ICON = "Controls/DrivePanel/Lights"
INDICATORS_ICON = "Controls/DrivePanel/Indicators"
# The corners of each vehicle's turn indicators (the lamps and their lights are the bodywork's).
CORNERS = ("FL", "FR", "BL", "BR")


def truck_fittings():
    """What the hub needs on the truck: the coupling plate whose collider is on while the engine runs."""
    plate = comp("BoxCollider", size=[1.0, 0.1, 1.0])
    plate["enabled"] = False
    return [obj("CouplingPlate", (0, 1.5, -1.6), [plate])]


def corners(vehicle):
    return ["%s/Indicators/%s" % (vehicle, corner) for corner in CORNERS]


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
