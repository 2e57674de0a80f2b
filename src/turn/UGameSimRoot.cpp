// The world root's own services: the reset of the selection and view state,
// the system UIDs of the fixed display objects, the cursor stack, the
// processing tip and the area check of the world's creation.
#include "turn/UGameSim.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "settings/USettings.h"
#include "world/UStructures.h"

#include <algorithm>

using UGlobProc::MakeSystemUID;

namespace {

// The platform shows the hourglass as shape 1; every other cursor number
// passes as it is.
constexpr int PlatformHourGlass = 1;

// This and CursorOfShape undo each other for the hourglass: crHourGlass goes out as shape 1, and
// shape 1 is read back as crHourGlass. PushCursor can so store a value that PopCursor hands
// straight to SetScreenCursor.
int ShapeOfCursor(int32_t cursor) { return cursor == TGameSim::crHourGlass ? PlatformHourGlass : int(cursor); }

int32_t CursorOfShape(int shape) { return shape == PlatformHourGlass ? TGameSim::crHourGlass : int32_t(shape); }

} // namespace

void TGameSim::ResetVariables() {
    // Raised before each stage, so the report of a failure names the stage that was running. Later
    // stages then keep their old values.
    int32_t step = 0;
    UProfiler::GuardedCall(
        "TGameSim.ResetVariables",
        [&] {
            step = 10;
            UnSelectGameElt();
            SelStructure = nullptr;
            SelRegion = nullptr;
            SelectionFlags.fill(false);
            OrderTargetRegion = -1;
            HoverRegion = -1;
            // The view indexes are reset in three stretches, 0 to 3 here, 4 to 7 and 8 to the end
            // below. Together they cover the whole array, so a change to one bound needs the same
            // change in its neighbour.
            std::fill(ViewIndexes.begin(), ViewIndexes.begin() + 4, -1);
            MessageScroll = -1;
            MessageFilter.Clear();
            MessageCategory = 8;
            RecruitList.Clear();
            FirstFrame = true;
            step = 20;
            ResetFrontEndScrolls();
            step = 30;
            std::fill(ViewIndexes.begin() + 4, ViewIndexes.begin() + 8, -1);
            step = 32;
            if (CurrentFaction) {
                const int32_t messages = CurrentFaction->GetGameEvents().Count();
                // One display UID for each event of the current faction: assign sets the size and
                // the loop replaces each -1. Without a current faction the list is left as it was.
                MessageDisplayUIDs.assign(size_t(messages), -1);
                for (int32_t& uid : MessageDisplayUIDs) uid = MakeSystemUID(-2);
            }
            step = 40;
            std::fill(ViewIndexes.begin() + 8, ViewIndexes.end(), -1);
            ViewCounters.fill(0);
            ListScrollStep = -100;
            ViewUID = MakeSystemUID(-2);
            step = 50;
            PendingMapCoo = NoMapCoo;
        },
        2, [&] { return TLogValues{"DebugStep:", step}; });
}

void TGameSim::BindSysObjects() {
    int32_t step = 0;
    UProfiler::GuardedCall(
        "TGameSim.BindSysObjects",
        [&] {
            using namespace USettings;
            // Groups have no name, just their position in this list. Adding, dropping or moving
            // one shifts the position of all that follow.
            FSysUIDs.clear();
            // One group of count new system UIDs.
            auto group = [&](int32_t count) -> std::vector<int32_t>& {
                ++step;
                std::vector<int32_t>& uids = FSysUIDs.emplace_back();
                // A count of zero gives an empty group, which still takes its position in the
                // list.
                for (int32_t i = 0; i < count; ++i) uids.push_back(MakeSystemUID(-2));
                return uids;
            };
            auto groups = [&](std::initializer_list<int32_t> counts) {
                for (int32_t count : counts) group(count);
            };
            groups({26, 3, 8, 11, inoMaxSubFactionFilterNumber});
            // The reference is into FSysUIDs, which may move its items as it grows, so the loop
            // below uses it before the next group is made.
            const std::vector<int32_t>& files = group(FileListSize);
            for (int32_t i = 0; i < FileListSize; ++i) {
                // The whole entry is reset before it gets its UID and colour, so binding again
                // also drops the files listed so far.
                FileList[size_t(i)] = TFileListEntry();
                FileList[size_t(i)].UID = files[size_t(i)];
                FileList[size_t(i)].Color = colFileList;
            }
            groups({128, 128, 128, 128, 4, 4, 256, 12});
            // Two parallel arrays, drawn pairwise.
            {
                // The pair counts as one step but adds two groups. From here on the number of
                // groups is one ahead of the step: 17 groups at step 16.
                ++step;
                std::vector<int32_t> first, second;
                for (int32_t i = 0; i < 24; ++i) {
                    first.push_back(MakeSystemUID(-2));
                    second.push_back(MakeSystemUID(-2));
                }
                FSysUIDs.push_back(std::move(first));
                FSysUIDs.push_back(std::move(second));
            }
            groups({15});
            // The battle report's model slots: 8 rows, each with its row of
            // empty slot values.
            FBattleModelSlots.clear();
            for (int32_t row = 0; row < 8; ++row) {
                group(cbtReportModelsNb);
                // Raised to at least 0, because a negative count turned into a size would become a
                // huge one. The group call above simply makes no UIDs for it.
                FBattleModelSlots.emplace_back(size_t(std::max(cbtReportModelsNb, 0)), -1);
            }
            groups({105, 12, 32, 14, 24, 9, 9, 2, 12, 255, 100, 50, 50, 4, 6, ledBookmarkNb, 6, 5, 7, 9, 1, 5, 24});
            step = 100;
            // The old templates are destroyed before the new list is built. With the assignment
            // alone, both would exist for a moment.
            FStrucTemplates.reset();
            FStrucTemplates = std::make_unique<TStructures>(-1);
            const int32_t defs = UStrucDef::StrucDefs ? UStrucDef::StrucDefs->Count() : 0;
            for (int32_t index = 0; index < defs; ++index) {
                TStructureStruc rec;
                // The record is filled from the definition first, since the UID, level and name
                // set after it must replace what the call put there.
                UStructures::InitStructureStruc(index, 0, rec);
                rec.UID = MakeSystemUID(-2);
                rec.Level = 1;
                rec.Name = UStrucDef::StrucDefs->Get(index)->Name;
                // A definition that yields no structure is skipped, so a template's position can
                // be lower than that of its definition. The release hands the structure over to
                // the list.
                if (std::unique_ptr<TStructure> structure = TStructure::Create(FStrucTemplates.get(), rec))
                    FStrucTemplates->Add(structure.release());
            }
            groups({64, 0, 1, 32, 1, 24, 32});
        },
        2, [&] { return TLogValues{"DebugStep:", step}; });
}

int32_t TGameSim::GetScreenCursor() { return CursorOfShape(UPlatApp::GetCursorShape()); }

void TGameSim::SetScreenCursor(int32_t cursor) { UPlatApp::SetCursorShape(ShapeOfCursor(cursor)); }

void TGameSim::PushCursor(int32_t cursor) {
    // The cursor now showing is saved before the new one replaces it, so each push needs a
    // matching pop, or one pop of all.
    CursorStack.AddValue(GetScreenCursor());
    SetScreenCursor(cursor);
}

void TGameSim::PopCursor(bool all) {
    if (CursorStack.Count() == 0) return;
    // Popping all goes back to the oldest entry, the cursor from before the first push. With 0, 5
    // and 7 stacked, a single pop shows 7 and a pop of all shows 0.
    const int32_t index = all ? 0 : CursorStack.Count() - 1;
    const int32_t cursor = CursorStack.GetValue(index);
    if (all)
        CursorStack.Clear();
    else
        CursorStack.Delete(index);
    SetScreenCursor(cursor);
}

void TGameSim::SetProcessingTip(const std::string& prefix, const std::string& suffix, bool pick) {
    const std::vector<std::string>& tips = ULocalize::Tips;
    // Counting stops at the first empty tip, and those after it are not used: "a", "b", "", "c"
    // gives 2.
    int32_t usable = 0;
    while (usable < int32_t(tips.size()) && !tips[size_t(usable)].empty()) ++usable;
    // Once every usable tip has been shown the round starts again. Without this the draw below
    // would find no free number and never end.
    if (TipsShown.Count() >= usable) TipsShown.Clear();
    // Fewer tips shown than usable ones: one of the numbers 1 to usable is free.
    if (usable > 0 && pick) {
        int32_t number;
        do {
            number = UGlobProc::Dice(usable);
        } while (TipsShown.Contains(number, false));
        TipsShown.AddValue(number);
        CurrentTip = tips[size_t(number - 1)];
    }
    // When no tip is picked, the text is built again around the tip chosen earlier.
    ProcessingText = prefix + CurrentTip + suffix;
}

void TGameSim::UpdateProgress() {}

void TGameSim::CheckAreas() {
    TAreas* areas = UArea::Areas;
    if (!areas) return;
    UProfiler::GuardedCall(
        "TGameSim.Create",
        [&] {
            const int32_t regions = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Count() : 0;
            TAreaRefs all;
            // All areas are gathered first because the adjacency search below compares each one
            // with the full list.
            for (int32_t i = 0; i < areas->Count(); ++i) all.push_back(areas->TObjectList<TArea>::Get(i));
            for (TArea* area : all) {
                for (int32_t i = 0; i < area->Count(); ++i) {
                    const int32_t region = area->GetValue(i);
                    // With 200 regions the valid numbers are 0 to 199. An unknown one is logged
                    // and stays in the area, and the check goes on. Without region definitions
                    // every non-negative number is reported too.
                    if (region < 0 || region >= regions)
                        UProfiler::WriteLog({"TGameSim.Create", "The Area", area->Name,
                                             "reference an unknown region:", region,
                                             "please check if the region file is OK"},
                                            2);
                }
                areas->GetAdjacentAreas(*area, all, area->AdjacentAreas, 1);
            }
        },
        2);
}
