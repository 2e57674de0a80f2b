// The world of the politics tests: the research world's five factions
// (Borea BBB, Avalon AAA, Cadmea CCC, Doria DDD and the tribe Tarn TRB),
// ruler definitions written for each test, and dice drawn from a seeded
// generator (no pre-rolled values).
#pragma once

#include "turn/ResearchWorldTest.h"

#include "affairs/URulers.h"
#include "database/URulerDef.h"

#include <string>

class PoliticsWorldTest : public ResearchWorldTest {
protected:
    void SetUp() override {
        ResearchWorldTest::SetUp();
        const char* const assets[] = {"Capital", "Inflation", "Morale", "Diplomat", "EP", "WSU", "Conscript"};
        for (int32_t i = 0; i < 7; ++i)
            Dir.Write("Merchandises/m" + std::to_string(i + 2) + ".mer",
                      "UID = " + std::to_string(i + 2) + "\r\nName = " + assets[i] + "\r\nAttributes = *" +
                          assets[i] + "Asset*\r\n");
        Rebuild();
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = 0;
        UGlobProc::RandSeed(109);
        ClearLog();
    }
    void TearDown() override {
        UGlobVar::RulersFolder.clear();
        USettings::rulDiplomacyMode = SavedPolitics.DiplomacyMode;
        USettings::rulPoliticalMode = SavedPolitics.PoliticalMode;
        ResearchWorldTest::TearDown();
    }
    // A ruler definition file; keys override the defaults before them.
    void WriteRuler(int32_t uid, const std::string& tag, int32_t position, const std::string& keys) {
        const std::string u = std::to_string(uid);
        Dir.Write("Rulers/r" + u + ".rul",
                  "UID = " + u + "\r\n" + keys + "FactionTag = " + tag + "\r\nName = Ruler" + u +
                      "\r\nTitle = Title" + u + "\r\nImperialism = 1\r\nDiplomacy = 2\r\nAdministration = 3\r\n"
                      "Seniority = 5\r\nPosition = " + std::to_string(position) +
                      "\r\nIsActive = 1\r\nStartDate = 1849/01/01\r\nEndDate = 1860/01/01\r\n"
                      "AbsEndDate = 1870/01/01\r\nRemChanceEndDate = 0\r\n");
    }
    // A new world of the five factions (Tarn tribal, the others minor).
    void Rebuild() {
        const int32_t turn = Game->CurrentTurn;
        NewGame();
        for (int32_t uid : {7, 8, 9}) {
            Game->Factions()->Add(TFaction::CreateForLoad(Game->Factions(), uid));
            Game->Factions()->Get(Game->Factions()->Count() - 1)->DefIndex = uid - 5;
        }
        for (int32_t i = 0; i < Game->Factions()->Count(); ++i) {
            TFaction* faction = Game->Factions()->Get(i);
            faction->World = Game.get();
            faction->SetKind(i == 4 ? 3 : 1);
            Game->RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        }
        Game->CurrentTurn = turn;
    }
    // The rulers read with a new world of the same factions.
    void LoadRulers() {
        USettings::rulDiplomacyMode = 2;
        UGlobVar::RulersFolder = Dir.File("Rulers");
        Rebuild();
    }
    // The faction owns the region (its record made).
    void Own(TFaction* faction, int32_t regionUID) {
        faction->GetRegions().Fetch(regionUID, true);
        Game->RegionCmns()->Fetch(regionUID)->Owner = faction;
    }
    // The same seed for the phase and for the expected rolls.
    static int32_t NextRoll(uint32_t seed, int32_t sides) {
        UGlobProc::RandSeed(seed);
        const int32_t roll = UGlobProc::Dice(sides);
        UGlobProc::RandSeed(seed);
        return roll;
    }
    std::vector<std::string> MessageKeys(const TFaction* faction) const {
        std::vector<std::string> keys;
        for (int32_t i = 0; i < faction->GetGameEvents().Count(); ++i)
            keys.push_back(faction->GetGameEvents().Get(i)->Title);
        return keys;
    }

private:
    struct {
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
        int32_t PoliticalMode = USettings::rulPoliticalMode;
    } SavedPolitics;
};
