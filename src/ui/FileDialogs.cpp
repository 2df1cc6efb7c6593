// The file dialogues and their common initial folder.
#include "ui/FileDialogs.h"

#include "common/NumberText.h"
#include "ui/QtText.h"

#include <QFileDialog>

#include <algorithm>

namespace kestramo::ui {

// Runs the program's file dialogues from one table of setups. Choose turns a row of it, with the
// stored folder and proposed name, into a request and hands that to the virtual Show; it then
// completes the answer and records the chosen folder as the working one. QtFileDialogs implements
// Show with a modal QFileDialog. The rows must stand in the order of TFileDialog, because the
// table is indexed by the enum's value, as are the stored folders and names.
const std::array<TFileDialogSetup, FileDialogCount>& FileDialogSetups()
{
    static const std::array<TFileDialogSetup, FileDialogCount> setups = {{
        {TFileDialog::InputOpen, "InputOpen_Dialog", false, "inp", "Input files (*.inp)|*.inp"},
        {TFileDialog::InputSave, "InputSave_Dialog", true, "inp", "Input files (*.inp)|*.inp"},
        {TFileDialog::OutputOpen, "OutputOpen_Dialog", false, "res", "Result files (*.res)|*.res"},
        {TFileDialog::GraphOpen, "GraphOpen_Dialog", false, "bmp", "Image files (*.bmp)|*.bmp"},
        {TFileDialog::GraphSave, "GraphSave_Dialog", true, "bmp", "Image files (*.bmp)|*.bmp",
         "PNG images (*.png)|*.png|SVG pictures (*.svg)|*.svg"},
        {TFileDialog::GroupOpen, "GroupOpen_Dialog", false, "prn", "PRN files (*.prn)|*.prn"},
        {TFileDialog::GroupSave, "GroupSave_Dialog", true, "prn", "PRN files (*.prn)|*.prn",
         "CSV files (*.csv)|*.csv"},
        {TFileDialog::ObservationsOpen, "ObservationsOpen_Dialog", false, "csv", "Observation files (*.csv)|*.csv"},
    }};
    return setups;
}

const TFileDialogSetup& FileDialogSetup(TFileDialog which)
{
    return FileDialogSetups()[static_cast<size_t>(which)];
}

// The first type takes its extension from DefaultExt, the further ones from their patterns. For
// GraphSave, MoreTypes splits into four pieces, two pairs, so the result is bmp, png, svg.
std::vector<TFileType> FileTypes(const TFileDialogSetup& setup)
{
    std::vector<TFileType> types = {{FromQt(ToQt(setup.Filter).section('|', 0, 0)), setup.DefaultExt}};
    const QStringList more = ToQt(setup.MoreTypes).split('|', Qt::SkipEmptyParts);
    // The step of 2 walks the pairs, and i + 1 < size ignores a description left without a
    // pattern. The part after the last point turns "*.png" into "png".
    for (qsizetype i = 0; i + 1 < more.size(); i += 2)
        types.push_back({FromQt(more[i]), FromQt(more[i + 1].section('.', -1))});
    return types;
}

std::optional<TChosenFile> FileDialogs::Choose(TFileDialog which, size_t typeCount)
{
    const TFileDialogSetup& setup = FileDialogSetup(which);
    std::vector<TFileType> types = FileTypes(setup);
    // At least one type stays, as the code below and Show rely on a first one. With three types, a
    // typeCount of 0 gives 1, 2 gives 2, and the default maximum gives 3.
    types.resize(std::clamp<size_t>(typeCount, 1, types.size()));
    std::optional<TChosenFile> chosen =
        Show({setup, types, InitialFolder(which), setup.Save ? ProposedName(which) : std::string()});
    if (!chosen || chosen->Path.empty()) return std::nullopt;
    // The index comes from whichever class implements Show, so one out of range falls back to the
    // first type before it is used.
    if (chosen->Type >= types.size()) chosen->Type = 0;
    // Only the name is searched, so a point in a folder does not count: /v1.2/graph with type png
    // becomes /v1.2/graph.png, while run.1 stays as it is.
    if (FileNamePart(chosen->Path).find('.') == std::string::npos)
        chosen->Path += "." + types[chosen->Type].Ext;
    // Only the working folder moves; the dialogue's initial folder stays as set.
    Working = FolderPart(chosen->Path);
    return chosen;
}

std::optional<std::string> FileDialogs::Run(TFileDialog which)
{
    std::optional<TChosenFile> chosen = Choose(which, 1);
    if (!chosen) return std::nullopt;
    return std::move(chosen->Path);
}

void FileDialogs::SetDialogFolders(const std::string& folder)
{
    // The working folder is not touched here; it has its own setter.
    for (const TFileDialogSetup& setup : FileDialogSetups()) SetInitialFolder(setup.Which, folder);
}

void FileDialogs::SetInitialFolder(TFileDialog which, const std::string& folder)
{
    Folders[static_cast<size_t>(which)] = folder;
}

const std::string& FileDialogs::InitialFolder(TFileDialog which) const
{
    return Folders[static_cast<size_t>(which)];
}

void FileDialogs::SetProposedName(TFileDialog which, const std::string& name)
{
    // The name stays until it is replaced, and Choose passes it on only for save dialogues.
    ProposedNames[static_cast<size_t>(which)] = name;
}

const std::string& FileDialogs::ProposedName(TFileDialog which) const
{
    return ProposedNames[static_cast<size_t>(which)];
}

std::optional<TChosenFile> QtFileDialogs::Show(const TFileDialogRequest& request)
{
    const TFileDialogSetup& setup = request.Setup;
    // Qt writes a filter as "Description (*.ext)"; the part after the bar repeats the pattern.
    QStringList filters;
    for (const TFileType& type : request.Types) filters << ToQt(type.Description);
    QFileDialog dialog(Parent, setup.Save ? QStringLiteral("Save as") : QStringLiteral("Open"),
                       ToQt(request.InitialFolder));
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(setup.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile also lets an open dialogue return a name that does not exist, so the caller has to
    // handle a failed opening.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(ToQt(request.Types.front().Ext));
    // A name typed without an extension gets the one of the type selected.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request, filters](const QString& f) {
        // filters was filled in the order of request.Types, so a position in one is the index in
        // the other.
        const qsizetype i = filters.indexOf(f);
        if (i >= 0) dialog.setDefaultSuffix(ToQt(request.Types[static_cast<size_t>(i)].Ext));
    });
    if (!request.ProposedName.empty()) dialog.selectFile(ToQt(request.ProposedName));
    // The program asks its own overwrite question after the save dialogue.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // A filter that is not found gives -1, which is returned as the first type.
    const qsizetype type = filters.indexOf(dialog.selectedNameFilter());
    return TChosenFile{FromQt(dialog.selectedFiles().first()), type < 0 ? size_t(0) : static_cast<size_t>(type)};
}

}  // namespace kestramo::ui
