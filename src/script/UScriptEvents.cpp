// Event blocks of a script (StartEvent, Conditions, Actions, EndEvent), the
// occurrence count of each event in the world root's event states, the
// forced-event rule, the reset of selection and object builder, and the
// small parameter helpers every handler uses.
#include "script/UScriptEngine.h"

#include "affairs/UGameEvent.h"
#include "core/UFileParser.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "script/UEventStates.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

// Runs an event block as a small state machine: StartEvent opens it, Conditions arms it, Actions
// opens the action part unless the block is skipped, and EndEvent counts the run and clears the
// block. EventBlockState carries the verdict between these calls; while it is bsSkip, the actions
// do not open and the run is not counted. CurrentEvent marks an open block, so a second StartEvent
// is refused until EndEvent empties it. CurrentEventState holds the occurrence record that
// CheckOccurrences fetches. The remaining methods reset the selection and object fields or turn
// parameter text into values.
std::vector<std::string> UScriptEngine::ForcedEvents;

namespace {

const std::string EventSeparatorLine(30, '-');
// The values of a StartEvent line.
constexpr size_t StartEventValues = 7;

// The match with NULL is exact, capitals included; -1 is the value that StartEvent and Actions
// test for as "no focus".
int32_t ValueOrNull(const std::string& text) {
    return text == "NULL" ? -1 : ZUProcUtils::SafeStrToInt(text, true, 0);
}

} // namespace

TEventStates* TScriptEngine::States() const { return Sim ? Sim->EventStates() : nullptr; }

// ---- Block keywords --------------------------------------------------------------------------

int32_t TScriptEngine::StartEvent(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != StartEventValues) {
        AddReportLine({"=> Start event command, erroneous number of params, found:", int32_t(params.size()),
                       "need: 7. Format is StartEvent GUIDTitle|Occurs|DisplayType|FlavorText|ImageID|RegionFocus|"
                       "SoundID. Use NULL for FlavorText, ImageID, RegionFocus, SoundID as null values"});
        ++errors;
    }
    if (!CurrentEvent.empty()) {
        AddReportLine({"=> Start event command, there is already an event being parsed:", CurrentEvent,
                       "continuing on it."});
        ++errors;
    }
    // Both checks come before the first assignment, so a refused line leaves an event that is
    // already open exactly as it was.
    if (errors > 0) return errors;
    CurrentEvent = params[0];
    EventBlockState = bsRun;
    std::string image = params[4], focus = params[5], sound = params[6];
    // Aliases are replaced in local copies before the comparisons with NULL, so an alias that
    // stands for NULL counts as a null value too.
    for (std::string* text : {&image, &focus, &sound}) TFileParser::SubstituteAliases(*text, "$");
    EventOccurs = ZUProcUtils::SafeStrToInt(params[1], true, 0);
    int32_t displayType = ZUProcUtils::SafeStrToInt(params[2], true, 0);
    const std::string flavour = params[3] == "NULL" ? std::string() : params[3];
    if (image == "NULL") image.clear();
    const int32_t regionFocus = ValueOrNull(focus);
    const int32_t soundID = ValueOrNull(sound);
    SelectedRegions.Clear();
    SelectedSubUnits.clear();
    // A focus that names no region of the map selects none: the record
    // could not be made.
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // The region is set only for a selected faction. Otherwise a triggered run keeps the region it
    // came with, while a normal run drops it, so no region of an earlier event leaks in.
    if (SelectedFaction && regionFocus != -1 && defs && defs->IsRegion(regionFocus)) {
        SetSelectedRegion(SelectedFaction->GetRegions().Fetch(regionFocus, true));
        SelectedRegions.AddValue(regionFocus);
    } else if (!TriggeredRun) {
        SetSelectedRegion(nullptr);
    }
    // Display type 2 without flavor text falls back to 1; for example 2 with NULL is stored as 1,
    // while 2 with a text stays 2.
    if (displayType == 2 && flavour.empty()) displayType = 1;
    if (displayType != 0) {
        EventMessage = {CurrentEvent, flavour, image, displayType, regionFocus, soundID};
        // Broadcast is decided here, once: a faction selected later, between StartEvent and
        // Actions, does not narrow the message to that faction.
        MsgBroadcast = SelectedFaction == nullptr;
    } else {
        EventMessage = TEventMessage{};
        MsgBroadcast = false;
    }
    AddReportLine({"Started processing event:", CurrentEvent});
    const TEventStates* states = States();
    // This lookup only feeds the report; CurrentEventState stays unset until CheckOccurrences
    // runs.
    const TEventState* state = states ? states->FindByName(CurrentEvent) : nullptr;
    if (!state) {
        AddReportLine({"This event is not yet referenced, base number of allowed occurences", EventOccurs});
    } else {
        AddReportLine({"Event already referenced, current occurences", state->Occurences, "Max allowed:",
                       state->MaxOccurs, state->IsSpent() ? "  >>Sleeping<<" : "  <<Active>>"});
    }
    return 0;
}

int32_t TScriptEngine::Conditions(const std::vector<std::string>&) {
    if (InActions) {
        AddReportLine({"=> Conditions command, the Actions block is already being parsed."});
        return 1;
    }
    InConditions = true;
    // Set before CheckOccurrences, which may replace it with bsSkip; in the opposite order a spent
    // event would be armed again.
    EventBlockState = bsConditionsMet;
    CheckOccurrences();
    return 0;
}

// Fetches the event's record, passing the limit read by StartEvent, and skips the block if the
// record is spent. Without event states the pointer stays null: the block is not held back, and
// EndEvent has nothing to count.
void TScriptEngine::CheckOccurrences() {
    TEventStates* states = States();
    CurrentEventState = states ? states->Ensure(CurrentEvent, EventOccurs) : nullptr;
    if (!CurrentEventState || !CurrentEventState->IsSpent()) return;
    EventBlockState = bsSkip;
    AddReportLine({"Too many occurences for event", CurrentEvent, "further processing aborted."});
}

// Lifts a skip, whether it came from a spent record or a failed condition, when the event's name
// is in ForcedEvents regardless of ASCII case. It has to run before Actions, which returns early
// on bsSkip. EndEvent then counts a forced run like a normal one.
void TScriptEngine::ApplyForcedEvent() {
    if (EventBlockState != bsSkip) return;
    const std::string name = ZUProcUtils::UpperAsciiText(CurrentEvent);
    for (const std::string& forced : UScriptEngine::ForcedEvents) {
        if (ZUProcUtils::UpperAsciiText(forced) != name) continue;
        EventBlockState = bsConditionsMet;
        AddReportLine({"Switched Forced Event To True:", CurrentEvent});
        return;
    }
}

int32_t TScriptEngine::Actions(const std::vector<std::string>&) {
    // Runs only if Conditions has not fetched the record. Repeating the check for a spent event
    // would set bsSkip again and undo ApplyForcedEvent.
    if (!CurrentEventState) CheckOccurrences();
    // Done ahead of the skip test, so the object fields return to their defaults even when the
    // actions do not open; the selection itself is kept.
    ResetSelection(false);
    if (EventBlockState == bsSkip) return 0;
    InConditions = false;
    InActions = true;
    EventBlockState = bsRun;
    const TEventMessage& m = EventMessage;
    // An event whose focus was NULL posts no message here, whatever its display type.
    if (m.MsgDisplayType != 0 && m.MsgRegionFocus != -1) {
        const auto post = [&m](TFaction& faction) {
            faction.GetGameEvents().MakeGenMsgEvent(m.MsgTitle, m.MsgFlavorText, m.MsgImage, m.MsgDisplayType,
                                                    m.MsgRegionFocus, m.MsgSound, false, "", "", "", "");
        };
        if (MsgBroadcast) {
            if (TFactions* factions = Sim ? Sim->Factions() : nullptr)
                for (int32_t i = 0; i < factions->Count(); ++i) post(*factions->Get(i));
        } else if (SelectedFaction) {
            post(*SelectedFaction);
        }
    }
    AddReportLine({"Entering triggered actions for event", CurrentEvent});
    return 0;
}

int32_t TScriptEngine::EndEvent(const std::vector<std::string>& params) {
    if (!params.empty())
        AddReportLine({"=> Notice: End event command, you don't need to name the ended event."});
    if (CurrentEvent.empty()) {
        AddReportLine({"=> End event command, no event was being parsed."});
        return 1;
    }
    // An event with neither Conditions nor Actions has no state yet: its
    // occurrences are checked here, as Actions does.
    if (!CurrentEventState) CheckOccurrences();
    // A block that ended on bsConditionsMet counts as a run even if it had no Actions; a skipped
    // one does not use up an occurrence.
    if ((EventBlockState == bsRun || EventBlockState == bsConditionsMet) && CurrentEventState)
        CurrentEventState->CountRun();
    AddReportLine({"Finished processing event:", CurrentEvent});
    AddReportLine({EventSeparatorLine});
    CurrentEvent.clear();
    // Must be cleared with the name: Conditions is optional, and a leftover pointer would make
    // Actions and EndEvent check and count the next event on this event's record.
    CurrentEventState = nullptr;
    InConditions = false;
    InActions = false;
    EventBlockState = bsRun;
    EventOccurs = 1;
    return 0;
}

int32_t TScriptEngine::ResetSelUnit(const std::vector<std::string>&) {
    SelectedUnit = nullptr;
    return 0;
}

// Puts the object fields back to their defaults, with -1 for type and count, so nothing set for
// one object carries over to the next. With withSelection it also drops regions, group, units and
// HQ stack; SelectedFaction is left alone in both cases.
void TScriptEngine::ResetSelection(bool withSelection) {
    ObjectKind.clear();
    ObjectCustom = false;
    if (withSelection) {
        SetSelectedRegion(nullptr);
        SelectedGroup = nullptr;
        SelectedUnit = nullptr;
        SelectedSubUnit = nullptr;
        HQStack = nullptr;
        SelectedRegions.Clear();
        SelectedSubUnits.clear();
    }
    ObjectName = "_genName";
    ObjectFlavorName.clear();
    ObjectSUFlavorName.clear();
    ObjectDomain = 0;
    ObjectType = -1;
    ObjectCount = -1;
    ObjectHealth = 100;
    ObjectCohesion = 100;
    ObjectLevel = 1;
    ObjectLoyaltyEth = 100;
    ObjectEntrench = 0;
    ObjectInCS = false;
    ObjectFixType = 0;
    ObjectPosture = 0;
}

// ---- Parameter helpers -----------------------------------------------------------------------

void TScriptEngine::SplitOptionWords(const std::string& text) {
    // Slots are emptied first so that a shorter text leaves no words of the previous one; slots 0
    // and 1 are not touched.
    for (size_t k = 2; k < OptionWords.size(); ++k) OptionWords[k].clear();
    // The last slot index caps the count: with 5 slots and 7 words, n is min(7, 4) = 4 and slots 2
    // to 4 are filled.
    const int32_t n = std::min<int32_t>(ZUProcUtils::CountFields(text, ' '), int32_t(OptionWords.size()) - 1);
    for (int32_t k = 2; k <= n; ++k) OptionWords[size_t(k)] = ZUProcUtils::GetField(text, k, ' ', 1);
}

// Compares without regard to ASCII case or to blanks around the given tag, and returns the first
// match. Factions without a definition are passed over; null means no match or no faction list.
TFaction* TScriptEngine::FindFactionByTag(const std::string& tag) const {
    const TFactions* factions = Sim ? Sim->Factions() : nullptr;
    if (!factions) return nullptr;
    const std::string wanted = ZUProcUtils::UpperAsciiText(ZUProcUtils::Trim(tag));
    for (int32_t i = 0; i < factions->Count(); ++i) {
        TFaction* faction = factions->Get(i);
        const TFactionDef* def = faction->GetFactionDef();
        if (def && ZUProcUtils::UpperAsciiText(def->FactionTag) == wanted) return faction;
    }
    return nullptr;
}

// Takes a number from 0 to 2 or a word in any case: "nav" gives 2, while 1 can only be given as a
// number. The domain is written on failure too: "7" leaves 7 and an unknown word leaves -1, so
// callers must look at the return value.
int32_t TScriptEngine::ParseKind(const std::string& text, int32_t& domain) {
    const std::string upper = ZUProcUtils::UpperAsciiText(text);
    if (ZUProcUtils::IsNumeric(text))
        domain = ZUProcUtils::SafeStrToInt(text, true, 0);
    else if (upper == "LAND")
        domain = 0;
    else if (upper == "NAV")
        domain = 2;
    else
        domain = -1;
    if (domain >= 0 && domain <= 2) return 0;
    AddReportLine({"=> SetKind command, failed to recognize this kind: ", text});
    return 1;
}

// Goes further than ResetSelection(true), which leaves PendingObjectNames as it is.
void TScriptEngine::ResetBuilder() {
    ResetSelection(true);
    PendingObjectNames.clear();
}

std::string UScriptEngine::SafeReportName(const std::string& name) {
    std::string text;
    text.reserve(name.size());
    for (char c : name)
        if (c != '/' && c != '\\' && c != ':') text += c;
    // Has to follow the removal of separators, since that can join dots: "a/../b" becomes "a..b"
    // and then "ab". Each pass shortens the text, so the loop ends; a single dot stays, and the
    // result may be empty.
    for (size_t at; (at = text.find("..")) != std::string::npos;) text.erase(at, 2);
    return text;
}
