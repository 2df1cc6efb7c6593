// The program's pictures, drawn with QPainter: the introduction picture, the figure page's
// block diagram of the area with its symbols, and the decorative pictures of the output and
// graphics pages. Each is drawn in its own design size and scaled to the widget.
#pragma once

#include <QWidget>

class QPainter;

namespace kestramo::ui {

enum class TPicture { Intro, BlockDiagram, OutputDecor, SaltDecor };

QSize DesignSize(TPicture picture);
void PaintPicture(TPicture picture, QPainter& p);

class TPictureWidget : public QWidget {
    Q_OBJECT
public:
    TPictureWidget(TPicture picture, QWidget* parent = nullptr);
    TPicture Picture() const { return Kind; }
    QSize sizeHint() const override { return DesignSize(Kind); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture Kind;
};

// The program's icon, drawn at the given size.
QPixmap IconPixmap(int size);

}  // namespace kestramo::ui
