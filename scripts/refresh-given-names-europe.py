#!/usr/bin/env python3
"""Writes resources/detector/gazetteer/given-names-europe.txt from the gender-detection-from-name package's lists of given names
given in France, Spain, Italy, Germany and Turkey (MIT licence, Copyright 2019 Davide Violante): the French and Spanish
lists hold the names of families from North and West Africa, the Middle East, South Asia and Eastern Europe, which the
other lists know thinly.

The licence is vendored beside the list, as LICENSE.given-names-europe.

Usage: npm pack gender-detection-from-name && tar xzf gender-detection-from-name-*.tgz
       && scripts/refresh-given-names-europe.py package/names

Keeps the names of six letters or more, less those the other gazetteer lists hold (towns and firms included) and
every word of the English, German, French or Spanish dictionaries, proper names of the English ones too, so that common
words, brands and towns stay out. Shorter names are as often a word of another language, a short form or a brand's,
and the detector reads them as names no list knows anyway.
"""
import pathlib
import re
import sys

from gazetteer_lists import GAZETTEER, world_script

LEAST_LETTERS = 6
SOURCES = ["fr", "es", "it", "de", "tr"]
HEADER = """# Given names of France, Spain, Italy, Germany and Turkey, from the gender-detection-from-name package (MIT licence,
# Copyright 2019 Davide Violante), of six letters or more, less the names the other lists hold and those that are words
# of English, German, French or Spanish.
"""
OTHER_LISTS = ["given-names.txt", "given-names-more.txt", "given-names-world.txt", "given-names-words.txt",
               "surnames.txt", "surnames-more.txt", "organizations.txt", "never-names.txt", "nouns-bare-de.txt",
               "places-words.txt", "places.txt", "places-more.txt", "places-world.txt"]


def main(folder):
    world = world_script()
    known = world.words() | set().union(*(world.gazetteer(n) for n in OTHER_LISTS))
    names = set()
    for source in SOURCES:
        text = (pathlib.Path(folder) / (source + ".js")).read_text(encoding="utf-8")
        names.update(n.lower() for n in re.findall(r"\['([^']+)'", text))
    kept = sorted(n for n in names if len(n) >= LEAST_LETTERS and n.isalpha() and n not in known)
    (GAZETTEER / "given-names-europe.txt").write_text(HEADER + "".join(n + "\n" for n in kept), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1])
