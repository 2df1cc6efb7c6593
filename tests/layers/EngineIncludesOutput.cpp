// Must not build: the engine does not link output analysis.
#include "output/GroupTable.h"
