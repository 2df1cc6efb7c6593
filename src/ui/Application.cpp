// Creation of the program's windows.
#include "ui/Application.h"

#include "ui/Pictures.h"
#include "ui/CloseForm.h"
#include "ui/InputSymbolsForm.h"
#include "ui/MainForm.h"
#include "ui/OutputSymbolsForm.h"
#include "ui/WarningForm.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <filesystem>

namespace kestramo::ui {

// Prepares the Qt application and creates the program's windows. The main window is built first,
// because the other four take it as their parent and are then handed back to it together. The
// small functions between read the locale and the file system, and fall back to a plain value
// instead of failing.
void SetUpApplication(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Agro-Hydro-Salinity model"));
    app.setDesktopFileName(QStringLiteral("kestramo"));
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(IconPixmap(size));
    app.setWindowIcon(icon);
}

char LocaleDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 128) return static_cast<char>(point[0].unicode());
    return '.';
}

std::string StartingFolder()
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    return ec ? std::string(".") : folder.string();
}

std::string CommandLineFile(const std::string& argument)
{
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(argument, ec);
    // Resolves "." and ".." by text alone, so the file need not exist; on an error the argument is
    // returned as typed.
    return ec ? argument : path.lexically_normal().string();
}

TKestramoApp::TKestramoApp(UiPrompts& prompts, FileDialogs& dialogs, const std::string& startFolder)
{
    // Main holds on to nothing built later: DataMod and CalcState are declared before it, so they
    // are constructed first and destroyed after it.
    Main = std::make_unique<TMainForm>(DataMod, CalcState, prompts, dialogs, startFolder, LocaleDecimalSeparator());
    TMainForm* main = Main.get();
    Close = new TCloseForm([main] { main->EndProgram(); }, main);
    InputSymbols = new TInputSymbolsForm(main);
    OutputSymbols = new TOutputSymbolsForm(main);
    Warning = new TWarningForm(main);
    Main->SetAuxWindows({Close, InputSymbols, OutputSymbols, Warning});
}

// Defined here because deleting Main needs the full TMainForm, which the header only declares.
TKestramoApp::~TKestramoApp() = default;

}  // namespace kestramo::ui
