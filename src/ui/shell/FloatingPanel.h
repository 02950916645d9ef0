#pragma once

#include <QPointer>
#include <QWidget>

namespace corvane::ui {

/// A borderless panel over other applications' windows for a piece of content. Escape, a click
/// outside the content or losing the focus asks it to go away by clearing `isPresented`; the owner
/// decides what follows (the panel never closes itself, except through `close()`).
class FloatingPanel : public QWidget
{
    Q_OBJECT
public:
    /// Takes `content` as its child; the panel is `contentRect` on screen.
    FloatingPanel(QWidget* content, const QRect& contentRect, QWidget* parent = nullptr);

    bool isPresented() const { return m_presented; }
    void setPresented(bool presented);
    QWidget* content() const { return m_content; }

Q_SIGNALS:
    void isPresentedChanged(bool presented);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void dismiss();

    QPointer<QWidget> m_content;
    bool m_presented = true;
};

} // namespace corvane::ui
