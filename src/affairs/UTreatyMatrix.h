// The treaty matrix: one row and column per faction of the game, each cell a
// list of integers. No rule reads or fills the cells yet; the matrix goes
// through every save and load unchanged, as one line of the game file.
#pragma once

#include "core/UGlobClasses.h"
#include "core/USymMatrix.h"

#include <cstdint>
#include <string>

class TGameSim;

class TTreatyMatrix : public TObject {
public:
    // An empty matrix of the world root.
    explicit TTreatyMatrix(TGameSim* owner);

    TGameSim* Owner;
    // Keyed by faction UID.
    TIntListSymMatrix Matrix;

    // Appends the faction's UID and a row of empty cells. A failure is logged
    // as critical.
    void AddFaction(int32_t factionUID);
    // "[TMILM]", the matrix's one-line form, "[TMILM]", then
    // "[TMTDB]NULL[TMTDB]": an empty matrix gives
    // "[TMILM][TMILM][TMTDB]NULL[TMTDB]".
    void Serialize(std::string& text) const;
    // Reads the matrix from the text between the first two "[TMILM]" tags
    // (an empty matrix when they are missing); what follows is ignored.
    void UnSerialize(const std::string& text);
};
