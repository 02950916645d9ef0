/*
 * Provides the text inputs, their shared styling helpers and one small button. The boxed editor
 * wraps a QPlainTextEdit in a painted frame and uses a guard flag to tell its own changes from the
 * user's, so that only real edits are signalled. The single-line fields differ mainly in look and
 * in when they take the focus, which they do through a timer after the show event. The growing
 * field refits its height whenever its text, font or width changes, and it decides which Return
 * presses become line breaks. Setters that replace text compare first, because a replacement would
 * reset the cursor.
 */
#include "ui/kit/TextFields.h"

#include "foundation/DebugLog.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

TextEditorLumenoView::TextEditorLumenoView(const QString& string, bool bgColorNeeded, QWidget* parent)
    : QWidget(parent)
    , m_editor(new QPlainTextEdit(this))
    , m_bgColorNeeded(bgColorNeeded)
{
    setFixedSize(582, 44);
    // Leaves 12 at the sides and 8 above and below: 582 - 24 = 558 and 44 - 16 = 28. These numbers
    // depend on the fixed size above.
    m_editor->setGeometry(12, 8, 558, 28);
    setUpEditor(string);
}

TextEditorLumenoView::TextEditorLumenoView(
    const QString& string, bool bgColorNeeded, qreal radius, int padding, QWidget* parent)
    : QWidget(parent)
    , m_editor(new QPlainTextEdit(this))
    , m_bgColorNeeded(bgColorNeeded)
    , m_radius(radius)
{
    // No fixed size here: the layout resizes the editor with the box, and the corner radius comes
    // from the caller.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(m_editor);
    setUpEditor(string);
}

void TextEditorLumenoView::setUpEditor(const QString& string)
{
    m_editor->setFont(corvaneFont(TextStyleType::regularText, 12));
    m_editor->setTabChangesFocus(true);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setBackgroundVisible(false);
    QPalette clear = m_editor->palette();
    // The box's background is painted by the parent widget, so the editor must let it show
    // through.
    clear.setColor(QPalette::Base, Qt::transparent);
    m_editor->setPalette(clear);
    m_editor->document()->setDocumentMargin(0);
    // Focus given to the box goes on to the editor, so callers need not reach for the inner
    // widget.
    setFocusProxy(m_editor);
    // Runs before the connection below, so the initial text is not reported as an edit.
    setString(string);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // Changing the format also fires textChanged, so without this check applyLineSpacing()
        // would call itself again through this slot, and setString() would be reported as a user
        // edit.
        if (m_applying) {
            return;
        }
        applyLineSpacing();
        const QString text = m_editor->toPlainText();
        // Only the length: the text is the user's own.
        print("TextEditorLumenoView edited", text.size());
        Q_EMIT stringEdited(text);
    });
}

void TextEditorLumenoView::setString(const QString& string)
{
    // A host that writes each edit straight back arrives here with the same text; replacing it
    // would throw the cursor to the start.
    if (string == m_editor->toPlainText()) {
        return;
    }
    m_applying = true;
    m_editor->setPlainText(string);
    applyLineSpacing();
    m_applying = false;
}

void TextEditorLumenoView::applyLineSpacing()
{
    // Restored at the end rather than cleared, because setString() calls this with the guard
    // already up and lowers it itself.
    const bool wasApplying = m_applying;
    m_applying = true;
    QTextCursor cursor(m_editor->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
    // Merging changes only the line height and leaves the other properties of each block alone.
    cursor.mergeBlockFormat(format);
    m_applying = wasApplying;
}

void TextEditorLumenoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the 1-wide border on whole pixels and keeps it inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    if (m_bgColorNeeded) {
        painter.fillPath(path, withOpacity(KitColor::background(), 0.5));
    }
    painter.setPen(QPen(KitColor::textFeildBorderColor().current(), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(path);
}

QString cssColor(const QColor& color)
{
    // Opacity is written as a fraction with three decimals, so a half-clear black gives about
    // "rgba(0, 0, 0, 0.500)". arg() uses a decimal point in any locale here, as a style sheet
    // requires.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

void applyCorvaneTextFieldStyle(QLineEdit* field)
{
    field->setFrame(false);
    field->setMinimumWidth(250);
    // The inner space comes from the field's text margins, as the style sheet sets no padding;
    // adding some there would count twice.
    field->setTextMargins(8, 8, 8, 8);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 4px; }")
            .arg(cssColor(KitColor::background()), cssColor(withOpacity(KitColor::gray().current(), 0.2))));
}

CorvaneSecondaryStyleButton::CorvaneSecondaryStyleButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
    // Set on the widget's font, so that sizeHint() measures the same bold text that paintEvent()
    // draws.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

QSize CorvaneSecondaryStyleButton::sizeHint() const
{
    const QSize label = fontMetrics().size(Qt::TextSingleLine, text());
    // A label 200 wide asks for 180 + 8 = 188. paintEvent() then takes 4 off each side and elides
    // the text to 180, but shows more of it if the layout gives more room.
    return { std::min(label.width(), 180) + 8, label.height() + 8 };
}

void CorvaneSecondaryStyleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(shape, withOpacity(KitColor::secondary().current(), isDown() ? 0.5 : 1.0));
    painter.setPen(Qt::white);
    const QRect label = rect().adjusted(4, 4, -4, -4);
    painter.drawText(label, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
}

TextEditorView::TextEditorView(const QString& string, const QString& label, bool bgColorNeeded, QWidget* parent)
    : TextEditorLumenoView(string, bgColorNeeded, 12, 8, parent)
    , m_label(label)
{ }

TextEditorViewNew::TextEditorViewNew(const QString& string, const QString& label, QWidget* parent)
    : QLineEdit(string, parent)
    , m_label(label)
{
    setPlaceholderText(label);
    setFrame(false);
    setTextMargins(8, 8, 8, 8);
    setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 4px; }")
                      .arg(cssColor(withOpacity(KitColor::gray().current(), 0.2))));
}

FancyTextField::FancyTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setPlaceholderText(QStringLiteral("Enter a title..."));
    setFont(corvaneFont(TextStyleType::semiBold, 18));
}

void FancyTextField::setTitle(const QString& title)
{
    // setText() moves the cursor to the end, which would disturb typing whenever the host writes
    // the same title back.
    if (title != text()) {
        setText(title);
    }
}

void FancyTextField::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    // The flag is set only when focus is really requested, so a field first shown with a title can
    // still take it at a later show with empty text.
    if (!m_focusedOnce && text().isEmpty()) {
        m_focusedOnce = true;
        // Waits until the show has been processed. Passing this as the context drops the call if
        // the field is destroyed first.
        QTimer::singleShot(0, this, [this] {
            activateWindow();
            setFocus(Qt::OtherFocusReason);
        });
    }
}

PopUpScreenView::PopUpScreenView(QWidget* parent)
    : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Type here to search..."));
    setFont(corvaneFont(TextStyleType::lightText, 18));
    setFrame(false);
    setFixedHeight(35);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Asks for the focus at each show, unlike FancyTextField, which does so once.
void PopUpScreenView::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    // Focus goes to this field in its own window, never to whichever window happens to be first.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

FocusableTextField::FocusableTextField(const QString& placeholder, QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setPlaceholderText(placeholder);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(3);
    // Typing, pasting and setPlainText() all pass through textChanged, so the height follows each
    // of them.
    connect(this, &QTextEdit::textChanged, this, &FocusableTextField::fitHeight);
    fitHeight();
}

void FocusableTextField::fitHeight()
{
    // Rounded up so that a fraction of a pixel does not call for a scroll bar. The document's size
    // already includes its margin of 3.
    const int content = qCeil(document()->size().height()) + 2 * frameWidth();
    // Content of 15 gives 22, 40 stays 40, and 90 gives 66, from where the text scrolls.
    setFixedHeight(qBound(22, content, 66));
}

void FocusableTextField::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    // A font set after construction makes one line taller than the field was fitted to, which
    // would give a one-line field a scroll bar.
    if (event->type() == QEvent::FontChange) {
        document()->setDefaultFont(font());
        fitHeight();
    }
}

void FocusableTextField::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // The text wraps at the new width.
    fitHeight();
}

void FocusableTextField::setPlainTextKeepingCursor(const QString& text)
{
    if (text == toPlainText()) {
        return;
    }
    // Both ends must be read before setPlainText(), which resets the cursor.
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    setPlainText(text);
    // A position equal to the length is valid, as it lies after the last character. With the
    // cursor at 7, a new text of 12 keeps it there, while one of 5 leaves it at the start.
    if (position <= text.size() && anchor <= text.size()) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(anchor);
        // Setting the anchor first and then moving with KeepAnchor restores a selection together
        // with its direction.
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
}

void FocusableTextField::requestFocus()
{
    QTimer::singleShot(100, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void FocusableTextField::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn) {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::AltModifier) {
            // Returns with the event still accepted, so the parent widgets do not see this key
            // press.
            textCursor().insertText(QStringLiteral("\n"));
            return;
        }
        if (modifiers == Qt::NoModifier) {
            // The event is still ignored below, so a bare Return sends the signal and then also
            // travels on to the parent.
            Q_EMIT returnPressed();
        }
        // Return with other modifiers is the window's (its shortcuts), never a new line here.
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace corvane::ui

#include "moc_TextFields.cpp"
