/*
 * Keeps one shared record per region that gathers the stacks, structures and presence of the
 * factions there, derives the region's owner from them, and saves the region's own figures as a
 * tagged text block. The lists are copies of what the factions' records hold: Rebuild makes them
 * again for one region and BaseUpdates for the whole map, in the order lists, siege flags, owner,
 * graphics. Borders and lanes read the stored owners and so must be worked out afterwards. While
 * UpdatesSuspended is set on the commons, these passes return at once and the lists stay as they
 * were. A region's UID doubles as its index in the commons, which the look-ups depend on.
 */
#include "world/URegionCommon.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ULineWriter.h"
#include "core/UProfiler.h"
#include "core/URecordFields.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/UPictureSizes.h"
#include "world/URegion.h"

#include <algorithm>
#include <array>
#include <span>

using ZUProcUtils::IntToString;

namespace {

const std::string StartTag = "{GlobalRegionData}";
const std::string EndTag = "{/GlobalRegionData}";
// Written in place of the entries when there are none, and read back as an empty list.
const std::string NoGraphics = "NULL";
const char GraphicEnd = '\xA7'; // the section sign ends every entry of the block text
// The image plus the eleven fields AddDynGraphic appends to it. SetDynGraphicsText drops a piece
// with any other number of fields, so the two must change together.
constexpr int32_t GraphicFields = 12;

// The integer lines 1 to 17 of the block, in order.
const std::array<URecordFields::TRecordKey, 17> IntKeys = {
    "UID",          "Development", "Forage",    "Loyalty",    "VP",         "BlockState",
    "TransportLvl", "SupplyStock", "AmmoStock", "PowerStock", "SupplyProd", "AmmoProd",
    "PowerProd",    "MoneyProd",   "WSUProd",   "ConsProd",   "CityStyle"};
constexpr size_t DynGraphicsLine = 18;
// Both tags and the seventeen integer lines; the dynamic graphics line may be missing.
constexpr size_t MinLines = 19;

} // namespace

// Ownership is switched off before Init clears the lists: the stacks and structures belong to the
// factions' records, and the common merely refers to them.
TRegionCmn::TRegionCmn(int32_t uid, TRegionCmns* commons) : Structures(uid) {
    UID = uid;
    Groups.OwnsObjects = false;
    Structures.OwnsObjects = false;
    SetDevelopmentLevel(USettings::civDefaultLevel);
    DynGraphicEntries.CaseSensitive = true;
    Init(commons);
}

TRegionCmn::~TRegionCmn() = default;

// Resets what is gathered from elsewhere and the fog caches, but keeps the region's own figures
// such as stocks, loyalty and development. Without a definition the former name stays.
void TRegionCmn::Init(TRegionCmns* commons) {
    if (const TRegionDef* def = GetDef()) Name = def->Name;
    Commons = commons;
    Groups.Clear();
    Structures.Clear();
    Structures.RegionUID = UID;
    Presence.Clear();
    Borders.Clear();
    SupplyInfos.Clear();
    LanesFrom.Clear();
    LanesTo.Clear();
    Religions.Clear();
    Ethnics.Clear();
    HiddenResources.Clear();
    DiscoveredResources.Clear();
    DynGraphicEntries.Clear();
    AirFactions.clear();
    FogCache = -1;
    FogCache2 = -1;
}

// Null when the definitions are not loaded; callers have to test for it.
TRegionDef* TRegionCmn::GetDef() const {
    return URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Get(UID) : nullptr;
}

// The search ends at the first stack with the wanted UID. If its faction differs, this is logged
// and null returned without looking further, so stack UIDs are taken to be unique across factions
// within the region.
TGroup* TRegionCmn::GetGroupByUID(int32_t factionUID, int32_t groupUID) const {
    for (int32_t i = 0; i < Groups.Count(); ++i) {
        TGroup* group = Groups.Get(i);
        if (group->UID != groupUID) continue;
        if (group->FactionUID == factionUID) return group;
        UProfiler::WriteLog({"TRegionCmn.GetGroupByUID", "Wrong faction reference in region (UID):", UID,
                             "Faction (UID):", factionUID, "Group (UID/Name):", group->UID, group->GetName()},
                            3);
        return nullptr;
    }
    return nullptr;
}

// ---- The saved block ---------------------------------------------------------------------

bool TRegionCmn::Serialize(std::vector<std::string>* lines) const {
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({"TRegionCmns.Serialize", "Region (UID):", UID, "Uninialized container data"}, 3);
        return false;
    }
    // Whatever the container held is dropped, so that it ends up with this block alone.
    lines->clear();
    TLineWriter::AppendLines(*lines, [&](TLineWriter& writer) { Serialize(writer); });
    return true;
}

void TRegionCmn::Serialize(TLineWriter& out) const {
    // The values pair with IntKeys by position, and UnSerialize takes them back by the same
    // positions. A new figure has to go into all three places, and DynGraphicsLine and MinLines
    // move with it.
    const std::array<int32_t, 17> values = {UID,          FDevelopment, Forage,     FLoyalty,    VP,
                                            BlockState,   TransportLvl, FSupplyStock, FAmmoStock, FPowerStock,
                                            SupplyProd,   AmmoProd,     PowerProd,  FMoneyProd,  FWSUProd,
                                            FConsProd,    CityStyle};
    out.Line(StartTag);
    for (size_t i = 0; i < IntKeys.size(); ++i)
        out.JoinedLine({IntKeys[i].View(), "=", TLineWriter::TDigits(values[i])});
    out.JoinedLine({"DynGraphics=", GetDynGraphicsText()});
    out.Line(EndTag);
}

// Checks the tags and the length before it touches any member, so a refused block leaves the
// record as it was. The figures are then read into a local array and assigned together.
bool TRegionCmn::UnSerialize(TLineView lines) {
    const char* const label = "TRegionCmn.UnSerialize";
    if (!UGlobProc::CheckBlock(label, [&]() -> TLogValues { return {"Region (UID):", UID}; }, lines, StartTag, EndTag)) return false;
    const TLineView& block = *lines;
    // A block with both tags but not every integer line is refused whole
    // rather than read in part.
    if (block.size() < MinLines) {
        UProfiler::WriteLog({label, "Region (UID):", UID, "Too few entries", block.size()}, 1);
        return false;
    }
    std::array<int32_t, 17> v{};
    // The offset of 1 skips the opening tag.
    for (size_t i = 0; i < IntKeys.size(); ++i)
        v[i] = URecordFields::ReadKeyedInteger(IntKeys[i], block[i + 1]);
    UID = v[0];
    // Goes through the setter so that the development level follows the percentage. Loyalty two
    // lines below is stored raw, and GetLoyalty brings it into range when it is read.
    SetDevelopment(v[1]);
    Forage = v[2];
    FLoyalty = v[3];
    VP = v[4];
    BlockState = v[5];
    TransportLvl = v[6];
    SetSupplyStock(v[7]);
    SetAmmoStock(v[8]);
    SetPowerStock(v[9]);
    SupplyProd = v[10];
    AmmoProd = v[11];
    PowerProd = v[12];
    SetMoneyProd(v[13]);
    SetWSUProd(v[14]);
    SetConsProd(v[15]);
    CityStyle = v[16];
    // Older graphics entries stay in place when the block has no graphics line.
    if (block.size() > MinLines) {
        std::string text;
        TFileParser::ParseLineText("DynGraphics", block[DynGraphicsLine], text);
        SetDynGraphicsText(text);
    }
    // The definition overrides the saved value: a region of kind 1 gets BlockState 2. This has to
    // follow the assignments above, since GetDef looks up the UID just read and the saved
    // BlockState would otherwise win.
    if (const TRegionDef* def = GetDef(); def && def->Kind == 1) BlockState = 2;
    return true;
}

// ---- Stocks and productions ----------------------------------------------------------------

void TRegionCmn::SetSupplyStock(int32_t value) { FSupplyStock = std::max(value, 0); }
// Like the other setters of this group it has a floor but no upper limit: taking 30 from a stock
// of 20 passes -10 and leaves 0.
void TRegionCmn::SetAmmoStock(int32_t value) { FAmmoStock = std::max(value, 0); }
void TRegionCmn::SetPowerStock(int32_t value) { FPowerStock = std::max(value, 0); }
void TRegionCmn::SetMoneyProd(int32_t value) { FMoneyProd = std::max(value, 0); }
void TRegionCmn::SetWSUProd(int32_t value) { FWSUProd = std::max(value, 0); }
void TRegionCmn::SetConsProd(int32_t value) { FConsProd = std::max(value, 0); }

// ---- Loyalty and development -----------------------------------------------------------------

int32_t TRegionCmn::GetLoyalty() {
    // Clamped on reading as well as in the setter, because UnSerialize writes the field directly:
    // a saved 130 becomes 100 here. The corrected value is stored, hence no const.
    ZUProcUtils::ClampVar(FLoyalty, -1, 100);
    return FLoyalty;
}

void TRegionCmn::SetLoyalty(int32_t value) { FLoyalty = ZUProcUtils::Clamp(value, -1, 100); }

// Needed because SetDevelopment can leave a level of 4: a development of 100 divided by 25 gives
// 4, which is brought down to 3 here. Code that reads the field directly would see the 4.
int32_t TRegionCmn::GetDevelopmentLevel() {
    // Written only when lowered: the steps of every path ask for it.
    if (FDevelopmentLevel > 3) FDevelopmentLevel = 3;
    return FDevelopmentLevel;
}

// The percentages lie inside the bands SetDevelopment uses, so both ways agree: 10, 35, 60 and 80
// divided by 25 give 0, 1, 2 and 3 again.
void TRegionCmn::SetDevelopmentLevel(int32_t level) {
    static constexpr std::array<int32_t, 4> Developments = {10, 35, 60, 80};
    FDevelopmentLevel = ZUProcUtils::Clamp(level, 0, 3);
    FDevelopment = Developments[size_t(FDevelopmentLevel)];
}

// An unchanged percentage returns early and leaves the level alone. Otherwise the level is the
// number of full quarters: 74 gives 2 and 75 gives 3.
void TRegionCmn::SetDevelopment(int32_t value) {
    if (value == FDevelopment) return;
    FDevelopment = ZUProcUtils::Clamp(value, 0, 100);
    FDevelopmentLevel = FDevelopment / 25;
}

// A percentage with 100 as the neutral speed, which is also the answer while the rule is off. The
// getter caps the level at 3, so the four cases cover the whole range.
int32_t TRegionCmn::GetDevMoveSpeed() {
    if (!USettings::rulRgnDevMoveSpeed) return 100;
    switch (GetDevelopmentLevel()) {
    case 0: return USettings::devLvlSpeedWild;
    case 1: return USettings::devLvlSpeedCleared;
    case 2: return USettings::devLvlSpeedDeveloped;
    case 3: return USettings::devLvlSpeedCivilized;
    default: return 100;
    }
}

// ---- Dynamic graphics ------------------------------------------------------------------------

void TRegionCmn::AddDynGraphic(const std::string& image, const std::string& altImage, int32_t terrainUID,
                               int32_t x, int32_t y, const std::string& tooltip, int32_t layer) {
    // The entry is one string of twelve fields parted by '|', the last five being fixed
    // placeholders. The image names and the tooltip must not contain '|' themselves: with a
    // thirteenth field the entry would be dropped when the saved text is read back.
    std::string entry = image;
    for (const std::string& field : {altImage, IntToString(terrainUID), IntToString(x), IntToString(y), tooltip,
                                     IntToString(layer), std::string("PH1"), std::string("PH2"),
                                     std::string("PH3"), std::string("PH4"), std::string("PH5")})
        entry.append("|").append(field);
    // An entry equal in all its fields is not added again, and the rebuild is spared; a difference
    // in one coordinate or the layer makes a new entry.
    if (DynGraphicEntries.IndexOf(entry) >= 0) return;
    DynGraphicEntries.Add(entry);
    RebuildDynGraphics();
}

// The text is looked for anywhere in the entry, so it can match the tooltip or a number as well as
// the image, and an empty text removes every entry. Walking backwards keeps the remaining indexes
// valid while entries are deleted.
void TRegionCmn::RemoveDynGraphic(const std::string& text) {
    for (int32_t i = DynGraphicEntries.Count() - 1; i >= 0; --i)
        if (DynGraphicEntries.Get(i).find(text) != std::string::npos) DynGraphicEntries.Delete(i);
    RebuildDynGraphics();
}

// Entries are written from last to first, each closed by the section sign: with A and B in the
// list, B comes first in the text.
std::string TRegionCmn::GetDynGraphicsText() const {
    if (DynGraphicEntries.Count() == 0) return NoGraphics;
    std::string text;
    for (int32_t i = DynGraphicEntries.Count() - 1; i >= 0; --i)
        text.append(DynGraphicEntries.Get(i)).push_back(GraphicEnd);
    return text;
}

void TRegionCmn::SetDynGraphicsText(const std::string& text) {
    DynGraphicEntries.Clear();
    if (text == NoGraphics) return;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(GraphicEnd, start);
        // A last piece without its closing sign is still read. The start then lands beyond the
        // text, which ends the loop.
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        // Pieces that do not have twelve fields are skipped without a log line, so that
        // RebuildDynGraphics can count on every field being there.
        if (ZUProcUtils::CountFields(piece, '|') == GraphicFields) DynGraphicEntries.Add(piece);
        start = end + 1;
    }
    RebuildDynGraphics();
}

// Splits the entries into parallel lists: position i in each of them belongs to entry i, so they
// must be cleared and filled together. With a definition at hand, placeholder positions are turned
// into map coordinates on the way; the entry text keeps the placeholders.
void TRegionCmn::RebuildDynGraphics() {
    DynGraphicNames.clear();
    DynGraphicAltNames.clear();
    DynGraphicTerrains.clear();
    DynGraphicX.clear();
    DynGraphicY.clear();
    DynGraphicTooltips.clear();
    DynGraphicLayers.clear();
    TRegionDef* def = DynGraphicEntries.Count() > 0 ? GetDef() : nullptr;
    for (int32_t i = 0; i < DynGraphicEntries.Count(); ++i) {
        const std::string& entry = DynGraphicEntries.Get(i);
        auto text = [&entry](int32_t n) { return ZUProcUtils::GetField(entry, n, '|', 0); };
        auto number = [&entry](int32_t n) { return ZUProcUtils::GetIntField(entry, n, '|', 0, 0); };
        const std::string image = text(1);
        int32_t x = number(4);
        int32_t y = number(5);
        if (def) {
            // Certain pairs of negative numbers stand for a place in the region. For a definition
            // with X 1000 and Width 200, (-1, -999) gives x 1050 and (-1, -998) gives x 1150, both
            // at YC; (-999, -1) and (-998, -1) do the same along the height at XC. Any other pair
            // is taken as real coordinates.
            const int32_t quarterW = def->Width / 4, quarterH = def->Height / 4;
            const int32_t halfW = def->Width / 2, halfH = def->Height / 2;
            if (x == -999 && y == -999) {
                x = def->XC;
                y = def->YC;
            } else if (x == -1 && y == -999) {
                x = def->X + quarterW;
                y = def->YC;
            } else if (x == -999 && y == -1) {
                x = def->XC;
                y = def->Y + quarterH;
            } else if (x == -1 && y == -998) {
                x = def->X + quarterW + halfW;
                y = def->YC;
            } else if (x == -998 && y == -1) {
                x = def->XC;
                y = def->Y + quarterH + halfH;
            }
            TPictureSizes* pictures = UPictureSizes::Pictures;
            const int32_t width = pictures ? pictures->GetTileWidth(image) : 0;
            const int32_t height = pictures ? pictures->GetTileHeight(image) : 0;
            // Widens the definition's extents so that they take in the picture. They are only ever
            // widened here: repeating a rebuild changes nothing, but removing a graphic does not
            // shrink them. A picture of unknown size counts as a point.
            def->MinX = std::min(def->MinX, x);
            def->MinY = std::min(def->MinY, y);
            def->MaxX = std::max(def->MaxX, x + width);
            def->MaxY = std::max(def->MaxY, y + height);
        }
        DynGraphicNames.push_back(image);
        DynGraphicAltNames.push_back(text(2));
        DynGraphicTerrains.push_back(number(3));
        DynGraphicX.push_back(x);
        DynGraphicY.push_back(y);
        DynGraphicTooltips.push_back(text(6));
        DynGraphicLayers.push_back(number(7));
    }
}

// ---- Rebuilds of one region -------------------------------------------------------------------

namespace {

// The stacks and structures of a faction's record added to its region's
// common.
void AddRecordLists(TRegionCmn& common, const TRegion& record) {
    // Nothing here looks for entries already listed, so the lists must have been emptied before
    // the first faction is added.
    const TListGroups& groups = record.GetGroups();
    for (int32_t i = 0; i < groups.Count(); ++i)
        common.Groups.Add(groups.Get(i));
    const TStructures& structures = record.GetStructures();
    for (int32_t i = 0; i < structures.Count(); ++i)
        common.Structures.Add(structures.Get(i));
}

// A presence record filled from a faction's record of its region.
void FillPresence(TRegionInfos& infos, TFaction* faction, const TRegion& record) {
    // The numbers are copies taken at this moment. A later change in the faction's record shows up
    // here only after the next rebuild, which is why the colonial setters request one.
    infos.RegionUID = record.UID;
    infos.Faction = faction;
    infos.Control = record.GetControl();
    infos.HasQueuedDecision = faction->HasQueuedDecision(record.UID) ? 1 : 0;
    infos.Loyalty = record.GetLoyalty();
    infos.ColonialPenetration = record.ColonialPenetration;
    infos.ColonialStatus = record.ColonialStatus;
}

// The presence entry of a faction's record in its region's common.
void AddPresence(TRegionCmn& common, TFaction* faction, TRegion& record) {
    AddRecordLists(common, record);
    auto infos = std::make_unique<TRegionInfos>(&common);
    FillPresence(*infos, faction, record);
    common.Presence.Add(std::move(infos));
}

// The presence list of the common made again from the factions' records of
// its region (in faction order, nothing where a faction has none), with the
// stacks and structures of the records. The old presence records are filled
// again in their places rather than freed and allocated anew; those left
// over are freed once the list is made, or when making it stops half-way.
// stepFaction follows the faction being read.
void RefillPresence(TRegionCmn& common, std::span<TFaction* const> factions, std::span<TRegion* const> records,
                    const TFaction*& stepFaction) {
    // The destructor does the trimming, so it runs on a normal end and on an exception alike. With
    // five old entries and three factions present now, entries 0 to 2 are filled again and the
    // last two are deleted from the back.
    struct TTrimPresence {
        TObjectList<TRegionInfos>& List;
        int32_t Filled = 0;
        ~TTrimPresence() {
            while (List.Count() > Filled) List.Delete(List.Count() - 1);
        }
    } presence{common.Presence};
    for (size_t k = 0; k < records.size(); ++k) {
        TFaction* faction = factions[k];
        stepFaction = faction;
        const TRegion* record = records[k];
        // A faction without a record leaves no gap: the next one takes the following place, so
        // positions in Presence do not match positions in the faction list.
        if (!record) continue;
        AddRecordLists(common, *record);
        if (presence.Filled < common.Presence.Count()) {
            TRegionInfos& infos = *common.Presence.Get(presence.Filled);
            // Assigning a fresh record first resets the fields FillPresence does not set, such as
            // BorderKind; otherwise values of the faction that held this place before would
            // remain.
            infos = TRegionInfos(&common);
            FillPresence(infos, faction, *record);
        } else {
            auto infos = std::make_unique<TRegionInfos>(&common);
            FillPresence(*infos, faction, *record);
            common.Presence.Add(std::move(infos));
        }
        // Counted only after the entry is complete, so an entry interrupted half-way is among
        // those trimmed.
        ++presence.Filled;
    }
}

// Empties the lists of stacks and structures; lists that only refer to them
// are emptied from the back, which keeps their room for the entries added
// again at once.
void ClearReferenceLists(TRegionCmn& common) {
    // Calling Clear is kept for lists that own their objects, where the entries have to be freed.
    // Otherwise only references are taken out and the objects stay with the factions' records.
    if (common.Groups.OwnsObjects)
        common.Groups.Clear();
    else
        for (int32_t i = common.Groups.Count(); i > 0; --i) common.Groups.Delete(i - 1);
    if (common.Structures.OwnsObjects)
        common.Structures.Clear();
    else
        for (int32_t i = common.Structures.Count(); i > 0; --i) common.Structures.Remove(common.Structures.Get(i - 1));
}

// Empties the rebuilt lists.
void ClearRebuiltLists(TRegionCmn& common) {
    ClearReferenceLists(common);
    common.Presence.Clear();
}

} // namespace

// Reports true even if the rebuild failed; the failure is logged inside. Callers that need the
// outcome use Rebuild, as UpdateOnce does.
bool TRegionCmn::Update(int32_t flags) {
    Rebuild(flags);
    return true;
}

// Gathers this region's lists from the factions, then refreshes the siege flags, the owner and the
// graphics, with a failure caught and logged under the step reached. During a suspension it
// reports true without doing anything.
bool TRegionCmn::Rebuild(int32_t flags) {
    if (Commons && Commons->UpdatesSuspended) return true;
    // The step named in a failure line: a fixed text and the faction being
    // walked, whose name is only built when a failure is logged.
    const char* step = "BaseUpd";
    const TFaction* stepFaction = nullptr;
    return UProfiler::GuardedCall(
        "TRegionCmn.Update",
        [&] {
            // Only flags 4 and 16 lead to the lists being gathered again; any other value
            // refreshes just the graphics. A common that belongs to no commons has no faction list
            // to read and skips this part too.
            if (Commons && (flags & (4 | 16)) != 0) {
                // Presence is not emptied here on purpose: RefillPresence uses the old entries
                // again.
                ClearReferenceLists(*this);
                TFactions* factions = Commons->Factions;
                const int32_t count = factions ? factions->Count() : 0;
                // Held on the stack for the usual number of factions: the
                // factions in list order and each one's record here.
                constexpr size_t InlineFactions = 32;
                // Left unset: the first loop sets every entry read.
                std::array<TFaction*, InlineFactions> inlineFactions;
                std::array<TRegion*, InlineFactions> inlineRecords;
                std::vector<TFaction*> heapFactions;
                std::vector<TRegion*> heapRecords;
                // Up to and including 32 factions fit into the arrays on the stack. The vectors
                // are filled only beyond that, and a non-empty heapRecords then tells which
                // storage is in use.
                if (size_t(count) > InlineFactions) {
                    heapFactions.assign(size_t(count), nullptr);
                    heapRecords.assign(size_t(count), nullptr);
                }
                const bool onHeap = !heapRecords.empty();
                // The spans hide which storage was chosen and are cut to the real count, so the
                // unset rest of the arrays is not read.
                const std::span<TFaction*> walked = onHeap ? std::span<TFaction*>(heapFactions)
                                                           : std::span<TFaction*>(inlineFactions.data(), size_t(count));
                const std::span<TRegion*> records = onHeap ? std::span<TRegion*>(heapRecords)
                                                           : std::span<TRegion*>(inlineRecords.data(), size_t(count));
                // Each faction's record here, as the siege pass would fetch it
                // again: building the presence list creates no record and
                // removes none, and a record is only created by the first pass.
                // All records and the old presence records to fill again are
                // asked for before any is looked up, and all records looked up
                // before any is read: they come from memory together rather
                // than one after the other. A record the faction's index holds
                // is the one the fetch would find; the others are fetched.
                for (int32_t k = 0; k < count; ++k) {
                    walked[size_t(k)] = factions->Get(k);
                    records[size_t(k)] = walked[size_t(k)]->GetRegions().PrefetchRecord(UID);
                }
                for (int32_t i = 0; i < Presence.Count(); ++i) __builtin_prefetch(Presence.Get(i), 1);
                for (size_t k = 0; k < size_t(count); ++k) {
                    stepFaction = walked[k];
                    // Entries still null after this belong to factions that have no record here
                    // and may not get one; the passes below skip them.
                    if (!records[k]) records[k] = Commons->FetchForRebuild(walked[k], UID);
                }
                RefillPresence(*this, walked, records, stepFaction);
                // A pass of its own, begun once the stacks and structures of every faction are
                // listed, so no flag is updated against a half-filled region.
                for (size_t k = 0; k < size_t(count); ++k) {
                    step = "Siege";
                    stepFaction = walked[k];
                    if (TRegion* record = records[k]) record->UpdateSiegeFlag();
                }
                // Has to come after the refill, as it reads the new structure and presence lists.
                CalcOwner();
            }
            RebuildDynGraphics();
        },
        3, [&] {
            std::string text(step);
            if (stepFaction) text.append(" ").append(stepFaction->GetName());
            return TLogValues{"Step:", text, "Region:", UID};
        });
}

// The holder of an exclusive structure comes first, and control decides only where there is none:
// a faction with the highest control does not own the region while another one holds such a
// structure there. OwnerChanges goes up only when the result differs from before.
void TRegionCmn::CalcOwner() {
    const TFaction* before = Owner;
    Owner = nullptr;
    if (!Commons) return;
    Owner = Commons->GetStructureOwner(UID);
    if (!Owner) Owner = Commons->GetDominantFaction(UID);
    if (Owner != before) ++Commons->OwnerChanges;
}

// Without force, borders made earlier are kept, so after a change of owner a caller must pass
// force to see it.
bool TRegionCmn::CalcBorders(bool force) {
    if (Commons && Commons->UpdatesSuspended) return true;
    if (!force && Borders.Count() > 0) return true;
    // False after a rebuild, and after a caught failure as well.
    UProfiler::GuardedCall(
        "TRegionCmn.CalcBorders",
        [&] {
            Borders.Clear();
            // Compares stored owners, both here and for the neighbours, so CalcOwner must have run
            // for all of them first.
            TFaction* own = Commons ? Commons->GetController(UID) : nullptr;
            const TRegionDefs* defs = URegionDefs::RegionDefs;
            const TRegionDef* def = GetDef();
            if (!defs || !def) return;
            const TIntList& adjacency = def->Adjacencies;
            const int32_t count = adjacency.Count();
            const bool landHere = defs->IsLandRegion(UID);
            for (int32_t i = 0; i < count; ++i) {
                auto border = std::make_unique<TRegionInfos>(this);
                border->RegionUID = UID;
                const int32_t neighbour = adjacency.GetValue(i);
                // The adjacency list is treated as a ring: with five entries, the last one is
                // followed by entry 0. An empty list does not reach the modulus.
                const int32_t next = adjacency.GetValue((i + 1) % count);
                // A -1 means there is no region on that side, and it must be caught before the
                // number is used for a look-up.
                if (neighbour == -1) {
                    border->BorderKind = 0;
                } else if (!landHere || !defs->IsLandRegion(neighbour) ||
                           (next != -1 && !defs->IsLandRegion(next))) {
                    // Kind 1 is for borders that touch something other than land, including a land
                    // border whose following neighbour is not land.
                    border->BorderKind = 1;
                } else {
                    // Between two land regions the owners decide: 0 when neither has one, 2 when
                    // they are the same, 3 when they differ or one side has none.
                    const TRegionCmn* other = Commons ? Commons->Get(neighbour) : nullptr;
                    TFaction* otherOwner = other ? other->Owner : nullptr;
                    if (!own && !otherOwner) {
                        border->BorderKind = 0;
                    } else if (own == otherOwner) {
                        border->BorderKind = 2;
                        border->Faction = own;
                    } else {
                        border->BorderKind = 3;
                        // This region's owner has precedence; an unowned region shows the
                        // neighbour's.
                        border->Faction = own ? own : otherOwner;
                    }
                }
                Borders.Add(std::move(border));
            }
        },
        3, [&] { return TLogValues{"Step:", "Borders", "Region:", UID}; });
    return false;
}

// ---- The region commons -----------------------------------------------------------------------------

TRegionCmns::TRegionCmns(TGameSim* gameSim)
    : Factions(gameSim ? gameSim->Factions() : nullptr), GameSim(gameSim) {
    // One common is made per definition with its index as UID. The rest of the code passes UIDs
    // straight to Get, so any place where index and UID part is logged. Without loaded definitions
    // the list stays empty.
    const int32_t count = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Count() : 0;
    for (int32_t i = 0; i < count; ++i)
        FItems.push_back(std::make_unique<TRegionCmn>(i, this));
    Sort(UGlobProc::CompareUID);
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->UID != i)
            UProfiler::WriteLog(
                {"TRegionCmns.Create", "Region Commons numbering discrepancies (Index/UID)", i, Get(i)->UID}, 3);
}

// Sorted again at once because Get takes a UID as a position.
int32_t TRegionCmns::Add(std::unique_ptr<TRegionCmn> common) {
    const int32_t index = TObjectList<TRegionCmn>::Add(std::move(common));
    Sort(UGlobProc::CompareUID);
    return index;
}

// Differs from Get only under FullDebug, where a common whose UID does not match its position is
// logged and refused. Null therefore means either that or a missing common.
TRegionCmn* TRegionCmns::Fetch(int32_t regionUID) const {
    if (!FetchIsQuiet(regionUID)) {
        UProfiler::WriteLog({"TRegionCmns.Fetch", "Erroneous logic, please verify."}, 2);
        return nullptr;
    }
    return Get(regionUID);
}

// Tells whether Fetch would pass without a log line. A missing common counts as quiet, so true
// does not promise that there is one.
bool TRegionCmns::FetchIsQuiet(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    return !USettings::FullDebug || !common || common->UID == regionUID;
}

// Reads the UID from the second line of a saved block without loading the block. Because the UID
// serves as an index it must lie below Count(): with 500 regions, 499 is accepted while 500 is
// logged and gives -1.
int32_t TRegionCmns::GetUIDFromSerializedRegion(TLineView lines) const {
    std::string text;
    if (lines.size() > 1) TFileParser::ParseLineText("UID", ZUProcUtils::Trim(lines[1]), text);
    int32_t uid = 0;
    const bool numeric = ZUProcUtils::TryStrToIntDef(text, uid, ZUProcUtils::NoValue);
    if (numeric && uid >= 0 && uid < Count()) return uid;
    UProfiler::WriteLog({"TRegionCmns.GetUIDFromSerializedRegion", "Erroneous data for a Region common, UID:", text},
                        3);
    return -1;
}

void TRegionCmns::Update(int32_t regionUID, int32_t flags) {
    TRegionCmn* common = Fetch(regionUID);
    if (!common) {
        UProfiler::WriteLog({"TRegionCmns.Update", "Region common infos not found for region UID:", regionUID}, 3);
        return;
    }
    common->Update(flags);
}

// During a suspension no rebuild takes a departed stack off the list, so it is removed singly
// here. Outside a suspension this does nothing, as the regular rebuild takes care of it. Only the
// reference goes; the stack itself is not freed.
void TRegionCmns::DropSuspendedGroup(int32_t regionUID, const TGroup* group) {
    if (!UpdatesSuspended || !FetchIsQuiet(regionUID)) return;
    TListGroups& groups = Get(regionUID)->Groups;
    const int32_t index = groups.IndexOf(group);
    if (index >= 0) groups.Delete(index);
}

// Rebuilds a region once however often it is named: for 4, 7, 4 the second 4 is skipped.
void TRegionCmns::UpdateOnce(const std::vector<int32_t>& regionUIDs, int32_t flags) {
    std::vector<bool> done(size_t(Count()), false);
    for (const int32_t uid : regionUIDs) {
        // A missing record or a logged look-up is left to Update, each time.
        TRegionCmn* common = FetchIsQuiet(uid) ? Get(uid) : nullptr;
        if (!common) {
            Update(uid, flags);
            continue;
        }
        if (done[size_t(uid)]) continue;
        // A failed rebuild is not marked as done, so a repeated UID is tried again and its failure
        // logged again.
        if (common->Rebuild(flags)) done[size_t(uid)] = true;
    }
}

// The current faction and full factions of kind 0 may get a new record through Fetch. For the
// others null is a normal answer, meaning that the faction is not present in the region.
TRegion* TRegionCmns::FetchForRebuild(TFaction* faction, int32_t regionUID) const {
    const bool create = (GameSim && faction == GameSim->CurrentFaction) ||
                        (faction->IsFullFaction() && faction->GetKind() == 0);
    // Most factions have no record of most regions and make none here; an
    // indexed list tells so without the look-up.
    TListRegions& records = faction->GetRegions();
    if (create) return records.Fetch(regionUID, true);
    return records.IndexHoldsNone(regionUID) ? nullptr : records.Find(regionUID);
}

// The lists hold plain pointers to stacks, structures and factions, so they are emptied in all
// regions here. They stay empty until the next rebuild.
void TRegionCmns::DropFactionReferences() {
    for (int32_t j = 0; j < Count(); ++j)
        ClearRebuiltLists(*Get(j));
}

// Does for the whole map what Rebuild does for one region, but finishes a step for all regions
// before starting the next. It also refreshes the legitimate owners, which Rebuild does not.
bool TRegionCmns::BaseUpdates() {
    if (UpdatesSuspended) return true;
    // The step named in a failure line: a fixed text, or the faction being
    // gathered (its name is only built when a failure is logged).
    std::string step;
    TFaction* stepFaction = nullptr;
    return UProfiler::GuardedCall(
        "TRegionCmns.BaseUpdates",
        [&] {
            // Must cover every region before the first faction is gathered: the loops below go by
            // faction, so each region receives its entries spread over the whole pass.
            for (int32_t j = 0; j < Count(); ++j)
                ClearRebuiltLists(*Get(j));
            const int32_t factions = Factions ? Factions->Count() : 0;
            // Every region's entries come in faction-list order whichever loop
            // is outside; walking one faction's records at a time keeps its
            // record list in the cache.
            for (int32_t k = 0; k < factions; ++k) {
                TFaction* faction = Factions->Get(k);
                stepFaction = faction;
                const TListRegions& records = faction->GetRegions();
                for (int32_t j = 0; j < Count(); ++j) {
                    // The record a few regions on is asked for while this
                    // one is read.
                    records.PrefetchRecord(j + 8);
                    // A record the faction's index holds is the one the fetch
                    // would find.
                    TRegion* record = records.IndexedRecord(j);
                    if (!record) record = FetchForRebuild(faction, j);
                    if (!record) continue;
                    // The common is found by the UID the record itself carries, not by the loop
                    // index.
                    if (TRegionCmn* common = Get(record->UID))
                        AddPresence(*common, faction, *record);
                }
            }
            // With this back to null, a failure line names the text in step instead of the faction
            // being gathered.
            stepFaction = nullptr;
            for (int32_t k = 0; k < factions; ++k) {
                TFaction* faction = Factions->Get(k);
                step = faction->GetName();
                TListRegions& records = faction->GetRegions();
                // Covers all records of the faction, including those the gathering above has just
                // created.
                for (int32_t i = 0; i < records.Count(); ++i) records.Get(i)->UpdateSiegeFlag();
            }
            step = "CalcOwner";
            // The owners wait until every list is filled, since they are read from structures and
            // presence.
            for (int32_t j = 0; j < Count(); ++j)
                Get(j)->CalcOwner();
            step = "Dynamic Region Graphic";
            for (int32_t j = 0; j < Count(); ++j)
                Get(j)->RebuildDynGraphics();
            step = "Legit Owner";
            UpdateLegitOwners();
        },
        2, [&] { return TLogValues{"Step:", stepFaction ? stepFaction->GetName() + " - I" : step}; });
}

// A harbour that is missing or not operating gives 0, which closes the lane in ZulLanesUpdates.
int32_t TRegionCmns::GetHarborLaneValue(const TRegion* record) {
    const TStructure* harbor = record->GetHarbor();
    return record->HarborOperating && harbor ? harbor->Level : 0;
}

// Transport levels other than 3 and 4 give 0 and close the lane. Otherwise the level of the city,
// or failing that of the main structure, is raised by 1, so even a region without either carries
// 1: a level 4 city gives 5.
int32_t TRegionCmns::GetTransportLaneValue(const TRegion* record) const {
    const TRegionCmn* common = Get(record->UID);
    if (!common || (common->TransportLvl != 3 && common->TransportLvl != 4)) return 0;
    if (const TStructure* city = record->GetCity()) return city->Level + 1;
    if (const TStructure* main = record->GetStructures().GetMainStructure()) return main->Level + 1;
    return 1;
}

// Works out which lanes are in use and the traffic at their ends. It reads the stored owners, so
// it belongs after BaseUpdates; during a suspension the former lanes remain.
bool TRegionCmns::ZulLanesUpdates() {
    if (UpdatesSuspended) return true;
    return UProfiler::GuardedCall(
        "TRegionCmns.ZulLanesUpdates",
        [&] {
            // All regions are reset before the first lane is read, because the traffic is summed
            // up over the lanes that touch a region.
            for (int32_t j = 0; j < Count(); ++j) {
                TRegionCmn* common = Get(j);
                common->LanesFrom.Clear();
                common->LanesTo.Clear();
                common->LaneTraffic = 0;
                common->LanePairTraffic = 0;
            }
            const TRegionDefs* map = URegionDefs::RegionDefs;
            const int32_t lanes = map ? map->LaneCount() : 0;
            for (int32_t i = 0; i < lanes; ++i) {
                TRegionCmn* origin = Get(map->GetSeaLaneOrigin(i));
                TRegionCmn* destination = Get(map->GetSeaLaneDestination(i));
                // A lane needs an owner at both ends, since its value is taken from the owner's
                // record of the region.
                if (!origin || !destination || !origin->Owner || !destination->Owner) continue;
                const TRegion* ro = origin->Owner->GetRegions().Fetch(origin->UID, true);
                const TRegion* rd = destination->Owner->GetRegions().Fetch(destination->UID, true);
                if (!ro || !rd) continue;
                const int32_t kind = map->LaneKinds.GetValue(i);
                int32_t vo = 0, vd = 0;
                if (kind == 0) {
                    vo = GetHarborLaneValue(ro);
                    vd = GetHarborLaneValue(rd);
                } else if (kind == 1) {
                    vo = GetTransportLaneValue(ro);
                    vd = GetTransportLaneValue(rd);
                } else {
                    continue;
                }
                // One closed end closes the whole lane, so neither region gets traffic or a lane
                // entry from it.
                if (vo == 0 || vd == 0) continue;
                // Each end adds its own value: with 3 at the origin and 2 at the destination, they
                // gain 3 and 2. A lane of kind 1 also sets the origin's LanePairTraffic to 5.
                origin->LaneTraffic += vo;
                destination->LaneTraffic += vd;
                if (kind == 1) origin->LanePairTraffic = vo + vd;
                origin->LanesFrom.AddValue(i);
                destination->LanesTo.AddValue(i);
            }
        },
        2, [] { return TLogValues{"Step:", ""}; });
}

void TRegionCmns::ClearExportMarks() {
    for (int32_t j = 0; j < Count(); ++j)
        Get(j)->ExportMark = 0;
}

void TRegionCmns::ClearSupplyMarks() {
    for (int32_t j = 0; j < Count(); ++j)
        Get(j)->SupplyMark = 0;
}

// Null can mean that the region is missing, which is logged, or that the faction has no presence
// there. The pointer should not be kept: a rebuild refills the entries for other factions or frees
// them.
TRegionInfos* TRegionCmns::GetRegionInfos(int32_t regionUID, const TFaction* faction) const {
    const TRegionCmn* common = Fetch(regionUID);
    if (!common) {
        UProfiler::WriteLog(
            {"TRegionCmns.GetRegionInfos", "Region common infos not found for region UID:", regionUID}, 3);
        return nullptr;
    }
    for (int32_t i = 0; i < common->Presence.Count(); ++i)
        if (common->Presence.Get(i)->Faction == faction) return common->Presence.Get(i);
    return nullptr;
}

// Keeps the order of the presence list and names a faction once. The list is cleared first, so a
// missing region gives an empty one.
void TRegionCmns::GetPresentFactions(int32_t regionUID, std::vector<TFaction*>& list) const {
    list.clear();
    const TRegionCmn* common = Fetch(regionUID);
    if (!common) return;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        TFaction* faction = common->Presence.Get(i)->Faction;
        if (std::find(list.begin(), list.end(), faction) == list.end()) list.push_back(faction);
    }
}

void TRegionCmns::GetStocksReport(std::vector<std::string>& lines) const {
    lines.clear();
    for (int32_t j = 0; j < Count(); ++j) {
        const TRegionCmn* common = Get(j);
        // Summed in 64 bits, since three large stocks could overflow an int32_t. Regions whose
        // stocks are all 0 get no line.
        const int64_t total =
            int64_t(common->GetSupplyStock()) + common->GetAmmoStock() + common->GetPowerStock();
        if (total <= 0) continue;
        std::string structure;
        if (const TStructure* main = GetMainStructure(j))
            structure = main->Name + " - " + (main->Faction ? main->Faction->GetFactionTag() : std::string());
        lines.push_back(IntToString(common->UID) + " " + common->Name + " (" + structure +
                        "): " + IntToString(common->GetSupplyStock()) + " / " + IntToString(common->GetAmmoStock()) +
                        " / " + IntToString(common->GetPowerStock()));
    }
}

// Like GetStocksReport, but it names the exclusive structure from the region's own list and the
// owner's full name, where the other takes the main structure from the owner's record and the
// faction's tag.
void TRegionCmns::DumpStocks(std::vector<std::string>& lines) const {
    lines.clear();
    for (int32_t j = 0; j < Count(); ++j) {
        const TRegionCmn* common = Get(j);
        if (int64_t(common->GetSupplyStock()) + common->GetAmmoStock() + common->GetPowerStock() <= 0) continue;
        const TStructure* exclusive = common->Structures.GetExclusive();
        const TFaction* owner = GetStructureOwner(j);
        lines.push_back(IntToString(common->UID) + " " + common->Name + " (" + (exclusive ? exclusive->Name : "") +
                        " - " + (owner ? owner->GetName() : "") + "): " + IntToString(common->GetSupplyStock()) +
                        " / " + IntToString(common->GetAmmoStock()) + " / " + IntToString(common->GetPowerStock()));
    }
}

// Passing clear as false appends, so that the stacks around several regions can be collected in
// one list; a stack reached twice that way is then listed twice. A kind of -1 takes every stack.
void TRegionCmns::GetGroupsAround(std::vector<TGroup*>& list, int32_t regionUID, bool clear, int32_t kind,
                                  int32_t depth) const {
    if (clear) list.clear();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs) return;
    TIntList regions;
    defs->GetRegionsList(regionUID, regions, depth, true, nullptr);
    for (int32_t i = 0; i < regions.Count(); ++i) {
        const TRegionCmn* common = Get(regions.GetValue(i));
        if (!common) continue;
        for (int32_t g = 0; g < common->Groups.Count(); ++g) {
            TGroup* group = common->Groups.Get(g);
            if (kind == -1 || group->GetKind() == kind) list.push_back(group);
        }
    }
}

// ---- Structures of a region ----------------------------------------------------------------------------

TStructure* TRegionCmns::GetCity(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    return common ? common->Structures.GetCity() : nullptr;
}

TStructure* TRegionCmns::GetFort(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    return common ? common->Structures.GetFort() : nullptr;
}

TStructure* TRegionCmns::GetDepot(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    return common ? common->Structures.GetDepot() : nullptr;
}

TStructure* TRegionCmns::GetHarbor(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    return common ? common->Structures.GetHarbor() : nullptr;
}

// As with the three level queries below, 0 also stands for a structure or region that does not
// exist.
int32_t TRegionCmns::GetCityLevel(int32_t regionUID) const {
    const TStructure* s = GetCity(regionUID);
    return s ? s->Level : 0;
}

int32_t TRegionCmns::GetFortLevel(int32_t regionUID) const {
    const TStructure* s = GetFort(regionUID);
    return s ? s->Level : 0;
}

int32_t TRegionCmns::GetDepotLevel(int32_t regionUID) const {
    const TStructure* s = GetDepot(regionUID);
    return s ? s->Level : 0;
}

int32_t TRegionCmns::GetHarborLevel(int32_t regionUID) const {
    const TStructure* s = GetHarbor(regionUID);
    return s ? s->Level : 0;
}

// Worked out from the structures listed now. The loop runs to the end, so with several exclusive
// structures the last one in the list decides. Null means there is none, or that the last one has
// no faction.
TFaction* TRegionCmns::GetStructureOwner(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    TFaction* owner = nullptr;
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        const TStructure* s = common->Structures.Get(i);
        if (s->IsExclusive()) owner = s->Faction;
    }
    return owner;
}

// Goes through the structure owner's record, so a region owned through control alone has no main
// structure here.
TStructure* TRegionCmns::GetMainStructure(int32_t regionUID) const {
    TFaction* owner = GetStructureOwner(regionUID);
    if (!owner) return nullptr;
    const TRegion* record = owner->GetRegions().Fetch(regionUID, true);
    return record ? record->GetStructures().GetMainStructure() : nullptr;
}

bool TRegionCmns::HasCityScape(int32_t regionUID) const {
    const TRegionCmn* common = Fetch(regionUID);
    return common && common->Structures.GetCityScape();
}

// ---- Control -------------------------------------------------------------------------------------------

TFaction* TRegionCmns::GetController(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    return common ? common->Owner : nullptr;
}

// Control has to be above 0, and a tie goes to the faction listed first: with 40, 55 and 55 the
// second one is chosen.
TFaction* TRegionCmns::GetDominantFaction(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    TFaction* best = nullptr;
    int32_t control = 0;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        const TRegionInfos* infos = common->Presence.Get(i);
        if (infos->Control > control) {
            control = infos->Control;
            best = infos->Faction;
        }
    }
    return best;
}

// Capitals are built up again from the regions, so the lists of all factions are emptied before
// the first region is read. Each region with a known legitimate owner is then added to that
// faction's capitals.
void TRegionCmns::UpdateLegitOwners() {
    const int32_t factions = Factions ? Factions->Count() : 0;
    for (int32_t k = 0; k < factions; ++k)
        Factions->Get(k)->GetCapitals().Clear();
    for (int32_t j = 0; j < Count(); ++j) {
        TRegionCmn* common = Get(j);
        common->LegitOwner = nullptr;
        TFaction* owner =
            common->LegitOwnerUID >= 1 && Factions ? Factions->GetFactionByUID(common->LegitOwnerUID, false) : nullptr;
        if (owner) {
            owner->GetCapitals().AddValue(common->UID);
            common->LegitOwner = owner;
        } else if (common->LegitOwnerUID != -1) {
            // A UID that no longer leads to a faction is set to -1, so it is not looked up again.
            // The same happens to a 0, and to every UID if there is no faction list.
            common->LegitOwnerUID = -1;
        }
    }
}

// ---- Update requests ---------------------------------------------------------------------------------------

void URegionCommon::RequestUpdate(int32_t regionUID, int32_t flags) {
    // Lets setters such as those for colonial status ask for a rebuild without holding the
    // commons. With no game running, or one without commons, the request is dropped silently.
    TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    if (commons) commons->Update(regionUID, flags);
}

void URegionCommon::DropSuspendedGroup(int32_t regionUID, const TGroup* group) {
    // Follows the same rule as RequestUpdate: without a game there is no list to take the stack
    // from, and the call does nothing.
    TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    if (commons) commons->DropSuspendedGroup(regionUID, group);
}
