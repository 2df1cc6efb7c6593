// Must not build: the scenario module does not link the engine, so its headers are out of reach.
#include "engine/TimeStep.h"
