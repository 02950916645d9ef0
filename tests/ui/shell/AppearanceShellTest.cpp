#include "ui/kit/CorvaneText.h"
#include "ui/shell/ApplicationShell.h"
#include "ui/theme/CorvaneTheme.h"
#include "vocabulary/UserDefaultsKey.h"

#include "support/MachineOverHome.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>

namespace corvane::ui {
namespace ui_shell_appearance_shell_test {

QColor textColorOf(CorvaneText& label)
{
    return label.palette().color(QPalette::WindowText);
}

TEST(ApplicationShell, TheLookFollowsTheDesktopUnlessTheAppSettingSaysOtherwise)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const QPalette before = QApplication::palette();

    QTemporaryDir home;
    AppEnvironment environment = test::composeOffline(test::machineOverHome(home, makeTestPlatformServices().services));
    std::shared_ptr<UserDefaults> defaults = environment.defaults;
    auto source = std::make_unique<AppearanceSourceDouble>();
    AppearanceSourceDouble* desktop = source.get();
    auto appearance = std::make_unique<Appearance>(std::move(source), [] { return false; });
    ApplicationShell shell(*application, std::move(environment), std::move(appearance));

    // Fusion, under the theme's own drawing of a few controls.
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Inter"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), CorvaneTheme::Background::app().light);

    CorvaneText label(QStringLiteral("Brains"), TextStyleType::regularText, 12, CorvaneTheme::Text::primary());
    label.show();
    EXPECT_EQ(textColorOf(label), CorvaneTheme::Text::primary().light);

    desktop->setScheme(DesktopColorScheme::dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), CorvaneTheme::Background::app().dark);
    EXPECT_EQ(textColorOf(label), CorvaneTheme::Text::primary().dark);

    // The app's own setting ("ColorCode" 1 = light) wins over the dark desktop, at once.
    defaults->setValue(userDefaultsKey::rawValue(UserDefaultsKey::colorCode), 1);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), CorvaneTheme::Background::app().light);
    EXPECT_EQ(textColorOf(label), CorvaneTheme::Text::primary().light);

    defaults->setValue(userDefaultsKey::rawValue(UserDefaultsKey::colorCode), 0);
    EXPECT_EQ(textColorOf(label), CorvaneTheme::Text::primary().dark);

    QApplication::setPalette(before);
}

} // namespace ui_shell_appearance_shell_test
} // namespace corvane::ui
