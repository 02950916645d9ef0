#pragma once

#include <QWidget>

namespace corvane::ui {

/// The card of small pop-overs: padded content on the window colour, 8-point corners, a faint
/// outline and a soft tinted shadow. Its owner places it.
class CustomPopover : public QWidget
{
    Q_OBJECT
public:
    explicit CustomPopover(QWidget* content = nullptr, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content = nullptr;
};

} // namespace corvane::ui
