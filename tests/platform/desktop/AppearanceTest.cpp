#include "platform/desktop/Appearance.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusVariant>
#include <QSignalSpy>

namespace corvane {
namespace {

TEST(Appearance, TheAppSettingWinsThenTheDesktopThenThePalette)
{
    const struct
    {
        const char* name;
        AppAppearance setting;
        DesktopColorScheme desktop;
        bool paletteDark;
        bool dark;
    } cases[] = {
        { "setting light over a dark desktop", AppAppearance::light, DesktopColorScheme::dark, true, false },
        { "setting dark over a light desktop", AppAppearance::dark, DesktopColorScheme::light, false, true },
        { "system follows a dark desktop", AppAppearance::system, DesktopColorScheme::dark, false, true },
        { "system follows a light desktop over a dark palette", AppAppearance::system, DesktopColorScheme::light, true,
            false },
        { "no preference falls back to a dark palette", AppAppearance::system, DesktopColorScheme::noPreference, true,
            true },
        { "no preference falls back to a light palette", AppAppearance::system, DesktopColorScheme::noPreference, false,
            false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto source = std::make_unique<AppearanceSourceDouble>();
        source->setScheme(test.desktop);
        const bool paletteDark = test.paletteDark;
        Appearance appearance(std::move(source), [paletteDark] { return paletteDark; });
        appearance.setSetting(test.setting);
        EXPECT_EQ(appearance.isDark(), test.dark);
    }
}

TEST(Appearance, SaysOnceWhenTheResultChanges)
{
    auto owned = std::make_unique<AppearanceSourceDouble>();
    AppearanceSourceDouble* desktop = owned.get();
    Appearance appearance(std::move(owned), [] { return false; });
    QSignalSpy spy(&appearance, &Appearance::darkChanged);

    desktop->setScheme(DesktopColorScheme::dark);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());

    // The app's own dark setting keeps it dark: the desktop turning light changes nothing.
    appearance.setSetting(AppAppearance::dark);
    desktop->setScheme(DesktopColorScheme::light);
    EXPECT_EQ(spy.count(), 1);

    appearance.setSetting(AppAppearance::system);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.at(1).at(0).toBool());
}

TEST(Appearance, ReadsThePortalsColourSchemeValue)
{
    const QVariant nested = QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(uint(1))))));
    const struct
    {
        const char* name;
        QVariant value;
        DesktopColorScheme scheme;
    } cases[] = {
        { "prefer dark", QVariant(uint(1)), DesktopColorScheme::dark },
        { "prefer light", QVariant(uint(2)), DesktopColorScheme::light },
        { "no preference", QVariant(uint(0)), DesktopColorScheme::noPreference },
        { "unknown value", QVariant(uint(7)), DesktopColorScheme::noPreference },
        { "wrapped once", QVariant::fromValue(QDBusVariant(QVariant(uint(2)))), DesktopColorScheme::light },
        { "wrapped twice as Read returns it", nested, DesktopColorScheme::dark },
        { "a string is not a scheme", QVariant(QStringLiteral("1")), DesktopColorScheme::noPreference },
        { "nothing", QVariant(), DesktopColorScheme::noPreference },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(colorSchemeFromPortalValue(test.value), test.scheme);
    }
}

} // namespace
} // namespace corvane
