/*
 * Builds the messages shown to a faction, keeps them in order in its list, and turns each into a
 * block of text lines and back. A reporting method picks a sub-type number, fills a record that
 * NewRecord has stamped with the list's faction, and hands it to Post, which makes the message
 * object and gives it to the list. Post returns a plain pointer to the stored message, through
 * which callers set the fields that their helper or the record leaves out. Writing and reading a
 * block both walk the same two member tables, so the line order is laid down in one place.
 * Broadcasts repeat a text message in the lists of the world root's factions.
 */
#include "affairs/UGameEvent.h"

#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UMediaCatalog.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"

#include <algorithm>

namespace {

// The message-bar category of each sub-type, as runs of (last sub-type of
// the run, category).
constexpr std::pair<int32_t, int32_t> CategoryRuns[] = {
    {4, 0},   {6, 3},   {8, 5},   {10, 2},  {16, 4},  {25, 1},  {26, 4},  {27, 0},  {28, 3},  {32, 1},
    {35, 5},  {36, 3},  {39, 2},  {55, 1},  {58, 2},  {59, 3},  {63, 5},  {64, 1},  {67, 0},  {71, 1},
    {73, 4},  {76, 2},  {78, 1},  {80, 5},  {82, 1},  {83, 3},  {84, 5},  {90, 1},  {97, 5},  {105, 4},
    {107, 1}, {109, 4}, {118, 3}, {119, 2}, {121, 1}, {122, 5}, {123, 1}, {124, 3}, {125, 0}, {132, 1},
    {137, 3}, {140, 1}, {142, 5}, {143, 2}, {146, 6}, {149, 2}, {152, 1}, {155, 2}, {158, 1}, {160, 2},
    {163, 1}, {165, 6}, {168, 5}, {171, 1}, {174, 7}, {177, 5}, {178, 6}, {180, 7}, {183, 6}, {184, 0},
    {190, 7}, {191, 0}, {192, 1}, {193, 2}, {194, 3}, {195, 4}, {196, 5}, {197, 6}, {198, 7}, {199, 7},
    {219, 1}, {223, 7}, {229, 1},
};

// A line of the block holds one text: each line break (CR LF, CR or LF)
// becomes one blank.
std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            line += ' ';
            // A CR LF pair is taken as one break, so "A", CR, LF, "B" becomes "A B" with a single
            // blank. The breaks are not restored on reading; they must go, because a block is read
            // by line position and one extra line would shift all that follow.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    return line;
}

// The loss messages of each cause: sub-types for naval names, the light
// count and land names (-1: that content posts nothing), and the order in
// which the contents are looked at.
enum TLossContent { Naval, Light, Land, Air };
// One row per cause of loss, matched by MakeLossEvents against the loss's own cause. There is no
// sub-type for Air, since air names post no message; Air stands in an order only to end the
// search.
struct TLossKind {
    int32_t Cause;
    int32_t NavalType, LightType, LandType;
    std::vector<TLossContent> Order;
};
// The numbers in a row are the naval, light and land sub-types, in that order, so bombardment uses
// 151, 152 and 150. Bombardment looks at naval names first, while the other causes start with the
// light count. Forced march leaves Naval out of its order, so its -1 is never used as a sub-type.
const TLossKind LossKinds[] = {
    {TLoss::CauseBombardment, 151, 152, 150, {Naval, Light, Land, Air}},
    {TLoss::CauseSupply, 148, 149, 147, {Light, Naval, Land, Air}},
    {TLoss::CauseHarshness, 154, 155, 153, {Light, Naval, Land, Air}},
    {TLoss::CauseRetreat, 157, 158, 156, {Light, Naval, Land, Air}},
    {TLoss::CauseSiege, 162, 163, 161, {Light, Naval, Land, Air}},
    {TLoss::CauseForcedMarch, -1, 160, 159, {Light, Land}},
};

// The integers and the texts of a message in the order of its block.
template <typename TEvent> auto Integers(TEvent& e) {
    // Being a template, it yields pointers to const for Serialize and writable ones for
    // UnSerialize. The order is the block format and not a numeric one: Value4 stands before
    // Value1, and Value3 after SoundIndex. Moving or adding an entry changes the meaning of every
    // later line in saved blocks. All entries must be int32_t, as the array is deduced from one
    // pointer type.
    return std::array{&e.UID,        &e.Category,        &e.SubType,    &e.RegionUID, &e.AuxValue,
                      &e.FactionUID, &e.OtherFactionUID, &e.BattleDate, &e.Value4,    &e.Value1,
                      &e.Value2,     &e.DisplayKind,     &e.SoundIndex, &e.Value3,    &e.SpareValue};
}
template <typename TEvent> auto Texts(TEvent& e) {
    // These 18 texts follow the 15 integers, so a block is 1 + 15 + 18 + 1 = 35 lines with its
    // start and end marks. UGameEvent::BlockLines has to agree with that sum, or UnSerialize
    // refuses what Serialize writes.
    return std::array{&e.Title,
                      &e.Body,
                      &e.Name,
                      &e.Name2,
                      &e.Name3,
                      &e.SpareTexts[0],
                      &e.SpareTexts[1],
                      &e.SpareTexts[2],
                      &e.Sub1,
                      &e.Sub2,
                      &e.Sub3,
                      &e.Sub4,
                      &e.Detail,
                      &e.TrailingTexts[0],
                      &e.TrailingTexts[1],
                      &e.TrailingTexts[2],
                      &e.TrailingTexts[3],
                      &e.TrailingTexts[4]};
}

} // namespace

void UGameEvent::InitGameEventStruc(TGameEventStruc& record) {
    record = TGameEventStruc();
}

// ---- TGameEvent --------------------------------------------------------------------------

std::unique_ptr<TGameEvent> TGameEvent::Create(const TGameEventStruc& record) {
    // Copies the record's fields one by one, so a field added to the record reaches the message
    // only if a line is added here. Detail, SpareValue and TrailingTexts are not set and keep the
    // new object's defaults; methods that need Detail write it after Post.
    auto event = std::make_unique<TGameEvent>();
    event->UID = record.UID;
    event->Category = record.Category;
    event->SubType = record.SubType;
    event->RegionUID = record.RegionUID;
    event->AuxValue = record.AuxValue;
    event->FactionUID = record.FactionUID;
    event->OtherFactionUID = record.OtherFactionUID;
    event->BattleDate = record.BattleDate;
    event->Value1 = record.Value1;
    event->Value2 = record.Value2;
    event->Value3 = record.Value3;
    event->Value4 = record.Value4;
    event->DisplayKind = record.DisplayKind;
    event->SoundIndex = record.SoundIndex;
    event->Title = record.Title;
    event->Body = record.Body;
    event->Name = record.Name;
    event->Name2 = record.Name2;
    event->Name3 = record.Name3;
    event->SpareTexts = record.Spare;
    event->Sub1 = record.Sub1;
    event->Sub2 = record.Sub2;
    event->Sub3 = record.Sub3;
    event->Sub4 = record.Sub4;
    return event;
}

// Gives back an object in every case. When UnSerialize refuses the block because of its line count
// or marks, the message keeps its default fields, and the result does not tell the caller so.
std::unique_ptr<TGameEvent> TGameEvent::CreateFromBlock(TLineView lines) {
    auto event = std::make_unique<TGameEvent>();
    event->UnSerialize(lines);
    return event;
}

// Puts the message's identity in front of the given values. During a read these are the fields as
// they stand at that moment, so before the block is taken in they are the old ones. The prefix
// names UnSerialize, which is the method this helper serves.
void TGameEvent::Log(const TLogValues& message, int32_t severity) const {
    TLogValues values = {"TGameEvent.UnSerialize", "Game Event (UID, SubType, Title):", UID, SubType, Title};
    values.insert(values.end(), message.begin(), message.end());
    UProfiler::WriteLog(values, severity);
}

// Returns 1 when the block was written and 0 when the list is not valid, in which case it is left
// alone. A valid list is emptied first, so it holds this one block afterwards and cannot be used
// to gather several.
int32_t TGameEvent::Serialize(std::vector<std::string>* lines) const {
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({"TGameEvent.Serialize", "Game Event (UID, SubType, Title):", UID, SubType, Title,
                             "Uninialized container data"},
                            3);
        return 0;
    }
    lines->clear();
    lines->push_back(UGameEvent::EventStart);
    for (const int32_t* value : Integers(*this))
        lines->push_back(ZUProcUtils::IntToString(*value));
    // Only texts pass through OneLine; it keeps each at exactly one entry of the block, whatever
    // breaks it holds.
    for (const std::string* text : Texts(*this))
        lines->push_back(OneLine(*text));
    lines->push_back(UGameEvent::EventEnd);
    return 1;
}

bool TGameEvent::UnSerialize(TLineView lines) {
    // The exact count matters because the read below indexes the lines without a bounds test of
    // its own. An invalid view, or one of fewer than two lines, is not judged here but passed on
    // to CheckBlock.
    if (lines.Valid() && lines->size() >= 2 && lines->size() != UGameEvent::BlockLines) {
        Log({"Wrong nb of records in container data", "found:", lines->size(),
             "expected:", UGameEvent::BlockLines - 2},
            3);
        return false;
    }
    TLogValues object = {"Game Event (UID, SubType, Title):", UID, SubType, Title};
    if (!UGlobProc::CheckBlock("TGameEvent.UnSerialize", object, lines, UGameEvent::EventStart,
                               UGameEvent::EventEnd))
        return false;
    return UProfiler::GuardedCall("TGameEvent.UnSerialize", [&] {
        size_t line = 1;
        for (int32_t* value : Integers(*this))
            *value = ZUProcUtils::SafeStrToInt((*lines)[line++], true, 0);
        for (std::string* text : Texts(*this))
            *text = ZUProcUtils::Trim((*lines)[line++]);
        // Messages start with UID -1 from NewRecord, and a block may carry that value; it is not
        // handed to MakeGameUID.
        if (UID >= 0) UGlobProc::MakeGameUID(UID, false);
    });
}

int32_t TGameEvent::GetRegionXC() const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // The tests run from left to right, so Get is reached only with loaded definitions and a UID
    // they accept. The result -1 therefore covers no region, no definitions and an unknown region
    // alike.
    return RegionUID != -1 && defs && defs->IsRegion(RegionUID) ? defs->Get(RegionUID)->XC : -1;
}

int32_t TGameEvent::GetRegionYC() const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return RegionUID != -1 && defs && defs->IsRegion(RegionUID) ? defs->Get(RegionUID)->YC : -1;
}

// Derived from SubType alone; the stored Category is not looked at. A general message, for
// instance, is stored with Category 1 and sub-type 27, yet its index here is 0.
int32_t TGameEvent::GetCategoryIndex() const {
    if (SubType < 0 || SubType >= UGameEvent::SubTypeCount) return 0;
    // The runs ascend by their last sub-type and the first one reaching SubType wins. Sub-type 9
    // passes the runs ending at 4, 6 and 8 and stops at the one ending at 10, which gives category
    // 2. A run inserted out of order would hide part of a later one or never be reached.
    for (const auto& [last, category] : CategoryRuns)
        if (SubType <= last) return category;
    return 0;
}

// ---- TGameEvents: the list ---------------------------------------------------------------

TGameEvent* TGameEvents::Get(int32_t index) const {
    // The base class is named explicitly because a plain Get here would call this method again.
    if (index >= 0 && index < Count()) return TObjectList<TGameEvent>::Get(index);
    // A bad index is logged and answered with the first message, so the result is null only when
    // the list is empty.
    UProfiler::WriteLog({"TGameEvents.Get", "Index out of range (Index/MaxIndex):", index, Count() - 1}, 3);
    return Count() > 0 ? TObjectList<TGameEvent>::Get(0) : nullptr;
}

// Brings a message that was just appended to another place; position 0 makes it the first.
// BroadcastTextEventToOthers relies on this, since MakeTextEvent itself appends.
void TGameEvents::MoveLastTo(int32_t position) {
    if (Count() == 0) return;
    std::unique_ptr<TGameEvent> last = Extract(Count() - 1);
    // Count() is already one lower here, because Extract took the message out. If it was the only
    // one, the index becomes -1 and the message is added back instead of inserted.
    const int32_t index = std::min(position, Count() - 1);
    if (index < 0)
        Add(std::move(last));
    else
        Insert(index, std::move(last));
}

// The common start of the records posted here. FactionUID comes from the list, so a message
// belongs to the faction whose list makes it. The reports on rules and battles pass category 0;
// messages that carry their own title or key, and the reinforcement list, pass 1.
TGameEventStruc TGameEvents::NewRecord(int32_t category, int32_t subType) const {
    TGameEventStruc record;
    UGameEvent::InitGameEventStruc(record);
    record.UID = -1;
    record.FactionUID = FactionUID;
    record.Category = category;
    record.SubType = subType;
    return record;
}

TGameEvent* TGameEvents::Post(const TGameEventStruc& record, bool atTop) {
    std::unique_ptr<TGameEvent> event = TGameEvent::Create(record);
    // Taken before the move, after which event is empty. The list owns the message from then on,
    // so the pointer is good only while the message stays in the list, and callers must not delete
    // it.
    TGameEvent* result = event.get();
    if (atTop)
        Insert(0, std::move(event));
    else
        Add(std::move(event));
    return result;
}

// ---- TGameEvents: shared report shapes ---------------------------------------------------

TGameEvent* TGameEvents::PostNameRegion(int32_t subType, const std::string& name, int32_t regionUID) {
    // The simplest report shape. What it leaves at the record's defaults, such as Value1 or Body,
    // is set by callers on the returned message; that pointer is never null, so they use it
    // without a test.
    TGameEventStruc record = NewRecord(0, subType);
    record.Name = name;
    record.RegionUID = regionUID;
    return Post(record);
}

TGameEvent* TGameEvents::PostNamesRegion(int32_t subType, const std::string& name, const std::string& name2,
                                         int32_t regionUID) {
    TGameEventStruc record = NewRecord(0, subType);
    record.Name = name;
    record.Name2 = name2;
    record.RegionUID = regionUID;
    return Post(record);
}

// For reports about a region and perhaps another faction; callers without one pass -1. The shape
// has no name, so reports that need one assign Name to the returned message.
TGameEvent* TGameEvents::PostRegionValues(int32_t subType, int32_t regionUID, int32_t otherFactionUID,
                                          int32_t value1, int32_t value2, int32_t value3) {
    TGameEventStruc record = NewRecord(0, subType);
    record.RegionUID = regionUID;
    record.OtherFactionUID = otherFactionUID;
    record.Value1 = value1;
    record.Value2 = value2;
    record.Value3 = value3;
    return Post(record);
}

TGameEvent* TGameEvents::PostNameValuesRegion(int32_t subType, const std::string& name,
                                              const std::string& name2, int32_t value2, int32_t value3,
                                              int32_t regionUID) {
    // Only Value2 and Value3 are filled here. Reports that also need Value4, AuxValue or Name3 set
    // them on the result, and those without a region pass -1.
    TGameEventStruc record = NewRecord(0, subType);
    record.Name = name;
    record.Name2 = name2;
    record.Value2 = value2;
    record.Value3 = value3;
    record.RegionUID = regionUID;
    return Post(record);
}

// The parameters run value3, value2, value4, and the reports of goods sold and bought pass theirs
// in the same order. The region keeps the record's default.
void TGameEvents::PostResources(int32_t subType, int32_t otherFactionUID, int32_t value3, int32_t value2,
                                int32_t value4) {
    TGameEventStruc record = NewRecord(0, subType);
    record.OtherFactionUID = otherFactionUID;
    record.Value3 = value3;
    record.Value2 = value2;
    record.Value4 = value4;
    Post(record);
}

void TGameEvents::PostCrisis(int32_t subType, int32_t otherFactionUID, int32_t value2, int32_t value3,
                             int32_t regionUID) {
    // Region reports pass a region and value3 as 0, while the PP reports pass value3 and region
    // -1. Both kinds use the same sub-types, so these two fields are what sets them apart.
    TGameEventStruc record = NewRecord(0, subType);
    record.OtherFactionUID = otherFactionUID;
    record.Value2 = value2;
    record.Value3 = value3;
    record.RegionUID = regionUID;
    record.DisplayKind = 2;
    Post(record);
}

// ---- TGameEvents: rule reports -----------------------------------------------------------

void TGameEvents::MakeStrucStartedEvent(int32_t regionUID, const std::string& name) {
    PostNameRegion(5, name, regionUID);
}

void TGameEvents::MakeStrucFinishedEvent(int32_t regionUID, const std::string& name, int32_t value1) {
    PostNameRegion(6, name, regionUID)->Value1 = value1;
}

void TGameEvents::MakeUnitCapturedEvent(const std::string& name, int32_t otherFactionUID, int32_t regionUID) {
    PostRegionValues(7, regionUID, otherFactionUID, 0, 0, 0)->Name = name;
}

void TGameEvents::MakeFleetCapturedEvent(int32_t otherFactionUID, int32_t regionUID) {
    PostRegionValues(8, regionUID, otherFactionUID, 0, 0, 0);
}

void TGameEvents::MakeGroupArrivedEvent(const std::string& name, int32_t regionUID, int32_t value1) {
    PostNameRegion(10, name, regionUID)->Value1 = value1;
}

// Takes value2 before value1, whereas PostRegionValues wants value1 first, so the two change
// places in the call. All are int32_t, so the compiler would not notice a mix-up. The same holds
// for MakeContIncreasedEvent and the two routing reports.
void TGameEvents::MakeContReducedEvent(int32_t regionUID, int32_t value2, int32_t value1) {
    PostRegionValues(11, regionUID, -1, value1, value2, 0);
}

void TGameEvents::MakeContIncreasedEvent(int32_t regionUID, int32_t value2, int32_t value1) {
    PostRegionValues(12, regionUID, -1, value1, value2, 0);
}

void TGameEvents::MakeStrucGainedEvent(int32_t regionUID, int32_t otherFactionUID, int32_t value1,
                                       const std::string& name) {
    PostRegionValues(13, regionUID, otherFactionUID, value1, 0, 0)->Name = name;
}

void TGameEvents::MakeStrucExchangedEvent(int32_t regionUID, int32_t otherFactionUID, int32_t value1,
                                          const std::string& name) {
    PostRegionValues(14, regionUID, otherFactionUID, value1, 0, 0)->Name = name;
}

void TGameEvents::MakeStrucNoNeedEvent(int32_t regionUID, int32_t otherFactionUID, int32_t value1,
                                       const std::string& name) {
    PostRegionValues(15, regionUID, otherFactionUID, value1, 0, 0)->Name = name;
}

void TGameEvents::MakeStrucLostEvent(int32_t regionUID, int32_t otherFactionUID, int32_t value1,
                                     const std::string& name) {
    PostRegionValues(16, regionUID, otherFactionUID, value1, 0, 0)->Name = name;
}

// The unnamed second parameter is ignored: callers must pass something, but it reaches no field of
// the message. MakeStartingFightEvent does the same.
void TGameEvents::MakeJoiningFightEvent(int32_t regionUID, int32_t, const std::string& name,
                                        int32_t otherFactionUID, int32_t value1) {
    PostRegionValues(17, regionUID, otherFactionUID, value1, 0, 0)->Name = name;
}

void TGameEvents::MakeStartingFightEvent(int32_t regionUID, int32_t, const std::string& name,
                                         int32_t otherFactionUID, int32_t value1, int32_t value2) {
    PostRegionValues(19, regionUID, otherFactionUID, value1, value2, 0)->Name = name;
}

// Here value3 comes first, then value1 and value2; the call puts them back in numeric order.
// MakeOppRetreatDoneEvent has the same order after its two UIDs.
void TGameEvents::MakeOwnRetreatDoneEvent(int32_t regionUID, int32_t value3, int32_t value1, int32_t value2) {
    PostRegionValues(29, regionUID, -1, value1, value2, value3);
}

void TGameEvents::MakeOwnRetreatFailEvent(int32_t regionUID, int32_t value1, int32_t value2) {
    PostRegionValues(30, regionUID, -1, value1, value2, 0);
}

void TGameEvents::MakeOppRetreatDoneEvent(int32_t otherFactionUID, int32_t regionUID, int32_t value3,
                                          int32_t value1, int32_t value2) {
    PostRegionValues(31, regionUID, otherFactionUID, value1, value2, value3);
}

void TGameEvents::MakeOppRetreatFailEvent(int32_t otherFactionUID, int32_t regionUID, int32_t value1,
                                          int32_t value2) {
    PostRegionValues(32, regionUID, otherFactionUID, value1, value2, 0);
}

void TGameEvents::MakePartialSupplyEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(33, name, regionUID);
}

void TGameEvents::MakeOutOfSupplyEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(34, name, regionUID);
}

void TGameEvents::MakeDeadNoSupplyEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(35, name, regionUID);
}

void TGameEvents::MakeRplReceivedEvent(const std::string& name, const std::string& name2, int32_t regionUID) {
    PostNamesRegion(36, name, name2, regionUID);
}

void TGameEvents::MakeGroupsMergedEvent(const std::string& name, const std::string& name2, int32_t regionUID,
                                        int32_t value1) {
    PostNamesRegion(37, name, name2, regionUID)->Value1 = value1;
}

void TGameEvents::MakeOrderDelayedEvent(const std::string& name, int32_t regionUID, int32_t value1) {
    PostNameRegion(39, name, regionUID)->Value1 = value1;
}

// The caller chooses the sub-type, which is stored as it comes. Note the order value2, value4,
// value3: Value4 is not part of the helper's shape and is set on the posted message.
void TGameEvents::MakeSiegeEvent(int32_t subType, const std::string& name, const std::string& name2,
                                 int32_t regionUID, int32_t value2, int32_t value4, int32_t value3) {
    PostNameValuesRegion(subType, name, name2, value2, value3, regionUID)->Value4 = value4;
}

void TGameEvents::MakeLeaderLostEvent(const std::string& name, int32_t regionUID) {
    // The roll chooses between six sub-types for the same event: a roll of 1 gives 50, 2 gives 51,
    // and 6 gives 55. They all lie in one category run, so the index from GetCategoryIndex does
    // not depend on the die.
    const int32_t roll = UGlobProc::Dice(6);
    PostNameRegion(roll == 6 ? 55 : 49 + roll, name, regionUID);
}

void TGameEvents::MakeOffClearedEvent(const std::string& name, const std::string& name2, int32_t regionUID) {
    PostNamesRegion(56, name, name2, regionUID);
}

void TGameEvents::MakeGroupUnFixedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(57, name, regionUID);
}

void TGameEvents::MakeGroupBlockByFrontEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(58, name, regionUID);
}

void TGameEvents::MakeUnitDismissedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(59, name, regionUID);
}

void TGameEvents::MakeFleetDestroyedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(60, name, regionUID);
}

void TGameEvents::MakeFleetDisplacedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(61, name, regionUID);
}

void TGameEvents::MakeArmyDisplacedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(62, name, regionUID);
}

void TGameEvents::MakeUnitDrownEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(63, name, regionUID);
}

void TGameEvents::MakeLeaderRecoverEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(64, name, regionUID);
}

void TGameEvents::MakeOwnRetBeforeDoneEvent(int32_t regionUID, int32_t value1) {
    PostRegionValues(68, regionUID, -1, value1, 0, 0);
}

void TGameEvents::MakeOppRetBeforeDoneEvent(int32_t otherFactionUID, int32_t regionUID, int32_t value1) {
    PostRegionValues(70, regionUID, otherFactionUID, value1, 0, 0);
}

// A failure outranks damage: without success the sub-type is 76 whatever damaged says. With
// success it is 75 when damaged and 74 when not.
void TGameEvents::MakeSpecForcedEvent(const std::string& name, int32_t regionUID, bool success,
                                      bool damaged) {
    PostNameRegion(!success ? 76 : (damaged ? 75 : 74), name, regionUID);
}

void TGameEvents::MakeSpecAmbushEvent(const std::string& name, int32_t regionUID, bool success) {
    PostNameRegion(success ? 77 : 78, name, regionUID);
}

void TGameEvents::MakeWeatherDamagesEvent(const std::string& name, int32_t regionUID, int32_t value2) {
    PostNameValuesRegion(79, name, "", value2, 0, regionUID);
}

// Takes name2 before name, and the call swaps them back. Both are strings, so exchanging the
// arguments would compile and simply show the wrong texts.
void TGameEvents::MakeGenericDestroyEvent(int32_t regionUID, const std::string& name2, int32_t value1,
                                          const std::string& name) {
    PostNamesRegion(80, name, name2, regionUID)->Value1 = value1;
}

void TGameEvents::MakeBombardingEvent(const std::string& name, const std::string& name2, int32_t value2,
                                      int32_t value3, int32_t regionUID) {
    PostNameValuesRegion(81, name, name2, value2, value3, regionUID);
}

void TGameEvents::MakeBombardedEvent(const std::string& name, const std::string& name2, int32_t value2,
                                     int32_t value3, int32_t regionUID) {
    PostNameValuesRegion(82, name, name2, value2, value3, regionUID);
}

void TGameEvents::MakeUnitUpgradedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(83, name, regionUID);
}

void TGameEvents::MakeLeaderPromotedEvent(const std::string& name, const std::string& name2,
                                          int32_t regionUID) {
    PostNamesRegion(84, name, name2, regionUID);
}

void TGameEvents::MakeOwnRoutingEvent(int32_t regionUID, int32_t value2, int32_t value1) {
    PostRegionValues(85, regionUID, -1, value1, value2, 0);
}

void TGameEvents::MakeOppRoutingEvent(int32_t regionUID, int32_t value2, int32_t value1) {
    PostRegionValues(86, regionUID, -1, value1, value2, 0);
}

// Own and opposing evasions interleave: 87 and 89 are the own land and naval cases, 88 and 90
// those of the opponent in MakeEvadeOppEvent.
void TGameEvents::MakeEvadeOwnEvent(const std::string& name, int32_t regionUID, int32_t value2, bool naval) {
    PostNameValuesRegion(naval ? 89 : 87, name, "", value2, 0, regionUID);
}

void TGameEvents::MakeEvadeOppEvent(const std::string& name, int32_t regionUID, int32_t value2, bool naval) {
    PostNameValuesRegion(naval ? 90 : 88, name, "", value2, 0, regionUID);
}

void TGameEvents::MakePOLCostDismissedArmyEvent(const std::string& name, int32_t value2, int32_t value3,
                                                int32_t regionUID) {
    PostNameValuesRegion(91, name, "", value2, value3, regionUID);
}

// Sub-type 93 is for newCommand and 92 for the rest; the fields are filled alike. The variant with
// a third name has its own method and sub-type 94.
void TGameEvents::MakePOLCostLowerSeniorityEvent(const std::string& name, const std::string& name2,
                                                 int32_t value2, int32_t value3, int32_t regionUID,
                                                 bool newCommand) {
    PostNameValuesRegion(newCommand ? 93 : 92, name, name2, value2, value3, regionUID);
}

void TGameEvents::MakePOLCostLowerSenNewRankEvent(const std::string& name, const std::string& name2,
                                                  const std::string& name3, int32_t value2, int32_t value3,
                                                  int32_t regionUID) {
    PostNameValuesRegion(94, name, name2, value2, value3, regionUID)->Name3 = name3;
}

// A gain is 96 and a loss 95, so value2 need not carry the direction in its sign.
void TGameEvents::MakeLeaderSeniorityEvent(const std::string& name, int32_t value2, int32_t regionUID,
                                           bool gained) {
    PostNameValuesRegion(gained ? 96 : 95, name, "", value2, 0, regionUID);
}

void TGameEvents::MakeLeaderSeniorityGainPromEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(97, name, regionUID);
}

void TGameEvents::MakeMoraleObjEvent(const std::string& name, const std::string& name2, int32_t regionUID,
                                     bool gain, int32_t level) {
    // Levels 1, 2 and 3 become steps 0, 1 and 2, and any other level counts as 3. Gains take 98 to
    // 100 and losses 101 to 103, so a loss at level 2 is 101 + 1 = 102.
    const int32_t step = level == 1 ? 0 : (level == 2 ? 1 : 2);
    PostNamesRegion((gain ? 98 : 101) + step, name, name2, regionUID);
}

void TGameEvents::MakeSupplyCapturedEvent(const std::string& name, int32_t value2, int32_t value3,
                                          int32_t regionUID) {
    PostNameValuesRegion(104, name, "", value2, value3, regionUID);
}

void TGameEvents::MakeSupplyBurnedEvent(const std::string& name, int32_t value2, int32_t value3,
                                        int32_t regionUID) {
    PostNameValuesRegion(105, name, "", value2, value3, regionUID);
}

void TGameEvents::MakeCaptureEquipmentsEvent(int32_t value2, int32_t regionUID) {
    PostNameValuesRegion(106, "", "", value2, 0, regionUID);
}

// The two sub-types are not neighbours, 107 in the normal case and 126 after a surrender, but both
// map to category 1.
void TGameEvents::MakeCapturePrisonersEvent(int32_t value2, int32_t regionUID, bool afterSurrender) {
    PostNameValuesRegion(afterSurrender ? 126 : 107, "", "", value2, 0, regionUID);
}

void TGameEvents::MakeOwnRevoltersEvent(const std::string& name, const std::string& name2,
                                        int32_t regionUID) {
    PostNamesRegion(108, name, name2, regionUID);
}

void TGameEvents::MakeOppRevoltersEvent(const std::string& name, const std::string& name2,
                                        int32_t regionUID) {
    PostNamesRegion(109, name, name2, regionUID);
}

void TGameEvents::MakeEcoImpEvent(const std::string& name, int32_t supply, int32_t ammunition,
                                  int32_t warSupplies, int32_t auxValue, int32_t regionUID) {
    // An amount counts as present only above 0. The start value 110 remains when there is supply
    // alone, and also when none of the three is positive.
    const bool s = supply > 0, a = ammunition > 0, w = warSupplies > 0;
    int32_t subType = 110;
    // The case with all three has to be tested first, since the pair tests do not check that the
    // third amount is missing. With supply 4, ammunition 0 and war supplies 2, the second pair
    // test matches and gives 114.
    if (s && a && w)
        subType = 116;
    else if (s && a)
        subType = 113;
    else if (s && w)
        subType = 114;
    else if (a && w)
        subType = 115;
    else if (a)
        subType = 111;
    else if (w)
        subType = 112;
    // The amounts are stored as given, including those of 0 or less: supply in Value2, ammunition
    // in Value3 and war supplies in Value4.
    TGameEvent* event = PostNameValuesRegion(subType, name, "", supply, ammunition, regionUID);
    event->Value4 = warSupplies;
    event->AuxValue = auxValue;
}

void TGameEvents::MakeUnitTrainedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(117, name, regionUID);
}

void TGameEvents::MakeUnitBuiltEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(118, name, regionUID);
}

void TGameEvents::MakeDefenceRunningEvent(const std::string& name, const std::string& name2,
                                          int32_t regionUID) {
    PostNamesRegion(119, name, name2, regionUID);
}

void TGameEvents::MakeSeaExchangeEvent(const std::string& name, const std::string& name2, int32_t value2,
                                       int32_t value3, int32_t regionUID) {
    PostNameValuesRegion(120, name, name2, value2, value3, regionUID);
}

void TGameEvents::MakeOMWRunnersIncomeEvent(int32_t value2, int32_t value3, int32_t regionUID) {
    PostNameValuesRegion(121, "", "", value2, value3, regionUID);
}

void TGameEvents::MakeOMWMerchantIncRaidersEvent(int32_t value2, int32_t value3, int32_t value4,
                                                 int32_t regionUID) {
    PostNameValuesRegion(122, "", "", value2, value3, regionUID)->Value4 = value4;
}

void TGameEvents::MakeOMWMerIncRaidersFeedbackEvent(int32_t value2, int32_t value3, int32_t regionUID) {
    PostNameValuesRegion(123, "", "", value2, value3, regionUID);
}

void TGameEvents::MakeCombiUnfinishedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(124, name, regionUID);
}

// Concerns the faction as a whole, hence region -1; MakeEngagementPtsGainEvent is the same with
// sub-type 128. The variants for corsairs, runners and merchants do carry a region.
void TGameEvents::MakeEngagementPtsLossEvent(int32_t value2) {
    PostNameValuesRegion(127, "", "", value2, 0, -1);
}

void TGameEvents::MakeEngagementPtsGainEvent(int32_t value2) {
    PostNameValuesRegion(128, "", "", value2, 0, -1);
}

void TGameEvents::MakeEPtsGainCorsairsEvent(int32_t value2, int32_t regionUID, int32_t value3) {
    PostNameValuesRegion(129, "", "", value2, value3, regionUID);
}

void TGameEvents::MakeEPtsLossCorsairsEvent(int32_t value2, int32_t regionUID, int32_t value3) {
    PostNameValuesRegion(130, "", "", value2, value3, regionUID);
}

void TGameEvents::MakeEPtsGainRunnerEvent(int32_t regionUID, int32_t value2) {
    PostNameValuesRegion(131, "", "", value2, 0, regionUID);
}

void TGameEvents::MakeEPtsGainMerchantEvent(int32_t regionUID, int32_t value2) {
    PostNameValuesRegion(132, "", "", value2, 0, regionUID);
}

void TGameEvents::MakeShipsScuttledEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(133, name, regionUID);
}

void TGameEvents::MakeGunsSpikedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(134, name, regionUID);
}

void TGameEvents::MakeUnitDisbandedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(136, name, regionUID);
}

void TGameEvents::MakeGeneralDismissedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(137, name, regionUID);
}

void TGameEvents::MakeSurrenderEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(138, name, regionUID);
}

void TGameEvents::MakeAcceptSurrenderEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(139, name, regionUID);
}

void TGameEvents::MakeAcceptSurrenderAssetsEvent(int32_t regionUID, int32_t value2, int32_t value3) {
    PostNameValuesRegion(140, "", "", value2, value3, regionUID);
}

// The text goes to Body, which PostNameRegion does not set, so it is assigned after posting; name
// and region stay empty and -1. MakeTechMasteredEvent works alike with 142.
void TGameEvents::MakeTechKnownEvent(const std::string& body) {
    PostNameRegion(141, "", -1)->Body = body;
}

void TGameEvents::MakeTechMasteredEvent(const std::string& body) {
    PostNameRegion(142, "", -1)->Body = body;
}

void TGameEvents::MakeLinkInterdictedEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(143, name, regionUID);
}

void TGameEvents::MakeNoCPForProdSiteEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(144, name, regionUID);
}

void TGameEvents::MakeNoUpkeepProdSiteEvent(const std::string& name, int32_t regionUID, int32_t value2) {
    PostNameValuesRegion(145, name, "", value2, 0, regionUID);
}

void TGameEvents::MakeIsolatedProdSiteEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(146, name, regionUID);
}

// One message for one lost item or one light count. MakeLossEvents passes the name or count as
// name, the stack's name as name2 and the day as value1.
void TGameEvents::MakeLossEvent(int32_t subType, int32_t regionUID, const std::string& name,
                                const std::string& name2, int32_t value1) {
    PostNamesRegion(subType, name, name2, regionUID)->Value1 = value1;
}

void TGameEvents::MakeResourcesSoldEvent(int32_t otherFactionUID, int32_t value3, int32_t value2,
                                         int32_t value4) {
    PostResources(164, otherFactionUID, value3, value2, value4);
}

void TGameEvents::MakeResourcesBoughtEvent(int32_t otherFactionUID, int32_t value3, int32_t value2,
                                           int32_t value4) {
    PostResources(165, otherFactionUID, value3, value2, value4);
}

// For land, byCohesion has no effect and the sub-type is 171. Otherwise it chooses between 170 and
// 169.
void TGameEvents::MakeAbortPosEvent(const std::string& name, int32_t regionUID, bool land, bool byCohesion) {
    PostNameRegion(land ? 171 : (byCohesion ? 170 : 169), name, regionUID);
}

// Growth is tested before shrink, so it wins if both are set; with neither, the sub-type is 174.
// The last parameter is ignored, which means that its value cannot change the message.
void TGameEvents::MakeCityChangeEvent(int32_t regionUID, const std::string& name, int32_t value2, bool growth,
                                      bool shrink, bool) {
    PostNameValuesRegion(growth ? 172 : (shrink ? 173 : 174), name, "", value2, 0, regionUID);
}

void TGameEvents::MakeOnStrikeProdSiteEvent(const std::string& name, int32_t regionUID) {
    PostNameRegion(178, name, regionUID);
}

void TGameEvents::MakeStockpilePlunderedEvent(int32_t regionUID, int32_t value2) {
    PostNameValuesRegion(179, "", "", value2, 0, regionUID);
}

void TGameEvents::MakeSocialUprisingEvent(int32_t regionUID, int32_t value2) {
    PostNameValuesRegion(180, "", "", value2, 0, regionUID);
}

// The unnamed second number is dropped. Sub4 is stored unread and unsplit; the record is filled
// directly because no shared helper takes a Sub text.
void TGameEvents::MakeNationalMarketResultEvent(int32_t value3, int32_t, int32_t value2,
                                                const std::string& sub4) {
    TGameEventStruc record = NewRecord(0, 181);
    record.Value3 = value3;
    record.Value2 = value2;
    record.Sub4 = sub4;
    Post(record);
}

void TGameEvents::MakeColonialMarketResultEvent(int32_t value3, int32_t value4, int32_t value2) {
    PostResources(182, -1, value3, value2, value4);
}

// Shares sub-type 220 with MakeCrisisInitiatorPlanningPPEvent. In the same way the target uses 221
// and the third party 222, each with a region form and a PP form.
void TGameEvents::MakeCrisisInitiatorPlanningRegionEvent(int32_t otherFactionUID, int32_t regionUID) {
    PostCrisis(220, otherFactionUID, 0, 0, regionUID);
}

void TGameEvents::MakeCrisisTargetPlanningRegionEvent(int32_t otherFactionUID, int32_t regionUID) {
    PostCrisis(221, otherFactionUID, 0, 0, regionUID);
}

void TGameEvents::MakeCrisisThirdPartyPlanningRegionEvent(int32_t otherFactionUID, int32_t value2,
                                                          int32_t regionUID) {
    PostCrisis(222, otherFactionUID, value2, 0, regionUID);
}

void TGameEvents::MakeCrisisInitiatorPlanningPPEvent(int32_t otherFactionUID, int32_t value3) {
    PostCrisis(220, otherFactionUID, 0, value3, -1);
}

void TGameEvents::MakeCrisisTargetPlanningPPEvent(int32_t otherFactionUID, int32_t value3) {
    PostCrisis(221, otherFactionUID, 0, value3, -1);
}

void TGameEvents::MakeCrisisThirdPartyPlanningPPEvent(int32_t otherFactionUID, int32_t value2,
                                                      int32_t value3) {
    PostCrisis(222, otherFactionUID, value2, value3, -1);
}

void TGameEvents::MakeCrisisReportNewEvent(int32_t otherFactionUID, int32_t value2) {
    PostCrisis(223, otherFactionUID, value2, 0, -1);
}

// ---- TGameEvents: battles ----------------------------------------------------------------

TGameEvent* TGameEvents::PostBattle(int32_t subType, int32_t regionUID, int32_t otherFactionUID,
                                    int32_t battleDate, int32_t value1, const std::string& summary,
                                    int32_t moraleChange, const char* sound) {
    // Common to won, lost, drawn and air battles, which differ by sub-type, by sound and by
    // whether a morale change is reported.
    TGameEventStruc record = NewRecord(0, subType);
    record.RegionUID = regionUID;
    record.OtherFactionUID = otherFactionUID;
    record.BattleDate = battleDate;
    record.Value1 = value1;
    record.DisplayKind = 2;
    // NoValue means that no change is known, and Value2 then keeps its default. A change of 1 is
    // stored but silent; from 2 upwards the message also gets the sound. Without a sound name the
    // change is not stored either.
    if (sound && moraleChange != ZUProcUtils::NoValue) {
        record.Value2 = moraleChange;
        if (moraleChange > 1) record.SoundIndex = UMediaCatalog::GetSoundIndex(sound);
    }
    TGameEvent* event = Post(record);
    // The summary has no field in the record, so it can only be set once the message exists.
    event->Detail = summary;
    return event;
}

void TGameEvents::MakeBattleWonEvent(int32_t regionUID, int32_t otherFactionUID, int32_t battleDate,
                                     int32_t value1, const std::string& summary, int32_t moraleChange) {
    PostBattle(23, regionUID, otherFactionUID, battleDate, value1, summary, moraleChange, "$sndVictory");
}

void TGameEvents::MakeBattleLostEvent(int32_t regionUID, int32_t otherFactionUID, int32_t battleDate,
                                      int32_t value1, const std::string& summary, int32_t moraleChange) {
    PostBattle(24, regionUID, otherFactionUID, battleDate, value1, summary, moraleChange, "$sndDefeat");
}

// Passes neither a morale change nor a sound, so the block in PostBattle that sets Value2 and
// SoundIndex is skipped.
void TGameEvents::MakeBattleDrawEvent(int32_t regionUID, int32_t otherFactionUID, int32_t battleDate,
                                      int32_t value1, const std::string& summary) {
    PostBattle(25, regionUID, otherFactionUID, battleDate, value1, summary, ZUProcUtils::NoValue, nullptr);
}

void TGameEvents::MakeAirBattleEvent(int32_t regionUID, int32_t otherFactionUID, int32_t value1,
                                     const std::string& report, int32_t missionKind, bool counter,
                                     int32_t value2, int32_t value3) {
    // Each mission kind has a pair of sub-types, the second one for counter. Kind 0 with counter
    // gives 201, kind 1 without it 202, and any other kind 218 or 219.
    const int32_t base = missionKind == 0 ? 200 : (missionKind == 1 ? 202 : 218);
    TGameEvent* event = PostBattle(base + (counter ? 1 : 0), regionUID, otherFactionUID, 0, value1, report,
                                   ZUProcUtils::NoValue, nullptr);
    // PostBattle was called with NoValue and no sound, so it left Value2 alone. Both values are
    // plain report numbers here, not a morale change.
    event->Value2 = value2;
    event->Value3 = value3;
}

// ---- TGameEvents: messages with their own title or key -------------------------------------

TGameEvent* TGameEvents::MakeGenMsgEvent(const std::string& title, const std::string& body,
                                         const std::string& name, int32_t displayKind, int32_t regionUID,
                                         int32_t soundIndex, bool atTop, const std::string& sub1,
                                         const std::string& sub2, const std::string& sub3,
                                         const std::string& sub4) {
    TGameEventStruc record = NewRecord(1, 27);
    record.Title = title;
    record.Body = body;
    record.Name = name;
    record.DisplayKind = displayKind;
    record.RegionUID = regionUID;
    record.SoundIndex = soundIndex;
    record.Sub1 = sub1;
    record.Sub2 = sub2;
    record.Sub3 = sub3;
    record.Sub4 = sub4;
    TGameEvent* event = Post(record, atTop);
    // Title and Detail start out equal. Create does not fill Detail, so leaving this line out
    // would leave it at its default.
    event->Detail = title;
    return event;
}

TGameEvent* TGameEvents::MakeTextEvent(const std::string& key, int32_t regionUID, int32_t kind,
                                       const std::string& sub1, const std::string& sub2,
                                       const std::string& sub3, const std::string& sub4) {
    // Kinds 1 to 7 become sub-types 192 to 198 and any other kind becomes 191. The category runs
    // map these to the same number again: kind 3 gives 194, whose category is 3, and 191 gives 0.
    // A change to either side must be made in both.
    TGameEventStruc record = NewRecord(1, kind >= 1 && kind <= 7 ? 191 + kind : 191);
    record.Title = key;
    record.RegionUID = regionUID;
    record.DisplayKind = 1;
    record.Sub1 = sub1;
    record.Sub2 = sub2;
    record.Sub3 = sub3;
    record.Sub4 = sub4;
    TGameEvent* event = Post(record);
    event->Detail = key;
    return event;
}

void TGameEvents::BroadcastTextEvent(const std::string& key, int32_t regionUID, int32_t kind,
                                     const std::string& sub1, const std::string& sub2,
                                     const std::string& sub3, const std::string& sub4) {
    // The two null pointers exclude nobody, so each faction gets the message, at the end of its
    // list.
    BroadcastTextEventToOthers(key, regionUID, kind, nullptr, nullptr, sub1, sub2, sub3, sub4, false);
}

void TGameEvents::BroadcastTextEventToOthers(const std::string& key, int32_t regionUID, int32_t kind,
                                             const TFaction* first, const TFaction* second,
                                             const std::string& sub1, const std::string& sub2,
                                             const std::string& sub3, const std::string& sub4, bool atTop) {
    // Without a world root or a faction list nothing is sent and nothing is logged.
    const TFactions* factions = UGameSim::GameSim ? UGameSim::GameSim->Factions() : nullptr;
    if (!factions) return;
    for (int32_t i = 0; i < factions->Count(); ++i) {
        TFaction* faction = factions->Get(i);
        // Factions are compared by address, not by UID, so first and second must be the objects
        // held by the world root. Either may be null when there is less to exclude.
        if (faction == first || faction == second) continue;
        TGameEvents& events = faction->GetGameEvents();
        // Called on the receiving faction's own list, which makes that faction the owner of its
        // copy. The message lands at the end, and this is what lets MoveLastTo(0) find it; nothing
        // may be posted to the list between the two calls.
        events.MakeTextEvent(key, regionUID, kind, sub1, sub2, sub3, sub4);
        if (atTop) events.MoveLastTo(0);
    }
}

TGameEvent* TGameEvents::MakeMultiChoiceEvent(const std::string& title, const std::string& name) {
    TGameEventStruc record = NewRecord(1, 184);
    record.Title = title;
    record.Name = name;
    record.RegionUID = -1;
    record.DisplayKind = 2;
    record.SoundIndex = -1;
    // Always goes to the top of the list, ahead of messages posted earlier.
    TGameEvent* event = Post(record, true);
    event->Detail = title;
    return event;
}

// The shared part of both pop-up reports, which differ in their sub-type, 67 or 125. Unlike the
// general message it sets neither Detail nor a region.
TGameEvent* TGameEvents::PostPopUp(int32_t subType, const std::string& title, const std::string& name3,
                                   const std::string& body, const std::string& name, int32_t soundIndex,
                                   bool atTop) {
    TGameEventStruc record = NewRecord(1, subType);
    record.Title = title;
    record.Name3 = name3;
    record.Body = body;
    record.Name = name;
    record.SoundIndex = soundIndex;
    record.DisplayKind = 2;
    return Post(record, atTop);
}

// The unnamed third text is ignored, here and in MakePopUpAdvTextEvent. As five of the parameters
// are strings, take care to count past it when calling.
TGameEvent* TGameEvents::MakePopUpTextEvent(const std::string& title, const std::string& name3,
                                            const std::string&, const std::string& body,
                                            const std::string& name, int32_t soundIndex, bool atTop) {
    return PostPopUp(67, title, name3, body, name, soundIndex, atTop);
}

TGameEvent* TGameEvents::MakePopUpAdvTextEvent(const std::string& title, const std::string& name3,
                                               const std::string&, const std::string& body,
                                               const std::string& name, int32_t soundIndex, bool atTop) {
    return PostPopUp(125, title, name3, body, name, soundIndex, atTop);
}

void TGameEvents::PostEndOfGame(const std::string& text, int32_t subType) {
    // Anything other than exactly five fields is dropped without a message or a log entry, so a
    // "|" inside one of the texts would suppress the whole report.
    if (text.empty() || ZUProcUtils::CountFields(text, '|') != 5) return;
    const auto field = [&text](int32_t n) { return ZUProcUtils::GetField(text, n, '|', 0); };
    const auto number = [&text](int32_t n, int32_t def) {
        return ZUProcUtils::GetIntField(text, n, '|', def, 0);
    };
    // A default record supplies the fallbacks for the two number fields, so these follow the
    // record's own defaults and are not repeated here.
    TGameEventStruc defaults;
    // The fields are title, display kind, body, name and sound. "Won|2|Well done|Crown|7" gives
    // the title "Won", display kind 2, the body "Well done", the name "Crown" and sound 7.
    TGameEvent* event = MakeGenMsgEvent(field(1), field(3), field(4), number(2, defaults.DisplayKind), -1,
                                        number(5, defaults.SoundIndex), true, "", "", "", "");
    // MakeGenMsgEvent has just set sub-type 27, so the final one must be written afterwards.
    // Category stays 1, and 65 and 66 have category index 0, as 27 has.
    event->SubType = subType;
}

void TGameEvents::MakeVictoryEvent(const std::string& text) {
    PostEndOfGame(text, 65);
}

void TGameEvents::MakeDefeatEvent(const std::string& text) {
    PostEndOfGame(text, 66);
}

void TGameEvents::MakeRenforcementEvent(const TIntList& regionUIDs, const TStringList& entries) {
    TGameEventStruc record = NewRecord(1, 28);
    record.DisplayKind = 2;
    // With several arrivals no single region would fit, so the message then keeps the default and
    // the regions appear only in Sub1.
    if (regionUIDs.Count() == 1 && entries.Count() == 1) record.RegionUID = regionUIDs.GetValue(0);
    // The larger limit is tested first, as 15 entries would pass the second test too. Fifteen or
    // more get the one sound, 6 to 14 the other, and up to 5 leave the default.
    if (entries.Count() > 14)
        record.SoundIndex = UMediaCatalog::GetSoundIndex("$sndReinforce2");
    else if (entries.Count() > 5)
        record.SoundIndex = UMediaCatalog::GetSoundIndex("$sndReinforce1");
    TGameEvent* event = Post(record);
    // Regions and entries are paired by index, so lists of different length cannot be joined. The
    // message is already posted by now and stays, with no entries in Sub1.
    if (regionUIDs.Count() != entries.Count()) {
        UProfiler::WriteLog({"TGameEvents.MakeRenforcementEvent", "Count differs"}, 2);
        return;
    }
    // Regions 12 and 40 with entries A and B give "12|A" and "40|B", each closed by EntryEnd,
    // including the last one.
    for (int32_t i = 0; i < entries.Count(); ++i)
        event->Sub1 +=
            ZUProcUtils::IntToString(regionUIDs.GetValue(i)) + "|" + entries.Get(i) + UGameEvent::EntryEnd;
}

// ---- TGameEvents: losses -----------------------------------------------------------------

void TGameEvents::MakeLossEvents(const TLoss& loss) {
    // At most one row applies, and a cause without a row posts nothing.
    for (const TLossKind& kind : LossKinds) {
        if (kind.Cause != loss.Cause) continue;
        for (TLossContent content : kind.Order) {
            // A null pointer stands for Light, the one content that is a count and not a list of
            // names; the test below depends on that.
            const TStringList* names = content == Naval  ? &loss.NavalNames
                                       : content == Land ? &loss.LandNames
                                       : content == Air  ? &loss.AirNames
                                                         : nullptr;
            if (names ? names->Count() == 0 : loss.MinorCount == 0) continue;
            // The first content that holds something is the one reported.
            if (content == Light) {
                // However large the count, this is a single message, with the number as text in
                // the place of a name. A supply loss with a light count of 3 and two naval names
                // posts one message of sub-type 149 with the name "3", and the naval names are not
                // reported.
                MakeLossEvent(kind.LightType, loss.RegionID, ZUProcUtils::IntToString(loss.MinorCount),
                              loss.StackName, loss.Day);
            } else if (content != Air) {
                const int32_t subType = content == Naval ? kind.NavalType : kind.LandType;
                // One message per name, in list order. A bombardment that hits two named ships and
                // a light count of 3 posts two messages of sub-type 151 and none for the light
                // count.
                for (int32_t i = 0; i < names->Count(); ++i)
                    MakeLossEvent(subType, loss.RegionID, names->Get(i), loss.StackName, loss.Day);
            }
            // Reached for air names as well: they post nothing but still end the search.
            return;
        }
        // The cause matched but the loss held nothing to report. As each cause has a single row,
        // looking further would be pointless.
        return;
    }
}
