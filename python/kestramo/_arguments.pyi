# The types of the package's _arguments module: the arguments of its calls made into what the
# core takes.
from typing import Any
