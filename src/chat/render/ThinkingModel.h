#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace corvane::chat {

enum class ThinkingPanelUpdateType
{
    Header,
    StepStarted,
    StepCompleted,
    DocumentsFound,
    CurrentAction,
    FileReadComplete,
    Status,
    Error,
};

struct ThinkingPanelStepData
{
    QString stepId;
    QString message;
    bool isCompleted = false;
    std::optional<QString> details;
    bool operator==(const ThinkingPanelStepData&) const = default;
};

struct ThinkingPanelActionData
{
    std::optional<QString> currentFile;
    int currentIndex = 0;
    int totalFiles = 0;
    QString actionDescription;
    bool operator==(const ThinkingPanelActionData&) const = default;
};

/// One progress record of an agent or brain search, as it travels between "<ThinkingJSON>" markers.
struct ThinkingPanelUpdate
{
    struct Header
    {
        QString brainName;
        int documentCount = 0;
        std::optional<int> pageCount;
        QString status;
    };
    struct Documents
    {
        QStringList fileNames;
        int totalCount = 0;
    };
    struct FileRead
    {
        QString fileName;
        bool success = false;
    };
    struct Status
    {
        QString message;
        bool isWorking = false;
    };

    QUuid id;
    ThinkingPanelUpdateType type = ThinkingPanelUpdateType::Status;
    QDateTime timestamp;
    std::optional<Header> headerData;
    std::optional<ThinkingPanelStepData> stepData;
    std::optional<Documents> documentsData;
    std::optional<ThinkingPanelActionData> actionData;
    std::optional<FileRead> fileReadData;
    std::optional<Status> statusData;
    std::optional<QString> errorMessage;

    /// One record from its JSON text; none when it does not decode (a wrong type name, a missing
    /// id or time, a payload of the wrong shape).
    static std::optional<ThinkingPanelUpdate> decode(const QString& json);
};

struct ThinkingPanelStep
{
    QString id;
    QString message;
    bool isCompleted = false;
    std::optional<QString> details;
    bool operator==(const ThinkingPanelStep&) const = default;
};

/// What the thinking panel draws from a reply's thinking text: decoded updates, free-form texts
/// and the lists derived from the updates. `update` parses only what was added since the last
/// call when the text grew at its end, so a streaming agent run costs work in proportion to each
/// piece, not to the whole text; any other change parses afresh. The result always equals a
/// parse of the whole text.
class ThinkingDigest
{
public:
    /// Returns the number of updates decoded by this call.
    qsizetype update(const QString& thinkingText);

    const QList<ThinkingPanelUpdate>& updates() const { return m_updates; }
    const QStringList& legacyContents() const { return m_legacy; }
    const QList<ThinkingPanelStep>& steps() const { return m_steps; }
    const QStringList& documents() const { return m_documents; }
    const QStringList& readFiles() const { return m_readFiles; }
    const std::optional<ThinkingPanelActionData>& currentAction() const { return m_currentAction; }
    /// How many characters the last call parsed (for tests of the incremental path).
    qsizetype lastParsedLength() const { return m_lastParsed; }

private:
    void reset();
    void absorb(const ThinkingPanelUpdate& update);

    QString m_text;
    /// Where the scan for the next "<ThinkingJSON>" resumes.
    qsizetype m_scanFrom = 0;
    /// The text outside complete JSON blocks, up to `m_scanFrom`.
    QString m_outside;
    QString m_lastLegacySource;
    QList<ThinkingPanelUpdate> m_updates;
    QStringList m_legacy;
    QList<ThinkingPanelStep> m_steps;
    QHash<QString, qsizetype> m_stepIndex;
    QStringList m_documents;
    QSet<QString> m_documentSet;
    QStringList m_readFiles;
    std::optional<ThinkingPanelActionData> m_currentAction;
    qsizetype m_lastParsed = 0;
};

/// The whole text parsed at once: updates and the free-form contents left around them.
struct ThinkingPanelExtraction
{
    QList<ThinkingPanelUpdate> updates;
    QStringList legacyContents;
    QString remainingText;
};
ThinkingPanelExtraction extractPanelUpdates(const QString& text);

/// The progress of one agent run as its updates tell it.
class ThinkingPanelState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QString brainName;
    int documentCount = 0;
    QString status = QStringLiteral("Working");
    QList<ThinkingPanelStep> steps;
    QStringList foundDocuments;
    QStringList readFiles;
    std::optional<QString> currentAction;
    std::optional<std::pair<int, int>> currentProgress;
    bool isActive = false;

    void reset();
    void processUpdate(const ThinkingPanelUpdate& update);
    void processUpdates(const QList<ThinkingPanelUpdate>& updates);
    /// Announces a change made through the fields.
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

} // namespace corvane::chat
