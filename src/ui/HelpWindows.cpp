// The user guide window and the About window.
#include "ui/HelpWindows.h"

#include "common/NumberText.h"
#include "common/FileRead.h"
#include "ui/Desktop.h"
#include "ui/Pictures.h"
#include "ui/QtText.h"
#include "ui/ScreenFit.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdlib>

namespace kestramo::ui {

std::string DocumentationFolder()
{
    if (const char* folder = std::getenv("KESTRAMO_DOC_DIR"); folder && *folder) return folder;
    const QDir bin(QCoreApplication::applicationDirPath());
    const std::string installed = FromQt(QDir::cleanPath(bin.filePath(QStringLiteral(KESTRAMO_DOC_FROM_BIN))));
    // A program started from its build folder reads the guide of the source tree it was built
    // from.
    const std::string source = KESTRAMO_SOURCE_DOC_DIR;
    if (!FileExists(installed + "/user-guide.md") && FileExists(source + "/user-guide.md")) return source;
    return installed;
}

namespace {

// The anchor of a heading as the guide's links name it: lower case, blanks as hyphens, without
// punctuation ("Looking at the results: output groups" is looking-at-the-results-output-groups).
QString HeadingAnchor(const QString& heading)
{
    QString anchor;
    for (const QChar c : heading.toLower()) {
        if (c.isLetterOrNumber() || c == '-' || c == '_') anchor += c;
        else if (c == ' ') anchor += '-';
    }
    return anchor;
}

// Gives every heading of the document its anchor, so that the guide's own links lead to it.
void AnchorHeadings(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0) continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({HeadingAnchor(block.text())});
        cursor.mergeCharFormat(anchor);
    }
}

}  // namespace

TUserGuideForm::TUserGuideForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("UserGuideForm"));
    setWindowTitle(QStringLiteral("Kestramo user guide"));
    Text = new QTextBrowser(this);
    Text->setObjectName(QStringLiteral("UserGuideText"));
    // Links to the web open in the desktop's browser; the guide's own links move within it.
    Text->setOpenExternalLinks(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Text);
    resize(820, 640);
    FitIntoScreen(*this);
    CloseOnEscape(this);
}

void TUserGuideForm::Load(const std::string& path)
{
    const std::string markdown = ReadWholeFile(path);
    // The pictures are found beside the guide.
    Text->setSearchPaths({ToQt(FolderPart(path))});
    Text->document()->setBaseUrl(QUrl::fromLocalFile(ToQt(path)));
    Text->setMarkdown(ToQt(markdown));
    AnchorHeadings(*Text->document());
}

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About Kestramo"));
    auto* icon = new QLabel(this);
    icon->setPixmap(IconPixmap(64));
    icon->setAlignment(Qt::AlignTop);
    Lines = new QLabel(this);
    Lines->setObjectName(QStringLiteral("AboutText"));
    Lines->setTextFormat(Qt::PlainText);
    Lines->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("AboutOkButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(Lines, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(ok, 0, Qt::AlignRight);
    CloseOnEscape(this);
}

void TAboutForm::SetText(const std::string& text)
{
    Lines->setText(ToQt(text));
    adjustSize();
}

QString TAboutForm::Text() const { return Lines->text(); }

}  // namespace kestramo::ui
