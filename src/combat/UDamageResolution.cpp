// One action of a battle round between a striker and a receiver: the frame
// of the action (its opening and closing lines, the failure guard) and its
// set-up: the two sides, ammunition and cohesion spent, battle bonuses, the
// wind gauge and the terrain effect values of the pair with fort, breach,
// entrenchment, river crossing and beach landing. The values and the dice
// follow in UFireValues.cpp and UToHit.cpp.
#include "combat/UBattleEngine.h"

#include "affairs/UBattleLog.h"
#include "affairs/UBattleSummary.h"
#include "combat/UActionValues.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace UDamageResolution {

// The same value stands in UFireValues.cpp; both files compare it with TGroup::Posture, so the two
// must stay equal.
constexpr int32_t OffensivePosture = 0;
constexpr int32_t RetreatedState = 3;
constexpr int32_t NavalKind = 2;
constexpr int32_t WindGaugeBonus = 115;
// A percentage: in a breached structure a fire value of 55 rises to 80, while 100 stays 100.
constexpr int32_t BreachFireFloor = 80;
// Bound in both directions for protection and troop quality in a breached structure: 4 becomes 1,
// -3 becomes -1, 0 stays 0.
constexpr int32_t BreachClamp = 1;
constexpr int32_t BreachKey = 14, CrossingKey = 15, LandingKey = 16;

// The terrain of the UID; nothing outside the database.
const TTerrainDef* TerrainOf(int32_t uid) {
    // A UID doubles as an index here, so both ends of the range are tested before ItemAt. The
    // caller treats a null result as an error of the action.
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    if (!terrains || uid < 0 || uid >= terrains->Count()) return nullptr;
    return terrains->ItemAt(uid);
}

int32_t SubTypeOf(const TSubUnit* element) {
    // An element without a model counts as subtype 0, and the terrain chart and the log names are
    // then asked with that 0.
    const TModel* model = element->GetModel();
    return model ? model->ModelSubType : 0;
}

} // namespace UDamageResolution

std::string UActionValues::RegionName(int32_t regionUID) {
    // Each link of the chain may be missing; the first null one makes every later link null, and
    // the result is an empty string rather than a failure.
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    const TRegionCmn* common = commons ? commons->Get(regionUID) : nullptr;
    const TRegionDef* def = common ? common->GetDef() : nullptr;
    return def ? def->Name : std::string();
}

// Writes one figure of the round to the battle log of both factions; the last argument tells each
// log whether the unit is its own. It reads StrikerFaction, ReceiverFaction and Round, so SetPair
// and the assignment of Round must come first. A null unit, a missing faction or a faction without
// a battle summary is passed over.
void TActionValues::Counter(TUnit* unit, int32_t index, double value) const {
    if (!UBattleLog::BattleLogEnabled || !unit) return;
    for (TFaction* faction : {StrikerFaction, ReceiverFaction})
        if (faction && faction->BattleSummary)
            faction->BattleSummary->BattleLog.UpdateUnitCbtFlag(unit, Round, value, index,
                                                                unit->FactionUID == faction->UID);
}

// Takes the same way to both logs as Counter, with the same conditions, but the figure goes in by
// kind through UpdateUnitValue.
void TActionValues::Total(TUnit* unit, int32_t kind, int32_t value) const {
    if (!UBattleLog::BattleLogEnabled || !unit) return;
    for (TFaction* faction : {StrikerFaction, ReceiverFaction})
        if (faction && faction->BattleSummary)
            faction->BattleSummary->BattleLog.UpdateUnitValue(unit, Round, value, kind,
                                                              unit->FactionUID == faction->UID);
}

void TActionValues::Flavour(int32_t key, TFaction* faction, const std::string& name) const {
    TGameSim* game = Engine.GameSim;
    // A key already among the game's BattleFlavours is left as it is, so a later action with the
    // same key does not replace its faction and name.
    if (!game || game->BattleFlavours.HasKey(key)) return;
    Engine.AddFlavour(key, Round, faction, name);
}

// Dereferences both elements at once, so the caller must have ruled out null. The units, stacks
// and factions found may still be null: MakeDamage stops on a missing stack, and the value chains
// test units for null.
void TActionValues::SetPair(TSubUnit* striker, TSubUnit* receiver) {
    Striker = striker;
    Receiver = receiver;
    StrikerUnit = striker->GetUnit();
    ReceiverUnit = receiver->GetUnit();
    StrikerStack = striker->GetGroup();
    ReceiverStack = receiver->GetGroup();
    StrikerFaction = striker->GetFaction();
    ReceiverFaction = receiver->GetFaction();
}

void TActionValues::Trace(const char* text, double value) const {
    // The number is formatted inside the lambda and behind Debug, so a step of a chain costs next
    // to nothing when debugging is off.
    if (Debug) Engine.Log([&] { return TLogValues{text, UActionValues::TwoDecimals(value)}; });
}

// Runs one action from set-up to strikes and returns false for a null element, a river that cannot
// be found or a failed guarded call. The set-up fills a TActionValues, the chains turn it into
// fire, assault, protection and troop quality values, and the strikes use those. Ammunition and
// cohesion are spent on the way and are not given back if a later step ends the action early.
bool TBattleEngine::MakeDamage(TSubUnit* striker, TSubUnit* receiver, int32_t garrisonSize, TStructure* structure,
                               int32_t weather, const TTerrainDef* battleground, int32_t round, int32_t rangeStep) {
    using namespace UDamageResolution;
    // Must precede the first log lines, which read UID and name of both elements.
    if (!striker || !receiver) return false;
    Log([&] { return TLogValues{" "}; });
    Log([&] {
        // The counter is raised just after this line, hence the + 1: the first action is logged as
        // #1 when ActionCount starts at 0.
        return TLogValues{
            "*** Start of action #", ActionCount + 1,     striker->UID, striker->GetName(), "vs",
            receiver->UID,           receiver->GetName(), "***"};
    });
    ++ActionCount;
    bool result = true;
    // A new object for each call, so no value of an earlier action carries over. It lives outside
    // the lambda, which fills it by reference.
    TActionValues v(*this);
    // The body is a lambda so that GuardedCall can run it under its guard. A return inside it
    // leaves the action alone: the closing log lines and the return value below still follow,
    // which is why a failure is reported through result.
    const auto action = [&] {
        v.SetPair(striker, receiver);
        v.Structure = structure;
        v.Battleground = battleground;
        v.GarrisonSize = garrisonSize;
        v.Weather = weather;
        v.Round = round;
        v.RangeStep = rangeStep;
        v.Debug = DebugMode;
        TGroup* s = v.StrikerStack;
        TGroup* r = v.ReceiverStack;
        // Both stacks are dereferenced from here to the end of the chains, so a missing one ends
        // the action before anything is spent.
        if (!s || !r) throw std::runtime_error("Striker or receiver outside a stack");
        // Asked after the fields above are set and kept for the whole set-up: it decides about
        // ammunition, the cohesion price and which pair of chains runs.
        const bool assault = v.Assault();
        if (DebugMode) {
            Log([&] {
                return TLogValues{s->Posture == OffensivePosture ? "Attacker belong to a attacking group"
                                                                 : "Attacker belong to a  defending group",
                                  "SubType:", ULocalize::GetUnitTypeName(SubTypeOf(striker))};
            });
            Log([&] {
                return TLogValues{r->Posture == OffensivePosture ? "Defender belong to a attacking group"
                                                                 : "Defender belong to a  defending group",
                                  "SubType:", ULocalize::GetUnitTypeName(SubTypeOf(receiver))};
            });
        }
        // Consistency of the retreat states: logged, the action goes on.
        const auto inconsistent = [&](TGroup* group, const char* text) {
            const TLogValues values{"TBattleEngine.MakeDamage", "Erroneous logic: The group", group->UID,
                                    group->GetName(), text};
            UProfiler::WriteLog(values, 3);
            Log(values, 3);
        };
        // For the striker the retreated state is inconsistent together with an offensive posture;
        // for the receiver it is inconsistent in any posture.
        if (s->GetRetreatState() == RetreatedState && s->Posture == OffensivePosture)
            inconsistent(s, "is in offensive posture but is not staying in battle");
        if (r->GetRetreatState() == RetreatedState)
            inconsistent(r, "is being fired upon /assaulted but is flagged has having retreated from battle");

        // The sides.
        const TFaction* owner = structure ? structure->Faction : nullptr;
        // The two sides are judged differently: the striker's faction must own the structure
        // itself, while the receiver also holds it as an ally of the owner. A structure without an
        // owner belongs to neither side here.
        v.StrikerOwnsStructure = structure && owner && owner == v.StrikerFaction;
        v.ReceiverHoldsStructure = structure && owner && v.ReceiverFaction &&
                                   (owner == v.ReceiverFaction || v.ReceiverFaction->IsAllyOf(owner));
        // Inside a structure, posture alone does not decide. A stack in defensive posture that
        // strikes at a structure its faction does not own still counts as attacking and takes the
        // offensive fire and terrain values. Outside a structure these flags equal the offensive
        // posture.
        v.StrikerAttacks = s->Posture == OffensivePosture || (structure && !v.StrikerOwnsStructure);
        v.ReceiverAttacks = r->Posture == OffensivePosture || (structure && !v.ReceiverHoldsStructure);

        // Ammunition: a land element pays once a battle day, a ship every shot.
        if (!assault) {
            // Clearing the mark makes a ship pay for this shot too. A land element keeps the mark
            // from an earlier shot and pays nothing while it stands.
            if (striker->GetKind() == NavalKind) striker->AmmoSpent = false;
            const int32_t usage = striker->GetAmmoUsage();
            // With 3 ammunition and a usage of 2, a ship's first shot leaves 1. At the next shot 1
            // is less than 2, nothing is taken and AmmoSpent stays false, which StrikerFiring
            // reads as a shortage and halves the fire.
            if (!striker->AmmoSpent && striker->Ammo >= usage) {
                striker->Ammo -= usage;
                striker->AmmoSpent = true;
            }
        }
        if (USettings::rulCohesion) {
            // The settings are in hundredths of a cohesion point: 150 stands for 1.5, which
            // RandomRound turns into whole points. The price is paid before the value chains run,
            // so the striker already fights this action with the lowered cohesion.
            const int32_t spent = UGlobProc::RandomRound(
                (assault ? USettings::cbtCohSpentATKAssault : USettings::cbtCohSpentFire) / 100.0);
            striker->SetCohesion(striker->GetCohesion() - spent);
        }
        // Logged after the payment, so the striker's figure is what is left to it.
        v.Counter(v.StrikerUnit, 4, striker->GetCohesion());
        v.Counter(v.ReceiverUnit, 4, receiver->GetCohesion());

        // Battle bonuses (each stack's result record is overwritten by the
        // next call: kept here).
        const int32_t groundUID = battleground ? battleground->UID : -1;
        // The element of the stack asked comes first and its opponent second, so the arguments
        // swap between the two calls.
        v.StrikerBonus = s->GetBattleBonuses(groundUID, striker, receiver);
        v.ReceiverBonus = r->GetBattleBonuses(groundUID, receiver, striker);
        if (DebugMode)
            for (const auto& [bonus, label] : {std::pair{&v.StrikerBonus, "Leader Battle Bonus (attacker):"},
                                               std::pair{&v.ReceiverBonus, "Leader Battle Bonus (receiver):"}})
                if (bonus->IsModified())
                    Log([&, bonus = bonus, label = label] {
                        return TLogValues{
                            label,          "OffFire(%):",      bonus->OffFire,  "DefFire(%):",
                            bonus->DefFire, "Assault(%):",      bonus->Assault,  "TQ Bonus(pts):",
                            bonus->TQBonus, "Prot Bonus(pts):", bonus->ProtBonus};
                    });

        // Wind gauge.
        const TModel* strikerModel = striker->GetModel();
        // The striker needs a model with HasWindGauge and a stack with the strictly higher gauge;
        // equal gauges give nothing. StrikerFiring applies the percentage: a fire of 20 becomes
        // 23.
        if (striker->GetKind() == NavalKind && strikerModel && strikerModel->HasWindGauge &&
            r->WindGauge < s->WindGauge) {
            v.WindGaugePerc = WindGaugeBonus;
            if (DebugMode)
                Log([&] {
                    return TLogValues{"Ship", striker->GetName(), "has the wind gauge over",
                                      receiver->GetName()};
                });
        }

        // The terrain effect values of the pair.
        const int32_t level = structure && structure->IsFort() ? structure->Level : 1;
        const int32_t strikerSub = SubTypeOf(striker), receiverSub = SubTypeOf(receiver);
        if (battleground) {
            // Fire depends on the striker's subtype and protection on the receiver's, while troop
            // quality is read for both. Attack and defence columns are both loaded because the
            // chains choose between them later.
            v.TecAtkFire = battleground->GetATKFire(weather, strikerSub, level);
            v.TecDefFire = battleground->GetDEFFire(weather, strikerSub, level);
            v.TecAtkProt = battleground->GetATKProt(weather, receiverSub, level);
            v.TecDefProt = battleground->GetDEFProt(weather, receiverSub, level);
            v.StrikerAtkTQ = battleground->GetATKTQ(weather, strikerSub, level);
            v.StrikerDefTQ = battleground->GetDEFTQ(weather, strikerSub, level);
            v.ReceiverAtkTQ = battleground->GetATKTQ(weather, receiverSub, level);
            v.ReceiverDefTQ = battleground->GetDEFTQ(weather, receiverSub, level);
        }
        // Comes after the chart so that it overrides it. The crossing and landing steps change
        // values only when there is no structure, so they do not touch what is limited here.
        if (structure && structure->IsBreached()) {
            v.TecAtkFire = std::max(v.TecAtkFire, BreachFireFloor);
            v.TecDefFire = std::max(v.TecDefFire, BreachFireFloor);
            for (int32_t* value : {&v.TecAtkProt, &v.TecDefProt, &v.StrikerAtkTQ, &v.StrikerDefTQ, &v.ReceiverAtkTQ,
                                   &v.ReceiverDefTQ})
                *value = std::clamp(*value, -BreachClamp, BreachClamp);
            v.Flavour(BreachKey, v.StrikerFaction, striker->GetName());
            // Recorded for a striker coming from outside; an owner firing from its own breached
            // structure gets no mark.
            if (!v.StrikerOwnsStructure) v.Counter(v.StrikerUnit, 9, 1);
        }
        // The striker's and the receiver's own values of the chart, chosen
        // by each stack's posture.
        const auto chartLines = [&](bool parentheses) {
            const bool strikerOff = s->Posture == OffensivePosture, receiverOff = r->Posture == OffensivePosture;
            const std::string open = parentheses ? "(" : "";
            Log([&] {
                return TLogValues{striker->GetName(),
                                  open + "Fire:",
                                  strikerOff ? v.TecAtkFire : v.TecDefFire,
                                  "TQ:",
                                  strikerOff ? v.StrikerAtkTQ : v.StrikerDefTQ,
                                  parentheses ? ")" : ""};
            });
            Log([&] {
                return TLogValues{receiver->GetName(),
                                  open + "Prot:",
                                  receiverOff ? v.TecAtkProt : v.TecDefProt,
                                  "TQ:",
                                  receiverOff ? v.ReceiverAtkTQ : v.ReceiverDefTQ,
                                  parentheses ? ")" : ""};
            });
        };
        if (DebugMode) {
            Log([&] {
                return TLogValues{"Terrain:", battleground ? battleground->Name : std::string(),
                                  "Weather:", TTerrainDefs::GetWeatherName(weather)};
            });
            Log([&] { return TLogValues{"Complete list of values from TEC:"}; });
            chartLines(true);
        }
        // Runs after the breach step, so in a breached structure the protection recorded is at
        // most 1.
        if (v.ReceiverHoldsStructure && v.TecDefProt > 0) v.Counter(v.ReceiverUnit, 7, v.TecDefProt);

        // Entrenchment of a receiver that is not on the offensive.
        if (r->Posture != OffensivePosture && r->EntrenchLevel > 0) {
            const int32_t l = r->EntrenchLevel;
            // The setting acts as an upper limit: level 3 gives 4 under a limit of 8, but 3 under
            // a limit of 3. ReceiverUnderFire adds the result to the protection.
            v.TrenchProt = std::min(l + 1, USettings::bmbMinEntrenchLevel);
            // A penalty for the assaulting side, so it is negative: level 4 has the root 2 and
            // gives -2. StrikerAssaulting adds it to the assault value before any percentage is
            // applied.
            v.TrenchAssault = -UGlobProc::RandomRound(std::sqrt(double(l)));
            v.Counter(v.ReceiverUnit, 10, l);
        }

        // A river crossing or a beach landing adds its own values (the
        // fire percentages only in the part the stack's bonus leaves).
        const auto adjust = [&](const TTerrainDef& terrain, int32_t percent) {
            // Fire is multiplied, not added: a scaled percentage of 50 on a chart value of 80
            // gives 50 * 80 / 100 = 40. Multiplying before dividing by 100 keeps the fraction.
            // Level 1 is fixed because these steps run outside structures.
            v.TecAtkFire = UGlobProc::ScalePenalty(terrain.GetATKFire(weather, strikerSub, 1), percent) *
                           v.TecAtkFire / 100;
            v.TecDefFire = UGlobProc::ScalePenalty(terrain.GetDEFFire(weather, strikerSub, 1), percent) *
                           v.TecDefFire / 100;
            // Protection and troop quality are plain sums, and percent does not soften them: a
            // chart value of 1 with a terrain value of -2 becomes -1.
            v.TecAtkProt += terrain.GetATKProt(weather, receiverSub, 1);
            v.TecDefProt += terrain.GetDEFProt(weather, receiverSub, 1);
            v.StrikerAtkTQ += terrain.GetATKTQ(weather, strikerSub, 1);
            v.StrikerDefTQ += terrain.GetDEFTQ(weather, strikerSub, 1);
            v.ReceiverAtkTQ += terrain.GetATKTQ(weather, receiverSub, 1);
            v.ReceiverDefTQ += terrain.GetDEFTQ(weather, receiverSub, 1);
        };
        // -1 marks a stack that is not crossing anything; any other value is taken as a terrain
        // UID.
        if (s->CrossingTerrain != -1) {
            if (structure) {
                if (DebugMode)
                    Log([&] {
                        return TLogValues{"The group of the firing/assaulting unit is crossing an obstacle, "
                                          "but exchange is in a "
                                          "structure"};
                    });
            } else {
                const TTerrainDef* river = TerrainOf(s->CrossingTerrain);
                if (!river) {
                    Log(
                        [&] {
                            return TLogValues{"TBattleEngine.MakeDamage", "Erroneous logic, this group",
                                              s->GetName(),
                                              "is supposed to cross a river, but no river found"};
                        },
                        3);
                    // Leaves before the value chains, so no strike takes place and MakeDamage
                    // returns false.
                    result = false;
                    return;
                }
                adjust(*river, v.StrikerBonus.CrossingPerc);
                Log([&] {
                    return TLogValues{"The group of the firing/assaulting unit is crossing a river, adjusted "
                                      "Terrains effects are:"};
                });
                chartLines(false);
                v.Flavour(CrossingKey, v.StrikerFaction, striker->GetName());
                v.Counter(v.StrikerUnit, 12, 1);
            }
        }
        // Independent of the crossing step: a stack that crosses a river onto the beach gets both
        // adjustments, one on top of the other.
        const TTerrainDef* beach = UTerrainDef::TerrainDefs ? UTerrainDef::TerrainDefs->BeachTerrain : nullptr;
        if (beach && battleground == beach) {
            if (structure) {
                if (DebugMode)
                    Log([&] {
                        return TLogValues{"The group of the firing/assaulting unit is landing, but exchange "
                                          "is in a structure"};
                    });
            } else {
                // The battleground is the beach itself, so its values were already read from the
                // chart above and are now applied a second time: a protection value of -1 ends as
                // -2.
                adjust(*beach, v.StrikerBonus.LandingPerc);
                Log([&] {
                    return TLogValues{"The group of the firing/assaulting unit is landing on a beach, "
                                      "adjusted Terrains effects are:"};
                });
                chartLines(false);
                v.Flavour(LandingKey, v.StrikerFaction, striker->GetName());
                v.Counter(v.StrikerUnit, 13, 1);
            }
        }

        // The values, the chances and the strikes.
        if (assault) {
            // The striker's chain goes first, then the receiver's, and ReceiverState last because
            // it scales what the receiver's chain has stored. The chances and strikes need all of
            // these results, so they come after.
            v.StrikerAssaulting();
            v.ReceiverUnderAssault();
        } else {
            v.StrikerFiring();
            v.ReceiverUnderFire();
        }
        v.ReceiverState();
        if (assault)
            v.AssaultChances();
        else
            v.FireChance();
        v.Strike();
        if (assault) v.CounterAssault();
        v.ExperienceValues();
        // Two separate tests, since a counter-assault can leave both elements destroyed in the
        // same action.
        if (striker->IsDestroyed()) v.Destroyed(true);
        if (receiver->IsDestroyed()) v.Destroyed(false);
    };
    // A failed guarded call sets result to false; the last lambda names the two opponents for its
    // log entry.
    if (!UProfiler::GuardedCall("TBattleEngine.MakeDamage", action, 2, [&] {
            return TLogValues{"\n\rOpponents:", striker->UID, striker->GetName(), "vs.", receiver->UID,
                              receiver->GetName()};
        }))
        result = false;
    Log([&] { return TLogValues{"*** End of action ***"}; });
    Log([&] { return TLogValues{" "}; });
    return result;
}
