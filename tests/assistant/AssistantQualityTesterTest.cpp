/*
 * Runs the tester's phrase corpus through a router on the fully scripted registry, once per set of
 * brain names, then checks the report document.
 */
#include "assistant/AssistantQualityTester.h"

#include "AssistantTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {
namespace {

TEST(AssistantQualityTesterTest, EveryCorpusPhraseReachesItsAction)
{
    IntentRouter router(test::fullRegistry());
    // The third set has one name that begins with another, and the fourth has a name that is also
    // a theme word.
    for (const QStringList& brains : { QStringList {}, QStringList { u"C++ Notes"_s, u"Work"_s },
             QStringList { u"Work Now"_s, u"Work"_s }, QStringList { u"Dark"_s } }) {
        RouterContext context;
        context.brainNames = brains;
        context.modelCatalog = { { u"Groq"_s, { u"llama-3"_s } }, { u"Anthropic"_s, { u"claude"_s } } };
        const auto results = AssistantQualityTester::runStageA(router, context);
        EXPECT_EQ(results.size(), brains.isEmpty() ? 12 : 20);
        for (const auto& result : results) {
            EXPECT_TRUE(result.passed) << result.phrase.toStdString() << " got " << result.got.toStdString();
        }
    }
    const QByteArray doc = AssistantQualityTester::report(AssistantQualityTester::runStageA(router, RouterContext {}),
        QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()));
    // This context has no model catalog, so 11 phrases pass, against 12 in the brainless round
    // above.
    EXPECT_TRUE(doc.contains("\"stageAPassed\": 11"));
    EXPECT_LT(doc.indexOf("\"date\""), doc.indexOf("\"results\""));
}

} // namespace
} // namespace corvane::assistant
