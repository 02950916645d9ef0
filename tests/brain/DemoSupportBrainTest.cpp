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

} // namespace corvane::demo_support_brain_test
