/*
 * Questions go in through `SignalAlertService::ask`, `AlertPresenter` turns each into a dialog,
 * and the choice comes back through the pending result that `ask` returned. The tests look for the
 * dialog right after `ask` without running the event loop, so it has to exist by the time that
 * call returns. They then click, reject, answer through the service or delete the dialog, and only
 * afterwards wait for the result, which would otherwise have nothing to complete it. Widgets are
 * found by object name (`alertTitle`, `alertMessage`, `alertSecret`, `alertButton0` and so on), so
 * renaming one in the presenter breaks these tests.
 */
#include "ui/shell/AlertPresenter.h"

#include "ui/shell/WindowSlots.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace corvane::ui {
namespace ui_shell_alert_presenter_test {

using async_test::awaitResult;
using async_test::processEventsUntil;

class AlertPresenterTest : public ::testing::Test
{
protected:
    // Declared before the presenter, which is built on it: members are destroyed in reverse order,
    // so the presenter goes while its service still lives.
    SignalAlertService service;
    AlertPresenter presenter { service };

    // Null for no dialog and also for two or more, so a non-null result proves that exactly one
    // question is open.
    QDialog* onlyDialog()
    {
        const QList<QDialog*> dialogs = presenter.openDialogs();
        return dialogs.size() == 1 ? dialogs.front() : nullptr;
    }
};

TEST_F(AlertPresenterTest, APasswordQuestionIsShownAndTheTypedSecretComesBackWithTheChoice)
{
    // The closing `true` asks for the secret field. A button's place in the list gives both its
    // object name and the answer's index: "Unlock" is `alertButton0` and answers 0, "Skip" is
    // `alertButton1`.
    AlertQuestion question { QStringLiteral("“budget.pdf” is locked"),
        QStringLiteral("Enter the document's password to add it to the brain."),
        { QStringLiteral("Unlock"), QStringLiteral("Skip") }, AlertStyle::Warning, true };
    auto asking = service.ask(question);
    QDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(), question.title);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("alertMessage"))->text(), question.message);
    auto* secret = dialog->findChild<QLineEdit*>(QStringLiteral("alertSecret"));
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    auto* unlock = dialog->findChild<QPushButton*>(QStringLiteral("alertButton0"));
    auto* skip = dialog->findChild<QPushButton*>(QStringLiteral("alertButton1"));
    ASSERT_TRUE(unlock && skip);
    EXPECT_TRUE(unlock->isDefault());
    // Positions mean something only once the layout has run, hence the wait for exposure above.
    // The order on screen is the reverse of the list: button 0 stands to the right of button 1.
    EXPECT_GT(unlock->geometry().x(), skip->geometry().x()) << "the default button sits at the right end";
    QTest::keyClicks(secret, QStringLiteral("s3cret"));

    corvane::test::view_checks::checkedShot(
        dialog, corvane::test::view_checks::artifactPath(QStringLiteral("alert-password.png")));
    EXPECT_TRUE(corvane::test::view_checks::staysOnScreen(dialog));

    ASSERT_TRUE(corvane::test::view_checks::click(unlock));
    const AlertAnswer answer = awaitResult(std::move(asking));
    EXPECT_EQ(answer.index, 0);
    EXPECT_EQ(answer.input, QStringLiteral("s3cret"));
    EXPECT_TRUE(presenter.openDialogs().isEmpty());
}

// The password question is drawn in the look of the program's cards, light or dark, and follows a
// switch of appearance while it waits: its ground, words, field and default button take the
// theme's colours, not the toolkit's grey.
TEST_F(AlertPresenterTest, ThePasswordAlertTakesTheThemesColoursInBothLooks)
{
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that run later in the same process.
    const QPalette before = QApplication::palette();
    applyCorvaneTheme(application, false);
    auto asking = service.ask(
        { QStringLiteral("Password Protected PDF"), QStringLiteral("Enter password for /home/user/budget.pdf"),
            { QStringLiteral("OK"), QStringLiteral("Cancel") }, AlertStyle::Informational, true });
    QDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto* secret = dialog->findChild<QLineEdit*>(QStringLiteral("alertSecret"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("alertButton0"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("alertButton1"));
    auto* title = dialog->findChild<QLabel*>(QStringLiteral("alertTitle"));
    ASSERT_TRUE(secret && ok && cancel && title);
    // Widget coordinates are logical and the picture's are device pixels. At a pixel ratio of 2,
    // the dialog's point (3, 3) is read at pixel (6, 6). The picture has to show the whole of
    // `inside`, as the point is mapped into that widget.
    const auto pixelOf = [](const QImage& picture, QWidget* inside, QWidget* of, QPoint at) {
        return picture.pixelColor(of->mapTo(inside, at) * picture.devicePixelRatio());
    };
    // The same open dialog is pictured in both looks, so the dark picture proves that it follows a
    // switch. Pending events are run after the switch so that the dialog has taken the change
    // before it is drawn.
    const auto [light, dark]
        = corvane::test::view_checks::bothLooks(dialog, QStringLiteral("alert-password"), [&](bool isDark) {
              applyCorvaneTheme(application, isDark);
              QCoreApplication::processEvents();
          });
    for (const bool isDark : { false, true }) {
        SCOPED_TRACE(isDark ? "dark" : "light");
        const QImage& picture = isDark ? dark : light;
        EXPECT_EQ(pixelOf(picture, dialog, dialog, QPoint(3, 3)), AssetColor::contentCardLumeno().resolve(isDark));
        // A quarter of the height below the centre keeps clear of the label's letters: in a button
        // 32 high the centre is at y 15 and the sample at y 23.
        EXPECT_EQ(pixelOf(picture, dialog, ok, ok->rect().center() + QPoint(0, ok->height() / 4)),
            AssetColor::activeTextLumeno().resolve(isDark))
            << "the default button is filled like the program's main buttons";
        // Nothing is typed in this test, so the middle of the field shows its ground and no
        // password dot.
        EXPECT_EQ(pixelOf(picture, dialog, secret, QPoint(secret->width() / 2, secret->height() / 2)),
            AssetColor::LumenoBgColor().resolve(isDark))
            << "the field is filled like the program's fields";
    }
    applyCorvaneTheme(application, false);
    QApplication::setPalette(before);
    dialog->reject();
    EXPECT_TRUE(awaitResult(std::move(asking)).isDismissed());
}

TEST_F(AlertPresenterTest, ClosingWithoutAChoiceDismissesAndAnAnswerFromElsewhereClosesTheDialog)
{
    auto closed = service.ask(
        { QStringLiteral("Store unavailable"), {}, { QStringLiteral("OK") }, AlertStyle::Critical, false });
    QDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("alertSecret")), nullptr);
    // `isVisibleTo` tells whether the label itself was hidden for the empty message. `isVisible`
    // would also be false merely because the dialog is not on screen yet, and this test does not
    // wait for that.
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("alertMessage"))->isVisibleTo(dialog));
    dialog->reject();
    EXPECT_TRUE(awaitResult(std::move(closed)).isDismissed());
    EXPECT_TRUE(presenter.openDialogs().isEmpty());

    // The id is known only from the signal, so a second receiver notes it. It is connected after
    // the first question and thus hears only the second, and it must be called during `ask`, since
    // `asked` is used below without running events.
    quint64 asked = 0;
    QObject::connect(&service, &SignalAlertService::questionRequested, &service,
        [&asked](quint64 id, const AlertQuestion&) { asked = id; });
    auto elsewhere = service.ask({ QStringLiteral("Quit Corvane?"), {},
        { QStringLiteral("Quit"), QStringLiteral("Cancel") }, AlertStyle::Warning, false });
    // The presenter destroys the dialog once the answer comes from elsewhere; the guarded pointer
    // turns null then, where a plain one would dangle.
    QPointer<QDialog> shown = onlyDialog();
    ASSERT_TRUE(shown);
    service.answer(asked, AlertAnswer { 1, {} });
    EXPECT_EQ(awaitResult(std::move(elsewhere)).index, 1);
    EXPECT_TRUE(processEventsUntil([&] { return shown.isNull(); }));
    EXPECT_TRUE(presenter.openDialogs().isEmpty());
}

// A label is drawn as written: the "&" of "Download & Start" is a word, not the marker of a
// shortcut letter, so neither the drawn text nor the keyboard takes it as one.
TEST_F(AlertPresenterTest, AnAmpersandInAButtonLabelIsDrawnAsWrittenAndMakesNoShortcut)
{
    auto asking = service.ask({ QStringLiteral("Download Required"), QStringLiteral("Download the model?"),
        { QStringLiteral("Download & Start"), QStringLiteral("Cancel") }, AlertStyle::Informational, false });
    QDialog* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto* start = dialog->findChild<QPushButton*>(QStringLiteral("alertButton0"));
    ASSERT_NE(start, nullptr);
    // Qt reads a single "&" in a button's text as a shortcut marker and "&&" as a literal one, so
    // `text()` may differ from what is drawn. The accessible name has the markers resolved and can
    // be compared with the words as asked.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(start);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Download & Start"));
    EXPECT_TRUE(QKeySequence::mnemonic(start->text()).isEmpty()) << start->text().toStdString();
    EXPECT_GE(start->sizeHint().width(), start->fontMetrics().horizontalAdvance(QStringLiteral("Download & Start")));
    corvane::test::view_checks::checkedShot(
        dialog, corvane::test::view_checks::artifactPath(QStringLiteral("alert-download-and-start.png")));
    ASSERT_TRUE(corvane::test::view_checks::click(start));
    EXPECT_EQ(awaitResult(std::move(asking)).index, 0);
}

// A question asked while no window has the keyboard (the onboarding window gone, the main window
// just up) belongs to the main window on screen, so the window manager keeps it in front of it
// rather than behind; and a question whose window goes is answered as dismissed, not left waiting.
TEST_F(AlertPresenterTest, AQuestionAskedBetweenWindowsComesInFrontOfTheMainWindow)
{
    QWidget main;
    // A plain widget counts as the main window here by its object name alone.
    main.setObjectName(WindowSlots::mainWindow);
    main.resize(640, 480);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    {
        // This window takes the keyboard from `main` and is destroyed at the end of the block,
        // which leaves `main` visible but not active. Without that state the dialog could get its
        // parent simply from the active window.
        QWidget closing;
        closing.resize(300, 200);
        closing.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&closing));
    }
    ASSERT_TRUE(processEventsUntil([] { return QApplication::activeWindow() == nullptr; }))
        << "the keyboard stayed with a window";

    auto asking = service.ask({ QStringLiteral("Enable Notifications"), QStringLiteral("Once the indexing completes."),
        { QStringLiteral("Enable"), QStringLiteral("Not Now") }, AlertStyle::Informational, false });
    QPointer<QDialog> dialog = onlyDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->parentWidget(), &main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog)) << "the question does not have the keyboard";
    ASSERT_TRUE(dialog->windowHandle() && main.windowHandle());
    // The window manager goes by the native transient parent, not by the widget parent. Both
    // handles exist only once the windows have been created, so this follows the waits.
    EXPECT_EQ(dialog->windowHandle()->transientParent(), main.windowHandle());

    main.close();
    // Deleted without `reject()`, so the dismissal has to come from the dialog's destruction
    // itself. Closing `main` only hides it, as it lives on the stack, and the deleted dialog
    // leaves its list of children, so it is not destroyed twice.
    delete dialog.data();
    EXPECT_TRUE(awaitResult(std::move(asking)).isDismissed());
    EXPECT_TRUE(presenter.openDialogs().isEmpty());
}

} // namespace ui_shell_alert_presenter_test
} // namespace corvane::ui
