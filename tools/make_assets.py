#!/usr/bin/python3
# Draws every image the game loads into assets/ (and assets/PauseMenu/, assets/icons/); same bytes
# on every run.
"""Remake the game's images: `tools/make_assets.py` (needs Debian's python3-pil).

Everything is drawn from code, with no randomness, so running it twice gives identical files.
Shapes are drawn at four times the size and averaged down for smooth edges; flat areas keep their
exact colours, so the game's tests can probe them.
"""

import math
import re
import struct
import sys
import zlib
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
PAUSE = ASSETS / "PauseMenu"
ICONS = ASSETS / "icons" / "hicolor"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
FONT_PATH = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"

CLIENT_W, CLIENT_H = 1024, 875
GRID_W, GRID_H = 1024, 768
SS = 4  # supersampling factor for shapes

# Button rectangles, half-open [left, right) x [top, bottom), in client pixels.
BUTTON_X = (412, 612)
MAIN_START_Y = (400, 460)
MAIN_EXIT_Y = (480, 540)
PAUSE_RESUME_Y = (300, 360)
PAUSE_RESTART_Y = (380, 440)
PAUSE_EXIT_Y = (460, 520)
BUTTON_RADIUS = 10
BUTTON_BORDER = 3

OUTLINE = (0x1F, 0x24, 0x30, 255)
SHIRT = (0x2E, 0x6B, 0xD9, 255)
TILE_BASE = (0x8A, 0x6E, 0x4B, 255)
SLATE = (0x2F, 0x3B, 0x4C, 255)
SLATE_BORDER = (0xE6, 0xEC, 0xF2, 255)
RED = (0xD0, 0x28, 0x28, 255)
GOLD = (0xF0, 0xC0, 0x30, 255)
DARK_TEXT = (0x1E, 0x1E, 0x28, 255)
WHITE = (0xFF, 0xFF, 0xFF, 255)
FAN_HUB = (0xE0, 0x50, 0x2A, 255)


# The words drawn into the menus' pictures: English unless a language is asked for (--language
# CODE), when they come from po/CODE.po as the game's other texts do.
WORDS = {}


def _(english):
    return WORDS.get(english) or english


def read_catalogue(path):
    """msgid -> msgstr of a .po file's plain entries (the pictures' words have no plurals)."""
    words, entry, key = {}, {}, None
    for line in path.read_text(encoding="utf-8").splitlines() + [""]:
        line = line.strip()
        match = re.match(r'^(msgid|msgstr|msgid_plural|msgstr\[\d+\])\s+"(.*)"$', line)
        if match:
            key = match.group(1)
            entry[key] = entry.get(key, "") + match.group(2)
        elif line.startswith('"') and key:
            entry[key] += line[1:-1]
        elif not line or line.startswith("#"):
            if entry.get("msgid") and entry.get("msgstr") and not line.startswith("#~"):
                unescape = lambda t: t.encode("latin-1", "backslashreplace").decode("unicode_escape") if "\\" in t else t
                words[unescape(entry["msgid"])] = unescape(entry["msgstr"])
            entry, key = {}, None
    return words


class TooWide(Exception):
    pass


def fitting(d, text, fnt, width, where):
    """text, after checking that it fits width: a word cut off in a language fails the build of the pictures."""
    l, _t, r, _b = d.textbbox((0, 0), text, font=fnt)
    if r - l > width:
        raise TooWide(f"{where}: \"{text}\" is {r - l} pixels wide, its place {width}")
    return text


def font(size):
    return ImageFont.truetype(FONT_PATH, size)


def downsample(big, size):
    # Average in premultiplied alpha so transparent pixels do not darken the edges.
    return big.convert("RGBa").resize(size, Image.BOX).convert("RGBA")


def supersampled(size, paint):
    """Run paint(draw, s) on a canvas SS times larger (s scales a coordinate), then shrink it."""
    w, h = size
    big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    paint(ImageDraw.Draw(big), lambda v: v * SS)
    return downsample(big, size)


def box(s, x0, y0, x1, y1):
    """A half-open pixel box [x0, x1) x [y0, y1) in supersampled coordinates."""
    return [s(x0), s(y0), s(x1) - 1, s(y1) - 1]


def save(img, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    img.save(path, format="PNG", optimize=False, compress_level=9)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bytes(img, chunks=b""):
    """An RGBA PNG file of img: every row filtered with Up, deflated at level 1, chunks after IHDR.

    Chosen by measurement on the two 1024-pixel backgrounds: the game decodes these in less than
    half the time it takes for Pillow's own files (rows filtered adaptively, most with Paeth, at
    level 9), and the files are about 80 kB instead of 46 kB.
    """
    w, h = img.size
    above = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    above.paste(img.crop((0, 0, w, h - 1)), (0, 1))
    bands = [ImageChops.subtract_modulo(a, b) for a, b in zip(img.split(), above.split())]
    filtered = Image.merge("RGBA", bands).tobytes()
    stride = 4 * w
    raw = b"".join(b"\x02" + filtered[y * stride:(y + 1) * stride] for y in range(h))
    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)  # 8 bits, RGBA, deflate, the five filters, no interlace
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + chunks + png_chunk(b"IDAT", zlib.compress(raw, 1))
            + png_chunk(b"IEND", b""))


def save_trimmed(img, path):
    """Save an image the game loads: only the box of pixels that show, with where it sits.

    The game decodes what it draws and no transparent rest. A cnVS chunk (our own: the picture's
    width and height) and the standard oFFs chunk (the box's corner, in pixels) go right after the
    header, so the game draws the file exactly as it would the whole picture. A picture with
    nothing to cut is saved whole, without them.
    """
    img = img.convert("RGBA")
    box = img.getchannel("A").getbbox()
    chunks = b""
    if box is not None and box != (0, 0) + img.size:
        chunks = png_chunk(b"cnVS", struct.pack(">II", *img.size)) + png_chunk(b"oFFs", struct.pack(">iiB", box[0], box[1], 0))
        img = img.crop(box)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png_bytes(img, chunks))


# ---------------------------------------------------------------- 64 by 64 sprites


def make_player():
    def paint(d, s):
        skin = (0xF1, 0xC2, 0x7D, 255)
        hair = (0x5A, 0x36, 0x1E, 255)
        trousers = (0x34, 0x40, 0x5A, 255)
        shoes = (0x5A, 0x3A, 0x22, 255)
        o = SS  # outline width: one pixel

        # Legs and shoes first, the torso covers their tops.
        for x0 in (19, 33):
            d.rounded_rectangle(box(s, x0, 44, x0 + 12, 60), s(2), fill=trousers, outline=OUTLINE, width=o)
        for x0 in (17, 33):
            d.rounded_rectangle(box(s, x0, 56, x0 + 14, 64), s(3), fill=shoes, outline=OUTLINE, width=o)
        # Arms with hands.
        for x0 in (7, 48):
            d.rounded_rectangle(box(s, x0, 23, x0 + 9, 44), s(4), fill=SHIRT, outline=OUTLINE, width=o)
            d.ellipse(box(s, x0, 39, x0 + 9, 48), fill=skin, outline=OUTLINE, width=o)
        # Torso: the shirt block around (32, 32) stays one flat colour.
        d.rounded_rectangle(box(s, 15, 21, 49, 48), s(6), fill=SHIRT, outline=OUTLINE, width=o)
        d.rectangle(box(s, 16, 42, 48, 45), fill=(0x3B, 0x2A, 0x1E, 255))  # belt
        d.rectangle(box(s, 30, 42, 34, 45), fill=(0xE8, 0xC0, 0x40, 255))  # buckle
        # Neck and collar.
        d.rectangle(box(s, 28, 19, 36, 24), fill=skin)
        d.polygon([(s(27), s(21)), (s(37), s(21)), (s(32), s(26))], fill=(0xF4, 0xF6, 0xFA, 255))
        # Head at the top middle; its crown touches the top row.
        d.ellipse(box(s, 21, 0, 43, 22), fill=skin, outline=OUTLINE, width=o)
        d.chord(box(s, 21, 0, 43, 22), 180, 360, fill=hair, outline=OUTLINE, width=o)
        d.rectangle(box(s, 22, 9, 42, 11), fill=hair)
        # Eyes and a small smile.
        for ex in (27, 35):
            d.ellipse(box(s, ex, 12, ex + 3, 16), fill=OUTLINE)
        d.arc(box(s, 28, 13, 36, 19), 20, 160, fill=OUTLINE, width=o)

    return supersampled((64, 64), paint)


def make_tile():
    """An opaque brick block; courses of 16 pixels, so tiles side by side make one wall."""
    mortar = (0x5E, 0x55, 0x4A, 255)
    light = (0xA0, 0x84, 0x60, 255)
    shade = (0x70, 0x58, 0x3B, 255)
    dot = (0x7C, 0x62, 0x42, 255)
    img = Image.new("RGBA", (64, 64), TILE_BASE)
    px = img.load()
    for y in range(64):
        course, row = divmod(y, 16)
        offset = 0 if course % 2 == 0 else 16
        for x in range(64):
            col = (x - offset) % 32
            if row < 2 or col < 2:
                px[x, y] = mortar
            elif row == 2 or col == 2:
                px[x, y] = light
            elif row == 15 or col == 31:
                px[x, y] = shade
            elif (x * 7 + y * 13 + course * 5) % 23 == 0 and (x + y) % 3 == 0:
                px[x, y] = dot  # a little grit, placed by a fixed pattern
    return img


def make_flag():
    def paint(d, s):
        # Pole with a gold knob and a small foot.
        d.rectangle(box(s, 11, 4, 16, 62), fill=(0xC8, 0xCC, 0xD2, 255), outline=OUTLINE, width=SS)
        d.ellipse(box(s, 9, 0, 18, 8), fill=(0xF0, 0xC0, 0x30, 255), outline=OUTLINE, width=SS)
        d.rounded_rectangle(box(s, 5, 58, 23, 64), s(2), fill=(0x6A, 0x70, 0x78, 255), outline=OUTLINE, width=SS)

    img = supersampled((64, 64), paint)

    # The cloth waves: each column is shifted by a sine, and shaded by its slope.
    big = Image.new("RGBA", (64 * SS, 64 * SS), (0, 0, 0, 0))
    bp = big.load()
    left, right, top, height = 16.0, 58.0, 6.0, 26.0
    for bx in range(int(left * SS), int(right * SS)):
        x = (bx + 0.5) / SS
        t = (x - left) / (right - left)
        wave = 2.5 * math.sin(t * 2.0 * math.pi) * (0.3 + t)
        slope = math.cos(t * 2.0 * math.pi)
        shade = 1.0 + 0.16 * slope
        r, g, b = (min(255, int(c * shade)) for c in (0xE0, 0x34, 0x2E))
        y0, y1 = top + wave, top + wave + height - 4.0 * t  # the free end droops a little
        for by in range(int(y0 * SS), int(math.ceil(y1 * SS))):
            y = (by + 0.5) / SS
            if y0 <= y < y1:
                edge = min(y - y0, y1 - y, x - left, right - x)
                bp[bx, by] = OUTLINE if edge < 1.0 else (r, g, b, 255)
    cloth = downsample(big, (64, 64))
    # A white star on the cloth, drawn as a small polygon.
    star = Image.new("RGBA", (64 * SS, 64 * SS), (0, 0, 0, 0))
    sd = ImageDraw.Draw(star)
    cx, cy = 33.0, 19.0
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = 6.0 if i % 2 == 0 else 2.6
        pts.append(((cx + rr * math.cos(a)) * SS, (cy + rr * math.sin(a)) * SS))
    sd.polygon(pts, fill=(0xFA, 0xF4, 0xE6, 255))
    cloth = Image.alpha_composite(cloth, downsample(star, (64, 64)))
    return Image.alpha_composite(img, cloth)


def make_fan():
    """Seen from the side: motor and housing on the left, the air streams off to +x."""

    def paint(d, s):
        steel = (0x8C, 0x99, 0xA6, 255)
        dark_steel = (0x5C, 0x66, 0x70, 255)
        rim = (0xB8, 0xC3, 0xCE, 255)
        air = (0xEA, 0xF7, 0xFF, 255)
        air_edge = (0x2F, 0x72, 0xB0, 255)
        o = SS

        # Air streaks on the right half, thick near the fan and thinning out; y = 32 stays clear.
        for yc, x_end in ((14, 58), (24, 62), (40, 62), (50, 56)):
            pts_top, pts_bot = [], []
            steps = 24
            for i in range(steps + 1):
                x = 41 + (x_end - 41) * i / steps
                y = yc + 1.6 * math.sin((x - 41) / 5.0)
                half = 2.9 * (1.0 - 0.5 * i / steps)
                pts_top.append((s(x), s(y - half)))
                pts_bot.append((s(x), s(y + half)))
            d.polygon(pts_top + pts_bot[::-1], fill=air, outline=air_edge, width=o)
            d.ellipse([s(x_end - 2), s(pts_top[-1][1] / SS), s(x_end + 1), s(pts_bot[-1][1] / SS)], fill=air_edge)

        # Motor block at the back.
        d.rounded_rectangle(box(s, 3, 24, 19, 41), s(4), fill=dark_steel, outline=OUTLINE, width=o)
        d.rectangle(box(s, 6, 28, 16, 30), fill=(0x48, 0x50, 0x58, 255))
        d.rectangle(box(s, 6, 35, 16, 37), fill=(0x48, 0x50, 0x58, 255))
        # Housing that widens toward the open front.
        d.polygon([(s(17), s(22)), (s(35), s(8)), (s(35), s(57)), (s(17), s(43))], fill=steel, outline=OUTLINE, width=o)
        d.line([(s(20), s(27)), (s(34), s(17))], fill=(0xA6, 0xB2, 0xBE, 255), width=o)
        # Front rim, edge-on, and the hub in the middle of the blades.
        d.rounded_rectangle(box(s, 33, 5, 40, 60), s(3), fill=rim, outline=OUTLINE, width=o)
        d.line([(s(36.5), s(9)), (s(36.5), s(56))], fill=(0x78, 0x84, 0x90, 255), width=o)
        d.ellipse(box(s, 26, 26, 39, 39), fill=FAN_HUB, outline=OUTLINE, width=o)
        d.ellipse(box(s, 28, 28, 31, 31), fill=(0xF6, 0xA0, 0x80, 255))  # highlight, clear of (32, 32)

    return supersampled((64, 64), paint)


# ---------------------------------------------------------------- backgrounds


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vertical_gradient(size, stops):
    """stops: list of (y fraction, rgb); returns an opaque RGBA image."""
    w, h = size
    img = Image.new("RGBA", size)
    d = ImageDraw.Draw(img)
    for y in range(h):
        f = y / (h - 1)
        for (f0, c0), (f1, c1) in zip(stops, stops[1:]):
            if f0 <= f <= f1:
                t = (f - f0) / (f1 - f0) if f1 > f0 else 0.0
                t = t * t * (3 - 2 * t)  # smoothstep: no visible bands at the stops
                d.line([(0, y), (w - 1, y)], fill=lerp(c0, c1, t) + (255,))
                break
    return img


def hill_layer(size, base_y, waves, colour, blur):
    """A band of soft hills: the ridge is base_y plus a sum of sines (amplitude, period, phase)."""
    w, h = size
    mask = Image.new("L", size, 0)
    d = ImageDraw.Draw(mask)
    ridge = []
    for x in range(0, w + 1, 4):
        y = base_y + sum(a * math.sin(2 * math.pi * x / p + ph) for a, p, ph in waves)
        ridge.append((x, y))
    d.polygon(ridge + [(w, h), (0, h)], fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(blur))
    layer = Image.new("RGBA", size, colour + (255,))
    layer.putalpha(mask)
    return layer


def cloud(img, cx, cy, scale, alpha):
    # Blur only the coverage, not the colour, so the cloud gets no dark rim.
    mask = Image.new("L", img.size, 0)
    d = ImageDraw.Draw(mask)
    for dx, dy, r in ((0, 0, 30), (-34, 8, 22), (34, 6, 24), (-14, -14, 22), (16, -16, 20), (58, 12, 16), (-56, 14, 14)):
        rr = r * scale
        x, y = cx + dx * scale, cy + dy * scale
        d.ellipse([x - rr * 1.3, y - rr, x + rr * 1.3, y + rr], fill=alpha)
    layer = Image.new("RGBA", img.size, (0xF6, 0xF9, 0xFC, 255))
    layer.putalpha(mask.filter(ImageFilter.GaussianBlur(3)))
    return Image.alpha_composite(img, layer)


def make_background():
    size = (GRID_W, GRID_H)
    img = vertical_gradient(size, [(0.0, (0x4A, 0x78, 0xB0)), (0.55, (0x8C, 0xB4, 0xD6)), (1.0, (0xB8, 0xD2, 0xDC))])
    for cx, cy, sc, a in ((250, 150, 1.0, 215), (700, 95, 0.8, 200), (880, 250, 1.1, 190), (470, 300, 0.7, 175)):
        img = cloud(img, cx, cy, sc, a)
    img = Image.alpha_composite(img, hill_layer(size, 520, [(30, 700, 0.3), (16, 260, 1.7)], (0x86, 0xA8, 0xA4), 3))
    img = Image.alpha_composite(img, hill_layer(size, 600, [(36, 900, 2.1), (14, 330, 0.4)], (0x73, 0x9E, 0x72), 2.5))
    img = Image.alpha_composite(img, hill_layer(size, 680, [(24, 620, 4.0), (10, 210, 2.9)], (0x62, 0x8E, 0x58), 2))
    return img


# ---------------------------------------------------------------- menus


def centred_text(d, centre, text, fnt, fill, shadow=None, shadow_offset=(3, 3)):
    l, t, r, b = d.textbbox((0, 0), text, font=fnt)
    x = centre[0] - (l + r) / 2
    y = centre[1] - (t + b) / 2
    if shadow:
        d.text((x + shadow_offset[0], y + shadow_offset[1]), text, font=fnt, fill=shadow)
    d.text((x, y), text, font=fnt, fill=fill)


def button_image(ys, label, fill, border, text_colour):
    """A client-sized transparent picture with one rounded button in [412, 612) x ys."""
    (x0, x1), (y0, y1) = BUTTON_X, ys

    w, h = x1 - x0, y1 - y0
    # The button is drawn in its own small picture, then pasted into the transparent client-sized one.
    btn = supersampled((w, h), lambda d, s: paint_button(d, s, w, h, fill, border))
    text = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    td = ImageDraw.Draw(text)
    fnt = font(30)
    # The text is nudged sideways, if need be, so that the button's centre pixel shows the fill:
    # tests probe that pixel to tell the selected image from the unselected one.
    # Centred on the button; the label stays within x 445..579, so the bands beside it show the
    # plain fill (tests probe there, for instance at x = 424 on the button's middle row).
    # The label keeps 16 pixels from either side, so the bands beside it show the plain fill (tests
    # probe there, for instance at x = 424 on the button's middle row).
    centred_text(td, (w / 2, h / 2), fitting(td, label, fnt, w - 32, "button"), fnt, text_colour)
    btn = Image.alpha_composite(btn, text)
    out = Image.new("RGBA", (CLIENT_W, CLIENT_H), (0, 0, 0, 0))
    out.paste(btn, (x0, y0))
    return out


def paint_button(d, s, w, h, fill, border):
    d.rounded_rectangle(box(s, 0, 0, w, h), s(BUTTON_RADIUS), fill=border)
    b = BUTTON_BORDER
    d.rounded_rectangle(box(s, b, b, w - b, h - b), s(BUTTON_RADIUS - b), fill=fill)


def unselected(ys, label):
    return button_image(ys, label, SLATE, SLATE_BORDER, WHITE)


def selected_gold(ys, label):
    return button_image(ys, label, GOLD, WHITE, DARK_TEXT)


def make_menu_background(player, fan):
    size = (CLIENT_W, CLIENT_H)
    img = vertical_gradient(size, [(0.0, (0x16, 0x22, 0x3C)), (0.6, (0x2C, 0x48, 0x70)), (1.0, (0x3E, 0x66, 0x8E))])
    img = Image.alpha_composite(img, hill_layer(size, 790, [(26, 800, 0.9), (12, 270, 2.2)], (0x22, 0x38, 0x52), 2))
    d = ImageDraw.Draw(img)

    # Title and a line under it.
    centred_text(d, (512, 130), "Driftle", font(140), (0xF0, 0xC0, 0x30, 255), shadow=(0x0C, 0x12, 0x20, 255), shadow_offset=(5, 6))
    centred_text(d, (512, 232), fitting(d, _("Ride the wind to the flag"), font(30), 960, "menu"), font(30),
                 (0xDD, 0xE6, 0xF0, 255))
    # The note of a recorded run covers this line: MENU_NOTE_BOX in game/setup.h.
    keys = _("L: choose a level") + "      " + _("O: settings")
    centred_text(d, (512, 312), fitting(d, keys, font(26), 600, "menu"), font(26), (0xF0, 0xC0, 0x30, 255))

    # The hero and a fan blowing toward the buttons, both clear of x 412..612, y 400..540.
    img.alpha_composite(player.resize((128, 128), Image.NEAREST), (230, 384))
    # The fan is mirrored so that its air blows toward the buttons.
    img.alpha_composite(fan.resize((128, 128), Image.NEAREST).transpose(Image.FLIP_LEFT_RIGHT), (666, 384))

    # How to play, in a panel below the buttons.
    panel = Image.new("RGBA", size, (0, 0, 0, 0))
    pd = ImageDraw.Draw(panel)
    pd.rounded_rectangle([192, 580, 831, 850], 16, fill=(0x0C, 0x14, 0x24, 170), outline=(0x8C, 0xA4, 0xC0, 200), width=2)
    img = Image.alpha_composite(img, panel)
    d = ImageDraw.Draw(img)
    centred_text(d, (512, 614), fitting(d, _("How to play"), font(32), 600, "menu"), font(32), (0xF0, 0xC0, 0x30, 255))
    lines = [_("A and D walk, W jumps"), _("Click to place a fan, click again to aim it"), _("Escape pauses"),
             _("W and S choose, Enter confirms")]
    for i, line in enumerate(lines):
        # Inside the panel's rounded border, 192..831, with a margin.
        centred_text(d, (512, 666 + i * 46), fitting(d, line, font(28), 600, "how to play"), font(28),
                     (0xF4, 0xF6, 0xFA, 255))
    return img


# ---------------------------------------------------------------- the game's icon


def make_icon(size):
    """A fan blowing toward the flag on a night-blue tile, drawn on a 256-unit grid at every size.

    Each size is drawn afresh rather than shrunk from the largest, so the outlines stay crisp; the
    outline gets thicker in units as the icon gets smaller, so it never fades below a pixel.
    """
    big = Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)

    def u(v):  # a coordinate of the 256 grid, in supersampled pixels
        return v * size * SS / 256

    o = max(SS, int(round(u(6 if size >= 64 else 12))))
    tile = [u(8), u(8), u(248) - 1, u(248) - 1]
    # The tile: the menu's night sky over a dark hill, which the tile's rounded corners cut off.
    d.rounded_rectangle(tile, u(44), fill=(0x2C, 0x48, 0x70, 255))
    hill = Image.new("RGBA", big.size, (0, 0, 0, 0))
    ImageDraw.Draw(hill).chord([u(-40), u(170), u(300), u(340)], 180, 360, fill=(0x22, 0x38, 0x52, 255))
    inside = Image.new("L", big.size, 0)
    ImageDraw.Draw(inside).rounded_rectangle(tile, u(44), fill=255)
    big.paste(hill, (0, 0), ImageChops.multiply(hill.getchannel("A"), inside))
    d.rounded_rectangle(tile, u(44), outline=OUTLINE, width=o)
    # Air from the fan toward the flag: two streaks that thin out as they go.
    for y0, y1 in ((92, 58), (132, 112)):
        pts_top, pts_bot = [], []
        for i in range(17):
            t = i / 16
            x = 104 + 70 * t
            y = y0 + (y1 - y0) * t + 5 * math.sin(t * math.pi * 2)
            half = 9 * (1.0 - 0.6 * t)
            pts_top.append((u(x), u(y - half)))
            pts_bot.append((u(x), u(y + half)))
        d.polygon(pts_top + pts_bot[::-1], fill=(0xEA, 0xF7, 0xFF, 255))
    # The fan, face-on: five swept steel blades about the orange hub, in a dark rim.
    cx, cy, r = 78, 150, 56
    d.ellipse([u(cx - r), u(cy - r), u(cx + r), u(cy + r)], fill=(0x5C, 0x66, 0x70, 255), outline=OUTLINE, width=o)
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        blade = [(u(cx), u(cy))]
        for j in range(13):
            t = j / 12
            b = a + 0.95 * t - 0.25 * math.sin(t * math.pi)  # the leading edge curves back: a swept blade
            rr = 46 * math.sin(t * math.pi) ** 0.35
            blade.append((u(cx + rr * math.cos(b)), u(cy + rr * math.sin(b))))
        d.polygon(blade, fill=(0xB8, 0xC3, 0xCE, 255), outline=OUTLINE, width=max(SS, o // 2))
    d.ellipse([u(cx - 15), u(cy - 15), u(cx + 15), u(cy + 15)], fill=FAN_HUB, outline=OUTLINE, width=o)
    # The flag: a pole with a gold knob and a red cloth, the goal the air blows toward.
    d.rectangle([u(186), u(44), u(198), u(214)], fill=(0xC8, 0xCC, 0xD2, 255), outline=OUTLINE, width=o)
    d.ellipse([u(180), u(28), u(204), u(52)], fill=GOLD, outline=OUTLINE, width=o)
    d.polygon([(u(196), u(54)), (u(236), u(72)), (u(196), u(112))], fill=(0xE0, 0x34, 0x2E, 255), outline=OUTLINE,
              width=o)
    return downsample(big, (size, size))


README = """\
# Driftle's images and sounds

All drawn by `tools/make_assets.py` (Debian's `/usr/bin/python3` with python3-pil); remake them
with `tools/make_assets.py`. Running it again gives the same bytes. The level file `maps.txt` is
written by hand, not by the script.

| File | What it is |
|---|---|
| `player.png` | 64x64 character: head at the top middle, blue shirt (0x2E6BD9) around (32, 32), transparent around the figure |
| `tile.png` | 64x64 opaque brick block, base colour 0x8A6E4B with darker mortar lines |
| `Flag.png` | 64x64 red flag on a pole, the goal; transparent around it |
| `Fan.png` | 64x64 fan seen from the side: motor and housing on the left, hub at (32, 32), air streaks leaving toward +x on the right |
| `background.png` | 1024x768 sky with clouds and soft hills behind the level grid; opaque |
| `menuBackground.png` | 1024x875 main menu: the name, how to play, room for the buttons |
| `Start_Unselected.png`, `Red_Start_Selected.png` | Start button at x 412..611, y 400..459: slate, or red when selected |
| `Exit_Unselected.png`, `Exit_Selected.png` | main menu Exit button at x 412..611, y 480..539: slate, or gold when selected |
| `PauseMenu/Resume_*.png` | pause menu Resume button at x 412..611, y 300..359 |
| `PauseMenu/Restart_*.png` | pause menu Restart button at x 412..611, y 380..439 |
| `PauseMenu/Exit_*.png` | pause menu Exit button at x 412..611, y 460..519 |
| `PauseMenu/MainMenu_*.png` | pause menu "Main menu" button in Exit's place, shown under the mended rules |
| `icons/hicolor/SIZExSIZE/apps/driftle.png` | the game's icon at 16, 32, 48, 64, 128 and 256 pixels: a fan blowing toward the flag; the window shows the 64 one, the package installs them all |

Every button image is a transparent 1024x875 picture with the button drawn in place (and saved
trimmed, below), because the game draws all menu images at the window's top-left corner. The pause
menu has no background.

## Trimmed files

Each image but the icons is saved as only the box of its pixels that show (alpha above 0), so the
game decodes no transparent rest: a button file holds its 200x60 button, not 1024x875 pixels. Two
chunks right after the PNG header say where that box belongs, and the game draws the file exactly
as it would the whole picture:

- `cnVS`, a private chunk of this game: the whole picture's width and height, 4 bytes each,
  big-endian unsigned (for a button, 1024 and 875). Its name marks it ancillary, private and not
  safe to copy, so an editor that changes the pixels drops it.
- `oFFs`, the standard offset chunk: the box's top-left corner on the picture, 4 bytes each,
  big-endian signed, then the unit byte 0 (pixels).

A file without `cnVS` is its own whole picture, as any image a player makes: the game then reads
no `oFFs` either (editors write one for their own layers). A file whose `cnVS` is damaged, or
whose `oFFs` is damaged, not in pixels, or puts the box outside the picture, is refused with a
warning, as is a picture over 2048 pixels a side. An image with nothing to cut (the tile, both backgrounds) is saved
whole, without the chunks.

The script writes these files itself: every row filtered with Up and deflated at zlib level 1,
which the game decodes in less than half the time of the usual adaptive filters (mostly Paeth) at
level 9, for files about 1.7 times larger. The icons are saved the usual way.
"""


def make_language(code):
    """The menus' pictures with their words in the language code, in assets/lang/CODE/."""
    WORDS.update(read_catalogue(ROOT / "po" / f"{code}.po"))
    spoken = ASSETS / "lang" / code
    save_trimmed(make_menu_background(make_player(), make_fan()), spoken / "menuBackground.png")
    save_trimmed(unselected(MAIN_START_Y, _("Start")), spoken / "Start_Unselected.png")
    save_trimmed(button_image(MAIN_START_Y, _("Start"), RED, WHITE, WHITE), spoken / "Red_Start_Selected.png")
    save_trimmed(unselected(MAIN_EXIT_Y, _("Exit")), spoken / "Exit_Unselected.png")
    save_trimmed(selected_gold(MAIN_EXIT_Y, _("Exit")), spoken / "Exit_Selected.png")
    for name, ys in (("Resume", PAUSE_RESUME_Y), ("Restart", PAUSE_RESTART_Y), ("Exit", PAUSE_EXIT_Y),
                     ("MainMenu", PAUSE_EXIT_Y)):
        label = {"Resume": _("Resume"), "Restart": _("Restart"), "Exit": _("Exit"), "MainMenu": _("Main menu")}[name]
        save_trimmed(unselected(ys, label), spoken / "PauseMenu" / f"{name}_Unselected.png")
        save_trimmed(selected_gold(ys, label), spoken / "PauseMenu" / f"{name}_Selected.png")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--language":
        try:
            make_language(sys.argv[2])
        except TooWide as problem:
            sys.exit(f"make_assets.py: {problem}: shorten the translation")
        return
    player = make_player()
    fan = make_fan()
    save_trimmed(player, ASSETS / "player.png")
    save_trimmed(make_tile(), ASSETS / "tile.png")
    save_trimmed(make_flag(), ASSETS / "Flag.png")
    save_trimmed(fan, ASSETS / "Fan.png")
    save_trimmed(make_background(), ASSETS / "background.png")

    save_trimmed(make_menu_background(player, fan), ASSETS / "menuBackground.png")
    save_trimmed(unselected(MAIN_START_Y, "Start"), ASSETS / "Start_Unselected.png")
    save_trimmed(button_image(MAIN_START_Y, "Start", RED, WHITE, WHITE), ASSETS / "Red_Start_Selected.png")
    save_trimmed(unselected(MAIN_EXIT_Y, "Exit"), ASSETS / "Exit_Unselected.png")
    save_trimmed(selected_gold(MAIN_EXIT_Y, "Exit"), ASSETS / "Exit_Selected.png")

    for name, ys in (("Resume", PAUSE_RESUME_Y), ("Restart", PAUSE_RESTART_Y), ("Exit", PAUSE_EXIT_Y)):
        save_trimmed(unselected(ys, name), PAUSE / f"{name}_Unselected.png")
        save_trimmed(selected_gold(ys, name), PAUSE / f"{name}_Selected.png")
    # Under the mended rules the third button leads back to the main menu.
    save_trimmed(unselected(PAUSE_EXIT_Y, "Main menu"), PAUSE / "MainMenu_Unselected.png")
    save_trimmed(selected_gold(PAUSE_EXIT_Y, "Main menu"), PAUSE / "MainMenu_Selected.png")

    for size in ICON_SIZES:
        save(make_icon(size), ICONS / f"{size}x{size}" / "apps" / "driftle.png")

    # The sounds' section is make_sounds.py's to describe: it is kept as it stands.
    readme = ASSETS / "README.md"
    old = readme.read_text() if readme.exists() else ""
    sounds = old.find("\n## Sounds")
    readme.write_text(README + (old[sounds:] if sounds >= 0 else ""))


if __name__ == "__main__":
    main()
