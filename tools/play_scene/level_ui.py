"""The level's own interface: the countdown's readout, the coin readout, the PAUSE button and the level's
panels (pause, complete, failed, the video offer) on a canvas of their own drawn above the on-screen
controls, and the level controller tagged "Win". What differs from level to level (the target, the
countdown's start and the instructions) is in levels.py."""
from play_scene.common import *  # noqa: F401,F403
from play_scene.overlay import SCALED_GROUPS

# --- Where things go --------------------------------------------------------------
# Canvas units on the 1280x720 reference screen, y up; like the controls' canvas it keeps its height, so
# it is 960 units wide at 4:3 and 1560 at 19.5:9. The top edge is taken by the controls' top-left buttons,
# the crane's instrument panel (330 units wide, its centre 70 right of the screen's, 12 to 124 units down)
# and the speedometer; so the PAUSE button and, beside it, the countdown over the coin total sit just under
# the instrument panel. At 4:3 that row clears the top-left buttons and the second trailer's picture on
# the left and the speedometer and the COVERS button on the right.
ROW_LEFT = -20               # PAUSE's left edge from the screen's centre
ROW_TOP = -134               # 10 units under the instrument panel
PAUSE_SIZE = 100             # 9 mm on a phone, as every control
HUD_SIZE = (120, PAUSE_SIZE)  # the countdown above the coin total
SORT_ORDER = 10              # drawn above the "Controls" canvas (0)
CANVAS = "LevelCanvas"
HANDLER = "LevelFlow"        # the object tagged "Win"
COMFORT = "TouchComfort"     # the run's touch steering and control size
# The control sizes besides normal; each group's corners grow only as far as they fit (CORNER_LIMITS in
# overlay.py), and SMALL stops where a button would be under 9 mm across.
SMALL_CONTROLS, LARGE_CONTROLS = 0.85, 1.15

INK = "#f4f4f4"
SHADE = "#000000a0"          # behind a panel: dims the game and catches fingers
PANEL_FILL = "#141b23f2"
HUD_FILL = "#0c1014c8"
GOLD = "#f2b807"
GO = "#2f9e44f0"             # the panel's main button
PLAIN = "#34404ef0"
WARN = "#c0392bf0"
PRESSED = "#9aa3aef0"


def centred(name, pos, size, components=(), children=(), rotation=None):
    return ui_obj(name, (0.5, 0.5), pos, size, components, children, pivot=(0.5, 0.5), rotation=rotation)


def fill(name, components=(), children=(), active=True):
    return ui_obj(name, (0, 0), (0, 0), (0, 0), components, children, pivot=(0.5, 0.5), anchor_max=(1, 1),
                  active=active)


def text(value, size, color=INK, alignment="MiddleCenter"):
    return comp("UiText", text=value, fontSize=size, color=color, alignment=alignment, wrap=False)


def picture(color, sprite=None):
    fields = {"color": color, "raycastTarget": False}
    if sprite:
        fields["sprite"] = sprite
    return comp("UiImage", **fields)


def button(name, pos, size, label, operation, color=PLAIN, back_key=False, font=30):
    """A large button that calls one of the level controller's operations; back_key: Escape and the back
    key click it while it is the topmost such button shown."""
    components = [comp("UiImage", color="#ffffff", sprite="rounded"),
                  comp("UiButton", target=HANDLER + ":GameHandler", operation=operation, normalColor=color,
                       pressedColor=PRESSED)]
    if back_key:
        components.append(comp("UiBackKey"))
    return centred(name, pos, size, components, [fill("Label", [text(label, font)])])


def clock_icon(name, pos, side):
    """A clock face: a ring and two hands."""
    return centred(name, pos, (side, side), [picture(INK, "ring")], [
        centred("HandLong", (0, 0), (side * 0.8, side * 0.8), [picture(INK, "needle")], rotation=0),
        centred("HandShort", (0, 0), (side * 0.6, side * 0.6), [picture(INK, "needle")], rotation=-90)])


def coin_icon(name, pos, side):
    """A gold coin: a disc with a darker rim inside."""
    return centred(name, pos, (side, side), [picture(GOLD, "round")], [
        centred("Rim", (0, 0), (side * 0.7, side * 0.7), [picture("#b88a00", "ring")])])


def hud():
    """The PAUSE button, and beside it the countdown above the coin total, under the instrument panel."""
    w, h = HUD_SIZE
    half = w / 2
    line = h / 4  # the two lines' centres from the middle
    readouts = ui_obj("Readouts", (0.5, 1), (ROW_LEFT + PAUSE_SIZE + 10 + half, ROW_TOP), HUD_SIZE, [
        comp("UiImage", color=HUD_FILL, sprite="rounded", raycastTarget=False)], [
        clock_icon("ClockIcon", (-half + 24, line), 28),
        centred("TimerText", (-half + 44 + 34, line), (68, h / 2), [text("", 26, INK, "MiddleLeft")]),
        coin_icon("CoinIcon", (-half + 24, -line), 26),
        centred("Coins", (-half + 44 + 34, -line), (68, h / 2), [text("0", 26, GOLD, "MiddleLeft"),
                                                                 comp("COINcOUNTER")]),
    ], pivot=(0.5, 1))
    pause = ui_obj("Pause", (0.5, 1), (ROW_LEFT, ROW_TOP), (PAUSE_SIZE, PAUSE_SIZE), [
        comp("UiImage", color="#ffffff", sprite="rounded"),
        comp("UiButton", target=HANDLER + ":GameHandler", operation="LevelPaused", normalColor=HUD_FILL,
             pressedColor=PRESSED),
        comp("UiBackKey")], [
        centred("BarL", (-11, 0), (13, 40), [picture(INK, "rounded")]),
        centred("BarR", (11, 0), (13, 40), [picture(INK, "rounded")])], pivot=(0, 1))
    return [readouts, pause]


def panel(name, title, size, children, title_color=INK):
    """A panel in the middle of the screen over a shade that dims the game and takes every finger;
    hidden until the level controller shows it."""
    w, h = size
    box = centred("Box", (0, 0), size, [comp("UiImage", color=PANEL_FILL, sprite="rounded", raycastTarget=False)],
                  [centred("Title", (0, h / 2 - 56), (w - 40, 64), [text(title, 46, title_color)])] + children)
    return fill(name, [comp("UiImage", color=SHADE, raycastTarget=True)], [box], active=False)


def panels():
    wide, tall = 300, 84
    # The touch comfort choices (TouchComfort, for the run) between RESUME and the ways out: the steering
    # and the size of the controls.
    choices = []
    for name, y, label, operation in (("Steering", 30, "STEERING: WHEEL", "NextSteering"),
                                      ("ControlSize", -70, "CONTROLS: NORMAL", "NextControlSize")):
        choice = button(name, (0, y), (400, 80), label, operation, font=26)
        next(c for c in choice["components"] if c["type"] == "UiButton")["fields"]["target"] = \
            COMFORT + ":TouchComfort"
        choices.append(choice)
    pause = panel("PausePanel", "PAUSED", (520, 620), [
        button("Resume", (0, 146), (360, 96), "RESUME", "LevelResume", GO, back_key=True, font=36)] + choices + [
        button("Retry", (-95, -206), (170, tall), "RETRY", "LevelRetry"),
        button("Home", (95, -206), (170, tall), "HOME", "BackHome")])
    complete = panel("CompletePanel", "LEVEL COMPLETE", (600, 480), [
        coin_icon("CoinIcon", (-84, 70), 56),
        centred("CoinsWon", (34, 70), (150, 70), [text("+200", 50, GOLD, "MiddleLeft")]),
        button("Next", (0, -40), (360, 96), "NEXT", "NextLevel", GO, font=36),
        button("Retry", (-95, -170), (170, tall), "RETRY", "LevelRetry"),
        button("Home", (95, -170), (170, tall), "HOME", "BackHome", back_key=True)], GOLD)
    failed = panel("FailedPanel", "LEVEL FAILED", (600, 500), [
        centred("Reason", (0, 110), (520, 40), [text("The time is up.", 28, "#c8d0d8")]),
        button("Video", (0, 10), (420, 96), "WATCH A VIDEO", "VdeoADInstuction", GO, font=32),
        button("Retry", (-95, -150), (170, tall), "RETRY", "LevelRetry"),
        button("Home", (95, -150), (170, tall), "HOME", "BackHome", back_key=True)], "#ff6b5a")
    video = panel("VideoPanel", "A SHORT VIDEO", (620, 440), [
        centred("Offer", (0, 70), (560, 80), [text("Watch a short video\nfor another try at this level.", 27,
                                                   "#c8d0d8")]),
        button("Watch", (0, -40), (wide + 60, 96), "WATCH", "WatchVdeoOnFailed", GO, font=36),
        button("Skip", (0, -150), (wide - 60, tall), "SKIP", "SkipNOAddVideo", WARN, back_key=True)])
    return [pause, complete, failed, video]


def level_ui():
    """The level canvas and the level controller: the object tagged "Win" holding the GameHandler. Each level
    brings its own instruction band and hides it itself, so the controller has none to hide."""
    path = CANVAS + "/"
    canvas = obj(CANVAS, (0, 0, 0), [comp("Canvas", referenceResolution=[1280, 720, 0], matchWidthOrHeight=1,
                                          sortOrder=SORT_ORDER)],
                 hud() + panels())
    handler = obj(HANDLER, (0, 0, 0), [comp("GameHandler", PausePanel=path + "PausePanel",
                                            CompletePanel=path + "CompletePanel", FailedPanel=path + "FailedPanel",
                                            VdeoAdpanel=path + "VideoPanel", instructionpanel=None,
                                            cinstance=path + "Readouts/Coins")], tag="Win")
    # The controls' size scales these groups, each about its corners: the two panels and the crane panel's
    # pages, and the CRANE switch and the second trailer's picture, among the drive panel's top-left buttons.
    scaled = SCALED_GROUPS
    comfort = obj(COMFORT, (0, 0, 0), [comp("TouchComfort", wheel="Controls/DrivePanel/Steering",
                                            steerButtons="Controls/DrivePanel/SteerButtons",
                                            tilt="Controls/DrivePanel/Tilt",
                                            steeringText=path + "PausePanel/Box/Steering/Label",
                                            scaledControls=[p + ":UiCornerScale" for p in scaled],
                                            controlSizeText=path + "PausePanel/Box/ControlSize/Label",
                                            smallScale=SMALL_CONTROLS, largeScale=LARGE_CONTROLS)])
    return [canvas, handler, comfort]
