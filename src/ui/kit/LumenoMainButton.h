#pragma once

#include "ui/kit/ActionButtons.h"

namespace corvane::ui {

/// The primary action of the main window's sheets and editors: the title in the card colour on
/// the window's main text colour, 35 high, as wide as the title. Disabled it is dimmed and does
/// not act.
class LumenoMainButton : public HoverButton
{
    Q_OBJECT
public:
    explicit LumenoMainButton(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvane::ui
