"""The settings menu and screen, the friend list with its row and the invited-user window (hub), and the
mission's settings window reached from the pause menu. Called by make_content.py with that module,
whose node and layout helpers it uses; layouts follow the 1920 x 1080 landscape reference."""

ACCENT = (0.2, 0.55, 0.3, 1)
FRAME = (0.1, 0.12, 0.16, 0.95)
TRACK = (1, 1, 1, 0.18)
WARN = (1, 0.4, 0.35, 1)
QUALITY = ["Very low", "Low", "Medium", "High"]


def write(mc):
    mc.template("SettingsMenu", settings_menu(mc))
    mc.template("SettingsScreen", settings_screen(mc, "SettingsScreen", logout=True))
    mc.template("FriendListWindow", friend_list(mc))
    mc.template("FriendRow", friend_row(mc))
    mc.template("InvitedUserWindow", invited_user(mc))
    # The mission's window: the same screen without the sign-out, which belongs to the hub.
    mc.template("MissionSettingsWindow", settings_screen(mc, "MissionSettingsWindow", logout=False))


def hub_runner_fields(mc):
    """The hub controller's templates for these windows."""
    return {"SettingsMenu": {"tpl": "SettingsMenu"}, "SettingsScreen": {"tpl": "SettingsScreen"},
            "FriendListWindow": {"tpl": "FriendListWindow"}, "InvitedUserWindow": {"tpl": "InvitedUserWindow"}}


def settings_button_click(mc):
    """The hub's settings button opens (or closes) the small menu."""
    return [{"call": "ShowSettingsMenu", "comp": "MainGameRuner", "obj": mc.obj("#hubRunner"), "arg": "true"}]


def frame(mc, title, size):
    return [mc.ui("Frame", mc.centred((0, 0), size), [mc.image("Panel", FRAME, hits=False)]),
            mc.text_node("Title", title, r=mc.centred((0, size[1] / 2 - 60), (size[0] - 80, 80)), size=56,
                         color=mc.GOLD)]


def settings_menu(mc):
    """Two buttons under the settings button; the friends one carries the pending-requests mark."""
    friends = mc.button("FriendListButtonMeni", "Friends", mc.centred((0, 60), (300, 100)), size=38, children=[
        mc.ui("AlertImage", mc.rect((1, 1), size=(40, 40)), [mc.image("Alert", hits=False)], active=False)])
    settings = mc.button("SettingsButttonMeni", "Settings", mc.centred((0, -60), (300, 100)), size=38)
    return mc.ui("SettingsMenu", mc.rect((1, 1), pivot=(1, 1), pos=(-30, -280), size=(340, 260)),
                 [mc.image("Panel", FRAME)], children=[friends, settings])


def switch(mc, name, label, y, owner):
    """A two-state switch: a track that takes the tap and a knob off its centre (so its rest place
    is not 0), with the label left of it."""
    knob = f"{owner}{name}Knob"
    return [
        mc.text_node(f"{name}Label", label, r=mc.centred((-260, y), (420, 60)), size=36, align="Left"),
        mc.ui(name, mc.centred((200, y), (170, 64)), [
            mc.image("Panel", TRACK),
            {"type": "Button", "onClick": [{"call": "changeStatus", "comp": "mySlider",
                                            "obj": mc.obj(f"#{owner}{name}")}]},
            {"type": "mySlider", "sliderImg": mc.obj(f"#{knob}", "Image")}], id=f"{owner}{name}", children=[
            mc.ui("sliderImg", mc.centred((44, 0), (70, 56)), [mc.image("RoundButton", hits=False)], id=knob)]),
    ]


def settings_screen(mc, name, logout):
    o = name
    rows = []
    for i, (field, label) in enumerate((("music", "Music"), ("sound", "Sound"), ("notifications", "Reminders"),
                                        ("zoomSlider", "Zoom by pinching"), ("FPSSlider", "Statistics"))):
        rows += switch(mc, field, label, 250 - 80 * i, o)
    graphics = []
    for i, text in enumerate(QUALITY):
        b = mc.button(str(i), text, mc.centred((-270 + 180 * i, 0), (170, 80)), id=f"{o}Quality{i}", size=28,
                      color=mc.WHITE)
        b["components"][2]["onClick"] = [
            {"call": "setSelectedButton", "comp": "ButtonSystem", "obj": mc.obj(f"#{o}Graphics"), "arg": str(i)},
            {"call": "SetQuality", "comp": "SettingsSc", "obj": mc.obj(f"#{o}"), "arg": str(i)}]
        graphics.append(b)
    rows += [
        mc.text_node("GraphicsLabel", "Graphics", r=mc.centred((-440, -160), (240, 60)), size=36, align="Left"),
        mc.ui("grapfic", mc.centred((120, -160), (740, 90)), [
            {"type": "ButtonSystem", "buttons": [mc.obj(f"#{o}Quality{i}", "Image") for i in range(4)]}],
            id=f"{o}Graphics", children=graphics),
        mc.text_node("SensitivityLabel", "Sensitivity", r=mc.centred((-440, -250), (240, 60)), size=36, align="Left"),
        mc.ui("sensitivity", mc.centred((80, -250), (560, 50)), [
            mc.image("Panel", TRACK),
            {"type": "Slider", "minValue": 40, "maxValue": 400, "fillRect": mc.obj(f"#{o}SensFill", "RectTransform"),
             "handleRect": mc.obj(f"#{o}SensHandle", "RectTransform")}], id=f"{o}Sensitivity", children=[
            mc.ui("Fill", mc.rect((0, 0), (0, 1), (0, 0.5), size=(0, 0)), [mc.image("Panel", mc.GOLD, hits=False)],
                  id=f"{o}SensFill"),
            mc.ui("Handle", mc.rect((0, 0), (0, 1), size=(36, 16)), [mc.image("RoundButton", hits=False)],
                  id=f"{o}SensHandle")]),
        mc.text_node("sensitivityText", "", id=f"{o}SensText", r=mc.centred((440, -250), (140, 60)), size=36),
    ]
    signin = mc.button("buttonoogleLogIn", "Sign in with game services", mc.centred((380, 330), (480, 90)),
                       id=f"{o}SignIn", size=28, color=ACCENT)
    signin["components"][2]["onClick"] = [{"call": "GoolgeLogInClick", "comp": "SettingsSc", "obj": mc.obj(f"#{o}")}]
    signin["active"] = False
    buttons = [mc.button("bBack", "Back", mc.centred((260 if logout else 0, -380), (380, 100)), size=42), signin]
    if logout:
        buttons.append(mc.button("bLogout", "Log out", mc.centred((-260, -380), (380, 100)), size=42,
                                 color=(0.55, 0.2, 0.18, 1)))
    comp = {"type": "SettingsSc", "sensitivity": mc.obj(f"#{o}Sensitivity", "Slider"),
            "sensitivityText": mc.obj(f"#{o}SensText", "Text"), "grapfic": mc.obj(f"#{o}Graphics", "ButtonSystem"),
            "buttonoogleLogIn": mc.obj(f"#{o}SignIn")}
    for field in ("music", "sound", "notifications", "zoomSlider", "FPSSlider"):
        comp[field] = mc.obj(f"#{o}{field}", "mySlider")
    return mc.ui(name, mc.stretch(), [mc.image("Blank", mc.DIM), comp], id=o,
                 children=frame(mc, "SETTINGS", (1300, 940)) + rows + buttons)


def friend_list(mc):
    o = "friends"
    field = mc.ui("serchFriendByName", mc.centred((-330, 300), (620, 90)), [
        mc.image("Panel", (1, 1, 1, 0.15)),
        {"type": "InputField", "textComponent": mc.obj(f"#{o}SearchText", "Text"),
         "placeholder": mc.obj(f"#{o}SearchHint"), "characterLimit": 32}], id=f"{o}Search", children=[
        mc.text_node("Placeholder", "Player name", id=f"{o}SearchHint", r=mc.stretch(14), size=36,
                     color=(1, 1, 1, 0.4), align="Left"),
        mc.text_node("Text", id=f"{o}SearchText", r=mc.stretch(14), size=36, align="Left")])
    rows = mc.ui("Rows", mc.centred((-330, -60), (620, 560)), [
        mc.image("Panel", (0, 0, 0, 0.45)),
        {"type": "ScrollRect", "content": mc.obj(f"#{o}List", "RectTransform"),
         "viewport": mc.obj(f"#{o}ListView", "RectTransform"), "horizontal": False}], children=[
        mc.ui("Viewport", mc.stretch(8), id=f"{o}ListView", children=[
            mc.ui("FriendList", mc.rect((0, 1), (1, 1), (0.5, 1), size=(0, 544)),
                  [{"type": "VerticalLayoutGroup", "spacing": 6, "paddingTop": 4, "paddingBottom": 4}],
                  id=f"{o}List")])])
    info = mc.ui("userInfo", mc.centred((380, 0), (600, 620)), [mc.image("Panel", (1, 1, 1, 0.08), hits=False)],
                 id=f"{o}Info", active=False, children=[
        mc.text_node("Fname", id=f"{o}Name", r=mc.centred((0, 230), (560, 70)), size=44, color=mc.GOLD),
        mc.text_node("level", id=f"{o}Level", r=mc.centred((0, 150), (560, 60)), size=36),
        mc.text_node("status", id=f"{o}Status", r=mc.centred((0, 80), (560, 60)), size=36),
        mc.button("addFriend", "Add friend", mc.centred((0, -40), (360, 90)), id=f"{o}Add", color=ACCENT, size=36),
        mc.button("AcceptFriend", "Accept", mc.centred((0, -150), (360, 90)), id=f"{o}Accept", color=ACCENT, size=36),
        mc.button("removeFriend", "Remove", mc.centred((0, -260), (360, 90)), id=f"{o}Remove",
                  color=(0.55, 0.2, 0.18, 1), size=36)])
    children = frame(mc, "FRIENDS", (1500, 900)) + [
        field, mc.button("serchButton", "Search", mc.centred((120, 300), (220, 90)), id=f"{o}SearchButton", size=36),
        rows, info,
        mc.button("backButton", "Back", mc.centred((-480, -380), (300, 90)), id=f"{o}Back", size=38),
        mc.button("InviteFriend", "Invite", mc.centred((480, -380), (300, 90)), size=38)]
    comp = {"type": "FriendListC", "userInfo": mc.obj(f"#{o}Info"), "Fname": mc.obj(f"#{o}Name", "Text"),
            "level": mc.obj(f"#{o}Level", "Text"), "status": mc.obj(f"#{o}Status", "Text"),
            "addFriend": mc.obj(f"#{o}Add", "Button"), "removeFriend": mc.obj(f"#{o}Remove", "Button"),
            "AcceptFriend": mc.obj(f"#{o}Accept", "Button"), "serchButton": mc.obj(f"#{o}SearchButton", "Button"),
            "backButton": mc.obj(f"#{o}Back", "Button"), "serchFriendByName": mc.obj(f"#{o}Search", "InputField"),
            "FriendList": mc.obj(f"#{o}List"), "FriendRow": {"tpl": "FriendRow"},
            "SelectedColor": [0.38, 0.7, 0.49, 1], "NormalColor": [1, 1, 1, 0.12]}
    return mc.ui("FriendListWindow", mc.stretch(), [mc.image("Blank", mc.DIM), comp], children=children)


def friend_row(mc):
    return mc.ui("FriendRow", mc.rect((0, 1), (1, 1), (0.5, 1), size=(0, 70)),
                 [mc.image("Panel", (1, 1, 1, 0.12)), {"type": "Button"}], children=[
        mc.text_node("Text", r=mc.rect((0, 0), (1, 1), pos=(-30, 0), size=(-100, 0)), size=34, align="Left"),
        mc.ui("AcceptImg", mc.rect((1, 0.5), pivot=(1, 0.5), pos=(-16, 0), size=(44, 44)),
              [mc.image("Alert", hits=False)], active=False)])


def invited_user(mc):
    return mc.ui("InvitedUserWindow", mc.stretch(), [mc.image("Blank", mc.DIM)], children=[
        mc.ui("Frame", mc.centred((0, 0), (1000, 520)), [mc.image("Panel", FRAME, hits=False)]),
        mc.text_node("TitleText", "You were invited by", r=mc.centred((0, 150), (900, 80)), size=48, color=mc.GOLD),
        mc.text_node("WarningText", "", r=mc.centred((0, 150), (900, 80)), size=48, color=WARN, active=False),
        mc.text_node("Text", "", r=mc.centred((0, 20), (900, 90)), size=52),
        mc.button("OkButton", "OK", mc.centred((0, -160), (300, 100)), color=ACCENT, size=44)])
