"""The river along the yard's north side and the gap in the main road over it, where a bridge goes.

The bridge level swaps two objects: "Bridge/PieceOne", the finished deck (off at start), and
"Bridge/PieceTwo", the broken ends of the old deck with a barricade on each bank (on at start), which keep
the vehicles out of the river until the deck is in. The river's bed is solid: a vehicle that falls in lands
4 m down, in the water, and stays inside the walls."""

from play_scene.common import *  # noqa: F401,F403

GAP_HALF = 4.5  # half the bridge's width, and of the openings in the flood walls
WATER = -2.2


def river_and_bridge(near, far, bed, half_width):
    middle, width = (near + far) / 2, far - near
    reach = 1500.0
    flood = {"texture": "concrete", "textureScale": 0.5, "smoothness": 0.1}
    walls = []
    # Flood walls along both banks, 2 m high, open at the bridge.
    for bank, z in (("Near", near - 0.3), ("Far", far + 0.3)):
        run = half_width - GAP_HALF
        for side, sign in (("West", -1), ("East", 1)):
            walls.append(box_part("FloodWall%s%s" % (bank, side), (sign * (GAP_HALF + run / 2), 1.0, z),
                                  (run, 2.0, 0.6), "#b9b5aa", **flood))
    river = obj("River", (0, 0, 0), [], children=[
        # The bed: solid inside the walls, drawn to the haze beyond them.
        obj("Bed", (0, bed - 0.5, middle), [
            mesh("box", (2 * reach, 1.0, width + 1.0), "#4d4638", texture="concrete", textureScale=0.1,
                 smoothness=0.05, castShadows=False),
            comp("BoxCollider", size=[2 * half_width + 20, 1.0, width + 1.0], friction=0.7)], tag="Ground"),
        obj("Water", (0, WATER, middle), [
            mesh("plane", (2 * reach, 0, width), "#2c5866d8", texture="water", textureScale=0.15, smoothness=0.85,
                 castShadows=False)]),
        # A barge moored on the far side, loaded with sand.
        obj("Barge", (62, WATER + 0.6, far - 5.5), [
            mesh("box", (42, 2.4, 8.5), "#39434a", texture="metal", textureScale=0.25, metallic=0.3,
                 smoothness=0.35)], children=[
            detail("Sand", (0, 1.2, 0), "sphere", (34, 3.2, 6.4), "#c2a878", texture="concrete",
                   textureScale=0.3, smoothness=0.05),
            detail("Wheelhouse", (-18, 2.4, 0), "box", (4, 2.6, 5), "#e6e1d3", texture="windows",
                   textureScale=0.5),
        ]),
    ] + walls)

    deck = {"texture": "road", "textureScale": 1 / 9.0, "smoothness": 0.2}
    length = width + 0.4
    piece_one = obj("PieceOne", (0, 0, 0), [], children=[
        box_part("Deck", (0, -0.4, 0), (2 * GAP_HALF, 0.8, length), "#55565a", friction=0.9, **deck),
        detail("Girders", (0, -1.3, 0), "box", (2 * GAP_HALF - 1.5, 1.0, length), "#7c7f83", metallic=0.4,
               smoothness=0.3),
        box_part("ParapetWest", (-GAP_HALF + 0.2, 0.6, 0), (0.4, 1.2, length), "#c9c6bd", texture="concrete"),
        box_part("ParapetEast", (GAP_HALF - 0.2, 0.6, 0), (0.4, 1.2, length), "#c9c6bd", texture="concrete"),
    ], active=False)
    # The old deck's broken ends hang into the gap; a striped barricade shuts each bank's opening.
    stub = (2 * GAP_HALF, 0.8, 3.5)
    piece_two = obj("PieceTwo", (0, 0, 0), [], children=[
        detail("BrokenEndNear", (0, -0.75, -width / 2 + 1.6), "box", stub, "#6a6b6e", rotation=(14, 0, 0),
               texture="concrete", textureScale=0.5),
        detail("BrokenEndFar", (0, -0.75, width / 2 - 1.6), "box", stub, "#6a6b6e", rotation=(-14, 0, 0),
               texture="concrete", textureScale=0.5),
        box_part("BarricadeNear", (0, 1.0, -width / 2 - 1.2), (2 * GAP_HALF + 0.4, 2.0, 0.3), "#ffffff",
                 texture="hazard", textureScale=0.5, smoothness=0.3),
        box_part("BarricadeFar", (0, 1.0, width / 2 + 1.2), (2 * GAP_HALF + 0.4, 2.0, 0.3), "#ffffff",
                 texture="hazard", textureScale=0.5, smoothness=0.3),
    ])
    bridge = obj("Bridge", (0, 0, middle), [], children=[piece_one, piece_two])
    return [river, bridge]
