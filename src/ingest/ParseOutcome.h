#pragma once

#include <QList>
#include <QString>

namespace corvane {

/// The most characters one document gives a brain: the figure the book reader stops at, about
/// twenty thousand pages of text. A small file can unfold far past it (one long text a sheet's
/// cells all point to, a header repeated under every value), so readers stop producing there
/// rather than build the whole and cut it.
inline constexpr qsizetype documentCharacterCap = 50'000'000;

/// How many characters of text one byte of a file may give at most. No document's text outgrows
/// its file that many times over unless it repeats itself (one text in a sheet's every cell, a packed
/// archive of copies), and such a file's bill would have no bound but the cap.
inline constexpr qsizetype charactersPerFileByte = 32;
/// What any file may give however small it is, so a short note is never held to its size.
inline constexpr qsizetype smallFileCharacters = 65'536;

/// The cap of one read and whether the reader had more to give than it allowed.
struct TextCap
{
    qsizetype characters = documentCharacterCap;
    bool reached = false;
    /// Set when `characters` is the file's own bound (its size), below the cap of every document.
    bool bySize = false;

    /// The cap of a file of `bytes`: the smaller of `characters` and what its size allows.
    static TextCap forFile(qsizetype characters, qint64 bytes);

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
/// What a file whose text passed its own size's bound says, with its name and its size.
QString fileSizeCapNotice(const QString& fileName, qsizetype characters, qint64 bytes);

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
    /// says so in `notice` (naming `fileName` and its `bytes` when the cut was its size's).
    static ParseOutcome bounded(
        ParseOutcome outcome, const TextCap& cap, const QString& fileName = QString(), qint64 bytes = 0);
};

/// The outcome of one file of a batch, under the path as handed in.
struct ParsedFile
{
    QString path;
    ParseOutcome outcome;
};

QString describeKind(ParseOutcome::Kind kind);

} // namespace corvane
