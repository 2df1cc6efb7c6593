// Fitting windows into their screen.
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kestramo::ui {

namespace {

// The frame around the window: the window system's once the window has been shown, before
// that the style's guess of a title bar and a border.
QMargins FrameOf(const QWidget& window)
{
    if (const QWindow* handle = window.windowHandle()) {
        const QMargins m = handle->frameMargins();
        if (!m.isNull()) return m;
    }
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {border, title + border, border, border};
}

}  // namespace

void FitIntoScreen(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QMargins frame = FrameOf(window);
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    const QSize size = window.size().boundedTo(room.size()).expandedTo(window.minimumSize());
    if (size != window.size()) window.resize(size);
    // A window placed beyond the screen is moved just inside it.
    QRect place(window.pos() + QPoint(frame.left(), frame.top()), size);
    if (!window.testAttribute(Qt::WA_Moved) || room.contains(place)) return;
    place.moveRight(std::min(place.right(), room.right()));
    place.moveBottom(std::min(place.bottom(), room.bottom()));
    place.moveLeft(std::max(place.left(), room.left()));
    place.moveTop(std::max(place.top(), room.top()));
    window.move(place.topLeft() - QPoint(frame.left(), frame.top()));
}

}  // namespace kestramo::ui
