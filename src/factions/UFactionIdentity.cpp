// What a faction shows of itself: names, stack names, colours, tags and
// picture names, from its definition unless the block's texts replace them.
#include "factions/UFaction.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "settings/USettings.h"

namespace {

// A text of fields is used only when it is longer than this.
constexpr size_t MinUsedText = 10;

// Field n of the text (runs of "|" as one) as a localisation key.
std::string LocalizedField(const std::string& text, int32_t n) {
    std::string key = ZUProcUtils::GetField(text, n, '|', 1);
    // A key may be written with or without its sign: "Name" becomes "$Name", while a field that
    // already holds a '$' at any position is passed on unchanged.
    if (key.find('$') == std::string::npos) key = "$" + key;
    return ULocalize::Localize(key);
}

} // namespace

// Picks the source for one name. A text of 10 characters or fewer leaves the definition in charge,
// and one of 11 replaces it for all the name fields together, so a field lacking in the text is
// not filled from the definition. Definition names are returned as stored, without localisation
// here.
std::string TFaction::NameField(int32_t field, const std::string TFactionDef::*key) const {
    if (NameText.size() <= MinUsedText) {
        const TFactionDef* def = GetFactionDef();
        return def ? def->*key : std::string("InvalidString");
    }
    // The field number is the index itself, so the array needs room for the highest number used by
    // the getters, which is 6. Position 0 is not used by them.
    std::string& cache = FNameCache[size_t(field)];
    // Emptiness marks a field not yet looked up. A filled entry is returned without reading
    // NameText again, so a change of that text shows only after ClearDisplayCaches.
    if (cache.empty()) cache = LocalizedField(NameText, field);
    return cache;
}

// Works like NameField on its own text and cache, but gives an empty string instead of a marker
// word when there is no definition. The cache is indexed by field up to 15.
std::string TFaction::GroupName(int32_t field, const std::string TFactionDef::*key) const {
    if (GroupNamesText.size() <= MinUsedText) {
        const TFactionDef* def = GetFactionDef();
        return def ? def->*key : std::string();
    }
    std::string& cache = FGroupNameCache[size_t(field)];
    if (cache.empty()) cache = LocalizedField(GroupNamesText, field);
    return cache;
}

// Colours follow the same choice between text and definition. The text field passes through
// localisation before it is parsed, so a colour can be given as a key as well. Without a
// definition the result is 0.
uint32_t TFaction::ColorField(int32_t field, uint32_t TFactionDef::*key) const {
    if (ColorText.size() <= MinUsedText) {
        const TFactionDef* def = GetFactionDef();
        return def ? def->*key : 0;
    }
    uint32_t& cache = FColorCache[size_t(field)];
    // A colour counts as known once its alpha byte is not 0.
    if ((cache >> 24) == 0) cache = UGlobProc::StrToColor(LocalizedField(ColorText, field));
    return cache;
}

// Must run after NameText, GroupNamesText or ColorText is replaced by another long text, or the
// getters go on returning the old entries. Empty strings and 0 are the values that the getters
// take as not yet looked up.
void TFaction::ClearDisplayCaches() {
    FNameCache.fill(std::string());
    FGroupNameCache.fill(std::string());
    FColorCache.fill(0);
}

std::string TFaction::GetName() const { return NameField(1, &TFactionDef::Name); }
std::string TFaction::GetShortName() const { return NameField(2, &TFactionDef::ShortName); }
// Field 3 of the text is passed over by these getters, so the numbers must not be closed up: texts
// already written rely on the positions.
std::string TFaction::GetAdjectiveM() const { return NameField(4, &TFactionDef::AdjectiveM); }
std::string TFaction::GetAdjectiveF() const { return NameField(5, &TFactionDef::AdjectiveF); }
std::string TFaction::GetPopName() const { return NameField(6, &TFactionDef::PopName); }

std::string TFaction::GetHQStackName() const { return GroupName(1, &TFactionDef::HQStackName); }
std::string TFaction::GetForceName() const { return GroupName(2, &TFactionDef::ForceName); }
std::string TFaction::GetDetachName() const { return GroupName(3, &TFactionDef::DetachName); }
std::string TFaction::GetFleetName() const { return GroupName(4, &TFactionDef::FleetName); }
std::string TFaction::GetLeaderFleetName() const { return GroupName(5, &TFactionDef::LeaderFleetName); }
std::string TFaction::GetLeader3ForceName() const { return GroupName(6, &TFactionDef::Leader3Force); }
std::string TFaction::GetLeader2ForceName() const { return GroupName(7, &TFactionDef::Leader2Force); }
std::string TFaction::GetLeader1ForceName() const { return GroupName(8, &TFactionDef::Leader1Force); }
std::string TFaction::GetLeader3ColoForceName() const { return GroupName(9, &TFactionDef::Leader3ColoForce); }
std::string TFaction::GetLeader2ColoForceName() const { return GroupName(10, &TFactionDef::Leader2ColoForce); }
std::string TFaction::GetLeader1ColoForceName() const { return GroupName(11, &TFactionDef::Leader1ColoForce); }
std::string TFaction::GetColoName() const { return GroupName(12, &TFactionDef::ColoName); }
// Fields 13 and 14 are not read by these getters; the number 15 is the position in the text, not a
// running count.
std::string TFaction::GetLargeCombiName() const { return GroupName(15, &TFactionDef::LargeCombiName); }

uint32_t TFaction::GetColor() const { return ColorField(1, &TFactionDef::Color); }
uint32_t TFaction::GetSecondaryColor() const { return ColorField(2, &TFactionDef::SecondaryColor); }
uint32_t TFaction::GetMinimapColor() const { return ColorField(3, &TFactionDef::MinimapColor); }

// A replacement tag counts only at exactly three bytes; any other length falls back to the
// definition. The tag also ends up in the picture names built below, so changing it changes which
// pictures are asked for.
std::string TFaction::GetDisplayTag() const {
    if (DisplayTagText.size() == 3) return DisplayTagText;
    const TFactionDef* def = GetFactionDef();
    return def ? def->DisplayTag : std::string();
}

// With the setting on, the name is built from prefix and tag, so "MiniFlag_" and a tag "ABC" give
// "MiniFlag_ABC", and the picture field of the definition is ignored. With it off, the
// definition's field is used, or an empty string without a definition.
std::string TFaction::AutoImage(const char* prefix, const std::string TFactionDef::*key) const {
    if (USettings::inoFactionAutocalcImgName) return prefix + GetDisplayTag();
    const TFactionDef* def = GetFactionDef();
    return def ? def->*key : std::string();
}

std::string TFaction::GetMiniFlagImg() const { return AutoImage("MiniFlag_", &TFactionDef::MiniFlagImg); }
std::string TFaction::GetFactionPickImg() const { return AutoImage("FactionPick_", &TFactionDef::FactionPickFlag); }
std::string TFaction::GetFactionPickHLImg() const {
    return AutoImage("FactionPickHL_", &TFactionDef::FactionPickFlagHL);
}
std::string TFaction::GetBattleLeftFlagImg() const {
    return AutoImage("Battle_LeftFlag_", &TFactionDef::LeftFlagImg);
}
std::string TFaction::GetBattleRightFlagImg() const {
    return AutoImage("Battle_RightFlag_", &TFactionDef::RightFlagImg);
}
std::string TFaction::GetSignatureImg() const { return AutoImage("Signature_", &TFactionDef::LedgerSigImg); }
std::string TFaction::GetSignatureSmallImg() const {
    return AutoImage("SignatureSmall_", &TFactionDef::LedgerSigImgSmall);
}
std::string TFaction::GetEventBackImg() const { return AutoImage("EventBack_", &TFactionDef::EventBackImg); }
std::string TFaction::GetInspectorImg() const { return AutoImage("InspectorImg_", &TFactionDef::InspectorBmp); }
std::string TFaction::GetCursorImg() const { return AutoImage("cursor_32_", &TFactionDef::Cursor); }
// Spelled out instead of using AutoImage, because the definition supplies this name through a
// method and AutoImage takes a pointer to a data member.
std::string TFaction::GetArmyBulletImg() const {
    if (USettings::inoFactionAutocalcImgName) return "ArmyBullet_" + GetDisplayTag();
    const TFactionDef* def = GetFactionDef();
    return def ? def->GetArmyBullet() : std::string();
}
std::string TFaction::GetBottomLeftBannerImg() const {
    return AutoImage("BottomLeft_Banner_", &TFactionDef::InterfElt2);
}
// Built from the tag whatever the setting says, as no definition field stands behind it.
std::string TFaction::GetCounterImg() const { return "Counter_" + GetDisplayTag(); }

namespace {

// Reads one field of a definition that may be null. The fallback T{} is 0 for numbers and an empty
// string for texts, so callers cannot tell a missing definition from a field holding that value.
template <typename T>
T DefValue(const TFactionDef* def, T TFactionDef::*key) {
    return def ? def->*key : T{};
}

} // namespace

std::string TFaction::GetFactionFileID() const { return DefValue(GetFactionDef(), &TFactionDef::FactionFileID); }
std::string TFaction::GetNativeTag() const { return DefValue(GetFactionDef(), &TFactionDef::NativeTag); }
std::string TFaction::GetCoopTag() const { return DefValue(GetFactionDef(), &TFactionDef::CoopTag); }
int32_t TFaction::GetGroupNumbering() const { return DefValue(GetFactionDef(), &TFactionDef::GroupNumbering); }
int32_t TFaction::GetUnitNumbering() const { return DefValue(GetFactionDef(), &TFactionDef::UnitNumbering); }
int32_t TFaction::GetFactionType() const { return DefValue(GetFactionDef(), &TFactionDef::FactionType); }
std::string TFaction::GetBackgroundImg() const { return DefValue(GetFactionDef(), &TFactionDef::BackgroundBmp); }
std::string TFaction::GetCSFlagImg() const { return DefValue(GetFactionDef(), &TFactionDef::CSFlagImg); }
int32_t TFaction::GetCSFlagNb() const { return DefValue(GetFactionDef(), &TFactionDef::CSFlagNb); }
std::string TFaction::GetLedgerImg() const { return DefValue(GetFactionDef(), &TFactionDef::LedgerImage); }
// Hands out a pointer into the definition rather than a copy, so the caller must not free it or
// keep it beyond the definition's life. Null means that there is no definition.
const TListCoo* TFaction::GetBlockadeCoo() const {
    const TFactionDef* def = GetFactionDef();
    return def ? &def->BlockadeCoo : nullptr;
}
int32_t TFaction::GetMaxCapitalNb() const { return DefValue(GetFactionDef(), &TFactionDef::MaxCapitalNb); }
int32_t TFaction::GetForeignEntryKind() const { return DefValue(GetFactionDef(), &TFactionDef::ForeignEntryKind); }
// The kind does not depend on the opponent. The argument is pure output: its former value is
// overwritten with StrongestEnemy, even when there is no definition.
int32_t TFaction::GetForeignEntryKind(TFaction*& opponent) const {
    opponent = StrongestEnemy;
    return GetForeignEntryKind();
}
int32_t TFaction::GetNationResilience() const { return DefValue(GetFactionDef(), &TFactionDef::NationResilience); }
int32_t TFaction::GetWarWeariness() const { return DefValue(GetFactionDef(), &TFactionDef::WarWeariness); }
std::string TFaction::GetCapitalSymbol() const { return DefValue(GetFactionDef(), &TFactionDef::CapitalSymbol); }
int32_t TFaction::GetRecoverRate() const { return DefValue(GetFactionDef(), &TFactionDef::RecoverRate); }

// An empty text asks for the count without a filter, and a missing definition counts as 0.
int32_t TFaction::CountGHQInfos(const std::string& text) const {
    const TFactionDef* def = GetFactionDef();
    if (!def) return 0;
    return text.empty() ? def->GetGHQCount() : def->GetGHQCount(text);
}

// The three strings are cleared first, so nothing from an earlier call remains in them when there
// is no definition. In that case value keeps what the caller put into it.
void TFaction::GetGHQInfo(int32_t index, std::string& first, std::string& second, std::string& third,
                          int32_t& value) const {
    first.clear();
    second.clear();
    third.clear();
    if (const TFactionDef* def = GetFactionDef()) def->GetGHQ(index, first, second, third, value);
}

// AILevel 0 stands for a human player and is enough by itself, even without a definition. At other
// levels the definition must exist and be marked as major.
bool TFaction::IsHumanOrMajor() const {
    const TFactionDef* def = GetFactionDef();
    return AILevel == 0 || (def && def->IsMajor);
}
