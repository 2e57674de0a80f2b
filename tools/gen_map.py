#!/usr/bin/python3
"""Writes a large map for the benchmarks: a grid of square regions with their
outlines, triangles, display points, links, a few decorations and special
links, in the formats the program reads.

    gen_map.py OUT [COUNT]

OUT/GameData/Regions    one region file per region ("<UID><Name>.rgn")
OUT/Cached              "Regions.Cached" holding the same regions
OUT/GameData/Map.ini    a few sea and rail lanes
OUT/GameData/Doodads    the decoration definitions the regions name

COUNT (default 2500) is rounded up to a full grid of 50 columns. The map is
generated, never committed; files are written with CR LF.
"""
import os
import random
import sys

COLUMNS = 50
CELL = 64
WATER = (1, 13, 3)
LAND = (0, 5, 6, 7, 9, 14, 15, 17, 22, 24, 25)


def region(uid, rows, rng):
    r, c = divmod(uid, COLUMNS)
    x0, y0 = c * CELL, r * CELL
    xc, yc = x0 + CELL // 2, y0 + CELL // 2
    half = CELL // 2
    poly = [(x0, y0), (x0 + half, y0), (x0 + CELL, y0), (x0 + CELL, y0 + half),
            (x0 + CELL, y0 + CELL), (x0 + half, y0 + CELL), (x0, y0 + CELL), (x0, y0 + half)]
    water = r == 0 or c == 0 or rng.random() < 0.15
    terrain = rng.choice(WATER) if water else rng.choice(LAND)
    name = "Region %d" % uid
    lines = ["// Generated region %d." % uid,
             "UID            = %d" % uid,
             "Name           = %s" % name,
             "FileName       = %d%s" % (uid, name),
             "Kind           = 0",
             "TerrainType    = %d" % terrain,
             "Bitmap         = %05dRegion.bmp" % uid,
             "WinterBmp      = Winter_%05dRegion.bmp" % uid,
             "x              = %d" % x0, "y              = %d" % y0,
             "xc             = %d" % xc, "yc             = %d" % yc,
             "SprFacing      = %d" % (uid % 8),
             "StraitBlock    = 0",
             "FixedSprite    = 0",
             "DisplayNb      = 4"]
    for i, (dx, dy) in enumerate(((-10, -5), (10, -5), (0, 12), (0, -15))):
        lines.append("Coo%-11d = %d|%d|0" % (i, xc + dx, yc + dy))
    for i, (x, y) in enumerate(poly):
        lines.append("Poly%-10d = %d|%d|0" % (i, x, y))
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        lines.append("Triangle%-6d = %d|%d|0|%d|%d|0|%d|%d|0" % (i, xc, yc, a[0], a[1], b[0], b[1]))
    lines += ["PolyMinX       = %d" % x0, "PolyMinY       = %d" % y0,
              "PolyMaxX       = %d" % (x0 + CELL), "PolyMaxY       = %d" % (y0 + CELL)]
    neighbours = []
    if r > 0:
        neighbours.append(uid - COLUMNS)
    if c < COLUMNS - 1:
        neighbours.append(uid + 1)
    if r < rows - 1:
        neighbours.append(uid + COLUMNS)
    if c > 0:
        neighbours.append(uid - 1)
    for i, n in enumerate(neighbours):
        lines.append("Adjacency%-5d = %d" % (i, n))
    if uid % 7 == 0:
        lines.append("Doodad0        = %d|%d|%d" % (uid % 4, xc - 8, yc + 8))
    if uid % 11 == 0 and neighbours:
        lines.append("JumpLink0      = %d|21" % neighbours[0])
    if uid % 13 == 0:
        lines.append("TransLink0     = %d|3" % neighbours[-1])
    return "%d%s.rgn" % (uid, name), lines


def write(path, lines):
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2500
    rows = (count + COLUMNS - 1) // COLUMNS
    rng = random.Random(2500)
    regions = os.path.join(out, "GameData", "Regions")
    doodads = os.path.join(out, "GameData", "Doodads")
    cached = os.path.join(out, "Cached")
    for folder in (regions, doodads, cached):
        os.makedirs(folder, exist_ok=True)
    cache = []
    for uid in range(rows * COLUMNS):
        name, lines = region(uid, rows, rng)
        write(os.path.join(regions, name), lines)
        cache += ["#RegionStart#"] + lines[1:] + ["#RegionEnd#"]
    write(os.path.join(cached, "Regions.Cached"), cache)
    for uid in range(4):
        write(os.path.join(doodads, "%02d.dod" % uid),
              ["UID = %d" % uid, "Name = Doodad %d" % uid, "z = 0", "ImageID = Doodad%d.png" % uid])
    lanes = []
    for kind, row in ((0, 0), (1, rows // 2), (1, rows - 1)):
        points = "".join("%d|%d|0|" % (c * CELL + CELL // 2, row * CELL + CELL // 2) for c in range(COLUMNS))
        lanes += ["{ZUL_Lanes}", str(kind), "Lane of row %d" % row, points, "{/ZUL_Lanes}", ""]
    write(os.path.join(out, "GameData", "Map.ini"), lanes)


if __name__ == "__main__":
    main()
