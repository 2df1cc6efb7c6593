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

// A file could not be read or written. The message is the user's; Path is the file as the
// message names it, Reason the system's reason ("Permission denied"; empty when the system
// gave none, as for a file that is cut short) and ErrorNumber its error number (0 for none),
// for callers that word the failure in their own way.
class FileError : public KestramoError {
public:
    explicit FileError(const std::string& message, std::string path = {}, std::string reason = {}, int errorNumber = 0)
        : KestramoError(message), Path(std::move(path)), Reason(std::move(reason)), ErrorNumber(errorNumber)
    {
    }
    std::string Path;
    std::string Reason;
    int ErrorNumber = 0;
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
