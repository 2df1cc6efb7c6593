// Builds: the library's header with the plain values it shows, and nothing else.
#include "kestramo/Kestramo.h"

int ApiShowsItsValues() { return static_cast<int>(kestramo::TRunOutcome::Ok) + kestramo::OutputCount; }
