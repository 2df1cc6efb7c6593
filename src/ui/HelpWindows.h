// The windows of the Help menu: the user guide, read from the installed documentation, and
// the About window with the program's version, revision and licence. Both are modeless.
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QTextBrowser;

namespace kestramo::ui {

// The folder of the installed documentation: KESTRAMO_DOC_DIR when it is set, else the
// documentation folder of the installation the program belongs to (share/doc/kestramo beside
// its bin folder).
std::string DocumentationFolder();

class TUserGuideForm : public QWidget {
    Q_OBJECT
public:
    explicit TUserGuideForm(QWidget* parent = nullptr);
    // Shows the guide of the file at path (Markdown, its pictures beside it). Throws FileError
    // when the file cannot be read.
    void Load(const std::string& path);
    QTextBrowser* Browser() const { return Text; }

private:
    QTextBrowser* Text;
};

class TAboutForm : public QWidget {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    void SetText(const std::string& text);
    QString Text() const;

private:
    QLabel* Lines;
};

}  // namespace kestramo::ui
