// Builds: a module reaches the headers of the modules it links.
#include "common/NumberText.h"
#include "scenario/Scenario.h"
