#include "app/ShellWritingHost.h"

#include "platform/AlertService.h"
#include "platform/InMemoryClipboard.h"
#include "support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(ShellWritingHostTest, TheSelectionIsReadAndAnswersWaitOnTheClipboard)
{
    TestPlatformServices platform = makeTestPlatformServices();
    ShellWritingHost host(platform.services);
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("selected words"), ClipboardMode::Selection));
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("copied earlier")));
    EXPECT_EQ(async_test::awaitResult(host.captureSelection()), u"selected words");

    host.pasteIntoSource(QStringLiteral("The answer"));
    EXPECT_EQ(platform.clipboard->text(), u"The answer");
    host.openErrorWindow(QStringLiteral("Backend Error"), QStringLiteral("down"), QStringLiteral("OpenAIPayment"));
    ASSERT_EQ(platform.alerts->banners().size(), 2);
    EXPECT_EQ(platform.alerts->banners()[1].kind, BannerKind::Error);
    EXPECT_EQ(platform.alerts->banners()[1].title, u"Backend Error");
}

TEST(ShellWritingHostTest, WithoutASelectionTheClipboardIsRead)
{
    TestPlatformServices platform = makeTestPlatformServices();
    auto clipboard = std::make_shared<InMemoryClipboard>(false);
    platform.services.clipboard = clipboard;
    ShellWritingHost host(platform.services);
    ASSERT_TRUE(clipboard->setText(QStringLiteral("copied")));
    EXPECT_EQ(async_test::awaitResult(host.captureSelection()), u"copied");
}
