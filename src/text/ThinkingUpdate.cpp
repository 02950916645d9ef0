/*
 * Turns progress updates into marked blocks inside ordinary text and reads them back. Writing goes
 * through toJson and encodeThinkingUpdate to a block between the JSON markers; reading cuts the
 * blocks out, parses each through fromJson and drops those that do not fit. Since markers alone
 * tell a block from its surroundings, text that merely looks like one is broken up by
 * neutralizeThinkingMarkers, for a whole text or, through ThinkingMarkerGuard, for text arriving
 * in pieces. The guard keeps an unfinished tail between calls, so its last feed must be followed
 * by finish.
 */
#include "text/ThinkingUpdate.h"

#include "foundation/DebugLog.h"
#include "foundation/StrictJson.h"
#include "text/ModelReplyText.h"

#include <QRegularExpression>

#include <array>

namespace corvane {

namespace thinking_update_detail {

// Serves both directions, rawValue and thinkingUpdateTypeFrom. A new type needs a row here and a
// larger array size; without a row it is written as an empty name, which the reader refuses.
constexpr std::array<std::pair<ThinkingUpdateType, const char*>, 8> typeNames { {
    { ThinkingUpdateType::header, "header" },
    { ThinkingUpdateType::stepStarted, "stepStarted" },
    { ThinkingUpdateType::stepCompleted, "stepCompleted" },
    { ThinkingUpdateType::documentsFound, "documentsFound" },
    { ThinkingUpdateType::currentAction, "currentAction" },
    { ThinkingUpdateType::fileReadComplete, "fileReadComplete" },
    { ThinkingUpdateType::status, "status" },
    { ThinkingUpdateType::error, "error" },
} };

/// A zero-width space: placed after the "<" of a look-alike it keeps the text's look and breaks
/// the marker.
constexpr char16_t inertMark = 0x200B;

// Neutralizing and the hold-back test of the guard both use this list, so they agree on what
// counts as a marker.
const std::array<QString, 4>& allMarkers()
{
    static const std::array<QString, 4> markers { thinkingJsonOpenMarker, thinkingJsonCloseMarker,
        thinkingPlainOpenMarker, thinkingPlainCloseMarker };
    return markers;
}

Json stringList(const QStringList& list)
{
    // Created as an array explicitly, so that an empty list is written as [] and not as null,
    // which readStringList would refuse.
    Json array = Json::array();
    for (const QString& item : list) {
        array.push_back(toStd(item));
    }
    return array;
}

// Keys and value types must match what fromJson reads. Payloads and optional fields that are not
// set are left out instead of being written as null.
Json toJson(const ThinkingUpdate& u)
{
    Json object = Json::object();
    // Written without braces because isBareUuid refuses the braced form.
    object["id"] = toStd(u.id.toString(QUuid::WithoutBraces).toUpper());
    object["type"] = toStd(rawValue(u.type));
    // Converting to UTC first makes the text end in "Z", the only zone readTimestamp accepts.
    // Fractions of a second are not written, so a time at 12:00:00.750 reads back as 12:00:00.
    object["timestamp"] = toStd(u.timestamp.toUTC().toString(Qt::ISODate));
    if (u.headerData) {
        Json d = Json::object();
        d["brainName"] = toStd(u.headerData->brainName);
        d["documentCount"] = u.headerData->documentCount;
        if (u.headerData->pageCount) {
            d["pageCount"] = *u.headerData->pageCount;
        }
        d["status"] = toStd(u.headerData->status);
        object["headerData"] = d;
    }
    if (u.stepData) {
        Json d = Json::object();
        d["stepId"] = toStd(u.stepData->stepId);
        d["message"] = toStd(u.stepData->message);
        d["isCompleted"] = u.stepData->isCompleted;
        if (u.stepData->details) {
            d["details"] = toStd(*u.stepData->details);
        }
        object["stepData"] = d;
    }
    if (u.documentsData) {
        Json d = Json::object();
        d["fileNames"] = stringList(u.documentsData->fileNames);
        d["totalCount"] = u.documentsData->totalCount;
        object["documentsData"] = d;
    }
    if (u.actionData) {
        Json d = Json::object();
        if (u.actionData->currentFile) {
            d["currentFile"] = toStd(*u.actionData->currentFile);
        }
        d["currentIndex"] = u.actionData->currentIndex;
        d["totalFiles"] = u.actionData->totalFiles;
        d["actionDescription"] = toStd(u.actionData->actionDescription);
        object["actionData"] = d;
    }
    if (u.fileReadData) {
        Json d = Json::object();
        d["fileName"] = toStd(u.fileReadData->fileName);
        d["success"] = u.fileReadData->success;
        object["fileReadData"] = d;
    }
    if (u.statusData) {
        Json d = Json::object();
        d["message"] = toStd(u.statusData->message);
        d["isWorking"] = u.statusData->isWorking;
        object["statusData"] = d;
    }
    if (u.errorData) {
        Json d = Json::object();
        d["message"] = toStd(u.errorData->message);
        object["errorData"] = d;
    }
    return object;
}

/// Reads one payload object; false when it is present but unreadable.
template<typename T, typename Read>
bool readPayload(const Json& object, const char* key, std::optional<T>& out, Read read)
{
    // Two levels have to be told apart here: a failed result means the member is there but
    // unusable, while a successful result with an empty optional means there is no such payload.
    Result<std::optional<Json>> member = optionalObject(object, QString::fromLatin1(key));
    if (!member) {
        return false;
    }
    // An absent payload counts as success and leaves `out` as it was.
    if (!*member) {
        return true;
    }
    std::optional<T> value = read(**member);
    if (!value) {
        return false;
    }
    // Assigned only after the whole payload was read, so `out` does not end up half filled.
    out = std::move(value);
    return true;
}

std::optional<QStringList> readStringList(const Json& object, const QString& key)
{
    Result<Json> array = requiredArray(object, key);
    if (!array) {
        return std::nullopt;
    }
    QStringList list;
    for (const Json& item : *array) {
        // One item of another type refuses the entire list, and with it the update; items are not
        // skipped or converted.
        if (!item.is_string()) {
            return std::nullopt;
        }
        list << fromStd(item.get<std::string>());
    }
    return list;
}

// Checked before QUuid::fromString, which signals bad text only by returning a null id. Both
// letter cases pass, though toJson writes upper case.
bool isBareUuid(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return pattern.match(text).hasMatch();
}

std::optional<QDateTime> readTimestamp(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"));
    // The pattern fixes the shape, whole seconds and a "Z"; the validity check further down
    // catches impossible values that fit the shape, such as month 13.
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date.toUTC();
}

// All or nothing: a missing required field, an unknown type or one unreadable payload gives no
// update at all.
std::optional<ThinkingUpdate> fromJson(const Json& object)
{
    Result<QString> id = requiredString(object, QStringLiteral("id"));
    Result<QString> type = requiredString(object, QStringLiteral("type"));
    Result<QString> timestamp = requiredString(object, QStringLiteral("timestamp"));
    // Has to come before the results are dereferenced below.
    if (!id || !type || !timestamp || !isBareUuid(*id)) {
        return std::nullopt;
    }
    const std::optional<ThinkingUpdateType> kind = thinkingUpdateTypeFrom(*type);
    const std::optional<QDateTime> date = readTimestamp(*timestamp);
    if (!kind || !date) {
        return std::nullopt;
    }
    ThinkingUpdate u;
    u.id = QUuid::fromString(*id);
    u.type = *kind;
    u.timestamp = *date;
    // The chain stops at the first unreadable payload; what was already stored in `u` is dropped
    // with it. Payloads are read whatever the type says, and none is demanded for a given type, so
    // users of the result must check the optional they need.
    const bool readable = readPayload(object, "headerData", u.headerData,
                              [](const Json& d) -> std::optional<ThinkingHeaderData> {
                                  auto name = requiredString(d, QStringLiteral("brainName"));
                                  auto count = requiredInteger(d, QStringLiteral("documentCount"));
                                  auto pages = optionalInteger(d, QStringLiteral("pageCount"));
                                  auto status = requiredString(d, QStringLiteral("status"));
                                  // `!pages` is true only when reading failed. A missing page
                                  // count is a successful result holding an empty optional, which
                                  // is passed on as it is. The optional texts in the step and
                                  // action payloads work the same way.
                                  if (!name || !count || !pages || !status) {
                                      return std::nullopt;
                                  }
                                  return ThinkingHeaderData { *name, *count, *pages, *status };
                              })
        && readPayload(object, "stepData", u.stepData,
            [](const Json& d) -> std::optional<ThinkingStepData> {
                auto step = requiredString(d, QStringLiteral("stepId"));
                auto message = requiredString(d, QStringLiteral("message"));
                auto completed = requiredBool(d, QStringLiteral("isCompleted"));
                auto details = optionalString(d, QStringLiteral("details"));
                if (!step || !message || !completed || !details) {
                    return std::nullopt;
                }
                return ThinkingStepData { *step, *message, *completed, *details };
            })
        && readPayload(object, "documentsData", u.documentsData,
            [](const Json& d) -> std::optional<ThinkingDocumentsData> {
                auto names = readStringList(d, QStringLiteral("fileNames"));
                auto total = requiredInteger(d, QStringLiteral("totalCount"));
                if (!names || !total) {
                    return std::nullopt;
                }
                return ThinkingDocumentsData { *names, *total };
            })
        && readPayload(object, "actionData", u.actionData,
            [](const Json& d) -> std::optional<ThinkingActionData> {
                auto file = optionalString(d, QStringLiteral("currentFile"));
                auto index = requiredInteger(d, QStringLiteral("currentIndex"));
                auto total = requiredInteger(d, QStringLiteral("totalFiles"));
                auto description = requiredString(d, QStringLiteral("actionDescription"));
                if (!file || !index || !total || !description) {
                    return std::nullopt;
                }
                return ThinkingActionData { *file, *index, *total, *description };
            })
        && readPayload(object, "fileReadData", u.fileReadData,
            [](const Json& d) -> std::optional<ThinkingFileReadData> {
                auto name = requiredString(d, QStringLiteral("fileName"));
                auto success = requiredBool(d, QStringLiteral("success"));
                if (!name || !success) {
                    return std::nullopt;
                }
                return ThinkingFileReadData { *name, *success };
            })
        && readPayload(object, "statusData", u.statusData,
            [](const Json& d) -> std::optional<ThinkingStatusData> {
                auto message = requiredString(d, QStringLiteral("message"));
                auto working = requiredBool(d, QStringLiteral("isWorking"));
                if (!message || !working) {
                    return std::nullopt;
                }
                return ThinkingStatusData { *message, *working };
            })
        && readPayload(object, "errorData", u.errorData, [](const Json& d) -> std::optional<ThinkingErrorData> {
               auto message = requiredString(d, QStringLiteral("message"));
               if (!message) {
                   return std::nullopt;
               }
               return ThinkingErrorData { *message };
           });
    if (!readable) {
        return std::nullopt;
    }
    return u;
}

/// Whether `tail` (starting with "<") could still grow into one of the markers.
bool couldBecomeMarker(const QString& tail)
{
    for (const QString& marker : allMarkers()) {
        // The length test leaves out a complete marker: there is nothing more to wait for, and
        // feed can neutralize it at once.
        if (marker.startsWith(tail) && tail.size() < marker.size()) {
            return true;
        }
    }
    return false;
}

} // namespace thinking_update_detail

using namespace thinking_update_detail;

QString rawValue(ThinkingUpdateType type)
{
    for (const auto& [kind, name] : typeNames) {
        if (kind == type) {
            return QString::fromLatin1(name);
        }
    }
    return {};
}

std::optional<ThinkingUpdateType> thinkingUpdateTypeFrom(const QString& raw)
{
    for (const auto& [kind, name] : typeNames) {
        // The comparison is exact, including case: "status" is found, "Status" is not.
        if (raw == QLatin1String(name)) {
            return kind;
        }
    }
    return std::nullopt;
}

// Common start of the factories below, each of which then fills the one payload belonging to its
// type. The id and the timestamp stay as default construction leaves them.
ThinkingUpdate ThinkingUpdate::ofType(ThinkingUpdateType type)
{
    ThinkingUpdate u;
    u.type = type;
    return u;
}

ThinkingUpdate ThinkingUpdate::header(
    QString brainName, qint64 documentCount, std::optional<qint64> pageCount, QString status)
{
    ThinkingUpdate u = ofType(ThinkingUpdateType::header);
    u.headerData = ThinkingHeaderData { std::move(brainName), documentCount, pageCount, std::move(status) };
    return u;
}

ThinkingUpdate ThinkingUpdate::stepStarted(QString stepId, QString message)
{
    ThinkingUpdate u = ofType(ThinkingUpdateType::stepStarted);
    // Started and completed steps share one payload type, so the factory sets the completed flag
    // to agree with the update type.
    u.stepData = ThinkingStepData { std::move(stepId), std::move(message), false, std::nullopt };
    return u;
}

ThinkingUpdate ThinkingUpdate::stepCompleted(QString stepId, QString message, std::optional<QString> details)
{
    ThinkingUpdate u = ofType(ThinkingUpdateType::stepCompleted);
    u.stepData = ThinkingStepData { std::move(stepId), std::move(message), true, std::move(details) };
    return u;
}

ThinkingUpdate ThinkingUpdate::documentsFound(QStringList fileNames, qint64 totalCount)
{
    ThinkingUpdate u = ofType(ThinkingUpdateType::documentsFound);
    u.documentsData = ThinkingDocumentsData { std::move(fileNames), totalCount };
    return u;
}

ThinkingUpdate ThinkingUpdate::currentAction(
    std::optional<QString> file, qint64 currentIndex, qint64 totalFiles, QString description)
{
    ThinkingUpdate u = ofType(ThinkingUpdateType::currentAction);
    u.actionData = ThinkingActionData { std::move(file), currentIndex, totalFiles, std::move(description) };
    return u;
}

ThinkingUpdate ThinkingUpdate::fileReadComplete(QString fileName, bool success)
{
    ThinkingUpdate u = ofType(ThinkingUpdateType::fileReadComplete);
    u.fileReadData = ThinkingFileReadData { std::move(fileName), success };
    return u;
}

ThinkingUpdate ThinkingUpdate::status(QString message, bool isWorking)
{
    ThinkingUpdate u = ofType(ThinkingUpdateType::status);
    u.statusData = ThinkingStatusData { std::move(message), isWorking };
    return u;
}

ThinkingUpdate ThinkingUpdate::error(QString message)
{
    ThinkingUpdate u = ofType(ThinkingUpdateType::error);
    u.errorData = ThinkingErrorData { std::move(message) };
    return u;
}

QByteArray encodeThinkingUpdate(const ThinkingUpdate& update)
{
    QByteArray json = writeJson(toJson(update));
    // Outside strings the JSON holds neither character, so both replacements touch string
    // contents only, and a JSON reader gives the same text back.
    json.replace('/', QByteArrayLiteral("\\/"));
    json.replace('<', QByteArrayLiteral("\\u003c"));
    return json;
}

std::optional<ThinkingUpdate> decodeThinkingUpdate(const QByteArray& json)
{
    Result<Json> parsed = parseJson(json);
    // Valid JSON that is not an object, such as a bare number or an array, is refused before
    // fromJson looks up members in it.
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    return fromJson(*parsed);
}

QString thinkingJsonBlock(const ThinkingUpdate& update)
{
    // The body needs no neutralizing because the encoder has already escaped its "<" characters.
    return thinkingJsonOpenMarker + QString::fromUtf8(encodeThinkingUpdate(update)) + thinkingJsonCloseMarker;
}

QString thinkingPlainBlock(const QString& text)
{
    // Plain text has no escaping of its own, so a closing marker inside it would end the block
    // early if it were not broken up first.
    return thinkingPlainOpenMarker + neutralizeThinkingMarkers(text) + thinkingPlainCloseMarker;
}

QString neutralizeThinkingMarkers(const QString& text)
{
    // A shortcut for the common case. It relies on each marker containing this word with this
    // capitalisation; a marker without it would pass through unchanged.
    if (!text.contains(QLatin1String("Thinking"))) {
        return text;
    }
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character is copied first, so the mark lands directly behind the "<". A look-alike
        // grows by one character, and since it no longer matches, running the function again adds
        // nothing.
        out.append(text.at(i));
        if (text.at(i) != u'<') {
            continue;
        }
        for (const QString& marker : allMarkers()) {
            if (QStringView(text).mid(i).startsWith(marker)) {
                out.append(QChar(inertMark));
                // One mark per "<" is enough, whichever marker matched.
                break;
            }
        }
    }
    return out;
}

QString ThinkingMarkerGuard::feed(const QString& piece)
{
    // A marker can be split over several pieces, so new text is joined to the held-back tail
    // before the search. If a piece ends with the first three characters of a marker, those three
    // wait here for the next call.
    m_pending += piece;
    // Hold back from the last "<" when what follows it could still become a marker.
    const qsizetype lt = m_pending.lastIndexOf(u'<');
    // By default everything is released; only a tail that is a true beginning of a marker shortens
    // this. A "<" followed by text that fits no marker is passed on immediately.
    qsizetype safeEnd = m_pending.size();
    if (lt >= 0 && couldBecomeMarker(m_pending.mid(lt))) {
        safeEnd = lt;
    }
    // The released part can hold complete markers, including one just finished by this piece, so
    // it is neutralized before it leaves.
    const QString safe = neutralizeThinkingMarkers(m_pending.left(safeEnd));
    m_pending.remove(0, safeEnd);
    return safe;
}

QString ThinkingMarkerGuard::finish()
{
    // Releases the tail that feed held back, for example a final "<", which would otherwise be
    // lost. The exchange also empties the guard, so it can start on another text.
    return neutralizeThinkingMarkers(std::exchange(m_pending, QString()));
}

// JSON blocks are taken out first, and only what is left goes to extractThinkingContent, so that
// function sees no complete JSON block.
ThinkingExtraction extractThinkingUpdates(const QString& text)
{
    ThinkingExtraction extraction;
    QString rest = text;
    for (;;) {
        const qsizetype start = rest.indexOf(thinkingJsonOpenMarker);
        if (start < 0) {
            break;
        }
        const qsizetype bodyStart = start + thinkingJsonOpenMarker.size();
        const qsizetype end = rest.indexOf(thinkingJsonCloseMarker, bodyStart);
        // An opening marker without a closing one ends the search; the marker and the text behind
        // it stay in `rest`.
        if (end < 0) {
            break;
        }
        // A block that cannot be decoded adds no update but is still removed below, so its raw
        // JSON does not turn up in the remaining text.
        if (std::optional<ThinkingUpdate> update
            = decodeThinkingUpdate(rest.mid(bodyStart, end - bodyStart).toUtf8())) {
            extraction.updates.append(*update);
        }
        // Cuts the block with both markers; this is also what moves the loop forward. With start
        // 10, end 50 and a closing marker of 5 characters, 45 characters go.
        rest.remove(start, end + thinkingJsonCloseMarker.size() - start);
    }
    ThinkingSplit split = extractThinkingContent(rest);
    extraction.legacyPieces = split.thoughts;
    extraction.remaining = split.remaining;
    return extraction;
}

QString removeAllThinkingBlocks(const QString& text)
{
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype plain = text.indexOf(thinkingPlainOpenMarker, from);
        const qsizetype json = text.indexOf(thinkingJsonOpenMarker, from);
        // Picks the nearer opening marker. The -1 of a missing kind is handled separately because
        // a plain minimum would choose it: -1 and 12 give 12, 30 and 12 give 12, and only -1 twice
        // gives -1.
        const qsizetype start = plain < 0 ? json : (json < 0 ? plain : std::min(plain, json));
        if (start < 0) {
            break;
        }
        const qsizetype openLength = start == json ? thinkingJsonOpenMarker.size() : thinkingPlainOpenMarker.size();
        // Both closing markers are searched from behind the opening one, whichever kind opened the
        // block.
        const qsizetype closePlain = text.indexOf(thinkingPlainCloseMarker, start + openLength);
        const qsizetype closeJson = text.indexOf(thinkingJsonCloseMarker, start + openLength);
        qsizetype end = -1;
        // The nearer closing marker ends the block, even if it is of the other kind: with the
        // plain one at 40 and the JSON one at 25, the block ends behind the JSON one.
        if (closePlain >= 0 && (closeJson < 0 || closePlain <= closeJson)) {
            end = closePlain + thinkingPlainCloseMarker.size();
        } else if (closeJson >= 0) {
            end = closeJson + thinkingJsonCloseMarker.size();
        }
        // An unclosed block is not removed: the loop stops and the final append keeps everything
        // from its opening marker on.
        if (end < 0) {
            break;
        }
        // Only the text between blocks is copied. `text` itself is not changed, so the offsets
        // found in it stay valid from one round to the next.
        out += QStringView(text).mid(from, start - from);
        from = end;
    }
    out += QStringView(text).mid(from);
    return out;
}

} // namespace corvane
