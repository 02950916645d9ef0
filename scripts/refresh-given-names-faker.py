#!/usr/bin/env python3
"""Writes resources/detector/gazetteer/given-names-faker.txt from the first names of the @faker-js/faker package's locales (MIT
licence, Copyright 2022-2025 Faker): those of the Nordic countries, Turkey and Azerbaijan, Nigeria, Ghana and South
Africa, the Slavic and Baltic countries, Hungary, Romania and Moldova, Portugal, Brazil and Mexico, Indonesia,
Uzbekistan, Vietnam, the Kurds, the Low Countries, Wales, Ireland, India and Nepal, France, Germany and Italy, whose given
names the other lists know thinly.

The licence is vendored beside the list, as LICENSE.given-names-faker.

Usage: npm pack @faker-js/faker && tar xzf faker-js-faker-*.tgz && scripts/refresh-given-names-faker.py package/dist

Keeps the names of one word and four letters or more, less those the other gazetteer lists hold (towns and firms
included) and every word of the English, German, French or Spanish dictionaries, proper names of the English ones too,
so that common words, brands and towns stay out.
"""
import json
import pathlib
import subprocess
import sys

from gazetteer_lists import GAZETTEER, world_script

LEAST_LETTERS = 4
LOCALES = ["nb_NO", "sv", "da", "fi", "tr", "az", "yo_NG", "en_NG", "en_GH", "pl", "cs_CZ", "sk", "hr", "sr_RS_latin",
           "sl_SI", "ro", "pt_PT", "pt_BR", "es_MX", "af_ZA", "zu_ZA", "en_ZA", "id_ID", "uz_UZ_latin", "lv",
           "ku_kmr_latin", "vi", "hu", "nl", "nl_BE", "cy", "en_IE", "en_IN", "en_NP", "fr", "de", "it", "ro_MD"]
HEADER = """# Given names of the Nordic countries, Turkey and Azerbaijan, Nigeria, Ghana and South Africa, the Slavic and Baltic
# countries, Hungary, Romania and Moldova, Portugal, Brazil and Mexico, Indonesia, Uzbekistan, Vietnam, the Kurds, the
# Low Countries, Wales, Ireland, India and Nepal, France, Germany and Italy, from the locales of the @faker-js/faker
# package (MIT licence, Copyright 2022-2025 Faker), of four letters or more, less the names the other lists hold and
# those that are words of English, German, French or Spanish.
"""
OTHER_LISTS = ["given-names.txt", "given-names-more.txt", "given-names-world.txt", "given-names-words.txt",
               "given-names-europe.txt", "given-names-east-asia.txt", "given-names-proper.txt", "surnames.txt",
               "surnames-more.txt", "organizations.txt", "never-names.txt", "nouns-bare-de.txt", "places-words.txt",
               "places.txt", "places-more.txt", "places-world.txt"]
# Loads each locale's module and prints its first names as JSON, one locale a line.
READER = """
import fs from 'fs';
const dir = process.argv[1];
const files = fs.readdirSync(dir);
for (const locale of process.argv.slice(2)) {
  const file = files.find(f => f.startsWith(locale + '-') && f.endsWith('.js'));
  const names = new Set();
  for (const value of Object.values(await import(dir + '/' + file))) {
    const first = value && value.person && value.person.first_name;
    if (first) {
      for (const name of Array.isArray(first) ? first : [].concat(first.female || [], first.male || [],
                                                                   first.generic || [])) {
        names.add(name);
      }
    }
  }
  console.log(JSON.stringify([...names]));
}
"""


def main(folder):
    world = world_script()
    known = world.words() | set().union(*(world.gazetteer(n) for n in OTHER_LISTS))
    output = subprocess.run(["node", "--input-type=module", "-e", READER, str(pathlib.Path(folder).resolve())]
                            + LOCALES, check=True, capture_output=True, text=True).stdout
    names = {name.lower() for line in output.splitlines() for name in json.loads(line)}
    kept = sorted(n for n in names if len(n) >= LEAST_LETTERS and n.isalpha() and n not in known)
    (GAZETTEER / "given-names-faker.txt").write_text(HEADER + "".join(n + "\n" for n in kept), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1])
