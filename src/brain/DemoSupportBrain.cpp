/*
 * Supplies the fixed content of the demo brain: its name, its help articles and the suggested
 * questions. The name and the test for it both rest on the store's brain records, so the two agree
 * on one definition.
 */
#include "brain/DemoSupportBrain.h"

#include "store/BrainRecords.h"

namespace corvane::DemoSupportBrain {

QString name()
{
    return demoBrainName();
}

QList<Article> articles()
{
    // The title gets ".md" added here, while the resource name already carries it and only
    // receives the folder prefix.
    auto article = [](const QString& title, const QString& resource) {
        return Article { title + QStringLiteral(".md"), QStringLiteral(":/onboarding/help/") + resource };
    };
    return {
        article(QStringLiteral("Connecting Apple Notes"), QStringLiteral("connecting-apple-notes.md")),
        article(QStringLiteral("Connecting Obsidian and DEVONthink"),
            QStringLiteral("connecting-obsidian-and-devonthink.md")),
        article(QStringLiteral("Adding Files to a Brain"), QStringLiteral("adding-files-to-a-brain.md")),
    };
}

QList<TryAskingQuestion> tryAskingQuestions()
{
    return {
        { QStringLiteral("How do I connect Apple Notes to Corvane?"),
            QStringLiteral("Why Apple Notes is unavailable here, and what to use instead.") },
        { QStringLiteral("How does auto-sync keep my brain up to date?"),
            QStringLiteral("How Corvane automatically re-indexes your connected sources.") },
        { QStringLiteral("How do I get help or contact Corvane support?"),
            QStringLiteral("Where to reach the team and find support articles.") },
    };
}

bool isDemoBrain(const std::optional<QString>& candidate)
{
    // A brain without a name is never the demo brain.
    return candidate && isDemoBrainName(*candidate);
}

} // namespace corvane::DemoSupportBrain
