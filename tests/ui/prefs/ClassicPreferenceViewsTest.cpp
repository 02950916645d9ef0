// The rows of the classic preference panes, driven offscreen through the preferences state over
// temporary stores; one screenshot of a pane of rows per look ("artifacts/classic-prefs-light.png",
// "artifacts/classic-prefs-dark.png").
#include "prefs/PrefsTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/HelpAndRules.h"
#include "ui/prefs/classic/ClassicPreferenceControls.h"
#include "ui/prefs/classic/ClassicPreferenceRows.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {
namespace {

using test::processUntil;

// Each test clicks a real widget built over the view model and then reads the result back from the
// fixture's store, so a check covers the whole path from mouse event to stored key. Changes also
// go the other way: the test saves through the view model, lets pending events run and looks at
// what the widget now shows.
class ClassicPreferenceViewsTest : public test::PrefsFixture
{
protected:
    void SetUp() override { vm = makeVM(); }
    // Runs the events that are already pending and returns, so a widget can take up a change of
    // the view model. It does not wait for later work; the closing of a popup is awaited with
    // processUntil instead.
    void settle() { QCoreApplication::processEvents(); }

    // Belongs to the derived fixture, so it is destroyed before the members of the base fixture.
    // Views built as locals of a test go earlier still, which keeps the reference they were given
    // valid for their whole life.
    std::unique_ptr<NewPreferencesVM> vm;
};

TEST_F(ClassicPreferenceViewsTest, CheckBoxesShowTheirSettingAndOnlyTheBoxActs)
{
    struct Case
    {
        const char* label;
        const char* key; // the setting a click writes; "" for none
        bool enabled;
    };
    // The last two rows, an unknown text and an empty one, must give a disabled box that writes
    // nothing, just like the known labels that carry no key.
    const Case cases[] = {
        { "Show Zudav Adiduda on click", "", false },
        { "Show floater icon on text selection", "floaterStatus", true },
        { "Automatically launch Corvane when you log in", "lanuchAtLogin", true },
        { "Send Anonymized Events", "privacyTrackingAllowed", true },
        // No dock here: the classic pane's dock label is no box's.
        { "Show Corvane icon in the Dock", "", false },
        { "Open Duzev Arizi Window on Start", "canOpenCorvaneLogin", true },
        { "Not a label anyone knows", "", false },
        { "", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        checkBoxView box(*vm, QString::fromUtf8(c.label));
        box.show();
        EXPECT_EQ(box.box()->isEnabled(), c.enabled);
        // The starting state differs from setting to setting, so the test remembers it and expects
        // the opposite after the click instead of a fixed value.
        const bool before = box.isChecked();
        // Taken anew for each row, because the clicks of earlier rows have stored keys by then: at
        // the "Send Anonymized Events" row, floaterStatus and lanuchAtLogin are already there.
        const QStringList keysBefore = defaults->keys();
        QTest::mouseClick(box.label(), Qt::LeftButton);
        settle();
        EXPECT_EQ(defaults->keys(), keysBefore) << "the label does not respond";
        QTest::mouseClick(box.box(), Qt::LeftButton);
        settle();
        if (std::string(c.key).empty()) {
            EXPECT_EQ(defaults->keys(), keysBefore) << "an unknown label never touches consent";
            EXPECT_EQ(box.isChecked(), before);
            continue;
        }
        // A key that was never written falls back to the old state, which cannot equal its
        // opposite. The check therefore fails both for a missing write and for a write of the
        // wrong value.
        EXPECT_EQ(defaults->read<bool>(QString::fromLatin1(c.key)).valueOr(before), !before);
        EXPECT_EQ(box.isChecked(), !before);
    }
    // The box is built before the setting is saved as false, so a box that followed the setting
    // would have the chance to clear itself. This one has to stay checked.
    checkBoxView always(*vm, QStringLiteral("Show Zudav Adiduda on click"));
    vm->saveFloaterSuperCommand(false);
    settle();
    EXPECT_TRUE(always.isChecked());
}

TEST_F(ClassicPreferenceViewsTest, TheAppearanceChooserFollowsAndSavesTheColourCode)
{
    // The position of an option is not its code: position 0 goes with code 1, position 1 with code
    // 2 and position 2 with code 0. Reordering the options without their codes would break the
    // three checks below.
    apperanceView chooser(*vm);
    chooser.show();
    ASSERT_EQ(chooser.options().size(), 3);
    EXPECT_TRUE(chooser.options()[2]->isChecked()) << "code 0 is System";
    QTest::mouseClick(chooser.options()[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(defaults->intValue(QStringLiteral("ColorCode")), 2);
    EXPECT_TRUE(chooser.options()[1]->isChecked());
    vm->saveColorCode(1);
    settle();
    EXPECT_TRUE(chooser.options()[0]->isChecked());
}

TEST_F(ClassicPreferenceViewsTest, ADropDownShowsTheStoredChoiceAndStoresAPick)
{
    dropDownView empty(*vm, QStringLiteral("accuracyRewrite"));
    empty.show();
    EXPECT_EQ(empty.text(), QStringLiteral("GPT-3.5 Turbo Instruct")) << "nothing stored: the first text stays";

    // Stored before the drop-down is built, so the text checked next comes from reading the store
    // at construction. The shown form is the model followed by its provider in brackets.
    vm->saveEngineForFeature(QStringLiteral("accuracyGrammar"), QStringLiteral("OpenAI"), QStringLiteral("gpt-4o"));
    dropDownView dropDown(*vm, QStringLiteral("accuracyGrammar"));
    dropDown.show();
    EXPECT_EQ(dropDown.text(), QStringLiteral("gpt-4o (OpenAI)"));

    QTest::mouseClick(dropDown.button(), Qt::LeftButton);
    ASSERT_TRUE(dropDown.popup());
    EXPECT_TRUE(dropDown.popup()->windowFlags().testFlag(Qt::Popup));
    // The expected section titles are taken from the same model list the view model hands out, so
    // the check does not depend on which providers that list holds.
    const ModelsByProvider offered = vm->modelList(ModelType::allModel, false);
    QStringList sections;
    for (const auto& entry : offered) {
        sections << entry.first;
    }
    EXPECT_EQ(dropDown.popup()->sectionTitles(), sections);
    // The list offers what the model lists hold (nothing is set up here); a pick is stored as made.
    const QString provider = QStringLiteral("OpenAI");
    const QStringList models { QStringLiteral("gpt-4.1-mini") };
    dropDown.popup()->choose(provider, models.first());
    // Qt deletes a delete-on-close widget through the event loop, so the popup can outlive the
    // pick for a moment and the test has to wait until it is gone.
    EXPECT_TRUE(processUntil([&] { return !dropDown.popup(); })) << "a pick closes the list";
    EXPECT_EQ(dropDown.text(), models.first() + QStringLiteral(" (") + provider + u')');
    const ModelPreference stored = vm->getEngine(QStringLiteral("accuracyGrammar"));
    EXPECT_EQ(stored.provider, provider);
    EXPECT_EQ(stored.model, models.first());

    // Zeta is given first and must come out last. Within a provider the models keep the given
    // order, a1 before a2, and the row labels follow the sorted sections.
    popUpView listed(ModelsByProvider { { QStringLiteral("Zeta"), { QStringLiteral("z1") } },
        { QStringLiteral("Alpha"), { QStringLiteral("a1"), QStringLiteral("a2") } } });
    EXPECT_EQ(listed.sectionTitles().join(u','), QStringLiteral("Alpha,Zeta")) << "providers in name order";
    EXPECT_EQ(listed.rowLabels().join(u','), QStringLiteral("a1 (Alpha),a2 (Alpha),z1 (Zeta)"));
    QString picked;
    QObject::connect(&listed, &popUpView::chosen, &listed,
        [&picked](const QString& provider, const QString& model) { picked = model + u'@' + provider; });
    // A pick closes the list. With this attribute on, Qt would then delete an object that the end
    // of the scope destroys as well.
    listed.setAttribute(Qt::WA_DeleteOnClose, false); // made on the stack here
    listed.show();
    // Three buttons for three models: section headers must not be push buttons, or the index used
    // for the click would no longer point at a2.
    const QList<QPushButton*> rows = listed.findChildren<QPushButton*>();
    ASSERT_EQ(rows.size(), 3);
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(picked, QStringLiteral("a2@Alpha")) << "a click on a row picks it";
    popUpView nothing(ModelsByProvider { { QStringLiteral("Empty"), {} } });
    EXPECT_EQ(nothing.sectionTitles(), QStringList { QStringLiteral("Empty") });
    EXPECT_TRUE(nothing.rowLabels().isEmpty()) << "a provider without models shows its header only";
}

TEST_F(ClassicPreferenceViewsTest, SliderButtonsTagsAndTheSystemMessage)
{
    SliderView fresh(*defaults);
    EXPECT_EQ(fresh.seconds(), 0.0);
    // Eleven ticks stand for 0 to 10 seconds, and the odd ones have an empty label, hence the
    // doubled commas.
    EXPECT_EQ(fresh.tickLabels().join(u','), QStringLiteral("0,,2,,4,,6,,8,,10"));
    fresh.slider()->setValue(fresh.slider()->maximum());
    // The fallback of -1 lies outside the range of the slider, so a value that was never stored
    // cannot pass for the maximum.
    EXPECT_EQ(defaults->read<double>(QStringLiteral("diffTimeout")).valueOr(-1), 10.0);

    EXPECT_EQ(CorvaneHelpText(QStringLiteral("Help")).font().pixelSize(), 10) << "help text is 10 px unless told";
    EXPECT_EQ(CorvaneHelpText(QStringLiteral("Help"), 12).font().pixelSize(), 12);
    // A button may have no series at all, which differs from series 0. The click on the onboarding
    // button below, which has none, reaches the shell as -1.
    EXPECT_EQ(PreferncesButtonView::seriesFor(QStringLiteral("Onboarding Videos")), std::nullopt);
    EXPECT_EQ(PreferncesButtonView::seriesFor(QStringLiteral("Support Docs")), 0);
    EXPECT_TRUE(PreferncesButtonView::iconFor(QStringLiteral("Support Docs")).isEmpty());
    PreferncesButtonView onboarding(*vm, QStringLiteral("Onboarding Videos"), PreferencesButtonType::openOnboarding);
    onboarding.show();
    QTest::mouseClick(&onboarding, Qt::LeftButton);
    EXPECT_EQ(shell.onboarding, std::vector<int> { -1 });

    struct Tag
    {
        const char* text;
        std::optional<qint64> value;
    };
    // The whole text has to be a number: a sign and leading zeros are accepted, while a space on
    // either side is refused, unlike in QString::toLongLong, which ignores it. The last three rows
    // sit on the 64-bit limits: 9223372036854775808 is one too many as a positive number but fits
    // with a minus sign.
    for (const Tag& tag : { Tag { "7", 7 }, Tag { "+7", 7 }, Tag { "07", 7 }, Tag { "-3", -3 },
             Tag { " 7", std::nullopt }, Tag { "7 ", std::nullopt }, Tag { "+", std::nullopt },
             Tag { "", std::nullopt }, Tag { "9223372036854775807", std::numeric_limits<qint64>::max() },
             Tag { "9223372036854775808", std::nullopt },
             Tag { "-9223372036854775808", std::numeric_limits<qint64>::min() } }) {
        SCOPED_TRACE(tag.text);
        EXPECT_EQ(readTag(QString::fromLatin1(tag.text)), tag.value);
    }

    defaults->setValue(QStringLiteral("systemMessageDefault"), QStringLiteral("Be brief."));
    const QStringList keys = defaults->keys();
    // The stored "Be brief." wins over the text passed here, and opening the editor adds no key. A
    // change of the text is stored at once, without a separate save step.
    SystemMessageEditor editor(*defaults, QStringLiteral("You are a helpful assistant."));
    editor.show();
    EXPECT_EQ(editor.editor()->toPlainText(), QStringLiteral("Be brief."));
    EXPECT_EQ(defaults->keys(), keys);
    editor.editor()->setPlainText(QStringLiteral("Be kind."));
    EXPECT_EQ(defaults->stringValue(QStringLiteral("systemMessageDefault")), QStringLiteral("Be kind."));
}

TEST_F(ClassicPreferenceViewsTest, TheTabBarSelectsByTagAndEveryClickResizes)
{
    preferencesTabBarView bar(*vm);
    bar.show();
    // 9 is a tag and not a position: the bar compares it with the tags of its buttons, and exactly
    // one of them may end up checked.
    vm->setTabCount(9);
    settle();
    QStringList checked;
    for (QToolButton* button : bar.buttons()) {
        if (button->isChecked()) {
            checked << button->text();
        }
    }
    EXPECT_EQ(checked, QStringList { QStringLiteral("AI Providers") });
    QTest::mouseClick(bar.buttons()[2], Qt::LeftButton);
    EXPECT_EQ(vm->viewHeight.get(), 400);
    // Moves the height away from 400, so that the second click on the same tab has to write it
    // again for the next check to hold.
    vm->viewHeight.set(1);
    QTest::mouseClick(bar.buttons()[2], Qt::LeftButton);
    EXPECT_EQ(vm->viewHeight.get(), 400) << "the selected tab still resizes";

    // " 7" is no number for readTag because of its space, while "1" and "01" both read as 1. The
    // three rows thus cover a tag without a value and two rows that share one tag.
    preferencesTabBarView odd(*vm,
        { { QStringLiteral("Blank"), QStringLiteral("gearshape"), QStringLiteral(" 7") },
            { QStringLiteral("One"), QStringLiteral("command"), QStringLiteral("1") },
            { QStringLiteral("Again"), QStringLiteral("command"), QStringLiteral("01") } });
    odd.show();
    // A tag without a value must not be taken for 0 here, although a click on that same button
    // does store 0, as the end of the test shows.
    vm->setTabCount(0);
    settle();
    EXPECT_FALSE(odd.buttons()[0]->isChecked()) << "a tag without a value is never selected";
    QTest::mouseClick(odd.buttons()[1], Qt::LeftButton);
    settle();
    EXPECT_TRUE(odd.buttons()[1]->isChecked());
    EXPECT_TRUE(odd.buttons()[2]->isChecked()) << "two rows of one tag are both selected";
    QTest::mouseClick(odd.buttons()[0], Qt::LeftButton);
    EXPECT_EQ(vm->tabCount.get(), 0);
}

// Sets the look for the whole application before the rows are created, then shows a pane and
// returns its picture. The rows get the pane as parent through its layout, so they are deleted
// with it at the end. EXPECT is used because ASSERT returns without a value and does not compile
// in a function that returns an image.
QImage shootPane(NewPreferencesVM& vm, KeyValueStore& defaults, bool dark)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    applyCorvaneTheme(*application, dark);
    QWidget pane;
    pane.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&pane);
    column->setSpacing(20);
    column->addWidget(new preferencesTabBarView(vm));
    column->addWidget(new lineView());
    column->addWidget(new PreferncesCenterView(vm, defaults, QStringLiteral("Launch at Login"),
        PreferencesInputType::checkBox, { QStringLiteral("Automatically launch Corvane when you log in") }));
    PreferencesRowOptions chat;
    chat.isChatModel = true;
    chat.userDefalutString = QStringLiteral("accuracyZazedEdod");
    column->addWidget(
        new PreferncesCenterView(vm, defaults, QStringLiteral("Chat Model"), PreferencesInputType::dropDown, chat));
    column->addWidget(
        new PreferncesCenterView(vm, defaults, QStringLiteral("Appearance"), PreferencesInputType::apperance));
    column->addWidget(
        new PreferncesCenterView(vm, defaults, QStringLiteral("Diff Viewer"), PreferencesInputType::sliderView));
    column->addWidget(
        new PreferncesCenterView(vm, defaults, QStringLiteral("Privacy"), PreferencesInputType::boldTextView));
    column->addWidget(
        new CorvaneHelpText(QStringLiteral("Number of seconds the diff icon needs to be shown. 0 to disable it.")));
    pane.resize(960, 640);
    pane.show();
    // The picture is taken after the window is exposed and its pending events have run; earlier,
    // the layout or the first paint could still be outstanding.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QCoreApplication::processEvents();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    return corvane::test::view_checks::checkedShot(&pane,
        folder + (dark ? QStringLiteral("/classic-prefs-dark.png") : QStringLiteral("/classic-prefs-light.png")));
}

TEST_F(ClassicPreferenceViewsTest, APaneOfRowsInTheLightAndTheDarkLook)
{
    // The palette belongs to the application and not to this test, so it is put back after both
    // looks; otherwise later tests in the same process would start with the dark one.
    const QPalette before = QApplication::palette();
    const QImage light = shootPane(*vm, *defaults, false);
    const QImage dark = shootPane(*vm, *defaults, true);
    // Two equal pictures would mean that the look never reached the rows.
    EXPECT_NE(light, dark);
    QApplication::setPalette(before);
}

} // namespace
} // namespace corvane::ui
