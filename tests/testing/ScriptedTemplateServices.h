#pragma once

#include "foundation/UserDefaults.h"
#include "redaction/ProgramText.h"
#include "templates/TemplateModel.h"
#include "testing/TestGate.h"

#include <deque>
#include <memory>
#include <vector>

namespace corvane::templates::test {

/// Template services whose replies are scripted in order; a gated reply waits until the test
/// opens its gate, so a late answer can be made to arrive after a newer one.
class ScriptedTemplateServices final : public TemplateServices
{
public:
    struct Reply
    {
        Result<QString> result;
        std::shared_ptr<corvane::test::TestGate> gate;
    };

    /// The next request gets `text`.
    void reply(const QString& text) { replies.push_back({ text, nullptr }); }
    /// The next request fails with `message`.
    void fail(const QString& message) { replies.push_back({ Failure(QStringLiteral("test"), 1, message), nullptr }); }
    /// The next request gets `text` once the returned gate is opened with `open`.
    std::shared_ptr<corvane::test::TestGate> replyLater(const QString& text)
    {
        auto gate = std::make_shared<corvane::test::TestGate>();
        replies.push_back({ text, gate });
        return gate;
    }
    static void open(const std::shared_ptr<corvane::test::TestGate>& gate) { gate->open(); }

    QCoro::Task<Result<QString>> complete(TemplateRequest request) override
    {
        // Recorded as the model reads it: the marks of the program's words never leave.
        request.prompt = programText::unmarked(request.prompt);
        requests.push_back(request);
        if (replies.empty()) {
            co_return Result<QString>(Failure(QStringLiteral("test"), 2, QStringLiteral("no reply scripted")));
        }
        Reply next = replies.front();
        replies.pop_front();
        if (next.gate) {
            auto waiting = next.gate->wait();
            co_await std::move(waiting);
        }
        ++answered;
        co_return Result<QString>(next.result);
    }

    Result<QString> writeDeck(const QString& reply, const QString& title) override
    {
        decks.emplace_back(reply, title);
        if (!deckError.isEmpty()) {
            return Failure(QStringLiteral("test"), 3, deckError);
        }
        return QString(QStringLiteral("/exports/") + title + QStringLiteral(".pptx"));
    }
    void copyText(const QString& text) override { copied.append(text); }
    void insertIntoSource(const QString& text) override { inserted.append(text); }
    KeyValueStore& settings() override { return *defaults; }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::deque<Reply> replies;
    std::vector<TemplateRequest> requests;
    /// Replies handed back so far.
    int answered = 0;
    std::vector<std::pair<QString, QString>> decks;
    QString deckError;
    QStringList copied;
    QStringList inserted;
};

} // namespace corvane::templates::test
