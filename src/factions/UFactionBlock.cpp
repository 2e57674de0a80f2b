// The faction's save block: "{Faction}", 60 integer lines, 85 text slots,
// then the nested blocks of its stacks, region records and messages.
#include "factions/UFaction.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UDiplomacy.h"
#include "affairs/UFactionHistory.h"
#include "affairs/UResearch.h"
#include "affairs/URulers.h"
#include "ai/UAIFactionGuide.h"
#include "core/UFileParser.h"
#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "core/ULineWriter.h"
#include "core/UProfiler.h"
#include "core/URecordFields.h"
#include "core/UTagMarks.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatCrypto.h"
#include "database/URegionDefs.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

const char* const BlockStart = "{Faction}";
const char* const BlockEnd = "{/Faction}";
const char* const Prefix = "Faction (UID, Name):";
constexpr int32_t RemplFields = TRempls::SlotCount + 1;


const THost* HostOf(const TGameSim* world) {
    return world ? world->Host() : nullptr;
}

// Slot 30 holds a salted digest of the password: "PBKDF2V:", iterations,
// ":", salt, ":", verifier, all but the iterations in hex. The proof of the
// password is its PBKDF2-HMAC-SHA256 digest with that salt; the verifier is
// the proof's own one-round digest with the salt, so that the stored slot
// does not give the proof away. An order file's slot carries the proof,
// "PROOF:", iterations, ":", salt, ":", proof: the host checks it against the
// verifier, and a copy of the stored slot proves nothing. Slots written
// before the verifier ("PBKDF2:" with the proof as digest) are still read.
const char* const DigestPrefix = "PBKDF2V:";
const char* const LegacyDigestPrefix = "PBKDF2:";
const char* const ProofPrefix = "PROOF:";
constexpr int32_t DigestIterations = 10000;

struct TPasswordDigest {
    int32_t Iterations = 0;
    std::string Salt, Digest;
    // A slot of the older form: its digest is the proof itself.
    bool Legacy = false;
};

bool ParseSlot(const std::string& slot, const char* prefix, TPasswordDigest& digest) {
    if (slot.rfind(prefix, 0) != 0) return false;
    const std::vector<std::string> parts = [&slot, prefix] {
        std::vector<std::string> result;
        size_t start = std::string(prefix).size();
        for (size_t colon; (colon = slot.find(':', start)) != std::string::npos; start = colon + 1)
            result.push_back(slot.substr(start, colon - start));
        result.push_back(slot.substr(start));
        return result;
    }();
    if (parts.size() != 3 || !ZUProcUtils::IsNumeric(parts[0])) return false;
    digest.Iterations = ZUProcUtils::SafeStrToInt(parts[0], true, 0);
    digest.Salt = parts[1];
    digest.Digest = parts[2];
    return digest.Iterations > 0 && digest.Iterations <= 10 * DigestIterations && !digest.Digest.empty();
}

// The parts of a stored digest slot (either form); false for a slot without
// a digest prefix or with malformed parts.
bool ParseDigest(const std::string& slot, TPasswordDigest& digest) {
    if (ParseSlot(slot, DigestPrefix, digest)) return true;
    digest.Legacy = ParseSlot(slot, LegacyDigestPrefix, digest);
    return digest.Legacy;
}

bool IsDigestSlot(const std::string& slot) {
    return slot.rfind(DigestPrefix, 0) == 0 || slot.rfind(LegacyDigestPrefix, 0) == 0;
}

std::string Proof(const std::string& password, const TPasswordDigest& digest) {
    return UPlatCrypto::Pbkdf2Sha256Hex(password, digest.Salt, digest.Iterations);
}

std::string Verifier(const std::string& proof, const std::string& salt) {
    return UPlatCrypto::Pbkdf2Sha256Hex(proof, salt, 1);
}

std::string MakeDigestSlot(const std::string& password) {
    TPasswordDigest digest;
    digest.Salt = UPlatCrypto::RandomHex(16);
    digest.Iterations = DigestIterations;
    return DigestPrefix + std::to_string(DigestIterations) + ":" + digest.Salt + ":" +
           Verifier(Proof(password, digest), digest.Salt);
}

// The proof matches the stored digest.
bool ProofMatches(const TPasswordDigest& digest, const std::string& proof) {
    if (proof.empty()) return false;
    return UPlatCrypto::SameText(digest.Legacy ? proof : Verifier(proof, digest.Salt), digest.Digest);
}

bool Matches(const TPasswordDigest& digest, const std::string& text) {
    return ProofMatches(digest, Proof(text, digest));
}

} // namespace

std::array<int32_t*, 60> TFaction::BlockIntegers(int32_t& uidSlot) {
    return {&uidSlot,       &StoredKind,      &DefIndex,       &LegacyMoney,     &Spare5,
            &AILevel,       &MapOffsetX,      &MapOffsetY,     &LoyaltySide,     &AutoRaise,
            &VictoryThreshold, &SuddenDeath,  &DamageRuleFlag, &LegacyVP,        &VictoryState,
            &SaveTurn,      &NotPlayable,     &Passive,        &PettyWar,        &Spare20,
            &BlockadePerc,  &MoraleWinLevel,  &MoraleLossLevel, &LegacyMorale,   &LegacyConscripts,
            &LegacyWSU,     &LegacyFE,        &Casualties,     &Spare29,         &StratRedeployUsed,
            &BaseMaxEntrench, &LegacyCapital, &LegacySteel,    &LegacyCoal,      &LegacyMfg,
            &LegacyMineral, &LegacyRare,      &LegacyOil,      &LegacyDiplomats, &LegacyOfficers,
            &LegacyEP,      &AssetTotal1,     &AssetTotal2,    &AssetTotal3,     &AssetTotal4,
            &EcoCrisisTurn, &FacStyle,        &FLocalPlayer,   &FOrdersPosted,   &RulerCounter1,
            &RulerCounter2, &Spare52,         &Spare53,        &Spare54,         &Spare55,
            &Spare56,       &Spare57,         &Spare58,        &Spare59,         &Spare60};
}

std::array<std::string*, 85> TFaction::BlockSlots() {
    return {&BlockName,          &Description,        &RemplsSlot,          &AutoRaiseUIDsSlot,
            &AutoRaiseMaxSlot,   &AutoRaiseDismissSlot, &ObjectivesSlot,    &WinParams,
            &WinParamsVP,        &LoseParams,         &LoseParamsVP,         &RegionNationsSlot,
            &LoyaltyFactorsSlot, &AttackRulesSlot,    &CommerceRegionsSlot, &TradeBoxesSlot,
            &HarborBlockadesSlot, &HarborClosuresSlot, &ForcePoolSlot,      &RequestedActorsSlot,
            &ActorPoolSlot,      &PrisonersSlot,      &TransportAssets,     &RevoltersInfos,
            &CapitalsSlot,       &ForcePoolRatiosSlot, &CombiAllowance,     &GarrisonInfos,
            &ScorchEarthInfos,   &OneTurnModifiers,   &Password,            &MinistryAllocsSlot,
            &SpareSlot32,        &ProductionSlot,     &SellOffersSlot,      &BuyRequestsSlot,
            &ResourcesSlot,      &ExploredRegions,    &StructurePoolSlot,   &ResearchSlot,
            &AIGuideSlot,        &AttributesSlot,     &HistorySlot,         &NationalRgnsSlot,
            &ProdCoeffsSlot,     &RulersSlot,         &SpareSlot46,         &CommandCapacity,
            &ModifierGroupsSlot, &UprisingInfos,      &ClaimedRgnsSlot,     &PlayerKey,
            &AllAreasProductionSlot, &MarketSharesSlot, &PowerTotalsSlot,   &OrderPairsSlot,
            &LeaderPoolSlot,     &ProvLeadersSlot,    &FirstLeaderModelsSlot, &SpareSlot59,
            &ObsoleteModelGens,  &ObsoleteStrucGens,  &SOIListSlot,         &AdvRevoltsSlot,
            &CarriedPairsSlot,   &OrderPairs2Slot,    &DiscoveryPercsSlot,  &DecisionUsesSlot,
            &QueuedDecisionsSlot, &ExcludedAreasSlot, &DisplayTagText,      &StrucCustNamesSlot,
            &NameText,           &GroupNamesText,     &ColorText,           &ProposalsSlot,
            &RequestsSlot,       &DeJureRgnsSlot,     &ConversionPercsSlot, &CandidatesSlot,
            &LastElectionSlot,   &AttribOverridesSlot, &SpareSlot82,        &SpareSlot83,
            &SpareSlot84};
}

// ---- Writing -----------------------------------------------------------------------------

bool TFaction::CheckPassword(const std::string& text) const {
    if (Password.empty()) return true;
    TPasswordDigest digest;
    if (ParseDigest(Password, digest)) return Matches(digest, text);
    return !IsDigestSlot(Password) && Password.rfind(ProofPrefix, 0) != 0 && UPlatCrypto::SameText(Password, text);
}

bool TFaction::AcceptsOrderPassword(const std::string& orderSlot) const {
    if (Password.empty()) return true;
    TPasswordDigest stored, proof;
    if (!ParseDigest(Password, stored)) {
        // An old slot in clear is made a digest whenever it is written.
        return !IsDigestSlot(Password) && Password.rfind(ProofPrefix, 0) != 0 && !orderSlot.empty() &&
               ParseSlot(orderSlot, ProofPrefix, proof) &&
               UPlatCrypto::SameText(proof.Digest, UPlatCrypto::Pbkdf2Sha256Hex(Password, proof.Salt, proof.Iterations));
    }
    return ParseSlot(orderSlot, ProofPrefix, proof) && proof.Iterations == stored.Iterations &&
           proof.Salt == stored.Salt && ProofMatches(stored, proof.Digest);
}

std::string TFaction::OrderPasswordSlot() const {
    TPasswordDigest digest;
    if (USettings::Password.empty() || !ParseDigest(Password, digest)) return std::string();
    return ProofPrefix + std::to_string(digest.Iterations) + ":" + digest.Salt + ":" +
           Proof(USettings::Password, digest);
}

void TFaction::RefreshPasswordSlot() {
    const bool player = World && World->CurrentFaction == this;
    if (player) {
        const std::string& setting = USettings::Password;
        if (setting.empty()) {
            Password.clear();
            FPasswordDigested.clear();
            return;
        }
        TPasswordDigest digest;
        if (ParseDigest(Password, digest) && (FPasswordDigested == setting || Matches(digest, setting))) {
            FPasswordDigested = setting;
            return;
        }
        Password = MakeDigestSlot(setting);
        FPasswordDigested = setting;
        return;
    }
    // An old slot in clear is stored as its digest; a proof read from an
    // order file is no stored password.
    if (Password.rfind(ProofPrefix, 0) == 0) Password.clear();
    if (!Password.empty() && !IsDigestSlot(Password)) Password = MakeDigestSlot(Password);
}

void TFaction::RefreshBlockSlots() {
    // Replacement records: the nation tag and the 200 values of every entry
    // that holds something.
    RemplsSlot.clear();
    for (int32_t i = 0; i < Rempls.Count(); ++i) {
        const auto* record = dynamic_cast<const TRempls*>(Rempls.GetObject(i));
        if (!record || record->IsEmpty()) continue;
        RemplsSlot += Rempls.Get(i) + "|";
        for (int32_t value : record->Slots) RemplsSlot += std::to_string(value) + "|";
    }
    AutoRaiseUIDsSlot = AutoRaiseMax.Keys.ToFieldText();
    AutoRaiseMaxSlot = AutoRaiseMax.Values.ToFieldText();
    AutoRaiseDismissSlot = AutoRaiseDismiss.ToFieldText();
    const std::pair<std::string*, const TDoubleList*> pairLists[] = {
        {&ObjectivesSlot, &Objectives},           {&RegionNationsSlot, &RegionNations},
        {&LoyaltyFactorsSlot, &LoyaltyFactors},   {&CommerceRegionsSlot, &CommerceRegions},
        {&TradeBoxesSlot, &TradeBoxes},           {&HarborBlockadesSlot, &HarborBlockades},
        {&HarborClosuresSlot, &HarborClosures},   {&ForcePoolSlot, &ForcePool},
        {&CapitalsSlot, &Capitals},               {&ForcePoolRatiosSlot, &ForcePoolRatios},
        {&MinistryAllocsSlot, &FMinistryAllocs},  {&ResourcesSlot, &FResources},
        {&StructurePoolSlot, &StructurePool},     {&ProdCoeffsSlot, &IntrinsicProdCoeffs},
        {&MarketSharesSlot, &MarketShares},       {&OrderPairsSlot, &OrderPairs},
        {&LeaderPoolSlot, &LeaderPool},           {&FirstLeaderModelsSlot, &FirstLeaderModels},
        {&SOIListSlot, &SOIList},                 {&CarriedPairsSlot, &CarriedPairs},
        {&OrderPairs2Slot, &OrderPairs2},         {&DiscoveryPercsSlot, &DiscoveryPercs},
        {&DecisionUsesSlot, &DecisionUses},       {&ConversionPercsSlot, &ConversionPercs},
        {&CandidatesSlot, &Candidates},           {&LastElectionSlot, &LastElection}};
    for (const auto& [slot, list] : pairLists) *slot = list->Serialize();
    AttackRulesSlot.clear();
    for (int32_t i = 0; i < AttackRules.Count(); ++i) AttackRulesSlot += "|" + AttackRules.Get(i);
    RequestedActorsSlot = RequestedActors.Serialize(false);
    ActorPoolSlot = ActorPool.Serialize(false);
    QueuedDecisionsSlot = QueuedDecisions.Serialize(false);
    StrucCustNamesSlot = StrucCustNames.Serialize(false);
    PrisonersSlot = Prisoners.Serialize();
    ProductionSlot = ProductionList.Serialize();
    AllAreasProductionSlot = ProductionAllAreas.Serialize();
    SellOffersSlot = SellOffers.Serialize();
    BuyRequestsSlot = BuyRequests.Serialize();
    AttributesSlot = FAttributes->Serialize();
    HistorySlot = History->Serialize();
    NationalRgnsSlot = BaseNationalRgns.ToFieldText();
    ModifierGroupsSlot = FModifierGroups.ToFieldText();
    ClaimedRgnsSlot = BaseClaimedRgns.ToFieldText();
    ProvLeadersSlot = ProvLeaders.ToFieldText();
    ExcludedAreasSlot = ExcludedAreas.ToFieldText();
    DeJureRgnsSlot = DeJureRgns.ToFieldText();
    AttribOverridesSlot = FAttribOverrides.ToFieldText();
    ResearchSlot = Research->Serialize();
    AIGuideSlot = AIGuide->Serialize();
    RulersSlot = Rulers->Serialize();
    AdvRevoltsSlot = AdvRevolts->Serialize();
    ProposalsSlot = DiploProposals->Serialize();
    RequestsSlot = DiploRequests->Serialize();
    // The power totals keep the text they were read with.
}

bool TFaction::Serialize(std::vector<std::string>* lines) {
    const char* const label = "TFaction.Serialize";
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({label, Prefix, int32_t(UID), GetName(), "Uninialized container data"}, 3);
        return false;
    }
    lines->clear();
    TLineWriter::AppendLines(*lines, [&](TLineWriter& writer) { Serialize(writer); });
    return true;
}

void TFaction::Serialize(TLineWriter& out) {
    RefreshBlockHead();
    WriteBlockHead(out, false);
    WriteBlockBody(out, false);
}

void TFaction::RefreshBlockHead() {
    const char* const label = "TFaction.Serialize";
    const THost* host = HostOf(World);
    const bool hosting = host && host->Hosting;
    if (OrdersMode && hosting && AILevel == -1)
        UProfiler::WriteLog({label, Prefix, int32_t(UID), GetName(), "Saving a request file while hosting."}, 1);
    if (World && !USettings::EditorMode && World->GameMode == 2) {
        MapOffsetX = World->MapOffsetX;
        MapOffsetY = World->MapOffsetY;
    }
    if (World) SaveTurn = World->CurrentTurn;
    BlockName = GetName();
    RefreshPasswordSlot();
}

void TFaction::WriteBlockHead(TLineWriter& out, bool slotsMade) {
    const THost* host = HostOf(World);
    const bool hosting = host && host->Hosting;
    // The lines before the password slot and those after it read the same
    // in every file: each run is a block, which a copying writer takes
    // whole. The container slots are made again only for a run that is
    // written; a writer that copies both leaves them as they were made for
    // the copied text.
    const auto makeSlots = [&] {
        if (slotsMade) return;
        RefreshBlockSlots();
        slotsMade = true;
    };
    const std::array<std::string*, 85> slots = BlockSlots();
    const size_t password = size_t(std::find(slots.begin(), slots.end(), &Password) - slots.begin());
    const auto textLines = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) out.TextOrNull(*slots[i]);
    };
    out.Block(this, [&] {
        makeSlots();
        out.Line(BlockStart);
        int32_t uid = UID;
        const std::array<int32_t*, 60> integers = BlockIntegers(uid);
        std::array<int32_t, integers.size()> values;
        for (size_t i = 0; i < integers.size(); ++i) values[i] = *integers[i];
        out.IntegerLines(values.data(), values.size());
        textLines(0, password);
    });
    // A turn file for one faction carries no other faction's password.
    const bool hidePassword = hosting && host->TurnFileFactionUID > 0 && host->TurnFileFactionUID != UID;
    // The player's order file proves the password instead of carrying the
    // stored digest.
    const bool orders = OrdersMode && World && World->CurrentFaction == this;
    const std::string proof = orders ? OrderPasswordSlot() : std::string();
    out.TextOrNull(hidePassword || orders ? std::string_view(proof) : std::string_view(Password));
    out.Block(&Password, [&] {
        makeSlots();
        textLines(password + 1, slots.size());
    });
}

void TFaction::WriteBlockBody(TLineWriter& out, bool prepared) {
    const THost* host = HostOf(World);
    const bool hosting = host && host->Hosting;
    // A prepared block writes every stack and event: it needs no recipient.
    const TFaction* recipient = nullptr;
    if (!prepared && hosting && host->TurnFileFactionUID > 0 && Factions)
        recipient = Factions->GetFactionByUID(host->TurnFileFactionUID, false);

    {
        const TLineWriter::TNested nested(out);
        const bool allGroups = WritesAllGroups();
        for (int32_t i = 0; i < Count(); ++i) {
            TGroup* group = Get(i);
            if (!allGroups && recipient) {
                const TRegionDef* def =
                    URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Get(group->StartSubSpace) : nullptr;
                const bool tradeArea = def && def->TradeArea;
                const int32_t weather =
                    World && World->Weather() ? World->Weather()->GetWeather(group->StartSubSpace) : 0;
                if (!tradeArea && !group->IsSeenBy(recipient, weather)) continue;
            }
            out.Block(group, [&] {
                if (prepared)
                    group->WriteBlock(out, true);
                else
                    group->Serialize(out);
            });
        }
        // The region records read the same in every file: their run is one
        // block, which a copying writer takes whole. An empty record writes
        // nothing.
        out.Block(FRegions.get(), [&] {
            for (int32_t i = 0; i < FRegions->Count(); ++i) {
                const TRegion* region = FRegions->Get(i);
                if (!region->IsEmpty()) region->Serialize(out);
            }
        });
        const TGameEvents& events = GetGameEvents();
        const bool filterEvents = hosting && !host->WritingHostFile;
        std::vector<std::string> block;
        for (int32_t i = 0; i < events.Count(); ++i) {
            const TGameEvent* event = events.Get(i);
            if (filterEvents && !(recipient && event->FactionUID == recipient->UID)) continue;
            if (event->Serialize(&block)) out.Lines(block);
        }
    }
    out.Line(BlockEnd);
}

// ---- Reading -----------------------------------------------------------------------------

void TFaction::ReadReplacements() {
    for (int32_t i = 0; i < Rempls.Count(); ++i) delete Rempls.GetObject(i);
    Rempls.Clear();
    const std::string text = ZUProcUtils::Trim(RemplsSlot);
    if (text.empty()) return;
    const std::vector<std::string> fields = URecordFields::SplitBarFields(text);
    if (fields.size() % RemplFields != 0) {
        UProfiler::WriteLog({"TFaction.UnSerialize: Unexpected number of records in the replacement field:", text,
                             "Remplacements ignored for faction", GetName()},
                            1);
        RemplsSlot.clear();
        return;
    }
    for (size_t r = 0; r < fields.size(); r += RemplFields) {
        auto record = std::make_unique<TRempls>();
        for (int32_t i = 0; i < TRempls::SlotCount; ++i)
            record->Slots[size_t(i)] = ZUProcUtils::SafeStrToInt(fields[r + 1 + size_t(i)], true, 0);
        Rempls.AddObject(fields[r], record.release());
    }
}

void TFaction::ReadBlockSlots() {
    // The display texts are read with the other slots.
    ClearDisplayCaches();
    // A pair list, read unless its slot is empty.
    const auto pairs = [](const std::string& slot, TDoubleList& list) {
        if (!ZUProcUtils::Trim(slot).empty()) list.UnSerialize(slot, true);
    };
    const auto mixed = [](const std::string& slot, TMixedDoubleList& list) {
        if (!ZUProcUtils::Trim(slot).empty()) list.UnSerialize(slot, true);
    };
    const auto integers = [](const std::string& slot, TIntList& list) {
        if (!ZUProcUtils::Trim(slot).empty()) list.ReadFrmStr(slot, true);
    };
    const auto lenient = [](const std::string& slot, TIntList& list) {
        if (!ZUProcUtils::Trim(slot).empty()) list.SetFromText(slot);
    };
    const auto entries = [](const std::string& slot, TEcoResources& list) {
        if (!ZUProcUtils::Trim(slot).empty()) list.UnSerialize(slot);
    };

    integers(AutoRaiseUIDsSlot, AutoRaiseMax.Keys);
    integers(AutoRaiseMaxSlot, AutoRaiseMax.Values);
    integers(AutoRaiseDismissSlot, AutoRaiseDismiss);
    pairs(ObjectivesSlot, Objectives);
    pairs(RegionNationsSlot, RegionNations);
    pairs(LoyaltyFactorsSlot, LoyaltyFactors);
    if (!ZUProcUtils::Trim(AttackRulesSlot).empty()) {
        // The list is rebuilt from the slot, so that reading into an existing
        // faction does not repeat its rules; empty fields carry nothing.
        AttackRules.Clear();
        for (const std::string& field : URecordFields::SplitBarFields(AttackRulesSlot))
            if (!field.empty()) AttackRules.Add(field);
    }
    Prisoners.Clear();
    Prisoners.Unserialize(PrisonersSlot);
    pairs(CommerceRegionsSlot, CommerceRegions);
    pairs(TradeBoxesSlot, TradeBoxes);
    pairs(HarborBlockadesSlot, HarborBlockades);
    pairs(HarborClosuresSlot, HarborClosures);
    pairs(ForcePoolSlot, ForcePool);
    mixed(RequestedActorsSlot, RequestedActors);
    mixed(ActorPoolSlot, ActorPool);
    pairs(CapitalsSlot, Capitals);
    pairs(ForcePoolRatiosSlot, ForcePoolRatios);
    entries(ProductionSlot, ProductionList);
    entries(AllAreasProductionSlot, ProductionAllAreas);
    entries(SellOffersSlot, SellOffers);
    entries(BuyRequestsSlot, BuyRequests);
    pairs(ResourcesSlot, FResources);
    pairs(StructurePoolSlot, StructurePool);
    if (!ZUProcUtils::Trim(ResearchSlot).empty()) Research->UnSerialize(ResearchSlot);
    pairs(ProdCoeffsSlot, IntrinsicProdCoeffs);
    pairs(DiscoveryPercsSlot, DiscoveryPercs);
    if (!ZUProcUtils::Trim(RulersSlot).empty()) Rulers->UnSerialize(RulersSlot);
    integers(ModifierGroupsSlot, FModifierGroups);
    AIGuide->UnSerialize(AIGuideSlot);
    FAttributes->UnSerialize(AttributesSlot);
    History->UnSerialize(HistorySlot);
    integers(NationalRgnsSlot, BaseNationalRgns);
    integers(ClaimedRgnsSlot, BaseClaimedRgns);
    integers(DeJureRgnsSlot, DeJureRgns);
    pairs(MarketSharesSlot, MarketShares);
    pairs(OrderPairsSlot, OrderPairs);
    pairs(LeaderPoolSlot, LeaderPool);
    lenient(ProvLeadersSlot, ProvLeaders);
    pairs(FirstLeaderModelsSlot, FirstLeaderModels);
    pairs(MinistryAllocsSlot, FMinistryAllocs);
    pairs(SOIListSlot, SOIList);
    if (!ZUProcUtils::Trim(AdvRevoltsSlot).empty()) AdvRevolts->UnSerialize(AdvRevoltsSlot);
    pairs(CarriedPairsSlot, CarriedPairs);
    pairs(OrderPairs2Slot, OrderPairs2);
    pairs(DecisionUsesSlot, DecisionUses);
    mixed(QueuedDecisionsSlot, QueuedDecisions);
    lenient(ExcludedAreasSlot, ExcludedAreas);
    mixed(StrucCustNamesSlot, StrucCustNames);
    DiploProposals->UnSerialize(ProposalsSlot);
    DiploRequests->UnSerialize(RequestsSlot);
    pairs(ConversionPercsSlot, ConversionPercs);
    pairs(CandidatesSlot, Candidates);
    pairs(LastElectionSlot, LastElection);
    lenient(AttribOverridesSlot, FAttribOverrides);
}

bool TFaction::UnSerialize(TLineView lines) {
    const char* const label = "TFaction.UnSerialize";
    IsLoading = true;
    struct TLoadingEnd {
        bool& Flag;
        ~TLoadingEnd() { Flag = false; }
    } loadingEnd{IsLoading};

    TLineView block = lines;
    while (!block.empty() && ZUProcUtils::TrimView(block.back()).empty()) block.DropBack();
    // An order block starts from UID 0. The UID is set once, when read (or
    // when the block is refused): a faction made with the UID its block
    // holds keeps it throughout.
    int32_t uid = OrdersMode ? 0 : int32_t(UID);
    if (OrdersMode) {
        SetKind(0);
        DefIndex = 0;
    }
    if (!UGlobProc::CheckBlock(label, {Prefix, uid, GetName()}, block, BlockStart, BlockEnd)) {
        UID = uid;
        return false;
    }

    return UProfiler::GuardedCall(label, [&] {
        // Integers up to the first line that is no number, then the slots up
        // to the first tag line (a text that merely holds a brace is a slot).
        size_t line = 1;
        for (int32_t* value : BlockIntegers(uid)) {
            if (line >= block.size()) break;
            if (!URecordFields::ReadIntegerLine(block[line], *value)) break;
            ++line;
        }
        UID = uid;
        const std::string stored = Password;
        for (std::string* slot : BlockSlots()) {
            if (line >= block.size()) break;
            if (!URecordFields::ReadTextLine(block[line], *slot)) break;
            ++line;
        }
        // The player's own order file read back proves the password; the
        // faction keeps the digest it had.
        if (!OrdersMode && Password.rfind(ProofPrefix, 0) == 0) Password = stored;

        UGlobProc::MakeGameUID(UID, false);
        GetGameEvents().FactionUID = UID;
        FAttributes->SetOrganization(StoredKind);
        const THost* host = HostOf(World);
        if (World && !(host && host->Hosting) && World->CurrentFaction == this && !UGameSim::BackgroundHosting) {
            World->MapOffsetX = MapOffsetX;
            World->MapOffsetY = MapOffsetY;
        }
        if (GetMaxEntrench() == 0) BaseMaxEntrench = USettings::cbtMaxEntrenchLevel;
        ReadReplacements();
        ReadBlockSlots();

        // Region records; the records' tags marked in one pass over the block
        // (over its tag lines, indexed here unless the whole file's are).
        TTagLines tagLines;
        block = ULineView::WithTagIndex(block, tagLines);
        enum : int32_t { RegionOpen, RegionClose, GroupOpen, GroupClose, EventOpen, EventClose };
        const TTagMarks marks(block, {"{Region}", "{/Region}", "{Group}", "{/Group}", "{Event}", "{/Event}"});
        FRegions->Clear();
        TLineView record;
        int32_t index = int32_t(line);
        while (marks.NextRecord(RegionOpen, RegionClose, index, record)) {
            ++index;
            std::unique_ptr<TRegion> region = TRegion::CreateFromBlock(record, FRegions.get());
            if (!region) continue;
            const int32_t regionUID = region->UID;
            TRegion* old = FRegions->Fetch(regionUID, false);
            if (old) FRegions->RemoveRegion(old);
            FRegions->AddRegion(std::move(region));
            // The region's lists may refer to the structures of the record
            // replaced: they are made again from the records as they are.
            if (old) URegionCommon::RequestUpdate(regionUID, 16);
        }
        // Stacks.
        Clear();
        index = int32_t(line);
        while (marks.NextRecord(GroupOpen, GroupClose, index, record)) {
            ++index;
            // Every stack kept is recalculated in full below.
            std::unique_ptr<TGroup> group = TGroup::CreateFromText(record);
            if (!group) continue;
            TGroup* stack = group.get();
            AddGroup(std::move(group));
            stack->BindUnits(Factions);
            if (TRegion* region = FRegions->Fetch(stack->StartSubSpace, true)) region->AttachGroup(stack, false);
        }
        FRegions->CreateNeighbourRecords();
        for (int32_t i = Count() - 1; i >= 0; --i) {
            TGroup* group = Get(i);
            if (group->Count() == 0) KillGroup(group, true);
        }
        for (int32_t i = 0; i < Count(); ++i) {
            TGroup* group = Get(i);
            // Under the loading mark: the stack keeps the path and rules of
            // engagement it was saved with.
            const TGroupLoadingScope loading(*group);
            group->Update(4);
            for (int32_t u = group->Count() - 1; u >= 0; --u)
                if (group->GetUnit(u)->Count() == 0) group->DeleteUnit(group->GetUnit(u), false);
        }
        for (int32_t i = 0; i < Count(); ++i) Get(i)->CalcLeader();

        // Messages.
        TGameEvents& events = GetGameEvents();
        events.Clear();
        index = int32_t(line);
        while (marks.NextRecord(EventOpen, EventClose, index, record)) {
            ++index;
            events.Add(TGameEvent::CreateFromBlock(record));
        }

        FM_RecalcFactionModifiers();
        RecountStructures();
        ClearCapacities();
        if (USettings::rulEconomyMode == 2) {
            CommerceRegions.Clear();
            if (GetKind() != 3 && URegionDefs::RegionDefs) {
                std::set<int32_t> added;
                const TIntList& regions = URegionDefs::RegionDefs->CommerceRegions;
                for (int32_t i = 0; i < regions.Count(); ++i)
                    if (added.insert(regions.GetValue(i)).second) CommerceRegions.Add(regions.GetValue(i), 1);
            }
        }
    });
}
