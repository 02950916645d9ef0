// The snippets pane and its editor sheet, offscreen over the preferences state and a temporary
// store. Screenshots: "artifacts/snippets-pane-{light,dark}.png", "artifacts/snippet-editor-{light,dark}.png".
#include "ui/prefs/SnippetsPane.h"
#include "prefs/PrefsTestSupport.h"
#include "ui/kit/BannerOverlay.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/prefs/ShortcutRecorder.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/ThemeStyle.h"

#include "testing/ViewChecks.h"

#include <QApplication>
#include <QDir>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace corvane::ui {
namespace {

using test::processUntil;
namespace view_checks = corvane::test::view_checks;

// Drives the snippets pane and its editor sheet as a user would, then reads the outcome back from
// the store, the view model and the recorded calls to the shell and shortcuts. The fixture adds
// small helpers to the shared preferences fixture: one seeds snippets straight into the store, one
// fetches them back, one opens the editor from a row. Tests seed the store before they build the
// pane, then click or type and compare rows, banners and stored fields. A closing sheet and
// refreshed rows arrive through the event loop, so those checks poll with processUntil.
class SnippetsPaneTest : public test::PrefsFixture
{
protected:
    // Puts back the application-wide palette, because applyLook themes the whole QApplication and
    // a dark look would otherwise carry over into the next test.
    void TearDown() override { QApplication::setPalette(palette); }

    // Fetches afresh on each call, so a test sees what the store holds now. A failed fetch gives
    // an empty list, the same as an empty store.
    QList<SnippetItem> inStore() { return store.viewContext().fetch<SnippetItem>().valueOr({}); }
    static void applyLook(bool dark)
    {
        applyCorvaneTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), dark);
    }
    // Writes past the pane and its name rules, which is how tests get repeated or empty titles
    // into the store. ASSERT_TRUE needs a void function and returns from this helper alone; the
    // calling test carries on.
    void storeSnippet(const QString& title)
    {
        SnippetItem item;
        item.title = title;
        item.instruction = QStringLiteral("Do it");
        store.viewContext().insert(item);
        ASSERT_TRUE(store.viewContext().save());
    }
    // The editor as the first row's Edit button opens it, once it is on screen; null when it is not.
    static SnippetEditorSheet* editFirstRow(SnippetsPane& pane)
    {
        // The search goes by object name and yields the first match, so with several rows this is
        // one row's button, not a chosen snippet's.
        auto* edit = pane.findChild<QToolButton*>(QStringLiteral("editRow"));
        if (!edit) {
            return nullptr;
        }
        QTest::mouseClick(edit, Qt::LeftButton);
        SnippetEditorSheet* editor = pane.editor();
        return editor && QTest::qWaitForWindowExposed(editor) ? editor : nullptr;
    }

    // Taken while the fixture is constructed, before a test body can change the theme.
    QPalette palette = QApplication::palette();
};

TEST_F(SnippetsPaneTest, ASnippetCancelledLeavesNothingAndASavedOneIsListedInNameOrder)
{
    // Seeded with the higher number first, so store order and the expected order differ.
    storeSnippet(QStringLiteral("snippet 10"));
    storeSnippet(QStringLiteral("Snippet 9"));
    SnippetsPane pane(services());
    pane.resize(900, 600);
    pane.show();
    // Case is ignored and digits compare as numbers, 9 before 10. A plain caseless text comparison
    // would put "snippet 10" first, since '1' sorts before '9'.
    EXPECT_EQ(pane.rowTitles(), (QStringList { QStringLiteral("Snippet 9"), QStringLiteral("snippet 10") }));

    QTest::mouseClick(pane.addButton(), Qt::LeftButton);
    ASSERT_NE(pane.editor(), nullptr);
    QTest::keyClicks(pane.editor()->nameField(), QStringLiteral("Bullets"));
    pane.editor()->instructionField()->setPlainText(QStringLiteral("Three bullets"));
    QTest::mouseClick(pane.editor()->closeButton(), Qt::LeftButton);
    // The sheet goes away through the event loop, so the pane's pointer is polled until it is null
    // instead of being read right after the click.
    ASSERT_TRUE(processUntil([&] { return pane.editor() == nullptr; }));
    EXPECT_EQ(inStore().size(), 2) << "closing keeps nothing";

    pane.addSnippet();
    SnippetEditorSheet* editor = pane.editor();
    // These are the defaults of a fresh snippet; the test leaves both untouched, and the missing
    // tone is checked again after saving.
    EXPECT_EQ(editor->temperatureField()->text(), QStringLiteral("0.3"));
    EXPECT_EQ(editor->toneButton()->text(), QStringLiteral("-None-"));
    QTest::keyClicks(editor->nameField(), QStringLiteral("apple"));
    editor->instructionField()->setPlainText(QStringLiteral("Summarise in three bullets"));
    editor->replySwitch()->click();
    // Both pictures are taken before the save, while the sheet still exists. The switch rectangles
    // below are measured in the same window so that they can index into the pictures.
    const auto [light, dark] = view_checks::bothLooks(editor, QStringLiteral("snippet-editor"), applyLook);
    // The switch turned on shows its green in each look; one left off shows none.
    const QRect ticked = view_checks::inWindow(editor->replySwitch());
    const QRect unticked = view_checks::inWindow(editor->previewSwitch());
    const QColor green(0x34, 0xC7, 0x59);
    for (const auto& [picture, isDark] : { std::pair(light, false), std::pair(dark, true) }) {
        // More than a fifth of the turned-on switch must be near the green, which leaves room for
        // the knob and the edges. The other switch must show no such pixel at all.
        EXPECT_GT(view_checks::shareOfColor(picture, ticked, green, 24), 0.2) << (isDark ? "dark" : "light");
        EXPECT_EQ(view_checks::shareOfColor(picture, unticked, green, 24), 0.0) << (isDark ? "dark" : "light");
    }
    // Ctrl+Return saves and closes the sheet, without a click on a button.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processUntil([&] { return pane.editor() == nullptr; }));
    // "apple" comes first because case is ignored; by character code the capital 'S' would sort
    // ahead of 'a'.
    EXPECT_EQ(pane.rowTitles(),
        (QStringList { QStringLiteral("apple"), QStringLiteral("Snippet 9"), QStringLiteral("snippet 10") }));
    std::optional<SnippetItem> saved;
    for (const SnippetItem& item : inStore()) {
        // Keeps the earlier match when an item's title differs, so the optional stays empty if
        // nothing is called "apple" and the assertion below stops the test before it is
        // dereferenced.
        saved = item.title == u"apple" ? std::optional(item) : saved;
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->instruction, QStringLiteral("Summarise in three bullets"));
    EXPECT_TRUE(saved->isReply);
    // The "-None-" shown on the tone button is stored as no value, not as that text.
    EXPECT_EQ(saved->tone, std::nullopt);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("snippets")));
    view_checks::bothLooks(&pane, QStringLiteral("snippets-pane"), applyLook);
}

TEST_F(SnippetsPaneTest, SaveIsRefusedWithABannerAndTheSheetStaysOpen)
{
    storeSnippet(QStringLiteral("Email"));
    SnippetsPane pane(services());
    pane.show();
    pane.addSnippet();
    SnippetEditorSheet* editor = pane.editor();
    struct Case
    {
        const char* name;
        const char* instruction;
        const char* banner;
    };
    // A name of blanks counts as missing, and "email" collides with the stored "Email" because
    // names are compared without regard to case.
    const std::vector<Case> cases {
        { "", "x", "Enter Name for the Snippet." },
        { "   ", "x", "Enter Name for the Snippet." },
        { "Fresh", "", "Enter Instruction for the Snippet." },
        { "email", "x", "Another snippet already has this name." },
    };
    // One sheet serves all the rows, since a refused save leaves it open; each round therefore
    // replaces both fields.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        editor->nameField()->clear();
        QTest::keyClicks(editor->nameField(), QString::fromUtf8(row.name));
        // Typing an empty string sends no key events, so the model's title is emptied directly to
        // make sure the refusal is about a missing name.
        if (QString::fromUtf8(row.name).isEmpty()) {
            pane.model().setTitle(QString());
        }
        editor->instructionField()->setPlainText(QString::fromUtf8(row.instruction));
        EXPECT_FALSE(editor->save());
        // The newest banner is the one to compare, as those from earlier rows may still be
        // showing.
        EXPECT_EQ(editor->banners()->messages().last(), QString::fromUtf8(row.banner));
        EXPECT_TRUE(editor->isVisible());
    }
    // Just the seeded "Email" is there: four refused saves have added nothing.
    EXPECT_EQ(inStore().size(), 1);
    // An instruction of blanks is an instruction.
    editor->nameField()->clear();
    QTest::keyClicks(editor->nameField(), QStringLiteral("Blanks"));
    editor->instructionField()->setPlainText(QStringLiteral("  "));
    EXPECT_TRUE(editor->save());
}

TEST_F(SnippetsPaneTest, TheTemperatureIsStoredOnlyWhenTheWholeTextIsANumberFromZeroToOne)
{
    struct Case
    {
        const char* text;
        std::optional<double> accepted;
    };
    // Both ends of the range are accepted. " 0.5" fails for its leading blank although the number
    // is in range, and an empty text is no value rather than zero.
    for (const Case row : { Case { "1", 1.0 }, Case { "0", 0.0 }, Case { "0.25", 0.25 }, Case { " 0.5", std::nullopt },
             Case { "1.01", std::nullopt }, Case { "-0.1", std::nullopt }, Case { "abc", std::nullopt },
             Case { "", std::nullopt } }) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(SnippetEditorSheet::readTemperature(QString::fromUtf8(row.text)), row.accepted);
    }
    // A whole number keeps one decimal when written out, "1.0" and not "1".
    EXPECT_EQ(SnippetEditorSheet::temperatureText(1.0), QStringLiteral("1.0"));

    SnippetsPane pane(services());
    pane.show();
    pane.addSnippet();
    SnippetEditorSheet* editor = pane.editor();
    editor->temperatureField()->clear();
    QTest::keyClicks(editor->temperatureField(), QStringLiteral("0.25"));
    // The model follows the typing, before any save.
    EXPECT_DOUBLE_EQ(pane.model().selectedSnippetItem.get()->snippetTemp, 0.25);
    QTest::keyClicks(editor->temperatureField(), QStringLiteral("9"));
    // The key lands at the end of "0.25" and makes "0.259", which is still between 0 and 1, so the
    // model takes it too.
    EXPECT_EQ(editor->temperatureField()->text(), QStringLiteral("0.259"));
    EXPECT_DOUBLE_EQ(pane.model().selectedSnippetItem.get()->snippetTemp, 0.259);
    editor->temperatureField()->clear();
    QTest::keyClicks(editor->temperatureField(), QStringLiteral("2.5"));
    EXPECT_EQ(editor->temperatureField()->text(), QStringLiteral("2.5")) << "kept in the field while typing";
    // Neither the cleared field nor "2" nor "2.5" is an accepted temperature, so the model keeps
    // its last good value, 0.259, while the field shows something else.
    EXPECT_DOUBLE_EQ(pane.model().selectedSnippetItem.get()->snippetTemp, 0.259);
}

TEST_F(SnippetsPaneTest, DeletingAsksFirstAndRepeatedTitlesAreMarkedNotDeleted)
{
    // Two snippets with one title are possible here because the helper does not go through the
    // editor, which would refuse the second.
    storeSnippet(QStringLiteral("A"));
    storeSnippet(QStringLiteral("A"));
    SnippetsPane pane(services());
    pane.show();
    EXPECT_EQ(pane.rowTitles().size(), 2);
    // Two rows share a title but one mark is expected: the repeat is marked, not the pair.
    EXPECT_EQ(pane.findChildren<QWidget*>(QStringLiteral("rowMark")).size(), 1);
    // Deletion goes by id, since the title "A" would fit both snippets. The id is held so that the
    // refused and the confirmed attempt target the same one.
    const QUuid first = pane.model().snippetItem.get().first().objectId;
    // The answer is queued before the call, because deleteSnippet asks its question while waitFor
    // is running the coroutine to its end.
    alerts.setNextAnswer(QStringLiteral("No"));
    QCoro::waitFor(pane.deleteSnippet(first));
    EXPECT_EQ(inStore().size(), 2);
    alerts.setNextAnswer(QStringLiteral("Yes"));
    QCoro::waitFor(pane.deleteSnippet(first));
    EXPECT_EQ(inStore().size(), 1);
    // Shortcuts are kept under the title, so resetting one here would take it from the snippet
    // that remains.
    EXPECT_TRUE(shortcuts.calls.isEmpty()) << "the other \"A\" keeps the shortcut they share";
    EXPECT_EQ(alerts.questions().last().title, QStringLiteral("Are you sure you want to delete this snippet?"));
    ASSERT_TRUE(processUntil([&] { return pane.rowTitles().size() == 1; }));
}

TEST_F(SnippetsPaneTest, EachRowRecordsTheSnippetShortcutAndSaysWhenItCannotWork)
{
    storeSnippet(QStringLiteral("Summarise"));
    // Set before the pane is built, so the row is created while shortcuts are inactive.
    shortcuts.isActive = false;
    SnippetsPane pane(services());
    pane.show();
    auto* recorder = pane.findChild<ShortcutRecorder*>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->name(), QStringLiteral("Summarise-snippethotkey"));
    // isHidden reports the note's own state, whereas isVisible would also depend on its parents
    // being on screen.
    EXPECT_FALSE(recorder->note()->isHidden()) << "global shortcuts are inactive on this desktop";
    const QKeyCombination chord(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S);
    recorder->record(chord);
    EXPECT_EQ(shortcuts.recorded(QStringLiteral("Summarise-snippethotkey")), chord);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("snippets"))) << "the menus bind the new shortcut";
    // Recording no chord clears the stored one, and the lookup then gives no value.
    recorder->record(std::nullopt);
    EXPECT_EQ(shortcuts.recorded(QStringLiteral("Summarise-snippethotkey")), std::nullopt);
}

// The editor of a named snippet records its system-wide shortcut beside its last switch, under
// the name the list's row records it under; a snippet not named yet has no recorder until it is.
TEST_F(SnippetsPaneTest, TheEditorRecordsTheSnippetShortcutOnceTheSnippetHasAName)
{
    storeSnippet(QStringLiteral("Summarise"));
    SnippetsPane pane(services());
    pane.show();
    SnippetEditorSheet* editor = editFirstRow(pane);
    ASSERT_NE(editor, nullptr);
    ShortcutRecorder* recorder = editor->shortcutRecorder();
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->isVisible());
    EXPECT_EQ(recorder->name(), QStringLiteral("Summarise-snippethotkey"));
    // Both rectangles are mapped into the sheet's coordinates, because a widget's own position is
    // relative to its parent and the two may have different parents.
    const QRect preserve(editor->preserveSwitch()->mapTo(editor, QPoint(0, 0)), editor->preserveSwitch()->size());
    const QRect placed(recorder->mapTo(editor, QPoint(0, 0)), recorder->size());
    EXPECT_GT(placed.left(), preserve.right()) << "beside Preserve Original Text";
    // The recorder must span the switch's middle line; the two may differ in height, so their tops
    // are not compared.
    EXPECT_TRUE(placed.top() <= preserve.center().y() && preserve.center().y() <= placed.bottom()) << "on its row";

    const QKeyCombination chord(Qt::ControlModifier | Qt::AltModifier, Qt::Key_J);
    recorder->field()->setFocus();
    // Here the chord goes through the field as a key press, not through record(), so the result is
    // polled for.
    QTest::keyClick(recorder->field(), Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(processUntil([&] { return shortcuts.recorded(QStringLiteral("Summarise-snippethotkey")) == chord; }));
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("snippets"))) << "the menus bind the new shortcut";
    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return pane.editor() == nullptr; }));

    pane.addSnippet();
    // The earlier sheet is gone, so the pointer is taken again from the pane.
    editor = pane.editor();
    ASSERT_NE(editor, nullptr);
    // Without this wait the next check could pass merely because the sheet was not on screen, as
    // isVisible is false for a child of a hidden window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    EXPECT_FALSE(editor->shortcutRecorder()->isVisible()) << "no name yet to keep a key under";
    QTest::keyClicks(editor->nameField(), QStringLiteral("Bullets"));
    EXPECT_TRUE(editor->shortcutRecorder()->isVisible());
    // The recorder follows the name as it is typed, although nothing has been saved.
    EXPECT_EQ(editor->shortcutRecorder()->name(), QStringLiteral("Bullets-snippethotkey"));
}

// The three behaviour switches sit in two rows as wide as the pickers: "Show Preview" and "Inline
// Reply" at the row's two ends, "Preserve Original Text" under them. Each switch's text is a button
// of its own that flips it, and the flag it flips is the one the saved snippet carries.
TEST_F(SnippetsPaneTest, EachBehaviourSwitchFlipsFromItsLabelAndSavesItsOwnFlag)
{
    // Member pointers tie a label to its switch and to the stored flag, so one loop body can check
    // every pairing.
    struct Case
    {
        const char* label;
        ToggleSwitch* (SnippetEditorSheet::*toggle)() const;
        bool SnippetItem::*flag;
    };
    const Case cases[] = {
        { "showPreviewLabel", &SnippetEditorSheet::previewSwitch, &SnippetItem::newWindow },
        { "inlineReplyLabel", &SnippetEditorSheet::replySwitch, &SnippetItem::isReply },
        { "preserveTextLabel", &SnippetEditorSheet::preserveSwitch, &SnippetItem::preserveText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the previous round's snippet, so that the first row is the new one and the count
        // of one below holds. The loop walks a fetched copy, so removing does not disturb it.
        for (const SnippetItem& item : inStore()) {
            store.viewContext().remove(item);
        }
        ASSERT_TRUE(store.viewContext().save());
        storeSnippet(QStringLiteral("Summarise"));
        SnippetsPane pane(services());
        pane.show();
        SnippetEditorSheet* editor = editFirstRow(pane);
        ASSERT_NE(editor, nullptr);

        const auto place = [editor](QWidget* w) {
            return QRect(w->mapTo(editor, QPoint(0, 0)), w->size());
        };
        const QRect preview = place(editor->previewSwitch());
        const QRect reply = place(editor->replySwitch());
        const QRect preserve = place(editor->preserveSwitch());
        // The model picker serves as the ruler: its left and right edges bound the row of
        // switches.
        const QRect model = place(editor->modelButton());
        EXPECT_EQ(preview.center().y(), reply.center().y()) << "one row";
        EXPECT_EQ(preview.left(), model.left());
        EXPECT_GT(reply.left(), model.center().x()) << "at the row's far end";
        EXPECT_LE(place(editor->findChild<QPushButton*>(QStringLiteral("inlineReplyLabel"))).right(), model.right());
        EXPECT_EQ(preserve.left(), preview.left());
        EXPECT_GT(preserve.top(), preview.bottom()) << "the next row";

        auto* label = editor->findChild<QPushButton*>(QString::fromLatin1(c.label));
        ASSERT_NE(label, nullptr);
        // QRect::right() is the last pixel inside, so widgets that touch differ by 1; the limit
        // allows a gap of up to 10 pixels.
        EXPECT_LT(place(label).left() - place((editor->*c.toggle)()).right(), 12) << "beside its switch";
        EXPECT_FALSE((editor->*c.toggle)()->isChecked());
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_TRUE((editor->*c.toggle)()->isChecked());
        // Comparing addresses finds the row under test, which works because both loops take
        // references into the same array. The other two switches must stay off.
        for (const Case& other : cases) {
            EXPECT_EQ((editor->*other.toggle)()->isChecked(), &other == &c) << other.label;
        }
        ASSERT_TRUE(editor->save());
        const QList<SnippetItem> stored = inStore();
        ASSERT_EQ(stored.size(), 1);
        for (const Case& other : cases) {
            // Checked on the stored item, so a switch wired to another switch's flag fails here
            // even if the sheet looked right.
            EXPECT_EQ(stored.first().*other.flag, &other == &c) << other.label;
        }
    }
}

// A key is kept only under a snippet's own name: a row is offered a recorder for a named snippet
// only, never under the bare "-snippethotkey" every unnamed snippet would share.
TEST_F(SnippetsPaneTest, NoRowRecordsAKeyForASnippetWithoutAName)
{
    // Inserted directly, since the editor refuses to save a snippet without a name.
    storeSnippet(QString());
    storeSnippet(QStringLiteral("New"));
    SnippetsPane pane(services());
    pane.show();
    QStringList names;
    for (const ShortcutRecorder* recorder : pane.findChildren<ShortcutRecorder*>()) {
        names << recorder->name();
    }
    // The whole list is compared, so an extra recorder for the unnamed row fails just as a missing
    // one for "New" does.
    EXPECT_EQ(names, QStringList { QStringLiteral("New-snippethotkey") });
}

} // namespace
} // namespace corvane::ui
