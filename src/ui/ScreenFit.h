// Windows that fit their screen: a window opens no larger than the screen's available area
// (frame included) and inside it.
#pragma once

class QWidget;

namespace kestramo::ui {

// Makes the window no larger than the available area of its screen, leaving room for the
// frame the window system adds, and moves it into that area when it lies outside.
void FitIntoScreen(QWidget& window);

}  // namespace kestramo::ui
