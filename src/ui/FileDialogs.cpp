// The file dialogues and their common initial folder.
#include "ui/FileDialogs.h"

#include "scenario/NumberText.h"
#include "ui/QtText.h"

#include <QFileDialog>

namespace kestramo::ui {

const std::array<TFileDialogSpec, FileDialogCount>& FileDialogSpecs()
{
    static const std::array<TFileDialogSpec, FileDialogCount> specs = {{
        {TFileDialog::InputOpen, "InputOpen_Dialog", false, "inp", "Input files (*.inp)|*.inp"},
        {TFileDialog::InputSave, "InputSave_Dialog", true, "inp", "Input files (*.inp)|*.inp"},
        {TFileDialog::OutputOpen, "OutputOpen_Dialog", false, "res", "Result files (*.res)|*.res"},
        {TFileDialog::GraphOpen, "GraphOpen_Dialog", false, "bmp", "Image files (*.bmp)|*.bmp"},
        {TFileDialog::GraphSave, "GraphSave_Dialog", true, "bmp", "Image files (*.bmp)|*.bmp"},
        {TFileDialog::GroupOpen, "GroupOpen_Dialog", false, "prn", "PRN files (*.prn)|*.prn"},
        {TFileDialog::GroupSave, "GroupSave_Dialog", true, "prn", "PRN files (*.prn)|*.prn"},
    }};
    return specs;
}

const TFileDialogSpec& FileDialogSpec(TFileDialog which)
{
    return FileDialogSpecs()[static_cast<size_t>(which)];
}

std::optional<std::string> FileDialogs::Run(TFileDialog which)
{
    const TFileDialogSpec& spec = FileDialogSpec(which);
    std::optional<std::string> path = Show(spec, InitialFolder(which));
    if (!path || path->empty()) return std::nullopt;
    if (FileNamePart(*path).find('.') == std::string::npos)
        *path += std::string(".") + spec.DefaultExt;
    Working = FolderPart(*path);
    return path;
}

void FileDialogs::SetDialogFolders(const std::string& folder)
{
    for (const TFileDialogSpec& spec : FileDialogSpecs()) SetInitialFolder(spec.Which, folder);
}

void FileDialogs::SetInitialFolder(TFileDialog which, const std::string& folder)
{
    Folders[static_cast<size_t>(which)] = folder;
}

const std::string& FileDialogs::InitialFolder(TFileDialog which) const
{
    return Folders[static_cast<size_t>(which)];
}

std::optional<std::string> QtFileDialogs::Show(const TFileDialogSpec& spec,
                                               const std::string& initialFolder)
{
    const QString filter = ToQt(spec.Filter);
    // Qt writes a filter as "Description (*.ext)"; the part after the bar repeats the pattern.
    QFileDialog dialog(Parent, spec.Save ? QStringLiteral("Save as") : QStringLiteral("Open"),
                       ToQt(initialFolder), filter.section('|', 0, 0));
    dialog.setAcceptMode(spec.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(ToQt(spec.DefaultExt));
    // The program asks its own overwrite question after the save dialogue.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return FromQt(dialog.selectedFiles().first());
}

}  // namespace kestramo::ui
