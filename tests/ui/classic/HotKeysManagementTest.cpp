/*
 * Drives the hot key settings through their own switches, recorders and application list, and
 * checks what lands in UserDefaults and how often the menu is rebuilt. The view writes a change at
 * once, and writes the application list once more when it is hidden. Both paths are covered, as is
 * a stored value of the wrong type.
 */
#include "ui/classic/HotKeysManagement.h"

#include "foundation/UserDefaults.h"
#include "process/AppState.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QTest>

namespace corvane::ui {
namespace {

class HotKeysManagementTest : public ::testing::Test
{
protected:
    // Returns the view already exposed, since showing and hiding are part of what is tested. It
    // uses EXPECT because ASSERT cannot be used in a function that returns a value. The rebuild
    // callback holds the fixture, so the view must not outlive the test.
    std::unique_ptr<HotKeysManagement> make(bool available = true)
    {
        auto view = std::make_unique<HotKeysManagement>(*defaults, state, available, [this] { ++menuRebuilds; });
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    AppState state;
    int menuRebuilds = 0;
};

// Starts with nothing stored: the icon is off, the hot key is on, and an application without an
// entry counts as checked.
TEST_F(HotKeysManagementTest, AFreshInstallationAndTheFloaterSwitches)
{
    state.setAllActiveApps({ QStringLiteral("Firefox"), QStringLiteral("Terminal") });
    auto view = make();
    EXPECT_FALSE(view->floaterIcon()->isChecked());
    EXPECT_TRUE(view->floaterHotkey()->isChecked());
    NamedShortcutRecorder* floater = view->recorder(shortcuts::floaterCmdShortcut.name);
    ASSERT_NE(floater, nullptr);
    EXPECT_TRUE(floater->isEnabled());
    ASSERT_EQ(view->applications()->count(), 2);
    EXPECT_EQ(view->applications()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(view->availabilityNote(), QString());

    view->floaterHotkey()->click();
    EXPECT_EQ(defaults->value(HotKeysManagement::floaterOnlyOnCmdKey), QVariant(false));
    EXPECT_FALSE(floater->isEnabled()) << "the floater's recorder greys with its switch";
    view->floaterIcon()->click();
    EXPECT_EQ(defaults->value(HotKeysManagement::floaterStatusKey), QVariant(true));

    // The dictionary goes from application name to enabled, so unchecking "Terminal" stores false.
    // "Firefox" was not touched and gets no entry.
    view->applications()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(defaults->dictionaryValue(HotKeysManagement::disabledAppsKey),
        (QVariantMap { { QStringLiteral("Terminal"), false } }));
    view->applications()->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(defaults->dictionaryValue(HotKeysManagement::disabledAppsKey),
        (QVariantMap { { QStringLiteral("Terminal"), true } }))
        << "the entry stays with its new value";
}

// The rebuild counter runs through the whole test: 0 after the floater's shortcut, 1 after the
// palette's, 2 after a clearing.
TEST_F(HotKeysManagementTest, RecordingThePalettesShortcutRebuildsTheMenuTheFloatersDoesNot)
{
    auto view = make();
    view->recorder(shortcuts::floaterCmdShortcut.name)->record(QKeyCombination(Qt::ControlModifier, Qt::Key_Period));
    EXPECT_EQ(menuRebuilds, 0);
    EXPECT_EQ(shortcuts::floaterCmdShortcut.current(*defaults), QKeyCombination(Qt::ControlModifier, Qt::Key_Period));
    NamedShortcutRecorder* palette = view->recorder(shortcuts::superCmdShortcut.name);
    // Goes through the key sequence editor and not through record(), so the way from the widget to
    // the stored shortcut is covered too.
    palette->editor()->setKeySequence(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K)));
    EXPECT_EQ(menuRebuilds, 1);
    EXPECT_EQ(shortcuts::superCmdShortcut.current(*defaults),
        QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K));
    QTest::mouseClick(view->recorder(shortcuts::zazedEdodShortcut.name)->clearButton(), Qt::LeftButton);
    EXPECT_EQ(menuRebuilds, 2);
    EXPECT_FALSE(shortcuts::zazedEdodShortcut.current(*defaults).has_value()) << "cleared: switched off";
}

TEST_F(HotKeysManagementTest, LeavingWritesTheApplicationsEvenWhenNothingChangedAndBadValuesAreReplaced)
{
    defaults->setValue(HotKeysManagement::disabledAppsKey, QStringLiteral("not a dictionary"));
    auto view = make(false);
    EXPECT_EQ(view->availabilityNote(), u"Hot keys are not available on this desktop.");
    // Hiding is what triggers the write here. The string stored before is not a map, so it is
    // replaced by an empty map, which is a different value from an absent key.
    view->hide();
    EXPECT_EQ(defaults->value(HotKeysManagement::disabledAppsKey), QVariant(QVariantMap()));
}

} // namespace
} // namespace corvane::ui
