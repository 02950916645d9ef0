#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;

namespace corvane {
class NotificationCenter;
}

namespace corvane::ui {

/// Told about a choice in a title bar's menu.
class TitleBarViewDelegate
{
public:
    virtual ~TitleBarViewDelegate() = default;
    virtual void titleBarDidSelect(int index) = 0;
};

/// A window's title area holding one pop-up menu of options. It follows the chat through the
/// program's notifications: "ChatInitiated" greys the menu out, "removeEnable" enables it again and
/// "updateMenuUI" shows the posted text on it ("Eroor" when what was posted is not a text).
class TitleBarView : public QWidget
{
    Q_OBJECT
public:
    TitleBarView(
        const QSize& frame, const QStringList& options, NotificationCenter* notifications, QWidget* parent = nullptr);

    QString title;
    TitleBarViewDelegate* delegate = nullptr;

    QComboBox* menuButton() const { return m_menuButton; }

private:
    void menuItemSelected(int index);

    QStringList m_options;
    QComboBox* m_menuButton;
};

} // namespace corvane::ui
