// The input file (.inp): two title lines and numbered groups of label and value lines.
#pragma once

#include "common/Prompts.h"
#include "scenario/RoundedValue.h"
#include "scenario/Scenario.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestramo {

// Reads the input file at path into the scenario record; prompts shows what the reader has to
// say of a file it could read (an older file, a file that ends early). Throws FileError with
// the reader's could-not-open message when the file cannot be read (the record is unchanged),
// and ConversionError naming the file, line, text and field when a value is not a number (the
// fields read before it keep their new values).
void ReadInputFile(TScenario& d, const std::string& path, Prompts& prompts);

// Reads the input file at path as the command-line tool and the library read it: the whole
// file, then the record; a value that is not a number throws ConversionError naming the file as
// given, and the reader's other messages go to notes, each after the file's name and ": ".
// Throws FileError, with the system's reason, when the file cannot be read.
// timeStepWord, when given, gets the time-step word as the reader took it (see TimeStepNote).
TScenario ReadInputFileNoted(const std::string& path, std::vector<std::string>& notes,
                             std::string* timeStepWord = nullptr);

// The reader on text already in memory; name is the file name used in messages. Returns the
// number of lines of the text. A text that ends before its last value gives, after reading, the
// message that it ends early; the values missing read as 0. timeStepWord, when given, gets the
// time-step word of line 4 as the reader took it (spaces removed).
int ReadInputText(TScenario& d, std::string_view text, const std::string& name, Prompts& prompts,
                  std::string* timeStepWord = nullptr);

// A word other than exactly "Month", "Week" or "Day" reads as Month, without a message (a
// missing one gives the older-file message). For the tools that say so: "the time step
// "WORD" is not Month, Week or Day: the series runs monthly", or empty for those words and
// for none.
std::string TimeStepNote(const std::string& timeStepWord);

// The file's text for the record, CR LF line ends. Throws FileError naming the field when a
// value is so large that its text would be longer than the reader takes (from about 1e58
// with five decimals), as the file could not be read back.
std::string InputFileText(const TScenario& d);

// Writes the record to path, replacing the old file only when the whole new file is
// written. Throws FileError with the could-not-open message when the file cannot be created,
// and with what was left on disk when writing fails.
void WriteInputFile(const TScenario& d, const std::string& path);

// Rounds every number of the record as its input file holds it: with the decimals of the
// column the writer puts it in, the conditional forms included (IaA without decimals where
// A <= 0, a wide first number's narrower neighbour), all chosen on the record as it stands,
// as the writer chooses them. What a save of the page runs is then what the file saved beside
// it holds. The fields the file does not hold (the drainage ones without drains) stay as they
// are. Returns the values it changed, in the file's order. Throws FileError, as the writer
// does, for a value whose text no reader takes back.
std::vector<TRoundedValue> RoundAsInputFileHolds(TScenario& d);

// The decimals with which the input file holds a real field of the record as it stands; -1
// for a symbol the file does not hold (or not a real field).
int InputFileDecimals(const TScenario& d, std::string_view symbol);

// "Flr = 0.6312 is run as the input file holds it: 0.63", after "step 4: " for a change.
std::string RoundedValueNote(const TRoundedValue& r);

// The input file that a save under the chosen name writes: the chosen name with the extension
// ".INP", or, where exactly one file exists whose name differs from that only in the case of
// its extension (myfield.inp), that file, so that the file the user opens and runs next is the
// one saved. Where several such files exist, the chosen name itself when it is one of them,
// else the ".INP" name.
std::string InputFileNameFor(const std::string& chosen);

}  // namespace kestramo
