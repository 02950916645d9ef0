#pragma once

#include <QPointer>
#include <QWidget>

namespace corvane::ui {

/// A small window that floats over other applications without taking the keyboard from them:
/// frameless, always on top, never activated by showing or clicking, with a clear background.
/// It holds one content view at a time.
class NonActivatingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit NonActivatingPanel(QWidget* parent = nullptr);
    ~NonActivatingPanel() override;

    /// Takes `view` (the panel owns it from now on) in place of the previous one, which is
    /// deleted; the view fills the panel.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
};

/// The panel of the floater button.
class MyNSPanel : public NonActivatingPanel
{
    Q_OBJECT
public:
    using NonActivatingPanel::NonActivatingPanel;
    /// Whether the floater shows its icon (true) or opened straight into its action menu.
    bool iconShown = false;
};

/// The panel of the diff floater.
class MyDiffPanel : public NonActivatingPanel
{
    Q_OBJECT
public:
    using NonActivatingPanel::NonActivatingPanel;
};

} // namespace corvane::ui
