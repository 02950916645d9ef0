#pragma once

#include "ai/engine/BrainContext.h"
#include "chat/ChatThreadOps.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ThreadsHostDouble.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <memory>

namespace corvane::chat::test {

using async_test::processEventsUntil;

/// Lets every queued call run.
inline void drainEvents()
{
    // Several rounds, because a call that runs may queue another. It does not wait for timers that
    // are not due yet; use processEventsUntil for those.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

/// Records what the thread operations tell the provider.
class FakeProvider : public ConversationProvider
{
public:
    QString tone() const override { return m_tone; }
    QString systemMessage() const override { return m_system; }
    // Clears the turns alone; tone, system message and summary keep their values.
    void deleteHistoryList() override { history.clear(); }
    void updateSystemMsg(const QString& message) override { m_system = message; }
    void updateTone(const QString& tone) override { m_tone = tone; }
    // The summary is kept apart from history, and a later one replaces it, so tests look for it in
    // its own field.
    void prependSummaryToHistory(const QString& summary) override { this->summary = summary; }
    void appendToHistoryList(const QString& userText, const QString& responseText) override
    {
        history.append({ userText, responseText });
    }

    QString m_tone = QStringLiteral("Friendly");
    QString m_system = QStringLiteral("You are helpful.");
    QString summary;
    QList<std::pair<QString, QString>> history;
};

/// Answers every title request with `title` after `delay`, counting the requests.
class FakeTitles : public ThreadTitleGenerator
{
public:
    QCoro::Task<Result<QString>> generateThreadTitle(QString text, ModelPreference, int maxLength) override
    {
        // Counted before the wait, so requests shows how many were begun, not how many were
        // answered. The title is read after the wait, and maxLength is noted but not applied to
        // it.
        ++requests;
        lastText = text;
        lastMaxLength = maxLength;
        auto waiting = QCoro::sleepFor(delay);
        co_await std::move(waiting);
        co_return title;
    }

    QString title = QStringLiteral("Generated title");
    std::chrono::milliseconds delay { 0 };
    int requests = 0;
    QString lastText;
    int lastMaxLength = 0;
};

/// A chat store in a temporary folder, with a session over it.
class ChatFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        open();
    }

    void open()
    {
        // Taken down from the top: ops uses threads and list, list uses threads, and threads uses
        // store.
        ops.reset();
        list.reset();
        threads.reset();
        // Without this reset the new store would be constructed while the old one still had the
        // folder open, as the assignment below destroys the old one last.
        store.reset();
        store = std::make_unique<ObjectStore>(chatStoreDefinition(), chatStoreProfile(), dir.path());
        ASSERT_TRUE(store->isLoaded());
        threads = std::make_unique<ChatThreadStore>(*store);
        list = std::make_unique<ChatListModel>(*threads);
        ChatThreadServices services;
        // The provider, the session and the clock belong to the fixture and are not renewed here,
        // so their contents carry over a reopening.
        threadsHost.current = [this]() -> chat::ConversationProvider* {
            return &provider;
        };
        services.host = &threadsHost;
        services.titles = titles;
        services.titleDelay = std::chrono::milliseconds(0);
        services.defaultSystemMessage = QStringLiteral("default system");
        services.genericSystemMessage = QStringLiteral("generic system");
        // Tells an unknown brain, which gives no value, from one whose headline is empty.
        services.brainHeadline = [this](const QString& name) -> std::optional<QString> {
            return headlines.contains(name) ? std::optional<QString>(headlines.value(name)) : std::nullopt;
        };
        services.now = [this] {
            // Moves on by a second per call, the first giving 12:00:01, so no two calls get the
            // same time and sorting by date is unambiguous.
            return clock = clock.addSecs(1);
        };
        services.defaultChatSystemMessage = [this] {
            return userDefaultSystemMessage;
        };
        ops = std::make_unique<ChatThreadOps>(*threads, *list, session, services);
    }

    /// A stored thread of `brain` (written under `brainId` when given), updated at `minutesAgo`
    /// before the fixture's clock start.
    BrainMessages addThread(
        const QString& brain, const QString& title, int minutesAgo = 0, std::optional<QUuid> brainId = std::nullopt)
    {
        BrainMessages thread;
        thread.id = QUuid::createUuid();
        thread.title = title;
        thread.selectedBrain = brain;
        thread.brainId = brainId;
        // With minutesAgo at 5 the thread is dated 11:55, so a larger number means an older
        // thread.
        thread.dateUpdated = start.addSecs(-60 * minutesAgo);
        threads->insertThread(thread);
        // An expectation, since the asserting macros need a function that returns void.
        EXPECT_TRUE(store->viewContext().save().ok());
        return thread;
    }

    MessageRow turn(const QString& question, const QString& answer = {})
    {
        MessageRow row;
        row.sendText = question;
        row.responseText = answer;
        return row;
    }

    /// Stores turns straight into a thread, dated in order.
    void addTurns(const BrainMessages& thread, const QList<MessageRow>& rows)
    {
        // Begins an hour before start, so the first turn is dated 11:00:01. A second call begins
        // there again; pass all turns of a thread in one call to keep their order.
        QDateTime at = start.addSecs(-3600);
        for (const MessageRow& row : rows) {
            at = at.addSecs(1);
            threads->insertTurn(thread, row, at);
        }
        EXPECT_TRUE(store->viewContext().save().ok());
    }

    /// The stored thread with this id, if any.
    std::optional<BrainMessages> stored(const std::optional<QUuid>& id)
    {
        if (!id) {
            return std::nullopt;
        }
        auto thread = threads->threadById(*id);
        EXPECT_TRUE(thread.ok());
        // A failed read also returns no value, but the expectation above has then already failed
        // the test.
        return thread.ok() ? *thread : std::nullopt;
    }

    int count(const char* table)
    {
        auto db = store->openConnection();
        EXPECT_TRUE(db.ok());
        // A table name cannot be bound as a parameter, so it is put into the text. The count
        // covers saved rows, since the connection is a new one.
        auto st = db->prepare(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(table)));
        EXPECT_TRUE(st.ok());
        EXPECT_TRUE(st->step().ok());
        return int(st->int64(0));
    }

    // Declared before the store so that it is destroyed after it: the folder is removed once
    // nothing uses its files.
    QTemporaryDir dir;
    const QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    QDateTime clock = start;
    FakeProvider provider;
    std::shared_ptr<FakeTitles> titles = std::make_shared<FakeTitles>();
    QHash<QString, QString> headlines;
    /// The user's own system message for the default chat; none while unset.
    std::optional<QString> userDefaultSystemMessage;
    ChatSessionState session;
    corvane::test::ThreadsHostDouble threadsHost;
    std::unique_ptr<ObjectStore> store;
    std::unique_ptr<ChatThreadStore> threads;
    std::unique_ptr<ChatListModel> list;
    std::unique_ptr<ChatThreadOps> ops;
};

/// The brains' context service as a script: each request is recorded and answered by `answer`.
class ScriptedBrainContext : public BrainContextSource
{
public:
    explicit ScriptedBrainContext(std::function<BrainContextResult(const BrainContextRequest&)> answer)
        : m_answer(std::move(answer))
    { }

    QCoro::Task<BrainContextResult> getBrainContextEnhancedWithMetadata(
        BrainContextRequest request, CancelToken) override
    {
        // Noted before the answer is computed, so the answering function can already count on its
        // own request being in asked. The cancel token is ignored.
        asked.append(request);
        co_return m_answer(request);
    }

    QList<BrainContextRequest> asked;

private:
    std::function<BrainContextResult(const BrainContextRequest&)> m_answer;
};

/// A service that answers every question with `context`.
inline std::shared_ptr<ScriptedBrainContext> brainContextAnswering(QString context)
{
    // The text is captured by value because the service lives on after this function returns.
    return std::make_shared<ScriptedBrainContext>([context](const BrainContextRequest&) {
        BrainContextResult result;
        result.context = context;
        return result;
    });
}

} // namespace corvane::chat::test
