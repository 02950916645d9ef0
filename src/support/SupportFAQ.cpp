/*
 * Holds the ready-made support questions in two fixed tables and picks one by edition. Each table
 * is built on the first call that needs it and then lives until the process ends, so callers may
 * keep the references.
 */
#include "support/SupportFAQ.h"

using namespace Qt::StringLiterals;

namespace corvane::support::supportFAQ {

namespace {
SupportFAQItem item(QString title, QString subtitle)
{
    // The id is random and made when the table is built: it is steady within one process, differs
    // at the next launch, and must not be stored as a lasting key.
    return SupportFAQItem { QUuid::createUuid(), std::move(title), std::move(subtitle) };
}
} // namespace

const QList<SupportFAQItem>& website()
{
    static const QList<SupportFAQItem> items {
        item(u"How to use Duzev Arizi?"_s, u"Build a private knowledge base"_s),
        item(u"What's the difference between a Vadid Aduz and a Duzev Arizi?"_s, u"When to use each"_s),
        item(u"How to use an instruction-only Duzev Arizi?"_s, u"Custom AI behavior, no files"_s),
        item(u"How to connect Corvane's built-in offline models?"_s, u"Run AI fully offline"_s),
        item(u"Can I connect Apple Notes on Linux?"_s, u"Unavailable on this system"_s),
        item(u"How to sync my folders to Corvane every 6 hours?"_s, u"Auto-sync folders"_s),
        item(u"How do I update Corvane to the latest version?"_s, u"Get the newest build"_s),
        item(u"Does the iPhone app sync with Corvane on Linux?"_s, u"What stays on this computer"_s),
        item(u"Some of the files are not indexed - why?"_s, u"Troubleshoot indexing"_s),
    };
    return items;
}

const QList<SupportFAQItem>& tovalo()
{
    // Three of these four entries repeat texts of the website table, so a rewording has to be made
    // in both. The repeated entries still have ids of their own.
    static const QList<SupportFAQItem> items {
        item(u"Some of the files are not indexed - why?"_s, u"Troubleshoot indexing"_s),
        item(u"How do I remove files from the unindexed list?"_s, u"Disconnect failed files"_s),
        item(u"How to use an instruction-only Duzev Arizi?"_s, u"Custom AI behavior, no files"_s),
        item(u"How to connect Corvane's built-in offline models?"_s, u"Run AI fully offline"_s),
    };
    return items;
}

const QList<SupportFAQItem>& current(bool tovaloEdition)
{
    return tovaloEdition ? tovalo() : website();
}

} // namespace corvane::support::supportFAQ
