#!/usr/bin/python3
"""Writes a large module for the benchmarks of the world's databases: element
models and unit types, with what they stand on, in the formats the program
reads.

    gen_large_module.py OUT [MODELS] [UNITS]

OUT/Aliases             "$mdl..." names of the models, "$area..." names of the areas
OUT/GameData/Terrains   30 terrains with their five weather records
OUT/GameData/Abilities  60 abilities
OUT/GameData/Areas.ini  100 areas (and AreasExtInfos.ini)
OUT/GameData/Merchandises  40 merchandises carrying every asset tag
OUT/GameData/Models     MODELS element models (default 3000) in sub-folders;
                        one in three takes its values from a template
OUT/GameData/Units      UNITS unit types (default 1500) of one to four models

Files are written with CR LF; the module is generated, never committed.
"""
import os
import random
import sys

ASSET_TAGS = ["*MoneyAsset*", "*CapitalAsset*", "*SteelAsset*", "*CoalAsset*", "*SupplyAsset*", "*AmmoAsset*",
              "*InflationAsset*", "*VPAsset*", "*RailAsset*", "*TrsptAsset*", "*MoraleAsset*", "*ConscriptAsset*",
              "*WSUAsset*", "*FEAsset*", "*RareAsset*", "*DiplomatAsset*", "*OfficerAsset*", "*EPAsset*",
              "*MineralAsset*", "*MfgAsset*", "*OilAsset*", "*DayAsset*"]
MOVE_KEYS = ["Ranger", "LitFoot", "MedFoot", "HvyFoot", "MedHorse", "HvyHorse", "Wheeled", "Ocean", "Shallow",
             "AllWater", "Coastal", "LitHorse", "Tracked", "RailRoad"]
WEATHERS = ["Fair", "Mud", "Snow", "HarshWeather", "VHarshWeather"]
# Families of the land, naval and air models with the movement types they use.
LAND = [(23, 2), (22, 2), (32, 1), (33, 1), (42, 2), (52, 4), (53, 5), (62, 6), (63, 6), (64, 6), (72, 6), (75, 3)]
NAVAL = [(92, 7), (93, 9), (95, 10), (97, 8)]
AIR = [(112, 6), (113, 6)]
TERRAIN_COUNT = 30
ABILITY_COUNT = 60
AREA_COUNT = 100
MERCHANDISE_COUNT = 40


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="", encoding="cp1252") as f:
        f.write("\r\n".join(lines) + "\r\n")


def keys(header, pairs):
    return [header, ""] + ["%-24s = %s" % (k, v) for k, v in pairs]


def terrains(out):
    for uid in range(TERRAIN_COUNT):
        lines = keys("// Generated terrain %d." % uid,
                     [("UID", uid), ("Name", "Terrain %d" % uid), ("Kind", 1 if uid in (1, 2, 3, 13) else 0),
                      ("Color", "100|%d|100|255" % (uid * 8)), ("IsBeach", 1 if uid == 19 else 0),
                      ("IsFort", 1 if uid == 20 else 0)])
        for w, tag in enumerate(WEATHERS):
            lines.append("{%s}" % tag)
            lines += ["  %-10s = %d" % (k, 1 + (m + w + uid) % 4) for m, k in enumerate(MOVE_KEYS)]
            lines += ["  ATKFire%d = %d" % (s, 90 + s) for s in range(7)]
            lines += ["  DEFProt%d = %d" % (s, 10 + s) for s in range(7)]
            lines += ["  Supply = 3", "  Harshness = %d" % w, "  WeatherName = Weather %d" % w]
            lines.append("{/%s}" % tag)
        write(os.path.join(out, "GameData", "Terrains", "%02d Terrain.ter" % uid), lines)


def abilities(out):
    for uid in range(ABILITY_COUNT):
        write(os.path.join(out, "GameData", "Abilities", "%02d Ability.abi" % uid),
              keys("// Generated ability %d." % uid,
                   [("UID", uid), ("Name", "Ability %d" % uid), ("Kind", uid % 25), ("Level", 1 + uid % 3),
                    ("Family", uid % 40), ("Appliance", "UNIT"), ("Text", "A generated ability."),
                    ("Param0", uid % 17), ("Param1", 1), ("ListParams0", "1|5|7"), ("ImageID", "Ability.bmp"),
                    ("Color", "255|255|255|255")]))


def areas(out):
    records, ext, aliases = [], [], ["// The areas by name."]
    for uid in range(AREA_COUNT):
        regions = "|".join(str(uid * 20 + r) for r in range(20))
        records += ["{Area}", "  UID        = %d" % uid, "  Name       = Area %d" % uid,
                    "  Hierarchy  = %d" % (1 if uid < 5 else 0), "  ListParams = %s" % regions, "{/Area}", ""]
        ext += ["{Area}", "  UID              = %d" % uid, "  Kind             = 0",
                "  InternalName     = Area%d" % uid, "  OverallHarshness = 20", "  Color            = 100|100|100|255",
                "{/Area}", ""]
        aliases.append("$area%-19d = %d" % (uid, uid))
    write(os.path.join(out, "GameData", "Areas.ini"), records)
    write(os.path.join(out, "GameData", "AreasExtInfos.ini"), ext)
    write(os.path.join(out, "Aliases", "Areas.ini"), aliases)


def merchandises(out):
    for uid in range(MERCHANDISE_COUNT):
        pairs = [("UID", uid), ("Name", "Merchandise %d" % uid), ("Text", "A generated good."),
                 ("Kind", uid % 4), ("Price", 1 + uid % 9), ("PercentUse", 10), ("ImageSmall", "MercS.bmp"),
                 ("ImageMedium", "MercM.bmp"), ("CanTrade", uid % 2), ("DisplayTab", uid % 3)]
        if uid < len(ASSET_TAGS):
            pairs.append(("Attributes", ASSET_TAGS[uid]))
        write(os.path.join(out, "GameData", "Merchandises", "%02d Merchandise.mer" % uid),
              keys("// Generated merchandise %d." % uid, pairs))


def model(uid, rng, bases):
    """The sub-folder, the file's lines and the family of model uid."""
    if uid % 3 == 2 and bases:
        base = rng.choice(bases)
        return (base[0], keys("// Generated model %d, from a template." % uid,
                              [("UID", uid), ("TemplateUID", "$mdl%d" % base[1]), ("Name", "Model %d" % uid),
                               ("ShortName", "M%d" % uid), ("Hits", 4 + uid % 10), ("TQ", 2 + uid % 4),
                               ("DateIn", 1850 + uid % 20), ("Money", 40 + uid % 60),
                               ("CustomNames", "1st of %d|2nd of %d" % (uid, uid))]), base[2])
    if uid % 50 == 0:
        folder, family, move = "Leaders", 0, 11
    elif uid % 10 == 1:
        folder, (family, move) = "Naval", rng.choice(NAVAL)
    elif uid % 25 == 7:
        folder, (family, move) = "Air", rng.choice(AIR)
    else:
        folder, (family, move) = "Land", rng.choice(LAND)
    pairs = [("UID", uid), ("Name", "Model %d" % uid), ("ShortName", "M%d" % uid),
             ("Text", "A generated element model of family %d." % family), ("Family", family),
             ("DateIn", "%d/%02d/01" % (1850 + uid % 20, 1 + uid % 12)), ("DateOut", 1880 + uid % 10),
             ("OffFire", 1 + uid % 8), ("DefFire", 1 + uid % 7), ("Initiative", 1 + uid % 5), ("Range", 1 + uid % 4),
             ("ROF", 1 + uid % 3), ("Protection", uid % 3), ("TQ", 1 + uid % 5), ("Assault", 1 + uid % 6),
             ("Police", 1), ("Patrol", 1), ("Evasion", 1), ("Hits", 2 + uid % 20), ("MenPerHit", 50 + uid % 50),
             ("GunsPerHit", uid % 3), ("HorsesPerHit", uid % 40), ("Cohesion", 50 + uid % 50), ("CohMove", 100),
             ("AtrMove", 100), ("DmgDone", 1), ("AsltDmgDone", 1), ("CohDone", 1), ("AsltCohDone", 1),
             ("TargetType", uid % 4), ("CbtSignature", 100), ("HomeArea", "$area%d" % (uid % AREA_COUNT)),
             ("Move Type", move), ("Move Ratio", 80 + uid % 40), ("DetectLand", 2), ("DetectSea", 2),
             ("HideValue", 1 + uid % 3), ("IsSupport", 1 if family in (0, 72, 75, 95) else 0),
             ("Weight", 1 + uid % 4), ("VPValue", uid % 5), ("POLValue", uid % 3), ("CapturePerc", 10),
             ("natoSize", 3 + uid % 4), ("SupplyUsage", 1 + uid % 3), ("AmmoUsage", 1 + uid % 2),
             ("SupplyStore", 10), ("AmmoStore", 10), ("Money", 50 + uid % 100), ("Conscript", uid % 12),
             ("WarSupply", uid % 7), ("Steel", uid % 4), ("Day", 30 + uid % 300),
             ("ImageID", "Mdl_%d.png" % uid), ("Portrait", "Por_Model%d.png" % uid), ("NationTag", "CMN"),
             ("Attributes", "Generated"), ("Color", "200|100|50|255"), ("SoundCloseCmn", uid % 9),
             ("Ability0", "%d |%d" % (uid % ABILITY_COUNT, 1 + uid % 3)), ("Ability1", "%d" % ((uid * 7) % ABILITY_COUNT)),
             ("AIRole_Raider", 1 if uid % 40 == 3 else 0)]
    if family == 0:
        pairs += [("LeaderRank", 1 + uid % 3), ("LandLeader", 1), ("Strategic", 1 + uid % 5),
                  ("Offensive", 1 + uid % 4), ("Defensive", 1 + uid % 4), ("Seniority", 1 + uid % 9),
                  ("Title", "General")]
    if family >= 92 and family <= 100:
        pairs += [("Blockade", 2), ("DetectSea", 3)]
    if family >= 112:
        pairs += [("AirRecon", 2), ("AirSpotting", 1), ("AirTacRange", 2)]
    return folder, keys("// Generated model %d." % uid, pairs), family


def models(out, count, rng):
    aliases = ["// The models by name."]
    families = []
    bases = []
    for uid in range(count):
        folder, lines, family = model(uid, rng, bases)
        write(os.path.join(out, "GameData", "Models", folder, "%05d Model.mdl" % uid), lines)
        if uid % 3 != 2 and folder != "Leaders":
            bases.append((folder, uid, family))
        families.append(family)
        aliases.append("$mdl%-20d = %d" % (uid, uid))
    write(os.path.join(out, "Aliases", "Models.ini"), aliases)
    return families


def units(out, count, families, rng):
    for uid in range(count):
        parts = rng.sample(range(len(families)), 1 + uid % 4)
        pairs = [("UID", uid), ("Name", "Unit type %d" % uid), ("ShortName", "U%d" % uid),
                 ("Text", "A generated unit type."), ("Bitmap", "Unit_%d.png" % uid), ("SymbolID", "Sym%d" % (uid % 30)),
                 ("NationTag", "CMN"), ("ForcePool", uid % 12), ("Area", "$area%d" % (uid % AREA_COUNT)),
                 ("RaiseRule", uid % 3), ("BuildWeight", uid % 50), ("Color", "10|20|30|255"), ("CmdCost", 1 + uid % 2),
                 ("Attributes", "*Generated*"), ("CustomNames", "1|First %d|Second %d\xa72|Third %d" % (uid, uid, uid))]
        for k, m in enumerate(parts):
            pairs.append(("ModelType%d" % k, "$mdl%d|%d" % (m, 1 + (uid + k) % 4)))
        for k, m in enumerate(parts):
            pairs.append(("FamilyType%d" % k, "%d|%d" % (families[m], 1 + (uid + k) % 4)))
        write(os.path.join(out, "GameData", "Units", "%05d Unit.uni" % uid), keys("// Generated unit type %d." % uid, pairs))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    model_count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    unit_count = int(sys.argv[3]) if len(sys.argv) > 3 else 1500
    rng = random.Random(3000)
    terrains(out)
    abilities(out)
    areas(out)
    merchandises(out)
    families = models(out, model_count, rng)
    units(out, unit_count, families, rng)


if __name__ == "__main__":
    main()
