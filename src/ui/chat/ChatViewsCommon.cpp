/*
 * Holds the pieces the chat views share: fonts, labels and symbols in theme colours, a label that
 * cuts long text with an ellipsis, a question with a follow-up action, and the placing of a side
 * panel. The elided label keeps the full text and cuts it afresh whenever its width changes. A
 * question runs as a detached coroutine that holds weak pointers, so the views involved may
 * disappear before the answer comes. A side panel either sits in the row or floats over the
 * column, and in the second case a separate edge widget follows it and paints its line and shadow.
 */
#include "ui/chat/ChatViewsCommon.h"

#include "foundation/Tasks.h"
#include "ui/kit/KitStrings.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/ThemeStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>

namespace corvane::ui::chatviews {

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The pixmap is made for the screen's pixel ratio while the label is fixed in logical pixels: size
// 18 at ratio 2 still takes 18 by 18 in the layout. May be called again to change symbol, colour
// or size.
void setSymbol(QLabel* label, const QString& symbol, const QColor& color, int size)
{
    label->setPixmap(symbolPixmap(symbol, color, size, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
}

QLabel* symbolLabel(const QString& symbol, const AdaptiveColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The symbol's name doubles as the object name, so the label can be found by it.
    label->setObjectName(symbol);
    setSymbol(label, symbol, color.current(), size);
    return label;
}

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Titles and other outside text may contain markup; as plain text it shows just as it was
    // typed.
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
    // The call above sets the colour of the moment; this one ties the text role to the token.
    // Passing a QColor picks the other overload, whose colour stays fixed.
    setAdaptiveRole(label, QPalette::WindowText, color);
    return label;
}

// Line breaks become spaces, so the line limit counts wrapped lines only. A limit of 0 or less is
// taken as 1. The full text is set at first and is cut once a resize gives the label its width.
ElidedLabel::ElidedLabel(const QString& text, const QFont& font, const QColor& color, int lines, QWidget* parent)
    : QLabel(parent)
    , m_full(QString(text).replace(u'\n', u' '))
    , m_lines(std::max(1, lines))
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    QPalette shades = palette();
    shades.setColor(QPalette::WindowText, color);
    setPalette(shades);
    // The visible text gets shortened later, so the whole of it is kept here for screen readers.
    setAccessibleName(m_full);
    // Lines are drawn from the top: a label centred on a text taller than itself would cut its
    // first line in half.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The card, not the text, decides the width; the width decides how many lines there are.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setHeightForWidth(m_lines > 1);
    setSizePolicy(policy);
    setText(m_full);
}

// A width of 0 or less means there is no room known yet, and the full text is returned uncut.
QString ElidedLabel::shownAt(int width) const
{
    return width > 0 ? firstLines(m_full, font(), width, m_lines) : m_full;
}

int ElidedLabel::heightForWidth(int width) const
{
    if (m_lines == 1) {
        return QLabel::sizeHint().height();
    }
    const QMargins margins = contentsMargins();
    // Margins are taken off first and added back to the height below. At least 1 is kept, so a
    // label narrower than its margins does not measure at a negative width.
    const int inner = std::max(1, width - margins.left() - margins.right());
    // Measured as the label draws its lines, so the last one is never cut at the bottom either.
    const QRect drawn = fontMetrics().boundingRect(
        QRect(0, 0, inner, QWIDGETSIZE_MAX), int(Qt::AlignLeft | Qt::AlignTop), shownAt(inner));
    return drawn.height() + margins.top() + margins.bottom();
}

QSize ElidedLabel::sizeHint() const
{
    if (m_lines == 1) {
        return QLabel::sizeHint();
    }
    return { QLabel::sizeHint().width(), heightForWidth(width() > 0 ? width() : QLabel::sizeHint().width()) };
}

QSize ElidedLabel::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout shrink the label below its text, which is what makes
    // eliding happen.
    return { 0, m_lines == 1 ? QLabel::minimumSizeHint().height() : sizeHint().height() };
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    // Cut from m_full, not from the text now shown, so widening the label brings words back. The
    // horizontal policy ignores the text's width, so setting it here does not ask for another
    // width.
    setText(shownAt(contentsRect().width()));
    QLabel::resizeEvent(event);
}

namespace {
// The parameters are taken by value because the coroutine outlives the call that started it; a
// reference could dangle by the time the answer comes.
QCoro::Task<void> askThenRun(
    QPointer<AlertService> alerts, AlertQuestion question, QPointer<QObject> guard, std::function<void()> onFirst)
{
    // With no alert service nobody can be asked, so the action does not run: a missing service
    // counts as no consent.
    if (!alerts) {
        co_return;
    }
    auto asking = alerts->ask(std::move(question));
    const AlertAnswer answer = co_await std::move(asking);
    // The guard is tested after the wait, since it may have been destroyed while the question was
    // open. Index 0 is the first button, so callers must list the confirming button first.
    if (guard && answer.index == 0 && onFirst) {
        onFirst();
    }
}
} // namespace

namespace {

// The line and the shadow along the left of a panel laid over the chat: without them the panel's
// ground runs into the chat's and its rows read as the chat's own. A sibling of the panel in the
// host rather than a frame of it, so the panel's width and its contents stay what they are beside.
class SidePanelEdge : public QWidget
{
public:
    static constexpr int shadowWidth = 10;

    SidePanelEdge(QWidget& host, QWidget& panel)
        : QWidget(&host)
        , m_panel(&panel)
    {
        setObjectName(QStringLiteral("sidePanelEdge"));
        // The strip lies over the column's right-hand side; mouse events pass through it to what
        // is below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The panel can be moved, resized, shown or hidden without placeSidePanel() being called;
        // watching it keeps the strip in place.
        panel.installEventFilter(this);
        connect(&panel, &QObject::destroyed, this, &QObject::deleteLater);
    }

    QWidget* panel() const { return m_panel; }

    void follow(bool overlaid)
    {
        m_overlaid = overlaid;
        // isVisibleTo() asks whether the panel would show with its parent, so it also holds before
        // the host itself is on screen.
        const bool shown = overlaid && m_panel && m_panel->isVisibleTo(parentWidget());
        if (shown) {
            const QRect at = m_panel->geometry();
            // A panel starting at x = 399 gets a strip from 388 to 398: ten pixels of shadow, then
            // one of line touching the panel.
            setGeometry(at.left() - shadowWidth - 1, at.top(), shadowWidth + 1, at.height());
            // The strip goes above the column first and the panel above the strip, so the shadow
            // never falls on the panel.
            raise();
            m_panel->raise();
        }
        setVisible(shown);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            follow(m_overlaid);
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor shade = CorvaneTheme::Shadow::medium().current();
        QColor clear = shade;
        clear.setAlpha(0);
        // Runs from right to left: full shade next to the line, nothing at the far edge.
        QLinearGradient fall(QPointF(shadowWidth, 0), QPointF(0, 0));
        fall.setColorAt(0, shade);
        fall.setColorAt(1, clear);
        painter.fillRect(QRect(0, 0, shadowWidth, height()), fall);
        painter.fillRect(QRect(shadowWidth, 0, 1, height()), CorvaneTheme::border().current());
    }

private:
    QPointer<QWidget> m_panel;
    bool m_overlaid = false;
};

// Finds the strip already made for this panel or makes one, so repeated calls do not pile up
// strips. The cast is a dynamic_cast because the class has no Q_OBJECT for qobject_cast to work
// with.
SidePanelEdge* edgeOf(QWidget& host, QWidget& panel)
{
    for (QWidget* child : host.findChildren<QWidget*>(QStringLiteral("sidePanelEdge"), Qt::FindDirectChildrenOnly)) {
        if (auto* edge = dynamic_cast<SidePanelEdge*>(child); edge && edge->panel() == &panel) {
            return edge;
        }
    }
    return new SidePanelEdge(host, panel);
}

} // namespace

void placeSidePanel(QWidget& host, QHBoxLayout& row, QWidget& column, QWidget& panel, bool open, int top)
{
    // A panel that narrows down to a floor (the knowledge panel) counts and lies over at that floor.
    const int least = std::max(panel.minimumWidth(), panel.minimumSizeHint().width());
    // With a column minimum of 400 and a panel least of 300, a host 700 wide holds both side by
    // side; at 699 the panel is laid over the column.
    const bool beside = host.width() >= column.minimumSizeHint().width() + least;
    const bool inRow = row.indexOf(&panel) >= 0;
    if (beside && !inRow) {
        row.insertWidget(row.indexOf(&column) + 1, &panel);
    } else if (!beside && inRow) {
        // Taken out of the layout, or the row would go on setting the geometry that is set by hand
        // below.
        row.removeWidget(&panel);
    }
    panel.setVisible(open);
    if (!beside) {
        // For that host of 699 the panel gets x = 399 and width 300. The height is what remains
        // under `top`, and 0 if the host is shorter than that.
        panel.setGeometry(host.width() - least, top, least, std::max(0, host.height() - top));
        panel.raise();
    }
    // Comes after visibility and geometry are set, because follow() reads both from the panel.
    edgeOf(host, panel)->follow(!beside);
}

void confirmThen(
    AlertService* alerts, AlertQuestion question, QObject* guard, std::function<void()> onFirst, const QString& what)
{
    // Returns at once; the question goes on by itself, and `onFirst` runs later or not at all.
    detach(askThenRun(alerts, std::move(question), guard, std::move(onFirst)), what);
}

QString conversationsText(qsizetype count)
{
    // Only 1 is singular: 0 gives "0 conversations".
    return QStringLiteral("%1 conversation%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace corvane::ui::chatviews

#include "moc_ChatViewsCommon.cpp"
