#pragma once

#include "prefs/PreferencesServices.h"

#include <QPointer>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace corvane {
class PreferencesHost;
class NewPreferencesVM;
class TextSelectionTracker;
} // namespace corvane

namespace corvane::mainwindow {
class MainWindowModel;
}

namespace corvane::ui {

class StatusBarController;
class WindowOpeners;

/// What the preferences reach of the windows' shell: the delegate, the window openers, the status
/// bar and selection tracker (absent on desktops without them), the onboarding videos and the
/// quit. The shell owns them all and outlives the preferences.
struct PreferencesShellSide
{
    PreferencesHost* delegate = nullptr;
    WindowOpeners* openers = nullptr;
    std::function<StatusBarController*()> statusBar;
    std::function<TextSelectionTracker*()> selectionTracker;
    std::function<void(int index)> openOnboardingVideos;
    std::function<void()> quit;
};

/// The services every preferences object of the running program is built over: the program's
/// stores and layers, and adapters that let the preferences reach the shell's windows, menus and
/// trackers. Made once by the shell; each screen builds its own preferences object from it.
class PreferencesWiring
{
public:
    explicit PreferencesWiring(PreferencesShellSide shell);
    ~PreferencesWiring();
    PreferencesWiring(const PreferencesWiring&) = delete;
    PreferencesWiring& operator=(const PreferencesWiring&) = delete;

    /// Nothing while the stores or the indexing pipeline are not open yet.
    std::optional<PreferencesServices> services();

    /// The preferences route of a main window, on the window's selected pane, with its own
    /// preferences state. A placeholder that says why while the stores are not open.
    QWidget* makeRoute(mainwindow::MainWindowModel& window, QWidget* parent);
    /// The classic preferences window's content (its tab bar over the chosen tab's pane), with its
    /// own preferences state; the same placeholder while the stores are not open.
    QWidget* makeClassicPreferences(int tab, QWidget* parent);
    /// The "AI Providers" pane as a window-modal sheet over `parent` with its own preferences state,
    /// deleted once closed; null while the stores are not open.
    QDialog* makeAIProvidersSheet(QWidget* parent);

private:
    struct Adapters;
    PreferencesShellSide m_shell;
    std::unique_ptr<Adapters> m_adapters;
};

} // namespace corvane::ui
