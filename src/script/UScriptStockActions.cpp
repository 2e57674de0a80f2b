// Actions that add signed amounts to economic values: the stocks and
// productions of the selected region (shared by every faction), the
// resource stocks of one or several factions, the selected faction's
// national pools and its engagement points.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UMerchandise.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <climits>

namespace UScriptStockActions {

// The lenient reading: the fallback for text that is no integer is 0, which as an amount changes
// nothing. ReadStrict is the counterpart that lets the caller refuse such a line.
int32_t StockInt(const std::string& text) { return ZUProcUtils::SafeStrToInt(text, true, 0); }

// The sum kept inside 32 bits.
int32_t SumOf(int32_t value, int32_t amount) {
    // The sum is formed in 64 bits before it is clamped; added in 32 bits it could overflow first.
    // For example, 2147483600 plus 100 gives 2147483647.
    return int32_t(std::clamp<int64_t>(int64_t(value) + amount, INT32_MIN, INT32_MAX));
}

// Reads the first `count` parameters strictly into `values`; false when one
// is no integer.
bool ReadStrict(const std::vector<std::string>& params, size_t count, std::vector<int32_t>& values) {
    // The caller must make sure that params holds at least count entries, because the loop indexes
    // without a test of its own.
    values.assign(count, 0);
    bool all = true;
    for (size_t i = 0; i < count; ++i) {
        // NoValue marks a failed reading, so a parameter that spells this very number is refused
        // too. The loop runs on after a failure and fills the remaining values.
        ZUProcUtils::TryStrToIntDef(params[i], values[i], ZUProcUtils::NoValue);
        all = all && values[i] != ZUProcUtils::NoValue;
    }
    return all;
}

bool IsLand(int32_t uid) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // The UID is confirmed as a region before its land flag is asked for; without definitions no
    // UID counts as land.
    return defs && defs->IsRegion(uid) && defs->IsLandRegion(uid);
}

// One national value of the faction: its texts, floor and accessors.
struct TPool {
    const char* Title;
    const char* Label;
    const char* CountError;
    const char* NoFaction;
    int32_t Floor; // INT32_MIN: none
    // Plain function pointers: the lambdas in the table must not capture anything and get the
    // faction as their argument.
    int32_t (*Get)(TFaction&);
    void (*Set)(TFaction&, int32_t);
};

// The national values of the pool keywords, in the order of TPoolKind.
enum TPoolKind { pkRailPool, pkRiverPool, pkMoneyPool, pkWSUPool, pkConscriptPool, pkPriceInc, pkFacMorale };
// Rows are found by their index, so a new keyword needs its row and its TPoolKind value at the
// same place; otherwise later keywords would change the wrong value. Money has no floor and may
// turn negative, the price index stops at -90, and the other values stop at 0.
const TPool Pools[] = {
    {"ChangeRailPool", "New rail pool is",
     "=> ChangeRailPool, need to have exactly one parameter: Amount of RailPool points given (or substracted)",
     "=> ChangeRailPool command, no faction selected", 0, [](TFaction& f) { return f.GetRail(); },
     [](TFaction& f, int32_t v) { f.SetRail(v); }},
    {"ChangeRiverPool", "New river pool is",
     "=> ChangeRiverPool, need to have exactly one parameter: Amount of Riverpool points given (or substracted)",
     "=> ChangeRiverPool command, no faction selected", 0, [](TFaction& f) { return f.GetTransport(); },
     [](TFaction& f, int32_t v) { f.SetTransport(v); }},
    {"ChangeMoneyPool", "New money reserve is",
     "=> ChangeMoneyPool, need to have exactly one parameter: Amount of Money points given (or substracted) to "
     "the current faction",
     "=> ChangeMoneyPool command, no faction selected", INT32_MIN, [](TFaction& f) { return f.GetMoney(); },
     [](TFaction& f, int32_t v) { f.SetMoney(v); }},
    {"ChangeWSUPool", "New WSU pool is",
     "=> ChangeWSUPool, need to have exactly one parameter: Amount of WSU points given (or substracted) to the "
     "current faction",
     "=> ChangeWSUPool command, no faction selected", 0, [](TFaction& f) { return f.GetWSU(); },
     [](TFaction& f, int32_t v) { f.SetWSU(v); }},
    {"ChangeConscriptPool", "New Conscripts pool is",
     "=> ChangeConscriptPool, need to have exactly one parameter: Amount of Conscripts points given (or "
     "substracted) to the current faction",
     "=> ChangeConscriptPool command, no faction selected", 0, [](TFaction& f) { return f.GetConscripts(); },
     [](TFaction& f, int32_t v) { f.SetConscripts(v); }},
    {"ChangePriceInc", "New Price Increase index is",
     "=> ChangePriceInc, need to have exactly one parameter: Amount of Price Increase points given (or "
     "substracted) to the current faction",
     "=> ChangePriceInc command, no faction selected", -90, [](TFaction& f) { return f.GetInflation(); },
     [](TFaction& f, int32_t v) { f.SetInflation(v); }},
    {"ChangeMorale", "New National Morale is",
     "=> ChangeMorale, need to have exactly one parameter: Amount of National Morale points given (or "
     "substracted) to the current faction",
     "=> ChangeMorale command, no faction selected", 0, [](TFaction& f) { return f.GetMorale(); },
     [](TFaction& f, int32_t v) { f.SetMorale(v); }},
};

// Common body of the pool keywords: reads the value through the row's getter, adds the amount,
// applies the floor and stores the result. A wrong parameter count or a missing faction returns 1
// before anything is changed.
int32_t ChangePool(TScriptEngine& engine, const std::vector<std::string>& params, TPoolKind kind) {
    const TPool& pool = Pools[kind];
    if (params.size() != 1) {
        engine.AddReportLine({pool.CountError});
        return 1;
    }
    if (!engine.SelectedFaction) {
        engine.AddReportLine({pool.NoFaction});
        return 1;
    }
    TFaction& faction = *engine.SelectedFaction;
    // The floor is applied after the sum: a rail pool of 10 changed by -25 ends at 0, a price
    // index of -80 changed by -20 ends at -90, and money of 50 changed by -80 becomes -30.
    pool.Set(faction, std::max(SumOf(pool.Get(faction), StockInt(params[0])), pool.Floor));
    // The value is read again through the getter, so the report shows what the faction now holds
    // rather than the computed sum.
    engine.AddReportLine({pool.Title, faction.GetName(), pool.Label, pool.Get(faction)});
    return 0;
}

} // namespace UScriptStockActions

// Collects the errors of the line before it gives up, so that one run reports all of them; the
// return value is their number. Nothing is changed unless that number is 0.
int32_t TScriptEngine::ChangeSupply(const std::vector<std::string>& params) {
    using namespace UScriptStockActions;
    int32_t errors = 0;
    if (params.size() != 3) {
        AddReportLine({"=> Change Supply command, erroneous number of params, Syntax is: ChangeSupply = GenSupply; "
                       "Ammo; Power"});
        ++errors;
    }
    if (USettings::rulSupply != 2) {
        AddReportLine({"=> Change Supply command, not in advanced supply."});
        ++errors;
    }
    if (!SelectedRegion) {
        AddReportLine({"=> Change Supply command, no region selected"});
        ++errors;
    }
    std::vector<int32_t> amounts;
    // ReadStrict needs three entries, hence the size test. A line with more than three is read
    // too, but it has already been counted as an error.
    if (params.size() >= 3 && !UScriptStockActions::ReadStrict(params, 3, amounts)) {
        AddReportLine({"=> Change Supply command", "One or more amount is not an integer"});
        ++errors;
    }
    if (errors > 0) return errors;
    // SelectedRegion and all three amounts are certain from here on, since a missing one has
    // raised the error count.
    const int32_t uid = SelectedRegion->UID;
    TRegionCmn* common = World() && World()->RegionCmns() ? World()->RegionCmns()->Get(uid) : nullptr;
    // A water region is reported and left alone, but it is no error: the line returns 0.
    if (!UScriptStockActions::IsLand(uid) || !common) {
        AddReportLine({"Change Supply Command ignored:", SelectedRegion->GetName(), "is a non land region"});
        return 0;
    }
    const std::string name = SelectedRegion->GetName();
    // An amount of 0 means no change, so it causes neither a write nor a report. The amounts are
    // signed and no floor is applied here, just the 32-bit limits of SumOf.
    if (amounts[0] != 0) {
        common->SetSupplyStock(SumOf(common->GetSupplyStock(), amounts[0]));
        AddReportLine({"SupplyStock in ", name, "set to", common->GetSupplyStock()});
    }
    if (amounts[1] != 0) {
        common->SetAmmoStock(SumOf(common->GetAmmoStock(), amounts[1]));
        AddReportLine({"AmmoStock in ", name, "set to", common->GetAmmoStock()});
    }
    if (amounts[2] != 0) {
        common->SetPowerStock(SumOf(common->GetPowerStock(), amounts[2]));
        AddReportLine({"PowerStock in ", name, "set to", common->GetPowerStock()});
    }
    return 0;
}

// Unlike ChangeSupply, this stops at the first error and returns 1. The line needs all six
// amounts, with 0 for a production that should stay as it is.
int32_t TScriptEngine::ChangeAssetsProd(const std::vector<std::string>& params) {
    using namespace UScriptStockActions;
    if (params.size() != 6) {
        AddReportLine({"=> Change Assets Production command, erroneous number of params, Syntax is: ChangeAssetsProd "
                       "= Supply; Ammo; Power; Money; WSU; Conscript"});
        return 1;
    }
    if (!SelectedRegion) {
        AddReportLine({"=> Change Assets Production command, no region selected"});
        return 1;
    }
    std::vector<int32_t> amounts;
    if (!UScriptStockActions::ReadStrict(params, 6, amounts)) {
        AddReportLine({"=> Change Assets Production command", "One or more amount is not an integer"});
        return 1;
    }
    const int32_t uid = SelectedRegion->UID;
    TRegionCmns* commons = World() ? World()->RegionCmns() : nullptr;
    TRegionCmn* common = commons ? commons->Get(uid) : nullptr;
    const std::string name = SelectedRegion->GetName();
    // The order of the tests matters: a common record can exist only if commons does, so
    // HasStructures is never called on a null pointer.
    if (!UScriptStockActions::IsLand(uid) || !common || !commons->HasStructures(uid)) {
        AddReportLine({"Change Assets Production Command ignored:", name, "has no structure or is a water region"});
        return 0;
    }
    // Labels, switch cases and script parameters share one order. A change to one of them must be
    // made in all three, or the report names the wrong production.
    const char* const labels[] = {"(External) Supply Generation in ", "(External) Ammo Production in ",
                                  "(External) Power Points in ",      "(External) Money Generation in ",
                                  "(External) War Supply Production in ", "(External) Conscripts Points in "};
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t amount = amounts[size_t(i)];
        if (amount == 0) continue;
        int32_t now = 0;
        // The first three productions are plain fields, so the chained assignment stores the sum
        // and keeps it for the report. The other three go through setters and are read back, so
        // the report shows the stored value.
        switch (i) {
        case 0: now = common->SupplyProd = SumOf(common->SupplyProd, amount); break;
        case 1: now = common->AmmoProd = SumOf(common->AmmoProd, amount); break;
        case 2: now = common->PowerProd = SumOf(common->PowerProd, amount); break;
        case 3: common->SetMoneyProd(SumOf(common->GetMoneyProd(), amount)); now = common->GetMoneyProd(); break;
        case 4: common->SetWSUProd(SumOf(common->GetWSUProd(), amount)); now = common->GetWSUProd(); break;
        default: common->SetConsProd(SumOf(common->GetConsProd(), amount)); now = common->GetConsProd(); break;
        }
        AddReportLine({labels[i], name, "changed to", now});
    }
    return 0;
}

// The parameter count chooses the target: two parameters change the selected faction, exactly
// three change the factions of one kind, and four or more change the factions named by tag.
int32_t TScriptEngine::ChangeResStock(const std::vector<std::string>& params) {
    using namespace UScriptStockActions;
    if (params.size() < 2) {
        AddReportLine({"=> ChangeResStock command, erroneous number of params, Syntax is: ChangeResStock = ResAlias; "
                       "Amount<;FAC1><;FAC2> .."});
        return 1;
    }
    const int32_t resource = ZUProcUtils::SafeStrToInt(params[0], true, -1);
    // An amount that is no integer counts as 0 here; it is not refused as it is in ChangeSupply.
    const int32_t amount = StockInt(params[1]);
    const TMerchandises* mercs = World() ? World()->Merchandises() : nullptr;
    // The resource UID is used as an index and must lie between 0 and Count - 1. A list that was
    // found also proves that the world exists, which the branch for faction kinds relies on.
    if (!mercs || resource < 0 || resource >= mercs->Count()) {
        AddReportLine({"=> ChangeResStock command, invalid resource UID, found:", resource});
        return 1;
    }
    const std::string& mercName = mercs->Get(resource)->Name;
    if (params.size() == 2) {
        if (!SelectedFaction) {
            AddReportLine({"=> ChangeResStock command, no faction selected"});
            return 1;
        }
        SelectedFaction->ChangeResource(resource, amount);
        AddReportLine({"ChangeResStock command (Single Faction), Resource", mercName, "changed to",
                       SelectedFaction->GetResource(resource)});
        return 0;
    }
    // Shared by the kind and tag forms, where several factions may change, so each report line
    // names its faction.
    const auto change = [&](TFaction& faction) {
        faction.ChangeResource(resource, amount);
        AddReportLine({"ChangeResStock command", faction.GetName(), "Resource", mercName, "changed to",
                       faction.GetResource(resource)});
    };
    if (params.size() == 3) {
        // With exactly three parameters the last one is read as a number, so a tag in this place
        // becomes -1 and ends the line with an error.
        const int32_t kind = ZUProcUtils::SafeStrToInt(params[2], true, -1);
        if (kind == -1) {
            AddReportLine({"=> ChangeResStock command, Erroneous faction kind", params[2]});
            return 1;
        }
        TFactions* factions = World()->Factions();
        // A kind that no faction has changes nothing and still returns 0.
        for (int32_t i = 0; factions && i < factions->Count(); ++i)
            if (factions->Get(i)->GetKind() == kind) change(*factions->Get(i));
        return 0;
    }
    // The tags are handled one by one: an unknown one does not stop those behind it, and a tag
    // given twice adds the amount twice.
    for (size_t i = 2; i < params.size(); ++i) {
        if (TFaction* faction = FindFactionByTag(params[i]))
            change(*faction);
        else
            // Reported for the modder, counted as no error.
            AddReportLine({"=> [Warning] ChangeResStock command, Faction not found", params[i]});
    }
    return 0;
}

// ---- National pools --------------------------------------------------------------------------

int32_t TScriptEngine::ChangeRailPool(const std::vector<std::string>& params) {
    // The pool keywords differ just in the row they pass; the checks, the floor and the report
    // come from ChangePool, whose return value is handed on.
    return UScriptStockActions::ChangePool(*this, params, UScriptStockActions::pkRailPool);
}

int32_t TScriptEngine::ChangeRiverPool(const std::vector<std::string>& params) {
    return UScriptStockActions::ChangePool(*this, params, UScriptStockActions::pkRiverPool);
}

int32_t TScriptEngine::ChangeMoneyPool(const std::vector<std::string>& params) {
    return UScriptStockActions::ChangePool(*this, params, UScriptStockActions::pkMoneyPool);
}

int32_t TScriptEngine::ChangeWSUPool(const std::vector<std::string>& params) {
    return UScriptStockActions::ChangePool(*this, params, UScriptStockActions::pkWSUPool);
}

int32_t TScriptEngine::ChangeConscriptPool(const std::vector<std::string>& params) {
    return UScriptStockActions::ChangePool(*this, params, UScriptStockActions::pkConscriptPool);
}

// The value changed is the faction's inflation, the same one that EvalInflation tests.
int32_t TScriptEngine::ChangePriceInc(const std::vector<std::string>& params) {
    return UScriptStockActions::ChangePool(*this, params, UScriptStockActions::pkPriceInc);
}

// The reports of this keyword use the title ChangeMorale, which comes from its table row.
int32_t TScriptEngine::ChangeFacMorale(const std::vector<std::string>& params) {
    return UScriptStockActions::ChangePool(*this, params, UScriptStockActions::pkFacMorale);
}

// Gathers its errors like ChangeSupply and returns their number. A game rule that is switched off
// counts as an error too, although the message speaks of an ignored command.
int32_t TScriptEngine::ChgFacEngagementPts(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (USettings::rulEngagementPts == 0) {
        AddReportLine({"=> ChgFacEngagementPts command, game rule not activated, command ignored"});
        ++errors;
    }
    if (params.size() != 1 && params.size() != 2) {
        AddReportLine({"=> ChgFacEngagementPts: Wrong number of Parameters. Syntax: ChgFacEngagementPts = Value or "
                       "ChgFacEngagementPts = esvIntVar; Modifier in per cent"});
        ++errors;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> ChgFacEngagementPts command, no faction selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    // One parameter is the signed change itself. Two parameters give an exposed variable and a
    // percentage of it: a variable of 40 with 25 yields 10.
    int32_t change = 0;
    if (params.size() == 1) {
        change = UScriptStockActions::StockInt(params[0]);
    } else {
        // The name is checked before the variable is read, so an unknown one ends the line with 1
        // and leaves the points alone.
        if (!IsExposedVar(params[0])) {
            AddReportLine({"=> ChgFacEngagementPts: Parameter not recognized as an exposed var", params[0]});
            return 1;
        }
        // Computed in floating point, so the fraction reaches RandomRound: 30 with 25 per cent
        // arrives as 7.5, where integer division would already have made it 7.
        change = UGlobProc::RandomRound(double(GetExposedVar(params[0])) *
                                        UScriptStockActions::StockInt(params[1]) / 100.0);
    }
    TFaction& faction = *SelectedFaction;
    // The points never fall below zero through this line: 5 points with a change of -8 are set to
    // 0.
    faction.SetEP(std::max(0, UScriptStockActions::SumOf(faction.GetEP(), change)));
    AddReportLine({"ChgFacEngagementPts", faction.GetName(), "New Nb. of Engagement Points are", faction.GetEP()});
    return 0;
}
