#include "program/Program.h"
#include "ui/kit/CorvaneText.h"
#include "ui/shell/StatusBarController.h"
#include "ui/theme/CorvaneTheme.h"
#include "vocabulary/UserDefaultsKey.h"

#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>

namespace corvane::ui {
namespace ui_shell_appearance_shell_test {

QColor textColorOf(CorvaneText& label)
{
    return label.palette().color(QPalette::WindowText);
}

/// The program over a temporary home on a desktop whose look the test sets; `prepare` runs on the
/// settings and the desktop before the shell is made.
struct ShellOnADesktop
{
    explicit ShellOnADesktop(const std::function<void(UserDefaults&, AppearanceSourceDouble&)>& prepare = {})
    {
        AppEnvironment environment
            = test::composeOffline(test::machineOverHome(home, makeTestPlatformServices().services));
        defaults = environment.defaults;
        auto source = std::make_unique<AppearanceSourceDouble>();
        desktop = source.get();
        if (prepare) {
            prepare(*defaults, *desktop);
        }
        auto appearance = std::make_unique<Appearance>(std::move(source), [] { return false; });
        shell = std::make_unique<Program>(
            *qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(environment), std::move(appearance));
    }

    QTemporaryDir home;
    std::shared_ptr<UserDefaults> defaults;
    AppearanceSourceDouble* desktop = nullptr;
    std::unique_ptr<Program> shell;
};

TEST(ApplicationShell, TheLookFollowsTheDesktopUnlessTheAppSettingSaysOtherwise)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const QPalette before = QApplication::palette();

    ShellOnADesktop program;
    std::shared_ptr<UserDefaults> defaults = program.defaults;
    AppearanceSourceDouble* desktop = program.desktop;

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

/// How light the mark of the status item is: the mean lightness of its drawn pixels.
double markLightness(const QPixmap& picture)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 128) {
                sum += pixel.lightnessF();
                ++drawn;
            }
        }
    }
    return drawn ? sum / drawn : -1;
}

// The status area is the desktop's panel, drawn in the desktop's look: the program's mark in it
// follows the desktop, not the app's own light or dark setting, so it stays readable there.
TEST(ApplicationShell, TheStatusItemsMarkReadsOnTheDesktopsPanelWhateverTheAppsOwnLook)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const QPalette before = QApplication::palette();

    ShellOnADesktop program([](UserDefaults& defaults, AppearanceSourceDouble& desktop) {
        defaults.setValue(userDefaultsKey::rawValue(UserDefaultsKey::colorCode), 2);
        desktop.setScheme(DesktopColorScheme::light);
    });
    std::shared_ptr<UserDefaults> defaults = program.defaults;
    AppearanceSourceDouble* desktop = program.desktop;
    Program& shell = *program.shell;
    shell.shell().start();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return shell.shell().statusBar() != nullptr; }));
    ASSERT_TRUE(CorvaneTheme::isDarkAppearance()) << "the app is dark by its own setting";

    EXPECT_LT(markLightness(shell.shell().statusBar()->statusItemPicture()), 0.4)
        << "a light mark on the light desktop's panel";

    // The desktop turns dark while the app is set to light: the mark turns light with the panel.
    defaults->setValue(userDefaultsKey::rawValue(UserDefaultsKey::colorCode), 1);
    desktop->setScheme(DesktopColorScheme::dark);
    ASSERT_FALSE(CorvaneTheme::isDarkAppearance());
    EXPECT_GT(markLightness(shell.shell().statusBar()->statusItemPicture()), 0.6)
        << "a dark mark on the dark desktop's panel";

    QApplication::setPalette(before);
}

} // namespace ui_shell_appearance_shell_test
} // namespace corvane::ui
