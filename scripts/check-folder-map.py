#!/usr/bin/env python3
"""Keeps src/README.md, the folder map, true to the build.

    scripts/check-folder-map.py [BUILD_DIR]     (default: build; run after CMake has configured it)

The configure step writes, for each library, its folder and the libraries it links
(<build>/folder-map/, see cmake/CorvaneTargets.cmake). The map must name every library once, with
that folder and exactly the program libraries it links, and no library may reach itself through its
links. Every other folder holding sources (a program's or a plug-in's) has a row of its own. Then each source's quoted includes are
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
# A folder of a program or plug-in: target, folder and what it is for, no links to list.
TARGET_ROW = re.compile(r"^\|\s*`(corvane[-\w]*)`\s*\|\s*`([\w/]*)/`\s*\|[^|]*\|\s*$")
# The composition: the windows reach it only through their families' interfaces (host/).
COMPOSITION = {"corvane_app", "corvane_program"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
LAYERS = re.compile(r"^## Layers inside `([\w/]+)/`\s*$")
LAYER_ROW = re.compile(r"^\|\s*([^|`]+?)\s*\|((?:\s*`\w+`)+)\s*\|\s*(one way|none)\s*\|\s*$")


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


def unmapped_folders(libraries):
    """Folders whose sources no library builds and no row of the map names, and rows naming a
    folder without such sources."""
    rows = {}
    for number, line in enumerate(MAP.read_text().splitlines(), start=1):
        row = TARGET_ROW.match(line)
        if row:
            rows[row.group(2)] = number
    holding = set()
    for path in (ROOT / "src").rglob("*"):
        if path.suffix in (".cpp", ".h") and owner_of(path, libraries) is None:
            holding.add(path.parent.relative_to(ROOT / "src").as_posix())
    problems = [
        f"src/README.md: src/{folder}/ holds sources but has no row in the map" for folder in sorted(holding - set(rows))
    ]
    problems += [
        f"src/README.md:{rows[folder]}: src/{folder}/ holds no sources outside the libraries"
        for folder in sorted(set(rows) - holding)
    ]
    return problems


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


def layered_folders():
    """The folders whose files the map lists in layers: for each, each file's stem with its layer's number and
    whether files of one layer may include each other."""
    folders = {}
    folder = None
    for number, line in enumerate(MAP.read_text().splitlines(), start=1):
        heading = LAYERS.match(line)
        if heading:
            folder = folders.setdefault(heading.group(1), {})
            layer = 0
            continue
        if line.startswith("#"):
            folder = None
        row = LAYER_ROW.match(line) if folder is not None else None
        if row:
            layer += 1
            for stem in re.findall(r"`(\w+)`", row.group(2)):
                folder[stem] = (layer, row.group(3) == "one way", number)
    return folders


def layer_problems():
    """Includes inside a layered folder run down the layers, never up, never across a layer kept apart, and never in
    a loop; every file of the folder has its layer."""
    problems = []
    for folder, layers in layered_folders().items():
        sources = sorted(p for p in (ROOT / "src" / folder).glob("*") if p.suffix in (".cpp", ".h"))
        arrows = {}
        for path in sources:
            if path.stem not in layers:
                problems.append(f"{path.relative_to(ROOT)}: no layer of src/README.md lists {path.stem}")
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for include in INCLUDE.findall(text):
                target = pathlib.PurePosixPath(include)
                if str(target.parent) != folder or target.stem == path.stem or target.stem not in layers:
                    continue
                line = text.count("\n", 0, text.find(f'"{include}"')) + 1
                (own, within, _), (other, _, _) = layers[path.stem], layers[target.stem]
                if other > own:
                    problems.append(f"{path.relative_to(ROOT)}:{line}: includes {include}, a layer above its own")
                elif other == own and not within:
                    problems.append(f"{path.relative_to(ROOT)}:{line}: includes {include} of its own layer, "
                                    "whose files stand apart")
                arrows.setdefault(path.stem, set()).add(target.stem)
        for stem in sorted(set(layers) - {p.stem for p in sources}):
            problems.append(f"src/README.md:{layers[stem][2]}: {stem} is no file of src/{folder}/")
        # A loop inside a layer: a file that reaches itself through the includes.
        def reaches(start):
            seen, todo = set(), list(arrows.get(start, ()))
            while todo:
                stem = todo.pop()
                if stem not in seen:
                    seen.add(stem)
                    todo.extend(arrows.get(stem, ()))
            return seen
        for stem in sorted(arrows):
            if stem in reaches(stem):
                problems.append(f"src/{folder}/{stem}: reaches itself through its includes")
    return problems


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
    problems += unmapped_folders(libraries)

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
    problems += layer_problems()
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
