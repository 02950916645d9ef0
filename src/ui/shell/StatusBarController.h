#pragma once

#include "ui/shell/UpdateMenuEntry.h"

#include "foundation/UserDefaults.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

namespace corvane {
class AppState;
}

namespace corvane::ui {

/// The program's item in the panel's status area and its menu. The menu comes in two
/// generations, chosen by the setting "Modern": the modern one is a short list of ways into the
/// main window and the command palette; the classic one puts the built-in writing actions,
/// snippets, tones and presets in front of it. Where the desktop has no status area the item is
/// not shown and `isTrayAvailable()` says so; the menu is built all the same.
class StatusBarController : public QObject
{
    Q_OBJECT
public:
    StatusBarController(std::shared_ptr<UserDefaults> defaults, AppState& state, QObject* parent = nullptr);
    ~StatusBarController() override;

    /// Makes the status item once and appends the menu's entries.
    void buildStatusMenu();
    /// Empties the menu and builds it again (the generation or a shown shortcut changed).
    void rebuildStatusBarMenu();

    bool isTrayAvailable() const { return m_tray != nullptr; }
    QSystemTrayIcon* trayIcon() const { return m_tray.get(); }
    QMenu& statusBarMenu() { return *m_menu; }
    QMenu& rightClickMenu() { return *m_rightClickMenu; }

    /// Titles of the user's snippets and presets, and the tones marked for rewriting, for the
    /// classic menu's sub-menus.
    void setSnippetTitles(QStringList titles);
    void setPresetTitles(QStringList titles);
    void setRewriteTones(QStringList titles);

    /// The icon pulses (fades out and back in) until `setLoadingCompleted(true)`; the pulse ends at
    /// the next phase boundary, at full opacity. Another call while one runs starts a second pulse.
    void animateMenubarIcon();
    void setLoadingCompleted(bool completed) { m_loadingCompleted = completed; }
    bool loadingCompleted() const { return m_loadingCompleted; }
    /// The icon's opacity now (1 fully shown).
    qreal iconOpacity() const { return m_iconOpacity; }
    /// How long one fade takes.
    void setPulsePhase(int milliseconds) { m_pulsePhase = milliseconds; }
    /// Whether the desktop draws its status area dark; the icon is drawn to read on it.
    void setStatusAreaDark(bool dark);
    /// The picture the status area shows now (at the icon's opacity).
    QPixmap statusItemPicture() const;

    /// A newer release is known: "Update available" goes at the end of the menu, once, and stays
    /// there when the menu is rebuilt.
    void addUpdateAvailableEntry();
    static inline const QString& updateAvailableTitle = ui::updateAvailableTitle;

    /// A change to the menu: at once while it is closed, after it closes while it is open.
    void safeMenuUpdate(std::function<void()> update);
    bool isTrackingMenu() const { return m_tracking; }

    /// The icon of a menu entry, by the entry's icon name ("Rewrite", "Quit"…); blank for a name
    /// it does not know.
    static QIcon getIcon(const QString& name);

Q_SIGNALS:
    /// An entry was chosen: `action` names what to do ("openHome", "zazedEdod", "superCommandCall",
    /// "preference", "quit", "knowledgeBase", "openWorkflow", "expand", "applyPresetItem",
    /// "snippetProcessLocal", "toneRewriteClicked", "managePresets", "manageSnippets"…),
    /// `title` the entry's title.
    void menuAction(const QString& action, const QString& title);
    /// The desktop has no status area: the program is reached through its windows only.
    void trayUnavailable();
    /// The icon's opacity moved (a pulse's every step, its end included).
    void iconOpacityChanged(qreal opacity);

private:
    void createStatusItem();
    void buildClassicSection();
    void buildCommonSection();
    void buildCustomPresetsMenu();
    void buildCustomSnippetsMenu();
    void rebuildRewrite();
    QAction* addAction(QMenu& menu, const QString& title, const QString& action, const QString& icon = {});
    /// The underlined "Learn more" entry that opens a section's help article.
    void learnMore(QMenu& menu, const QString& action);
    QAction* findItem(const QString& title) const;
    void appendUpdateEntry();

    std::shared_ptr<UserDefaults> m_defaults;
    AppState& m_state;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QMenu> m_rightClickMenu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    void fade(qreal to, std::function<void()> then);
    void setIconOpacity(qreal opacity);

    bool m_loadingCompleted = true;
    qreal m_iconOpacity = 1.0;
    bool m_statusAreaDark = false;
    int m_pulsePhase = 750;
    bool m_itemCreated = false;
    bool m_tracking = false;
    bool m_updateAvailable = false;
    QList<std::function<void()>> m_pending;
    QStringList m_snippets;
    QStringList m_presets;
    QStringList m_rewriteTones;
};

} // namespace corvane::ui
