// The faction's save block: written and read back, old and damaged blocks,
// the replacement field and the filters of turn files.
#include "world/StackWorldTest.h"

#include "affairs/UGameEvent.h"
#include "core/UGameRecords.h"
#include "forces/UUnit.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class FactionBlockTest : public StackWorldTest {
protected:
    void TearDown() override {
        USettings::FoWActivated = SavedFoW;
        USettings::Password = SavedPassword;
        World.Host()->Hosting = false;
        World.Host()->WritingHostFile = false;
        World.Host()->TurnFileFactionUID = -1;
        StackWorldTest::TearDown();
    }
    static std::vector<std::string> Write(TFaction* faction) {
        std::vector<std::string> lines;
        EXPECT_TRUE(faction->Serialize(&lines));
        return lines;
    }
    static int32_t CountLines(const std::vector<std::string>& lines, const std::string& text) {
        return int32_t(std::count(lines.begin(), lines.end(), text));
    }
    void AddMessage(TFaction* faction, int32_t addressee, const std::string& title) {
        auto event = std::make_unique<TGameEvent>();
        event->FactionUID = addressee;
        event->Title = title;
        faction->GetGameEvents().Add(std::move(event));
    }
    // Replaces the faction of the list at index by a faction made for loading,
    // which reads the lines; the former one is handed back.
    std::unique_ptr<TFaction> ReadIntoFresh(int32_t index, const std::vector<std::string>& lines, TFaction*& fresh) {
        std::unique_ptr<TFaction> former = World.Factions()->Extract(index);
        World.Factions()->Insert(index, TFaction::CreateForLoad(World.Factions(), -1));
        fresh = World.Factions()->Get(index);
        EXPECT_TRUE(fresh->UnSerialize(&lines));
        return former;
    }

    bool SavedFoW = USettings::FoWActivated;
    std::string SavedPassword = USettings::Password;
};

TEST_F(FactionBlockTest, AFactionWrittenAndReadBackIsTheSame) {
    Human->LoyaltySide = 1;
    Human->VictoryThreshold = 75;
    Human->EcoCrisisTurn = -4;
    Human->Spare60 = 9;
    Human->BaseMaxEntrench = 2; // 0 would take the setting on reading
    Human->SetLocalPlayer(true);
    Human->Description = "$FacDesc";
    Human->SpareSlot84 = "kept|as|is";
    Human->WinParams = "strWon|1|strWonText||-1";
    Human->LoseParamsVP = "strLost|1|strLostText|Lost.jpg|3";
    Human->AttackRules.Add("12");
    Human->AttackRules.Add("Ambush");
    Human->Objectives.Add(3, 40);
    Human->ProvLeaders.AddValue(501);
    Human->ForcePool.Add(11, 3);
    auto record = std::make_unique<TRempls>();
    record->Slots[4] = 7;
    Human->Rempls.AddObject("FRA", record.release());
    Human->Rempls.AddObject("GER", new TRempls); // all 0: not written
    TGroup* stack = StackOf(Human, 3, {Corps, Brigade});
    StackOf(Human, 7, {Brigade});
    Human->GetRegions().Fetch(5, true)->SetControl(60);
    // A colony in a national region: its penetration and status are read
    // as saved (the penetration setter would make it status 6 there).
    Human->GetNationalRgns().AddValue(7);
    TRegion* colony = Human->GetRegions().Fetch(7, true);
    colony->SetColonialStatus(5);
    ASSERT_EQ(colony->ColonialPenetration, 101);
    AddMessage(Human, Human->UID, "Victory at R3");
    AddMessage(Human, Human->UID, "Harvest");
    const int32_t units = stack->Count();

    const std::vector<std::string> lines = Write(Human);
    EXPECT_EQ(lines.front(), "{Faction}");
    EXPECT_EQ(lines.back(), "{/Faction}");
    EXPECT_EQ(lines[1], std::to_string(Human->UID));
    EXPECT_EQ(lines[61 + 1], "$FacDesc");
    EXPECT_EQ(lines[61 + 2], "FRA|0|0|0|0|7|" + [] {
        std::string zeros;
        for (int i = 0; i < 195; ++i) zeros += "0|";
        return zeros;
    }());
    EXPECT_EQ(lines[61 + 7], "strWon|1|strWonText||-1");
    EXPECT_EQ(lines[61 + 8], "NULL");
    EXPECT_EQ(lines[61 + 13], "|12|Ambush");
    EXPECT_EQ(lines[61 + 40], "#Aifg#0&NULL&NULL&NULL&#Aifg#NULL#Aifg#NULL#Aifg#50|50#Aifg#NULL#Aifg#|1|10|6|10|"
                              "300|100|300|5|3|75|2|4|5|8|150|10|25|2|5|5|2|125|66|50|6|11|16|16|11|3|5|150|100|"
                              "250|75|100|75|7|8|90|60|1|#Aifg#NULL#Aifg#NULL#Aifg#NULL#Aifg#");
    EXPECT_EQ(lines[146], "  {Group}");
    EXPECT_EQ(CountLines(lines, "  {Group}"), 2);
    EXPECT_EQ(CountLines(lines, "  {Event}"), 2);
    // Every nested line carries the two blanks.
    for (size_t i = 146; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 2), "  ") << i;

    TFaction* copy = nullptr;
    const std::unique_ptr<TFaction> original = ReadIntoFresh(0, lines, copy);
    EXPECT_EQ(copy->UID, original->UID);
    EXPECT_EQ(copy->LoyaltySide, 1);
    EXPECT_EQ(copy->EcoCrisisTurn, -4);
    EXPECT_EQ(copy->Spare60, 9);
    EXPECT_TRUE(copy->IsLocalPlayer());
    EXPECT_EQ(copy->SpareSlot84, "kept|as|is");
    EXPECT_EQ(copy->WinParams, "strWon|1|strWonText||-1");
    EXPECT_EQ(copy->WinParamsVP, "");
    EXPECT_EQ(copy->LoseParams, "");
    EXPECT_EQ(copy->LoseParamsVP, "strLost|1|strLostText|Lost.jpg|3");
    EXPECT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->Get(0)->Count(), units);
    EXPECT_EQ(copy->GetRegions().Fetch(5, false)->GetControl(), 60);
    EXPECT_EQ(copy->GetRegions().Fetch(7, false)->ColonialPenetration, 101);
    EXPECT_EQ(copy->GetRegions().Fetch(7, false)->ColonialStatus, 5);
    // The region commons take the colony in when rebuilt from the records.
    ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
    EXPECT_EQ(World.RegionCmns()->GetBestColonialStatus(7), 5);
    std::vector<TFaction*> penetrating;
    EXPECT_EQ(World.RegionCmns()->GetColPenList(7, penetrating), 101);
    EXPECT_EQ(penetrating, std::vector<TFaction*>{copy});
    ASSERT_EQ(copy->GetGameEvents().Count(), 2);
    EXPECT_EQ(copy->GetGameEvents().Get(0)->Title, "Victory at R3");
    EXPECT_EQ(copy->ForcePool.GetValue(11), 3);
    ASSERT_EQ(copy->Rempls.Count(), 1);
    EXPECT_EQ(dynamic_cast<TRempls*>(copy->Rempls.GetObject(0))->Slots[4], 7);
    // Written again, the copy gives the same integers and slots, and the
    // same region records and messages (the stacks' elements recompute
    // values of their own when read).
    const std::vector<std::string> again = Write(copy);
    EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + 146),
              std::vector<std::string>(lines.begin(), lines.begin() + 146));
    const auto tail = [](const std::vector<std::string>& block) {
        return std::vector<std::string>(std::find(block.begin(), block.end(), "  {Region}"), block.end());
    };
    EXPECT_EQ(tail(again), tail(lines));
    EXPECT_EQ(CountLines(tail(lines), "  {Region}"), 3);
    // Reading the block again into the same faction does not repeat its
    // attack rules.
    EXPECT_TRUE(copy->UnSerialize(&lines));
    EXPECT_EQ(copy->AttackRules.Count(), 2);
}

TEST_F(FactionBlockTest, OldAndPaddedBlocksAreRead) {
    TFaction* faction = nullptr;
    // The integer part ends after the UID: the next line is slot 0; the
    // first tag line ends the slots. Blank lines after the end tag count for
    // nothing.
    const std::unique_ptr<TFaction> former =
        ReadIntoFresh(1, {"{Faction}", " 77 ", "Old Name", "An old nation", "{/Faction}", "", "  "}, faction);
    EXPECT_EQ(faction->UID, 77);
    EXPECT_EQ(faction->BlockName, "Old Name");
    EXPECT_EQ(faction->Description, "An old nation");
    EXPECT_TRUE(faction->RemplsSlot.empty());
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionBlockTest, RefusedBlocksAreLogged) {
    const std::string uid = std::to_string(Human->UID), name = Human->GetName();
    const struct {
        std::vector<std::string> Lines;
        std::vector<std::string> Message;
    } cases[] = {
        {{"{Faction}"}, {"Too few entries", "1"}},
        {{"{Group}", "{/Faction}"}, {"Wrong start tag, found:", "{Group}", "expected:", "{Faction}"}},
        {{"{Faction}", "1", "{/Group}", ""}, {"Wrong end tag, found:", "{/Group}", "expected:", "{/Faction}"}},
    };
    for (const auto& c : cases) {
        ClearLog();
        EXPECT_FALSE(Human->UnSerialize(&c.Lines));
        std::vector<std::string> values = {"TFaction.UnSerialize", "Faction (UID, Name):", uid, name};
        values.insert(values.end(), c.Message.begin(), c.Message.end());
        EXPECT_EQ(Log(), (std::vector<std::string>{Line(1, values)}));
        EXPECT_FALSE(Human->IsLoading);
    }
}

TEST_F(FactionBlockTest, AReplacementFieldOfTheWrongSizeIsIgnored) {
    Human->RemplsSlot = "FRA|1|2|";
    std::vector<std::string> lines = Write(Human); // rebuilt from the empty list
    lines[61 + 2] = "FRA|1|2|";
    ClearLog();
    ASSERT_TRUE(Human->UnSerialize(&lines));
    EXPECT_EQ(Human->Rempls.Count(), 0);
    EXPECT_TRUE(Human->RemplsSlot.empty());
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(1, {"TFaction.UnSerialize: Unexpected number of records in the replacement field:",
                                  "FRA|1|2|", "Remplacements ignored for faction", Human->GetName()})}));
}

TEST_F(FactionBlockTest, StacksWithoutUnitsAreDroppedAfterReading) {
    Human->CreateGroup(2, -2, "Empty", 0, 0, false, 1);
    StackOf(Human, 3, {Brigade});
    const std::vector<std::string> lines = Write(Human);
    EXPECT_EQ(CountLines(lines, "  {Group}"), 2);
    ASSERT_TRUE(Human->UnSerialize(&lines));
    ASSERT_EQ(Human->Count(), 1);
    EXPECT_EQ(Human->Get(0)->StartSubSpace, 3);
}

TEST_F(FactionBlockTest, TurnFilesFilterStacksAndMessages) {
    StackOf(Computer, 4, {Brigade});
    AddMessage(Computer, Human->UID, "For the human");
    AddMessage(Computer, Computer->UID, "For the computer");
    THost& host = *World.Host();
    const struct {
        const char* Name;
        bool FoW, Hosting, HostFile;
        int32_t TurnFile;
        int32_t Groups, Events;
    } cases[] = {
        {"outside hosting", true, false, false, -1, 1, 2},
        {"host file", true, true, true, -1, 1, 2},
        {"human's turn file, fog of war", true, true, false, Human->UID, 0, 1},
        {"human's turn file, no fog of war", false, true, false, Human->UID, 1, 1},
        {"computer's own turn file", true, true, false, Computer->UID, 1, 1},
    };
    for (const auto& c : cases) {
        USettings::FoWActivated = c.FoW;
        host.Hosting = c.Hosting;
        host.WritingHostFile = c.HostFile;
        host.TurnFileFactionUID = c.TurnFile;
        const std::vector<std::string> lines = Write(Computer);
        EXPECT_EQ(CountLines(lines, "  {Group}"), c.Groups) << c.Name;
        EXPECT_EQ(CountLines(lines, "  {Event}"), c.Events) << c.Name;
        if (c.TurnFile == Human->UID) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), "  For the human"), lines.end()) << c.Name;
        }
    }
}

TEST_F(FactionBlockTest, ARequestFileWrittenWhileHostingIsWarnedAbout) {
    World.Host()->Hosting = true;
    Human->OrdersMode = true;
    Human->AILevel = -1;
    Write(Human);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(1, {"TFaction.Serialize", "Faction (UID, Name):",
                                                        std::to_string(Human->UID), Human->GetName(),
                                                        "Saving a request file while hosting."})}));
}

TEST_F(FactionBlockTest, ThePasswordSlotHoldsASaltedDigest) {
    World.CurrentFaction = Human;
    USettings::Password = "s3cret";
    const std::string slot = Write(Human)[61 + 30];
    EXPECT_EQ(slot.rfind("PBKDF2V:10000:", 0), 0u) << slot;
    EXPECT_EQ(slot.find("s3cret"), std::string::npos);
    EXPECT_TRUE(Human->CheckPassword("s3cret"));
    EXPECT_FALSE(Human->CheckPassword("s3cre"));
    // Saved again with the same setting: the same slot.
    EXPECT_EQ(Write(Human)[61 + 30], slot);
    // Read back into a fresh faction, the digest still checks.
    TFaction* copy = nullptr;
    const std::unique_ptr<TFaction> former = ReadIntoFresh(0, Write(Human), copy);
    EXPECT_EQ(copy->Password, slot);
    EXPECT_TRUE(copy->CheckPassword("s3cret"));
    // A changed setting is digested anew; an empty one empties the slot.
    World.CurrentFaction = copy;
    USettings::Password = "other";
    EXPECT_NE(Write(copy)[61 + 30], slot);
    EXPECT_TRUE(copy->CheckPassword("other"));
    USettings::Password.clear();
    EXPECT_EQ(Write(copy)[61 + 30], "NULL");
    EXPECT_TRUE(copy->CheckPassword("anything"));
}

// The player's order file proves the password with the stored digest's
// salt: the host takes that proof, but neither the stored digest itself nor
// the proof of another password; a digest of the older form (whose digest
// is the proof) still checks.
TEST_F(FactionBlockTest, AnOrderFileProvesThePasswordWithoutItsDigest) {
    World.CurrentFaction = Human;
    USettings::Password = "s3cret";
    const std::string digest = Write(Human)[61 + 30];
    Human->OrdersMode = true;
    const std::string proof = Write(Human)[61 + 30];
    Human->OrdersMode = false;
    EXPECT_EQ(Human->Password, digest);
    const size_t saltAt = digest.find(':', 8) + 1;
    const std::string salt = digest.substr(saltAt, digest.find(':', saltAt) - saltAt);
    EXPECT_EQ(proof.rfind("PROOF:10000:" + salt + ":", 0), 0u) << proof;
    EXPECT_EQ(proof.find(digest.substr(digest.rfind(':') + 1)), std::string::npos);
    EXPECT_TRUE(Human->AcceptsOrderPassword(proof));
    for (const std::string& forged : {digest, std::string(), "PROOF:10000:" + salt + ":" + digest.substr(digest.rfind(':') + 1)})
        EXPECT_FALSE(Human->AcceptsOrderPassword(forged)) << forged;
    USettings::Password = "other";
    Human->OrdersMode = true;
    const std::string wrong = Write(Human)[61 + 30];
    Human->OrdersMode = false;
    // (The player's own world took the new password; the host's keeps the old.)
    Human->Password = digest;
    EXPECT_FALSE(Human->AcceptsOrderPassword(wrong));
    // Read back into the faction from the player's own order file, the
    // proof leaves the stored digest in place.
    USettings::Password = "s3cret";
    Human->OrdersMode = true;
    const std::vector<std::string> orders = Write(Human);
    Human->OrdersMode = false;
    Human->Password = digest;
    ASSERT_TRUE(Human->UnSerialize(TLineView(&orders)));
    EXPECT_EQ(Human->Password, digest);

    // The older form: "PBKDF2:", its digest the proof itself.
    const std::string legacy = "PBKDF2:10000:" + salt + ":" + proof.substr(proof.rfind(':') + 1);
    Computer->Password = legacy;
    EXPECT_TRUE(Computer->CheckPassword("s3cret"));
    EXPECT_FALSE(Computer->CheckPassword("other"));
    EXPECT_TRUE(Computer->AcceptsOrderPassword(proof));
    EXPECT_FALSE(Computer->AcceptsOrderPassword(wrong));
    // No faction without a password asks for one.
    Computer->Password.clear();
    EXPECT_TRUE(Computer->AcceptsOrderPassword(""));
}

TEST_F(FactionBlockTest, AnOldClearPasswordIsCheckedInClearAndStoredAsDigest) {
    Computer->Password = "opensesame";
    EXPECT_TRUE(Computer->CheckPassword("opensesame"));
    EXPECT_FALSE(Computer->CheckPassword("OPENSESAME"));
    const std::string slot = Write(Computer)[61 + 30];
    EXPECT_EQ(slot.rfind("PBKDF2V:", 0), 0u);
    EXPECT_TRUE(Computer->CheckPassword("opensesame"));
    // The human's turn file leaves the computer's slot empty.
    World.Host()->Hosting = true;
    World.Host()->TurnFileFactionUID = Human->UID;
    EXPECT_EQ(Write(Computer)[61 + 30], "NULL");
    EXPECT_EQ(Computer->Password, slot);
}

} // namespace
