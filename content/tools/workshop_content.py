"""The workshop's content: the bench screen, its item card, the upgrade choice and countdown windows
and the dimming layer, and the bench components on the rifle and parts station cameras with their
upgrade tables. Called by hub_content.py with make_content's module, whose helpers it uses."""

# Upgrade table of both stations (money, gold, seconds): row n prices the upgrade from n to n + 1.
UPGRADES = [(1500, 15, 300), (3000, 30, 900), (6500, 65, 3600), (12000, 120, 7200), (20000, 200, 14400),
            (30000, 300, 28800)]
MAX_LEVEL = 6

PANEL = (0.1, 0.12, 0.16, 0.9)
GREEN, RED, GOLD_BUTTON = (0.2, 0.55, 0.3, 1), (0.55, 0.2, 0.2, 1), (0.75, 0.58, 0.12, 1)
BAR = (0.35, 0.7, 1, 1)
CARD = (1, 1, 1, 0.3921569)
ITEMS_FILTER = ["All", "Scopes", "Bullets", "Magazines", "Bipods"]


def disable_colour(color):
    return {"type": "ButtonDisableColor", "normalColor": list(color), "disableColor": [0.35, 0.35, 0.35, 0.8],
            "TextNormalColor": [1, 1, 1, 1], "TextDisableColor": [0.7, 0.7, 0.7, 1], "enableStatus": True}


def greying_button(mc, name, text, r, color):
    b = mc.button(name, text, r, color=color, size=34)
    b["components"].append(disable_colour(color))
    return b


def stat(mc, name, y, label):
    """A stat in its own group: its label, its text and the bar beside it ("LoadSlider")."""
    return mc.ui(f"{name}Group", mc.centred((0, y), (460, 70)), children=[
        mc.text_node("Label", label, r=mc.rect((0, 1), pivot=(0, 1), size=(200, 34)), size=26, align="Left"),
        mc.text_node(name, "", r=mc.rect((1, 1), pivot=(1, 1), size=(260, 34)), size=26, align="Right"),
        mc.ui("Track", mc.rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 16)), [mc.image("Blank", (1, 1, 1, 0.15), hits=False)]),
        mc.ui("LoadSlider", mc.rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 16)),
              [mc.image("Blank", BAR, hits=False, fields={"type": "Filled"}, fillAmount=0)]),
    ])


def drop_down(mc, name, pos, options):
    caption = mc.text_node("Label", options[0] if options else "", r=mc.stretch(10), size=28)
    return mc.ui(name, mc.centred(pos, (380, 70)), [
        mc.image("Button", mc.BUTTON),
        {"type": "MyDropDown", "options": [{"text": o} for o in options], "captionText": mc.obj(f"#{name}Label", "Text")},
    ], children=[dict(caption, id=f"{name}Label")])


def queue_slot(mc, n, x):
    children = [mc.ui("ItemPack", mc.stretch(), active=False, children=[
        mc.ui("Item", mc.centred((0, 15), (110, 80)), [mc.image("Blank", hits=False)]),
        mc.text_node("TiemText", "", r=mc.centred((0, -50), (150, 36)), size=24)])]
    if n > 1:
        children.append(mc.ui("Lock", mc.stretch(), [mc.image("Blank", mc.DIM, hits=False)], children=[
            mc.text_node("LockText", "LVL " + ("3" if n == 2 else "6"), r=mc.stretch(), size=30)]))
    return mc.ui(f"Queue{n}", mc.rect((1, 0), pivot=(1, 0), pos=(x, 40), size=(160, 150)),
                 [mc.image("Panel", PANEL), {"type": "Button"}], children=children)


def bench_screen(mc):
    parts = mc.ui("Parts", mc.rect((1, 0.5), pivot=(1, 0.5), pos=(-30, 60), size=(520, 560)),
                  [mc.image("Panel", PANEL, hits=False)], children=[
        mc.text_node("ItemName", "", r=mc.centred((0, 235), (480, 50)), size=36),
        mc.text_node("ItemInfo", "", r=mc.centred((0, 185), (480, 50)), size=24),
        mc.text_node("tTimeToBuildItem", "", r=mc.centred((40, 120), (400, 50)), size=30),
        mc.ui("BuildPack", mc.centred((0, -60), (500, 300)), children=[
            mc.ui("Clock", mc.centred((-200, 180), (50, 50)), [mc.image("RoundButton", (0.8, 0.8, 0.8, 1), hits=False)]),
            mc.text_node("PriceMoney", "", r=mc.centred((-120, 80), (220, 50)), size=32),
            mc.text_node("PriceGold", "", r=mc.centred((120, 80), (220, 50)), size=32, color=mc.GOLD),
            greying_button(mc, "SetButton", "Build", mc.centred((-120, -20), (220, 90)), GREEN),
            greying_button(mc, "SetButtonGold", "Build (gold)", mc.centred((120, -20), (220, 90)), GOLD_BUTTON),
        ]),
        mc.button("CancleBuildBtn", "Cancel build", mc.centred((0, -80), (300, 90)), color=RED, size=32),
        mc.text_node("InfoLabel", "", active=False, r=mc.centred((0, -230), (480, 50)), size=30, color=(1, 0.4, 0.3, 1)),
    ])
    parts["children"][4]["active"] = False
    # Below the hub's back control and above the level block.
    info = mc.ui("Info", mc.rect((0, 0.5), pivot=(0, 0.5), pos=(30, 10), size=(520, 560)),
                 [mc.image("Panel", PANEL, hits=False)], children=[
        mc.text_node("Name", "", r=mc.centred((0, 235), (480, 50)), size=38),
        stat(mc, "DamageDataTe", 150, "Damage"), stat(mc, "ReloadSDataT", 70, "Reload"),
        stat(mc, "RecoilControlT", -10, "Recoil control"), stat(mc, "StabilityDataText", -90, "Stability"),
        stat(mc, "RangeDataText", -170, "Range"),
    ])
    select_menu = mc.ui("SelectMenu", mc.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(800, 80)), children=[
        drop_down(mc, "GunDr", (-200, 0), []), drop_down(mc, "ItemsDr", (200, 0), ITEMS_FILTER)])
    level = mc.ui("Level", mc.rect((0, 0), pivot=(0, 0), pos=(30, 30), size=(520, 220)),
                  [mc.image("Panel", PANEL, hits=False)], children=[
        mc.text_node("MechanicLevel", "", r=mc.centred((0, 80), (480, 44)), size=32),
        mc.text_node("PriceToUpgrade", "", r=mc.centred((-120, 35), (220, 40)), size=28),
        mc.text_node("PriceToUpgradeGold", "", r=mc.centred((120, 35), (220, 40)), size=28, color=mc.GOLD),
        mc.text_node("TimeToUpgrade", "", r=mc.centred((0, -10), (480, 40)), size=26),
        dict(greying_button(mc, "Upgrade", "", mc.centred((0, -70), (300, 80)), GREEN), children=[
            mc.text_node("tUpgrade", "Upgrade", r=mc.stretch(), size=32)]),
    ])
    window = mc.ui("BuildWindow", mc.centred((0, 80), (760, 460)), [mc.image("Panel", (0.08, 0.1, 0.13, 0.97))],
                   active=False, children=[
        mc.text_node("ItemNameT", "", r=mc.centred((0, 170), (700, 50)), size=38),
        mc.text_node("GunNameT", "", r=mc.centred((0, 120), (700, 40)), size=28),
        mc.text_node("tTimeToBuildItem", "", r=mc.centred((0, 60), (700, 50)), size=32),
        mc.text_node("InfoLabel", "", active=False, r=mc.centred((0, 10), (700, 40)), size=28, color=(1, 0.4, 0.3, 1)),
        mc.button("Cancle", "Cancel build", mc.centred((-190, -100), (300, 90)), color=RED, size=30),
        mc.button("SkipTime", "Skip", mc.centred((190, -100), (300, 90)), color=GOLD_BUTTON, size=30, children=[
            mc.text_node("MoneyGoldBuild", "", r=mc.rect((0.5, 0), pivot=(0.5, 1), size=(280, 40)), size=28,
                         color=mc.GOLD)], text_rect=mc.rect((0, 0.5), (1, 1), size=(0, 0))),
        mc.button("CloseBuildWindov", "X", mc.rect((1, 1), pivot=(1, 1), pos=(-10, -10), size=(70, 70)), size=36),
    ])
    cards = mc.ui("CardRow", mc.rect((0.5, 0), pivot=(0.5, 0), pos=(-60, 30), size=(760, 280)), children=[
        mc.ui("Content", mc.centred((0, 0), (760, 270))),
        mc.text_node("NoParts", "No items to build", active=False, r=mc.centred((0, 30), (700, 50)), size=34),
        mc.text_node("NoPartsInfo", "Upgrade the station for more items", active=False,
                     r=mc.centred((0, -20), (700, 40)), size=26),
    ])
    slots = [queue_slot(mc, n, x) for n, x in ((1, -370), (2, -200), (3, -30))]
    return mc.ui("BenchScreen", mc.stretch(), children=[select_menu, info, parts, level, window, cards] + slots)


def item_card(mc):
    return mc.ui("ItemCard", mc.centred((0, 0), (200, 260)), [
        mc.image("Panel", CARD), {"type": "Button"}, {"type": "SalelGunInfo"}], children=[
        mc.ui("GunImage", mc.centred((0, 40), (170, 130)), [mc.image("Blank", hits=False)]),
        mc.text_node("GunText", "", r=mc.centred((0, -45), (190, 40)), size=26),
        mc.ui("MoneyImage", mc.centred((-60, -86), (30, 30)), [mc.image("RoundButton", (0.3, 0.7, 0.35, 1), hits=False)]),
        mc.text_node("Price", "", r=mc.centred((10, -86), (110, 34)), size=24),
        mc.ui("ImageGold", mc.centred((-60, -118), (30, 30)), [mc.image("RoundButton", (0.95, 0.75, 0.2, 1), hits=False)]),
        mc.text_node("Gold", "", r=mc.centred((10, -118), (110, 34)), size=24, color=mc.GOLD),
        mc.ui("LockBackground", mc.stretch(), [mc.image("Blank", mc.DIM, hits=False)], active=False),
        mc.text_node("Level", "", active=False, r=mc.centred((0, 40), (190, 50)), size=36),
        mc.text_node("Building", "Building", active=False, r=mc.centred((0, 100), (190, 40)), size=28,
                     color=(0.4, 1, 0.4, 1)),
    ])


def upgrade_choice(mc):
    return mc.ui("UpgradeChoiceWindow", mc.stretch(), [mc.image("Blank", mc.DIM)], children=[
        mc.ui("Frame", mc.centred((0, 0), (900, 560)), [mc.image("Panel", (0.1, 0.12, 0.16, 0.97), hits=False)]),
        mc.text_node("Title", "", r=mc.centred((0, 200), (820, 60)), size=44),
        mc.text_node("TimeInt", "", r=mc.centred((0, 120), (820, 50)), size=34),
        mc.text_node("MoneyToSkip", "", r=mc.centred((-200, 40), (300, 50)), size=34),
        mc.text_node("GoldCoinsSkip", "", r=mc.centred((200, 40), (300, 50)), size=34, color=mc.GOLD),
        mc.button("UpgradeWithMoney", "With money", mc.centred((-200, -60), (320, 100)), color=GREEN, size=34),
        mc.button("UpgradeWithGold", "With gold", mc.centred((200, -60), (320, 100)), color=GOLD_BUTTON, size=34),
        mc.text_node("infoLabel", "", active=False, r=mc.centred((0, -150), (820, 50)), size=30, color=(1, 0.4, 0.3, 1)),
        mc.button("Cancle", "Cancel", mc.centred((0, -220), (300, 80)), color=RED, size=32),
    ])


def upgrade_countdown(mc):
    return mc.ui("UpgradeCountdownWindow", mc.stretch(), children=[
        mc.ui("UpgradePa", mc.centred((0, 0), (800, 460)), [mc.image("Panel", (0.1, 0.12, 0.16, 0.97))], children=[
            mc.text_node("Title", "", r=mc.centred((0, 160), (740, 60)), size=44),
            mc.text_node("TimeInt", "", r=mc.centred((0, 70), (740, 60)), size=48),
            mc.button("Cancle", "Cancel", mc.centred((-180, -90), (300, 100)), color=RED, size=34),
            mc.button("SkipTime", "Finish now", mc.centred((180, -90), (300, 100)), color=GOLD_BUTTON, size=30,
                      children=[mc.text_node("GoldCoinsSkip", "", r=mc.rect((0.5, 0), pivot=(0.5, 1), size=(280, 40)),
                                             size=28, color=mc.GOLD)], text_rect=mc.rect((0, 0.5), (1, 1), size=(0, 0))),
            mc.text_node("ErrorMessage", "Not enough gold!", active=False, r=mc.centred((0, -190), (740, 50)), size=30,
                         color=(1, 0.4, 0.3, 1)),
        ]),
    ])


def dimming_layer(mc, active=None, id=None):
    return mc.ui("DimmingLayer", mc.stretch(), [mc.image("Blank", (0, 0, 0, 0.35), hits=False)], active=active, id=id)


def write_templates(mc):
    mc.template("BenchScreen", bench_screen(mc))
    mc.template("ItemCard", item_card(mc))
    mc.template("UpgradeChoiceWindow", upgrade_choice(mc))
    mc.template("UpgradeCountdownWindow", upgrade_countdown(mc))
    mc.template("DimmingLayer", dimming_layer(mc))
    write_assembly_templates(mc)


def scene_dimming_layer(mc):
    """The dimming layer the benches show behind their screens, first in the hub's safe area."""
    return dimming_layer(mc, active=False, id="dimmingLayer")


def station_extras(mc, name, size):
    """Where a station shows the model of the selected item: above its bench top, in its camera's view."""
    return [mc.node("GunSpownPoint", (0, size[1] + 0.25, 0), id=f"{name}GunPoint")]


def bench_component(mc, name):
    return {"type": "MechanichBenchSc", "MaxLevel": MAX_LEVEL, "gunCard": {"tpl": "ItemCard"},
            "benchScreen": {"tpl": "BenchScreen"}, "upgradeWindow": {"tpl": "UpgradeCountdownWindow"},
            "seftyWindow": {"tpl": "ConfirmDialog"}, "canvasBright": mc.obj("#dimmingLayer"),
            "selectUpgrade": {"tpl": "UpgradeChoiceWindow"}, "gunSpownPoint": mc.obj(f"#{name}GunPoint"),
            "startFrom": name == "BenchWeaponCreft",
            "upgradeTimeAndprice": [{"PriceMoney": m, "PriceGold": g, "TimeInSec": t} for m, g, t in UPGRADES]}


def assembly_screen(mc):
    stats = [("DamageDataTe", "Damage"), ("BulletsDataT", "Magazine"), ("MaxZoomDataT", "Max zoom"),
             ("ReloadSDataT", "Reload"), ("StabilityDataText", "Stability"), ("RecoilControlT", "Recoil control"),
             ("RangeDataText", "Range")]
    # Below the hub's back control.
    info = mc.ui("Info", mc.rect((0, 0.5), pivot=(0, 0.5), pos=(30, -60), size=(520, 700)),
                 [mc.image("Panel", PANEL, hits=False)], children=[
        mc.text_node("Name", "", r=mc.centred((0, 310), (480, 50)), size=38),
        mc.text_node("Scope", "", r=mc.centred((0, 260), (480, 40)), size=26),
    ] + [stat(mc, name, 190 - 75 * i, label) for i, (name, label) in enumerate(stats)])
    parts = mc.ui("Parts", mc.rect((1, 0.5), pivot=(1, 0.5), pos=(-30, 60), size=(460, 620)),
                  [mc.image("Panel", PANEL, hits=False)], children=[
        mc.text_node("ScopeLabel", "Scope", r=mc.centred((0, 270), (400, 36)), size=26),
        drop_down(mc, "ScopeDr", (0, 220), []),
        mc.text_node("MagLabel", "Magazine", r=mc.centred((0, 160), (400, 36)), size=26),
        drop_down(mc, "magDr", (0, 110), []),
        mc.text_node("BulletLabel", "Bullets", r=mc.centred((0, 50), (400, 36)), size=26),
        drop_down(mc, "BulletDr", (0, 0), []),
        mc.text_node("BipodLabel", "Bipod", r=mc.centred((0, -60), (400, 36)), size=26),
        drop_down(mc, "bipodDr", (0, -110), []),
        mc.button("SetButton", "Select gun", mc.centred((0, -230), (320, 100)), color=(0.4189796, 1, 0.345098, 1),
                  size=34),
    ])
    # The middle of the screen, over the rifle: a drag there turns it.
    drag = mc.ui("RifleView", mc.centred((0, 60), (700, 520)), [mc.image("Blank", (0, 0, 0, 0.01)),
                                                                {"type": "addEventOnScript"}])
    cards = mc.ui("CardRow", mc.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(1000, 280)), children=[
        mc.ui("Content", mc.centred((0, 0), (1000, 270)))])
    return mc.ui("AssemblyScreen", mc.stretch(), children=[drag, info, parts, cards])


def write_assembly_templates(mc):
    mc.template("AssemblyScreen", assembly_screen(mc))


def assembly_component(mc):
    return {"type": "BenchPurchedItemsSc", "screenTemplate": {"tpl": "AssemblyScreen"}, "gunCard": {"tpl": "ItemCard"},
            "gunSpownPoint": mc.obj("#BenchGunPoint"), "brightCanvas": mc.obj("#dimmingLayer"), "NoneIcon": "None"}
