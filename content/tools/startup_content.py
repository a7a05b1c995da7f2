"""The start scene "StartScean" and the templates its controller makes: the safe-area canvas, the
start, login, name-entry and difficulty screens, the loading screen with its tips, the camera and
the connection-error and sign-in failure windows.

Called by make_content.py with that module, whose node and layout helpers it uses. Screens are laid
out against the 1920 x 1080 landscape reference of the other interfaces."""

ACCENT = (0.2, 0.55, 0.3, 1)
BACKGROUND = (0.07, 0.09, 0.12, 1)
FRAME = (0.1, 0.12, 0.16, 0.95)
ERROR = (1, 0.4, 0.35, 1)

TIPS = [
    "Hold your breath to steady the scope.",
    "Head shots pay the most points.",
    "Shoot a bodyguard who is calling for help before the call goes through.",
    "Bullets go through wood more easily than through concrete.",
    "Barrels and electric boxes can take out people standing nearby.",
    "Upgrade your stations to unlock new rifles and parts.",
    # The last tip is never drawn; it repeats the first.
    "Hold your breath to steady the scope.",
]


def write(mc):
    screens(mc)
    windows(mc)
    loading_screen(mc)
    scene(mc)


def title(mc, text, y=380, size=72):
    return mc.text_node("Title", text, r=mc.centred((0, y), (1400, 110)), size=size, color=mc.GOLD)


def screens(mc):
    mc.template("SafeAreaCanvas", mc.node("SafeAreaCanvas", comps=[
        {"type": "Canvas", "referenceResolution": [1920, 1080]}], children=[
        mc.ui("CanvasBackground", mc.stretch(), [mc.image("Blank", BACKGROUND, hits=False)])]))
    # The user-interface system is the engine's; the object marks where the scene asks for it.
    mc.template("EventSystem", mc.node("EventSystem"))
    mc.template("StartCamera", mc.node("StartCamera", (0, 1, -10), [{"type": "Camera", "fieldOfView": 60}],
                                       tag="MainCamera"))

    start = [
        title(mc, "SNIPER", 330, 120),
        mc.text_node("PlayerName", id="playerName", r=mc.centred((0, 150), (1000, 70)), size=48),
        mc.ui("PlayButtonGlow", mc.centred((0, -20), (560, 200)), [mc.image("Panel", (0.45, 1, 0.55, 0.35),
                                                                               hits=False)], id="glow"),
        mc.button("PlayButton", "PLAY", mc.centred((0, -20), (500, 150)), id="play", color=ACCENT, size=64),
        mc.button("LoginButtonGoogle", "Sign in", mc.centred((-260, -260), (460, 110)), size=40),
        mc.button("LoginButtonGuest", "Play as guest", mc.centred((260, -260), (460, 110)), size=40),
        mc.text_node("Version", r=mc.rect((1, 0), pivot=(1, 0), pos=(-24, 16), size=(400, 44)), size=28,
                     color=(1, 1, 1, 0.6), align="Right"),
    ]
    mc.template("StartScreen", mc.ui("StartScreen", mc.stretch(), [
        {"type": "StartScreanS", "playButton": mc.obj("#play"), "playButtonGlow": mc.obj("#glow"),
         "playerName": mc.obj("#playerName", "Text")}], children=start))

    login = [
        title(mc, "Account"),
        # At the log-out position; the controller moves it to the centre left without an account.
        mc.ui("ButtonGroup", mc.centred((120, 0), (560, 300)), children=[
            mc.button("LoginButton", "Log in with a name", mc.centred((0, 80), (560, 110)), size=38),
            mc.button("bSignInGoogle", "Sign in with game services", mc.centred((0, -80), (560, 110)), size=34)]),
        mc.button("bLogOut", "Log out", mc.centred((-520, 0), (300, 110)), color=(0.55, 0.2, 0.18, 1), size=40),
        mc.button("BackButton", "Back", mc.rect((0, 0), pivot=(0, 0), pos=(40, 40), size=(260, 100)), size=40),
    ]
    mc.template("LoginScreen", mc.ui("LoginScreen", mc.stretch(), children=login))

    field = mc.ui("inUsername", mc.centred((0, 60), (800, 110)), [
        mc.image("Panel", (1, 1, 1, 0.15)),
        {"type": "InputField", "textComponent": mc.obj("#nameText", "Text"), "placeholder": mc.obj("#namePlaceholder"),
         "characterLimit": 20}], children=[
        mc.text_node("Placeholder", "Your name", id="namePlaceholder", r=mc.stretch(16), size=44,
                     color=(1, 1, 1, 0.4), align="Left"),
        mc.text_node("Text", id="nameText", r=mc.stretch(16), size=44, align="Left")])
    create = mc.button("CreateButton", "Create", mc.centred((0, -140), (400, 110)), color=ACCENT, size=44)
    create["children"][-1]["id"] = "createText"
    entry = [
        title(mc, "Choose a name"),
        field,
        mc.text_node("tError", id="nameError", r=mc.centred((0, -30), (900, 56)), size=34, color=ERROR,
                     active=False),
        create,
        mc.button("BackButton", "Back", mc.rect((0, 0), pivot=(0, 0), pos=(40, 40), size=(260, 100)), size=40),
    ]
    mc.template("NameEntryScreen", mc.ui("NameEntryScreen", mc.stretch(), [
        {"type": "LoginScScript", "btLoginButton": mc.obj("#createText", "Text"),
         "usernameT": mc.obj("#nameText", "Text")}], children=entry))

    choices = [mc.button(str(i), text, mc.centred((x, 0), (360, 130)), id=f"difficulty{i}", size=44, color=mc.WHITE)
               for i, (text, x) in enumerate((("Easy", -400), ("Normal", 0), ("Hard", 400)))]
    for i, b in enumerate(choices):
        b["components"][2]["onClick"] = [{"call": "setSelectedButton", "comp": "ButtonSystem",
                                          "obj": mc.obj("#difficultyGroup"), "arg": str(i)}]
    difficulty = [
        title(mc, "Difficulty"),
        mc.ui("ButtonSelecctSistem", mc.centred((0, 60), (1200, 150)), [
            {"type": "ButtonSystem", "buttons": [mc.obj(f"#difficulty{i}", "Image") for i in range(3)]}],
            id="difficultyGroup", children=choices),
        mc.button("CreateButton", "Create", mc.centred((0, -200), (400, 110)), color=ACCENT, size=44),
        mc.button("BackButton", "Back", mc.rect((0, 0), pivot=(0, 0), pos=(40, 40), size=(260, 100)), size=40),
    ]
    mc.template("DifficultyScreen", mc.ui("DifficultyScreen", mc.stretch(), children=difficulty))


def message_window(mc, name, text, control):
    """A dimmed screen that takes every touch, with a message and one control, "RecconectButton"."""
    return mc.ui(name, mc.stretch(), [mc.image("Blank", mc.DIM)], children=[
        mc.ui("Frame", mc.centred((0, 0), (1000, 520)), [mc.image("Panel", FRAME, hits=False)]),
        mc.text_node("Message", text, r=mc.centred((0, 80), (900, 160)), size=44),
        mc.button("RecconectButton", control, mc.centred((0, -140), (400, 110)), color=ACCENT, size=44)])


def windows(mc):
    mc.template("ConnectionErrorWindow", message_window(mc, "ConnectionErrorWindow",
                                                        "Connection to the server was lost.", "Reconnect"))
    mc.template("SignInFailureWindow", message_window(mc, "SignInFailureWindow",
                                                      "Could not sign in to game services.", "OK"))


def loading_screen(mc):
    tips = [mc.text_node(f"Tip{i}", text, id=f"tip{i}", r=mc.centred((0, 0), (1600, 80)), size=40, active=False)
            for i, text in enumerate(TIPS)]
    mc.template("LoadingScreen", mc.node("LoadingScreen", comps=[
        {"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 100}], children=[
        # Takes every touch while a scene changes underneath.
        mc.ui("Background", mc.stretch(), [mc.image("Blank", BACKGROUND)]),
        mc.text_node("Loading", "Loading...", r=mc.centred((0, 160), (800, 90)), size=64, color=mc.GOLD),
        mc.ui("BarBack", mc.rect((0.5, 0), pos=(0, 180), size=(1400, 40)), [mc.image("Blank", (1, 1, 1, 0.15),
                                                                                      hits=False)]),
        mc.ui("bar", mc.rect((0.5, 0), pos=(0, 180), size=(1400, 40)),
              [mc.image("Blank", mc.GOLD, hits=False, fields={"type": "Filled"}, fillAmount=0)]),
        mc.ui("LoadingScreenma", mc.centred((0, -20), (1600, 100)), [
            {"type": "LoadingScrean", "loadScreenText": [mc.obj(f"#tip{i}") for i in range(len(TIPS))]}],
            children=tips)]))


def scene(mc):
    tpl = {"safeAreaCanvas": "SafeAreaCanvas", "eventSystem": "EventSystem", "startScrean": "StartScreen",
           "loginScrean": "LoginScreen", "nameEntryScrean": "NameEntryScreen", "dificultyScrean": "DifficultyScreen",
           "loadingScrean": "LoadingScreen", "startCamera": "StartCamera",
           "connectionErrorWindow": "ConnectionErrorWindow", "playGamesErrorWindow": "SignInFailureWindow"}
    runner = {"type": "StartSceanGameRunner", "currentSafeArea": [0, 0, 1920, 1080]}
    runner.update({field: {"tpl": name} for field, name in tpl.items()})
    mc.write_json("scenes/StartScean.scene.json", {
        "format": "scene/1", "name": "StartScean", "settings": {},
        "objects": [mc.node("StartRoot", tag="MainClass", comps=[{"type": "SaveDataC"}, runner])]})
