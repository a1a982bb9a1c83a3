"""Bodywork the truck and the crane carrier share: a cab built of panels (so that its windows are openings
with thin see-through glass and its inside can be seen from the driver's seat) with its interior, mirrors on
arms, mudguards and steps. Only looks: the cab's collider is the one box the vehicle always had."""
import math

from play_scene.common import *  # noqa: F401,F403

# Tinted and mostly see-through; smooth, so that it mirrors the sky at a glancing angle.
CLEAR_GLASS = {"color": "#2c4356", "alpha": 0x55, "smoothness": 0.95}
BLACK_TRIM = "#1b1c1e"
PLASTIC = "#26272a"
INTERIOR = {"trim": "#6e7177", "dash": "#4a4e55", "seat": "#454b55", "floor": "#34363a", "roof": "#c9c6bd"}


def clear_glass(name, position, size, rotation=None):
    color = CLEAR_GLASS["color"] + "%02x" % CLEAR_GLASS["alpha"]
    return detail(name, position, "box", size, color, rotation=rotation, smoothness=CLEAR_GLASS["smoothness"],
                  castShadows=False)


def inside(name, position, shape, size, color, rotation=None, children=(), **material):
    """A part of the interior: seen through the windows, never casting a shadow of its own (the cab does)."""
    return detail(name, position, shape, size, color, rotation=rotation, children=children, castShadows=False,
                  **material)


def steering_wheel(position, tilt, radius=0.19):
    """A rim of eight straight pieces round a hub with three spokes, on its column; tilted back by tilt degrees
    from upright, its top leaning away from the driver."""
    piece = 2 * radius * math.tan(math.pi / 8) + 0.012
    rim = []
    for k in range(8):
        a = k * 45 + 22.5
        rim.append(inside("Rim%d" % k, (round(radius * math.cos(math.radians(a)), 4),
                                        round(radius * math.sin(math.radians(a)), 4), 0), "box",
                          (piece, 0.032, 0.036), "#1a1a1b", rotation=(0, 0, a + 90), smoothness=0.45))
    spokes = [inside("Spoke%d" % k, (round(0.5 * radius * math.cos(math.radians(a)), 4),
                                     round(0.5 * radius * math.sin(math.radians(a)), 4), 0.01), "box",
                     (radius, 0.045, 0.015), "#2a2a2c", rotation=(0, 0, a))
              for k, a in enumerate((0, 180, 270))]
    return obj("SteeringWheel", position, [], rim + spokes + [
        inside("Hub", (0, 0, 0.01), "cylinder", (0.11, 0.05, 0.11), "#2a2a2c", rotation=(90, 0, 0)),
        inside("Column", (0, 0, 0.26), "cylinder", (0.065, 0.48, 0.065), "#202022", rotation=(90, 0, 0)),
    ], rotation=(tilt, 0, 0))


def seat(name, x, floor_y, z):
    """A suspension seat: pedestal, cushion, backrest leaning back, headrest."""
    cushion_y = floor_y + 0.48
    return obj(name, (x, cushion_y, z), [], [
        inside("Pedestal", (0, -0.25, 0), "box", (0.34, 0.4, 0.36), "#1f2022"),
        inside("Cushion", (0, 0, 0), "box", (0.5, 0.12, 0.5), INTERIOR["seat"]),
        inside("Backrest", (0, 0.38, -0.27), "box", (0.5, 0.66, 0.11), INTERIOR["seat"], rotation=(-10, 0, 0)),
        inside("Headrest", (0, 0.8, -0.33), "box", (0.3, 0.18, 0.09), INTERIOR["seat"], rotation=(-10, 0, 0)),
    ])


def instrument(name, position, diameter):
    """A round gauge facing the driver, softly backlit, with its needle."""
    return inside(name, position, "cylinder", (diameter, 0.012, diameter), "#e6e3d8", rotation=(90, 0, 0),
                  emissionColor="#dbe8ff", emissionIntensity=0.35, emission=True, smoothness=0.7, children=[
                      inside("Needle", (0.01, -0.01, 0.008), "box", (0.04, 0.006, 0.007), "#e03a1f",
                             rotation=(0, -35, 0), emissionColor="#ff4a2a", emissionIntensity=0.6, emission=True),
                  ])


def cab_interior(w, h, d, window_line, driver_x, eye, dash_depth, wheel_ahead):
    """Floor, trim, dashboard with its instruments, steering wheel and two seats, in the cab's own frame."""
    hx, hy, hz, t = w / 2, h / 2, d / 2, 0.06
    roof_under = hy - 0.08
    dash_back = hz - t - dash_depth
    eye_x, eye_y, eye_z = eye
    wheel_y, wheel_z = eye_y - 0.45, eye_z + wheel_ahead
    return obj("Interior", (0, 0, 0), [], [
        inside("Floor", (0, -hy + 0.03, 0), "box", (w - 2 * t, 0.04, d - 2 * t), INTERIOR["floor"]),
        inside("Headliner", (0, roof_under - 0.012, 0), "box", (w - 2 * t, 0.02, d - 2 * t), INTERIOR["roof"]),
        inside("DoorTrimL", (-hx + t + 0.012, (window_line - hy) / 2, 0), "box",
               (0.02, window_line + hy - 0.06, d - 2 * t - 0.04), INTERIOR["trim"]),
        inside("DoorTrimR", (hx - t - 0.012, (window_line - hy) / 2, 0), "box",
               (0.02, window_line + hy - 0.06, d - 2 * t - 0.04), INTERIOR["trim"]),
        inside("BackTrim", (0, (window_line - hy) / 2 + 0.03, -hz + t + 0.012), "box",
               (w - 2 * t, window_line + hy - 0.06, 0.02), INTERIOR["trim"]),
        inside("EngineTunnel", (0, -hy + 0.18, -0.05), "box", (0.62, 0.3, d * 0.55), INTERIOR["dash"]),
        inside("Dashboard", (0, window_line - 0.12, hz - t - dash_depth / 2), "box", (w - 2 * t, 0.34, dash_depth),
               INTERIOR["dash"], smoothness=0.2),
        inside("Binnacle", (driver_x, window_line + 0.05, dash_back + 0.05), "box", (0.46, 0.15, 0.18),
               INTERIOR["dash"], smoothness=0.2),
        inside("Cluster", (driver_x, window_line + 0.05, dash_back - 0.045), "box", (0.4, 0.12, 0.012), "#0c0d0f",
               smoothness=0.6),
        instrument("Speedometer", (driver_x - 0.1, window_line + 0.05, dash_back - 0.053), 0.1),
        instrument("Tachometer", (driver_x + 0.1, window_line + 0.05, dash_back - 0.053), 0.1),
        inside("Screen", (0, window_line - 0.06, dash_back - 0.006), "box", (0.26, 0.15, 0.012), "#101a28",
               emissionColor="#2a5a8a", emissionIntensity=0.5, emission=True, smoothness=0.8),
        steering_wheel((driver_x, wheel_y, wheel_z), 60),
        seat("DriverSeat", driver_x, -hy + 0.05, eye_z + 0.02),
        seat("PassengerSeat", -driver_x, -hy + 0.05, eye_z + 0.02),
    ])


def mirror(name, side, root):
    """A main and a wide-angle mirror on two arms reaching out from the front pillar."""
    x, y, z = root
    reach = side * 0.34
    glass_face = {"color": "#aab4bd", "metallic": 0.9, "smoothness": 0.95}
    return obj(name, (x, y, z), [], [
        detail("ArmTop", (reach / 2, 0.28, 0), "box", (0.34, 0.035, 0.035), BLACK_TRIM, castShadows=False),
        detail("ArmBottom", (reach / 2, -0.2, 0), "box", (0.34, 0.035, 0.035), BLACK_TRIM, castShadows=False),
        detail("Main", (reach, 0.12, 0), "box", (0.07, 0.42, 0.22), BLACK_TRIM, smoothness=0.5, children=[
            detail("Glass", (0, 0, -0.112), "box", (0.055, 0.38, 0.006), castShadows=False, **glass_face)]),
        detail("Wide", (reach, -0.22, 0), "box", (0.07, 0.18, 0.2), BLACK_TRIM, smoothness=0.5, children=[
            detail("Glass", (0, 0, -0.102), "box", (0.055, 0.15, 0.006), castShadows=False, **glass_face)]),
    ])


def cab(root, center, size, paint, window_line, window_back, driver_x, eye, dash_depth=0.42, wheel_ahead=0.54,
        rear_window=1.0, extra=()):
    """A cab of panels round the collider box of the given centre and size: roof (the cab's own mesh, whose
    material every painted panel shares, so one colour override repaints the cab), front, back and doors below
    the window line; windscreen, door windows and a rear window of see-through glass between the pillars; and the
    interior."""
    w, h, d = size
    hx, hy, hz, t = w / 2, h / 2, d / 2, 0.06
    roof_under = hy - 0.08
    band = roof_under - window_line
    band_y = (window_line + roof_under) / 2
    low_h, low_y = window_line + hy, (window_line - hy) / 2
    paint_of = {"sharedMaterial": root + "/Cab"}
    window_front = hz - 0.14

    def painted(name, position, size_, rotation=None, shape="box"):
        return detail(name, position, shape, size_, paint, rotation=rotation, **paint_of)

    parts = [
        painted("FrontPanel", (0, low_y, hz - t / 2), (w, low_h, t)),
        painted("BackPanel", (0, low_y, -hz + t / 2), (w, low_h, t)),
        painted("BackPillarL", (-(rear_window + w) / 4, band_y, -hz + t / 2), ((w - rear_window) / 2, band, t)),
        painted("BackPillarR", ((rear_window + w) / 4, band_y, -hz + t / 2), ((w - rear_window) / 2, band, t)),
        clear_glass("RearWindow", (0, band_y, -hz + t / 2), (rear_window, band, 0.02)),
        painted("DoorL", (-hx + t / 2, low_y, 0), (t, low_h, d - 2 * t)),
        painted("DoorR", (hx - t / 2, low_y, 0), (t, low_h, d - 2 * t)),
        painted("QuarterL", (-hx + t / 2, band_y, (-hz + t + window_back) / 2), (t, band, window_back + hz - t)),
        painted("QuarterR", (hx - t / 2, band_y, (-hz + t + window_back) / 2), (t, band, window_back + hz - t)),
        detail("PillarL", (-hx + 0.05, band_y, hz - 0.07), "box", (0.1, band, 0.14), BLACK_TRIM),
        detail("PillarR", (hx - 0.05, band_y, hz - 0.07), "box", (0.1, band, 0.14), BLACK_TRIM),
        clear_glass("Windscreen", (0, band_y, hz - t / 2), (w - 0.2, band, 0.02)),
        clear_glass("SideWindowL", (-hx + t / 2, band_y, (window_back + window_front) / 2),
                    (0.02, band, window_front - window_back)),
        clear_glass("SideWindowR", (hx - t / 2, band_y, (window_back + window_front) / 2),
                    (0.02, band, window_front - window_back)),
        detail("Visor", (0, hy + 0.02, hz + 0.12), "box", (w, 0.04, 0.3), BLACK_TRIM, rotation=(10, 0, 0)),
        detail("DoorLineL", (-hx - 0.004, -0.04, window_back - 0.04), "box", (0.01, h - 0.1, 0.02), BLACK_TRIM,
               castShadows=False),
        detail("DoorLineR", (hx + 0.004, -0.04, window_back - 0.04), "box", (0.01, h - 0.1, 0.02), BLACK_TRIM,
               castShadows=False),
        detail("HandleL", (-hx - 0.012, window_line - 0.1, window_back + 0.12), "box", (0.025, 0.04, 0.18),
               **CHROME, castShadows=False),
        detail("HandleR", (hx + 0.012, window_line - 0.1, window_back + 0.12), "box", (0.025, 0.04, 0.18),
               **CHROME, castShadows=False),
        mirror("MirrorL", -1, (-hx - 0.02, window_line + 0.2, hz - 0.08)),
        mirror("MirrorR", 1, (hx + 0.02, window_line + 0.2, hz - 0.08)),
        cab_interior(w, h, d, window_line, driver_x, eye, dash_depth, wheel_ahead),
    ] + list(extra)
    return obj("Cab", center, [
        mesh("box", (w, 0.08, d), paint, offset=(0, hy - 0.04, 0), smoothness=0.62),
        comp("BoxCollider", size=list(size)),
    ], parts)


def cab_eye(center, eye):
    """The driver's eye in the vehicle's frame, from its place in the cab's."""
    return tuple(round(c + e, 4) for c, e in zip(center, eye))


def mudguard(name, x, wheel_y, z, radius, width, color, flap=False):
    """An arch of three flat pieces over a wheel (front, top, back), and a mud flap behind it if asked."""
    pieces = []
    length = 2 * radius * math.tan(math.pi / 8) + 0.02
    for label, phi in (("Front", 45), ("Top", 90), ("Back", 135)):
        py = radius * math.sin(math.radians(phi))
        pz = radius * math.cos(math.radians(phi))
        pieces.append(detail(label, (0, round(py, 4), round(pz, 4)), "box", (width, 0.035, length), color,
                             rotation=(90 - phi, 0, 0), smoothness=0.35))
    if flap:
        end_y = radius * math.sin(math.radians(157.5))
        end_z = -radius * math.cos(math.radians(22.5))
        pieces.append(detail("Flap", (0, round((end_y - wheel_y + 0.12) / 2, 4), round(end_z - 0.02, 4)), "box",
                             (width, round(end_y + wheel_y - 0.12, 4), 0.02), RUBBER))
    return obj(name, (x, wheel_y, z), [], pieces)


def step_pair(name, x, side, z, heights, depth=0.26, length=0.3):
    """Two treads on a hanger plate under a door."""
    treads = [detail("Tread%d" % i, (-side * depth / 2, y, 0), "box", (depth, 0.04, length), "#6b6e72",
                     metallic=0.6, smoothness=0.4, texture="metal", textureScale=4)
              for i, y in enumerate(heights)]
    top, bottom = max(heights), min(heights)
    return obj(name, (x, 0, z), [], [
        detail("Hanger", (0, (top + bottom) / 2, 0), "box", (0.03, top - bottom + 0.1, length + 0.02), PLASTIC),
    ] + treads)
