#pragma once

#include "foundation/Observable.h"
#include "text/ThinkingUpdate.h"

#include <QSet>

#include <optional>

namespace corvane::chat {

/// One entry of the thinking panel's step list. Equal when id and completion agree.
struct ThinkingStep
{
    QString id;
    QString message;
    bool isCompleted = false;
    std::optional<QString> details;

    bool operator==(const ThinkingStep& other) const { return id == other.id && isCompleted == other.isCompleted; }
};

/// Position among the run's files.
struct ThinkingProgress
{
    qint64 current = 0;
    qint64 total = 0;
    bool operator==(const ThinkingProgress&) const = default;
};

/// The state behind the thinking panel of one reply: the reply's updates folded into a header,
/// steps, found documents, read files and the current action. The panel replays the whole update
/// list each time the reply grows, so folding the same list again changes nothing (an error update
/// adds its step once, however often it is replayed). GUI thread only.
class ThinkingViewState : public ObservableObject
{
    Q_OBJECT
public:
    explicit ThinkingViewState(QObject* parent = nullptr);

    Published<QString> brainName { this };
    Published<qint64> documentCount { this, 0 };
    Published<QString> status { this, QStringLiteral("Working") };
    Published<QList<ThinkingStep>> steps { this };
    Published<QStringList> foundDocuments { this };
    Published<QStringList> readFiles { this };
    Published<std::optional<QString>> currentAction { this };
    Published<std::optional<ThinkingProgress>> currentProgress { this };
    Published<bool> isActive { this, false };

    /// Every property back to its initial value.
    void reset();
    void processUpdate(const ThinkingUpdate& update);
    void processUpdates(const QList<ThinkingUpdate>& updates);

private:
    /// The error updates already folded in, so a replay does not add their steps again.
    QSet<QUuid> m_foldedErrors;
};

} // namespace corvane::chat
