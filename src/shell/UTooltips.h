// The tooltip pool: the entries the display elements fill with hint texts
// during a frame. The world root creates the one pool and frees it with
// itself; the entries come with the frame export.
#pragma once

#include "core/UGlobClasses.h"

class TTooltips : public TObject {
public:
    TTooltips();
    ~TTooltips() override;
    TTooltips(const TTooltips&) = delete;
    TTooltips& operator=(const TTooltips&) = delete;
};

namespace UTooltips {

// The one pool; nothing while no world root exists.
extern TTooltips* Tooltips;

} // namespace UTooltips
