// Game actor keywords on the selected faction: ChgOption changes the count
// of an option the faction has requested, ChangeActorPool writes a whole
// actor-pool entry from key/value pairs, PayOption pays the cost of a pool
// entry from the faction's stocks.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "factions/UEconomy.h"
#include "factions/UFaction.h"

namespace {

constexpr int32_t ActFirstActor = 5000, ActLastActor = 9999;

// Text that is no integer falls back to 0. For a UID this lands below 5000 and so becomes a range
// error; for a change or a cost it simply means 0.
int32_t ActInt(const std::string& text) { return ZUProcUtils::SafeStrToInt(text, true, 0); }

bool ActIsActor(int32_t uid) { return uid >= ActFirstActor && uid <= ActLastActor; }

// The range error of ChgOption and PayOption under the keyword's head.
void ActReportRange(TScriptEngine& engine, const char* head, int32_t uid) {
    // Only writes the line. The callers do the counting: ChgOption returns 1 at once, PayOption
    // adds 1 and carries on.
    engine.AddReportLine({head, ActFirstActor, "to", ActLastActor, "and the parameter was:", uid,
                          "if you get a 0, then the alias can be incorrect."});
}

// A key of ChangeActorPool and the field it sets: an integer field, a text
// field or a cost (an asset index). Unkept: the stored entry has no place
// for that cost.
struct TActPoolKey {
    // Must be written in capitals without blanks, because ActFindPoolKey compares it with trimmed,
    // upper-cased text.
    const char* Key;
    // A row sets Int or Text or neither. When both are null, ChangeActorPool treats the row as a
    // cost.
    int32_t TActorPoolRec::*Int = nullptr;
    std::string TActorPoolRec::*Text = nullptr;
    // Used unchecked as an index into the cost record, so a row without a member pointer has to
    // name an asset here. The -1 is left only in rows that set Int or Text.
    int32_t Asset = -1;
    bool Unkept = false;
};

// Rows are filled by position, hence the nullptr placeholders before a text field or an asset.
// Several keys may name one asset, such as VP, PRESTIGE and VPTOTAL; if a script line gives two of
// them, the later pair overwrites the earlier.
const TActPoolKey ActPoolKeys[] = {
    {"MAXUSE", &TActorPoolRec::MaxUse},
    {"MAXCHOICES", &TActorPoolRec::MaxChoices},
    {"RESETFREQ", &TActorPoolRec::ResetFreq},
    {"IMAGEID", nullptr, &TActorPoolRec::ImageID},
    {"TITLE", nullptr, &TActorPoolRec::Title},
    {"MSGSTRING", nullptr, &TActorPoolRec::MsgString},
    {"TOOLSTRING", nullptr, &TActorPoolRec::ToolString},
    {"MONEY", nullptr, nullptr, astMoney},
    {"CAPITAL", nullptr, nullptr, astCapital},
    {"STEEL", nullptr, nullptr, astSteel},
    {"COAL", nullptr, nullptr, astCoal},
    {"GOOD", nullptr, nullptr, astGoods},
    {"GOODS", nullptr, nullptr, astGoods},
    {"MINERAL", nullptr, nullptr, astMinerals},
    {"RARE", nullptr, nullptr, astRare, true},
    {"OIL", nullptr, nullptr, astOil},
    {"INFLATION", nullptr, nullptr, astPriceVar},
    {"PRICEINC", nullptr, nullptr, astPriceVar},
    {"DIPLOMAT", nullptr, nullptr, astDiplomats},
    {"MORALE", nullptr, nullptr, astMorale},
    {"VP", nullptr, nullptr, astVP},
    {"PRESTIGE", nullptr, nullptr, astVP},
    {"VPTOTAL", nullptr, nullptr, astVP},
    {"CONSCRIPT", nullptr, nullptr, astConscripts},
    {"WARSUPPLY", nullptr, nullptr, astWSU},
    {"WSU", nullptr, nullptr, astWSU},
    {"RAILPOOL", nullptr, nullptr, astRailPool, true},
    {"RIVERPOOL", nullptr, nullptr, astRiverPool, true},
    {"ENGAGEMENTPTS", nullptr, nullptr, astEngagementPts},
    {"EP", nullptr, nullptr, astEngagementPts},
    {"FOREIGNENTRY", nullptr, nullptr, astForeignEntry, true},
    {"PARAM1", &TActorPoolRec::Param1},
    {"PARAM2", &TActorPoolRec::Param2},
    {"PARAM3", &TActorPoolRec::Param3},
    {"SUBTYPE", nullptr, &TActorPoolRec::SubType},
    {"SPARAM1", nullptr, &TActorPoolRec::SParam1},
    {"SPARAM2", nullptr, &TActorPoolRec::SParam2},
    {"SPARAM3", nullptr, &TActorPoolRec::SParam3},
    {"TEXTCHOICE1", nullptr, &TActorPoolRec::TextChoice1},
    {"TEXTCHOICE2", nullptr, &TActorPoolRec::TextChoice2},
    {"TEXTCHOICE3", nullptr, &TActorPoolRec::TextChoice3},
    {"TEXTCHOICE4", nullptr, &TActorPoolRec::TextChoice4},
    {"TOOLCHOICE1", nullptr, &TActorPoolRec::ToolChoice1},
    {"TOOLCHOICE2", nullptr, &TActorPoolRec::ToolChoice2},
    {"TOOLCHOICE3", nullptr, &TActorPoolRec::ToolChoice3},
    {"TOOLCHOICE4", nullptr, &TActorPoolRec::ToolChoice4},
};

const TActPoolKey* ActFindPoolKey(const std::string& key) {
    // Script keys may be written in any case and with blanks around them: " Money " becomes
    // "MONEY". The pointer returned is into the static table, so it stays valid.
    const std::string wanted = ZUProcUtils::UpperAsciiText(ZUProcUtils::Trim(key));
    for (const TActPoolKey& entry : ActPoolKeys)
        if (wanted == entry.Key) return &entry;
    return nullptr;
}

} // namespace

int32_t TScriptEngine::ChgOption(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(
        params.size() == 3,
        "=> ChangeOption, syntax is: ChangeOption / ChgOption = GameActorUID ; OptionUID ; ValueChange",
        "ChangeOption");
    // The parameters are indexed directly below, so a wrong count has to leave here.
    if (errors > 0) return errors;
    const int32_t uid = ActInt(params[0]);
    const int32_t change = ActInt(params[2]);
    if (!ActIsActor(uid)) {
        ActReportRange(*this, "=> ChangeOption: Erroneous value for the Actor UID, the correct range is", uid);
        // Leaves before the faction is touched, so a wrong UID changes no option.
        return 1;
    }
    TComplexActor option;
    // Cleared first, so that only the option's key and the change carry values into the faction's
    // update.
    UGlobProc::ClearComplexActor(option);
    option.Key1 = params[1];
    option.Count = change;
    SelectedFaction->ChangeComplexActorBuilt(uid, option);
    AddReportLine({"ChangeOption", "ActorUID", uid, "of subtype", params[1], "Changed by", change});
    return 0;
}

int32_t TScriptEngine::ChangeActorPool(const std::vector<std::string>& params) {
    // A valid line has one UID and then pairs, so its count is odd: "5010;MaxUse;2" has three. An
    // empty list has size 0, which is even, so it is caught here too and params[0] can be read
    // below.
    if (params.size() % 2 == 0) {
        AddReportLine({"=> SetActorPool, Specify an ActorUID and then a paired data (eg: an asset identifier and a "
                       "value). Valid identifiers are: MaxUse, MaxChoices, ResetFreq, Title, ImageID, MsgString, "
                       "Money, Conscript, WarSupply, Morale, VP, TextChoice(1 to 4), ToolChoice(1 to 4), Param(1 to "
                       "3), SParam (1 to 3), SubType"});
        return 1;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> SetActorPool command, no faction selected"});
        return 1;
    }
    const int32_t uid = ActInt(params[0]);
    if (!ActIsActor(uid)) {
        AddReportLine({"=> SetActorPool command, Erroneous Actor UID", uid});
        return 1;
    }
    TActorPoolRec record;
    // The record starts cleared and not from the entry the faction already has. A key that the
    // line leaves out therefore goes to SetActorPoolRec with its cleared value, so a script that
    // changes one field has to repeat the others.
    UGlobProc::ClearActorPool(record);
    // Starts at 1 to pass over the UID and steps by pairs. With five parameters k takes 1 and 3,
    // and the last value read is params[4].
    for (size_t k = 1; k + 1 < params.size(); k += 2) {
        const TActPoolKey* key = ActFindPoolKey(params[k]);
        // An unknown key is passed over together with its value, without a report or an error; the
        // pairs after it still count.
        if (!key) continue;
        const std::string& value = params[k + 1];
        if (key->Text) {
            // Text is stored exactly as written in the script, while the key before it is trimmed.
            record.*key->Text = value;
        } else if (key->Int) {
            record.*key->Int = ActInt(value);
        } else {
            const int32_t amount = ActInt(value);
            // Assigned, not added: "Money;100;Money;50" leaves a cost of 50.
            record.Cost[key->Asset] = amount;
            // The stored entry has no field for this cost: said, so that the
            // report's cost text is not taken for what the faction keeps.
            if (key->Unkept && amount != 0)
                AddReportLine({"[WARNING] SetActorPool, this cost is not kept in the actor pool:", params[k], amount});
        }
    }
    // One write after all pairs have been read, so the order of the pairs matters only when two of
    // them set the same field.
    SelectedFaction->SetActorPoolRec(uid, record);
    // A count of 0 is how a script removes an entry, and the report says so. A MaxUse value that
    // is no integer is read as 0 and ends up here as well.
    if (record.MaxUse == 0)
        AddReportLine({"SetActorPool", SelectedFaction->GetName(), "Actor Type:", uid, "SubType:", record.SubType,
                       "has been deleted"});
    else
        AddReportLine({"SetActorPool", SelectedFaction->GetName(), "New Actor settings for Actor Type", uid, uid,
                       "SubType:", record.SubType, "are", "MaxUse:", record.MaxUse, "MaxChoices:", record.MaxChoices,
                       "ResetFreq:", record.ResetFreq, "ImageID", record.ImageID, "Cost:",
                       ULocalize::AssetRecToText(record.Cost, false)});
    return 0;
}

int32_t TScriptEngine::PayOption(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.empty() || params.size() > 3) {
        AddReportLine({"=> PayOption, syntax is: PayOption = <GameActorUID> [;<SubType>] [;ForceSpend]"});
        ++errors;
        // Too many parameters are reported but the payment still goes on with the first three
        // positions. Only the empty list has to leave, because params[0] is read below.
        if (params.empty()) return errors;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> PayOption: No faction selected"});
        return errors + 1;
    }
    TFaction& faction = *SelectedFaction;
    const int32_t uid = ActInt(params[0]);
    // The second position is taken as the subtype whatever it holds, so forcing a payment without
    // a subtype is written "5010;NULL;ForceSpend".
    const std::string subType = params.size() >= 2 ? params[1] : std::string("NULL");
    const bool forced = !FindOption("FORCESPEND", params).empty();
    if (!ActIsActor(uid)) {
        ActReportRange(*this, "=> PayOption: Erroneous value for the Actor UID, the correct range is", uid);
        // The range error is counted, yet the lookup below still runs with this UID.
        ++errors;
    }
    TActorPoolRec entry;
    faction.GetActorPoolRec(uid, subType, entry);
    // A missing entry and one without cost look the same here. Both pay nothing, and the warning
    // does not raise the error count.
    if (UGlobProc::IsAssetRecEmpty(entry.Cost)) {
        AddReportLine({"[WARNING] PayOption: Actor Pool not found or is a zero cost actor, so suspicious."});
        return errors;
    }
    // Stands when neither branch below pays. A refusal for lack of assets is told only by this
    // text and is not counted as an error.
    const char* words = "was NOT paid by faction";
    // The full price is tried first, so ForceSpend matters only when the faction cannot pay it.
    // Then the last argument of PayAssets turns true and the faction pays what it can, which the
    // report calls a partial payment.
    if (faction.CanChangeAssets(entry.Cost, 0)) {
        faction.PayAssets(entry.Cost, 0, false);
        words = "was paid by faction";
    } else if (forced) {
        faction.PayAssets(entry.Cost, 0, true);
        words = "was paid partially (ForceSpent ON) by faction";
    }
    TAssetRec stocks{};
    // The stocks are read after the payment, so the report shows what the faction has left.
    UEconomy::ListToAssets(faction.GetResources(), stocks);
    AddReportLine({"PayOption :", entry.Title, words, int32_t(faction.UID), faction.GetName(), "Faction assets are:",
                   ULocalize::AssetRecToText(stocks, false), "Option costs are:",
                   ULocalize::AssetRecToText(entry.Cost, false)});
    return errors;
}
