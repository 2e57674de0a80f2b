// Daily phases whose rules are not built yet: each does not apply, answers
// true at once and writes no frame line. Doing nothing, each keeps the step
// costs of the day's movement (UDailyStep.cpp marks them so): a phase built
// here that changes what a step cost reads of the world loses that mark.
#include "turn/UHost.h"

bool THost::ChangeControl() { return true; }
bool THost::ChangeStrucOwner() { return true; }
bool THost::CheckPillagers() { return true; }
