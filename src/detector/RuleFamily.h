#pragma once

#include "detector/TextReading.h"

namespace corvane::detector {

/// What a family of rules reads: the text's reading, and beside it the words, the language and the lexicon that its
/// rules ask of nearly every word, kept here so that asking them costs no more than it did the tagger; and the steps
/// every family takes to add what it found, so that no family asks another for them.
struct RuleFamily
{
    explicit RuleFamily(const TextReading& reading)
        : m_reading(reading)
        , m_text(reading.m_text)
        , m_lexicon(reading.m_lexicon)
        , m_language(reading.m_language)
        , m_profile(reading.m_profile)
        , m_split(reading.m_split)
        , m_words(reading.m_words)
    { }

    const TextReading& m_reading;
    const QString& m_text;
    const Lexicon& m_lexicon;
    Language m_language;
    const Profile* m_profile;
    const Split& m_split;
    WordView m_words;

    /// Adds to `out` those of `more` that no name found already overlaps, keeping `out` in order of the names' start.
    static void addWhereNothingIs(QList<NameToken>& out, const QList<NameToken>& more);
    /// The words from `begin` to `finish` name a firm: a reading of them as someone's name goes, and the firm's is
    /// added with the others found by the same pass.
    static void readAsFirm(QList<NameToken>& out, QList<NameToken>& more, qsizetype begin, qsizetype finish);
};

} // namespace corvane::detector
