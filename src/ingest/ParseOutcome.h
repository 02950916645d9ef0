#pragma once

#include <QList>
#include <QString>

namespace corvane {

/// The most characters one document gives a brain: the figure the book reader stops at, about
/// twenty thousand pages of text. A small file can unfold far past it (one long text a sheet's
/// cells all point to, a header repeated under every value), so readers stop producing there
/// rather than build the whole and cut it.
inline constexpr qsizetype documentCharacterCap = 50'000'000;

/// The cap of one read and whether the reader had more to give than it allowed.
struct TextCap
{
    qsizetype characters = documentCharacterCap;
    bool reached = false;

    /// Whether `size` characters are past the cap, marking it reached when they are: the reader stops.
    bool passedBy(qsizetype size)
    {
        const bool past = size > characters;
        reached = reached || past;
        return past;
    }
};

/// What a document that reached the cap says in the brain's file list.
QString textCapNotice(qsizetype characters);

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
    /// For `Parsed`: what the reader left out, in words for the user (the document passed the cap).
    QString notice;

    bool parsed() const { return kind == Kind::Parsed; }

    /// A text that is empty once trimmed is a failure ("No content extracted.").
    static ParseOutcome fromText(QString text);
    static ParseOutcome failed(QString reason) { return { Kind::Failed, {}, std::move(reason), {} }; }
    static ParseOutcome refused(QString reason) { return { Kind::Refused, {}, std::move(reason), {} }; }
    /// The outcome held to `cap`: a longer text is cut there, and a text cut here or by its reader
    /// says so in `notice`.
    static ParseOutcome bounded(ParseOutcome outcome, const TextCap& cap);
};

/// The outcome of one file of a batch, under the path as handed in.
struct ParsedFile
{
    QString path;
    ParseOutcome outcome;
};

QString describeKind(ParseOutcome::Kind kind);

} // namespace corvane
