// Conversions between the core's 8-bit texts and Qt strings. Texts and paths are UTF-8 on
// this system; the program's own texts are plain ASCII.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace kestramo::ui {

inline QString ToQt(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline QString ToQt(const char* s) { return QString::fromUtf8(s); }
inline std::string FromQt(const QString& s) { return s.toUtf8().toStdString(); }

// Lines joined for a text box.
inline QString JoinLines(const std::vector<std::string>& lines, size_t count)
{
    QStringList list;
    for (size_t i = 0; i < count && i < lines.size(); ++i) list << ToQt(lines[i]);
    return list.join('\n');
}

}  // namespace kestramo::ui
