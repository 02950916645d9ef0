#pragma once

#include "store/Entities.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace corvane {
class KeyValueStore;
}

namespace corvane::chat {

/// The saved system messages the pickers offer, kept in the settings under "systemMessageList":
/// "You are a helpful assistant." and every message applied since, newest first. A message is
/// saved whether or not a thread was open when it was applied. GUI thread.
class SavedSystemMessages
{
public:
    static inline const QString key = QStringLiteral("systemMessageList");
    static inline const QString defaultMessage = QStringLiteral("You are a helpful assistant.");

    explicit SavedSystemMessages(std::shared_ptr<KeyValueStore> settings);

    /// The saved messages; "You are a helpful assistant." alone while none was saved.
    QStringList list() const;
    /// Puts a new message first; an empty one, or one already saved, leaves the list as it was.
    void insert(const QString& message);
    /// Keeps `messages` as the list (the pickers hand back the whole list), without empty entries
    /// or repeats.
    void replace(const QStringList& messages);
    /// Adds the messages stored threads carry that are not saved yet, after the saved ones and
    /// most recently updated first: the threads held the list before it had a place of its own.
    void adoptThreadMessages(QList<BrainMessages> threads);

    /// The default message, then the distinct messages of `threads`, most recently updated first.
    static QStringList threadMessages(QList<BrainMessages> threads);

private:
    void store(const QStringList& messages);

    std::shared_ptr<KeyValueStore> m_settings;
};

} // namespace corvane::chat
