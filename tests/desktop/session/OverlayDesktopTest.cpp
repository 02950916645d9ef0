#include "DesktopSession.h"

#include "foundation/UserDefaults.h"
#include "overlay/FieldGeometry.h"
#include "overlay/OverlayTracker.h"
#include "platform/Clock.h"
#include "platform/LanguageIdDouble.h"
#include "platform/desktop/AccessibilityAtspi.h"
#include "text/ExpiringFlags.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace corvane::desktop
