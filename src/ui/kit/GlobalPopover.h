#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvane::ui {

class CustomPopover;

/// The content a popover shows, in its popover and in the window it is detached into: three
/// radio buttons, a text field and "Submit". Neither the buttons nor "Submit" do anything yet.
class PopoverViewController : public QWidget
{
    Q_OBJECT
public:
    explicit PopoverViewController(QWidget* parent = nullptr);

    const QList<QRadioButton*>& radioButtons() const { return m_radioButtons; }
    QLineEdit* textField() const { return m_textField; }
    QPushButton* submitButton() const { return m_submitButton; }

public Q_SLOTS:
    void radioButtonTapped() { }
    void submitButtonTapped() { }

private:
    QList<QRadioButton*> m_radioButtons;
    QLineEdit* m_textField = nullptr;
    QPushButton* m_submitButton = nullptr;
};

/// The window of its own a popover's content is detached into. Dragging it back by its content
/// over the window the popover belongs to hands it back to the popover.
class DetachedWindowController : public QWidget
{
    Q_OBJECT
public:
    explicit DetachedWindowController(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

Q_SIGNALS:
    /// The window is closing, whoever closed it.
    void willClose();
    /// Dragged by its content and let go at this point of the screen.
    void droppedAt(QPoint globalPoint);

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_content;
    /// Where the pointer took the window, from its top-left corner; none while not dragged.
    std::optional<QPoint> m_grab;
};

/// A popover that belongs to a window and that the user can drag off into a window of its own,
/// and back. Its own row of controls: the kind of window ("Popover", or "Detachable", which lets the
/// popover go off into a window), "Show", "Hide" and "Detach". The popover closes when the user
/// turns to another window than its own and the one it belongs to, or presses Escape.
class GlobalPopover : public QWidget
{
    Q_OBJECT
public:
    /// How the popover closed: by the user or the program, or by going off into its window.
    enum class CloseReason
    {
        standard,
        detachToWindow,
    };
    Q_ENUM(CloseReason)

    /// How far the popover must be dragged from its place to go off into a window, in pixels.
    static constexpr int detachDistance = 32;

    explicit GlobalPopover(QWidget* parent = nullptr);
    ~GlobalPopover() override;

    QButtonGroup* windowTypeSelection() const { return m_windowType; }
    QAbstractButton* showButton() const { return m_showButton; }
    QAbstractButton* hideButton() const { return m_hideButton; }
    QAbstractButton* detachButton() const { return m_detachButton; }
    /// The popover's card; made on first use.
    CustomPopover* popover();
    PopoverViewController* popoverContent();
    /// The detached window; made on first use.
    DetachedWindowController* detachedWindowController();
    bool isDetachedWindowLoaded() const { return m_detached != nullptr; }
    bool isPopoverShown() const;

    /// Shows the popover under the lower leading corner of `sender`'s window, or brings the
    /// detached window forward while it is up.
    void showPopover(QWidget* sender);
    /// Closes the popover, else the detached window.
    void hidePopover();
    /// Moves the popover into its window, when the kind of window allows it.
    void detach();
    /// Whether the popover may go off into a window: always.
    bool popoverShouldDetach() const { return true; }
    /// The window the popover goes off into: the detached one when "Detachable" is chosen, else
    /// none. Either way "Detach" is off afterwards.
    DetachedWindowController* detachableWindow();

Q_SIGNALS:
    void popoverDidShow();
    void popoverDidClose(GlobalPopover::CloseReason reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closePopover(CloseReason reason);
    void didShow();
    void didClose(CloseReason reason);
    void detachedWindowWillClose();
    /// The user let the detached window go over `point`: over the window the popover belongs to,
    /// it becomes the popover again.
    void reattachIfOver(QPoint point);
    bool detachable() const;

    QButtonGroup* m_windowType = nullptr;
    QAbstractButton* m_showButton = nullptr;
    QAbstractButton* m_hideButton = nullptr;
    QAbstractButton* m_detachButton = nullptr;
    QPointer<CustomPopover> m_popover;
    PopoverViewController* m_popoverContent = nullptr;
    QPointer<DetachedWindowController> m_detached;
    QPointer<QWidget> m_anchor;
    /// Where the popover was placed and where the pointer took it; none while not dragged.
    QPoint m_placed;
    std::optional<QPoint> m_grab;
};

} // namespace corvane::ui
