/*
 * Drives a real SmartReplyWindow over a real view model whose surroundings are doubles, so clicks
 * and typing travel from widget to model to scripted answer and back into what the window shows.
 * The fixture owns the doubles and make() hands them to each model; a test can therefore change
 * the scripted answer after the model exists. Replies finish through the event loop, so the tests
 * wait on a model value before they look at the widgets. The last test changes the
 * application-wide theme and has to put it back.
 */
#include "ui/overlay/SmartReplyWindow.h"

#include "foundation/UserDefaults.h"
#include "platform/Automation.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "testing/AsyncTestSupport.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/theme/ThemeStyle.h"

#include "ScriptedSmartReplies.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace corvane::ui {
namespace {

using overlay::SmartReplyOptions;

class SmartReplyWindowTest : public ::testing::Test
{
protected:
    std::unique_ptr<overlay::SmartReplyViewModel> make(const QString& appType)
    {
        // The doubles belong to the fixture, so the model must be gone before the fixture is; each
        // test keeps it in a local.
        auto model = std::make_unique<overlay::SmartReplyViewModel>(
            overlay::SmartReplyEnvironment { *settings, clipboard, windows, keys, services }, appType);
        // One brain gives two pills, since the window puts "-None-" in front of the choices.
        model->brainChoices = { { QUuid::createUuid(), QStringLiteral("Work") } };
        model->inputText = QStringLiteral("Can you come on Friday?");
        return model;
    }

    static QStringList texts(const QList<QAbstractButton*>& buttons)
    {
        QStringList out;
        for (QAbstractButton* button : buttons) {
            out.append(button->text());
        }
        return out;
    }

    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    InMemoryClipboard clipboard;
    ScriptedWindowSystem windows;
    RecordingSyntheticKeys keys;
    ScriptedSmartReplies services;
};

TEST_F(SmartReplyWindowTest, ShowsTheChoicesThenTheReplyAndFollowsTheModel)
{
    const auto model = make(QStringLiteral("Email"));
    SmartReplyWindow window(*model);
    window.show();
    // Children of a window that is not shown report isVisible() as false, so these checks mean
    // something only after show().
    EXPECT_EQ(texts(window.pills(SmartReplyOptions::response)),
        QStringList({ QStringLiteral("Positive"), QStringLiteral("Negative") }));
    EXPECT_EQ(texts(window.pills(SmartReplyOptions::brain)),
        QStringList({ QStringLiteral("-None-"), QStringLiteral("Work") }));
    EXPECT_FALSE(window.generatedSection()->isVisible());
    EXPECT_TRUE(window.generateButton()->isVisible());
    EXPECT_FALSE(window.smartFillButton()->isVisible()) << "no smart fill for a plain e-mail";
    EXPECT_FALSE(window.spinner()->isVisible());

    // Index 1 is "Negative", in the order checked above.
    QAbstractButton* negative = window.pills(SmartReplyOptions::response).at(1);
    QTest::mouseClick(negative, Qt::LeftButton);
    EXPECT_EQ(model->replyTone.get(), QStringLiteral("Negative"));
    EXPECT_TRUE(negative->isChecked());
    EXPECT_FALSE(window.pills(SmartReplyOptions::response).at(0)->isChecked());

    // The loading flag is set by hand to see spinner and button swap without a request running.
    model->templateLoading.set(true);
    EXPECT_TRUE(window.spinner()->isVisible());
    EXPECT_TRUE(window.spinner()->isTurning());
    EXPECT_FALSE(window.generateButton()->isVisible());
    model->templateLoading.set(false);
    EXPECT_FALSE(window.spinner()->isTurning());

    QTest::keyClicks(window.hintEditor(), QStringLiteral("say yes"));
    EXPECT_EQ(model->inputHint.get(), QStringLiteral("say yes"));
    QTest::mouseClick(window.generateButton(), Qt::LeftButton);
    // The wait is an ASSERT because first() below needs at least one recorded prompt.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !model->outputText.get().isEmpty(); }));
    // The prompt carries the tone clicked earlier, which shows that the click reached the request
    // and not just the pill.
    EXPECT_TRUE(services.prompts.first().contains(u"Negatively."));
    EXPECT_TRUE(window.generatedSection()->isVisible());
    EXPECT_EQ(window.replyEditor()->toPlainText(), QStringLiteral("Count me in."));
    EXPECT_FALSE(window.generateButton()->isVisible());
}

TEST_F(SmartReplyWindowTest, ARemovedBrainFallsBackAndAFailureIsShown)
{
    // "Gone" matches neither "-None-" nor "Work", so the stored preference has no pill to check.
    settings->setValue(QStringLiteral("myBrainPref"), QStringLiteral("Gone"));
    const auto model = make(QStringLiteral("Gmail"));
    SmartReplyWindow window(*model);
    window.show();
    EXPECT_EQ(model->brainSelected.get(), QStringLiteral("-None-"));
    EXPECT_TRUE(window.pills(SmartReplyOptions::brain).at(0)->isChecked());
    EXPECT_TRUE(window.smartFillButton()->isVisible());

    // Set after make(), yet still used: the model asks the fixture's services when the click
    // comes.
    services.answer = Failure(QStringLiteral("AI"), 1, QStringLiteral("No model answered"));
    QTest::mouseClick(window.smartFillButton(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !model->errorText.get().isEmpty(); }));
    EXPECT_TRUE(window.errorLabel()->isVisible());
    EXPECT_EQ(window.errorLabel()->text(), QStringLiteral("No model answered"));
    EXPECT_FALSE(window.generatedSection()->isVisible());
    EXPECT_TRUE(window.generateButton()->isVisible()) << "the buttons come back";
    // A failed smart fill must not type anything.
    EXPECT_TRUE(keys.sent.isEmpty());
}

TEST_F(SmartReplyWindowTest, TheLightAndTheDarkLook)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    QImage shots[2];
    for (bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        const auto model = make(QStringLiteral("LinkedInFeed"));
        // Setting the output directly gives the picture a reply without going through the
        // services.
        model->outputText.set(QStringLiteral("Thank you for thinking of me; Friday works well."));
        SmartReplyWindow window(*model);
        window.resize(500, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The bool serves as the index: false puts the light picture in 0, true the dark one in 1.
        shots[dark] = corvane::test::view_checks::checkedShot(&window,
            folder + (dark ? QStringLiteral("/smart-reply-dark.png") : QStringLiteral("/smart-reply-light.png")));
    }
    EXPECT_NE(shots[0], shots[1]);
    // The margin rules out a slight difference: with a light mean of 230, the dark one must be
    // below 170.
    EXPECT_LT(
        corvane::test::view_checks::meanLightness(shots[1]) + 60, corvane::test::view_checks::meanLightness(shots[0]))
        << "the dark look reads plainly darker";
    // The theme belongs to the application, so later tests in this process would otherwise run
    // dark.
    applyCorvaneTheme(*application, false);
}

} // namespace
} // namespace corvane::ui
