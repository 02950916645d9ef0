#!/usr/bin/env python3
"""Keeps src/README.md, the folder map, true to the build.

    scripts/check-folder-map.py [BUILD_DIR]     (default: build; run after CMake has configured it)

The configure step writes, for each library, its folder and the libraries it links
(<build>/folder-map/, see cmake/CorvaneTargets.cmake). The map must name every library once, with
that folder and exactly the program libraries it links, and no library may reach itself through its
links. Then each source's quoted includes are
followed: a header of another library may only be included where that library is reachable through
the links, since otherwise the link line no longer tells what depends on what; and no source under ui/
(the windows) includes the composition's headers (app/, program/), whatever its library links.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
MAP = ROOT / "src" / "README.md"
ROW = re.compile(r"^\|\s*`(corvane_\w+)`\s*\|\s*`([\w/]+)/`\s*\|[^|]*\|([^|]*)\|\s*$")
# The composition: the windows reach it only through their families' interfaces (host/).
COMPOSITION = {"corvane_app", "corvane_program"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def built_libraries(build):
    libraries = {}
    for path in sorted((build / "folder-map").glob("corvane_*.txt")):
        fields = dict(line.split("=", 1) for line in path.read_text().splitlines() if "=" in line)
        links = [link for link in fields["links"].split(";") if link.startswith("corvane_")]
        libraries[path.stem] = {
            "folder": fields["folder"],
            "exclude": [sub for sub in fields["exclude"].split(";") if sub],
            "links": sorted(set(links) - {"corvane_common"}),
        }
    return libraries


def mapped_libraries():
    mapped = {}
    problems = []
    for number, line in enumerate(MAP.read_text().splitlines(), start=1):
        row = ROW.match(line)
        if not row:
            continue
        name, folder, uses = row.groups()
        if name in mapped:
            problems.append(f"src/README.md:{number}: {name} is listed twice")
        mapped[name] = {"folder": folder, "links": sorted(re.findall(r"`(corvane_\w+)`", uses)), "line": number}
    return mapped, problems


def owner_of(path, libraries):
    """The library whose folder holds the file: the deepest folder that claims it."""
    relative = path.relative_to(ROOT / "src").as_posix()
    best = None
    for name, library in libraries.items():
        folder = library["folder"] + "/"
        if not relative.startswith(folder):
            continue
        rest = relative[len(folder):]
        if any(rest.startswith(sub + "/") for sub in library["exclude"]):
            continue
        if best is None or len(folder) > len(libraries[best]["folder"]) + 1:
            best = name
    return best


def reachable(name, libraries, memo):
    if name not in memo:
        memo[name] = {name}
        for link in libraries.get(name, {}).get("links", []):
            memo[name] |= reachable(link, libraries, memo)
    return memo[name]


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
    libraries = built_libraries(build)
    if not libraries:
        sys.exit(f"{build}/folder-map is empty: configure the build first")
    mapped, problems = mapped_libraries()
    for name, library in libraries.items():
        row = mapped.get(name)
        if row is None:
            problems.append(f"src/README.md: {name} (src/{library['folder']}/) is missing from the map")
            continue
        where = f"src/README.md:{row['line']}"
        if row["folder"] != library["folder"]:
            problems.append(f"{where}: {name} lives in src/{library['folder']}/, not src/{row['folder']}/")
        if row["links"] != library["links"]:
            missing = sorted(set(library["links"]) - set(row["links"]))
            extra = sorted(set(row["links"]) - set(library["links"]))
            if missing:
                problems.append(f"{where}: {name} links {', '.join(missing)}, which the map does not list")
            if extra:
                problems.append(f"{where}: the map lists {', '.join(extra)} for {name}, which it does not link")
    for name in sorted(set(mapped) - set(libraries)):
        problems.append(f"src/README.md:{mapped[name]['line']}: {name} is no library of the build")

    for name, library in libraries.items():
        if any(name in reachable(link, libraries, {}) for link in library["links"]):
            problems.append(f"{name} reaches itself through its links")

    memo = {}
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        owner = owner_of(path, libraries)
        window = path.relative_to(ROOT / "src").parts[0] == "ui"
        if owner is None and not window:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for include in INCLUDE.findall(text):
            target = ROOT / "src" / include
            if not target.exists():
                continue
            included_owner = owner_of(target, libraries)
            if window and included_owner in COMPOSITION:
                line = text.count("\n", 0, text.find(f'"{include}"')) + 1
                problems.append(f"{path.relative_to(ROOT)}:{line}: a window includes {include} of {included_owner}: "
                                "it takes its family's interface from host/, not the composition")
                continue
            if owner is None:
                continue
            if included_owner is None or included_owner in reachable(owner, libraries, memo):
                continue
            line = text.count("\n", 0, text.find(f'"{include}"')) + 1
            problems.append(f"{path.relative_to(ROOT)}:{line}: {owner} includes {include} of {included_owner}, "
                            "which it does not link")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
