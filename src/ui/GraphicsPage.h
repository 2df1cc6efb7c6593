// The graphics page. Until graphs can be drawn it shows its decorative picture.
#pragma once

#include <QWidget>

namespace kestramo::ui {

class TPictureWidget;

class TGraphicsPage : public QWidget {
    Q_OBJECT
public:
    explicit TGraphicsPage(QWidget* parent = nullptr);
    TPictureWidget* SaltImage2() const { return Salt; }

private:
    TPictureWidget* Salt;
};

}  // namespace kestramo::ui
