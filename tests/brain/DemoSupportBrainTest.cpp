#include "brain/DemoSupportBrain.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace corvane::demo_support_brain_test {

TEST(DemoSupportBrain, RecognisedByNameInAnyCaseOrWithDroppedCharactersOnly)
{
    struct Case
    {
        std::optional<QString> name;
        bool demo;
    };
    const Case cases[] = {
        { std::nullopt, false },
        { QString(), false },
        { QStringLiteral("Corvane Support (Demo)"), true },
        { QStringLiteral("CORVANE support (demo)"), true },
        { QStringLiteral("corvanesupportdemo"), true },
        { QStringLiteral("Corvane-Support [Demo]!"), true },
        { QStringLiteral("CORVANE-support [dEMO]"), true },
        { QStringLiteral("  corvane SUPPORT demo  "), true },
        { QStringLiteral("Corvane Support (Demo2)"), false },
        { QStringLiteral("Corvane Suport (Demo)"), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DemoSupportBrain::isDemoBrain(c.name), c.demo)
            << c.name.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST(DemoSupportBrain, ArticlesShareTheMainDomainsHost)
{
    const QUrl main(DemoSupportBrain::mainDomain());
    ASSERT_EQ(DemoSupportBrain::urls().size(), 3);
    for (const QString& article : DemoSupportBrain::urls()) {
        EXPECT_EQ(QUrl(article).host(), main.host());
        EXPECT_EQ(QUrl(article).scheme(), QStringLiteral("https"));
    }
    EXPECT_EQ(DemoSupportBrain::tryAskingQuestions().size(), 3);
}

TEST(DemoSupportBrain, TheHostSettingMovesOnlySchemeHostAndPort)
{
    const QStringList articles { QStringLiteral(
        "https://help.corvane.app/articles/adding-files-to-a-brain?ref=app#top") };
    struct Case
    {
        QString setting;
        QString expected;
    };
    const Case cases[] = {
        { QString(), articles[0] },
        { QStringLiteral("not an address"), articles[0] },
        { QStringLiteral("http://"), articles[0] },
        { QStringLiteral("http://127.0.0.1:8123"),
            QStringLiteral("http://127.0.0.1:8123/articles/adding-files-to-a-brain?ref=app#top") },
        // The setting's own path and query are not the articles'.
        { QStringLiteral("http://localhost:9000/elsewhere?x=1"),
            QStringLiteral("http://localhost:9000/articles/adding-files-to-a-brain?ref=app#top") },
        { QStringLiteral("https://support.example.org"),
            QStringLiteral("https://support.example.org/articles/adding-files-to-a-brain?ref=app#top") },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DemoSupportBrain::onHost(articles, c.setting), QStringList { c.expected }) << c.setting.toStdString();
    }
    const QStringList all = DemoSupportBrain::onHost(DemoSupportBrain::urls(), QStringLiteral("http://127.0.0.1:8123"));
    ASSERT_EQ(all.size(), DemoSupportBrain::urls().size());
    for (const QString& address : all) {
        EXPECT_TRUE(address.startsWith(QStringLiteral("http://127.0.0.1:8123/articles/"))) << address.toStdString();
    }
}

} // namespace corvane::demo_support_brain_test
