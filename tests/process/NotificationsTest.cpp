/*
 * Checks posted notifications, the routing of clicks on them and the launch-at-login setting, with
 * recording doubles in place of the system services. The tests share no fixture: each creates its
 * own double, calls the function or sends the click, and reads back what the double recorded.
 * Clicks travel from the double to the responder, which offers them to the engagement handler and
 * may then emit a signal.
 */
#include "process/Notifications.h"
#include "process/LaunchAtLogin.h"

#include "foundation/UserDefaults.h"
#include "platform/LocalNotifications.h"
#include "platform/LoginItem.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace corvane;

TEST(LocalNotifications, ACustomNotificationReplacesTheLastOneAndKeepsOtherCategories)
{
    RecordingNotifications notifications;
    const NotificationCategory engagement { QStringLiteral("zarideruzEngagement"),
        { { QStringLiteral("open"), QStringLiteral("Open") } } };
    // Registered before any custom notification, because showing one registers a category of its
    // own, and that must add to the existing set instead of replacing it.
    notifications.registerCategory(engagement);

    showCustomNotification(notifications, QStringLiteral("First"), QStringLiteral("one"));
    showCustomNotification(notifications, QStringLiteral("Brain updated"), QStringLiteral("two"));

    // Both calls post under the same request id, so the second takes the place of the first. The
    // category's action title follows along and ends as "Brain updated".
    ASSERT_EQ(notifications.shown().size(), 1);
    EXPECT_EQ(notifications.shown()[0].title, QStringLiteral("Brain updated"));
    EXPECT_EQ(notifications.shown()[0].body, QStringLiteral("two"));
    EXPECT_EQ(notifications.shown()[0].requestId, notificationIds::custom);
    ASSERT_TRUE(notifications.categories().contains(engagement.id));
    EXPECT_EQ(notifications.categories().value(engagement.id), engagement);
    EXPECT_EQ(notifications.categories().value(QStringLiteral("corvaneCustomNotification")).actions.value(0).title,
        QStringLiteral("Brain updated"));
}

TEST(NotificationResponder, ClicksGoToTheirOwnersAndOnlyTheOnboardingReminderOpensTheSeries)
{
    RecordingNotifications notifications;
    NotificationResponder responder(&notifications);
    QStringList offered;
    // The return value says whether the handler claims the click. It claims ids that start with
    // the engagement prefix and declines the rest.
    responder.setEngagementHandler([&](const QString& requestId, const QString&) {
        offered.append(requestId);
        return requestId.startsWith(notificationIds::engagementPrefix);
    });
    QSignalSpy series(&responder, &NotificationResponder::onboardingSeriesRequested);

    notifications.click(notificationIds::custom);
    EXPECT_EQ(series.count(), 0);
    // This id contains the word "onboarding" but begins with the engagement prefix, so the handler
    // claims it and the series stays closed.
    notifications.click(notificationIds::engagementPrefix + QStringLiteral("onboarding"));
    EXPECT_EQ(series.count(), 0) << "the engagement notifications keep their own";
    notifications.click(notificationIds::onboarding);
    ASSERT_EQ(series.count(), 1);
    EXPECT_EQ(series[0][0].toInt(), -1);
    // The handler saw all three clicks, including the two it declined, so the responder asks it
    // before deciding for itself.
    EXPECT_EQ(offered.size(), 3);
}

// Three separate blocks with fresh settings and a fresh login item cover a missing wish, a wish
// switched on and off again, and a registration that fails.
TEST(LaunchAtLogin, TheWishDecidesAndTheSystemIsAskedOnlyWhenItDiffers)
{
    {
        // A first launch asks nothing of the system and stores nothing: off until the user says.
        auto defaults = UserDefaults::createTemporary();
        RecordingLoginItem item;
        updateLanuchAtLogin(*defaults, item);
        // A missing value and a stored false both mean off, but the update must not write the
        // value while reading it, or a first launch would look like a choice.
        EXPECT_FALSE(defaults->contains(QStringLiteral("lanuchAtLogin")));
        EXPECT_FALSE(item.isRegistered());
        EXPECT_EQ(item.registrations(), 0);
    }
    {
        auto defaults = UserDefaults::createTemporary();
        defaults->setValue(QStringLiteral("lanuchAtLogin"), true);
        RecordingLoginItem item;
        updateLanuchAtLogin(*defaults, item);
        EXPECT_TRUE(item.isRegistered());
        updateLanuchAtLogin(*defaults, item);
        EXPECT_EQ(item.registrations(), 1) << "already registered: no second call";
        defaults->setValue(QStringLiteral("lanuchAtLogin"), false);
        updateLanuchAtLogin(*defaults, item);
        EXPECT_FALSE(item.isRegistered());
    }
    {
        auto defaults = UserDefaults::createTemporary();
        defaults->setValue(QStringLiteral("lanuchAtLogin"), true);
        RecordingLoginItem item;
        // After the failure the stored wish and the system's state disagree. Resetting the wish to
        // match would silently drop what the user chose.
        item.failNextRegistration();
        updateLanuchAtLogin(*defaults, item);
        EXPECT_FALSE(item.isRegistered());
        EXPECT_TRUE(defaults->boolValue(QStringLiteral("lanuchAtLogin"))) << "the user's choice stays";
    }
}
