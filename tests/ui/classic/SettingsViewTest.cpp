/*
 * Tests the settings window and its pages, mostly by comparing what a page shows with what it
 * leaves in UserDefaults. The window finds its pages by tag, and each showing takes it back to the
 * tab its parent asked for. The pages differ in when they write: the cost and advanced pages store
 * their values on being shown, the privacy page waits for a flip, and the key page waits for Save.
 * The key goes through the secret store asynchronously, so that test waits for it.
 */
#include "ui/classic/SettingsView.h"

#include "ui/classic/HotKeysManagement.h"

#include "ClassicTestSupport.h"
#include "ai/settings/LegacyKeyMigration.h"
#include "foundation/UserDefaults.h"
#include "platform/InMemorySecretStore.h"
#include "process/AppState.h"
#include "testing/AsyncTestSupport.h"
#include "ui/kit/SubmitButtonView.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

// The label becomes the object name, so a test can tell from the current widget which page was
// laid out under a tab. The widgets are new at each call, one set for one view.
QHash<int, QWidget*> namedPages()
{
    QHash<int, QWidget*> pages;
    for (const settingsTabs::Tab& tab : settingsTabs::tabs()) {
        auto* page = new QWidget;
        page->setObjectName(tab.label);
        pages.insert(tab.tag, page);
    }
    return pages;
}

// The tabs are found by tag: the view first lays out on "Keys" and goes to `tabParent` each time it
// shows; a tag no tab has shows "Keys".
TEST(SettingsViewTest, EachShowingGoesToTheTabTaggedByItsParent)
{
    // This is the order on screen, which is not the order of the numbers; position and tag must
    // not be mixed up.
    const QList<int> tags { 1, 8, 2, 5, 6, 7, 3, 4 };
    QList<int> shownTags;
    for (const settingsTabs::Tab& tab : settingsTabs::tabs()) {
        shownTags << tab.tag;
    }
    EXPECT_EQ(shownTags, tags);
    struct Case
    {
        int tabParent;
        const char* label;
    };
    // Neither 99 nor 0 belongs to a tab, so both have to end on "Keys". The others lie at
    // different positions, so a lookup by index instead of tag would open the wrong page.
    for (const Case& c : { Case { 3, "Support" }, Case { 8, "Brains" }, Case { 2, "Cost & Accuracy" },
             Case { 99, "Keys" }, Case { 0, "Keys" }, Case { 4, "Privacy" } }) {
        SCOPED_TRACE(c.tabParent);
        SettingsView view(c.tabParent, namedPages());
        EXPECT_EQ(view.tabSelection(), 1) << "before it appears";
        // Position 2 holds the tab with tag 2. Qt takes a single "&" in a tab's text as the mark
        // of a shortcut letter and draws "&&" as one ampersand.
        EXPECT_EQ(view.tabText(2), u"Cost && Accuracy") << "the ampersand is shown, not a mnemonic";
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_EQ(view.currentWidget()->objectName(), QString::fromUtf8(c.label)) << "the page of that tab";
    }
    SettingsView view(3, namedPages());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Counting from 0 in the list 1, 8, 2, 5, 6, 7, 3, 4, position 5 is the tab with tag 7.
    view.setCurrentIndex(5);
    EXPECT_EQ(view.tabSelection(), 7);
    view.hide();
    view.show();
    EXPECT_EQ(view.tabSelection(), 3) << "shown again, it returns to its parent's tab";
}

// Fractions survive the slider's scale; a stored value beyond the slider keeps its value until the
// user moves it.
TEST(AdvancedViewTest, TheDiffTimeoutIsWrittenBackAsStoredAndFollowsTheSlider)
{
    struct Case
    {
        const char* name;
        // Empty means that the key was never written, which is a different start from a stored 0.
        std::optional<double> stored;
        const char* label;
        double written;
    };
    // The label cuts the fraction off and does not round: 2.7 shows 2 while 2.7 stays stored. 12.5
    // lies above the slider's end of 10 and must come back as 12.5, not as 10.
    for (const Case& c :
        { Case { "absent", std::nullopt, "(0 seconds)", 0.0 }, Case { "beyond the range", 12.5, "(12 seconds)", 12.5 },
            Case { "fraction", 2.7, "(2 seconds)", 2.7 }, Case { "below one", 0.4, "(0 seconds)", 0.4 } }) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
        if (c.stored) {
            defaults->setValue(AdvancedView::key, *c.stored);
        }
        AdvancedView view(*defaults);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_EQ(view.secondsLabel(), QString::fromUtf8(c.label));
        EXPECT_TRUE(defaults->contains(AdvancedView::key)) << "showing writes the value back";
        // The fallback of -1 is no expected value, so a missing key cannot pass for a stored 0.
        EXPECT_DOUBLE_EQ(defaults->doubleValue(AdvancedView::key, -1), c.written);
    }
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    AdvancedView view(*defaults);
    view.slider()->setValue(view.slider()->maximum());
    EXPECT_DOUBLE_EQ(defaults->doubleValue(AdvancedView::key), 10.0);
    EXPECT_EQ(view.secondsLabel(), u"(10 seconds)");
    // A slider step is a hundredth of a second, so 375 is stored as 3.75.
    view.slider()->setValue(375);
    EXPECT_DOUBLE_EQ(defaults->doubleValue(AdvancedView::key), 3.75);
    // Converting infinity to an integer is undefined in C++, so the label has to catch it before
    // the cast and show 0.
    EXPECT_EQ(AdvancedView::labelFor(std::numeric_limits<double>::infinity()), u"(0 seconds)");
}

// Showing the page is what fills the defaults: rows with no stored label, and the one with a label
// that is not offered, end up with their fallback.
TEST(CostViewTest, ShowingStoresEveryRowsLabelAndUnknownLabelsBecomeTheFallback)
{
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    // "GPT-4" is not among the picker's options, so this row must be overwritten and not kept.
    defaults->setValue(QStringLiteral("accuracyGrammar"), QStringLiteral("GPT-4"));
    classic_test::OpenedUrls opened;
    CostView view(*defaults, false, opened.opener());
    EXPECT_EQ(CostView::rows().size(), 9);
    QComboBox* rewrite = view.picker(QStringLiteral("accuracyRewrite"));
    ASSERT_NE(rewrite, nullptr);
    QStringList options;
    for (int i = 0; i < rewrite->count(); ++i) {
        options << rewrite->itemText(i);
    }
    EXPECT_EQ(options, (QStringList { QStringLiteral("GPT-3.5 Turbo"), QStringLiteral("GPT-3.5 Turbo Instruct") }));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (const CostView::Row& row : CostView::rows()) {
        SCOPED_TRACE(row.key.toStdString());
        // Two rows fall back to a different label than the rest, so one common fallback for all
        // rows would fail here.
        const bool chat = row.key == u"accuracySnippet" || row.key == u"accuracyZazedEdod";
        EXPECT_EQ(defaults->stringValue(row.key), chat ? u"GPT-3.5 Turbo" : u"GPT-3.5 Turbo Instruct");
    }
    // On a combo box that is not editable, setCurrentText selects the entry with this text, so the
    // label has to match an option exactly.
    rewrite->setCurrentText(QStringLiteral("GPT-3.5 Turbo"));
    EXPECT_EQ(defaults->stringValue(QStringLiteral("accuracyRewrite")), u"GPT-3.5 Turbo") << "the label, not the id";
}

// Only an explicit false is off; the tab writes nothing until flipped, and the preferences'
// switch reads what it wrote.
TEST(PrivacySettingsViewTest, TheSwitchReadsAndWritesTheSharedSetting)
{
    // An invalid QVariant stands for a key that was never set. The string is a value of the wrong
    // type; it must read as on and stay in place untouched.
    for (const QVariant& stored : { QVariant(), QVariant(QStringLiteral("string")), QVariant(true) }) {
        std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
        if (stored.isValid()) {
            defaults->setValue(QStringLiteral("privacyTrackingAllowed"), stored);
        }
        PrivacySettingsView view(*defaults, {});
        EXPECT_TRUE(view.eventsSwitch()->isChecked());
        EXPECT_EQ(defaults->contains(QStringLiteral("privacyTrackingAllowed")), stored.isValid()) << "nothing written";
    }
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    PrivacySettingsView view(*defaults, {});
    // The switch starts on, so the first click stores false and the second an explicit true; the
    // key is not removed again.
    view.eventsSwitch()->click();
    EXPECT_EQ(defaults->value(QStringLiteral("privacyTrackingAllowed")), QVariant(false));
    view.eventsSwitch()->click();
    EXPECT_EQ(defaults->value(QStringLiteral("privacyTrackingAllowed")), QVariant(true));
}

// Two addresses are configured, one of them unusable, and the support mail is left without a
// setting, so a valid, a refused and a built-in address are covered in one list.
TEST(SupportSettingsViewTest, LinksOpenTheConfiguredAddressesAndOnlyTheWordsOpenTheVideos)
{
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    defaults->setValue(QStringLiteral("communityInviteURL"), QStringLiteral("https://chat.example/invite"));
    defaults->setValue(QStringLiteral("affiliateProgramURL"), QStringLiteral("not an address"));
    classic_test::OpenedUrls opened;
    int videos = 0;
    SupportSettingsView view(*defaults, opened.opener(), [&videos] { ++videos; });
    EXPECT_TRUE(view.versionLine().startsWith(u"Your app version: "));
    view.button(QStringLiteral("joinDiscord"))->click();
    view.button(QStringLiteral("becomeAffiliate"))->click();
    view.button(QStringLiteral("supportMail"))->click();
    // Three clicks give two URLs in click order; the affiliate link in the middle leaves no entry.
    EXPECT_EQ(opened.urls,
        (QList<QUrl> {
            QUrl(QStringLiteral("https://chat.example/invite")), QUrl(QStringLiteral("mailto:support@corvane.app")) }))
        << "an address that does not parse opens nothing";
    view.button(QStringLiteral("onboardingVideos"))->click();
    EXPECT_EQ(videos, 1);
}

// The key comes from the secret store only; Save stores the text exactly as typed and asks for the
// check; the border follows the verdict.
TEST(ProfileSettingsViewTest, TheKeyIsReadFromTheSecretStoreAndSavedAsTyped)
{
    AppState state;
    auto secrets = std::make_shared<InMemorySecretStore>();
    // Waits until the key is stored, because the view starts to load it on its own once it is
    // built.
    ASSERT_TRUE(async_test::awaitResult(secrets->set(
        LegacyKeyMigration::secretService, QStringLiteral("openAIKey"), SecretString(QStringLiteral("sk-stored")))));
    QStringList checked;
    ProfileSettingsView view(state, secrets, [&checked](const QString& key) { checked << key; }, {});
    ASSERT_TRUE(processEventsUntil([&] { return view.isLoaded(); }));
    EXPECT_EQ(view.keyField()->text(), u"sk-stored");
    // A key being present does not make it accepted; the verdict comes from AppState, where no
    // check has succeeded yet.
    EXPECT_EQ(view.verdict(), u"rejected");

    // The spaces around the key are deliberate: trimming anywhere between the field, the store and
    // the check would change one of the values compared below.
    view.keyField()->setText(QStringLiteral("  sk-new "));
    view.saveButton()->click();
    ASSERT_TRUE(processEventsUntil([&] { return !checked.isEmpty(); }));
    EXPECT_EQ(checked, QStringList { QStringLiteral("  sk-new ") });
    // Read as soon as the check was asked for, so the key must already be saved by then.
    EXPECT_EQ(
        secrets->storedValue(LegacyKeyMigration::secretService, QStringLiteral("openAIKey"))->reveal(), u"  sk-new ");
    state.setActiveOpenKey(true);
    EXPECT_EQ(view.verdict(), u"accepted");
}

// Builds the real pages, several with empty callbacks, and a key page without a secret store, so
// they have to lay themselves out without these services.
TEST(SettingsViewTest, EveryTabInTheLightAndTheDarkLook)
{
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    AppState state;
    QHash<int, QWidget*> pages;
    pages.insert(1, new ProfileSettingsView(state, nullptr, {}, {}));
    pages.insert(8, new BrainsSettingsView({}));
    pages.insert(2, new CostView(*defaults, false, {}));
    pages.insert(7, new AdvancedView(*defaults));
    pages.insert(3, new SupportSettingsView(*defaults, {}, {}));
    pages.insert(4, new PrivacySettingsView(*defaults, {}));
    state.setAllActiveApps({ QStringLiteral("Firefox"), QStringLiteral("Terminal") });
    pages.insert(5, new HotKeysManagement(*defaults, state, true, {}));
    SettingsView view(1, pages);
    view.resize(760, 640);
    for (const settingsTabs::Tab& tab : settingsTabs::tabs()) {
        // No page is built for tag 6, so that tab is passed over.
        if (!pages.contains(tab.tag)) {
            continue;
        }
        view.setTabParent(tab.tag);
        // The view moves to its parent's tab when it is shown, so it is hidden first; left
        // visible, it would stay on the tab of the previous round.
        view.hide();
        classic_test::shootLightAndDark(view, QStringLiteral("classic-settings-") + QString::number(tab.tag));
    }
}

} // namespace
} // namespace corvane::ui
