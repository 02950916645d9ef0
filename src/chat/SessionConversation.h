/*
 * Forwards each conversation call to whichever provider the session holds at that moment. It keeps
 * a pointer to the session's shared_ptr rather than a copy, so a provider swapped in later is used
 * from the next call on.
 */
#pragma once

#include "ai/provider/BaseAIProvider.h"
#include "chat/ChatThreadOps.h"

#include <memory>

namespace corvane::chat {

/// The conversation side of the session's provider, for the thread operations.
class SessionConversation final : public ConversationProvider
{
public:
    // `api` must not be null and must outlive this object, which does not own it; the shared_ptr
    // it points to may be empty.
    explicit SessionConversation(const std::shared_ptr<BaseAIProvider>* api)
        : m_api(api)
    { }
    // With no provider the getters answer with an empty string.
    QString tone() const override { return *m_api ? (*m_api)->tone() : QString(); }
    QString systemMessage() const override { return *m_api ? (*m_api)->systemMessage().content : QString(); }
    void deleteHistoryList() override
    {
        // With no provider a change is dropped, not queued for the next one.
        if (*m_api) {
            (*m_api)->deleteHistoryList();
        }
    }
    void updateSystemMsg(const QString& message) override
    {
        if (*m_api) {
            (*m_api)->updateSystemMsg(message);
        }
    }
    void updateTone(const QString& tone) override
    {
        if (*m_api) {
            (*m_api)->updateTone(tone);
        }
    }
    void prependSummaryToHistory(const QString& summary) override
    {
        if (*m_api) {
            (*m_api)->prependSummaryToHistory(summary);
        }
    }
    void appendToHistoryList(const QString& userText, const QString& responseText) override
    {
        if (*m_api) {
            (*m_api)->appendToHistoryList(userText, responseText);
        }
    }

private:
    const std::shared_ptr<BaseAIProvider>* m_api;
};

} // namespace corvane::chat
