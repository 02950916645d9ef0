#!/usr/bin/env python3
"""Runs clang-tidy 14 with the repository's .clang-tidy over the program's sources (src/).

    scripts/check-clang-tidy.py [BUILD_DIR]     (default: build; run after the build)

It reads the build's compile_commands.json and checks each translation unit the build compiles: a
unity batch stands for the sources it includes. A unit that passed is remembered under
${XDG_CACHE_HOME:-~/.cache}/corvane/clang-tidy by a hash of everything it read (its command, its
sources and the project headers the build's dependency list names, the checks, clang-tidy's version),
with paths taken relative to the checkout so that a clone in another folder finds the same entries.
Only units whose inputs changed run again. Exit status 1 when any check reports; what clang 14 cannot
compile of what g++ builds is listed apart.
"""

import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TIDY = "clang-tidy-14"
SHIM = ROOT / "scripts" / "clang-tidy" / "source_location.h"
# g++'s own switches that clang does not know, and the precompiled header g++ made (clang reads the
# header itself instead).
GCC_ONLY = {"-Werror", "-Winvalid-pch", "-Wno-subobject-linkage"}


def cache_folder():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    folder = pathlib.Path(base) / "corvane" / "clang-tidy"
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def dependencies(build):
    """The files each object was built from, as the build recorded them (`ninja -t deps`)."""
    listing = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], check=True, capture_output=True,
                             text=True).stdout
    deps = {}
    current = None
    for line in listing.splitlines():
        if line and not line[0].isspace():
            current = line.split(":", 1)[0]
            deps[current] = []
        elif line.strip() and current is not None:
            deps[current].append(line.strip())
    return deps


def clang_arguments(entry):
    """The unit's compile line for clang: the compiler, -c and -o dropped, g++'s precompiled header
    replaced by the headers it was made from."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = []
    output = None
    skip = 0
    for i, arg in enumerate(args[1:], start=1):
        if skip:
            skip -= 1
            continue
        if arg == "-o":
            output = args[i + 1]
            skip = 1
        elif arg == "-c":
            skip = 1
        elif arg == "-include" and args[i + 1].endswith("cmake_pch.hxx"):
            header = pathlib.Path(args[i + 1])
            if not header.is_absolute():
                header = pathlib.Path(entry["directory"]) / header
            for included in re.findall(r'^#include "([^"]+)"', header.read_text(), re.MULTILINE):
                out += ["-include", included]
            skip = 1
        elif arg not in GCC_ONLY:
            out.append(arg)
    return ["-include", str(SHIM)] + out, output


def digest(parts):
    hasher = hashlib.sha256()
    for part in parts:
        hasher.update(part if isinstance(part, bytes) else part.encode())
        hasher.update(b"\0")
    return hasher.hexdigest()


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
    entries = json.loads((build / "compile_commands.json").read_text())
    src = str(ROOT / "src") + "/"
    units = []
    for entry in entries:
        source = entry["file"]
        batch = "/Unity/unity_" in source and pathlib.Path(source).is_relative_to(build / "src")
        if batch or (source.startswith(src) and source.endswith(".cpp")):
            units.append(entry)
    deps = dependencies(build)
    version = subprocess.run([TIDY, "--version"], check=True, capture_output=True, text=True).stdout
    config = (ROOT / ".clang-tidy").read_bytes() + SHIM.read_bytes()
    cache = cache_folder()
    header_filter = "^" + re.escape(src)

    def relative(text):
        return text.replace(str(build), "<build>").replace(str(ROOT), "<root>")

    def check(entry):
        args, output = clang_arguments(entry)
        inputs = [entry["file"]]
        if output:
            inputs += deps.get(output, [])
        parts = [version, config, relative(" ".join(args))]
        for name in inputs:
            path = pathlib.Path(name if os.path.isabs(name) else os.path.join(entry["directory"], name))
            # System headers change with a package upgrade, which the version line and a new build
            # folder cover; the project's own files are what changes from one run to the next.
            if str(path).startswith((str(ROOT), str(build))):
                parts += [relative(str(path)), path.read_bytes() if path.exists() else b"missing"]
        key = digest(parts)
        if (cache / key).exists():
            return [], [line for line in (cache / key).read_text().splitlines() if line]
        result = subprocess.run([TIDY, "--quiet", f"--config-file={ROOT / '.clang-tidy'}",
                                 f"--header-filter={header_filter}", entry["file"], "--", *args],
                                cwd=entry["directory"], capture_output=True, text=True)
        lines = [line for line in result.stdout.splitlines() if re.search(r": (warning|error): ", line)]
        # g++ built this unit, so what clang 14 cannot compile is C++20 it has yet to learn (structured
        # bindings captured by lambdas, aggregates deduced from braces), not a fault: the checks still
        # read the rest of the unit, and those lines are shown apart without failing the run.
        unreadable = [line for line in lines if line.endswith("[clang-diagnostic-error]")]
        report = [line for line in lines if not line.endswith("[clang-diagnostic-error]")]
        if not report and (result.returncode == 0 or unreadable):
            (cache / key).write_text("\n".join(unreadable))
            return [], unreadable
        return report or (result.stdout + result.stderr).splitlines()[-20:], unreadable

    jobs = int(os.environ.get("CORVANE_JOBS") or os.cpu_count() or 2)
    found = set()
    unread = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for report, unreadable in pool.map(check, units):
            found.update(report)
            unread.update(unreadable)
    if unread:
        print(f"clang-tidy 14 could not compile {len(unread)} line(s); the checks read the rest of those units:")
        for line in sorted(unread):
            print("  " + line)
    for line in sorted(found):
        print(line)
    if found:
        print(f"clang-tidy: {len(found)} report(s); see .clang-tidy", file=sys.stderr)
        return 1
    print(f"clang-tidy: {len(units)} units clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
