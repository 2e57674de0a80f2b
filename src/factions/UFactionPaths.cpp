// The faction's path finder over the region graph, its links for this turn,
// and whether two regions are joined by rail for the faction.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/UPathFinder.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr float DistanceFactor = 12.0f / 220.0f;
constexpr int32_t ImpossibleCost = 3000;
constexpr int32_t LeastRailControl = 25;

int32_t TransportLvlOf(int32_t region) {
    const TGameSim* world = UGameSim::GameSim;
    TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    return cmns && region >= 0 && region < cmns->Count() ? cmns->Get(region)->TransportLvl : 0;
}

// Fleets that command a strait: no lone leaders, no support, and either no
// passive stacks or (static fire allowed) offensive stacks only.
constexpr int32_t FleetSkipPassive = 0x1;
constexpr int32_t FleetSkipNotOffensive = 0x2;
constexpr int32_t FleetSkipLoneLeaders = 0x10;
constexpr int32_t FleetSkipSupport = 0x20;

bool IsStraitCrossing(int32_t terrainUID) {
    switch (terrainUID) {
    case 18: case 21: case 22: case 24: case 27: case 28: case 42: return true;
    default: return false;
    }
}

// The link of `links` at index, to region b, surely leaves the link uncut
// (TFaction::IsLinkCut false, with nothing logged): it is the region's first
// link to b, which TRegionDefs::GetCrossing reads, and its crossing terrain
// is none or no strait. Any other link is left to IsLinkCut.
bool CannotBeCut(const TRegionLinks& links, int32_t index, int32_t b) {
    if (b == -1) return false;
    const std::vector<int32_t>& targets = links.RegionIDs();
    if (std::find(targets.begin(), targets.begin() + index, b) != targets.begin() + index) return false;
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    const int32_t terrain = links.Get(index)->LinkTerrain;
    if (!terrains || terrain < 0) return true;
    if (terrain > terrains->Count() - 1) return false;
    const TTerrainDef* crossing = terrains->Get(terrain);
    return !crossing || !crossing->IsCrossing || !IsStraitCrossing(crossing->UID);
}

bool IsFlankingWater(int32_t terrainUID) {
    return terrainUID == 3 || terrainUID == 4 || terrainUID == 13;
}

bool IsRailLevel(int32_t level, bool precise) {
    return level == 3 || level == 4 || (!precise && (level == 131 || level == 132));
}

// With directional links on, a's link table must lead to b (value 1 or more).
bool PassesLinkTest(int32_t a, int32_t b) {
    if (!USettings::rulDirectionalLinkON) return true;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->GetTransLink(a, b) >= 1;
}

// The weight of a word in the dormancy test: each character code times its
// position from 1.
int32_t WordSum(const std::string& word) {
    int32_t sum = 0;
    for (size_t i = 0; i < word.size(); ++i) sum += int32_t(i + 1) * int32_t(static_cast<unsigned char>(word[i]));
    return sum;
}

} // namespace

void TFaction::TPathFinderDeleter::operator()(TPathFinder* finder) const {
    delete finder;
}

TPathFinder* TFaction::GetPathFinder() {
    if (!FPathFinder) FPathFinder.reset(new TPathFinder(DistanceFactor, ImpossibleCost, false));
    if (FPathFinder->Count() == 0) {
        BuildPathNodes();
        BuildPFLinks();
    }
    return FPathFinder.get();
}

void TFaction::BuildPathNodes() {
    if (!FPathFinder) FPathFinder.reset(new TPathFinder(DistanceFactor, ImpossibleCost, false));
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs) return;
    FPathFinder->Reserve(FPathFinder->Count() + defs->Count());
    for (int32_t r = 0; r < defs->Count(); ++r) {
        const TRegionDef* def = defs->Get(r);
        auto node = std::make_unique<TPathNode>(FPathFinder.get());
        node->UID = r;
        node->Name = def->Name;
        node->X = def->X;
        node->Y = def->Y;
        FPathFinder->Add(node, false);
    }
}

void TFaction::BuildPFLinks() {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!FPathFinder || FPathFinder->Count() == 0 || Count() == 0 || IsDormant() || !defs) {
        ClearPFLinks();
        return;
    }
    // The nodes were made with UIDs 0 .. n - 1, each once: a target's node
    // is found at its index, and is the one AddNeighborByUID would link.
    const int32_t regions = std::min(defs->Count(), FPathFinder->Count());
    // The links of a region are objects of their own: the links two
    // regions ahead are asked for while this region's are read. Each
    // region's links are looked up once, two regions ahead.
    const auto linksOf = [&](int32_t r) { return r < regions ? &defs->GetLinks(r) : nullptr; };
    const auto prefetchLinks = [](const TRegionLinks* links) {
        if (!links) return;
        for (int32_t i = 0; i < links->Count(); ++i) __builtin_prefetch(&links->Get(i)->RegionID);
    };
    // The regions each region links to this turn, in the order of its
    // links.
    std::vector<int32_t> targets;
    std::vector<uint32_t> ends;
    const TRegionLinks* current = linksOf(0);
    const TRegionLinks* next = linksOf(1);
    prefetchLinks(current);
    prefetchLinks(next);
    for (int32_t r = 0; r < regions; ++r) {
        const TRegionLinks* after = linksOf(r + 2);
        prefetchLinks(after);
        const TRegionLinks& links = *current;
        const std::vector<int32_t>& regionIDs = links.RegionIDs();
        for (int32_t i = 0; i < int32_t(regionIDs.size()); ++i) {
            const int32_t target = regionIDs[size_t(i)];
            if (CannotBeCut(links, i, target) || !IsLinkCut(r, target)) targets.push_back(target);
        }
        ends.push_back(uint32_t(targets.size()));
        current = next;
        next = after;
    }
    // Most often the finder links them all at once, and leaves the links
    // as they are when they have not changed since the last building. A
    // finder of another size than the map keeps its links (ClearPFLinks
    // logs it), the new ones added to them.
    if (FPathFinder->Count() == defs->Count() && FPathFinder->RelinkAll(targets, ends)) return;
    ClearPFLinks();
    for (int32_t r = 0; r < regions; ++r) {
        TPathNode* node = FPathFinder->GetNode(r);
        for (uint32_t k = r == 0 ? 0 : ends[size_t(r) - 1]; k < ends[size_t(r)]; ++k)
            node->AddNeighbor(FPathFinder->GetNodeByUID(targets[k]));
    }
}

bool TFaction::IsLinkCut(int32_t a, int32_t b) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TGameSim* world = UGameSim::GameSim;
    TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    if (!defs || !cmns) return false;
    const TTerrainDef* crossing = defs->GetCrossing(a, b);
    if (!crossing || !IsStraitCrossing(crossing->UID)) return false;
    const TTerrainDef* terrainA = defs->Get(a)->GetTerrainDef();
    const TTerrainDef* terrainB = defs->Get(b)->GetTerrainDef();
    if (!terrainA || !terrainB || terrainA->Kind != terrainB->Kind) return false;
    const int32_t mask = FleetSkipLoneLeaders | FleetSkipSupport |
                         (USettings::rulAllowStaticFire ? FleetSkipNotOffensive : FleetSkipPassive);
    TIntList flanks;
    defs->GetCommonRegion(a, b, flanks);
    for (int32_t i = 0; i < flanks.Count(); ++i) {
        const int32_t c = flanks.GetValue(i);
        const TTerrainDef* terrainC = defs->Get(c)->GetTerrainDef();
        if (!terrainC || terrainC->Kind == terrainA->Kind || !IsFlankingWater(terrainC->UID)) continue;
        const int64_t fleet = cmns->GetEnemyGroupsNb(2, UID, c, mask, true);
        const int64_t chance =
            std::min<int64_t>(fleet * USettings::bloValueBySU_LinkCut, USettings::bloMaxPerc_LinkCut);
        const int64_t turn = std::max<int64_t>(std::llabs(int64_t(world->CurrentTurn)), 1);
        const int64_t draw = turn * (int64_t(a) + 1) * (int64_t(b) + 1) * (int64_t(c) + 1) % 100;
        if (chance > draw) return true;
    }
    return false;
}

void TFaction::ClearPFLinks() {
    if (!FPathFinder || FPathFinder->Count() == 0) return;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const int32_t regions = defs ? defs->Count() : 0;
    if (FPathFinder->Count() != regions) {
        UProfiler::WriteLog({"TFaction.ClearPFLinks",
                             "Pathfinder and RegionDefs dont have the same number of nodes/terrains, PF:",
                             FPathFinder->Count(), "RD:", regions},
                            3);
        return;
    }
    FPathFinder->ClearLinks();
}

bool TFaction::LinkingExsts(int32_t a, int32_t b) {
    if (a == -1 || b == -1) {
        UProfiler::WriteLog({"TRegionDefs.LinkingExsts", "Undefined regions: start", a, "end:", b}, 3);
        return false;
    }
    const TPathFinder* finder = GetPathFinder();
    const TPathNode* node = finder->GetNodeByUID(a);
    if (!node) return false;
    // The neighbours are nodes of the finder, whose UIDs are unique: the
    // node of UID b is the one looked for, without reading the neighbours
    // themselves. A region without a node is looked for by UID.
    const TPathNode* target = finder->GetNodeByUID(b);
    for (const TPathNode* neighbour : node->Neighbours) {
        if (!neighbour) break;
        if (target ? neighbour == target : neighbour->UID == b) return true;
    }
    return false;
}

bool TFaction::AreRailConnected(int32_t a, int32_t b, bool precise) {
    if (!precise) {
        if (a == b) return IsRailLevel(TransportLvlOf(a), false);
        return IsRailLevel(TransportLvlOf(a), false) && IsRailLevel(TransportLvlOf(b), false) &&
               PassesLinkTest(a, b);
    }
    const TGameSim* world = UGameSim::GameSim;
    TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    if (!cmns) return false;
    if (FRailRegions.empty()) {
        FRailRegions.assign(size_t(cmns->Count()), false);
        for (int32_t r = 0; r < cmns->Count(); ++r) {
            TRegionCmn* cmn = cmns->Get(r);
            if (!IsRailLevel(cmn->TransportLvl, true) || !GetRegions().Fetch(r, false)) continue;
            int32_t control = 0;
            for (int32_t i = 0; cmn->Owner && i < cmn->Presence.Count(); ++i) {
                const TRegionInfos* infos = cmn->Presence.Get(i);
                if (infos->Faction && cmn->Owner->IsAllyOf(infos->Faction)) control += infos->Control;
            }
            FRailRegions[size_t(r)] = control >= LeastRailControl;
        }
    }
    const auto rail = [&](int32_t r) { return r >= 0 && size_t(r) < FRailRegions.size() && FRailRegions[size_t(r)]; };
    return rail(a) && rail(b) && PassesLinkTest(a, b);
}

bool TFaction::IsDormant() const {
    if (AILevel == 0 || GetKind() == 3) return false;
    const TGameSim* world = GetWorld();
    if (!world || !Factions || Factions->Count() < 12 || IsAtWar()) return false;
    const int64_t turn = world->CurrentTurn;
    const auto periodic = [&](int32_t n, const char* word) { return (UID + turn + WordSum(word)) % n == 0; };
    bool dormant;
    switch (GetKind()) {
    case 0: dormant = !periodic(4, "DormancyTestMajors"); break;
    case 2: dormant = !periodic(8, "DormancyTestUnorganized"); break;
    case 1: dormant = !periodic(12, "DormancyTestOthers"); break;
    default: dormant = true; break;
    }
    if (!dormant && GetKind() != 0 && (turn - world->FirstTurn) * 4 + int64_t(Count()) * 2 < 99) dormant = true;
    return dormant;
}
