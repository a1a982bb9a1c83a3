"""Objects, components and user-interface elements of the menu scenes."""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent


def obj(name, position=(0, 0, 0), components=(), children=(), rotation=None, active=True):
    o = {"name": name}
    if any(position):
        o["position"] = list(position)
    if rotation:
        o["rotation"] = list(rotation)
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def mesh(shape, size, color, offset=(0, 0, 0), **material):
    f = {"shape": shape, "size": list(size), "color": color}
    if any(offset):
        f["offset"] = list(offset)
    if shape in ("cylinder", "sphere"):
        f["smooth"] = True
    f.update(material)
    return comp("MeshRenderer", **f)


def shape(name, position, kind, size, color, rotation=None, children=(), **material):
    """A mesh that only shows: these scenes hold nothing that drives or collides."""
    return obj(name, position, [mesh(kind, size, color, **material)], children, rotation)


# --- User interface -------------------------------------------------------------
# Canvas units on a 1280x720 reference screen, y up. The canvases keep their
# height (match 1): a 4:3 screen is 960 units wide, a 19.5:9 phone 1560, so
# everything that must be seen fits in the middle 960 and the bars reach the edges.
WHITE = "#ffffff"
TEXT = "#ffffff"
SHADOW = "#00000059"


def rect(anchor, pos, size, pivot=None, anchor_max=None):
    pivot = anchor if pivot is None else pivot
    anchor_max = anchor if anchor_max is None else anchor_max
    return comp("UiRect", anchorMin=[anchor[0], anchor[1], 0], anchorMax=[anchor_max[0], anchor_max[1], 0],
                pivot=[pivot[0], pivot[1], 0], anchoredPosition=[pos[0], pos[1], 0], sizeDelta=[size[0], size[1], 0])


def element(name, anchor, pos, size, components=(), children=(), pivot=None, anchor_max=None, active=True):
    return obj(name, (0, 0, 0), [rect(anchor, pos, size, pivot, anchor_max)] + list(components), children,
               active=active)


def fill(name, components=(), children=(), inset=0, active=True):
    """An element covering its parent, `inset` units in from each edge."""
    return element(name, (0, 0), (inset, inset), (-2 * inset, -2 * inset), components, children, pivot=(0, 0),
                   anchor_max=(1, 1), active=active)


def image(color, sprite=None, catches=False):
    fields = {"color": color, "raycastTarget": catches}
    if sprite:
        fields["sprite"] = sprite
    return comp("UiImage", **fields)


def label(value, size, color=TEXT, alignment="MiddleCenter"):
    return comp("UiText", text=value, fontSize=size, color=color, alignment=alignment, wrap=False)


def text(name, anchor, pos, size, value, font, color=TEXT, alignment="MiddleCenter", pivot=None, shadow=True,
         outline=None):
    """A text with a soft drop shadow under it, as menu titles have; `outline` rings it in that colour."""
    children = []
    if outline:
        width = max(2, round(font / 24))
        for i, (dx, dy) in enumerate([(-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, -1), (-1, 1), (1, 1)]):
            children.append(element("Outline%d" % (i + 1), (0, 0), (dx * width, dy * width - 2), (0, 0),
                                    [label(value, font, outline, alignment)], pivot=(0, 0), anchor_max=(1, 1)))
    if shadow:
        children.append(element("Shadow", (0, 0), (2, -3), (0, 0), [label(value, font, SHADOW, alignment)],
                                pivot=(0, 0), anchor_max=(1, 1)))
    children.append(fill("Text", [label(value, font, color, alignment)]))
    return element(name, anchor, pos, size, children=children, pivot=pivot)


def button(name, anchor, pos, size, target, operation, caption, face, edge, font=30, argument=None, icon=None,
           interactable=True, children=(), pivot=None, caption_color=TEXT, active=True):
    """A raised, rounded button: its darker edge shows under the face, the caption on it. A click calls
    `operation` of `target` (with `argument` for an operation that takes a number)."""
    fields = {"target": target, "operation": operation, "normalColor": WHITE, "pressedColor": "#c8c8c8"}
    if argument is not None:
        fields["argument"] = argument
    if not interactable:
        fields["interactable"] = False
    parts = [element("Edge", (0, 0), (0, -6), (0, 0), [image(edge, "rounded")], pivot=(0, 0), anchor_max=(1, 1)),
             fill("Face", [image(face, "rounded")]),
             element("Shine", (0, 1), (8, -6), (-16, size[1] * 0.32), [image("#ffffff26", "rounded")],
                     pivot=(0, 1), anchor_max=(1, 1))]
    if icon is not None:
        parts.append(icon)
    if caption:
        shift = 22 if icon is not None else 0
        parts.append(element("Caption", (0, 0), (shift, 0), (-shift, 0), [label(caption, font, caption_color)],
                             pivot=(0, 0), anchor_max=(1, 1)))
    # The button's own picture takes the finger; what is drawn on it lets it through.
    return element(name, anchor, pos, size, [image("#ffffff00", catches=True), comp("UiButton", **fields)],
                   list(parts) + list(children), pivot=pivot, active=active)


def arrow_icon(pos, side, degrees, color=TEXT):
    """The engine's arrow sprite points up; `degrees` turns it counter-clockwise."""
    icon = element("Icon", (0.5, 0.5), pos, (side, side), [image(color, "arrow")], pivot=(0.5, 0.5))
    icon["components"][0]["fields"]["rotation"] = degrees
    return icon


def coin_icon(name, anchor, pos, side, pivot=None):
    """A gold coin: a disc, its rim and a star-like mark in the middle."""
    return element(name, anchor, pos, (side, side), [image("#f7b500", "round")], [
        fill("Rim", [image("#c98200", "ring")]),
        fill("Face", [image("#ffd84a", "round")], inset=side * 0.16),
        fill("Mark", [label("$", side * 0.5, "#b87400")]),
    ], pivot=pivot)


def coin_pill(name, anchor, pos, coins_text_name="Coins"):
    """The coin total in a dark pill with the coin icon at its left end; the text is what shows the total."""
    return element(name, anchor, pos, (210, 56), [image("#0c1a2bd9", "rounded")], [
        coin_icon("CoinIcon", (0, 0.5), (6, 0), 48, pivot=(0, 0.5)),
        element(coins_text_name, (0, 0), (62, 0), (-76, 0), [label("0", 30, "#ffe27a", "MiddleRight")],
                pivot=(0, 0), anchor_max=(1, 1)),
    ], pivot=anchor)


def lock_icon(name, side, color="#e8edf2"):
    """A padlock: the shackle (a ring whose lower half the body covers), the body and its keyhole."""
    body_h = side * 0.58
    return element(name, (0.5, 0.5), (0, -side * 0.12), (side, side), children=[
        element("Shackle", (0.5, 1), (0, 0), (side * 0.62, side * 0.7), [image(color, "ring")], pivot=(0.5, 1)),
        element("Body", (0.5, 0), (0, 0), (side * 0.84, body_h), [image(color, "rounded")], pivot=(0.5, 0)),
        element("Keyhole", (0.5, 0), (0, body_h * 0.38), (side * 0.16, side * 0.16), [image("#3b4654", "round")],
                pivot=(0.5, 0.5)),
    ], pivot=(0.5, 0.5))


def shade(name="Shade", color="#050c16b3"):
    """Dims everything under a panel and takes the fingers meant for it."""
    return fill(name, [image(color, catches=True)])


def dialog(name, size, title, children, header="#f29a12", header_edge="#b86b00"):
    """A rounded panel with a coloured header strip holding the title."""
    w, h = size
    return element(name, (0.5, 0.5), (0, 0), size, [image("#18293dff", "rounded", catches=True)], [
        element("Frame", (0, 0), (0, 0), (0, 0), [image("#2c4563", "rounded")], pivot=(0, 0), anchor_max=(1, 1)),
        fill("Inner", [image("#1b2e45", "rounded")], inset=6),
        element("HeaderEdge", (0, 1), (0, -6), (0, 76), [image(header_edge, "rounded")], pivot=(0, 1),
                anchor_max=(1, 1)),
        element("Header", (0, 1), (0, 0), (0, 76), [image(header, "rounded")], pivot=(0, 1), anchor_max=(1, 1)),
        text("Title", (0.5, 1), (0, -38), (w - 40, 60), title, 38, pivot=(0.5, 0.5)),
    ] + list(children), pivot=(0.5, 0.5))


def loading_panel(tip):
    """Shown by the flow's `load`: the bar fills over the second before the play scene starts."""
    return fill("Loading", [image("#07111eff", catches=True)], [
        text("Title", (0.5, 0.5), (0, 190), (900, 110), "OUTRIGGER", 88, "#ffc928", pivot=(0.5, 0.5),
             outline="#6b3200"),
        text("Label", (0.5, 0.5), (0, 70), (600, 70), "LOADING...", 44, pivot=(0.5, 0.5)),
        element("Bar", (0.5, 0.5), (0, 0), (640, 38), [image("#0d1b2b", "rounded")], [
            fill("Track", [image("#21364f", "rounded")], [
                # The loading bar stretches it from the track's left edge as the second passes.
                element("Fill", (0, 0), (0, 0), (0, 0), [image("#3fd15a", "rounded"), comp("LoadingBar", seconds=1)],
                        pivot=(0, 0.5), anchor_max=(0, 1)),
            ], inset=4),
        ], pivot=(0.5, 0.5)),
        text("Tip", (0.5, 0.5), (0, -70), (900, 40), tip, 24, "#a9bed6", pivot=(0.5, 0.5), shadow=False),
    ], active=False)


def top_bar(children):
    """A dark strip along the top edge, as wide as the screen."""
    return element("TopBar", (0, 1), (0, 0), (0, 92), [image("#0a1626cc")], list(children), pivot=(0.5, 1),
                   anchor_max=(1, 1))
