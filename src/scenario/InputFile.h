// The input file (.inp): two title lines and numbered groups of label and value lines.
#pragma once

#include "common/Prompts.h"
#include "scenario/Scenario.h"

#include <string>
#include <string_view>

namespace kestramo {

// Reads the file named by d.FileName into the scenario record. Returns false when the file
// cannot be opened (the message is shown, the record is unchanged). A value that is not a
// number throws ConversionError naming the file, line, text and field; the fields read before
// it keep their new values.
bool ReadInputFile(TDataMod& d, Prompts& prompts);

// The reader on text already in memory; name is the file name used in messages.
void ReadInputText(TDataMod& d, std::string_view text, const std::string& name, Prompts& prompts);

// The file's text for the record, CR LF line ends.
std::string InputFileText(const TDataMod& d);

// Writes the record to path, replacing the old file only when the whole new file is
// written. Returns false when the file cannot be created (the message is shown); throws
// FileError when writing fails.
bool WriteInputFile(const TDataMod& d, const std::string& path, Prompts& prompts);

inline constexpr const char* OlderInputFileMessage =
    " This is an older inputfile. Please check the time step";

}  // namespace kestramo
