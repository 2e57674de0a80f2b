// The automatic names of a faction's stacks: a base name by the stack's kind,
// commander and size, and a free number in front of it.
#include "factions/UFaction.h"

#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <set>

namespace {

// The text with the commander's model name in its placeholder.
std::string Formatted(const std::string& text, const TSubUnit* leader) {
    // Without a leader or a model the text comes back unchanged, with any placeholder still in it.
    const TModel* model = leader ? leader->GetModel() : nullptr;
    return model ? ULocalize::FormatLoc(text, {model->Name}) : text;
}

// The first element of the first unit that holds one; nothing when none.
TSubUnit* FirstElement(const TGroup& group) {
    for (int32_t u = 0; u < group.Count(); ++u)
        if (group.GetUnit(u)->Count() > 0) return group.GetUnit(u)->GetSubUnit(0);
    return nullptr;
}

// The stack stands in a colonial region.
bool IsColonial(const TGroup& group) {
    const TGameSim* world = UGameSim::GameSim;
    const TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    // The region index is checked against the list before it is used, so a stack outside a valid
    // region counts as not colonial.
    return cmns && group.StartSubSpace >= 0 && group.StartSubSpace < cmns->Count() &&
           cmns->IsColonialRegion(group.StartSubSpace);
}

} // namespace

// Picks the base name by the first case that fits: headquarters, lone leader, colonial region,
// then ordinary force. Stacks of a kind other than 0 get a fleet name unless forced is set. A
// number may then be put in front.
void TFaction::MakeGroupName(TGroup& group, bool forced, std::string& name) const {
    TSubUnit* leader = group.GetLeader();
    const int32_t rank = leader ? leader->GetLeaderRank() : 0;
    const bool hqStack = group.IsHQStack();
    if (group.GetKind() == 0 || forced) {
        if (hqStack) {
            name = leader ? Formatted(GetHQStackName(), leader) : GetHQStackName();
        } else if (group.Count() == 1 && group.GetUnit(0)->IsLoneLeader()) {
            const TModel* model = group.GetUnit(0)->GetSubUnit(0)->GetModel();
            name = model ? model->Name : std::string();
        } else if (IsColonial(group)) {
            // Without a leader, size decides: a command cost below ldrCommandMaximaRank2 gives the
            // smaller name, a cost equal to it already the force name.
            if (!leader)
                name = group.GetCommandCost() < USettings::ldrCommandMaximaRank2 ? GetColoName() : GetForceName();
            else
                name = Formatted(rank == 1   ? GetLeader1ColoForceName()
                                 : rank == 2 ? GetLeader2ColoForceName()
                                             : GetLeader3ColoForceName(),
                                 leader);
        } else if (!leader) {
            name = group.GetCommandCost() < USettings::ldrCommandMaximaRank2 ? GetDetachName() : GetForceName();
        } else {
            // Any rank other than 1 or 2 falls to the third name.
            name = Formatted(rank == 1   ? GetLeader1ForceName()
                             : rank == 2 ? GetLeader2ForceName()
                                         : GetLeader3ForceName(),
                             leader);
        }
    } else {
        name = leader ? Formatted(GetLeaderFleetName(), leader) : GetFleetName();
    }
    // A commander normally makes the name distinct, so no number is added. The exception is a
    // headquarters name without a placeholder, which would read the same for every commander.
    if (leader && !(hqStack && GetHQStackName().find(ULocalize::LocPlaceholder) == std::string::npos)) return;
    const TSubUnit* first = FirstElement(group);
    const TModel* model = first ? first->GetModel() : nullptr;
    // The empty tag is ruled out first because find would report an empty string as present in any
    // text.
    if (!model || model->NationTag.empty() || GetNativeTag().find(model->NationTag) == std::string::npos) return;
    const int32_t n = GetFreeGroupNumber(group);
    name = (GetGroupNumbering() != 0 ? ZUProcUtils::IntToString(n) : ZUProcUtils::IntToRomanText(n)) + ". " + name;
}

// Compares with the faction's other stacks of the same kind, and for a headquarters just with
// other headquarters. The stack itself is left out, so its present number counts as free.
int32_t TFaction::GetFreeGroupNumber(TGroup& group) const {
    const int32_t kind = group.GetKind();
    const bool hqOnly = group.IsHQStack();
    std::set<int32_t> numbers;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* other = Get(g);
        if (other == &group || other->GetKind() != kind || (hqOnly && !other->IsHQStack())) continue;
        const int32_t number = other->GetNumberInName();
        if (number > 0) numbers.insert(number);
    }
    // Takes the lowest gap: with 1, 2 and 4 in use the result is 3.
    int32_t n = 1;
    while (numbers.count(n)) ++n;
    return n;
}

void TFaction::RenameGroups() {
    for (int32_t g = Count() - 1; g >= 0; --g) Get(g)->CalcName();
}
