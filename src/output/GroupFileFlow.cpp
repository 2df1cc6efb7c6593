// Saving and opening group files; see GroupFileFlow.h.
#include "output/GroupFileFlow.h"

#include "output/GroupFile.h"
#include "output/ResultReader.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextFile.h"

#include <algorithm>

namespace kestramo {

std::string GroupFileName(const std::string& chosen)
{
    return ReplaceExtension(chosen, ".prn");
}

bool TooManyDots(const std::string& path)
{
    return std::count(path.begin(), path.end(), '.') > 1;
}

std::optional<std::string> AskGroupFileName(const TFileDialog& dialog, Prompts& prompts)
{
    const std::optional<std::string> chosen = dialog();
    if (!chosen) return std::nullopt;
    const std::string name = GroupFileName(*chosen);
    if (FileExists(name) && !prompts.AskYesNo(OverwriteQuestion)) return std::nullopt;
    return name;
}

TGroupSaveOutcome SaveGroupAs(const TOutputGroup& g, const std::vector<std::string>& frequencyLines,
                              bool frequencyView, const TFileDialog& dialog, Prompts& prompts)
{
    for (;;) {
        const std::optional<std::string> name = AskGroupFileName(dialog, prompts);
        if (!name) {
            prompts.ShowMessage(GroupNotSavedMessage);
            return TGroupSaveOutcome::NotSaved;
        }
        bool written = false;
        try {
            written = frequencyView ? WriteTextLines(frequencyLines, *name, prompts) : WriteGroupFile(g, *name, prompts);
        } catch (const FileError& e) {
            prompts.ShowMessage(e.what());
        }
        if (!written) return TGroupSaveOutcome::WriteFailed;
        if (!TooManyDots(*name)) {
            prompts.ShowMessage(GroupSavedMessage + *name);
            return TGroupSaveOutcome::Saved;
        }
        // The file is written already; the user is only made to choose another name.
        prompts.ShowMessage(TooManyDotsMessage);
    }
}

TGroupOpenResult OpenGroupFile(const std::optional<std::string>& chosen, TOutputGroup& g, Prompts& prompts, char sep)
{
    TGroupOpenResult result;
    if (!chosen) {
        prompts.ShowMessage(NoGroupSelectedMessage);
        return result;
    }
    if (!FileExists(*chosen)) {
        prompts.ShowMessage(GroupFileMissingMessage);
        result.Outcome = TGroupOpenOutcome::Missing;
        return result;
    }
    std::optional<TTextFile> file = ReadTextFile(*chosen, prompts);
    if (!file) {
        result.Outcome = TGroupOpenOutcome::NotReadable;
        return result;
    }
    result.FileLines = std::move(file->Lines);
    switch (ReadGroupFile(*chosen, g, prompts, sep)) {
    case TGroupRead::Read:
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
