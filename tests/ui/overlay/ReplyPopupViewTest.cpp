/*
 * Checks the reply popup against a real view model whose services are scripted. The popup's
 * controls write to the model, and the model's changes come back to the controls, so the tests act
 * on either side and look at the other. A click on the main button starts a run that ends later in
 * a shown and copied reply or in an error text. The model is made before the popup and outlives it
 * in each test.
 */
#include "ui/overlay/ReplyPopupView.h"

#include "foundation/UserDefaults.h"
#include "platform/Automation.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "testing/AsyncTestSupport.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/Pickers.h"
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
    // The model works on the fixture's own clipboard and services, so a test can script an answer
    // after this call and read the clipboard once the run is over. The choice of brains is set
    // here because the popup is built from the finished model.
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
    // Switching the insertion off by hand renames the button at once, with no run in between.
    onMail.insertSwitch()->click();
    EXPECT_EQ(onMail.mainButton()->text(), QStringLiteral("Generate"));

    const auto email = make(QStringLiteral("Email"));
    ReplyPopupView plain(*email);
    EXPECT_FALSE(plain.insertSwitch()->isChecked());
    // For this application type the switch is not just off but disabled, so the user cannot turn
    // insertion on.
    EXPECT_FALSE(plain.insertSwitch()->isEnabled());
    EXPECT_EQ(plain.mainButton()->text(), QStringLiteral("Generate"));
}

// Each picker shows the model's choice, and no item at all while the model has none: its first
// item is never shown as chosen before the user chose it.
TEST_F(ReplyPopupTest, ThePickersShowTheModelsChoiceAndNothingBeforeIt)
{
    const auto model = make(QStringLiteral("Email"));
    ReplyPopupView popup(*model);
    popup.show();
    EXPECT_EQ(popup.brains()->currentIndex(), -1) << popup.brains()->currentText().toStdString();
    // The model's one brain and the "-None-" entry make two.
    EXPECT_EQ(popup.brains()->count(), 2);
    EXPECT_EQ(popup.tones()->currentText(), model->modeSelected.get());

    model->brainSelected.set(QStringLiteral("Work"));
    EXPECT_EQ(popup.brains()->currentText(), QStringLiteral("Work"));
    // A value that no item matches. A picker that fell back to its first item and reported it
    // would overwrite the model's tone.
    model->modeSelected.set(QStringLiteral("No such tone"));
    EXPECT_EQ(popup.tones()->currentIndex(), -1) << "a tone the list has not shows no item";
    EXPECT_EQ(model->modeSelected.get(), QStringLiteral("No such tone")) << "nor is it written over";

    // Qt emits activated when the user picks an item and not when code sets the index, so the
    // signal is sent by hand. It does not move the picker itself: the new text below shows that
    // the model's change has come back to it.
    Q_EMIT popup.tones()->activated(popup.tones()->findText(QStringLiteral("Casual")));
    EXPECT_EQ(model->modeSelected.get(), QStringLiteral("Casual"));
    EXPECT_EQ(popup.tones()->currentText(), QStringLiteral("Casual"));
}

TEST_F(ReplyPopupTest, GenerateShowsAndCopiesTheReplyWithoutRetrievalForNoBrain)
{
    const auto model = make(QStringLiteral("Email"));
    ReplyPopupView popup(*model);
    popup.show();
    // This choice travels into the prompt, where the last check finds it as "Negatively."
    popup.negative()->click();
    Q_EMIT popup.brains()->activated(popup.brains()->findText(QStringLiteral("-None-")));
    EXPECT_EQ(model->brainSelected.get(), QStringLiteral("-None-"));
    QTest::mouseClick(popup.mainButton(), Qt::LeftButton);
    // The run finishes through the event loop, so the reply's block is waited for before the text
    // and the clipboard are compared.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return popup.outputBlock()->isVisible(); }));
    EXPECT_EQ(popup.outputEditor()->toPlainText(), QStringLiteral("Count me in."));
    EXPECT_EQ(clipboard.text(), QStringLiteral("Count me in."));
    EXPECT_FALSE(popup.spinner()->isVisible());
    // "-None-" is stored in the model like any other choice, so it has to be recognised by its
    // text when the run starts.
    EXPECT_TRUE(services.asked.isEmpty()) << "\"-None-\" starts no retrieval";
    EXPECT_TRUE(services.prompts.first().contains(u"Negatively."));
}

TEST_F(ReplyPopupTest, AFailedRunEndsTheBusyStateAndSaysWhy)
{
    const auto model = make(QStringLiteral("Email"));
    ReplyPopupView popup(*model);
    popup.show();
    // Set before the click, so that the run meets the failure. Its message has to reach the label
    // word for word.
    services.answer = Failure(QStringLiteral("AI"), 401, QStringLiteral("The key was refused"));
    QTest::mouseClick(popup.mainButton(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return popup.errorLabel()->isVisible(); }));
    EXPECT_EQ(popup.errorLabel()->text(), QStringLiteral("The key was refused"));
    EXPECT_FALSE(popup.spinner()->isVisible());
    EXPECT_FALSE(popup.outputBlock()->isVisible());
    // A failed run must leave the clipboard as it was, which here means empty.
    EXPECT_TRUE(clipboard.text().isEmpty());
}

} // namespace
} // namespace corvane::ui
