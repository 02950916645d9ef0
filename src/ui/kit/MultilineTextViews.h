#pragma once

#include "text/AttributedText.h"

#include <QList>
#include <QWidget>

class QLabel;
class QTextEdit;
class QVBoxLayout;

namespace corvane::ui {

/// A block of selectable, non-editable text that is as high as its laid-out text, with a faded
/// placeholder while it is empty. The text enters once, at creation.
class MultilineTextField : public QWidget
{
    Q_OBJECT
public:
    MultilineTextField(const QString& placeholder, const QString& text, const QFont& font, QWidget* parent = nullptr);

    /// A laid-out height rounded up to a whole pixel, plus the text's inset once.
    static int measuredHeight(qreal usedHeight, qreal insetHeight);

    QString text() const { return m_text; }
    int dynamicHeight() const { return m_dynamicHeight; }
    bool textIsEmpty() const { return m_textIsEmpty; }
    qreal placeholderOpacity() const;
    QTextEdit* textView() const { return m_textView; }

Q_SIGNALS:
    void dynamicHeightChanged(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void recalculateHeight();

    QString m_text;
    int m_dynamicHeight;
    bool m_textIsEmpty;
    QTextEdit* m_textView;
    QLabel* m_placeholder;
};

/// A read-only text view of one rich text, drawn on its own background.
class MyTextViewNS : public QWidget
{
    Q_OBJECT
public:
    explicit MyTextViewNS(const AttributedText& text, QWidget* parent = nullptr);
    QTextEdit* textView() const { return m_textView; }

private:
    QTextEdit* m_textView;
};

/// Rich text shown as a column of selectable blocks cut at every code fence ("```"). A piece without
/// attributes is read as Markdown; a piece with them is shown as it is. The text is cut once, when
/// the view is made.
class AttributedTextView : public QWidget
{
    Q_OBJECT
public:
    explicit AttributedTextView(const AttributedText& attrStr, QWidget* parent = nullptr);

    const QList<AttributedText>& separatedAttributedString() const { return m_pieces; }
    QList<QLabel*> rows() const { return m_rows; }

private:
    QList<AttributedText> m_pieces;
    QList<QLabel*> m_rows;
};

} // namespace corvane::ui
