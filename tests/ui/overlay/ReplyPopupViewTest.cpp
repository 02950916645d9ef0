#include "ui/overlay/ReplyPopupView.h"

#include "foundation/UserDefaults.h"
#include "platform/Automation.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "testing/AsyncTestSupport.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/overlay/SmartReplyWindow.h"

#include "ScriptedSmartReplies.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace corvane::ui {
namespace {

class ReplyPopupTest : public ::testing::Test
{
protected:
    std::unique_ptr<overlay::SmartReplyViewModel> make(const QString& appType)
    {
        auto model = std::make_unique<overlay::SmartReplyViewModel>(
            overlay::SmartReplyEnvironment { *settings, clipboard, windows, keys, services }, appType);
        model->brainChoices = { { QUuid::createUuid(), QStringLiteral("Work") } };
        model->inputText = QStringLiteral("Are you coming?");
        return model;
    }

    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    InMemoryClipboard clipboard;
    ScriptedWindowSystem windows;
    RecordingSyntheticKeys keys;
    ScriptedSmartReplies services;
};

TEST_F(ReplyPopupTest, TheInsertSwitchFollowsTheApplicationAndNamesTheMainButton)
{
    const auto gmail = make(QStringLiteral("Gmail"));
    ReplyPopupView onMail(*gmail);
    EXPECT_TRUE(onMail.insertSwitch()->isChecked());
    EXPECT_TRUE(onMail.insertSwitch()->isEnabled());
    EXPECT_EQ(onMail.mainButton()->text(), QStringLiteral("Smart Fill"));
    onMail.insertSwitch()->click();
    EXPECT_EQ(onMail.mainButton()->text(), QStringLiteral("Generate"));

    const auto email = make(QStringLiteral("Email"));
    ReplyPopupView plain(*email);
    EXPECT_FALSE(plain.insertSwitch()->isChecked());
    EXPECT_FALSE(plain.insertSwitch()->isEnabled());
    EXPECT_EQ(plain.mainButton()->text(), QStringLiteral("Generate"));
}

TEST_F(ReplyPopupTest, GenerateShowsAndCopiesTheReplyWithoutRetrievalForNoBrain)
{
    const auto model = make(QStringLiteral("Email"));
    ReplyPopupView popup(*model);
    popup.show();
    popup.negative()->click();
    popup.brains()->setCurrentText(QStringLiteral("-None-"));
    QTest::mouseClick(popup.mainButton(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return popup.outputBlock()->isVisible(); }));
    EXPECT_EQ(popup.outputEditor()->toPlainText(), QStringLiteral("Count me in."));
    EXPECT_EQ(clipboard.text(), QStringLiteral("Count me in."));
    EXPECT_FALSE(popup.spinner()->isVisible());
    EXPECT_TRUE(services.asked.isEmpty()) << "\"-None-\" starts no retrieval";
    EXPECT_TRUE(services.prompts.first().contains(u"Negatively."));
}

TEST_F(ReplyPopupTest, AFailedRunEndsTheBusyStateAndSaysWhy)
{
    const auto model = make(QStringLiteral("Email"));
    ReplyPopupView popup(*model);
    popup.show();
    services.answer = Failure(QStringLiteral("AI"), 401, QStringLiteral("The key was refused"));
    QTest::mouseClick(popup.mainButton(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return popup.errorLabel()->isVisible(); }));
    EXPECT_EQ(popup.errorLabel()->text(), QStringLiteral("The key was refused"));
    EXPECT_FALSE(popup.spinner()->isVisible());
    EXPECT_FALSE(popup.outputBlock()->isVisible());
    EXPECT_TRUE(clipboard.text().isEmpty());
}

} // namespace
} // namespace corvane::ui
