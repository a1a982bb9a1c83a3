"""The touch-control overlay."""
import math

from play_scene.common import *  # noqa: F401,F403
from play_scene.crane import *  # noqa: F401,F403


# --- The touch-control overlay -------------------------------------------------
# Canvas units on a 1280x720 reference screen, y up; the canvas keeps its
# height (match 1), so wider screens only add room between the edge groups.
# Both modes have a panel of their own (Crane_UI_Handler swaps them) and only
# what acts in a mode is on screen; docs/controls.md says what is where.
BINDING = KEYS["components"][0]["fields"]
PANEL = "#ffffff"            # pictures are white, the controls' tints colour them
BUTTON_UP = "#1d2630d8"
BUTTON_DOWN = "#d99a06f0"
SWITCH_UP = "#7a5200e0"      # the CRANE switch stands out
PAGE_UP = "#1f4466e0"        # the crane panel's page button
LAMP_UP = "#0b0f14eb"        # darker under the lamp icons, so that they read dimmed too
TEXT = "#f4f4f4"
HINT = "#ffb020"             # icons that light up to say something can be done
DIMMED = "#ffffff32"         # the lights' and indicators' icons until the hub sets them
BUTTON = 100                 # a button's side in canvas units
LABEL_ROOM, ICON_LIFT = 24, 12

# --- Where things go ------------------------------------------------------------
# Distances in canvas units from the screen's edges. The canvas keeps the reference height, 720 units,
# and is 960 units wide on a 4:3 screen, 1280 on 16:9 and 1560 on 19.5:9: every group is anchored to its
# corner, so the narrowest screen decides that they fit, and wider ones only add room in the middle.
# Each button is at least 100 units across: 9 mm on a phone whose screen is 2.7 inches tall.
EDGE, GAP = 24, 12
STEP = BUTTON + GAP
TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT = (0, 1), (1, 1), (0, 0), (1, 0)
# The top row: the CRANE switch in both modes, then each mode's own; under it the drive panel's secondary
# buttons, two more rows.
TOP_ROW = 12

# The speed readout: the needle's angle at 0 and at the top of the reported range.
NEEDLE_AT_REST, NEEDLE_AT_TOP, TOP_SPEED_MS = 117.7, -83.3, 29.0


def fill(name, components=(), children=(), rotation=None):
    return ui_obj(name, (0, 0), (0, 0), (0, 0), components, children, pivot=(0.5, 0.5), anchor_max=(1, 1),
                  rotation=rotation)


def text(value, size, color=TEXT, alignment="MiddleCenter"):
    return comp("UiText", text=value, fontSize=size, color=color, alignment=alignment, wrap=False)


def place(corner, distance):
    """The anchoredPosition of an element anchored (and pivoted) at a corner of its parent, its near edges
    `distance` in from that corner's two edges."""
    return (distance[0] if corner[0] == 0 else -distance[0], distance[1] if corner[1] == 0 else -distance[1])


# Phones with a notch or rounded corners lose some of their short edges: the side margin grows with the
# screen's width, from EDGE on a 4:3 screen (the narrowest, 960 units) to about 60 units on 19.5:9.
SIDE_SHARE, NARROWEST = 0.06, 960


def at_corner(name, corner, distance, size, components=(), children=(), pivot=None, rotation=None):
    """An element at a corner of the screen (pivoted there unless told otherwise), `distance` in from
    that corner's two edges at the narrowest screen."""
    anchor = (SIDE_SHARE if corner[0] == 0 else 1 - SIDE_SHARE, corner[1])
    x, y = place(corner, distance)
    shift = SIDE_SHARE * NARROWEST
    return ui_obj(name, anchor, (x - shift if corner[0] == 0 else x + shift, y), size, components, children,
                  pivot=corner if pivot is None else pivot, rotation=rotation)


def icon_side(size, labelled):
    return round(min(size[0], size[1] - (LABEL_ROOM if labelled else 0)) * 0.66)


WIDE_ICONS = {"trailer": 0.5}  # height for width of the sprites that are not square


def button_face(size, icon=None, icon_turn=None, label=None, font=13, icon_room=False):
    """The pictures on a button: an icon over a label, or either alone. icon_room: the label leaves the
    icon's place free for a picture laid over the button (icon_over)."""
    children = []
    if icon:
        side = icon_side(size, bool(label))
        shape = (side, side) if icon not in WIDE_ICONS else (round(side * 1.3), round(side * 1.3 * WIDE_ICONS[icon]))
        children.append(ui_obj("Icon", (0.5, 0.5), (0, ICON_LIFT if label else 0), shape, [
            comp("UiImage", color=TEXT, sprite=icon, raycastTarget=False)], pivot=(0.5, 0.5), rotation=icon_turn))
    if label and (icon or icon_room):
        children.append(ui_obj("Label", (0, 0), (0, 7), (0, 18), [text(label, 12)], pivot=(0.5, 0),
                               anchor_max=(1, 0)))
    elif label:
        children.append(fill("Label", [text(label, font)]))
    return children


def key_button(name, corner, distance, binding, label=None, icon=None, icon_turn=None, enabling=None,
               size=(BUTTON, BUTTON), color=BUTTON_UP, font=14, icon_room=False):
    """A button holding the key of a binding (and a group's enabling key) while a finger is on it."""
    fields = {"key": BINDING[binding], "normalColor": color, "pressedColor": BUTTON_DOWN}
    if enabling:
        fields["enablingKey"] = BINDING[enabling]
    return at_corner(name, corner, distance, size,
                     [comp("UiImage", color=PANEL, sprite="rounded"), comp("TouchButton", **fields)],
                     button_face(size, icon, icon_turn, label, font, icon_room))


def call_button(name, corner, distance, target, operation, label=None, icon=None, icon_turn=None,
                size=(BUTTON, BUTTON), color=BUTTON_UP, font=14):
    """A button that calls an operation when clicked."""
    return at_corner(name, corner, distance, size, [
        comp("UiImage", color=PANEL, sprite="rounded"),
        comp("UiButton", target=target, operation=operation, normalColor=color, pressedColor=BUTTON_DOWN)],
        button_face(size, icon, icon_turn, label, font))


def hub_button(name, corner, distance, operation, label, icon):
    return call_button(name, corner, distance, "PowerHub:ONOFFTruckCrane", operation, label, icon)


def engine_lamp(name, corner, distance, vehicle):
    """A round lamp in a start button's top right corner, lit while that vehicle's engine runs (1 the truck,
    2 the carrier); fingers pass through it to the button."""
    side = 16
    x, y = distance
    path = "Controls/DrivePanel/" + name
    return at_corner(name, corner, (x + BUTTON - side - 8, y + 8), (side, side), [
        comp("UiImage", color="#282c30", sprite="round", raycastTarget=False),
        comp("EngineLamp", hub="PowerHub", vehicle=vehicle, lamp=path)])


def icon_over(name, corner, distance, sprite, color, size=(BUTTON, BUTTON)):
    """A picture in the upper part of a button's square at the same place, leaving its label clear: fingers
    pass through it to the button."""
    side = icon_side(size, True)
    lift = ICON_LIFT if corner[1] == 0 else -ICON_LIFT  # away from a bottom corner, towards a top one
    x, y = distance
    inset = ((size[0] - side) / 2, (size[1] - side) / 2 + lift)
    return at_corner(name, corner, (x + inset[0], y + inset[1]), (side, side),
                     [comp("UiImage", color=color, sprite=sprite, raycastTarget=False)])


def needle_angle(kmh):
    return NEEDLE_AT_REST + (NEEDLE_AT_TOP - NEEDLE_AT_REST) * (kmh / 3.6) / TOP_SPEED_MS


def speedometer():
    """A dial at the top right: ticks every 10 km/h, numbers every 20, the needle and a km/h readout."""
    size = 176
    marks = []
    for kmh in range(0, 101, 10):
        major = kmh % 20 == 0
        marks.append(fill("Tick%d" % kmh, [comp("UiImage", color="#e6e6e6", sprite="tick_long" if major else "tick",
                                               raycastTarget=False)], rotation=round(needle_angle(kmh), 3)))
        if major:
            radians = math.radians(needle_angle(kmh))
            r = size * 0.31
            marks.append(ui_obj("Number%d" % kmh, (0.5, 0.5), (round(-math.sin(radians) * r, 2),
                                                              round(math.cos(radians) * r, 2)), (40, 20),
                                [text(str(kmh), 13, "#d8d8d8")], pivot=(0.5, 0.5)))
    children = [fill("Ring", [comp("UiImage", color="#b9c0c8", sprite="ring", raycastTarget=False)])]
    children += marks
    children.append(ui_obj("Text", (0.5, 0), (0, 26), (120, 26), [text("0 km/h", 17)], pivot=(0.5, 0)))
    children.append(fill("Needle", [comp("UiImage", color="#ff5a2a", sprite="needle", raycastTarget=False)]))
    return at_corner("Speedometer", TOP_RIGHT, (EDGE, 14), (size, size), [
        comp("UiImage", color="#12161ce6", sprite="round", raycastTarget=False),
        comp("UISpeedTractor"),
        comp("Speedometer", speedReadout="Controls/Speedometer", needle="Controls/Speedometer/Needle",
             speedText="Controls/Speedometer/Text")], children)


def off(component):
    """A component the scene starts switched off."""
    component["enabled"] = False
    return component


def crane_info_panel():
    """The crane's instrument panel at the top centre: the slewing dial, the telescope marker on its
    horizontal track, the luffing marker on its vertical one, their numbers, the crane icon and the
    state letter. The markers are placed by the panel in its own units from its bottom-left corner,
    so they are anchored there. Its eight elements and the icon start hidden: the carrier's engine
    start shows them."""
    corner = (0, 0)
    tele_mid = (TELESCOPE_MARKER[0] + TELESCOPE_MARKER[1]) / 2
    luff_mid = (LUFFING_MARKER[0] + LUFFING_MARKER[1]) / 2
    marks = [
        # Decoration: the dial's ring, the two tracks and the labels.
        ui_obj("DialRing", corner, (50, 58), (76, 76), [
            comp("UiImage", color="#8a939c", sprite="ring", raycastTarget=False)], pivot=(0.5, 0.5)),
        ui_obj("TelescopeTrack", corner, (tele_mid, 39.8), (TELESCOPE_MARKER[1] - TELESCOPE_MARKER[0] + 8, 4), [
            comp("UiImage", color="#5d656e", raycastTarget=False)], pivot=(0.5, 0.5)),
        ui_obj("LuffingTrack", corner, (270.78, luff_mid), (4, LUFFING_MARKER[1] - LUFFING_MARKER[0] + 8), [
            comp("UiImage", color="#5d656e", raycastTarget=False)], pivot=(0.5, 0.5)),
        ui_obj("SlewLabel", corner, (50, 104), (80, 14), [text("SLEW", 11, "#aab2bc")], pivot=(0.5, 0.5)),
        ui_obj("TelescopeLabel", corner, (tele_mid, 98), (90, 14), [text("TELESCOPE", 11, "#aab2bc")],
               pivot=(0.5, 0.5)),
        ui_obj("TelescopeIn", corner, (TELESCOPE_MARKER[0], 20), (30, 14), [text("IN", 10, "#8a939c")],
               pivot=(0.5, 0.5)),
        ui_obj("TelescopeOut", corner, (TELESCOPE_MARKER[1], 20), (34, 14), [text("OUT", 10, "#8a939c")],
               pivot=(0.5, 0.5)),
        ui_obj("LuffingLabel", corner, (270.78, 104), (50, 14), [text("LUFF", 11, "#aab2bc")], pivot=(0.5, 0.5)),
    ]
    elements = [
        ui_obj("Dial", corner, (50, 58), (62, 62), [
            off(comp("UiImage", color="#00ff02", sprite="needle", raycastTarget=False))], pivot=(0.5, 0.5)),
        ui_obj("TelescopeMarker", corner, (TELESCOPE_MARKER[0], 39.8), (8, 22), [
            off(comp("UiImage", color="#00ff02", sprite="rounded", raycastTarget=False))], pivot=(0.5, 0.5)),
        ui_obj("LuffingMarker", corner, (270.78, LUFFING_MARKER[0]), (22, 8), [
            off(comp("UiImage", color="#00ff02", sprite="rounded", raycastTarget=False))], pivot=(0.5, 0.5)),
        ui_obj("RotationText", corner, (50, 14), (70, 20), [off(text("0", 17))], pivot=(0.5, 0.5)),
        ui_obj("TelescopeText", corner, (tele_mid, 70), (90, 22), [off(text("0", 19))], pivot=(0.5, 0.5)),
        ui_obj("LuffingText", corner, (234, 56), (44, 22), [off(text("0", 17))], pivot=(0.5, 0.5)),
        ui_obj("StateText", corner, (310, 84), (30, 26), [off(text("P", 20, "#f2b807"))], pivot=(0.5, 0.5)),
        # The crane icon: a base and a raised boom.
        ui_obj("IconBase", corner, (310, 22), (28, 9), [
            off(comp("UiImage", color="#f2b807", sprite="rounded", raycastTarget=False))], pivot=(0.5, 0.5)),
        ui_obj("IconBoom", corner, (306, 38), (30, 6), [
            off(comp("UiImage", color="#f2b807", sprite="rounded", raycastTarget=False))], pivot=(0.5, 0.5),
            rotation=40),
    ]
    path = "Controls/CraneInfo/"
    panel = comp("InfoPanelCrane",
                 panelCraneIm="Controls/CraneInfo", panelCraneRot=path + "Dial",
                 panelArrowPos1=path + "TelescopeMarker", panelArrowPos2=path + "LuffingMarker",
                 panelCraneImage=path + "IconBoom", panelCraneBot=path + "IconBase",
                 rotZ=0, speesRotation=SLEW_SPEED, textRotation=path + "RotationText",
                 textPosition1=path + "TelescopeText", meterArrowPos1=0, arrowPos1=TELESCOPE_MARKER[0],
                 speesArrowPos1=round((TELESCOPE_MARKER[1] - TELESCOPE_MARKER[0]) / (TELESCOPE_FRAMES / FRAME_RATE), 5),
                 textPosition2=path + "LuffingText", meterArrowPos2=0, arrowPos2=LUFFING_MARKER[0],
                 speesArrowPos2=round((LUFFING_MARKER[1] - LUFFING_MARKER[0]) / (LUFFING_FRAMES / FRAME_RATE), 5),
                 textStartCrane=path + "StateText")
    # Right of the middle: on a 4:3 screen it just clears the top row's three buttons and the speedometer.
    # The fixed marks come and go with the panel's background.
    decor = fill("Marks", [comp("UiShownWith", image="Controls/CraneInfo")], marks)
    return ui_obj("CraneInfo", (0.5, 1), (70, -12), (330, 112), [
        off(comp("UiImage", color="#0c1014c8", sprite="rounded", raycastTarget=False)), panel],
        [decor] + elements, pivot=(0.5, 1))


def top_slot(column, row=0):
    return (EDGE + column * STEP, TOP_ROW + row * STEP)


def crane_switch():
    """Switches crane operation on and off: the same button in both modes, first in the top row."""
    switch = key_button("CraneOnOff", TOP_LEFT, top_slot(0), "onOffCrane", "CRANE", "crane", color=SWITCH_UP)
    switch["components"].append(scaled("CraneOnOff"))
    return switch


def steer_buttons(wheel):
    """Two buttons that steer full left and full right while held, side by side where the wheel is."""
    width = (wheel - GAP) / 2
    size = (width, 150)
    cells = []
    for name, column, value, turn, label in (("Left", 0, -1, 90, "LEFT"), ("Right", 1, 1, -90, "RIGHT")):
        cells.append(at_corner("Steer" + name, BOTTOM_LEFT, (EDGE + column * (width + GAP), EDGE), size, [
            comp("UiImage", color=PANEL, sprite="rounded"),
            comp("TouchPedal", axis="Horizontal", value=value, normalColor=BUTTON_UP, pressedColor=BUTTON_DOWN)],
            button_face(size, "arrow", turn, label, 14, False)))
    group = fill("SteerButtons", [], cells)
    group["active"] = False
    return group


def tilt_steering():
    """The roll of the screen's long axis on "Horizontal", as the steering buttons feed it: level within 3
    degrees, full lock from 30, eased over 0.08 s."""
    tilt = ui_obj("Tilt", (0, 0), (0, 0), (0, 0), [
        comp("TouchTiltSteering", axis="Horizontal", deadZoneDegrees=3, fullLockDegrees=30, smoothingSeconds=0.08)],
        pivot=(0, 0))
    tilt["active"] = False
    return tilt


# How far each group's corners may grow with the pause panel's LARGE controls (bottom-left, bottom-right,
# top-left, top-right), so that nothing meets anything else at 4:3, 16:9 and 19.5:9, a phone's notch
# included. The right-hand column of both panels already reaches the speedometer: it keeps its size; the
# hook icon over the boom page's HOOK and CARGO would reach the countdown past 1.08.
CORNER_LIMITS = {
    "DrivePanel": [1.15, 1, 1.1, 1],
    "CranePanel": [1.15, 1.08, 1, 1],
    "Outriggers": [1.1, 1, 1.1, 1],
    "Boom": [1.15, 1.08, 1.1, 1],
    "CraneOnOff": [1, 1, 1.15, 1],
    "Trailer2Picture": [1, 1, 1.1, 1],
}
SCALED_GROUPS = ["Controls/DrivePanel", "Controls/CranePanel", "Controls/CranePanel/Outriggers",
                 "Controls/CranePanel/Boom", "Controls/CraneOnOff", "Controls/Trailer2Picture"]


def scaled(group):
    """The pause panel's control size scales the group about the screen's corners (TouchComfort sets it);
    smaller never takes a button (100 units across) under a fingertip."""
    return comp("UiCornerScale", scale=1, cornerLimits=CORNER_LIMITS[group], smallestControl=BUTTON)


def drive_panel():
    """The driving controls: the wheel under the left thumb, the pedals and hand brake under the right one,
    and the secondary buttons along the top left and the right edge."""
    pedal = {"normalColor": "#c8ced6f0", "pressedColor": BUTTON_DOWN}
    wheel = 250
    right = BOTTOM_RIGHT
    column = EDGE + 112 + GAP  # the second column from the right, beside the gas pedal
    drive = [
        # Turned about its centre.
        at_corner("Steering", BOTTOM_LEFT, (EDGE + wheel / 2, EDGE + wheel / 2), (wheel, wheel), [
            comp("UiImage", color="#e4e8ec", sprite="wheel"),
            comp("TouchSteeringWheel", axis="Horizontal", fullLockDrag=0.5, maxTurnDegrees=120)],
            pivot=(0.5, 0.5)),
        key_button("Horn", BOTTOM_LEFT, (EDGE + wheel + 16, EDGE), "beepSound", "HORN", "horn"),
        # In the wheel's place when the pause panel's STEERING choice is BUTTONS (TouchComfort).
        steer_buttons(wheel),
        # Steering by tilting the device when the choice is TILT: nothing on screen, no fingers taken.
        tilt_steering(),
        at_corner("Gas", right, (EDGE, EDGE), (112, 200), [
            comp("UiImage", color=PANEL, sprite="pedal"), comp("TouchPedal", axis="Vertical", value=1, **pedal)],
            [ui_obj("Label", (0, 0), (0, 6), (0, 20), [text("GAS", 14, "#1a1a1a")], pivot=(0.5, 0),
                    anchor_max=(1, 0))]),
        at_corner("Brake", right, (column, EDGE), (112, 150), [
            comp("UiImage", color=PANEL, sprite="pedal"), comp("TouchPedal", axis="Vertical", value=-1, **pedal)],
            [ui_obj("Label", (0, 0), (0, 6), (0, 20), [text("BRAKE", 14, "#1a1a1a")], pivot=(0.5, 0),
                    anchor_max=(1, 0))]),
        key_button("HandBrake", right, (column, EDGE + 150 + GAP), "handBrake", "HANDBRAKE", "parking",
                   size=(112, BUTTON)),
        # The truck's suspension, over the gas pedal.
        key_button("LiftDown", right, (EDGE, EDGE + 200 + GAP), "downTruckLift", "LIFT", "arrow", 180,
                   size=(112, BUTTON)),
        key_button("LiftUp", right, (EDGE, EDGE + 200 + GAP + STEP), "uPTruckLift", "LIFT", "arrow",
                   size=(112, BUTTON)),
        # The trailer: coupling, with the hint lit while the truck stands where it can couple, and the covers.
        key_button("Couple", right, (column, EDGE + 150 + GAP + STEP), "joinTrailer", "COUPLE", "coupling",
                   size=(112, BUTTON)),
        key_button("Covers", right, (column, EDGE + 150 + GAP + 2 * STEP), "openTrailer", "COVERS", "covers",
                   size=(112, BUTTON)),
        at_corner("TrailerHint", right, (column + 112 + 10, EDGE + 150 + GAP + STEP + 20), (60, 60), [
            off(comp("UiImage", color=HINT, sprite="badge_coupling", raycastTarget=False))]),
        # The engines, and what the hub dims: the lights' and the indicators' icons.
        hub_button("StartTruck", TOP_LEFT, top_slot(1), "StartTruck", "TRUCK", "power"),
        hub_button("StartCrane", TOP_LEFT, top_slot(2), "StartCrane", "CARRIER", "power"),
        engine_lamp("TruckLamp", TOP_LEFT, top_slot(1), 1),
        engine_lamp("CarrierLamp", TOP_LEFT, top_slot(2), 2),
        key_button("Camera", TOP_LEFT, top_slot(0, 1), "cameraCraneA_B", "VIEW", "camera"),
        key_button("LightsButton", TOP_LEFT, top_slot(1, 1), "headlinghts", "LIGHTS", color=LAMP_UP,
                   icon_room=True),
        icon_over("Lights", TOP_LEFT, top_slot(1, 1), "headlamp", DIMMED),
        key_button("IndicatorsButton", TOP_LEFT, top_slot(2, 1), "turning", "BLINKERS", color=LAMP_UP,
                   icon_room=True),
        icon_over("Indicators", TOP_LEFT, top_slot(2, 1), "indicators", DIMMED),
        # The second trailer: selecting it, and showing its picture.
        hub_button("Trailer2", TOP_LEFT, top_slot(0, 2), "OnTrailer2", "TRAILER 2", "trailer"),
        hub_button("Trailer2Image", TOP_LEFT, top_slot(1, 2), "OnImageOnTraile", "PICTURE", "picture"),
    ]
    return fill("DrivePanel", [scaled("DrivePanel")], drive)


def trailer2_picture():
    """The second trailer's picture and its frame, both hidden until the hub shows them."""
    frame = ui_obj("Frame", (0, 0), (0, 0), (10, 10), [
        off(comp("UiImage", color=HINT, sprite="frame", raycastTarget=False))], pivot=(0.5, 0.5),
        anchor_max=(1, 1))
    return at_corner("Trailer2Picture", TOP_LEFT, (EDGE + 2 * STEP, TOP_ROW + 2 * STEP), (200, 100),
                     [off(comp("UiImage", color=PANEL, sprite="trailer_photo", raycastTarget=False)), scaled("Trailer2Picture")],
                     [frame])


def pad(prefix, corner, buttons, title):
    """Four buttons round a centre, as a thumb's cross: (name, binding, label, arrow turn, enabling) for the
    cells left, right, up and down."""
    sx = 1 if corner[0] == 0 else -1
    cells = {"left": (0, 1), "right": (2, 1), "up": (1, 2), "down": (1, 0)}
    children = []
    for where, (name, binding, label, turn, enabling) in zip(("left", "right", "up", "down"), buttons):
        column, row = cells[where]
        # From a right corner the columns count leftwards.
        column = column if sx > 0 else 2 - column
        children.append(key_button(prefix + name, corner, (EDGE + column * (BUTTON + 8), EDGE + row * (BUTTON + 8)),
                                   binding, label, "arrow", turn, enabling))
    children.append(at_corner(prefix + "Hub", corner, (EDGE + BUTTON + 8, EDGE + BUTTON + 8), (BUTTON, BUTTON), [
        comp("UiImage", color="#0c1014a0", sprite="round", raycastTarget=False)],
        [fill("Label", [text(title, 12, "#c9d0d8")])]))
    return children


def boom_page():
    """The boom's motions: slewing and luffing under the left thumb, the telescope and the winch under the
    right one, HOOK and CARGO above them. Each button shows what the crane does: slewing left
    (anticlockwise from above) is rotationCraneRight's negative turn, raising the boom lowers its Euler x
    (arrowDown), extending runs to the back positions (arrowBack_B) and hoisting shortens the hook's travel
    (hookDown_B)."""
    page = pad("Slew", BOTTOM_LEFT, [("Left", "rotationCraneRight", "SLEW", 90, None),
                                     ("Right", "rotationCraneLeft", "SLEW", -90, None),
                                     ("BoomUp", "arrowDown", "BOOM UP", 0, None),
                                     ("BoomDown", "arrowUp", "BOOM DOWN", 180, None)], "SLEW\nLUFF")
    page += pad("Tele", BOTTOM_RIGHT, [("In", "arrowForward_A", "RETRACT", 90, "arrow_AB"),
                                       ("Out", "arrowBack_B", "EXTEND", -90, "arrow_AB"),
                                       ("Hoist", "hookDown_B", "HOIST", 0, "hook_AB"),
                                       ("Lower", "hookUp_A", "LOWER", 180, "hook_AB")], "TELE\nWINCH")
    above = EDGE + 3 * (BUTTON + 8) + 8
    page.append(key_button("HookOnOff", BOTTOM_RIGHT, (EDGE, above), "onOffHook", "HOOK", "hook"))
    page.append(key_button("CargoCapture", BOTTOM_RIGHT, (EDGE + BUTTON + 8, above), "cargoCapture", "CARGO",
                           "cargo"))
    page.append(call_button("ToOutriggers", TOP_LEFT, top_slot(1), "Controls/CranePanel:UiPages", "ShowNext",
                            "OUTRIGGERS", "outriggers", size=(124, BUTTON), color=PAGE_UP))
    boom = fill("Boom", [scaled("Boom")], page)
    boom["active"] = False
    return boom


def outrigger_page():
    """The outriggers as seen from above, front up: at each corner of the screen that corner's beam (OUT
    towards the edge, IN) over its jack (DOWN, UP). Racks are the beams (A in, B out), supports the jacks
    (A down to the ground, B up)."""
    page = [call_button("ToBoom", TOP_LEFT, top_slot(1), "Controls/CranePanel:UiPages", "ShowNext", "BOOM", "hook",
                        size=(124, BUTTON), color=PAGE_UP)]
    names = {"FL": "FRONT LEFT", "FR": "FRONT RIGHT", "BL": "REAR LEFT", "BR": "REAR RIGHT"}
    for corner_name, corner, base in (("FL", BOTTOM_LEFT, 292), ("FR", BOTTOM_RIGHT, 292),
                                      ("BL", BOTTOM_LEFT, EDGE), ("BR", BOTTOM_RIGHT, EDGE)):
        outward = 90 if corner[0] == 0 else -90  # arrows turned counter-clockwise from up
        rack, support = "supports" + corner_name, "supportsLift" + corner_name
        cells = [("BeamOut", rack + "_B", "BEAM OUT", outward, rack + "_AB", 0, 1),
                 ("BeamIn", rack + "_A", "BEAM IN", -outward, rack + "_AB", 1, 1),
                 ("JackDown", support + "_A", "JACK DOWN", 180, support + "_AB", 0, 0),
                 ("JackUp", support + "_B", "JACK UP", 0, support + "_AB", 1, 0)]
        for name, binding, label, turn, enabling, column, row in cells:
            page.append(key_button(corner_name + name, corner, (EDGE + column * (BUTTON + 8), base + row * (BUTTON + 8)),
                                   binding, label, "arrow", turn, enabling))
        page.append(at_corner(corner_name + "Title", corner, (EDGE, base + 2 * (BUTTON + 8)),
                           (2 * BUTTON + 8, 22), [comp("UiImage", color="#0c1014b0", sprite="rounded",
                                                       raycastTarget=False)],
                           [fill("Label", [text(names[corner_name], 13, "#e8ecf0")])]))
    return fill("Outriggers", [scaled("Outriggers")], page)


def crane_panel():
    """The crane's operation: two pages, the outriggers first (they go out before the boom works) and the
    boom, that the page button in the top row leafs through; the hook icon, lit while the hook touches a
    cargo it can take, sits with CARGO."""
    # CAM: the crane work views (Work Camera), at the bottom's middle, clear of both pages' pads.
    cam = ui_obj("WorkView", (0.5, 0), (0, EDGE), (BUTTON, BUTTON), [
        comp("UiImage", color=PANEL, sprite="rounded"),
        comp("UiButton", target="Work Camera:CraneWorkCamera", operation="NextView", normalColor=BUTTON_UP,
             pressedColor=BUTTON_DOWN)], button_face((BUTTON, BUTTON), "camera", None, "CAM", 14), pivot=(0.5, 0))
    children = [outrigger_page(), boom_page(), cam,
                at_corner("HookIcon", BOTTOM_RIGHT, (EDGE + 2 * (BUTTON + 8) + 6, EDGE + 3 * (BUTTON + 8) + 22),
                          (72, 72), [off(comp("UiImage", color=HINT, sprite="badge_hook", raycastTarget=False))])]
    panel = fill("CranePanel", [comp("UiPages", pages=["Controls/CranePanel/Outriggers", "Controls/CranePanel/Boom"]),
                                scaled("CranePanel")], children)
    panel["active"] = False
    return panel


def controls_overlay():
    """The "Controls" canvas: the drag area for the camera behind everything, the CRANE switch, the two
    panels that Crane_UI_Handler swaps, the speedometer, the crane's instrument panel and the second
    trailer's picture; and the switch that hides it for the level flow."""
    children = [ui_obj("CameraDrag", (0, 0), (0, 0), (0, 0), [comp("TouchDragArea", sensitivity=0.1,
                                                                   pinchSensitivity=0.01)],
                       pivot=(0.5, 0.5), anchor_max=(1, 1)),
                crane_switch(), crane_panel(), drive_panel(), speedometer(), crane_info_panel(),
                trailer2_picture()]
    canvas = obj("Controls", (0, 0, 0), [comp("Canvas", referenceResolution=[1280, 720, 0], matchWidthOrHeight=1)],
                 children)
    switch = obj("ControlsSwitch", (0, 0, 0), [comp("Cntrl_OnOff", Controls_Canvass="Controls")])
    panels = obj("CranePanels", (0, 0, 0), [comp("Crane_UI_Handler", Crane_OP_Panel="Controls/CranePanel",
                                                 Crane_Move_Panel="Controls/DrivePanel")])
    return [canvas, switch, panels]
