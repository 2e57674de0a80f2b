// Economy keywords: the selected faction's standing trade orders of a
// merchandise in a trade area (ChangeSellTransaction, ChangeBuyTransaction)
// and two per-merchandise values of a faction, its intrinsic production
// coefficient and its resource discovery percentage (ChangeIntrProd,
// ChangeResDiscovery).
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UMerchandise.h"
#include "factions/UEcoResources.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <string>

namespace {

// The merchandise of the index; nothing outside the world's merchandises.
const TMerchandise* TrdMerc(const TGameSim* world, int32_t merc) {
    // Null stands for a missing world, a missing list and an index outside 0 to Count() - 1, so
    // callers test one result for all three.
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    return mercs && merc >= 0 && merc < mercs->Count() ? mercs->Get(merc) : nullptr;
}

// One algorithm for both transaction keywords: sell offers or buy requests.
int32_t TrdChangeTransaction(TScriptEngine& engine, const std::vector<std::string>& params, bool sell) {
    const std::string keyword = sell ? "ChangeSellTransaction" : "ChangeBuyTransaction";
    const std::string head = "=> " + keyword + " command";
    // Errors add up instead of ending the line at the first one, so a script writer sees several
    // problems in one run.
    int32_t errors = 0;
    if (params.size() != 4) {
        engine.AddReportLine({head + ", erroneous number of params (need 4), Syntax is: " + keyword +
                                  " = <AreaUID>; <ResourceUID>; <Amount>; <Price_Or-1>",
                              int32_t(params.size())});
        ++errors;
    }
    if (!engine.SelectedFaction) {
        engine.AddReportLine({head + ", no faction selected"});
        ++errors;
    }
    // The four reads below need four parameters. With fewer, the count error is already in the
    // sum; with more, the area and resource are still checked and the line is refused further
    // down.
    if (params.size() < 4) return errors;
    // The fallback of -1 for a text that is not a number is below every valid index, so a bad
    // alias fails the range checks that follow. The price also falls back to -1, the value the
    // syntax allows in place of a price.
    const int32_t areaUID = ZUProcUtils::SafeStrToInt(params[0], true, -1);
    const int32_t merc = ZUProcUtils::SafeStrToInt(params[1], true, -1);
    const int32_t amount = ZUProcUtils::SafeStrToInt(params[2], true, -999999);
    const int32_t price = ZUProcUtils::SafeStrToInt(params[3], true, -1);
    const TAreas* areas = UArea::Areas;
    if (!areas || areaUID < 0 || areaUID >= areas->Count()) {
        engine.AddReportLine({head, "Area alias is not an integer (erroneous alias) or is not a valid area."});
        ++errors;
    }
    const TMerchandise* mercDef = TrdMerc(engine.World(), merc);
    if (!mercDef) {
        engine.AddReportLine({head, "Resource alias is not an integer (erroneous alias) or is not a valid resource."});
        ++errors;
    }
    // Past this point the faction, the area list and the merchandise are all known to be present,
    // so they are used without further tests.
    if (errors > 0) return errors;
    TFaction& faction = *engine.SelectedFaction;
    if (sell)
        faction.ChangeResourceSold(areaUID, merc, amount, price, false);
    else
        faction.ChangeResourceBought(areaUID, merc, amount, price, true);
    // Looked up after the change, so the report describes the order as it now stands: its quantity
    // and effective price, or, when no entry is found, that the trade has ended.
    const TEcoResourceInfos* entry = sell ? faction.FindSellOffer(areaUID, merc) : faction.FindBuyRequest(areaUID, merc);
    const std::string& areaName = areas->Get(areaUID)->Name;
    if (entry)
        engine.AddReportLine({keyword, "This resource:", mercDef->Name, sell ? "is sold by" : "is bought by",
                              faction.GetName(), "in", areaUID, areaName, "with this amount:", entry->Quantity,
                              "and Price:", entry->GetEffectivePrice()});
    else
        engine.AddReportLine({keyword, "This resource:", mercDef->Name,
                              sell ? "is not sold anymore by" : "is not bought anymore by", faction.GetName(), "in",
                              areaUID, areaName});
    return 0;
}

// One algorithm for both coefficient keywords: the intrinsic production
// coefficient or the resource discovery percentage.
int32_t TrdChangeCoefficient(TScriptEngine& engine, const std::vector<std::string>& params, bool production) {
    const std::string keyword = production ? "ChangeIntrProd" : "ChangeResDiscovery";
    const std::string head = "=> " + keyword + " command";
    int32_t errors = 0;
    if (USettings::rulEconomyMode < 2) {
        engine.AddReportLine({head + ", Rule Advanced Economy is not active. Command ignored."});
        ++errors;
    }
    // The selected faction matters only when the line names none. With three or more parameters
    // the factions come from the tags and the selection may be empty.
    if (!engine.SelectedFaction && params.size() <= 2) {
        engine.AddReportLine({head + ", no faction selected."});
        ++errors;
    }
    if (params.size() < 2) {
        engine.AddReportLine({head + ", erroneous number of params, Syntax is: " + keyword +
                              (production ? " = ResAlias; Coeff<;FAC1><;FAC2> .." : " = ResAlias; Perc<;FAC1><;FAC2> ..")});
        // The merchandise and value cannot be read, so the checks end here with the count error
        // added. A single parameter, no faction and an economy mode below 2 return 2 + 1 = 3.
        return errors + 1;
    }
    const int32_t merc = ZUProcUtils::SafeStrToInt(params[0], true, -1);
    // A text that is not a number gives a change of 0 and is not refused, unlike a bad
    // merchandise, which becomes -1 and fails in TrdMerc.
    const int32_t change = ZUProcUtils::SafeStrToInt(params[1], true, 0);
    const TMerchandise* mercDef = TrdMerc(engine.World(), merc);
    if (!mercDef) {
        engine.AddReportLine({head + ", invalid resource UID, found:", merc});
        ++errors;
    }
    if (errors > 0) return errors;
    const char* words = production ? " coefficient changed to " : " % changed to ";
    // The value after the change.
    const auto apply = [&](TFaction& faction) {
        if (production) {
            faction.ChangeIntrinsicProdCoeff(merc, change);
            return faction.GetIntrinsicProdCoeff(merc);
        }
        faction.ChangeResDiscoveryPerc(merc, change);
        return faction.GetResDiscoveryPerc(merc);
    };
    // Exactly two parameters remain possible here without tags, and the earlier check has made
    // sure that a faction is selected.
    if (params.size() == 2) {
        const int32_t value = apply(*engine.SelectedFaction);
        engine.AddReportLine({keyword + " command (Single Faction), Resource", mercDef->Name, words, value});
        return 0;
    }
    // Tags start at index 2, so a line of four parameters addresses two factions. The selected
    // faction is changed only if its tag is listed, and a tag listed twice applies the change
    // twice.
    for (size_t i = 2; i < params.size(); ++i) {
        TFaction* faction = engine.FindFactionByTag(params[i]);
        if (!faction) {
            // An unknown tag is a warning only: the remaining factions are still changed and the
            // line returns 0.
            engine.AddReportLine({"=> [Warning] " + keyword + " command, Faction not found", params[i]});
            continue;
        }
        const int32_t value = apply(*faction);
        engine.AddReportLine({keyword + " command", faction->GetName(), "Resource", mercDef->Name, words, value});
    }
    return 0;
}

} // namespace

// True picks the sell side throughout: ChangeResourceSold for the change and FindSellOffer for the
// report.
int32_t TScriptEngine::ChangeSellTransaction(const std::vector<std::string>& params) {
    return TrdChangeTransaction(*this, params, true);
}

int32_t TScriptEngine::ChangeBuyTransaction(const std::vector<std::string>& params) {
    return TrdChangeTransaction(*this, params, false);
}

// True selects the production coefficient; ChangeResDiscovery passes false and so shares the
// economy mode check and the faction tags.
int32_t TScriptEngine::ChangeIntrProd(const std::vector<std::string>& params) {
    return TrdChangeCoefficient(*this, params, true);
}

int32_t TScriptEngine::ChangeResDiscovery(const std::vector<std::string>& params) {
    return TrdChangeCoefficient(*this, params, false);
}
