#pragma once

#include <QAbstractButton>

namespace corvane::ui {

/// An on/off switch tinted green while on. A click toggles it; `toggled` also follows
/// `setChecked`, so views that load a stored value use `clicked` (or a signal blocker) to tell the
/// user's change from their own.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 38, 22 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvane::ui
