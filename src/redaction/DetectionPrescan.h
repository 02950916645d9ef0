#pragma once

#include "foundation/Regex.h"
#include "redaction/LabelWords.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <utility>

namespace corvane {

/// One cheap pass over a text that finds where each family of detection patterns can match at all,
/// so that the patterns run only there instead of over the whole text. Every stretch is a superset:
/// any match a pattern of the family could make lies wholly inside one stretch, which is what keeps
/// the pattern's own matches exactly as they are over the whole text (`Regex::findAllWithin`).
class DetectionPrescan
{
public:
    /// `labels`: the first words of the labels that keyword patterns start with; read by the prescan
    /// as long as it lives.
    DetectionPrescan(const QString& text, const LabelWords& labels);
    /// The same over `labelWords` (any case), with a trie built for this text alone.
    DetectionPrescan(const QString& text, const QSet<QString>& labelWords);

    /// Runs of digits, blanks and the punctuation numbers are written with ("()+-./,$") that hold a
    /// digit or "$": phone numbers, cards, amounts and the like consist of nothing else.
    const TextStretches& numbers() const { return m_numbers; }
    /// Around the start of every run of digits that letters touch (right before it, as a two-letter word
    /// before it, or after its first two digits), reaching back over a few letters: codes that mix
    /// letters and digits (IBAN, national insurance, PAN, GSTIN, passports).
    const TextStretches& codes() const { return m_codes; }
    /// Around every ":" that follows a digit: court case numbers such as "2:19-cv-01234".
    const TextStretches& clockColons() const { return m_clockColons; }
    /// Runs of hexadecimal digits and colons that hold a colon: IPv6 addresses.
    const TextStretches& hexColonRuns() const { return m_hexColonRuns; }
    /// Around every "@", over the characters an e-mail address is written with.
    const TextStretches& atSigns() const { return m_atSigns; }
    /// From every honorific of a firm ("Messrs", "M/s", "Sri", "Smt", "Shri") to the end of the
    /// run of Latin words after it.
    const TextStretches& honorifics() const { return m_honorifics; }
    /// From every word that starts with one of `firstWords` (case-folded; a subset of the label
    /// words) up to `reach` characters on, blanks not counted.
    TextStretches afterWords(const QSet<QString>& firstWords, int reach) const;
    /// Where those words start, ascending: the only places a pattern that opens with one of them can match.
    QList<qsizetype> wordStarts(const QSet<QString>& firstWords) const;

private:
    struct Owning
    {
    };
    DetectionPrescan(const QString& text, std::unique_ptr<const LabelWords> labels, Owning);

    void addAtSign(qsizetype at);
    void addHonorific(qsizetype at);

    // Const, so that reading it never detaches the caller's text into a copy of its own.
    const QString m_text;
    TextStretches m_numbers;
    TextStretches m_codes;
    TextStretches m_clockColons;
    TextStretches m_hexColonRuns;
    TextStretches m_atSigns;
    TextStretches m_honorifics;
    struct LabelWord
    {
        qsizetype start;
        /// The label word's id in `m_labels`.
        int label;
    };
    /// Built for this prescan alone when it was given words rather than a built list.
    std::unique_ptr<const LabelWords> m_ownLabels;
    const LabelWords* m_labels;
    QList<LabelWord> m_labelWords;
};

} // namespace corvane
