// Errors that end an operation and reach the user as one message box (or one line on the
// command line). Each carries a text a user can act on.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kestramo {

class KestramoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that should have been a number.
class ConversionError : public KestramoError {
public:
    using KestramoError::KestramoError;
};

// A file could not be read or written after it was opened.
class FileError : public KestramoError {
public:
    using KestramoError::KestramoError;
};

// A file the system refused to open: the message, and the file and the system's reason (empty
// when it gave none) for callers that report it in their own way.
class SystemFileError : public FileError {
public:
    SystemFileError(const std::string& message, std::string path, std::string reason)
        : FileError(message), Path(std::move(path)), Reason(std::move(reason))
    {
    }
    std::string Path;
    std::string Reason;
};

// A schedule or a sweep argument that cannot be used; the message names the file, line and
// column, or the argument.
class StudyError : public KestramoError {
public:
    using KestramoError::KestramoError;
};

// A scenario that a study works on failed its checks (the base of a calibration): the quick
// check's messages or the full check's lines.
class InputErrorsFound : public KestramoError {
public:
    InputErrorsFound(const std::string& message, std::vector<std::string> errors)
        : KestramoError(message), Errors(std::move(errors))
    {
    }
    std::vector<std::string> Errors;
};

}  // namespace kestramo
