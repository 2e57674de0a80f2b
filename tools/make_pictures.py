#!/usr/bin/python3
"""Draws the bundled module's start-up pictures and cursors (nothing copied):

    make_pictures.py [MODULE]      (default: modules/MOX beside this folder)

MODULE/Graphics/FirstScreen.png     640 x 480: the first screen (sea, coast,
                                    two lands and a compass; its bottom 41
                                    rows lie under the first screen's panel)
MODULE/Graphics/Splash.png          403 x 301: the splash (a parchment map
                                    of the theatre with its border)
MODULE/Graphics/Cursors/Cursor1.cur .. Cursor10.cur
                                    32 x 32 colour cursors (arrows, a hand,
                                    crosshairs, an hourglass), each with its
                                    hot spot
MODULE/Graphics/Cursors/Cursors.ini number = 10 and the ten file names
MODULE/Graphics/NothingBitmap.bmp   1 x 1 magenta: the picture that shows nothing
MODULE/Graphics/InvalidBitmap.bmp   16 x 16: a red cross on white, for names
                                    that were never set
MODULE/Graphics/LineSupport16.bmp .. LineSupport320.bmp
                                    every multiple of 16 wide, 14 high, all
                                    magenta: the invisible hover area of a
                                    text with a hint
MODULE/Graphics/TileSheet.png/.ini  4 x 8 tiles of 16 x 16, each its own
                                    colour; Frame 4, Facing 8, Pace 50
MODULE/Graphics/SoftMarker.png/.ini 32 x 32 disc whose alpha fades to the
                                    edge; Solidity 64
MODULE/Graphics/Flag.png/.ini       16 x 24 flag on a pole; OffSetX -2,
                                    OffSetY -24 (its foot at the position)
MODULE/Graphics/MapMarker.png       64 x 64 map marker
MODULE/Graphics/Interface/          the screen layouts' pictures, each one
                                    flat colour inside a darker 2-pixel
                                    frame (INTERFACE below lists sizes and
                                    colours); "YesNoBack.png" and
                                    "YesNoIcon.png" are flat, without frame;
                                    the interface buttons (BUTTONS below),
                                    four pictures each: "Btn<Name>.png" in
                                    its colour, "...Over.png" lighter,
                                    "...Down.png" darker, "...Disa.png"
                                    grey; "Minimap.bmp", the map's button;
                                    the map view's pictures (MAP_PICTURES
                                    below): borders, railways, the progress
                                    bar, the sea-trade button's looks, the
                                    colonial animals
MODULE/Graphics/Regions/            every region picture the region files
                                    name ("00000Region", "Winter_00000Region"
                                    ...), written as PNG: the outline filled
                                    with its terrain's colour (the winter one
                                    55 % of the way to white), magenta
                                    outside; the names' ".bmp" finds them, as
                                    picture names ignore their extension
MODULE/Graphics/Doodads/            the doodad definitions' pictures
                                    (DOODADS below)
MODULE/Graphics/Interface/W*.png    the widget kinds' pictures (WIDGETS below)

Only the standard library is used: PNG written with zlib, CUR files as one
32-bit image with its AND mask.
"""
import math
import os
import struct
import sys
import zlib


def png(path, width, height, pixel, alpha=False):
    """Writes a PNG; pixel(x, y) gives (r, g, b), or (r, g, b, a) with alpha."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def bmp(path, width, height, pixel):
    """Writes a 24-bit BMP (rows bottom-up, padded to 4 bytes)."""
    pad = (4 - width * 3 % 4) % 4
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b = pixel(x, y)
            rows.extend((b, g, r))
        rows.extend(b"\0" * pad)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + bytes(rows))


def companion(path, lines):
    with open(path, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def tile_colour(n):
    return ((n * 37 + 40) % 256, (n * 91 + 90) % 256, (n * 53 + 160) % 256)


def soft_marker(x, y):
    d = math.hypot(x - 15.5, y - 15.5)
    alpha = 0 if d > 15 else int(255 * min(1.0, (15 - d) / 8))
    return (200, 60, 40, alpha)


def flag(x, y):
    if x < 2:
        return (90, 70, 50, 255)
    if y < 12:
        return (30, 80, 160, 255) if y < 6 else (230, 230, 230, 255)
    return (0, 0, 0, 0)


def map_marker(x, y):
    d = math.hypot(x - 31.5, y - 31.5)
    if d > 31:
        return (0, 0, 0, 0)
    if d > 28:
        return (40, 30, 20, 255)
    return (200, 170, 90, 255) if (x // 8 + y // 8) % 2 == 0 else (170, 140, 70, 255)


def stack_tab(fill, lit):
    # A tab of the stack window: a rounded top, a darker rim; the lit one
    # (the stack shown) has a light band along its top.
    def shape(x, y):
        if y < 3 and (x < 3 - y or x > 44 + y):
            return (0, 0, 0, 0)
        if x == 0 or x == 47 or y == 0 or y == 19:
            return (40, 30, 20, 255)
        if lit and y < 5:
            return (240, 220, 150, 255)
        return fill + (255,)
    return shape


# The stack tabs: stacks, armies, corps, each plain and lit.
STACK_TABS = [("GroupTab", (110, 100, 80)), ("GroupTab_Army", (150, 60, 50)), ("GroupTab_Corps", (60, 90, 140))]


# The pictures of the widget kinds (edit box, scroll bars, string grid,
# radio group, check box, track bar, combo box) and of the windows that
# show them: name, size, colour, framed, and the alpha of a see-through
# picture (255: opaque).
WIDGETS = [
    ("WidgetsBack.png", 1000, 720, (34, 38, 46), False, 255),
    ("WidgetsLinked.png", 200, 100, (80, 60, 90), True, 255),
    ("WEditBox.png", 160, 24, (235, 235, 225), True, 255),
    ("WCheck.png", 16, 16, (200, 200, 200), True, 255),
    ("WCheckOn.png", 16, 16, (60, 170, 80), True, 255),
    ("WCheckDisa.png", 16, 16, (110, 110, 110), True, 255),
    ("WRadio.png", 16, 16, (190, 190, 210), True, 255),
    ("WRadioOn.png", 16, 16, (220, 120, 40), True, 255),
    ("WRadioDisa.png", 16, 16, (110, 110, 110), True, 255),
    ("WTrack.png", 210, 20, (90, 70, 40), True, 255),
    ("WTrackCursor.png", 10, 20, (220, 200, 120), True, 255),
    ("WTrackCursorOver.png", 10, 20, (240, 225, 160), True, 255),
    ("WTrackCursorDown.png", 10, 20, (160, 140, 80), True, 255),
    ("WScrollTrack.png", 16, 200, (60, 60, 70), False, 255),
    ("WScrollCursorH.png", 20, 16, (170, 170, 190), True, 255),
    ("WScrollLeft.png", 16, 16, (120, 130, 150), True, 255),
    ("WScrollRight.png", 16, 16, (120, 130, 150), True, 255),
    ("WGridCell.png", 80, 30, (210, 200, 170), True, 255),
    ("WGridHead.png", 80, 30, (150, 130, 90), True, 255),
    ("WComboTop.png", 120, 20, (225, 225, 235), True, 255),
    ("WComboRow.png", 120, 20, (200, 205, 220), False, 255),
    ("WComboDown.png", 16, 20, (90, 110, 160), True, 255),
    ("WComboGrey.png", 16, 20, (120, 120, 120), True, 255),
    ("WComboUp.png", 16, 20, (160, 110, 90), True, 255),
    ("WComboSel.png", 120, 20, (255, 230, 120), False, 110),
]
# The scroll bar's buttons, four states each (normal, over, down, disabled).
WIDGET_BUTTONS = [("WScrollUp", 16, 16, (120, 130, 150)), ("WScrollDown", 16, 16, (120, 130, 150)),
                  ("WScrollCursor", 16, 20, (170, 170, 190))]


def widget_pictures(graphics):
    folder = os.path.join(graphics, "Interface")
    os.makedirs(folder, exist_ok=True)
    states = [("", 1.0), ("Over", 1.2), ("Down", 0.7), ("Disa", None)]
    rows = list(WIDGETS)
    for name, width, height, colour in WIDGET_BUTTONS:
        for suffix, scale in states:
            look = (110, 110, 110) if scale is None else tuple(min(255, int(c * scale)) for c in colour)
            rows.append((name + suffix + ".png", width, height, look, True, 255))
    for name, width, height, colour, framed, alpha in rows:
        pixel = framed_picture(width, height, colour, framed)
        if alpha != 255:
            pixel = lambda x, y, solid=pixel, alpha=alpha: solid(x, y) + (alpha,)
        png(os.path.join(folder, name), width, height, pixel, alpha=alpha != 255)


def pictures(graphics):
    bmp(os.path.join(graphics, "NothingBitmap.bmp"), 1, 1, lambda x, y: (255, 0, 255))
    bmp(os.path.join(graphics, "InvalidBitmap.bmp"), 16, 16,
        lambda x, y: (220, 30, 30) if abs(x - y) < 2 or abs(15 - x - y) < 2 else (255, 255, 255))
    for w in range(16, 321, 16):
        bmp(os.path.join(graphics, "LineSupport%d.bmp" % w), w, 14, lambda x, y: (255, 0, 255))
    png(os.path.join(graphics, "TileSheet.png"), 64, 128, lambda x, y: tile_colour(y // 16 * 4 + x // 16))
    companion(os.path.join(graphics, "TileSheet.ini"),
              ["// Four animation frames along each row, eight facings down the rows.",
               "Frame = 4", "Facing = 8", "Pace = 50"])
    png(os.path.join(graphics, "SoftMarker.png"), 32, 32, soft_marker, alpha=True)
    companion(os.path.join(graphics, "SoftMarker.ini"),
              ["// Pixels fainter than this alpha do not count for the mouse.", "Solidity = 64"])
    png(os.path.join(graphics, "Flag.png"), 16, 24, flag, alpha=True)
    companion(os.path.join(graphics, "Flag.ini"),
              ["// The foot of the pole stands at the element's position.", "OffSetX = -2", "OffSetY = -24"])
    png(os.path.join(graphics, "MapMarker.png"), 64, 64, map_marker, alpha=True)
    for name, fill in STACK_TABS:
        png(os.path.join(graphics, name + ".png"), 48, 20, stack_tab(fill, False), alpha=True)
        png(os.path.join(graphics, name + "On.png"), 48, 20, stack_tab(fill, True), alpha=True)


# The pictures of the front-end folder's layouts: name, size, colour and
# whether a darker frame runs round the edge. Tests read these colours back
# from drawn frames.
INTERFACE = [
    ("MapBack64.png", 64, 64, (24, 56, 96), False),        # the tile under the map
    ("MenuBack64.png", 64, 64, (70, 52, 36), False),       # the main menu's background tile
    ("Logo.png", 128, 64, (200, 170, 90), True),
    ("YesNoBack.png", 400, 200, (46, 72, 120), False),     # the yes/no dialog
    ("YesNoIcon.png", 32, 32, (230, 190, 40), False),      # its icon
    ("MenuPanel.png", 240, 340, (90, 70, 50), True),
    ("MenuPanel1280.png", 280, 400, (90, 70, 50), True),
    ("MainBar.png", 1024, 40, (60, 60, 70), True),
    ("MinimapFrame.png", 216, 225, (50, 50, 50), True),
    ("MessagesPanel.png", 240, 340, (40, 44, 52), True),
    ("StackPanel.png", 352, 160, (66, 60, 48), True),
    ("PickerPanel.png", 400, 300, (52, 58, 66), True),
]


# The interface buttons: name, size and colour of the normal look. The over
# look is that colour 40 % of the way to white, the down look 60 % of it,
# the disabled look BUTTON_GREY; each has the darker frame.
BUTTONS = [
    ("ContinueGame", 180, 40, (150, 60, 40)),     # the main menu
    ("LoadGame", 180, 40, (60, 120, 60)),
    ("NewGame", 180, 40, (50, 90, 150)),
    ("GeneralOptions", 180, 40, (130, 110, 40)),
    ("Credits", 180, 40, (110, 60, 130)),
    ("QuitGame", 180, 40, (120, 40, 40)),
    ("EndTurn", 100, 28, (140, 100, 40)),         # the main bar
    ("ToMainMenu", 100, 28, (70, 90, 110)),
    ("SwitchMilitary", 100, 28, (120, 60, 50)),
    ("SwitchEconomy", 100, 28, (60, 110, 70)),
    ("SwitchDiplomacy", 100, 28, (60, 80, 130)),
    ("ToBattleLog", 100, 28, (100, 80, 60)),
    ("ScrollLeft", 32, 28, (80, 90, 100)),        # the file picker
    ("ScrollRight", 32, 28, (80, 90, 100)),
    ("CancelAction", 96, 28, (110, 50, 50)),
    ("SeeAIFiles", 120, 28, (70, 100, 90)),
    ("DialogOk", 120, 36, (50, 110, 60)),         # the yes/no dialog
    ("DialogCancel", 120, 36, (120, 50, 50)),
]
BUTTON_GREY = (110, 110, 110)
MINIMAP_BUTTON = (200, 209, (30, 70, 60))


def button_looks(colour):
    over = mix(colour, (255, 255, 255), 0.4)
    down = tuple(c * 6 // 10 for c in colour)
    return [("", colour), ("Over", over), ("Down", down), ("Disa", BUTTON_GREY)]


def framed_picture(width, height, colour, framed=True):
    dark = tuple(c // 2 for c in colour)

    def pixel(x, y):
        edge = x < 2 or y < 2 or x >= width - 2 or y >= height - 2
        return dark if framed and edge else colour
    return pixel


def interface(graphics):
    folder = os.path.join(graphics, "Interface")
    os.makedirs(folder, exist_ok=True)
    for name, width, height, colour, framed in INTERFACE:
        png(os.path.join(folder, name), width, height, framed_picture(width, height, colour, framed))
    for name, width, height, colour in BUTTONS:
        for suffix, look in button_looks(colour):
            png(os.path.join(folder, "Btn%s%s.png" % (name, suffix)), width, height,
                framed_picture(width, height, look))
    width, height, colour = MINIMAP_BUTTON
    bmp(os.path.join(folder, "Minimap.bmp"), width, height, framed_picture(width, height, colour))


# The map view's pictures: name, size, colour, framed.
MAP_PICTURES = [
    ("RedAlt32.bmp", 32, 4, (200, 30, 30), False),        # a border between owners
    ("Railway32.bmp", 32, 4, (70, 50, 30), False),        # a railway
    ("MapBack.bmp", 64, 64, (40, 40, 40), False),         # unexplored regions
    ("ProgressBackAlone.png", 420, 24, (30, 30, 30), True),
    ("ProgressBar2.png", 4, 16, (200, 170, 60), False),   # one cell a percent
    ("RingH.png", 16, 16, (220, 200, 120), False),
    ("Goto_SeaBox_OFF.png", 32, 32, (40, 80, 140), True),
    ("Goto_SeaBox_HL.png", 32, 32, (80, 130, 200), True),
    ("Goto_SeaBox_ON.png", 32, 32, (20, 50, 100), True),
    ("lionAnimfull_SE.png", 32, 32, (200, 160, 60), False),
    ("2Sheeps.png", 32, 32, (235, 235, 225), False),
    ("Cow.png", 32, 32, (120, 80, 50), False),
    ("tigeranimfull_SW.png", 32, 32, (230, 120, 30), False),
    ("Whale.png", 32, 32, (60, 70, 90), False),
    ("blackbirds.png", 32, 32, (20, 20, 20), False),
    ("Whitebirds.png", 32, 32, (250, 250, 250), False),
    ("Horse.png", 32, 32, (140, 90, 60), False),
    ("MonkeyAnimSE.png", 32, 32, (110, 80, 40), False),
    ("BearAnimSW.png", 32, 32, (80, 55, 35), False),
    ("WolfAnimSE.png", 32, 32, (130, 130, 130), False),
    ("CamelAnimSW.png", 32, 32, (200, 170, 110), False),
]

# The doodad definitions' pictures: name, size, colour.
DOODADS = [
    ("DoodadPines.png", 24, 24, (40, 90, 40)),
    ("DoodadPinesWinter.png", 24, 24, (200, 220, 210)),
    ("DoodadWindmill.png", 24, 32, (190, 170, 130)),
    ("DoodadRocks.png", 20, 14, (120, 120, 115)),
    ("DoodadLighthouse.png", 12, 28, (230, 230, 220)),
    ("DoodadLighthouseNight.png", 12, 28, (250, 220, 90)),
]


def map_pictures(graphics):
    folder = os.path.join(graphics, "Interface")
    for name, width, height, colour, framed in MAP_PICTURES:
        writer = bmp if name.endswith(".bmp") else png
        writer(os.path.join(folder, name), width, height, framed_picture(width, height, colour, framed))
    folder = os.path.join(graphics, "Doodads")
    os.makedirs(folder, exist_ok=True)
    for name, width, height, colour in DOODADS:
        png(os.path.join(folder, name), width, height, framed_picture(width, height, colour))


def read_keys(path):
    keys = {}
    with open(path, encoding="cp1252") as f:
        for line in f:
            line = line.split("//")[0]
            if "=" in line:
                key, value = line.split("=", 1)
                keys[key.strip().lower()] = value.strip()
    return keys


def inside(px, py, points):
    hit = False
    for i in range(len(points)):
        (x1, y1), (x2, y2) = points[i], points[i - 1]
        if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
            hit = not hit
    return hit


def files_under(folder, extension):
    found = []
    for root, _, names in os.walk(folder):
        found += [os.path.join(root, n) for n in names if n.lower().endswith(extension)]
    return sorted(found)


def region_pictures(module, graphics):
    colours = {}
    for path in files_under(os.path.join(module, "GameData", "Terrains"), ".ter"):
        keys = read_keys(path)
        if "uid" in keys and "color" in keys:
            colours[int(keys["uid"])] = tuple(int(v) for v in keys["color"].split("|")[:3])
    folder = os.path.join(graphics, "Regions")
    os.makedirs(folder, exist_ok=True)
    for path in files_under(os.path.join(module, "GameData", "Regions"), ".rgn"):
        keys = read_keys(path)
        uid = int(keys["uid"])
        left, top = int(keys.get("x", "0")), int(keys.get("y", "0"))
        points = []
        i = 0
        while "poly%d" % i in keys:
            fields = keys["poly%d" % i].split("|")
            points.append((int(fields[0]) - left, int(fields[1]) - top))
            i += 1
        width = int(keys["polymaxx"]) - left + 1
        height = int(keys["polymaxy"]) - top + 1
        colour = colours.get(int(keys.get("terraintype", "0")), (128, 128, 128))
        title = os.path.splitext(keys.get("bitmap") or "%05dRegion.bmp" % uid)[0]
        for prefix, look in (("", colour), ("Winter_", mix(colour, (255, 255, 255), 0.55))):
            rows = [[look if inside(x + 0.5, y + 0.5, points) else (255, 0, 255) for x in range(width)]
                    for y in range(height)]
            png(os.path.join(folder, prefix + title + ".png"), width, height,
                lambda x, y, rows=rows: rows[y][x])


def land(x, y, cx, cy, r, wobble):
    """Inside a blob of land of radius r around (cx, cy)."""
    a = math.atan2(y - cy, x - cx)
    edge = r * (1 + 0.18 * math.sin(3 * a + wobble) + 0.09 * math.sin(7 * a + 2 * wobble))
    return math.hypot(x - cx, y - cy) < edge


def first_screen(x, y):
    sea_deep, sea_light = (18, 42, 78), (46, 96, 140)
    grass, hills = (92, 122, 64), (140, 128, 86)
    c = mix(sea_deep, sea_light, y / 480.0)
    for cx, cy, r, w in ((190, 200, 120, 0.4), (470, 260, 110, 1.9)):
        if land(x, y, cx, cy, r, w):
            d = math.hypot(x - cx, y - cy) / r
            c = mix(hills, grass, min(1.0, d * 1.3))
    # The border between the two lands: a dashed red line.
    if abs(x - 330) < 2 and (y // 8) % 2 == 0 and 150 < y < 360:
        c = (170, 30, 30)
    # A compass rose in the top right corner.
    dx, dy = x - 570, y - 70
    if abs(math.hypot(dx, dy) - 34) < 1.5:
        c = (230, 220, 190)
    if (abs(dx) < 2 and abs(dy) < 40) or (abs(dy) < 2 and abs(dx) < 40):
        c = (230, 220, 190)
    return c


def splash(x, y):
    paper, ink = (232, 216, 176), (88, 64, 40)
    c = mix(paper, (210, 188, 140), ((x * 7 + y * 13) % 97) / 400.0)
    if x < 6 or y < 6 or x >= 397 or y >= 295:
        return ink
    if x < 10 or y < 10 or x >= 393 or y >= 291:
        return paper
    for cx, cy, r, w in ((130, 140, 70, 0.7), (280, 160, 64, 2.3)):
        if land(x, y, cx, cy, r, w):
            c = mix(c, (150, 170, 110), 0.55)
    if abs(x - 205) < 2 and (y // 6) % 2 == 0 and 90 < y < 230:
        c = (150, 30, 30)
    return c


# Each cursor: its hot spot and a test of which pixels are drawn (True:
# outline, None: nothing, else the fill colour).
def arrow(fill):
    def shape(x, y):
        if y > 22 or x > y or x < 0:
            return None
        if x == 0 or x == y or y == 22 - 0:
            return True
        return fill
    return (0, 0), shape


def cross(fill):
    def shape(x, y):
        if abs(x - 15) <= 1 and abs(y - 15) <= 12 or abs(y - 15) <= 1 and abs(x - 15) <= 12:
            return True if abs(x - 15) == 1 or abs(y - 15) == 1 else fill
        return None
    return (15, 15), shape


def ring(fill):
    def shape(x, y):
        d = math.hypot(x - 15.5, y - 15.5)
        if 9 <= d <= 13:
            return True if d < 10 or d > 12 else fill
        return None
    return (15, 15), shape


def hand(fill):
    def shape(x, y):
        if 4 <= x <= 8 and 2 <= y <= 16 or 4 <= x <= 20 and 14 <= y <= 26:
            edge = x in (4, 20) or y in (26,) or (x in (8,) and y < 14) or y == 2
            return True if edge else fill
        return None
    return (6, 2), shape


def hourglass(fill):
    def shape(x, y):
        if not (4 <= y <= 27):
            return None
        half = abs(y - 15.5)
        if abs(x - 15.5) <= 1 + half * 0.8:
            return True if y in (4, 27) or abs(abs(x - 15.5) - (1 + half * 0.8)) < 1 else fill
        return None
    return (15, 15), shape


CURSORS = [
    arrow((255, 255, 255)), arrow((240, 200, 80)), hand((240, 220, 190)), cross((255, 255, 255)),
    cross((220, 60, 60)), ring((80, 200, 80)), ring((220, 60, 60)), hourglass((240, 220, 150)),
    arrow((120, 180, 240)), hand((200, 160, 120)),
]


def cur(path, hotspot, shape):
    size = 32
    xor = bytearray()
    mask = bytearray()
    for row in range(size - 1, -1, -1):  # bottom-up
        bits = 0
        for x in range(size):
            p = shape(x, row)
            if p is None:
                xor.extend((0, 0, 0, 0))
                bits = (bits << 1) | 1
            else:
                r, g, b = (0, 0, 0) if p is True else p
                xor.extend((b, g, r, 255))
                bits = bits << 1
        mask.extend(struct.pack(">I", bits))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    icondir = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(icondir + entry + image)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    module = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "modules", "MOX")
    graphics = os.path.join(module, "Graphics")
    cursors = os.path.join(graphics, "Cursors")
    os.makedirs(cursors, exist_ok=True)
    png(os.path.join(graphics, "FirstScreen.png"), 640, 480, first_screen)
    png(os.path.join(graphics, "Splash.png"), 403, 301, splash)
    pictures(graphics)
    interface(graphics)
    map_pictures(graphics)
    region_pictures(module, graphics)
    widget_pictures(graphics)
    lines = ["// The cursors of the bundled module: the number of cursors, then each",
             "// cursor's file, relative to the Graphics folder.",
             "number = %d" % len(CURSORS)]
    for i, (hotspot, shape) in enumerate(CURSORS, start=1):
        name = "Cursor%d.cur" % i
        cur(os.path.join(cursors, name), hotspot, shape)
        lines.append("%d = Cursors\\%s" % (i, name))
    with open(os.path.join(cursors, "Cursors.ini"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
