"""The build step of the wheel (pyproject.toml): CMake builds the extension kestramo._kestramo
from the core, without the desktop program and the tests, for the Python that runs this
script, and setuptools puts it beside the package's Python files. The version is the
project's (CMakeLists.txt), the one kestramo-cli --version prints."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    found = re.search(r"^project\(Kestramo VERSION (\S+)", (ROOT / "CMakeLists.txt").read_text(), re.M)
    if not found:
        raise RuntimeError("CMakeLists.txt names no project version")
    return found[1]


class CMakeBuild(build_ext):
    """Builds the extension with CMake in the build folder's temp/cmake."""

    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(build),
                     "-DCMAKE_BUILD_TYPE=Release", "-DKESTRAMO_PYTHON=ON", "-DKESTRAMO_GUI=OFF",
                     "-DKESTRAMO_TESTS=OFF", f"-DPython3_EXECUTABLE={sys.executable}"]
        if shutil.which("ninja") and not (build / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        jobs = self.parallel or os.cpu_count() or 1
        subprocess.run(["cmake", "--build", str(build), "--target", "kestramo_python", "--parallel", str(jobs)],
                       check=True)
        name = Path(self.get_ext_filename(ext.name)).name
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(build / "python" / "kestramo" / name, target)


setup(
    version=project_version(),
    ext_modules=[Extension("kestramo._kestramo", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Beside the CMake build folders, not in build/ (scripts/test's).
    options={"build": {"build_base": str(ROOT / "build-wheel")}},
)
