"""The gold shop's content: the shop window with its three tabs, the offer cards, the offer window
and its condition rows, the gold-pack buttons (one per product of config.json), the hub's gold-bars
video offer, the shop's pictures and the "ShopItems/" offers. Called by make_content.py with that
module, whose node and picture helpers it uses; hub_objects() gives the hub scene its shop object."""

import json
import os

TAB_NORMAL = (0.3490566, 0.3490566, 0.3490566, 1)
TAB_SELECTED = (0.1981132, 0.1981132, 0.1981132, 1)
GREEN = (0.2, 0.55, 0.3, 1)
CARD = (330, 520)

# The offers: record name, type, price, hours, the template given, its conditions, border and
# background colours of a weapon card. Conditions: ("level", level) or ("friends_level", players, level).
BONUS_COLOR = ((1, 1, 1, 1), (1, 1, 1, 1))
OFFERS = [
    ("Bonus1h", "bonus", 30, 1, None, [], BONUS_COLOR),
    ("Bonus6h", "bonus", 120, 6, None, [], BONUS_COLOR),
    ("Bonus24h", "bonus", 350, 24, None, [], BONUS_COLOR),
    ("GiftScope", "scope", 0, 0, "Scope/ScopeGift", [("level", 2)], ((0.3, 0.7, 0.9, 1), (0.1, 0.2, 0.3, 1))),
    ("M200Offer", "gun", 400, 0, "ShopGuns/M200", [("level", 5)], ((0.9, 0.7, 0.2, 1), (0.3, 0.22, 0.08, 1))),
    ("AKFriends", "gun", 0, 0, "ShopGuns/AK", [("friends_level", 3, 3)], ((0.4, 0.85, 0.4, 1), (0.1, 0.25, 0.1, 1))),
    ("APRounds", "bullet", 40, 0, "Bullet/BulletAP", [("level", 3)], ((0.85, 0.35, 0.3, 1), (0.28, 0.1, 0.08, 1))),
]
# The catalogue templates the offers give; the catalogue itself is written elsewhere.
OFFER_TEMPLATES = [o[4] for o in OFFERS if o[4]]


def products(mc):
    with open(os.path.join(mc.ROOT, "config.json")) as f:
        return json.load(f)["products"]


def write_icons(mc):
    i = "textures/Icons/"
    bar = mc.triangle((-0.8, -0.35), (0.8, -0.35), (0.55, 0.35))
    bar2 = mc.triangle((-0.8, -0.35), (0.55, 0.35), (-0.55, 0.35))
    mc.shape_png(i + "GoldBar.png", 48, 48, mc.over((mc.any_of(bar, bar2), (1, 0.8, 0.25, 1))))
    hands = mc.any_of(mc.segment(0, 0, 0, 0.5, 0.1), mc.segment(0, 0, 0.35, 0, 0.1))
    mc.shape_png(i + "Clock.png", 48, 48, mc.over((hands, (0.1, 0.1, 0.12, 1)), (mc.ring(0.75, 0.9), (1, 1, 1, 1)),
                                                  (mc.disc(0.9), (0.85, 0.88, 0.95, 1))))
    arrow = mc.any_of(mc.triangle((0, 0.8), (-0.55, 0.1), (0.55, 0.1)), mc.box_in(-0.22, -0.7, 0.22, 0.15))
    mc.shape_png(i + "BonusBoost.png", 96, 96, mc.over((arrow, (1, 1, 1, 1)), (mc.disc(0.95), (0.85, 0.35, 0.15, 1))))


def condition(c):
    if c[0] == "level":
        return {"achived": False, "level": c[1], "players": 0, "howToGetItem": "level"}
    return {"achived": False, "level": c[2], "players": c[1], "howToGetItem": "friends_level"}


def write_records(mc):
    for name, kind, price, hours, prefab, conditions, (color, back) in OFFERS:
        image = "Icons/BonusBoost" if prefab is None else "Items/" + prefab.split("/")[1]
        fields = {"itemImage": {"sprite": image}, "award": 0, "price": price, "type": kind,
                  "freeItem": [condition(c) for c in conditions], "awardPrice": 100, "timeinH": hours,
                  "color": list(color), "Background": list(back)}
        if prefab:
            fields["itemPrefab"] = {"res": prefab}
        mc.write_json(f"resources/ShopItems/{name}.rec.json", {"format": "record/1", "type": "ShopItem",
                                                              "fields": fields})


def tab(mc, name, text, x, color):
    return mc.ui(name, mc.rect((0, 1), pivot=(0, 1), pos=(x, -20), size=(300, 90)),
                 [mc.image("Button", color), {"type": "Button"}],
                 children=[mc.text_node("Text", text, r=mc.stretch(), size=36)])


def shop_window(mc):
    content = mc.ui("Content", mc.rect((0, 0), (0, 1), (0, 0.5), size=(0, 0)), id="shopContent", children=[
        mc.ui("shopItems", mc.rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(0, CARD[1])))])
    scroll = mc.ui("Scroll View", mc.rect((0, 0), (1, 1), pos=(0, -60), size=(-80, -260)),
                   [mc.image("Panel", (0, 0, 0, 0.25)), {"type": "ScrollRect", "content": mc.obj("#shopContent",
                                                                                                  "RectTransform"),
                                                         "vertical": False}], children=[content])
    children = [
        mc.ui("Frame", mc.stretch(40), [mc.image("Panel", (0.1, 0.12, 0.16, 0.96), hits=False)]),
        # The tabs start right of the hub's back control, which stays in front of every window.
        tab(mc, "GoldShop", "Gold", 300, TAB_SELECTED),
        tab(mc, "Bonus", "Bonus", 620, TAB_NORMAL),
        tab(mc, "Weapons", "Weapons", 940, TAB_NORMAL),
        mc.button("InviteFriend", "Invite a friend", mc.rect((1, 1), pivot=(1, 1), pos=(-80, -20), size=(380, 90)),
                  size=32),
        scroll,
    ]
    return mc.ui("ShopWindow", mc.rect((0, 0), (1, 1), size=(0, -140), pos=(0, -70)), children=children)


def shop_card(mc):
    w, h = CARD
    comp = {"type": "ShopItemPrefab", "resizedImageSize": [300, 300], "awardPrice": 100,
            "goldenBarImg": {"sprite": "Icons/GoldBar"}, "timeImg": {"sprite": "Icons/Clock"}}
    children = [
        mc.ui("BackgroundGuns", mc.stretch(), [mc.image("Panel", hits=False)], active=False),
        mc.ui("BorderGuns", mc.stretch(-6), [mc.image("Button", hits=False)], active=False),
        mc.ui("Background", mc.stretch(), [mc.image("Panel", (0.2, 0.22, 0.28, 1), hits=False)]),
        mc.ui("CurencyPack", mc.stretch(), [mc.image("Panel", (1, 1, 1, 0.06)), {"type": "Button"}]),
        mc.text_node("Title", "", r=mc.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -10), size=(w - 20, 56)), size=34,
                     active=False),
        mc.ui("GunImage", mc.centred((0, 70), (290, 180)), [mc.image("Blank", hits=False)], active=False),
        mc.ui("itemMainImage", mc.centred((0, 70), (240, 240)), [mc.image("Blank", hits=False)]),
        mc.text_node("Award", "", r=mc.centred((20, -110), (260, 56)), size=32),
        mc.ui("CoinImage", mc.centred((-120, -110), (48, 48)), [mc.image("Icons/GoldBar", hits=False)]),
        mc.text_node("Price", "", r=mc.centred((20, -200), (240, 64)), size=40, color=mc.GOLD),
        mc.ui("GoldenBar", mc.centred((-120, -200), (56, 56)), [mc.image("Icons/GoldBar", hits=False)]),
    ]
    return mc.ui("ShopCard", mc.rect((0, 0.5), pivot=(0, 0.5), size=CARD), [comp], children=children)


def offer_window(mc):
    children = [
        mc.ui("Frame", mc.centred((0, 0), (1500, 820)), [mc.image("Panel", (0.1, 0.12, 0.16, 0.98))]),
        mc.ui("MainImage", mc.centred((-450, 120), (420, 300)), [mc.image("Blank", hits=False)]),
        mc.text_node("secTitle", "", r=mc.centred((-450, -90), (560, 70)), size=44, color=mc.GOLD),
        mc.text_node("SecInfo", "", r=mc.centred((-450, -170), (560, 90)), size=30),
        mc.ui("GridMy", mc.centred((300, 100), (760, 420)),
              [{"type": "VerticalLayoutGroup", "spacing": 10, "fitHeight": False}]),
        mc.button("InviteFriend", "Invite a friend", mc.centred((300, -220), (420, 90)), size=32),
        mc.button("BackButton", "Back", mc.centred((-450, -320), (300, 100))),
        mc.button("BuyB", "Get it", mc.centred((450, -320), (300, 100)), color=GREEN),
    ]
    return mc.ui("ShopOfferWindow", mc.stretch(), [mc.image("Blank", mc.DIM)], children=children)


def condition_row(mc):
    box = mc.ui("CustomCheckBox", mc.rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(56, 56)),
                [{"type": "CustomCheckBox", "missionText": mc.obj("#rowText", "Text")}], children=[
        mc.ui("CustomCheckBox", mc.stretch(), [
            mc.image("Box", hits=False),
            {"type": "CheckBox", "backgroundCheckBox": mc.obj("#rowBack", "Image"), "arrow": mc.obj("#rowTick"),
             "startColor": list(mc.WHITE), "checkedColor": [0.55, 1, 0.55, 1], "checkedColorRead": [1, 0.45, 0.4, 1]}],
            id="rowBack", children=[
            mc.ui("Tick", mc.stretch(6), [mc.image("Tick", (0.4, 1, 0.4, 1), hits=False)], id="rowTick",
                  active=False)])])
    return mc.ui("ShopConditionRow", mc.rect(size=(760, 80)), [mc.image("Panel", (0, 0, 0, 0.3), hits=False)],
                 children=[box, mc.text_node("RowText", "", id="rowText",
                                             r=mc.rect((0, 0), (1, 1), pos=(45, 0), size=(-110, 0)), size=30,
                                             align="Left")])


def gold_pack_buttons(mc):
    buttons = []
    for i, p in enumerate(products(mc)):
        buttons.append(mc.ui(p["id"], mc.rect((0, 0.5), pivot=(0, 0.5), pos=(i * 350, 0), size=CARD),
                             [mc.image("Panel", (0.22, 0.2, 0.12, 1)), {"type": "Button"}], children=[
            mc.ui("GoldBar", mc.centred((0, 80), (200, 200)), [mc.image("Icons/GoldBar", hits=False)]),
            mc.text_node("Title", p["title"], r=mc.centred((0, -70), (300, 60)), size=40, color=mc.GOLD),
            mc.text_node("Price", "", r=mc.centred((0, -170), (300, 60)), size=36)]))
    return mc.ui("GoldPackButtons", mc.rect((0, 0.5), pivot=(0, 0.5), size=(len(buttons) * 350, CARD[1])),
                 children=buttons)


def ads_offer_window(mc):
    return mc.ui("AdsOfferWindow", mc.stretch(), [mc.image("Blank", mc.DIM)], children=[
        mc.ui("Frame", mc.centred((0, 0), (900, 480)), [mc.image("Panel", (0.1, 0.12, 0.16, 0.96), hits=False)]),
        mc.ui("GoldBar", mc.centred((0, 110), (120, 120)), [mc.image("Icons/GoldBar", hits=False)]),
        mc.text_node("Text", "Watch a video for 2 gold?", r=mc.centred((0, -10), (820, 80)), size=42),
        mc.button("bPlay", "Watch", mc.centred((-180, -150), (300, 100)), color=GREEN),
        mc.button("bBack", "Back", mc.centred((180, -150), (300, 100))),
    ])


def write(mc):
    write_icons(mc)
    write_records(mc)
    mc.template("ShopWindow", shop_window(mc))
    mc.template("ShopCard", shop_card(mc))
    mc.template("ShopOfferWindow", offer_window(mc))
    mc.template("ShopConditionRow", condition_row(mc))
    mc.template("GoldPackButtons", gold_pack_buttons(mc))
    mc.template("AdsOfferWindow", ads_offer_window(mc))


def hub_objects(mc):
    """The shop's object in the hub: the shop, its store results and the advert videos. It stays active
    while the safe's camera is off, so the hub can ask it about bonuses from its first frame."""
    return [mc.node("Shop", comps=[
        {"type": "ShopingGold", "prefabShopItem": {"tpl": "ShopCard"}, "getMoreInfoOfItem": {"tpl": "ShopOfferWindow"},
         "getMoreInfoOfItemRow": {"tpl": "ShopConditionRow"}, "shopWindow": {"tpl": "ShopWindow"},
         "WarningPanel": {"tpl": "OneButtonDialog"}, "warrningMessage": {"tpl": "ConfirmDialog"},
         "goldBarsButtons": {"tpl": "GoldPackButtons"}, "normalColor": list(TAB_NORMAL),
         "selectedColor": list(TAB_SELECTED)},
        {"type": "ShopItemsIAP", "ErrorWindow": {"tpl": "OneButtonDialog"}},
        {"type": "Ads"}])]
