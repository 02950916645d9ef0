#include "ui/chat/ChatViewsCommon.h"

#include "foundation/Tasks.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/ThemeStyle.h"

#include <QPointer>
#include <QResizeEvent>

namespace corvane::ui::chatviews {

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void setSymbol(QLabel* label, const QString& symbol, const QColor& color, int size)
{
    label->setPixmap(symbolPixmap(symbol, color, size, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
}

QLabel* symbolLabel(const QString& symbol, const AdaptiveColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(symbol);
    setSymbol(label, symbol, color.current(), size);
    return label;
}

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* plainLabel(const QString& text, const QFont& font, AdaptiveColor color, QWidget* parent)
{
    QLabel* label = plainLabel(text, font, color.current(), parent);
    setAdaptiveRole(label, QPalette::WindowText, color);
    return label;
}

OneLineLabel::OneLineLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QLabel(parent)
    , m_full(QString(text).replace(u'\n', u' '))
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    QPalette shades = palette();
    shades.setColor(QPalette::WindowText, color);
    setPalette(shades);
    setAccessibleName(m_full);
    // The card, not the title, decides the width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setText(m_full);
}

QSize OneLineLabel::minimumSizeHint() const
{
    return { 0, QLabel::minimumSizeHint().height() };
}

void OneLineLabel::resizeEvent(QResizeEvent* event)
{
    setText(fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width()));
    QLabel::resizeEvent(event);
}

namespace {
QCoro::Task<void> askThenRun(
    QPointer<AlertService> alerts, AlertQuestion question, QPointer<QObject> guard, std::function<void()> onFirst)
{
    if (!alerts) {
        co_return;
    }
    auto asking = alerts->ask(std::move(question));
    const AlertAnswer answer = co_await std::move(asking);
    if (guard && answer.index == 0 && onFirst) {
        onFirst();
    }
}
} // namespace

void confirmThen(
    AlertService* alerts, AlertQuestion question, QObject* guard, std::function<void()> onFirst, const QString& what)
{
    detach(askThenRun(alerts, std::move(question), guard, std::move(onFirst)), what);
}

QString conversationsText(qsizetype count)
{
    return QStringLiteral("%1 conversation%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace corvane::ui::chatviews

#include "moc_ChatViewsCommon.cpp"
