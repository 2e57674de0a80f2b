// What the special-order tests share: the eight-region map of the stack
// tests with a fort definition, factions 5 and 6 hostile to each other, and
// a few models of their own: grenadiers of full cohesion 100, skirmishers
// that skip assaults (2 each), raiders whose unit type pillages, a general
// of Offensive 4 carrying "*Assault*", a pillaging general and frigates.
#pragma once

#include "world/StackWorldTest.h"

#include "database/UStrucDef.h"
#include "world/UStructures.h"

#include <memory>
#include <vector>

class SpecOrdersTest : public StackWorldTest {
protected:
    enum OwnModels { FrigateModel = 7, GrenadierModel = 8, SkirmisherModel = 9, DaneModel = 10, PillagerModel = 11 };
    enum OwnTypes { Grenadiers = 5, Skirmishers = 6, Dane = 7, Pillager = 8, Frigates = 9, Raiders = 10 };

    void SetUp() override {
        StackWorldTest::SetUp();
        Model(FrigateModel, "Name = Frigates\r\nFamily = 92\r\nIsSupport = 0\r\nHits = 4\r\nMove Type = 7\r\n");
        Model(GrenadierModel, "Name = Grenadiers\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 100\r\n");
        Model(SkirmisherModel, "Name = Skirmishers\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 100\r\n"
                               "Attributes = *SkipAssault* 2\r\n");
        Model(DaneModel, "Name = General Dane\r\nShortName = Dane\r\nFamily = 0\r\nLeaderRank = 2\r\n"
                         "LandLeader = 1\r\nOffensive = 4\r\nHits = 1\r\nAttributes = *Assault*\r\n");
        Model(PillagerModel, "Name = General Rook\r\nShortName = Rook\r\nFamily = 0\r\nLeaderRank = 2\r\n"
                             "LandLeader = 1\r\nHits = 1\r\nAttributes = *pillage*\r\n");
        LoadModels();
        Unit(Grenadiers, "Name = Grenadier Battalion\r\nModelType0 = 8|4\r\n");
        Unit(Skirmishers, "Name = Skirmisher Battalion\r\nModelType0 = 9|2\r\n");
        Unit(Dane, "Name = Dane\r\nModelType0 = 10|1\r\n");
        Unit(Pillager, "Name = Rook\r\nModelType0 = 11|1\r\n");
        Unit(Frigates, "Name = Frigate Squadron\r\nModelType0 = 7|2\r\n");
        Unit(Raiders, "Name = Raiders\r\nModelType0 = 8|2\r\nPillage = 1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        // The fort and depot the build orders name, each asking for more
        // elements than any stack of these tests holds.
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = Fort\r\nKind = 1\r\nMaxLevel = 3\r\nDayCost = 30\r\n"
                                       "EltSubType0 = 0\r\nEltAmount0 = 50\r\n");
        Dir.Write("Structures/s1.str", "UID = 1\r\nName = Depot\r\nKind = 3\r\nMaxLevel = 3\r\nDayCost = 20\r\n"
                                       "EltSubType0 = 5\r\nEltAmount0 = 50\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 0; // factions without relation are hostile
        for (const TFaction* faction : {Human, Computer})
            World.RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        ClearLog();
    }
    void TearDown() override {
        Saved.Restore();
        UStrucDef::StrucDefs = nullptr;
        StackWorldTest::TearDown();
    }

    // A level-2 fort of the faction in its record of the region.
    TStructure* FortOf(TFaction* faction, int32_t region, int32_t level) const {
        TRegion* record = faction->GetRegions().Fetch(region, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(0, faction->UID, rec);
        rec.Level = level;
        std::unique_ptr<TStructure> fort = TStructure::Create(&record->GetStructures(), rec);
        TStructure* made = fort.get();
        EXPECT_TRUE(record->AddStructure(fort));
        return made;
    }
    void Rebuild() const { World.RegionCmns()->BaseUpdates(); }
    // The codes 0..34 whose flag is set.
    static std::vector<int32_t> Usable(TGroup& group) {
        std::vector<int32_t> codes;
        for (int32_t code = 0; code < 35; ++code)
            if (group.CanUseSpecOrder(code)) codes.push_back(code);
        return codes;
    }

    std::unique_ptr<TStrucDefs> StrucDefs;

private:
    struct Settings {
        bool SimpleLoyalty = USettings::rulSimpleLoyalty, RailMove = USettings::rulRailMove,
             RiverMove = USettings::rulRiverMove, ROE = USettings::rulROE, Cohesion = USettings::rulCohesion;
        int32_t Mode = USettings::rulDiplomacyMode, Breach = USettings::rulBreachForAssault,
                Redeploy = USettings::rulStratRedeploy, Redeployment = USettings::Redeployment;
        std::vector<int32_t> Offered = USettings::SpecOrder;
        void Restore() const {
            USettings::rulSimpleLoyalty = SimpleLoyalty;
            USettings::rulRailMove = RailMove;
            USettings::rulRiverMove = RiverMove;
            USettings::rulROE = ROE;
            USettings::rulCohesion = Cohesion;
            USettings::rulDiplomacyMode = Mode;
            USettings::rulBreachForAssault = Breach;
            USettings::rulStratRedeploy = Redeploy;
            USettings::Redeployment = Redeployment;
            USettings::SpecOrder = Offered;
        }
    } Saved;
};
