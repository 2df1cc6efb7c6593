# The types of the package's _errors module: its errors, which kestramo exports.
from kestramo import (ConversionError as ConversionError, FileAccessError as FileAccessError, FileError as FileError,
                      InputError as InputError, InputWarning as InputWarning, KestramoError as KestramoError,
                      MissingFileError as MissingFileError, NotAFileError as NotAFileError, StepWarning as StepWarning,
                      StudyError as StudyError)

def _system_file_error(message: str, errno: int | None, filename: str | None) -> FileError: ...
