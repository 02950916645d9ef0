/*
 * Shows read-only text in three ways: a field that grows to its text, a plain rich text view, and
 * a column of labels cut from one text. The field measures its document whenever it is resized and
 * writes the new height on a later turn, which may resize it again until measured and stored
 * heights agree. The column does its work in the constructor, turning each piece into HTML through
 * a temporary document.
 */
#include "ui/kit/MultilineTextViews.h"

#include "foundation/DebugLog.h"
#include "text/AttributedTextOps.h"
#include "text/Markdown.h"
#include "ui/kit/AttributedTextDocument.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace corvane::ui {

// A font set in pixels reports a point size of -1, so its pixel size is used instead. Either
// number is only a starting height, until the first resize measures the text.
MultilineTextField::MultilineTextField(
    const QString& placeholder, const QString& text, const QFont& font, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_dynamicHeight(font.pointSize() > 0 ? font.pointSize() : font.pixelSize())
    , m_textIsEmpty(text.isEmpty())
    , m_textView(new QTextEdit(this))
    , m_placeholder(new QLabel(placeholder, this))
{
    m_textView->setReadOnly(true);
    // Set after setReadOnly, which chooses interaction flags of its own.
    m_textView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_textView->setFont(font);
    m_textView->setPlainText(text);
    m_textView->setFrameShape(QFrame::NoFrame);
    // A scroll bar would take width from the viewport, and with it change the wrapping the height
    // is measured from.
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_placeholder->setTextFormat(Qt::PlainText);
    QFont placeholderFont;
    placeholderFont.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 13);
    m_placeholder->setFont(placeholderFont);
    m_placeholder->setContentsMargins(9, 0, 0, 0);
    // The label lies over the text view in the same grid cell, so it must let the mouse through
    // for the text to be selected.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* fade = new QGraphicsOpacityEffect(m_placeholder);
    fade->setOpacity(m_textIsEmpty ? 0.3 : 0.0);
    // placeholderOpacity casts this effect back without a check, so the label must keep an effect
    // of this type.
    m_placeholder->setGraphicsEffect(fade);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_placeholder, 0, 0, Qt::AlignTop | Qt::AlignLeading);
    layout->addWidget(m_textView, 0, 0);
    m_placeholder->raise();
    setFixedHeight(m_dynamicHeight);
}

int MultilineTextField::measuredHeight(qreal usedHeight, qreal insetHeight)
{
    // Only the text height is rounded up: 33.2 with an inset of 8 gives 34 + 8 = 42.
    return int(std::ceil(usedHeight) + insetHeight);
}

qreal MultilineTextField::placeholderOpacity() const
{
    return static_cast<QGraphicsOpacityEffect*>(m_placeholder->graphicsEffect())->opacity();
}

void MultilineTextField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    recalculateHeight();
}

void MultilineTextField::recalculateHeight()
{
    QTextDocument* document = m_textView->document();
    // The wrap width must be set before the size is read, since a narrower viewport gives more
    // lines.
    document->setTextWidth(m_textView->viewport()->width());
    const qreal margin = document->documentMargin();
    // The document's size includes its margin above and below. A size of 41.2 with a margin of 4
    // is passed on as 33.2 and 8.
    const int height = measuredHeight(document->size().height() - 2 * margin, 2 * margin);
    if (height == m_dynamicHeight) {
        return;
    }
    // Written on a later turn of the event loop, never inside the layout pass that measured it.
    QTimer::singleShot(0, this, [this, height] {
        // Two resizes may queue the same height before either is written; the second then finds it
        // in place and emits nothing.
        if (height == m_dynamicHeight) {
            return;
        }
        m_dynamicHeight = height;
        setFixedHeight(height);
        // Emitted last, so a listener that asks for dynamicHeight() reads the new value.
        Q_EMIT dynamicHeightChanged(height);
    });
}

MyTextViewNS::MyTextViewNS(const AttributedText& text, QWidget* parent)
    : QWidget(parent)
    , m_textView(new QTextEdit(this))
{
    m_textView->setReadOnly(true);
    m_textView->setAutoFillBackground(true);
    setAttributedText(*m_textView->document(), text);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);
}

AttributedTextView::AttributedTextView(const AttributedText& attrStr, QWidget* parent)
    : QWidget(parent)
    , m_pieces(componentsCustom(attrStr, QStringLiteral("```")))
{
    print("self.separatedAttributedString LEN ", m_pieces.size());
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignHCenter);
    for (const AttributedText& piece : std::as_const(m_pieces)) {
        // The attributes at the first position decide for the whole piece. The length test comes
        // first so that an empty piece is never asked for them.
        const bool plain = piece.length() > 0 && piece.attributesAt(0).isPlain();
        const AttributedText shown = plain ? convertMarkdownToNS(piece.text(), true) : piece;
        QTextDocument document;
        setAttributedText(document, shown);
        // Applied before toHtml, so that the spacing is carried into the label's HTML.
        setLineSpacing(document, 10);
        auto* row = new QLabel(this);
        row->setTextFormat(Qt::RichText);
        // Even an empty document yields HTML markup, so an empty piece is given an empty string.
        // It still gets its row, which keeps rows and pieces at matching indexes.
        row->setText(shown.isEmpty() ? QString() : document.toHtml());
        row->setWordWrap(true);
        row->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        row->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(row);
        m_rows.append(row);
    }
}

} // namespace corvane::ui

#include "moc_MultilineTextViews.cpp"
