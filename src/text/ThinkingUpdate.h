#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace corvane {

/// The markers of the blocks that carry an answer's progress inside the reply text.
inline const QString thinkingJsonOpenMarker = QStringLiteral("<ThinkingJSON>");
inline const QString thinkingJsonCloseMarker = QStringLiteral("</ThinkingJSON>");
inline const QString thinkingPlainOpenMarker = QStringLiteral("<Thinking>");
inline const QString thinkingPlainCloseMarker = QStringLiteral("</Thinking>");

enum class ThinkingUpdateType
{
    header,
    stepStarted,
    stepCompleted,
    documentsFound,
    currentAction,
    fileReadComplete,
    status,
    error,
};

QString rawValue(ThinkingUpdateType type);
/// Nothing for a text outside the eight raw values (exact, case-sensitive).
std::optional<ThinkingUpdateType> thinkingUpdateTypeFrom(const QString& raw);

struct ThinkingHeaderData
{
    QString brainName;
    qint64 documentCount = 0;
    std::optional<qint64> pageCount;
    QString status;
    bool operator==(const ThinkingHeaderData&) const = default;
};

struct ThinkingStepData
{
    QString stepId;
    QString message;
    bool isCompleted = false;
    std::optional<QString> details;
    bool operator==(const ThinkingStepData&) const = default;
};

struct ThinkingDocumentsData
{
    QStringList fileNames;
    qint64 totalCount = 0;
    bool operator==(const ThinkingDocumentsData&) const = default;
};

struct ThinkingActionData
{
    std::optional<QString> currentFile;
    qint64 currentIndex = 0;
    qint64 totalFiles = 0;
    QString actionDescription;
    bool operator==(const ThinkingActionData&) const = default;
};

struct ThinkingFileReadData
{
    QString fileName;
    bool success = true;
    bool operator==(const ThinkingFileReadData&) const = default;
};

struct ThinkingStatusData
{
    QString message;
    bool isWorking = true;
    bool operator==(const ThinkingStatusData&) const = default;
};

struct ThinkingErrorData
{
    QString message;
    bool operator==(const ThinkingErrorData&) const = default;
};

/// One progress report of an agent run. The constructors fill the payload of their kind only;
/// a decoded update may carry any payloads, and readers look only at their kind's.
struct ThinkingUpdate
{
    QUuid id = QUuid::createUuid();
    ThinkingUpdateType type = ThinkingUpdateType::status;
    QDateTime timestamp = QDateTime::currentDateTimeUtc();
    std::optional<ThinkingHeaderData> headerData;
    std::optional<ThinkingStepData> stepData;
    std::optional<ThinkingDocumentsData> documentsData;
    std::optional<ThinkingActionData> actionData;
    std::optional<ThinkingFileReadData> fileReadData;
    std::optional<ThinkingStatusData> statusData;
    std::optional<ThinkingErrorData> errorData;

    static ThinkingUpdate ofType(ThinkingUpdateType type);
    static ThinkingUpdate header(
        QString brainName, qint64 documentCount, std::optional<qint64> pageCount, QString status);
    static ThinkingUpdate stepStarted(QString stepId, QString message);
    static ThinkingUpdate stepCompleted(QString stepId, QString message, std::optional<QString> details);
    static ThinkingUpdate documentsFound(QStringList fileNames, qint64 totalCount);
    static ThinkingUpdate currentAction(
        std::optional<QString> file, qint64 currentIndex, qint64 totalFiles, QString description);
    static ThinkingUpdate fileReadComplete(QString fileName, bool success = true);
    static ThinkingUpdate status(QString message, bool isWorking = true);
    static ThinkingUpdate error(QString message);
};

/// The compact JSON of an update. Every "/" is written "\/" and every "<" as "\u003c", so no
/// marker, opening or closing, can occur inside the JSON text whatever the names and messages hold.
QByteArray encodeThinkingUpdate(const ThinkingUpdate& update);
/// Nothing when the text is not one readable update: malformed JSON, an unknown kind, a missing or
/// mistyped required key, an id not in the 36-character form, a timestamp that is not UTC with
/// whole seconds.
std::optional<ThinkingUpdate> decodeThinkingUpdate(const QByteArray& json);

/// "<ThinkingJSON>" + JSON + "</ThinkingJSON>".
QString thinkingJsonBlock(const ThinkingUpdate& update);
/// A plain block around `text`, with marker look-alikes in the text neutralised so that the text
/// can neither end the block early nor open another one.
QString thinkingPlainBlock(const QString& text);

/// Text that came from outside (a model's answer, a document, a web page) with every marker
/// look-alike made inert: a zero-width space follows the "<", so the text reads the same but no
/// reader takes it for a block. Only the program's own writers may emit markers.
QString neutralizeThinkingMarkers(const QString& text);

/// Neutralises markers in a text that arrives in pieces, where a marker may be split between two
/// pieces. Holds back a trailing "<…" that could still become a marker until the next piece shows
/// what it is.
class ThinkingMarkerGuard
{
public:
    /// The part of the text so far that is safe to show.
    QString feed(const QString& piece);
    /// What is still held back (the text has ended).
    QString finish();

private:
    QString m_pending;
};

/// The updates in a reply, with its plain pieces and the answer text left over.
struct ThinkingExtraction
{
    QList<ThinkingUpdate> updates;
    QStringList legacyPieces;
    QString remaining;
};

/// Decodes every complete JSON block in text order (an unreadable one is dropped silently), then
/// splits what is left as `extractThinkingContent` does.
ThinkingExtraction extractThinkingUpdates(const QString& text);

/// The reply without any block: an opening marker of either kind pairs with the next closing
/// marker of either kind, across line breaks.
QString removeAllThinkingBlocks(const QString& text);

} // namespace corvane
