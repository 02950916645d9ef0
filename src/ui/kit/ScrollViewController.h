#pragma once

#include "text/AttributedText.h"

#include <QWidget>

class QTextEdit;

namespace corvane::ui {

/// A read-only, selectable view of rich text in a box of 400 to 500 pixels each way, with 10-pixel
/// line spacing and inset; the vertical scroll bar shows only when the text is taller than the box.
/// The text is fixed at creation: showing another text takes a new view.
class ScrollViewController : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollViewController(const AttributedText& content, QWidget* parent = nullptr);

    QTextEdit* textView() const { return m_textView; }
    /// Whether the vertical scroll bar is offered now.
    bool showsVerticalScroller() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateScroller();

    QTextEdit* m_textView;
};

} // namespace corvane::ui
