// The file dialogues and their common initial folder.
#include "ui/FileDialogs.h"

#include "common/NumberText.h"
#include "ui/QtText.h"

#include <QFileDialog>

namespace kestramo::ui {

const std::array<TFileDialogSetup, FileDialogCount>& FileDialogSetups()
{
    static const std::array<TFileDialogSetup, FileDialogCount> setups = {{
        {TFileDialog::InputOpen, "InputOpen_Dialog", false, "inp", "Input files (*.inp)|*.inp"},
        {TFileDialog::InputSave, "InputSave_Dialog", true, "inp", "Input files (*.inp)|*.inp"},
        {TFileDialog::OutputOpen, "OutputOpen_Dialog", false, "res", "Result files (*.res)|*.res"},
        {TFileDialog::GraphOpen, "GraphOpen_Dialog", false, "bmp", "Image files (*.bmp)|*.bmp"},
        {TFileDialog::GraphSave, "GraphSave_Dialog", true, "bmp", "Image files (*.bmp)|*.bmp"},
        {TFileDialog::GroupOpen, "GroupOpen_Dialog", false, "prn", "PRN files (*.prn)|*.prn"},
        {TFileDialog::GroupSave, "GroupSave_Dialog", true, "prn", "PRN files (*.prn)|*.prn"},
    }};
    return setups;
}

const TFileDialogSetup& FileDialogSetup(TFileDialog which)
{
    return FileDialogSetups()[static_cast<size_t>(which)];
}

std::optional<std::string> FileDialogs::Run(TFileDialog which)
{
    const TFileDialogSetup& setup = FileDialogSetup(which);
    std::optional<std::string> path = Show(setup, InitialFolder(which));
    if (!path || path->empty()) return std::nullopt;
    if (FileNamePart(*path).find('.') == std::string::npos)
        *path += std::string(".") + setup.DefaultExt;
    Working = FolderPart(*path);
    return path;
}

void FileDialogs::SetDialogFolders(const std::string& folder)
{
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

std::optional<std::string> QtFileDialogs::Show(const TFileDialogSetup& setup,
                                               const std::string& initialFolder)
{
    const QString filter = ToQt(setup.Filter);
    // Qt writes a filter as "Description (*.ext)"; the part after the bar repeats the pattern.
    QFileDialog dialog(Parent, setup.Save ? QStringLiteral("Save as") : QStringLiteral("Open"),
                       ToQt(initialFolder), filter.section('|', 0, 0));
    dialog.setAcceptMode(setup.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(ToQt(setup.DefaultExt));
    // The program asks its own overwrite question after the save dialogue.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return FromQt(dialog.selectedFiles().first());
}

}  // namespace kestramo::ui
