#pragma once

#include "ui/kit/ActionButtons.h"

#include <QWidget>

namespace corvane::ui {

class CorvaneText;

/// Widths of the chat column.
namespace ChatLayoutConstants {
inline constexpr int contentMaxWidth = 800;
inline constexpr int chatListMaxWidth = 800;
inline constexpr int minimumHorizontalPadding = 20;
inline constexpr int headerHorizontalPadding = 20;
} // namespace ChatLayoutConstants

/// A heading row: the text, and with a symbol, a button at the trailing edge drawn at the text's
/// size and colour. `headingLumeno` (interactive: a hover background, the pointing hand and
/// `triggered`) and `headerTextLumeno` (an inert symbol) share it.
class HeadingLumeno : public QWidget
{
    Q_OBJECT
public:
    HeadingLumeno(const QString& text, const QString& image = {}, bool interactive = true, int fontSize = 16,
        AdaptiveColor textColor = AssetColor::dimHeaderTextLumeno(), QWidget* parent = nullptr);

    /// The trailing symbol button, or none without a symbol.
    IconButtonLumenoView* symbolButton() const { return m_button; }

Q_SIGNALS:
    void triggered();

private:
    IconButtonLumenoView* m_button = nullptr;
};

/// A small capital caption: semibold, tracking 1, the active text colour at 0.6, its case kept.
CorvaneText* makeCapitalHeaderText(const QString& text, int fontSize = 12, QWidget* parent = nullptr);

/// The general secondary button: a caption with an optional symbol before or after it, a 1-point
/// outline, and the selection colour behind it while hovered.
class TextButtonLumenoView : public HoverButton
{
    Q_OBJECT
public:
    TextButtonLumenoView(
        const QString& text, const QString& iconName = {}, bool isIconLeft = true, QWidget* parent = nullptr);
    /// Where the symbol sits (empty without one).
    QRect symbolRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconName;
    bool m_iconLeft;
};

/// A closed drop-down look: the caption at the leading edge, an optional symbol at the trailing
/// edge, full width, outlined; a click anywhere on it acts.
class LumenoDropDownButtonView : public HoverButton
{
    Q_OBJECT
public:
    LumenoDropDownButtonView(const QString& text, const QString& iconName = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconName;
};

/// A sidebar's bottom entry: a 36-point circle when collapsed, a full-width 32-high row when
/// expanded. Selected shows the selection colour; hovered the brand purple at 0.1.
class BottomIconLumenoView : public HoverButton
{
    Q_OBJECT
public:
    BottomIconLumenoView(const QString& image, const QString& text, QWidget* parent = nullptr);

    void setSelected(bool selected);
    void setExpanded(bool expanded);
    void setLeadingAligned(bool leading);
    QColor backgroundColor() const;
    QColor iconColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_image;
    bool m_selected = false;
    bool m_expanded = false;
    bool m_leading = false;
};

} // namespace corvane::ui
