/*
 * Checks the lookup and filter functions behind the main window: route names and icons, sidebar
 * rows, file tabs, count captions, the offline badge and file images. Several tests are tables
 * whose rows hold an input beside its expected output, walked in a loop that names the failing
 * row. FileFilterTest instead shares one list of files across its checks, so an expected list
 * tells which of those rows a tab lets through. The tests do not depend on one another, and none
 * opens a window.
 */
#include "mainwindow/MainWindowRoutes.h"

#include <gtest/gtest.h>

namespace corvane::mainwindow {
namespace {

TEST(MainWindowRoutes, RoutesKeepTheirRawValuesCaptionsAndIconsInOrder)
{
    struct Row
    {
        SegmentIcon segment;
        const char* raw;
        const char* caption;
        const char* icon;
    };
    // Row order is part of the expectation, since the loop compares allSegmentIcons() by index.
    // Raw value and caption are separate things: home is captioned "Brain", while "Home" belongs
    // to dashboard. An empty caption or icon here matches a null QString as well as an empty one,
    // because Qt compares the two as equal.
    const QList<Row> table { { SegmentIcon::dashboard, "dashboard", "Home", "house" },
        { SegmentIcon::home, "home", "Brain", "brain" }, { SegmentIcon::chat, "chat", "Chat", "message.badge" },
        { SegmentIcon::workFlow, "workFlow", "Work Flow", "" }, { SegmentIcon::preference, "preference", "", "" },
        { SegmentIcon::support, "support", "Support", "questionmark.bubble" } };
    // Ends the test when the sizes differ; otherwise at(i) below could run past the end of the
    // route list.
    ASSERT_EQ(allSegmentIcons().size(), table.size());
    for (int i = 0; i < table.size(); ++i) {
        const Row& row = table.at(i);
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(allSegmentIcons().at(i), row.segment);
        EXPECT_EQ(rawValue(row.segment), QLatin1String(row.raw));
        EXPECT_EQ(title(row.segment), QLatin1String(row.caption));
        EXPECT_EQ(imageName(row.segment), QLatin1String(row.icon));
        // The lookup returns an optional, so finding nothing fails this comparison too. Together
        // with the rawValue check it proves the round trip for the route.
        EXPECT_EQ(segmentIconFromRaw(QLatin1String(row.raw)), row.segment);
    }
    // Lookup goes by the exact raw value: "Chat" is the caption of the route whose raw value is
    // "chat", so it finds nothing, and neither does an empty string.
    EXPECT_FALSE(segmentIconFromRaw(QStringLiteral("Chat")));
    EXPECT_FALSE(segmentIconFromRaw(QString()));
}

TEST(MainWindowRoutes, SidebarItemsKeepOrderAndGiveNamelessBrainsAnEmptyName)
{
    BrainItemNew named;
    named.brainId = QUuid::createUuid();
    named.name = QStringLiteral("Work");
    named.systemIconBrain = QStringLiteral("book");
    // Name and icon stay unset on this record. The name must come out as an empty string, while
    // the icon must stay absent.
    BrainItemNew nameless;
    nameless.brainId = QUuid::createUuid();
    const QList<BrainSidebarItem> items = sidebarItems({ named, nameless });
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).id, *named.brainId);
    EXPECT_EQ(items.at(0).systemIconBrain, QStringLiteral("book"));
    EXPECT_EQ(items.at(1).name, QString());
    EXPECT_FALSE(items.at(1).systemIconBrain);
    EXPECT_TRUE(sidebarItems({}).isEmpty());
}

/// A brain's rows: a folder, files in every state, a file of an integration, a web page.
class FileFilterTest : public ::testing::Test
{
protected:
    // The objectId is new on each call, so the tests recognise rows by path. The status is stored
    // as its number in isLoaded, and the integration argument is the record's id, not the
    // integration's own.
    BrainFiles row(const char* name, bool isFile, indexing::FileLoadedType status,
        std::optional<QUuid> integration = std::nullopt, const char* type = "file")
    {
        BrainFiles file;
        file.objectId = QUuid::createUuid();
        file.path = QLatin1String(name);
        file.isFile = isFile;
        file.isLoaded = qint16(status);
        file.externalIntegration = integration;
        file.type = QLatin1String(type);
        return file;
    }
    QStringList names(const QList<BrainFiles>& files)
    {
        QStringList out;
        for (const BrainFiles& file : files) {
            out.append(file.path.value_or(QString()));
        }
        return out;
    }

    // Two ids stand for one integration: a file row carries the record's id, while the filter is
    // asked for the integration's id. integrationRecord must stay declared above files, because
    // members are initialised in declaration order and files reads it.
    const QUuid integrationRecord = QUuid::createUuid();
    const QUuid integrationId = QUuid::createUuid();
    QList<BrainFiles> files { row("folder", false, indexing::FileLoadedType::Indexed),
        row("done", true, indexing::FileLoadedType::Indexed), row("new", true, indexing::FileLoadedType::NotIndexed),
        row("odd", true, indexing::FileLoadedType::UnSupported),
        row("gone", true, indexing::FileLoadedType::DeletedInAutoSync),
        row("partial", true, indexing::FileLoadedType::PartiallyIndexed),
        row("issue", true, indexing::FileLoadedType::OtherIssues),
        row("synced", true, indexing::FileLoadedType::Indexed, integrationRecord),
        row("page", true, indexing::FileLoadedType::Indexed, std::nullopt, "webURL"),
        row("note", true, indexing::FileLoadedType::Indexed, std::nullopt, "notes") };
};

TEST_F(FileFilterTest, EachTabKeepsItsFilesOfTheKindAndIntegration)
{
    const QHash<QUuid, QUuid> ids { { integrationRecord, integrationId } };
    const auto file = indexing::BrainFileType::File;
    // With allFiles the whole list comes back, folder, web page and integration file included,
    // although the call passes the File kind and no integration.
    EXPECT_EQ(names(filteredBrainFiles(FilterBrainFileStatus::allFiles, files, std::nullopt, file, ids)), names(files));
    // folder, synced, page and note are Indexed too, but each differs from done in one respect:
    // isFile, integration or type. One such mismatch is enough to drop a row.
    EXPECT_EQ(names(filteredBrainFiles(FilterBrainFileStatus::indexed, files, std::nullopt, file, ids)),
        QStringList { QStringLiteral("done") });
    // Three states share this tab: NotIndexed, PartiallyIndexed and OtherIssues. The
    // DeletedInAutoSync row "gone" appears in none of the indexed, notIndexed and unSupported
    // lists.
    EXPECT_EQ(names(filteredBrainFiles(FilterBrainFileStatus::notIndexed, files, std::nullopt, file, ids)),
        (QStringList { QStringLiteral("new"), QStringLiteral("partial"), QStringLiteral("issue") }));
    EXPECT_EQ(names(filteredBrainFiles(FilterBrainFileStatus::unSupported, files, std::nullopt, file, ids)),
        QStringList { QStringLiteral("odd") });
    // The synced row holds integrationRecord, which ids maps to integrationId, so it matches.
    // Asking for an integration also drops done, which has none.
    EXPECT_EQ(names(filteredBrainFiles(FilterBrainFileStatus::indexed, files, integrationId, file, ids)),
        QStringList { QStringLiteral("synced") });
    EXPECT_EQ(names(filteredBrainFiles(
                  FilterBrainFileStatus::indexed, files, std::nullopt, indexing::BrainFileType::WebURL, ids)),
        QStringList { QStringLiteral("page") });
    // Notes are stored as "Notes Captured"; a row typed "notes" is not one of them.
    EXPECT_TRUE(
        filteredBrainFiles(FilterBrainFileStatus::indexed, files, std::nullopt, indexing::BrainFileType::Notes, ids)
            .isEmpty());
    for (FilterBrainFileStatus filter : allFilterBrainFileStatuses()) {
        EXPECT_TRUE(filteredBrainFiles(filter, {}, std::nullopt, file).isEmpty());
    }
}

TEST(MainWindowRoutes, BadgesAndSourcesTitlesFollowTheCount)
{
    // A fixed locale keeps the decimal point in "1.5K" the same on machines with other regional
    // settings.
    const QLocale c(QLocale::C);
    struct Row
    {
        std::optional<int> count;
        bool loading;
        std::optional<QString> badge;
        QString sources;
    };
    // An unset count differs from zero: without loading, the first gives "Sources" and the second
    // "Sources (0)", and neither has a badge. While loading, a zero count still shows "..." in the
    // badge but "Sources (0)" in the title. A positive count wins over loading, so 1500 gives
    // "1.5K" in the badge and the full number in the title.
    const QList<Row> table { { std::nullopt, true, QStringLiteral("..."), QStringLiteral("Sources (...)") },
        { std::nullopt, false, std::nullopt, QStringLiteral("Sources") },
        { 0, true, QStringLiteral("..."), QStringLiteral("Sources (0)") },
        { 0, false, std::nullopt, QStringLiteral("Sources (0)") },
        { 999, false, QStringLiteral("999"), QStringLiteral("Sources (999)") },
        { 1500, true, QStringLiteral("1.5K"), QStringLiteral("Sources (1500)") },
        { 2000000, false, QStringLiteral("2M"), QStringLiteral("Sources (2000000)") } };
    for (const Row& row : table) {
        SCOPED_TRACE(row.sources.toStdString());
        EXPECT_EQ(fileCountBadge(row.count, row.loading, c), row.badge);
        EXPECT_EQ(sidebarSourcesTitle(row.count, row.loading), row.sources);
    }
}

} // namespace
} // namespace corvane::mainwindow

namespace corvane::mainwindow {
namespace {

TEST(OfflineBadge, FollowsTheChatOnTheChatRouteAndTheBrainElsewhere)
{
    const QString offline = offlineProviderName;
    // Leaves brainId unset, which is what lets a record named "default" count as the default brain
    // in the cases below.
    auto brain = [](std::optional<QString> name, QString provider, QString chatProvider) {
        BrainItemNew record;
        record.name = std::move(name);
        record.provider = std::move(provider);
        record.defaultChatProvider = std::move(chatProvider);
        return std::optional<BrainItemNew>(record);
    };
    // A brain of the user's, whatever its name: it has its own id.
    auto withId = [](std::optional<BrainItemNew> record) {
        // Dereferences the optional, so it must be given a record and not std::nullopt.
        record->brainId = QUuid::createUuid();
        return record;
    };
    struct Case
    {
        const char* name;
        SegmentIcon route;
        std::optional<BrainItemNew> selected;
        QString chatProvider;
        bool shown;
    };
    // On the chat route, no brain or the default brain leaves the decision to chatProvider. For
    // another brain its own provider decides: the "Work" case stays hidden although chatProvider
    // and defaultChatProvider are both offline. On the dashboard chatProvider has no say, so no
    // brain means no badge.
    const QList<Case> cases {
        { "dashboard, no brain", SegmentIcon::dashboard, std::nullopt, offline, false },
        { "chat, no brain, on-device chat", SegmentIcon::chat, std::nullopt, offline, true },
        { "chat, no brain, cloud chat", SegmentIcon::chat, std::nullopt, QStringLiteral("OpenAI"), false },
        { "chat, default brain", SegmentIcon::chat, brain(QStringLiteral("default"), QStringLiteral("OpenAI"), {}),
            offline, true },
        { "chat, cloud brain", SegmentIcon::chat, brain(QStringLiteral("Work"), QStringLiteral("OpenAI"), offline),
            offline, false },
        { "chat, cloud brain called default", SegmentIcon::chat,
            withId(brain(QStringLiteral("default"), QStringLiteral("OpenAI"), offline)), offline, false },
        { "dashboard, cloud brain called default, on-device chat", SegmentIcon::dashboard,
            withId(brain(QStringLiteral("default"), QStringLiteral("OpenAI"), offline)), QStringLiteral("OpenAI"),
            false },
        { "dashboard, on-device brain", SegmentIcon::dashboard, brain(QStringLiteral("Work"), offline, offline),
            QStringLiteral("OpenAI"), true },
        { "spelling counts", SegmentIcon::chat, std::nullopt, QStringLiteral(" corvane offline"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offlineBadgeShown(c.route, c.selected, c.chatProvider), c.shown);
    }
}

} // namespace
} // namespace corvane::mainwindow

namespace corvane::mainwindow {
namespace {

TEST(MainWindowRecords, FileImagesGoByTheExactEndingAndSettingsRowsByCaption)
{
    // Endings are compared with their case, so "REPORT.PDF" gets the same fallback icon as
    // "README", which has no ending.
    const QList<std::pair<const char*, const char*>> images { { "report.pdf", "pdfImage" }, { "shot.png", "jpgImage" },
        { "photo.jpeg", "jpgImage" }, { "photo.jpg", "jpgImage" }, { "REPORT.PDF", "txtImage" },
        { "README", "txtImage" } };
    for (const auto& [name, icon] : images) {
        SCOPED_TRACE(name);
        EXPECT_EQ(getIcon(getFileImage(QLatin1String(name))), QLatin1String(icon));
    }
    // Checks the kind itself, since the icon name alone would not show that the file fell through
    // to other.
    EXPECT_EQ(getFileImage(QStringLiteral("REPORT.PDF")), DefaultFileImageEnum::other);
    EXPECT_EQ(chatSettingsFromRaw(QStringLiteral("History Inclusion")), ChatSettingsEnum::historyInclusion);
    EXPECT_FALSE(chatSettingsFromRaw(QStringLiteral("history inclusion")));
    EXPECT_EQ(rawValue(ChatSettingsEnum::clearAll), QStringLiteral("Clear All"));
}

} // namespace
} // namespace corvane::mainwindow
