/*
 * Turns three chat interfaces into one object whose answers are plain std::function members. Each
 * override looks at its own member when it is called: a set one gets the arguments and decides the
 * answer, an empty one gives way to a fixed fallback. The overrides that return a QCoro task are
 * coroutines themselves; they take their arguments by value, move them into the script and await
 * the task it hands back. No state is kept between calls, so a test may set or swap a script from
 * one call to the next.
 */
#pragma once

#include "chat/ChatBrains.h"
#include "chat/ChatClassification.h"
#include "chat/ChatInputs.h"

#include <functional>

namespace corvane::test {

/// The brains, classifiers and inputs of a chat session as a test scripts them. What a test leaves
/// unset answers as a chat with nothing behind it: brains unknown and empty, every message answered
/// directly and none about the program, every follow-up searching again, no size limit, no file or page read.
class ScriptedChatSeams final : public chat::ChatBrains, public chat::ChatClassification, public chat::ChatInputs
{
public:
    std::function<std::optional<BrainItemNew>(const QString& brainName)> brainRecord;
    std::function<std::optional<QString>(const QString& brainName)> brainInstructions;
    // A coroutine lambda keeps its captures in this member, not in the task it returns. While such
    // a task is suspended, the member must not be reassigned nor this object destroyed; the same
    // holds for the other task-returning scripts.
    std::function<QCoro::Task<chat::CrossBrainContext>(QString query, ModelPreference chatModel)> searchAcrossBrains;
    std::function<QCoro::Task<UnifiedClassificationResult>(QString query, QList<chat::MessageRow> history,
        QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider)>
        classifyMessage;
    std::function<QCoro::Task<bool>(
        QString query, QStringList recentQuestions, std::shared_ptr<BaseAIProvider> provider)>
        followUpSearch;
    std::function<Result<QString>(const QString& question)> groundProductQuestion;
    std::function<bool(const QString& text, const ModelPreference& model)> messageTooLarge;
    std::function<QCoro::Task<QString>(QStringList paths, CancelToken cancel)> readFiles;
    std::function<QCoro::Task<QString>(QStringList urls, CancelToken cancel)> fetchWebContent;

    std::optional<BrainItemNew> record(const QString& brainName) const override
    {
        return brainRecord ? brainRecord(brainName) : std::nullopt;
    }
    std::optional<QString> instructions(const QString& brainName) const override
    {
        return brainInstructions ? brainInstructions(brainName) : std::nullopt;
    }
    QCoro::Task<chat::CrossBrainContext> crossBrainSearch(QString query, ModelPreference chatModel) override
    {
        if (!searchAcrossBrains) {
            co_return chat::CrossBrainContext {};
        }
        // The named task sits in this coroutine's frame, so it lives until the inner coroutine has
        // finished, however often that suspends.
        auto searching = searchAcrossBrains(std::move(query), std::move(chatModel));
        co_return co_await std::move(searching);
    }
    QCoro::Task<UnifiedClassificationResult> classify(QString query, QList<chat::MessageRow> history,
        QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider) override
    {
        if (!classifyMessage) {
            co_return UnifiedClassificationResult(FirstMessageClassification {});
        }
        auto classifying = classifyMessage(
            std::move(query), std::move(history), std::move(selectedBrain), std::move(provider), isOfflineProvider);
        co_return co_await std::move(classifying);
    }
    QCoro::Task<bool> followUpNeedsSearch(
        QString query, QStringList recentQuestions, std::shared_ptr<BaseAIProvider> provider) override
    {
        if (!followUpSearch) {
            co_return true;
        }
        auto asking = followUpSearch(std::move(query), std::move(recentQuestions), std::move(provider));
        co_return co_await std::move(asking);
    }
    Result<QString> groundedQuestion(const QString& question) const override
    {
        // The fallback carries the question unchanged; naming the type gives both arms of the
        // conditional the same one.
        return groundProductQuestion ? groundProductQuestion(question) : Result<QString>(question);
    }
    bool isMessageSizeExceeded(const QString& text, const ModelPreference& model) const override
    {
        // The && stops at an empty script, which therefore reads as false and is never called.
        return messageTooLarge && messageTooLarge(text, model);
    }
    QCoro::Task<QString> textFromFiles(QStringList paths, CancelToken cancel) override
    {
        if (!readFiles) {
            co_return QString();
        }
        // The token is only handed on: nothing here watches it, so a script that ignores it runs
        // to its end after a cancel.
        auto reading = readFiles(std::move(paths), std::move(cancel));
        co_return co_await std::move(reading);
    }
    QCoro::Task<QString> webContent(QStringList urls, CancelToken cancel) override
    {
        if (!fetchWebContent) {
            co_return QString();
        }
        auto fetching = fetchWebContent(std::move(urls), std::move(cancel));
        co_return co_await std::move(fetching);
    }
};

} // namespace corvane::test
