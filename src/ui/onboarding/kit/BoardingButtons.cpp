/*
 * Builds the buttons, footer row and scrolling card of the classic onboarding pages, and folds
 * bursts of model changes into single refreshes. A click on the primary button goes through run,
 * which carries out the page's action and then logs the page that the shared state holds
 * afterwards. The buttons paint themselves, so the paddings in each sizeHint have to agree with
 * what its paintEvent draws. The card's constructor sets up the two nested columns that addBlock
 * and setFooter later reach by casting the layouts back.
 */
#include "ui/onboarding/kit/BoardingButtons.h"

#include "foundation/Observable.h"
#include "foundation/UsageLog.h"
#include "onboarding/OnboardingState.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace corvane::ui::onboarding {

void refreshOnChange(QWidget* view, ObservableObject& model, std::function<void()> refresh)
{
    // The flag is shared because both lambdas below outlive this call: the connection keeps one
    // copy and a waiting timer another, and they must see the same value.
    auto pending = std::make_shared<bool>(false);
    QObject::connect(&model, &ObservableObject::objectWillChange, view, [view, pending, refresh = std::move(refresh)] {
        if (*pending) {
            return;
        }
        *pending = true;
        // The signal comes before the model has its new value, so reading it here would give the
        // old one. With the view as context, a timer still waiting when the view is destroyed
        // never fires, and refresh can use the view's members.
        QTimer::singleShot(0, view, [pending, refresh] {
            *pending = false;
            // The flag is already down here, so a change announced by refresh itself books another
            // turn instead of being lost.
            refresh();
        });
    });
}

BoardingPrimaryButton::BoardingPrimaryButton(corvane::onboarding::OnboardingState& state, const QString& title,
    const QString& pageTitle, const QString& icon, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_state(state)
    , m_pageTitle(pageTitle)
    , m_icon(icon)
    , m_action(std::move(action))
{
    setText(title);
    setAccessibleName(title);
    setFont(onboardingFont(14, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &BoardingPrimaryButton::run);
}

QString BoardingPrimaryButton::eventName(const QString& pageTitle)
{
    QString dotted = pageTitle;
    dotted.replace(u' ', u'.');
    // A page titled "Choose Your Plan" gives
    // "User.Onboarding.Primary.Button.tapped.Choose.Your.Plan". Two blanks in a row give two dots.
    return QStringLiteral("User.Onboarding.Primary.Button.tapped.") + dotted;
}

void BoardingPrimaryButton::run()
{
    // The action may move on and so delete this page: what the event needs is taken first, and
    // the page reached is read from the state, which outlives the page.
    corvane::onboarding::OnboardingState& state = m_state;
    const QString name = eventName(m_pageTitle);
    if (m_action) {
        // The copy keeps the callable and its captures alive while it runs, since m_action goes
        // away with the button if the action deletes the page.
        const std::function<void()> action = m_action;
        action();
    }
    // From here on only locals and the state are used, no member, because the button may be gone.
    // The page is read after the action, so a tap that moves on logs the page arrived at, not the
    // one left.
    trackLog(name, { { QStringLiteral("info"), QString::number(rawValue(state.navigation().currentPage.get())) } });
}

QSize BoardingPrimaryButton::sizeHint() const
{
    const int iconWidth = m_icon.isEmpty() ? 0 : 2 + 14;
    // With a title 100 wide and an icon this is 25 + 100 + 16 + 25 = 166; without an icon the gap
    // of 2 and the 14 of the icon both drop out.
    return QSize(25 + fontMetrics().horizontalAdvance(text()) + iconWidth + 25, fontMetrics().height() + 28);
}

void BoardingPrimaryButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(path, withOpacity(onboardingColor(CorvaneTheme::Primary::p500()), isEnabled() ? 1.0 : 0.4));
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int iconWidth = m_icon.isEmpty() ? 0 : 2 + 14;
    // Title and icon are centred as one group. At a width of 200 with a title of 100 and an icon,
    // the title starts at (200 - 100 - 16) / 2 = 42 and the icon at 42 + 100 + 2 = 144.
    const int left = (width() - textWidth - iconWidth) / 2;
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(QRect(left, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!m_icon.isEmpty()) {
        painter.drawPixmap(QPointF(left + textWidth + 2, (height() - 14) / 2.0),
            symbolPixmap(m_icon, Qt::white, 14, devicePixelRatioF()));
    }
}

BoardingPreviousButtonView::BoardingPreviousButtonView(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setAccessibleName(title);
    setFont(onboardingFont(14));
    setCursor(Qt::PointingHandCursor);
}

QSize BoardingPreviousButtonView::sizeHint() const
{
    return QSize(14 + fontMetrics().horizontalAdvance(text()) + 14, 14 + fontMetrics().height() + 14);
}

void BoardingPreviousButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(withOpacity(onboardingColor(CorvaneTheme::Text::secondary()), 0.85));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

QWidget* onboardingFooterActions(QWidget* leading, QWidget* trailing)
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (leading) {
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    // Added even when one side is null, so that a lone trailing widget still sits at the right end
    // and a lone leading one at the left.
    row->addStretch(1);
    if (trailing) {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return footer;
}

OnboardingCardPage::OnboardingCardPage(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(44, 44, 44, 44);
    column->setSpacing(28);
    // The blocks scroll and the footer stays: on a short screen its buttons are never out of view.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_blocks = new QWidget;
    auto* blocks = new QVBoxLayout(m_blocks);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(28);
    // This stretch has to be the last item from the start: addBlock counts on it when it inserts
    // before the end.
    blocks->addStretch(1);
    scroll->setWidget(m_blocks);
    // The page's background shows through (setting the widget turns its filling on).
    scroll->viewport()->setAutoFillBackground(false);
    m_blocks->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
}

void OnboardingCardPage::addBlock(QWidget* block, int stretch)
{
    auto* blocks = static_cast<QVBoxLayout*>(m_blocks->layout());
    // Before the closing stretch, which keeps the blocks at the top.
    blocks->insertWidget(blocks->count() - 1, block, stretch);
}

void OnboardingCardPage::setFooter(QWidget* footer)
{
    // The cast holds because the constructor installs a QVBoxLayout. The footer lands below the
    // scroll area with no stretch, so spare height goes to the blocks.
    static_cast<QVBoxLayout*>(layout())->addWidget(footer);
}

void OnboardingCardPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), onboardingColor(CorvaneTheme::Background::subtle()));
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingButtons.cpp"
