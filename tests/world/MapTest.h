// What the map tests share: region records written into a temporary regions
// folder, the module's GameData folder pointed at the temporary folder, and
// the globals the map loader reads saved and restored around each test.
#pragma once

#include "database/DbTest.h"

#include "core/UGlobVar.h"
#include "settings/USettings.h"

#include <string>

class MapTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        UGlobVar::GameDataFolder = Dir.Path();
        UGlobVar::RegionsFolder = Dir.File("Regions");
        Dir.Write("Map.ini", ""); // a map without lanes
    }
    void TearDown() override {
        UGlobVar::GameDataFolder = SavedGameData;
        UGlobVar::RegionsFolder = SavedRegions;
        USettings::sysMapCoordinatesCoeff = SavedCoeff;
        DbTest::TearDown();
    }

    // A region record with the keys whose absence is a fault (UID, Name, the
    // four coordinates, DisplayNb 0), then the extra lines (CR LF each).
    static std::string Region(int uid, const std::string& name, const std::string& extra = "") {
        const std::string u = std::to_string(uid);
        return "UID = " + u + "\r\nName = " + name + "\r\nx = 0\r\ny = 0\r\nxc = " + u + "00\r\nyc = 50\r\n" +
               "DisplayNb = 0\r\n" + extra;
    }
    // The outline and box of the square from (x, y) with the side.
    static std::string Square(int x, int y, int side) {
        auto p = [](int i, int px, int py) {
            return "Poly" + std::to_string(i) + " = " + std::to_string(px) + "|" + std::to_string(py) +
                   "|0\r\n";
        };
        return p(0, x, y) + p(1, x + side, y) + p(2, x + side, y + side) + p(3, x, y + side) +
               "PolyMinX = " + std::to_string(x) + "\r\nPolyMinY = " + std::to_string(y) +
               "\r\nPolyMaxX = " + std::to_string(x + side) + "\r\nPolyMaxY = " + std::to_string(y + side) +
               "\r\n";
    }
    // Writes a region file into the regions folder.
    void WriteRegion(const std::string& file, const std::string& text) const {
        Dir.Write("Regions/" + file, text);
    }
    // Writes "Regions.Cached" with one record per text.
    void WriteCache(const std::vector<std::string>& records) const {
        std::string text;
        for (const auto& record : records)
            text += "#RegionStart#\r\n" + record + "#RegionEnd#\r\n";
        Dir.Write("Regions/Regions.Cached", text);
    }
    std::string RegionsFolder() const { return Dir.File("Regions"); }
    // The log line of the loader: "TListRegionDefs.Create" and the values.
    static std::string Loader(int severity, std::vector<std::string> values) {
        values.insert(values.begin(), "TListRegionDefs.Create");
        return Line(severity, values);
    }
    static std::string Summary(int count) {
        return Line(0, {"TListRegionDefs.Create ", std::to_string(count), " Regions definitions loaded."});
    }
    static std::string NoMapFile(const std::string& folder) {
        return Line(2, {"TMap.LoadFromFile", "File not found:", folder + "/Map.ini"});
    }

private:
    std::string SavedGameData = UGlobVar::GameDataFolder;
    std::string SavedRegions = UGlobVar::RegionsFolder;
    int32_t SavedCoeff = USettings::sysMapCoordinatesCoeff;
};
