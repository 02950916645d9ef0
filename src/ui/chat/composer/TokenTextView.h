#pragma once

#include "chat/composer/MentionText.h"

#include <QTextEdit>

namespace corvane::ui {

/// The character-format properties of a mention: its name, and the marker of a present mention
/// attribute without a value (the blanks after a mention).
inline constexpr int tokenNameProperty = QTextFormat::UserProperty + 101;
inline constexpr int tokenNullProperty = QTextFormat::UserProperty + 102;

/// The composer's text storage: after every edit that changes characters it restyles the edited
/// range, mention runs with the mention look (keeping their mention), every other run as plain
/// text (no mention, no background). Edits of formats alone are left as made.
class CustomTextStorage : public QObject
{
    Q_OBJECT
public:
    explicit CustomTextStorage(QTextDocument* document);

    /// The runs of the mention attribute over the whole text, in order.
    static QList<chat::TokenRun> tokenRuns(const QTextDocument* document);
    /// The 14-pixel font every normalised run gets.
    static QFont normalFont();

    void setTextColor(const QColor& color) { m_textColor = color; }

private:
    void contentsChanged(int position, int removed, int added);
    void normalise(int start, int end);

    QTextDocument* m_document;
    QString m_shadow;
    QColor m_textColor;
    bool m_writing = false;
};

/// The editable text area of the composer: mentions are drawn on rounded purple backgrounds under
/// their glyphs (one per line when a mention wraps), typing right after a mention is plain, a paste
/// inserts plain text and scrolls to the end. The view reports no height of its own: its host
/// measures the text.
class TokenTextView : public QTextEdit
{
    Q_OBJECT
public:
    explicit TokenTextView(QWidget* parent = nullptr);

    QString plainText() const { return document()->toPlainText(); }
    /// Replaces the whole content with plain text, unless the characters are already the same
    /// (a difference in formats alone is not applied).
    void setComposedText(const QString& text);
    /// Replaces the text from its last "@" to the end with a mention of `name` and two blanks.
    /// Nothing happens when the text has no "@".
    bool insertMention(const QString& name);
    QList<chat::TokenRun> tokenRuns() const { return CustomTextStorage::tokenRuns(document()); }
    /// The rectangles the token backgrounds fill, in viewport coordinates.
    QList<QRectF> tokenRects() const;
    /// The height of the laid-out text at `width` (without insets).
    qreal usedHeight(qreal width) const;

Q_SIGNALS:
    void contentEdited();
    /// Files of this computer were dropped on the field; their paths are not typed in.
    void filesDropped(const QList<QUrl>& urls);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void dropMentionFromTypingFormat();

    CustomTextStorage* m_storage;
};

} // namespace corvane::ui
