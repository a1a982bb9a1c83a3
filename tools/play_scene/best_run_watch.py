"""The watch of a level's best run: a "BEST RUN" banner with a STOP button on a canvas above every other,
shown by BestRunWatch only while a kept run plays back (the player's controls do not act then)."""
from play_scene.common import comp, obj, ui_obj

CANVAS = "BestRunCanvas"
SORT_ORDER = 20  # above the level's canvas (10) and the controls' (0)
BAND = "#0c1014d8"
RED = "#c0392bf0"
INK = "#f4f4f4"
GOLD = "#f2b807"


def label(value, size, color=INK):
    return comp("UiText", text=value, fontSize=size, color=color, alignment="MiddleCenter", wrap=False)


def best_run_watch():
    # Along the bottom edge between the HORN button and the pedals, where play leaves room on a 4:3 screen too
    # (there 385 to 700 units from the left edge).
    stop = ui_obj("Stop", (0.5, 0.5), (100, 0), (110, 70), [
        comp("UiImage", color="#ffffff", sprite="rounded"),
        comp("UiButton", target="BestRunWatch:BestRunWatch", operation="StopWatch", normalColor=RED,
             pressedColor="#9aa3aef0"),
        comp("UiBackKey")], [
        ui_obj("Label", (0, 0), (0, 0), (0, 0), [label("STOP", 28)], pivot=(0.5, 0.5), anchor_max=(1, 1))],
        pivot=(0.5, 0.5))
    title = ui_obj("Title", (0.5, 0.5), (-60, 0), (200, 70), [
        comp("UiImage", color=BAND, sprite="rounded", raycastTarget=False)], [
        ui_obj("Label", (0, 0), (0, 0), (0, 0), [label("BEST RUN", 30, GOLD)], pivot=(0.5, 0.5),
               anchor_max=(1, 1))], pivot=(0.5, 0.5))
    banner = ui_obj("Banner", (0.5, 0), (62, 50), (320, 70), children=[title, stop], pivot=(0.5, 0.5),
                    active=False)
    canvas = obj(CANVAS, (0, 0, 0), [comp("Canvas", referenceResolution=[1280, 720, 0], matchWidthOrHeight=1,
                                          sortOrder=SORT_ORDER)], [banner])
    watch = obj("BestRunWatch", (0, 0, 0), [comp("BestRunWatch", banner=CANVAS + "/Banner")])
    return [canvas, watch]
