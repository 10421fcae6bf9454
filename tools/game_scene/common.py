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


def box(name, lo, hi, layer, friction, restitution, trigger=False, components=None):
    """A static box between two corners (world units)."""
    centre = [r4((a + b) / 2) for a, b in zip(lo, hi)]
    size = [r4(b - a) for a, b in zip(lo, hi)]
    collider = {"type": "BoxCollider", "size": size}
    if trigger:
        collider["isTrigger"] = True
    else:
        collider["friction"] = friction
        collider["restitution"] = restitution
    return node(name, position=centre, layer=layer, components=[collider] + (components or []))



def r4(v):
    return round(v, 4)


# Interface helpers (1080 x 1920 portrait reference)
FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
WHITE, DARK, ACCENT = [1, 1, 1, 1], [0.08, 0.1, 0.16, 0.92], [0.95, 0.55, 0.15, 1]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def panel(name, r, color=DARK, children=None, active=True, extra=None, sprite=None):
    image = {"type": "Image", "color": color}
    if sprite:
        image["sprite"] = sprite
    return node(name, rect=r, components=[image] + (extra or []), children=children, active=active)


def text(name, r, value="", size=48, align="MiddleCenter", color=WHITE, extra=None, children=None, active=True):
    return node(name, rect=r, active=active, children=children,
                components=[{"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
                             "raycastTarget": False}] + (extra or []))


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


def button(name, r, label, on_click=None, color=ACCENT, label_size=56):
    btn = {"type": "Button"}
    if on_click:
        btn["onClick"] = calls(*on_click)
    return panel(name, r, color, extra=[btn], children=[text("Text", FULL, label, label_size)])


def toggle(name, r, label, is_on=True, on_change=None):
    tg = {"type": "Toggle", "isOn": is_on, "graphic": f"{{path}}/Background/Checkmark"}
    if on_change:
        tg["onValueChanged"] = calls(on_change)
    background = panel("Background", rect((-r["sizeDelta"][0] / 2 + 50, 0), (80, 80)), [0.9, 0.9, 0.9, 1],
                       children=[panel("Checkmark", rect((0, 0), (56, 56)), ACCENT)])
    return node(name, rect=r, components=[tg],
                children=[background, text("Label", rect((50, 0), (r["sizeDelta"][0] - 120, 80)), label, 44, "MiddleLeft")])


def screen(name, children, color=None):
    comps = [{"type": "Image", "color": color}] if color else []
    return node(name, rect=FULL, components=comps, children=children)


def back_button(target="MainMenu"):
    return button("BackBtn", rect((110, 110), (160, 160), (0, 0)), "<", [("switchScreen", target)])


