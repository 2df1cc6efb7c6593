// Reading a whole text file (a result, frequency or group file) into the text buffer of the
// data module for the output page; a result file also tells the time-step kind.
#pragma once

#include "scenario/Prompts.h"
#include "scenario/UDataMod.h"

#include <string>

namespace kestramo::ui {

// Fills TextLines and TextLineCount and, for a result file, sets Tst from its first record's
// marker. A file that cannot be opened gets the "could not be opened" message and false.
bool ReadTextFile(TDataMod& d, const std::string& path, Prompts& prompts);

}  // namespace kestramo::ui
