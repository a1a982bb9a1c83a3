"""The touch-control overlay."""
import math

from play_scene.common import *  # noqa: F401,F403
from play_scene.crane import *  # noqa: F401,F403


# --- The touch-control overlay -------------------------------------------------
# Canvas units on a 1280x720 reference screen, y up; the canvas keeps its
# height (match 1), so wider screens only add room between the edge groups.
BINDING = KEYS["components"][0]["fields"]
PANEL = "#ffffff"            # pictures are white, the controls' tints colour them
BUTTON_UP = "#26303cd0"
BUTTON_DOWN = "#f2b807f0"
TEXT = "#f4f4f4"
# The speed readout: the needle's angle at 0 and at the top of the reported range.
NEEDLE_AT_REST, NEEDLE_AT_TOP, TOP_SPEED_MS = 117.7, -83.3, 29.0


def ui_rect(anchor, pos, size, pivot=None, anchor_max=None, rotation=None):
    pivot = anchor if pivot is None else pivot
    anchor_max = anchor if anchor_max is None else anchor_max
    f = {"anchorMin": [anchor[0], anchor[1], 0], "anchorMax": [anchor_max[0], anchor_max[1], 0],
         "pivot": [pivot[0], pivot[1], 0], "anchoredPosition": [pos[0], pos[1], 0], "sizeDelta": [size[0], size[1], 0]}
    if rotation:
        f["rotation"] = rotation
    return comp("UiRect", **f)


def ui_obj(name, anchor, pos, size, components=(), children=(), pivot=None, anchor_max=None, rotation=None):
    return obj(name, (0, 0, 0), [ui_rect(anchor, pos, size, pivot, anchor_max, rotation)] + list(components), children)


def fill(name, components=(), children=(), rotation=None):
    return ui_obj(name, (0, 0), (0, 0), (0, 0), components, children, pivot=(0.5, 0.5), anchor_max=(1, 1),
                  rotation=rotation)


def text(value, size, color=TEXT, alignment="MiddleCenter"):
    return comp("UiText", text=value, fontSize=size, color=color, alignment=alignment, wrap=False)


def touch_button(name, anchor, pos, size, binding, label=None, arrow=None, enabling=None, font=13):
    """A button holding the key of a binding (and a group's enabling key): a label, an arrow turned by
    `arrow` degrees counter-clockwise (0 points up), or both."""
    fields = {"key": BINDING[binding], "normalColor": BUTTON_UP, "pressedColor": BUTTON_DOWN}
    if enabling:
        fields["enablingKey"] = BINDING[enabling]
    children = []
    if arrow is not None:
        side = min(size) * 0.5
        lift = 7 if label else 0
        children.append(ui_obj("Icon", (0.5, 0.5), (0, lift), (side, side), [
            comp("UiImage", color=TEXT, sprite="arrow", raycastTarget=False)], pivot=(0.5, 0.5), rotation=arrow))
    if label:
        if arrow is not None:
            children.append(ui_obj("Label", (0, 0), (0, 2), (0, 18), [text(label, 11)], pivot=(0.5, 0),
                                   anchor_max=(1, 0)))
        else:
            children.append(fill("Label", [text(label, font)]))
    return ui_obj(name, anchor, pos, size, [comp("UiImage", color=PANEL, sprite="rounded"),
                                            comp("TouchButton", **fields)], children)


def needle_angle(kmh):
    return NEEDLE_AT_REST + (NEEDLE_AT_TOP - NEEDLE_AT_REST) * (kmh / 3.6) / TOP_SPEED_MS


def speedometer():
    """A dial at the top right: ticks every 10 km/h, numbers every 20, the needle and a km/h readout."""
    size = 190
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
    return ui_obj("Speedometer", (1, 1), (-20, -14), (size, size), [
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
    return ui_obj("CraneInfo", (0.5, 1), (0, -90), (330, 112), [
        off(comp("UiImage", color="#0c1014c8", sprite="rounded", raycastTarget=False)), panel],
        marks + elements, pivot=(0.5, 1))


def crane_block():
    """Left edge under the top row: slew, luff, telescope and winch, a row each. Each button shows what
    the crane does: slewing left (anticlockwise from above) is rotationCraneRight's negative turn,
    raising the boom lowers its Euler x (arrowDown), extending runs to the back positions (arrowBack_B)
    and hoisting shortens the hook's travel (hookDown_B)."""
    rows = [("SLEW", ("rotationCraneRight", None, 90, None), ("rotationCraneLeft", None, -90, None)),
            ("LUFF", ("arrowDown", None, 0, None), ("arrowUp", None, 180, None)),
            ("TELE", ("arrowBack_B", "OUT", None, "arrow_AB"), ("arrowForward_A", "IN", None, "arrow_AB")),
            ("WINCH", ("hookDown_B", None, 0, "hook_AB"), ("hookUp_A", None, 180, "hook_AB"))]
    children = []
    for i, (title, first, second) in enumerate(rows):
        y = -i * 72
        children.append(ui_obj(title.title() + "Title", (0, 1), (0, y), (62, 62), [text(title, 13)]))
        for k, (binding, label, arrow, enabling) in enumerate((first, second)):
            name = title.title() + ("A" if k == 0 else "B")
            children.append(touch_button(name, (0, 1), (66 + k * 70, y), (62, 62), binding, label, arrow, enabling))
    return ui_obj("CraneControls", (0, 1), (20, -96), (198, 278), children=children)


def outrigger_block():
    """Bottom centre: each rack and support of the four outriggers, a column of two buttons each."""
    columns = []
    # The racks are the beams (A in, B out), the supports the jacks (A down to the ground, B up).
    for part, (first, second) in (("supports", ("IN", "OUT")), ("supportsLift", ("DOWN", "UP"))):
        for corner in ("FL", "FR", "BL", "BR"):
            columns.append((part, corner, first, second))
    children = [
        ui_obj("RacksTitle", (0, 1), (0, 0), (232, 18), [text("OUTRIGGER BEAMS", 12)]),
        ui_obj("SupportsTitle", (0, 1), (248, 0), (232, 18), [text("OUTRIGGER JACKS", 12)]),
    ]
    for i, (part, corner, first, second) in enumerate(columns):
        x = i * 58 + (16 if i >= 4 else 0)
        prefix = "Rack" if part == "supports" else "Support"
        group = part + corner
        children.append(ui_obj(prefix + corner + "Title", (0, 1), (x, -20), (52, 16), [text(corner, 12)]))
        arrows = (None, None) if part == "supports" else (180, 0)
        labels = (first, second) if part == "supports" else (None, None)
        # The jacks' up button above their down button.
        rows = (-38, -96) if part == "supports" else (-96, -38)
        children.append(touch_button(prefix + corner + "A", (0, 1), (x, rows[0]), (52, 52), group + "_A", labels[0],
                                     arrows[0], group + "_AB", font=12))
        children.append(touch_button(prefix + corner + "B", (0, 1), (x, rows[1]), (52, 52), group + "_B", labels[1],
                                     arrows[1], group + "_AB", font=12))
    return ui_obj("Outriggers", (0.5, 0), (0, 10), (490, 156), [
        comp("UiImage", color="#0c1014a0", sprite="rounded", raycastTarget=False)],
        [ui_obj("Columns", (0.5, 0.5), (0, 0), (474, 148), children=children, pivot=(0.5, 0.5))], pivot=(0.5, 0))


def controls_overlay():
    """The "Controls" canvas with every on-screen control, and the switch that hides it for the level flow."""
    top_row = [("Camera", "cameraCraneA_B", "CAMERA", None), ("Lights", "headlinghts", "LIGHTS", None),
               ("Indicators", "turning", "BLINK", None), ("Horn", "beepSound", "HORN", None),
               ("LiftUp", "uPTruckLift", "LIFT", 0), ("LiftDown", "downTruckLift", "LIFT", 180)]
    children = [ui_obj("CameraDrag", (0, 0), (0, 0), (0, 0), [comp("TouchDragArea", sensitivity=0.1,
                                                                   pinchSensitivity=0.01)],
                       pivot=(0.5, 0.5), anchor_max=(1, 1))]
    for i, (name, binding, label, arrow) in enumerate(top_row):
        children.append(touch_button(name, (0, 1), (20 + i * 84, -16), (76, 62), binding, label, arrow))
    children.append(touch_button("CraneOnOff", (1, 1), (-20, -226), (110, 64), "onOffCrane", "CRANE", font=15))
    # The crane's operating controls, shown while the crane works (Crane_UI_Handler swaps them with the
    # driving controls).
    crane = []
    for i, (name, binding, label) in enumerate([("HookOnOff", "onOffHook", "HOOK"),
                                                ("CargoCapture", "cargoCapture", "CARGO")]):
        crane.append(touch_button(name, (1, 1), (-20, -300 - i * 74), (110, 64), binding, label, font=15))
    # Lit while the hook touches a cargo that can be attached.
    crane.append(ui_obj("HookIcon", (1, 1), (-140, -382), (48, 48), [
        off(comp("UiImage", color="#ff9a1f", sprite="ring", raycastTarget=False))]))
    crane.append(crane_block())
    crane.append(outrigger_block())
    crane_panel = fill("CranePanel", children=crane)
    crane_panel["active"] = False
    children.append(crane_panel)
    drive = []
    # Turned about its centre.
    drive.append(ui_obj("Steering", (0, 0), (130, 126), (220, 220), [
        comp("UiImage", color="#e4e8ec", sprite="wheel"),
        comp("TouchSteeringWheel", axis="Horizontal", fullLockDrag=0.5, maxTurnDegrees=120)], pivot=(0.5, 0.5)))
    pedal = {"normalColor": "#aab2bcf0", "pressedColor": BUTTON_DOWN}
    drive.append(ui_obj("Gas", (1, 0), (-20, 16), (96, 168), [
        comp("UiImage", color=PANEL, sprite="pedal"), comp("TouchPedal", axis="Vertical", value=1, **pedal)],
        [ui_obj("Label", (0, 0), (0, 6), (0, 20), [text("GAS", 13, "#1a1a1a")], pivot=(0.5, 0), anchor_max=(1, 0))]))
    drive.append(ui_obj("Brake", (1, 0), (-128, 16), (96, 128), [
        comp("UiImage", color=PANEL, sprite="pedal"), comp("TouchPedal", axis="Vertical", value=-1, **pedal)],
        [ui_obj("Label", (0, 0), (0, 6), (0, 20), [text("BRAKE", 13, "#1a1a1a")], pivot=(0.5, 0),
                anchor_max=(1, 0))]))
    drive.append(touch_button("HandBrake", (1, 0), (-236, 16), (84, 72), "handBrake", "HAND\nBRAKE", font=13))
    children.append(fill("DrivePanel", children=drive))
    children.append(speedometer())
    children.append(crane_info_panel())
    canvas = obj("Controls", (0, 0, 0), [comp("Canvas", referenceResolution=[1280, 720, 0], matchWidthOrHeight=1)],
                 children)
    switch = obj("ControlsSwitch", (0, 0, 0), [comp("Cntrl_OnOff", Controls_Canvass="Controls")])
    panels = obj("CranePanels", (0, 0, 0), [comp("Crane_UI_Handler", Crane_OP_Panel="Controls/CranePanel",
                                                 Crane_Move_Panel="Controls/DrivePanel")])
    return [canvas, switch, panels]


