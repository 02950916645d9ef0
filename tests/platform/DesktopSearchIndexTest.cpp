/*
 * Checks two halves of desktop search: matching typed terms against preset entries, and handing a
 * chosen identifier to a handler. The matching cases run one fixed list through a table and
 * compare identifiers in order, so both membership and ranking are pinned.
 */
#include "platform/DesktopSearchIndex.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

QStringList ids(const QList<SearchIndexEntry>& entries)
{
    QStringList found;
    for (const SearchIndexEntry& entry : entries) {
        found << entry.identifier;
    }
    return found;
}

// What the shells' typed terms find among the presets, in the order the shells show them.
TEST(DesktopSearchIndex, EveryTermMustFindTheEntryInItsNameOrDescription)
{
    // The list order matters to the expected results. "REPORT" returns "Report" first because it
    // is that entry's whole name, then "Weekly update" (matched through its description) and "Bug
    // report" in the order listed here.
    const QList<SearchIndexEntry> entries {
        { QStringLiteral("Weekly update"), QStringLiteral("Weekly update"), presetSearchDomain,
            QStringLiteral("A short status report") },
        { QStringLiteral("Bug report"), QStringLiteral("Bug report"), presetSearchDomain,
            QStringLiteral("A structured bug report") },
        { QStringLiteral("Report"), QStringLiteral("Report"), presetSearchDomain, QString() },
    };
    struct Case
    {
        const char* what;
        QStringList terms;
        QStringList found;
    };
    const Case cases[] = {
        { "one term, any case, name or description", { QStringLiteral("REPORT") },
            { QStringLiteral("Report"), QStringLiteral("Weekly update"), QStringLiteral("Bug report") } },
        { "every term must match", { QStringLiteral("bug"), QStringLiteral("structured") },
            { QStringLiteral("Bug report") } },
        { "a term that matches nothing", { QStringLiteral("bug"), QStringLiteral("weekly") }, {} },
        { "the typed text whole is split into its words", { QStringLiteral("  status   weekly ") },
            { QStringLiteral("Weekly update") } },
        { "the exact name goes first", { QStringLiteral("bug report") }, { QStringLiteral("Bug report") } },
        { "nothing typed finds nothing", { QStringLiteral(" "), QString() }, {} },
        { "no terms", {}, {} },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(matchingEntries(entries, c.terms)), c.found) << c.what;
    }
}

// A choice made while no handler is set is dropped, not queued: the first "Bug report" is never
// replayed once the handler arrives. Setting an empty handler detaches the old one, so of three
// choices only the middle one is recorded.
TEST(DesktopSearchIndex, TheUsersChoiceReachesTheHandlerOnlyWhileOneIsSet)
{
    RecordingDesktopSearchIndex index;
    index.choose(QStringLiteral("Bug report"));
    QStringList chosen;
    index.setActivationHandler([&chosen](const QString& id) { chosen << id; });
    index.choose(QStringLiteral("Bug report"));
    index.setActivationHandler({});
    index.choose(QStringLiteral("Weekly update"));
    EXPECT_EQ(chosen, QStringList { QStringLiteral("Bug report") });
}

} // namespace
} // namespace corvane
