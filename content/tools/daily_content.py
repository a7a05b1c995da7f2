"""The hub's daily missions: the button with its star, the small window and its rows, the
full-screen window with the rewards and the countdown, and their pictures. Called from
hub_content.py with the make_content module and the hub scene's root objects."""

STAR_OPEN = (1, 0.85, 0.2, 1)      # goals still open
STAR_DONE = (0.55, 0.55, 0.58, 1)  # every goal done


def star_shape(r_out, r_in):
    import math
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = r_out if i % 2 == 0 else r_in
        pts.append((r * math.cos(a), r * math.sin(a)))

    def inside(u, v):
        # Even-odd test against the star's outline.
        hit = False
        for i in range(10):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % 10]
            if (y0 > v) != (y1 > v) and u < (x1 - x0) * (v - y0) / (y1 - y0) + x0:
                hit = not hit
        return hit
    return inside


def write_pictures(mc):
    i = "textures/Icons/"
    white, dark = (1, 1, 1, 1), (0.1, 0.1, 0.12, 1)
    # The star is white so that the image's colour shows as chosen.
    mc.shape_png(i + "DailyStar.png", 64, 64, mc.over((star_shape(0.95, 0.42), white)))
    coin = mc.over((mc.box_in(-0.12, -0.5, 0.12, 0.5), white), (mc.disc(0.8), (0.3, 0.7, 0.35, 1)), (mc.disc(0.95), dark))
    mc.shape_png(i + "DailyMoney.png", 64, 64, coin)
    bar = mc.over((mc.rounded(0.85, 0.45, 0.12), (0.95, 0.75, 0.2, 1)), (mc.rounded(0.95, 0.55, 0.15), dark))
    mc.shape_png(i + "DailyGold.png", 64, 64, bar)
    xp = mc.over((star_shape(0.6, 0.27), white), (mc.disc(0.8), (0.3, 0.5, 0.95, 1)), (mc.disc(0.95), dark))
    mc.shape_png(i + "DailyXp.png", 64, 64, xp)


def bar(mc, r):
    return mc.ui("barMission", r, [mc.image("Blank", (0.3, 0.8, 0.4, 1), hits=False, fields={"type": "Filled"})])


def small_row(mc):
    return mc.ui("DailyMissionRow", mc.rect(size=(0, 110)), [mc.image("Panel", (0.16, 0.18, 0.22, 0.95), hits=False)],
                 children=[
                     mc.text_node("MissionName", "", r=mc.rect((0, 1), (1, 1), (0.5, 1), (0, -8), (-40, 50)), size=30,
                                  align="Left"),
                     mc.ui("BarBack", mc.rect((0, 0), (1, 0), (0.5, 0), (-60, 18), (-180, 26)),
                           [mc.image("Blank", (0, 0, 0, 0.5), hits=False)]),
                     bar(mc, mc.rect((0, 0), (1, 0), (0.5, 0), (-60, 18), (-180, 26))),
                     mc.text_node("NumMission", "", r=mc.rect((1, 0), (1, 0), (1, 0), (-20, 8), (120, 46)), size=30,
                                  align="Right"),
                 ])


def small_window(mc):
    return mc.ui("DailyMissionsWindow", mc.stretch(), [mc.image("Blank", mc.DIM)], children=[
        # The panel itself is the control that opens the full-screen window.
        mc.ui("Background", mc.centred((0, 0), (760, 420)), [mc.image("Panel", (0.1, 0.12, 0.16, 0.97)),
                                                            {"type": "Button"}], children=[
            mc.text_node("Title", "Daily missions", r=mc.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -16), size=(700, 60)),
                         size=40),
            mc.text_node("Hint", "Tap for rewards", r=mc.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(700, 40)),
                         size=26, color=(0.8, 0.8, 0.85, 1)),
        ]),
        mc.ui("MissionBackground", mc.centred((0, -10), (720, 260)),
              [{"type": "VerticalLayoutGroup", "spacing": 12, "fitHeight": False}]),
    ])


def full_row(mc):
    return mc.ui("DailyMissionFullRow", mc.rect(size=(0, 150)), [mc.image("Panel", (0.16, 0.18, 0.22, 0.95), hits=False)],
                 children=[
                     mc.text_node("Title", "", r=mc.rect((0, 1), (1, 1), (0.5, 1), (-80, -10), (-200, 56)), size=34,
                                  align="Left"),
                     mc.ui("BarBack", mc.rect((0, 0), (1, 0), (0.5, 0), (-140, 26), (-340, 30)),
                           [mc.image("Blank", (0, 0, 0, 0.5), hits=False)]),
                     bar(mc, mc.rect((0, 0), (1, 0), (0.5, 0), (-140, 26), (-340, 30))),
                     mc.text_node("NumMission", "", r=mc.rect((1, 0), (1, 0), (1, 0), (-190, 14), (120, 50)), size=32,
                                  align="Right"),
                     mc.ui("RewardImg", mc.rect((1, 0.5), pivot=(1, 0.5), pos=(-70, 0), size=(90, 90)),
                           [mc.image("DailyMoney", hits=False)]),
                     mc.text_node("RewardNumber", "", r=mc.rect((1, 0.5), pivot=(1, 0.5), pos=(-20, -50), size=(140, 40)),
                                  size=28, align="Right"),
                 ])


def full_window(mc):
    window = {"type": "DailyMissionWindow", "iGold": {"sprite": "DailyGold"}, "iMoney": {"sprite": "DailyMoney"},
              "iXp": {"sprite": "DailyXp"}, "missionFullScreanRow": {"tpl": "DailyMissionFullRow"},
              "tiTimeToNextMisson": mc.obj("#dailyCountdown", "Text")}
    return mc.ui("DailyMissionsFullScreen", mc.stretch(), [mc.image("Blank", (0.06, 0.07, 0.09, 0.98)), window], children=[
        mc.text_node("Title", "Daily missions", r=mc.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(1000, 70)),
                     size=52),
        mc.ui("GroupMission", mc.centred((0, 20), (1200, 480)),
              [{"type": "VerticalLayoutGroup", "spacing": 16, "fitHeight": False}]),
        mc.text_node("TimeToNextMission", "", id="dailyCountdown",
                     r=mc.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 80), size=(1000, 60)), size=36),
    ])


def button(mc):
    controller = {"type": "DailyMissions", "noMissionsColor": list(STAR_DONE), "MissionsColor": list(STAR_OPEN),
                  "dailiyMissions": {"tpl": "DailyMissionsWindow"}, "missionRow": {"tpl": "DailyMissionRow"},
                  "missionFullScrean": {"tpl": "DailyMissionsFullScreen"},
                  "missionFullScreanRow": {"tpl": "DailyMissionFullRow"},
                  "star": mc.obj("#dailyStar", "Image")}
    click = {"type": "Button", "onClick": [{"call": "showDailyMissions", "comp": "MainGameRuner",
                                            "obj": mc.obj("#hubRunner")}]}
    return mc.ui("DailyMissionsButton", mc.rect((0, 1), pivot=(0, 1), pos=(30, -260), size=(110, 110)),
                 [mc.image("RoundButton", mc.BUTTON), click, controller], id="dailyMissions", children=[
                     mc.text_node("Text", "Daily", r=mc.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(110, 34)),
                                  size=22),
                     mc.ui("Star", mc.rect((0.5, 0.5), pos=(0, 12), size=(56, 56)),
                           [mc.image("DailyStar", STAR_OPEN, hits=False)], id="dailyStar"),
                 ])


def find(nodes, name):
    for n in nodes:
        if n.get("name") == name:
            return n
        found = find(n.get("children", []), name)
        if found:
            return found
    return None


def add_to_hub(mc, objects):
    """Writes the pictures and templates, puts the button in the hub's safe area and tells the hub
    runner where it is."""
    write_pictures(mc)
    mc.template("DailyMissionRow", small_row(mc))
    mc.template("DailyMissionsWindow", small_window(mc))
    mc.template("DailyMissionFullRow", full_row(mc))
    mc.template("DailyMissionsFullScreen", full_window(mc))
    safe = find(objects, "SafeScreenArea")
    safe["children"].insert(1, button(mc))
    runner = find(objects, "HubRunner")
    runner["components"][0]["dailyMissionsC"] = mc.obj("#dailyMissions", "DailyMissions")
