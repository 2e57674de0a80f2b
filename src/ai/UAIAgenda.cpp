#include "ai/UAIAgenda.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "settings/USettings.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int32_t AgendaFields = 27;

} // namespace

TAIAgenda::TAIAgenda(int32_t ownerUID) {
    Reset(ownerUID, -1);
    if (ownerUID == -1 && USettings::FullDebug)
        UProfiler::WriteLog({"TAIAgenda.Create", "Unknown owner group for agenda"}, 2);
}

void TAIAgenda::Reset(int32_t ownerUID, int32_t reserved1) {
    OwnerUID = ownerUID;
    Reserved1 = reserved1;
    Kind = 0;
    Value = INT32_MIN;
    RegionUID = -1;
    Fitness = 0;
    Lock = 0;
    StartTurn = EndTurn = -1;
    TargetFactionUID = TargetUnitUID = -1;
    Reserved2 = -1;
    Posture = -1;
    SpecOrder1 = SpecOrder2 = SpecOrder3 = -1;
}

void TAIAgenda::Assign(const TAIAgenda& other) {
    OwnerUID = other.OwnerUID;
    Reserved1 = other.Reserved1;
    Kind = other.Kind;
    Value = other.Value;
    RegionUID = other.RegionUID;
    Fitness = other.Fitness;
    Lock = other.Lock;
    StartTurn = other.StartTurn;
    EndTurn = other.EndTurn;
    TargetFactionUID = other.TargetFactionUID;
    TargetUnitUID = other.TargetUnitUID;
    Reserved2 = other.Reserved2;
    Posture = other.Posture;
    SpecOrder1 = other.SpecOrder1;
    SpecOrder2 = other.SpecOrder2;
    SpecOrder3 = other.SpecOrder3;
}

std::string TAIAgenda::Serialize() const {
    std::string text;
    for (int32_t value : {OwnerUID, Reserved1, Kind, Value, RegionUID, Fitness, Lock, StartTurn, EndTurn,
                          TargetFactionUID, TargetUnitUID})
        text += ZUProcUtils::IntToString(value) + "|";
    text += "DEPREC";
    for (int32_t value : {Reserved2, Posture, SpecOrder1, SpecOrder2, SpecOrder3}) {
        text += '|';
        text += ZUProcUtils::IntToString(value);
    }
    for (int n = 0; n <= 9; ++n) {
        text += "|PH";
        text += std::to_string(n);
    }
    return text;
}

void TAIAgenda::UnSerialize(const std::string& text) {
    Reset(-1, -1);
    if (ZUProcUtils::CountFields(text, '|') != AgendaFields) return;
    // Fields 2 to 11 and 13 to 17; the owner and the literals are skipped.
    const std::array<std::pair<int32_t, int32_t*>, 15> fields = {{{2, &Reserved1},
                                                                  {3, &Kind},
                                                                  {4, &Value},
                                                                  {5, &RegionUID},
                                                                  {6, &Fitness},
                                                                  {7, &Lock},
                                                                  {8, &StartTurn},
                                                                  {9, &EndTurn},
                                                                  {10, &TargetFactionUID},
                                                                  {11, &TargetUnitUID},
                                                                  {13, &Reserved2},
                                                                  {14, &Posture},
                                                                  {15, &SpecOrder1},
                                                                  {16, &SpecOrder2},
                                                                  {17, &SpecOrder3}}};
    for (const auto& [n, field] : fields) *field = ZUProcUtils::GetIntField(text, n, '|', 0, 0);
}

std::string TAIAgendas::Serialize() const {
    std::string text;
    for (int32_t i = 0; i < Count(); ++i) text += Get(i)->Serialize() + "&";
    return text;
}

void TAIAgendas::UnSerialize(int32_t ownerUID, const std::string& text) {
    Clear();
    std::vector<std::string> pieces;
    ZUProcUtils::SplitToList(text, pieces, '&', true);
    for (const std::string& piece : pieces) {
        auto agenda = std::make_unique<TAIAgenda>(0);
        agenda->UnSerialize(piece);
        agenda->OwnerUID = ownerUID;
        Add(std::move(agenda));
    }
}

TAgendaDefs::TAgendaDefs(TGameSim* /*gameSim*/) {}

TAgendaDefs::~TAgendaDefs() = default;

int32_t TAIAgendas::GetMaxLock() const {
    int32_t lock = 0;
    for (int32_t i = 0; i < Count(); ++i) lock = std::max(lock, Get(i)->Lock);
    return lock;
}

int32_t TAIAgendas::CountLockAtLeast(int32_t lock) const {
    int32_t count = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->Lock >= lock) ++count;
    return count;
}

bool TAIAgendas::HasKindIn(const TAgendaKinds& kinds) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (kinds.Has(Get(i)->Kind)) return true;
    return false;
}
