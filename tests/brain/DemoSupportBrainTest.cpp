/*
 * Checks how the demo brain is recognised by its name, and that the articles bundled as resources
 * agree with the list describing them.
 */
#include "brain/DemoSupportBrain.h"

#include <gtest/gtest.h>

#include <QFile>

namespace corvane::demo_support_brain_test {

// Case, spaces and punctuation are ignored, but letters and digits all count: "Demo2" has a digit
// too many and "Suport" a letter too few. No name and an empty name are both refused.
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

TEST(DemoSupportBrain, EveryArticleShipsWithItsTitleAsItsFirstLine)
{
    // A fixed count keeps an empty list from passing the loop below unnoticed.
    ASSERT_EQ(DemoSupportBrain::articles().size(), 3);
    for (const DemoSupportBrain::Article& article : DemoSupportBrain::articles()) {
        QFile shipped(article.resource);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << article.resource.toStdString();
        // Drops a three-character ending such as ".md": "Guide.md" needs "# Guide" as its first
        // line.
        const QString title = article.fileName.chopped(3);
        EXPECT_EQ(QString::fromUtf8(shipped.readLine()).trimmed(), QStringLiteral("# ") + title);
    }
    EXPECT_EQ(DemoSupportBrain::tryAskingQuestions().size(), 3);
}

} // namespace corvane::demo_support_brain_test
