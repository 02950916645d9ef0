#include "ui/kit/ExpandableEditors.h"

#include "foundation/DebugLog.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace corvane::ui {

namespace {

constexpr int lineStep = 50;
constexpr int heightCap = 300;
constexpr int editorExtra = 20;

} // namespace

TextEditorExpandable::TextEditorExpandable(const QString& string, QWidget* parent)
    : QWidget(parent)
    , m_editor(new QPlainTextEdit(this))
    , m_placeholder(new CorvaneText(QStringLiteral("Type your message explicitly..."), TextStyleType::extraLight, 14,
          KitColor::gray2(), 1.0, this))
{
    m_editor->setPlainText(string);
    m_editor->setFont(corvaneFont(TextStyleType::regularText, 14));
    m_editor->setTabChangesFocus(true);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_editor->setFixedHeight(m_textFieldHeight + editorExtra);
    m_placeholder->setContentsMargins(5, 0, 0, 2);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 7, 0, 0);
    layout->addWidget(m_editor, 0, 0);
    layout->addWidget(m_placeholder, 0, 0, Qt::AlignLeading | Qt::AlignVCenter);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &TextEditorExpandable::textDidChange);
    updatePlaceholder();
}

int TextEditorExpandable::heightForText(qreal stringWidth, qreal editorWidth, int currentHeight)
{
    qreal lines = 0;
    if (stringWidth > 0) {
        lines = editorWidth > 0 ? std::ceil(stringWidth / editorWidth) : qreal(heightCap);
    }
    const qreal candidate = std::min(lines * lineStep, qreal(heightCap) * 2);
    const int newHeight = currentHeight <= candidate ? int(candidate) : currentHeight;
    return std::min(heightCap, newHeight);
}

QString TextEditorExpandable::string() const
{
    return m_editor->toPlainText();
}

int TextEditorExpandable::getNewHeight() const
{
    QFont system = QApplication::font();
    system.setPointSizeF(14);
    const qreal width = QFontMetricsF(system).horizontalAdvance(string());
    return heightForText(width, m_textEditorWidth, m_textFieldHeight);
}

void TextEditorExpandable::setTextFieldHeight(int height)
{
    if (height == m_textFieldHeight) {
        return;
    }
    m_textFieldHeight = height;
    m_editor->setFixedHeight(height + editorExtra);
    Q_EMIT textFieldHeightChanged(height);
}

void TextEditorExpandable::setMessageCommitted(bool committed)
{
    if (committed == m_messageCommitted) {
        return;
    }
    m_messageCommitted = committed;
    updatePlaceholder();
    Q_EMIT messageCommittedChanged(committed);
}

bool TextEditorExpandable::isPlaceholderShown() const
{
    return !m_placeholder->isHidden();
}

void TextEditorExpandable::takeInputMessage(const QString& inputMessage)
{
    m_editor->setPlainText(inputMessage);
}

void TextEditorExpandable::setEmptyInput(bool empty)
{
    if (string().size() > 50 && m_textFieldHeight == 0) {
        setTextFieldHeight(getNewHeight());
    }
    if (empty) {
        m_editor->clear();
    }
}

void TextEditorExpandable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_textEditorWidth = m_editor->viewport()->width();
}

void TextEditorExpandable::textDidChange()
{
    if (m_wiping) {
        return;
    }
    m_textEditorWidth = m_editor->viewport()->width();
    setTextFieldHeight(getNewHeight());
    const QString text = string();
    if (!text.trimmed().isEmpty()) {
        m_inputMessage = text;
    } else {
        m_inputMessage.clear();
        if (!text.isEmpty()) {
            // Blanks alone are no message: they are wiped, as the session's copy is.
            m_wiping = true;
            m_editor->clear();
            m_wiping = false;
        }
    }
    Q_EMIT inputMessageChanged(m_inputMessage);
    // The draft itself stays out of the log.
    print("ON change ", m_inputMessage.size());
    if (!string().isEmpty()) {
        if (m_inputMessage.size() > 50 && m_textFieldHeight == 0) {
            setTextFieldHeight(40);
        }
    } else {
        setTextFieldHeight(0);
    }
    setMessageCommitted(true);
    updatePlaceholder();
}

void TextEditorExpandable::updatePlaceholder()
{
    m_placeholder->setHidden(!(string().isEmpty() && m_messageCommitted));
}

TextAreaExpandable::TextAreaExpandable(QWidget* parent)
    : QWidget(parent)
    , m_editor(new QPlainTextEdit(this))
{
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_editor->setTabChangesFocus(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        const QString now = m_editor->toPlainText();
        // Format-only changes leave the text as it was and report nothing.
        if (now == m_text) {
            return;
        }
        m_text = now;
        Q_EMIT textEdited(m_text);
    });
}

void TextAreaExpandable::setText(const QString& text)
{
    if (m_editor->toPlainText() == text) {
        m_text = text;
        return;
    }
    m_text = text;
    const QSignalBlocker quiet(m_editor);
    m_editor->setPlainText(text);
}

} // namespace corvane::ui

#include "moc_ExpandableEditors.cpp"
