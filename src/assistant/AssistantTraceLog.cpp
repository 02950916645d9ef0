/*
 * Writes one JSON line for each answered or failed chat turn, telling which part of the assistant
 * handled it. While a turn runs, notes about its station and radar reason are kept in memory under
 * the message's id; recording the turn takes them out and joins them with the turn's own facts.
 * One lock guards the notes, the fingerprints of logged replies and the file writing. Every entry
 * point first asks the enabled callback and does nothing when it is missing or says no.
 */
#include "assistant/AssistantTraceLog.h"

#include "foundation/AtomicFile.h"
#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace corvane::assistant {

QString AssistantTraceLog::stationName(Station station)
{
    // Indexed by the enumerator's value, so the order here has to follow that of `Station`.
    static const char* const names[]
        = { "router", "pendingSlot", "stageB", "radar", "agentic", "rag", "llm", "workflow" };
    return QString::fromLatin1(names[static_cast<int>(station)]);
}

// An empty `now` is replaced by the current UTC time, so `m_now` can be called unchecked; an empty
// `enabled` stays empty and keeps the log off.
AssistantTraceLog::AssistantTraceLog(QString filePath, std::function<bool()> enabled, std::function<QDateTime()> now)
    : m_path(std::move(filePath))
    , m_enabled(std::move(enabled))
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
{ }

QString AssistantTraceLog::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/logs/assistant-trace.jsonl"_s;
}

void AssistantTraceLog::note(Station station, std::optional<QString> actionID, const QUuid& messageId)
{
    if (!m_enabled || !m_enabled()) {
        return;
    }
    QMutexLocker locker(&m_lock);
    // A second note for the same message replaces the first.
    m_notedStations.insert(messageId, { station, std::move(actionID) });
}

void AssistantTraceLog::noteRadar(const QString& reason, const QUuid& messageId)
{
    if (!m_enabled || !m_enabled()) {
        return;
    }
    QMutexLocker locker(&m_lock);
    m_notedRadar.insert(messageId, reason);
}

// An explicit note beats the flags, and workflow beats agentic. With neither, the brain decides:
// "Default" in any case gives `llm`, "Work" gives `rag`.
AssistantTraceLog::Station AssistantTraceLog::resolvedStation(
    std::optional<Station> noted, bool isWorkFlow, bool isAgenticMode, const QString& brain)
{
    if (noted) {
        return *noted;
    }
    if (isWorkFlow) {
        return Station::workflow;
    }
    if (isAgenticMode) {
        return Station::agentic;
    }
    return brain.toLower() == u"default"_s ? Station::llm : Station::rag;
}

void AssistantTraceLog::record(const Turn& turn, const QString& brain, const QUuid& thread)
{
    if (!m_enabled || !m_enabled()) {
        return;
    }
    const QString reply = turn.responseText.value_or(QString());
    // A turn still without reply or error returns before its notes are taken, so they remain for a
    // later call.
    if (turn.sendText.isEmpty() || (reply.isEmpty() && !turn.responseError)) {
        return;
    }
    // Recording the same outcome again writes nothing, while a changed reply or error for the same
    // message gets a new line.
    const size_t fingerprint = qHash(reply) + (turn.responseError ? qHash(*turn.responseError) : 0);
    QMutexLocker locker(&m_lock);
    // The separate `contains` is needed because `value` gives 0 for an unknown id, which could
    // equal a real fingerprint.
    if (m_loggedReplies.contains(turn.messageId) && m_loggedReplies.value(turn.messageId) == fingerprint) {
        return;
    }
    m_loggedReplies.insert(turn.messageId, fingerprint);
    std::optional<std::pair<Station, std::optional<QString>>> noted;
    if (m_notedStations.contains(turn.messageId)) {
        // Taking removes the note, so a later line for this message falls back to the flags unless
        // it is noted again.
        noted = m_notedStations.take(turn.messageId);
    }
    const QString radar = m_notedRadar.take(turn.messageId);
    const std::optional<Station> station = noted ? std::optional<Station>(noted->first) : std::nullopt;
    const std::optional<QString> action = noted ? noted->second : std::nullopt;

    QJsonObject line;
    if (action) {
        line.insert(u"action"_s, *action);
    }
    line.insert(u"agentic"_s, turn.isAgenticMode);
    line.insert(u"brain"_s, brain.toLower() == u"default"_s ? u"quickChat"_s : u"brainChat"_s);
    line.insert(u"contextCount"_s, turn.contextCount);
    if (turn.responseError) {
        line.insert(u"error"_s, true);
    }
    if (!radar.isEmpty()) {
        line.insert(u"radar"_s, radar);
    }
    // The message and the reply enter the log only as lengths, and an error only as a flag.
    line.insert(u"replyLength"_s, int(reply.size()));
    line.insert(u"station"_s, stationName(resolvedStation(station, turn.isWorkFlow, turn.isAgenticMode, brain)));
    line.insert(u"thread"_s, thread.toString(QUuid::WithoutBraces).toUpper());
    line.insert(u"ts"_s, m_now().toUTC().toString(Qt::ISODate));
    line.insert(u"userLength"_s, int(turn.sendText.size()));
    append(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

// Called with the lock held, which keeps the size check, the renaming and the write of one line
// together.
void AssistantTraceLog::append(const QByteArray& line)
{
    makePrivateFolder(QFileInfo(m_path).absolutePath());
    // Moves the file aside before a line would push it past the limit, keeping one older copy.
    // That copy is removed first because `QFile::rename` does not overwrite.
    if (QFileInfo(m_path).size() + line.size() > maxFileBytes) {
        QFile::remove(m_path + u".1"_s);
        QFile::rename(m_path, m_path + u".1"_s);
    }
    QFile file(m_path);
    // Has to be read before opening, since append mode creates the file; only a new file, also one
    // started after the move above, gets its permissions set.
    const bool existed = file.exists();
    if (!file.open(QIODevice::Append)) {
        return;
    }
    if (!existed) {
        file.setPermissions(privateFilePermissions);
    }
    file.write(line);
}

} // namespace corvane::assistant
