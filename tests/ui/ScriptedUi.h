// The desktop program with a scripted platform: prompts that record every message, question
// and error and answer from a queue, and file dialogues that return queued paths. Nothing
// modal is ever shown, so no test can wait on a window.
#pragma once

#include "support/ScriptedPrompts.h"
#include "ui/Application.h"
#include "ui/FileDialogs.h"
#include "ui/QtPrompts.h"
#include "ui/MainForm.h"

#include <QPrinter>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestramo::test {

class ScriptedUiPrompts : public ui::UiPrompts {
public:
    ScriptedPrompts Script;              // Messages, Questions, Log and Answers
    std::vector<std::string> Errors;     // error reports, also in Script.Log after "!: "
    // Answers to the question whether to go on; when none is left, Script's Yes or No.
    std::deque<ui::TContinueAnswer> ContinueAnswers;
    std::vector<std::string> ProgressTexts;  // what the progress dialogue showed, in order
    int ProgressDialogs = 0;                 // progress dialogues opened
    int CancelAtStep = 0;                    // Cancel is pressed while this step is computed
    // The print dialogue: each answer prints into a PDF file of that path; none cancels.
    std::deque<std::string> PrintFiles;
    std::vector<QPageLayout::Orientation> PrintOrientations;  // as each print dialogue opened

    ui::TContinueAnswer AskContinue(const std::string& text) override
    {
        if (ContinueAnswers.empty())
            return Script.AskYesNo(text) ? ui::TContinueAnswer::Yes : ui::TContinueAnswer::No;
        Script.Questions.push_back(text);
        Script.Log.push_back("?: " + text);
        const ui::TContinueAnswer a = ContinueAnswers.front();
        ContinueAnswers.pop_front();
        return a;
    }
    std::unique_ptr<ui::StepProgress> StartProgress(int) override
    {
        ++ProgressDialogs;
        return std::make_unique<Progress>(*this);
    }

    std::vector<std::string> ProposedPdfs;  // the PDF file each print dialogue proposed
    bool AskPrinter(QPrinter& printer, const std::string& pdfPath) override
    {
        PrintOrientations.push_back(printer.pageLayout().orientation());
        ProposedPdfs.push_back(pdfPath);
        Script.Log.push_back("print dialogue");
        if (PrintFiles.empty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(PrintFiles.front()));
        PrintFiles.pop_front();
        return true;
    }

    void ShowMessage(const TMessage& message) override { Script.ShowMessage(message); }
    std::function<void(const std::string&)> OnQuestion;  // sees each Yes/No question as it is asked
    bool AskYesNo(const std::string& text) override
    {
        if (OnQuestion) OnQuestion(text);
        return Script.AskYesNo(text);
    }
    void ShowError(const std::string& text) override
    {
        Errors.push_back(text);
        Script.Log.push_back("!: " + text);
    }

private:
    class Progress : public ui::StepProgress {
    public:
        explicit Progress(ScriptedUiPrompts& owner) : Owner(owner) {}
        void SetStep(int n, int total) override
        {
            Step = n;
            Owner.ProgressTexts.push_back(ui::StepProgressText(n, total));
        }
        bool Cancelled() override { return Owner.CancelAtStep != 0 && Step == Owner.CancelAtStep; }

    private:
        ScriptedUiPrompts& Owner;
        int Step = 0;
    };
};

class ScriptedDialogs : public ui::FileDialogs {
public:
    struct TShown {
        ui::TFileDialog Which;
        std::string InitialFolder;
        std::string ProposedName;
        std::vector<std::string> Types;  // the descriptions of the types offered
    };
    std::deque<std::optional<std::string>> Paths;  // nothing: the user cancels
    std::deque<size_t> Types;                      // the type selected with each path; the first when none
    std::vector<TShown> Shown;

protected:
    std::optional<ui::TChosenFile> Show(const ui::TFileDialogRequest& request) override
    {
        std::vector<std::string> types;
        for (const ui::TFileType& t : request.Types) types.push_back(t.Description);
        Shown.push_back({request.Setup.Which, request.InitialFolder, request.ProposedName, types});
        size_t type = 0;
        if (!Types.empty()) {
            type = Types.front();
            Types.pop_front();
        }
        if (Paths.empty()) return std::nullopt;
        std::optional<std::string> p = Paths.front();
        Paths.pop_front();
        if (!p) return std::nullopt;
        return ui::TChosenFile{*p, type};
    }
};

// The whole program over the scripted platform, started in a given folder, with the pauses
// of the progress box skipped and the end of the program counted instead of done.
struct ScriptedProgram {
    explicit ScriptedProgram(const std::string& startFolder)
        : App(Prompts, Dialogs, startFolder)
    {
        Main().SetQuit([this] { ++QuitCount; });
        Main().SetPause([](int) {});
        Main().show();
    }
    ui::TMainForm& Main() { return App.MainForm(); }
    ui::TDataMod& Data() { return App.DataMod; }

    ScriptedUiPrompts Prompts;
    ScriptedDialogs Dialogs;
    ui::TKestramoApp App;
    int QuitCount = 0;
};

}  // namespace kestramo::test
