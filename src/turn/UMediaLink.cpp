/*
 * Hands out the installed media link, or a silent one that is never null.
 */
#include "turn/UMediaLink.h"

namespace UMediaLink {

namespace {

TMediaLink SilentMedia;
TMediaLink* InstalledMedia = nullptr;

} // namespace

TMediaLink& Media() { return InstalledMedia ? *InstalledMedia : SilentMedia; }

void Install(TMediaLink* link) { InstalledMedia = link; }

} // namespace UMediaLink
