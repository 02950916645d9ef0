#pragma once

#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

class QMenu;

namespace corvane::ui {

/// The floater button shown beside a fresh selection: the round application icon, and the
/// action menu it opens. One per shown selection.
class FloatingButtonAppkit : public QWidget
{
    Q_OBJECT
public:
    explicit FloatingButtonAppkit(QString appName, QWidget* parent = nullptr);
    ~FloatingButtonAppkit() override;

    /// Whether the selection sits in an editable area.
    bool isEditableArea = false;
    /// The selected text, empty when the application exposes none.
    QString textSelected;

    const QString& appName() const { return m_appName; }

    /// The icon button; null once removed (a floater without an application shows only its menu).
    QPushButton* button() const { return m_button; }
    void removeButton();

    /// Arms the icon: dimmed to 0.65 and opening the action menu when clicked.
    void setClick();
    /// Opens the action menu at once, below the view.
    void showPopover();
    /// The action menu, once it has been opened.
    QMenu* actionMenu() const { return m_menu; }
    bool isPopoverShown() const;
    void closePopover();

    /// The entries of the action menu, top level, in order.
    static QStringList actionTitles();

Q_SIGNALS:
    /// An entry of the action menu was chosen; `title` is the entry's own title ("Friendly",
    /// "Fix grammar", …).
    void actionTriggered(const QString& title);

private:
    void buildMenu();

    QString m_appName;
    QPointer<QPushButton> m_button;
    QPointer<QMenu> m_menu;
};

} // namespace corvane::ui
