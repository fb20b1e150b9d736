#!/usr/bin/env python3
"""Draws the bubble tutorials' pictures (data/art/tutorial/Tutorial_Bubble_L_KK.svg).

Each picture is a small scene on the board's sky: the kind among a few bubbles, with what the
player does to it (the shot, the item) and what follows (arrows, the bubble falling). The
bubbles are the game's own bubble art, nested as they are. Run it again after changing a bubble
picture: python3 tools/art/tutorial_pictures.py
"""

import math
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "data" / "art"
OUT = ART / "tutorial"
W, H = 480, 300
R = 34  # bubble radius
INK = "#ffffff"


class Scene:
    def __init__(self):
        self.parts = []
        self.defs = []
        self.count = 0

    def art(self, path, cx, cy, size):
        """A picture of the game's art, centred, size pixels wide."""
        text = (ART / path).read_text()
        body = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1)
        box = re.search(r'viewBox="([^"]+)"', text).group(1)
        self.count += 1
        prefix = f"p{self.count}_"
        body = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
        body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
        body = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', body)
        x, y = cx - size / 2, cy - size / 2
        self.parts.append(
            f'<svg x="{x:.1f}" y="{y:.1f}" width="{size:.1f}" height="{size:.1f}" '
            f'viewBox="{box}">{body}</svg>'
        )

    def bubble(self, colour, cx, cy, r=R):
        self.art(f"bubbles/Bubble_Default_{colour}.svg", cx, cy, 2 * r * 128 / 120)

    def special(self, name, cx, cy, r=R):
        self.art(f"bubbles/Bubble_Special_{name}.svg", cx, cy, 2 * r * 128 / 120)

    def item(self, name, cx, cy, r=R):
        self.art(f"shooter/Bubble_Item_{name}.svg", cx, cy, 2 * r * 128 / 120)

    def raw(self, text):
        self.parts.append(text)

    def arrow(self, x1, y1, x2, y2, colour=INK, width=7, bend=0.0):
        """A thick soft arrow, curved by bend (a share of its length, to its left)."""
        dx, dy = x2 - x1, y2 - y1
        length = math.hypot(dx, dy)
        nx, ny = -dy / length, dx / length
        mx, my = (x1 + x2) / 2 + nx * bend * length, (y1 + y2) / 2 + ny * bend * length
        # The head points along the curve's end.
        tx, ty = x2 - mx, y2 - my
        t = math.hypot(tx, ty)
        tx, ty = tx / t, ty / t
        head = 3.2 * width
        bx, by = x2 - tx * head, y2 - ty * head
        px, py = -ty * head * 0.6, tx * head * 0.6
        shaft = f"M{x1:.1f} {y1:.1f} Q{mx:.1f} {my:.1f} {bx:.1f} {by:.1f}"
        tip = f"M{x2:.1f} {y2:.1f} L{bx + px:.1f} {by + py:.1f} L{bx - px:.1f} {by - py:.1f} Z"
        for stroke, extra, opacity in (("#3a1f6b", 4, 0.35), (colour, 0, 1)):
            self.raw(
                f'<path d="{shaft}" fill="none" stroke="{stroke}" stroke-opacity="{opacity}" '
                f'stroke-width="{width + extra}" stroke-linecap="round"/>'
            )
            self.raw(
                f'<path d="{tip}" fill="{stroke}" fill-opacity="{opacity}" stroke="{stroke}" '
                f'stroke-opacity="{opacity}" stroke-width="{1 + extra}" stroke-linejoin="round"/>'
            )

    def aim(self, x1, y1, x2, y2):
        """The shooter's guide: a row of dots from the shot to its target."""
        steps = max(4, int(math.hypot(x2 - x1, y2 - y1) // 20))
        for i in range(1, steps):
            t = i / steps
            self.raw(
                f'<circle cx="{x1 + (x2 - x1) * t:.1f}" cy="{y1 + (y2 - y1) * t:.1f}" r="4.5" '
                f'fill="#ffffff" fill-opacity="{0.45 + 0.5 * t:.2f}"/>'
            )

    def cross(self, cx, cy, size=22):
        """No: a red cross in a white disc."""
        self.raw(
            f'<circle cx="{cx}" cy="{cy}" r="{size}" fill="#ffffff" stroke="#3a1f6b" '
            f'stroke-opacity="0.35" stroke-width="3"/>'
            f'<path d="M{cx - size * 0.45} {cy - size * 0.45} L{cx + size * 0.45} {cy + size * 0.45} '
            f'M{cx + size * 0.45} {cy - size * 0.45} L{cx - size * 0.45} {cy + size * 0.45}" '
            f'stroke="#e8302e" stroke-width="{size * 0.3:.1f}" stroke-linecap="round"/>'
        )

    def burst(self, cx, cy, r, colour="#fff3a0"):
        """A pop: short rays around a point."""
        rays = []
        for i in range(8):
            a = i * math.pi / 4 + math.pi / 8
            rays.append(
                f"M{cx + math.cos(a) * r * 0.55:.1f} {cy + math.sin(a) * r * 0.55:.1f} "
                f"L{cx + math.cos(a) * r:.1f} {cy + math.sin(a) * r:.1f}"
            )
        self.raw(
            f'<path d="{" ".join(rays)}" stroke="{colour}" stroke-width="6" '
            f'stroke-linecap="round"/>'
        )

    def svg(self):
        backdrop = (
            '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#4f7be6"/><stop offset="0.6" stop-color="#6a5ad8"/>'
            '<stop offset="1" stop-color="#7a48c6"/></linearGradient>'
            '<radialGradient id="glow" cx="0.5" cy="0.35" r="0.6">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0.22"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>'
            f'<rect x="4" y="4" width="{W - 8}" height="{H - 8}" rx="26" fill="url(#sky)"/>'
            f'<rect x="4" y="4" width="{W - 8}" height="{H - 8}" rx="26" fill="url(#glow)"/>'
            f'<rect x="5.5" y="5.5" width="{W - 11}" height="{H - 11}" rx="25" fill="none" '
            'stroke="#ffffff" stroke-opacity="0.35" stroke-width="3"/>'
        )
        return (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
            f'viewBox="0 0 {W} {H}">\n  {backdrop}\n  ' + "\n  ".join(self.parts) + "\n</svg>\n"
        )


# Honeycomb places: a row's centres, the next row half a bubble over.
def row(y, xs):
    return [(x, y) for x in xs]


D = 2 * R  # bubble pitch
ROW = D * 0.866


def stone(s):
    top = 62
    for (x, y), c in zip(row(top, [138, 206, 274, 342]), ["red", "blue", "yellow", "green"]):
        s.bubble(c, x, y)
    s.bubble("sky", 172, top + ROW)
    s.special("0_00_stone", 240, top + ROW)
    s.bubble("pink", 308, top + ROW)
    for name, x in (("0_bomb", 150), ("3_laser", 240), ("2_lightning", 330)):
        s.item(name, x, 250, 28)
        s.arrow(x, 214, 240 + (x - 240) * 0.3, top + ROW + 44, width=5)


def iron(s):
    top = 56
    for (x, y) in row(top, [172, 240, 308]):
        s.bubble("red", x, y)
    s.special("0_01_iron", 206, top + ROW)
    s.bubble("red", 274, top + ROW)
    s.cross(236, top + ROW + 8, 18)
    s.bubble("red", 240, 262)
    s.aim(244, 226, 272, top + ROW + 40)
    s.raw('<g opacity="0.55">')
    s.special("0_01_iron", 120, 220, 28)
    s.raw("</g>")
    s.arrow(160, top + ROW + 28, 128, 180, bend=-0.25)


def duet(s):
    s.bubble("yellow", 172, 64)
    s.art("bubbles/Bubble_Default_red.svg", 240, 64, 2 * R * 128 / 120)
    s.art("bubbles/Bubble_Duet_blue.svg", 240, 64, 2 * R * 128 / 120)
    s.bubble("green", 308, 64)
    s.bubble("red", 130, 250)
    s.bubble("blue", 350, 250)
    s.aim(150, 220, 222, 100)
    s.aim(330, 220, 258, 100)
    s.raw(
        '<text x="240" y="262" font-family="sans-serif" font-weight="bold" font-size="46" '
        'text-anchor="middle" fill="#ffffff" stroke="#3a1f6b" stroke-opacity="0.4" '
        'stroke-width="2">+</text>'
    )


def black_hole(s):
    cx, cy = 240, 140
    s.special("0_03_blackhole", cx, cy, 40)
    for k, c in enumerate(["red", "yellow", "green", "blue", "pink", "sky"]):
        a = k * math.pi / 3 + math.pi / 6
        x, y = cx + math.cos(a) * 118, cy + math.sin(a) * 96
        s.bubble(c, x, y, 26)
        s.arrow(
            x - math.cos(a) * 30,
            y - math.sin(a) * 30,
            cx + math.cos(a) * 56,
            cy + math.sin(a) * 50,
            width=5,
            bend=0.25,
        )


def cloud(s):
    s.special("0_04_cloud", 240, 70, 38)
    s.bubble("blue", 206, 70 + ROW)
    s.bubble("green", 274, 70 + ROW)
    s.bubble("pink", 240, 70 + 2 * ROW)
    s.bubble("yellow", 112, 262, 28)
    s.aim(128, 238, 206, 96)
    s.burst(240, 70, 58)
    s.arrow(370, 120, 370, 230, bend=0.0)


def chain_on(s, overlay):
    top = 70
    s.bubble("blue", 172, top)
    s.bubble("red", 240, top, 40)
    s.special(overlay, 240, top, 40)
    s.bubble("green", 308, top)
    s.bubble("red", 240, 262)
    s.aim(240, 226, 240, top + 48)
    s.burst(240, top, 62)


def chain(s):
    chain_on(s, "1_00_chain")


def chain_lock(s):
    chain_on(s, "1_01_chainLock")


def glue(s):
    top = 64
    for (x, y), c in zip(row(top, [172, 240, 308]), ["yellow", "yellow", "sky"]):
        s.bubble(c, x, y)
    s.bubble("yellow", 206, top + ROW)
    s.special("1_02_glue", 206, top + ROW)
    s.bubble("yellow", 274, top + ROW)
    s.bubble("yellow", 160, 262)
    s.aim(172, 230, 200, top + ROW + 42)
    s.cross(258, top + ROW + 30, 20)


def web(s):
    top = 64
    for (x, y), c in zip(row(top, [138, 206, 274, 342]), ["pink", "green", "blue", "pink"]):
        s.bubble(c, x, y)
    for x, c in ((172, "green"), (240, "blue"), (308, "sky")):
        s.bubble(c, x, top + ROW)
    s.special("1_03_web", 206, top)
    s.special("1_03_web", 240, top + ROW)
    s.raw('<g opacity="0.6">')
    s.special("1_03_web", 274, top)
    s.special("1_03_web", 308, top + ROW)
    s.raw("</g>")
    s.arrow(220, top - 30, 270, top - 30, width=5, bend=-0.3)
    s.bubble("yellow", 240, 262)
    s.aim(240, 226, 240, top + ROW + 42)


def ice(s):
    top = 64
    for (x, y), c in zip(row(top, [172, 240, 308]), ["red", "green", "sky"]):
        s.bubble(c, x, y)
    for x, c in ((138, "blue"), (206, "green"), (274, "green"), (342, "pink")):
        s.bubble(c, x, top + ROW)
    s.special("1_04_ice", 172, top)
    s.special("1_04_ice", 138, top + ROW)
    s.raw('<g opacity="0.6">')
    s.special("1_04_ice", 308, top)
    s.special("1_04_ice", 342, top + ROW)
    s.raw("</g>")
    s.burst(240, top + ROW * 0.5, 60)
    s.bubble("green", 240, 262)
    s.aim(240, 226, 240, top + ROW + 42)


def counter(s):
    cy = 130
    s.bubble("sky", 110, cy, 40)
    s.special("counter_3", 110, cy, 40)
    s.arrow(160, cy, 200, cy, width=6)
    s.bubble("sky", 250, cy, 34)
    s.special("counter_1", 250, cy, 34)
    s.arrow(296, cy, 336, cy, width=6)
    s.special("0_01_iron", 384, cy, 40)
    for k in range(3):
        s.bubble("yellow", 190 + 50 * k, 252, 20)
    s.raw(
        '<text x="118" y="262" font-family="sans-serif" font-weight="bold" font-size="34" '
        'text-anchor="middle" fill="#ffffff">-1</text>'
    )


def lightning(s):
    cy = 120
    colours = ["red", "green", "blue", "sky", "pink", "yellow"]
    for k, c in enumerate(colours):
        s.bubble(c, 70 + 68 * k, cy)
    s.raw(
        f'<rect x="30" y="{cy - 10}" width="420" height="20" rx="10" fill="#fff7b0" '
        'fill-opacity="0.75"/>'
    )
    s.special("1_14_light", 70 + 68 * 2, cy)
    s.bubble("blue", 240, 262)
    s.aim(240, 226, 214, cy + 40)


def curtain(s):
    cy = 128
    s.bubble("pink", 120, cy, 40)
    s.special("1_23_curtain_closed", 120, cy, 40)
    s.arrow(170, cy - 10, 300, cy - 10, width=6, bend=-0.25)
    s.bubble("pink", 360, cy, 40)
    s.special("1_23_curtain_open", 360, cy, 40)
    s.bubble("pink", 360, 262, 28)
    s.aim(360, 232, 360, cy + 48)
    s.cross(120, 240, 20)


def mask(s):
    cy = 120
    for k, stage in enumerate(("0", "1", "2")):
        x = 100 + 140 * k
        s.bubble("green", x, cy, 38)
        s.special(f"1_24_mask_{stage}", x, cy, 38)
        if k < 2:
            s.arrow(x + 44, cy, x + 96, cy, width=6)
    s.bubble("red", 240, 262, 28)
    s.aim(240, 232, 240, cy + 48)


def morph(s):
    cy = 128
    s.bubble("red", 240, cy, 42)
    s.special("1_25_morph", 240, cy, 42)
    s.arrow(300, cy - 50, 300, cy + 50, width=6, bend=-0.6)
    s.arrow(180, cy + 50, 180, cy - 50, width=6, bend=-0.6)
    s.bubble("blue", 380, cy, 26)
    s.bubble("yellow", 100, cy, 26)
    s.bubble("green", 240, 262, 26)


def morph_mine(s):
    cx, cy = 240, 140
    s.special("1_26_morphbomb", cx, cy, 38)
    for k, c in enumerate(["pink", "pink", "pink", "pink", "pink", "pink"]):
        a = k * math.pi / 3
        s.bubble(c, cx + math.cos(a) * 76, cy + math.sin(a) * 76, 30)
    for k, c in enumerate(["yellow", "sky", "green"]):
        a = k * 2 * math.pi / 3 + math.pi / 3
        s.raw('<g opacity="0.9">')
        s.bubble(c, cx + math.cos(a) * 76, cy + math.sin(a) * 76, 30)
        s.raw("</g>")
    s.burst(cx, cy, 44)


def glue_bomb(s):
    cx, cy = 240, 130
    for k, c in enumerate(["red", "blue", "yellow", "green", "sky", "pink"]):
        a = k * math.pi / 3 + math.pi / 6
        s.bubble(c, cx + math.cos(a) * 140, cy + math.sin(a) * 92, 26)
    s.special("1_27_gluebomb", cx, cy, 40)
    for k in range(3):
        a = k * 2 * math.pi / 3 - math.pi / 2
        x, y = cx + math.cos(a) * 96, cy + math.sin(a) * 70
        s.arrow(cx + math.cos(a) * 44, cy + math.sin(a) * 40, x, y, width=5, bend=0.2)
        s.art("effects/Effect_GlueBlob.svg", x + math.cos(a) * 18, y + math.sin(a) * 14, 40)


def color_splash(s):
    cx, cy = 240, 130
    for k, c in enumerate(["red", "blue", "yellow", "green", "sky", "pink"]):
        a = k * math.pi / 3 + math.pi / 6
        s.bubble(c, cx + math.cos(a) * 140, cy + math.sin(a) * 92, 26)
    s.special("1_28_colorbomb", cx, cy, 40)
    for k in range(3):
        a = k * 2 * math.pi / 3 + math.pi / 2
        x, y = cx + math.cos(a) * 96, cy + math.sin(a) * 70
        s.arrow(cx + math.cos(a) * 44, cy + math.sin(a) * 40, x, y, width=5, bend=-0.2)
        s.art("effects/Effect_PaintDrop.svg", x + math.cos(a) * 18, y + math.sin(a) * 14, 40)


def ufo(s):
    top = 70
    for (x, y), c in zip(row(top, [138, 206, 274]), ["blue", "blue", "green"]):
        s.bubble(c, x, y)
    s.bubble("blue", 172, top + ROW)
    s.raw('<g opacity="0.5">')
    s.special("1_29_ufo", 172, top + 2 * ROW, 30)
    s.raw("</g>")
    s.special("1_29_ufo", 380, 96, 38)
    s.arrow(196, top + 2 * ROW + 10, 336, 120, width=6, bend=-0.35)
    for k in range(3):
        s.raw(
            f'<path d="M{404 + 10 * k} {140 + 8 * k} l18 10" stroke="#ffffff" '
            'stroke-opacity="0.7" stroke-width="4" stroke-linecap="round"/>'
        )
    s.bubble("blue", 150, 262, 28)
    s.aim(160, 232, 180, top + ROW + 40)


PICTURES = {
    (0, 0): stone,
    (0, 1): iron,
    (0, 2): duet,
    (0, 3): black_hole,
    (0, 4): cloud,
    (1, 0): chain,
    (1, 1): chain_lock,
    (1, 2): glue,
    (1, 3): web,
    (1, 4): ice,
    (1, 5): counter,
    (1, 14): lightning,
    (1, 23): curtain,
    (1, 24): mask,
    (1, 25): morph,
    (1, 26): morph_mine,
    (1, 27): glue_bomb,
    (1, 28): color_splash,
    (1, 29): ufo,
}


def main():
    OUT.mkdir(exist_ok=True)
    for (layer, kind), draw in PICTURES.items():
        scene = Scene()
        draw(scene)
        (OUT / f"Tutorial_Bubble_{layer}_{kind:02}.svg").write_text(scene.svg())


if __name__ == "__main__":
    main()
