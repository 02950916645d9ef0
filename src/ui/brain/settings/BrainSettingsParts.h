#pragma once

#include "ui/kit/ActionButtons.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/theme/CorvaneTheme.h"

#include <QAbstractButton>
#include <QFrame>
#include <QWidget>

#include <functional>

namespace corvane::ui {

/// A rounded card that paints its own fill and 1-point border, resolved when drawn so the
/// appearance can switch under it.
class SettingsCard : public QFrame
{
    Q_OBJECT
public:
    explicit SettingsCard(QWidget* parent = nullptr);
    void setColors(AdaptiveColor fill, AdaptiveColor border, qreal radius = 12);
    AdaptiveColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AdaptiveColor m_fill;
    AdaptiveColor m_border;
    qreal m_radius = 12;
};

/// A 16-point ring with an 8-point dot while selected.
class RadioButtonView : public QWidget
{
    Q_OBJECT
public:
    explicit RadioButtonView(bool isSelected = false, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return { 16, 16 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
};

/// A small capsule label: size 10 medium text on a rounded fill.
class BadgeLabelView : public QWidget
{
    Q_OBJECT
public:
    BadgeLabelView(const QString& text, AdaptiveColor color, AdaptiveColor bgColor, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    AdaptiveColor m_color;
    AdaptiveColor m_bgColor;
};

/// An option row of the mode sections: a radio, a title with an optional badge, a caption; the
/// whole row takes the click.
class RadioOptionButton : public HoverButton
{
    Q_OBJECT
public:
    RadioOptionButton(
        const QString& title, const QString& caption, QWidget* badge = nullptr, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    RadioButtonView* m_radio;
};

/// The brain's icon on a 52-point tile with a pencil badge; a click opens or closes the picker.
class BrainIconPickerButton : public HoverButton
{
    Q_OBJECT
public:
    explicit BrainIconPickerButton(const QString& icon, QWidget* parent = nullptr);
    void setIcon(const QString& icon);
    QString icon() const { return m_icon; }
    QSize sizeHint() const override { return { 58, 58 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
};

/// The grid of the twelve brain symbols; a click selects one, reports it and closes the picker.
class IconPickerView : public QFrame
{
    Q_OBJECT
public:
    static const QStringList& icons();
    explicit IconPickerView(const QString& selectedIcon, QWidget* parent = nullptr);
    QString selectedIcon() const { return m_selected; }
    QAbstractButton* cell(const QString& icon) const;

Q_SIGNALS:
    void iconSelected(const QString& icon);

private:
    QString m_selected;
    QList<QAbstractButton*> m_cells;
};

/// A vertical 2-point guide line beside an inset block, as the mode sections draw it.
QWidget* guidedBlock(QWidget* content, QWidget* parent);

} // namespace corvane::ui
