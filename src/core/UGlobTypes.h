// Record and class types shared by several subsystems.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// A point of integer map or screen coordinates.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// A rectangle of integer coordinates; Right and Bottom lie just outside it,
// so a rectangle with Right <= Left or Bottom <= Top is empty.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// True when the two rectangles share some area; an empty rectangle shares
// none with anything.
bool RectsIntersect(const TRect& a, const TRect& b);

// The header values of one game file, as the scenario, saved-game and replay
// lists show them without loading the file.
struct TScenInfos {
    std::string DisplayName;
    std::string Description;
    std::string Side1Tags; // "|"-separated faction tags
    std::string Side2Tags;
    int32_t TurnsLeft = 0; // last turn minus current turn
    int32_t CurrentTurn = 0;
    int32_t FirstTurn = 0;
    std::string CurrentDate; // date texts of the file's calendar
    std::string LastDate;
    std::string FileName; // set by the list
    std::string Favored;  // favoured side and hints
    std::string Side1Name;
    std::string Side2Name;
    std::array<std::string, 4> LoadingPictures;
};

// One entry of those lists: the file's full path (FileName) and its header
// values.
class TScenInfosObj : public TScenInfos {
public:
    virtual ~TScenInfosObj();
};

// ---- Asset records ----------------------------------------------------------------

// The amounts of an asset record, by index.
constexpr int32_t AssetCount = 27;
enum : int32_t {
    astMoney = 0,
    astCapital = 1,
    astSteel = 2,
    astCoal = 3,
    astGoods = 4,
    astMinerals = 5,
    astRare = 6,
    astOil = 7,
    astPriceVar = 8, // price variation (inflation)
    astDiplomats = 9,
    astMorale = 10,
    astVP = 11,
    astConscripts = 12,
    astOfficers = 13,
    astWSU = 14, // war supply units
    astSupply = 15,
    astAmmo = 16,
    astPower = 17,
    astRailPool = 18,
    astRiverPool = 19,
    astDays = 20, // build time in days; the scale and maximum operations leave it alone unless asked
    astEngagementPts = 21,
    astForeignEntry = 22,
    astSpare1 = 23,
    astSpare2 = 24,
    astSpare3 = 25,
    astSpare4 = 26,
};

// The resource amounts in which costs, stocks and productions are counted.
struct TAssetRec {
    std::array<int32_t, AssetCount> Values{};

    int32_t& operator[](int32_t index) { return Values[size_t(index)]; }
    const int32_t& operator[](int32_t index) const { return Values[size_t(index)]; }
    bool operator==(const TAssetRec&) const = default;
};

// One option of a faction's actor pool: its cost and what the option windows
// and the scripts show and pass. A new record is a cleared one.
struct TActorPoolRec {
    TAssetRec Cost;
    int32_t MaxUse = 0;
    int32_t MaxChoices = 1;
    int32_t ResetFreq = 0;
    std::string ImageID;
    std::string Title;
    std::string MsgString;
    std::string ToolString;
    std::string SubType = "NULL";
    int32_t Param1 = 0;
    int32_t Param2 = 0;
    int32_t Param3 = 0;
    std::string TextChoice1, TextChoice2, TextChoice3, TextChoice4;
    std::string ToolChoice1, ToolChoice2, ToolChoice3, ToolChoice4;
    std::string SParam1, SParam2, SParam3;
};

// An actor passed between factions, scripts, the AI and the windows.
struct TComplexActor {
    std::string Key1;
    std::string Key2;
    int32_t Count = 0;
    int32_t InUse = 0;
    std::string Text1, Text2, Text3;
    int32_t Value1 = 0, Value2 = 0, Value3 = 0, Value4 = 0, Value5 = 0, Value6 = 0;
};

// A key with its value, as the paired integer lists sort them.
struct TIntPair {
    int32_t Key = 0;
    int32_t Value = 0;
};
