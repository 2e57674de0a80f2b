// A hosted game for the research tests: the hosting world's factions 5
// (BBB) and 6 (AAA) with three more, 7 (CCC), 8 (DDD) and the tribal 9
// (TRB), all of kind 1 but the tribe, relationships in diplomacy mode 1
// (allied at 25 and above, at war below 0), turn 3 of a calendar of twelve
// turns a year from 1850 ("1850/03/01" is turn 3), the research rule and
// its traces on and every percentage roll 100 (random rounding truncates).
// Research files go into the test folder's "Research" with WriteDef.
#pragma once

#include "turn/HostingTest.h"

#include "affairs/UGameEvent.h"
#include "affairs/UResearch.h"
#include "affairs/UResearchDef.h"
#include "core/ULocalize.h"

#include <string>
#include <vector>

class ResearchWorldTest : public HostingTest {
protected:
    void SetUp() override {
        HostingTest::SetUp();
        // Faction modifier groups 0 to 7, and the world made anew with them.
        for (int32_t uid = 0; uid < 8; ++uid)
            Dir.Write("FacMods/g" + std::to_string(uid) + ".fmd",
                      "UID = " + std::to_string(uid) + "\r\nName = Group" + std::to_string(uid) + "\r\nModifier0 = 11|10\r\n");
        UGlobVar::FacModsFolder = Dir.File("FacMods");
        NewGame();
        Dir.Write("Factions/f2.fac", "UID = 2\r\nName = Cadmea\r\nFactionTag = CCC\r\n");
        Dir.Write("Factions/f3.fac", "UID = 3\r\nName = Doria\r\nFactionTag = DDD\r\n");
        Dir.Write("Factions/f4.fac", "UID = 4\r\nName = Tarn\r\nFactionTag = TRB\r\nKind = 3\r\n");
        Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = Defs.get();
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
        USettings::rulResearches = true;
        USettings::Verbosity_Tech = true;
        USettings::rulDiplomacyMode = 1;
        USettings::rulSimpleLoyalty = false;
        USettings::YearFirstTurn = 1850;
        ULocalize::TurnsPerYear = 12;
        UGlobProc::DaysPerTurn = 30;
        Rolls(100);
    }
    void TearDown() override {
        THost::ConsoleResearchQueue.clear();
        UGlobVar::FacModsFolder.clear();
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = SavedResearch.Cursor;
        USettings::rulResearches = SavedResearch.Researches;
        USettings::Verbosity_Tech = SavedResearch.Verbosity;
        USettings::rulDiplomacyMode = SavedResearch.DiplomacyMode;
        USettings::rulSimpleLoyalty = SavedResearch.SimpleLoyalty;
        USettings::YearFirstTurn = SavedResearch.YearFirstTurn;
        ULocalize::TurnsPerYear = SavedResearch.TurnsPerYear;
        HostingTest::TearDown();
    }

    // Every percentage roll from now on.
    static void Rolls(int32_t roll) {
        UGlobVar::PreRolledDice.assign(4000, roll);
        UGlobVar::PreRolledCursor = 0;
    }

    // The research file of the UID: "Kind = 1", the name "Research<uid>",
    // then the keys given (which win over the defaults after them: every
    // relation key at 0|0).
    void WriteDef(int32_t uid, const std::string& keys) {
        const std::string u = std::to_string(uid);
        std::string text = "UID = " + u + "\r\nName = Research" + u + "\r\n" + keys + "Kind = 1\r\n";
        for (const char* key : {"ModByFriendlyFaction", "ModByCooperativeFaction", "ModByFriendlyMonopol",
                                "ModByHostileFactionOnly", "ModByHostileMonopol", "ModByNeutralMonopol",
                                "ModByNeutralFaction"})
            text += std::string(key) + " = 0|0\r\n";
        Dir.Write("Research/r" + u + ".res", text);
    }
    // The files as they are now (the parser keeps the files it has read).
    void LoadDefs() {
        TFileParser::Release();
        Game->NewResearchDefs(Dir.File("Research"));
    }

    TFaction* F(int32_t index) const { return Game->Factions()->Get(index); }
    // An item of the research known since turn 1.
    TResearchItem* Give(TFaction* faction, int32_t uid, int32_t progress) {
        TResearchItem* item = faction->Research->AddNewItem();
        item->UID = uid;
        item->Name = "Research" + std::to_string(uid);
        item->Kind = 1;
        item->Progress = progress;
        item->TurnKnown = 1;
        if (progress == 100) item->TurnMastered = 1;
        return item;
    }
    // The relationship of two factions both ways.
    void Relate(TFaction* a, TFaction* b, int32_t value) {
        a->AlterRelationship(b, value, false);
        b->AlterRelationship(a, value, false);
    }
    int32_t ProgressOf(const TFaction* faction, int32_t uid) const {
        const TResearchItem* item = faction->Research->Fetch(uid);
        return item ? item->Progress : -1;
    }
    // The host-log lines that hold the text.
    std::vector<std::string> Traces(const std::string& text) {
        std::vector<std::string> found;
        for (const std::string& line : HostLog())
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }

private:
    struct {
        int32_t Cursor = UGlobVar::PreRolledCursor;
        bool Researches = USettings::rulResearches;
        bool Verbosity = USettings::Verbosity_Tech;
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        int32_t YearFirstTurn = USettings::YearFirstTurn;
        int32_t TurnsPerYear = ULocalize::TurnsPerYear;
    } SavedResearch;
};
