"""The garage hub "MainGarage": the room and its stations, the hub runner and camera, the hub's
interface, and the hub's windows and models as templates. Called by make_content.py with that module,
whose node, material, picture and sound helpers it uses."""

import math

import daily_content
import settings_content
import workshop_content
import shop_content
import slot_content

HUB_MATERIALS = {
    "GarageFloor": (0.32, 0.33, 0.35, 1), "GarageWall": (0.62, 0.6, 0.56, 1), "GarageCeiling": (0.5, 0.5, 0.52, 1),
    "Workbench": (0.48, 0.32, 0.18, 1), "BenchTop": (0.35, 0.36, 0.38, 1), "SafeSteel": (0.2, 0.24, 0.22, 1),
    "Crate": (0.62, 0.45, 0.22, 1), "SlotBody": (0.7, 0.12, 0.1, 1), "SlotGlass": (0.9, 0.85, 0.5, 1),
    "Scaffold": (0.85, 0.65, 0.1, 1), "ToolRed": (0.75, 0.15, 0.12, 1), "GarageDoor": (0.38, 0.42, 0.46, 1),
    "GarageLamp": (1, 0.97, 0.85, 1),
}

# Stations: object name, camera child name, centre on the floor, collider size, material.
STATIONS = [
    ("Table", "TableCam", (0, 0, 5), (2.6, 0.9, 1.6), "Workbench"),
    ("Bench", "BenchCam", (5.5, 0, 3.5), (2.2, 1.0, 1.2), "BenchTop"),
    ("BenchWeaponCreft", "MechanicBenchCamera", (6.5, 0, -2.5), (1.4, 1.0, 3.0), "Workbench"),
    ("BenchParts", "PartsCamera", (-6.5, 0, -2.5), (1.4, 1.0, 3.0), "Workbench"),
    ("PlayingMachine", "PlayingMachineCam", (-5.5, 0, 4), (1.6, 2.0, 1.4), "Crate"),
    ("Safe", "SafeCam", (0, 0, -6.5), (1.6, 1.8, 1.2), "SafeSteel"),
]

EYE = (0, 1.7, 0)


def look_at(eye, target):
    """Euler degrees (pitch down positive, yaw about +y) that turn +z from eye toward target."""
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (round(pitch, 3), round(yaw, 3), 0)


def write_materials(mc):
    for name, c in HUB_MATERIALS.items():
        doc = {"format": "material/1", "name": name, "shader": "Standard", "color": list(c)}
        if name == "GarageLamp":
            doc["colors"] = {"_EmissionColor": list(c)}
        mc.write_json(f"materials/{name}.mat.json", doc)


def write_sounds(mc):
    def coins():
        return mc.mix(0.25, (0, mc.click(41, [3200, 4700, 6100], 0.04, 0.12), 1),
                      (0.07, mc.click(42, [3500, 5200], 0.04, 0.12), 0.7))

    def start_building():
        hits = [(t, mc.click(50 + i, [700, 1100, 1900], 0.05, 0.15), 1) for i, t in enumerate((0, 0.18, 0.36))]
        return mc.mix(0.6, *hits)

    def press_button():
        return mc.click(60, [1800, 2600], 0.01, 0.05)

    def put_items_on_gun():
        return mc.mix(0.35, (0, mc.slide(61, 0.2), 0.6), (0.2, mc.click(62, [2400, 3300], 0.02, 0.1), 1))

    def garage_music():
        return mc.looping_tone(4, [(110, 0.5), (164.75, 0.35), (220, 0.3), (277.2, 0.15), (329.6, 0.12)], 0.4)

    for name, make, peak, loop in (("Coins", coins, 0.6, False), ("StartBuilding", start_building, 0.7, False),
                                   ("PressButton", press_button, 0.5, False),
                                   ("PutItemsOnGun", put_items_on_gun, 0.6, False),
                                   ("GarageMusic", garage_music, 0.18, True)):
        mc.sound_file(name, make(), peak, loop)


def block(mc, name, pos, size, mat, collider=False, rot=None, m="Cube"):
    comps = [mc.mesh(m, mat)] + ([mc.box()] if collider else [])
    return mc.node(name, pos, comps, scale=size, rot=rot)


def room(mc):
    w, d, h = 20, 16, 5
    return mc.node("Garage", children=[
        block(mc, "Floor", (0, -0.05, 0), (w, 0.1, d), "GarageFloor", True),
        block(mc, "Ceiling", (0, h + 0.05, 0), (w, 0.1, d), "GarageCeiling"),
        block(mc, "WallNorth", (0, h / 2, d / 2), (w, h, 0.2), "GarageWall", True),
        block(mc, "WallSouth", (0, h / 2, -d / 2), (w, h, 0.2), "GarageWall", True),
        block(mc, "WallEast", (w / 2, h / 2, 0), (0.2, h, d), "GarageWall", True),
        block(mc, "WallWest", (-w / 2, h / 2, 0), (0.2, h, d), "GarageWall", True),
        mc.node("CeilingLamp", (0, h - 0.3, 0), [mc.mesh("Cylinder", "GarageLamp"),
                                                 {"type": "Light", "fields": {"type": "Point"}, "intensity": 1.4,
                                                  "range": 18}], scale=(1.2, 0.1, 1.2)),
        mc.node("Sun", (0, 10, 0), [{"type": "Light", "fields": {"type": "Directional"}, "intensity": 0.6,
                                     "color": [1, 0.97, 0.92, 1]}], rot=(60, 30, 0)),
    ])


def level_items(mc, length):
    """Racks that appear as the station's level rises: "2" … "6" along the back of the bench."""
    items = []
    for n in range(2, 7):
        z = -length / 2 + (n - 1.5) * length / 5.5
        items.append(mc.node(str(n), (0.45, 1.15, z), [mc.mesh("Cube", "ToolRed")], scale=(0.25, 0.3, 0.35),
                             active=False))
    return mc.node("LevelItems", children=items)


def station(mc, name, cam_name, centre, size, mat, extra_children=(), model=True, cam_comps=(), cam_view=None):
    w, h, d = size
    eye_dir = (-centre[0], -centre[2])
    norm = math.hypot(*eye_dir) or 1
    back = 2.4
    cam_local = (eye_dir[0] / norm * back, 1.9, eye_dir[1] / norm * back)
    target = (centre[0], h * 0.8, centre[2])
    if cam_view:  # (camera place, point looked at), both relative to the station
        cam_local, look = cam_view
        target = (centre[0] + look[0], look[1], centre[2] + look[2])
    cam_world = (centre[0] + cam_local[0], cam_local[1], centre[2] + cam_local[2])
    rot = look_at(cam_world, target)
    children = ([block(mc, "Model", (0, h / 2, 0), size, mat)] if model else []) + [
        mc.node(cam_name, cam_local, [{"type": "Camera", "fieldOfView": 55}] + list(cam_comps), rot=rot,
                active=False, id=cam_name),
    ] + list(extra_children)
    return mc.node(name, centre, [mc.box(size, center=(0, h / 2, 0))], children=children, id=name)


def workshop_extras(mc, length):
    return [level_items(mc, length), mc.node("CoverPlace", (0, 0, 0))]


def station_objects(mc):
    objects = []
    for name, cam, centre, size, mat in STATIONS:
        extra = []
        cam_comps, cam_view = (), None
        if name in ("BenchWeaponCreft", "BenchParts"):
            extra = workshop_extras(mc, size[2]) + workshop_content.station_extras(mc, name, size)
            cam_comps = [workshop_content.bench_component(mc, name)]
        if name == "Bench":
            extra = workshop_content.station_extras(mc, name, size)
            cam_comps = [workshop_content.assembly_component(mc)]
        if name == "Table":
            extra = [block(mc, "Legs", (0, 0.4, 0), (2.4, 0.8, 1.4), "Wood"), mission_board(mc)]
            cam_comps = [board_controller(mc)]
            cam_view = ((0, 1.55, -1.1), BOARD_CENTRE)
        if name == "Safe":
            extra = [block(mc, "Handle", (0, 0.9, -0.65), (0.3, 0.3, 0.1), "Iron", m="Cylinder", rot=(90, 0, 0))]
        if name == "PlayingMachine":
            # The place where the crate pile stands until the machine is built.
            extra = [mc.node("SlotMachinePlace", (0, 0, 0), id="slotPlace", children=[boxes(mc)])]
            cam_comps = [slot_content.slot_machine_component(mc, "hubRunner"), {"type": "AudioSource"}]
        # The slot machine's station shows the crate pile (or the machine) in its place, not a block.
        objects.append(station(mc, name, cam, centre, size, mat, extra, model=name != "PlayingMachine",
                               cam_comps=cam_comps, cam_view=cam_view))
    objects.append(mc.node("Doors", (9.85, 0, -4), [mc.box((0.2, 3.2, 3.0), center=(0, 1.6, 0))], children=[
        block(mc, "Panel", (0, 1.6, 0), (0.1, 3.2, 3.0), "GarageDoor")]))
    return objects


# The mission board: a pin board standing on the table, facing the table camera, with six places
# for offer pictures in two rows (a picture hangs 0.08 below its place).
BOARD_CENTRE = (0, 1.45, 0.35)
BOARD_SIZE = (1.6, 0.6)
BOARD_PLACES = [(-0.5 + 0.5 * (i % 3), 0.17 - 0.3 * (i // 3)) for i in range(6)]


def mission_board(mc):
    places = [mc.node(f"Place{i}", (x, y, 0), id=f"boardPlace{i}") for i, (x, y) in enumerate(BOARD_PLACES)]
    canvas = mc.node("BoardCanvas", comps=[mc.rect(size=BOARD_SIZE), {"type": "Canvas", "mode": "World"}],
                     id="boardCanvas", children=[
                         mc.ui("Backing", mc.stretch(), [mc.image("Panel", (0.55, 0.42, 0.28, 1), hits=False)])])
    return mc.node("MissionBoard", BOARD_CENTRE, children=[canvas] + places)


def board_controller(mc):
    return {"type": "SelectMisionSript", "tableCanvas": mc.obj("#boardCanvas"),
            "misionInfo": {"tpl": "MissionInfoPanel"}, "errorMesage": {"tpl": "BoardErrorMessage"},
            "dayIcon": {"sprite": "Icons/DayIcon"}, "nightIcon": {"sprite": "Icons/NightIcon"}}


def board_holder(mc):
    return {"type": "AllMisionInfoSc", "missionImage": {"tpl": "MissionImage"}, "tableCanvas": mc.obj("#boardCanvas"),
            "board": mc.obj("#TableCam", "SelectMisionSript"),
            "imagePos": [{"position": mc.obj(f"#boardPlace{i}")} for i in range(len(BOARD_PLACES))]}


def boxes(mc):
    return mc.node("Boxes", id="boxes", children=[
        block(mc, "Crate1", (0, 0.35, 0), (0.8, 0.7, 0.8), "Crate"),
        block(mc, "Crate2", (0.5, 0.3, 0.4), (0.6, 0.6, 0.6), "Crate", rot=(0, 20, 0)),
        block(mc, "Crate3", (0.1, 0.95, 0.1), (0.55, 0.5, 0.55), "Crate", rot=(0, -15, 0)),
    ])


def cover(mc):
    """A scaffold of poles and planks over a station being upgraded."""
    poles = [block(mc, f"Pole{i}", (x, 1.2, z), (0.08, 2.4, 0.08), "Scaffold", m="Cylinder")
             for i, (x, z) in enumerate(((-0.9, -1.6), (0.9, -1.6), (-0.9, 1.6), (0.9, 1.6)))]
    planks = [block(mc, f"Plank{i}", (0, y, 0), (2.0, 0.06, 3.4), "Wood") for i, y in enumerate((1.3, 2.4))]
    return mc.node("UpgradingCover", children=poles + planks)


def dialog(mc, name, buttons):
    children = [
        mc.ui("Frame", mc.centred((0, 0), (900, 480)), [mc.image("Panel", (0.1, 0.12, 0.16, 0.96), hits=False)]),
        mc.text_node("Title", "", id=f"{name}Title", r=mc.centred((0, 90), (820, 220)), size=44),
    ]
    for child, text, x, color in buttons:
        b = mc.button(child, text, mc.centred((x, -150), (300, 100)), color=color, id=f"{name}{child}")
        children.append(b)
    comps = [mc.image("Blank", mc.DIM), {"type": "CancelScript", "title": mc.obj(f"#{name}Title", "Text")}]
    if len(buttons) == 2:
        comps[1].update({"Ok": mc.obj(f"#{name}Yes", "Image"), "No": mc.obj(f"#{name}No", "Image"),
                         "YesText": mc.obj(f"#{name}Yes/Text", "Text"), "NoText": mc.obj(f"#{name}No/Text", "Text")})
    return mc.ui(name, mc.stretch(), comps, children=children)


def pack(mc, name, color):
    return mc.ui(name, mc.centred((0, 120), (140, 140)), [mc.image("RoundButton", color, hits=False)],
                 children=[mc.text_node("Text", {"MoneyPack": "$", "GoldPack": "G", "XpPack": "XP"}[name], size=48)])


def write_templates(mc):
    green, grey = (0.2, 0.55, 0.3, 1), (0.45, 0.2, 0.2, 1)
    mc.template("ConfirmDialog", dialog(mc, "ConfirmDialog", [("Yes", "Yes", -180, green), ("No", "No", 180, grey)]))
    mc.template("OneButtonDialog", dialog(mc, "OneButtonDialog", [("OK", "OK", 0, green)]))
    mc.template("MoneyPack", pack(mc, "MoneyPack", (0.3, 0.7, 0.35, 1)))
    mc.template("GoldPack", pack(mc, "GoldPack", (0.95, 0.75, 0.2, 1)))
    mc.template("XpPack", pack(mc, "XpPack", (0.3, 0.5, 0.95, 1)))
    mc.template("UpgradingCover", cover(mc))
    mc.template("Boxes", boxes(mc))


def interface(mc):
    top = mc.rect((0, 1), (1, 1), (0.5, 1), size=(0, 130))
    row = [
        mc.ui("Bonus", mc.rect((0, 0.5), pivot=(0, 0.5), pos=(40, 0), size=(260, 90)), active=False, children=[
            mc.ui("BonusImage", mc.rect((0, 0.5), pivot=(0, 0.5), size=(80, 80)), [mc.image("Blank")]),
            mc.text_node("TimeText", "", r=mc.rect((0, 0.5), pivot=(0, 0.5), pos=(90, 0), size=(170, 60)), size=34,
                         align="Left")]),
        mc.text_node("PlayerName", "", id="tName", r=mc.centred((-420, 25), (360, 50)), size=34, align="Left"),
        mc.text_node("PlayerLevel", "1", id="tLevel", r=mc.centred((-560, -30), (80, 50)), size=38),
        mc.ui("LevelBar", mc.centred((-360, -30), (280, 24)), [mc.image("Blank", (0.3, 0.6, 1, 1), hits=False,
                                                                         fields={"type": "Filled"})], id="levelBar"),
        mc.ui("RankIcon", mc.centred((-660, 0), (90, 90)), [mc.image("Blank", hits=False)], id="rankIcon"),
        mc.ui("MoneyIcon", mc.centred((120, 0), (60, 60)), [mc.image("RoundButton", (0.3, 0.7, 0.35, 1), hits=False)]),
        mc.text_node("Money", "0", id="tMoney", r=mc.centred((280, 0), (240, 60)), size=40, align="Left"),
        mc.ui("GoldIcon", mc.centred((460, 0), (60, 60)), [mc.image("RoundButton", (0.95, 0.75, 0.2, 1), hits=False)]),
        mc.text_node("Gold", "0", id="tGold", r=mc.centred((600, 0), (200, 60)), size=40, align="Left"),
        mc.ui("AddMoney", mc.centred((740, 0), (70, 70)), [
            mc.image("RoundButton", (0.3, 0.7, 0.35, 1)),
            {"type": "Button", "onClick": [{"call": "OpenSefAddMoney", "comp": "CameraControlMain",
                                            "obj": mc.obj("#hubCam")}]}],
            children=[mc.text_node("Text", "+", r=mc.stretch(), size=48)]),
        mc.ui("GoldBonus2x", mc.centred((-120, 0), (110, 70)), [
            mc.image("Button", (0.95, 0.75, 0.2, 1)),
            {"type": "Button", "onClick": [{"call": "ShowAdOnGoldenBars", "comp": "MainGameRuner",
                                            "obj": mc.obj("#hubRunner")}]}],
              id="gold2x", active=False, children=[mc.text_node("Text", "2x", r=mc.stretch(), size=36)]),
    ]
    settings_group = mc.ui("SettingsButtonGroup", mc.rect((1, 1), pivot=(1, 1), pos=(-30, -150), size=(300, 220)),
                           id="settingsGroup", children=[
                               mc.ui("SettingsButton", mc.rect((1, 1), pivot=(1, 1), size=(110, 110)),
                                     [mc.image("RoundButton", mc.BUTTON),
                                      {"type": "Button", "onClick": settings_content.settings_button_click(mc)}],
                                     id="settingsButton",
                                     children=[mc.text_node("Text", "Settings", r=mc.stretch(), size=22),
                                               mc.ui("AlertImage", mc.rect((1, 1), size=(40, 40)),
                                                     [mc.image("Alert", hits=False)], active=False)])])
    back = mc.button("BackButton", "Back", mc.rect((0, 1), pivot=(0, 1), pos=(30, -150), size=(220, 90)),
                     id="backButton", children=[mc.ui("DisableImage", mc.stretch(), [mc.image("Blank", mc.DIM)],
                                                      active=False)])
    back["active"] = False
    safe = mc.ui("SafeScreenArea", mc.stretch(), id="safeArea", children=[
        workshop_content.scene_dimming_layer(mc),
        mc.ui("MainPanel", mc.stretch(), children=[back]),
        mc.ui("TopRow", top, [mc.image("Blank", (0, 0, 0, 0.45))], id="topRow", children=row),
        settings_group,
    ])
    return mc.node("MainCanvas", id="mainCanvas", comps=[{"type": "Canvas", "referenceResolution": [1920, 1080]}],
                   children=[safe])


def hub_runner(mc):
    fields = {
        "type": "MainGameRuner", "buildTimeInSecSlotMachine": 93600, "debug": False,
        "gameSettings": {"graphicSetings": 2, "gameDifficulty": 0, "music": False, "sound": False,
                         "notifications": False, "sensitivity": 160, "useZoomSlider": True},
        "mainCanvas": mc.obj("#mainCanvas"),
        "ConfirmDialog": {"tpl": "ConfirmDialog"}, "MoneyPack": {"tpl": "MoneyPack"}, "GoldPack": {"tpl": "GoldPack"},
        "XpPack": {"tpl": "XpPack"}, "UpgradingCover": {"tpl": "UpgradingCover"}, "slotMachine": {"tpl": "SlotMachine"}, "adsOfferWindow": {"tpl": "AdsOfferWindow"},
        "DailyBonusWindow": {"tpl": "DailyBonusWindow"},
        "mechanciUpgradeCoverPos": [0, 0, 0], "PartsUpgradeCoverPos": [0, 0, 0],
        "playingMachineUpgradeCoverPos": [0, 0, 0], "mechanciUpgradeCoverScale": [1, 1, 1],
        "PartsUpgradeCoverScale": [1, 1, 1], "playingMachineUpgradeCoverScale": [1, 0.9, 0.7],
        "PartsUpgradeCoverRot": [0, 0, 0], "playingMachineUpgradeCoverRot": [0, 90, 0],
        "tMoney": mc.obj("#tMoney", "Text"), "tGold": mc.obj("#tGold", "Text"), "tPlayerName": mc.obj("#tName", "Text"),
        "tPlayerLevel": mc.obj("#tLevel", "Text"), "levelBar": mc.obj("#levelBar", "Image"),
        "ranksImage": mc.obj("#rankIcon", "Image"), "topRow": mc.obj("#topRow"), "backButton": mc.obj("#backButton"),
        "settingsButton": mc.obj("#settingsButton"), "settingsButtonGroup": mc.obj("#settingsGroup"),
        "goldBonus2x": mc.obj("#gold2x"), "boxesOnGround": mc.obj("#boxes"), "slotMachinePlace": mc.obj("#slotPlace"),
        "mechanicStation": mc.obj("#BenchWeaponCreft"), "partsStation": mc.obj("#BenchParts"),
        "camMain": mc.obj("#hubCam", "CameraControlMain"), "sounds": mc.obj("#hubRunner", "AudioSource"),
        "startBuildingClip": mc.audio("StartBuilding"), "coinsClip": mc.audio("Coins"),
        "pressButtonClip": mc.audio("PressButton"), "putItemsOnGunClip": mc.audio("PutItemsOnGun"),
    }
    fields.update(settings_content.hub_runner_fields(mc))
    return mc.node("HubRunner", id="hubRunner",
                   comps=[fields, {"type": "StaticValue"}, board_holder(mc), {"type": "AudioSource"}],
                   children=[mc.node("BeckgroundMusic", comps=[{"type": "AudioSource", "loop": True,
                                                                "clip": mc.audio("GarageMusic")}])])


def hub_camera(mc):
    cams = {"tableCam": "Table/TableCam", "banchCam": "Bench/BenchCam",
            "mechanicBanchCam": "BenchWeaponCreft/MechanicBenchCamera", "partsBanchCam": "BenchParts/PartsCamera",
            "playingMachineCam": "PlayingMachine/PlayingMachineCam", "sefCam": "Safe/SafeCam"}
    comp = {"type": "CameraControlMain", "backButton": mc.obj("#backButton"),
            "tableColider": mc.obj("#Table", "BoxCollider"), "toolBarHeight": 130}
    for field, path in cams.items():
        comp[field] = mc.obj("#" + path, "Camera")
    return mc.node("HubCamera", EYE, [{"type": "Camera", "fieldOfView": 60}, comp], tag="MainCamera", id="hubCam",
                   rot=(10, 0, 0))


def write_main_garage(mc):
    write_materials(mc)
    write_sounds(mc)
    write_templates(mc)
    workshop_content.write_templates(mc)
    objects = [hub_runner(mc), interface(mc), hub_camera(mc), room(mc)] + station_objects(mc) + \
        shop_content.hub_objects(mc) + [
        mc.node("EventSystem")]
    daily_content.add_to_hub(mc, objects)
    mc.write_json("scenes/MainGarage.scene.json", {
        "format": "scene/1", "name": "MainGarage",
        "settings": {"sky": {"material": "SkyDefault"}, "fog": {"on": False}},
        "objects": objects})
