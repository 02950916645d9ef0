#pragma once

#include "desktop/TextSelectionTracker.h"
#include "ui/floater/NonActivatingPanel.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace corvane::ui {

class DiffFloater;
class FloatingButtonAppkit;

/// The program's two floating panels, filled and placed as the selection tracker asks: the
/// floater ("Corvane Palette") and the diff badge ("Corvane Diff"). One instance for the program.
class FloaterPanelWindows final : public QObject, public FloaterPanels
{
    Q_OBJECT
public:
    static inline const QString floaterTitle = QStringLiteral("Corvane Palette");
    static inline const QString diffTitle = QStringLiteral("Corvane Diff");

    explicit FloaterPanelWindows(QObject* parent = nullptr);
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

Q_SIGNALS:
    /// An action was chosen in the floater's menu, with the selection it was shown for.
    void floaterActionTriggered(const QString& title, const QString& appName, const QString& selectedText);

private:
    std::unique_ptr<MyNSPanel> m_floatingPanel;
    std::unique_ptr<MyDiffPanel> m_diffPanel;
};

} // namespace corvane::ui
