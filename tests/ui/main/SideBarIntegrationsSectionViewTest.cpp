// The integrations section over a scripted source: rows, counts, choosing, the shared-brain refusal
// and the delete question; screenshots in the light and the dark look under "artifacts/".

#include "../../mainwindow/MainWindowFakes.h"

#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/kit/IntegrationButtonRow.h"
#include "ui/main/SideBarIntegrationsSectionView.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

using indexing::BrainFileType;
using indexing::IntegrationType;
using mainwindow::FilterBrainFileStatus;
using mainwindow::MainWindowModel;

// Every call draws a fresh objectId, so two records of the same kind stay distinct. That id is
// what deletion matches on, while `id` is the one that counts and the owner's binding use; mixing
// them up would make a lookup miss.
ExternalIntegration integration(const QString& type, std::optional<QString> title, std::optional<QUuid> id)
{
    ExternalIntegration record;
    record.objectId = QUuid::createUuid();
    record.integrationType = type;
    record.title = std::move(title);
    record.externalIntergrationID = id;
    record.isActive = true;
    return record;
}

// Fixture whose source callbacks read the members below at the moment they are called. A test
// therefore changes `connected`, `counts` or `sharedByOther` and lets the view read again; nothing
// has to be wired a second time.
class IntegrationsSectionTest : public ::testing::Test
{
protected:
    IntegrationsSectionTest()
    {
        MainWindowModel::Services services;
        services.brains = &brains;
        services.chat = &chat;
        services.defaults = UserDefaults::createTemporary();
        owner = std::make_unique<MainWindowModel>(std::move(services), MainWindowModel::Opening {});
        source.connected = [this] {
            return connected;
        };
        source.fileCount = [this](const QString& key) -> std::optional<int> {
            // A key without an entry gives nullopt rather than 0, which keeps "no count known"
            // apart from "counted, none found".
            return counts.contains(key) ? std::optional<int>(counts.value(key)) : std::nullopt;
        };
        // Stands in for the store: it notes the request and also drops the record from
        // `connected`, so the next read of the list no longer holds it. The empty result means
        // success.
        source.deleteIntegration = [this](const QUuid& record) -> Result<void> {
            deleted.append(record);
            connected.removeIf([&record](const ExternalIntegration& item) { return item.objectId == record; });
            return {};
        };
        source.sharedByOther = [this] {
            return sharedByOther;
        };
        source.addBanner = [this](LumenoErrorItem item) {
            banners.append(item);
        };
        source.resetNavigation = [this] {
            ++navigationResets;
        };
    }

    // The view holds on to the owner and the alerts of the fixture, so the returned pointer must
    // be gone before the fixture is; as a local of the test body it is. State set before this call
    // is what the first rows show.
    std::unique_ptr<SideBarIntegrationsSectionView> open()
    {
        auto view = std::make_unique<SideBarIntegrationsSectionView>(*owner, source, &alerts);
        view->resize(260, 160);
        view->show();
        async_test::processEventsUntil([&view] { return view->isVisible(); });
        return view;
    }

    // Folds the link symbol into the text, so that one list comparison checks the order, the
    // titles and which rows merely offer a connection.
    QStringList titles(const SideBarIntegrationsSectionView& view) const
    {
        QStringList shown;
        for (IntegrationButtonRow* row : view.rows()) {
            shown.append(row->text() + (row->showsLinkSymbol() ? QStringLiteral(" (connect)") : QString()));
        }
        return shown;
    }

    // The fakes stand before `owner`, which was given pointers to them. Members are destroyed in
    // reverse order, so the model goes first and its services outlive it.
    mainwindow::testing::FakeBrains brains;
    mainwindow::testing::FakeChat chat;
    std::unique_ptr<MainWindowModel> owner;
    IntegrationsSectionSource source;
    ScriptedAlertService alerts;
    QList<ExternalIntegration> connected;
    QHash<QString, int> counts;
    QList<QUuid> deleted;
    QList<LumenoErrorItem> banners;
    bool sharedByOther = false;
    // A plain count rather than a flag, so that a press which resets the navigation twice, or not
    // at all, is noticed.
    int navigationResets = 0;
};

TEST(IntegrationRowLook, TitleAndIconByStoredKind)
{
    struct Case
    {
        std::optional<QString> type;
        std::optional<QString> title;
        IntegrationRowLook look;
    };
    // The icon follows the kind alone, while a stored title wins over the kind's own name:
    // "notion" with "Team wiki" keeps the Notion icon. An unknown kind and a missing one both end
    // as "Unknown" with no icon name.
    const QList<Case> cases {
        { QStringLiteral("notion"), std::nullopt,
            { QStringLiteral("notionIntegrationIcon"), QStringLiteral("Notion") } },
        { QStringLiteral("notion"), QStringLiteral("Team wiki"),
            { QStringLiteral("notionIntegrationIcon"), QStringLiteral("Team wiki") } },
        { QStringLiteral("googleDrive"), std::nullopt,
            { QStringLiteral("GoogleDrive"), QStringLiteral("Google Drive") } },
        { QStringLiteral("fax machine"), std::nullopt, { QString(), QStringLiteral("Unknown") } },
        { std::nullopt, std::nullopt, { QString(), QStringLiteral("Unknown") } },
    };
    for (const Case& item : cases) {
        EXPECT_EQ(integrationRowLook(item.type, item.title), item.look)
            << item.type.value_or(QStringLiteral("none")).toStdString();
    }
    // Every kind a brain can connect is drawn with a symbol of the icon table.
    for (const IntegrationType kind : { IntegrationType::AppleNotes, IntegrationType::Devonthink,
             IntegrationType::GoogleDrive, IntegrationType::Loqseq, IntegrationType::Notion, IntegrationType::Obsidian,
             IntegrationType::Roam, IntegrationType::Zoom }) {
        const IntegrationRowLook look = integrationRowLook(indexing::rawValue(kind), std::nullopt);
        EXPECT_FALSE(iconResourcePath(look.iconName).isEmpty()) << look.title.toStdString();
    }
    const QUuid id = QUuid::fromString(QStringLiteral("{6f1c1a2e-0b7d-4c55-9f0e-0123456789ab}"));
    // The key is the id in upper case without braces, followed directly by "allFiles". Without an
    // id just the suffix remains, so the key for all integrations is "allFiles".
    EXPECT_EQ(integrationCountKey(id), QStringLiteral("6F1C1A2E-0B7D-4C55-9F0E-0123456789ABallFiles"));
    EXPECT_EQ(integrationCountKey(std::nullopt), QStringLiteral("allFiles"));
}

TEST_F(IntegrationsSectionTest, ConnectedKindsLeaveTheDefaultListAndShowTheirCounts)
{
    // With nothing connected the two default kinds are offered, each with the link symbol and no
    // count.
    auto view = open();
    EXPECT_EQ(
        titles(*view), (QStringList { QStringLiteral("Apple Notes (connect)"), QStringLiteral("Notion (connect)") }));
    for (IntegrationButtonRow* row : view->rows()) {
        EXPECT_EQ(row->trailingText(), QString());
    }

    const QUuid notionId = QUuid::createUuid();
    // Notion is a default kind and so moves from the offers to the connected rows; Zoom is not one
    // and simply adds a row. That gives two connected rows followed by the one remaining offer,
    // three in all.
    connected = { integration(QStringLiteral("notion"), std::nullopt, notionId),
        integration(QStringLiteral("zoom"), QStringLiteral("Calls"), QUuid::createUuid()) };
    // The count is filed under the external id, not under the record's objectId.
    counts.insert(integrationCountKey(notionId), 42);
    view->refresh();
    EXPECT_EQ(titles(*view),
        (QStringList { QStringLiteral("Notion"), QStringLiteral("Calls"), QStringLiteral("Apple Notes (connect)") }));
    EXPECT_EQ(view->rows().at(0)->trailingText(), QStringLiteral("42"));
    EXPECT_EQ(view->rows().at(1)->trailingText(), QString()) << "a missing count shows 0";
    EXPECT_EQ(view->iconNameOf(view->rows().at(1)), QStringLiteral("Zoom"));

    // The owner announces changes many times while a brain indexes: rows that would show the same
    // stay, a new count makes them anew.
    const QList<IntegrationButtonRow*> shown = view->rows();
    Q_EMIT owner->objectWillChange();
    QCoreApplication::processEvents();
    // Compares the row pointers, not their texts: equal pointers show that the widgets were kept
    // and not rebuilt with the same content.
    EXPECT_EQ(view->rows(), shown);
    counts.insert(integrationCountKey(notionId), 43);
    Q_EMIT owner->objectWillChange();
    // Fetches the rows anew on each poll, because the new count replaces the widgets. The pointers
    // in `shown` must not be followed after this point.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return view->rows().at(0)->trailingText() == u"43"; }));
    EXPECT_EQ(view->rows().size(), 3);

    // Now Notion, Zoom and Apple Notes are all connected: still three rows, but no offer among
    // them.
    connected.append(integration(QStringLiteral("appleNotes"), std::nullopt, QUuid::createUuid()));
    view->refresh();
    EXPECT_EQ(view->rows().size(), 3) << "with both defaults connected the default list is empty";
    for (IntegrationButtonRow* row : view->rows()) {
        EXPECT_FALSE(row->showsLinkSymbol());
    }
}

TEST_F(IntegrationsSectionTest, ChoosingARowOrMoreWritesTheOwnersBindings)
{
    const QUuid notionId = QUuid::createUuid();
    connected = { integration(QStringLiteral("notion"), std::nullopt, notionId) };
    // Starts from a filter other than allFiles; otherwise the reset expected after the click would
    // pass without anything having happened.
    owner->currentFilter.set(FilterBrainFileStatus::indexed);
    auto view = open();

    view->rows().at(0)->click();
    EXPECT_EQ(owner->externalIntegrationID.get(), notionId);
    EXPECT_EQ(owner->selectedContent.get(), BrainFileType::Integrations);
    EXPECT_EQ(owner->currentFilter.get(), FilterBrainFileStatus::allFiles);
    EXPECT_EQ(navigationResets, 1);
    ASSERT_TRUE(async_test::processEventsUntil([&view] { return view->rows().at(0)->drawsBackground(); }))
        << "the shown integration's row stays selected";

    int bindingWrites = 0;
    owner->externalIntegrationID.subscribe(view.get(), [&bindingWrites](const auto&) { ++bindingWrites; });
    // Taken after subscribing, so a call made by the subscription itself would not be counted as a
    // write.
    const int before = bindingWrites;
    view->moreButton()->click();
    EXPECT_EQ(owner->externalIntegrationID.get(), std::nullopt);
    EXPECT_EQ(bindingWrites - before, 1);
    view->moreButton()->click();
    EXPECT_EQ(bindingWrites - before, 1) << "an unbound integration is not written again";
    EXPECT_EQ(owner->selectedContent.get(), BrainFileType::Integrations);
    // One reset from the row and one from each of the two presses on More: the second press skips
    // the binding but still resets the navigation.
    EXPECT_EQ(navigationResets, 3);

    std::optional<IntegrationType> asked;
    QObject::connect(view.get(), &SideBarIntegrationsSectionView::connectionRequested, view.get(),
        [&asked](IntegrationType type) { asked = type; });
    // Row 0 is the connected Notion, so row 1 is the Apple Notes offer. Clicking it asks for a
    // connection instead of choosing content.
    view->rows().at(1)->click();
    EXPECT_EQ(asked, IntegrationType::AppleNotes);
    EXPECT_TRUE(banners.isEmpty());
}

TEST_F(IntegrationsSectionTest, ABrainSharedByAnotherOnlyWarnsWhenAConnectionIsAsked)
{
    sharedByOther = true;
    auto view = open();
    bool asked = false;
    QObject::connect(view.get(), &SideBarIntegrationsSectionView::connectionRequested, view.get(),
        [&asked](IntegrationType) { asked = true; });
    // Nothing is connected here, so row 1 is the Notion offer. The refusal has to stop the signal
    // and add exactly one banner.
    view->rows().at(1)->click();
    EXPECT_FALSE(asked);
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.first().message, SideBarIntegrationsSectionView::sharedByOtherMessage);
    EXPECT_EQ(banners.first().type, LumenoErrorType::warning);
    EXPECT_EQ(banners.first().autoDismissAfter, 5.0);
    view->moreButton()->click();
    EXPECT_EQ(owner->selectedContent.get(), BrainFileType::Integrations) << "more still works";
}

TEST_F(IntegrationsSectionTest, DeletingAsksFirstAndNoKeepsTheIntegration)
{
    connected = { integration(QStringLiteral("notion"), std::nullopt, QUuid::createUuid()) };
    // A copy, not a reference: the confirmed delete removes this element from `connected`, and the
    // record is still read afterwards.
    const ExternalIntegration record = connected.first();
    auto view = open();

    // The answer is set before the question is asked, since requestDelete is a coroutine that
    // waitFor runs to its end before the test goes on.
    alerts.setNextAnswer(QStringLiteral("No"));
    QCoro::waitFor(view->requestDelete(record));
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions().first().title, SideBarIntegrationsSectionView::deleteAlertTitle);
    EXPECT_EQ(alerts.questions().first().buttons, (QStringList { QStringLiteral("Yes"), QStringLiteral("No") }));
    EXPECT_TRUE(deleted.isEmpty());

    alerts.setNextAnswer(QStringLiteral("Yes"));
    QCoro::waitFor(view->requestDelete(record));
    // The list holds one id after both questions, so the first answer deleted nothing. The rows
    // below return to the two offers without a refresh from the test.
    EXPECT_EQ(deleted, QList<QUuid> { record.objectId });
    EXPECT_EQ(
        titles(*view), (QStringList { QStringLiteral("Apple Notes (connect)"), QStringLiteral("Notion (connect)") }));
}

TEST_F(IntegrationsSectionTest, LooksRightInLightAndDark)
{
    const QUuid notionId = QUuid::createUuid();
    connected = { integration(QStringLiteral("notion"), QStringLiteral("Team wiki"), notionId) };
    counts.insert(integrationCountKey(notionId), 12);
    owner->externalIntegrationID.set(notionId);
    owner->selectedContent.set(BrainFileType::Integrations);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Theme, palette and font belong to the whole application, so they are remembered here and put
    // back at the end; later tests in the same process would otherwise start with this look.
    const QPalette before = QApplication::palette();
    const QFont fontBefore = QApplication::font();
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        auto view = open();
        view->refresh();
        QWidget frame;
        frame.setAutoFillBackground(true);
        view->setParent(&frame);
        // The section as the sidebar's column lays it out: its width, its own height.
        view->setGeometry(
            0, 0, 260, view->heightForWidth(260) > 0 ? view->heightForWidth(260) : view->sizeHint().height());
        frame.resize(260, qMax(150, view->height()));
        frame.show();
        QApplication::processEvents();
        corvane::test::view_checks::checkedShot(&frame,
            folder
                + (dark ? QStringLiteral("/integrations-section-dark.png")
                        : QStringLiteral("/integrations-section-light.png")));
        // The frame is destroyed before `view` and deletes its children. Taking the view out first
        // leaves the unique_ptr as its single owner; without this line it would be deleted twice.
        view->setParent(nullptr);
    }
    applyCorvaneTheme(*application, false);
    // The saved palette and font go in after the light theme, so that they have the last word over
    // whatever the theme sets.
    QApplication::setPalette(before);
    QApplication::setFont(fontBefore);
}

} // namespace
} // namespace corvane::ui
