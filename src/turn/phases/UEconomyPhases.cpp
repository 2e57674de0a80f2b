// Phases of the economy and diplomacy: transactions, taxes, markets, political
// costs, cities and relations.
// A phase whose rules are not built yet does not apply: it answers true at
// once and writes no frame line.
#include "turn/UHost.h"

bool THost::CheckGameActorsTransaction() { return true; }
