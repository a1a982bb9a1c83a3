"""The loading ramp and the cameras."""

from play_scene.common import *  # noqa: F401,F403
from play_scene.crane import HEAD as BOOM_HEAD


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
             color="#a3a39b", texture="concrete", textureScale=0.5),
        comp("MeshCollider", vertices=[list(p) for p in v], triangles=t)])
    top = box_part(name + "Top", (x, rise / 2, z0 + length + 5), (width, rise, 10), "#a3a39b",
                   texture="concrete", textureScale=0.5)
    return [wedge, top]


def main_camera():
    """The orbit camera: it starts behind the crane carrier, a little to its right and above it. Its audio
    source plays the hub's starter, stop and indicator sounds (the ticking loops)."""
    return obj("Main Camera", (15, 9, -14), [
        comp("Camera", fieldOfView=50, nearClipPlane=0.3, farClipPlane=1000),
        comp("AudioSource", loop=True, playOnAwake=False),
        comp("CameraOrbitCar", keyControllerScript="KeyController", truckCam="Truck/CameraPivot",
             craneCam="Crane/CameraPivot", distance=18, Xpos=0, YPos=1.5, Xrot=-30, YRot=18)], tag="MainCamera")


def cabin_camera():
    """The driver's view from the carrier's cab, out through the windscreen; off until the camera key."""
    camera = comp("Camera", fieldOfView=65, nearClipPlane=0.05, farClipPlane=1000)
    camera["enabled"] = False
    return obj("Cabin Camera", (5.45, 2.6, 4.0), [
        camera, comp("CamCabine", keyControllerScript="KeyController", cabina="Crane/CabPivot", distance=0.2)])


def work_camera(cargo):
    """The crane work views' camera (CraneWorkCamera): over the others while on, from the crane panel's CAM
    button or N; the crane view circles with the superstructure, the hook view looks down from the boom head.
    `cargo`: the paths of every piece the hook can take, so that a hanging one joins the frame."""
    camera = comp("Camera", fieldOfView=55, nearClipPlane=0.1, farClipPlane=1000, depth=1)
    camera["enabled"] = False
    return obj("Work Camera", (15, 9, -14), [
        camera, comp("CraneWorkCamera", camera="Work Camera", others=["Main Camera", "Cabin Camera"],
                     turret="Crane/Turret", boomHead=BOOM_HEAD, hook=BOOM_HEAD + "/Hook", crane="Crane",
                     cargo=list(cargo), levels="Levels", shownWith="Controls/CranePanel", nextViewKey="N")])
