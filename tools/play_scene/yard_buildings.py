"""The yard's buildings and its container stacks.

Every building is a box or two with a collider and a textured face (ribbed cladding, a facade of windows);
every stack of containers is one box in one colour, as high as its containers, whose "container" texture
draws the ribs and the seam between each two containers."""

from play_scene.common import *  # noqa: F401,F403

FORTY_FOOT = (12.19, 2.59, 2.44)  # along x, high, across
TWENTY_FOOT = (6.06, 2.59, 2.44)
CONTAINER_COLOURS = ["#1f5fa8", "#b0342c", "#d07a1f", "#2f7d4a", "#8a8d8f", "#e0ddd2", "#6d3b2a", "#c9a227",
                     "#3c4a63", "#1f8a8a"]


def _mix(*values):
    """A small deterministic hash of whole numbers, for the stacks' heights and colours."""
    h = 2166136261
    for v in values:
        h = ((h ^ (v & 0xffffffff)) * 16777619) & 0xffffffff
    return h


def _solid(name, centre, size, color, **material):
    return box_part(name, centre, size, color, **material)


def _flat_roof(name, centre, size, color="#5d6166"):
    return detail(name, centre, "box", size, color, texture="concrete", textureScale=0.3, smoothness=0.1)


def warehouse():
    """A cladded warehouse with a pitched roof; its south face is the loading dock the ramp leads up to
    (the ramp's platform ends at z = 60, at the dock door)."""
    x0, x1, z0, z1, h = -55.0, -8.0, 60.0, 100.0, 10.0
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    rise = 3.0
    parts = [
        _solid("Warehouse", (cx, h / 2, cz), (w, h, d), "#a9b9c6", texture="cladding", textureScale=0.25,
               metallic=0.2, smoothness=0.3),
        # The roof: two slopes meeting at the ridge, along x.
        detail("RoofSouth", (cx, h + rise / 2, z0 + d / 4 - 0.2), "wedge", (w + 0.6, rise, d / 2 + 0.4), "#6f4e45",
               texture="cladding", textureScale=0.25, metallic=0.3, smoothness=0.3),
        detail("RoofNorth", (cx, h + rise / 2, z1 - d / 4 + 0.2), "wedge", (w + 0.6, rise, d / 2 + 0.4), "#6f4e45",
               rotation=(0, 180, 0), texture="cladding", textureScale=0.25, metallic=0.3, smoothness=0.3),
        # The fascia over the doors.
        detail("Fascia", (cx, h - 0.6, z0 - 0.08), "box", (w, 1.0, 0.12), "#2a5d9a", smoothness=0.4),
    ]
    # Roller doors: the dock door over the ramp's platform, two more at ground level.
    for i, (x, bottom, width, height) in enumerate(((-15, 2.0, 5.0, 4.5), (-30, 0.0, 5.0, 5.5),
                                                    (-44, 0.0, 5.0, 5.5))):
        parts.append(detail("Door%d" % (i + 1), (x, bottom + height / 2, z0 - 0.06), "box", (height, width, 0.1),
                            "#c8c1a6", rotation=(0, 0, 90), texture="cladding", textureScale=0.5, metallic=0.3))
    # A canopy over the dock.
    parts.append(detail("DockCanopy", (-15, 7.2, z0 - 2.5), "box", (11, 0.25, 5), "#5b6066", metallic=0.4))
    return parts


def site_office():
    """Two portable cabins stacked at the west edge of the apron, with a stair up to the upper one."""
    x, z = -38.0, 2.0
    size = (3.0, 3.0, 12.0)  # one bay across, four along, a storey high: the windows fall on whole bays
    look = {"texture": "windows", "textureScale": 1 / 3.0, "smoothness": 0.3}
    return [
        _solid("OfficeLower", (x, 1.5, z), size, "#e8e4d8", **look),
        _solid("OfficeUpper", (x, 4.5, z), size, "#dfe6ee", **look),
        _flat_roof("OfficeRoof", (x, 6.08, z), (3.3, 0.16, 12.3)),
        _flat_roof("OfficeFloor", (x, 3.0, z), (3.2, 0.1, 12.2), "#6b6f74"),
        detail("OfficeStair", (x + 2.2, 1.5, z - 3.0), "wedge", (1.2, 3.0, 4.5), "#6b7075", rotation=(0, 180, 0),
               texture="metal", metallic=0.5),
    ]


def gatehouse():
    """The gatehouse beside the shut gate."""
    x, z = 11.0, -141.0
    return [
        _solid("Gatehouse", (x, 1.5, z), (3.0, 3.0, 6.0), "#e4e0d4", texture="windows", textureScale=1 / 3.0),
        _flat_roof("GatehouseRoof", (x, 3.15, z), (4.2, 0.3, 7.2), "#3f4a57"),
    ]


def workshop():
    """The maintenance workshop in the yard's south-west corner."""
    x, z, w, h, d = -110.0, -105.0, 30.0, 9.0, 24.0
    return [
        _solid("Workshop", (x, h / 2, z), (w, h, d), "#c8b68f", texture="cladding", textureScale=0.25,
               metallic=0.2, smoothness=0.3),
        _flat_roof("WorkshopRoof", (x, h + 0.15, z), (w + 0.6, 0.3, d + 0.6)),
        detail("WorkshopDoor", (x + 4, 3.0, z + d / 2 + 0.06), "box", (6.0, 7.0, 0.1), "#9a9487",
               rotation=(0, 0, 90), texture="cladding", textureScale=0.5, metallic=0.3),
    ]


def construction_site():
    """Across the river: the concrete frame of a building going up, a tower crane over it and heaps of
    sand and gravel. Their colliders stand on the far bank."""
    x, z = 40.0, 200.0
    frame = [
        _solid("SiteSlab", (x, 0.2, z), (24, 0.4, 16), "#b5b1a6", texture="concrete", textureScale=0.3),
        _solid("SiteCore", (x - 8, 6.5, z), (5, 13, 5), "#b5b1a6", texture="concrete", textureScale=0.3),
        detail("SiteFloor1", (x, 4.3, z), "box", (24, 0.35, 16), "#aaa69b", texture="concrete", textureScale=0.3),
        detail("SiteFloor2", (x + 3, 8.6, z), "box", (18, 0.35, 16), "#aaa69b", texture="concrete",
               textureScale=0.3),
    ]
    for i, (cx, cz) in enumerate(((x + 11.5, z - 7.5), (x + 11.5, z + 7.5), (x - 11.5, z - 7.5),
                                  (x - 11.5, z + 7.5))):
        frame.append(_solid("SiteColumn%d" % (i + 1), (cx, 4.3, cz), (0.5, 8.6, 0.5), "#b5b1a6"))
    mast_x, mast_z = x + 20, z + 6
    crane = [
        _solid("TowerMast", (mast_x, 21, mast_z), (1.8, 42, 1.8), "#e7b416", texture="cladding", textureScale=0.5,
               metallic=0.3),
        detail("TowerJib", (mast_x - 18, 42.8, mast_z), "box", (52, 1.4, 1.4), "#e7b416", metallic=0.3),
        detail("TowerCounterweight", (mast_x + 10.5, 42.0, mast_z), "box", (3, 2.2, 2.2), "#8b8f94",
               texture="concrete"),
        detail("TowerCab", (mast_x, 42.0, mast_z - 1.6), "box", (1.8, 2, 1.8), "#e9e6dc", texture="windows",
               textureScale=0.5),
    ]
    heaps = [
        detail("SandHeap", (x - 30, 0, z - 15), "sphere", (14, 6, 12), "#c9ad7c", texture="concrete",
               textureScale=0.3, smoothness=0.05),
        detail("GravelHeap", (x - 44, 0, z - 8), "sphere", (11, 5, 10), "#8d8a84", texture="concrete",
               textureScale=0.6, smoothness=0.05),
    ]
    return frame + crane + heaps


def buildings():
    children = warehouse() + site_office() + gatehouse() + workshop() + construction_site()
    return [obj("Buildings", (0, 0, 0), [], children=children)]


def _stack(name, x, z, size, layers, colour):
    high = size[1] * layers
    return box_part(name, (x, high / 2, z), (size[0], high, size[2]), colour, texture="container",
                    textureScale=1 / size[1], metallic=0.2, smoothness=0.35)


def _block(prefix, columns, rows, size, seed, lowest=1, highest=4):
    out = []
    for i, x in enumerate(columns):
        for j, z in enumerate(rows):
            h = _mix(seed, i, j)
            layers = lowest + h % (highest - lowest + 1)
            colour = CONTAINER_COLOURS[(h >> 8) % len(CONTAINER_COLOURS)]
            out.append(_stack("%s%d_%d" % (prefix, i + 1, j + 1), x, z, size, layers, colour))
    return out


def containers():
    """Blocks of stacks east of the apron and along the quay, and a row of twenty-foot boxes by the
    workshop. Lanes between the blocks are wide enough to drive the carrier through."""
    pitch = FORTY_FOOT[2] + 0.25
    rows = lambda z0: [round(z0 + k * pitch, 3) for k in range(5)]  # noqa: E731
    east = _block("East", (58.0, 71.0, 84.0), rows(-33) + rows(-6) + rows(21), FORTY_FOOT, 7)
    quay = _block("Quay", (45.0, 58.0, 71.0, 84.0, 97.0), rows(86), FORTY_FOOT, 11, highest=3)
    west = _block("West", (-122.0, -115.0, -108.0), rows(-85), TWENTY_FOOT, 13, highest=2)
    depot = _block("Depot", (-128.0, -115.0, -102.0, -89.0), rows(4) + rows(26), FORTY_FOOT, 17, highest=3)
    return [obj("Containers", (0, 0, 0), [], children=east + quay + west + depot + [gantry_crane(94.0, -0.6)])]


def gantry_crane(x, z):
    """A rubber-tyred gantry crane parked at the end of the east block, across its middle rows: four legs on
    two sills, the girders over them and the trolley. Its legs collide."""
    yellow = {"metallic": 0.3, "smoothness": 0.4}
    span, height, wheelbase = 18.0, 18.0, 7.0
    parts = []
    for i, (dx, dz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        parts.append(box_part("Leg%d" % (i + 1), (dx * wheelbase / 2, height / 2, dz * span / 2), (0.8, height, 0.8),
                              "#e2ad12", **yellow))
    for i, dz in enumerate((-1, 1)):
        parts.append(detail("Sill%d" % (i + 1), (0, 0.8, dz * span / 2), "box", (wheelbase + 2.0, 1.2, 1.2),
                            "#d9a20f", **yellow))
        parts.append(detail("Girder%d" % (i + 1), (dz * wheelbase / 2, height + 0.7, 0), "box",
                            (1.0, 1.4, span + 1.6), "#e2ad12", **yellow))
    parts.append(detail("Trolley", (0, height + 1.6, 2.0), "box", (wheelbase + 1.0, 1.6, 3.0), "#cfd2d4",
                        texture="cladding", textureScale=0.5, metallic=0.4))
    return obj("GantryCrane", (x, 0, z), [], children=parts)
