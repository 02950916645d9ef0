#!/usr/bin/env python3
"""Writes resources/detector/gazetteer/holidays.txt from the names of the days the date-holidays package's calendars mark
(its data under CC BY-SA 4.0, Copyright commenthol and the Wikipedia articles it cites; its table of names under CC0):
the English, German, French and Spanish names of the holidays of the countries that write those languages, national
and regional, in lower case, one a line.

The licence is vendored beside the list, as LICENSE.holidays.

Usage: npm pack date-holidays && tar xzf date-holidays-*.tgz && scripts/refresh-holidays.py package/data

A name that the lists of towns, firms, given names or surnames hold whole ("San Juan", "Corpus Christi") is left out:
there the town or the person is the likelier reading, and the detector's own rules read the day where a date says so.
A name given with another in brackets ("Feast of the Sacrifice (Eid al-Adha)") gives both.
"""
import pathlib
import re
import sys

import yaml

from gazetteer_lists import GAZETTEER

LANGUAGES = ["en", "de", "fr", "es"]
COUNTRIES = {
    "en": ["GB", "IE", "US", "CA", "AU", "NZ", "ZA", "IN", "NG", "GH", "KE", "JM", "SG"],
    "de": ["DE", "AT", "CH", "LI"],
    "fr": ["FR", "BE", "LU", "MC", "SN", "CI", "MA", "TN"],
    "es": ["ES", "MX", "AR", "CO", "CL", "PE", "VE", "UY", "EC", "BO", "PY", "CR", "CU", "DO", "GT", "HN", "NI", "PA",
           "SV"],
}
HEADER = """# The days the calendars of the countries that write English, German, French and Spanish mark, by their names
# in those languages, from the date-holidays package's data (CC BY-SA 4.0, see LICENSE.holidays), less the names
# the lists of towns, firms, given names and surnames hold whole. Lower case, one a line.
"""
OTHER_LISTS = ["given-names.txt", "given-names-more.txt", "given-names-world.txt", "given-names-words.txt",
               "given-names-europe.txt", "given-names-east-asia.txt", "given-names-proper.txt", "given-names-faker.txt",
               "surnames.txt", "surnames-more.txt", "organizations.txt", "places.txt", "places-more.txt",
               "places-world.txt", "places-words.txt"]


def spellings(name):
    """The name and the one in its brackets, each without the brackets, its quotes or a trailing remark."""
    found = []
    for part in re.split(r"[()]", name):
        part = re.sub(r"\s+", " ", part.strip(" ,;-–—'\"’")).strip()
        if 3 <= len(part) <= 60 and not re.search(r"\d", part):
            found.append(part.lower().replace("’", "'"))
    return found


def names_of_days(node, language, out):
    """Every day's name below `node`: a day's `name` is the country's own language's, or one per language."""
    if isinstance(node, dict):
        days = node.get("days")
        if isinstance(days, dict):
            for day in days.values():
                if not isinstance(day, dict):
                    continue
                name = day.get("name")
                if isinstance(name, str):
                    out.update(spellings(name))
                elif isinstance(name, dict) and isinstance(name.get(language), str):
                    out.update(spellings(name[language]))
        for key, value in node.items():
            if key != "days":
                names_of_days(value, language, out)


def main(data):
    data = pathlib.Path(data)
    names = set()
    table = yaml.safe_load((data / "names.yaml").read_text(encoding="utf-8"))["names"]
    for entry in table.values():
        for language in LANGUAGES:
            name = (entry.get("name") or {}).get(language)
            if isinstance(name, str):
                names.update(spellings(name))
    for language, countries in COUNTRIES.items():
        for country in countries:
            path = data / "countries" / f"{country}.yaml"
            if path.exists():
                names_of_days(yaml.safe_load(path.read_text(encoding="utf-8")), language, names)
    listed = set()
    for name in OTHER_LISTS:
        for line in (GAZETTEER / name).read_text(encoding="utf-8").splitlines():
            if line and not line.startswith("#"):
                listed.add(line.strip().lower())
    kept = sorted(n for n in names if n not in listed)
    (GAZETTEER / "holidays.txt").write_text(HEADER + "".join(n + "\n" for n in kept), encoding="utf-8")
    print(f"{len(kept)} names of days")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "package/data")
