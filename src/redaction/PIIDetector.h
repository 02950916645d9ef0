#pragma once

#include "redaction/PIIEntityType.h"

#include <QList>
#include <QString>

#include <memory>

namespace corvane {

class DataDetector;
class LanguageIdentifier;
class LanguageTagger;

/// Finds personal data in a text on this machine, with no network call: names, places and
/// organisations from the language tagger, shaped values (e-mail, phones, national ids, cards, IBANs,
/// IP addresses, amounts, legal entities) from an ordered pattern table, labelled values ("MRN: …",
/// "routing number …") from a keyword table, and dates, addresses, phones and links from the data
/// detector; checksum tests confirm the candidates, and overlaps are resolved.
///
/// Thread-safety: `detectAll` may be called from any number of threads at once; the compiled patterns
/// are shared read-only, and the platform services must themselves be safe for concurrent use.
class PIIDetector
{
public:
    /// Any service may be null: its pass then reports nothing.
    PIIDetector(std::shared_ptr<const LanguageTagger> tagger, std::shared_ptr<const LanguageIdentifier> languageId,
        std::shared_ptr<const DataDetector> dataDetector);
    virtual ~PIIDetector();

    /// Every value found in `text`, in ascending order of start, none overlapping another. The
    /// patterns search only where a pre-scan finds they can match, with the same matches as a search
    /// of the whole text. Before overlaps are resolved, phone numbers and shorter cards inside a card or
    /// IBAN that fails its check are dropped, and so are phone numbers and IP addresses labelled as
    /// order, invoice, tracking, serial or version numbers.
    QList<DetectedPIIEntity> detectAll(const QString& text) const;
    /// Builds what the passes otherwise build on their first text (the data detector's patterns, the
    /// name lists, the dictionary), once per process: for a caller with a moment before its texts come.
    void prepare() const;

    /// Keeps, of overlapping detections, the longer text; of equally long ones the more confident;
    /// of equally confident ones the one detected first.
    virtual QList<DetectedPIIEntity> mergeOverlapping(QList<DetectedPIIEntity> entities) const;

    /// The individual passes, in the order `detectAll` runs them.
    QList<DetectedPIIEntity> detectNames(const QString& text) const;
    QList<DetectedPIIEntity> detectPatterns(const QString& text) const;
    QList<DetectedPIIEntity> detectLabelledValues(const QString& text) const;
    QList<DetectedPIIEntity> detectWithDataDetector(const QString& text) const;

    enum class PatternScope
    {
        wholeText,
        /// Only where the pre-scan found that a row can match at all, as `detectAll` searches.
        prescanned,
    };
    /// The raw `[start, end)` matches of every row of the pattern table, then of the keyword table,
    /// before any test: searching only the pre-scanned stretches must give exactly what a search of
    /// the whole text gives.
    static QList<QList<std::pair<qsizetype, qsizetype>>> patternRowMatches(const QString& text, PatternScope scope);

private:
    std::shared_ptr<const LanguageTagger> m_tagger;
    std::shared_ptr<const LanguageIdentifier> m_languageId;
    std::shared_ptr<const DataDetector> m_dataDetector;
};

} // namespace corvane
