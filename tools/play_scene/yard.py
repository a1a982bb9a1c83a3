"""The play scene's yard: a container terminal on the south bank of a river, walled all round, with a
construction site on the far bank that a bridge over the gap can reach.

Plan (x to the right, z forward, metres; the vehicles start at the origin facing +z):
  the yard's walls         x = +-150, z = -150 (the gate at x = 0) and z = 230 (across the river)
  the river                z = 140 .. 160, its bed 4 m down, the water 2.2 m down
  the bridge's gap         x = -4.5 .. 4.5 over the river, on the main road (x = 0)
  the start apron          x = -30 .. 36, z = -30 .. 30, flat concrete at y = 0: nothing stands there
  the loading ramp         x = -19 .. -11, z = 30 .. 60 (wedge, then its platform), at a warehouse's dock

Each part is a few large meshes: the ground is one box a bank, the roads one box each (their markings are
in the "road" texture), a container stack is one box (the "container" texture draws each container's seam).
"""

from play_scene.common import *  # noqa: F401,F403
from play_scene.world import ramp
from play_scene.yard_buildings import buildings, containers
from play_scene.yard_backdrop import backdrop
from play_scene.yard_river import river_and_bridge

HALF_WIDTH = 150.0          # the side walls' inner faces
SOUTH, NORTH = -150.0, 230.0
NEAR_BANK, FAR_BANK = 140.0, 160.0
BED = -4.0
WALL_HEIGHT, WALL_THICK = 3.2, 0.4
GATE_HALF = 6.0             # half the gate's opening in the south wall
ROAD_WIDTH = 10.0

CONCRETE = "#a9a79f"
YARD_SURFACE = "#77777a"  # worn asphalt
TARMAC = "#505155"


def _box(name, centre, size, color, collide=True, **material):
    return box_part(name, centre, size, color, collide=collide, **material)


def ground():
    """The hard standing of the yard and the far bank (one collider a bank, 5 m thick so that the banks are
    solid walls down to the river's bed), the roads on it, the grass beyond the walls, and the bounds."""
    depth = 5.0
    outside = 10.0  # the banks' colliders reach past the walls
    width = 2 * (HALF_WIDTH + outside)
    near_len = NEAR_BANK - SOUTH + outside
    far_len = NORTH - FAR_BANK + outside
    banks = [
        obj("Yard", (0, -depth / 2, (NEAR_BANK + SOUTH - outside) / 2), [
            mesh("box", (width, depth, near_len), YARD_SURFACE, texture="asphalt", textureScale=0.25,
                 smoothness=0.15, castShadows=False),
            comp("BoxCollider", size=[width, depth, near_len], friction=0.9)], tag="Ground"),
        obj("FarBank", (0, -depth / 2, (FAR_BANK + NORTH + outside) / 2), [
            mesh("box", (width, depth, far_len), "#8f8472", texture="concrete", textureScale=0.12, smoothness=0.08,
                 castShadows=False),
            comp("BoxCollider", size=[width, depth, far_len], friction=0.9)], tag="Ground"),
    ]
    # The roads lie 2 cm proud of the yard (the wheels ride on the collider's top, at 0).
    roads = []

    def road(name, centre, length, along_x, height):
        size = (ROAD_WIDTH, 0.04, length)
        roads.append(obj(name, (centre[0], height, centre[1]),
                         [mesh("box", size, TARMAC, texture="road", textureScale=1 / ROAD_WIDTH, smoothness=0.2,
                               castShadows=False)], rotation=(0, 90, 0) if along_x else None))

    road("MainRoad", (0, (30 + NEAR_BANK) / 2), NEAR_BANK - 30, False, 0.0)
    road("GateRoad", (0, (SOUTH - 30) / 2), -30 - SOUTH, False, 0.0)
    road("SouthRoad", (0, -60), 2 * HALF_WIDTH - 10, True, 0.006)
    road("QuayRoad", (0, 118), 2 * HALF_WIDTH - 10, True, 0.006)
    road("SiteRoad", (0, (FAR_BANK + 200) / 2), 200 - FAR_BANK, False, 0.0)
    # The start apron and the pads the buildings stand on: concrete slabs, lighter than the yard.
    slabs = [
        obj("StartApron", (3, 0.0, 0), [mesh("box", (66, 0.04, 60), CONCRETE, texture="concrete",
                                             textureScale=0.2, smoothness=0.15, castShadows=False)]),
        obj("WarehouseApron", (-31.5, 0.0, 52), [mesh("box", (56, 0.04, 16), CONCRETE, texture="concrete",
                                                      textureScale=0.2, smoothness=0.15, castShadows=False)]),
    ]
    # Grass beyond the walls to the haze, cut by the river's channel.
    reach = 1500.0
    grass = []
    # (Their faces on the river stand a little back from the banks', which hold the yard's side of it.)
    for name, z0, z1 in (("GrassSouth", -reach, NEAR_BANK - 0.5), ("GrassNorth", FAR_BANK + 0.5, reach)):
        grass.append(obj(name, (0, -depth / 2 - 0.1, (z0 + z1) / 2), [
            mesh("box", (2 * reach, depth, z1 - z0), "#5f7f43", texture="grass", textureScale=0.2, smoothness=0.05,
                 castShadows=False)]))
    # Around the walls: what gets out of them (nothing should) is stopped before it has fallen far.
    bounds = comp("WorldBounds", center=[0, 30, (SOUTH + NORTH) / 2],
                  size=[2 * HALF_WIDTH + 60, 100, NORTH - SOUTH + 60])
    # Scene order is drawing order: what lies on the yard comes before it, so that the yard's pixels under the
    # roads and slabs are not shaded twice.
    return [obj("Ground", (0, 0, 0), [bounds], children=slabs + roads + banks + grass, tag="Ground")]


def walls():
    """Precast concrete walls round the whole of it, 3.2 m high, through the river to its bed; the gate in
    the south wall is shut."""
    h = WALL_HEIGHT - BED
    y = BED + h / 2
    length_z = NORTH - SOUTH + 2 * WALL_THICK
    side = {"texture": "concrete", "textureScale": 1 / 3.2, "smoothness": 0.1}
    out = [
        _box("WallWest", (-HALF_WIDTH - WALL_THICK / 2, y, (SOUTH + NORTH) / 2), (WALL_THICK, h, length_z),
             "#b7b3a8", **side),
        _box("WallEast", (HALF_WIDTH + WALL_THICK / 2, y, (SOUTH + NORTH) / 2), (WALL_THICK, h, length_z),
             "#b7b3a8", **side),
        _box("WallNorth", (0, WALL_HEIGHT / 2, NORTH + WALL_THICK / 2), (2 * HALF_WIDTH, WALL_HEIGHT, WALL_THICK),
             "#b7b3a8", **side),
    ]
    south_len = HALF_WIDTH - GATE_HALF
    for name, sign in (("WallSouthWest", -1), ("WallSouthEast", 1)):
        out.append(_box(name, (sign * (GATE_HALF + south_len / 2), WALL_HEIGHT / 2, SOUTH - WALL_THICK / 2),
                        (south_len, WALL_HEIGHT, WALL_THICK), "#b7b3a8", **side))
    # The gate: a steel sliding gate, shut, between two piers; the barrier arm inside it is down.
    out += [
        _box("GateLeaf", (0, 1.3, SOUTH - WALL_THICK / 2), (2 * GATE_HALF, 2.6, 0.12), "#3d5a4a",
             texture="cladding", textureScale=0.5, metallic=0.4, smoothness=0.35),
        _box("GatePierWest", (-GATE_HALF - 0.4, 1.9, SOUTH - WALL_THICK / 2), (0.8, 3.8, 0.8), "#8f8c84",
             texture="concrete"),
        _box("GatePierEast", (GATE_HALF + 0.4, 1.9, SOUTH - WALL_THICK / 2), (0.8, 3.8, 0.8), "#8f8c84",
             texture="concrete"),
        _box("BarrierArm", (0.5, 1.0, SOUTH + 8), (8.0, 0.12, 0.12), "#ffffff", collide=False, texture="hazard",
             textureScale=1.0, castShadows=False),
    ]
    return [obj("Walls", (0, 0, 0), [], children=out)]


def lamps():
    """Street lamps along the roads and floodlight masts over the container stacks. By day they are dark:
    the street lamps' heads share one material (one EnableEmission lights them all), and each mast's head
    glows exactly while its spot light, off at start, is on."""
    out = []
    # (x, z, the way the head reaches out over the road: +-1 along x or z)
    posts = ([(7.5, z, (-1, 0)) for z in (-135, -100, 45, 85)] +
             [(x, -52.5, (0, -1)) for x in (-120, -80, -40, 40, 80, 120)] +
             [(x, 125.5, (0, -1)) for x in (-120, -75, -30, 30, 75, 120)])
    first = "YardLamps/Lamp1/Head"
    for i, (x, z, (dx, dz)) in enumerate(posts):
        head = {"sharedMaterial": first} if i else {
            "emissionColor": "#ffd9a0", "emissionIntensity": 2.0, "emission": False, "smoothness": 0.6}
        reach = 2.4
        size = (reach, 0.2, 0.4) if dx else (0.4, 0.2, reach)
        out.append(obj("Lamp%d" % (i + 1), (x, 0, z), [
            mesh("cylinder", (0.22, 8.4, 0.22), "#7d8288", offset=(0, 4.2, 0), smooth=True, metallic=0.6,
                 smoothness=0.45),
            comp("BoxCollider", size=[0.3, 8.4, 0.3], center=[0, 4.2, 0])], children=[
            obj("Head", (dx * reach / 2, 8.3, dz * reach / 2),
                [mesh("box", size, "#d8d4c8", castShadows=False, **head)]),
        ]))
    for i, (x, z) in enumerate(((50, 45), (95, 45), (50, -47), (95, -47))):
        light = comp("Light", type=1, color="#ffe2b0", intensity=2.0, range=60, spotAngle=110, shadows=False)
        light["enabled"] = False
        path = "YardLamps/Mast%d/Head/Flood" % (i + 1)
        out.append(obj("Mast%d" % (i + 1), (x, 0, z), [
            mesh("cylinder", (0.6, 24, 0.6), "#8a9097", offset=(0, 12, 0), smooth=True, metallic=0.6,
                 smoothness=0.4),
            comp("BoxCollider", size=[0.7, 24, 0.7], center=[0, 12, 0])], children=[
            obj("Head", (0, 24.2, 0), [
                mesh("box", (3.2, 0.7, 1.0), "#dcd8cc", emissionColor="#ffe9c4", emissionIntensity=2.5,
                     emissionLight=path)], children=[
                obj("Flood", (0, -0.4, 0), [light], rotation=(90, 0, 0))]),
        ]))
    return [obj("YardLamps", (0, 0, 0), [], children=out)]


def yard_parts():
    """The yard's parts, by name, in the order the scene includes them."""
    return {
        "yard_ground": ground(),
        # The loading ramp at a warehouse's dock, built at the origin and placed by the scene.
        "ramp": ramp("Ramp", 0, 20, 2.0, 8, 0),
        "yard_fences": walls(),
        "river_and_bridge": river_and_bridge(NEAR_BANK, FAR_BANK, BED, HALF_WIDTH),
        "yard_buildings": buildings(),
        "yard_containers": containers(),
        "yard_lamps": lamps(),
        "yard_backdrop": backdrop(HALF_WIDTH, SOUTH, NORTH, NEAR_BANK, FAR_BANK),
    }


def yard_includes(include):
    """The scene's entries that place the yard's parts (include: the scene's entry maker)."""
    return [
        include("yard_ground", "Ground"),
        include("ramp", position=(-15, 0, 30)),
        include("yard_fences", "Walls"),
        include("river_and_bridge"),
        include("yard_buildings", "Buildings"),
        include("yard_containers", "Containers"),
        include("yard_lamps", "YardLamps"),
        include("yard_backdrop", "Backdrop"),
    ]
