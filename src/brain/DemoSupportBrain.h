#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

/// The ready-made brain onboarding builds from a few support articles, so a new user can ask a
/// brain something before adding sources of their own.
namespace DemoSupportBrain {

struct TryAskingQuestion
{
    QString title;
    QString subtitle;
    bool operator==(const TryAskingQuestion&) const = default;
};

QString name();
/// The address the articles hang under; they share its host, so they file under one folder.
QString mainDomain();
/// The articles: connecting Apple Notes, connecting Obsidian and DEVONthink, adding files.
QStringList urls();
/// `addresses` moved to the scheme, host and port of `hostSetting` (the setting that points the
/// demo brain at another support site), or as they are when the setting is empty or no address.
QStringList onHost(const QStringList& addresses, const QString& hostSetting);
/// What the chat offers under "try asking" while this brain is selected.
QList<TryAskingQuestion> tryAskingQuestions();

/// The name is the demo brain's, in any case, or with only characters the folder-name rule drops
/// written differently.
bool isDemoBrain(const std::optional<QString>& name);

} // namespace DemoSupportBrain

} // namespace corvane
