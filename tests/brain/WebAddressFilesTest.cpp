/*
 * Checks how lists of web addresses become rows of a brain's file graph, and how such a list is
 * widened with the links found on its pages. A conversion adds a root to the graph it is given and
 * returns the root's key, from which the tests walk down through the children. One address becomes
 * a single page row, while several become a folder whose sub-folders are named after subdomains.
 * Titles come from page metas passed in by the caller, so no test needs the network.
 */
#include "brain/WebAddressFiles.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::WebAddressFiles;

namespace {

// Gives the children in the graph's own order, which the filing tests compare exactly. A key
// without a child list yields an empty list instead of failing.
QStringList childPaths(const BrainFileGraph& graph, const QUuid& folder)
{
    QStringList paths;
    for (const QUuid& key : graph.children(folder).value_or(QList<QUuid>())) {
        paths.append(graph.path(key));
    }
    return paths;
}

// A page's links: itself and one child; a page that cannot be read gives nothing.
QCoro::Task<QStringList> pageLinks(QString address)
{
    // The address is taken by value because a coroutine keeps its own copy of such a parameter,
    // while a reference could outlive the caller's string.
    if (address.contains(QStringLiteral("down"))) {
        co_return QStringList();
    }
    co_return QStringList { address, address + QStringLiteral("/child") };
}

TEST(WebAddressFiles, SubdomainsTakeFirstHostLabelsOnce)
{
    // Labels keep the order of first appearance: docs, then www, then localhost. The text that is
    // no address is skipped, the second docs address adds nothing, and the port does not become
    // part of the label.
    EXPECT_EQ(Subdomains({ QStringLiteral("https://docs.example.com/a"), QStringLiteral("not an address"),
                  QStringLiteral("https://www.example.com/"), QStringLiteral("https://docs.example.com/b"),
                  QStringLiteral("http://localhost:8080/x") }),
        (QStringList { QStringLiteral("docs"), QStringLiteral("www"), QStringLiteral("localhost") }));
}

TEST(WebAddressFiles, OneAddressIsOnePageTitledByItsMeta)
{
    BrainFileGraph graph;
    WebPageMeta meta;
    meta.title = QStringLiteral("Release notes");
    meta.description = QStringLiteral("What changed");
    const QUuid titled = convertURLsToBrainFile(
        graph, { QStringLiteral("https://example.com/notes") }, QStringLiteral("https://example.com"), meta, {}, {});
    EXPECT_TRUE(graph.row(titled).isFile);
    EXPECT_EQ(graph.row(titled).path, QStringLiteral("https://example.com/notes"));
    EXPECT_EQ(graph.row(titled).urlTitle, QStringLiteral("Release notes"));

    // Converting the same address again into the same graph gives a root of its own, and without
    // any meta the address itself serves as the title.
    const QUuid bare = convertURLsToBrainFile(graph, { QStringLiteral("https://example.com/notes") },
        QStringLiteral("https://example.com"), std::nullopt, {}, {});
    EXPECT_EQ(graph.row(bare).urlTitle, QStringLiteral("https://example.com/notes"));
}

// The sheets hand no meta of their own: the root takes the title fetched for its page, the host
// only when the page has none.
TEST(WebAddressFiles, TheRootIsTitledByTheFetchedPageAndByItsHostWithoutOne)
{
    const QString page = QStringLiteral("http://127.0.0.1:8080/orion");
    const QString other = QStringLiteral("http://127.0.0.1:8080/tides");
    // The description is set whatever the title is, so a case with a blank title can still show
    // that the rest of the meta was used.
    const auto fetched = [](const QString& title) {
        WebPageMeta meta;
        meta.title = title;
        meta.description = QStringLiteral("About it");
        return meta;
    };
    const struct
    {
        const char* what;
        QStringList urls;
        PageMetas metas;
        QString title;
    } cases[] = {
        { "one titled page", { page }, { { page, fetched(QStringLiteral("Orion launch")) } },
            QStringLiteral("Orion launch") },
        { "one page without a title", { page }, { { page, fetched(QStringLiteral("  ")) } },
            QStringLiteral("127.0.0.1") },
        { "one page nobody fetched", { page }, {}, page },
        { "a site titled by its main page", { page, other },
            { { page, fetched(QStringLiteral("Orion launch")) }, { other, fetched(QStringLiteral("Tides")) } },
            QStringLiteral("Orion launch") },
        { "a site whose main page has no title", { page, other }, { { page, fetched(QString()) } },
            QStringLiteral("127.0.0.1") },
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        BrainFileGraph graph;
        const QUuid root = convertURLsToBrainFile(graph, one.urls, page, std::nullopt, one.metas, {});
        EXPECT_EQ(graph.row(root).urlTitle, one.title);
        // Holds for blank titles too: falling back to the host replaces the title alone, and the
        // description still comes from the fetched meta.
        if (one.metas.contains(page)) {
            EXPECT_EQ(graph.row(root).urlDescription, QStringLiteral("About it"));
        }
    }
}

// Pages of the main label sit under the root; every other subdomain gets a folder, also those
// listed after the main label, so no address is left without a row.
TEST(WebAddressFiles, SeveralAddressesAreFiledBySubdomain)
{
    BrainFileGraph graph;
    WebPageMeta fetched;
    fetched.title = QStringLiteral("Docs home");
    RowOptions options;
    options.canSync = true;
    const QStringList urls { QStringLiteral("https://www.example.com/a"), QStringLiteral("https://docs.example.com/b"),
        QStringLiteral("https://www.other.org/c"), QStringLiteral("https://blog.example.com/d"),
        QStringLiteral("garbage") };
    const QUuid root = convertURLsToBrainFile(graph, urls, QStringLiteral("https://www.example.com"), std::nullopt,
        { { QStringLiteral("https://docs.example.com/b"), fetched } }, options);

    const BrainFiles& folder = graph.row(root);
    EXPECT_FALSE(folder.isFile);
    EXPECT_EQ(folder.path, QStringLiteral("www.example.com"));
    EXPECT_TRUE(folder.canSync);
    // Sub-folders come before the root's own pages, each group in the order of the input. The
    // index lookups below rely on this.
    EXPECT_EQ(childPaths(graph, root),
        (QStringList { QStringLiteral("docs"), QStringLiteral("blog"), QStringLiteral("https://www.example.com/a"),
            QStringLiteral("https://www.other.org/c") }));

    const QList<QUuid> children = graph.children(root).value();
    const QUuid docs = children.at(0);
    ASSERT_EQ(childPaths(graph, docs), QStringList { QStringLiteral("https://docs.example.com/b") });
    const BrainFiles& page = graph.row(graph.children(docs)->constFirst());
    EXPECT_EQ(page.urlTitle, QStringLiteral("Docs home"));
    // The graph lists this page under docs, yet its parentId holds the root's id. Code that
    // follows parentId therefore skips the sub-folder level.
    EXPECT_EQ(page.parentId, folder.id) << "pages under a sub-folder name the root as parent";
    EXPECT_EQ(page.isLoaded, brainfile::notIndexed);
    // A page whose meta could not be fetched has an empty title.
    EXPECT_EQ(graph.row(children.at(2)).urlTitle, QString());
}

TEST(WebAddressFiles, ARootThatIsNoAddressKeepsItsTextAndFilesEveryHostUnderFolders)
{
    BrainFileGraph graph;
    // A root text without a host has no main label, so no page can sit directly under the root and
    // both a and b get a folder.
    const QUuid root = convertURLsToBrainFile(graph,
        { QStringLiteral("https://a.example.com/1"), QStringLiteral("https://b.example.com/2") },
        QStringLiteral("My site"), std::nullopt, {}, {});
    EXPECT_EQ(graph.row(root).path, QStringLiteral("My site"));
    EXPECT_EQ(childPaths(graph, root), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));

    // An empty list still yields a root, and it is a folder, not a page, even though the root text
    // is a valid address.
    const QUuid empty = convertURLsToBrainFile(graph, {}, QStringLiteral("https://example.com"), std::nullopt, {}, {});
    EXPECT_FALSE(graph.row(empty).isFile);
    EXPECT_TRUE(childPaths(graph, empty).isEmpty());
}

TEST(WebAddressFiles, WideningJoinsEachPagesLinksAndStopsAtTheLimit)
{
    // Counts the calls outside the coroutine, so the total carries over from one fetchChildURLs
    // call to the next.
    int crawled = 0;
    auto links = [&crawled](QString address) {
        ++crawled;
        return pageLinks(std::move(address));
    };
    // Both pages are crawled, but the unreadable one returns no links and so drops out of the
    // result together with its own address.
    EXPECT_EQ(
        QCoro::waitFor(fetchChildURLs({ QStringLiteral("https://a.com"), QStringLiteral("https://down.com") }, links)),
        (QStringList { QStringLiteral("https://a.com"), QStringLiteral("https://a.com/child") }));
    EXPECT_EQ(crawled, 2);

    QStringList many;
    // The 305 addresses reach the limit by themselves. The result is the first siteMapUrlsLimit of
    // them in order, and the counter stays at 2 from the crawl above.
    for (int i = 0; i < 305; ++i) {
        many.append(QStringLiteral("https://s.com/%1").arg(i));
    }
    EXPECT_EQ(QCoro::waitFor(fetchChildURLs(many, links)), many.mid(0, siteMapUrlsLimit));
    EXPECT_EQ(crawled, 2) << "nothing is fetched once the list is full";
    EXPECT_TRUE(QCoro::waitFor(fetchChildURLs({}, links)).isEmpty());
}

} // namespace
