#pragma once

#include "ui/kit/ActionButtons.h"
#include "ui/theme/CorvaneTheme.h"

#include <optional>

namespace corvane::ui {

/// The purple add button of fixed height: an optional symbol and picture (always white) before
/// the title, and an optional dimmed hint at the trailing edge. With a hint it takes the whole
/// width it is offered; without one it is as wide as its content plus 40. Hovered it shows p600,
/// whatever its own background.
class AddNewButtonLumeno : public HoverButton
{
    Q_OBJECT
public:
    struct Options
    {
        std::optional<QString> systemIcon;
        /// A picture of the program's own, drawn 25 × 25.
        std::optional<QString> localIcon;
        std::optional<QString> helpText;
        AdaptiveColor foregroundColor { Qt::white, Qt::white };
        AdaptiveColor backgroundColor = CorvaneTheme::Primary::p500();
        int height = 35;
    };

    AddNewButtonLumeno(const QString& title, Options options, QWidget* parent = nullptr);
    explicit AddNewButtonLumeno(const QString& title, QWidget* parent = nullptr);

    /// The fill drawn now.
    QColor currentBackground() const;
    /// A fill that follows the caller's state ("Apply" is grey until something is chosen).
    void setBackgroundColor(AdaptiveColor color);
    const Options& options() const { return m_options; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int contentWidth() const;

    Options m_options;
};

/// Styles one entry of a list of choices: text in the active colour on a rounded `selectedBG`
/// background when selected, in the non-active colour on nothing otherwise. It sets the entry's
/// palette and a scoped style rule; it adds no padding, size, hover or click handling.
void applySelectionStyle(QWidget* entry, bool isSelected, std::optional<AdaptiveColor> selectedBG = std::nullopt);

} // namespace corvane::ui
