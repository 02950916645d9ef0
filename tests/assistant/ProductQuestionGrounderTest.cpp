/*
 * Checks which questions are taken to be about the app and how such a question is wrapped, and
 * separately that a callback turned into an awaitable resumes with its first value.
 */
#include "assistant/routing/ProductQuestionGrounder.h"

#include "redaction/ProgramText.h"

#include "foundation/CallbackAwaitable.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace corvane::assistant {
namespace {

TEST(ProductQuestionGrounderTest, QuestionsAboutTheAppOnly)
{
    // A topic word isn't enough. "index my brain please" fails and the same words with a question
    // mark pass, while "brainstorm ideas?" fails because "brain" is only part of a word there.
    const std::pair<const char*, bool> cases[] = {
        { "what is a duzev arizi", true },
        { "what is a black hole?", false },
        { "Hey Corvane, how do I reindex my notes", true },
        { "index my brain please", false },
        { "index my brain?", true },
        { "is my brain synced?", true },
        { "tell me about snippets", false },
        { "brainstorm ideas?", false },
    };
    for (const auto& [message, expected] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(ProductQuestionGrounder::isProductQuestion(QString::fromUtf8(message)), expected);
    }
    const QString text = programText::unmarked(ProductQuestionGrounder::grounded(u"x"_s));
    EXPECT_TRUE(text.endsWith(u"\n\nUser question: x"_s));
    EXPECT_FALSE(text.contains(u"macOS"_s));
}

TEST(OneShotResumeTest, RacingCompletionsResumeOnceWithTheFirstValue)
{
    std::function<void(int)> keep;
    auto waiting = awaitCallback<int>([&](Completion<int> done) { keep = done; });
    std::thread first([&] { keep(1); });
    // Joining before the second thread starts fixes the order: 1 is delivered before 2, and both
    // before anyone awaits. The later value must be dropped, not replace the first or resume
    // twice.
    first.join();
    std::thread second([&] { keep(2); });
    second.join();
    EXPECT_EQ(async_test::awaitResult(std::move(waiting)), 1);
}

} // namespace
} // namespace corvane::assistant
