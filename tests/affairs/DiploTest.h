// What the tests of diplomatic options and objects share: a world root of
// fields only in diplomacy mode 2 (simple loyalty off) with the factions
// Avalon (A), Borea (B), Cadmea (C) and the tribal Tarn (T), each with a
// column of the relationship matrix, and a small options database read from
// the test folder (the option UIDs are the constants below).
#pragma once

#include "database/DbTest.h"

#include "affairs/UDiplomacy.h"
#include "affairs/UDiplomacyDef.h"
#include "affairs/UGameEvent.h"
#include "database/UFactionDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The options of the diplomacy tests, one ".dpl" file each in the folder
// "Diplomacy" of the test folder (the UIDs are the constants).
struct DiploOptions {
    static constexpr int32_t OptWar = 0, OptDOW = 1, OptMilitary = 2, OptCB = 3, OptPeaceIE = 4,
                             OptCommerce = 5, OptGivePassage = 6, OptGetSupply = 7, OptDipSupport = 8,
                             OptCrisisPlan = 9, OptRoll = 10, OptOneTime = 11;

    // The keys of the faction's messages, in list order.
    static std::vector<std::string> MessageKeys(const TFaction* faction) {
        std::vector<std::string> keys;
        const TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            keys.push_back(events.Get(i)->Title);
        return keys;
    }

    static void Write(const TestSupport::TTempDir& dir) {
        const char* const options[] = {
            "Kind = 1\r\nName = War\r\nAttributes = *War*\r\nDIDuration = 9999\r\n",
            "Kind = 1\r\nName = Declaration\r\nUnilateral = 1\r\nAttributes = *DOW*\r\nAddByAttribs = "
            "*War*\r\n",
            "Kind = 1\r\nName = Alliance\r\nAttributes = *Military* 2\r\nDIDuration = 20\r\n",
            "Kind = 3\r\nName = Grievance\r\nAttributes = *AutoCB*|*CB*\r\nDIDuration = 6\r\n",
            "Kind = 1\r\nName = Peace\r\nAttributes = *PeaceIE*|*Peace*\r\nDIDuration = 10\r\n",
            "Kind = 1\r\nName = Trade\r\nBidirectional = 1\r\nAttributes = *Commerce*\r\nDIDuration = 10\r\n",
            "Kind = 1\r\nName = Passage\r\nAttributes = *GivePassageRight*\r\nDIDuration = 10\r\n",
            "Kind = 1\r\nName = Supply\r\nAttributes = *GetSupplyRight*\r\nDIDuration = 10\r\n",
            "Kind = 1\r\nName = Support\r\nAttributes = *DipSupport*\r\nDIDuration = 10\r\n",
            "Kind = 3\r\nName = Plan\r\nAttributes = *CrisisPlan*\r\nDIDuration = 1\r\n",
            "Kind = 1\r\nName = Gamble\r\nSuccessDiplomacy = 10\r\nSuccessImperialism = 0\r\n"
            "SuccessAdministration = 0\r\nPrestigeCost = 50\r\nDiplomatCost = 2\r\nDIDuration = 5\r\n",
            "Kind = 1\r\nName = Gesture\r\nUnilateral = 1\r\nAttributes = *State*\r\n",
        };
        for (int uid = 0; uid < int(std::size(options)); ++uid)
            dir.Write("Diplomacy/o" + std::to_string(uid) + ".dpl",
                      "UID = " + std::to_string(uid) + "\r\n" + options[uid]);
    }
};

class DiploTest : public DbTest, public DiploOptions {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const char* const defs[] = {
            "Name = Avalon\r\nFactionTag = AAA\r\n", "Name = Borea\r\nFactionTag = BBB\r\n",
            "Name = Cadmea\r\nFactionTag = CCC\r\n", "Name = Tarn\r\nFactionTag = TRB\r\nKind = 3\r\n",
            "Name = Rebels\r\nFactionTag = REB\r\n", "Name = Nobody\r\nFactionTag = NON\r\n"};
        for (int uid = 0; uid < 6; ++uid)
            Dir.Write("Factions/f" + std::to_string(uid) + ".fac",
                      "UID = " + std::to_string(uid) + "\r\n" + defs[uid]);
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        DiploOptions::Write(Dir);
        World = std::make_unique<TGameSim>();
        UGameSim::GameSim = World.get();
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 2;
        World->NewDiplomacy(Dir.File("Diplomacy"));
        A = Add(0);
        B = Add(1);
        C = Add(2);
        T = Add(3);
        World->CurrentTurn = 10;
        ClearLog();
    }
    void TearDown() override {
        UGameSim::GameSim = nullptr;
        World.reset();
        UFactionDef::FactionDefs = nullptr;
        FactionDefs.reset();
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        USettings::rulDiplomacyMode = SavedDiplomacyMode;
        DbTest::TearDown();
    }

    // A faction of the definition, appended with its matrix column.
    TFaction* Add(int32_t def) {
        TFaction* faction =
            World->Factions()->Get(World->Factions()->Add(TFaction::Create(World->Factions(), def)));
        World->RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        return faction;
    }
    // A record of the option from one faction to another in the state,
    // from this turn on for `turns` turns.
    TDiploObjectStruc Record(const TFaction* sender, const TFaction* receiver, int32_t option,
                             int32_t state = TDiploObject::StateInEffect, int32_t turns = 5) const {
        TDiploObjectStruc struc;
        UDiplomacy::InitDiploObjectStruc(struc);
        struc.SenderUID = sender->UID;
        struc.ReceiverUID = receiver->UID;
        struc.DefUID = option;
        struc.State = state;
        struc.StartTurn = World->CurrentTurn;
        struc.EndTurn = World->CurrentTurn + turns;
        return struc;
    }
    // An object in effect in the game-wide list.
    TDiploObject* InEffect(const TFaction* sender, const TFaction* receiver, int32_t option) {
        return Objects()->AddFromStruc(Record(sender, receiver, option));
    }
    TDiploObjectList* Objects() const { return World->DiploObjects(); }
    TDiplomacyDefList* Options() const { return World->DiplomacyDefs(); }

    std::unique_ptr<TFactionDefs> FactionDefs;
    std::unique_ptr<TGameSim> World;
    TFaction* A = nullptr;
    TFaction* B = nullptr;
    TFaction* C = nullptr;
    TFaction* T = nullptr;

private:
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
    int32_t SavedDiplomacyMode = USettings::rulDiplomacyMode;
};
