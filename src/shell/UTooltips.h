// The tooltip pool: a fixed set of entries, each with its own system UID
// drawn once at creation, that the display elements fill with hint texts
// during a frame and that the world root looks up by the UID under the
// mouse. The world root creates the one pool and frees it with itself, and
// empties it at the start of every frame.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <string>

class TToolTip : public TObject {
public:
    // Draws a system UID; the text is empty.
    TToolTip();
    int32_t UID;
    std::string Text;
};

class TTooltips : public TObjectList<TToolTip> {
public:
    static constexpr int32_t PoolSize = 256;
    // The pool of 256 entries.
    TTooltips();
    ~TTooltips() override;
    TTooltips(const TTooltips&) = delete;
    TTooltips& operator=(const TTooltips&) = delete;

    // Appends a new entry; its index.
    int32_t AddEntry();
    // Every text emptied; the next index handed out is 0 again.
    void Reset();
    // The entry whose UID is the given one; nothing when none.
    TToolTip* FindByUID(int32_t uid) const;
    // The index after the last one handed out, which becomes the last one.
    // A frame that asks for more hints than the pool holds gets a new entry
    // (with its own UID, kept for the run) instead of an index error.
    int32_t NextIndex();

private:
    int32_t FLast = -1;
};

namespace UTooltips {

// The one pool; nothing while no world root exists.
extern TTooltips* Tooltips;

} // namespace UTooltips
