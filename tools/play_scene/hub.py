"""The vehicles' power hub."""
from play_scene.common import *  # noqa: F401,F403


def power_hub():
    """The vehicles' power hub and, until its switches exist, the crane-operation stand-in (F11)."""
    return [obj("PowerHub", (0, 0, 0), [
        comp("ONOFFTruckCrane"),
        comp("CraneOperationSwitch", keyControllerScript="KeyController", switchKey="F11",
             craneController="Crane", hub="PowerHub", carController="Crane", panel="Controls/CraneInfo")])]


