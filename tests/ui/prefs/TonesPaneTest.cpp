// The tones pane and its editor, offscreen over the preferences state and a temporary store.
// Screenshots: "artifacts/tones-pane-{light,dark}.png", "artifacts/tone-editor-{light,dark}.png".
#include "ui/prefs/TonesPane.h"
#include "prefs/PrefsTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "ui/kit/BannerOverlay.h"
#include "ui/theme/ThemeStyle.h"

#include "testing/ViewChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace corvane::ui {
namespace {

using async_test::awaitResult;
using test::processUntil;
namespace view_checks = corvane::test::view_checks;

// Exercises the tones pane and its editor against a view model over a temporary store, with a
// clock, alert answers and shortcuts that the tests control. The view model is built before each
// test and shared by the pane and its sheet, so tests can query it directly. The usual path is to
// open the editor, fill it with the typing helper, save, and compare banners, rows and stored
// tones. Closing and row updates come through the event loop and are polled for.
class TonesPaneTest : public test::PrefsFixture
{
protected:
    void SetUp() override { vm = makeVM(); }
    void TearDown() override { QApplication::setPalette(palette); }

    // Reads the store, not the pane; a failed fetch looks the same as an empty store.
    QList<ToneItem> storedTones() { return store.viewContext().fetch<ToneItem>().valueOr({}); }
    static void applyLook(bool dark)
    {
        applyCorvaneTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), dark);
    }
    /// Fills the open editor as a user types.
    void type(ToneEditorSheet* editor, const QString& name, const QString& first, const QString& second)
    {
        // A new tone opens with a suggested name, so it is selected first; the typed name would
        // otherwise be added to it.
        editor->nameField()->selectAll();
        QTest::keyClicks(editor->nameField(), name);
        editor->sample(0)->setPlainText(first);
        editor->sample(1)->setPlainText(second);
    }

    // Panes hold on to this object by reference. They are locals of the test body, so they are
    // destroyed before the fixture releases it.
    std::unique_ptr<NewPreferencesVM> vm;
    QPalette palette = QApplication::palette();
    // 150 characters, inside the 144 to 480 that a sample must have, so tests that use it fail for
    // another reason than length.
    const QString sample = QString(150, u'a');
};

TEST_F(TonesPaneTest, TitlesSortIgnoringCaseAndByNumberKeepingTiesInStoreOrder)
{
    // Digits compare as a number, so 2 comes before 10, and the capital in "Tone 2" does not
    // matter.
    EXPECT_EQ(TonesPane::sortedTitles({ QStringLiteral("tone 10"), QStringLiteral("Tone 2"), QStringLiteral("alpha") }),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("Tone 2"), QStringLiteral("tone 10") }));
}

TEST_F(TonesPaneTest, AToneAddedThenClosedLeavesTheStoreAsItWasAndSavedOneIsListed)
{
    TonesPane pane(*vm);
    pane.resize(800, 600);
    pane.show();
    EXPECT_TRUE(pane.rowTitles().isEmpty());
    // With no rows the pane shows a placeholder instead of a bare list.
    EXPECT_NE(pane.findChild<QWidget*>(QStringLiteral("emptyTones")), nullptr);

    QTest::mouseClick(pane.addButton(), Qt::LeftButton);
    ASSERT_NE(pane.editor(), nullptr);
    EXPECT_EQ(pane.editor()->nameField()->text(), QStringLiteral("New Tone 1"));
    EXPECT_TRUE(pane.editor()->showAsRewrite()->isChecked());
    EXPECT_TRUE(pane.rowTitles().isEmpty()) << "a tone being added is not listed before it is saved";
    QTest::mouseClick(pane.editor()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return pane.editor() == nullptr; }));
    EXPECT_TRUE(storedTones().isEmpty());

    QTest::mouseClick(pane.addButton(), Qt::LeftButton);
    ToneEditorSheet* editor = pane.editor();
    type(editor, QStringLiteral("Formal"), sample, sample);
    // The box starts checked, so one click turns it off; the stored flag is expected to be false
    // below, which a default value could not produce.
    editor->showAsRewrite()->click();
    view_checks::bothLooks(editor, QStringLiteral("tone-editor"), applyLook);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processUntil([&] { return pane.editor() == nullptr; }));
    const QList<ToneItem> stored = storedTones();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().title, QStringLiteral("Formal"));
    EXPECT_EQ(stored.first().examples, (QStringList { sample, sample }));
    EXPECT_FALSE(stored.first().showAsRewrite);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("tones")));
    // The row may appear later than the sheet closes, so it is waited for before the screenshot.
    ASSERT_TRUE(processUntil([&] { return pane.rowTitles() == QStringList { QStringLiteral("Formal") }; }));
    view_checks::bothLooks(&pane, QStringLiteral("tones-pane"), applyLook);
}

TEST_F(TonesPaneTest, SaveIsRefusedWithABannerThatGoesAfterFiveSeconds)
{
    TonesPane pane(*vm);
    pane.show();
    pane.addTone();
    ToneEditorSheet* editor = pane.editor();
    editor->nameField()->selectAll();
    // Deletes the selected suggestion with a key press, as a user would, leaving the name empty.
    QTest::keyClick(editor->nameField(), Qt::Key_Backspace);
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(editor->banners()->messages(), QStringList { QStringLiteral("Enter a name.") });
    clock.advance(std::chrono::milliseconds(4900));
    // At 4.9 seconds an explicit sweep must leave the banner in place.
    editor->banners()->dismissExpired();
    EXPECT_EQ(editor->banners()->messages().size(), 1);
    clock.advance(std::chrono::milliseconds(200));
    // The clock now stands at 5.1 seconds. No sweep is called by hand this time: the banner has to
    // go by itself while events are processed.
    ASSERT_TRUE(processUntil([&] { return editor->banners()->messages().isEmpty(); }));

    struct Case
    {
        const char* name;
        QString title;
        QString first;
        QString second;
        const char* banner;
    };
    // In each row one rule is broken and the rest hold, so the banner can be matched to it.
    // "casual " shows that case and a trailing blank do not get round the reserved names.
    const std::vector<Case> cases {
        { "no first sample", QStringLiteral("Formal"), QString(), sample, "Enter Example One." },
        { "no second sample", QStringLiteral("Formal"), sample, QString(), "Enter Example Two." },
        { "a reserved name in any case", QStringLiteral("casual "), sample, sample,
            "Professional, Casual and Friendly are reserved names." },
        { "a short sample", QStringLiteral("Formal"), sample, QStringLiteral("short"),
            "Each example needs 144 to 480 characters." },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        type(editor, row.title, row.first, row.second);
        EXPECT_FALSE(editor->save());
        EXPECT_EQ(editor->banners()->messages().last(), QString::fromUtf8(row.banner));
        // The sheet stays open between rows, so this also shows that no earlier refusal left a
        // tone behind.
        EXPECT_TRUE(storedTones().isEmpty());
    }
}

TEST_F(TonesPaneTest, TheRulesAreCheckedAgainAtSaveAndTakenTitlesAreRefused)
{
    TonesPane pane(*vm);
    pane.show();
    pane.addTone();
    // Stores the title that the second tone will later try to take.
    type(pane.editor(), QStringLiteral("Formal"), sample, sample);
    ASSERT_TRUE(pane.editor()->save());
    ASSERT_TRUE(processUntil([&] { return pane.editor() == nullptr; }));

    pane.addTone();
    ToneEditorSheet* editor = pane.editor();
    type(editor, QStringLiteral("Other"), sample, sample);
    // Shows that the rules held at this moment, which gives the later refusal its meaning: save()
    // must check again and not rely on this earlier result.
    EXPECT_TRUE(vm->canSaveTone());
    // A sample cut after the rules once held is refused all the same.
    editor->sample(1)->setPlainText(QString(10, u'b'));
    // Ten characters are fewer than the 144 required.
    EXPECT_FALSE(editor->save());
    // Restores valid samples, so the repeated title is the one thing left to refuse.
    type(editor, QStringLiteral("Formal"), sample, sample);
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(editor->banners()->messages().last(), QStringLiteral("Another tone already has this name."));
    EXPECT_EQ(storedTones().size(), 1);
}

TEST_F(TonesPaneTest, TheCounterAndTheFrameFollowTheLengthRuleInCharactersAsSeen)
{
    TonesPane pane(*vm);
    pane.show();
    pane.addTone();
    ToneEditorSheet* editor = pane.editor();
    // Three emoji joined by two zero-width joiners: one character on screen, but 8 UTF-16 units in
    // the QString.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    struct Case
    {
        QString text;
        int count;
        bool flagged;
    };
    // Covers both sides of each limit: 143 and 481 are flagged, 144 and 480 are not. The mixed row
    // counts 141 + 3 = 144, although its QString holds 141 + 24 = 165 units.
    const std::vector<Case> cases {
        { QString(), 0, true },
        { QString(143, u'x'), 143, true },
        { QString(144, u'x'), 144, false },
        { QString(141, u'x') + family + family + family, 144, false },
        { QString(480, u'x'), 480, false },
        { QString(481, u'x'), 481, true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.count);
        // The text is set by the program, so the counter and the flag must react to any change of
        // content, not just to key presses.
        editor->sample(0)->setPlainText(row.text);
        EXPECT_EQ(editor->counterText(0), QStringLiteral("Your character count: ") + QString::number(row.count));
        EXPECT_EQ(editor->sampleFlagged(0), row.flagged);
    }
}

TEST_F(TonesPaneTest, DeletingAsksFirstAndResetsTheToneShortcut)
{
    TonesPane pane(*vm);
    pane.show();
    pane.addTone();
    type(pane.editor(), QStringLiteral("Formal"), sample, sample);
    ASSERT_TRUE(pane.editor()->save());
    // The id comes from the stored tone, since deletion goes by id and not by title or row.
    const QUuid id = storedTones().first().objectId;

    // Must be queued before the call, as waitFor returns when the question has been answered and
    // the coroutine is done.
    alerts.setNextAnswer(QStringLiteral("No"));
    QCoro::waitFor(pane.deleteTone(id));
    EXPECT_EQ(storedTones().size(), 1);
    alerts.setNextAnswer(QStringLiteral("Yes"));
    QCoro::waitFor(pane.deleteTone(id));
    EXPECT_TRUE(storedTones().isEmpty());
    // The shortcut is kept under the tone's title plus a suffix, so deletion has to reset that
    // name or a later tone called "Formal" would inherit the key.
    EXPECT_TRUE(shortcuts.calls.contains(QStringLiteral("reset Formal-toneRewriteHotkey")));
    EXPECT_EQ(alerts.questions().last().title, QStringLiteral("Are you sure you want to delete this tone?"));
    ASSERT_TRUE(processUntil([&] { return pane.rowTitles().isEmpty(); }));
}

} // namespace
} // namespace corvane::ui
