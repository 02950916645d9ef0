#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

/// The ready-made brain onboarding builds from a few support articles, so a new user can ask a
/// brain something before adding sources of their own. The articles ship inside the program: the
/// brain is built without asking any service, whichever privacy choice the user made.
namespace DemoSupportBrain {

struct TryAskingQuestion
{
    QString title;
    QString subtitle;
    bool operator==(const TryAskingQuestion&) const = default;
};

struct Article
{
    /// The file the brain lists it as.
    QString fileName;
    /// Its resource path.
    QString resource;
};

QString name();
/// The articles: connecting Apple Notes, connecting Obsidian and DEVONthink, adding files.
QList<Article> articles();
/// What the chat offers under "try asking" while this brain is selected.
QList<TryAskingQuestion> tryAskingQuestions();

/// The name is the demo brain's, in any case, or with only characters the folder-name rule drops
/// written differently.
bool isDemoBrain(const std::optional<QString>& name);

} // namespace DemoSupportBrain

} // namespace corvane
