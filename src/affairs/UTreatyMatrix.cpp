/*
 * Carries the faction-keyed matrix through the save text: Serialize puts its one-line form between
 * two equal tags and UnSerialize takes back what lies between them, so both must go on using the
 * same tag.
 */
#include "affairs/UTreatyMatrix.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"

namespace {

const std::string MatrixTag = "[TMILM]";
const std::string TreatiesTag = "[TMTDB]";

} // namespace

TTreatyMatrix::TTreatyMatrix(TGameSim* owner) : Owner(owner) {}

void TTreatyMatrix::AddFaction(int32_t factionUID) {
    UProfiler::GuardedCall("TTreatyMatrix.AddFaction", [&] { Matrix.AddColumn(factionUID); });
}

void TTreatyMatrix::Serialize(std::string& text) const {
    text = MatrixTag + Matrix.Serialize() + MatrixTag + TreatiesTag + "NULL" + TreatiesTag;
}

void TTreatyMatrix::UnSerialize(const std::string& text) {
    // The treaty part between the second pair of tags holds nothing yet.
    Matrix.Unserialize(ZUProcUtils::GetTextBetween(text, MatrixTag, 1));
}
