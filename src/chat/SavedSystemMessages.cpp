/*
 * Keeps an ordered list of distinct, non-empty messages under one settings key. insert() and
 * adoptThreadMessages() start from list(), which cleans what was stored, while replace() starts
 * from the caller's list; all of them write through store(). Nothing is cached here, so each call
 * reads the settings again.
 */
#include "chat/SavedSystemMessages.h"

#include "foundation/KeyValueStore.h"

#include <algorithm>

namespace corvane::chat {

namespace saved_system_messages_detail {

// The first occurrence wins and the order stays: ["A", "", "B", "A"] gives ["A", "B"].
QStringList cleaned(const QStringList& messages)
{
    QStringList kept;
    for (const QString& message : messages) {
        if (!message.isEmpty() && !kept.contains(message)) {
            kept.append(message);
        }
    }
    return kept;
}

} // namespace saved_system_messages_detail

using namespace saved_system_messages_detail;

SavedSystemMessages::SavedSystemMessages(std::shared_ptr<KeyValueStore> settings)
    : m_settings(std::move(settings))
{ }

QStringList SavedSystemMessages::list() const
{
    // The fallback to the default message is only returned, not written, so reading leaves the key
    // absent.
    QStringList saved = m_settings ? cleaned(m_settings->stringListValue(key)) : QStringList();
    if (saved.isEmpty()) {
        saved.append(defaultMessage);
    }
    return saved;
}

void SavedSystemMessages::insert(const QString& message)
{
    QStringList saved = list();
    if (message.isEmpty() || saved.contains(message)) {
        return;
    }
    saved.prepend(message);
    store(saved);
}

void SavedSystemMessages::replace(const QStringList& messages)
{
    const QStringList kept = cleaned(messages);
    store(kept.isEmpty() ? QStringList { defaultMessage } : kept);
}

void SavedSystemMessages::adoptThreadMessages(QList<BrainMessages> threads)
{
    QStringList saved = list();
    // Messages are only ever appended below, so comparing sizes is enough to tell whether
    // something was added.
    const qsizetype before = saved.size();
    for (const QString& message : threadMessages(std::move(threads))) {
        if (!saved.contains(message)) {
            saved.append(message);
        }
    }
    // A settings file without the list yet gets one, so a later launch starts from it.
    if (saved.size() != before || !m_settings || !m_settings->contains(key)) {
        store(saved);
    }
}

QStringList SavedSystemMessages::threadMessages(QList<BrainMessages> threads)
{
    // A thread without a date compares as an invalid QDateTime, which sorts before every valid one
    // and so ends up last here. The stable sort keeps the incoming order among equal dates.
    std::stable_sort(threads.begin(), threads.end(), [](const BrainMessages& a, const BrainMessages& b) {
        return a.dateUpdated.value_or(QDateTime()) > b.dateUpdated.value_or(QDateTime());
    });
    QStringList list { defaultMessage };
    for (const BrainMessages& thread : threads) {
        const QString message = thread.systemMsg.value_or(QString());
        // A thread with no message of its own names none.
        if (!message.isEmpty() && !list.contains(message)) {
            list.append(message);
        }
    }
    return list;
}

void SavedSystemMessages::store(const QStringList& messages)
{
    // Without settings the change is dropped, and list() keeps answering with the default message.
    if (m_settings) {
        m_settings->setValue(key, messages);
    }
}

} // namespace corvane::chat
