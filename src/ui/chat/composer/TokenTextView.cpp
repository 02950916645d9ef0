#include "ui/chat/composer/TokenTextView.h"

#include "foundation/DebugLog.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/NamedColors.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace corvane::ui {

namespace token_view_detail {

bool hasMention(const QTextCharFormat& format)
{
    return format.hasProperty(tokenNameProperty) || format.hasProperty(tokenNullProperty);
}

/// The run key of a format: absent, the null marker, or a name.
std::pair<int, QString> runKey(const QTextCharFormat& format)
{
    if (format.hasProperty(tokenNameProperty)) {
        return { 2, format.stringProperty(tokenNameProperty) };
    }
    return { format.hasProperty(tokenNullProperty) ? 1 : 0, QString() };
}

} // namespace token_view_detail

CustomTextStorage::CustomTextStorage(QTextDocument* document)
    : QObject(document)
    , m_document(document)
    , m_shadow(document->toPlainText())
    , m_textColor(QApplication::palette().color(QPalette::Text))
{
    connect(document, &QTextDocument::contentsChange, this, &CustomTextStorage::contentsChanged);
}

QFont CustomTextStorage::normalFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    return font;
}

QList<chat::TokenRun> CustomTextStorage::tokenRuns(const QTextDocument* document)
{
    QList<chat::TokenRun> runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const auto key = token_view_detail::runKey(format);
            chat::TokenRun run;
            run.start = fragment.position();
            run.length = fragment.length();
            run.present = key.first != 0;
            if (key.first == 2) {
                run.value = key.second;
            }
            // Fragments split by other formats join into one run when their mention is the same.
            if (!runs.isEmpty() && runs.last().start + runs.last().length == run.start
                && runs.last().present == run.present && runs.last().value == run.value) {
                runs.last().length += run.length;
            } else {
                runs << run;
            }
        }
    }
    return runs;
}

void CustomTextStorage::contentsChanged(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (m_writing) {
        return;
    }
    const QString text = m_document->toPlainText();
    // Qt reports format edits through the same signal; only a change of characters is normalised.
    if (text == m_shadow) {
        return;
    }
    m_shadow = text;
    if (added > 0) {
        normalise(position, position + added);
    }
}

void CustomTextStorage::normalise(int start, int end)
{
    m_writing = true;
    const QFont font = normalFont();
    for (const chat::TokenRun& run : tokenRuns(m_document)) {
        const int from = std::max<int>(start, int(run.start));
        const int to = std::min<int>(end, int(run.start + run.length));
        if (from >= to) {
            continue;
        }
        QTextCursor cursor(m_document);
        if (run.present) {
            // The whole run takes the look of its first character, with the mention look.
            cursor.setPosition(from + 1);
            QTextCharFormat format = cursor.charFormat();
            format.setFont(font);
            format.setForeground(m_textColor);
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        } else {
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            QTextCharFormat clear;
            clear.setFont(font);
            clear.setForeground(m_textColor);
            cursor.mergeCharFormat(clear);
            // Merging cannot remove properties: take them off fragment by fragment.
            QTextCharFormat format = cursor.charFormat();
            format.clearProperty(tokenNameProperty);
            format.clearProperty(tokenNullProperty);
            format.clearBackground();
            format.setFont(font);
            format.setForeground(m_textColor);
            cursor.setCharFormat(format);
        }
    }
    m_writing = false;
}

TokenTextView::TokenTextView(QWidget* parent)
    : QTextEdit(parent)
    , m_storage(new CustomTextStorage(document()))
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Tab moves on to the next control, as in every field of the window.
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(5);
    setFont(CustomTextStorage::normalFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);
    m_storage->setTextColor(palette.color(QPalette::Text));
    connect(document(), &QTextDocument::contentsChanged, this, &TokenTextView::contentEdited);
}

void TokenTextView::setComposedText(const QString& text)
{
    if (plainText() == text) {
        return;
    }
    corvane::print(QStringLiteral("setAttributedText"), text.size());
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    QTextCharFormat plain;
    plain.setFont(CustomTextStorage::normalFont());
    cursor.insertText(text, plain);
    cursor.endEditBlock();
    setTextCursor(cursor);
    dropMentionFromTypingFormat();
}

bool TokenTextView::insertMention(const QString& name)
{
    const std::optional<qsizetype> at = chat::mentionInsertionStart(plainText());
    if (!at) {
        return false;
    }
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(int(*at));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QTextCharFormat mention;
    mention.setFont(CustomTextStorage::normalFont());
    mention.setForeground(Qt::white);
    mention.setProperty(tokenNameProperty, name);
    cursor.insertText(QStringLiteral("@") + name, mention);
    QTextCharFormat blanks;
    blanks.setFont(CustomTextStorage::normalFont());
    blanks.setProperty(tokenNullProperty, true);
    cursor.insertText(QStringLiteral("  "), blanks);
    cursor.endEditBlock();
    setTextCursor(cursor);
    dropMentionFromTypingFormat();
    return true;
}

void TokenTextView::dropMentionFromTypingFormat()
{
    QTextCharFormat format = currentCharFormat();
    if (token_view_detail::hasMention(format) || format.hasProperty(QTextFormat::BackgroundBrush)) {
        format.clearProperty(tokenNameProperty);
        format.clearProperty(tokenNullProperty);
        format.clearBackground();
        format.setForeground(palette().color(QPalette::Text));
        setCurrentCharFormat(format);
    }
}

void TokenTextView::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty()) {
        dropMentionFromTypingFormat();
    }
    QTextEdit::keyPressEvent(event);
}

void TokenTextView::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty()) {
        dropMentionFromTypingFormat();
    }
    QTextEdit::inputMethodEvent(event);
}

namespace {

/// Files of this computer dragged in: they are attachments, never their paths typed into the
/// message (a path names the user's folders to the model).
bool carriesLocalFiles(const QMimeData* source)
{
    const QList<QUrl> urls = source->urls();
    return !urls.isEmpty()
        && std::all_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

bool TokenTextView::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() || carriesLocalFiles(source);
}

void TokenTextView::insertFromMimeData(const QMimeData* source)
{
    if (carriesLocalFiles(source)) {
        Q_EMIT filesDropped(source->urls());
        return;
    }
    if (!source->hasText()) {
        return;
    }
    dropMentionFromTypingFormat();
    insertPlainText(source->text());
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QList<QRectF> TokenTextView::tokenRects() const
{
    QList<QRectF> rects;
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (const chat::TokenRun& run : tokenRuns()) {
        if (!run.drawsBackground()) {
            continue;
        }
        const int runEnd = int(run.start + run.length);
        for (QTextBlock block = document()->findBlock(int(run.start)); block.isValid() && block.position() < runEnd;
             block = block.next()) {
            const QTextLayout* lines = block.layout();
            const QPointF origin = layout->blockBoundingRect(block).topLeft() + offset;
            const int from = std::max(int(run.start), block.position()) - block.position();
            const int to = std::min(runEnd, block.position() + block.length() - 1) - block.position();
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const int lineStart = line.textStart();
                const int lineEnd = lineStart + line.textLength();
                const int a = std::max(from, lineStart);
                const int b = std::min(to, lineEnd);
                if (a >= b) {
                    continue;
                }
                const qreal x1 = line.cursorToX(a);
                const qreal x2 = line.cursorToX(b);
                // Four points wider on each side, as tall as the line.
                rects << QRectF(
                    origin.x() + std::min(x1, x2) - 4, origin.y() + line.y(), std::abs(x2 - x1) + 8, line.height());
            }
        }
    }
    return rects;
}

qreal TokenTextView::usedHeight(qreal width) const
{
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setDocumentMargin(0);
    copy->setTextWidth(width);
    return copy->size().height();
}

void TokenTextView::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = withOpacity(AssetColor::darkPurple().current(), 0.7);
        for (const QRectF& rect : tokenRects()) {
            fillRounded(painter, rect, 4, fill);
        }
    }
    QTextEdit::paintEvent(event);
}

} // namespace corvane::ui

#include "moc_TokenTextView.cpp"
