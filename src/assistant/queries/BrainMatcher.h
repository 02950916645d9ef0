#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

/// A brain offered for filing: its name, description and the names of the files it already holds.
struct BrainCandidate
{
    QString name;
    std::optional<QString> description;
    QStringList existingFileNames;

    bool operator==(const BrainCandidate&) const = default;
};

/// Guesses which brain a set of new files belongs to from words alone: no model, no network.
namespace BrainMatcher {

inline constexpr double confidenceFloor = 3.0;
inline constexpr double confidenceMargin = 2.0;

struct Score
{
    QString brainName;
    double score = 0;
    /// Distinct file-name words found anywhere in the candidate.
    int hitCount = 0;
    /// Distinct file-name words found in the candidate's name.
    int nameHitCount = 0;

    bool operator==(const Score&) const = default;
};

struct Result
{
    /// Candidates that scored above zero, best first (ties keep the given order).
    QList<Score> ranked;
    bool isConfident = false;

    bool operator==(const Result&) const = default;
};

/// The comparable words of a text: lower-cased, split at anything that is not a letter, mark or
/// number, pieces of two or more characters that are no stop word, a plural "s" dropped from
/// pieces of four or more. Repeats are kept.
QStringList tokens(const QString& text);

Result match(const QStringList& fileNames, const QList<BrainCandidate>& candidates);

} // namespace BrainMatcher

} // namespace corvane
