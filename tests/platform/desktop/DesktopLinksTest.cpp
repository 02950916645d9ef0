#include "platform/desktop/DesktopLinks.h"
#include "platform/AlertService.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace corvane {
namespace {

struct UnopenedLink
{
    const char* name;
    QUrl address;
    QString title;
    /// What the message names, for the user to know what did not open.
    QString names;
    /// What the card's button copies, to go on by hand; empty: no button.
    QString copies;
};

const UnopenedLink unopenedLinks[] = {
    { "WebPage", QUrl(QStringLiteral("https://mail.example.com/compose?to=a%40b.org&body=Hi%20there%0A")),
        QStringLiteral("No Browser Opened the Page"), QStringLiteral("a page of mail.example.com"),
        QStringLiteral("https://mail.example.com/compose?to=a%40b.org&body=Hi%20there%0A") },
    { "Mail", QUrl(QStringLiteral("mailto:help@example.com?subject=Setup")),
        QStringLiteral("No Mail Program Opened the Message"), QStringLiteral("an e-mail to help@example.com"),
        QStringLiteral("help@example.com") },
    { "File", QUrl::fromLocalFile(QStringLiteral("/home/ada/Orion plan.md")),
        QStringLiteral("No Application Opened the File"), QStringLiteral("“Orion plan.md”"), QString() },
    // A folder is shown by a file manager, which the desktop may lack as well.
    { "Folder", QUrl::fromLocalFile(QDir::tempPath()), QStringLiteral("No File Manager Opened the Folder"),
        QStringLiteral("the folder “") + QFileInfo(QDir::tempPath()).fileName() + QStringLiteral("”"), QString() },
};

class DesktopLinksWithoutApplications : public testing::TestWithParam<UnopenedLink>
{
};

// A desktop with no application for an address opens nothing and tells nobody: the click would
// seem to do nothing, so the banner says what did not open and offers what to go on with by hand.
TEST_P(DesktopLinksWithoutApplications, SayWhatWasNotOpenedAndHowToGoOn)
{
    auto alerts = std::make_shared<ScriptedAlertService>();
    QList<QUrl> handed;
    const DesktopLinks links(alerts, [&handed](const QUrl& url) {
        handed << url;
        return false;
    });
    EXPECT_FALSE(links.opener()(GetParam().address));
    EXPECT_EQ(handed, QList<QUrl> { GetParam().address });
    ASSERT_EQ(alerts->banners().size(), 1);
    const Banner& said = alerts->banners().first();
    EXPECT_EQ(said.kind, BannerKind::Warning);
    EXPECT_EQ(said.title, GetParam().title);
    EXPECT_TRUE(said.message.contains(GetParam().names)) << said.message.toStdString();
    EXPECT_EQ(said.copyText, GetParam().copies);
    EXPECT_EQ(said.copyTitle.isEmpty(), GetParam().copies.isEmpty());
    // The folders above a file are the user's; its name is enough to find it.
    EXPECT_FALSE(said.message.contains(QStringLiteral("/home/ada"))) << said.message.toStdString();
    EXPECT_FALSE(said.message.contains(QDir::tempPath() + QLatin1Char('/'))) << said.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DesktopLinksWithoutApplications, testing::ValuesIn(unopenedLinks),
    [](const testing::TestParamInfo<UnopenedLink>& info) { return std::string(info.param.name); });

TEST(DesktopLinks, AnOpenedAddressOrNoAddressAtAllSaysNothing)
{
    auto alerts = std::make_shared<ScriptedAlertService>();
    int launches = 0;
    const DesktopLinks links(alerts, [&launches](const QUrl&) {
        ++launches;
        return true;
    });
    EXPECT_TRUE(links.open(QUrl(QStringLiteral("https://example.com/"))));
    EXPECT_FALSE(links.open(QUrl()));
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(alerts->banners().isEmpty());
}

// The program's own launcher is the desktop's: an address a handler takes counts as opened, one
// that nothing takes as a failure said to the user.
TEST(DesktopLinks, TheDefaultLauncherIsTheDesktops)
{
    auto alerts = std::make_shared<ScriptedAlertService>();
    const DesktopLinks links(alerts);
    QObject nobody;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &nobody, "noBrowserHere");
    EXPECT_FALSE(links.open(QUrl(QStringLiteral("https://example.com/page"))));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(alerts->banners().size(), 1);
    EXPECT_EQ(alerts->banners().first().copyText, QStringLiteral("https://example.com/page"));
}

} // namespace
} // namespace corvane
