#pragma once

#include "detector/WordSet.h"
#include <array>

namespace corvane::detector {

enum Language
{
    english,
    german,
    french,
    spanish,
    languageCount,
};

/// The grammar words of one language that the rules below lean on. Names themselves live in the
/// gazetteer files; these small closed lists are the language's function words.
struct Profile
{
    WordSet greetings;
    WordSet titles;
    /// Articles and possessives: a capitalised word after them is a thing ("the Frank feedback").
    WordSet determiners;
    WordSet placePrepositions;
    /// Prepositions after which an unknown name is mostly a firm's ("at Hooli", "chez Hooli").
    WordSet organizationPrepositions;
    /// Words after which two unknown capitalised words are mostly someone's name ("copy Aoife Brennan").
    WordSet personCues;
    /// Lower-case words that may join the parts of a place or organisation name ("of", "de la").
    WordSet connectors;
    /// Capitalised words that start sentences or name other things than people and places.
    WordSet stopWords;
    /// Whether capitals mark names at all: in German every noun has one.
    bool capitalsMarkNames = true;
    /// Lower-case nouns right before a name that make it a firm's ("the company Hooli", "la empresa Hooli").
    WordSet organizationCues = {};
    /// Verbs right after two capitalised words that make them someone's name ("Aoife Brennan said").
    WordSet personFollowers = {};
    /// Nouns that say a town's name follows ("the town of Ludlow", "la ville de Vierzon", "die Stadt Weiden").
    WordSet placeCues = {};
};

const std::array<Profile, languageCount>& profiles();

/// The function words that speak for each language in a text that may be any of them ("the", "der", "le", "el"),
/// by `Language`.
const std::array<WordSet, languageCount>& languageEvidenceWords();
/// Adds to `counts` what `c` speaks for, where it is a letter or mark only one of the languages writes ("¿", "ñ",
/// "ß", "ç").
void countLanguageMarks(QChar c, std::array<int, languageCount>& counts);

/// Whether a word in lower case, with a full stop after it, may be a title, a legal form, a kind of firm or a
/// place's first word ("prof.", "Corp.", "Gebr.", "Hann."): most words before a full stop simply end a sentence.
bool mayBeAbbreviation(const WordKey& lower);

} // namespace corvane::detector
