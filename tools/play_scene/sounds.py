"""The sound layers over the vehicles' own sounds: the engine's load, the tyres, the carrier's
reverse beeper and crane motors, and the cargo's thump as it is set down."""
from play_scene.common import comp, obj


def layer_source(clip, loop=True):
    """A layer's source: silent until its component fades it in."""
    return comp("AudioSource", clip=clip, loop=loop, volume=0, pitch=1, playOnAwake=False)


def vehicle_sounds(root, wheel_colliders, carrier):
    """The layers of one vehicle, as children of its root; the carrier also beeps backing up and has
    the crane's winch and slewing motors."""
    layers = [
        obj("EngineLoad", (0, 1.0, 0), [
            layer_source("engine"),
            comp("EngineLoadSound", car=root, body=root, engine=root, layer=root + "/EngineLoad",
                 maxVolume=0.6, freeSpeed=8.0, fadeSeconds=0.15)]),
        obj("Tyres", (0, 0.5, 0), [
            comp("TyreSound", wheels=wheel_colliders, rolling=root + "/Tyres/Rolling", skid=root + "/Tyres/Skid",
                 rollingVolume=0.5, quietBelow=0.3, fullRollingSpeed=12.0,
                 skidVolume=0.5, skidStartSlip=1.0, skidFullSlip=3.0, fadeSeconds=0.1)], [
            obj("Rolling", (0, 0, 0), [layer_source("tyre")]),
            obj("Skid", (0, 0, 0), [layer_source("skid")]),
        ]),
    ]
    if carrier:
        layers.append(obj("Beeper", (0, 1.5, -3.5), [
            layer_source("beeper"),
            comp("ReverseBeeper", car=root, body=root, beeper=root + "/Beeper", volume=0.5, minSpeed=0.2,
                 fadeSeconds=0.03)]))
        layers.append(obj("CraneMotors", (0, 1.5, 0), [
            comp("CraneMotorSound", crane=root, winch=root + "/CraneMotors/Winch", slew=root + "/CraneMotors/Slew",
                 winchVolume=0.45, slewVolume=0.35, fadeSeconds=0.12)], [
            obj("Winch", (0, 0, 0), [layer_source("motor")]),
            obj("Slew", (0, 0, 0), [comp("AudioSource", clip="motor", loop=True, volume=0, pitch=0.8,
                                         playOnAwake=False)]),
        ]))
    return layers


def load_thump(cargo_path, height):
    """A cargo's thump when it is set down: a child with its own source, watching the cargo's body."""
    return obj("Thump", (0, 0, 0), [
        comp("AudioSource", playOnAwake=False),
        comp("LoadThump", body=cargo_path, source=cargo_path + "/Thump", thump="thump", minSpeed=0.4,
             fullSpeed=2.5, groundDistance=round(height / 2 + 0.15, 4))])
