// The graphics page's handlers: its show handler with the drawing of the requested group,
// "See graph" on the output page, "Open graph ", "Save graph" and printing.
#include "graph/GraphRender.h"
#include "graph/qt/GraphPicture.h"
#include "output/GroupFileFlow.h"
#include "study/Observations.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/FileMessages.h"
#include "common/FileRead.h"
#include "common/Messages.h"
#include "ui/Application.h"
#include "ui/GraphicsPage.h"
#include "ui/OutputPage.h"
#include "ui/OutputSymbolsForm.h"
#include "ui/Pictures.h"
#include "ui/QtText.h"

#include <QAction>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

namespace kestramo::ui {

namespace {

// What the graph of a group is drawn from: the group without its texts.
TOutputGroup GraphOf(const TOutputGroup& g)
{
    TOutputGroup graph;
    graph.GroupKey = g.GroupKey;
    graph.GroupData = g.GroupData;
    graph.GroupRowCount = g.GroupRowCount;
    graph.GroupColumnCount = g.GroupColumnCount;
    graph.GroupTitle1 = g.GroupTitle1;
    graph.GroupTitle2 = g.GroupTitle2;
    graph.GroupHeader = g.GroupHeader;
    graph.GroupSource = g.GroupSource;
    graph.ColumnApplicable = g.ColumnApplicable;
    graph.Tst = g.Tst;
    graph.Nm = g.Nm;
    graph.NS = g.NS;
    graph.FileName = g.FileName;
    return graph;
}

// The picture's file type: the one its extension names, else the one selected in the dialogue.
TPictureType PictureTypeOf(const std::string& path, size_t selectedType)
{
    std::string ext = FileNamePart(path);
    ext = ext.find('.') == std::string::npos ? std::string() : ext.substr(ext.rfind('.') + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "bmp") return TPictureType::Bmp;
    if (ext == "png") return TPictureType::Png;
    if (ext == "svg") return TPictureType::Svg;
    return selectedType < 3 ? static_cast<TPictureType>(selectedType) : TPictureType::Bmp;
}

// What the status bar says once lp has taken the file: the printer named by lp's request id
// ("request id is Office-12 (1 file(s))"), or the default printer when lp names none.
std::string PrintedStatus(const std::string& path, const std::string& lpOutput)
{
    // The request id is the printer's name, a hyphen and the number of the job.
    static const QRegularExpression requestId(QStringLiteral("([^\\s()]+)-(\\d+)"));
    const QRegularExpressionMatch m = requestId.match(ToQt(lpOutput));
    if (!m.hasMatch()) return "The file \"" + path + "\" was sent to the default printer.";
    return "The file \"" + path + "\" was sent to the printer " + FromQt(m.captured(1)) + " (request " +
           FromQt(m.captured(0)) + ").";
}

// The picture on the printer's page, as large as fits and centred across it; in a PDF file
// with its pixels as they are (not JPEG's blur around the lines and texts).
void PrintPicture(const QImage& picture, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (printer.outputFormat() == QPrinter::PdfFormat)
            throw FileError("The graph could not be printed: the file \"" + FromQt(printer.outputFileName()) +
                            "\" could not be written.");
        throw FileError("The graph could not be printed: the printer \"" + FromQt(printer.printerName()) +
                        "\" does not take it.");
    }
    const QRect page = painter.viewport();
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x() + (page.width() - size.width()) / 2, page.y(), size.width(), size.height());
    painter.setWindow(picture.rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(0, 0, picture);
}

}  // namespace

void TGraphicsPage::Graphics_TabSheetShow()
{
    Desktop.InputSave->setEnabled(false);
    Desktop.ShowStatus("Graphics presentations of output data can be seen and saved. Use \"Output file\" "
                       "to open an output file and make graphs.");
    if (State.GraphRequested) {
        SaltImage2()->hide();
        DrawGraph();
        return;
    }
    GraphImage()->hide();
    SaveGraphButton()->setEnabled(false);
    ShowSymbolsButton()->setEnabled(false);
    SaltImage2()->show();
}

void TGraphicsPage::DrawGraph()
{
    Desktop.GraphSave->setEnabled(true);
    Desktop.GraphPrint->setEnabled(true);
    State.GraphRefused = false;
    QImage& picture = GraphImage()->Picture();
    if (picture.isNull()) picture = NewGraphImage();
    const std::vector<TGroupPoint> points =
        DataMod.Observations ? GroupPoints(DataMod.Group, MeasuredValues(*DataMod.Observations)) : std::vector<TGroupPoint>{};
    const TGraphResult result =
        DrawGraphOnImage(picture, DataMod.Group, Scaling, Prompts, LocaleDecimalSeparator(), points);
    GraphImage()->update();
    DrawnGroup.reset();
    DrawnPoints.clear();
    switch (result.Outcome) {
    case TGraphOutcome::Drawn:
        DrawnGroup = GraphOf(DataMod.Group);
        DrawnPoints = points;
        GraphImage()->show();
        SaveGraphButton()->setEnabled(true);
        ShowSymbolsButton()->setEnabled(true);
        break;
    case TGraphOutcome::Refused:
        State.GraphRefused = true;
        break;
    case TGraphOutcome::RefusedShowOutput:
        Desktop.ShowPage(Desktop.OutputPage);
        break;
    }
}

void TGraphicsPage::RedrawGraph()
{
    if (DrawnGroup && GraphImage()->isVisible()) DrawGraph();
}

void TGraphicsPage::ViewGraph_ButtonClick()
{
    State.GraphRequested = true;
    SaltImage2()->hide();
    if (!State.GraphRefused) Desktop.ShowPage(this);
    if (State.GraphRefused) Desktop.ShowPage(Desktop.OutputPage);
    State.GraphRefused = false;
}

// An opened bitmap stays in view: the request of a group graph is dropped, so that showing
// the page does not draw over it.
void TGraphicsPage::GraphOpen_Execute()
{
    const std::optional<std::string> path = Desktop.Dialogs.Run(TFileDialog::GraphOpen);
    if (!path) {
        Prompts.Show(TMessageId::NoImageFileSelected);
        return;
    }
    if (!FileExists(*path)) {
        Prompts.Show(TMessageId::FileMissing);
        return;
    }
    if (!LoadGraphBmp(*path, GraphImage()->Picture()))
        throw FileError("The file \"" + *path + "\" is not a bitmap that can be read.");
    State.GraphRequested = false;
    DrawnGroup.reset();
    Desktop.GraphPrint->setEnabled(true);
    Desktop.ShowPage(this);
    SaltImage2()->hide();
    GraphImage()->show();
    GraphImage()->update();
}

void TGraphicsPage::GraphSave_Execute()
{
    for (;;) {
        const std::optional<TChosenFile> chosen = Desktop.Dialogs.Choose(TFileDialog::GraphSave);
        if (!chosen) {
            Prompts.Show(TMessageId::GraphNotSaved);
            return;
        }
        const std::string& path = chosen->Path;
        if (FileExists(path) && !Prompts.AskYesNo(OverwriteQuestion)) return;
        if (TooManyDots(path)) {
            Prompts.Show(TMessageId::TooManyDots);
            continue;
        }
        errno = 0;
        if (!SavePicture(path, PictureTypeOf(path, chosen->Type))) {
            const int error = errno;
            throw FileError(CouldNotOpenMessage(path, false, error != 0 ? SystemReason(error) : std::string()));
        }
        Prompts.Show(TMessageId::GraphSaved, {path});
        return;
    }
}

// A bitmap or PNG file holds the picture as it is. An SVG file holds the graph drawn anew as
// lines and texts, as kestramo-cli draws it; a picture that is not a drawn graph (an opened
// bitmap) is put into the SVG file as it is.
bool TGraphicsPage::SavePicture(const std::string& path, TPictureType type) const
{
    const QImage& shown = GraphImage()->Picture();
    const QImage picture = shown.isNull() ? NewGraphImage() : shown;
    switch (type) {
    case TPictureType::Bmp:
        return SaveGraphBmp(picture, path);
    case TPictureType::Png:
        return SaveGraphPng(picture, path);
    case TPictureType::Svg:
        break;
    }
    if (DrawnGroup) {
        TGraphScaling scaling;
        SilentPrompts silent;
        TGraphResult result;
        return WriteGraphSvg(path, *DrawnGroup, scaling, silent, LocaleDecimalSeparator(), result, DrawnPoints);
    }
    return SaveImageSvg(picture, path);
}

void TGraphicsPage::FilePrint_Execute()
{
    if (DataMod.FileName.empty()) {
        Prompts.Show(TMessageId::NoFileToPrint);
        return;
    }
    PrintFile(DataMod.FileName);
}

void TGraphicsPage::GraphPrint_Execute()
{
    const QImage& picture = GraphImage()->Picture();
    if (picture.isNull()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Kestramo graph"));
    // A PDF file is proposed in the folder where the file dialogues open.
    const std::string pdf =
        (std::filesystem::path(Desktop.Dialogs.InitialFolder(TFileDialog::GraphSave)) / "Kestramo graph.pdf").string();
    if (!Prompts.AskPrinter(printer, pdf)) return;
    PrintPicture(picture, printer);
    const QString where = printer.outputFormat() == QPrinter::PdfFormat
                              ? QStringLiteral("to the file \"%1\"").arg(printer.outputFileName())
                              : QStringLiteral("to the printer %1").arg(printer.printerName());
    Desktop.ShowStatus("The graph was sent " + FromQt(where) + ".");
}

void TGraphicsPage::ShowSymbolsButtonClick() { ShowInFront(Desktop.Aux.OutputSymbolsForm); }

// A print command still running when the program ends is stopped, and says nothing.
TGraphicsPage::~TGraphicsPage()
{
    for (QProcess* lp : findChildren<QProcess*>()) QObject::disconnect(lp, nullptr, this, nullptr);
}

void TGraphicsPage::PrintFile(const std::string& path)
{
    auto* lp = new QProcess(this);
    lp->setProgram(QStringLiteral("lp"));
    // A name that begins with a hyphen would be taken for an option.
    QString file = ToQt(path);
    if (file.startsWith('-')) file.prepend(QStringLiteral("./"));
    lp->setArguments({file});
    const auto notPrinted = [this, path](const std::string& why) {
        Prompts.ShowError("The file \"" + path + "\" was not printed: " + why);
    };
    // A crash ends with finished as well; only a start that failed ends here.
    connect(lp, &QProcess::errorOccurred, this, [lp, notPrinted](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        lp->deleteLater();
        notPrinted("the print command lp could not be started (" + FromQt(lp->errorString()) + ").");
    });
    connect(lp, &QProcess::finished, this, [this, lp, path, notPrinted](int code, QProcess::ExitStatus status) {
        lp->deleteLater();
        const std::string out = FromQt(QString::fromLocal8Bit(lp->readAllStandardOutput()));
        const std::string err = FromQt(QString::fromLocal8Bit(lp->readAllStandardError()).trimmed());
        if (status == QProcess::CrashExit) notPrinted("the print command lp stopped unexpectedly.");
        else if (code != 0) notPrinted(err.empty() ? "lp ended with exit code " + std::to_string(code) + "." : err);
        else Desktop.ShowStatus(PrintedStatus(path, out));
    });
    lp->start();
    lp->closeWriteChannel();
}

}  // namespace kestramo::ui
