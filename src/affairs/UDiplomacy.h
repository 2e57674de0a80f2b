// Diplomatic objects: one use of a diplomatic option between two factions (a
// proposal, a request waiting for its answer, a treaty or war in effect, a
// crisis or a crisis plan), the lists that hold them and their one-line form.
//
// One-line form of an object ("#DO#" record): "#DO#", the sixteen integers of
// the creation record and its four texts ("NULL" for an empty text), each
// followed by "|", then "#DO#". A list is its objects' records joined
// without separator (empty for no object).
#pragma once

#include "core/UGlobClasses.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDiploObjectList;

// The creation record of an object: its sixteen integers and four texts, at
// the values InitDiploObjectStruc gives.
struct TDiploObjectStruc {
    int32_t SenderUID = -1, ReceiverUID = -1, StartTurn = -1, EndTurn = -1, DefUID = -1, State = -1,
            Reserved1 = -1;
    int32_t SendMargin = 0, ReplyMargin = 0, Warscore = 0, StakeKind = 0, StakeValue = 0, SubItem = 0,
            Reserved2 = 0, Reserved3 = 0, Reserved4 = 0;
    std::string Parties, Rounds, Params, Outcome;
};

namespace UDiplomacy {

// The first seven integers -1, the other nine 0, the texts empty.
void InitDiploObjectStruc(TDiploObjectStruc& struc);

} // namespace UDiplomacy

class TArea;
class TDiplomacyDef;
class TFaction;
class TGameSim;

// The record of one crisis round: the four moves (option UIDs, -1 for no
// third party move), both sides' results (4 no move, 3 moved, 1 failed or
// lost dominance, 0 took effect or won, 2 let the crisis go out of
// control), a value always 3, the crisis values after the round and both
// control values; then twelve texts and two integers, always empty and 0.
struct TCrisisRoundSave {
    int32_t InitiatorMove = -1, TargetMove = -1, ThirdPartyMove1 = -1, ThirdPartyMove2 = -1;
    int32_t InitiatorResult = 4, TargetResult = 4, Marker = 3;
    int32_t Pot = 0, Dominance = 0, JustCause = 0, Intensity = 0, InitiatorControl = 0, TargetControl = 0;
    std::array<std::string, 12> Texts;
    int32_t Spare1 = 0, Spare2 = 0;
};

class TDiploObject : public TObject {
public:
    // The states an object goes through.
    static constexpr int32_t StateUnset = -1, StateNew = 0, StateYes = 4, StateNo = 5, StateInEffect = 6,
                             StateSent = 7, StateCrisisPlan = 8, StateCrisisOver = 9;

    explicit TDiploObject(TDiploObjectList* owner);

    TDiploObjectList* Owner; // the list that holds it
    int32_t SenderUID = -1;
    int32_t ReceiverUID = -1;
    int32_t StartTurn = -1;
    int32_t EndTurn = -1;
    int32_t DefUID = -1; // the diplomatic option
    int32_t State = StateUnset;
    int32_t Reserved1 = 0;
    int32_t SendMargin = 0;
    int32_t ReplyMargin = 0;
    int32_t Warscore = 0; // counted for the sender
    int32_t StakeKind = 0;
    int32_t StakeValue = 0;
    int32_t SubItem = 0;
    int32_t Reserved2 = 0, Reserved3 = 0, Reserved4 = 0;
    std::string Parties;
    std::string Rounds;
    std::string Params;
    std::string Outcome;
    std::string Name = "Unknown";

    // Copies the twenty values in or out.
    void FromStruc(const TDiploObjectStruc& struc);
    void ToStruc(TDiploObjectStruc& struc) const;
    // The "#DO#" record.
    std::string Serialize() const;
    // Reads the text between the two tags of a record: exactly twenty "|"
    // fields, else logged as critical and nothing changed (false). The name
    // becomes the option's.
    bool UnSerialize(const std::string& text);

    // The factions of SenderUID and ReceiverUID, looked up (the faction list
    // logging a missing UID); nothing when none.
    TFaction* GetSender() const;
    TFaction* GetReceiver() const;
    // The option of DefUID (an out-of-range UID gives option 0 after its
    // log line); nothing while the options database is empty.
    TDiplomacyDef* GetDef() const;
    // The option when DefUID names one; nothing (and no log line) otherwise.
    TDiplomacyDef* FindDef() const;
    // The receiver for the sender, the sender for the receiver; nothing
    // (logged) for any other faction.
    TFaction* GetOtherSide(const TFaction* faction) const;
    // Warscore as the faction sees it: negated for the receiver.
    int32_t GetWarscore(const TFaction* faction) const;
    // The sender when Warscore is above 0, else the receiver; the loser is
    // the other one.
    TFaction* GetWinner() const;
    TFaction* GetLoser() const;
    // The faction's victory points and diplomats reach the option's costs.
    bool CanAfford(TFaction& faction) const;
    // The faction pays the option's costs, neither stock going below 0; true.
    bool PayCost(TFaction& faction) const;
    // A roll of 1..100 below the sender's ruler values weighted by the
    // option's success percentages.
    bool RollSuccess() const;
    // The effects of the object coming into effect in the game-wide list:
    // prestige, relationship, implied objects, peace terms charged against
    // the war score, removed objects and a declaration's war effects.
    void ApplyGameEffects(TDiploObjectList* list);

    // Peace terms in Params: blocks of a tag, the values joined by "&" and
    // the tag again; the "Ask" block read before the "Give" one, values
    // that are missing or no integer reading 0.
    // Params holds the tag, letter case ignored.
    bool HasParam(const std::string& tag) const;
    void SetReparations(bool ask, int32_t amount, int32_t turns);
    void GetReparations(int32_t& amount, int32_t& turns) const;
    void GetDemobilization(int32_t& first, int32_t& second) const;
    // The keys of the paired list are the regions.
    void SetClaims(bool ask, const TDoubleList& regions);
    void GetClaims(TIntList& out) const;
    void SetColonies(bool ask, const TList<TArea>& areas);
    void GetColonies(TIntList& out) const;
    void SetFreeNations(bool ask, const TList<TFaction>& nations);
    void GetFreeNations(TIntList& out) const;
    // The localised terms, each followed by the section sign.
    void GetProposalText(std::string& text) const;
    // The war score the war between the two would keep after the terms; 0
    // without a war.
    int32_t GetPeaceBalance() const;

    // ---- Crisis and crisis plan accessors (UDiploCrisis.cpp) ----
    // The "&" fields of Parties (a final "&" opens none, empty ones count).
    int32_t GetAgendaCount() const;
    // The option whose UID stands at the 1-based position of the agenda
    // (runs of "&" as one, a value that is no integer reading 0); nothing
    // past the entries, for a negative value or one beyond the options.
    TDiplomacyDef* GetAgendaDef(int32_t position) const;
    // Positions below 6 only: fills the agenda up to six entries with the
    // place-holder move, then with an option UID of 0 or more puts it at the
    // position. Without place-holder option logged (error), nothing changed.
    void AddCrisisAgenda(int32_t position, int32_t defUID);
    // The four crisis values in Params, joined by "&" (missing ones read 0).
    void SetCrisisParams(int32_t pot, int32_t intensity, int32_t dominance, int32_t justCause);
    void GetCrisisParams(int32_t& pot, int32_t& intensity, int32_t& dominance, int32_t& justCause) const;
    // Appends the round's "#CRS#" text to Rounds.
    void AddCrisisRound(const TCrisisRoundSave& round);
    // The n-th (1-based) round record; false (out untouched) when there is
    // none.
    bool GetCrisisRound(int32_t n, TCrisisRoundSave& out) const;
    static std::string CrisisRoundText(const TCrisisRoundSave& round);
    // The outcome's fields: last round, the out-of-control tag or "noOOC",
    // "DOW", "STAKE", and per share (1 initiator, 2 target, 3 and up third
    // parties) a tag and an amount (outs untouched past the fields).
    int32_t GetCrisisLastRound() const;
    void GetCrisisOOCTag(std::string& tag) const;
    bool IsCrisisWar() const;
    bool IsCrisisStakeWon() const;
    void GetCrisisShare(int32_t n, std::string& tag, int32_t& amount) const;
    // The faction of the tag at the 0-based position of Parties; nothing
    // outside 0..5, past the entries or for an unknown tag (no log line).
    TFaction* GetThirdParty(int32_t position) const;
    bool IsThirdParty(const TFaction* faction) const;

private:
    TFaction* FindFaction(int32_t uid) const;
};

// References to objects owned by lists.
using TDiploObjectRefs = TList<TDiploObject>;

class TDiploObjectList : public TObject {
public:
    // owner: the faction or the world root; lookup is set only for the
    // game-wide list.
    TDiploObjectList(TObject* owner, bool lookup);
    ~TDiploObjectList() override;

    TObject* Owner;

    // The world root of the owner (the running one when the owner is
    // neither a world root nor a faction of one).
    TGameSim* GetWorld() const;

    int32_t GetCount() const { return Items.Count(); }
    // Nothing outside 0..count-1; the item's name is refreshed from its
    // option.
    TDiploObject* Get(int32_t index) const;
    int32_t IndexOf(const TDiploObject* object) const { return Items.IndexOf(object); }
    // Appends the object and enters it in the lookup; its index.
    int32_t Add(std::unique_ptr<TDiploObject> object);
    // A new object of this list set from the record, added.
    TDiploObject* AddFromStruc(const TDiploObjectStruc& struc);
    // Frees the object at the index (nothing when out of range).
    void Delete(int32_t index);
    // Frees the object when the list holds it.
    void Remove(const TDiploObject* object);
    // With charge the faction first pays the object's option cost.
    void RemoveAndCharge(TFaction* faction, const TDiploObject* object, bool charge);
    void Clear();

    bool GetLookup() const { return FLookup; }
    // Switches the lookup on (built at once) or off (emptied).
    void SetLookup(bool flag);
    // Rebuilds the table by sender definition index and option.
    void BuildLookup();

    // The first item sent to the faction with the option; nothing when none.
    TDiploObject* FindByReceiverAndKind(const TFaction* receiver, int32_t defUID) const;
    // The (first) object of the option from the sender to the receiver.
    TDiploObject* FetchDiploObjectUniDir(const TFaction* sender, const TFaction* receiver,
                                         int32_t defUID) const;
    // The objects from the sender to the receiver, at most one per option
    // with the lookup; the out list's count.
    int32_t FetchDiploObjectsUniDir(const TFaction* sender, const TFaction* receiver, TDiploObjectRefs& out,
                                    bool clear) const;
    int32_t FetchDiploObjectsBiDir(const TFaction* first, const TFaction* second, TDiploObjectRefs& out,
                                   bool clear) const;
    // The same, keeping the objects whose option holds any of the attribute
    // items ("|" list).
    int32_t FetchDiploObjectsUniDirThisAttribs(const TFaction* sender, const TFaction* receiver,
                                               const std::string& attribs, TDiploObjectRefs& out,
                                               bool clear) const;
    int32_t FetchDiploObjectsBiDirThisAttribs(const TFaction* first, const TFaction* second,
                                              const std::string& attribs, TDiploObjectRefs& out,
                                              bool clear) const;
    // The objects between the faction and every other faction, in faction
    // list order (lookup lists only: else logged as critical, 0).
    int32_t FetchAllDiploObjects(const TFaction* faction, TDiploObjectRefs& out, bool clear) const;
    int32_t FetchAllDiploObjectsThisAttrib(const TFaction* faction, TDiploObjectRefs& out,
                                           const std::string& attrib, bool clear) const;

    // May the object stand: -1 (a side missing, or both the same outside a
    // crisis plan), 1 expired, 6 one-time or finished, 2 or 3 a double or
    // a reverse in this list, 4 a double among the sender's proposals, 3 a
    // reverse among the sender's requests, 5 a double among the receiver's
    // requests, 0 none of these.
    int32_t CheckConflict(const TDiploObject* object) const;
    // The codes -1, 2, 3, 4, 5 and 0 for a record.
    int32_t CheckStrucConflict(const TDiploObjectStruc& struc) const;
    // The code of a would-be object of the option starting this turn.
    int32_t CheckProposal(const TFaction* sender, const TFaction* receiver, int32_t defUID,
                          bool inEffect) const;
    // Moves a new or accepted object on; out receives the record to add to
    // the game-wide list or to the receiver's requests (DefUID -1: none).
    void ProcessDiploRequest(TDiploObject* object, TDiploObjectStruc& out);
    // Adds the amount to the war score of the war between the two, seen
    // from the faction.
    void ChangeWarscore(TFaction* faction, const TFaction* other, int32_t amount);

    std::string Serialize() const;
    // Clears, then adds one object per record, a record that does not read
    // leaving its object at its creation values. False after a caught
    // exception (logged as critical).
    bool UnSerialize(const std::string& text);

private:
    // The codes shared by objects and records from code 2 on; skip: the
    // object itself.
    int32_t CheckDoubles(int32_t senderUID, int32_t receiverUID, int32_t defUID, const TDiploObject* skip,
                         const TFaction* sender, const TFaction* receiver) const;
    // Drops from out, from position `from` on, the objects whose option
    // holds none of the attribute items.
    bool HasLookupFor(const char* operation, const TFaction* faction) const;
    static void KeepWithAttribs(TDiploObjectRefs& out, int32_t from, const std::string& attribs);
    // The cell of the sender definition index and option; nothing when the
    // table does not reach it.
    std::vector<int32_t>* LookupCell(int32_t defIndex, int32_t defUID) const;
    void EnterInLookup(int32_t index);

    TObjectList<TDiploObject> Items;
    bool FLookup;
    bool FBuilt = false;
    int32_t FOptionCount = 0;
    mutable std::vector<std::vector<int32_t>> FTable; // [defIndex * FOptionCount + defUID]
};

// The diplomacy engine: one per game, made and freed by the world root. The
// crises it starts and settles come with the diplomacy rules.
class TDiplomacy : public TObject {
public:
    explicit TDiplomacy(TGameSim* gameSim);
    ~TDiplomacy() override;
    TDiplomacy(const TDiplomacy&) = delete;
    TDiplomacy& operator=(const TDiplomacy&) = delete;

    TGameSim* GameSim;

    // With rulDiplomacyMode 2 or more, the game-wide list loses its doubles
    // (walked from the last), and the wars that a peace in effect joins.
    void CleanUpDiploObjects();
    // ---- Crises (UDiploCrisis.cpp) ----
    // Starts crises between major factions at random (or the forced one:
    // both factions given, the stake region or -1); true when one started.
    bool GenerateNewCrisis(TFaction* forcedInitiator, TFaction* forcedTarget, int32_t forcedStake);
    // Plays every crisis in effect that started in the previous turn.
    void ProcessCrisis();
    // The first crisis in effect (state 6) between the faction and another,
    // in faction list order; nothing when none.
    TDiploObject* GetCrisisInEffect(const TFaction* faction) const;
    // The first finished crisis (state 9) of the faction started two turns
    // before the turn; nothing when none.
    TDiploObject* GetFinishedCrisis(const TFaction* faction, int32_t turn) const;
    // One line of the host log while Verbosity_Diplo is on.
    static void Log(const TLogValues& values, int32_t severity, bool flush);

    // The leaving faction's control in the owner's regions passes to the
    // owner, its structures there change hands, its land and naval stacks
    // go to its nearest own regions; the stacks left are destroyed.
    void ExpelFromRegions(TFaction* leaving, TFaction* owner);
};
