#include "ui/kit/ScrollViewController.h"

#include "foundation/DebugLog.h"
#include "ui/kit/AttributedTextDocument.h"

#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace corvane::ui {

ScrollViewController::ScrollViewController(const AttributedText& content, QWidget* parent)
    : QWidget(parent)
    , m_textView(new QTextEdit(this))
{
    m_textView->setReadOnly(true);
    m_textView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAttributedText(*m_textView->document(), content);
    // One spacing for the whole text, whatever paragraph styles the content brought.
    setLineSpacing(*m_textView->document(), 10);
    m_textView->document()->setDocumentMargin(10);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);
    setMinimumSize(400, 400);
    setMaximumSize(500, 500);
    print("View load");
}

bool ScrollViewController::showsVerticalScroller() const
{
    return m_textView->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
}

void ScrollViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateScroller();
}

void ScrollViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    print("View will appear");
    updateScroller();
}

void ScrollViewController::updateScroller()
{
    QTextDocument* document = m_textView->document();
    document->setTextWidth(m_textView->viewport()->width());
    const bool taller = document->size().height() > m_textView->viewport()->height();
    print("layout done ", taller);
    m_textView->setVerticalScrollBarPolicy(taller ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

} // namespace corvane::ui

#include "moc_ScrollViewController.cpp"
