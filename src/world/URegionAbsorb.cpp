// What a faction holds in regions passing to another faction: one region's
// faction-level state (loyalty, control, colonial standing, legit ownership
// and its structure), the absorption of a whole faction or of its part in
// an area, and legit owners taken from the regions' controllers.
#include "world/URegionCommon.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URound.h"
#include "database/UArea.h"
#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Moves one faction's holdings to another at two scales. TransferRegionState hands over a single
// region at fixed rates, while AbsorbFaction works by percentages through assets, stacks, the
// replacement pool, legitimately owned regions and lastly the regional records. The absorption
// calls the single-region transfer itself, so its last pass works on what that transfer has left
// behind. The receiver's loyalty and control are capped at 100 as they grow. Changes of legit
// owner end in UpdateLegitOwners, which has to run after the new UIDs are written.
constexpr int32_t FullPenetration = 101;
constexpr int32_t PartialLoyaltyStep = 5;
constexpr int32_t UpdateFlagStructures = 16;

// Message kinds of the absorption texts.
constexpr int32_t TribalMessageKind = 7;
constexpr int32_t AbsorbMessageKind = 4;

// round(percent x value / 100), halves to the even neighbour.
int32_t Share(int32_t percent, int32_t value) {
    // The product is formed in double, so a large stock cannot overflow int32_t. 50 percent of 5
    // is 2.5 and gives 2, while 50 percent of 7 is 3.5 and gives 4.
    return URound::NearestEven(double(percent) * value / 100.0);
}

// A missing world or host yields day 0, so the callers pass the result on without a test of their
// own.
int32_t HostDay(const TGameSim* world) {
    const THost* host = world ? world->Host() : nullptr;
    return host ? host->Day : 0;
}

bool IsAsset(int32_t merc, int32_t asset) {
    const int32_t index = UMerchandise::AssetMercIndex[size_t(asset)];
    // A negative table entry matches no merchandise, so an asset without an index falls through to
    // the next test.
    return index >= 0 && index == merc;
}

} // namespace

// Each value is read from the giver, added to the receiver and then lowered at the giver. Control
// and colonial penetration go over whole; loyalty goes whole or in one small step, depending on
// allLoyalty. Nothing changes unless the common and the region records of both factions are there.
void TRegionCmns::TransferRegionState(TFaction* receiver, TFaction* giver, int32_t regionUID, bool allLoyalty,
                                      bool withStructures) {
    TRegionCmn* common = Get(regionUID);
    // A faction giving to itself would only lose its loyalty.
    if (!receiver || !giver || receiver == giver || !common) return;
    TRegion* given = giver->GetRegions().Fetch(regionUID, true);
    TRegion* received = receiver->GetRegions().Fetch(regionUID, true);
    if (!given || !received) return;

    const int32_t loyalty = given->GetLoyalty();
    if (loyalty > 0) {
        // The partial step never takes more than there is: a loyalty of 12 gives 5 and keeps 7, a
        // loyalty of 3 gives 3 and keeps 0.
        const int32_t amount = allLoyalty ? loyalty : std::min(PartialLoyaltyStep, loyalty);
        received->SetLoyalty(std::min(100, received->GetLoyalty() + amount));
        given->SetLoyalty(loyalty - amount);
    }
    const int32_t control = given->GetControl();
    if (control > 0) {
        // The giver drops to 0 even when the cap cuts the sum: 70 plus 45 leaves the receiver at
        // 100.
        received->SetControl(std::min(100, received->GetControl() + control));
        given->SetControl(0);
    }
    const int32_t penetration = given->ColonialPenetration;
    if (penetration > 0) {
        // 101 is a mark of its own above the ordinary range, so it is copied and not added.
        // Ordinary sums stop at 100 and cannot reach the mark by accident: 70 plus 40 gives 100.
        received->SetColonialPenetration(penetration == FullPenetration
                                             ? FullPenetration
                                             : std::min(100, received->ColonialPenetration + penetration));
        given->SetColonialPenetration(0);
    }
    // The higher status wins, and this holds even when there was no penetration to hand over.
    received->SetColonialStatus(std::max(received->ColonialStatus, given->ColonialStatus));

    if (common->LegitOwnerUID == giver->UID) {
        // The UID and the pointer are changed together so that they name the same faction when the
        // lists are rebuilt.
        common->LegitOwnerUID = receiver->UID;
        common->LegitOwner = receiver;
        UpdateLegitOwners();
    }
    if (withStructures) TransfertStruc(receiver, regionUID, false, HostDay(GameSim), giver->UID, true, false);
}

// The order of the steps matters: stacks are taken before the regional pass, which then places
// them in cities, and legit regions go before the percentages are applied to the remaining loyalty
// and control. An areaUID of -1 means the whole faction. An area limits stacks and regions, while
// assets and the replacement pool move by percentage alone.
void TRegionCmns::AbsorbFaction(TFaction* absorber, TFaction* absorbed, int32_t percMatAssets,
                                int32_t percImmatAssets, int32_t percLoy, int32_t percMC, int32_t percColPen,
                                int32_t percLand, int32_t percNav, int32_t areaUID) {
    if (!absorber || !absorbed || absorber == absorbed) return;
    TFaction* const a = absorber;
    TFaction* const b = absorbed;
    // An area the table does not know is logged by the table; nothing moves.
    const TArea* area = nullptr;
    if (areaUID != -1) {
        area = UArea::Areas ? UArea::Areas->Get(areaUID) : nullptr;
        if (!area) return;
    }
    // Without an area each region passes, so the loops below need no separate path for a whole
    // faction.
    const auto inArea = [area](int32_t region) { return !area || area->ContainsRegion(region); };
    const int32_t day = HostDay(GameSim);

    std::string step;
    int32_t index = -1;
    // The step text and the index live outside the guarded body so that the last lambda can report
    // how far the work had come. A new step resets the index to -1, which keeps an old loop
    // position out of the report.
    const auto setStep = [&](const char* text) {
        step = a->GetName() + ">" + b->GetName() + " " + text;
        index = -1;
    };

    UProfiler::GuardedCall(
        "TRegionCmns.AbsorbFaction",
        [&] {
            // The place of the messages is settled before anything moves: the capital of the
            // absorbed faction, else that of the absorber, else -1.
            int32_t messageRegion = -1;
            if (const TRegion* capital = b->GetCapitalRgn(false, false))
                messageRegion = capital->UID;
            else if (const TRegion* own = a->GetCapitalRgn(false, false))
                messageRegion = own->UID;

            TGameEvents& broadcast = a->GetGameEvents();
            // The tribal test comes first, so a tribal faction gets its own text even when just an
            // area is absorbed.
            if (b->IsTribal())
                broadcast.BroadcastTextEvent("strAbsorbTribal", messageRegion, TribalMessageKind,
                                             a->GetName(), b->GetName(), a->GetAdjectiveM(), "");
            else if (!area)
                broadcast.BroadcastTextEvent("strAbsorbNonTribal", messageRegion, AbsorbMessageKind,
                                             a->GetName(), b->GetName(), "", "");
            else
                broadcast.BroadcastTextEvent("strAbsorbNonTribalArea", messageRegion, AbsorbMessageKind,
                                             a->GetName(), b->GetName(), area->Name, "");

            // Assets.
            setStep("transferts assets");
            using namespace UMerchandise;
            int32_t manpower = 0, points = 0, money = 0, material = 0;
            const TMerchandises* mercs = GameSim ? GameSim->Merchandises() : nullptr;
            for (int32_t i = 0; mercs && i < mercs->Count(); ++i) {
                index = i;
                const int32_t stock = b->GetResource(i);
                if (stock <= 0) continue;
                // These four assets stay with the absorbed faction whatever the percentages are.
                if (IsAsset(i, mercInflation) || IsAsset(i, mercMorale) || IsAsset(i, mercFE) ||
                    IsAsset(i, mercDay))
                    continue;
                int32_t moved = 0;
                int32_t* total = nullptr;
                // Conscripts, officers and points are picked out before the Immaterial flag is
                // looked at, so their share follows percLand or percLoy and not one of the two
                // asset percentages.
                if (IsAsset(i, mercConscript) || IsAsset(i, mercOfficer)) {
                    moved = Share(percLand, stock);
                    total = &manpower;
                } else if (IsAsset(i, mercVP) || IsAsset(i, mercEP)) {
                    moved = Share(percLoy, stock);
                    total = &points;
                } else if (mercs->Get(i)->Immaterial) {
                    moved = Share(percImmatAssets, stock);
                    // Other immaterial goods are moved as well, but total stays null and the
                    // message does not count them.
                    if (IsAsset(i, mercMoney) || IsAsset(i, mercCapital)) total = &money;
                } else {
                    moved = Share(percMatAssets, stock);
                    total = &material;
                }
                // A small stock can round to nothing: 10 percent of 5 is 0.5 and gives 0.
                if (moved <= 0) continue;
                a->ChangeResource(i, moved);
                b->ChangeResource(i, -moved);
                if (total) *total += moved;
            }
            if (manpower + points + money + material > 0)
                a->GetGameEvents().MakeTextEvent("strAbsorbAssetsGain", messageRegion, AbsorbMessageKind,
                                                 std::to_string(manpower), std::to_string(points),
                                                 std::to_string(money), std::to_string(material));

            // Troops, last stack first.
            setStep("transferts troops");
            int32_t landTotal = 0, navalTotal = 0;
            // Stacks leave b during the loop, so it runs downward and the lower indexes stay
            // valid. The count is read again on each pass, and an index beyond the new end is
            // skipped.
            for (int32_t i = b->Count() - 1; i >= 0; --i) {
                index = i;
                if (i >= b->Count()) continue;
                TGroup* group = b->Get(i);
                const int32_t region = group->StartSubSpace;
                if (!inArea(region)) continue;
                const int32_t kind = group->GetKind();
                // A stack is never split. One throw decides for the whole stack, and a throw above
                // the percentage removes it from play instead of leaving it with b. Stacks of
                // other kinds are taken without a throw.
                if ((kind == UGroup::LandKind && UGlobProc::Dice(100) > percLand) ||
                    (kind == UGroup::NavalKind && UGlobProc::Dice(100) > percNav)) {
                    b->KillGroup(group, false);
                    continue;
                }
                TGroup* taken = a->CreateGroup(region, -2, "_genName", kind, 0, false, 1);
                // If no new stack could be made, the old one stays with b and is not counted.
                if (!taken) continue;
                (kind == UGroup::LandKind ? landTotal : navalTotal) += group->CountSubUnits();
                // The elements were counted above, before this call hands the old stack over to
                // the new one.
                taken->AddGroup(group, true, true);
                taken->CalcName();
            }

            // The replacement pool, read whole before anything moves.
            struct TEntry {
                std::string Tag;
                int32_t Slot, Number;
            };
            std::vector<TEntry> entries;
            for (int32_t n = 0; n < b->CountRempls(true); ++n) {
                TEntry entry;
                b->GetRemplEntry(n, entry.Tag, entry.Slot, entry.Number, true);
                entries.push_back(entry);
            }
            for (size_t n = 0; n < entries.size(); ++n) {
                index = int32_t(n);
                const int32_t moved = Share(percLand, entries[n].Number);
                if (moved == 0) continue;
                b->ChangeRemplNumber(entries[n].Tag, entries[n].Slot, -moved, true);
                a->ChangeRemplNumber(entries[n].Tag, entries[n].Slot, moved, true);
                // Replacements are added to the land total, so the message reports them together
                // with the elements of the land stacks.
                landTotal += moved;
            }
            if (landTotal + navalTotal > 0)
                a->GetGameEvents().MakeTextEvent("strAbsorbUnitsGain", messageRegion, AbsorbMessageKind,
                                                 std::to_string(landTotal), b->GetName(),
                                                 std::to_string(navalTotal), "");

            // Legitimately owned regions, read whole: each transfer rebuilds
            // the factions' legit-region lists.
            if (USettings::rulDiplomacyMode == 2) {
                setStep("transferts regions");
                const TIntList& legit = b->GetCapitals();
                // A copy is needed because legit refers to b's own list, which changes while the
                // loop runs.
                std::vector<int32_t> regions;
                for (int32_t i = 0; i < legit.Count(); ++i)
                    regions.push_back(legit.GetValue(i));
                int32_t count = 0;
                for (int32_t i = int32_t(regions.size()) - 1; i >= 0; --i) {
                    index = i;
                    const int32_t region = regions[size_t(i)];
                    if (!inArea(region)) continue;
                    const TRegion* record = b->GetRegions().Fetch(region, true);
                    // The test has to come before the transfer, which sets control to 0 and lowers
                    // loyalty. Regions where b held neither are transferred too but do not count
                    // in the message.
                    if (record && (record->GetControl() > 0 || record->GetLoyalty() > 0)) ++count;
                    // This moves all control but just 5 points of loyalty, and the regional pass
                    // below shares out the rest. With a loyalty of 45 and percLoy 50, 5 go here
                    // and 20 of the remaining 40 go later, so b keeps 20.
                    TransferRegionState(a, b, region, false, true);
                }
                if (count > 0)
                    a->GetGameEvents().MakeTextEvent("strAbsorbLegitOwned", messageRegion, AbsorbMessageKind,
                                                     std::to_string(count), "", "", "");
            }

            // Regional state of every record of the absorbed faction.
            // The regions are read first: the steps below may add records.
            setStep("transferts regional variables");
            std::vector<int32_t> held;
            for (int32_t i = 0; i < b->GetRegions().Count(); ++i)
                held.push_back(b->GetRegions().Get(i)->UID);
            for (size_t i = 0; i < held.size(); ++i) {
                index = int32_t(i);
                const int32_t region = held[i];
                if (!inArea(region)) continue;
                TRegion* from = b->GetRegions().Fetch(region, false);
                TRegion* to = a->GetRegions().Fetch(region, true);
                if (!from || !to) continue;
                // Structures go first, because the city test that follows looks at what the
                // absorber now has in the region.
                TransfertStruc(a, region, false, day, b->UID, true, false);
                if (to->GetStructures().GetCityScape()) {
                    const TListGroups& groups = to->GetGroups();
                    // This covers the land stacks the absorber already had here as well as those
                    // taken over in the troop step.
                    for (int32_t g = 0; g < groups.Count(); ++g)
                        if (groups.Get(g)->GetKind() == UGroup::LandKind) groups.Get(g)->SetInCity(1);
                }
                // The value is read once before either side is set, so both shares come from the
                // same amount. With percMC 25 and a control of 80, 20 go over and 60 stay.
                const int32_t control = from->GetControl();
                to->SetControl(std::min(100, to->GetControl() + Share(percMC, control)));
                from->SetControl(Share(100 - percMC, control));
                const int32_t loyalty = from->GetLoyalty();
                to->SetLoyalty(std::min(100, to->GetLoyalty() + Share(percLoy, loyalty)));
                from->SetLoyalty(Share(100 - percLoy, loyalty));
                // At 0 percent the whole colonial part is skipped, including the status, which
                // would otherwise pass over without regard to the percentage.
                if (percColPen > 0) {
                    const int32_t penetration = from->ColonialPenetration;
                    const int32_t status = from->ColonialStatus;
                    // Full penetration is not divisible: it goes over whole for any percentage
                    // above 0, and the status goes with it.
                    if (penetration == FullPenetration) {
                        to->SetColonialPenetration(FullPenetration);
                        from->SetColonialPenetration(0);
                        to->SetColonialStatus(std::max(to->ColonialStatus, status));
                        from->SetColonialStatus(0);
                    } else {
                        to->SetColonialPenetration(
                            std::min(100, to->ColonialPenetration + Share(percColPen, penetration)));
                        from->SetColonialPenetration(Share(100 - percColPen, penetration));
                        to->SetColonialStatus(std::max(to->ColonialStatus, status));
                        // A positive status falls to 0 at b, while a negative one is kept.
                        from->SetColonialStatus(std::min(0, status));
                    }
                }
                Update(region, UpdateFlagStructures);
            }
        },
        2,
        [&] {
            return TLogValues{step, index};
        });
}

// The position in the list serves as the region UID. A region without a controller keeps the legit
// owner it had. Just the UIDs are written in the loop, and one rebuild at the end covers them all.
void TRegionCmns::SetLegitOwnersFromControllers() {
    for (int32_t j = 0; j < Count(); ++j)
        if (const TFaction* controller = GetController(j)) Get(j)->LegitOwnerUID = controller->UID;
    UpdateLegitOwners();
}
