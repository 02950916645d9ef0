#pragma once

#include "ui/theme/CorvaneTheme.h"

#include "platform/AlertService.h"

#include <QFont>
#include <QLabel>

class QHBoxLayout;

#include <functional>

namespace corvane::ui::chatviews {

/// The program's font at a pixel size and weight (the design's "system font at N pt").
QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);

/// A symbol drawn in a label at `size`, in `color` resolved for the current appearance.
QLabel* symbolLabel(const QString& symbol, const AdaptiveColor& color, int size, QWidget* parent = nullptr);
void setSymbol(QLabel* label, const QString& symbol, const QColor& color, int size);

/// A label for outside text (titles, questions): plain text only.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);
/// The same, its text in the token `color` of the appearance of the moment, whenever it changes.
QLabel* plainLabel(const QString& text, const QFont& font, AdaptiveColor color, QWidget* parent = nullptr);

/// A label of at most `lines` lines, wrapped at words: a longer text shows cut at the end of its
/// last line with an ellipsis, and every line it shows is whole, the first one from its top. A
/// screen reader still reads the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    ElidedLabel(const QString& text, const QFont& font, const QColor& color, int lines = 1, QWidget* parent = nullptr);

    const QString& fullText() const { return m_full; }
    int lineLimit() const { return m_lines; }
    bool hasHeightForWidth() const override { return m_lines > 1; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString shownAt(int width) const;

    QString m_full;
    int m_lines;
};

/// Asks `question`; runs `onFirst` when its first button was chosen and `guard` still exists.
/// `what` names the question in the debug log, never user text.
void confirmThen(
    AlertService* alerts, AlertQuestion question, QObject* guard, std::function<void()> onFirst, const QString& what);

/// Shows or hides `panel` on the right of `column`, in `row`, where both fit `host`;
/// where the host is too narrow for both (half a laptop's screen) the panel lies over the column's
/// right-hand side from `top` down, at its least width, below the header that holds its toggle, instead of widening
/// the window the user sized. Called again whenever the host's width changes.
void placeSidePanel(QWidget& host, QHBoxLayout& row, QWidget& column, QWidget& panel, bool open, int top);

/// "N conversation" or "N conversations".
QString conversationsText(qsizetype count);

} // namespace corvane::ui::chatviews
