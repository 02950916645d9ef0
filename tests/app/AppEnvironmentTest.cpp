#include "app/AppEnvironment.h"
#include "platform/AlertService.h"
#include "platform/TextRecognition.h"
#include "support/AsyncTestSupport.h"

#include <gtest/gtest.h>

namespace corvane::app_environment_test {

using async_test::awaitResult;

TEST(AppEnvironmentTest, TheParsersUseThePlatformsRecognitionAndAlerts)
{
    const TestPlatformServices doubles = makeTestPlatformServices();
    const std::shared_ptr<ParserDispatch> parsers = AppEnvironment::makeParsers(doubles.services);
    const QString fixtures = QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures/");
    const QList<ParsedFile> parsed = awaitResult(parsers->parseFiles(
        { fixtures + QStringLiteral("locked.pdf"), fixtures + QStringLiteral("invoice.png") }, ParseMode::Background));
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(doubles.alerts->banners().size(), 1) << "the locked PDF is reported through the platform's alerts";
    EXPECT_EQ(doubles.textRecognizer->calls(), 1) << "images go to the platform's text recognition";
    EXPECT_EQ(parsed[1].outcome.kind, ParseOutcome::Kind::Failed) << "nothing recognised is no content";
}

} // namespace corvane::app_environment_test
