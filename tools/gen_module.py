#!/usr/bin/python3
"""Writes a full-size module that the program starts on without an error:
the bundled module (its settings, strings, fonts and every database) grown
with generated regions, areas, factions, element models and unit types.

    gen_module.py OUT [--regions N] [--factions N] [--models N] [--units N]
                      [--stacks N] [--region-cache] [--no-scenario]

The counts are totals, the bundled module's own entries included (defaults:
2500 regions, 20 factions, 3000 element models, 1500 unit types); a count
below the bundled module's keeps the bundled entries only.

OUT                         a copy of modules/MOX (without logs, saves, caches);
                            a new or empty folder
OUT/GameData/Regions        the regions after the bundled ones: a grid of
                            square regions below the bundled map, 50 columns
OUT/GameData/Areas.ini      mid areas of 25 of them, theaters of 40 mid areas
                            (with AreasExtInfos.ini and "$area" aliases);
                            each theater a trade area (TradeAreas.ini)
OUT/GameData/Factions       factions after the bundled ones
OUT/GameData/Models         element models in Land, Naval, Air and Leaders;
                            one in three takes its values from a template
OUT/GameData/Units          unit types of one to four models
OUT/Cached/Regions.Cached   with --region-cache: every region in one cache
                            file, outside GameData so that the program still
                            reads the region files (for the benchmarks)
OUT/Cached/Stacks.ini       "Stacks = N": the stacks the benchmarks' game
                            places on the map (default 3000 for 2500 regions,
                            as many per region for another size)
OUT/Scens/FullSize.scn      unless --no-scenario: the benchmarks' game as a
                            scenario (every faction, every region held, the
                            stacks above), written by the engine's own tool
                            make_full_scenario; the plain optimised build
                            (build/release) is brought up to date for it, or
                            the tool named by the environment variable
                            MAKE_FULL_SCENARIO is run

Start the program on it with: sh tools/run.sh modpath OUT (an absolute path).
Files are written with CR LF in Windows-1252; the module is generated, never
committed. The same arguments always give the same files. What was written
is printed at the end.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUNDLED = os.path.join(ROOT, "modules", "MOX")

COLUMNS = 50
CELL = 64
TOP = 1280                     # the bundled map ends at y 1200
REGIONS_PER_AREA = 25
AREAS_PER_THEATER = 40
WATER = (1, 13, 3)
LAND = (0, 5, 6, 7, 9, 14, 15, 17, 22, 24, 25)
# Families of the land, naval and air models with the movement types they use.
LAND_FAMILIES = [(23, 2), (22, 2), (32, 1), (33, 1), (42, 2), (52, 4), (53, 5), (62, 6), (63, 6), (64, 6),
                 (72, 6), (75, 3)]
NAVAL_FAMILIES = [(92, 7), (93, 9), (95, 10), (97, 8)]
AIR_FAMILIES = [(112, 6), (113, 6)]


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="", encoding="cp1252") as f:
        f.write("\r\n".join(lines) + "\r\n")


def append(path, lines):
    with open(path, "a", newline="", encoding="cp1252") as f:
        f.write("\r\n" + "\r\n".join(lines) + "\r\n")


def read_lines(path):
    with open(path, encoding="cp1252", newline="") as f:
        return f.read().splitlines()


def keys(header, pairs, indent=""):
    return [header, ""] + ["%s%-16s = %s" % (indent, k, v) for k, v in pairs]


def count_files(folder, extension):
    total = 0
    for _, _, files in os.walk(folder):
        total += sum(1 for f in files if f.lower().endswith(extension))
    return total


def copy_bundled(out):
    if os.path.exists(out) and os.listdir(out):
        sys.exit("%s exists and is not empty: name a new or empty folder" % out)
    shutil.copytree(BUNDLED, out, ignore=shutil.ignore_patterns("Logs", "Saves", "*.Cached"), dirs_exist_ok=True)


def region_lines(uid, first, last, rng):
    """The lines of generated region uid, cell (uid - first) of the grid."""
    r, c = divmod(uid - first, COLUMNS)
    x0, y0 = c * CELL, TOP + r * CELL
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
    for n, ok in ((uid - COLUMNS, r > 0), (uid + 1, c < COLUMNS - 1), (uid + COLUMNS, True), (uid - 1, c > 0)):
        if ok and first <= n < last:
            neighbours.append(n)
    for i, n in enumerate(neighbours):
        lines.append("Adjacency%-5d = %d" % (i, n))
    if uid % 7 == 0:
        lines.append("Doodad0        = %d|%d|%d" % (uid % 4, xc - 8, yc + 8))
    if uid % 11 == 0 and neighbours:
        lines.append("JumpLink0      = %d|21" % neighbours[0])
    if uid % 13 == 0:
        lines.append("TransLink0     = %d|3" % neighbours[-1])
    return "%d%s.rgn" % (uid, name), lines


def regions(out, total, rng):
    """Writes the generated regions; returns their UIDs."""
    folder = os.path.join(out, "GameData", "Regions")
    first = count_files(folder, ".rgn")
    uids = list(range(first, max(first, total)))
    for uid in uids:
        name, lines = region_lines(uid, first, first + len(uids), rng)
        write(os.path.join(folder, name), lines)
    return uids


def area_records(uid, name, hierarchy, members, priority, coo):
    """The record of Areas.ini and that of AreasExtInfos.ini of one area."""
    record = ["{Area}", "  UID        = %d" % uid, "  Name       = %s" % name, "  Hierarchy  = %d" % hierarchy,
              "  ListParams = %s" % "|".join(members), "{/Area}", ""]
    ext = ["{Area}", "  UID              = %d" % uid, "  Kind             = 0",
           "  InternalName     = %s" % name.replace(" ", ""), "  OverallHarshness = 20",
           "  Color            = $White", "  CachePriority    = %d" % priority, "  Coo              = %d|%d" % coo,
           "{/Area}", ""]
    return record, ext


def areas(out, region_uids):
    """Theaters over the generated regions, made of mid areas; returns the
    UIDs of the mid areas."""
    game = os.path.join(out, "GameData")
    first = sum(1 for line in read_lines(os.path.join(game, "Areas.ini")) if line.strip() == "{Area}")
    groups = [region_uids[i:i + REGIONS_PER_AREA] for i in range(0, len(region_uids), REGIONS_PER_AREA)]
    # A theater copies its mid areas one reference at a time, and the areas
    # loader resolves at most 64 references per area.
    theaters = (len(groups) + AREAS_PER_THEATER - 1) // AREAS_PER_THEATER
    mids = [first + theaters + i for i in range(len(groups))]
    records, ext, aliases = [], [], []
    for t in range(theaters):
        members = ["\xa7%d" % m for m in mids[t * AREAS_PER_THEATER:(t + 1) * AREAS_PER_THEATER]]
        r, e = area_records(first + t, "Generated Theater %d" % (first + t), 1, members, 2, (1600, TOP + 800))
        records += r
        ext += e
        aliases.append("$areaGenTheater%-9d = %d" % (first + t, first + t))
    for uid, group in zip(mids, groups):
        r, e = area_records(uid, "Generated Area %d" % uid, 0, [str(g) for g in group], 1, (0, TOP))
        records += r
        ext += e
        aliases.append("$areaGenerated%-10d = %d" % (uid, uid))
    # Every theater is a trade area, its first region carrying its sea trade.
    trade = ["%d|%s" % (first + t, groups[t * AREAS_PER_THEATER][0]) for t in range(theaters)]
    if trade:
        append(os.path.join(game, "TradeAreas.ini"), trade)
    if records:
        append(os.path.join(game, "Areas.ini"), records)
        append(os.path.join(game, "AreasExtInfos.ini"), ext)
        append(os.path.join(out, "Aliases", "Areas.ini"), aliases)
    return mids


def factions(out, total):
    """Factions after the bundled ones, written from the bundled minor
    faction's file; returns every faction tag."""
    folder = os.path.join(out, "GameData", "Factions")
    template = read_lines(os.path.join(folder, "03 KLD.fac"))
    tags = [re.sub(r"^\d+ ", "", f)[:-4] for f in sorted(os.listdir(folder)) if f.endswith(".fac")]
    for uid in range(len(tags), total):
        tag = "G%02d" % uid
        name = "Generated %d" % uid
        lines = []
        for line in template:
            if re.match(r"UID\s*=", line):
                line = "UID                 = %d" % uid
            lines.append(line.replace("KLD", tag).replace("Kaldu", name))
        lines[0] = "// Faction: %s Tribes, generated." % name
        write(os.path.join(folder, "%02d %s.fac" % (uid, tag)), lines)
        tags.append(tag)
    return tags


def model(uid, rng, bases, tags, area_uids):
    """The sub-folder, the file's lines and the family of model uid."""
    if uid % 3 == 2 and bases:
        folder, base, family = rng.choice(bases)
        return folder, keys("// Generated model %d, from a template." % uid,
                            [("UID", uid), ("TemplateUID", "$mdlGen%d" % base), ("Name", "Model %d" % uid),
                             ("ShortName", "M%d" % uid), ("Hits", 4 + uid % 10), ("TQ", 2 + uid % 4),
                             ("DateIn", 1850 + uid % 20), ("Money", 40 + uid % 60),
                             ("CustomNames", "1st of %d|2nd of %d" % (uid, uid))]), family
    if uid % 50 == 0:
        folder, family, move = "Leaders", 0, 11
    elif uid % 10 == 1:
        folder, (family, move) = "Naval", rng.choice(NAVAL_FAMILIES)
    elif uid % 25 == 7:
        folder, (family, move) = "Air", rng.choice(AIR_FAMILIES)
    else:
        folder, (family, move) = "Land", rng.choice(LAND_FAMILIES)
    pairs = [("UID", uid), ("Name", "Model %d" % uid), ("ShortName", "M%d" % uid),
             ("Text", "A generated element model of family %d." % family), ("Family", family),
             ("DateIn", "%d/%02d/01" % (1850 + uid % 20, 1 + uid % 12)), ("DateOut", 1880 + uid % 10),
             ("OffFire", 1 + uid % 8), ("DefFire", 1 + uid % 7), ("Initiative", 1 + uid % 5),
             ("Range", 1 + uid % 4), ("ROF", 1 + uid % 3), ("Protection", uid % 3), ("TQ", 1 + uid % 5),
             ("Assault", 1 + uid % 6), ("Hits", 2 + uid % 12), ("MenPerHit", 50 + uid % 50),
             ("HorsesPerHit", uid % 40), ("Cohesion", 50 + uid % 50), ("Move Type", move),
             ("DetectLand", 2), ("HideValue", 1 + uid % 3), ("IsSupport", 1 if family in (0, 72, 75, 95) else 0),
             ("SupplyUsage", 1 + uid % 3), ("AmmoUsage", 1 + uid % 2), ("Money", 50 + uid % 100),
             ("Conscript", uid % 12), ("WarSupply", uid % 7), ("Day", 30 + uid % 300),
             ("HomeArea", area_uids[uid % len(area_uids)]), ("NationTag", tags[uid % len(tags)]),
             ("ImageID", "Mdl_Generated.png"), ("Portrait", "Por_Generated.png"),
             ("Ability0", 1 + uid % 7)]
    if family == 0:
        pairs += [("Title", "General"), ("LeaderRank", 1 + uid % 3), ("LandLeader", 1),
                  ("Strategic", 1 + uid % 5), ("Offensive", 1 + uid % 4), ("Defensive", 1 + uid % 4),
                  ("Seniority", 1 + uid % 9)]
    return folder, keys("// Generated model %d." % uid, pairs), family


def models(out, total, rng, tags, area_uids):
    """Writes the generated models; returns (alias, family) of every model
    a unit type may use."""
    folder = os.path.join(out, "GameData", "Models")
    first = count_files(folder, ".mdl")
    usable = [("$mdlLineInfantry", 23), ("$mdlFieldBattery", 63)]
    bases = []
    aliases = ["", "// Generated models."]
    for uid in range(first, total):
        sub, lines, family = model(uid, rng, bases, tags, area_uids)
        write(os.path.join(folder, sub, "%05d Model.mdl" % uid), lines)
        aliases.append("$mdlGen%-16d = %d" % (uid, uid))
        if uid % 3 != 2 and sub != "Leaders":
            bases.append((sub, uid, family))
        if sub != "Leaders":
            usable.append(("$mdlGen%d" % uid, family))
    append(os.path.join(out, "Aliases", "Models.ini"), aliases)
    return usable


def units(out, total, rng, usable, tags, area_uids):
    folder = os.path.join(out, "GameData", "Units")
    first = count_files(folder, ".uni")
    for uid in range(first, total):
        parts = rng.sample(usable, 1 + uid % 4)
        pairs = [("UID", uid), ("Name", "Unit type %d" % uid), ("ShortName", "U%d" % uid),
                 ("Text", "A generated unit type."), ("NationTag", tags[uid % len(tags)]),
                 ("ForcePool", uid % 12), ("Area", area_uids[uid % len(area_uids)]), ("RaiseRule", uid % 3),
                 ("BuildWeight", uid % 50), ("Bitmap", "Unit_Generated.png"), ("SymbolID", "Sym_Infantry"),
                 ("Color", "$White"), ("CmdCost", 1 + uid % 2), ("CustomNames", "1st %d|2nd %d" % (uid, uid))]
        for k, (alias, _) in enumerate(parts):
            pairs.append(("ModelType%d" % k, "%s|%d" % (alias, 1 + (uid + k) % 4)))
        for k, (_, family) in enumerate(parts):
            pairs.append(("FamilyType%d" % k, "%d|%d" % (family, 1 + (uid + k) % 4)))
        write(os.path.join(folder, "%05d Unit.uni" % uid), keys("// Generated unit type %d." % uid, pairs))


def region_cache(out):
    """Every region of the module in one "Regions.Cached" file."""
    folder = os.path.join(out, "GameData", "Regions")
    lines = []
    for name in sorted(os.listdir(folder)):
        if name.lower().endswith(".rgn"):
            body = [l for l in read_lines(os.path.join(folder, name)) if l.strip() and not l.startswith("//")]
            lines += ["#RegionStart#"] + body + ["#RegionEnd#"]
    write(os.path.join(out, "Cached", "Regions.Cached"), lines)


def scenario(out):
    """Writes OUT/Scens/FullSize.scn with make_full_scenario; the line it
    printed."""
    tool = os.environ.get("MAKE_FULL_SCENARIO")
    if not tool:
        tool = os.path.join(ROOT, "build", "release", "bin", "make_full_scenario")
        build = subprocess.run(["sh", "-c", '. "$1/tools/deps.sh" && ROOT="$1" && engine_install_packages >&2 && '
                                'engine_release_build make_full_scenario', "sh", ROOT])
        if build.returncode != 0:
            sys.exit("the scenario tool could not be built (see above); --no-scenario writes the module alone")
    made = subprocess.run([tool, out], stdout=subprocess.PIPE, universal_newlines=True)
    if made.returncode != 0:
        sys.exit("%s could not write the scenario of %s" % (tool, out))
    return made.stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", help="the module folder to write: a new or empty folder")
    parser.add_argument("--regions", type=int, default=2500)
    parser.add_argument("--factions", type=int, default=20)
    parser.add_argument("--models", type=int, default=3000)
    parser.add_argument("--units", type=int, default=1500)
    parser.add_argument("--stacks", type=int, default=None,
                        help="stacks of the benchmarks' game (default: 3000 per 2500 regions)")
    parser.add_argument("--region-cache", action="store_true")
    parser.add_argument("--no-scenario", action="store_true", help="write no Scens/FullSize.scn")
    args = parser.parse_args()
    if args.stacks is None:
        args.stacks = max(1, round(3000 * args.regions / 2500))
    if args.stacks < 1:
        parser.error("--stacks must be at least 1")
    out = os.path.abspath(args.out)
    rng = random.Random(2500)
    copy_bundled(out)
    region_uids = regions(out, args.regions, rng)
    area_uids = areas(out, region_uids) or [3, 5]
    tags = factions(out, args.factions)
    usable = models(out, args.models, rng, tags, area_uids)
    units(out, args.units, rng, usable, tags, area_uids)
    write(os.path.join(out, "Cached", "Stacks.ini"), ["Stacks = %d" % args.stacks])
    if args.region_cache:
        region_cache(out)
    print("%s: a module of %d regions, %d factions, %d element models, %d unit types" %
          (out, count_files(os.path.join(out, "GameData", "Regions"), ".rgn"), len(tags),
           count_files(os.path.join(out, "GameData", "Models"), ".mdl"),
           count_files(os.path.join(out, "GameData", "Units"), ".uni")))
    if not args.no_scenario:
        print(scenario(out))
        print("Make a game of it and host it: echo %s > build/release/bin/ModPath.ini, then "
              "build/release/bin/make_game FullSize %s and sh tools/run.sh host FullSize/FullSize~%s.trn "
              "(delete ModPath.ini to go back to the bundled module)" % (out, tags[0], tags[0]))


if __name__ == "__main__":
    main()
