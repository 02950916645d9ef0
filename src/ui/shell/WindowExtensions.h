#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace corvane::ui {

/// An invisible cover over a title bar that reports the pointer entering and leaving it. It lets
/// clicks through to the title's own controls, and follows the title bar's size.
class TrackingHelper : public QWidget
{
    Q_OBJECT
public:
    explicit TrackingHelper(QWidget* titleBar);

    std::function<void()> onMouseEntered;
    std::function<void()> onMouseExited;
    std::function<void()> onButtonAction;

    /// Covers the title bar's current bounds again.
    void updateTrackingAreas();
    void mouseEntered();
    void mouseExited();
    void action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace windowExtensions {

/// The first direct child of `view` that is a text label, or none.
QWidget* getTextFieldChild(QWidget* view);

/// Adds a chevron button right after the title of `titleBar` that shows (and is enabled) only while
/// the pointer is over the title bar; a click runs `action`. `titleBar` must hold a title label:
/// without a title bar or title the error is logged and no button is made.
QPushButton* addTitleActionButton(QWidget* titleBar, std::function<void()> action);

/// Keeps `child` centred on `other`, 30 narrower than `other` is now and as high.
void setupAutoLayoutConstraining(QWidget* child, QWidget* other);

/// A plain rounded push button that takes no focus.
QPushButton* makeButton(QWidget* parent = nullptr);

/// The colour the widget fills its background with; none when it draws no background of its own.
std::optional<QColor> backgroundColor(const QWidget* view);
/// None clears the fill, so the parent shows through again.
void setBackgroundColor(QWidget* view, const std::optional<QColor>& color);

} // namespace windowExtensions

} // namespace corvane::ui
