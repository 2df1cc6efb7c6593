"""write_metadata.py PYPROJECT VERSION FOLDER: writes the package's installed metadata
(FOLDER/kestramo-VERSION.dist-info) from pyproject.toml, as the wheel's, for the installs that
CMake makes (the Debian package), so that importlib.metadata knows the package there too. The
installer is the Debian package: pip leaves it alone (no RECORD)."""

import sys
import tomllib
from pathlib import Path


def metadata(project, version):
    lines = ["Metadata-Version: 2.1", f"Name: {project['name']}", f"Version: {version}",
             f"Summary: {project['description']}"]
    for author in project.get("authors", []):
        lines.append(f"Author-email: {author['name']} <{author['email']}>")
    lines.append(f"License: {project['license']['text']}")
    lines += [f"Classifier: {c}" for c in project.get("classifiers", [])]
    lines.append(f"Requires-Python: {project['requires-python']}")
    lines += [f"Requires-Dist: {d}" for d in project.get("dependencies", [])]
    for extra, needs in project.get("optional-dependencies", {}).items():
        lines.append(f"Provides-Extra: {extra}")
        lines += [f"Requires-Dist: {d} ; extra == '{extra}'" for d in needs]
    return "\n".join(lines) + "\n"


def main(pyproject, version, folder):
    project = tomllib.loads(Path(pyproject).read_text())["project"]
    info = Path(folder) / f"{project['name']}-{version}.dist-info"
    info.mkdir(parents=True, exist_ok=True)
    (info / "METADATA").write_text(metadata(project, version))
    (info / "INSTALLER").write_text("dpkg\n")
    (info / "top_level.txt").write_text("kestramo\n")


if __name__ == "__main__":
    main(*sys.argv[1:])
