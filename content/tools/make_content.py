#!/usr/bin/env python3
"""Writes the game's content files: the Mountain map, the templates, the catalogue folders, the
animators, the materials, the small PNG pictures and the synthetic WAV sounds. Run from anywhere;
it writes next to itself (content/). The output is committed; run again after changing this script."""

import array
import json
import math
import os
import random
import struct
import sys
import wave
import zlib

import board_content
import hub_content
import settings_content
import shop_content
import slot_content
import startup_content
import tutorial_content

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

DEFAULT, IGNORE_RAYCAST, UI, PEOPLE = 0, 2, 5, 8
PEOPLE_MASK = 1 << PEOPLE


def sprite_refs(doc):
    """An Image's picture is a sprite asset: {"sprite": name}."""
    if isinstance(doc, dict):
        if doc.get("type") == "Image" and isinstance(doc.get("sprite"), str):
            doc["sprite"] = {"sprite": doc["sprite"]}
        for v in doc.values():
            sprite_refs(v)
    elif isinstance(doc, list):
        for v in doc:
            sprite_refs(v)


def write_json(rel, doc):
    sprite_refs(doc)
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def png(rel, w, h, pixel):
    """A w x h RGBA picture; pixel(x, y) gives (r, g, b, a) bytes."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rgb(c):
    return [int(max(0, min(1, v)) * 255) for v in c]


# ------------------------------------------------------------------------------------------- sounds
# Small synthetic sounds, 16-bit mono at 22050 Hz. Noise comes from a fixed-seed generator per
# sound, so a run writes the same bytes every time.

AUDIO_RATE = 22050


def sound_file(name, samples, peak, loop):
    """Writes audio/<name>.wav from float samples, scaled so that the loudest one is `peak`. A clip
    played once ends with a 10 ms fade so that it does not stop on a click; a loop runs into its
    own start instead."""
    if not loop:
        n = min(len(samples), frames(0.01))
        samples = samples[:len(samples) - n] + [x * (n - 1 - i) / n for i, x in enumerate(samples[len(samples) - n:])]
    top = max(1e-9, max(abs(s) for s in samples))
    pcm = array.array("h", (int(round(s / top * peak * 32767)) for s in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    path = os.path.join(ROOT, "audio", f"{name}.wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(AUDIO_RATE)
        w.writeframes(pcm.tobytes())


def frames(seconds):
    return int(round(seconds * AUDIO_RATE))


def noise(seed, seconds):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) for _ in range(frames(seconds))]


def lowpass(xs, cutoff):
    a = 1 - math.exp(-2 * math.pi * cutoff / AUDIO_RATE)
    y, out = 0.0, []
    for x in xs:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(xs, cutoff):
    low = lowpass(xs, cutoff)
    return [x - l for x, l in zip(xs, low)]


def resonate(xs, freq, decay):
    """A ringing two-pole filter: a struck metal part at `freq` that dies away in about `decay` s."""
    r = math.exp(-1 / (decay * AUDIO_RATE))
    c = 2 * r * math.cos(2 * math.pi * freq / AUDIO_RATE)
    y1 = y2 = 0.0
    out = []
    for x in xs:
        y = x * (1 - r) + c * y1 - r * r * y2
        out.append(y)
        y1, y2 = y, y1
    return out


def mix(length, *parts):
    """Sums (start seconds, samples, gain) parts into `length` seconds."""
    out = [0.0] * frames(length)
    for start, xs, gain in parts:
        at = frames(start)
        for i, x in enumerate(xs[:max(0, len(out) - at)]):
            out[at + i] += x * gain
    return out


def envelope(xs, fn):
    n = len(xs)
    return [x * fn(i / AUDIO_RATE, i / max(1, n - 1)) for i, x in enumerate(xs)]


def decay(xs, tau, attack=0.0):
    return envelope(xs, lambda t, _: (min(1, t / attack) if attack else 1) * math.exp(-t / tau))


def click(seed, freqs, ring=0.02, length=0.06):
    """A short metal click: a 2 ms noise tick through a few resonances."""
    tick = decay(noise(seed, 0.002), 0.0007) + [0.0] * frames(length)
    out = [0.0] * len(tick)
    for f in freqs:
        for i, y in enumerate(resonate(tick, f, ring)):
            out[i] += y
    return out


def slide(seed, seconds, cutoff=3000):
    """Metal sliding on metal: band-limited noise that swells and fades."""
    xs = highpass(lowpass(noise(seed, seconds), cutoff), 600)
    return envelope(xs, lambda t, u: math.sin(math.pi * u) ** 2)


def tone(seconds, freq_at, phase=0.0):
    out, p = [], phase
    for i in range(frames(seconds)):
        out.append(math.sin(p))
        p += 2 * math.pi * freq_at(i / AUDIO_RATE) / AUDIO_RATE
    return out


def rifle_shot():
    crack = decay(noise(11, 0.01), 0.002)
    blast = decay(lowpass(noise(12, 0.5), 2500), 0.06, attack=0.001)
    boom = decay(tone(0.5, lambda t: 40 + 50 * math.exp(-t / 0.05)), 0.12, attack=0.002)
    tail = envelope(lowpass(noise(13, 0.7), 700), lambda t, u: (1 - u) ** 2 * min(1, t / 0.03))
    return mix(0.7, (0, crack, 1.0), (0, blast, 0.8), (0, boom, 0.9), (0.01, tail, 0.35))


def bolt_open():
    return mix(0.25, (0, click(21, [2300, 3900]), 1), (0.04, slide(22, 0.12), 0.25),
               (0.17, click(23, [1800, 3100]), 0.7))


def bolt_close():
    return mix(0.25, (0, slide(31, 0.1), 0.25), (0.1, click(32, [1500, 2700, 4200], 0.025), 1),
               (0.16, click(33, [2100]), 0.4))


def bullet_load():
    return mix(0.2, (0, click(41, [3300, 5200], 0.015), 0.8), (0.05, slide(42, 0.06, 5000), 0.2),
               (0.11, click(43, [2600, 4400], 0.02), 1))


def magazine_out_in(seed, length, extra=()):
    thunk = lowpass(click(seed + 3, [900, 1700], 0.03), 3000)
    return mix(length, (0.02, click(seed, [2000, 3500]), 0.8), (0.08, slide(seed + 1, 0.2, 2000), 0.3),
               (0.3, lowpass(slide(seed + 2, 0.25, 1200), 1500), 0.25), (0.58, thunk, 1),
               (0.62, click(seed + 4, [2400, 3800]), 0.7), *extra)


def reload():
    return magazine_out_in(51, 0.9)


def reload_full_mag():
    return magazine_out_in(61, 1.2, [(0.85, slide(66, 0.1), 0.3), (0.97, click(67, [1600, 2900, 4100], 0.03), 1)])


def no_bullets():
    return click(71, [4100, 6200], 0.008, 0.12)


def rifle_raise():
    cloth = envelope(lowpass(noise(81, 0.6), 1800), lambda t, u: math.sin(math.pi * u) ** 1.5 *
                     (0.7 + 0.3 * math.sin(2 * math.pi * 7 * t)))
    return mix(0.6, (0, cloth, 0.6), (0.45, click(82, [1900, 3300], 0.015), 0.35))


def breath(seed, seconds, cutoff, shape):
    air = highpass(lowpass(noise(seed, seconds), cutoff), 300)
    return envelope(air, lambda t, u: shape(u) * (0.85 + 0.15 * math.sin(2 * math.pi * 3 * t)))


def hold_breath():
    return breath(91, 0.8, 2600, lambda u: math.sin(math.pi * min(1, u * 1.15)) * (0.3 + 0.7 * u) if u < 0.87 else
                  max(0.0, (1 - u) / 0.13) * 0.9)


def breathe_out():
    return breath(101, 1.0, 1400, lambda u: min(1, u / 0.08) * (1 - u) ** 1.5)


def heartbeat():
    def thump(freq):
        body = tone(0.2, lambda t: freq * (0.6 + 0.4 * math.exp(-t / 0.03)))
        overtone = tone(0.2, lambda t: 2.1 * freq * (0.6 + 0.4 * math.exp(-t / 0.03)))
        return decay([b + 0.35 * o for b, o in zip(body, overtone)], 0.045, attack=0.004)
    return mix(0.7, (0, thump(70), 1), (0.24, thump(60), 0.7))


def looping_tone(seconds, parts, edge):
    """Sines that all complete whole cycles in `seconds` (so the clip loops without a seam), under
    a swell that is softest (`edge`) where the clip starts and ends."""
    out = [0.0] * frames(seconds)
    for freq, gain in parts:
        f = round(freq * seconds) / seconds
        for i in range(len(out)):
            out[i] += gain * math.sin(2 * math.pi * f * i / AUDIO_RATE)
    return envelope(out, lambda t, u: edge + (1 - edge) * 0.5 * (1 - math.cos(2 * math.pi * u)))


def tense_drone():
    drone = looping_tone(3, [(55, 1), (55.5, 0.6), (82.5, 0.5), (110, 0.3), (164.75, 0.12)], 0.15)
    pulse = envelope(drone, lambda t, _: 0.8 + 0.2 * math.cos(2 * math.pi * t))  # one swell a second
    return pulse


def cable_car_hum():
    hum = looping_tone(2, [(100, 1), (200, 0.45), (300, 0.2), (50, 0.5)], 0.3)
    rattle = [0.0] * len(hum)
    for k in range(8):  # a wheel passing a joint every quarter second
        for i, y in enumerate(lowpass(click(111 + k, [700, 1300], 0.02), 2500)):
            j = frames(k * 0.25) + i
            if j < len(rattle):
                rattle[j] += y
    top = max(abs(r) for r in rattle)
    return [h + 0.35 * r / top for h, r in zip(hum, rattle)]


def barrel_explosion():
    blast = decay(lowpass(noise(121, 1.4), 1800), 0.25, attack=0.003)
    rumble = decay(lowpass(noise(122, 1.4), 150), 0.45, attack=0.01)
    boom = decay(tone(1.4, lambda t: 30 + 40 * math.exp(-t / 0.1)), 0.3, attack=0.005)
    rng = random.Random(123)
    parts = [(0, blast, 1), (0, rumble, 2.5), (0, boom, 0.9)]
    for _ in range(14):  # debris and crackling fire
        parts.append((rng.uniform(0.1, 1.1), click(rng.randrange(1 << 30), [rng.uniform(800, 3500)], 0.01),
                      rng.uniform(0.1, 0.3)))
    return mix(1.4, *parts)


def mountain_wind():
    """Wind over the mountain, two and a half seconds that loop: the end is faded into the start."""
    length, fade = 2.5, 0.5
    n, m = frames(length), frames(fade)
    raw = noise(131, length + fade)
    gust = [0.6 + 0.4 * math.sin(2 * math.pi * i / n) * math.sin(2 * math.pi * 2 * i / n) for i in range(len(raw))]
    xs = [l * g for l, g in zip(lowpass(lowpass(raw, 500), 500), gust)]
    return [xs[i] * (i / m) + xs[n + i] * (1 - i / m) if i < m else xs[i] for i in range(n)]


LOOPS = {"TenseDrone", "CableCarHum", "MountainWind"}

# (file name, generator, peak level)
SOUNDS = [
    ("RifleShot", rifle_shot, 0.9), ("BoltOpen", bolt_open, 0.6), ("BoltClose", bolt_close, 0.65),
    ("BulletLoad", bullet_load, 0.55), ("Reload", reload, 0.6), ("ReloadFullMag", reload_full_mag, 0.6),
    ("NoBullets", no_bullets, 0.5), ("RifleRaise", rifle_raise, 0.4), ("HoldBreath", hold_breath, 0.35),
    ("BreatheOut", breathe_out, 0.35), ("Heartbeat", heartbeat, 0.7), ("TenseDrone", tense_drone, 0.35),
    ("CableCarHum", cable_car_hum, 0.3), ("BarrelExplosion", barrel_explosion, 0.9),
    ("MountainWind", mountain_wind, 0.22),
]


def write_sounds():
    for name, make, peak in SOUNDS:
        sound_file(name, make(), peak, name in LOOPS)


def audio(name):
    return {"audio": name}


# ----------------------------------------------------------------------------------- node helpers

def node(name, pos=None, comps=None, children=None, tag=None, layer=None, rot=None, scale=None, id=None,
         active=None):
    n = {"name": name}
    if id:
        n["id"] = id
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    t = {}
    if pos is not None:
        t["pos"] = list(pos)
    if rot is not None:
        t["rot"] = list(rot)
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        n["transform"] = t
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def obj(path, comp=None):
    r = {"obj": path}
    if comp:
        r["comp"] = comp
    return r


def mesh(m, mat):
    return {"type": "MeshRenderer", "mesh": m, "materials": [{"material": mat}]}


def box(size=(1, 1, 1), trigger=False, center=None):
    c = {"type": "BoxCollider", "size": list(size)}
    if trigger:
        c["isTrigger"] = True
    if center:
        c["center"] = list(center)
    return c


def solid(name, tag, center, size, mat, m="Cube", extra=None, id=None, rot=None):
    """A visible static block: a unit mesh scaled to size, with a unit box collider."""
    comps = [mesh(m, mat), box()] + (extra or [])
    return node(name, center, comps, tag=tag, scale=size, id=id, rot=rot)


def volume(name, center, size, comps, id=None):
    return node(name, center, [box(size, trigger=True)] + comps, layer=IGNORE_RAYCAST, id=id)


def kinematic():
    # Held in place until the game releases it; released, it falls (a shot load, a lamp head, a body).
    return {"type": "Rigidbody", "isKinematic": True, "useGravity": True}


# ----------------------------------------------------------------------------------------- materials

GLOW = ["BarrelGlow", "ElectricBoxGlow", "LampGlow", "DropObjectGlow"]
MATERIALS = {
    "Ground": (0.36, 0.46, 0.27, 1), "Rock": (0.46, 0.43, 0.4, 1), "Snow": (0.92, 0.94, 0.97, 1),
    "MountainRock": (0.4, 0.43, 0.5, 1),
    "Wall": (0.82, 0.76, 0.64, 1), "Concrete": (0.6, 0.6, 0.6, 1), "Wood": (0.55, 0.35, 0.2, 1),
    "Iron": (0.33, 0.37, 0.42, 1), "Sandbag": (0.7, 0.64, 0.45, 1), "Decor": (0.5, 0.5, 0.56, 1),
    "Roof": (0.5, 0.18, 0.12, 1), "Glass": (0.62, 0.8, 0.92, 0.45), "GlassBroken": (0.5, 0.6, 0.65, 0.3),
    "BarrelGlow": (0.72, 0.16, 0.1, 1), "BarrelWreck": (0.2, 0.1, 0.08, 1),
    "ElectricBoxGlow": (0.3, 0.42, 0.36, 1), "ElectricBoxBurnt": (0.08, 0.08, 0.08, 1),
    "LampGlow": (1, 0.95, 0.72, 1), "LampPost": (0.2, 0.2, 0.22, 1), "LampBroken": (0.22, 0.22, 0.22, 1),
    "DropObjectGlow": (0.5, 0.44, 0.3, 1), "DropObjectBroken": (0.3, 0.27, 0.2, 1), "Rope": (0.3, 0.25, 0.15, 1),
    "Skin": (0.86, 0.68, 0.55, 1), "SuitBlack": (0.07, 0.07, 0.09, 1), "TargetSuit": (0.55, 0.1, 0.1, 1),
    "CivilianBlue": (0.25, 0.4, 0.72, 1), "CivilianGreen": (0.3, 0.55, 0.3, 1), "Trousers": (0.2, 0.2, 0.25, 1),
    "Cabin": (0.82, 0.2, 0.1, 1), "Cable": (0.1, 0.1, 0.1, 1), "Station": (0.55, 0.55, 0.5, 1),
    "Door": (0.45, 0.3, 0.2, 1), "Water": (0.2, 0.35, 0.5, 0.85), "TowerLight": (1, 1, 0.85, 1),
    "NightWindow": (1, 0.85, 0.4, 1), "RifleMetal": (0.15, 0.15, 0.17, 1), "RifleWood": (0.42, 0.26, 0.14, 1),
    "Glove": (0.2, 0.18, 0.15, 1), "ScopeBody": (0.1, 0.1, 0.1, 1), "Lens": (0.3, 0.5, 0.7, 0.6),
    "BipodMetal": (0.25, 0.25, 0.27, 1), "MagMetal": (0.2, 0.2, 0.2, 1), "BulletBrass": (0.82, 0.66, 0.2, 1),
    # Each rifle and scope of the catalogue in its own colour, so the player tells them apart.
    "RifleOlive": (0.3, 0.36, 0.2, 1), "RifleTan": (0.62, 0.52, 0.34, 1), "RifleSteel": (0.5, 0.52, 0.55, 1),
    "RifleDesert": (0.72, 0.6, 0.42, 1), "RifleNavy": (0.16, 0.22, 0.38, 1), "RifleRust": (0.5, 0.25, 0.14, 1),
    "ScopeGreen": (0.18, 0.32, 0.16, 1), "ScopeTan": (0.55, 0.46, 0.3, 1), "ScopeSteel": (0.45, 0.47, 0.5, 1),
    "ScopeGold": (0.75, 0.6, 0.2, 1), "ScopeRed": (0.6, 0.12, 0.1, 1),
    "Tracer": (1, 0.6, 0.2, 1), "Flash": (1, 0.85, 0.3, 1), "Blood": (0.45, 0.02, 0.02, 1),
    "Hole": (0.05, 0.05, 0.05, 1), "Spark": (1, 0.9, 0.5, 1), "Fire": (1, 0.45, 0.1, 1),
    "SkyDay": (0.55, 0.72, 0.92, 1), "SkyNight": (0.04, 0.05, 0.1, 1), "SkyDefault": (0.5, 0.6, 0.7, 1),
    # People's clothes: each named target has his own, matching his picture.
    "SergejCoat": (0.62, 0.2, 0.17, 1), "FrankJacket": (0.25, 0.55, 0.25, 1), "BobSuit": (0.2, 0.25, 0.62, 1),
    "IsamuJacket": (0.78, 0.62, 0.15, 1), "CaseManSuit": (0.45, 0.25, 0.55, 1), "Khaki": (0.62, 0.55, 0.38, 1),
    "GreyTrousers": (0.42, 0.42, 0.45, 1), "Jeans": (0.18, 0.27, 0.45, 1), "ShirtWhite": (0.93, 0.93, 0.9, 1),
    "TieRed": (0.75, 0.08, 0.1, 1), "Hair": (0.16, 0.11, 0.07, 1), "HairGrey": (0.6, 0.6, 0.6, 1),
    "HatBlack": (0.1, 0.1, 0.1, 1), "Leather": (0.35, 0.2, 0.1, 1), "Shoes": (0.12, 0.1, 0.08, 1),
    "CivilianRed": (0.75, 0.22, 0.2, 1), "CivilianYellow": (0.88, 0.78, 0.3, 1),
    "CivilianOrange": (0.9, 0.5, 0.2, 1), "CivilianGrey": (0.55, 0.57, 0.6, 1),
}
EMISSIVE = {"LampGlow", "TowerLight", "NightWindow", "Tracer", "Flash", "Spark", "Fire"}


def write_materials():
    for name, c in MATERIALS.items():
        doc = {"format": "material/1", "name": name, "shader": "Standard", "color": list(c)}
        if name.startswith("Sky"):
            doc["colors"] = {"_Tint": list(c)}
        if name in EMISSIVE:
            doc["colors"] = {"_EmissionColor": [c[0], c[1], c[2], 1]}
        if name in GLOW:
            doc["floats"] = {"GlowBool": 0}
        write_json(f"materials/{name}.mat.json", doc)
    write_json("materials/ScopeOverlay.mat.json", {
        "format": "material/1", "name": "ScopeOverlay", "shader": "ScopeOverlay", "color": [0, 0, 0, 1],
        "textures": {"Texture2D_12f749a2eb6e4a99979a9e25e54c0b99": {"texture": "Scope/OverlayHunter"}},
        "floats": {"Vector1_65bc54f1383a434e990d4190801c0719": 0, "Vector1_c4bc9eb895b74608a54989c3e285aed9": 0}})


# ----------------------------------------------------------------------------------------- pictures

def solid_png(rel, c, size=8):
    r = rgb(c) + [255]
    png(rel, size, size, lambda x, y: r)


def framed_png(rel, fg, bg, size=16):
    f, b = rgb(fg) + [255], rgb(bg) + [255]
    png(rel, size, size, lambda x, y: f if min(x, y, size - 1 - x, size - 1 - y) < 2 or x == y else b)


def digit_png(rel, n, size=16):
    """A level icon: n dots on a badge, so each icon differs."""
    bg, dot = [40, 60, 110, 255], [240, 200, 60, 255]

    def px(x, y):
        i = (y // 4) * 4 + (x // 4)
        return dot if (x % 4 in (1, 2) and y % 4 in (1, 2) and i < n) else bg
    png(rel, size, size, px)


MISSION_IMAGES = {"Sergej_Dolivio": (0.7, 0.3, 0.3), "Frank_Lee": (0.3, 0.6, 0.3), "Bob_Usoru": (0.3, 0.3, 0.7),
                  "Isamu_Shiu": (0.7, 0.6, 0.2), "Men_with_suitcase": (0.5, 0.3, 0.6), "Map": (0.4, 0.5, 0.4),
                  "HouseMap": (0.6, 0.5, 0.4), "Sign": (0.5, 0.5, 0.5), "MountainDay": (0.55, 0.72, 0.92),
                  "MountainNight": (0.05, 0.07, 0.15)}
ICON_COLORS = {"QuestionMarkpng 1": (1, 0.8, 0.15), "!": (1, 0.55, 0.1), "Alert": (0.9, 0.12, 0.1),
               "CallBodiguards": (0.2, 0.45, 1), "TargetSign": (0.85, 0.1, 0.45)}


def shape_png(rel, w, h, fn, samples=3):
    """A w x h picture from fn(u, v) -> (r, g, b, a) floats, u and v running -1..1 across the picture (v up),
    averaged over samples x samples points per pixel so edges are smooth."""
    def px(x, y):
        acc = [0.0, 0.0, 0.0, 0.0]
        for sy in range(samples):
            for sx in range(samples):
                u = (x + (sx + 0.5) / samples) / w * 2 - 1
                v = 1 - (y + (sy + 0.5) / samples) / h * 2
                r, g, b, a = fn(u, v)
                acc[0] += r * a
                acc[1] += g * a
                acc[2] += b * a
                acc[3] += a
        n = samples * samples
        a = acc[3] / n
        if a <= 0:
            return [0, 0, 0, 0]
        return [int(min(1, acc[i] / acc[3]) * 255 + 0.5) for i in range(3)] + [int(a * 255 + 0.5)]
    png(rel, w, h, px)


CLEAR = (0, 0, 0, 0)


def over(*layers):
    """The first layer that covers the point: layers are (inside(u, v), colour) from top to bottom."""
    def fn(u, v):
        for inside, c in layers:
            if inside(u, v):
                return c
        return CLEAR
    return fn


def disc(r, cx=0.0, cy=0.0):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(r0, r1, cx=0.0, cy=0.0):
    return lambda u, v: r0 * r0 <= (u - cx) ** 2 + (v - cy) ** 2 <= r1 * r1


def box_in(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def rounded(half_w, half_h, r):
    def inside(u, v):
        dx, dy = max(abs(u) - (half_w - r), 0), max(abs(v) - (half_h - r), 0)
        return abs(u) <= half_w and abs(v) <= half_h and dx * dx + dy * dy <= r * r
    return inside


def segment(ax, ay, bx, by, width):
    def inside(u, v):
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx - u, ay + t * dy - v
        return px * px + py * py <= width * width
    return inside


def any_of(*parts):
    return lambda u, v: any(p(u, v) for p in parts)


def triangle(a, b, c):
    def side(p, q, u, v):
        return (q[0] - p[0]) * (v - p[1]) - (q[1] - p[1]) * (u - p[0])

    def inside(u, v):
        s1, s2, s3 = side(a, b, u, v), side(b, c, u, v), side(c, a, u, v)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


WHITE4, DARK4 = (1, 1, 1, 1), (0.08, 0.08, 0.1, 1)


def badge(c, glyph):
    """A round status badge in colour c with a white glyph and a dark rim."""
    return over((glyph, WHITE4), (disc(0.8), (c[0], c[1], c[2], 1)), (disc(0.95), DARK4))


def write_icons():
    i = "textures/Icons/"
    bang = any_of(box_in(-0.1, -0.05, 0.1, 0.55), disc(0.11, 0, -0.35))
    qmark = any_of(ring(0.16, 0.32, 0, 0.25), box_in(-0.09, -0.15, 0.09, 0.1), disc(0.1, 0, -0.4))
    shape_png(i + "!.png", 48, 48, badge(ICON_COLORS["!"], bang))
    shape_png(i + "QuestionMarkpng 1.png", 48, 48, badge(ICON_COLORS["QuestionMarkpng 1"], qmark))
    shape_png(i + "Alert.png", 48, 48, badge(ICON_COLORS["Alert"], any_of(bang, ring(0.62, 0.7))))
    phone = any_of(segment(-0.35, 0.25, 0.35, -0.25, 0.12), disc(0.2, -0.38, 0.3), disc(0.2, 0.38, -0.3))
    shape_png(i + "CallBodiguards.png", 48, 48, badge(ICON_COLORS["CallBodiguards"], phone))
    cross_hair = any_of(ring(0.32, 0.44), box_in(-0.06, -0.62, 0.06, 0.62), box_in(-0.62, -0.06, 0.62, 0.06))
    shape_png(i + "TargetSign.png", 48, 48, badge(ICON_COLORS["TargetSign"], cross_hair))
    # Edge markers point along +x: the view controller turns them toward what they mark.
    arrow = any_of(triangle((0.95, 0), (0.05, 0.7), (0.05, -0.7)), box_in(-0.75, -0.25, 0.1, 0.25))
    shape_png(i + "Arrow.png", 48, 48, over((arrow, WHITE4), (lambda u, v: arrow(u * 1.12, v * 1.12), DARK4)))
    head = triangle((0.95, 0), (0.25, 0.6), (0.25, -0.6))
    shape_png(i + "MainTarget.png", 48, 48, over((any_of(head, ring(0.22, 0.38, -0.4, 0)), WHITE4),
                                                 (any_of(triangle((1.0, 0), (0.18, 0.72), (0.18, -0.72)),
                                                         disc(0.48, -0.4, 0)), DARK4)))
    tick = any_of(segment(-0.55, 0.0, -0.15, -0.45, 0.13), segment(-0.15, -0.45, 0.6, 0.5, 0.13))
    shape_png(i + "Tick.png", 32, 32, over((tick, (0.3, 0.9, 0.35, 1)), (box_in(-0.9, -0.9, 0.9, 0.9), (0, 0, 0, 0.35))))
    x_mark = any_of(segment(-0.5, -0.5, 0.5, 0.5, 0.13), segment(-0.5, 0.5, 0.5, -0.5, 0.13))
    shape_png(i + "Cross.png", 32, 32, over((x_mark, (0.95, 0.25, 0.2, 1)), (box_in(-0.9, -0.9, 0.9, 0.9), (0, 0, 0, 0.35))))
    shape_png(i + "Box.png", 32, 32, over((lambda u, v: max(abs(u), abs(v)) >= 0.7 and max(abs(u), abs(v)) <= 0.88,
                                           WHITE4), (box_in(-0.7, -0.7, 0.7, 0.7), (0, 0, 0, 0.35))))
    bullet = any_of(box_in(-0.18, -0.7, 0.18, 0.2), disc(0.18, 0, 0.2), triangle((-0.18, 0.2), (0.18, 0.2), (0, 0.7)))
    strike = segment(-0.65, -0.65, 0.65, 0.65, 0.1)
    shape_png(i + "NoBullets.png", 64, 64, over((strike, (0.95, 0.2, 0.15, 1)), (bullet, (0.85, 0.68, 0.25, 1)),
                                                (disc(0.95), (0, 0, 0, 0.55))))
    # Pictures tinted by their image's colour: light so the colour shows as chosen.
    shape_png(i + "Button.png", 96, 48, over((lambda u, v: rounded(0.97, 0.94, 0.3)(u, v) and not rounded(0.91, 0.82, 0.24)(u, v),
                                              (1, 1, 1, 1)),
                                             (rounded(0.97, 0.94, 0.3), (0.82, 0.84, 0.88, 1))))
    shape_png(i + "RoundButton.png", 96, 96, over((ring(0.86, 0.97), (1, 1, 1, 1)), (disc(0.97), (0.8, 0.82, 0.86, 1))))
    shape_png(i + "FireButton.png", 128, 128, over(
        (any_of(ring(0.34, 0.42), box_in(-0.035, -0.62, 0.035, -0.2), box_in(-0.035, 0.2, 0.035, 0.62),
                box_in(-0.62, -0.035, -0.2, 0.035), box_in(0.2, -0.035, 0.62, 0.035)), (1, 1, 1, 1)),
        (ring(0.88, 0.97), (1, 0.85, 0.8, 1)), (disc(0.97), (0.78, 0.12, 0.1, 0.92))))
    shape_png(i + "ScopeButton.png", 96, 96, over(
        (any_of(ring(0.3, 0.4), box_in(-0.03, -0.55, 0.03, 0.55), box_in(-0.55, -0.03, 0.55, 0.03)), (1, 1, 1, 1)),
        (ring(0.86, 0.97), (0.9, 0.9, 0.95, 1)), (disc(0.97), (0.15, 0.17, 0.2, 0.85))))
    shape_png(i + "Panel.png", 128, 128, over((rounded(0.99, 0.99, 0.1), (1, 1, 1, 1))), samples=2)
    solid_png(i + "Blank.png", (1, 1, 1))
    png(i + "BreathBar.png", 8, 32, lambda x, y: [int(255 * (0.45 + 0.5 * (31 - y) / 31)), 220, 255, 255])
    finger = any_of(disc(0.2, -0.4, -0.4), disc(0.2, 0.4, 0.4),
                    segment(-0.15, -0.15, 0.15, 0.15, 0.05), triangle((0.25, 0.25), (0.02, 0.2), (0.2, 0.02)),
                    triangle((-0.25, -0.25), (-0.02, -0.2), (-0.2, -0.02)))
    shape_png(i + "ZoomGuide.png", 96, 96, over((finger, WHITE4), (rounded(0.95, 0.95, 0.2), (0, 0, 0, 0.55))))


def reticle(u, v):
    """The hunter scope's picture over its round opening: a fine cross with thick outer posts, range dots,
    a centre dot and a dark lens rim; clear elsewhere so the view shows through."""
    r = math.hypot(u, v)
    black = (0.02, 0.02, 0.02, 1)
    if r >= 0.9:
        return (0, 0, 0, min(1, 0.55 + (r - 0.9) * 6))
    if r >= 0.8:
        return (0, 0, 0, (r - 0.8) * 5.5)
    fine, post = 0.004, 0.018
    on_h, on_v = abs(v) <= fine, abs(u) <= fine
    if (abs(v) <= post and abs(u) >= 0.45) or (abs(u) <= post and abs(v) >= 0.45 and v < 0) or \
            (abs(u) <= post and v >= 0.45):
        return black
    if (on_h or on_v) and r <= 0.45:
        return black
    for k in range(1, 5):
        d = 0.09 * k
        for (x, y) in ((d, 0), (-d, 0), (0, d), (0, -d)):
            if (u - x) ** 2 + (v - y) ** 2 <= 0.011 ** 2:
                return (0.9, 0.15, 0.1, 1)
    if r <= 0.012:
        return (0.95, 0.15, 0.1, 1)
    return CLEAR


def portrait(look):
    """A named target's picture: his head, hair or hat, shirt and tie over his coat, as he is dressed."""
    def c(mat):
        return MATERIALS[mat]
    wear = look["wear"]
    layers = []
    if "Head/Hat" in wear:
        layers += [(box_in(-0.3, 0.42, 0.3, 0.75), c("HatBlack")), (box_in(-0.48, 0.36, 0.48, 0.44), c("HatBlack"))]
    if "Head/Cap" in wear:
        layers += [(any_of(box_in(-0.34, 0.4, 0.34, 0.6), box_in(0, 0.4, 0.5, 0.47)), c(wear["Head/Cap"]))]
    layers += [(disc(0.34, 0, 0.2), c("Skin")), (disc(0.37, 0, 0.27), c(look["hair"]))]
    if "Chest/Tie" in wear:
        layers += [(triangle((-0.06, -0.2), (0.06, -0.2), (0, -0.75)), c(wear["Chest/Tie"] or "SuitBlack"))]
    if "Chest/Shirt" in wear:
        layers += [(triangle((-0.22, -0.16), (0.22, -0.16), (0, -0.8)), c("ShirtWhite"))]
    layers += [(box_in(-0.62, -1, 0.62, -0.18), c(look["coat"])),
               (lambda u, v: True, (0.88, 0.88, 0.84, 1))]
    return over(*layers)


def write_pictures(item_names):
    for name, c in MISSION_IMAGES.items():
        if name in LOOKS:
            shape_png(f"textures/MissionImages/{name}.png", 64, 64, portrait(LOOKS[name]), samples=2)
        else:
            framed_png(f"textures/MissionImages/{name}.png", (1, 1, 1), c)
    for n in range(1, 13):
        digit_png(f"textures/LevelsIcones/{n}.png", n)
    write_icons()
    for name in item_names:
        h = zlib.crc32(name.encode())
        framed_png(f"textures/Items/{name}.png", (0.9, 0.9, 0.9), ((h & 255) / 255, ((h >> 8) & 255) / 255, 0.4))
    shape_png("textures/Scope/OverlayHunter.png", 256, 256, reticle, samples=2)
    for name, c in {"BlurDay": (0.6, 0.7, 0.8), "BlurNight": (0.1, 0.12, 0.2)}.items():
        solid_png(f"textures/Scope/{name}.png", c)
    for i in range(2):
        solid_png(f"textures/LightMaps/Night_dir{i}.png", (0.5, 0.5, 1))
        solid_png(f"textures/LightMaps/Night_light{i}.png", (0.2, 0.2, 0.35))


# ----------------------------------------------------------------------------------------- animators

def clip(name, length, loop=False, tracks=None):
    c = {"name": name, "length": length, "loop": loop}
    if tracks:
        c["tracks"] = tracks
    return c


def cond(p, mode, threshold=None):
    c = {"parameter": p, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def animator(name, params, clips, states, transitions, default):
    write_json(f"animators/{name}.anim.json", {
        "format": "animator/1", "name": name, "parameters": params, "clips": clips,
        "states": [{"name": s, "clip": s} for s in states], "transitions": transitions, "defaultState": default})


def move_track(frm, to, length):
    return [{"path": "", "position": [{"time": 0, "value": frm}, {"time": length, "value": to}]}]


def spin_track(turns, length):
    keys = [{"time": length * i / 4, "euler": [0, 0, 90 * i * turns]} for i in range(5)]
    return [{"path": "", "rotation": keys}]


# The cabin's floor at the top stands on the station platform (top at 0.2), so the heads of people
# who step in are inside its trigger.
CABIN_TOP, CABIN_VALLEY = [34, 0.2, 128], [80, 30, 190]


def write_animators():
    poses = [("Hide", "Hide"), ("GetCall", "GetCall"), ("Sit", "Sit"), ("Lean", "Lin"), ("LookAt", "GoToPerson"),
             ("PanicRun", "PanicProtocol"), ("Limp", "HitInLeg")]
    params = [{"name": f, "type": "float", "default": 0} for f in ("Forward", "Turn")]
    params += [{"name": b, "type": "bool", "default": False}
               for b in ("Sit", "Lin", "GoToPerson", "Hide", "GetCall", "PanicProtocol", "HitInLeg")]
    clips = [clip("Locomotion", 1, True), clip("HitInLeag", 0.8)] + [clip(s, 1, True) for s, _ in poses]
    transitions = []
    for s, p in poses:
        transitions.append({"from": "*", "to": s, "conditions": [cond(p, "if")], "duration": 0.2})
        transitions.append({"from": s, "to": "Locomotion", "conditions": [cond(p, "ifNot")], "duration": 0.2})
    transitions.append({"from": "HitInLeag", "to": "Limp", "exitTime": 1, "duration": 0.2})
    animator("PersonController", params, clips, ["Locomotion", "HitInLeag"] + [s for s, _ in poses], transitions,
             "Locomotion")

    def rifle(name, extra_clips, extra_trans, params=()):
        base = [clip("metarig|StartAnim", 1.5), clip("Idle", 1, True), clip("metarig|Fire", 0.6),
                clip("metarig|Reload", 2.5)]
        cl = base + extra_clips
        names = [c["name"] for c in cl]
        tr = [{"from": n, "to": "Idle", "exitTime": 1} for n in names
              if n not in ("Idle",) and n not in [t["from"] for t in extra_trans]]
        animator(name, list(params), cl, names, tr + extra_trans, "metarig|StartAnim")

    rifle("RiflePlain", [], [])
    rifle("RifleBolt", [clip("metarig|Load", 0.9)], [])
    single = [clip("metarig|Load", 0.9), clip("metarig|Open", 0.6), clip("metarig|Close", 0.6)]
    animator("RifleSingleBullet", [{"name": "Reload", "type": "int", "default": 0}],
             [clip("metarig|StartAnim", 1.5), clip("Idle", 1, True), clip("metarig|Fire", 0.6),
              clip("metarig|Reload", 0.7, True)] + single,
             ["metarig|StartAnim", "Idle", "metarig|Fire", "metarig|Reload", "metarig|Load", "metarig|Open",
              "metarig|Close"],
             [{"from": "metarig|StartAnim", "to": "Idle", "exitTime": 1},
              {"from": "metarig|Fire", "to": "Idle", "exitTime": 1},
              {"from": "metarig|Load", "to": "Idle", "exitTime": 1},
              {"from": "metarig|Open", "to": "metarig|Reload", "conditions": [cond("Reload", "equals", 1)],
               "exitTime": 1},
              {"from": "metarig|Reload", "to": "metarig|Close", "conditions": [cond("Reload", "equals", 2)]},
              {"from": "metarig|Close", "to": "Idle", "conditions": [cond("Reload", "equals", 3)], "exitTime": 1}],
             "metarig|StartAnim")
    rifle("RifleHalfAuto", [clip("metarig|ReloadFullMag", 1.8)], [])
    animator("BipodController", [], [clip("Idle", 1, True), clip("bipodDown", 0.4)], ["Idle", "bipodDown"], [],
             "Idle")
    animator("ElectricBoxController", [], [clip("Idle", 1, True), clip("ElectricBox", 1)], ["Idle", "ElectricBox"],
             [], "Idle")
    animator("GondolaDoorsController", [],
             [clip("Closed", 1, True), clip("DoorGondolaOpen", 2), clip("Open", 1, True), clip("DoorGondolaClose", 2)],
             ["Closed", "DoorGondolaOpen", "Open", "DoorGondolaClose"],
             [{"from": "DoorGondolaOpen", "to": "Open", "exitTime": 1},
              {"from": "DoorGondolaClose", "to": "Closed", "exitTime": 1}], "Closed")
    animator("GondolaCabinController", [],
             [clip("AtTop", 1, True, move_track(CABIN_TOP, CABIN_TOP, 1)),
              clip("GondolaMoveGo", 35, False, move_track(CABIN_TOP, CABIN_VALLEY, 35)),
              clip("GondolaStartDown", 0.05, False, move_track(CABIN_VALLEY, CABIN_VALLEY, 0.05)),
              clip("GondolaMoveCome", 35, False, move_track(CABIN_VALLEY, CABIN_TOP, 35))],
             ["AtTop", "GondolaMoveGo", "GondolaStartDown", "GondolaMoveCome"], [], "AtTop")
    animator("GondolaWheelController", [],
             [clip("Still", 1, True), clip("GondolaKoloGo", 35, False, spin_track(8, 35)),
              clip("GondolaKoloCome", 35, False, spin_track(-8, 35))],
             ["Still", "GondolaKoloGo", "GondolaKoloCome"], [], "Still")
    animator("BuildingDoorController", [],
             [clip("Closed", 1, True), clip("DorAnimaton", 1), clip("Open", 1, True), clip("DorClose", 1)],
             ["Closed", "DorAnimaton", "Open", "DorClose"],
             [{"from": "DorAnimaton", "to": "Open", "exitTime": 1}, {"from": "DorClose", "to": "Closed", "exitTime": 1}],
             "Closed")
    # A popup sits at its list's pivot while shown and floats up while it is put away (1.4 s), so
    # popups shown 0.8 s apart stack one above the other; at the end it is back in place for reuse.
    animator("PointsPopupController", [],
             [clip("Shown", 1, True, move_track([0, 0, 0], [0, 0, 0], 1)),
              clip("HidePointsText", 1.4, tracks=move_track([0, 0, 0], [0, 110, 0], 1.4))],
             ["Shown", "HidePointsText"], [{"from": "HidePointsText", "to": "Shown", "exitTime": 1}], "Shown")


# ----------------------------------------------------------------------------------------- templates

def template(name, root, folder="templates"):
    write_json(f"{folder}/{name}.tpl.json", {"format": "template/1", "name": name, "root": root})


def part(name, tag, pos, collider, m, size, mat):
    return node(name, pos, [collider, kinematic(), mesh(m, mat)], tag=tag, layer=PEOPLE, scale=size)


def limb(name, tag, pos, h, r, mat):
    # A unit capsule (height 2, radius 0.5) scaled to the limb; the collider matches it.
    return part(name, tag, pos, {"type": "CapsuleCollider", "height": 2, "radius": 0.5}, "Capsule",
                (2 * r, h / 2, 2 * r), mat)


def dress(name, pos, m, mat, scale, active=False):
    """A piece of clothing: a mesh only, riding on the body part it is a child of (it falls with it)."""
    return node(name, pos, [mesh(m, mat)], scale=scale, active=active)


def person_template():
    # Clothing pieces are children of the part they sit on, in that part's units (the head is a unit
    # sphere scaled to 0.26 m, the chest a unit cube scaled to 0.4 x 0.45 x 0.25 m).
    head = part("Head", "Head", (0, 1.65, 0), {"type": "SphereCollider", "radius": 0.5}, "Sphere", (0.26, 0.26, 0.26),
                "Skin")
    head["children"] = [dress("Hair", (0, 0.12, -0.08), "Sphere", "Hair", (1.06, 0.9, 1.0), active=True),
                        dress("Hat", (0, 0.5, 0), "Cylinder", "HatBlack", (1.0, 0.22, 1.0)),
                        dress("HatBrim", (0, 0.3, 0), "Cylinder", "HatBlack", (1.6, 0.03, 1.6)),
                        dress("Cap", (0, 0.3, 0.05), "Sphere", "CivilianRed", (1.08, 0.6, 1.15))]
    chest = part("Chest", "Body", (0, 1.3, 0), box(), "Cube", (0.4, 0.45, 0.25), "CivilianBlue")
    chest["children"] = [dress("Shirt", (0, 0.2, 0.5), "Cube", "ShirtWhite", (0.34, 0.6, 0.04)),
                         dress("Tie", (0, 0.15, 0.53), "Cube", "SuitBlack", (0.09, 0.6, 0.04))]
    lower_r = limb("LowerArmR", "Arms", (0.29, 1.0, 0), 0.3, 0.05, "Skin")
    lower_r["children"] = [dress("Suitcase", (0, -1.6, 0), "Cube", "Leather", (4, 1.8, 1.2))]
    body = [
        head, chest,
        part("Pelvis", "Body", (0, 0.95, 0), box(), "Cube", (0.36, 0.28, 0.22), "Trousers"),
        limb("UpperArmL", "Arms", (-0.29, 1.32, 0), 0.34, 0.06, "CivilianBlue"),
        limb("LowerArmL", "Arms", (-0.29, 1.0, 0), 0.3, 0.05, "Skin"),
        limb("UpperArmR", "Arms", (0.29, 1.32, 0), 0.34, 0.06, "CivilianBlue"),
        lower_r,
        limb("UpperLegL", "Legs", (-0.1, 0.62, 0), 0.42, 0.08, "Trousers"),
        limb("LowerLegL", "Legs", (-0.1, 0.22, 0), 0.4, 0.07, "Trousers"),
        limb("UpperLegR", "Legs", (0.1, 0.62, 0), 0.42, 0.08, "Trousers"),
        limb("LowerLegR", "Legs", (0.1, 0.22, 0), 0.4, 0.07, "Trousers"),
    ]
    # The label above the head: a world canvas, so its units are metres.
    status = node("StatusCanvas", (0, 2.1, 0), [rect(size=(0.6, 0.6)), {"type": "Canvas", "mode": "World"}],
                  id="status", children=[node("Alert", comps=[rect(size=(0.5, 0.5)), image("Alert", hits=False)],
                                              id="alert", active=False)])
    # The level-of-detail models are lists of the renderers each draws, so switching never turns a
    # body part (and its collider) off. Both draw the body and what is worn over it; the close model
    # adds the shirt and tie, a few pixels wide at the lower zooms.
    pieces = [p["name"] for p in body] + [f'{p["name"]}/{c["name"]}' for p in body for c in p.get("children", [])]
    close_only = ("Chest/Shirt", "Chest/Tie")

    def model(name, paths):
        return node(name, id=name, comps=[{"type": "LodModel", "renderers": [obj(f"#person/{p}") for p in paths]}])

    root = node("Person", tag="Target", layer=PEOPLE, id="person", comps=[
        {"type": "Rigidbody", "isKinematic": True, "freezeRotation": True, "useGravity": False},
        # The near-miss box hears other people and objects, not the person's own limbs.
        dict(box((0.9, 1.9, 0.9), trigger=True, center=(0, 0.95, 0)), ignoreOwnHierarchy=True),
        {"type": "NavAgent", "speed": 1.4, "stoppingDistance": 0.5},
        {"type": "Animator", "controller": {"animator": "PersonController"}},
        {"type": "WalkingCharacter"},
        {"type": "Target2", "canvas": obj("#status"), "targetInfoImage": obj("#alert", "Image"),
         "questionMarkImg": {"texture": "QuestionMarkpng 1"}, "ExclamationPointImg": {"texture": "!"},
         "alertImg": {"texture": "Alert"}, "CallBodyguardsImg": {"texture": "CallBodiguards"},
         "targetMissionHit": {"texture": "TargetSign"}, "viewRadius": 30, "viewAngle": 120,
         "targetMask": PEOPLE_MASK},
        {"type": "myLodGroup", "zoominObject": obj("#ModelNear"), "normalObject": obj("#ModelFar"),
         "worldCanvas": obj("#status")},
    ], children=[model("ModelNear", pieces), model("ModelFar", [p for p in pieces if p not in close_only])] + body
       + [status])
    template("Person", root)


# ----------------------------------------------------------------------------------------- interface
# Screen canvases are laid out against a 1920 x 1080 landscape reference (units, y up); anchors are
# shares of the parent's rect, so corners stay in corners on wider phones.

WHITE = (1, 1, 1, 1)
GOLD = (1, 0.84, 0.3, 1)
DIM = (0, 0, 0, 0.6)
BUTTON = (0.2, 0.24, 0.3, 0.95)


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def centred(pos, size):
    return rect(pos=pos, size=size)


def image(sprite, color=WHITE, hits=True, **extra):
    c = {"type": "Image", "sprite": sprite, "color": list(color)}
    if not hits:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def label(text="", size=36, color=WHITE, align="Center"):
    return {"type": "Text", "text": text, "fontSize": size, "alignment": align, "color": list(color),
            "raycastTarget": False}


def ui(name, r, comps=(), children=None, id=None, active=None, rot=None):
    return node(name, comps=[r] + list(comps), children=children, id=id, active=active, rot=rot)


def text_node(name, text="", id=None, active=None, r=None, size=36, color=WHITE, align="Center"):
    return ui(name, r or centred((0, 0), (400, 60)), [label(text, size, color, align)], id=id, active=active)


def button(name, text, r=None, id=None, call=None, sprite="Button", color=BUTTON, size=40, children=(),
           text_rect=None):
    b = {"type": "Button"}
    if call:
        b["onClick"] = [{"call": call, "comp": "ControlCamera", "obj": obj("#view")}]
    return ui(name, r or centred((0, 0), (320, 100)), [image(sprite, color), b], id=id,
              children=list(children) + [text_node("Text", text, r=text_rect or stretch(), size=size)])


def effect(name, mat, duration, m="Sphere", scale=(0.3, 0.3, 0.3)):
    template(name, node(name, comps=[{"type": "ParticleEffect", "effect": name, "duration": duration,
                                      "playOnAwake": True, "removeObject": True}],
                        children=[node("Visual", comps=[mesh(m, mat)], scale=scale)]))


def decal(name, mat, size=0.15):
    template(name, node(name, children=[node("Decal", comps=[mesh("Quad", mat)], scale=(size, size, 1))]))


def window_frame(title, title_color, size):
    """An end or pause window: a dimmed screen that takes every touch, a framed panel and a title."""
    return [ui("Frame", centred((0, 0), size), [image("Panel", (0.1, 0.12, 0.16, 0.95), hits=False)]),
            text_node("Title", title, r=centred((0, size[1] / 2 - 70), (size[0] - 80, 90)), size=64,
                      color=title_color)]


def result_line(name, y, color=WHITE):
    return text_node(name, r=centred((-300, y), (580, 60)), size=38, color=color, align="Left")


def score_list(name, content_name, active=None):
    """A scroll view for top-score rows: the content rect stacks them from its top and grows with them."""
    return ui(name, centred((320, -20), (560, 440)), [
        image("Panel", (0, 0, 0, 0.45)),
        {"type": "ScrollRect", "content": obj(f"#{content_name}", "RectTransform"),
         "viewport": obj(f"#{content_name}View", "RectTransform"), "horizontal": False}], active=active,
        children=[ui("Viewport", stretch(8), id=f"{content_name}View", children=[
            ui(content_name, rect((0, 1), (1, 1), (0.5, 1), size=(0, 424)),
               [{"type": "VerticalLayoutGroup", "spacing": 4, "paddingTop": 4, "paddingBottom": 4}],
               id=content_name)])])


def choose_scope_window(name, active=None, id=None):
    """The one-time choice between the zoom slider ("0") and pinch zoom ("1"); "OKButton" takes it."""
    choices = [button(str(i), text, centred((x, 0), (300, 110)), id=f"{name}{i}", size=40, children=[], color=WHITE)
               for i, (text, x) in enumerate((("Slider", -180), ("Pinch", 180)))]
    for i, b in enumerate(choices):
        b["components"][2]["onClick"] = [{"call": "setSelectedButton", "comp": "ButtonSystem", "obj": obj(f"#{name}Group"),
                                          "arg": str(i)}]
    return ui(name, stretch(), [image("Blank", DIM)], id=id, active=active, children=window_frame(
        "How do you want to zoom?", WHITE, (900, 560)) + [
        ui("ButtonSelecctSistem", centred((0, 20), (720, 140)), [
            {"type": "ButtonSystem", "buttons": [obj(f"#{name}{i}", "Image") for i in range(2)]}],
           id=f"{name}Group", children=choices),
        button("OKButton", "OK", centred((0, -170), (300, 100)), color=(0.2, 0.55, 0.3, 1), size=44)])


def runner_templates():
    # Objective rows are placed by the runner 55 units apart from 210 above the list's pivot: the list
    # hangs under the score in the top left corner.
    template("ObjectiveListPanel", ui("ObjectiveListPanel", rect((0, 1), pivot=(0, 0.5), pos=(28, -345),
                                                                 size=(640, 480))))
    template("ObjectiveCheckBox", ui("ObjectiveCheckBox", rect(pivot=(0, 0.5), size=(640, 50)), [
        image("Panel", (0, 0, 0, 0.35), hits=False),
        {"type": "CustomCheckBox", "missionText": obj("#text", "Text")}], children=[
        text_node("Text", id="text", r=rect((0, 0), (1, 1), pos=(28, 0), size=(-72, 0)), size=30, align="Left"),
        ui("CustomCheckBox", rect((0, 0.5), pivot=(0, 0.5), pos=(6, 0), size=(36, 36)), [
            image("Box", hits=False),
            {"type": "CheckBox", "backgroundCheckBox": obj("#checkBack", "Image"), "arrow": obj("#checkTick"),
             "faild": obj("#checkCross"), "startColor": list(WHITE), "checkedColor": [0.55, 1, 0.55, 1],
             "checkedColorRead": [1, 0.45, 0.4, 1]}], id="checkBack", children=[
            ui("Tick", stretch(4), [image("Tick", (0.4, 1, 0.4, 1), hits=False)], id="checkTick", active=False),
            ui("Cross", stretch(4), [image("Cross", (1, 0.35, 0.3, 1), hits=False)], id="checkCross", active=False)])]))
    template("CountDownText", text_node("CountDownText", r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -200),
                                                                 size=(800, 70)), size=52, color=(1, 0.45, 0.35, 1)))
    bonus = ui("MoneyBonus", centred((-300, 10), (580, 60)), [
        {"type": "DubleText", "firstText": obj("#bonusFront", "Text"), "secundText": obj("#bonusShadow", "Text"),
         "crossedLine": obj("#bonusLine"), "awrageLetterSize": 22, "awrageLetterSizeX": 11}], children=[
        text_node("Label", "Bonus:", r=rect((0, 0), (0, 1), (0, 0.5), size=(200, 0)), size=38, align="Left"),
        ui("Amount", rect((0, 0), (1, 1), (0, 0.5), pos=(200, 0), size=(-200, 0)), children=[
            text_node("Shadow", id="bonusShadow", r=rect((0, 0), (1, 1), pos=(3, -3), size=(0, 0)), size=38,
                      color=(0, 0, 0, 0.8), align="Left"),
            text_node("Front", id="bonusFront", r=stretch(), size=38, color=GOLD, align="Left"),
            ui("CrossedLine", rect((0, 0.5), pivot=(0.5, 0.5), size=(66, 6)), [image("Blank", (0.95, 0.2, 0.15, 1),
                                                                                    hits=False)], id="bonusLine")])])
    won = window_frame("MISSION COMPLETE", GOLD, (1400, 920)) + [
        result_line("Score", 250, GOLD), result_line("money", 170), result_line("Reward", 90), bonus,
        result_line("Sum", -80, (0.5, 1, 0.5, 1)),
        score_list("Scroll View", "Content"), score_list("Scroll ViewFriend", "ContentFriend"),
        ui("LoadingBar 1", centred((320, -20), (320, 56)), [image("Panel", (0.15, 0.4, 0.8, 1), hits=False)],
           children=[text_node("Text", "Loading...", r=stretch(), size=30)]),
        button("AllButton", "All", centred((180, 250), (260, 80)), size=34),
        button("FriendButton", "Friends", centred((460, 250), (260, 80)), size=34),
        button("GoHome", "Home", centred((-220, -370), (380, 110)), color=(0.2, 0.55, 0.3, 1), size=44),
        button("Restart", "Restart", centred((220, -370), (380, 110)), size=44)]
    template("WonWindow", ui("WonWindow", stretch(), [image("Blank", DIM)], children=won))
    lost = window_frame("MISSION FAILED", (1, 0.35, 0.3, 1), (1000, 760)) + [
        text_node(n, r=centred((0, y), (820, 60)), size=38, color=c) for n, y, c in
        (("Score", 170, GOLD), ("money", 90, WHITE), ("Reward", 10, WHITE), ("Sum", -70, (1, 0.6, 0.5, 1)))] + [
        button("Quit", "Quit", centred((-200, -270), (340, 110)), size=44),
        button("Restart", "Restart", centred((200, -270), (340, 110)), color=(0.2, 0.55, 0.3, 1), size=44)]
    template("LostWindow", ui("LostWindow", stretch(), [image("Blank", DIM)], children=lost))
    template("ScoreRow", ui("ScoreRow", rect((0, 1), (1, 1), (0.5, 1), size=(0, 60)),
                            [image("Panel", (1, 1, 1, 0.12), hits=False)], children=[
        text_node("Pos", r=rect((0, 0), (0, 1), (0, 0.5), pos=(10, 0), size=(60, 0)), size=32, color=GOLD),
        text_node("PlayeName", r=rect((0, 0), (1, 1), pos=(-40, 0), size=(-240, 0)), size=32, align="Left"),
        text_node("Score", r=rect((1, 0), (1, 1), (1, 0.5), pos=(-12, 0), size=(150, 0)), size=32,
                  align="Right")]))
    pause = window_frame("PAUSED", WHITE, (700, 820)) + [
        button(n, n, centred((0, y), (480, 110)), size=44) for n, y in
        (("Resume", 170), ("Restart", 40), ("Settings", -90), ("Quit", -220))]
    template("PauseMenu", ui("PauseMenu", stretch(), [image("Blank", DIM)], children=pause))
    template("ChooseScopeTypeWindow", choose_scope_window("ChooseScopeTypeWindow"))
    # The quit confirmation: the runner sets its title, its colour and the cancel text.
    template("MissionWarningMessage", ui("MissionWarningMessage", stretch(), [
        image("Blank", DIM),
        {"type": "CancelScript", "title": obj("#warnTitle", "Text"), "Ok": obj("#warnYes", "Image"),
         "No": obj("#warnNo", "Image"), "YesText": obj("#warnYesText", "Text"), "NoText": obj("#warnNoText", "Text")}],
        children=[ui("Frame", centred((0, 0), (1100, 520)), [image("Panel", (0.1, 0.12, 0.16, 0.95), hits=False)]),
                  text_node("Title", "", id="warnTitle", r=centred((0, 90), (1000, 160)), size=48),
                  ui("Yes", centred((-230, -150), (380, 110)), [image("Button", (0.2, 0.55, 0.3, 1)),
                                                                 {"type": "Button"}], id="warnYes",
                     children=[text_node("Text", "Yes", id="warnYesText", r=stretch(), size=44)]),
                  ui("No", centred((230, -150), (380, 110)), [image("Button", BUTTON), {"type": "Button"}],
                     id="warnNo", children=[text_node("Text", "No", id="warnNoText", r=stretch(), size=44)])]))
    template("NoBulletsImage", ui("NoBulletsImage", centred((0, -220), (120, 120)), [image("NoBullets", hits=False)],
                                  children=[text_node("Text", "NO BULLETS - RELOAD", r=centred((0, -95), (600, 60)),
                                                      size=40, color=(1, 0.4, 0.3, 1))]))
    # Edge markers: placed on a ring round the centre of the fire controls and turned toward what they mark.
    template("AlertArrow", ui("AlertArrow", centred((0, 0), (72, 72)), [image("Arrow", (1, 0.25, 0.2, 1), hits=False)]))
    template("MainTargetMarker", ui("MainTargetMarker", centred((0, 0), (80, 80)),
                                    [image("MainTarget", (1, 0.3, 0.75, 1), hits=False)]))
    template("PointsPopup", ui("PointsPopup", centred((0, 0), (1000, 60)), [
        label("", 42, GOLD), {"type": "Animator", "controller": {"animator": "PointsPopupController"}}]))
    decal("BloodPool", "Blood", 1.2)
    for name in ("IronHole", "WoodHole", "ConcreteHole", "GlassHole"):
        decal(name, "Hole")
    effect("IronSparks", "Spark", 1)
    effect("IncendiaryFlash", "Flash", 0.5, scale=(0.6, 0.6, 0.6))
    effect("ExplosionEffect", "Flash", 0.2, scale=(4, 4, 4))
    effect("FireEffect", "Fire", 10, scale=(1, 1.5, 1))
    effect("ElectricSparks", "Spark", 1, scale=(0.6, 0.6, 0.6))
    template("TracerBullet", node("TracerBullet", comps=[
        {"type": "BulletEjected", "incendiaryParticle": {"tpl": "IncendiaryFlash"}, "wind": [0, 0]}],
        children=[node("Trail", comps=[mesh("Capsule", "Tracer")], scale=(0.05, 0.3, 0.05), rot=(90, 0, 0))]))
    template("BarrelWreck", node("BarrelWreck", comps=[mesh("Cylinder", "BarrelWreck")], scale=(0.8, 0.3, 0.8)))
    template("BrokenWindow", node("BrokenWindow", comps=[mesh("Quad", "GlassBroken")], scale=(3, 3, 1)))


def map_object_templates():
    # Barrel: the component on the root, the tagged collider on its first child.
    template("Barrel", node("Barrel", comps=[
        {"type": "Barrel", "destroyeadBarrel": {"tpl": "BarrelWreck"}, "explosionParticle": {"tpl": "ExplosionEffect"},
         "fireParticle": {"tpl": "FireEffect"}, "explosionRadius": 10, "pontsToAdd": 100,
         "explosionSound": audio("BarrelExplosion")},
        {"type": "AudioSource"}],
        children=[node("BarrelModel", (0, 0.6, 0), [mesh("Cylinder", "BarrelGlow"), box()], tag="Barrel",
                       scale=(0.8, 0.6, 0.8))]))
    # Electric box: the animator on the parent; the box with the component and the collider; the
    # parent's second child is the renderer that takes the burnt material.
    template("ElectricBoxUnit", node("ElectricBoxUnit", comps=[
        {"type": "Animator", "controller": {"animator": "ElectricBoxController"}}], children=[
        node("Box", (0, 0, 0), [box((1, 1.5, 0.6), center=(0, 0.75, 0)),
                                {"type": "ElectricBox", "particle": {"tpl": "ElectricSparks"}, "explosionRadius": 8,
                                 "destroyedMat": {"material": "ElectricBoxBurnt"}, "pontsToAdd": 100}],
             tag="ElectricBox"),
        node("BoxModel", (0, 0.75, 0), [mesh("Cube", "ElectricBoxGlow")], scale=(1, 1.5, 0.6))]))
    template("WindowPane", node("WindowPane", comps=[
        mesh("Cube", "Glass"), box(), {"type": "window", "brokenWindow": {"tpl": "BrokenWindow"}}],
        tag="Window", scale=(3, 3, 0.1)))
    template("StreetLamp", node("StreetLamp", children=[
        node("Post", (0, 1.5, 0), [mesh("Cylinder", "LampPost")], scale=(0.15, 1.5, 0.15)),
        node("LampHead", (0, 3.1, 0), [mesh("Sphere", "LampGlow"), {"type": "SphereCollider", "radius": 0.5},
                                       kinematic(), {"type": "hitLamp", "lamp": obj("#light"),
                                                     "destroyedMat": {"material": "LampBroken"}}],
             tag="Lamp", scale=(0.4, 0.4, 0.4)),
        node("Light", (0, 3.0, 0), [{"type": "Light", "type": "Point"} if False else
                                    {"type": "Light", "fields": {"type": "Point"}, "intensity": 1.2, "range": 10,
                                     "color": [1, 0.9, 0.7, 1]}], id="light")]))
    template("HangingLoad", node("HangingLoad", comps=[
        mesh("Cube", "DropObjectGlow"), kinematic(), box(), box(trigger=True),
        {"type": "DropObject", "destroyedMat": {"material": "DropObjectBroken"}, "pontsToAdd": 100}],
        tag="DropObject", scale=(1, 1, 1),
        children=[node("Rope", (0, 2, 0), [mesh("Cylinder", "Rope")], scale=(0.05, 1.5, 0.05))]))
    template("HideVolume", volume("HideVolume", None, (4, 1.6, 4), [{"type": "HideTarget", "addPoints": 150}]))
    template("RemovalVolume", volume("RemovalVolume", None, (20, 4, 10), [{"type": "DestroyTargetOnHit"}]))
    template("StairsVolume", volume("StairsVolume", None, (3, 2, 4), [{"type": "NewaMashAgentWalking"}]))
    template("BuildingDoor", node("BuildingDoor", children=[
        node("DoorLeaf", (0, 1.1, 0), [mesh("Cube", "Door"),
                                       {"type": "Animator", "controller": {"animator": "BuildingDoorController"}}],
             id="leaf", scale=(1.2, 2.2, 0.1)),
        volume("DoorTrigger", (0, 1, 0), (2, 2, 3), [{"type": "OpenDor", "dor": obj("#leaf", "Animator")}])]))
    template("RoutePoint", node("RoutePoint", comps=[{"type": "DrawPoint"}]))
    template("HidePoint", node("HidePoint"))


# ----------------------------------------------------------------------------------------- catalogue

# name, display, family, animation family, level, money, gold, build s, damage, magazine, capacity,
# stability, recoil, reload s, range ft
RIFLES = [
    ("BoltRifle", "Bolt Rifle", "BoltRifle", "bolt", 1, 500, 5, 300, 2, "MagBolt5", 5, 40, 20, 3.0, 2600),
    ("M4Marksman", "M4 Marksman", "M4", "half", 2, 2500, 25, 600, 1, "MagM4_10", 10, 30, 12, 2.2, 1900),
    ("M24", "M24", "m24", "single", 3, 6000, 60, 1800, 3, None, 5, 55, 22, 4.5, 3300),
    ("M1A", "M1A", "M1a", "half", 4, 10000, 100, 3600, 2, "MagM1a_10", 10, 50, 15, 2.5, 2900),
    ("Cal50", ".50 Cal", "cal50", "plain", 5, 20000, 200, 7200, 5, "MagCal50_5", 5, 65, 35, 5.0, 6000),
    ("WA2000", "WA2000", "wa2000", "half", 6, 30000, 300, 14400, 3, "MagWA_6", 6, 70, 18, 3.0, 4300),
    ("M200", "M200", "M200", "bolt", -1, 0, 0, 60, 4, "MagM200_7", 7, 75, 25, 4.0, 5500),
    ("AK", "AK", "ak", "plain", -1, 0, 0, 60, 1, "MagAK_10", 10, 25, 10, 2.0, 1300),
]
SCOPES = [
    ("ScopeHunter", "Hunter 2-6x", ["all"], 1, 300, 3, 300, 40, 44),
    ("ScopeBolt", "Bolt 2-10x", ["BoltRifle", "m24", "M200"], 2, 1500, 15, 600, 40, 48),
    ("ScopeTactical", "Tactical 2-12x", ["M4", "M1a", "ak", "wa2000"], 3, 4000, 40, 1800, 40, 50),
    ("ScopeLong", "Long 2-16x", ["m24", "cal50", "M200", "wa2000"], 5, 12000, 120, 5400, 40, 54),
    ("ScopeElite", "Elite 2-20x", ["all"], 6, 25000, 250, 10800, 40, 58),
    ("ScopeGift", "Gift 2-8x", ["all"], -1, 0, 0, 60, 40, 46),
]
MAGS = [
    ("MagBolt5", "BoltRifle", 5, -1, 0, 0, 60, True), ("MagM4_10", "M4", 10, -1, 0, 0, 60, True),
    ("MagM1a_10", "M1a", 10, -1, 0, 0, 60, True), ("MagCal50_5", "cal50", 5, -1, 0, 0, 60, True),
    ("MagWA_6", "wa2000", 6, -1, 0, 0, 60, True), ("MagM200_7", "M200", 7, -1, 0, 0, 60, True),
    ("MagAK_10", "ak", 10, -1, 0, 0, 60, True),
    ("MagBolt10", "BoltRifle", 10, 2, 800, 8, 300, False), ("MagM4_20", "M4", 20, 3, 2000, 20, 900, False),
    ("MagCal50_10", "cal50", 10, 6, 9000, 90, 7200, False),
]
BULLETS = [
    ("BulletNormal", "normal", ["all"], -1, 0, 0, 60, 880, True),
    ("BulletTracer", "tracer", ["all"], 2, 300, 3, 300, 900, False),
    ("BulletAP", "armorPiercing", ["all"], 3, 1500, 15, 900, 850, False),
    ("BulletIncendiary", "incendiary", ["all"], 4, 3000, 30, 1800, 860, False),
    ("BulletMatch", "normal", ["m24", "wa2000", "M200"], 4, 2000, 20, 1200, 1050, False),
    ("BulletAPI", "armorPiercingIncendiary", ["m24", "cal50", "M200", "wa2000"], 5, 6000, 60, 3600, 920, False),
    ("BulletAPIT", "armorPiercingIncendiaryTracer", ["cal50", "M200"], 6, 9000, 90, 7200, 950, False),
]
BIPODS = [
    ("BipodLight", ["all"], 2, 1200, 12, 600, 15, 2),
    ("BipodHeavy", ["m24", "cal50", "M200", "wa2000"], 4, 5000, 50, 3600, 30, 4),
]


# How each rifle looks: body material, body length, stock material, barrel length.
RIFLE_LOOKS = {
    "BoltRifle": ("RifleWood", 0.9, "RifleWood", 0.35), "M4Marksman": ("RifleMetal", 0.7, "RifleMetal", 0.3),
    "M24": ("RifleOlive", 1.0, "RifleOlive", 0.45), "M1A": ("RifleWood", 0.95, "RifleTan", 0.3),
    "Cal50": ("RifleSteel", 1.2, "RifleMetal", 0.7), "WA2000": ("RifleNavy", 0.85, "RifleWood", 0.4),
    "M200": ("RifleDesert", 1.1, "RifleDesert", 0.55), "AK": ("RifleRust", 0.75, "RifleWood", 0.2),
}
# Scope body material by scope.
SCOPE_LOOKS = {"ScopeHunter": "ScopeGreen", "ScopeBolt": "ScopeBody", "ScopeTactical": "ScopeTan",
               "ScopeLong": "ScopeSteel", "ScopeElite": "ScopeGold", "ScopeGift": "ScopeRed"}


def rifle_model(name):
    """The rifle's own shape: body, stock and barrel in its colours and proportions."""
    body, length, stock, barrel = RIFLE_LOOKS[name]
    return [node("Body", (0, 0, 0.3), [mesh("Cube", body)], scale=(0.08, 0.12, length)),
            node("Stock", (0, -0.05, 0.3 - length / 2 - 0.15), [mesh("Cube", stock)], scale=(0.07, 0.16, 0.4)),
            node("Barrel", (0, 0.02, 0.3 + length / 2 + barrel / 2), [mesh("Cylinder", "RifleMetal")],
                 rot=(90, 0, 0), scale=(0.03, barrel / 2, 0.03))]


def item(name, display, info, level, money, gold, build, families, kind, **extra):
    c = {"type": "itemInfo", "name": display, "shortInfo": info, "image": name, "price": money,
         "priceInGold": gold, "prchedMechanicLevel": level, "timeToBuildInSec": build, "magCopatible": families,
         "typeOfItem": kind}
    c.update(extra)
    return c


SCOPE_OVERLAY = {"type": "ScopeOverlay", "texture": {"texture": "Scope/OverlayHunter"}, "maskRadius": 0.45,
                 "material": {"material": "ScopeOverlay"}}


def write_catalogue():
    for (name, display, fam, _, level, money, gold, build, damage, mag, cap, stab, recoil, reload, rng) in RIFLES:
        extra = {"reloadSpeed": reload, "range": rng, "stability": stab, "damage": damage, "recoil": recoil,
                 "bulletsInMag": str(cap), "bulletType": "normal", "bulletSpeedMs": 880,
                 "spownScopePoint": obj("#scope"), "spownMagPoint": obj("#mag"), "spownBipodPoint": obj("#bipod")}
        if mag is None:
            extra["magIntegrated"] = True
        if name == "Cal50":
            extra["bipodDefaultOnGun"] = "BipodCal50"
        comps = [item(name, display, f"{display}: a {fam} family rifle.", level, money, gold, build, [fam], "none",
                      **extra)]
        children = rifle_model(name) + [
            node("ScopePoint", (0, 0.1, 0.2), id="scope"), node("MagPoint", (0, -0.1, 0.25), id="mag"),
            node("BipodPoint", (0, -0.08, 0.7), id="bipod")]
        template(name, node(name, comps=comps, children=children), "resources/ShopGuns")
    for (name, display, fams, level, money, gold, build, zmin, zmax) in SCOPES:
        length = 0.22 + (zmax - 44) * 0.02
        comps = [item(name, display, f"Zoom {zmin - 38}x to {zmax - 38}x.", level, money, gold, build, fams, "scope"),
                 {"type": "Scope", "MinZoom": zmin, "MaxZoom": zmax, "timeToZoom": 0.05, "spownPoint": obj("#mount"),
                  "scopeWievCamera": obj("#view", "Camera"), "scopeCamera": obj("#cam", "Camera"),
                  "zoomText": obj("#zoomText", "Text"), "distanceText": obj("#distanceText", "Text"),
                  "scopeImag": {"texture": f"Items/{name}"}, "scopeImagOnMap": {"texture": "Scope/OverlayHunter"}}]
        # As on the map's rifle: the view camera the player looks through carries the overlay, and the
        # scope camera stacked on it draws the magnified picture and is the shot's axis.
        children = [node("Mount", (0, -0.03, -0.05), id="mount"),
                    node("Body", (0, 0, 0), [mesh("Cylinder", SCOPE_LOOKS[name])], rot=(90, 0, 0),
                         scale=(0.06, length / 2, 0.06)),
                    node("ScopeCam", (0, 0, 0.1), [{"type": "Camera", "fieldOfView": 60 - zmin, "enabled": False}],
                         tag="ScopeCam", id="cam"),
                    node("ScopeView", (0, 0, 0.1), [{"type": "Camera", "fieldOfView": 60, "enabled": False,
                                                     "overlayStack": [obj("#cam", "Camera")]}, SCOPE_OVERLAY], id="view"),
                    node("Lens", (0, 0, length / 2), [mesh("Sphere", "Lens")], scale=(0.05, 0.05, 0.01)),
                    # The scope's own labels (a world canvas in metres): shown by nothing today, the
                    # mission's texts are on the screen.
                    node("ScopeUI", comps=[rect(size=(0.06, 0.03)), {"type": "Canvas", "mode": "World"}],
                         active=False, children=[
                             text_node("Zoom", f"{zmin - 38}x", r=centred((0, 0.01), (0.06, 0.01)), size=0.008,
                                       id="zoomText"),
                             text_node("Distance", r=centred((0, -0.01), (0.06, 0.01)), size=0.008,
                                       id="distanceText")])]
        template(name, node(name, comps=comps, children=children, tag="Scope"), "resources/Scope")
    for (name, fam, cap, level, money, gold, build, basic) in MAGS:
        comps = [item(name, f"Magazine {cap}", f"{cap} rounds.", level, money, gold, build, [fam], "mag",
                      basicItem=basic), mesh("Cube", "MagMetal"),
                 {"type": "MagInfo", "nameMag": f"Magazine {cap}", "bullets": cap, "magImage": name,
                  "magCopatible": fam}]
        template(name, node(name, comps=comps, scale=(0.05, 0.15, 0.08)), "resources/Mag")
    for (name, kind, fams, level, money, gold, build, speed, basic) in BULLETS:
        comps = [item(name, name.replace("Bullet", "Bullet "), f"{kind} at {speed} m/s.", level, money, gold, build,
                      fams, "bullet", bulletType=kind, bulletSpeedMs=speed, basicItem=basic),
                 mesh("Capsule", "BulletBrass")]
        template(name, node(name, comps=comps, scale=(0.02, 0.04, 0.02)), "resources/Bullet")
    for (name, fams, level, money, gold, build, stab, recoil) in BIPODS:
        comps = [item(name, name.replace("Bipod", "Bipod "), f"Stability +{stab}.", level, money, gold, build, fams,
                      "bipod", stability=stab, recoil=recoil),
                 {"type": "Animator", "controller": {"animator": "BipodController"}},
                 {"type": "BipodItemInfo", "bipodPointOnGroudn": obj("#ground"), "animationName": "bipodDown"}]
        children = [node("LegL", (-0.05, -0.15, 0), [mesh("Cylinder", "BipodMetal")], scale=(0.02, 0.15, 0.02)),
                    node("LegR", (0.05, -0.15, 0), [mesh("Cylinder", "BipodMetal")], scale=(0.02, 0.15, 0.02)),
                    node("bipodPointOnGroudn", (0, -0.3, 0), id="ground")]
        template(name, node(name, comps=comps, children=children), "resources/Bipod")


ANIMATION = {
    "plain": ("MainAnimationsScript", "RiflePlain", {}),
    "bolt": ("BoltRiflesAnimatioNSc", "RifleBolt", {"loadGun": {"name": "metarig|Load", "speed": 1},
                                                   "loadSound": audio("BulletLoad"), "ladSoundStart": 0.34}),
    "single": ("BulletBoltRifle", "RifleSingleBullet",
               {"loadGun": {"name": "metarig|Load", "speed": 1}, "loadSound": audio("BulletLoad"),
                "ladSoundStart": 0.34,
                "openBullet": {"name": "metarig|Open", "speed": 1}, "openSound": audio("BoltOpen"),
                "startOpenSound": 0.1,
                "CloseBullet": {"name": "metarig|Close", "speed": 1}, "closeSound": audio("BoltClose"),
                "startCloseSound": 0.1}),
    "half": ("HalfAutomaticGun", "RifleHalfAuto",
             {"reloadFullMag": {"name": "metarig|ReloadFullMag", "speed": 1},
              "reloadFullMagSound": audio("ReloadFullMag"), "startsReloadFullMag": 0.3}),
}


# The sounds every rifle's animation set plays; the families add their own in ANIMATION.
RIFLE_SOUNDS = {"fireSound": audio("RifleShot"), "reloadSound": audio("Reload"), "startAnimSound": audio("RifleRaise")}


def hands_model(name, family, anim_family, capacity, bipod_default, gun_extra=None, look=None):
    comp, controller, fields = ANIMATION[anim_family]
    anim = {"type": comp, "Fire": {"name": "metarig|Fire", "speed": 1}, "FireSoundStart": 0,
            "Reload": {"name": "metarig|Reload", "speed": 1}, "reloadSoundStart": 0.3,
            "StartAnimation": {"name": "metarig|StartAnim", "speed": 1}, "startAnimSoundStart": 0.2}
    anim.update(RIFLE_SOUNDS)
    anim.update(fields)
    gun = {"type": "gunScript", "gunTipe": family, "availableBullets": max(30, 3 * capacity), "TimeToShoot": 2,
           "itemsToHide": [obj("#body")], "scopePosition": obj("#scope"), "magPositiopn": obj("#mag"),
           "bipodPositiopn": obj("#bipod"), "bipodOnGroundPoint": obj("#ground"),
           "bipodOnGounDefault": bipod_default}
    gun.update(gun_extra or {})
    # The rifle and the hands sit low and to the right of the eye (the scope's mount stays on its
    # axis), so the wide view shows the valley past them.
    children = [
        node("RifleBody", (0.15, -0.15, 0.4), [mesh("Cube", (look or RIFLE_LOOKS["BoltRifle"])[0])], id="body",
             scale=(0.08, 0.12, (look or (0, 1.1))[1])),
        node("HandL", (0.05, -0.25, 0.6), [mesh("Capsule", "Glove")], scale=(0.08, 0.12, 0.08)),
        node("HandR", (0.2, -0.27, 0.05), [mesh("Capsule", "Glove")], scale=(0.08, 0.12, 0.08)),
        node("Target", (0, 0, 30)), node("GunStartPoint", (0, 0.02, 0.9)), node("TestPoint", (0, 0.02, 1.2)),
        node("Rig 1", comps=[{"type": "AimRig", "weight": 1}]),
        node("scopePosition", (0, 0.1, 0.2), id="scope"), node("magPositiopn", (0, -0.1, 0.25), id="mag"),
        node("bipodPositiopn", (0, -0.08, 0.7), id="bipod"), node("bipodOnGroundPoint", (0, -0.35, 0.7), id="ground"),
    ]
    return node(name, tag="Gun", comps=[gun, {"type": "Animator", "controller": {"animator": controller}}, anim],
                children=children)


def write_hands():
    for (name, _, fam, anim, *rest) in RIFLES:
        cap = rest[6]
        template(f"{name}Hands", hands_model(f"{name}Hands", fam, anim, cap, name == "Cal50", look=RIFLE_LOOKS[name]),
                 "resources/Hands")


# ----------------------------------------------------------------------------------------- Mountain

RUNNER = obj("#runner", "GameRunner")
ROT = [0, 180, 0]


# What a person wears: the coat (chest and upper arms), the sleeves (lower arms: the coat, or skin for
# short sleeves), the trousers, and the pieces worn (by child path under the person). Named targets
# each have their own look, drawn the same in their "MissionImages/" picture; bodyguards wear black
# suits with a white shirt and tie; civilians vary.
LOOKS = {
    "Sergej_Dolivio": {"coat": "SergejCoat", "sleeves": "SergejCoat", "trousers": "GreyTrousers",
                       "wear": {"Head/Hat": None, "Head/HatBrim": None}, "hair": "Hair"},
    "Frank_Lee": {"coat": "FrankJacket", "sleeves": "Skin", "trousers": "Khaki",
                  "wear": {"Head/Cap": "FrankJacket"}, "hair": "Hair"},
    "Bob_Usoru": {"coat": "BobSuit", "sleeves": "BobSuit", "trousers": "BobSuit",
                  "wear": {"Chest/Shirt": None, "Chest/Tie": "TieRed"}, "hair": "HairGrey"},
    "Isamu_Shiu": {"coat": "IsamuJacket", "sleeves": "IsamuJacket", "trousers": "SuitBlack", "wear": {},
                   "hair": "Hair"},
    "Men_with_suitcase": {"coat": "CaseManSuit", "sleeves": "CaseManSuit", "trousers": "CaseManSuit",
                          "wear": {"Head/Hat": None, "Head/HatBrim": None, "LowerArmR/Suitcase": None},
                          "hair": "Hair"},
    "bodyguard": {"coat": "SuitBlack", "sleeves": "SuitBlack", "trousers": "SuitBlack",
                  "wear": {"Chest/Shirt": None, "Chest/Tie": None}, "hair": "Hair", "broad": True},
}
CIVILIAN_LOOKS = [("CivilianBlue", "Skin", "Jeans", {}), ("CivilianRed", "CivilianRed", "Khaki", {}),
                  ("CivilianYellow", "Skin", "GreyTrousers", {"Head/Cap": "CivilianYellow"}),
                  ("CivilianGreen", "CivilianGreen", "Jeans", {}), ("CivilianOrange", "Skin", "Jeans", {}),
                  ("CivilianGrey", "CivilianGrey", "SuitBlack", {"Head/Hat": None, "Head/HatBrim": None}),
                  ("CivilianRed", "Skin", "GreyTrousers", {"Head/Cap": "CivilianBlue"}),
                  ("CivilianYellow", "CivilianYellow", "Khaki", {})]


def civilian_look(i):
    coat, sleeves, trousers, wear = CIVILIAN_LOOKS[i % len(CIVILIAN_LOOKS)]
    return {"coat": coat, "sleeves": sleeves, "trousers": trousers, "wear": wear, "hair": "Hair"}


def look_overrides(look):
    def material(mat):
        return {"components": {"MeshRenderer": {"materials": [{"material": mat}]}}}
    out = {}
    for part_name in ("Chest", "UpperArmL", "UpperArmR"):
        out[part_name] = material(look["coat"])
    for part_name in ("LowerArmL", "LowerArmR"):
        out[part_name] = material(look["sleeves"])
    out["Pelvis"] = material(look["trousers"])
    for part_name in ("UpperLegL", "LowerLegL", "UpperLegR", "LowerLegR"):
        out[part_name] = material(look["trousers"])
    out["Head/Hair"] = material(look["hair"])
    if look.get("broad"):
        out["Chest"]["transform"] = {"scale": [0.46, 0.47, 0.27]}
    for piece, mat in look["wear"].items():
        out[piece] = dict(material(mat), active=True) if mat else {"active": True}
    return out


def person(name, role, target_name, route, wait_anims, look, speed=None, on_gondola=False, pos=None):
    """A Person instance on its route; route points are made as scene objects by the caller."""
    stops = [{"targetPoint": obj(f"#{pid}"), "timTowaitOnPoint": w, "onReachPointAnimation": a,
              "rotatPosition": [0, face, 0]} for (pid, _), (w, a, face) in zip(route, wait_anims)]
    t2 = {"targetName": target_name, "targStatusInGame": role, "gameRunner": RUNNER, "pointsToVisit": stops}
    if on_gondola:
        t2["onGondola"] = True
    comps = {"Target2": t2}
    if speed:
        comps["NavAgent"] = {"speed": speed}
    overrides = {"": {"components": comps}}
    overrides.update(look_overrides(look))
    n = {"instance": "Person", "name": name, "id": name,
         "transform": {"pos": list(pos if pos else route[0][1])}, "overrides": overrides}
    return n


def write_mountain():
    objects = []
    glow = [{"material": m} for m in GLOW]

    # Controller objects.
    bullet_types = [{"bulletType": k, "projectails": [{"tpl": "TracerBullet"}, {"tpl": "IncendiaryFlash"}]}
                    for k in ("normal", "armorPiercing", "incendiary", "tracer", "armorPiercingIncendiary",
                              "armorPiercingIncendiaryTracer")]
    hide_points = []
    runner = {"type": "GameRunner", "ironHole": {"tpl": "IronHole"}, "woodHole": {"tpl": "WoodHole"},
              "concritHole": {"tpl": "ConcreteHole"}, "glassHole": {"tpl": "GlassHole"},
              "ironSarks": {"tpl": "IronSparks"}, "bulletTypes": bullet_types,
              "bipodPointOnGround": obj("#bipodGround"), "rotateGunOnStart": [0, 0, 0], "debug": False,
              "cameraControl": obj("#view", "ControlCamera"), "MainGameInfoCanvas": obj("#info"),
              "canvas": obj("#canvas"), "timerT": obj("#timer", "Text"),
              "gameOverScin": {"tpl": "LostWindow"}, "missionFinishedScrean": {"tpl": "WonWindow"},
              "missionSpownPoint": {"tpl": "ObjectiveListPanel"}, "customCheckBox": {"tpl": "ObjectiveCheckBox"},
              "CountDownText": {"tpl": "CountDownText"}, "ScoreRow": {"tpl": "ScoreRow"},
              "arrowsReload": obj("#reloadArrows"), "warrningMessage": {"tpl": "MissionWarningMessage"},
              "itemsToHideDay": [obj("#nightGlow")], "GlowMaterialSetToFalse": glow, "bonus": 0,
              "pointsToHide": hide_points, "tenseSound": audio("TenseDrone"),
              "audioGameRun": {"holdBreath": audio("HoldBreath"), "heartbeat": audio("Heartbeat"),
                               "breatheOut": audio("BreatheOut")}}
    lighting = {"type": "DayTimeLightMapsSet",
                "_dir": [{"texture": f"LightMaps/Night_dir{i}"} for i in range(2)],
                "_light": [{"texture": f"LightMaps/Night_light{i}"} for i in range(2)],
                "sunLight": obj("#sun"), "SunDirectonNight": [20, -30, 0], "fogColor": [0.05, 0.07, 0.12, 1],
                "fogNormalColor": [0.7, 0.75, 0.8, 1], "defaultSkyBox": {"material": "SkyDefault"},
                "mapSkyBox": {"material": "SkyDay"}, "mapSkyBoxNight": {"material": "SkyNight"},
                "nightPostProc": obj("#nightPost"), "DayPostProc": obj("#dayPost"),
                "DayScope": {"texture": "Scope/BlurDay"}, "NightScope": {"texture": "Scope/BlurNight"}}
    objects.append(node("GameRunner", id="runner", comps=[runner, {"type": "StaticValue"}, lighting], children=[
        node("BackgroundSound", comps=[{"type": "AudioSource", "loop": True, "clip": audio("MountainWind")}])]))
    objects.append(node("Machinery", id="machinery", comps=[{
        "type": "MoutionGameRuner", "gondolaDoors": obj("#cabinDoors"), "gondola": obj("#cabin"),
        "gondoloWhile": obj("#wheel"), "towerLight": obj("#towerLight"),
        "cableCartSoundSource": obj("#machinery", "AudioSource"), "cableCartSoundEffect": audio("CableCarHum"),
        "gondolaOpenCloseDor": obj("#topStation", "gondolaControler"),
        "gondolaOFMap": obj("#valleyStation", "GondolaOnGround")}, {"type": "AudioSource"}]))
    objects.append(node("Sun", (0, 50, 0), [{"type": "Light", "fields": {"type": "Directional"}, "intensity": 1.1,
                                            "color": [1, 0.96, 0.9, 1]}], id="sun", rot=(50, -30, 0)))
    objects.append(node("DayPostProcess", id="dayPost", comps=[{"type": "PostProcessVolume"}]))
    objects.append(node("NightPostProcess", id="nightPost", comps=[{"type": "PostProcessVolume"}], active=False))

    # The firing rig on the cliff, facing +z.
    objects.append(node("BipodGround", (0, 10.5, 0), id="bipodGround"))
    # The scope on the rifle: zoom 40..44 (2x..6x), its camera, the camera the player looks through
    # (with the overlay picture over its round opening) and the scope's own texts.
    scope = node("ScopeHunter", (0, 0.1, 0.2), tag="Scope", comps=[
        {"type": "Scope", "MinZoom": 40, "MaxZoom": 44, "timeToZoom": 0.05,
         "scopeWievCamera": obj("#scopeView", "Camera"), "scopeCamera": obj("#scopeCam", "Camera"),
         "zoomText": obj("#scopeZoomText", "Text"), "distanceText": obj("#scopeDistanceText", "Text"),
         "scopeImagOnMap": {"texture": "Scope/OverlayHunter"}}],
        # The view camera is the one the rifle switches on in place of the main camera: it draws the
        # whole scope view, narrows while the breath is held, and carries the overlay (the round
        # opening and the reticle). The scope camera, stacked on it, draws the magnified picture inside
        # the opening and is the shot's axis; both stay off until the player looks through the scope.
        children=[node("ScopeCam", (0, 0, 0.1), [{"type": "Camera", "fieldOfView": 20, "enabled": False}],
                       tag="ScopeCam", id="scopeCam"),
                  node("ScopeView", (0, 0, 0.1), [{"type": "Camera", "fieldOfView": 60, "enabled": False,
                                                   "overlayStack": [obj("#scopeCam", "Camera")]},
                                                  SCOPE_OVERLAY], id="scopeView")])
    rifle = node("Rifle", tag="Gun", comps=[{"type": "gunScript", "gunTipe": "BoltRifle", "availableBullets": 30,
                                            "mainCamera": obj("#mainCam", "Camera"), "itemsToHide": [obj("#rifleBody")],
                                            "scopeOnGun": obj("#scopeHunter")},
                                           dict({"type": "MainAnimationsScript"}, **RIFLE_SOUNDS)],
                 children=[node("RifleBody", (0.15, -0.15, 0.4), [mesh("Cube", "RifleMetal")], id="rifleBody",
                                scale=(0.08, 0.12, 1.1)),
                           node("HandL", (0.05, -0.25, 0.6), [mesh("Capsule", "Glove")], scale=(0.08, 0.12, 0.08))])
    scope["id"] = "scopeHunter"
    rifle["children"].append(scope)
    view = node("ViewController", id="view", comps=[
        {"type": "ControlCamera", "targetBlood": {"tpl": "BloodPool"}, "showHandsOnStart": False,
         "canvas": obj("#canvas"), "fireButtons": obj("#fireButtons"), "zoomButton": obj("#zoomButton"),
         "FireScope": obj("#fireScope"), "score": obj("#scoreText", "Text"), "vindText": obj("#windText", "Text"),
         "guideZoomImage": obj("#guideZoom"), "noBulletInGunSound": audio("NoBullets"),
         "settingsOriginal": {"tpl": "PauseMenu"}, "noBulletsImage": {"tpl": "NoBulletsImage"},
         "pSettingsWindow": {"tpl": "MissionSettingsWindow"}, "scopeMat": {"material": "ScopeOverlay"},
         "targetStatusArrow": {"tpl": "AlertArrow"}, "mainTagetOnScopeIcone": {"tpl": "MainTargetMarker"},
         "ChooseScopeTypeWindow": obj("#chooseScope"),
         "gunBulletList": [{"Name": "Default", "avalebleBulletsInGun": [
             {"Name": "Default", "speedMs": 880, "bulletType": "Normal"}]}]},
        {"type": "AudioSource"}],
        children=[node("MainCam", id="mainCam", tag="MainCamera", comps=[{"type": "Camera", "fieldOfView": 60},
                                                                         {"type": "AudioListener"}]),
                  node("RiflePoint", children=[rifle])])
    objects.append(node("BipodRotationPoint", (0, 10.5, 0), tag="BipodRotationPoint", children=[
        node("Player", tag="Player", children=[view])]))

    # The mission canvas, drawn in child order. The scope's round opening (radius 0.45 of the screen's
    # height, about 486 units) stays clear: the texts about the shot sit left and right of it.
    right = (0.25, 0.28, 0.33, 0.9)

    def corner(x, y, size, amin=(1, 0)):
        return rect(amin, pivot=amin, pos=(x, y), size=size)

    def small(text, size=28):
        return text_node("Label", text, r=rect((0, 0), (1, 0), (0.5, 0), pos=(0, 14), size=(0, 40)), size=size)

    fire = ui("FireButtons", stretch(), id="fireButtons", active=False, children=[
        # The bottom right corner holds the controls clear of the ring on which the edge markers sit
        # (450 units round the centre) on screens from 4:3 to 19.5:9.
        button("Fire", "FIRE", corner(-60, 30, (270, 270)), call="Fire", sprite="FireButton", color=WHITE, size=40,
               text_rect=rect((0, 0), (1, 0), (0.5, 0), pos=(0, 22), size=(0, 50))),
        ui("ReloadButton", corner(-360, 30, (180, 180)), [
            image("RoundButton", right),
            {"type": "Button", "onClick": [{"call": "Reload", "comp": "ControlCamera", "obj": obj("#view")}]}],
           children=[
                     # Spun by the runner while the rifle is empty; faint, under the bullet count.
                     ui("ReloadArrows", centred((0, 0), (120, 120)), [image("Arrow", (1, 0.85, 0.3, 0.3), hits=False)],
                        id="reloadArrows"),text_node("bulletsText", "5", r=rect((0, 0.5), (1, 0.5), pos=(0, 16), size=(0, 60)), size=44,
                               color=GOLD), small("RELOAD")]),
        ui("holdBreathIcon", corner(-270, 300, (170, 170)), [
            image("RoundButton", (0.2, 0.42, 0.55, 0.9)),
            {"type": "Button", "onClick": [{"call": "HoldBreath", "comp": "ControlCamera", "obj": obj("#view")}]}],
           children=[text_node("Title", "HOLD", r=rect((0, 0.5), (1, 0.5), pos=(0, 14), size=(0, 50)), size=34),
                     small("BREATH", 26),
                     # The bar grows from its bottom as the held breath runs out (height 0..100).
                     ui("BreathBarBack", rect((0, 0), pivot=(1, 0), pos=(-18, 35), size=(24, 100)),
                        [image("Panel", (1, 1, 1, 0.22), hits=False)]),
                     ui("ReadImageBreath", rect((0, 0), pivot=(1, 0), pos=(-18, 35), size=(24, 100)),
                        [image("BreathBar", hits=False)])]),
        # The slider lies along its x axis: turned a quarter to stand on the right edge, zooming in upward.
        ui("ZoomSlider", rect((1, 0.5), pos=(-80, 190), size=(330, 64)), [
            image("Panel", (1, 1, 1, 0.22)),
            {"type": "Slider", "fillRect": obj("#zoomFill", "RectTransform"),
             "handleRect": obj("#zoomHandle", "RectTransform")}], rot=(0, 0, 90), children=[
            # The slider sets the fill's anchors to the value: the fill keeps a stub of 12 at the bottom.
            ui("Fill", rect((0, 0), (0, 1), (0, 0.5), size=(12, -44)), [image("Panel", GOLD, hits=False)],
               id="zoomFill"),
            ui("Handle", rect((0, 0), (0, 1), size=(40, 8)), [image("RoundButton", WHITE, hits=False)],
               id="zoomHandle"),
            text_node("ZoomText", "x", r=centred((0, 80), (120, 50)), size=34, color=GOLD),
            text_node("Plus", "+", r=rect((1, 0.5), pos=(30, 0), size=(50, 50)), size=40),
            text_node("Minus", "-", r=rect((0, 0.5), pos=(-30, 0), size=(50, 50)), size=40)]),
        button("PauseButton", "II", corner(-28, -28, (110, 110), (1, 1)), call="PouseGame", sprite="RoundButton",
               color=right, size=44),
        # The scope's own readouts, right of the opening.
        text_node("DistanceText", r=rect(pivot=(0, 0.5), pos=(510, 40), size=(220, 56)), id="scopeDistanceText",
                  size=44, color=(0.6, 1, 0.6, 1), align="Left"),
        text_node("ScopeZoomText", "2x", r=rect(pivot=(0, 0.5), pos=(510, -20), size=(220, 50)), id="scopeZoomText",
                  size=36, align="Left")])
    # The slider's labels turned back upright.
    for c in fire["children"][3]["children"]:
        if c["name"] in ("ZoomText", "Plus", "Minus"):
            c.setdefault("transform", {})["rot"] = [0, 0, -90]
    info = ui("MainGameInfoCanvas", stretch(), id="info", children=[
        ui("TopBar", rect((0, 1), (1, 1), (0.5, 1), size=(0, 96)), [image("Blank", (0, 0, 0, 0.35), hits=False)]),
        text_node("Timer", id="timer", r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -16), size=(360, 64)), size=48),
        text_node("Score", "0", id="scoreText", r=corner(28, -16, (520, 64), (0, 1)), size=42, color=GOLD,
                  align="Left"),
        text_node("WindLabel", "WIND", r=rect(pivot=(1, 0.5), pos=(-510, 40), size=(220, 40)), size=28,
                  color=(0.75, 0.9, 1, 1), align="Right"),
        text_node("vindText", "", id="windText", r=rect(pivot=(1, 0.5), pos=(-510, -6), size=(220, 56)), size=44,
                  color=(0.75, 0.9, 1, 1), align="Right")])
    # The alert banner sits in the top right corner beside the pause button, off the scope's opening.
    status = ui("TargetHighStatus", rect((1, 1), pivot=(1, 1), pos=(-150, -16), size=(440, 90)), [
        image("Panel", (0, 0, 0, 0.55), hits=False),
        {"type": "infoOfTarget", "infoImage": obj("#statusImage", "Image"), "infoText": obj("#statusText", "Text")}],
        active=False, children=[
            ui("InfoImage", rect((0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(70, 70)), [image("Alert", hits=False)],
               id="statusImage"),
            text_node("InfoText", id="statusText", r=rect((0, 0), (1, 1), pos=(46, 0), size=(-112, 0)), size=36,
                      color=(1, 0.85, 0.3, 1), align="Left")])
    objects.append(node("Canvas", id="canvas", comps=[{"type": "Canvas", "referenceResolution": [1920, 1080]}],
                        children=[
                            # The overlay's picture is drawn by the scope view itself over the round opening;
                            # this copy only carries it for the controller.
                            ui("FireScope", stretch(), [image("OverlayHunter", (1, 1, 1, 0), hits=False)],
                               id="fireScope", active=False),
                            ui("scopeMatG", centred((0, 0), (972, 972)), [image("OverlayHunter", hits=False)],
                               active=False),
                            info, status,
                            ui("PointsTextInfo", rect((0.5, 1), pos=(0, -330), size=(1000, 60)), [
                                {"type": "GetedPointstSc", "pointsObject": {"tpl": "PointsPopup"}}]),
                            fire,
                            button("zoomButton", "ZOOM", corner(-60, 330, (180, 180)), id="zoomButton",
                                   call="ZoomFunction", sprite="ScopeButton", color=WHITE, size=30,
                                   text_rect=rect((0, 0), (1, 0), (0.5, 0), pos=(0, 10), size=(0, 40))),
                            ui("guideZoomImage", centred((0, -250), (260, 260)), [image("ZoomGuide", hits=False)],
                               id="guideZoom", active=False, children=[
                                   text_node("Text", "Pinch to zoom", r=centred((0, -160), (500, 50)), size=36)]),
                            choose_scope_window("ChooseScopeTypeWindow", active=False, id="chooseScope"),
                            # Last, so the end windows made under it cover the whole interface.
                            ui("CanvasSaftyScreen", stretch())]))

    # Terrain and surfaces: every static solid under Terrain is walkable geometry for the bake.
    terrain = [
        solid("Ground", "Ground", (0, -0.5, 95), (170, 1, 170), "Ground"),
        solid("Cliff", "Ground", (0, 5, -2), (14, 10, 10), "Rock"),
    ]
    # Houses: walls with window panes, concrete pillars, a wooden shed, an iron container, sandbags.
    houses = [("HouseA", -22, 58), ("HouseB", 22, 72), ("HouseC", -14, 102), ("HouseD", 14, 112),
              ("HouseE", -36, 84), ("HouseF", 36, 96)]
    windows = []
    for i, (hn, x, z) in enumerate(houses):
        back = z + 6
        terrain += [solid(f"{hn}_WallLeft", "Wall", (x - 3.5, 2.5, back), (4, 5, 0.4), "Wall"),
                    solid(f"{hn}_WallRight", "Wall", (x + 3.5, 2.5, back), (4, 5, 0.4), "Wall"),
                    solid(f"{hn}_WallTop", "Wall", (x, 4.5, back), (3, 1, 0.4), "Wall"),
                    solid(f"{hn}_Back", "Concrit" if i % 2 else "Wall", (x, 2.5, back + 6), (11, 5, 0.4), "Wall"),
                    solid(f"{hn}_SideL", "Wall", (x - 5.5, 2.5, back + 3), (0.4, 5, 6), "Wall"),
                    solid(f"{hn}_SideR", "Wall", (x + 5.5, 2.5, back + 3), (0.4, 5, 6), "Wall"),
                    solid(f"{hn}_Roof", "Untagged", (x, 5.2, back + 3), (11.5, 0.4, 6.6), "Roof")]
        windows.append((f"Window{i + 1}", (x, 2.5, back)))
    terrain += [
        solid("ConcritPillar1", "Concrit", (-8, 1.5, 48), (1, 3, 1), "Concrete"),
        solid("ConcritPillar2", "Concrit", (8, 1.5, 52), (1, 3, 1), "Concrete"),
        solid("WoodCrate1", "Wood", (-4, 1, 66), (2, 2, 1), "Wood"),
        solid("WoodCrate2", "Wood", (26, 1, 64), (2, 2, 1), "Wood"),
        solid("WoodShed", "Wood", (-28, 1.5, 118), (4, 3, 3), "Wood"),
        solid("IronContainer", "Iron", (30, 1.5, 52), (6, 3, 3), "Iron"),
        solid("IronTank", "Iron", (-40, 2, 60), (3, 4, 3), "Iron", m="Cylinder"),
        solid("Sandbags1", "allMaterjals", (4, 0.5, 44), (3, 1, 0.8), "Sandbag"),
        solid("Sandbags2", "allMaterjals", (-18, 0.5, 90), (3, 1, 0.8), "Sandbag"),
        solid("Bench1", "Untagged", (-20, 0.25, 66), (2, 0.5, 0.6), "Wood"),
        solid("Bench2", "Untagged", (18, 0.25, 80), (2, 0.5, 0.6), "Wood"),
        solid("Fountain", "Untagged", (0, 0.4, 80), (3, 0.8, 3), "Concrete", m="Cylinder"),
    ]
    objects.append(node("Terrain", comps=[{"type": "NavMeshSurface", "cellSize": 0.5, "cellHeight": 0.1}],
                        children=terrain))
    # The distant range behind the valley: peaks as cubes turned onto an edge (two faces lit
    # differently by the sun), half sunk below the horizon, each with a snow cap; far enough that
    # the fog blues them and low enough to leave the sky above the scope's targets.
    peaks = []
    for i, (x, z, h) in enumerate([(-150, 330, 34), (-95, 360, 48), (-40, 320, 30), (10, 370, 56), (60, 335, 36),
                                   (115, 355, 50), (165, 325, 32)]):
        side = h * 1.41
        peaks.append(node(f"Peak{i + 1}", (x, -4, z), [mesh("Cube", "MountainRock")], rot=(0, 25 + 14 * i, 45),
                          scale=(side, side, side * 0.8), children=[
                              node("Snow", (0.36, 0.36, 0), [mesh("Cube", "Snow")], scale=(0.3, 0.3, 1.02))]))
    objects.append(node("MountainBack", children=peaks))
    objects.append(node("Lake", (0, -0.45, 160), [mesh("Plane", "Water")], scale=(14, 1, 2)))
    objects.append(node("NightGlow", id="nightGlow", children=[
        node(f"LitWindow{i + 1}", (p[0], p[1], p[2] + 0.3), [mesh("Quad", "NightWindow")], scale=(2.8, 2.8, 1))
        for i, (_, p) in enumerate(windows)]))

    # Route points: per person 2-3 points, in a clearing away from walls.
    people = []
    points = []
    hide_id = [0]

    def pts(prefix, coords):
        out = []
        for k, c in enumerate(coords):
            pid = f"{prefix}_{k}"
            points.append({"instance": "RoutePoint", "name": pid, "id": pid, "transform": {"pos": list(c)}})
            out.append((pid, c))
        return out

    def hide(c, face=180):
        hide_id[0] += 1
        hid = f"H{hide_id[0]}"
        points.append({"instance": "HidePoint", "name": hid, "id": hid, "transform": {"pos": list(c)}})
        hide_points.append({"targetPoint": obj(f"#{hid}"), "rotatPosition": [0, face, 0]})

    S, N, L, LP = "Sit", "Nothing", "lean", "lookPlayer"
    # Named targets (scene order = registration order).
    people.append(person("Sergej_Dolivio", "target", "Sergej_Dolivio",
                         pts("SD", [(-20, 0, 65), (-16, 0, 62), (-23, 0, 61.5)]),
                         [(14, S, 180), (10, N, 90), (12, L, 270)], LOOKS["Sergej_Dolivio"]))
    people.append(person("Frank_Lee", "target", "Frank_Lee", pts("FL", [(22, 0, 80.5), (18, 0, 76), (24, 0, 74.5)]),
                         [(12, S, 180), (8, N, 270), (10, LP, 90)], LOOKS["Frank_Lee"]))
    people.append(person("Bob_Usoru", "target", "Bob_Usoru",
                         pts("BU", [(20, 0, 118), (30, 0, 126), (34, 0.2, 128.5)]),
                         [(20, N, 180), (25, N, 90), (10, N, 90)], LOOKS["Bob_Usoru"]))
    people.append(person("Isamu_Shiu", "target", "Isamu_Shiu", pts("IS", [(-14, 0, 98), (-10, 0, 94), (-18, 0, 95)]),
                         [(16, S, 180), (9, N, 90), (11, LP, 270)], LOOKS["Isamu_Shiu"]))
    # Bodyguards: the six who guard the named targets come first.
    guards = [
        [(-13, 0, 67), (-11, 0, 65)], [(-24, 0, 64), (-26, 0, 60)],      # Sergej
        [(14, 0, 84), (12, 0, 82)], [(26, 0, 77), (27, 0, 81)],          # Frank
        [(-11, 0, 99), (-8, 0, 97)], [(-17, 0, 92), (-20, 0, 98)],       # Isamu
        [(24, 0, 122), (27, 0, 118)], [(16, 0, 121), (18, 0, 125)],      # Bob
        [(-6, 0, 56), (-2, 0, 54)], [(6, 0, 60), (10, 0, 58)], [(0, 0, 88), (4, 0, 91)],
        [(-30, 0, 74), (-32, 0, 78)], [(32, 0, 88), (30, 0, 84)], [(-6, 0, 120), (-2, 0, 124)],
    ]
    for i, g in enumerate(guards):
        people.append(person(f"Bodyguard{i + 1}", "bodyguard", "none", pts(f"G{i + 1}", g),
                             [(10 + i % 5 * 3, LP if i % 2 == 0 else L, 180), (12, N, 90 + 90 * (i % 3))],
                             LOOKS["bodyguard"], speed=1.6))
    civilians = [
        [(-10, 0, 70), (-4, 0, 74), (0, 0, 70)], [(10, 0, 66), (14, 0, 70)], [(2, 0, 84), (-3, 0, 84)],
        [(-26, 0, 104), (-22, 0, 110)], [(12, 0, 100), (8, 0, 104)], [(28, 0, 104), (24, 0, 98)],
        [(-34, 0, 96), (-30, 0, 92)], [(6, 0, 128), (10, 0, 132)],
    ]
    for i, c in enumerate(civilians):
        people.append(person(f"Civilian{i + 1}", "civilian", "none", pts(f"C{i + 1}", c),
                             [(8 + i * 2, S if i % 3 == 0 else N, 180), (9 + i, N, 0)],
                             civilian_look(i)))
    # One hide point per person (27), bodyguards' points in view of the rig or behind wood.
    for i in range(27):
        col, row = i % 9, i // 9
        hide((-32 + col * 8, 0, 50 + row * 22 + (3 if col % 2 else 0)))
    hide((-4, 0, 67.5))   # behind WoodCrate1
    hide((26, 0, 65.5))   # behind WoodCrate2
    hide((-28, 0, 120.5))  # behind the wooden shed

    rider_route = pts("MS", [(33, 0.2, 129.5), (29, 0, 124)])
    objects += points
    objects += people

    # Reacting objects.
    def place(tpl, name, pos, sets=None, rot=None):
        n = {"instance": tpl, "name": name, "id": name, "transform": {"pos": list(pos)}}
        if rot:
            n["transform"]["rot"] = list(rot)
        if sets:
            n["overrides"] = sets
        return n

    barrel_runner = {"": {"components": {"Barrel": {"runner": RUNNER}}}}
    for i, p in enumerate([(-14, 0, 60), (-12, 0, 62.5), (18, 0, 84), (21, 0, 85), (-6, 0, 94), (-4, 0, 96.5)]):
        objects.append(place("Barrel", f"Barrel{i + 1}", p, barrel_runner))
    for i, (p, lamps) in enumerate([((-8, 0, 100), ["Lamp1", "Lamp2"]), ((12, 0, 86), ["Lamp3", "Lamp4"])]):
        objects.append(place("ElectricBoxUnit", f"ElectricBox{i + 1}", p, {
            "Box": {"components": {"ElectricBox": {"lights": [obj(f"#{l}/Light") for l in lamps]}}}}))
    for i, p in enumerate([(-12, 0, 104), (-5, 0, 102), (10, 0, 90), (15, 0, 88), (-10, 0, 58), (2, 0, 64)]):
        objects.append(place("StreetLamp", f"Lamp{i + 1}", p))
    for name, p in windows:
        objects.append(place("WindowPane", name, p))
    # The loads hang in the open, in the rifle's view, over the first stops of two civilians' routes.
    for i, p in enumerate([(-10, 4.5, 70), (2, 4.5, 84)]):
        objects.append(place("HangingLoad", f"HangingLoad{i + 1}", p))
        objects.append(node(f"CraneBeam{i + 1}", (p[0], 5.6, p[2]), [mesh("Cube", "Iron"), box()], tag="Iron",
                            scale=(4, 0.3, 0.3)))
    # Hidden-body ledges around two guards' posts, and removal volumes below the lake edge.
    # Each encloses one guard's whole route and no other route crosses it.
    objects.append({"instance": "HideVolume", "name": "HideVolume1", "transform": {"pos": [-12, 1.7, 66]}})
    objects.append({"instance": "HideVolume", "name": "HideVolume2", "transform": {"pos": [13, 1.7, 83]}})
    objects.append({"instance": "RemovalVolume", "name": "RemovalVolume1", "transform": {"pos": [-20, -4, 165]}})
    objects.append({"instance": "RemovalVolume", "name": "RemovalVolume2", "transform": {"pos": [20, -4, 165]}})
    objects.append({"instance": "StairsVolume", "name": "Stairs1", "transform": {"pos": [-2, 1, 72]}})
    objects.append({"instance": "StairsVolume", "name": "Stairs2", "transform": {"pos": [12, 1, 68]}})
    for i, (_, x, z) in enumerate(houses[:3]):
        objects.append(place("BuildingDoor", f"Door{i + 1}", (x - 3.5, 0, z + 6.5)))

    # The gondola set: cabin, doors, wheel, stations, tower light and the suitcase rider.
    cabin = node("Cabin", CABIN_TOP, [mesh("Cube", "Cabin"),
                                      {"type": "Animator", "controller": {"animator": "GondolaCabinController"}}],
                 id="cabin", scale=(1, 1, 1), children=[
        node("CabinBody", (0, 1.25, 0), [mesh("Cube", "Cabin")], scale=(3, 2.5, 3)),
        node("CabinDoors", (0, 1.1, -1.55), [mesh("Cube", "Door"),
                                             {"type": "Animator", "controller": {"animator": "GondolaDoorsController"}}],
             id="cabinDoors", scale=(1.6, 2.2, 0.1)),
        volume("GondolaTriger", (0, 1.3, 0), (2.6, 2.2, 2.6), [{"type": "Gondola", "gameRunnerObjects": obj("#machinery", "MoutionGameRuner"),
                                                               "spovnPoint": obj("#riderSpot"),
                                                               "targetsOnGondola": [obj("#Men_with_suitcase", "Target2")]}],
               id="cabinTrigger"),
        node("RiderSpot", (0, 0.1, 0), id="riderSpot"),
    ])
    rider = person("Men_with_suitcase", "target", "Men_with_suitcase", rider_route, [(10, N, 180), (12, N, 90)],
                   LOOKS["Men_with_suitcase"], on_gondola=True, pos=(0, 0.1, 0))
    cabin["children"].append(rider)
    objects.append(node("GondolaSet", children=[
        cabin,
        node("CableWheel", (40, 8, 132), [mesh("Cylinder", "Iron"),
                                          {"type": "Animator", "controller": {"animator": "GondolaWheelController"}}],
             id="wheel", rot=(90, 0, 0), scale=(3, 0.3, 3)),
        node("Cable", (57, 18, 160), [mesh("Cylinder", "Cable")], rot=(60, 0, -25), scale=(0.05, 38, 0.05)),
        node("TopStationPlatform", (34, 0.1, 128), [mesh("Cube", "Station"), box()], tag="Concrit",
             scale=(6, 0.2, 5)),
        volume("TopStation", (33, 1, 129), (5, 2, 4), [{"type": "gondolaControler",
                                                       "gameRunnerObjects": obj("#machinery", "MoutionGameRuner")}],
               id="topStation"),
        volume("ValleyStation", (80, 30, 190), (6, 6, 6), [{"type": "GondolaOnGround",
                                                           "gondola": obj("#cabinTrigger", "Gondola")}],
               id="valleyStation"),
        node("Tower", (40, 6, 134), [mesh("Cube", "Iron"), box()], tag="Iron", scale=(1, 12, 1)),
        node("TowerLight", (40, 12.5, 134), [mesh("Sphere", "TowerLight"),
                                             {"type": "Light", "fields": {"type": "Spot"}, "intensity": 2,
                                              "range": 40, "spotAngle": 40}], id="towerLight",
             scale=(0.8, 0.8, 0.8)),
    ]))

    write_json("scenes/Mountain.scene.json", {
        "format": "scene/1", "name": "Mountain",
        "settings": {"sky": {"material": "SkyDay"}, "fog": {"on": True, "color": [0.7, 0.75, 0.8, 1]}},
        "objects": objects})


def main():
    write_sounds()
    write_materials()
    write_animators()
    person_template()
    runner_templates()
    map_object_templates()
    write_catalogue()
    write_hands()
    names = [r[0] for r in RIFLES] + [s[0] for s in SCOPES] + [m[0] for m in MAGS] + [b[0] for b in BULLETS] + \
        [b[0] for b in BIPODS] + ["BipodCal50"]
    write_pictures(names)
    write_mountain()
    board_content.write_board_content(sys.modules[__name__])
    shop_content.write(sys.modules[__name__])
    slot_content.write(sys.modules[__name__])
    hub_content.write_main_garage(sys.modules[__name__])
    tutorial_content.write(sys.modules[__name__])
    startup_content.write(sys.modules[__name__])
    settings_content.write(sys.modules[__name__])


if __name__ == "__main__":
    main()
