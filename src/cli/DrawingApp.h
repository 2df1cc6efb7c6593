// The Qt application that the graph helper draws with: offscreen when there is no display,
// and quiet about Qt's own notes (a missing runtime folder and the like), which are no concern
// of the user's.
#pragma once

#include <QGuiApplication>

#include <iostream>

namespace kestramo::cli {

class TDrawingApp {
public:
    TDrawingApp() : App((Prepare(), Argc), Argv) {}

private:
    static void Prepare()
    {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << '\n';
        });
        // Fonts need a running Qt; without a display it draws offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int Argc = 1;
    char Name[13] = "kestramo-cli";
    char* Argv[2] = {Name, nullptr};
    QGuiApplication App;
};

}  // namespace kestramo::cli
