"""The ground, the ramp, the sun and the camera."""
import math

from play_scene.common import *  # noqa: F401,F403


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


def main_camera(eye, target):
    """A three-quarter view from behind and above that takes in both vehicles."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))  # positive looks down
    return obj("Main Camera", eye, [comp("Camera", fieldOfView=50, nearClipPlane=0.3, farClipPlane=1000)],
               rotation=(round(pitch, 2), round(yaw, 2), 0), tag="MainCamera")


