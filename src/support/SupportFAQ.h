#pragma once

#include <QList>
#include <QString>
#include <QUuid>

namespace corvane::support {

/// A frequently asked question of the support landing page; a tap sends its title.
struct SupportFAQItem
{
    QUuid id;
    QString title;
    QString subtitle;
};

namespace supportFAQ {
/// The nine questions of the direct and App Store editions, made once per process.
const QList<SupportFAQItem>& website();
/// The four questions of the Tovalo edition.
const QList<SupportFAQItem>& tovalo();
/// The table of the running edition.
const QList<SupportFAQItem>& current(bool tovaloEdition);
} // namespace supportFAQ

} // namespace corvane::support
