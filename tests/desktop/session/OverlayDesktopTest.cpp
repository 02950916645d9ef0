#include "DesktopSession.h"

#include "desktop/WindowAutomation.h"
#include "foundation/UserDefaults.h"
#include "overlay/FieldGeometry.h"
#include "overlay/OverlayActionHandlers.h"
#include "overlay/OverlayTracker.h"
#include "platform/Automation.h"
#include "platform/Clock.h"
#include "platform/InMemoryClipboard.h"
#include "platform/LanguageIdDouble.h"
#include "platform/SyntheticKeys.h"
#include "platform/desktop/AccessibilityAtspi.h"
#include "text/ExpiringFlags.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace corvane::desktop {
namespace {

class ShownBadges final : public overlay::OverlayPresenter
{
public:
    bool isBadgeVisible() const override { return !shown.isEmpty(); }
    void showBadge(const overlay::OverlayBadgeRequest& request) override { shown.append(request); }
    void closeBadge() override { shown.clear(); }
    int screenHeight() const override { return 1080; }

    QList<overlay::OverlayBadgeRequest> shown;
};

/// The program's roads out of the overlay: only a chat is expected here.
class ChatRoutes final : public overlay::OverlayRoutes
{
public:
    void runPaletteCommand(const overlay::OverlayPaletteCommand&) override { }
    void openPalette(const QString&, const QString&) override { }
    void openPaletteAndEnter(const QString&, const QString&) override { }
    void openChat(const QString& title, const QString& content) override { chats.append({ title, content }); }
    void runWritingCommand(const WritingAction&, const QString&) override { }
    QCoro::Task<Result<QString>> writeOnly(WritingAction, QString) override { co_return QString(); }
    QString firstToneExamples() override { return {}; }

    QList<std::pair<QString, QString>> chats;
};

// The overlay's look at another application's field, read through the desktop's own service (on its
// accessibility thread), places the badge at that field's corner and hands on an element that
// still reads from here.
TEST(OverlayDesktopTest, TheBadgeComesToTheFocusedFieldOfAnotherApplication)
{
    const std::unique_ptr<Accessibility> accessibility = createDesktopAccessibility(nullptr);
    ASSERT_TRUE(accessibility->isTrusted(false));
    Peer& peer = Peer::instance();
    ASSERT_TRUE(peer.focus(QStringLiteral("notes")));
    ASSERT_TRUE(waitUntil([&] {
        const AccessibleElementPtr focused = accessibility->focusedElement();
        return focused && focused->text(AXAttribute::Title) == QStringLiteral("Notes");
    }));
    const QRect field = peer.geometry(QStringLiteral("notes"));

    const std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    ManualClock clock;
    ExpiringFlags paused { *settings, clock };
    ShownBadges presenter;
    const LanguageIdDouble english { QStringLiteral("en") };
    overlay::OverlayTracker tracker { overlay::OverlayTracker::Services {
        *accessibility, paused, presenter, english, *settings } };
    tracker.checkEligibility(QStringLiteral("thunderbird"));
    ASSERT_TRUE(waitUntil([&] { return !presenter.shown.isEmpty(); }));

    const overlay::OverlayBadgeRequest& badge = presenter.shown.first();
    EXPECT_EQ(badge.frame,
        overlay::badgeFrame(QPoint(field.x() + field.width(), field.y() + field.height()), 1080, false, std::nullopt));
    EXPECT_TRUE(badge.editable);
    EXPECT_EQ(badge.actions, QList<overlay::OverlayActionType>({ overlay::OverlayActionType::replyEmail }))
        << "a one-line field's own short value is not the text the overlay reads";
    ASSERT_NE(badge.field.element, nullptr);
    EXPECT_EQ(badge.field.element->text(AXAttribute::Value), Peer::notesText);
    EXPECT_EQ(badge.field.element->processId(), peer.processId());
}

// Chat with content on a browser's field: this desktop's browsers take no scripts, so the page's
// body comes from the desktop's accessibility service, read from the other application itself and
// not from what the overlay saw of the field earlier.
TEST(OverlayDesktopTest, ChatOnABrowserFieldReadsItThroughTheAccessibilityServiceWhereScriptsAreUnavailable)
{
    const std::unique_ptr<Accessibility> accessibility = createDesktopAccessibility(nullptr);
    ASSERT_TRUE(accessibility->isTrusted(false));
    Peer& peer = Peer::instance();
    // Long enough to be a page's text rather than a short value the reader looks past.
    const QString page = QString(QStringLiteral("The quay closes at dusk and opens at dawn. ")).repeated(4).trimmed();
    ASSERT_EQ(peer.ask(QStringLiteral("setText notes ") + page), QStringLiteral("ok"));
    const auto restore = qScopeGuard([&peer] { peer.ask(QStringLiteral("setText notes ") + Peer::notesText); });
    ASSERT_TRUE(peer.focus(QStringLiteral("notes")));
    AccessibleElementPtr notes;
    ASSERT_TRUE(waitUntil([&] {
        notes = accessibility->focusedElement();
        return notes && notes->text(AXAttribute::Title) == QStringLiteral("Notes");
    }));

    const std::unique_ptr<AppAutomation> automation = createAppAutomation();
    ASSERT_FALSE(automation->isAvailable());
    ScriptRunner scripts { *automation, nullptr };
    ChatRoutes routes;
    RecordingSyntheticKeys keys;
    InMemoryClipboard clipboard;
    overlay::OverlayActionHandler handler { overlay::OverlayServices {
        routes, *accessibility, keys, clipboard, scripts } };
    handler.handleAction(overlay::OverlayActionType::chat,
        overlay::OverlayField { QStringLiteral("firefox"), QString(), QStringLiteral("what the badge saw"), notes });
    ASSERT_TRUE(waitUntil([&] { return !routes.chats.isEmpty(); }));
    EXPECT_EQ(routes.chats.first().second, page);
    EXPECT_EQ(routes.chats.first().first, page.left(25));
}

} // namespace
} // namespace corvane::desktop
