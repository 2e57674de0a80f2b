// The world of the stack tests made whole (databases, weather, event states
// and the other owned objects) over the same folders, with a money and a
// victory-point merchandise and two factions of UIDs 5 and 6, read for
// loading. Tests of the game file and of the turn host build on it.
#pragma once

#include "world/StackWorldTest.h"

#include "core/UGlobVar.h"
#include "database/UMerchandise.h"
#include "turn/UGameSim.h"

#include <memory>

class GameWorldTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        SetUpFolders();
        MakeGame();
    }
    // The merchandise files and the database folders of the whole world.
    void SetUpFolders() {
        Dir.Write("Merchandises/m0.mer", "UID = 0\r\nName = Money\r\nAttributes = *MoneyAsset*\r\n");
        Dir.Write("Merchandises/m1.mer", "UID = 1\r\nName = VP\r\nAttributes = *VPAsset*\r\n");
        UGlobVar::MerchandisesFolder = Dir.File("Merchandises");
        UGlobVar::ModelsFolder = Dir.File("Models");
        UGlobVar::UnitsFolder = Dir.File("Units");
        UGlobVar::WeathersFolder = Dir.File("Weathers");
    }
    // The world made anew with its two factions.
    void MakeGame() {
        Game.reset();
        Game = std::make_unique<TGameSim>(TGameSim::CreateWorld);
        UGameSim::GameSim = Game.get();
        Game->Factions()->Add(TFaction::CreateForLoad(Game->Factions(), 5));
        Game->Factions()->Add(TFaction::CreateForLoad(Game->Factions(), 6));
    }
    void TearDown() override {
        Game.reset();
        UGameSim::GameSim = nullptr;
        UGlobVar::MerchandisesFolder.clear();
        UGlobVar::ModelsFolder.clear();
        UGlobVar::UnitsFolder.clear();
        UGlobVar::WeathersFolder.clear();
        UMerchandise::AssetMercIndex.fill(-1);
        StackWorldTest::TearDown();
    }

    std::unique_ptr<TGameSim> Game;
};
