#!/usr/bin/env python3
"""Prints the demo's journey (content/scripts/journey.txt) as the window plays it for
scripts/screenshots, with a picture of every screen on the way saved in OUT_DIR:

  scripts/screenshot_journey.py OUT_DIR > window-script.txt

The window is 1280 pixels wide where the demo's screen is 1920, so its drags are two thirds of the
demo's (the same turns). A picture is taken after the line it names, once the journey's own wait
after that line (if it has one) has passed."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
JOURNEY = os.path.join(ROOT, "content", "scripts", "journey.txt")
SCALE = 2 / 3

# (journey line, which of its occurrences, commands after it); "@name" is a picture of that name.
PICTURES = [
    ("wait-for **/StartScreen(Clone)/LoginButtonGuest 10", 1, ["wait 2", "@start"]),
    ("wait-for **/LoadingScreen(Clone) 10", 1, ["wait 0.5", "@loading"]),
    ("wait-for HubRunner 20", 1, ["@hub", "wait 3", "@tutorial-privacy"]),
    ("tap **/PrivacyWindow(Clone)/OKButton", 1, ["@tutorial-welcome"]),
    ("drag 700 400 1000 400 0.3", 1, ["@daily-bonus"]),
    ("drag 300 500 1632 500 0.5", 1, ["@tutorial-rifle-station-box"]),
    ("tap **/BuildPack/SetButton", 1, ["@rifle-station"]),
    ("tap **/Queue1", 1, ["@bench-queue-1"]),
    ("tap **/SkipTime", 1, ["@bench-skip-question-1"]),
    ("tap MainCanvas/SafeScreenArea/MainPanel/BackButton", 1, ["@tutorial-edge-arrow"]),
    ("tap BenchParts", 1, ["@parts-station", "wait 2"]),
    ("tap **/Queue1", 2, ["@bench-queue-2"]),
    ("tap **/SkipTime", 2, ["@bench-skip-question-2"]),
    ("select **/Parts/ScopeDr 0", 1, ["@assembly"]),
    ("tap Safe", 1, ["@shop", "wait 2"]),
    ("tap **/Bonus", 1, ["@shop-bonuses"]),
    ("text **/MissionInfoPanel(Clone)/Money", 1, ["@board"]),
    ("tap **/zoomButton", 1, ["@mission-zoom-choice"]),
    ("wait-end 60", 1, ["wait 2", "@mission-won"]),
    ("wait-for HubRunner 20", 2, ["wait 8", "@home"]),
    ("tap MainCanvas/SafeScreenArea/SettingsButtonGroup/SettingsButton", 1, ["wait 0.5", "@settings-menu"]),
    ("text MainCanvas/SafeScreenArea/SettingsScreen(Clone)/Title", 1, ["@settings"]),
    # The window also looks at the friend list on the way, which the demo leaves to the test.
    ("tap MainCanvas/SafeScreenArea/SettingsScreen(Clone)/bBack", 1,
     ["tap MainCanvas/SafeScreenArea/SettingsButtonGroup/SettingsButton", "wait 1", "@settings-menu-friends",
      "tap MainCanvas/SafeScreenArea/SettingsMenu(Clone)/FriendListButtonMeni", "wait 1", "@friends",
      "tap MainCanvas/SafeScreenArea/FriendListWindow(Clone)/backButton", "wait 1"]),
    ("tap **/DailyMissionsButton", 1, ["@daily-missions", "wait 1"]),
    ("tap **/GoldPackButtons(Clone)/gold_1200", 1, ["wait 1", "@store-confirm"]),
    ("text **/ConfirmDialog(Clone)/Title", 1, ["@shop-bonus-question"]),
    ("exists MainCanvas/SafeScreenArea/TopRow/Bonus", 1, ["@hub-bonus"]),
    ("wait-end 60", 2, ["wait 2", "@mission-won-bonus"]),
    ("text **/UpgradeChoiceWindow(Clone)/Title", 1, ["@upgrade-choice"]),
    ("text **/UpgradeCountdownWindow(Clone)/UpgradePa/TimeInt", 1, ["@upgrade-countdown"]),
    ("text **/DailyMissionsWindow(Clone)/MissionBackground/DailyMissionRow(Clone)/NumMission", 2,
     ["@daily-goal-paid"]),
    ("tap PlayingMachine", 1, ["@slot-offer"]),
    ("text **/SlotBuildingScreen(Clone)/Title", 1, ["@slot-building"]),
    ("text **/ConfirmDialog(Clone)/Title", 2, ["@slot-skip-question"]),
    ("text **/SlotPlayPanel(Clone)/tPrice", 1, ["@slot-machine"]),
    ("tap **/SlotPlayPanel(Clone)/bSpin", 1, ["@slot-win"]),
    ("text **/Level/MechanicLevel", 2, ["@rifle-station-level-2"]),
]


def scaled(line):
    m = re.fullmatch(r"drag (\d+) (\d+) (\d+) (\d+) (\S+)", line)
    if not m:
        return line
    x1, y1, x2, y2 = (round(int(v) * SCALE) for v in m.groups()[:4])
    return f"drag {x1} {y1} {x2} {y2} {m.group(5)}"


def window_script(out_dir):
    with open(JOURNEY) as f:
        lines = [l for l in f.read().splitlines() if l.strip() and not l.startswith("#")]
    rules = {(line, n): commands for line, n, commands in PICTURES}
    taken, seen, script = set(), {}, []
    i = 0
    while i < len(lines):
        line = lines[i]
        seen[line] = seen.get(line, 0) + 1
        script.append(scaled(line))
        commands = rules.get((line, seen[line]))
        if commands is not None:
            taken.add((line, seen[line]))
            if i + 1 < len(lines) and lines[i + 1].startswith("wait "):
                i += 1
                script.append(lines[i])
            script += [f"screenshot {out_dir}/{c[1:]}.png" if c.startswith("@") else c for c in commands]
        i += 1
    missing = [f"{line} ({n})" for line, n, _ in PICTURES if (line, n) not in taken]
    if missing:
        sys.exit("screenshot_journey: the journey has no line " + "; ".join(missing))
    return "\n".join(script) + "\n"


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: screenshot_journey.py OUT_DIR")
    sys.stdout.write(window_script(sys.argv[1]))
