#include "forces/UGroup.h"

#include "forces/UUnit.h"

#include <algorithm>

TGroup::TGroup() = default;

TGroup::~TGroup() = default;

TListGroups::~TListGroups() {
    Clear();
}

TGroup* TListGroups::Get(int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(index);
    return FItems[size_t(index)];
}

int32_t TListGroups::Add(TGroup* group) {
    FItems.push_back(group);
    return Count() - 1;
}

int32_t TListGroups::IndexOf(const TGroup* group) const {
    const auto found = std::find(FItems.begin(), FItems.end(), group);
    return found == FItems.end() ? -1 : int32_t(found - FItems.begin());
}

void TListGroups::Delete(int32_t index) {
    TGroup* group = Get(index);
    FItems.erase(FItems.begin() + index);
    if (OwnsObjects) delete group;
}

void TListGroups::Clear() {
    std::vector<TGroup*> items;
    items.swap(FItems);
    if (OwnsObjects)
        for (TGroup* group : items)
            delete group;
}
