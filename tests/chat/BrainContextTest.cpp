#include "ChatTestSupport.h"

#include "chat/BrainContext.h"
#include "store/StoreSchemas.h"

#include <QCoro/QCoroTask>

using namespace corvane;
using namespace corvane::chat;
using namespace corvane::chat::test;

namespace {
MessageRow asked(const QString& text)
{
    MessageRow row;
    row.sendText = text;
    return row;
}

template<typename T> T wait(QCoro::Task<T> task)
{
    std::optional<T> out;
    QCoro::waitFor([](QCoro::Task<T> pending, std::optional<T>* into) -> QCoro::Task<> {
        into->emplace(co_await std::move(pending));
    }(std::move(task), &out));
    return std::move(*out);
}

BrainContextFetcher::Entry answering(QString text, bool synthesis, BrainContextRequest* seen)
{
    return [text, synthesis, seen](BrainContextRequest request) -> QCoro::Task<ContextFetchResult> {
        *seen = request;
        co_return ContextFetchResult { text, synthesis };
    };
}
} // namespace

TEST(BrainContextTest, RecentQuestionsAreTheLastEightCleanedOnesOtherThanTheQuestion)
{
    QList<MessageRow> messages;
    for (int i = 0; i < 10; ++i) {
        messages.append(asked(QStringLiteral("question %1").arg(i)));
    }
    messages.append(asked(QStringLiteral("<Context>notes about q</Context>  what changed?")));
    messages.append(asked(QStringLiteral("USE THE FOLLOWING CONTEXT to answer, which is due?")));
    messages.append(asked(QStringLiteral("same again")));
    messages.append(asked(QString()));
    messages.append(asked(QStringLiteral("</Context> stray <Context>kept</Context>")));
    const QStringList recent = recentUserQuestions(messages, QStringLiteral("same again"));
    EXPECT_EQ(recent,
        (QStringList { QStringLiteral("question 5"), QStringLiteral("question 6"), QStringLiteral("question 7"),
            QStringLiteral("question 8"), QStringLiteral("question 9"), QStringLiteral("what changed?"),
            QStringLiteral("which is due?"), QStringLiteral("</Context> stray <Context>kept</Context>") }));
}

// Only the exact text "Error" is a failure; anything else, also empty text, is context.
TEST(BrainContextTest, OnlyTheErrorTextFailsTheRequest)
{
    struct Case
    {
        const char* name;
        bool enhanced;
        QString answer;
        std::optional<QString> errorDomain;
    };
    const QList<Case> cases {
        { "enhanced error", true, QStringLiteral("Error"), QStringLiteral("EnhancedRAG") },
        { "older error", false, QStringLiteral("Error"), QStringLiteral("AdaptiveRAG") },
        { "empty context", true, QString(), std::nullopt },
        { "text beginning with Error", false, QStringLiteral("Error: not really"), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrainContextRequest seen;
        BrainContextFetcher fetcher;
        fetcher.useEnhancedRAG = [&] {
            return c.enhanced;
        };
        fetcher.enhanced = answering(c.answer, true, &seen);
        fetcher.older = answering(c.answer, true, &seen);
        BrainContextRequest request = BrainContextFetcher::requestFor(
            QStringLiteral("Work"), { asked(QStringLiteral("earlier")) }, QStringLiteral("now?"), {}, {}, 1000);
        Result<ContextFetchResult> result = wait(fetcher.fetchSingleContext(request));
        if (c.errorDomain) {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().domain(), *c.errorDomain);
            EXPECT_EQ(result.error().code(), -1);
        } else {
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(result->context, c.answer);
            // The older entry knows nothing of synthesis questions nor of earlier questions.
            EXPECT_EQ(result->isSynthesisQuery, c.enhanced);
            EXPECT_EQ(seen.recentUserQuestions.isEmpty(), !c.enhanced);
        }
        EXPECT_EQ(seen.question, QStringLiteral("now?"));
        EXPECT_EQ(seen.contextTokenSize, 1000);
    }
}

TEST(BrainContextTest, SharedBrainHasFilesWhateverItsRowsAndAnUnknownBrainHasNone)
{
    QTemporaryDir dir;
    ObjectStore main(mainStoreDefinition(), mainStoreProfile(), dir.path());
    ASSERT_TRUE(main.isLoaded());
    BrainItemNew shared;
    shared.name = QStringLiteral("Team Notes");
    shared.safeName = QStringLiteral("teamnotes");
    shared.sharedByOther = true;
    BrainItemNew empty;
    empty.name = QStringLiteral("Empty");
    empty.safeName = QStringLiteral("empty");
    main.viewContext().insert(shared);
    main.viewContext().insert(empty);
    ASSERT_TRUE(main.viewContext().save().ok());
    EXPECT_TRUE(checkBrainHasFiles(QStringLiteral("Team Notes"), main.viewContext()));
    EXPECT_FALSE(checkBrainHasFiles(QStringLiteral("Empty"), main.viewContext()));
    EXPECT_FALSE(checkBrainHasFiles(QStringLiteral("Nobody"), main.viewContext()));
}
