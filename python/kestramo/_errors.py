"""The package's errors and warnings: each says what failed in words a user can act on (the
messages are kestramo-cli's, or name the argument of the call). kestramo exports them."""

import errno as _errno
import os as _os
import re as _re


class KestramoError(Exception):
    """An operation of Kestramo failed; the message is the one kestramo-cli prints."""


class FileError(KestramoError, OSError):
    """A file could not be read or written, or is not the kind of file asked for. Where the
    system refused it, errno, strerror and filename say so as an OSError's do, and the error is
    also the OSError of that number: a missing file a FileNotFoundError (MissingFileError), a
    permission problem a PermissionError (FileAccessError), a folder an IsADirectoryError
    (NotAFileError)."""

    def __init__(self, message, errno=None, filename=None):
        # One argument for OSError, so that str() is the message alone.
        super().__init__(message)
        self.errno = errno
        self.strerror = _os.strerror(errno) if errno is not None else None
        self.filename = filename

    def __str__(self):
        return str(self.args[0]) if self.args else ""

    def __reduce__(self):
        return (type(self), (str(self), self.errno, self.filename))


class MissingFileError(FileError, FileNotFoundError):
    """A file (or a folder on its path) that does not exist."""


class FileAccessError(FileError, PermissionError):
    """A file that this user may not read or write."""


class NotAFileError(FileError, IsADirectoryError):
    """A folder where a file was asked for."""


_FILE_ERRORS = {_errno.ENOENT: MissingFileError, _errno.EACCES: FileAccessError, _errno.EPERM: FileAccessError,
                _errno.EISDIR: NotAFileError}


def _system_file_error(message, errno, filename):
    """The FileError of a file the system refused, as the OSError its error number names."""
    return _FILE_ERRORS.get(errno, FileError)(message, errno, filename)


class ConversionError(KestramoError, ValueError):
    """A value in a file is not a number. file, line, text and field tell where and what."""

    _form = _re.compile(r'^(?P<file>.*), line (?P<line>\d+): "(?P<text>.*)" is not (?:a|a whole) number \((?P<field>[^()]*)\)$',
                        _re.S)

    def __init__(self, message):
        super().__init__(message)
        found = self._form.match(message)
        self.file = found["file"] if found else None
        self.line = int(found["line"]) if found else None
        self.text = found["text"] if found else None
        self.field = found["field"] if found else None


class InputError(KestramoError, ValueError):
    """A scenario, or a change between its steps, failed its checks. The message holds the
    lines kestramo-cli run prints; errors the problems themselves (the quick check's messages
    or the full check's lines). For a refused change, step is its step and result the Result
    of the steps before it; otherwise both are None."""

    def __init__(self, message, errors=(), step=None, series=None):
        super().__init__(message)
        self.errors = list(errors)
        self.step = step
        from kestramo import Result
        self.result = Result(series) if series is not None else None

    def __reduce__(self):
        # With the steps before a refused change, so that a Dask worker's error keeps them.
        return (type(self), (str(self), self.errors, self.step, self.result._series if self.result else None))


class StudyError(KestramoError, ValueError):
    """A schedule of changes or a sweep argument cannot be used; the message names where."""


class StepWarning(UserWarning):
    """The runtime warnings of a series' steps (the lines kestramo-cli run prints): one warning per
    run, with how many steps gave them and the first; Result.warnings holds every line."""


class InputWarning(UserWarning):
    """A note of the input-file reader (an older input file without its time-step kind, a
    time-step word other than Month, Week or Day), or of a series whose values go beyond their
    physical bounds (a salinity above 10000 dS/m, the water table below the profile)."""


for _error in (KestramoError, FileError, MissingFileError, FileAccessError, NotAFileError, ConversionError, InputError,
               StudyError, InputWarning):
    _error.__module__ = "kestramo"
