// The steps of saving and opening group files that are not about windows: the file name
// rules, the choice of writer, the messages and the state the output page shows afterwards.
// The desktop program and the command-line tool share them, so both write the same bytes.
#pragma once

#include "common/Prompts.h"
#include "output/OutputGroup.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestramo {

inline constexpr const char* GroupSaveStatus = "Group data are saved as *.PRN files for spreadsheet use";
inline constexpr const char* OverwriteQuestion = "The file already exists, overwrite?";

// A save or open dialogue: the chosen file name, or nothing when the user cancelled.
using TFileDialog = std::function<std::optional<std::string>()>;

// The name a group file is saved under: the chosen name with the extension ".prn", or, when
// CSV files may be written, a chosen name that ends in ".csv" as it is.
std::string GroupFileName(const std::string& chosen, bool csvAllowed = false);

// A name that ends in ".csv", in any case: the group is saved as CSV.
bool IsCsvFileName(const std::string& name);

// More than one full stop in the file's name (its folders are not counted).
bool TooManyDots(const std::string& path);

// Runs the save dialogue; the name to save under (GroupFileName) when the user chose one
// and, for an existing file, agreed to overwrite it.
std::optional<std::string> AskGroupFileName(const TFileDialog& dialog, Prompts& prompts, bool csvAllowed = false);

enum class TGroupSaveOutcome { Saved, NotSaved, WriteFailed };

// "Save group": asks for a name, writes the frequency view's text lines (frequencyView), the
// group's file, or, for a name that ends in ".csv", the group as CSV (not in the frequency
// view); and asks again while the path has more than one full stop.
TGroupSaveOutcome SaveGroupAs(const TOutputGroup& g, const std::vector<std::string>& frequencyLines,
                              bool frequencyView, const TFileDialog& dialog, Prompts& prompts);

enum class TGroupOpenOutcome { Cancelled, Missing, NotReadable, NotAGroupFile, NotRead, Loaded };

struct TGroupOpenResult {
    TGroupOpenOutcome Outcome = TGroupOpenOutcome::Cancelled;
    std::vector<std::string> FileLines;  // the file as text, for the text box (when it could be read)
};

// "Group file": the chosen file is read as text, then into the group with ColumnApplicable and
// the one-column placement. Loaded means a graph can be drawn; NotAGroupFile and NotRead mean
// the text is shown and nothing else; the others show nothing.
TGroupOpenResult OpenGroupFile(const std::optional<std::string>& chosen, TOutputGroup& g, Prompts& prompts, char sep);

}  // namespace kestramo
