// The classic about, mobile and privacy panes, offscreen over the preferences state and recording
// doubles.
#include "ui/prefs/classic/ClassicPanes.h"
#include "prefs/PrefsTestSupport.h"
#include "ui/prefs/classic/ClassicPreferenceRows.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace corvane::ui {
namespace {

using namespace Qt::StringLiterals;

class ClassicPanesTest : public test::PrefsFixture
{
};

TEST_F(ClassicPanesTest, TheAboutPaneListsTheEditionsLinksWithSeparatorsBetweenThem)
{
    // Stored before any pane is built, so both editions must show this id in their support line.
    defaults->setValue(u"anonymousId"_s, u"anon-7"_s);
    struct Case
    {
        bool tovalo;
        QStringList row;
        const char16_t* taglineEnd;
    };
    // Separators stand between links only: four links make seven entries and three make five. The
    // affiliate link is missing from the Tovalo row, and no separator is left at its end.
    const Case cases[] = {
        { false, { u"Website"_s, u"|"_s, u"Twitter"_s, u"|"_s, u"Discord"_s, u"|"_s, u"Become an Affiliate"_s },
            u"for Linux" },
        { true, { u"Website"_s, u"|"_s, u"Twitter"_s, u"|"_s, u"Discord"_s }, u" - Tovalo" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tovalo ? "Tovalo" : "direct");
        tovaloEdition = c.tovalo;
        auto vm = makeVM();
        AboutPreferncesCallerView about(*vm);
        EXPECT_EQ(about.linkRowTexts(), c.row);
        QStringList texts;
        for (QLabel* label : about.findChildren<QLabel*>()) {
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains(u"Anonymous Support ID: anon-7"_s));
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
            return text.startsWith(u"Personal AI Writing Assistant"_s)
                && text.endsWith(QString::fromUtf16(c.taglineEnd));
        }));
        // The first link is Website in both editions. The address is recorded in urls, where
        // back() is the latest one opened.
        QTest::mouseClick(about.links().first(), Qt::LeftButton);
        EXPECT_EQ(urls.opened.back(), QUrl(u"https://corvane.app"_s));
    }
}

TEST_F(ClassicPanesTest, TheClassicMobilePaneOffersTheStoreOutsideTheTovaloEdition)
{
    // Relies on the fixture starting outside the Tovalo edition. The flag is switched only after
    // this pane has been checked, and a second view model is made for the other edition.
    auto direct = makeVM();
    iOSPreferencesCallerView storePane(*direct);
    ASSERT_NE(storePane.downloadButton(), nullptr);
    QTest::mouseClick(storePane.downloadButton(), Qt::LeftButton);
    EXPECT_EQ(urls.opened.back().host(), u"apps.apple.com");

    tovaloEdition = true;
    auto tovalo = makeVM();
    iOSPreferencesCallerView tovaloPane(*tovalo);
    EXPECT_EQ(tovaloPane.downloadButton(), nullptr);
}

TEST_F(ClassicPanesTest, TheClassicPrivacyBoxStartsCheckedAndAClickStoresFalse)
{
    auto vm = makeVM();
    PrivacyPreferencesCallerView pane(*vm);
    auto* box = pane.findChild<checkBoxView*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box->box(), Qt::LeftButton);
    // The fallback passed here is true, so false can only come from a value the click has stored.
    // An untouched preference would read as true, matching the box's checked start.
    EXPECT_FALSE(defaults->boolValue(u"privacyTrackingAllowed"_s, true));
}

} // namespace
} // namespace corvane::ui
