#pragma once

#include "inplace/FloaterMenu.h"
#include "text/WordDiff.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <vector>

class QMenu;
class QVariantAnimation;

namespace corvane::ui {

/// The small round badge shown after an in-place rewrite: a blinking waiting mark while the word
/// differences are computed, then their number. A click asks for the word-by-word comparison; a
/// right click offers the settings; Escape or its own countdown asks to close it.
class DiffFloater : public QWidget
{
    Q_OBJECT
public:
    /// `count` is -1 while the differences are being computed.
    DiffFloater(QString appName, int count, std::vector<WordChange> diffs, QString oldText, QWidget* parent = nullptr);
    ~DiffFloater() override;

    const QString& appName() const { return m_appName; }
    int count() const { return m_count; }
    bool isWaiting() const { return m_count < 0; }
    const QString& oldText() const { return m_oldText; }
    const std::vector<WordChange>& diffs() const { return m_diffs; }

    /// What the badge shows: "…" while waiting, else the number (at most "99+").
    QString badgeText() const;
    bool hasBeenClicked() const { return m_clicked; }
    /// Whether the waiting mark is blinking now (only while shown).
    bool isPulsing() const;

    /// Asks to be closed after `delay`, unless it has been clicked by then. The countdown belongs
    /// to this badge: it ends with it and never touches a newer one.
    void closeAfter(std::chrono::milliseconds delay);

    /// The right-click menu while it exists.
    QMenu* settingsMenu() const { return m_menu; }

Q_SIGNALS:
    void clicked();
    /// The badge's time is up, or Escape was pressed.
    void closeRequested();
    void commandChosen(const corvane::inplace::FloaterCommand& command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Where nothing shows through a window, the corners around the circle would be painted as a
    /// square: the window is cut to the circle instead.
    void cutWindowToCircle();

    QString m_appName;
    int m_count;
    std::vector<WordChange> m_diffs;
    QString m_oldText;
    bool m_clicked = false;
    qreal m_opacity = 0.9;
    QVariantAnimation* m_pulse = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace corvane::ui
