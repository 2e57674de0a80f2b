/*
 * Turns a faction's researches into text and back, moves their progress and applies their effects.
 * The list hands both text directions to the shared item list form, which calls each item in turn.
 * Lookups climb from the item through its owning list and faction to the world, and from there to
 * the definition of the UID, so an item without an owner has neither world nor definition.
 * Changing progress applies no effects and leaves the turn fields alone; the caller has to do
 * both.
 */
#include "affairs/UResearch.h"

#include "affairs/UItemListForm.h"
#include "affairs/UResearchDef.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionMod.h"
#include "factions/UFaction.h"
#include "script/UScriptEngine.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>

namespace {

// Seven values plus four fixed placeholders. The reader rejects any other count, so this number
// and the fields written by the item's Serialize must change together.
constexpr int32_t ResearchItemFields = 11;

} // namespace

TResearchItem::TResearchItem(TResearchList* owner) : Owner(owner) {
    UID = -1;
    Kind = -1;
    Name = "RI";
}

std::string TResearchItem::Serialize() {
    if (Name.empty()) Name = "RI";
    // "&" separates items in the list's text, so one left in a name would cut this item in two and
    // make the whole list fail to read.
    ZUProcUtils::ReplaceChar(Name, '&', '_');
    std::string text;
    for (const std::string& field :
         {ZUProcUtils::IntToString(UID), ZUProcUtils::IntToString(Kind), Name,
          ZUProcUtils::IntToString(Progress), ZUProcUtils::IntToString(TurnKnown),
          ZUProcUtils::IntToString(TurnMastered), std::string(BoostRequested ? "1" : "0")})
        text += field + "|";
    // No "|" follows the last placeholder. A new item reads "-1|-1|RI|0|-1|-1|0|PH1|PH2|PH3|PH4".
    return text + "PH1|PH2|PH3|PH4";
}

bool TResearchItem::UnSerialize(const std::string& text) {
    if (ZUProcUtils::CountFields(text, '|') != ResearchItemFields) {
        UProfiler::WriteLog(
            {"TResearchItem.UnSerialize", "Unable to unserialize the Research item, string: ", text}, 3);
        return false;
    }
    UID = ZUProcUtils::GetIntField(text, 1, '|', 0, 0);
    Kind = ZUProcUtils::GetIntField(text, 2, '|', 0, 0);
    Name = ZUProcUtils::GetField(text, 3, '|', 0);
    Progress = ZUProcUtils::GetIntField(text, 4, '|', 0, 0);
    TurnKnown = ZUProcUtils::GetIntField(text, 5, '|', 0, 0);
    TurnMastered = ZUProcUtils::GetIntField(text, 6, '|', 0, 0);
    BoostRequested = ZUProcUtils::GetIntField(text, 7, '|', 0, 0) == 1;
    return true;
}

TResearchItem* TResearchList::AddNewItem() {
    return Get(Add(std::make_unique<TResearchItem>(this)));
}

std::string TResearchList::Serialize() {
    return UItemListForm::Serialize(*this);
}

bool TResearchList::UnSerialize(const std::string& text) {
    return UItemListForm::UnSerialize(
        *this, text, "TResearchList.UnSerialize",
        "Unable to unserialize the Research item, string: ", [](TResearchItem& item) {
            // Runs after the item is filled and before it is appended: a saved progress of 100
            // with request "1" ends as false, while 99 keeps the request.
            if (item.IsMastered()) item.BoostRequested = false;
        });
}

TResearchItem* TResearchList::Fetch(int32_t uid) const {
    // With duplicate UIDs the earliest item wins. Items fresh from AddNewItem share UID -1 until
    // the caller sets it.
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->UID == uid) return Get(i);
    return nullptr;
}

bool TResearchList::IsMastered(int32_t uid) const {
    const TResearchItem* item = Fetch(uid);
    return item && item->IsMastered();
}

TGameSim* TResearchList::GetGameSim(bool silent) const {
    TGameSim* world = Faction ? Faction->World : nullptr;
    if (!world && !silent) UProfiler::WriteLog({"TResearchList.GetGameSim", "GameSim not found!"}, 3);
    return world;
}

// ---- Progress and effects ------------------------------------------------------------------

void TResearchItem::SetProgress(int32_t value) {
    Progress = std::clamp(value, 0, 100);
}

void TResearchItem::SetProgressCapped(int32_t value) {
    const TResearchDef* def = GetDef();
    if (!def) {
        SetProgress(value);
        return;
    }
    // With MinPerc 20 and MaxPerc 80, progress 50 and value 90 give 80, value 30 lowers it to 30,
    // and value 5 ends at 20 through the next line. Progress 85 stays 85 whatever the value.
    if (Progress < def->MaxPerc) Progress = std::min(value, def->MaxPerc);
    Progress = std::min(std::max(Progress, def->MinPerc), 100);
}

void TResearchItem::AddProgress(int32_t amount) {
    // The sum is taken in 64 bits and clamped before narrowing, so 90 plus 2147483647 gives 100
    // instead of overflowing. MaxPerc plays no part here.
    SetProgress(int32_t(std::clamp<int64_t>(int64_t(Progress) + amount, 0, 100)));
}

TGameSim* TResearchItem::GetGameSim(bool silent) const {
    // The list is asked silently so that a missing world is logged once, under the item's own
    // label.
    TGameSim* world = Owner ? Owner->GetGameSim(true) : nullptr;
    if (!world && !silent) UProfiler::WriteLog({"TResearchItem.GetGameSim", "GameSim not found!"}, 3);
    return world;
}

TResearchDef* TResearchItem::GetDef() const {
    const TGameSim* world = GetGameSim(false);
    TResearchDefs* defs = world ? world->ResearchDefs() : nullptr;
    return defs ? defs->Fetch(UID) : nullptr;
}

std::string TResearchItem::GetFacModAddText() const {
    const TResearchDef* def = GetDef();
    // Silent because GetDef has just logged a missing world.
    const TGameSim* world = GetGameSim(true);
    const TFactionMods* mods = world ? world->FactionMods() : nullptr;
    std::string text;
    if (!def || !mods) return text;
    for (int32_t i = 0; i < def->FacModAdd.Count(); ++i) {
        const int32_t uid = def->FacModAdd.GetValue(i);
        // The stored values serve as indexes into the modifier table; those outside it are
        // skipped.
        if (uid < 0 || uid >= mods->Count()) continue;
        std::string part;
        mods->Get(uid)->GetDescription(part);
        text += part;
    }
    return text;
}

// Progress is not checked here, so the caller decides when the research counts as mastered.
void TResearchItem::ApplyEffects(bool runScript) {
    // Captured by reference, so the closing lambda reports the step reached by the time it is
    // called.
    int32_t step = 10;
    UProfiler::GuardedCall(
        "TResearchItem.ApplyEffects",
        [&] {
            TFaction* faction = Owner ? Owner->Faction : nullptr;
            GetGameSim(false);
            step = 20;
            const TResearchDef* def = GetDef();
            if (!def || !faction) {
                UProfiler::WriteLog({"TResearchItem.ApplyEffects", "No research definition or faction for the item",
                                     UID, Name},
                                    2);
                return;
            }
            if (def->FacModAdd.Count() > 0 || def->FacModRem.Count() > 0) {
                // The groups change before the recalculation, which would otherwise work from the
                // old ones. The script comes last and meets the updated faction.
                faction->FM_UpdateFromResearchItem(*this);
                faction->FM_RecalcFactionModifiers();
            }
            if (runScript && !def->Triggers.empty())
                UScriptEngine::RunTriggeredEvent(
                    "TResearchItem.ApplyEffects", GetGameSim(false), *faction, nullptr, def->TemplateFile,
                    def->Triggers,
                    UGlobVar::ResSctReportFile + "/" +
                        UScriptEngine::SafeReportName(faction->GetFactionTag() + "_" + Name));
        },
        2, [&] { return TLogValues{"DebugStep:", step}; });
}

// ---- Traces ------------------------------------------------------------------------------

void TResearch::Log(const TLogValues& values, int32_t severity, bool flush) {
    if (USettings::Verbosity_Tech) UProfiler::WriteLog(values, severity, true, flush, 1);
}
