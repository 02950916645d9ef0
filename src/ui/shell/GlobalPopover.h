#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvane::ui {

/// The content of the dashboard popover: three radio buttons, a text field and Submit. The
/// controls take input but act on nothing yet.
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

/// The window the popover's content moves into when it is detached.
class DetachedWindowController : public QWidget
{
    Q_OBJECT
public:
    explicit DetachedWindowController(QWidget* parent = nullptr);
    PopoverViewController* contentViewController() const { return m_content; }

Q_SIGNALS:
    void windowWillClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PopoverViewController* m_content;
};

/// Shows a `PopoverViewController` in a popover under a window, and lets it be detached into a
/// window of its own when "Detachable" is chosen. Hide is enabled while either form is shown,
/// Detach while detaching is possible. GUI thread.
class GlobalPopover : public QWidget
{
    Q_OBJECT
public:
    /// Why the popover closed: a detach-to-window close leaves the buttons as they are.
    enum class CloseReason
    {
        standard,
        detachToWindow,
    };

    explicit GlobalPopover(QWidget* parent = nullptr);
    ~GlobalPopover() override;

    /// Row 0 "Normal", row 1 "Detachable".
    QButtonGroup* windowTypeSelection() const { return m_windowTypeSelection; }
    QPushButton* showButton() const { return m_showButton; }
    QPushButton* hideButton() const { return m_hideButton; }
    QPushButton* detachButton() const { return m_detachButton; }

    /// Made on first use; closes when the user clicks elsewhere.
    QWidget* popover();
    /// Made on first use.
    DetachedWindowController* detachedWindowController();
    bool detachedWindowControllerLoaded() const { return m_detached != nullptr; }
    bool isPopoverShown() const { return m_popover && m_popover->isVisible(); }

    /// Brings the detached window forward when it is up; otherwise opens the popover below
    /// `sender`'s bottom-left corner.
    void show(QWidget* sender);
    void hide();
    void detach();
    /// The user dragged the popover away from its anchor: it becomes the detached window when the
    /// detachable form is chosen (and stays a popover otherwise).
    void dragPopoverAway();

    bool popoverShouldDetach() const { return true; }
    QWidget* detachableWindow();
    void popoverDidShow();
    void popoverDidClose(std::optional<CloseReason> reason);
    void detachedWindowWillClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int selectedWindowTypeRow() const;
    void closePopover(CloseReason reason);

    QButtonGroup* m_windowTypeSelection;
    QPushButton* m_showButton;
    QPushButton* m_hideButton;
    QPushButton* m_detachButton;
    QPointer<QWidget> m_popover;
    QPointer<DetachedWindowController> m_detached;
    std::optional<CloseReason> m_closing;
};

} // namespace corvane::ui
