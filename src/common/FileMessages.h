// What the program says of files: a file that could not be opened, the system's reason, a file
// name with a control character, and a piece of a file's text as a message shows it.
#pragma once

#include "common/Errors.h"
#include "common/Messages.h"

#include <string>
#include <string_view>

namespace kestramo {

// "The file "NAME"could not be opened. It may be damaged or in use by another program.",
// followed by the reason in brackets when one is given ("No such file or directory"): an error.
// The input-file reader has always written "dameged"; pass misspelled = true for it.
TMessage CouldNotOpenMessage(const std::string& name, bool misspelled = false, const std::string& reason = {});
// The system's text for an error number ("Permission denied").
std::string SystemReason(int error);
// The FileError of a file that could not be opened for the system's error number: the
// could-not-open message with the reason, the file and the reason.
FileError CouldNotOpenError(const std::string& path, int error, bool misspelled = false);
// The same with a reason of the program's own (a folder, a FIFO: not a regular file).
FileError CouldNotOpenError(const std::string& path, const std::string& reason, int error, bool misspelled = false);

// The reason a file that is not a regular one cannot be read or replaced, for its st_mode:
// "Is a directory", "It is a FIFO, not a regular file", ...
std::string NotRegularReason(unsigned mode);

// A path that no file name of the program may hold: one with a control character (a line
// break, a carriage return, a tab ...), which would break the lines of the files that name it.
bool HasControlCharacter(std::string_view path);
// A piece of a file's text as a message shows it: control characters as \xNN, and cut after
// at most limit characters (with "..." after it) so that a long line or cell stays short.
std::string ShownText(std::string_view text, size_t limit = 40);

// "The file name "NAME" holds a control character (a line break or a tab); please choose
// another name."
TMessage ControlCharacterMessage(const std::string& path);

}  // namespace kestramo
