"""Object and interface helpers shared by the scene builders."""

def node(name, children=None, components=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box(name, lo, hi, layer, friction, restitution, trigger=False, components=None, rolling_friction=0.0):
    """A static box between two corners (world units)."""
    centre = [r4((a + b) / 2) for a, b in zip(lo, hi)]
    size = [r4(b - a) for a, b in zip(lo, hi)]
    collider = {"type": "BoxCollider", "size": size}
    if trigger:
        collider["isTrigger"] = True
    else:
        collider["friction"] = friction
        collider["restitution"] = restitution
        if rolling_friction:
            collider["rollingFriction"] = rolling_friction
    return node(name, position=centre, layer=layer, components=[collider] + (components or []))



def r4(v):
    return round(v, 4)


# [SECTION] Palette (rgba 0..1). Panels are dark navy over the blue menu background; the main action
# of a screen is orange, the others blue, risky ones red; numbers and highlights are gold.
WHITE = [1, 1, 1, 1]
DARK = [0.07, 0.09, 0.18, 0.92]
ACCENT = [0.98, 0.56, 0.16, 1]
BLUE = [0.24, 0.47, 0.92, 1]
GREEN = [0.16, 0.68, 0.45, 1]
RED = [0.86, 0.29, 0.31, 1]
SLATE = [0.3, 0.35, 0.5, 1]
GOLD = [1, 0.83, 0.32, 1]
MUTED = [0.7, 0.76, 0.9, 1]
INK = [0.1, 0.12, 0.2, 1]
CLEAR = [0, 0, 0, 0]
MENU_TINT = [0.27, 0.35, 0.68, 1]
PLAYER_COLOURS = [ACCENT, BLUE, GREEN, [0.62, 0.4, 0.9, 1]]


# [SECTION] Interface helpers (1080 x 1920 portrait reference; y up, anchors as fractions of the parent)
FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(sprite=None, color=WHITE, sliced=False, raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    return c


def panel(name, r, color=DARK, children=None, active=True, extra=None, sprite=None, rounded=False, raycast=True):
    """An image: a plain rectangle of `color`, a sprite, or (rounded) the stretchable panel."""
    if rounded:
        comp = image(sprite or "UI/panel", color, sliced=True, raycast=raycast)
    else:
        comp = image(sprite, color, raycast=raycast)
    return node(name, rect=r, components=[comp] + (extra or []), children=children, active=active)


def card(name, r, color=DARK, children=None, active=True, extra=None):
    """A rounded panel that groups the contents of a screen."""
    return panel(name, r, color, children, active, extra, rounded=True)


def icon(name, r, sprite, color=WHITE, extra=None, active=True):
    return node(name, rect=r, active=active, components=[image(sprite, color, raycast=False)] + (extra or []))


def text(name, r, value="", size=48, align="MiddleCenter", color=WHITE, extra=None, children=None, active=True):
    return node(name, rect=r, active=active, children=children,
                components=[{"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
                             "raycastTarget": False}] + (extra or []))


def fitted_text(name, r, value, size, color=WHITE, align="MiddleCenter"):
    """A one-line label that shrinks to fit its box (its box is one line high)."""
    return text(name, r, value, size, align, color,
                extra=None) | {"components": [{"type": "Text", "text": value, "fontSize": size, "alignment": align,
                                                "color": color, "raycastTarget": False, "bestFit": True,
                                                "minFontSize": max(20, int(size * 0.6)), "maxFontSize": size}]}


def calls(*bindings):
    """Button bindings on the controller: (method, arg) or method."""
    out = []
    for b in bindings:
        method, arg = (b, None) if isinstance(b, str) else b
        entry = {"target": "ball", "script": "mainScript", "method": method}
        if arg is not None:
            entry["arg"] = arg
        out.append(entry)
    return out


def on_script(target, script, method, arg=None):
    """A binding on a script other than the controller."""
    b = {"target": target, "script": script, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, r, label, on_click=None, color=ACCENT, label_size=56, icon_sprite=None, sprite="UI/button",
           children=None, extra=None, active=True, label_color=WHITE, raw_bindings=None):
    """A stretchable rounded button. Its components are [Image, Button, ...]; its label is the child
    "Text" (after the icon "Icon", when there is one). `on_click` names controller methods (see
    calls); `raw_bindings` are bindings on other scripts, run after them."""
    btn = {"type": "Button", "targetGraphic": "{path}"}
    bindings = (calls(*on_click) if on_click else []) + (raw_bindings or [])
    if bindings:
        btn["onClick"] = bindings
    w, h = r["sizeDelta"]
    kids = []
    if icon_sprite:
        s = min(h * 0.56, 96)
        if label:
            # The icon on the left; the label centred in what is left, shrunk to one line if it must be.
            icon_x = -w / 2 + h * 0.3 + s / 2
            left, right = icon_x + s / 2 + 12, w / 2 - 24
            kids.append(icon("Icon", rect((icon_x, 0), (s, s)), icon_sprite))
            kids.append(fitted_text("Text", rect(((left + right) / 2, 0), (right - left, label_size * 1.3)), label,
                                    label_size, label_color))
        else:
            kids.append(icon("Icon", rect((0, 0), (s, s)), icon_sprite))
    elif label is not None:
        kids.append(fitted_text("Text", rect((0, 0), (w - 40, label_size * 1.3)), label, label_size, label_color))
    comps = [image(sprite, color, sliced=sprite in ("UI/button", "UI/panel")), btn] + (extra or [])
    return node(name, rect=r, components=comps, children=kids + (children or []), active=active)


def round_button(name, r, icon_sprite, on_click=None, color=SLATE, extra=None, raw_bindings=None, icon_scale=0.55):
    """A circular icon button."""
    w = r["sizeDelta"][0]
    btn = {"type": "Button", "targetGraphic": "{path}"}
    bindings = (calls(*on_click) if on_click else []) + (raw_bindings or [])
    if bindings:
        btn["onClick"] = bindings
    return node(name, rect=r, components=[image("UI/circle", color), btn] + (extra or []),
                children=[icon("Icon", rect((0, 2), (w * icon_scale, w * icon_scale)), icon_sprite)])


def switch_parts(r, row=True):
    """The on/off look of a toggle: "Background" (off) holds "Checkmark" (on)."""
    w = r["sizeDelta"][0]
    at = (w / 2 - 110, 0) if row else (0, 0)
    return panel("Background", rect(at, (168, 84)), WHITE, sprite="UI/switchOff", raycast=False, children=[
        panel("Checkmark", FULL, WHITE, sprite="UI/switchOn", raycast=False)])


def toggle(name, r, label, is_on=True, on_change=None, icon_sprite=None, extra=None, bindings=None,
           color=(1, 1, 1, 0.06)):
    """A settings row: icon, label and an on/off switch. The whole row takes the tap."""
    tg = {"type": "Toggle", "isOn": is_on, "graphic": "{path}/Background/Checkmark"}
    if on_change or bindings:
        tg["onValueChanged"] = (calls(on_change) if on_change else []) + (bindings or [])
    w, h = r["sizeDelta"]
    kids = []
    x = -w / 2 + 30
    if icon_sprite:
        kids.append(icon("Icon", rect((x + 36, 0), (72, 72)), icon_sprite, MUTED))
        x += 96
    kids.append(switch_parts(r))
    kids.append(fitted_text("Label", rect((x, 0), (w - (x + w / 2) - 210, 58), (0.5, 0.5), (0, 0.5)), label, 44,
                            align="MiddleLeft"))
    return node(name, rect=r, components=[image("UI/button", list(color), sliced=True), tg] + (extra or []),
                children=kids)


def anim(x=False, y=False, scale=False, alpha=False, game_name=False, banner=False):
    """The transition components of an element: uiAnimator, and the CanvasGroup it fades."""
    a = {"type": "uiAnimator"}
    for key, flag in (("animX", x), ("animY", y), ("animScaleX", scale), ("animScaleY", scale), ("animAlpha", alpha),
                      ("isGameName", game_name), ("affectedByBannerAd", banner)):
        if flag:
            a[key] = True
    return [a, {"type": "CanvasGroup"}] if alpha else [a]


def screen(name, children, color=None):
    comps = [{"type": "Image", "color": color}] if color else []
    return node(name, rect=FULL, components=comps, children=children)


def heading(label, top=300, size=84, name="Title"):
    """A screen's title: its bottom edge `top` units below the top of the screen. It slides up and
    out with the transitions (anchored at the top edge)."""
    return node(name, rect=rect((0, -top), (1000, 140), (0.5, 1), (0.5, 0)), components=anim(y=True), children=[
        text("Text", rect((0, 14), (1000, 120)), label, size),
        panel("Underline", rect((0, -6), (150, 10), (0.5, 0)), GOLD, sprite="UI/button", rounded=True, raycast=False),
    ])


def back_button(on_click=("backButtonFunctions",)):
    """The round back button in the bottom-left corner: it slides out to the left."""
    return round_button("BackBtn", rect((190, 50), (150, 150), (0, 0), (1, 0)), "UI/back",
                        ["playButtonClickSound", *on_click], SLATE, extra=anim(x=True))
