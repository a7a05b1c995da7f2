"""The hub's slot machine and daily bonus: the machine's model with its three reels, its pay table
and the SlotMachine component on the hub's slot machine camera, the buy offer, the building screen,
the play panel and the win window, the daily bonus window and its day card, and the seven records
of "DayliBonus/". Called by make_content.py with that module, whose node, layout, picture and sound
helpers it uses; hub_content.py places slot_machine_component() and the daily bonus window in the
hub.

The odds: a step moves a reel down 0.06 and at -0.563 or below it wraps to 0.57 first, so a reel
rests at the 19 heights 0.51, 0.45, ..., -0.57. Each strip lists 21 entries by ascending height:
a pad at -0.63 repeating the symbol at 0.51, the 19 resting heights, and a pad at 0.57 repeating the
symbol at -0.57, so the rows above and below the middle read right. Every reel turns a number of
steps spanning 19 (so it stops uniformly) and the reels stop left to right. With the mix below and
uniform stops, five lines with "bar" wild return 0.854 of the bet; a spin wins a line 21 % of the
time."""

SYMBOLS = ["bar", "cespla", "cesna", "jabuk", "limona", "lubenica", "pomaranca", "sedem", "zvon"]

# The pay table in the order of the play panel's texts "1" ... "9", as multiples of the bet.
PAY_TABLE = [("bar", 40), ("sedem", 20), ("zvon", 12), ("lubenica", 8), ("pomaranca", 6), ("cesna", 4),
             ("cespla", 3), ("jabuk", 2), ("limona", 1)]

RESTING = [round(0.51 - 0.06 * k, 2) for k in range(19)]  # 0.51 ... -0.57

# The symbols at the resting heights of each reel, from the top height (0.51) down. Each holds
# bar 1, sedem 1, zvon 1, lubenica 2, pomaranca 2, cesna 2, cespla 3, jabuk 3, limona 4.
REELS = {
    "L": ["limona", "cesna", "cespla", "cespla", "cespla", "cesna", "jabuk", "sedem", "pomaranca", "zvon", "limona",
          "pomaranca", "bar", "limona", "limona", "lubenica", "jabuk", "lubenica", "jabuk"],
    "M": ["limona", "jabuk", "bar", "limona", "cesna", "cespla", "cesna", "pomaranca", "jabuk", "limona", "cespla",
          "pomaranca", "lubenica", "sedem", "cespla", "lubenica", "jabuk", "zvon", "limona"],
    "R": ["cespla", "limona", "lubenica", "pomaranca", "zvon", "limona", "cespla", "limona", "cesna", "jabuk",
          "lubenica", "jabuk", "jabuk", "limona", "bar", "cespla", "cesna", "sedem", "pomaranca"],
}
REEL_X = {"L": -0.3, "M": 0.0, "R": 0.3}
REEL_START = {"L": 0.51, "M": 0.27, "R": -0.09}  # each one of the resting heights
STEP_RANGES = {"L": [19, 38], "M": [38, 57], "R": [57, 76]}

SYMBOL_COLORS = {
    "bar": (0.15, 0.15, 0.18), "sedem": (0.85, 0.1, 0.12), "zvon": (0.95, 0.8, 0.2), "lubenica": (0.2, 0.65, 0.25),
    "pomaranca": (0.98, 0.55, 0.1), "cesna": (0.6, 0.05, 0.2), "cespla": (0.5, 0.25, 0.65),
    "jabuk": (0.55, 0.8, 0.2), "limona": (0.98, 0.95, 0.35),
}

# "DayliBonus/": (record name, day, kind, amount text, shop bonus name, picture).
DAILY_BONUSES = [
    ("Day1", 1, "money", "200", "", "DayMoney"), ("Day2", 2, "gold", "5", "", "DayGold"),
    ("Day3", 3, "money", "500", "", "DayMoney"), ("Day4", 4, "gameBonus", "1", "Bonus1h", "DayBonus"),
    ("Day5", 5, "gold", "10", "", "DayGold"), ("Day6", 6, "money", "1500", "", "DayMoney"),
    ("Day7", 7, "gold", "25", "", "DayGold"),
]

FRAME = (0.1, 0.12, 0.16, 0.95)
ACCENT = (0.2, 0.55, 0.3, 1)
ERROR = (1, 0.4, 0.35, 1)
GOLD_BAR = (0.95, 0.75, 0.2, 1)


def strip(reel):
    """The 21 entries of a reel's strip by ascending height, with the two pads."""
    by_height = dict(zip(RESTING, REELS[reel]))
    entries = [(-0.63, by_height[0.51])] + sorted(by_height.items()) + [(0.57, by_height[-0.57])]
    return [{"yPos": y, "imageName": s} for y, s in entries]


def write(mc):
    write_materials(mc)
    write_pictures(mc)
    write_sounds(mc)
    mc.template("SlotMachine", machine_model(mc))
    # A spin pulls the lever down and lets it swing back; the machine itself stands still.
    pull = [{"path": "Lever", "rotation": [{"time": t, "euler": [a, 0, 0]}
                                           for t, a in ((0, 0), (0.25, 70), (0.6, -10), (0.8, 0))]}]
    mc.animator("SlotMachineController", [], [mc.clip("Idle", 1, True), mc.clip("Armature|Spin", 0.8, tracks=pull)],
                ["Idle", "Armature|Spin"], [], "Idle")
    write_windows(mc)
    write_daily_bonus(mc)


def write_materials(mc):
    for name, c in SYMBOL_COLORS.items():
        mc.write_json(f"materials/Slot_{name}.mat.json",
                      {"format": "material/1", "name": f"Slot_{name}", "shader": "Standard", "color": list(c) + [1]})


def write_pictures(mc):
    for name, c in SYMBOL_COLORS.items():
        mc.shape_png(f"textures/Slots/{name}.png", 48, 48,
                     mc.over((mc.disc(0.8), (c[0], c[1], c[2], 1)), (mc.disc(0.95), mc.DARK4)), samples=2)
    mc.shape_png("textures/Slots/DayMoney.png", 48, 48, mc.badge((0.3, 0.7, 0.35), mc.box_in(-0.3, -0.45, 0.3, 0.45)))
    mc.shape_png("textures/Slots/DayGold.png", 48, 48, mc.badge((0.95, 0.75, 0.2), mc.box_in(-0.5, -0.25, 0.5, 0.25)))
    mc.shape_png("textures/Slots/DayBonus.png", 48, 48, mc.badge((0.3, 0.5, 0.95), mc.ring(0.3, 0.5)))


def write_sounds(mc):
    def start_spin():
        return mc.mix(0.3, (0, mc.click(201, [900, 1500], 0.04, 0.1), 1), (0.08, mc.slide(202, 0.2, 2000), 0.5))

    def spinning():
        ticks = [(t * 0.044, mc.click(210 + i, [2200, 3100], 0.01, 0.03), 0.6) for i, t in enumerate(range(30))]
        return mc.mix(1.4, *ticks)

    def reel_stop():
        return mc.click(250, [700, 1200, 2100], 0.03, 0.12)

    def win():
        notes = [(i * 0.12, mc.decay(mc.tone(0.3, lambda t, f=f: f), 0.12), 0.8)
                 for i, f in enumerate((660, 880, 990, 1320))]
        return mc.mix(0.8, *notes)

    for name, make, peak in (("SlotSpinStart", start_spin, 0.6), ("SlotSpinning", spinning, 0.4),
                             ("SlotReelStop", reel_stop, 0.6), ("SlotWin", win, 0.6)):
        mc.sound_file(name, make(), peak, False)


def block(mc, name, pos, size, mat):
    return mc.node(name, pos, [mc.mesh("Cube", mat)], scale=size)


WINDOW = (1.25, -0.33)  # the height of the reels' window on the machine and the depth of the reels
ROW_HEIGHT = 0.06


def reel(mc, name):
    """A reel, a child of the machine that moves along its local height: its symbols are drawn at
    strip-local height -yPos (raised to the window), the pads included, so the window shows the
    right symbols at every height the reel passes."""
    symbols = [mc.node(f"{e['imageName']}{i}", (0, WINDOW[0] - e["yPos"], 0),
                       [mc.mesh("Quad", f"Slot_{e['imageName']}")], scale=(0.22, 0.05, 1))
               for i, e in enumerate(strip(name))]
    row = {"type": "SlotMachineRow", "rowImagePos": strip(name), "rangeSpins": STEP_RANGES[name]}
    return mc.node(name, (REEL_X[name], REEL_START[name], WINDOW[1]), [row], children=symbols)


def front_plate(mc):
    """The machine's face in front of the reels, open only over their three rows, so the rest of
    each strip stays hidden inside the machine."""
    low, high = WINDOW[0] - 1.5 * ROW_HEIGHT, WINDOW[0] + 1.5 * ROW_HEIGHT
    z, depth, half = -0.36, 0.04, 0.45
    parts = [("PlateTop", (0, (high + 2.0) / 2, z), (1.2, 2.0 - high, depth)),
             ("PlateBottom", (0, low / 2, z), (1.2, low, depth)),
             ("PlateLeft", (-(0.6 + half) / 2, WINDOW[0], z), (0.6 - half, high - low, depth)),
             ("PlateRight", ((0.6 + half) / 2, WINDOW[0], z), (0.6 - half, high - low, depth))]
    parts += [(f"Divider{i}", (x, WINDOW[0], z), (0.06, high - low, depth)) for i, x in enumerate((-0.15, 0.15))]
    return [block(mc, n, pos, size, "SlotBody") for n, pos, size in parts]


def machine_model(mc):
    # The window camera stands right of the machine's middle, so the machine shows left of the play
    # panel on the right of the screen.
    return mc.node("SlotMachine", comps=[{"type": "Animator", "controller": {"animator": "SlotMachineController"}}],
                   children=[
                       block(mc, "Body", (0, 1.0, 0.05), (1.2, 2.0, 0.7), "SlotBody"),
                       mc.node("WindowCam", (0.3, 1.3, -1.6), [{"type": "Camera", "fieldOfView": 40}], rot=(2, 0, 0)),
                       mc.node("Area Light", (0, 1.6, -0.6), [{"type": "Light", "fields": {"type": "Point"},
                                                              "intensity": 1.5, "range": 3}], active=False),
                       mc.node("Lever", (0.66, 1.3, 0), children=[
                           block(mc, "Arm", (0, 0.2, 0), (0.05, 0.4, 0.05), "Iron"),
                           mc.node("Knob", (0, 0.42, 0), [mc.mesh("Sphere", "ToolRed")], scale=(0.12, 0.12, 0.12))]),
                   ] + front_plate(mc) + [reel(mc, n) for n in ("L", "M", "R")])


def slot_machine_component(mc, runner_id):
    """The SlotMachine on the hub's slot machine camera."""
    return {"type": "SlotMachine", "runner": mc.obj(f"#{runner_id}", "MainGameRuner"),
            "uiBuilding": {"tpl": "SlotBuyOffer"}, "uiBuildingTime": {"tpl": "SlotBuildingScreen"},
            "slotMachineRewardWindow": {"tpl": "SlotPlayPanel"}, "slotMachineAwardWinWindow": {"tpl": "SlotWinWindow"},
            "slotMachine": {"tpl": "SlotMachine"}, "seftyWindow": {"tpl": "ConfirmDialog"},
            "awards": [{"reward": r, "imageName": s} for s, r in PAY_TABLE],
            "startSpinSound": mc.audio("SlotSpinStart"), "winSound": mc.audio("SlotWin"),
            "spiningSoud": mc.audio("SlotSpinning"), "stopRolSpinSound": mc.audio("SlotReelStop"),
            "buildPrice": 5500, "buildPriceinGold": 2300}


def panel(mc, name, r, children, comps=()):
    return mc.ui(name, r, [mc.image("Panel", FRAME)] + list(comps), children=children)


def error_text(mc, text, pos):
    return mc.text_node("ErrorMessage", text, r=mc.centred(pos, (700, 60)), size=36, color=ERROR, active=False)


def golden_bar(mc, pos):
    return mc.ui("GoldenBar", mc.centred(pos, (60, 40)), [mc.image("Blank", GOLD_BAR, hits=False),
                                                         {"type": "EnabledImages",
                                                          "disabledColor": [0.5, 0.5, 0.5, 1],
                                                          "noramlColor": list(GOLD_BAR)}])


def write_windows(mc):
    offer = [
        mc.text_node("Title", "Slot machine", r=mc.centred((0, 180), (800, 80)), size=54, color=mc.GOLD),
        mc.text_node("Info", "Build the slot machine to win gold", r=mc.centred((0, 100), (800, 60)), size=34),
        mc.text_node("TimeLabel", "Build time", r=mc.centred((-150, 20), (300, 60)), size=34),
        mc.text_node("TimeText", "", r=mc.centred((150, 20), (300, 60)), size=34),
        mc.button("UpgradeWithMoney", "Build", mc.centred((0, -110), (420, 110)), color=ACCENT, size=40,
                  text_rect=mc.rect((0, 0), (0.55, 1)),
                  children=[mc.text_node("MoneyToSkip", "", r=mc.rect((0.55, 0), (1, 1)), size=36)]),
        error_text(mc, "Not enough money!", (0, -210)),
    ]
    mc.template("SlotBuyOffer", panel(mc, "SlotBuyOffer", mc.rect((0, 0.5), pivot=(0, 0.5), pos=(60, 0),
                                                                  size=(860, 500)), offer))

    building = [
        mc.text_node("Title", "", r=mc.centred((0, 180), (800, 80)), size=50, color=mc.GOLD),
        mc.text_node("TimeInt", "", r=mc.centred((0, 90), (600, 70)), size=48),
        mc.button("Cancle", "Cancel", mc.centred((-200, -70), (340, 110)), size=40),
        mc.button("SkipTime", "Skip", mc.centred((200, -70), (340, 110)), color=ACCENT, size=40,
                  text_rect=mc.rect((0, 0), (0.5, 1)),
                  children=[mc.text_node("GoldCoinsSkip", "", r=mc.rect((0.5, 0), (1, 1)), size=36, color=mc.GOLD)]),
        error_text(mc, "Not enough gold!", (0, -190)),
    ]
    mc.template("SlotBuildingScreen", panel(mc, "SlotBuildingScreen",
                                            mc.rect((0, 0.5), pivot=(0, 0.5), pos=(60, 0), size=(860, 480)),
                                            building))

    rows = []
    for k, (symbol, _) in enumerate(PAY_TABLE, start=1):
        y = 400 - (k - 1) * 46
        rows += [mc.ui(f"Symbol{k}", mc.centred((-90, y), (40, 40)), [mc.image(f"Slots/{symbol}", hits=False)]),
                 mc.text_node(str(k), "", r=mc.centred((60, y), (200, 46)), size=30, align="Left")]
    play = rows + [
        mc.text_node("iError", "Not enough gold!", r=mc.centred((0, -20), (420, 56)), size=34, color=ERROR,
                     active=False),
        mc.button("bDown", "-", mc.centred((-150, -110), (90, 90)), size=56),
        mc.text_node("tPrice", "1", r=mc.centred((0, -110), (180, 80)), size=48, color=mc.GOLD),
        mc.button("bUp", "+", mc.centred((150, -110), (90, 90)), size=56),
        mc.button("bSpin", "SPIN", mc.centred((0, -230), (380, 110)), color=ACCENT, size=48,
                  children=[golden_bar(mc, (150, 0))]),
        mc.button("bAddsVideo", "Free spin video", mc.centred((0, -355), (380, 90)), size=32,
                  children=[golden_bar(mc, (160, 0))]),
    ]
    # Right of the machine, below the hub's top row and within the 1080 reference height.
    mc.template("SlotPlayPanel", panel(mc, "SlotPlayPanel", mc.rect((1, 0.5), pivot=(1, 0.5), pos=(-40, -60),
                                                                    size=(460, 900)), play))

    win = [
        mc.text_node("Title", "You won!", r=mc.centred((0, 110), (600, 80)), size=56, color=mc.GOLD),
        mc.text_node("tAward", "", r=mc.centred((0, 10), (600, 90)), size=72, color=mc.GOLD),
        mc.button("bOK", "OK", mc.centred((0, -120), (300, 100)), color=ACCENT, size=44),
    ]
    mc.template("SlotWinWindow", mc.ui("SlotWinWindow", mc.stretch(), [mc.image("Blank", mc.DIM)], children=[
        panel(mc, "Frame", mc.centred((0, 0), (700, 380)), win)]))


def write_daily_bonus(mc):
    for name, day, kind, award, bonus, picture in DAILY_BONUSES:
        mc.write_json(f"resources/DayliBonus/{name}.rec.json", {
            "format": "record/1", "type": "DailyBonusInfo",
            "fields": {"Name": name, "bonusName": bonus, "awardsTipe": kind, "award": award, "day": day,
                       "image": {"sprite": f"Slots/{picture}"}}})

    card_children = [
        mc.ui("DayBackground", mc.stretch(8), [mc.image("Panel", (0.16, 0.19, 0.25, 1), hits=False)]),
        mc.text_node("DayText", "", r=mc.centred((0, 150), (240, 60)), size=36, color=mc.GOLD),
        mc.ui("ItemInage", mc.centred((0, 30), (140, 140)), [mc.image("Blank", hits=False)]),
        mc.text_node("itemName", "", r=mc.centred((0, -80), (240, 50)), size=28),
        mc.text_node("priceText", "", r=mc.centred((0, -140), (240, 60)), size=40),
        mc.ui("Today", mc.stretch(), [mc.image("Panel", (1, 0.84, 0.3, 0.35), hits=False)], active=False, id="today"),
        mc.ui("Recived", mc.centred((80, 130), (60, 60)), [mc.image("Icons/Tick", hits=False)], active=False,
              id="recived"),
    ]
    mc.template("DailyBonusCard", mc.ui("DailyBonusCard", mc.centred((0, 0), (260, 380)), [
        mc.image("Panel", (0.1, 0.12, 0.16, 1), hits=False),
        {"type": "DailyBonusItem", "selectedDayItems": [mc.obj("#today")], "recivedDay": mc.obj("#recived")}],
        children=card_children))

    window = [
        mc.text_node("Title", "Daily bonus", r=mc.centred((0, 330), (900, 90)), size=60, color=mc.GOLD),
        mc.ui("Cards", mc.centred((0, 20), (1500, 400)), id="cards"),
        mc.button("BackButtonDailyBonus", "Collect", mc.centred((0, -320), (400, 110)), color=ACCENT, size=44),
    ]
    mc.template("DailyBonusWindow", mc.ui("DailyBonusWindow", mc.stretch(), [
        mc.image("Blank", (0, 0, 0, 0.85)),
        {"type": "DailyBonus", "showDalyBonusItems": mc.obj("#cards"), "DalyBonusCard": {"tpl": "DailyBonusCard"}}],
        children=window))
