#include "database/UFactionDef.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UDefAttributes.h"
#include "settings/USettings.h"

namespace UFactionDef {

TFactionDefs* FactionDefs = nullptr;

const TDefDatabaseInfo& FactionDefsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TFactionDefs";
        i.LogName = "TFactionDefs.LoadFromFile";
        i.Extension = "fac";
        i.SummaryPrefix = "TFactionDefs.LoadFromFile ";
        i.SummaryLoaded = " FactionDef loaded, out of ";
        i.SummaryFiles = " FactionDef files.";
        i.UIDRule = TUIDRule::SkipFile;
        i.SkipMessage = "FactionDef UID is not a numeric in file";
        i.SequenceMessage =
            "FactionDef definitions have some discrepancies, make sure that 1 - the factions UID are "
            "numbered in sequence, 2 - Start from zero";
        i.OutOfRangeText = "FactionDefs Index out of range (Index/MaxIndex):";
        i.OutOfRangeGivesFirst = true;
        return i;
    }();
    return info;
}

} // namespace UFactionDef

// ---- TFactionDef ---------------------------------------------------------------

TFactionDef::TFactionDef(const TFactionDefStruc& rec) {
    UID = rec.UID;
    Kind = rec.Kind;
    Name = rec.Name;
    ShortName = rec.ShortName;
    MiniFlagImg = rec.MiniFlagImg;
    GroupNumbering = rec.GroupNumbering;
    UnitNumbering = rec.UnitNumbering;
    FactionType = rec.FactionType;
    FactionTag = rec.FactionTag;
    FactionFileID = rec.FactionFileID;
    NativeTag = rec.NativeTag;
    DisplayTag = rec.DisplayTag;
    CoopTag = rec.CoopTag;
    AdjectiveF = rec.AdjectiveF;
    AdjectiveM = rec.AdjectiveM;
    Text = rec.Text;
    PopName = rec.PopName;
    BackgroundBmp = rec.BackgroundBmp;
    CSFlagImg = rec.CSFlagImg;
    CSFlagNb = rec.CSFlagNb;
    FactionPickFlag = rec.FactionPickFlag;
    FactionPickFlagHL = rec.FactionPickFlagHL;
    LeftFlagImg = rec.LeftFlagImg;
    RightFlagImg = rec.RightFlagImg;
    LedgerImage = rec.LedgerImage;
    LedgerSigImg = rec.LedgerSigImg;
    LedgerSigImgSmall = rec.LedgerSigImgSmall;
    LedgerFinancialsImg = rec.LedgerFinancialsImg;
    LedgerDraftsImg = rec.LedgerDraftsImg;
    EventBackImg = rec.EventBackImg;
    LedgerPoliticsImg = rec.LedgerPoliticsImg;
    InspectorBmp = rec.InspectorBmp;
    HQStackName = rec.HQStackName;
    ForceName = rec.ForceName;
    DetachName = rec.DetachName;
    LeaderForce = rec.LeaderForce;
    FleetName = rec.FleetName;
    LeaderFleetName = rec.LeaderFleetName;
    Leader3Force = rec.Leader3Force;
    Leader2Force = rec.Leader2Force;
    Leader1Force = rec.Leader1Force;
    Leader3ColoForce = rec.Leader3ColoForce;
    Leader2ColoForce = rec.Leader2ColoForce;
    Leader1ColoForce = rec.Leader1ColoForce;
    ColoName = rec.ColoName;
    SmallCombiName = rec.SmallCombiName;
    MedCombiName = rec.MedCombiName;
    LargeCombiName = rec.LargeCombiName;
    LeaderRank1 = rec.LeaderRank1;
    LeaderRank2 = rec.LeaderRank2;
    LeaderRank3 = rec.LeaderRank3;
    Color = rec.Color;
    SecondaryColor = rec.SecondaryColor;
    MinimapColor = rec.MinimapColor;
    Cursor = rec.Cursor;
    HQStackBadge = rec.HQStackBadge;
    HQStackBadNb = rec.HQStackBadNb;
    LdrNameInHQ = rec.LdrNameInHQ;
    MaxCapitalNb = rec.MaxCapitalNb;
    ForeignEntryKind = rec.ForeignEntryKind;
    NationResilience = rec.NationResilience;
    WarWeariness = rec.WarWeariness;
    CapitalSymbol = rec.CapitalSymbol;
    IsMajor = rec.IsMajor;
    AreaUIFilter = rec.AreaUIFilter;
    InterfElt1 = rec.InterfElt1;
    InterfElt2 = rec.InterfElt2;
    InterfElt3 = rec.InterfElt3;
    RecoverRate = rec.RecoverRate;
    StateEthnic = rec.StateEthnic;
    SetArmyBullet(rec.ArmyBullet);
    SetFleetBullet(rec.FleetBullet);

    // GHQ entries: groups of four fields (three texts, an integer); a last
    // incomplete group still gives an entry.
    const std::string& ghq = rec.GHQInfos;
    const int32_t fields = ZUProcUtils::CountFields(ghq, '|');
    if (fields % 4 != 0)
        UProfiler::WriteLog({"TFactionDef.Create", "Erroneous FactionDef GHQ definitions :", UID, Name, ghq},
                            2);
    for (int32_t k = 1; k <= fields; k += 4) {
        TClassGen& entry = *GHQList.Get(GHQList.AddItem(3, 1, 0, 0));
        for (int32_t t = 0; t < 3; ++t)
            entry.Texts[size_t(t)] = ZUProcUtils::GetField(ghq, k + t, '|', 1);
        entry.Integers[0] = ZUProcUtils::GetIntField(ghq, k + 3, '|', 0, 1);
    }
    BlockadeCoo.LoadFromText(rec.BlockadeCoo, 100);
}

void TFactionDef::SetArmyBullet(const std::string& value) {
    if (value != FArmyBullet) FArmyBullet = value;
}

void TFactionDef::SetFleetBullet(const std::string& value) {
    if (value != FFleetBullet) FFleetBullet = value;
}

int32_t TFactionDef::GetGHQCount() const {
    return GHQList.Count();
}

int32_t TFactionDef::GetGHQCount(const std::string& name) const {
    int32_t count = 0;
    for (int32_t i = 0; i < GHQList.Count(); ++i)
        if (GHQList.Get(i)->Texts[0] == name) ++count;
    return count;
}

void TFactionDef::GetGHQ(int32_t index, std::string& first, std::string& second, std::string& third,
                         int32_t& value) const {
    first.clear();
    second.clear();
    third.clear();
    if (index < 0 || index >= GHQList.Count()) {
        UProfiler::WriteLog({"TFactionDef.GetGHQ", "Too Low/ Too high GHQ index for Faction (UID/Name)", UID,
                             Name, "Index:", index},
                            2);
        return;
    }
    const TClassGen& entry = *GHQList.Get(index);
    first = entry.Texts[0];
    second = entry.Texts[1];
    third = entry.Texts[2];
    value = entry.Integers[0];
}

int32_t TFactionDef::FindGHQ(const std::string& name) const {
    const std::string wanted = UDefAttributes::UpperAscii(ZUProcUtils::ToPlainAscii(name));
    for (int32_t i = 0; i < GHQList.Count(); ++i)
        if (UDefAttributes::UpperAscii(ZUProcUtils::ToPlainAscii(GHQList.Get(i)->Texts[1])) == wanted)
            return i;
    return -1;
}

std::string TFactionDef::GetMiniFlagImage() const {
    return USettings::inoFactionAutocalcImgName ? "MiniFlag_" + DisplayTag : MiniFlagImg;
}

std::string TFactionDef::GetCounterImage() const {
    return "Counter_" + DisplayTag;
}

std::string TFactionDef::GetBottomLeftBannerImage() const {
    return USettings::inoFactionAutocalcImgName ? "BottomLeft_Banner_" + DisplayTag : InterfElt2;
}

// ---- TFactionDefs --------------------------------------------------------------

TFactionDefs::TFactionDefs(const std::string& folder) : TDefDatabaseOf(UFactionDef::FactionDefsInfo()) {
    Load(folder);
}

TUIDObject* TFactionDefs::ReadDefinition(const std::string& file, int32_t uid) {
    // A key that is missing or not an integer is logged and gives 0.
    auto checkedInt = [&file](const std::string& key, const std::string& message) {
        int32_t value;
        if (!ZUProcUtils::TryStrToIntDef(ReadText(file, key, ""), value, ZUProcUtils::NoValue)) {
            UProfiler::WriteLog({"TFactionDefs.LoadFromFile", message, file}, 2);
            value = 0;
        }
        return value;
    };
    // A key that is missing or not an integer gives the fallback.
    auto intOr = [&file](const std::string& key, int32_t fallback) {
        int32_t value;
        ZUProcUtils::TryStrToIntDef(ReadText(file, key, ""), value, fallback);
        return value;
    };
    auto text = [&file](const std::string& key, const std::string& def = "") {
        return ReadText(file, key, def);
    };
    const std::string nothing = "NothingBitmap.bmp";

    TFactionDefStruc rec;
    rec.UID = uid;
    rec.Kind = checkedInt("Kind", "FactionDef kind is not a numeric in file");
    rec.GroupNumbering = checkedInt("GroupNumbering", "Group numbering is not a numeric in file");
    rec.UnitNumbering = checkedInt("UnitNumbering", "Unit numbering is not a numeric in file");
    rec.FactionType = intOr("FactionType", 0);
    rec.Name = text("Name");
    rec.ShortName = text("ShortName");
    rec.AdjectiveF = text("AdjectiveF");
    rec.AdjectiveM = text("AdjectiveM");
    rec.Text = text("Text");
    rec.PopName = text("PopName");
    rec.BackgroundBmp = text("BackgroundBmp", nothing);
    rec.MiniFlagImg = text("MiniFlagImg", nothing);
    rec.CSFlagImg = text("CSFlagImg", nothing);
    rec.CSFlagNb = ReadInt(file, "CSFlagNb", 0);
    rec.FactionPickFlag = text("FactionPickFlag");
    rec.FactionPickFlagHL = text("FactionPickFlagHL", rec.FactionPickFlag);
    rec.RightFlagImg = text("RightFlagImg", nothing);
    rec.LeftFlagImg = text("LeftFlagImg", nothing);
    rec.ForceName = text("ForceName");
    rec.DetachName = text("DetachName", rec.ForceName);
    rec.LeaderForce = text("LeaderForce");
    rec.HQStackName = text("HQStackName", rec.ForceName);
    rec.FleetName = text("FleetName");
    rec.LeaderFleetName = text("LeaderFleetName", rec.FleetName);
    rec.Leader3Force = text("Leader3Force", rec.LeaderForce);
    rec.Leader2Force = text("Leader2Force", rec.LeaderForce);
    rec.Leader1Force = text("Leader1Force", rec.LeaderForce);
    rec.Leader3ColoForce = text("Leader3ColoForce", rec.ForceName);
    rec.Leader2ColoForce = text("Leader2ColoForce", rec.ForceName);
    rec.Leader1ColoForce = text("Leader1ColoForce", rec.DetachName);
    rec.ColoName = text("ColoName", rec.ForceName);
    rec.InspectorBmp = text("InspectorBmp", nothing);
    rec.ArmyBullet = text("ArmyBullet", nothing);
    rec.FleetBullet = text("FleetBullet", nothing);
    rec.LedgerImage = text("LedgerImage", nothing);
    rec.LedgerSigImg = text("LedgerSigImg", nothing);
    rec.LedgerSigImgSmall = text("LedgerSigImgSmall", nothing);
    rec.LedgerFinancialsImg = text("LedgerFinancialsImg", nothing);
    rec.LedgerDraftsImg = text("LedgerDraftsImg", nothing);
    rec.LedgerPoliticsImg = text("LedgerPoliticsImg", nothing);
    rec.EventBackImg = text("EventBackImg", nothing);
    rec.LargeCombiName = text("LargeCombiName");
    rec.MedCombiName = text("MedCombiName");
    rec.SmallCombiName = text("SmallCombiName");
    rec.LeaderRank1 = text("LeaderRank1");
    rec.LeaderRank2 = text("LeaderRank2");
    rec.LeaderRank3 = text("LeaderRank3");
    rec.FactionTag = text("FactionTag");
    // The file identifier and the two further tags are the faction tag
    // unless given.
    auto tagOr = [&](const std::string& key) {
        const std::string value = text(key);
        return value.empty() ? rec.FactionTag : value;
    };
    rec.FactionFileID = tagOr("FactionFileID");
    rec.NativeTag = text("NativeTag");
    rec.CoopTag = tagOr("CoopTag");
    rec.DisplayTag = tagOr("DisplayTag");
    rec.Color = UGlobProc::StrToColor(text("Color", "0"));
    rec.SecondaryColor = UGlobProc::StrToColor(text("Secondary Color", "0"));
    rec.MinimapColor = UGlobProc::StrToColor(text("MinimapColor", "0"));
    rec.Cursor = text("Cursor", "cursor_32.png");
    rec.GHQInfos = text("GHQInfos");
    if (USettings::Language == 4 || USettings::Language == 6)
        rec.GHQInfos = ZUProcUtils::ToPlainAscii(rec.GHQInfos);
    rec.HQStackBadge = text("HQStackBadge");
    rec.HQStackBadNb = ZUProcUtils::SafeStrToInt(text("HQStackBadNb"), true, 0);
    rec.LdrNameInHQ = text("LdrNameInHQ") == "1";
    rec.BlockadeCoo = text("BlockadeCoo");
    rec.RecoverRate = intOr("RecoverRate", 100);
    rec.MaxCapitalNb = intOr("MaxCapitalNb", 1);
    rec.ForeignEntryKind = intOr("ForeignEntryKind", 0);
    rec.NationResilience = intOr("NationResilience", 1);
    rec.WarWeariness = intOr("WarWeariness", 0);
    rec.CapitalSymbol = text("CapitalSymbol");
    if (rec.CapitalSymbol.empty()) rec.CapitalSymbol = "Star1.png";
    rec.IsMajor = text("IsMajor", "1") == "1";
    rec.AreaUIFilter = intOr("AreaUIFilter", 0);
    rec.InterfElt1 = text("InterfElt1");
    rec.InterfElt2 = text("InterfElt2");
    rec.InterfElt3 = text("InterfElt3");
    rec.StateEthnic = intOr("StateEthnic", -1);
    return Enter(std::make_unique<TFactionDef>(rec), uid);
}

void TFactionDefs::AfterLoad() {
    // Only a database whose UIDs run 0, 1, 2 ... names its common faction.
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->UID != i) return;
    CommonFactionDef = GetByTag("CMN");
}

TFactionDef* TFactionDefs::GetByTag(const std::string& tag) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->FactionTag == tag) return Item(i);
    return nullptr;
}

TFactionDef* TFactionDefs::GetByFileID(const std::string& fileID, bool ownTagOnly) const {
    for (int32_t i = Count() - 1; i >= 0; --i) {
        TFactionDef* def = Item(i);
        if (def->FactionFileID == fileID && (!ownTagOnly || def->FactionFileID == def->FactionTag))
            return def;
    }
    return nullptr;
}

TFactionDef* TFactionDefs::GetFactionByUID(int32_t uid, bool logIt) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->UID == uid) return Item(i);
    if (logIt)
        UProfiler::WriteLog({"TFactionDefs.GetFactionByUID", "The faction of UID", uid, "was not found"}, 3);
    return nullptr;
}
