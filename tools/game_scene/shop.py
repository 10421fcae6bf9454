"""The shop and the ball carousel: the 3D turntable of the ball-select screen, the shop panel with its
ball and trail rows, the alley themes, the coin flies, the trail templates and the controller's
ball-skin references."""

import math

from game_scene.common import FULL, WHITE, ACCENT, node, rect, text, r4

UI_LAYER = 5  # drawn by cameraUI only
SHOP = "Canvas/Shop"
GOLD = [1, 0.85, 0.2, 1]
CARD = [0.12, 0.14, 0.24, 0.97]
INK = [0.07, 0.08, 0.14, 1]
# The shop's bottom buttons stand clear of the advert banner, a 170-unit strip along the bottom edge
# that stays up over every screen once it has loaded.
BOTTOM_ROW_Y = 250

# [SECTION] Balls: 16 skins ("BallTextures/<i>"); skin 0 is everyone's from the start.
# (name, price in coins or None for free, offers a rewarded advert)
BALLS = [
    ("OCEAN PEARL", None, False), ("RUBY", 250, False), ("DUSK", 300, False), ("VIOLET GLITTER", 400, True),
    ("STARS & STRIPES", 500, False), ("BUBBLEGUM", 600, False), ("EMERALD", 750, True), ("IVORY", 800, False),
    ("GALAXY", 1000, False), ("TIGER", 1200, True), ("CAMO", 1400, False), ("CHECKERED", 1600, False),
    ("INFERNO", 1800, True), ("RAINBOW", 2000, False), ("HONEYCOMB", 2500, False), ("GLACIER", 3000, True),
]
BALL_BLURBS = [
    "Deep blue resin with a sea-foam sheen. Everyone starts with one.",
    "Blood-red marble with pale veins.",
    "Sunset orange meets midnight purple.",
    "Purple night sky, full of glitter.",
    "Stars on top, stripes below.",
    "Pink, with more polka dots than you can count.",
    "Green stone laced with gold.",
    "Polished ivory with a pastel shimmer.",
    "A spiral of stars and nebulae.",
    "Orange and black, and ready to pounce.",
    "Hard to spot on any lane.",
    "The chequered flag, rolled up.",
    "Black, with flames licking up the sides.",
    "Every colour at once.",
    "Golden honeycomb cells.",
    "Pale blue ice with frozen veins.",
]

# [SECTION] Trails: template index = card order. (template, name, trail number or None, price or None,
# rewarded advert, colour of the card's streak)
TRAILS = [
    ("TrailNone", "NO TRAIL", None, None, False, [1, 1, 1, 0.15]),
    ("TrailComet", "COMET", "3", None, False, [0.6, 0.85, 1, 1]),
    ("TrailFlame", "FLAME", "2", 400, True, [1, 0.5, 0.1, 1]),
    ("TrailFrost", "FROST", "6", None, False, [0.75, 0.95, 1, 1]),
    ("TrailToxic", "TOXIC", "5", 600, True, [0.45, 1, 0.3, 1]),
    ("TrailNeon", "NEON", "10", None, False, [1, 0.25, 0.85, 1]),
    ("TrailStardust", "STARDUST", "8", 900, True, [1, 0.85, 0.35, 1]),
    ("TrailSmoke", "SMOKE", "12", None, False, [0.7, 0.7, 0.75, 1]),
    ("TrailPlasma", "PLASMA", "11", 1200, True, [0.35, 0.6, 1, 1]),
    ("TrailGold", "GOLD RUSH", "14", 1500, True, [1, 0.78, 0.2, 1]),
    ("TrailLove", "LOVE", "1", 300, False, [1, 0.45, 0.65, 1]),
]

# [SECTION] Alley themes: (name, lane tint, room tint, sky, key light colour, strength, sky fill)
THEMES = [
    ("CLASSIC", [1, 1, 1, 1], [1, 1, 1, 1], [0.04, 0.035, 0.04], [1.0, 0.95, 0.88], 1.7, [0.42, 0.44, 0.50]),
    ("NEON NIGHT", [0.78, 0.62, 1.0, 1], [0.55, 0.38, 0.95, 1], [0.03, 0.01, 0.08], [0.72, 0.82, 1.0], 1.5,
     [0.36, 0.26, 0.62]),
    ("SUNSET", [1.0, 0.84, 0.68, 1], [1.0, 0.68, 0.48, 1], [0.12, 0.04, 0.02], [1.0, 0.74, 0.5], 1.8,
     [0.52, 0.36, 0.3]),
    ("ARCTIC", [0.86, 0.96, 1.06, 1], [0.74, 0.9, 1.0, 1], [0.02, 0.06, 0.1], [0.86, 0.95, 1.0], 1.6,
     [0.4, 0.5, 0.62]),
]


# [SECTION] Small interface helpers

def on(target, script, method, arg=None):
    b = {"target": target, "script": script, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def ctrl(method, arg=None):
    return on("ball", "mainScript", method, arg)


def image(name, r, sprite=None, color=WHITE, raycast=False, children=None, active=True, extra=None):
    img = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        img["sprite"] = sprite
    comps = [img] + (extra or [])
    return node(name, rect=r, components=comps, children=children, active=active)


def pressable(name, r, clicks, sprite="Shop/pill", color=ACCENT, label=None, size=44, children=None, active=True,
              label_offset=0):
    """A button: its label (when given) is its first child, as the select buttons' marking expects."""
    kids = [text("Text", rect((label_offset, 0), (r["sizeDelta"][0] - 40, r["sizeDelta"][1])), label, size)] if label else []
    img = {"type": "Image", "color": color}
    if sprite:
        img["sprite"] = sprite
    return node(name, rect=r, active=active, components=[img, {"type": "Button", "onClick": clicks}],
                children=kids + (children or []))


def coin_amount(name, r, amount, size=44):
    w, h = r["sizeDelta"]
    return node(name, rect=r, children=[
        image("Coin", rect((-w / 2 + h / 2, 0), (h * 0.8, h * 0.8)), "UI/coin"),
        text("Text", rect((h / 2, 0), (w - h, h)), str(amount), size, "MiddleLeft", GOLD),
    ])


# [SECTION] The paged rows

CARD_W, CARD_H, CARD_SPACING = 640, 900, 480
REST = 0.72  # the cards' size away from the focus, as the swipe list settles them


def row(path, y, cards, height=CARD_H):
    """A paged row of cards at `path`: a drag anywhere on it moves the cards, the bar and dots follow."""
    name = path.rsplit("/", 1)[1]
    n = len(cards)
    for i, c in enumerate(cards):
        c["rect"]["anchoredPosition"] = [i * CARD_SPACING, 0]
        c["scale"] = [REST, REST, 1]
    dots = [image(f"Dot{i}", rect(((i - (n - 1) / 2) * 34, 0), (20, 20)), "FX/softDot", [1, 1, 1, 0.35]) for i in range(n)]
    return node(name, rect=rect((0, y), (1080, height + 120)), children=[
        node("Viewport", rect=rect((0, 40), (1080, height)), components=[
            {"type": "Image", "color": [0, 0, 0, 0]},
            {"type": "ScrollRow", "content": f"{path}/Viewport/Content", "scrollbar": f"{path}/Scrollbar",
             "itemSpacing": CARD_SPACING},
        ], children=[
            node("Content", rect=rect((0, 0), (CARD_W, height)), components=[
                {"type": "swipe_menu", "scrollbar": f"{path}/Scrollbar",
                 "img": [f"{path}/Dots/Dot{i}" for i in range(n)],
                 "highlightColor": [1, 0.8, 0.25, 1], "defaultColor": [1, 1, 1, 0.35]},
            ], children=cards),
        ]),
        node("Dots", rect=rect((0, 40 - height * REST / 2 - 45), (1080, 30)), children=dots),
        node("Scrollbar", rect=rect((0, 40 - height * REST / 2 - 85), (600, 10)), components=[
            {"type": "Image", "color": [1, 1, 1, 0.12]},
            {"type": "Scrollbar", "size": r4(1 / n), "handleRect": f"{path}/Scrollbar/Handle"},
        ], children=[image("Handle", FULL, None, [1, 1, 1, 0.45])]),
    ])


def card_frame(name, children):
    return node(name, rect=rect((0, 0), (CARD_W, CARD_H)), children=[
        image("Card", FULL, "Shop/card"),
        image("Glow", rect((0, 170), (600, 600)), "Shop/glow", [1, 1, 1, 0.18]),
    ] + children)


def locked_group(name, price, on_buy, on_advert):
    """The locked state of a card: a lock, a price button and, where offered, an advert button."""
    kids = [image("Lock", rect((-240, 370), (100, 100)), "Shop/lock", [1, 1, 1, 0.9])]
    if price is not None and on_advert is not None:
        kids.append(pressable("PriceBtn", rect((-105, -340), (230, 112)), [on_buy], "Shop/pillShort", [0.96, 0.72, 0.18, 1],
                              children=[coin_amount("Price", rect((0, 0), (210, 76)), price, 50)]))
        kids.append(pressable("AdBtn", rect((140, -340), (170, 112)), [on_advert], "Shop/pillTiny", [0.3, 0.75, 0.45, 1],
                              children=[image("Icon", rect((0, 0), (88, 88)), "Shop/video")]))
    elif price is not None:
        kids.append(pressable("PriceBtn", rect((0, -340), (360, 112)), [on_buy], "Shop/pill", [0.96, 0.72, 0.18, 1],
                              children=[coin_amount("Price", rect((0, 0), (240, 76)), price, 54)]))
    return node(name, rect=FULL, children=kids)


def ball_card(i):
    name, price, advert = BALLS[i]
    path = f"{SHOP}/Balls/Row/Viewport/Content/Ball{i}"
    free = price is None
    kids = [
        image("Icon", rect((0, 160), (460, 460)), f"Shop/ball{i}"),
        text("Name", rect((0, -150), (600, 90)), name, 62),
        pressable("InfoBtn", rect((-70, -70), (110, 110), (1, 1)), [ctrl("setBallForshop", i), on(SHOP, "shopmanager", "Onclickno", i)],
                  sprite="Shop/round", color=[0.35, 0.42, 0.7, 1], label="i", size=60),
        pressable("SelectBtn", rect((0, -340), (360, 112)), [ctrl("setBallForPlayer", i)], sprite="Shop/select",
                  color=WHITE, label="Select", size=46, active=free, label_offset=40),
    ]
    comps = []
    if not free:
        kids.append(locked_group("BuyGroup", price, on(path, "ballselect", "BAllunlockbtn", price),
                                 on(path, "ballselect", "WatchAd") if advert else None))
        comps.append({"type": "ballselect", "no": str(i), "Activebtn": f"{path}/SelectBtn", "buybtn": f"{path}/BuyGroup"})
    card = card_frame(f"Ball{i}", kids)
    card["components"] = comps
    return card


def trail_card(j):
    template, name, number, price, advert, colour = TRAILS[j]
    path = f"{SHOP}/Trails/Row/Viewport/Content/Trail{j}"
    always = number is None
    kids = [
        image("Streak", rect((-70, 170), (500, 200)), "Shop/trail", colour),
        image("Ball", rect((190, 170), (170, 170)), "Shop/ball7"),
        text("Name", rect((0, -150), (600, 90)), name, 62),
        pressable("SelectBtn", rect((0, -340), (360, 112)), [on(f"{SHOP}/Trails", "PrefabManager", "SelectTrail", j)],
                  sprite="Shop/select", color=WHITE, label="Select", size=46, active=always, label_offset=40),
    ]
    comps = []
    if not always:
        buy = on(path, "trailselect", "Trailunlockbtn", price) if price is not None else None
        ad = on(path, "trailselect", "WatchAdTrail", int(number)) if advert else None
        kids.append(locked_group("BuyGroup", price, buy, ad))
        comps.append({"type": "trailselect", "trailIndex": number, "Activebtn": f"{path}/SelectBtn",
                      "buybtn": f"{path}/BuyGroup"})
    card = card_frame(f"Trail{j}", kids)
    card["components"] = comps
    return card


def trail_path(number):
    j = next(k for k, t in enumerate(TRAILS) if t[2] == number)
    return f"{SHOP}/Trails/Row/Viewport/Content/Trail{j}"


# [SECTION] The shop's pages

def balls_tab():
    return node("Balls", rect=FULL, children=[
        image("PreviewGlow", rect((0, 350), (700, 700)), "Shop/glow", [0.55, 0.7, 1, 0.45]),
        image("Preview", rect((0, 360), (400, 400)), "Shop/ball0",
              extra=[{"type": "BallPreviewImage", "ball": "shopPreviewBall", "iconFolder": "Shop/ball"}]),
        row(f"{SHOP}/Balls/Row", -250, [ball_card(i) for i in range(len(BALLS))]),
    ])


def trails_tab():
    cards = [trail_card(j) for j in range(len(TRAILS))]
    pairs = {}
    for number in ["2", "5", "8", "11", "14"]:
        pairs[f"a{number}"] = f"{trail_path(number)}/SelectBtn"
        pairs[f"d{number}"] = f"{trail_path(number)}/BuyGroup"
    pairs["at3"] = f"{trail_path('3')}/SelectBtn"
    pairs["dt3"] = f"{trail_path('3')}/BuyGroup"
    chooser = {"type": "PrefabManager", "trailTemplates": [t[0] for t in TRAILS], "parentObject": "ball",
               "selected": "Shop/selected", "defaultSprite": "Shop/select",
               "buttons": [f"{SHOP}/Trails/Row/Viewport/Content/Trail{j}/SelectBtn" for j in range(len(TRAILS))], **pairs}
    return node("Trails", rect=FULL, components=[chooser], children=[
        text("Hint", rect((0, 400), (900, 200)), "A trail follows your ball all the way down the lane.", 54,
             color=[0.8, 0.87, 1, 1]),
        row(f"{SHOP}/Trails/Row", -200, cards),
    ])


def detail_panel():
    pages = []
    for i, (name, _price, _advert) in enumerate(BALLS):
        pages.append(node(f"Page{i}", rect=FULL, active=False, children=[
            text("Name", rect((0, -110), (800, 100)), name, 72, color=GOLD),
            text("Text", rect((0, -270), (760, 200)), BALL_BLURBS[i], 46, color=[0.85, 0.9, 1, 1]),
        ]))
    return image("Panel", FULL, None, [0, 0, 0, 0.75], raycast=True, active=False, children=[
        image("Box", rect((0, 60), (900, 1300)), "Shop/detail", raycast=True, children=[
            image("Glow", rect((0, 230), (800, 800)), "Shop/glow", [0.55, 0.7, 1, 0.45]),
            image("Ball", rect((0, 230), (560, 560)), "Shop/ball0",
                  extra=[{"type": "BallPreviewImage", "ball": "shopPreviewBall", "iconFolder": "Shop/ball"}]),
            node("Pages", rect=FULL, children=pages),
            pressable("CloseBtn", rect((0, 120), (470, 140), (0.5, 0)), [on(SHOP, "shopmanager", "close")], "Shop/wide",
                      label="CLOSE", size=52),
        ]),
    ])


def themes_panel():
    path = f"{SHOP}/Themes"
    cards = []
    for t, (name, *_look) in enumerate(THEMES, start=1):
        x, y = (-230 if t % 2 else 230), (250 if t <= 2 else -330)
        cards.append(node(f"Theme{t}", rect=rect((x, y), (300, 460)), children=[
            pressable("Picture", rect((0, 40), (280, 360)), [on(SHOP, "ThemeManager", "SelectThemebtn", t)],
                      sprite=f"Shop/theme{t}", color=WHITE),
            image("Frame", rect((0, 40), (300, 380)), "Shop/themeOff"),
            text("Name", rect((0, -190), (300, 70)), name, 40),
        ]))
    return image("Themes", FULL, "UI/menuBg", [0.1, 0.1, 0.2, 1], raycast=True, active=False, children=[
        text("Title", rect((0, -150), (900, 120), (0.5, 1)), "ALLEY THEMES", 84),
        text("Hint", rect((0, -260), (900, 80), (0.5, 1)), "Tap a theme to light the lanes your way.", 42,
             color=[0.8, 0.87, 1, 1]),
        node("Grid", rect=rect((0, 40), (1080, 1200)), children=cards),
        pressable("CloseBtn", rect((0, BOTTOM_ROW_Y), (470, 140), (0.5, 0)), [on(SHOP, "shopmanager", "closeThemes")],
                  "Shop/wide", label="DONE", size=56),
    ])


def theme_manager():
    return {"type": "ThemeManager", "activeimg": [f"{SHOP}/Themes/Grid/Theme{t}/Frame" for t in range(1, len(THEMES) + 1)],
            "sp": "Shop/themeOn", "defalutsp": "Shop/themeOff",
            "lane": "levelParent/laneVisual", "room": "room", "keyLight": "keyLight", "camera": "camera",
            "renderSettings": "renderSettings",
            "laneTints": [t[1] for t in THEMES], "roomTints": [t[2] for t in THEMES], "skyColors": [t[3] for t in THEMES],
            "lightColors": [t[4] for t in THEMES], "lightIntensities": [t[5] for t in THEMES],
            "ambientColors": [t[6] for t in THEMES]}


def tab_button(name, x, label, tab):
    return node(name, rect=rect((x, -300), (400, 120), (0.5, 1)), components=[
        {"type": "Image", "sprite": "Shop/tab", "color": WHITE},
        {"type": "Button", "onClick": [on(SHOP, "shopmanager", "onClickTab", tab)], "targetGraphic": f"{SHOP}/{name}",
         "normalColor": [0.35, 0.4, 0.55, 1], "selectedColor": [0.95, 0.55, 0.15, 1], "pressedColor": [0.8, 0.5, 0.2, 1]},
    ], children=[text("Text", FULL, label, 52)])


def shop():
    """The shop panel. It is built shown, so every card reads its stored unlock at the scene's start,
    and closes itself at its first frame."""
    return image("Shop", FULL, "UI/menuBg", [0.16, 0.14, 0.3, 1], raycast=True, extra=[
        {"type": "shopmanager", "Balls": f"{SHOP}/Balls", "Trails": f"{SHOP}/Trails",
         "BallButton": f"{SHOP}/BallsTab", "TrailsBtn": f"{SHOP}/TrailsTab", "title": f"{SHOP}/Title",
         "panel": f"{SHOP}/Panel", "custom": [f"{SHOP}/Panel/Box/Pages/Page{i}" for i in range(len(BALLS))],
         "themes": f"{SHOP}/Themes"},
        theme_manager(),
    ], children=[
        text("Title", rect((0, -140), (700, 120), (0.5, 1)), "BALLS", 88),
        pressable("CloseBtn", rect((100, -140), (130, 130), (0, 1)), [on(SHOP, "shopmanager", "shopclose")], "Shop/round",
                  [0.3, 0.32, 0.45, 1], label="X", size=60),
        node("Wallet", rect=rect((-40, -140), (300, 100), (1, 1), (1, 0.5)), components=[
            {"type": "Image", "sprite": "Shop/wallet", "color": WHITE, "raycastTarget": False}], children=[
            image("Coin", rect((40, 0), (70, 70), (0, 0.5)), "UI/coin"),
            text("Text", rect((30, 0), (200, 90)), "1000", 52, "MiddleRight", GOLD, extra=[{"type": "WalletText"}]),
        ]),
        tab_button("BallsTab", -215, "BALLS", 0),
        tab_button("TrailsTab", 215, "TRAILS", 1),
        balls_tab(),
        trails_tab(),
        pressable("FreeCoinsBtn", rect((-250, BOTTOM_ROW_Y), (470, 120), (0.5, 0)), [ctrl("rewardcoin", 0)], "Shop/wide",
                  [0.3, 0.75, 0.45, 1], children=[
                      image("Icon", rect((-160, 0), (84, 84)), "Shop/video"),
                      text("Text", rect((10, 0), (200, 120)), "+100", 54),
                      node("CoinSpot", rect=rect((140, 0), (84, 84)))]),
        pressable("ThemesBtn", rect((250, BOTTOM_ROW_Y), (470, 120), (0.5, 0)), [on(SHOP, "shopmanager", "openThemes")],
                  "Shop/wide",
                  [0.45, 0.35, 0.85, 1], label="THEMES", size=50),
        # Its fly starts 3 s after the scene does (the shop is built shown) and moves only while the
        # shop is open, so the first visit to the shop sees a coin fly from the advert button to the balance.
        image("FlyingCoin", rect((-110, BOTTOM_ROW_Y), (84, 84), (0.5, 0)), "UI/coin",
              extra=[{"type": "coins", "startPosition": f"{SHOP}/FreeCoinsBtn/CoinSpot", "endPosition": f"{SHOP}/Wallet/Coin",
                      "duration": 0.8}]),
        detail_panel(),
        themes_panel(),
    ])


def shop_screens():
    """The shop's panels on the canvas, drawn over the screens."""
    return [shop()]


# Where a stake coin waits: left of its side's coin count, which starts just right of it.
OPPONENT_COIN_DX = -70
OPPONENT_COUNT_DX = -28


def opponent_coin_flies():
    """The stake's coins on the computer-opponent panel: each waits beside its side's coin count and
    flies from there to the pot. The empty *StakeFrom nodes mark where they wait, so a fly starts
    where its coin is."""
    panel = "Canvas/InGame/OpponentPanel"
    flies = []
    for side, x, script in (("Player", -250, "coinanimation"), ("Opponent", 250, "coin")):
        at = rect((x + OPPONENT_COIN_DX, -50), (64, 64))
        flies += [node(f"{side}StakeFrom", rect=at),
                  image(f"{side}StakeCoin", at, "UI/coin",
                        extra=[{"type": script, "startPosition": f"{panel}/{side}StakeFrom", "endPosition": f"{panel}/Pot"}])]
    return flies


# [SECTION] The controller's ball-skin references

def controller_fields():
    return {
        "textures": [f"BallTextures/{i}" for i in range(len(BALLS))],
        "shopobj": "shopPreviewBall",
        "buttons": [f"{SHOP}/Balls/Row/Viewport/Content/Ball{i}/SelectBtn" for i in range(len(BALLS))],
        "selected": "Shop/selected",
        "defaultSprite": "Shop/select",
    }


def shop_preview_ball():
    """The shop's preview ball. The interface is drawn over the 3D views, so it is never drawn itself:
    the shop shows its pre-rendered picture (BallPreviewImage)."""
    return node("shopPreviewBall", active=False, layer=UI_LAYER, components=[
        {"type": "MeshRenderer", "mesh": "Meshes/ball", "texture": "BallTextures/0", "glossiness": 0.93}])


# [SECTION] The ball carousel of the ball-select screen

def ball_selection():
    places = []
    for j in range(8):
        a = math.radians(45 * j)
        balls = [node(f"group{g}", active=(g == 0), layer=UI_LAYER, scale=[0.78, 0.78, 0.78], components=[
            {"type": "MeshRenderer", "mesh": "Meshes/ball", "texture": f"BallTextures/{g * 8 + j}", "glossiness": 0.93,
             "reflectivity": 0.35, "castShadows": False, "receiveShadows": False}]) for g in range(2)]
        places.append(node(f"ball{j}", position=[r4(2.5 * math.sin(a)), 0, r4(-2.5 * math.cos(a))], children=balls))
    return node("ballSelectionParent", position=[0, 40.2, -30], rotation=[-12, 0, 0], children=[
        node("ballSelection", children=places),
        # A golden halo behind the front ball, facing the camera, while the turntable rests.
        node("ballSelected", layer=UI_LAYER, position=[0, 0, -1.7], rotation=[-90, 0, 0], scale=[2.8, 1, 2.8], components=[
            {"type": "MeshRenderer", "mesh": "Builtin/quad", "texture": "Shop/glow", "shader": "Additive",
             "color": [1, 0.78, 0.3, 1], "castShadows": False, "receiveShadows": False}]),
        node("ballsLocked", position=[0, 0, -2.5]),
    ])


# [SECTION] Trail templates, attached under the ball by the trail chooser

def particles(name, texture, colours, size, lifetime, per_unit, speed=(0.0, 0.3), radius=0.25, gravity=(0, 0, 0),
              additive=True, end_size=0.2, spin=0.0, drag=0.0, cone=180, max_particles=320):
    return node(name, components=[
        {"type": "ParticleSystem", "emissionRate": 0, "burstCount": 0, "maxParticles": max_particles,
         "startLifetime": list(lifetime), "startSpeed": list(speed), "startSize": list(size),
         "startColor": colours[0], "endColor": colours[1], "endSizeScale": end_size, "gravity": list(gravity),
         "drag": drag, "shapeRadius": radius, "coneAngle": cone, "maxSpin": spin, "texture": texture,
         "additive": additive, "worldSpace": True},
        {"type": "BallTrail", "particlesPerUnit": per_unit},
    ])


def trail_templates():
    soft = "FX/softDot"
    return {
        "TrailNone": node("TrailNone"),
        "TrailComet": node("TrailComet", children=[
            particles("Core", soft, ([0.55, 0.8, 1, 0.9], [0.2, 0.4, 1, 0]), (0.9, 1.2), (0.5, 0.7), 4),
            particles("Sparkles", "FX/star", ([1, 1, 1, 1], [0.6, 0.8, 1, 0]), (0.25, 0.45), (0.4, 0.8), 1.5,
                      speed=(0.5, 1.5), radius=0.6, spin=3),
        ]),
        "TrailFlame": node("TrailFlame", children=[
            particles("Fire", "FX/flame", ([1, 0.45, 0.08, 0.9], [0.75, 0.05, 0.02, 0]), (1.1, 1.6), (0.4, 0.6), 3.5,
                      speed=(0.5, 1.2), radius=0.4, gravity=(0, 9, 0), end_size=0.3, cone=30, additive=False),
            particles("Core", soft, ([1, 0.8, 0.3, 0.5], [1, 0.3, 0.05, 0]), (0.7, 0.9), (0.15, 0.25), 2, radius=0.2),
            particles("Embers", soft, ([1, 0.7, 0.2, 1], [1, 0.25, 0.05, 0]), (0.15, 0.28), (0.5, 1.0), 1.5,
                      speed=(1, 3), radius=0.5, gravity=(0, 6, 0), end_size=0.5),
        ]),
        "TrailFrost": node("TrailFrost", children=[
            particles("Glow", soft, ([0.7, 0.92, 1, 0.6], [0.5, 0.8, 1, 0]), (1.0, 1.3), (0.4, 0.6), 3),
            particles("Flakes", "FX/snowflake", ([1, 1, 1, 1], [0.75, 0.9, 1, 0]), (0.35, 0.6), (0.8, 1.3), 1.6,
                      speed=(0.2, 0.8), radius=0.7, gravity=(0, -1.5, 0), end_size=0.6, spin=2.5, additive=False),
        ]),
        "TrailToxic": node("TrailToxic", children=[
            particles("Glow", soft, ([0.4, 1, 0.25, 0.7], [0.1, 0.6, 0.05, 0]), (1.0, 1.3), (0.4, 0.6), 3),
            particles("Bubbles", "FX/bubble", ([0.7, 1, 0.5, 0.95], [0.5, 1, 0.3, 0]), (0.3, 0.6), (0.8, 1.4), 1.2,
                      speed=(0.3, 1.0), radius=0.6, gravity=(0, 2.5, 0), end_size=1.4, additive=False),
        ]),
        "TrailNeon": node("TrailNeon", children=[
            particles("Core", soft, ([1, 0.25, 0.85, 0.95], [0.5, 0.1, 1, 0]), (0.8, 1.1), (0.5, 0.7), 4.5, radius=0.15),
            particles("Edge", soft, ([0.2, 1, 1, 0.8], [0.1, 0.5, 1, 0]), (0.35, 0.5), (0.6, 0.9), 3, radius=0.6),
        ]),
        "TrailStardust": node("TrailStardust", children=[
            particles("Glow", soft, ([0.6, 0.3, 1, 0.55], [0.3, 0.1, 0.8, 0]), (1.0, 1.4), (0.5, 0.7), 3),
            particles("Stars", "FX/star", ([1, 0.88, 0.4, 1], [1, 0.6, 0.2, 0]), (0.4, 0.7), (0.7, 1.2), 2,
                      speed=(0.5, 1.5), radius=0.7, gravity=(0, -2, 0), spin=4),
        ]),
        "TrailSmoke": node("TrailSmoke", children=[
            particles("Smoke", "FX/smoke", ([0.75, 0.75, 0.8, 0.55], [0.5, 0.5, 0.55, 0]), (0.8, 1.2), (1.0, 1.6), 2.5,
                      speed=(0.2, 0.6), radius=0.4, gravity=(0, 1.2, 0), end_size=2.6, spin=1, additive=False,
                      drag=0.8),
        ]),
        "TrailPlasma": node("TrailPlasma", children=[
            particles("Core", soft, ([0.8, 0.9, 1, 0.95], [0.2, 0.4, 1, 0]), (0.6, 0.8), (0.3, 0.45), 4, radius=0.1),
            particles("Sparks", "FX/spark", ([0.5, 0.75, 1, 1], [0.3, 0.3, 1, 0]), (0.6, 1.0), (0.15, 0.3), 3,
                      speed=(1, 3), radius=0.7, spin=12),
        ]),
        "TrailGold": node("TrailGold", children=[
            particles("Glow", soft, ([1, 0.8, 0.3, 0.6], [1, 0.6, 0.1, 0]), (1.0, 1.3), (0.4, 0.6), 3),
            particles("Coins", "UI/coin", ([1, 1, 1, 1], [1, 1, 1, 0]), (0.5, 0.7), (0.7, 1.1), 1.2,
                      speed=(2, 4), radius=0.4, gravity=(0, -14, 0), end_size=0.9, spin=6, additive=False, cone=35),
        ]),
        "TrailLove": node("TrailLove", children=[
            particles("Glow", soft, ([1, 0.5, 0.7, 0.5], [1, 0.3, 0.5, 0]), (0.9, 1.2), (0.4, 0.6), 3),
            particles("Hearts", "FX/heart", ([1, 0.4, 0.6, 1], [1, 0.7, 0.8, 0]), (0.4, 0.7), (0.8, 1.3), 1.5,
                      speed=(0.4, 1.0), radius=0.6, gravity=(0, 2.5, 0), end_size=1.2, spin=1.5, additive=False),
        ]),
    }
