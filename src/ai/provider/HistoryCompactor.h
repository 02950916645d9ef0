#pragma once

#include "ai/provider/ConversationHistory.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class LanguageIdentifier;

/// Keeps a conversation within what its model can read: counts tokens by language, knows the
/// context windows of the model families, trims the oldest messages and replaces them by a summary
/// where the window is large enough for one to pay.
class HistoryCompactor
{
public:
    /// No identifier: every text is counted at the ratio of an unknown language.
    explicit HistoryCompactor(const LanguageIdentifier* language = nullptr);

    /// Estimated tokens: user-perceived characters over a per-language ratio, rounded up.
    int tokenCount(const QString& text) const;
    /// The system text and every message of `history`.
    int historyTokens(const QString& systemText, const std::vector<wire::Message>& history) const;
    /// How many of the oldest messages go to bring the history under `tokenLimit`; the newest
    /// exchange always stays.
    int messagesToTrim(const QString& systemText, const std::vector<wire::Message>& history, int tokenLimit) const;
    /// 80 % of the model's context window by the table of known model families; 3000 when unknown.
    static int contextWindowLimit(const QString& model);

    /// Removes thinking blocks and keeps the newest `limit` messages.
    static void trim(ConversationHistory& history, int limit);
    static const QString& summarySystemPrompt();
    /// The history message that carries a summary.
    static wire::Message summaryMessage(const QString& summary);

    /// What a compaction works with, read from the provider before anything is awaited.
    struct Settings
    {
        int limit = 20;
        bool summarize = true;
        /// The model's whole context window (its maximum tokens).
        int contextWindow = 0;
        QString systemText;
        QString model;
        QString summarizerModel;
        /// The summary is written by the cheap model of the maker's service.
        bool cheapWriter = false;
    };
    /// Sends one request to the model that writes summaries and returns its whole reply.
    struct SummaryWriter
    {
        std::function<QCoro::Task<QString>(QString)> send;
        /// The writer's model for the log.
        QString model;
    };

    /// Keeps `history` within `settings.limit` messages and 80 % of the window, replacing the
    /// oldest messages by a summary written by the writer `makeWriter` gives (asked only when a
    /// summary is due). The summary when one was made and put in front of the history, else
    /// nothing. Never fails; a summary of a conversation that was replaced meanwhile is dropped.
    static QCoro::Task<std::optional<QString>> compact(HistoryCompactor compactor,
        std::shared_ptr<ConversationHistory> history, Settings settings, std::function<SummaryWriter()> makeWriter);

private:
    static QCoro::Task<QString> writeSummary(
        SummaryWriter writer, std::vector<wire::Message> messages, bool hasPreviousSummary, bool cheapWriter);

    const LanguageIdentifier* m_language = nullptr;
};

} // namespace corvane
