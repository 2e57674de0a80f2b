// The keyword table of the script language and its dispatcher: which
// keyword acts in which state of the event being run (five gates), the
// synonyms that share a handler, and the handlers built so far. A table
// keyword without a handler is accepted and runs nothing.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"

#include <unordered_map>

namespace UScriptKeywordTable {

using THandler = int32_t (TScriptEngine::*)(const std::vector<std::string>&);

// List 1: keywords that act on every line, inside or outside an event.
const char* const GateAlways[] = {
    "ScenName", "ScenDispName", "StartEvent", "EndEvent", "SelectFaction", "CountCtrlAreas", "CountVP",
    "PickUnit", "MsgNeedRegion", "SubUnitCount", "RegActivate", "RegDeActivate", "RegInit", "RegSum", "RegRem",
    "RegSumNum", "RegEval", "RegEvalNum",
};
// List 3: conditions and selections of the Conditions block.
const char* const GateConditions[] = {
    "FacModifierExists", "EvalFacAttribute", "EvalIsAtWarWith", "EvalIsAtPeaceWith", "FixedDate", "MinDate",
    "MaxDate", "Probability", "TurnIndex", "EvalBlockade", "EvalMorale", "EvalVP", "EvalConscript",
    "EvalSubUnitCount", "EvalMoney", "EvalWSU", "EvalForeignEntry", "EvalEngagementPts", "EvalBattles",
    "EvalResource", "EvalTechKnown", "EvalLoyalty", "EvalControl", "EvalTransportLvl", "EvalRgnWeather",
    "EvalMilitancy", "EvalContentment", "EvalEducation", "EvalRgnOwned", "NotEnemy", "EvalRgnVP", "EvalRgnObj",
    "EvalRgnStruc", "EvalBesieged", "EvalBlockaded", "CountUnits", "CountUnitDef", "EvalUnqUnit", "EvalEvent",
    "CheckAILevel", "CheckIsPlayer", "EvalFactionSel", "EvalGroupSel", "EvalUnitSel", "EvalSubUnitSel",
    "EvalRegionSel", "ActorEnabled", "ActorDisabled", "ActorUnderUse", "CheckOption", "CanPayOption",
    "EvalRgnDecisionDef", "EvalRgnDecisionAct", "IsRgnDecisionActValid", "EvalColStatusArea", "EvalColStatus",
    "EvalSOI", "EvalColPen", "EvalFacRelationships", "CheckPowerRatio", "EvalAreaPowerRatio", "EvalNatThreats",
    "IsObsoleteModelGen", "IsObsoleteStrucGen", "EvalRuler", "EvalHasCapital", "EvalInflation",
    "EvalRgnOwnerKind", "EvalPrisoners", "EvalStrucProduction", "EvalStrucCount", "SelectRegion",
    "SelectRegInArea", "SelRegFromArea", "AddToRegList", "AddToRegListFromAreas", "PickFromRegList",
    "SelectGroup", "SelMostNumGroup", "SelectUnit", "SelUnqUnit", "SelectUnqUnit", "SelUnqSubUnit",
    "SelUnitsInArea", "SelectSubUnits", "SelectSubUnit", "EvalReplacement",
};
// List 5: keywords of the Actions block.
const char* const GateActions[] = {
    "Apply", "SetPromFlag", "SetCapitals", "SetCapital", "ChangeForeignEntry", "SetColStatusArea",
    "ChgFacRelationships", "SetFacRelationships", "AddHarborNoBlock", "AddHarborBlockaded", "AI.SetPoolRatio",
    "SetAIPoolRatios", "SetUnitPoolInfos", "ChgUnitPoolInfos", "AI.SetAggro", "AI.ChgAggro", "AI.SetTheaPrev",
    "AI.ChgTheaPrev", "AI.SetParams", "AI.SetDiploRelBias", "AI.ChgDiploRelBias", "AI.SetDiploItemBias",
    "AI.ChgLocalInterest", "AI.SetLocalInterest", "AI.ChgAreaLocalInterest", "AI.SetAreaLocalInterest",
    "AI.SetLandBuild", "AI.SetNavBuild", "SetFacMaxEntrench", "AddXpToGroup", "AddXpToUnit", "ChgGroupHealth",
    "ChgUnitHealth", "SetBuildFlag", "ChgGroupCoh", "ChgUnitCoh", "AltercuSubUnit", "AltercuSubUnits",
    "SetLeaderActivity", "SetCombiUnits", "SetFormedCmdMax", "SetSupplyMod", "CreateCrisis", "AddFacModifiers",
    "RemFacModifiers", "EnableDiploItem", "MakeTechKnown", "AddRulerToFac", "ChangeLeadersPool",
    "AddProvLeaders", "RemProvLeaders", "SetAllFacTaxes", "SetTaxes", "AddDynGraphic", "RemDynGraphic",
    "ChgFacDisplayTag", "ChgGameRules", "AddDiploItem", "RemDiploItem", "SettleWhitePeace", "ChgPrisoners",
    "ChangeRgnOwner", "AbsorbFaction", "ChgSOIVals", "SetSOIVals", "SetAdvRevolt", "SetAdvRevoltFP",
    "SetAdvRevoltLoc", "ChgRgnDecisionFP", "AddRgnDecisionAct", "RemRgnDecisionAct", "AddRgnDecisionExcl",
    "RemRgnDecisionExcl", "TriggerTribalRevolt", "SetFacDisplayNames", "SetFacDisplayFrcNames",
    "SetFacDisplayColors", "Mobilize", "Demobilize", "SetPillage", "SetNextElection",
    "SetRulerItemActiveState", "SetFAOverride", "RemFAOverride", "AddMapAlea", "RemMapAlea",
    "AI.AddLeaderAgent", "RegActivate", "RegDeActivate", "RegInit", "RegSum", "RegSumNum", "RegEval",
    "RegEvalNum", "Posture", "MapOffSets", "MapBounds", "ScenTurns", "ScenStart", "ScenEnd", "ChgScenEnd",
    "TurnsPerYear", "GenMsg", "GenTextMsg", "GenMCEvent", "PopUpText", "PopUpAdvText", "EvalStrucProduction",
    "EvalStrucCount", "SelectRegion", "SelectRegInArea", "SelRegFromArea", "PickFromRegList", "AddToRegList",
    "AddToRegListFromAreas", "CreateGroup", "CreateUnit", "CustomUnit", "CreateSubUnit", "CreateStruc",
    "CreatePop", "SetName", "ShortName", "FlavorName", "SUFlavorName", "Text", "SetKind", "SetCommit",
    "GMEParam", "SetType", "SetHealth", "SetCohesion", "SetLevel", "NumCreate", "SetEntrench", "Entranch",
    "InCS", "FixType", "SelectGroup", "SelMostNumGroup", "SelectUnit", "SelUnqUnit", "SelectUnqUnit",
    "SelUnqSubUnit", "SelUnitsInArea", "SelectSubUnit", "SelectSubUnits", "RemoveCuUnit", "RemoveCuSubUnit",
    "RemoveUnqUnit", "RemUnqUnit", "RemoveSubUnits", "CreateFaction", "UpgradeUnit", "AutoRaiseOn", "MoveUnit",
    "OnAttack", "AddSubFacRgn", "RemSubFacRgn", "AddLoyFacCoeff", "ChangeLoyaltyFac", "ChangeLoyalty",
    "ChangeSupply", "ChangeAssetsProd", "ChangeResStock", "ChangeRailPool", "ChangeRiverPool",
    "ChangeConscriptPool", "ChangeWSUPool", "ChangeMoneyPool", "ChangeFacMorale", "ChgFacEngagementPts",
    "ChangePriceInc", "ChangeUnitPool", "ChangeUnitType", "ChangeUnitTypeByGen", "ObsoleteModelGen",
    "ObsoleteStrucGen", "PopMilitancyPerc", "ChgPopMilitancy", "ChgPopMilitancyEx", "PopContentPerc",
    "ChgPopContent", "ChgPopContentmentEx", "ChgPopContentEx", "ChgPopDataByEthnic", "ChgPopDataByReligion",
    "PopEducationPerc", "ChgPopEducation", "ChgPopEducationEx", "SetPopTotalRaw", "ConvertSocClass",
    "SetAristosPercRaw", "ChgPopAristos", "SetUpperPercRaw", "ChgPopUpper", "SetMiddlePercRaw", "ChgPopMiddle",
    "SetWorkersPercRaw", "ChgPopWorkers", "SetPeasantsPercRaw", "ChgPopPeasants", "SetServilesPercRaw",
    "ChgPopServiles", "ChgPopulation", "SetLoyalty", "LoyaltyFac", "Insurgent", "LoyaltyEth", "SetControl",
    "ColonialPen", "SetColonialPen", "ChgColonialPen", "ColStatus", "SetColStatus", "CivLevel", "RegionStyle",
    "CityStyle", "SetFacStyle", "Transport", "SetTransport", "VP", "BlockState", "Development",
    "PlannedCityName", "SetWinLevel", "ChangeVPCount", "ChgVPCount", "RulSuddenDeath", "RulPettyWar",
    "SetFacPassive", "SetFacUnselect", "IsTutorial", "LoyaltyRule", "Objectives", "SetObjectives",
    "ChgObjective", "WinParams", "WinParamsVP", "LoseParams", "LooseParams", "LoseParamsVP", "LooseParamsVP",
    "ScenVictoryCond", "ScenText", "Side1", "Side2", "ScenBackGround1", "ScenBackGround2", "ScenDuration",
    "ScenFavored", "ChgEvtOccurs", "SetEvtOccurs", "ChgGroupFixing", "SetFixing", "ChangeFixing",
    "ChangeActorPool", "SetActorPool", "ChgOption", "ChangeOption", "PayOption", "ChangeIntrProd",
    "ChangeResDiscovery", "ChangeSellTransaction", "ChangeBuyTransaction", "SetFactionAttribute",
    "SetTechDiscovery", "AddNationalRegions", "RemNationalRegions", "AddClaimedRegions", "RemClaimedRegions",
    "AddDeJureRegions", "SetDeJure", "RemDeJureRegions", "ChgPopReligions", "ChgPopEthnics", "ChgResSites",
    "DiscoverResSites", "Alliance", "Remplacement", "Replacement", "ChgAutoRaise", "AutoRaise", "SetAutoRaise",
    "AddGarrison", "ClearGarrisons", "ChgOneTurnMod", "SetUnknownRegions", "SetKnownRegions",
    "SetRegionsAllKnown", "SetAllRegionsToDefaultOwner", "SetLegitOwner", "ChangeStrucPool", "ChangeStrucType",
    "ChangeStrucLevel", "RemoveStructure", "SetStructureCustomNames", "ChangeFortBreach", "SetTrsAssetsInfos",
    "SetRevoltersInfos", "SetUprisingInfos", "SetScorchEarthInfos", "SetNavalPool", "SetBlockades",
    "SetMoraleLevels", "ChgMoraleLevels",
};
// Accepted and never acted on.
const char* const IgnoredKeywords[] = {
    "GenName", "ObjectUID", "DescEvent", "ChgDevelopment", "EvalDIAttribute", "AddDIToAllFac", "EvalDiploItem",
};
// A synonym and the keyword whose handler it shares.
const char* const KeywordSynonyms[][2] = {
    {"SelRegFromArea", "SelectRegInArea"},
    {"SelectUnqUnit", "SelUnqUnit"},
    {"SelectSubUnit", "SelectSubUnits"},
    {"RemUnqUnit", "RemoveUnqUnit"},
    {"ShortName", "SetName"},
    {"Text", "SetName"},
    {"SetCapital", "SetCapitals"},
    {"LoyaltyFac", "SetLoyalty"},
    {"Insurgent", "SetLoyalty"},
    {"Replacement", "Remplacement"},
    {"AutoRaise", "ChgAutoRaise"},
    {"CityStyle", "RegionStyle"},
    {"SetTransport", "Transport"},
    {"SetColonialPen", "ColonialPen"},
    {"SetColStatus", "ColStatus"},
    {"ChgPopContentEx", "ChgPopContentmentEx"},
    {"Entranch", "SetEntrench"},
    {"ChangeFixing", "SetFixing"},
    {"ChgVPCount", "ChangeVPCount"},
    {"SetObjectives", "Objectives"},
    {"LooseParams", "LoseParams"},
    {"LooseParamsVP", "LoseParamsVP"},
    {"SetActorPool", "ChangeActorPool"},
    {"SetAIPoolRatios", "AI.SetPoolRatio"},
    {"AltercuSubUnits", "AltercuSubUnit"},
    {"ChangeOption", "ChgOption"},
    {"SetDeJure", "AddDeJureRegions"},
};

// The keywords acting through their own gate: ResetSelUnit and Conditions in
// an event, Actions at the start of the actions.
enum TSpecialGate : uint8_t { sgNone, sgInEvent, sgStartActions };

// A row by itself does not make a keyword usable. The table takes its names from the gate lists,
// the three special keywords and IgnoredKeywords, and then looks for rows with the same name, so a
// row whose name is in none of those is never reached. Adding a keyword therefore takes two steps:
// its name in the list of the block where it may act, and its row here. A name in several lists,
// such as SelectRegion, still needs one row.
struct THandlerRow {
    // The comparison is made in upper case, so the row AddXpToGroup also serves a line that spells
    // it AddXPToGroup.
    const char* Name;
    // A pointer to a member of TScriptEngine, called on the engine that runs the line. The
    // handlers thus share one form: they take the split values and return a number that
    // ExecuteCommand passes on as the line's error count.
    THandler Handler;
};

// The handlers built; every other keyword of the table runs nothing.
const THandlerRow KeywordHandlers[] = {
    {"StartEvent", &TScriptEngine::StartEvent},
    {"EndEvent", &TScriptEngine::EndEvent},
    {"Conditions", &TScriptEngine::Conditions},
    {"Actions", &TScriptEngine::Actions},
    {"ResetSelUnit", &TScriptEngine::ResetSelUnit},
    // Selection and the object builder
    {"SelectFaction", &TScriptEngine::SelectFaction},
    {"SelectRegion", &TScriptEngine::SelectRegion},
    {"SelectRegInArea", &TScriptEngine::SelectRegInArea},
    {"AddToRegList", &TScriptEngine::AddToRegList},
    {"AddToRegListFromAreas", &TScriptEngine::AddToRegListFromAreas},
    {"PickFromRegList", &TScriptEngine::PickFromRegList},
    {"SelectGroup", &TScriptEngine::SelectGroup},
    {"SelectUnit", &TScriptEngine::SelectUnit},
    {"SelUnitsInArea", &TScriptEngine::SelUnitsInArea},
    {"SelMostNumGroup", &TScriptEngine::SelMostNumGroup},
    {"SelUnqUnit", &TScriptEngine::SelUnqUnit},
    {"SelUnqSubUnit", &TScriptEngine::SelUnqSubUnit},
    {"SelectSubUnits", &TScriptEngine::SelectSubUnits},
    {"RemoveCuUnit", &TScriptEngine::RemoveCuUnit},
    {"RemoveUnqUnit", &TScriptEngine::RemoveUnqUnit},
    {"RemoveCuSubUnit", &TScriptEngine::RemoveCuSubUnit},
    {"RemoveSubUnits", &TScriptEngine::RemoveSubUnits},
    {"CreateGroup", &TScriptEngine::CreateGroup},
    {"CreateUnit", &TScriptEngine::CreateUnit},
    {"CustomUnit", &TScriptEngine::CustomUnit},
    {"CreateSubUnit", &TScriptEngine::CreateSubUnit},
    {"CreateStruc", &TScriptEngine::CreateStruc},
    {"CreatePop", &TScriptEngine::CreatePop},
    {"SetKind", &TScriptEngine::SetKind},
    {"SetCommit", &TScriptEngine::SetCommit},
    {"GMEParam", &TScriptEngine::GMEParam},
    {"SetName", &TScriptEngine::SetName},
    {"FlavorName", &TScriptEngine::FlavorName},
    {"SUFlavorName", &TScriptEngine::SUFlavorName},
    {"SetType", &TScriptEngine::SetType},
    {"SetHealth", &TScriptEngine::SetHealth},
    {"SetCohesion", &TScriptEngine::SetCohesion},
    {"SetLevel", &TScriptEngine::SetLevel},
    {"NumCreate", &TScriptEngine::NumCreate},
    {"SetEntrench", &TScriptEngine::SetEntrench},
    {"InCS", &TScriptEngine::InCS},
    {"FixType", &TScriptEngine::FixType},
    {"Apply", &TScriptEngine::Apply},
    {"RegActivate", &TScriptEngine::RegActivate},
    {"RegDeActivate", &TScriptEngine::RegDeActivate},
    {"RegInit", &TScriptEngine::RegInit},
    {"RegSum", &TScriptEngine::RegSum},
    {"RegRem", &TScriptEngine::RegRem},
    {"RegSumNum", &TScriptEngine::RegSumNum},
    {"RegEval", &TScriptEngine::RegEval},
    {"RegEvalNum", &TScriptEngine::RegEvalNum},
    // Scenario settings, messages, victory and rule actions, event occurrences
    {"ScenName", &TScriptEngine::ScenName},
    {"ScenDispName", &TScriptEngine::ScenDispName},
    {"ScenTurns", &TScriptEngine::ScenTurns},
    {"ScenStart", &TScriptEngine::ScenStart},
    {"ScenEnd", &TScriptEngine::ScenEnd},
    {"ChgScenEnd", &TScriptEngine::ChgScenEnd},
    {"TurnsPerYear", &TScriptEngine::TurnsPerYear},
    {"MapOffSets", &TScriptEngine::MapOffSets},
    {"MapBounds", &TScriptEngine::MapBounds},
    {"Posture", &TScriptEngine::Posture},
    {"GenMsg", &TScriptEngine::GenMsg},
    {"GenTextMsg", &TScriptEngine::GenTextMsg},
    {"GenMCEvent", &TScriptEngine::GenMCEvent},
    {"PopUpText", &TScriptEngine::PopUpText},
    {"PopUpAdvText", &TScriptEngine::PopUpAdvText},
    {"MsgNeedRegion", &TScriptEngine::MsgNeedRegion},
    {"SetWinLevel", &TScriptEngine::SetWinLevel},
    {"ChangeVPCount", &TScriptEngine::ChangeVPCount},
    {"RulSuddenDeath", &TScriptEngine::RulSuddenDeath},
    {"RulPettyWar", &TScriptEngine::RulPettyWar},
    {"SetFacPassive", &TScriptEngine::SetFacPassive},
    {"SetFacUnselect", &TScriptEngine::SetFacUnselect},
    {"IsTutorial", &TScriptEngine::IsTutorial},
    {"LoyaltyRule", &TScriptEngine::LoyaltyRule},
    {"Objectives", &TScriptEngine::Objectives},
    {"ChgObjective", &TScriptEngine::ChgObjective},
    {"WinParams", &TScriptEngine::WinParams},
    {"WinParamsVP", &TScriptEngine::WinParamsVP},
    {"LoseParams", &TScriptEngine::LoseParams},
    {"LoseParamsVP", &TScriptEngine::LoseParamsVP},
    {"ChgEvtOccurs", &TScriptEngine::ChgEvtOccurs},
    {"SetEvtOccurs", &TScriptEngine::SetEvtOccurs},
    // Conditions on dates, chance, faction values and regions
    {"FixedDate", &TScriptEngine::FixedDate},
    {"MinDate", &TScriptEngine::MinDate},
    {"MaxDate", &TScriptEngine::MaxDate},
    {"TurnIndex", &TScriptEngine::TurnIndex},
    {"Probability", &TScriptEngine::Probability},
    {"EvalMorale", &TScriptEngine::EvalMorale},
    {"EvalMoney", &TScriptEngine::EvalMoney},
    {"EvalVP", &TScriptEngine::EvalVP},
    {"EvalConscript", &TScriptEngine::EvalConscript},
    {"EvalWSU", &TScriptEngine::EvalWSU},
    {"EvalEngagementPts", &TScriptEngine::EvalEngagementPts},
    {"EvalResource", &TScriptEngine::EvalResource},
    {"EvalTechKnown", &TScriptEngine::EvalTechKnown},
    {"EvalForeignEntry", &TScriptEngine::EvalForeignEntry},
    {"EvalBlockade", &TScriptEngine::EvalBlockade},
    {"EvalSubUnitCount", &TScriptEngine::EvalSubUnitCount},
    {"EvalBattles", &TScriptEngine::EvalBattles},
    {"EvalLoyalty", &TScriptEngine::EvalLoyalty},
    {"EvalControl", &TScriptEngine::EvalControl},
    {"EvalTransportLvl", &TScriptEngine::EvalTransportLvl},
    {"EvalMilitancy", &TScriptEngine::EvalMilitancy},
    {"EvalContentment", &TScriptEngine::EvalContentment},
    {"EvalEducation", &TScriptEngine::EvalEducation},
    {"EvalRgnWeather", &TScriptEngine::EvalRgnWeather},
    {"EvalRgnOwned", &TScriptEngine::EvalRgnOwned},
    {"NotEnemy", &TScriptEngine::NotEnemy},
    {"EvalRgnVP", &TScriptEngine::EvalRgnVP},
    {"EvalRgnObj", &TScriptEngine::EvalRgnObj},
    {"EvalBesieged", &TScriptEngine::EvalBesieged},
    {"EvalBlockaded", &TScriptEngine::EvalBlockaded},
    {"EvalRgnStruc", &TScriptEngine::EvalRgnStruc},
    // Conditions on units, events, the selection, game actors and structures
    {"CountUnits", &TScriptEngine::CountUnits},
    {"CountUnitDef", &TScriptEngine::CountUnitDef},
    {"EvalUnqUnit", &TScriptEngine::EvalUnqUnit},
    {"PickUnit", &TScriptEngine::PickUnit},
    {"EvalEvent", &TScriptEngine::EvalEvent},
    {"CountCtrlAreas", &TScriptEngine::CountCtrlAreas},
    {"CountVP", &TScriptEngine::CountVP},
    {"EvalRegionSel", &TScriptEngine::EvalRegionSel},
    {"EvalFactionSel", &TScriptEngine::EvalFactionSel},
    {"EvalGroupSel", &TScriptEngine::EvalGroupSel},
    {"EvalUnitSel", &TScriptEngine::EvalUnitSel},
    {"EvalSubUnitSel", &TScriptEngine::EvalSubUnitSel},
    {"CheckAILevel", &TScriptEngine::CheckAILevel},
    {"CheckIsPlayer", &TScriptEngine::CheckIsPlayer},
    {"ActorEnabled", &TScriptEngine::ActorEnabled},
    {"ActorDisabled", &TScriptEngine::ActorDisabled},
    {"ActorUnderUse", &TScriptEngine::ActorUnderUse},
    {"CheckOption", &TScriptEngine::CheckOption},
    {"CanPayOption", &TScriptEngine::CanPayOption},
    {"EvalStrucProduction", &TScriptEngine::EvalStrucProduction},
    {"EvalStrucCount", &TScriptEngine::EvalStrucCount},
    // Conditions on decisions, colonies, power and faction state
    {"EvalRgnDecisionDef", &TScriptEngine::EvalRgnDecisionDef},
    {"EvalRgnDecisionAct", &TScriptEngine::EvalRgnDecisionAct},
    {"IsRgnDecisionActValid", &TScriptEngine::IsRgnDecisionActValid},
    {"EvalColStatus", &TScriptEngine::EvalColStatus},
    {"EvalColStatusArea", &TScriptEngine::EvalColStatusArea},
    {"EvalSOI", &TScriptEngine::EvalSOI},
    {"EvalColPen", &TScriptEngine::EvalColPen},
    {"EvalFacRelationships", &TScriptEngine::EvalFacRelationships},
    {"CheckPowerRatio", &TScriptEngine::CheckPowerRatio},
    {"EvalAreaPowerRatio", &TScriptEngine::EvalAreaPowerRatio},
    {"EvalNatThreats", &TScriptEngine::EvalNatThreats},
    {"IsObsoleteModelGen", &TScriptEngine::IsObsoleteModelGen},
    {"IsObsoleteStrucGen", &TScriptEngine::IsObsoleteStrucGen},
    {"EvalRuler", &TScriptEngine::EvalRuler},
    {"EvalPrisoners", &TScriptEngine::EvalPrisoners},
    {"EvalInflation", &TScriptEngine::EvalInflation},
    {"EvalHasCapital", &TScriptEngine::EvalHasCapital},
    {"EvalRgnOwnerKind", &TScriptEngine::EvalRgnOwnerKind},
    // Game actors, trade, attributes and research, national regions, knowledge, structures
    {"ChgOption", &TScriptEngine::ChgOption},
    {"ChangeActorPool", &TScriptEngine::ChangeActorPool},
    {"PayOption", &TScriptEngine::PayOption},
    {"ChangeSellTransaction", &TScriptEngine::ChangeSellTransaction},
    {"ChangeBuyTransaction", &TScriptEngine::ChangeBuyTransaction},
    {"ChangeIntrProd", &TScriptEngine::ChangeIntrProd},
    {"ChangeResDiscovery", &TScriptEngine::ChangeResDiscovery},
    {"SetFactionAttribute", &TScriptEngine::SetFactionAttribute},
    {"SetTechDiscovery", &TScriptEngine::SetTechDiscovery},
    {"AddNationalRegions", &TScriptEngine::AddNationalRegions},
    {"RemNationalRegions", &TScriptEngine::RemNationalRegions},
    {"AddClaimedRegions", &TScriptEngine::AddClaimedRegions},
    {"RemClaimedRegions", &TScriptEngine::RemClaimedRegions},
    {"AddDeJureRegions", &TScriptEngine::AddDeJureRegions},
    {"RemDeJureRegions", &TScriptEngine::RemDeJureRegions},
    {"SetUnknownRegions", &TScriptEngine::SetUnknownRegions},
    {"SetKnownRegions", &TScriptEngine::SetKnownRegions},
    {"SetRegionsAllKnown", &TScriptEngine::SetRegionsAllKnown},
    {"SetAllRegionsToDefaultOwner", &TScriptEngine::SetAllRegionsToDefaultOwner},
    {"SetLegitOwner", &TScriptEngine::SetLegitOwner},
    {"ChangeStrucPool", &TScriptEngine::ChangeStrucPool},
    {"ChangeStrucType", &TScriptEngine::ChangeStrucType},
    {"ChangeStrucLevel", &TScriptEngine::ChangeStrucLevel},
    {"ChangeFortBreach", &TScriptEngine::ChangeFortBreach},
    {"SetStructureCustomNames", &TScriptEngine::SetStructureCustomNames},
    {"RemoveStructure", &TScriptEngine::RemoveStructure},
    // A region's people, control and shared values
    {"PopMilitancyPerc", &TScriptEngine::PopMilitancyPerc},
    {"ChgPopMilitancy", &TScriptEngine::ChgPopMilitancy},
    {"ChgPopMilitancyEx", &TScriptEngine::ChgPopMilitancyEx},
    {"PopContentPerc", &TScriptEngine::PopContentPerc},
    {"ChgPopContent", &TScriptEngine::ChgPopContent},
    {"ChgPopContentmentEx", &TScriptEngine::ChgPopContentmentEx},
    {"PopEducationPerc", &TScriptEngine::PopEducationPerc},
    {"ChgPopEducation", &TScriptEngine::ChgPopEducation},
    {"ChgPopEducationEx", &TScriptEngine::ChgPopEducationEx},
    {"ChgPopDataByEthnic", &TScriptEngine::ChgPopDataByEthnic},
    {"ChgPopDataByReligion", &TScriptEngine::ChgPopDataByReligion},
    {"SetPopTotalRaw", &TScriptEngine::SetPopTotalRaw},
    {"SetAristosPercRaw", &TScriptEngine::SetAristosPercRaw},
    {"SetUpperPercRaw", &TScriptEngine::SetUpperPercRaw},
    {"SetMiddlePercRaw", &TScriptEngine::SetMiddlePercRaw},
    {"SetWorkersPercRaw", &TScriptEngine::SetWorkersPercRaw},
    {"SetPeasantsPercRaw", &TScriptEngine::SetPeasantsPercRaw},
    {"SetServilesPercRaw", &TScriptEngine::SetServilesPercRaw},
    {"ChgPopAristos", &TScriptEngine::ChgPopAristos},
    {"ChgPopUpper", &TScriptEngine::ChgPopUpper},
    {"ChgPopMiddle", &TScriptEngine::ChgPopMiddle},
    {"ChgPopWorkers", &TScriptEngine::ChgPopWorkers},
    {"ChgPopPeasants", &TScriptEngine::ChgPopPeasants},
    {"ChgPopServiles", &TScriptEngine::ChgPopServiles},
    {"ChgPopulation", &TScriptEngine::ChgPopulation},
    {"ConvertSocClass", &TScriptEngine::ConvertSocClass},
    {"ChgPopReligions", &TScriptEngine::ChgPopReligions},
    {"ChgPopEthnics", &TScriptEngine::ChgPopEthnics},
    {"ChgResSites", &TScriptEngine::ChgResSites},
    {"DiscoverResSites", &TScriptEngine::DiscoverResSites},
    {"SetControl", &TScriptEngine::SetControl},
    {"SetLoyalty", &TScriptEngine::SetLoyalty},
    {"LoyaltyEth", &TScriptEngine::LoyaltyEth},
    {"ColonialPen", &TScriptEngine::ColonialPen},
    {"ChgColonialPen", &TScriptEngine::ChgColonialPen},
    {"ColStatus", &TScriptEngine::ColStatus},
    {"CivLevel", &TScriptEngine::CivLevel},
    {"Transport", &TScriptEngine::Transport},
    {"VP", &TScriptEngine::VP},
    {"BlockState", &TScriptEngine::SetBlockState},
    {"Development", &TScriptEngine::Development},
    {"PlannedCityName", &TScriptEngine::PlannedCityName},
    {"RegionStyle", &TScriptEngine::RegionStyle},
    {"SetFacStyle", &TScriptEngine::SetFacStyle},
    // Military and faction actions
    {"CreateFaction", &TScriptEngine::CreateFaction},
    {"UpgradeUnit", &TScriptEngine::UpgradeUnit},
    {"AutoRaiseOn", &TScriptEngine::AutoRaiseOn},
    {"MoveUnit", &TScriptEngine::MoveUnit},
    {"OnAttack", &TScriptEngine::OnAttack},
    {"ChgGroupFixing", &TScriptEngine::ChgGroupFixing},
    {"SetFixing", &TScriptEngine::SetFixing},
    {"AddSubFacRgn", &TScriptEngine::AddSubFacRgn},
    {"RemSubFacRgn", &TScriptEngine::RemSubFacRgn},
    {"ChangeLoyaltyFac", &TScriptEngine::ChangeLoyaltyFac},
    {"ChangeLoyalty", &TScriptEngine::ChangeLoyalty},
    {"AddLoyFacCoeff", &TScriptEngine::AddLoyFacCoeff},
    {"ChangeSupply", &TScriptEngine::ChangeSupply},
    {"ChangeAssetsProd", &TScriptEngine::ChangeAssetsProd},
    {"ChangeResStock", &TScriptEngine::ChangeResStock},
    {"ChangeRailPool", &TScriptEngine::ChangeRailPool},
    {"ChangeRiverPool", &TScriptEngine::ChangeRiverPool},
    {"ChangeMoneyPool", &TScriptEngine::ChangeMoneyPool},
    {"ChangeWSUPool", &TScriptEngine::ChangeWSUPool},
    {"ChangeConscriptPool", &TScriptEngine::ChangeConscriptPool},
    {"ChangePriceInc", &TScriptEngine::ChangePriceInc},
    {"ChangeFacMorale", &TScriptEngine::ChangeFacMorale},
    {"ChgFacEngagementPts", &TScriptEngine::ChgFacEngagementPts},
    {"ChangeUnitPool", &TScriptEngine::ChangeUnitPool},
    {"ChangeUnitType", &TScriptEngine::ChangeUnitType},
    {"ChangeUnitTypeByGen", &TScriptEngine::ChangeUnitTypeByGen},
    {"ObsoleteModelGen", &TScriptEngine::ObsoleteModelGen},
    {"ObsoleteStrucGen", &TScriptEngine::ObsoleteStrucGen},
    {"Remplacement", &TScriptEngine::Remplacement},
    {"EvalReplacement", &TScriptEngine::EvalReplacement},
    {"Alliance", &TScriptEngine::Alliance},
    {"ChgAutoRaise", &TScriptEngine::ChgAutoRaise},
    {"SetAutoRaise", &TScriptEngine::SetAutoRaise},
    {"AddGarrison", &TScriptEngine::AddGarrison},
    {"ClearGarrisons", &TScriptEngine::ClearGarrisons},
    {"ChgOneTurnMod", &TScriptEngine::ChgOneTurnMod},
    // Scenario description and faction information records
    {"ScenVictoryCond", &TScriptEngine::ScenVictoryCond},
    {"ScenText", &TScriptEngine::ScenText},
    {"Side1", &TScriptEngine::Side1},
    {"Side2", &TScriptEngine::Side2},
    {"ScenBackGround1", &TScriptEngine::ScenBackGround1},
    {"ScenBackGround2", &TScriptEngine::ScenBackGround2},
    {"ScenDuration", &TScriptEngine::ScenDuration},
    {"ScenFavored", &TScriptEngine::ScenFavored},
    {"SetTrsAssetsInfos", &TScriptEngine::SetTrsAssetsInfos},
    {"SetRevoltersInfos", &TScriptEngine::SetRevoltersInfos},
    {"SetUprisingInfos", &TScriptEngine::SetUprisingInfos},
    {"SetScorchEarthInfos", &TScriptEngine::SetScorchEarthInfos},
    {"SetNavalPool", &TScriptEngine::SetNavalPool},
    {"SetBlockades", &TScriptEngine::SetBlockades},
    {"SetMoraleLevels", &TScriptEngine::SetMoraleLevels},
    {"ChgMoraleLevels", &TScriptEngine::ChgMoraleLevels},
    // Actions on factions, stacks, units and elements; faction modifiers
    {"SetFacMaxEntrench", &TScriptEngine::SetFacMaxEntrench},
    {"ChgFacRelationships", &TScriptEngine::ChgFacRelationships},
    {"SetFacRelationships", &TScriptEngine::SetFacRelationships},
    {"ChangeForeignEntry", &TScriptEngine::ChangeForeignEntry},
    {"AddHarborNoBlock", &TScriptEngine::AddHarborNoBlock},
    {"AddHarborBlockaded", &TScriptEngine::AddHarborBlockaded},
    {"SetCapitals", &TScriptEngine::SetCapitals},
    {"SetCombiUnits", &TScriptEngine::SetCombiUnits},
    {"SetFormedCmdMax", &TScriptEngine::SetFormedCmdMax},
    {"AddXpToGroup", &TScriptEngine::AddXpToGroup},
    {"AddXpToUnit", &TScriptEngine::AddXpToUnit},
    {"ChgGroupHealth", &TScriptEngine::ChgGroupHealth},
    {"ChgUnitHealth", &TScriptEngine::ChgUnitHealth},
    {"ChgGroupCoh", &TScriptEngine::ChgGroupCoh},
    {"ChgUnitCoh", &TScriptEngine::ChgUnitCoh},
    {"SetBuildFlag", &TScriptEngine::SetBuildFlag},
    {"SetPromFlag", &TScriptEngine::SetPromFlag},
    {"SetLeaderActivity", &TScriptEngine::SetLeaderActivity},
    {"SubUnitCount", &TScriptEngine::SubUnitCount},
    {"AltercuSubUnit", &TScriptEngine::AltercuSubUnit},
    {"FacModifierExists", &TScriptEngine::FacModifierExists},
    {"EvalFacAttribute", &TScriptEngine::EvalFacAttribute},
    {"AddFacModifiers", &TScriptEngine::AddFacModifiers},
    {"RemFacModifiers", &TScriptEngine::RemFacModifiers},
    {"SetFAOverride", &TScriptEngine::SetFAOverride},
    {"RemFAOverride", &TScriptEngine::RemFAOverride},
    // Colonies and revolts, regional decisions, politics, map hazards and faction display
    {"SetSOIVals", &TScriptEngine::SetSOIVals},
    {"ChgSOIVals", &TScriptEngine::ChgSOIVals},
    {"SetColStatusArea", &TScriptEngine::SetColStatusArea},
    {"SetAdvRevolt", &TScriptEngine::SetAdvRevolt},
    {"SetAdvRevoltFP", &TScriptEngine::SetAdvRevoltFP},
    {"SetAdvRevoltLoc", &TScriptEngine::SetAdvRevoltLoc},
    {"TriggerTribalRevolt", &TScriptEngine::TriggerTribalRevolt},
    {"ChgRgnDecisionFP", &TScriptEngine::ChgRgnDecisionFP},
    {"AddRgnDecisionAct", &TScriptEngine::AddRgnDecisionAct},
    {"RemRgnDecisionAct", &TScriptEngine::RemRgnDecisionAct},
    {"AddRgnDecisionExcl", &TScriptEngine::AddRgnDecisionExcl},
    {"RemRgnDecisionExcl", &TScriptEngine::RemRgnDecisionExcl},
    {"SetPillage", &TScriptEngine::SetPillage},
    {"Mobilize", &TScriptEngine::Mobilize},
    {"Demobilize", &TScriptEngine::Demobilize},
    {"SetNextElection", &TScriptEngine::SetNextElection},
    {"SetRulerItemActiveState", &TScriptEngine::SetRulerItemActiveState},
    {"MakeTechKnown", &TScriptEngine::MakeTechKnown},
    {"AddRulerToFac", &TScriptEngine::AddRulerToFac},
    {"ChangeLeadersPool", &TScriptEngine::ChangeLeadersPool},
    {"AddProvLeaders", &TScriptEngine::AddProvLeaders},
    {"RemProvLeaders", &TScriptEngine::RemProvLeaders},
    {"SetAllFacTaxes", &TScriptEngine::SetAllFacTaxes},
    {"SetTaxes", &TScriptEngine::SetTaxes},
    {"AddMapAlea", &TScriptEngine::AddMapAlea},
    {"RemMapAlea", &TScriptEngine::RemMapAlea},
    {"AddDynGraphic", &TScriptEngine::AddDynGraphic},
    {"RemDynGraphic", &TScriptEngine::RemDynGraphic},
    {"ChgFacDisplayTag", &TScriptEngine::ChgFacDisplayTag},
    {"SetFacDisplayNames", &TScriptEngine::SetFacDisplayNames},
    {"SetFacDisplayFrcNames", &TScriptEngine::SetFacDisplayFrcNames},
    {"SetFacDisplayColors", &TScriptEngine::SetFacDisplayColors},
};

// What the table knows of one keyword. The defaults are a valid state of their own: an entry with
// no gate and no handler is a keyword that is recognised and never acts, which is how the
// IgnoredKeywords are held. The gates and the handler are filled independently, so an open gate
// with a null handler occurs too, as with CreateCrisis.
struct TKeywordEntry {
    // Null until the constructor has matched the handler rows, and null for good when there is
    // none; whoever calls it must test it first.
    THandler Handler = nullptr;
    // The flags add up when a name stands in several lists. SelectRegion has InConditions and
    // InActions and so acts in both blocks; RegSum has Always and InActions, where Always decides
    // because ExecuteCommand tests it first.
    bool Always = false, InConditions = false, InActions = false;
    // Set for ResetSelUnit, Conditions and Actions, which stand in none of the gate lists, so
    // their three flags stay false and this value alone decides.
    TSpecialGate Special = sgNone;
};

// Built whole by its constructor and handed out as const by Table(), so it does not change after
// that. Entries answers lookups, while Names keeps the order and the spelling that the unordered
// map does not hold.
struct TKeywordTable {
    // Keyed by the upper-case name. FindEntry folds its keyword the same way, so a key stored in
    // any other form would never be found.
    std::unordered_map<std::string, TKeywordEntry> Entries;
    std::vector<std::string> Names; // each name once, in table order

    TKeywordTable() {
        // Gives the entry of a name, creating it at the first mention. All lists go through here,
        // so a later mention finds the earlier entry and adds its flag to it. The reference stays
        // good while the map grows, since an unordered_map does not move its elements on a rehash.
        const auto entry = [this](const char* name) -> TKeywordEntry& {
            const std::string key = ZUProcUtils::UpperAsciiText(name);
            auto [it, added] = Entries.try_emplace(key);
            // Names takes a spelling only when the key is new: RegActivate, in GateAlways and
            // again in GateActions, is listed once, at its first place and as spelled there.
            if (added) Names.emplace_back(name);
            return it->second;
        };
        // The order of these passes sets the order of Names: the always list, the three special
        // keywords, the conditions, the actions, then the ignored ones. The flags themselves do
        // not depend on it.
        for (const char* name : GateAlways) entry(name).Always = true;
        entry("ResetSelUnit").Special = sgInEvent;
        entry("Conditions").Special = sgInEvent;
        // This gate looks at the block state, unlike that of the two keywords above, so the
        // Actions line of a skipped event does not run its handler.
        entry("Actions").Special = sgStartActions;
        for (const char* name : GateConditions) entry(name).InConditions = true;
        for (const char* name : GateActions) entry(name).InActions = true;
        // The call alone is the point: it creates an entry without gate or handler, so the name
        // counts as known and its lines do nothing.
        for (const char* name : IgnoredKeywords) entry(name);
        // A working map from upper-case name to handler, needed only while building. It lets the
        // synonyms be resolved before the entries are filled, and it goes away when the
        // constructor ends.
        std::unordered_map<std::string, THandler> handlers;
        // If two rows had the same name, the later one would win without a message.
        for (const THandlerRow& row : KeywordHandlers) handlers[ZUProcUtils::UpperAsciiText(row.Name)] = row.Handler;
        // Copies the handler, not the gates: a synonym must stand in the gate lists itself, as
        // SetCapital does beside SetCapitals. The pairs are taken from top to bottom, so a synonym
        // of a synonym would work only below the pair that defines the first. When the main
        // keyword has no handler nothing is copied: SetAIPoolRatios stays without one because
        // AI.SetPoolRatio has none.
        for (const auto& [synonym, first] : KeywordSynonyms)
            if (auto it = handlers.find(ZUProcUtils::UpperAsciiText(first)); it != handlers.end())
                handlers[ZUProcUtils::UpperAsciiText(synonym)] = it->second;
        // Runs last, once the synonyms are in the working map. Both maps use upper-case keys, so a
        // plain find joins them. An entry without a match keeps its null handler, and a handler
        // without an entry is left behind.
        for (auto& [key, value] : Entries)
            if (auto it = handlers.find(key); it != handlers.end()) value.Handler = it->second;
    }
};

// The single table, built at the first call. ScriptKeywords calls this while the program's globals
// are still being set up, and a static inside the function is ready at that moment whatever the
// order; a table at namespace scope would have to be defined ahead of its users.
const TKeywordTable& Table() {
    static const TKeywordTable table;
    return table;
}

// Trims and folds the keyword, so " startevent " finds StartEvent. The pointer leads into the
// static table, which no longer changes, so it stays valid after the call; null means a keyword
// the table does not have.
const TKeywordEntry* FindEntry(const std::string& keyword) {
    const auto& entries = Table().Entries;
    const auto it = entries.find(ZUProcUtils::UpperAsciiText(ZUProcUtils::Trim(keyword)));
    return it == entries.end() ? nullptr : &it->second;
}

} // namespace UScriptKeywordTable

// A copy of the names, made at start-up, in the spelling of the lists and not in the upper case of
// the keys. Globals of other source files that are set up at start-up must not count on it being
// filled yet, since the order between files is not fixed.
const std::vector<std::string> UScriptEngine::ScriptKeywords = UScriptKeywordTable::Table().Names;

// True for every name in the table, the ignored ones and those without a handler included, so it
// tells a misspelled keyword from one that does nothing. GenName, for one, is known although
// HasHandler is false for it.
bool TScriptEngine::IsKnownKeyword(const std::string& keyword) {
    return UScriptKeywordTable::FindEntry(keyword) != nullptr;
}

// False both for a keyword outside the table and for one whose handler is null; IsKnownKeyword
// tells the two apart. A synonym answers like its main keyword, as SetCapital does for
// SetCapitals.
bool TScriptEngine::HasHandler(const std::string& keyword) {
    const UScriptKeywordTable::TKeywordEntry* entry = UScriptKeywordTable::FindEntry(keyword);
    return entry && entry->Handler;
}

// Checked access to the values of a line: a missing one becomes a script error instead of a read
// past the end of the vector. The returned reference points into params, so it lives no longer
// than that vector, which ExecuteCommand keeps for the length of the handler call.
const std::string& TScriptEngine::Param(const std::vector<std::string>& params, size_t index) {
    // The index counts from 0 and the message from 1: index 2 on a line with two values says that
    // there is no parameter 3 and that the line has 2.
    if (index >= params.size())
        throw EScriptError("the line has no parameter " + std::to_string(index + 1) + " (it has " +
                           std::to_string(params.size()) + ")");
    return params[index];
}

// Runs one line: the keyword is looked up, the value is split, and then the gates are tried from
// the widest to the narrowest, returning as soon as one settles the matter. The result is the
// error count of what ran. A line held back by a gate gives 0 as well, so the result does not show
// whether anything ran.
int32_t TScriptEngine::ExecuteCommand(const std::string& keyword, const std::string& value) {
    using namespace UScriptKeywordTable;
    const TKeywordEntry* entry = FindEntry(keyword);
    // An unknown keyword is passed over without a report or an error; a caller that wants to
    // notice one has to ask IsKnownKeyword.
    if (!entry) return 0;
    std::vector<std::string> params;
    // A semicolon or a bar parts the values: "12;3" gives "12" and "3". The split comes before the
    // gates, so it is also done for lines that a gate then holds back.
    ZUProcUtils::SplitToListBySet(ZUProcUtils::Trim(value), params, ";|", true);
    // One place for the null test, so that the gates below need not ask whether a keyword has a
    // handler; without one the line counts 0. The lambda captures by reference and is used only
    // within this call, while entry and params exist.
    const auto run = [&]() { return entry->Handler ? (this->*entry->Handler)(params) : 0; };
    // Must come before the test for an open event: StartEvent is in this list and has to act while
    // CurrentEvent is still empty. It also comes before the block gates, so a keyword that is in
    // GateActions as well, such as RegSum, runs once and not a second time below.
    if (entry->Always) return run();
    // From here on an event must be open; a condition or action line outside one is dropped and
    // counts 0.
    if (CurrentEvent.empty()) return 0;
    // ResetSelUnit and Conditions run whatever the block state is, that of a skipped event
    // included.
    if (entry->Special == sgInEvent) return run();
    int32_t count = 0;
    // In the conditions block lines run until the event is marked to be skipped; after that the
    // remaining conditions are passed over without being evaluated. Any other state, bsRun
    // included, lets them go on.
    if (InConditions && EventBlockState != bsSkip) {
        // A line that is no condition still reaches the call below, so ApplyForcedEvent follows
        // each line that gets into this part, Actions included, and comes after the line's own
        // handler.
        if (entry->InConditions) count += run();
        ApplyForcedEvent();
    }
    // Actions accepts any state but bsSkip, where the action lines below need bsRun exactly. The
    // state is read again here, after the conditions part, so a change made there counts at once.
    // In a skipped event count is returned, and that is 0, since Actions is in no condition list.
    if (entry->Special == sgStartActions) return EventBlockState != bsSkip ? run() : count;
    // Three tests must agree: the actions block is open, the state is bsRun and the keyword is in
    // GateActions. EvalMorale in the actions block therefore does nothing, while SelectRegion,
    // which is in both lists, runs there as it does among the conditions.
    if (InActions && EventBlockState == bsRun && entry->InActions) count += run();
    // The sum over both blocks: a keyword in both lists is run by each block whose gate lets it
    // through, and the errors of the two runs add up.
    return count;
}
