/*
 * Holds the shared building blocks of the onboarding pages: fonts, labels, backdrop, headings,
 * cards, progress bars and buttons. Most widgets lay out their labels once in the constructor and
 * paint only their own shapes, taking theme colours in their light form through onboardingColor.
 * The full-page scaffold is the part with moving state: resizes and layout requests lead to
 * fitContentToView, which sets the margins and minimum height of the scrolled content. Where a
 * widget both measures and paints itself, the same paddings appear in both methods and have to
 * change together.
 */
#include "ui/onboarding/kit/OnboardingKit.h"

#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane::ui::onboarding {

namespace {

// An invalid stroke colour, which is what the default argument is, means fill only.
void fillRoundedRect(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& stroke = {},
    qreal strokeWidth = 1)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
    if (stroke.isValid() && strokeWidth > 0) {
        // A pen is centred on its path, so the outline is pulled in by half its width. For a
        // rectangle from 0 to 100 and a stroke of 1 the path runs from 0.5 to 99.5, and the line
        // covers 0 to 1 and 99 to 100 without being cut at the widget's edge.
        const qreal half = strokeWidth / 2;
        QPainterPath outline;
        outline.addRoundedRect(rect.adjusted(half, half, -half, -half), radius, radius);
        painter.strokePath(outline, QPen(stroke, strokeWidth));
    }
}

void paintRadialGlow(QPainter& painter, const QPointF& centre, qreal radius, const QColor& color)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, color);
    glow.setColorAt(1, Qt::transparent);
    // The fill covers the whole widget, not just the circle: past the radius the gradient goes on
    // with its last colour, which is transparent, so what was painted before stays visible there.
    painter.fillRect(painter.window(), glow);
}

} // namespace

QFont onboardingFont(int pixelSize, QFont::Weight weight)
{
    // Starts from the application's font, so the QApplication must exist before any of these
    // widgets is made, and a later change of that font does not reach fonts already handed out.
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QScrollArea* onboardingScroll(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // Setting the widget turns the filling of both on.
    scroll->viewport()->setAutoFillBackground(false);
    // Done after setWidget, which would switch the filling back on if it came later.
    content->setAutoFillBackground(false);
    return scroll;
}

QLabel* onboardingLabel(
    const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, bool wrap, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text is set outright, because the label would otherwise guess the format and could
    // read a text with tags in it as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(onboardingFont(pixelSize, weight));
    label->setWordWrap(wrap);
    // A label draws plain text in its palette's WindowText colour; starting from its own palette
    // leaves the other roles as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QString styledRun(const QString& text, const QColor& color, int weight)
{
    // A weight of zero or less, such as the default -1, leaves the style out, so the run takes the
    // weight of the text around it. A weight of 600 adds "; font-weight:600".
    const QString weightStyle = weight > 0 ? QStringLiteral("; font-weight:") + QString::number(weight) : QString();
    // The three values go in with one arg call, which fills all places in a single pass: a "%1"
    // inside the words stays as written. HexArgb keeps the colour's opacity, so opaque indigo is
    // written "#ff6366f1".
    return QStringLiteral("<span style=\"color:%1%2\">%3</span>")
        .arg(color.name(QColor::HexArgb), weightStyle, text.toHtmlEscaped());
}

OnboardingAmbientBackground::OnboardingAmbientBackground(QWidget* parent)
    : QWidget(parent)
{ }

void OnboardingAmbientBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), onboardingColor(CorvaneTheme::Background::app()));
    // The glows are centred on the top right and bottom left corners, so only a quarter of each
    // circle falls inside the page. The base is filled first because both are translucent.
    paintRadialGlow(painter, QPointF(width(), 0), 600, withOpacity(EngineAccent::purple(), 0.14));
    paintRadialGlow(painter, QPointF(0, height()), 520, withOpacity(EngineAccent::indigo(), 0.08));
}

OnboardingBottomBar::OnboardingBottomBar(QWidget* leading, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    // The top margin is one more than the bottom one because paintEvent draws a one-pixel line
    // along the top edge, which leaves 18 clear on both sides.
    row->setContentsMargins(40, 19, 40, 18);
    if (leading) {
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    if (trailing) {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

void OnboardingBottomBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), onboardingColor(CorvaneTheme::Background::subtle()));
    painter.fillRect(QRect(0, 0, width(), 1), onboardingColor(CorvaneTheme::border()));
}

OnboardingScreenScaffold::OnboardingScreenScaffold(
    QWidget* content, QWidget* footerLeading, QWidget* footerTrailing, QWidget* parent, QMargins insets)
    : OnboardingAmbientBackground(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Content taller than a short window scrolls, with a bar that says so; the footer stays.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(true);
    // The page is no control of its own: Tab goes from one of its controls to the next, and the
    // page scrolls to the one reached.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_inset = new QWidget;
    auto* inset = new QVBoxLayout(m_inset);
    inset->setContentsMargins(insets);
    // Kept apart from the layout's margins, which fitContentToView overwrites: the page's own
    // insets are what each new fit is worked out from.
    m_insets = insets;
    inset->setSpacing(0);
    inset->addWidget(content);
    m_scroll->setWidget(m_inset);
    // The backdrop shows through the scrolled area (setting the widget turns its filling on).
    m_scroll->viewport()->setAutoFillBackground(false);
    m_inset->setAutoFillBackground(false);
    // Both are watched because the room and the need can change while the scaffold keeps its size:
    // a scroll bar that appears narrows the viewport, and a longer text makes the inner layout ask
    // for more height. The filter reads m_scroll and m_inset, so both are set before this.
    m_scroll->viewport()->installEventFilter(this);
    m_inset->installEventFilter(this);
    column->addWidget(m_scroll, 1);
    m_bar = new OnboardingBottomBar(footerLeading, footerTrailing, this);
    column->addWidget(m_bar, 0);
}

void OnboardingScreenScaffold::resizeEvent(QResizeEvent* event)
{
    OnboardingAmbientBackground::resizeEvent(event);
    fitContentToView();
}

bool OnboardingScreenScaffold::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        || (watched == m_inset && event->type() == QEvent::LayoutRequest)) {
        fitContentToView();
    }
    // The event is passed on, not swallowed, so the viewport and the content still handle it
    // themselves.
    return OnboardingAmbientBackground::eventFilter(watched, event);
}

void OnboardingScreenScaffold::fitContentToView()
{
    // Short content still fills the view, so what it places at its foot sits above the bar; tall
    // content keeps the height it needs at this width and scrolls (a minimum of the view's height
    // alone would squeeze it into the view, its parts drawn over each other).
    const int width = m_scroll->viewport()->width();
    const int view = m_scroll->viewport()->height();
    QLayout* layout = m_inset->layout();
    const QMargins current = layout->contentsMargins();
    // This figure and the one for the width below both include the margins now in force, which are
    // taken off again further down.
    int needed = layout->totalMinimumSize().height();
    if (layout->hasHeightForWidth()) {
        // Wrapping labels grow taller as the page narrows, so the height at the viewport's width
        // counts when it is more than the plain minimum.
        needed = std::max(needed, layout->totalHeightForWidth(width));
    }
    // The room above and below the content gives way before the page scrolls: on a laptop's
    // 720-pixel screen, less a title bar, the first page showed a scroll bar for a few pixels of
    // margin. It gives way in the proportion the page set, down to a floor that keeps the content
    // off the edges.
    const int content = needed - current.top() - current.bottom();
    const int full = m_insets.top() + m_insets.bottom();
    // A page whose insets add up to less than the floor keeps just those, and the clamp below
    // needs its lower bound no higher than its upper.
    const int least = std::min(full, leastVerticalInsets);
    // With insets of 64 and 24, full is 88 and least 28. In a view of 600, content of 550 leaves
    // 50, which splits into 64 * 50 / 88 = 36 above and 14 below, and nothing scrolls. Content of
    // 580 leaves only 20, so 28 is kept, as 20 and 8, and the page is 608 tall and scrolls.
    const int vertical = std::clamp(view - content, least, full);
    // The test avoids dividing by zero on a page without vertical insets. The bottom takes
    // whatever the rounded-down top leaves, so the two always add up to vertical.
    const int top = full > 0 ? m_insets.top() * vertical / full : 0;
    const QMargins fitted(m_insets.left(), top, m_insets.right(), vertical - top);
    // New margins make the layout send another LayoutRequest, which comes back here through
    // eventFilter. The content height is measured without margins, so that second pass reaches the
    // same values and the cycle ends.
    if (fitted != current) {
        layout->setContentsMargins(fitted);
    }
    // Short content is stretched to the view; taller content sets a minimum above the view's
    // height, and with a resizable widget that is what makes the area scroll.
    m_inset->setMinimumHeight(std::max(view, content + vertical));
}

OnboardingHeroHeader::OnboardingHeroHeader(
    const QString& step, const QString& title, const QString& subtitle, int titleSize, QWidget* parent)
    : QWidget(parent)
{
    setMaximumWidth(820);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_step = onboardingLabel(step.toUpper(), 11, QFont::Bold, EngineAccent::indigo());
    // The label's own font is taken and put back, so the size and weight given above survive the
    // added letter spacing.
    QFont stepFont = m_step->font();
    stepFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    m_step->setFont(stepFont);
    m_title = onboardingLabel(title, titleSize, QFont::Bold, onboardingColor(CorvaneTheme::Text::primary()), true);
    m_subtitle = onboardingLabel(subtitle, 16, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true);
    column->addWidget(m_step);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
}

OnboardingStepBadge::OnboardingStepBadge(const QString& step, QWidget* parent)
    : QLabel(step.toUpper(), parent)
{
    setTextFormat(Qt::PlainText);
    QFont font = onboardingFont(11, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    setFont(font);
    setContentsMargins(12, 6, 12, 6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, EngineAccent::indigo());
    setPalette(palette);
}

void OnboardingStepBadge::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QLabel opens its own on the same widget, as
        // only one may be active at a time. The capsule comes first so that the text lies on top
        // of it.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRoundedRect(painter, rect(), height() / 2.0, withOpacity(EngineAccent::indigo(), 0.1));
    }
    QLabel::paintEvent(event);
}

OnboardingIntroBlock::OnboardingIntroBlock(const QString& step, const QString& title, const QString& description,
    Qt::Alignment alignment, int titleSize, int descriptionSize, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* badge = new OnboardingStepBadge(step);
    // The badge has a fixed size, so the alignment places the widget itself; the labels below span
    // the column and align their text instead.
    column->addWidget(badge, 0, alignment);
    auto* titleLabel
        = onboardingLabel(title, titleSize, QFont::Bold, onboardingColor(CorvaneTheme::Text::primary()), true);
    QFont serif = titleLabel->font();
    serif.setFamily(QStringLiteral("serif"));
    // The hint lets the font matching settle on another serif face where no family goes by the
    // name asked for.
    serif.setStyleHint(QFont::Serif);
    titleLabel->setFont(serif);
    titleLabel->setAlignment(alignment);
    column->addWidget(titleLabel);
    auto* text = onboardingLabel(
        description, descriptionSize, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true);
    text->setAlignment(alignment);
    column->addWidget(text);
}

OnboardingPanel::OnboardingPanel(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
}

QVBoxLayout* OnboardingPanel::contentLayout() const
{
    // The cast is valid as long as the constructor's QVBoxLayout stays installed, so callers add
    // to this layout and do not replace it.
    return static_cast<QVBoxLayout*>(layout());
}

void OnboardingPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRoundedRect(painter, rect(), 22, onboardingColor(CorvaneTheme::Background::card()),
        onboardingColor(CorvaneTheme::border()));
}

OnboardingMetricBarRow::OnboardingMetricBarRow(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    // Both labels start empty and get their texts from setValues, which can be called again
    // whenever the figure changes.
    m_label = onboardingLabel({}, 14, QFont::Medium, onboardingColor(CorvaneTheme::Text::secondary()));
    m_value = onboardingLabel({}, 14, QFont::DemiBold, onboardingColor(CorvaneTheme::Text::primary()));
    row->addWidget(m_label);
    row->addStretch(1);
    row->addWidget(m_value);
    column->addLayout(row);
    // The gap under the texts and the bar painted at the foot: a spacer takes no layout spacing
    // beside it, so it holds both.
    column->addSpacing(8 + 8);
}

void OnboardingMetricBarRow::setValues(const QString& label, const QString& value, double progress, const QColor& tint)
{
    m_label->setText(label);
    m_value->setText(value);
    m_progress = progress;
    m_tint = tint;
    // The labels repaint themselves when their text changes, but the bar is drawn by this widget
    // and would keep its old width and colour without this.
    update();
}

qreal OnboardingMetricBarRow::fillWidth(qreal trackWidth, double progress)
{
    // Written so that a progress that is not a number takes the smallest fraction.
    const double fraction = progress > 1 ? 1.0 : (progress >= 0.05 ? progress : 0.05);
    // In a track of 200, a progress of 0.5 fills 100 and one of 1.7 is held to 200. A progress of
    // 0.02 is raised to 0.05, which gives 10, and then to the least width of 18.
    return std::max<qreal>(18, trackWidth * fraction);
}

QRectF OnboardingMetricBarRow::trackRect() const
{
    // The bar takes the lowest 8 pixels, which the constructor's spacer of 16 keeps free of text;
    // a thicker bar needs a larger spacer.
    return QRectF(0, height() - 8, width(), 8);
}

void OnboardingMetricBarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    fillRoundedRect(painter, track, 4, onboardingColor(CorvaneTheme::Gray::g200()));
    // The fill starts as a copy of the track, so it shares its left edge and height and only the
    // width follows the progress.
    QRectF fill = track;
    fill.setWidth(fillWidth(track.width(), m_progress));
    fillRoundedRect(painter, fill, 4, m_tint);
}

OnboardingPrimaryCTA::OnboardingPrimaryCTA(const QString& title, const QString& icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setText(title);
    setFont(onboardingFont(15, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
}

QSize OnboardingPrimaryCTA::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int iconWidth = m_icon.isEmpty() ? 0 : 8 + 13;
    // A title 90 wide with an icon needs 20 + 90 + 21 + 20 = 151 and so gets the least width of
    // 180.
    return QSize(std::max(180, 20 + textWidth + iconWidth + 20), fontMetrics().height() + 26);
}

void OnboardingPrimaryCTA::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so a disabled button fades as a whole, title and icon
    // included.
    painter.setOpacity(isEnabled() ? 1.0 : 0.35);
    fillRoundedRect(painter, rect(), 12, onboardingColor(CorvaneTheme::Primary::p500()));
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int iconWidth = m_icon.isEmpty() ? 0 : 8 + 13;
    // At 180 wide, the title of 90 with its icon starts at (180 - 90 - 21) / 2 = 34, and the icon
    // follows at 34 + 90 + 8 = 132.
    const int left = (width() - textWidth - iconWidth) / 2;
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(QRect(left, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!m_icon.isEmpty()) {
        const QPixmap icon = symbolPixmap(m_icon, Qt::white, 13, devicePixelRatioF());
        painter.drawPixmap(QPointF(left + textWidth + 8, (height() - 13) / 2.0), icon);
    }
}

OnboardingSecondaryCTA::OnboardingSecondaryCTA(const QString& title, const QString& icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setText(title);
    setFont(onboardingFont(15, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
}

QSize OnboardingSecondaryCTA::sizeHint() const
{
    const int iconWidth = m_icon.isEmpty() ? 0 : 13 + 8;
    return QSize(18 + iconWidth + fontMetrics().horizontalAdvance(text()) + 18, fontMetrics().height() + 26);
}

void OnboardingSecondaryCTA::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRoundedRect(painter, rect(), 12, onboardingColor(CorvaneTheme::Background::subtle()),
        onboardingColor(CorvaneTheme::border()));
    const QColor color = onboardingColor(CorvaneTheme::Text::secondary());
    // The content starts at the left padding and is not centred, so extra width stays empty on the
    // right. With an icon the title begins at 18 + 13 + 8 = 39, otherwise at 18.
    int left = 18;
    if (!m_icon.isEmpty()) {
        painter.drawPixmap(QPointF(left, (height() - 13) / 2.0), symbolPixmap(m_icon, color, 13, devicePixelRatioF()));
        left += 13 + 8;
    }
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(QRect(left, 0, width() - left, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace corvane::ui::onboarding

#include "moc_OnboardingKit.cpp"
