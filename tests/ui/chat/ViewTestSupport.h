#pragma once

#include "chat/ChatThreadOps.h"
#include "testing/AsyncTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace corvane::ui::viewtest {

using async_test::processEventsUntil;

/// The session's provider as the thread views see it: it keeps the tone it is given.
class RecordingProvider : public chat::ConversationProvider
{
public:
    QString tone() const override { return m_tone; }
    QString systemMessage() const override { return {}; }
    void deleteHistoryList() override { }
    void updateSystemMsg(const QString&) override { }
    void updateTone(const QString& tone) override { m_tone = tone; }
    void prependSummaryToHistory(const QString&) override { }
    void appendToHistoryList(const QString&, const QString&) override { }
    QString m_tone;
};

/// Lets queued calls, deferred rebuilds and repaints run.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

} // namespace corvane::ui::viewtest
