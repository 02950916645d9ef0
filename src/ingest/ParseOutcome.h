#pragma once

#include <QList>
#include <QString>

namespace corvane {

/// What parsing one file gave. Only `Parsed` carries text worth indexing; a failure never travels
/// as text, so an error message can never be indexed as a document's content.
struct ParseOutcome
{
    enum class Kind
    {
        /// Text was read (never empty).
        Parsed,
        /// The file could not be read or held nothing readable; `reason` says why.
        Failed,
        /// The file was not read on purpose: too large, locked, a kind the program does not read.
        Refused,
    };
    Kind kind = Kind::Failed;
    QString text;
    QString reason;

    bool parsed() const { return kind == Kind::Parsed; }

    /// A text that is empty once trimmed is a failure ("No content extracted.").
    static ParseOutcome fromText(QString text);
    static ParseOutcome failed(QString reason) { return { Kind::Failed, {}, std::move(reason) }; }
    static ParseOutcome refused(QString reason) { return { Kind::Refused, {}, std::move(reason) }; }
};

/// The outcome of one file of a batch, under the path as handed in.
struct ParsedFile
{
    QString path;
    ParseOutcome outcome;
};

QString describeKind(ParseOutcome::Kind kind);

} // namespace corvane
