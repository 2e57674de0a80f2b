// Player messages: what the rules tell a nation during a turn.
//
// Every report a rule makes for a faction (a structure finished, a battle
// won, a stack out of supply) and every text that scripts, diplomacy or the
// end of the game address to it is one TGameEvent in that faction's
// TGameEvents list. The list is filled by the factory operations below while
// a turn is resolved, written inside the faction block as one "{Event}" block
// per message and read back by the player's program.
#pragma once

#include "core/UGlobClasses.h"
#include "core/ULineView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFaction;
class TLoss;

// The values a factory gathers before the message is made.
struct TGameEventStruc {
    int32_t UID = -1;
    int32_t Category = 0; // 0 a rule report; 1 a message with its own title or key
    int32_t SubType = -1; // the kind of message, 0..229
    int32_t RegionUID = -1;
    int32_t AuxValue = -1;
    int32_t FactionUID = -1;      // the addressee
    int32_t OtherFactionUID = -1; // opponent, partner or crisis party
    int32_t BattleDate = 0;
    int32_t Value1 = 0, Value2 = 0, Value3 = 0, Value4 = 0;
    int32_t DisplayKind = 1; // 1 plain; 2 map icon until viewed, own window
    int32_t SoundIndex = -1; // played when the player opens the message
    std::string Title, Body, Name, Name2, Name3;
    std::array<std::string, 3> Spare; // never filled
    std::string Sub1, Sub2, Sub3, Sub4;
};

namespace UGameEvent {

// Lines of one "{Event}" block, its tags included.
constexpr int32_t BlockLines = 35;
inline const std::string EventStart = "{Event}";
inline const std::string EventEnd = "{/Event}";
// The marker that ends each entry of a reinforcement list.
inline const std::string EntryEnd = "\xA4";
// The message-bar categories of the sub-types 0..229.
constexpr int32_t SubTypeCount = 230;

// Resets the record to its defaults.
void InitGameEventStruc(TGameEventStruc& record);

} // namespace UGameEvent

class TGameEvent : public TObject {
public:
    // Every integer 0 and every text empty: the state of a message about to
    // read its block.
    TGameEvent() = default;
    // The record's integers and texts in their places; the spare integer 0,
    // Detail and the unnamed texts empty.
    static std::unique_ptr<TGameEvent> Create(const TGameEventStruc& record);
    // A message read from the lines of one block; it exists whatever the
    // reader answered (what it could not read stays 0 and empty).
    static std::unique_ptr<TGameEvent> CreateFromBlock(TLineView lines);

    // Clears the list and writes the 35 lines of the block into it: 1, or 0
    // (logged as critical) without a list. A line break inside a text is
    // written as one blank, so that each text keeps exactly one line.
    int32_t Serialize(std::vector<std::string>* lines) const;
    // Reads one block: its lines and tags are checked first (a wrong line
    // count is critical, a missing list too; too few lines and wrong tags
    // are warnings), each failure logged and answered false, the message
    // left as it was. Integer lines that are not a plain decimal number read
    // 0; texts are trimmed.
    bool UnSerialize(TLineView lines);

    // The map position of the centre of the message's region; -1 without a
    // region or for a UID that names no region.
    int32_t GetRegionXC() const;
    int32_t GetRegionYC() const;
    // The message-bar category (0..7) of the sub-type; 0 for a sub-type
    // outside the table.
    int32_t GetCategoryIndex() const;

    // The integers in the order of the block.
    int32_t UID = 0;
    int32_t Category = 0;
    int32_t SubType = 0;
    int32_t RegionUID = 0;
    int32_t AuxValue = 0;
    int32_t FactionUID = 0;
    int32_t OtherFactionUID = 0;
    int32_t BattleDate = 0;
    int32_t Value4 = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t DisplayKind = 0;
    int32_t SoundIndex = 0;
    int32_t Value3 = 0;
    int32_t SpareValue = 0; // always 0
    // The texts in the order of the block.
    std::string Title, Body, Name, Name2, Name3;
    std::array<std::string, 3> SpareTexts; // never filled, kept in the block
    std::string Sub1, Sub2, Sub3, Sub4;
    std::string Detail;                       // battle summary, air battle report, or a copy of the title
    std::array<std::string, 5> TrailingTexts; // never filled, kept in the block

    // Not saved: opened from its map icon; the one-line text and font that
    // the message list computes once.
    bool Viewed = false;
    std::string ListText;
    int32_t ListFont = -1;

private:
    void Log(const TLogValues& message, int32_t severity) const;
};

// The messages of one faction, in the order they were posted.
class TGameEvents : public TObjectList<TGameEvent> {
public:
    explicit TGameEvents(int32_t factionUID) : FactionUID(factionUID) {}

    // The faction every factory addresses its messages to.
    int32_t FactionUID;

    // The message at index; outside the list logged as critical and the
    // first message answered (nothing on an empty list).
    TGameEvent* Get(int32_t index) const;
    // Takes the newest message out and inserts it at min(position, others - 1);
    // a negative index puts it back at the end.
    void MoveLastTo(int32_t position);

    // ---- Rule reports (category 0) ------------------------------------------------------
    void MakeStrucStartedEvent(int32_t regionUID, const std::string& name);
    void MakeStrucFinishedEvent(int32_t regionUID, const std::string& name, int32_t value1);
    void MakeUnitCapturedEvent(const std::string& name, int32_t otherFactionUID, int32_t regionUID);
    void MakeFleetCapturedEvent(int32_t otherFactionUID, int32_t regionUID);
    void MakeGroupArrivedEvent(const std::string& name, int32_t regionUID, int32_t value1);
    void MakeContReducedEvent(int32_t regionUID, int32_t value2, int32_t value1);
    void MakeContIncreasedEvent(int32_t regionUID, int32_t value2, int32_t value1);
    void MakeStrucGainedEvent(int32_t regionUID, int32_t otherFactionUID, int32_t value1,
                              const std::string& name);
    void MakeStrucExchangedEvent(int32_t regionUID, int32_t otherFactionUID, int32_t value1,
                                 const std::string& name);
    void MakeStrucNoNeedEvent(int32_t regionUID, int32_t otherFactionUID, int32_t value1,
                              const std::string& name);
    void MakeStrucLostEvent(int32_t regionUID, int32_t otherFactionUID, int32_t value1,
                            const std::string& name);
    void MakeJoiningFightEvent(int32_t regionUID, int32_t ignored, const std::string& name,
                               int32_t otherFactionUID, int32_t value1);
    void MakeStartingFightEvent(int32_t regionUID, int32_t ignored, const std::string& name,
                                int32_t otherFactionUID, int32_t value1, int32_t value2);
    void MakeOwnRetreatDoneEvent(int32_t regionUID, int32_t value3, int32_t value1, int32_t value2);
    void MakeOwnRetreatFailEvent(int32_t regionUID, int32_t value1, int32_t value2);
    void MakeOppRetreatDoneEvent(int32_t otherFactionUID, int32_t regionUID, int32_t value3, int32_t value1,
                                 int32_t value2);
    void MakeOppRetreatFailEvent(int32_t otherFactionUID, int32_t regionUID, int32_t value1, int32_t value2);
    void MakePartialSupplyEvent(const std::string& name, int32_t regionUID);
    void MakeOutOfSupplyEvent(const std::string& name, int32_t regionUID);
    void MakeDeadNoSupplyEvent(const std::string& name, int32_t regionUID);
    void MakeRplReceivedEvent(const std::string& name, const std::string& name2, int32_t regionUID);
    void MakeGroupsMergedEvent(const std::string& name, const std::string& name2, int32_t regionUID,
                               int32_t value1);
    void MakeOrderDelayedEvent(const std::string& name, int32_t regionUID, int32_t value1);
    // subType 40 to 49.
    void MakeSiegeEvent(int32_t subType, const std::string& name, const std::string& name2, int32_t regionUID,
                        int32_t value2, int32_t value4, int32_t value3);
    // 50 to 54 on a six-sided die of 1 to 5, 55 on a 6.
    void MakeLeaderLostEvent(const std::string& name, int32_t regionUID);
    void MakeOffClearedEvent(const std::string& name, const std::string& name2, int32_t regionUID);
    void MakeGroupUnFixedEvent(const std::string& name, int32_t regionUID);
    void MakeGroupBlockByFrontEvent(const std::string& name, int32_t regionUID);
    void MakeUnitDismissedEvent(const std::string& name, int32_t regionUID);
    void MakeFleetDestroyedEvent(const std::string& name, int32_t regionUID);
    void MakeFleetDisplacedEvent(const std::string& name, int32_t regionUID);
    void MakeArmyDisplacedEvent(const std::string& name, int32_t regionUID);
    void MakeUnitDrownEvent(const std::string& name, int32_t regionUID);
    void MakeLeaderRecoverEvent(const std::string& name, int32_t regionUID);
    void MakeOwnRetBeforeDoneEvent(int32_t regionUID, int32_t value1);
    void MakeOppRetBeforeDoneEvent(int32_t otherFactionUID, int32_t regionUID, int32_t value1);
    void MakeSpecForcedEvent(const std::string& name, int32_t regionUID, bool success, bool damaged);
    void MakeSpecAmbushEvent(const std::string& name, int32_t regionUID, bool success);
    void MakeWeatherDamagesEvent(const std::string& name, int32_t regionUID, int32_t value2);
    void MakeGenericDestroyEvent(int32_t regionUID, const std::string& name2, int32_t value1,
                                 const std::string& name);
    void MakeBombardingEvent(const std::string& name, const std::string& name2, int32_t value2,
                             int32_t value3, int32_t regionUID);
    void MakeBombardedEvent(const std::string& name, const std::string& name2, int32_t value2, int32_t value3,
                            int32_t regionUID);
    void MakeUnitUpgradedEvent(const std::string& name, int32_t regionUID);
    void MakeLeaderPromotedEvent(const std::string& name, const std::string& name2, int32_t regionUID);
    void MakeOwnRoutingEvent(int32_t regionUID, int32_t value2, int32_t value1);
    void MakeOppRoutingEvent(int32_t regionUID, int32_t value2, int32_t value1);
    void MakeEvadeOwnEvent(const std::string& name, int32_t regionUID, int32_t value2, bool naval);
    void MakeEvadeOppEvent(const std::string& name, int32_t regionUID, int32_t value2, bool naval);
    void MakePOLCostDismissedArmyEvent(const std::string& name, int32_t value2, int32_t value3,
                                       int32_t regionUID);
    void MakePOLCostLowerSeniorityEvent(const std::string& name, const std::string& name2, int32_t value2,
                                        int32_t value3, int32_t regionUID, bool newCommand);
    void MakePOLCostLowerSenNewRankEvent(const std::string& name, const std::string& name2,
                                         const std::string& name3, int32_t value2, int32_t value3,
                                         int32_t regionUID);
    void MakeLeaderSeniorityEvent(const std::string& name, int32_t value2, int32_t regionUID, bool gained);
    void MakeLeaderSeniorityGainPromEvent(const std::string& name, int32_t regionUID);
    void MakeMoraleObjEvent(const std::string& name, const std::string& name2, int32_t regionUID, bool gain,
                            int32_t level);
    void MakeSupplyCapturedEvent(const std::string& name, int32_t value2, int32_t value3, int32_t regionUID);
    void MakeSupplyBurnedEvent(const std::string& name, int32_t value2, int32_t value3, int32_t regionUID);
    void MakeCaptureEquipmentsEvent(int32_t value2, int32_t regionUID);
    void MakeCapturePrisonersEvent(int32_t value2, int32_t regionUID, bool afterSurrender);
    void MakeOwnRevoltersEvent(const std::string& name, const std::string& name2, int32_t regionUID);
    void MakeOppRevoltersEvent(const std::string& name, const std::string& name2, int32_t regionUID);
    // The economic impact of a raid: supply in Value2, ammunition in Value3,
    // war supplies in Value4; the sub-type tells which of them are above 0.
    void MakeEcoImpEvent(const std::string& name, int32_t supply, int32_t ammunition, int32_t warSupplies,
                         int32_t auxValue, int32_t regionUID);
    void MakeUnitTrainedEvent(const std::string& name, int32_t regionUID);
    void MakeUnitBuiltEvent(const std::string& name, int32_t regionUID);
    void MakeDefenceRunningEvent(const std::string& name, const std::string& name2, int32_t regionUID);
    void MakeSeaExchangeEvent(const std::string& name, const std::string& name2, int32_t value2,
                              int32_t value3, int32_t regionUID);
    void MakeOMWRunnersIncomeEvent(int32_t value2, int32_t value3, int32_t regionUID);
    void MakeOMWMerchantIncRaidersEvent(int32_t value2, int32_t value3, int32_t value4, int32_t regionUID);
    void MakeOMWMerIncRaidersFeedbackEvent(int32_t value2, int32_t value3, int32_t regionUID);
    void MakeCombiUnfinishedEvent(const std::string& name, int32_t regionUID);
    void MakeEngagementPtsLossEvent(int32_t value2);
    void MakeEngagementPtsGainEvent(int32_t value2);
    void MakeEPtsGainCorsairsEvent(int32_t value2, int32_t regionUID, int32_t value3);
    void MakeEPtsLossCorsairsEvent(int32_t value2, int32_t regionUID, int32_t value3);
    void MakeEPtsGainRunnerEvent(int32_t regionUID, int32_t value2);
    void MakeEPtsGainMerchantEvent(int32_t regionUID, int32_t value2);
    void MakeShipsScuttledEvent(const std::string& name, int32_t regionUID);
    void MakeGunsSpikedEvent(const std::string& name, int32_t regionUID);
    void MakeUnitDisbandedEvent(const std::string& name, int32_t regionUID);
    void MakeGeneralDismissedEvent(const std::string& name, int32_t regionUID);
    void MakeSurrenderEvent(const std::string& name, int32_t regionUID);
    void MakeAcceptSurrenderEvent(const std::string& name, int32_t regionUID);
    // Victory points gained in Value2, national morale gained in Value3.
    void MakeAcceptSurrenderAssetsEvent(int32_t regionUID, int32_t value2, int32_t value3);
    void MakeTechKnownEvent(const std::string& body);
    void MakeTechMasteredEvent(const std::string& body);
    void MakeLinkInterdictedEvent(const std::string& name, int32_t regionUID);
    void MakeNoCPForProdSiteEvent(const std::string& name, int32_t regionUID);
    // Value2: the missing merchandise.
    void MakeNoUpkeepProdSiteEvent(const std::string& name, int32_t regionUID, int32_t value2);
    void MakeIsolatedProdSiteEvent(const std::string& name, int32_t regionUID);
    // subType 147 to 163.
    void MakeLossEvent(int32_t subType, int32_t regionUID, const std::string& name, const std::string& name2,
                       int32_t value1);
    // Value3: the merchandise.
    void MakeResourcesSoldEvent(int32_t otherFactionUID, int32_t value3, int32_t value2, int32_t value4);
    void MakeResourcesBoughtEvent(int32_t otherFactionUID, int32_t value3, int32_t value2, int32_t value4);
    void MakeAbortPosEvent(const std::string& name, int32_t regionUID, bool land, bool byCohesion);
    void MakeCityChangeEvent(int32_t regionUID, const std::string& name, int32_t value2, bool growth,
                             bool shrink, bool ignored);
    void MakeOnStrikeProdSiteEvent(const std::string& name, int32_t regionUID);
    void MakeStockpilePlunderedEvent(int32_t regionUID, int32_t value2);
    void MakeSocialUprisingEvent(int32_t regionUID, int32_t value2);
    void MakeNationalMarketResultEvent(int32_t value3, int32_t ignored, int32_t value2,
                                       const std::string& sub4);
    void MakeColonialMarketResultEvent(int32_t value3, int32_t value4, int32_t value2);
    // Crisis messages open their own window. Value2: a third faction's UID;
    // Value3: the planning option number.
    void MakeCrisisInitiatorPlanningRegionEvent(int32_t otherFactionUID, int32_t regionUID);
    void MakeCrisisTargetPlanningRegionEvent(int32_t otherFactionUID, int32_t regionUID);
    void MakeCrisisThirdPartyPlanningRegionEvent(int32_t otherFactionUID, int32_t value2, int32_t regionUID);
    void MakeCrisisInitiatorPlanningPPEvent(int32_t otherFactionUID, int32_t value3);
    void MakeCrisisTargetPlanningPPEvent(int32_t otherFactionUID, int32_t value3);
    void MakeCrisisThirdPartyPlanningPPEvent(int32_t otherFactionUID, int32_t value2, int32_t value3);
    void MakeCrisisReportNewEvent(int32_t otherFactionUID, int32_t value2);

    // ---- Battles (their own window, Detail the report) -------------------------------------
    // moraleChange: the national morale change of the battle, or
    // ZUProcUtils::NoValue when the national morale rule is off. A change
    // above 1 brings the victory (defeat) sound.
    void MakeBattleWonEvent(int32_t regionUID, int32_t otherFactionUID, int32_t battleDate, int32_t value1,
                            const std::string& summary, int32_t moraleChange);
    void MakeBattleLostEvent(int32_t regionUID, int32_t otherFactionUID, int32_t battleDate, int32_t value1,
                             const std::string& summary, int32_t moraleChange);
    void MakeBattleDrawEvent(int32_t regionUID, int32_t otherFactionUID, int32_t battleDate, int32_t value1,
                             const std::string& summary);
    // Mission kind 0: 200, 1: 202, other: 218; one more with the counter flag.
    void MakeAirBattleEvent(int32_t regionUID, int32_t otherFactionUID, int32_t value1,
                            const std::string& report, int32_t missionKind, bool counter, int32_t value2,
                            int32_t value3);

    // ---- Messages with their own title or key (category 1) ------------------------------------
    TGameEvent* MakeGenMsgEvent(const std::string& title, const std::string& body, const std::string& name,
                                int32_t displayKind, int32_t regionUID, int32_t soundIndex, bool atTop,
                                const std::string& sub1, const std::string& sub2, const std::string& sub3,
                                const std::string& sub4);
    // Kind 1 to 7 gives sub-type 192 to 198, any other 191.
    TGameEvent* MakeTextEvent(const std::string& key, int32_t regionUID, int32_t kind,
                              const std::string& sub1, const std::string& sub2, const std::string& sub3,
                              const std::string& sub4);
    // The text message into the list of every faction of the game, in list
    // order; this list plays no other part.
    void BroadcastTextEvent(const std::string& key, int32_t regionUID, int32_t kind, const std::string& sub1,
                            const std::string& sub2, const std::string& sub3, const std::string& sub4);
    // The same for every faction but the two given (nothing: none left
    // out); with atTop each new message goes to the top of its list.
    void BroadcastTextEventToOthers(const std::string& key, int32_t regionUID, int32_t kind,
                                    const TFaction* first, const TFaction* second, const std::string& sub1,
                                    const std::string& sub2, const std::string& sub3, const std::string& sub4,
                                    bool atTop);
    // Name: the script event the choice window runs. Always first of the list.
    TGameEvent* MakeMultiChoiceEvent(const std::string& title, const std::string& name);
    // Name: the picture of the pop-up.
    TGameEvent* MakePopUpTextEvent(const std::string& title, const std::string& name3,
                                   const std::string& ignored, const std::string& body,
                                   const std::string& name, int32_t soundIndex, bool atTop);
    TGameEvent* MakePopUpAdvTextEvent(const std::string& title, const std::string& name3,
                                      const std::string& ignored, const std::string& body,
                                      const std::string& name, int32_t soundIndex, bool atTop);
    // "title|display kind|body|picture|sound": posted at the top of the list
    // as a general message, then given sub-type 65 (66); any other text
    // posts nothing.
    void MakeVictoryEvent(const std::string& text);
    void MakeDefeatEvent(const std::string& text);
    // One entry per new unit ("unit type UID&unit name") with its region.
    void MakeRenforcementEvent(const TIntList& regionUIDs, const TStringList& entries);

    // ---- Losses ------------------------------------------------------------------------------
    // The loss messages of one record of the faction's loss log.
    void MakeLossEvents(const TLoss& loss);

private:
    // A record with its defaults, addressed to this list's faction.
    TGameEventStruc NewRecord(int32_t category, int32_t subType) const;
    // Makes the message and appends it (or inserts it first).
    TGameEvent* Post(const TGameEventStruc& record, bool atTop = false);
    // The report shapes most factories share.
    TGameEvent* PostNameRegion(int32_t subType, const std::string& name, int32_t regionUID);
    TGameEvent* PostNamesRegion(int32_t subType, const std::string& name, const std::string& name2,
                                int32_t regionUID);
    TGameEvent* PostRegionValues(int32_t subType, int32_t regionUID, int32_t otherFactionUID, int32_t value1,
                                 int32_t value2, int32_t value3);
    TGameEvent* PostNameValuesRegion(int32_t subType, const std::string& name, const std::string& name2,
                                     int32_t value2, int32_t value3, int32_t regionUID);
    TGameEvent* PostBattle(int32_t subType, int32_t regionUID, int32_t otherFactionUID, int32_t battleDate,
                           int32_t value1, const std::string& summary, int32_t moraleChange,
                           const char* sound);
    void PostCrisis(int32_t subType, int32_t otherFactionUID, int32_t value2, int32_t value3,
                    int32_t regionUID);
    TGameEvent* PostPopUp(int32_t subType, const std::string& title, const std::string& name3,
                          const std::string& body, const std::string& name, int32_t soundIndex, bool atTop);
    void PostEndOfGame(const std::string& text, int32_t subType);
    void PostResources(int32_t subType, int32_t otherFactionUID, int32_t value3, int32_t value2,
                       int32_t value4);
};
