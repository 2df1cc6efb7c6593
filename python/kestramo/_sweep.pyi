# The types of the package's _sweep module: sweep, which kestramo exports.
from kestramo import sweep as sweep
