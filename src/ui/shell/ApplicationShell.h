#pragma once

#include "brain/ConnectedSource.h"
#include "brain/filelist/BrainFileListRules.h"
#include "host/ShellHost.h"
#include "host/WindowHosts.h"
#include "platform/desktop/Appearance.h"
#include "ui/shell/WindowOpeners.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <memory>

#include <QCoro/QCoroTask>

class QApplication;

namespace corvane {
class ProgramSmartReplyServices;
class TerminationSignals;
struct ChatOpening;
class ExpiringFlags;
class TextSelectionTracker;
class WritingHost;
} // namespace corvane

namespace corvane::engagement {
class TipEngine;
}

namespace corvane::overlay {
class OverlayActionHandler;
class OverlayTracker;
} // namespace corvane::overlay

namespace corvane::templates {
class TemplateServices;
}

namespace corvane::ui {

class AlertBannerPresenter;
class AlertPresenter;
class ClassicViews;
class FloaterPanelWindows;
class OverlayPanels;
class ShellOverlayRoutes;
class ShellQuickActions;
class ShellSnippetFinder;
class ShellFloaterLists;
class PaletteOpening;
class ShellOnboardingHost;
class PreferencesWiring;
struct PreferencesShellSide;
class StatusBarController;
class TemplateViews;
class TipPresenter;
class WindowOpeners;
class WindowSlots;

/// Binds the program's composition to the running QApplication: puts the program's look on it
/// (style, palette, typeface) and keeps it in step with the appearance, starts the launch sequence
/// once the event loop runs and tells the composition when the application quits. It reaches the
/// composition only through its families' interfaces: its own through `ShellHost`, and it hands
/// each window the one of that window's family. It must not outlive them.
class ApplicationShell : public QObject
{
    Q_OBJECT
public:
    /// Without an `appearance`, the desktop's own (the settings portal, else the palette) is used.
    ApplicationShell(QApplication& application, WindowHosts hosts, std::unique_ptr<Appearance> appearance = nullptr);
    ~ApplicationShell() override;

    /// The composition the windows are wired to.
    ShellHost& host() { return *m_host; }
    Appearance& appearance() { return *m_appearance; }
    /// Shows the program's questions; absent when the alert service is not the program's own.
    AlertPresenter* alerts() const { return m_alerts.get(); }
    /// Draws the program's banners; absent when the alert service is not the program's own.
    AlertBannerPresenter* banners() const { return m_banners.get(); }

    /// Schedules the launch sequence on the event loop; call before `exec()`.
    void start();

    /// The window telling an earlier user to migrate with the old version, while it is open.
    QWidget* brainMigrationNotice() const { return m_migrationNotice; }
    /// The window shown while long launch work runs, while it is open.
    QWidget* progressLoader() const { return m_progressLoader; }

    /// The status item and its menu; made when the launch has finished.
    StatusBarController* statusBar() const { return m_statusBar.get(); }
    WindowSlots& windows() { return *m_windows; }
    /// The openers of every window of the program.
    WindowOpeners& openers() { return *m_openers; }
    /// The floater beside fresh selections and the diff badge; made when the launch has finished.
    FloaterPanelWindows* floaterPanels() const { return m_floaterPanels.get(); }
    /// The command palette (opened by its hot key, the status menu and the writing features).
    PaletteOpening& palette() { return *m_palette; }
    /// The quick action bar over the user's snippets and saved instructions (the status menu's
    /// "Quick Actions").
    ShellQuickActions& quickActions() { return *m_quickActions; }
    /// The status menu's "Find a Snippet": a bar over the snippets alone.
    ShellSnippetFinder& snippetFinder() { return *m_snippetFinder; }
    /// Follows the ends of text selections while "floaterStatus" is on; made at launch when the
    /// desktop's accessibility and input watching are there.
    TextSelectionTracker* selectionTracker() const { return m_selectionTracker.get(); }
    /// The text-field overlay: its badge and the tracker that places it; made at launch where windows
    /// can be placed over other applications and the focused field can be read (null elsewhere).
    OverlayPanels* overlayPanels() const { return m_overlayPanels.get(); }
    overlay::OverlayTracker* overlayTracker() const { return m_overlayTracker.get(); }
    /// The in-app tips; null without settings.
    engagement::TipEngine* tips() const { return m_tips.get(); }

    /// The file list of one source of the selected brain, for the main window's source detail:
    /// over the delegate's brain controller, main store and indexing hub, the platform's clipboard
    /// and alerts, and the speech-model window. Null until the brain controller exists.
    QWidget* makeBrainFileList(
        filelist::SourceScope scope, std::optional<ConnectedSource> connectedSource, QWidget* parent = nullptr);

    /// Opens the main window (on `segment`: "chat", "home"…) or brings it forward. A second launch
    /// of the program lands here with its arguments.
    void showMainWindow();
    void openMainWindow(const QString& segment);
    /// The status menu's road to a route: the main window that is up goes to it and comes to the
    /// front; without one a main window opens on it.
    void raiseMainWindowOn(mainwindow::SegmentIcon segment, const std::function<void()>& open);
    /// The program was started again while running (or its icon clicked): with no window open,
    /// the main window opens on the chat route; otherwise nothing changes.
    void applicationShouldHandleReopen();
    /// Opens the first-run onboarding window (the launch asks for it on the first run).
    QWidget* openOnboarding();
    /// The onboarding videos window at `index` (-1: the stored step).
    QWidget* openOnboardingVideos(int index);
    /// The classic preferences window on the tab tagged `tab` (0: General); an open one comes
    /// forward as it is.
    QWidget* openClassicPreferences(int tab = 0);
    /// The classic chat window: the session's chat under the classic title bar.
    QWidget* openClassicChat();

    /// Quits after the delegate agrees; only the quit key asks the user first. The session's end
    /// quits even while another road's question waits for an answer.
    void requestQuit(ShellHost::QuitRoad road);
    /// Quits by the session's end when `signals` asks; `main()` calls this with the process's one
    /// `TerminationSignals`, which must outlive the shell.
    void quitOn(TerminationSignals& signals);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// What the preferences reach of this shell, so they need not know it.
    PreferencesShellSide preferencesShellSide();
    QWidget* makeMainView(const MainWindowRequest& request, const ResolvedMainWindow& resolved);
    void followAppearanceSetting();
    void showBrainMigrationNotice();
    void openProgressLoader(const QString& title);
    void closeProgressLoader();
    void buildStatusItem();
    /// On a desktop without a status area, the main window's sidebar gets the status menu.
    void giveMainWindowTheStatusMenu();
    /// Whether the onboarding window is the one the user is working in now.
    bool onboardingIsWhereTheUserIs() const;
    void openMainWindowOnceHidden(QWidget* onboarding);
    void runMenuAction(const QString& action, const QString& title);
    /// Pastes the preset titled `title` into the application in front; an unknown title does nothing.
    void applyPreset(const QString& title);
    /// The user chose the preset titled `title` in the desktop's search: the presets window goes,
    /// then the preset is pasted where the user was, once the search has handed the focus back.
    void continueDesktopSearch(const QString& title);
    void connectWritingHost();
    void writingBusyChanged(bool busy);
    /// The loading mark for the application (and page) a writing request started in, once the
    /// page's address is read; nothing when the request ended or another began meanwhile.
    QCoro::Task<void> showLoadingPanel(std::shared_ptr<WritingHost> host, QPoint point, quint64 change);
    /// The release checks' findings reach the status menu and the update dialog.
    void followUpdateChecks();
    void showUpdateDialog();
    /// The main window on the chat, with the opening's question sent there.
    void openChatWith(const ChatOpening& opening);
    /// Opens the chat's answer to `question` in the explain window once it is whole; its "Tell me
    /// more" asks again with `instruction`.
    void openExplanationOnceAnswered(const QString& question, const QString& instruction);
    void trackSelections();
    void trackOverlay();
    void frontApplicationChanged(const QString& bundleId, const QString& name);
    /// Shows the loading mark again once the page in front is read and is the one its request
    /// started on; nothing when the front changed again or the request ended meanwhile.
    QCoro::Task<void> followLoadingPanel(std::shared_ptr<WritingHost> host, QString bundleId, quint64 look);

    QApplication& m_application;
    std::unique_ptr<Appearance> m_appearance;
    WindowHosts m_hosts;
    ShellHost* m_host = nullptr;
    std::unique_ptr<AlertPresenter> m_alerts;
    QPointer<QWidget> m_migrationNotice;
    QPointer<QWidget> m_progressLoader;
    /// Declared before the windows so the preference panes in them go first.
    std::unique_ptr<PreferencesWiring> m_preferences;
    /// Declared before the windows, whose template views use them.
    std::unique_ptr<templates::TemplateServices> m_templateServices;
    std::unique_ptr<TemplateViews> m_templateViews;
    /// Declared before the windows, whose smart reply window asks them.
    std::unique_ptr<ProgramSmartReplyServices> m_smartReply;
    std::unique_ptr<WindowSlots> m_windows;
    /// After the windows it looks into, so it goes before them.
    std::unique_ptr<AlertBannerPresenter> m_banners;
    std::unique_ptr<ClassicViews> m_classicViews;
    std::unique_ptr<WindowOpeners> m_openers;
    std::unique_ptr<StatusBarController> m_statusBar;
    std::unique_ptr<ShellFloaterLists> m_floaterLists;
    std::unique_ptr<ExpiringFlags> m_pausedFloaterApps;
    std::unique_ptr<FloaterPanelWindows> m_floaterPanels;
    std::unique_ptr<PaletteOpening> m_palette;
    std::unique_ptr<ShellQuickActions> m_quickActions;
    std::unique_ptr<ShellSnippetFinder> m_snippetFinder;
    std::unique_ptr<TextSelectionTracker> m_selectionTracker;
    std::unique_ptr<OverlayPanels> m_overlayPanels;
    std::unique_ptr<ShellOverlayRoutes> m_overlayRoutes;
    std::unique_ptr<overlay::OverlayActionHandler> m_overlayHandler;
    std::unique_ptr<overlay::OverlayTracker> m_overlayTracker;
    std::unique_ptr<ShellOnboardingHost> m_onboardingHost;
    std::unique_ptr<engagement::TipEngine> m_tips;
    std::unique_ptr<TipPresenter> m_tipPresenter;
    bool m_quitting = false;
    /// Counts the writing requests' starts and ends; a loading mark read for an earlier one stays away.
    quint64 m_busyChanges = 0;
    /// Counts the front application's changes; a page read for an earlier front stays unused.
    quint64 m_frontChanges = 0;
};

} // namespace corvane::ui
