"""What stands beyond the walls: trees along the outside and a town across the river, going grey in the haze. Meshes
only: nothing out there collides, and no vehicle gets there."""

from play_scene.common import *  # noqa: F401,F403


def _jitter(seed, i, spread):
    """A deterministic offset in [-spread, spread] for the i-th tree of a row."""
    h = (seed * 2654435761 + i * 40503 + 12345) & 0xffffffff
    h = (h ^ (h >> 15)) * 2246822519 & 0xffffffff
    return ((h & 0xffff) / 65535.0 * 2 - 1) * spread


TREE_GREENS = ["#3f5f2e", "#4a6b33", "#36552a", "#557538"]


def _tree_row(name, start, end, step, seed, out):
    """The edge of a wood from start to end (x, z): a belt of low canopy, and crowns standing out of it."""
    (x0, z0), (x1, z1) = start, end
    along_x = abs(x1 - x0) > abs(z1 - z0)
    length = abs(x1 - x0) if along_x else abs(z1 - z0)
    belt = (length, 6.0, 12.0) if along_x else (12.0, 6.0, length)
    out.append(detail(name + "Belt", ((x0 + x1) / 2, 3.0, (z0 + z1) / 2), "box", belt, "#3b5a2c", texture="grass",
                      textureScale=0.4, smoothness=0.05, castShadows=False))
    count = int(length // step) + 1
    for i in range(count):
        t = i / max(count - 1, 1)
        x = x0 + (x1 - x0) * t + _jitter(seed, i, 3.0)
        z = z0 + (z1 - z0) * t + _jitter(seed + 7, i, 4.0)
        width = 14.0 + _jitter(seed + 13, i, 4.0)  # a crown or two grown together
        height = 12.0 + _jitter(seed + 17, i, 4.0)
        out.append(detail("%s%d" % (name, i + 1), (round(x, 2), round(3.0 + height / 2, 2), round(z, 2)),
                          "sphere", (round(width, 2), round(height, 2), round(width * 0.9, 2)),
                          TREE_GREENS[i % len(TREE_GREENS)], texture="grass", textureScale=0.5, smoothness=0.05,
                          castShadows=False))


def backdrop(half_width, south, north, near_bank, far_bank):
    trees = []
    outside = half_width + 14
    _tree_row("TreeSouth", (-outside, south - 14), (outside, south - 14), 17, 1, trees)
    _tree_row("TreeWest", (-outside, south + 4), (-outside, near_bank - 8), 17, 2, trees)
    _tree_row("TreeEast", (outside, south + 4), (outside, near_bank - 8), 17, 3, trees)
    _tree_row("TreeFarWest", (-outside, far_bank + 10), (-outside, north), 24, 4, trees)
    _tree_row("TreeFarEast", (outside, far_bank + 10), (outside, north), 24, 5, trees)
    _tree_row("TreeNorth", (-outside + 20, north + 14), (outside - 20, north + 14), 30, 6, trees)
    # The town across the river, grey in the haze.
    town = []
    blocks = [(-210, 330, 40, 22, 30), (-120, 360, 30, 38, 26), (-40, 320, 46, 18, 30), (60, 350, 34, 30, 30),
              (150, 330, 40, 24, 28), (240, 370, 36, 44, 30), (-300, 380, 50, 26, 40)]
    for i, (x, z, w, h, d) in enumerate(blocks):
        town.append(detail("Town%d" % (i + 1), (x, h / 2, z), "box", (w, h, d), "#c3c0b8", texture="windows",
                           textureScale=1 / 3.0, castShadows=False))
    return [obj("Backdrop", (0, 0, 0), [], children=trees + town)]
