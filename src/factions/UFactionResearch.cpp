// Research given to a faction outside the research phase: by the console
// and by the scripts.
#include "factions/UFaction.h"

#include "affairs/UGameEvent.h"
#include "affairs/UResearch.h"
#include "affairs/UResearchDef.h"
#include "core/UGlobProc.h"
#include "turn/UGameSim.h"

#include <algorithm>

void TFaction::GiveResearch(int32_t uid, bool add, bool apply, int32_t progress) {
    TGameSim* world = GetWorld();
    const TResearchDefs* defs = world ? world->ResearchDefs() : nullptr;
    // A UID outside the database is no definition: asked quietly.
    const TResearchDef* def = defs && uid >= 0 && uid < defs->Count() ? defs->Fetch(uid) : nullptr;
    // Also covers a missing world, so the code below can use world unchecked.
    if (!def) return;
    const bool inGame = world->GameFileMode != 0;
    const std::string key = def->Kind == 0 ? "strTechInventionMastered" : "strTechTechnologyMastered";
    // -1 asks for the definition's own starting progress; it is resolved here so that both
    // branches below see a real number.
    if (progress == -1) progress = def->BasePerc;
    TResearchItem* item = Research->Fetch(uid);
    if (item) {
        // A mastered item is left alone, so its effects and events are not repeated by a second
        // gift.
        if (item->IsMastered()) return;
        // With add, 40 and a gift of 70 stop at 100; without it the 70 replaces the 40.
        item->SetProgress(int32_t(std::clamp<int64_t>(int64_t(add ? item->Progress : 0) + progress, 0, 100)));
    } else {
        item = Research->AddNewItem();
        item->UID = def->UID;
        item->Name = def->Name;
        item->Kind = def->Kind;
        item->SetProgress(progress);
        item->TurnKnown = world->CurrentTurn;
        if (inGame) GetGameEvents().MakeTextEvent(key, -1, 5, def->Name, "", "", "");
    }
    // Reached by new and advanced items alike: a gift short of mastery ends here, with its
    // progress kept but no effects applied.
    if (!item->IsMastered()) return;
    item->TurnMastered = world->CurrentTurn;
    item->BoostRequested = false;
    if (inGame) GetGameEvents().MakeTechMasteredEvent(def->Name);
    item->ApplyEffects(apply);
}

// The arguments change places on the way: runScript is the third argument of GiveResearch,
// progress the fourth.
void TFaction::MakeTechKnown(int32_t uid, bool add, int32_t progress, bool runScript) {
    GiveResearch(uid, add, runScript, progress);
}

void TFaction::GetResearchCosts(TAssetRec& costs) const {
    UGlobProc::ClearAssetRec(costs);
    // The costs are cleared before this return, so a faction without research does not hand back
    // the caller's old figures.
    if (!Research) return;
    for (int32_t i = 0; i < Research->Count(); ++i) {
        const TResearchItem* item = Research->Get(i);
        // GiveResearch drops the request on mastery, so an item mastered there no longer costs
        // anything here.
        if (!item->BoostRequested) continue;
        if (const TResearchDef* def = item->GetDef()) UGlobProc::AddAssetRec(costs, def->BoostCost);
    }
}
