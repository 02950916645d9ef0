#pragma once

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace corvane::assistant {

/// An opt-in developer trace ("AssistantTraceLogEnabled") of how each chat message was answered:
/// one JSON line per turn naming the station that answered it and the action that ran. The lines
/// hold lengths and kinds only, never the user's words, the reply, an error text or a brain
/// name: the file lives outside the chat store and other tools can read it. The file is private
/// to the user and rotated once past `maxFileBytes`. Any thread.
class AssistantTraceLog
{
public:
    enum class Station
    {
        router,
        pendingSlot,
        stageB,
        radar,
        agentic,
        rag,
        llm,
        workflow,
    };
    static QString stationName(Station station);

    /// What a saved message row tells the trace.
    struct Turn
    {
        QUuid messageId;
        QString sendText;
        std::optional<QString> responseText;
        std::optional<QString> responseError;
        bool isWorkFlow = false;
        bool isAgenticMode = false;
        int contextCount = 0;
    };

    static constexpr qint64 maxFileBytes = 5 * 1024 * 1024;

    AssistantTraceLog(QString filePath, std::function<bool()> enabled, std::function<QDateTime()> now = {});

    static QString defaultFilePath();

    void note(Station station, std::optional<QString> actionID, const QUuid& messageId);
    void noteRadar(const QString& reason, const QUuid& messageId);
    /// Writes at most one line per reply of a message (a row saved twice unchanged writes once).
    void record(const Turn& turn, const QString& brain, const QUuid& thread);

    static Station resolvedStation(
        std::optional<Station> noted, bool isWorkFlow, bool isAgenticMode, const QString& brain);

private:
    void append(const QByteArray& line);

    QString m_path;
    std::function<bool()> m_enabled;
    std::function<QDateTime()> m_now;
    QMutex m_lock;
    QHash<QUuid, std::pair<Station, std::optional<QString>>> m_notedStations;
    QHash<QUuid, QString> m_notedRadar;
    QHash<QUuid, size_t> m_loggedReplies;
};

} // namespace corvane::assistant
