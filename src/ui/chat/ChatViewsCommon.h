#pragma once

#include "ui/theme/CorvaneTheme.h"

#include "platform/AlertService.h"

#include <QFont>
#include <QLabel>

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

/// A label of one line: narrower than its text, it shows the text cut at the end with an
/// ellipsis; a screen reader still reads the whole text.
class OneLineLabel : public QLabel
{
    Q_OBJECT
public:
    OneLineLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    const QString& fullText() const { return m_full; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_full;
};

/// Asks `question`; runs `onFirst` when its first button was chosen and `guard` still exists.
/// `what` names the question in the debug log, never user text.
void confirmThen(
    AlertService* alerts, AlertQuestion question, QObject* guard, std::function<void()> onFirst, const QString& what);

/// "N conversation" or "N conversations".
QString conversationsText(qsizetype count);

} // namespace corvane::ui::chatviews
