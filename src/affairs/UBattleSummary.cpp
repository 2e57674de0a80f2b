/*
 * Fills, empties, writes and reads back one faction's summary of a battle. Integers and PairLists
 * hand out pointers to the members in text order, and Clear, Serialize and UnSerialize walk them,
 * so that order is laid down in one place. While a battle is fought, elements and losses are
 * counted into the pair lists by model. Reading starts from Clear, fills the members field by
 * field and ends by moving the leaders out of the pair lists, which needs the model database to be
 * loaded.
 */
#include "affairs/UBattleSummary.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "forces/USubUnit.h"

#include <cmath>
#include <exception>
#include <vector>

namespace {

constexpr const char* ListOrdinals[6] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"};

// Counts one more of the model: its count grows, or it is appended with 1.
void CountModel(TDoubleList& list, int32_t modelUID) {
    const int32_t index = list.IndexOfKey(modelUID);
    if (index >= 0)
        list.Values.SetValue(index, list.Values.GetValue(index) + 1);
    else
        list.Add(modelUID, 1);
}

// The model of the UID in the game database; nothing outside it.
const TModel* ModelOf(int32_t uid) {
    // The UID doubles as the index in the model list, so the range test catches UIDs that a text
    // brought in from another database.
    const TModels* models = UModels::Models;
    if (!models || uid < 0 || uid >= models->Count()) return nullptr;
    return models->Item(uid);
}

// The average of the rolls rounded to the nearest integer, halves to even.
int32_t AverageRoll(int32_t sum, int32_t count) {
    // A count of 0 divides by 1. A side without rolls thus gives 0, and a summary read back from
    // text, whose count is 0, writes its stored average again unchanged. A sum of 5 over 2 rolls
    // is 2.5 and gives 2; 7 over 2 is 3.5 and gives 4.
    return int32_t(std::nearbyint(double(sum) / double(std::max(1, count))));
}

// A '|' word read as an integer; anything that is no number counts 0.
int32_t WordValue(const std::string& field, int32_t n) {
    return ZUProcUtils::GetIntField(field, n, '|', 0, 0);
}

} // namespace

TBattleSummary::TBattleSummary() {
    // The member initialisers leave the spare texts empty; Clear fills them, and the text form
    // relies on that.
    Clear();
}

// Entry i is field i + 7 of the text, so a member moved or inserted here shifts the fields behind
// it for texts already written. The order is not regular: OppRouted stands before OwnRouted. The
// array's length must match the list, since a missing entry would be a null pointer that Clear
// writes through.
std::array<int32_t*, 76> TBattleSummary::Integers() {
    return {&OwnSupplied,      &OwnWithAmmo,        &OwnInCity,           &OwnAmbush,
            &OwnForcedMarch,   &OwnEntrenchment,    &OwnCommander,        &AutoRetreats,
            &RetreatsCaused,   &OwnRange,           &OppRange,            &OwnElementCount,
            &OppElementCount,  &OwnCmdPenalty,      &OppCmdPenalty,       &OwnMissedChecks,
            &OppMissedChecks,  &OwnCaptures,        &OppCaptures,         &OwnTerrain,
            &OppTerrain,       &OwnCrossing,        &OppCrossing,         &OwnLanding,
            &OppLanding,       &OwnLuck,            &OppLuck,             &OwnSurrounded,
            &OppSurrounded,    &OwnPosture,         &OppPosture,          &OwnPower,
            &OppPower,         &FireHitsSuffered,   &FireHitsInflicted,   &AssaultHitsSuffered,
            &AssaultHitsInflicted, &OppSupplied,    &OppWithAmmo,         &OppInCity,
            &OppAmbush,        &OppForcedMarch,     &OppEntrenchment,     &OppCommander,
            &Weather,          &OwnBattleRoll,      &OppBattleRoll,       &OwnWSULost,
            &OppWSULost,       &OwnConscriptsLost,  &OppConscriptsLost,   &OppRouted,
            &OwnRouted,        &OwnVPGained,        &OppVPGained,         &OwnMoraleChange,
            &OppMoraleChange,  &OwnMen,             &OwnHorses,           &OwnGuns,
            &OwnMenLost,       &OwnHorsesLost,      &OwnGunsLost,         &OppMen,
            &OppHorses,        &OppGuns,            &OppMenLost,          &OppHorsesLost,
            &OppGunsLost,      &Result,             &RegionUID,           &OwnFactionDef,
            &OppFactionDef,    &Date,               &RegionX,             &RegionY};
}

// UnSerialize counts on the two engaged lists standing first and the four loss lists following
// from index 2.
std::array<TDoubleList*, 6> TBattleSummary::PairLists() {
    return {&OwnElements, &OppElements, &OppLossesFire, &OppLossesAssault, &OwnLossesFire, &OwnLossesAssault};
}

void TBattleSummary::Clear() {
    for (TDoubleList* list : PairLists()) list->Clear();
    for (int32_t* value : Integers()) *value = 0;
    // Start values other than 0 must come after the loop above, which zeroes these members too.
    OwnCommander = OppCommander = -1;
    OwnPosture = OppPosture = 2;
    Weather = -1;
    RegionUID = -1;
    OwnFactionDef = OppFactionDef = -1;
    OwnLeaders.clear();
    OppLeaders.clear();
    BattleLog.Clear();
    for (size_t i = 0; i < Spares.size(); ++i) Spares[i] = "PH" + std::to_string(i + 1);
    OwnCommanderCandidate = OppCommanderCandidate = nullptr;
    OwnLuckCount = OppLuckCount = 0;
    SetupValue = -1;
    LastRetreatRound = -1;
    for (TIntList* list : {&OwnLeaderModels, &OppLeaderModels, &OwnLeadersLost, &OppLeadersLost,
                           &OwnLeaderAbilities, &OppLeaderAbilities})
        list->Clear();
}

void TBattleSummary::AddSideAElement(const TSubUnit& element) {
    CountModel(OwnElements, element.ModelUID);
}

void TBattleSummary::AddSideBElement(const TSubUnit& element) {
    CountModel(OppElements, element.ModelUID);
}

// The letter names the side that destroyed the element, so A counts into the opposing losses,
// whereas AddSideAElement counts an own element.
void TBattleSummary::CountSideAModel(int32_t modelUID, bool atRange) {
    CountModel(atRange ? OppLossesFire : OppLossesAssault, modelUID);
}

void TBattleSummary::CountSideBModel(int32_t modelUID, bool atRange) {
    CountModel(atRange ? OwnLossesFire : OwnLossesAssault, modelUID);
}

// Not const: besides sorting the lists, it changes the luck members for a moment and may fill the
// leader texts.
std::string TBattleSummary::Serialize() {
    std::string text;
    for (TDoubleList* list : PairLists()) {
        list->Sort(true, false);
        // The filler keeps the field from being empty. It reads back as one pair of model 0 and
        // count 0, which UnSerialize drops again from the loss lists.
        if (list->GetCount() == 0) text += " | |";
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            // Three elements of model 12 and one of model 5 give "12|3|5|1|".
            text += std::to_string(list->Keys.GetValue(i));
            text += '|';
            text += std::to_string(list->Values.GetValue(i));
            text += '|';
        }
        text += Separator;
    }
    // The luck fields are written as the average per roll; the sums stay.
    const int32_t ownLuck = OwnLuck, oppLuck = OppLuck;
    // Integers points at the members themselves, so the averages have to stand in them while the
    // loop runs; the sums are put back right after it. With a sum of 7 over 2 rolls the text gets
    // 4 and OwnLuck is 7 again afterwards.
    OwnLuck = AverageRoll(ownLuck, OwnLuckCount);
    OppLuck = AverageRoll(oppLuck, OppLuckCount);
    bool first = true;
    for (const int32_t* value : Integers()) {
        // The last pair list has already written its separator, so the first integer goes without
        // one.
        if (!first) text += Separator;
        first = false;
        text += std::to_string(*value);
    }
    OwnLuck = ownLuck;
    OppLuck = oppLuck;
    if (OwnLeaders.empty()) OwnLeaders = "NoLeader";
    if (OppLeaders.empty()) OppLeaders = "NoLeader";
    text += Separator + OwnLeaders;
    text += Separator + OppLeaders;
    // While battle logging is off the log's field holds its filler.
    text += Separator;
    text += UBattleLog::BattleLogEnabled ? BattleLog.Serialize() : std::string("BL");
    for (const std::string& spare : Spares) text += Separator + spare;
    return text;
}

bool TBattleSummary::UnSerialize(const std::string& text) {
    Clear();
    try {
        std::vector<std::string> fields;
        ZUProcUtils::SplitToList(text, fields, Separator, true);
        // Takes the field number counted from 1. A text with fewer fields gives empty strings for
        // the rest instead of reading past the end.
        const auto field = [&fields](size_t n) { return n <= fields.size() ? fields[n - 1] : std::string(); };
        const std::array<TDoubleList*, 6> lists = PairLists();
        for (size_t l = 0; l < lists.size(); ++l) {
            const std::string words = field(l + 1);
            const int32_t count = ZUProcUtils::CountFields(words, '|');
            if (count % 2 != 0) {
                UProfiler::WriteLog({"TBattleSummary.UnSerialize",
                                     std::string(ListOrdinals[l]) + " double-list don't have even number of words"},
                                    2);
                // The lists before this one stay as read, the integers keep the values Clear gave
                // them, and no leaders are taken out.
                return true;
            }
            for (int32_t w = 1; w < count; w += 2) {
                const int32_t model = WordValue(words, w);
                // A negative model UID (never written by the program) drops its
                // count too, so that the two lists stay paired.
                if (model >= 0) lists[l]->Add(model, WordValue(words, w + 1));
            }
        }
        const std::array<int32_t*, 76> integers = Integers();
        // The first integer, OwnSupplied, is field 7 and the last, RegionY, is field 82.
        for (size_t i = 0; i < integers.size(); ++i)
            *integers[i] = ZUProcUtils::GetIntField(field(i + 7), 1, '|', 0, 0);
        OwnLeaders = field(83);
        OppLeaders = field(84);
        // With logging off the field is passed over but still counted, so the spares begin at 86
        // either way.
        if (UBattleLog::BattleLogEnabled) BattleLog.UnSerialize(field(85));
        for (size_t i = 0; i < Spares.size(); ++i) Spares[i] = field(86 + i);
        // An empty loss list was written as " | |", which reads as model 0, count 0.
        for (size_t l = 2; l < lists.size(); ++l)
            if (lists[l]->GetCount() > 0 && lists[l]->Values.GetValue(0) == 0) lists[l]->Clear();
        // Comes after the fillers of the loss lists are dropped, so that their model 0 cannot be
        // taken for a lost leader.
        TakeOutLeaders(OwnElements, OwnLossesFire, OwnLossesAssault, OwnLeaderModels, OwnLeadersLost,
                       OwnLeaderAbilities);
        TakeOutLeaders(OppElements, OppLossesFire, OppLossesAssault, OppLeaderModels, OppLeadersLost,
                       OppLeaderAbilities);
        return true;
    } catch (const std::exception&) {
        // What was read before the exception stays in the summary; the caller learns of the
        // failure only from the result.
        UProfiler::WriteLog(
            {"TBattleSummary.UnSerialize", "Exception caught, the data format is erroneous:    ", text}, 2);
        return false;
    }
}

void TBattleSummary::TakeOutLeaders(TDoubleList& engaged, TDoubleList& lossesFire, TDoubleList& lossesAssault,
                                    TIntList& models, TIntList& lost, TIntList& abilities) {
    const auto takeOut = [](TDoubleList& list, TIntList& into) {
        // Runs from the end because Delete moves the later pairs down. Only the model UID is
        // carried over, its count is dropped, and a UID without a model stays in the list.
        for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
            const int32_t uid = list.Keys.GetValue(i);
            const TModel* model = ModelOf(uid);
            if (!model || !model->IsLeader()) continue;
            list.Delete(i);
            into.AddValue(uid);
        }
    };
    takeOut(engaged, models);
    takeOut(lossesFire, lost);
    takeOut(lossesAssault, lost);
    for (int32_t i = 0; i < models.Count(); ++i) {
        // Needs no null test: a UID gets into this list only after takeOut has found its model.
        const TModel* model = ModelOf(models.GetValue(i));
        for (int32_t a = 0; a < model->Abilities.Count(); ++a) {
            const TAbiModel* ability = model->Abilities.Get(a);
            // An ability without a definition gets -1, which matches none of the wanted kinds.
            const int32_t kind = ability->Def ? ability->Def->Kind : -1;
            if (kind == 0 || (kind >= 9 && kind <= 11)) abilities.AddValue(ability->AbilityUID);
        }
    }
}
