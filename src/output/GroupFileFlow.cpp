// Saving and opening group files; see GroupFileFlow.h.
#include "output/GroupFileFlow.h"

#include "output/GroupCsv.h"
#include "output/GroupFile.h"
#include "output/ResultReader.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/FileRead.h"
#include "common/TextLines.h"
#include "common/Messages.h"

#include <algorithm>
#include <cctype>

namespace kestramo {

// The length check comes first because size() - 4 would wrap around for a shorter name. Case is
// ignored, so "run.CSV" counts.
bool IsCsvFileName(const std::string& name)
{
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    // Taking the character as unsigned char matters: tolower is undefined for negative values,
    // which letters outside ASCII can have as plain char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".csv";
}

std::string GroupFileName(const std::string& chosen, bool csvAllowed)
{
    if (csvAllowed && IsCsvFileName(chosen)) return chosen;
    return ReplaceExtension(chosen, ".prn");
}

bool TooManyDots(const std::string& path)
{
    // The file's own name: folders such as proj.2024 or ~/.local may hold dots of their own.
    const std::string name = FileNamePart(path);
    // One dot is allowed for the extension: "run.prn" passes, "run.a.prn" with two does not.
    return std::count(name.begin(), name.end(), '.') > 1;
}

std::optional<std::string> AskGroupFileName(const TFileDialog& dialog, Prompts& prompts, bool csvAllowed)
{
    const std::optional<std::string> chosen = dialog();
    if (!chosen) return std::nullopt;
    const std::string name = GroupFileName(*chosen, csvAllowed);
    // The test uses the final name, not the chosen one: picking "run.txt" asks about "run.prn",
    // the file that would be replaced.
    if (FileExists(name) && !prompts.AskYesNo(OverwriteQuestion)) return std::nullopt;
    return name;
}

TGroupSaveOutcome SaveGroupAs(const TOutputGroup& g, const std::vector<std::string>& frequencyLines,
                              bool frequencyView, const TFileDialog& dialog, Prompts& prompts)
{
    // Only a name with too many dots leads to another round; every other path returns.
    for (;;) {
        const std::optional<std::string> name = AskGroupFileName(dialog, prompts, !frequencyView);
        if (!name) {
            // Reached both when the dialogue was cancelled and when overwriting was refused.
            prompts.Show(TMessageId::GroupNotSaved);
            return TGroupSaveOutcome::NotSaved;
        }
        if (TooManyDots(*name)) {
            // Nothing is written under such a name; the user chooses another one.
            prompts.Show(TMessageId::TooManyDots);
            continue;
        }
        try {
            // The frequency view is tested first, as its text lines do not come from g; CSV names
            // were not allowed for it above.
            if (frequencyView) WriteTextLines(frequencyLines, *name);
            else if (IsCsvFileName(*name)) WriteGroupCsv(g, *name);
            else WriteGroupFile(g, *name);
        } catch (const FileError& e) {
            // A failed write ends the save without asking for another name.
            prompts.ShowFailure(e);
            return TGroupSaveOutcome::WriteFailed;
        }
        prompts.Show(TMessageId::GroupSaved, {*name});
        return TGroupSaveOutcome::Saved;
    }
}

TGroupOpenResult OpenGroupFile(const std::optional<std::string>& chosen, TOutputGroup& g, Prompts& prompts, char sep)
{
    TGroupOpenResult result;
    if (!chosen) {
        prompts.Show(TMessageId::NoGroupSelected);
        // The outcome is still Cancelled, the default of the result.
        return result;
    }
    if (!FileExists(*chosen)) {
        prompts.Show(TMessageId::FileMissing);
        result.Outcome = TGroupOpenOutcome::Missing;
        return result;
    }
    std::string text;
    try {
        // The file is read once, and the same text serves both the text box and the group.
        text = ReadWholeFile(*chosen);
    } catch (const FileError& e) {
        prompts.ShowFailure(e);
        result.Outcome = TGroupOpenOutcome::NotReadable;
        return result;
    }
    // The lines are kept before the text is parsed, so the page can show a file that turns out not
    // to be a readable group.
    result.FileLines = SplitLines(text);
    // ReadGroupText has already shown its message when it fails, so the cases only translate the
    // outcome.
    switch (ReadGroupText(text, *chosen, g, prompts, sep)) {
    case TGroupRead::Read:
        // Placement belongs to a successful read only; otherwise g still holds the earlier group,
        // and its flags would be worked out anew.
        PlaceGroupColumns(g);
        result.Outcome = TGroupOpenOutcome::Loaded;
        break;
    case TGroupRead::NotAGroupFile:
        result.Outcome = TGroupOpenOutcome::NotAGroupFile;
        break;
    case TGroupRead::Failed:
        result.Outcome = TGroupOpenOutcome::NotRead;
        break;
    }
    return result;
}

}  // namespace kestramo
