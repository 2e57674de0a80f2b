// What a watched battle shows and plays, and where a hit on a ship lands:
// the battle gauge and its update delay, the power ratio, the commentary
// drawn from the flavour records, the sounds and voices asked of the media
// link, nothing at all in background hosting, and the naval hit kinds.
#include "combat/BattleWorldTest.h"

#include "combat/UBattleEngine.h"
#include "core/ULocalTexts.h"
#include "turn/UGameStateLink.h"
#include "turn/UHost.h"
#include "turn/UMediaLink.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

// Records what the battle engine asks to play.
class BattleRecordingMedia : public TMediaLink {
public:
    // Each override turns its call into one string holding the arguments, in order of arrival, so
    // a test can compare the kind, the values and the sequence of sounds with a plain list. Tests
    // clear it between steps.
    std::vector<std::string> Played;
    void PlaySoundIndex(int32_t sound) override { Played.push_back("sound " + std::to_string(sound)); }
    void PlaySound(const std::string& alias) override { Played.push_back(alias); }
    void PlayArtilleryFire(int32_t count) override { Played.push_back("artillery " + std::to_string(count)); }
    void PlayCloseQuarters(bool irregulars) override { Played.push_back(irregulars ? "irregulars" : "close"); }
    void PlayVolley() override { Played.push_back("volley"); }
    void PlayCombatVoice(int32_t kind, const std::string& set, bool variant) override {
        Played.push_back("voice " + std::to_string(kind) + " " + set + (variant ? " even" : " odd"));
    }
};

// The fixture sets up a player who may see the battle: fog of war off, the human faction as the
// current one and a recording media link installed. Tests change the engine's counters and
// settings directly and then read the world's gauge and flavour records or the list of played
// sounds.
class BattlePresentationTest : public BattleWorldTest {
protected:
    // Models and units are numbered separately: 8 is the ship's model and also the marine
    // company's unit. The unit definitions below refer to the model numbers.
    enum { Ship = 8, Marines = 9 };
    enum { Squadron = 7, MarineCompany = 8 };

    void SetUp() override {
        BattleWorldTest::SetUp();
        Model(Ship, "Name = Frigate\r\nFamily = 92\r\nHits = 10\r\nCohesion = 50\r\n");
        // The two common sounds have different indices, 5 at range and 6 at close quarters, so the
        // recorded index tells which one was chosen. The tag Red is the voice set expected later.
        Model(Marines, "Name = Marines\r\nFamily = 23\r\nHits = 10\r\nCohesion = 50\r\nSoundRangedCmn = 5\r\n"
                       "SoundCloseCmn = 6\r\nSoundRangedRare = -1\r\nSoundCloseRare = -1\r\nSoundDamaged = -1\r\n"
                       "SoundDestroyed = -1\r\nSound_FactionTag = Red\r\n");
        LoadModels();
        Unit(Squadron, "Name = Squadron\r\nModelType0 = 8|1\r\n");
        Unit(MarineCompany, "Name = Marine Company\r\nModelType0 = 9|1\r\n");
        // The list reads the folder when it is built, so the units have to be written first. The
        // static pointer refers to a list owned by the fixture.
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Engine = World.Host()->BattleEngine.get();
        // The link is a pointer to a member of this fixture, so TearDown must uninstall it before
        // the fixture is destroyed.
        UMediaLink::Install(&Media);
        USettings::FoWActivated = false;
        World.CurrentFaction = Human;
        using namespace ULocalTexts;
        // Each entry pairs the address of a global text with its old value, which lets TearDown
        // restore them all in one loop. The six quiet-round texts must stay first, since the loop
        // below overwrites entries 0 to 5.
        for (std::string* text : {&strCbtEventLandNone1, &strCbtEventLandNone2, &strCbtEventLandNone3,
                                  &strCbtEventLandNone4, &strCbtEventLandNone5, &strCbtEventLandNone6,
                                  &strCbtEventCommitEnemy, &strCbtEventWindGauge})
            SavedTexts.emplace_back(text, *text);
        // The character \xA4 marks a place to fill, taken by the fields in order. The six texts
        // are made identical so that the outcome doesn't depend on which one is drawn. Don't put a
        // hex digit directly after \xA4 in a literal, as it would be read as part of the escape.
        for (size_t i = 0; i < 6; ++i) *SavedTexts[i].first = "Round \xA4: \xA4 holds";
        strCbtEventCommitEnemy = "\xA4/\xA4/\xA4/\xA4";
        strCbtEventWindGauge = "\xA4 wind \xA4 \xA4";
        ClearLog();
    }
    void TearDown() override {
        for (const auto& [text, value] : SavedTexts) *text = value;
        // The state is left just when a test has ended in it, so that it doesn't carry over to the
        // next test.
        if (UGameStateLink::GameStates().IsState(stHostScale)) UGameStateLink::GameStates().OutState(stHostScale);
        UMediaLink::Install(nullptr);
        UGameSim::BackgroundHosting = false;
        USettings::FoWActivated = Saved.FoW;
        USettings::HostScaleDelay = Saved.HostScale;
        USettings::inoBattleDelayCoeff = Saved.DelayCoeff;
        USettings::inoNewBattleSoundSystem = Saved.NewSounds;
        USettings::inoNBSSBaseChance = Saved.BaseChance;
        USettings::inoNBSSPowerCoeffH = Saved.PowerCoeff;
        USettings::inoCombatVoices = Saved.Voices;
        BattleWorldTest::TearDown();
    }
    // A seed whose first n percentage rolls fit.
    static uint32_t SeedFor(size_t n, const std::function<bool(const std::vector<int32_t>&)>& fits) {
        for (uint32_t seed = 1; seed < 20000; ++seed) {
            UGlobProc::RandSeed(seed);
            std::vector<int32_t> rolls;
            for (size_t i = 0; i < n; ++i) rolls.push_back(UGlobProc::Dice(100));
            if (fits(rolls)) {
                UGlobProc::RandSeed(seed);
                return seed;
            }
        }
        ADD_FAILURE() << "no seed";
        return 0;
    }
    // The group needs at least one unit with one element, as neither look-up is checked.
    static TSubUnit* FirstElement(TGroup* group) { return group->GetUnit(0)->GetSubUnit(0); }

    TBattleEngine* Engine = nullptr;
    BattleRecordingMedia Media;
    std::vector<std::pair<std::string*, std::string>> SavedTexts;

private:
    struct {
        bool FoW = USettings::FoWActivated;
        int32_t HostScale = USettings::HostScaleDelay;
        int32_t DelayCoeff = USettings::inoBattleDelayCoeff;
        bool NewSounds = USettings::inoNewBattleSoundSystem;
        int32_t BaseChance = USettings::inoNBSSBaseChance;
        int32_t PowerCoeff = USettings::inoNBSSPowerCoeffH;
        int32_t Voices = USettings::inoCombatVoices;
    } Saved;
};

TEST_F(BattlePresentationTest, AHitOnAShipGlancesLandsLightlyOrdinarilyCriticallyOrDevastatingly) {
    TGroup* fleet = StackOf(Computer, 6, {Squadron});
    Rebuild();
    TSubUnit* ship = FirstElement(fleet);
    struct Case {
        const char* What;
        std::function<bool(const std::vector<int32_t>&)> Rolls;
        int32_t Hits, Cohesion, Key;
        bool Result;
    };
    // The first roll separates the weak hits (10 or less) from the others, and the second picks
    // the rarer form of each. A third roll of 10 or less turns a critical hit into a devastating
    // one. From 4 hits and 7 cohesion, critical doubles to 8 and 14, devastating quadruples to 16
    // and 28, light halves, and glancing leaves 1 of each. A key of -1 means that no flavour
    // record is expected.
    const std::vector<Case> cases{
        {"critical", [](auto& r) { return r[0] > 10 && r[1] <= 10 && r[2] > 10; }, 8, 14, 25, true},
        {"devastating", [](auto& r) { return r[0] > 10 && r[1] <= 10 && r[2] <= 10; }, 16, 28, 27, true},
        {"ordinary", [](auto& r) { return r[0] > 10 && r[1] > 10; }, 4, 7, -1, false},
        {"light", [](auto& r) { return r[0] <= 10 && r[1] > 10; }, 2, 4, 26, false}, // round(3.5)
        {"glancing", [](auto& r) { return r[0] <= 10 && r[1] <= 10; }, 1, 1, 24, false},
    };
    for (const Case& c : cases) {
        World.BattleFlavours.Clear();
        // Three rolls are searched for in every case, although the conditions for the weaker hits
        // look at two.
        SeedFor(3, c.Rolls);
        int32_t hits = 4, cohesion = 7;
        // Cohesion comes before hits in the argument list, and both are changed in place. The
        // result is true for the two strongest kinds alone.
        EXPECT_EQ(Engine->CheckNavalHitLocation(3, Computer, cohesion, hits, ship), c.Result) << c.What;
        EXPECT_EQ(hits, c.Hits) << c.What;
        EXPECT_EQ(cohesion, c.Cohesion) << c.What;
        if (c.Key == -1) {
            EXPECT_EQ(World.BattleFlavours.GetCount(), 0) << c.What;
        } else {
            ASSERT_EQ(World.BattleFlavours.GetCount(), 1) << c.What;
            EXPECT_EQ(World.BattleFlavours.Keys.GetValue(0), c.Key) << c.What;
            EXPECT_EQ(World.BattleFlavours.Texts.Get(0), "3|" + Computer->GetName() + "|" + ship->GetName()) << c.What;
        }
    }
    // A land element: unchanged, nothing posted, no die drawn.
    TSubUnit* soldier = FirstElement(StackOf(Human, 7, {Brigade}));
    World.BattleFlavours.Clear();
    // The count of draws is compared before and after, because an extra die for a land element
    // would shift every later random result.
    const uint64_t draws = UGlobProc::RandomDraws();
    int32_t hits = 4, cohesion = 7;
    EXPECT_FALSE(Engine->CheckNavalHitLocation(3, Human, cohesion, hits, soldier));
    EXPECT_EQ(hits, 4);
    EXPECT_EQ(cohesion, 7);
    EXPECT_EQ(World.BattleFlavours.GetCount(), 0);
    EXPECT_EQ(UGlobProc::RandomDraws(), draws);
}

TEST_F(BattlePresentationTest, FlavourRecordsAreDrawnByTheirKeysWeightAndFillTheCommentary) {
    // The weight table's edges.
    const std::map<int32_t, int32_t> weights{{-1, 0}, {0, 0}, {1, 50}, {12, 50}, {13, 5}, {21, 5}, {22, 10},
                                             {24, 50}, {26, 5}, {27, 10}, {28, 10}, {29, 50}, {50, 10},
                                             {52, 20}, {54, 50}, {55, 20}, {75, 50}, {76, 0}};
    // The listed keys sit on both sides of each change of weight, for instance 12 with 50 and 13
    // with 5, so a shifted boundary shows up.
    for (const auto& [key, weight] : weights) EXPECT_EQ(TBattleEngine::GetFlavourWeight(key), weight) << key;

    // Keys 2 and 13 weigh 50 and 5: over many draws key 2 comes ten times as often.
    std::map<int32_t, int32_t> drawn;
    // Weights of 50 and 5 make key 2 likely in 50 of 55 draws, about 364 of the 400 seeds, and key
    // 13 in about 36. The limits of 330 and 10 leave room for chance, and the fixed seeds keep the
    // counts repeatable.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        UGlobProc::RandSeed(seed);
        World.BattleFlavours.Clear();
        World.BattleFlavours.Add(2, "1|North|Sortie|Hill");
        World.BattleFlavours.Add(13, "1|South|Fleet");
        std::string text;
        Engine->GetFlavourText("2", "North", text, false);
        ASSERT_EQ(World.BattleFlavours.GetCount(), 1);
        // The drawn record is removed, so the one that remains tells which was taken: if 13 is
        // left, key 2 was drawn.
        ++drawn[World.BattleFlavours.Keys.GetValue(0) == 13 ? 2 : 13];
        // Key 2 fills its template with four fields, key 13 with three.
        EXPECT_EQ(text, World.BattleFlavours.Keys.GetValue(0) == 13 ? "1/North/Sortie/Hill" : "1 wind South Fleet");
    }
    EXPECT_GT(drawn[2], 330);
    EXPECT_GT(drawn[13], 10);

    // A key of 50 or more is drawn and removed but leaves the quiet-round text.
    World.BattleFlavours.Clear();
    // Key 50 has a weight of 10 and is the sole record, so it is certain to be drawn. The text is
    // then filled from the arguments, 4 and South, and not from the record's own fields.
    World.BattleFlavours.Add(50, "1|Air|Wing");
    std::string text;
    Engine->GetFlavourText("4", "South", text, false);
    EXPECT_EQ(text, "Round 4: South holds");
    EXPECT_EQ(World.BattleFlavours.GetCount(), 0);
}

TEST_F(BattlePresentationTest, TheGaugeIsUpdatedAfterItsDelayWithTheSidesOfTheBattle) {
    TGroup* own = StackOf(Human, 7, {Brigade});
    TGroup* ally = StackOf(Human, 7, {Brigade});
    TGroup* enemy = StackOf(Computer, 7, {Brigade});
    own->Posture = 0;
    own->EntrenchLevel = 1;
    enemy->EntrenchLevel = 2;
    Rebuild();
    // Without any enemy power the ratio below would divide by zero. The equal power of the two
    // human stacks is needed for the tie between them further down.
    ASSERT_GT(enemy->GetPower(), 0);
    ASSERT_EQ(own->GetPower(), ally->GetPower());
    // The player's two stacks against the computer's one.
    const int32_t ratio = int32_t(std::nearbyint(2.0 * own->GetPower() / enemy->GetPower() * 100));
    const std::vector<TGroup*> stacks{own, ally, enemy};
    // Against nobody: 300; no player: 0.
    EXPECT_EQ(Engine->GetPowerRatio(stacks), ratio);
    EXPECT_EQ(Engine->GetPowerRatio({own, ally}), 300);
    EXPECT_EQ(Engine->GetStrongestEnemy(Human->UID, stacks), enemy);
    EXPECT_EQ(Engine->GetStrongestAlly(Human->UID, stacks), own); // the first of equals
    EXPECT_EQ(Engine->GetStrongestEnemy(Computer->UID, stacks), own);
    EXPECT_EQ(Engine->CountEnemyTroops(Human->UID, stacks, false), enemy->CountMen());
    World.CurrentFaction = nullptr;
    EXPECT_EQ(Engine->GetPowerRatio(stacks), 0);
    World.CurrentFaction = Human;

    struct Case {
        int32_t HostScale, Coeff, Delay;
    };
    // The coefficient is 4 in both rows, so the difference between the resulting delays, 22 and 2,
    // comes from the host scale.
    for (const Case c : {Case{3, 4, 22}, Case{2, 4, 2}}) {
        USettings::HostScaleDelay = c.HostScale;
        USettings::inoBattleDelayCoeff = c.Coeff;
        World.BattleGauge = {};
        // A last round of -1 lets the commentary be drawn anew in each pass. It ends at 0 while
        // the text says "Round 1", so the rounds shown to the player count from one.
        Engine->LastFlavourRound = -1;
        Engine->PresentationDelay = 1;
        Engine->ShowBattleAction(7, stacks, 10, enemy, FirstElement(own), 2, 0, 0);
        EXPECT_EQ(Engine->PresentationDelay, c.Delay);
        EXPECT_EQ(World.BattleRegion, -1);
        const TGameSim::TBattleGauge& gauge = World.BattleGauge;
        EXPECT_EQ(gauge.PowerRatio, ratio);
        EXPECT_EQ(gauge.RangeStep, 2);
        EXPECT_EQ(gauge.FriendlyFlag, Human->GetBattleRightFlagImg());
        EXPECT_EQ(gauge.EnemyFlag, Computer->GetBattleLeftFlagImg());
        EXPECT_EQ(gauge.FriendlyTroops, own->CountMen() + ally->CountMen());
        EXPECT_EQ(gauge.EnemyTroops, enemy->CountMen());
        // The two human stacks are entrenched differently, and the gauge shows the level of the
        // first, which is also the one chosen as the strongest ally. The troop counts, by
        // contrast, add up both stacks.
        EXPECT_EQ(gauge.FriendlyEntrenchment, 1);
        EXPECT_EQ(gauge.EnemyEntrenchment, 2);
        // Three quiet-round lines in the newest tier for round 1, naming one side.
        for (const std::string& line : gauge.Commentary[0])
            EXPECT_TRUE(line == "Round 1: " + Human->GetName() + " holds" ||
                        line == "Round 1: " + Computer->GetName() + " holds")
                << line;
        EXPECT_EQ(Engine->LastFlavourRound, 0);
    }
    // Below its delay the gauge only counts.
    World.BattleGauge.PowerRatio = -5;
    Engine->PresentationDelay = -3;
    Engine->ShowBattleAction(7, stacks, 10, enemy, FirstElement(own), 2, 0, 1);
    EXPECT_EQ(Engine->PresentationDelay, -2);
    EXPECT_EQ(World.BattleGauge.PowerRatio, -5);

    // No friendly stack among the battle's: reported (an error under FullDebug), nothing shown.
    ClearLog();
    // The same call is made twice to show that the message is the same and that just its level
    // changes, from 0 to 2 under FullDebug.
    Engine->ShowBattleAction(7, {enemy}, 10, enemy, FirstElement(own), 2, 0, 1);
    USettings::FullDebug = true;
    Engine->ShowBattleAction(7, {enemy}, 10, enemy, FirstElement(own), 2, 0, 1);
    const std::vector<std::string> values{"BattleEngine", "No friendly group found. Error reported only in Full Debug."};
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(0, values), Line(2, values)}));
}

TEST_F(BattlePresentationTest, SoundsAndVoicesPlayOnlyInAShownBattle) {
    TGroup* own = StackOf(Human, 7, {MarineCompany});
    TGroup* enemy = StackOf(Computer, 7, {MarineCompany});
    TGroup* fleet = StackOf(Human, 6, {Squadron});
    Rebuild();
    TSubUnit* marine = FirstElement(own);
    // The new sound system at full chance plays the attacker's common ranged sound.
    USettings::inoNewBattleSoundSystem = true;
    // Full chance and full power coefficient take the luck out of whether a sound is played.
    USettings::inoNBSSBaseChance = 100;
    USettings::inoNBSSPowerCoeffH = 100;
    Engine->ElementCount = 2;
    // From -100 the counter stays far below the point of a gauge update during both calls, which
    // shows that sounds don't wait for the gauge.
    Engine->PresentationDelay = -100;
    Engine->ShowBattleAction(7, {own, enemy}, 4, enemy, marine, 2, 0, 0);
    ASSERT_FALSE(Media.Played.empty());
    EXPECT_EQ(Media.Played.front(), "sound 5");
    Media.Played.clear();
    // The range step falls from 2 to 0 and everything else stays the same, so the change from
    // sound 5 to sound 6 is due to the range.
    Engine->ShowBattleAction(7, {own, enemy}, 4, enemy, marine, 0, 0, 0);
    ASSERT_FALSE(Media.Played.empty());
    EXPECT_EQ(Media.Played.front(), "sound 6");

    // A combat voice at full chance: the model's voice set, the faction UID's parity.
    USettings::inoCombatVoices = 2;
    Media.Played.clear();
    Engine->PlayCombatVoice(7, marine, 100, 3);
    EXPECT_EQ(Media.Played, (std::vector<std::string>{"voice 3 Red odd"})); // faction 5
    // No voice for a ship, for a failed chance, or in a region without a stack of the player.
    Media.Played.clear();
    // The fleet belongs to the player and lies in region 6, so it is being a ship that silences
    // it. The other two calls use the marine that has just spoken and vary either the chance or
    // the region.
    Engine->PlayCombatVoice(6, FirstElement(fleet), 100, 3);
    Engine->PlayCombatVoice(7, marine, 0, 3);
    Engine->PlayCombatVoice(5, marine, 100, 3);
    EXPECT_TRUE(Media.Played.empty());

    // Background hosting and an enemy-only battle: no die drawn, nothing changed.
    const auto untouched = [&](const char* what) {
        const uint64_t draws = UGlobProc::RandomDraws();
        Engine->PresentationDelay = 1;
        Engine->ShowBattleAction(7, {own, enemy}, 4, enemy, marine, 2, 0, 0);
        Engine->PlayCombatVoice(7, marine, 100, 3);
        EXPECT_EQ(UGlobProc::RandomDraws(), draws) << what;
        EXPECT_EQ(Engine->PresentationDelay, 1) << what;
        EXPECT_TRUE(Media.Played.empty()) << what;
    };
    UGameSim::BackgroundHosting = true;
    untouched("background hosting");
    // Hosting is switched off again before the next check, otherwise it would hide the battle by
    // itself and the fog of war would go untested.
    UGameSim::BackgroundHosting = false;
    // Under fog of war without a watching player every region is fogged.
    USettings::FoWActivated = true;
    World.CurrentFaction = nullptr;
    EXPECT_FALSE(Engine->IsBattleShown(7, nullptr));
    untouched("no player");
}

} // namespace
