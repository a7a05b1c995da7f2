"""The mission board's content: the board picture, the offer's information panel, the error that
blinks over it, the day and night icons, and the check that "MissionImages/" holds the board's
pictures. Called by make_content.py with that module, whose node and picture helpers it uses."""

import math
import os

# The pictures the offers choose from: one per target, the objective pictures, the fallback, and
# the map by day and by night (found by "Day" and "Night" in their names).
MISSION_PICTURES = ["Sergej_Dolivio", "Frank_Lee", "Bob_Usoru", "Isamu_Shiu", "Men_with_suitcase", "Map",
                    "HouseMap", "Sign", "MountainDay", "MountainNight"]

PANEL_SIZE = (1480, 820)
PLAY_GREEN = (0.2, 0.55, 0.3, 1)


def check_mission_pictures(mc):
    folder = os.path.join(mc.ROOT, "textures", "MissionImages")
    names = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".png"))
    missing = [n for n in MISSION_PICTURES if n not in names]
    if missing:
        raise SystemExit(f"MissionImages/ lacks {', '.join(missing)}")
    # The map pictures are found by what their names contain: no other picture may contain it.
    for word in ("Day", "Night"):
        holders = [n for n in names if word in n]
        if len(holders) != 1:
            raise SystemExit(f"MissionImages/: exactly one picture may contain \"{word}\", found {holders}")


def write_icons(mc):
    sun = mc.any_of(mc.disc(0.42), *[mc.segment(0.58 * math.cos(a), 0.58 * math.sin(a), 0.86 * math.cos(a),
                                                0.86 * math.sin(a), 0.07)
                                     for a in (k * math.pi / 4 for k in range(8))])
    mc.shape_png("textures/Icons/DayIcon.png", 64, 64, mc.over((sun, (1, 0.8, 0.2, 1))))
    moon = lambda u, v: mc.disc(0.7)(u, v) and not mc.disc(0.6, 0.32, 0.2)(u, v)
    mc.shape_png("textures/Icons/NightIcon.png", 64, 64, mc.over((moon, (0.75, 0.82, 1, 1))))


def board_picture(mc):
    """A picture on the table (a world canvas, in metres): the offer's map picture, tappable through
    its collider while the board is open."""
    size = (0.36, 0.24)
    return mc.ui("MissionImage", mc.centred((0, 0), size), [
        mc.image("Sign", hits=False),
        dict(mc.box((size[0], size[1], 0.02)), enabled=False),
        {"type": "ImageInfo"}])


def bonus_amount(mc, name, pos):
    """A bonus amount drawn twice (text and shadow) with the strike-through bar that stays until the
    bonus is bought."""
    key = name[0].lower() + name[1:]
    return mc.ui(name, mc.centred(pos, (300, 60)), [
        {"type": "DubleText", "firstText": mc.obj(f"#{key}Front", "Text"),
         "secundText": mc.obj(f"#{key}Shadow", "Text"), "crossedLine": mc.obj(f"#{key}Line"),
         "awrageLetterSize": 20, "awrageLetterSizeX": 10}], children=[
        mc.text_node("Shadow", id=f"{key}Shadow", r=mc.rect((0, 0), (1, 1), pos=(3, -3), size=(0, 0)), size=36,
                     color=(0, 0, 0, 0.8), align="Left"),
        mc.text_node("Front", id=f"{key}Front", r=mc.stretch(), size=36, color=mc.GOLD, align="Left"),
        mc.ui("CrossedLine", mc.rect((0, 0.5), pivot=(0.5, 0.5), size=(60, 6)),
              [mc.image("Blank", (0.95, 0.2, 0.15, 1), hits=False)], id=f"{key}Line", active=False)])


def info_panel(mc):
    """The offer's panel over the hub: title on top, its pictures on the left, the objectives and
    a small table of reward, experience and time on the right with the bonus column, and the three
    buttons along the bottom. The scene's names cross the bonuses over ("xpBonus" carries the money
    half, "MoneyBonus" the experience half), so each stands in the row of what it shows."""
    w, h = PANEL_SIZE
    label_x, value_x, bonus_x = -60, 230, 540

    def cell(name, text, x, y, width=300, color=mc.WHITE, size=38):
        return mc.text_node(name, text, r=mc.centred((x, y), (width, 60)), size=size, color=color, align="Left")

    rows = [
        cell("BonusLabel", "Bonus", bonus_x, 45, color=(0.8, 0.8, 0.8, 1), size=32),
        cell("RewardLabel", "Reward", label_x, -30, width=260),
        cell("Money", "", value_x, -30, color=mc.GOLD),
        bonus_amount(mc, "xpBonus", (bonus_x, -30)),
        cell("XpLabel", "XP", label_x, -105, width=260),
        cell("PlayerGetXp", "", value_x, -105, color=(0.55, 0.85, 1, 1)),
        bonus_amount(mc, "MoneyBonus", (bonus_x, -105)),
        cell("TimeLabel", "Time", label_x, -180, width=260),
        mc.ui("TimeIcon", mc.centred((value_x - 120, -180), (56, 56)), [mc.image("DayIcon", hits=False)]),
        cell("Time", "", value_x + 50, -180, width=200),
    ]
    children = [
        mc.ui("Frame", mc.centred((0, 0), (w, h)), [mc.image("Panel", (0.1, 0.12, 0.16, 1), hits=False)]),
        mc.text_node("Title", "", r=mc.centred((0, h / 2 - 65), (w - 200, 90)), size=60, color=mc.GOLD),
        mc.ui("MisionImg", mc.centred((-440, 140), (500, 340)), [mc.image("Sign", hits=False)]),
        mc.ui("MapImage", mc.centred((-440, -160), (500, 210)), [mc.image("MountainDay", hits=False)]),
        mc.text_node("TextMision", "", r=mc.centred((310, 200), (820, 250)), size=36, align="Left"),
    ] + rows + [
        mc.button("Cancel", "Cancel", mc.centred((-420, -335), (320, 100)), size=44),
        mc.button("BonusButton", "Get bonus", mc.centred((0, -335), (320, 100)), color=(0.55, 0.42, 0.1, 1),
                  size=44),
        mc.button("PlayButton", "PLAY", mc.centred((420, -335), (320, 100)), color=PLAY_GREEN, size=48),
    ]
    return mc.ui("MissionInfoPanel", mc.stretch(), [mc.image("Blank", mc.DIM)], children=children)


def error_message(mc):
    return mc.ui("BoardErrorMessage", mc.centred((0, -252), (1100, 76)),
                 [mc.image("Panel", (0.6, 0.12, 0.1, 0.95), hits=False)],
                 children=[mc.text_node("tError", "", r=mc.stretch(6), size=42)])


def write_board_content(mc):
    check_mission_pictures(mc)
    write_icons(mc)
    mc.template("MissionImage", board_picture(mc))
    mc.template("MissionInfoPanel", info_panel(mc))
    mc.template("BoardErrorMessage", error_message(mc))
