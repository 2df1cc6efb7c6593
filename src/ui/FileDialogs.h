// The seven file dialogues of the main window, their default extensions and filters, and the
// one initial folder they share. The windows ask through the FileDialogs interface; the
// desktop program shows Qt dialogues, tests answer from a script.
#pragma once

#include <array>
#include <optional>
#include <string>

class QWidget;

namespace kestramo::ui {

enum class TFileDialog { InputOpen, InputSave, OutputOpen, GraphOpen, GraphSave, GroupOpen, GroupSave };

inline constexpr int FileDialogCount = 7;

struct TFileDialogSetup {
    TFileDialog Which;
    const char* Name;
    bool Save;
    const char* DefaultExt;
    const char* Filter;  // "Description (*.ext)|*.ext"
};

// The dialogues in their fixed order.
const std::array<TFileDialogSetup, FileDialogCount>& FileDialogSetups();
const TFileDialogSetup& FileDialogSetup(TFileDialog which);

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Runs a dialogue in its initial folder. Returns the chosen path, with the default
    // extension added when the name was typed without one, or nothing when cancelled.
    // The chosen file's folder becomes the working folder.
    std::optional<std::string> Run(TFileDialog which);

    // Gives all seven dialogues, in their order, one initial folder.
    void SetDialogFolders(const std::string& folder);
    void SetInitialFolder(TFileDialog which, const std::string& folder);
    const std::string& InitialFolder(TFileDialog which) const;

    // The folder of the last file chosen in any dialogue (at first the start folder): the
    // folder the program's messages call the current one.
    const std::string& WorkingFolder() const { return Working; }
    void SetWorkingFolder(const std::string& folder) { Working = folder; }

protected:
    // Shows the dialogue; the path as chosen, or nothing when cancelled.
    virtual std::optional<std::string> Show(const TFileDialogSetup& setup,
                                            const std::string& initialFolder) = 0;

private:
    std::array<std::string, FileDialogCount> Folders;
    std::string Working;
};

// Modal Qt file dialogues over a parent window.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : Parent(parent) {}
    void SetParent(QWidget* parent) { Parent = parent; }

protected:
    std::optional<std::string> Show(const TFileDialogSetup& setup,
                                    const std::string& initialFolder) override;

private:
    QWidget* Parent;
};

}  // namespace kestramo::ui
