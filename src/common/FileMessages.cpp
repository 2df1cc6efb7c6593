// What the program says of files; see FileMessages.h.
#include "common/FileMessages.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kestramo {

// Builds the error texts and FileError objects for files that cannot be opened, names the reason a
// path is not a regular file, and makes text fit to be shown in a message. Both CouldNotOpenError
// overloads end in CouldNotOpenMessage, which takes its wording from the message table. The
// functions keep no state between calls.
TMessage CouldNotOpenMessage(const std::string& name, bool misspelled, const std::string& reason)
{
    TMessage m = Message(misspelled ? TMessageId::CouldNotOpenInput : TMessageId::CouldNotOpen, {name});
    if (!reason.empty()) m.Text += " (" + reason + ")";
    return m;
}

std::string SystemReason(int error) { return std::strerror(error); }

FileError CouldNotOpenError(const std::string& path, int error, bool misspelled)
{
    return CouldNotOpenError(path, SystemReason(error), error, misspelled);
}

FileError CouldNotOpenError(const std::string& path, const std::string& reason, int error, bool misspelled)
{
    return FileError(CouldNotOpenMessage(path, misspelled, reason), path, reason, error);
}

std::string NotRegularReason(unsigned mode)
{
    // The system's own wording is used here, so a folder reads the same as a failed call that set
    // EISDIR.
    if (S_ISDIR(mode)) return SystemReason(EISDIR);
    if (S_ISFIFO(mode)) return "It is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "It is a device, not a regular file";
    if (S_ISSOCK(mode)) return "It is a socket, not a regular file";
    return "It is not a regular file";
}

bool HasControlCharacter(std::string_view path)
{
    // Without the cast, bytes from 0x80 up, as in UTF-8 names, would be negative where char is
    // signed and count as control characters.
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

std::string ShownText(std::string_view text, size_t limit)
{
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Tested before a character is added, so a text of exactly limit characters gets no "...".
        // An escaped character counts as one, though "\x09" takes four places.
        if (i == limit) return shown + "...";
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
            shown += code;
        } else {
            shown += c;
        }
    }
    return shown;
}

TMessage ControlCharacterMessage(const std::string& path)
{
    return Message(TMessageId::ControlCharacter, {ShownText(path, std::string::npos)});
}

}  // namespace kestramo
