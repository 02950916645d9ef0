#pragma once

#include <QColor>
#include <QIcon>
#include <QPushButton>

namespace corvane::ui {

/// `icon` recoloured: every opaque pixel takes `color` (its alpha kept), transparent ones stay
/// clear. A null icon stays null.
QIcon tintedIcon(const QIcon& icon, const QColor& color, QSize size);

/// The flat, left-aligned action button of the floater's button panels: 120 × 25, a 5-point indent,
/// a 13.5-point title and the tinted symbol `symbol` on the left (none when the icon table has no
/// such symbol). Each click flips `isSelected`, which changes nothing visible.
class CustomButton : public QPushButton
{
    Q_OBJECT
public:
    CustomButton(bool isSelected, const QString& title, const QString& symbol, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    const QString& symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
    QString m_symbol;
};

} // namespace corvane::ui
