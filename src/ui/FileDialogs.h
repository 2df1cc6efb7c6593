// The file dialogues of the main window (the seven of the pages and the one of the
// observations), their default extensions and filters, and the one initial folder they share.
// The windows ask through the FileDialogs interface; the desktop program shows Qt dialogues,
// tests answer from a script.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace kestramo::ui {

enum class TFileDialog { InputOpen, InputSave, OutputOpen, GraphOpen, GraphSave, GroupOpen, GroupSave, ObservationsOpen };

inline constexpr int FileDialogCount = 8;

struct TFileDialogSetup {
    TFileDialog Which;
    const char* Name;
    bool Save;
    const char* DefaultExt;
    const char* Filter;  // "Description (*.ext)|*.ext"
    // Further file types offered after the filter's, in the same form, one pair of
    // description and pattern after another: "PNG images (*.png)|*.png|...".
    const char* MoreTypes = "";
};

// The dialogues in their fixed order.
const std::array<TFileDialogSetup, FileDialogCount>& FileDialogSetups();
const TFileDialogSetup& FileDialogSetup(TFileDialog which);

// A file type a dialogue offers: "Image files (*.bmp)" and "bmp".
struct TFileType {
    std::string Description;
    std::string Ext;
};
// The types of a dialogue: the filter's first, then the further ones.
std::vector<TFileType> FileTypes(const TFileDialogSetup& setup);

// What a dialogue shows: the types offered, the default one first, the initial folder and,
// for a save dialogue, the name it proposes.
struct TFileDialogRequest {
    const TFileDialogSetup& Setup;
    std::vector<TFileType> Types;
    std::string InitialFolder;
    std::string ProposedName;
};

// The file chosen in a dialogue and the index of the type that was selected there.
struct TChosenFile {
    std::string Path;
    size_t Type = 0;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Runs a dialogue in its initial folder, offering its first typeCount types. Returns the
    // chosen path, with the selected type's extension added when the name was typed without
    // one, and the selected type; nothing when cancelled. The chosen file's folder becomes the
    // working folder.
    std::optional<TChosenFile> Choose(TFileDialog which, size_t typeCount = std::numeric_limits<size_t>::max());
    // The same for the dialogue's first type alone; the path.
    std::optional<std::string> Run(TFileDialog which);

    // Gives all dialogues, in their order, one initial folder.
    void SetDialogFolders(const std::string& folder);
    void SetInitialFolder(TFileDialog which, const std::string& folder);
    const std::string& InitialFolder(TFileDialog which) const;

    // The file name a save dialogue fills in when it opens; empty for none.
    void SetProposedName(TFileDialog which, const std::string& name);
    const std::string& ProposedName(TFileDialog which) const;

    // The folder of the last file chosen in any dialogue (at first the start folder): the
    // folder the program's messages call the current one.
    const std::string& WorkingFolder() const { return Working; }
    void SetWorkingFolder(const std::string& folder) { Working = folder; }

protected:
    // Shows the dialogue; the path as chosen with the selected type, or nothing when cancelled.
    virtual std::optional<TChosenFile> Show(const TFileDialogRequest& request) = 0;

private:
    std::array<std::string, FileDialogCount> Folders;
    std::array<std::string, FileDialogCount> ProposedNames;
    std::string Working;
};

// Modal Qt file dialogues over a parent window.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : Parent(parent) {}
    void SetParent(QWidget* parent) { Parent = parent; }

protected:
    std::optional<TChosenFile> Show(const TFileDialogRequest& request) override;

private:
    QWidget* Parent;
};

}  // namespace kestramo::ui
