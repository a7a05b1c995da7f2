"""The tutorial on the garage hub: its templates (the arrow on a control, the box on a station with
its screen-edge arrow, the touch-and-move hint, the two information dialogs, the privacy window), and
the Guide with its steps, added to the hub scene "MainGarage" that hub_content.py writes. Called by
make_content.py with that module, whose node, picture and layout helpers it uses."""

import json
import os

GUIDE_YELLOW = (1, 0.82, 0.15, 1)
PANEL = (0.1, 0.12, 0.16, 0.94)

# The stations a box can mark, and the box's size on each (a little larger than its collider).
STATION_BOXES = {
    "Table": (2.9, 1.2, 1.9), "Bench": (2.5, 1.3, 1.5), "BenchWeaponCreft": (1.7, 1.3, 3.3),
    "BenchParts": (1.7, 1.3, 3.3), "PlayingMachine": (1.9, 2.3, 1.7), "Safe": (1.9, 2.1, 1.5),
}

# Kind, control or station, flags, the arrow's side, message.
STEPS = [
    ("PrivacyWindow", "OKButton", (), None, ""),
    ("okButtonOnDialogMidle", "InfoWindowBox", (), None, "Welcome, {0}!;Let's get your first rifle ready."),
    ("touchAndMove", "TouchAndMove", (), None, "Drag to look around the garage."),
    ("box", "BenchWeaponCreft", ("root",), None, "Tap the rifle station."),
    ("arrow", "SetButton", ("mainParent",), "up", "Build the Bolt Rifle."),
    ("arrow", "Queue1", ("cancelParent",), "down", "Open the build slot."),
    ("arrow", "SkipTime", (), "left", "Finish the build now with gold."),
    ("arrow", "BackButton", (), "right", "Go back to the garage."),
    ("box", "BenchParts", ("root",), None, "Tap the parts station."),
    ("arrow", "SetButton", ("mainParent",), "up", "Build the Hunter scope."),
    ("arrow", "Queue1", ("cancelParent",), "down", "Open the build slot."),
    ("arrow", "SkipTime", (), "left", "Finish it now."),
    ("arrow", "BackButton", (), "right", "Back to the garage."),
    ("box", "Bench", ("root",), None, "Fit the scope at the assembly bench."),
    ("arrow", "ScopeDr", (), "left", "Choose your scope."),
    ("arrow", "SetButton", (), "up", "Select this rifle for missions."),
    ("arrow", "BackButton", (), "right", "Back to the garage."),
    ("box", "Safe", ("root",), None, "This is the gold shop."),
    ("arrow", "Bonus", (), "down", "Bonuses raise mission rewards."),
    ("arrow", "Weapons", (), "down", "Some weapons are free at higher levels."),
    ("arrow", "BackButton", (), "right", "Back to the garage."),
    ("box", "Table", ("root",), None, "Open the mission board."),
    ("none", "MissionImage(Clone)", (), None, "Tap a mission picture."),
    ("arrow", "PlayButton", (), "up", "Play the mission!"),
    # Never reported in the hub: the mission's zoom choice ends the tutorial.
    ("ChoseScope", "ChoseScope", (), None, ""),
    ("none", "GuideDone", (), None, ""),
]

BACK_STEP = ("arrow", "BackButton", (), "right", "Go back first.")


def step(kind, control, flags, side, info):
    s = {"root": "root" in flags, "mainParent": "mainParent" in flags, "cancelParent": "cancelParent" in flags,
         "buttonToClick": control, "itemClicked": False, "errowShowPos": side or "up", "Position": [0, 0, 0],
         "scale": list(STATION_BOXES.get(control, (0, 0, 0))) if kind == "box" else [0, 0, 0],
         "itemInfo": info, "showGuideItem": kind}
    return s


def arrow_template(mc):
    """Stretched over the control it points at; its picture sits outside the control's right edge,
    pointing back at it, and the whole turns about the control's centre to the step's side."""
    picture = mc.ui("Arrow", mc.rect((1, 0.5), pos=(60, 0), size=(96, 96)),
                    [mc.image("Icons/Arrow", GUIDE_YELLOW, hits=False)], rot=(0, 0, 180))
    return mc.ui("GuideArrow", mc.stretch(), children=[picture])


def box_template(mc):
    """A frame of twelve bars around a unit box standing on the floor, scaled to the station, and the
    arrow that points to it from the screen's edge (moved onto the canvas when shown)."""
    t, bars = 0.03, []
    for axis in range(3):
        for a in (-0.5, 0.5):
            for b in (-0.5, 0.5):
                pos, size = [0, 0, 0], [t, t, t]
                size[axis] = 1 + t
                others = [i for i in range(3) if i != axis]
                pos[others[0]], pos[others[1]] = a, b
                pos[1] += 0.5
                bars.append(mc.node(f"Bar{len(bars)}", tuple(pos), [mc.mesh("Cube", "GuideMarker")], scale=tuple(size)))
    edge = mc.ui("EdgeArrow", mc.centred((0, 0), (110, 110)), [mc.image("Icons/Arrow", GUIDE_YELLOW, hits=False)],
                 active=False)
    return mc.node("GuideBox", children=bars + [edge])


def hint_template(mc):
    finger = mc.ui("Finger", mc.centred((0, 40), (150, 150)), [mc.image("Icons/DragHint", WHITE_HINT, hits=False)])
    return mc.ui("TouchAndMoveHint", mc.centred((0, -160), (520, 260)), children=[
        finger,
        mc.text_node("Text", "Drag", r=mc.centred((0, -80), (500, 60)), size=40)])


WHITE_HINT = (1, 1, 1, 0.9)


def info_window(mc, name, panel_rect, text_size):
    """A dialog over the whole screen (its backdrop takes every touch) with the message and OK; the
    tutorial's passive messages use it without the OK and let touches through."""
    w, h = panel_rect[1]
    return mc.ui(name, mc.stretch(), [mc.image("Blank", (0, 0, 0, 0.35))], children=[
        mc.ui("Panel", mc.rect(panel_rect[2], pivot=(0.5, 0.5), pos=panel_rect[0], size=(w, h)),
              [mc.image("Panel", PANEL, hits=False)], children=[
                  mc.text_node("InfoText", "", r=mc.rect((0, 0), (1, 1), pos=(0, 50), size=(-60, -130)),
                               size=text_size),
                  mc.text_node("InfoTextFull", "", r=mc.stretch(16), size=text_size, active=False),
                  mc.button("OkBt", "OK", mc.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(260, 90)),
                            color=(0.2, 0.55, 0.3, 1), size=40)])])


def privacy_window(mc):
    text = ("Your player name, your progress and your items are kept on the game server, so that you "
            "can play on where you left off.")
    return mc.ui("PrivacyWindow", mc.stretch(), [mc.image("Blank", (0, 0, 0, 0.7))], children=[
        mc.ui("Frame", mc.centred((0, 0), (1100, 600)), [mc.image("Panel", PANEL, hits=False)]),
        mc.text_node("Title", "Privacy", r=mc.centred((0, 220), (1000, 90)), size=56),
        mc.text_node("Text", text, r=mc.centred((0, 40), (980, 240)), size=34),
        mc.button("OKButton", "OK", mc.centred((0, -200), (300, 100)), color=(0.2, 0.55, 0.3, 1), size=44)])


def write_templates(mc):
    mc.write_json("materials/GuideMarker.mat.json", {
        "format": "material/1", "name": "GuideMarker", "shader": "Standard", "color": list(GUIDE_YELLOW),
        "colors": {"_EmissionColor": list(GUIDE_YELLOW)}})
    hand = mc.any_of(mc.disc(0.22, 0, -0.1), mc.box_in(-0.09, -0.1, 0.09, 0.6),
                     mc.triangle((-0.75, 0.0), (-0.45, 0.2), (-0.45, -0.2)), mc.box_in(-0.5, -0.04, -0.25, 0.04),
                     mc.triangle((0.75, 0.0), (0.45, 0.2), (0.45, -0.2)), mc.box_in(0.25, -0.04, 0.5, 0.04))
    mc.shape_png("textures/Icons/DragHint.png", 96, 96, mc.over((hand, (1, 1, 1, 1)),
                                                                 (mc.rounded(0.95, 0.95, 0.2), (0, 0, 0, 0.5))))
    mc.template("GuideArrow", arrow_template(mc))
    mc.template("GuideBox", box_template(mc))
    mc.template("TouchAndMoveHint", hint_template(mc))
    mc.template("InfoWindow", info_window(mc, "InfoWindow", ((0, -215), (1000, 130), (0.5, 1)), 34))
    mc.template("InfoWindowMiddle", info_window(mc, "InfoWindowMiddle", ((0, 0), (1000, 460), (0.5, 0.5)), 44))
    mc.template("PrivacyWindow", privacy_window(mc))


def guide(mc):
    return mc.node("Guide", id="guide", comps=[{
        "type": "Guide", "runner": mc.obj("#hubRunner", "MainGameRuner"),
        "arrowGUide": {"tpl": "GuideArrow"}, "boxGUide": {"tpl": "GuideBox"},
        "TouchAndMoveOnScreen": {"tpl": "TouchAndMoveHint"}, "InfoWindow": {"tpl": "InfoWindow"},
        "InfoWindowMidle": {"tpl": "InfoWindowMiddle"}, "PrivacyWindow": {"tpl": "PrivacyWindow"},
        "infoOfButtonToClicks": [step(*s) for s in STEPS],
        "StatinsToShovGuide": [mc.obj("#" + name) for name in STATION_BOXES],
        "canvasItemShowOn": mc.obj("#safeArea"), "backButton": step(*BACK_STEP),
        "mainCam": mc.obj("#hubCam", "Camera")}])


def write(mc):
    write_templates(mc)
    path = os.path.join(mc.ROOT, "scenes/MainGarage.scene.json")
    with open(path) as f:
        scene = json.load(f)
    scene["objects"].append(guide(mc))
    mc.write_json("scenes/MainGarage.scene.json", scene)
