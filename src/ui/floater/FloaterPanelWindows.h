#pragma once

#include "desktop/TextSelectionTracker.h"
#include "inplace/FloaterMenu.h"
#include "ui/floater/NonActivatingPanel.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;

namespace corvane {
class ExpiringFlags;
class KeyValueStore;
} // namespace corvane

namespace corvane::ui {

class DiffFloater;
class FloatingButtonAppkit;
class TextDiffView;

/// The first-use help of the floater and of the overlay badge ("Customized this by right-clicking
/// on it"), offered once for both: nothing when "floaterHelpTooltipShown" is set; else it is set and
/// a bubble shows above `panel` for 3 s. The bubble goes with `owner`.
QLabel* offerFirstUseHelp(KeyValueStore& settings, QWidget* owner, const QWidget* panel);

/// The program's floating panels, filled and placed as the selection tracker asks: the floater
/// ("Corvane Palette") with its menus and help bubble, the diff badge ("Corvane Diff") and the
/// comparison window the badge opens. What the menus ask for beyond switching the floater off
/// goes out through the signals. One instance for the program; GUI thread.
class FloaterPanelWindows final : public QObject, public FloaterPanels
{
    Q_OBJECT
public:
    static inline const QString floaterTitle = QStringLiteral("Corvane Palette");
    static inline const QString diffTitle = QStringLiteral("Corvane Diff");

    /// `settings` holds "diffTimeout" and the help bubble's flag; `pausedApps` the switch-offs.
    FloaterPanelWindows(KeyValueStore& settings, ExpiringFlags& pausedApps, const inplace::FloaterMenuSource& lists,
        QObject* parent = nullptr);
    ~FloaterPanelWindows() override;

    bool isFloaterVisible() const override;
    void showFloater(const FloaterRequest& request) override;
    void closeFloater() override;
    void showDiff(const DiffRequest& request) override;

    MyNSPanel& floatingPanel() { return *m_floatingPanel; }
    MyDiffPanel& diffPanel() { return *m_diffPanel; }
    /// The views the panels show now; null before the first showing.
    FloatingButtonAppkit* floaterButton() const;
    DiffFloater* diffFloater() const;
    /// The comparison window while it is open.
    MyDiffPanel* diffWindow() const { return m_diffWindow; }
    TextDiffView* diffView() const;
    /// The help bubble while it exists.
    QLabel* helpBubble() const { return m_helpBubble; }

Q_SIGNALS:
    /// The icon was clicked: the command palette opens on the front application.
    void paletteRequested();
    /// An entry of the floater's action menu was chosen, with the selection it was shown for.
    void floaterCommand(const corvane::inplace::FloaterCommand& command, const QString& appName, const QString& appId,
        const QString& selectedText);
    /// A "Settings " entry asks for the preferences on `pane`.
    void settingsRequested(const QString& pane);

private:
    void offerHelp(FloatingButtonAppkit* view);
    void openDiffWindow(const DiffFloater& floater);

    KeyValueStore& m_settings;
    ExpiringFlags& m_pausedApps;
    const inplace::FloaterMenuSource& m_lists;
    std::unique_ptr<MyNSPanel> m_floatingPanel;
    std::unique_ptr<MyDiffPanel> m_diffPanel;
    QPointer<MyDiffPanel> m_diffWindow;
    QPointer<QLabel> m_helpBubble;
    bool m_closing = false;
};

} // namespace corvane::ui
