#!/usr/bin/env python3
"""Finds misspelt words in the program's and the tests' sources.

Every identifier is cut at its case changes and underscores, and so is every run of letters in a
comment, and in a string of the program (a test's strings are left alone: they quote documents,
names and sentences of other languages on purpose); a word passes when Debian's English word lists (wamerican, wbritish:
scripts/install-deps.sh installs them) know it, or when it is one of those words with a common prefix
or ending, or when resources/spelling/allowed-words.txt names it (names of products, libraries,
formats, abbreviations and words of other languages that tests quote).

    scripts/check-spelling.py              exit 1 and list each unknown word with where it first occurs
    scripts/check-spelling.py --unknown    print only the unknown words, one a line (to review an allow list)
"""

import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
WORD_LISTS = [pathlib.Path("/usr/share/dict/american-english"), pathlib.Path("/usr/share/dict/british-english")]
ALLOWED = ROOT / "resources" / "spelling" / "allowed-words.txt"
FOLDERS = ["src", "tests", "bench"]

# Shorter words are mostly abbreviations and loop variables; a misspelling that short is rare.
MIN_LENGTH = 4
PREFIXES = ("re", "un", "pre", "non", "sub", "multi", "de", "dis", "over", "under", "out", "co", "mis", "auto",
            "inter", "super", "semi", "mid", "self", "cross", "post", "in", "im")
SUFFIXES = ("s", "es", "ed", "d", "ing", "er", "ers", "able", "ably", "ability", "ly", "ness", "ize", "ise", "ized",
            "ised", "izes", "ises", "ization", "isation", "ful", "less", "ment", "ments", "ism", "ist", "ity",
            "al", "ally", "ic", "ish", "ify", "ified", "y", "ies", "ied", "est", "like", "wise")

# An identifier's words: "HTTPClient" is HTTP and Client, "fileFilterSelected" file, Filter, Selected.
WORD = re.compile(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+")
LETTERS = re.compile(r"[A-Za-z]+")
# A number's letters (hex digits, suffixes, exponents) are not words.
NUMBER = re.compile(r"(?<![A-Za-z_])(?:0[xX][0-9A-Fa-f']+[uUlLzZ]*|[0-9][0-9A-Za-z_'.]*)")
# "\nreturn" in a string, "\\bword" in a pattern: the escape is no letter of the word.
ESCAPE = re.compile(r"\\(?:u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|x[0-9A-Fa-f]{1,4}|[abfnrtvdswDSWBpP])")


def load_words(paths):
    words = set()
    for path in paths:
        if not path.exists():
            sys.exit(f"{path} is missing: run scripts/install-deps.sh")
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            line = line.split("#", 1)[0].strip()
            if line:
                words.add(line.lower().removesuffix("'s"))
    return words


def known(word, dictionary):
    if word in dictionary:
        return True
    # A base word with one ending (reads, mended, indexing, reindexed): the word lists hold the common
    # forms only. The base must itself be a real word of some length, so that a misspelling rarely
    # passes as a stem.
    for suffix in SUFFIXES:
        if word.endswith(suffix):
            stem = word[: -len(suffix)]
            if len(stem) >= 3 and (stem in dictionary or stem + "e" in dictionary
                                   or (len(stem) > 3 and stem[-1] == stem[-2] and stem[:-1] in dictionary)
                                   or (suffix in ("ies", "ied", "ier", "ily") and stem + "y" in dictionary)):
                return True
    for prefix in PREFIXES:
        if word.startswith(prefix) and len(word) - len(prefix) >= 4:
            rest = word[len(prefix):]
            if rest in dictionary or known_stem(rest, dictionary):
                return True
    return False


def known_stem(word, dictionary):
    for suffix in SUFFIXES:
        if word.endswith(suffix):
            stem = word[: -len(suffix)]
            if len(stem) >= 3 and (stem in dictionary or stem + "e" in dictionary):
                return True
    return False


RAW_STRING = re.compile(r'R"([^()\\ ]{0,16})\(')


def without_strings(text):
    """The text with the contents of its string and character literals blanked (lines kept)."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(text[i:end])
            i = end
        elif c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(text[i:end])
            i = end
        elif c == "R" and (raw := RAW_STRING.match(text, i)) and not (i and (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = text.find(close, raw.end())
            end = n if end < 0 else end + len(close)
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            # 1'000'000 and u8'x' aside, a quote opens a literal.
            if c == "'" and i and text[i - 1].isalnum() and (j >= n or not text[i + 1 : j - 1]):
                out.append(c)
                i += 1
                continue
            out.append(" " * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def words_of(text):
    for token in LETTERS.finditer(text):
        for part in WORD.finditer(token.group(0)):
            word = part.group(0)
            if len(word) < MIN_LENGTH:
                continue
            yield word.lower(), token.start()


def sources():
    listed = subprocess.run(["git", "ls-files", "-z", *FOLDERS], cwd=ROOT, check=True, capture_output=True).stdout
    for name in listed.decode().split("\0"):
        if name.endswith((".cpp", ".h")):
            yield ROOT / name


def main():
    dictionary = load_words(WORD_LISTS)
    allowed = load_words([ALLOWED])
    unknown = {}
    for path in sources():
        text = path.read_text(encoding="utf-8", errors="replace")
        if not path.relative_to(ROOT).parts[0] == "src":
            text = without_strings(text)
        text = ESCAPE.sub(lambda escape: " " * len(escape.group(0)), text)
        text = NUMBER.sub(lambda number: " " * len(number.group(0)), text)
        for word, offset in words_of(text):
            if word in unknown or word in allowed or known(word, dictionary):
                continue
            line = text.count("\n", 0, offset) + 1
            unknown[word] = f"{path.relative_to(ROOT)}:{line}"
    if "--unknown" in sys.argv[1:]:
        for word in sorted(unknown):
            print(word)
        return 0
    for word, where in sorted(unknown.items(), key=lambda item: item[1]):
        print(f"{where}: unknown word '{word}' (mend it, or add it to {ALLOWED.relative_to(ROOT)})")
    return 1 if unknown else 0


if __name__ == "__main__":
    sys.exit(main())
