/*
 * Loads the diplomatic options from their definition files and answers questions about one option:
 * which attributes it holds, what it costs and how its crisis effects read in the player's
 * language. The list's constructor starts the load, and ReadDefinition turns one file into one
 * option. Its last step splits the "|" texts into parsed items. The attribute and sub-proposal
 * queries read those items and not the raw texts, so they give right answers only after that step
 * and while the texts stay unchanged. Text queries answer through an out parameter, with
 * localisation keys resolved on each call.
 */
#include "affairs/UDiplomacyDef.h"

#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"

#include <cstdlib>
#include <utility>

namespace UDiplomacyDef {

// The settings are built on the first call and live until the program ends, so the reference stays
// valid for the list that receives it. Being a function, it can be called before the list's base
// is constructed, whatever the order of other static objects.
const TDefDatabaseInfo& DiplomacyDefListInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TDiplomacyDefList";
        i.LogName = "TDiplomacyDefList.LoadFromFile";
        i.Extension = "dpl";
        i.SummaryPrefix = "TDiplomacyDefList.LoadFromFile ";
        i.SummaryLoaded = " Diplomatic Options loaded from ";
        i.SummaryFiles = " Diplomacy Definition files.";
        i.UIDRule = TUIDRule::NoValueWithUIDWord;
        i.NameCheck = true;
        i.IndexLabel = "Index";
        i.SequenceMessage =
            "Diplomacy definitions structure has some discrepancies, make sure that 1 - the UID are "
            "numbered in sequence, 2 - Start from zero";
        i.OutOfRangeText = "Research Index out of range (Index/MaxIndex):";
        // With this set, an out-of-range index yields option 0 and not nothing, so a caller cannot
        // detect a bad UID by testing for null while the list has entries.
        i.OutOfRangeGivesFirst = true;
        i.Catches = true;
        i.Caption = "Diplomatic Options Definitions";
        return i;
    }();
    return info;
}

// The localised text of the key with its placeholders filled by the values.
std::string LocalText(const std::string& key, const std::vector<std::string>& values) {
    return ULocalize::FormatLoc(ULocalize::Localize(key), values);
}

} // namespace UDiplomacyDef

// ---- Attribute items -----------------------------------------------------------

TDiplomacyDef::TAttribItem TDiplomacyDef::ParseAttribItem(const std::string& item) {
    // An item is a tag and an optional level parted by a space: "*War* 2" becomes tag "*WAR*" with
    // Level 2 and Value 2. Words past the second are ignored.
    std::vector<std::string> words;
    ZUProcUtils::SplitToList(item, words, ' ', true);
    TAttribItem parsed;
    // A blank item still yields an entry with default values, which keeps the parsed list as long
    // as the list of split items.
    if (words.empty()) return parsed;
    // Tags are stored in upper case, so each lookup must raise its own tag to upper case before
    // comparing.
    parsed.Tag = ZUProcUtils::UpperAsciiText(words[0]);
    if (words.size() > 1) {
        int32_t level;
        if (ZUProcUtils::TryStrToIntDef(words[1], level, ZUProcUtils::NoValue)) {
            parsed.Level = level;
            parsed.Value = level;
        } else {
            // A second word that is no integer clears Value but leaves Level at its default. The
            // two can therefore differ: Level serves the "at least" comparison, Value is the
            // number reported to callers.
            parsed.Value = 0;
        }
    }
    return parsed;
}

// Gives exactly one entry per split item, in text order. The sub-proposal methods rely on this to
// use one index for both of their lists.
std::vector<TDiplomacyDef::TAttribItem> TDiplomacyDef::ParseAttribs(const std::string& text) {
    std::vector<std::string> items;
    ZUProcUtils::SplitToList(text, items, '|', true);
    std::vector<TAttribItem> parsed;
    parsed.reserve(items.size());
    for (const std::string& item : items)
        parsed.push_back(ParseAttribItem(item));
    return parsed;
}

// Must run again whenever one of the four texts changes, as the queries never look at the texts
// themselves. AddByAttribs and RemByAttribs are not parsed here.
void TDiplomacyDef::ParseAttribTexts() {
    FAttribs = ParseAttribs(Attributes);
    FMustHave = ParseAttribs(MustHaveAttribs);
    FMustNotHave = ParseAttribs(MustNotHaveAttribs);
    FSubProposals = ParseAttribs(SubProposals);
    // The raw items are kept beside the parsed ones because GetSubProposal returns the whole item,
    // level included. The separator and flag must match those in ParseAttribs, or the two lists
    // would no longer share their indexes.
    FSubProposalItems.clear();
    ZUProcUtils::SplitToList(SubProposals, FSubProposalItems, '|', true);
}

bool TDiplomacyDef::HasAttrib(const std::string& item) const {
    return HasAnyParsedAttrib({ParseAttribItem(item)});
}

bool TDiplomacyDef::HasAnyAttrib(const std::string& items) const {
    return HasAnyParsedAttrib(ParseAttribs(items));
}

// One matching pair is enough. An own level satisfies any equal or lower one asked: "*Loan* 3"
// answers "*Loan* 2" but not "*Loan* 4". An empty list of asked items gives false.
bool TDiplomacyDef::HasAnyParsedAttrib(const std::vector<TAttribItem>& items) const {
    for (const TAttribItem& asked : items)
        for (const TAttribItem& own : FAttribs)
            if (own.Tag == asked.Tag && own.Level >= asked.Level) return true;
    return false;
}

// Takes the bare tag, without a level. The first item with the tag decides, even if a later one is
// higher: "*Loan* 1|*Loan* 3" gives 1, although HasAttrib("*Loan* 2") holds through the second. A
// result of 0 can mean either an absent tag or a value of 0.
int32_t TDiplomacyDef::GetAttribValue(const std::string& tag) const {
    const std::string upper = ZUProcUtils::UpperAsciiText(tag);
    for (const TAttribItem& own : FAttribs)
        if (own.Tag == upper) return own.Value;
    return 0;
}

void TDiplomacyDef::GetMainAttrib(std::string& text) const {
    static const char* const mainTags[] = {
        "*Peace*", "*War*",    "*Military*", "*Commerce*", "*State*",
        "*CB*",    "*Supply*", "*Passage*",  "*Loan*",     "*InvestmentRight*"};
    // The order of the table is the priority, not the order in the option's text: "*War*|*Peace*"
    // gives "*Peace*". The result keeps the table's mixed case, unlike the parsed tags.
    for (const char* tag : mainTags)
        if (HasAttrib(tag)) {
            text = tag;
            return;
        }
    text.clear();
}

int32_t TDiplomacyDef::GetMustHaveCount() const {
    return int32_t(FMustHave.size());
}

int32_t TDiplomacyDef::GetMustNotHaveCount() const {
    return int32_t(FMustNotHave.size());
}

void TDiplomacyDef::GetMustHaveAttrib(int32_t index, std::string& text) const {
    // Only the tag is returned; the number that goes with it comes from GetMustHaveLevel at the
    // same index. An index out of range empties the text.
    text = index >= 0 && index < GetMustHaveCount() ? FMustHave[size_t(index)].Tag : std::string();
}

void TDiplomacyDef::GetMustNotHaveAttrib(int32_t index, std::string& text) const {
    text = index >= 0 && index < GetMustNotHaveCount() ? FMustNotHave[size_t(index)].Tag : std::string();
}

int32_t TDiplomacyDef::GetMustHaveLevel(int32_t index) const {
    // Reports Value and not Level, so a requirement whose second word is no integer reads 0, the
    // same as an index out of range.
    return index >= 0 && index < GetMustHaveCount() ? FMustHave[size_t(index)].Value : 0;
}

int32_t TDiplomacyDef::GetMustNotHaveLevel(int32_t index) const {
    return index >= 0 && index < GetMustNotHaveCount() ? FMustNotHave[size_t(index)].Value : 0;
}

int32_t TDiplomacyDef::GetSubProposalCount() const {
    return int32_t(FSubProposals.size());
}

void TDiplomacyDef::GetSubProposal(int32_t index, std::string& text) const {
    // The bound comes from the parsed list while the text comes from the raw one, which is sound
    // only because ParseAttribTexts fills both from the same text.
    text = index >= 0 && index < GetSubProposalCount()
               ? ZUProcUtils::UpperAsciiText(FSubProposalItems[size_t(index)])
               : std::string();
}

bool TDiplomacyDef::HasSubProposal(const std::string& tag) const {
    return IndexOfSubProposal(tag) >= 0;
}

// Compares tags alone and ignores levels, so an argument such as "*AskLoan* 1" finds nothing while
// "*askloan*" does. With duplicates the first position is returned.
int32_t TDiplomacyDef::IndexOfSubProposal(const std::string& tag) const {
    const std::string upper = ZUProcUtils::UpperAsciiText(tag);
    for (size_t i = 0; i < FSubProposals.size(); ++i)
        if (FSubProposals[i].Tag == upper) return int32_t(i);
    return -1;
}

void TDiplomacyDef::GetSubProposalTextKey(int32_t index, std::string& text) const {
    static const std::pair<const char*, const char*> keys[] = {
        {"*ASKREPARATIONS*", "strProposalReparations"},
        {"*GIVEREPARATIONS*", "strProposalReparations"},
        {"*ASKCLAIM*", "strProposalClaimed"},
        {"*GIVECLAIM*", "strProposalClaimed"},
        {"*ASKCOLONY*", "strProposalColony"},
        {"*GIVECOLONY*", "strProposalColony"},
        {"*ASKTODEMOBILIZE*", "strProposalDemobilize"},
        {"*SELFDEMOBILIZE*", "strProposalDemobilize"},
        {"*ASKFREENATION*", "strProposalLiberate"},
        {"*GIVEFREENATION*", "strProposalLiberate"},
        {"*ASKLOAN*", "strProposalLoan"},
        {"*COMMERCE*", "strProposalComAgree"}};
    // Unlike GetSubProposal, a bad index leaves the caller's text as it was.
    if (index < 0 || index >= GetSubProposalCount()) return;
    // The upper-case item is the fallback answer, kept when the level is below 1 or the tag has no
    // key in the table. So "*AskClaim* 1" gives "strProposalClaimed", but "*AskClaim* 0" gives
    // "*ASKCLAIM* 0".
    text = ZUProcUtils::UpperAsciiText(FSubProposalItems[size_t(index)]);
    const TAttribItem& item = FSubProposals[size_t(index)];
    if (item.Level < 1) return;
    for (const auto& [tag, key] : keys)
        if (item.Tag == tag) {
            text = key;
            return;
        }
}

// ---- Costs and texts -----------------------------------------------------------

bool TDiplomacyDef::CanAfford(TFaction& faction) const {
    // Both stocks must reach their cost; having exactly the cost is enough. Nothing is deducted
    // here.
    return faction.GetVP() >= PrestigeCost && faction.GetDiplomats() >= DiplomatCost;
}

void TDiplomacyDef::GetCostText(std::string& text) const {
    using UDiplomacyDef::LocalText;
    // Only two costs of exactly 0 count as free, and the success formula is then not shown either.
    // A negative cost adds no wording of its own.
    if (DiplomatCost == 0 && PrestigeCost == 0) {
        text = ULocalize::Localize("strDiploCostIsFree");
        return;
    }
    text.clear();
    if (DiplomatCost == 1)
        text += LocalText("strDiploCostOneDiplomat", {std::to_string(DiplomatCost)});
    else if (DiplomatCost > 1)
        text += LocalText("strDiploCostSeveralDiplomats", {std::to_string(DiplomatCost)});
    if (PrestigeCost > 0) text += LocalText("strDiploCostPrestige", {std::to_string(PrestigeCost)});
    // The formula appears only when all three percentages are below 100. A single one at 100, the
    // default for an absent key, hides it: 100, 50 and 50 show nothing.
    if (SuccessImperialism < 100 && SuccessDiplomacy < 100 && SuccessAdministration < 100)
        text += LocalText("strDiploCostSuccessFormula",
                          {std::to_string(SuccessImperialism), std::to_string(SuccessDiplomacy),
                           std::to_string(SuccessAdministration)});
}

void TDiplomacyDef::GetCrisisText(std::string& text) const {
    using UDiplomacyDef::LocalText;
    text.clear();
    auto value = [&text](const char* key, int32_t shown) { text += LocalText(key, {std::to_string(shown)}); };
    // The sign picks the wording and the number is shown without it: a CrisisDominance of -15 uses
    // the loss text with 15, and 0 adds nothing. The value is widened before abs because the
    // lowest int32 has no positive counterpart in 32 bits.
    auto signedValue = [&value](int32_t v, const char* gain, const char* loss) {
        if (v > 0)
            value(gain, v);
        else if (v < 0)
            value(loss, int32_t(std::abs(int64_t(v))));
    };
    // The control and intensity values have one wording for both directions, so they are shown
    // with their sign. The effects tested with "> 0" further down are left out when negative.
    if (CrisisControl != 0) value("strCrisisCCR", CrisisControl);
    if (CrisisControlOth != 0) value("strCrisisCCROther", CrisisControlOth);
    if (CrisisIntensity != 0) value("strCrisisCI", CrisisIntensity);
    signedValue(CrisisDominance, "strCrisisDominanceGain", "strCrisisDominanceLoss");
    signedValue(CrisisPrestige, "strCrisisPrestigeAdd", "strCrisisPrestigeSyphon");
    if (CrisisPrestigeOth > 0) value("strCrisisPrestigeAddOther", CrisisPrestigeOth);
    signedValue(CrisisJustCause, "strCrisisJCGain", "strCrisisJCLoss");
    if (CrisisJustCauseProt > 0) value("strCrisisJCShield", CrisisJustCauseProt);
    if (CrisisDominanceProt > 0) value("strCrisisDomShield", CrisisDominanceProt);
    if (CrisisInstantOOC > 0) value("strCrisisOOC", CrisisInstantOOC);
    const std::pair<bool, const char*> flags[] = {{CrisisJCifDom, "strCrisisJCIfDom"},
                                                  {CrisisDomifJC, "strCrisisDomIfJC"},
                                                  {CrisisDOWOnOOC, "strCrisisDOWonOOC"},
                                                  {CrisisBreakMilitary, "strCrisisBreakMilitary"},
                                                  {CrisisBreakCommercial, "strCrisisBreakCommerce"},
                                                  {CrisisMustHaveTroops, "strCrisisManoeuver"},
                                                  {CrisisMustHaveShips, "strCrisisNavalManoeuver"},
                                                  {CrisisMobilize, "strCrisisPartialMobilize"}};
    for (const auto& [on, key] : flags)
        if (on) text += ULocalize::Localize(key);
}

// ---- TDiplomacyDefList ---------------------------------------------------------

TDiplomacyDefList::TDiplomacyDefList(const std::string& folder, TGameSim* gameSim)
    : TDefDatabaseOf(UDiplomacyDef::DiplomacyDefListInfo()), GameSim(gameSim) {
    // In the lower modes nothing is loaded here, so callers must cope with an empty list. Raising
    // the setting later does not fill it by itself.
    if (USettings::rulDiplomacyMode > 1) Load(folder);
}

TDiplomacyDefList::~TDiplomacyDefList() = default;

// The lowest list position wins when several options match, so the order of the definitions
// matters. The item may carry a level, read as a minimum; without a match the result is null.
TDiplomacyDef* TDiplomacyDefList::FetchByAttrib(const std::string& item) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->HasAttrib(item)) return Item(i);
    return nullptr;
}

TUIDObject* TDiplomacyDefList::ReadDefinition(const std::string& file, int32_t uid) {
    // Ownership passes on before any field is read; def is only a borrowed pointer used to fill
    // the entry in place.
    auto* def = Enter(std::make_unique<TDiplomacyDef>(), uid);
    // Integers keep their default when absent and take the no-value marker
    // when not an integer; flags hold when the value is exactly 1.
    auto integer = [&file](const char* key, int32_t def) { return ReadInt(file, key, def); };
    auto flag = [&file](const char* key) { return ReadFlag(file, key, false); };
    auto text = [&file](const char* key) { return ReadText(file, key, ""); };

    SetDebugStep(10);
    // Kind is read as text so that a value that is no integer can be reported. The load then goes
    // on with the no-value marker in Kind; the other integers take that marker without a log line.
    if (!ZUProcUtils::TryStrToIntDef(text("Kind"), def->Kind, ZUProcUtils::NoValue))
        UProfiler::WriteLog(
            {"TDiplomacyDefList.LoadFromFile", "Incorrect Value for database object (Kind) in file", file},
            USettings::FullDebug ? 2 : 0);
    SetDebugStep(20);
    def->Unilateral = flag("Unilateral");
    def->Bidirectional = flag("Bidirectional");
    def->Reciprocal = flag("Reciprocal");
    def->HasMargin = flag("HasMargin");
    def->Name = text("Name");
    def->ShortName = text("ShortName");
    def->Text = text("Text");
    def->ImageSmall = text("ImageSmall");
    def->ImageMedium = text("ImageMedium");
    def->ImageLarge = text("ImageLarge");
    SetDebugStep(30);
    def->MinImperialism = integer("MinImperialism", 0);
    def->MinDiplomacy = integer("MinDiplomacy", 0);
    def->MinAdministration = integer("MinAdministration", 0);
    def->PrestigeCost = integer("PrestigeCost", 0);
    def->DiplomatCost = integer("DiplomatCost", 0);
    def->PrestigePercCostEnd = integer("PrestigePercCostEnd", 0);
    def->PrestigeChgSuccess = integer("PrestigeChgSuccess", 0);
    def->SuccessImperialism = integer("SuccessImperialism", 100);
    def->SuccessDiplomacy = integer("SuccessDiplomacy", 100);
    def->SuccessAdministration = integer("SuccessAdministration", 100);
    def->MessageSelfSucceed = text("MessageSelfSucceed");
    def->MessageSelfFail = text("MessageSelfFail");
    def->MessageOtherSucceed = text("MessageOtherSucceed");
    def->MessageOtherFail = text("MessageOtherFail");
    SetDebugStep(40);
    // Not read through the integer helper, so that an unreadable value gives -1 like an absent
    // one, and not the no-value marker. As option UIDs count from zero, -1 names no option.
    ZUProcUtils::TryStrToIntDef(ReadText(file, "IsAbortedBy", "-1"), def->IsAbortedBy, -1);
    def->DIDuration = integer("DIDuration", 0);
    def->MinWarscore = integer("MinWarscore", -1000);
    def->MaxWarscore = integer("MaxWarscore", 1000);
    SetDebugStep(50);
    def->SubProposals = text("SubProposals");
    def->Attributes = text("Attributes");
    def->MustHaveAttribs = text("MustHaveAttribs");
    def->MustNotHaveAttribs = text("MustNotHaveAttribs");
    def->AddByAttribs = text("AddByAttribs");
    def->RemByAttribs = text("RemByAttribs");
    def->RelChangeInitial = integer("RelChangeInitial", 0);
    def->RelChangeRecurring = integer("RelChangeRecurring", 0);
    SetDebugStep(60);
    def->CrisisType = integer("CrisisType", 0);
    def->CrisisControl = integer("CrisisControl", 0);
    def->CrisisControlOth = integer("CrisisControlOth", 0);
    def->CrisisIntensity = integer("CrisisIntensity", 0);
    def->CrisisDominance = integer("CrisisDominance", 0);
    def->CrisisPrestige = integer("CrisisPrestige", 0);
    def->CrisisPrestigeOth = integer("CrisisPrestigeOth", 0);
    def->CrisisJustCause = integer("CrisisJustCause", 0);
    def->CrisisJustCauseProt = integer("CrisisJustCauseProt", 0);
    def->CrisisDominanceProt = integer("CrisisDominanceProt", 0);
    def->CrisisInstantOOC = integer("CrisisInstantOOC", 0);
    def->Crisis3PSide = integer("Crisis3PSide", -2);
    def->CrisisRelChange = integer("CrisisRelChange", 0);
    def->CrisisRelChangeAll = integer("CrisisRelChangeAll", 0);
    def->CrisisJCifDom = flag("CrisisJCifDom");
    def->CrisisDomifJC = flag("CrisisDomifJC");
    def->CrisisDOWOnOOC = flag("CrisisDOWOnOOC");
    def->CrisisBreakMilitary = flag("CrisisBreakMilitary");
    def->CrisisBreakCommercial = flag("CrisisBreakCommercial");
    def->CrisisMustHaveTroops = flag("CrisisMustHaveTroops");
    def->CrisisMustHaveShips = flag("CrisisMustHaveShips");
    def->CrisisMobilize = flag("CrisisMobilize");
    SetDebugStep(70);
    def->AIAcceptMod = integer("AIAcceptMod", 0);
    def->AIProposeMod = integer("AIProposeMod", 0);
    def->AIRange = integer("AIRange", 0);
    // Has to follow the reading of the attribute and sub-proposal texts; earlier, the parsed lists
    // would be built from texts not yet filled, and HasAttrib and FetchByAttrib would miss this
    // option.
    def->ParseAttribTexts();
    return def;
}
