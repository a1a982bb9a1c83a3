"""The main menu, the level selection and the vehicle selection: each a camera on the yard and a canvas."""
import math

from menu_scenes.ads import NATIVE_AD_UNIT, ad_manager_part
from menu_scenes.common import (arrow_icon, button, coin_pill, comp, dialog, element, fill, image, label,
                                loading_panel, lock_icon, obj, shade, text, top_bar)

LEVELS = 20
# Store pages: settings of the scenes, read by the menus' MoreGames and Rateus.
PUBLISHER_PAGE = "https://play.google.com/store/apps/developer?id=Outrigger+Games"
GAME_PAGE = "https://play.google.com/store/apps/details?id=com.outrigger.cranetruck"

GREEN, GREEN_EDGE = "#3cc34a", "#24862f"
ORANGE, ORANGE_EDGE = "#f29a12", "#b56a00"
BLUE, BLUE_EDGE = "#2f7fe0", "#1c55a3"
RED, RED_EDGE = "#e0463a", "#9c2a21"
PURPLE, PURPLE_EDGE = "#8a56d6", "#5c3599"


def camera(eye, target, fov=50):
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))  # positive looks down
    return obj("Main Camera", eye, [comp("Camera", fieldOfView=fov, nearClipPlane=0.3, farClipPlane=1000)],
               rotation=(round(pitch, 2), round(yaw, 2), 0))


def yard_part():
    return {"part": "menu_parts/yard.json"}


def canvas(children):
    return obj("Canvas", components=[comp("Canvas", referenceResolution=[1280, 720, 0], matchWidthOrHeight=1)],
               children=children)


def back_button(target, operation):
    return button("Back", (0, 1), (20, -16), (120, 60), target, operation, "BACK", BLUE, BLUE_EDGE, font=24,
                  icon=arrow_icon((-34, 0), 26, 90))


# --- The main menu ------------------------------------------------------------------

def main_menu():
    flow = "Flow:MyMenu"
    # Back at the main menu from a level, the first network's interstitial (not yet loaded at launch).
    menu_panel = fill("Menupanel", components=[comp("Adcalling")], children=[
        text("Title", (0.5, 1), (0, -150), (900, 110), "OUTRIGGER", 100, "#ffc928", pivot=(0.5, 0.5),
             outline="#6b3200"),
        element("Ribbon", (0.5, 1), (0, -222), (520, 44), [image("#0c1a2bcc", "rounded")], [
            fill("Text", [label("TRUCK  &  CRANE  SIMULATOR", 24, "#e9f1fb")])], pivot=(0.5, 0.5)),
        button("Play", (0.5, 0), (0, 150), (340, 110), flow, "PlayGame", "PLAY", GREEN, GREEN_EDGE, font=52,
               icon=arrow_icon((-100, 0), 54, -90), pivot=(0.5, 0)),
        button("MoreGames", (0.5, 0), (-300, 40), (250, 74), flow, "MoreGames", "MORE GAMES", BLUE, BLUE_EDGE,
               font=26, pivot=(0.5, 0)),
        button("RateUs", (0.5, 0), (0, 40), (250, 74), flow, "Rateus", "RATE US", ORANGE, ORANGE_EDGE, font=26,
               pivot=(0.5, 0)),
        button("Sponsored", (0.5, 0), (300, 40), (250, 74), flow, "Addbtnpnl", "SPONSORED", PURPLE, PURPLE_EDGE,
               font=26, pivot=(0.5, 0)),
        button("Quit", (0, 1), (20, -16), (120, 60), flow, "QuitGame", "QUIT", RED, RED_EDGE, font=24),
    ])
    # The first opening of the quit question brings an interstitial.
    quit_panel = fill("Quitpanel", components=[comp("MAds")], children=[
        shade(),
        dialog("Dialog", (560, 320), "QUIT GAME?", [
            text("Question", (0.5, 0.5), (0, 20), (500, 50), "Do you really want to leave?", 30, pivot=(0.5, 0.5)),
            button("Yes", (0.5, 0), (-120, 36), (200, 74), flow, "Yes", "YES", RED, RED_EDGE, font=32,
                   pivot=(0.5, 0)),
            button("No", (0.5, 0), (120, 36), (200, 74), flow, "No", "NO", GREEN, GREEN_EDGE, font=32,
                   pivot=(0.5, 0)),
        ], header=RED, header_edge=RED_EDGE),
    ], active=False)
    # The native ad shows inside the frame once one has come; until then the frame says where it goes.
    # Its panel holds the five parts the network fills; the component sits beside it, not inside it.
    native = fill("Native", [image("#f2f5f8", "rounded")], [
        element("Icon", (0, 0.5), (26, 0), (150, 150), [comp("UiRawImage")], pivot=(0, 0.5)),
        element("Choices", (1, 1), (-10, -10), (30, 30), [comp("UiRawImage")], pivot=(1, 1)),
        element("Headline", (0, 1), (200, -36), (400, 60),
                [comp("UiText", fontSize=28, color="#16212e", alignment="MiddleLeft", wrap=True)], pivot=(0, 1)),
        element("Advertiser", (0, 1), (200, -100), (400, 34),
                [comp("UiText", fontSize=22, color="#5b6b7c", alignment="MiddleLeft", wrap=False)], pivot=(0, 1)),
        element("Action", (1, 0), (-26, 26), (220, 68),
                [image("#2a62c9", "rounded"), comp("UiText", fontSize=30, color="#ffffff", alignment="MiddleCenter",
                                                  wrap=False)], pivot=(1, 0)),
        element("Badge", (0, 1), (12, -12), (54, 30), [image("#f7b500", "rounded")], [
            fill("Text", [label("AD", 20, "#1d2733")])], pivot=(0, 1)),
    ])
    place = "Canvas/adpanel/Dialog/AdPlace/"
    native_ad = obj("NativeAd", components=[comp(
        "ZELOIncAdmobNativeAd", testAds=True, idNative=NATIVE_AD_UNIT, adNativePanel=place + "Native",
        adIcon=place + "Native/Icon", adChoices=place + "Native/Choices", adHeadline=place + "Native/Headline",
        adCallToAction=place + "Native/Action", adAdvertiser=place + "Native/Advertiser")])
    ad_panel = fill("adpanel", children=[
        shade(),
        dialog("Dialog", (720, 480), "SPONSORED", [
            element("AdPlace", (0.5, 0.5), (0, 6), (640, 270), [image("#0c1a2b", "rounded")], [
                element("Badge", (0, 1), (12, -12), (54, 30), [image("#f7b500", "rounded")], [
                    fill("Text", [label("AD", 20, "#1d2733")])], pivot=(0, 1)),
                text("Waiting", (0.5, 0.5), (0, 0), (560, 50), "The sponsored offer appears here.", 26, "#a9bed6",
                     pivot=(0.5, 0.5), shadow=False),
                native,
            ]),
            button("Close", (0.5, 0), (0, 26), (240, 70), flow, "NoAdd", "CLOSE", BLUE, BLUE_EDGE, font=30,
                   pivot=(0.5, 0)),
        ], header=PURPLE, header_edge=PURPLE_EDGE),
        # Asks for its ad when the panel first opens.
        native_ad,
    ], active=False)
    coins = coin_pill("CoinCounter", (1, 1), (-20, -18))
    return {"objects": [
        ad_manager_part(),
        yard_part(),
        camera((-2, 5.2, -17), (1.5, 2.6, 2)),
        canvas([top_bar([]), coins, menu_panel, quit_panel, ad_panel]),
        obj("Flow", components=[comp("MyMenu", Menupanel="Canvas/Menupanel", Quitpanel="Canvas/Quitpanel",
                                     adpanel="Canvas/adpanel", Coins="Canvas/CoinCounter/Coins",
                                     moreGamesAddress=PUBLISHER_PAGE, storePageAddress=GAME_PAGE)]),
    ]}


# --- The level selection ------------------------------------------------------------

COLUMNS, ROWS = 5, 4
CELL_W, CELL_H, GAP_X, GAP_Y = 132, 92, 22, 16


def level_button(level):
    """Level 1 is always open; every other level's button starts locked, under its lock."""
    column, row = (level - 1) % COLUMNS, (level - 1) // COLUMNS
    x = (column - (COLUMNS - 1) / 2) * (CELL_W + GAP_X)
    y = ((ROWS - 1) / 2 - row) * (CELL_H + GAP_Y)
    lock = []
    if level > 1:
        # Over the face and its edge: a locked level shows its lock, not its number.
        lock = [element("Lock", (0, 0), (0, -6), (0, 6), [image("#3a434d", "rounded", catches=True)], [
            element("Top", (0, 0), (0, 6), (0, -6), [image("#5d6874", "rounded")], [lock_icon("Icon", 54)],
                    pivot=(0, 0), anchor_max=(1, 1))], pivot=(0, 0), anchor_max=(1, 1))]
    # A white ring round the button once it is the chosen level (ChosenLevelMark on Flow shows it).
    chosen = element("Chosen", (0, 0), (-7, -7), (14, 14), [image("#ffffff", "frame")], pivot=(0, 0),
                     anchor_max=(1, 1), active=False)
    return button("Level%d" % level, (0.5, 0.5), (x, y), (CELL_W, CELL_H), "Flow:Main", "SelectLevel", str(level),
                  ORANGE, ORANGE_EDGE, font=46, argument=level, interactable=level == 1, children=lock + [chosen],
                  pivot=(0.5, 0.5))


def level_selection():
    # Between the top bar and the buttons along the bottom edge, on a 4:3 screen too.
    grid = element("Grid", (0.5, 0.5), (0, 12), (COLUMNS * CELL_W + (COLUMNS - 1) * GAP_X + 50,
                                                 ROWS * CELL_H + (ROWS - 1) * GAP_Y + 50),
                   [image("#0c1a2bb3", "rounded")], [level_button(n) for n in range(1, LEVELS + 1)], pivot=(0.5, 0.5))
    bar = top_bar([
        back_button("Flow:Main", "BackToHome"),
        text("Title", (0.5, 1), (0, -46), (600, 60), "SELECT LEVEL", 44, pivot=(0.5, 0.5)),
    ])
    vehicle_button = button("Vehicle", (0, 0), (24, 22), (210, 80), "Flow:LevelHandler", "BackCarSelections",
                            "VEHICLE", PURPLE, PURPLE_EDGE, font=30)
    next_button = button("Next", (1, 0), (-24, 22), (210, 80), "Flow:Main", "load", "NEXT", GREEN, GREEN_EDGE,
                         font=38, icon=arrow_icon((-64, 0), 36, -90), active=False)
    # Beside NEXT: the chosen level's best run, when one is kept (BestRunChoice on Flow shows it).
    watch_button = button("Watch", (1, 0), (-250, 22), (250, 80), "Flow:BestRunChoice", "Watch", "WATCH", RED,
                          RED_EDGE, font=30, active=False)
    watch_note = element("WatchNote", (1, 0), (-250, 22), (250, 80), [label("", 20, "#ffd0c8")], active=False)
    others = ["Canvas/Grid/Level%d" % n for n in range(2, LEVELS + 1)]
    return {"objects": [
        ad_manager_part(),
        yard_part(),
        camera((9, 7, -14), (0, 2.2, 3)),
        canvas([bar, coin_pill("CoinCounter", (1, 1), (-20, -18)), grid, vehicle_button, next_button, watch_button,
                watch_note, loading_panel("Tip: set the outriggers before you lift.")]),
        obj("Flow", components=[
            comp("Main", loadingPanl="Canvas/Loading", BtnNext="Canvas/Next", LevelButtons=others,
                 LevelImages=[path + "/Lock" for path in others], Coins="Canvas/CoinCounter/Coins",
                 moreGamesAddress=PUBLISHER_PAGE),
            comp("LevelHandler", MainLoading="Canvas/Loading", lockImages=[]),
            comp("ChosenLevelMark", marks=["Canvas/Grid/Level%d/Chosen" % n for n in range(1, LEVELS + 1)],
                 shownWith="Canvas/Next"),
            comp("BestRunChoice", shownWith="Canvas/Next", watchButton="Canvas/Watch",
                 watchCaption="Canvas/Watch/Caption", note="Canvas/WatchNote"),
        ]),
    ]}


# --- The vehicle selection ----------------------------------------------------------

def vehicle_card(name, anchor_x, title, lines, number, face, edge):
    return element(name, (anchor_x, 0), (0, 118), (340, 170), [image("#0c1a2bd0", "rounded")], [
        text("Name", (0.5, 1), (0, -30), (300, 44), title, 32, pivot=(0.5, 0.5)),
        text("Details", (0.5, 1), (0, -66), (320, 30), lines, 19, "#a9bed6", pivot=(0.5, 0.5), shadow=False),
        button("Select", (0.5, 0), (0, 16), (220, 60), "Flow:Main", "CharacterSelectFunction", "SELECT", face, edge,
               font=28, argument=number, pivot=(0.5, 0)),
    ], pivot=(0.5, 0))


def car_selection():
    bar = top_bar([
        back_button("Flow:Main", "BackToHome"),
        text("Title", (0.5, 1), (0, -46), (600, 60), "CHOOSE VEHICLE", 44, pivot=(0.5, 0.5)),
    ])
    start = button("Start", (0.5, 0), (0, 22), (260, 84), "Flow:Main", "load", "START", GREEN, GREEN_EDGE, font=40,
                   icon=arrow_icon((-76, 0), 36, -90), pivot=(0.5, 0))
    return {"objects": [
        ad_manager_part(),
        yard_part(),
        # Looking down past the vehicles, so that they stand above the cards.
        camera((0.5, 4.6, -16.5), (0.5, -0.6, 2), fov=54),
        canvas([bar, coin_pill("CoinCounter", (1, 1), (-20, -18)),
                vehicle_card("TruckCard", 0.27, "HEAVY TRUCK", "3 axles  -  couples the trailer", 1, BLUE, BLUE_EDGE),
                vehicle_card("CraneCard", 0.73, "MOBILE CRANE", "4 axles  -  lifts the cargo", 2, ORANGE,
                             ORANGE_EDGE),
                start, loading_panel("Tip: bring the boom home and stow the hook before you drive.")]),
        # Opening the vehicle choice brings the second network's video.
        obj("VehicleAd", components=[comp("MAdsU")]),
        obj("Flow", components=[comp("Main", loadingPanl="Canvas/Loading", BtnNext="Canvas/Start", LevelButtons=[],
                                     LevelImages=[], Coins="Canvas/CoinCounter/Coins",
                                     moreGamesAddress=PUBLISHER_PAGE)]),
    ]}


def menu_scenes():
    return {"MyMenu": main_menu(), "LevelSelection": level_selection(), "CarSelection": car_selection()}
