"""Building blocks of the play scene's objects: objects, components, meshes and the common looks."""
import json
import math
import pathlib


ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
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


def mesh(shape, size, color, offset=(0, 0, 0), smooth=False, **material):
    """A MeshRenderer; material may add texture, textureScale, emission, emissionColor,
    emissionIntensity, metallic, smoothness and sharedMaterial."""
    f = {"shape": shape, "size": list(size), "color": color}
    if any(offset):
        f["offset"] = list(offset)
    if smooth:
        f["smooth"] = True
    f.update(material)
    return comp("MeshRenderer", **f)


def detail(name, position, shape, size, color, rotation=None, children=(), **material):
    """A mesh that only shows: no collider, nothing that drives."""
    return obj(name, position, [mesh(shape, size, color, smooth=shape in ("cylinder", "sphere"), **material)],
               children=children, rotation=rotation)


GLASS = {"color": "#24384a", "smoothness": 0.92}
CHROME = {"color": "#c9cdd2", "metallic": 0.85, "smoothness": 0.75}
RUBBER = "#1c1c1c"


def glass(name, position, size):
    return detail(name, position, "box", size, GLASS["color"], smoothness=GLASS["smoothness"])


def lamp(name, position, size, color, glow, intensity, lit, shared=None):
    """A lamp's lens: glows in its own colour while its emission is switched on."""
    fields = {"emissionColor": glow, "emissionIntensity": intensity, "emission": lit, "smoothness": 0.8}
    if shared:
        fields = {"sharedMaterial": shared}
    return detail(name, position, "box", size, color, castShadows=False, **fields)


AMBER_LENS, AMBER_GLOW = "#c96a14", "#ff7c0a"


def indicator(name, path, position, size, facing):
    """A turn indicator: a small amber point light a little ahead of its lens (off until it blinks) and the
    lens, which glows exactly while that light is on. facing: +1 at the front, -1 at the back."""
    light = comp("Light", type=2, color=AMBER_GLOW, intensity=1.5, range=1.6)
    light["enabled"] = False
    ahead = 0.15 * facing
    lens = mesh("box", size, AMBER_LENS, offset=(0, 0, -ahead), emissionColor=AMBER_GLOW, emissionIntensity=1.8,
                smoothness=0.8, castShadows=False, emissionLight=path)
    return obj(name, (position[0], position[1], round(position[2] + ahead, 4)), [light, lens])


def headlight_beams(vehicle_path, spread):
    """The headlamps' spot lights, off until the lights are switched on."""
    beams = []
    for side, x in (("L", -spread), ("R", spread)):
        light = comp("Light", type=1, color="#fff3d6", intensity=2.5, range=30, spotAngle=55, shadows=False)
        light["enabled"] = False
        beams.append(obj("Beam" + side, (x, 0, 0.1), [light], rotation=(8, 0, 0)))
    return beams


def box_part(name, position, size, color, collide=True, friction=None, **material):
    comps = [mesh("box", size, color, **material)]
    if collide:
        fields = {"size": list(size)}
        if friction is not None:
            fields["friction"] = friction
        comps.append(comp("BoxCollider", **fields))
    return obj(name, position, comps)


def wheel_mesh(name, position, radius, width, rim="#c3c7cc"):
    """A wheel: the tyre (tread on its face, plain rubber sidewalls), the rim's disc and the hub's cap.
    A cylinder along its own y, laid on its side by the controller's z = 90."""
    def disc(part, diameter, extra, color, **material):
        return obj(part, (0, 0, 0), [mesh("cylinder", (diameter, width + extra, diameter), color, smooth=True,
                                          **material)])
    return obj(name, position, [mesh("cylinder", (2 * radius, width, 2 * radius), RUBBER, smooth=True,
                                     texture="tread", textureScale=1.5, smoothness=0.15)],
               children=[
                   disc("Sidewall", round(1.86 * radius, 4), 0.02, "#262626", smoothness=0.3),
                   disc("Rim", round(1.2 * radius, 4), 0.04, rim, metallic=0.7, smoothness=0.6),
                   disc("HubCap", round(0.5 * radius, 4), 0.12, CHROME["color"], metallic=CHROME["metallic"],
                        smoothness=CHROME["smoothness"]),
               ],
               rotation=(0, 0, 90))


# --- User-interface elements ------------------------------------------------------
def ui_rect(anchor, pos, size, pivot=None, anchor_max=None, rotation=None):
    """A UiRect at pos (canvas units) from its anchor point, pivot defaulting to the anchor."""
    pivot = anchor if pivot is None else pivot
    anchor_max = anchor if anchor_max is None else anchor_max
    f = {"anchorMin": [anchor[0], anchor[1], 0], "anchorMax": [anchor_max[0], anchor_max[1], 0],
         "pivot": [pivot[0], pivot[1], 0], "anchoredPosition": [pos[0], pos[1], 0], "sizeDelta": [size[0], size[1], 0]}
    if rotation:
        f["rotation"] = rotation
    return comp("UiRect", **f)


def ui_obj(name, anchor, pos, size, components=(), children=(), pivot=None, anchor_max=None, rotation=None,
           active=True):
    return obj(name, (0, 0, 0), [ui_rect(anchor, pos, size, pivot, anchor_max, rotation)] + list(components),
               children, active=active)
