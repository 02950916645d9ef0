/*
 * Builds widgets for the dashboard's home page: a greeting, recent chats, a grid of brain cards
 * and suggested questions. Each of these listens to the view model from its constructor and ends
 * there with refresh(), which reads the current values and updates the children. Clicks go the
 * other way, from a child button to callbacks given by the owner. The chat and question lists
 * throw their rows away on a refresh, while the grid reuses its cards by id. The greeting and the
 * grid also rearrange themselves when their width changes.
 */
#include "ui/dashboard/DashboardHomeWidgets.h"
#include "foundation/CountText.h"

#include <QResizeEvent>

#include "brain/BrainViewModel.h"
#include "text/DisplayFormats.h"
#include "ui/brain/knowledgebase/ConnectedSourcesView.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/BrainIconView.h"
#include "ui/kit/KitPainting.h"
#include "ui/kit/ShortcutGlassButtonLumeno.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui::dashboard_view {

namespace {

/// A clickable row painted in one piece: an icon, a title over a detail line, a trailing text and,
/// while hovered, a chevron.
class PaintedRow : public HoverButton
{
public:
    PaintedRow(QString icon, QString title, QString detail, QString trailing, QWidget* parent)
        : HoverButton(parent)
        , m_icon(std::move(icon))
        , m_title(std::move(title))
        , m_detail(std::move(detail))
        , m_trailing(std::move(trailing))
    {
        setFixedHeight(m_detail.isEmpty() ? 48 : 68);
        setToolTip(QString());
        setAccessibleName(m_title);
        // The border and the chevron depend on the hover state, so each change needs a repaint.
        connect(this, &HoverButton::hoverChanged, this, [this](bool) { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side puts the 1 wide border on whole pixels and keeps it inside
        // the widget.
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        fillRounded(painter, shape, 10, tone(AssetColor::contentCardLumeno()));
        painter.setPen(QPen(
            isHovered() ? tone(CorvaneTheme::Primary::p500(), 0.35) : tone(AssetColor::nonActiveIconLumeno(), 0.1), 1));
        painter.drawRoundedRect(shape, 10, 10);
        // The text gets what remains between left and right after the other parts are placed. In a
        // hovered row 400 wide with an icon and a trailing text of 50, left goes from 12 to 44 and
        // right from 388 to 364 to 302, which leaves 258 for the title.
        int left = 12;
        if (!m_icon.isEmpty()) {
            painter.drawPixmap(QRect(left, height() / 2 - 10, 20, 20),
                symbolPixmap(m_icon, tone(AssetColor::nonActiveIconLumeno(), 0.6), 20, devicePixelRatioF()));
            left += 32;
        }
        int right = width() - 12;
        if (isHovered()) {
            painter.drawPixmap(QRect(right - 12, height() / 2 - 6, 12, 12),
                symbolPixmap(
                    QStringLiteral("chevron.right"), tone(CorvaneTheme::Primary::p500()), 12, devicePixelRatioF()));
            right -= 24;
        }
        if (!m_trailing.isEmpty()) {
            painter.setFont(dashboardFont(12));
            painter.setPen(tone(AssetColor::nonActiveTextLumeno(), 0.6));
            // This local width hides the widget's width() until the end of the block; it is the
            // trailing text's exact width, so that text is never elided.
            const int width = QFontMetrics(painter.font()).horizontalAdvance(m_trailing);
            painter.drawText(QRect(right - width, 0, width, height()), Qt::AlignVCenter, m_trailing);
            right -= width + 12;
        }
        const QRect text(left, 0, right - left, height());
        painter.setPen(tone(AssetColor::activeTextLumeno()));
        painter.setFont(dashboardFont(m_detail.isEmpty() ? 14 : 15, QFont::DemiBold));
        // With a single line the title is centred over the full height and painting ends here.
        if (m_detail.isEmpty()) {
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                QFontMetrics(painter.font()).elidedText(m_title, Qt::ElideRight, text.width()));
            return;
        }
        // In a row 68 high the title sits on the bottom of the band from 12 to 34 and the detail
        // hangs from 38, so the two lines stay 4 apart whatever their font heights.
        painter.drawText(text.adjusted(0, 12, 0, -height() / 2), Qt::AlignBottom | Qt::AlignLeft,
            QFontMetrics(painter.font()).elidedText(m_title, Qt::ElideRight, text.width()));
        painter.setFont(dashboardFont(12));
        painter.setPen(tone(CorvaneTheme::Text::tertiary()));
        painter.drawText(text.adjusted(0, height() / 2 + 4, 0, 0), Qt::AlignTop | Qt::AlignLeft,
            QFontMetrics(painter.font()).elidedText(m_detail, Qt::ElideRight, text.width()));
    }

private:
    QString m_icon;
    QString m_title;
    QString m_detail;
    QString m_trailing;
};

/// The low grey bars that stand in for rows still loading.
class PlaceholderRow : public QWidget
{
public:
    explicit PlaceholderRow(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(56);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = tone(AssetColor::nonActiveIconLumeno(), 0.2);
        fillRounded(painter, QRectF(12, 14, 28, 28), 6, fill);
        // The bars are fractions of the width, so they keep their proportions as the card is
        // resized; only the square and the left edges are fixed.
        fillRounded(painter, QRectF(52, 16, width() * 0.5, 10), 4, fill);
        fillRounded(painter, QRectF(52, 32, width() * 0.3, 8), 4, fill);
    }
};

// Empties a layout together with its widgets and nested layouts, and leaves the layout itself
// ready to be filled again. Taking from index 0 until nothing is left avoids skipping items as the
// rest move up.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() waits for the event loop, so the widget is hidden now or it would stay
            // painted next to its replacement. Deleting at once is no option: the refresh may have
            // been started by this widget's own click.
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        // An item does not own its widget, so this frees only the item. For a nested layout the
        // item is the layout itself, which is why its contents are cleared first.
        delete item;
    }
}

} // namespace

PrivacyStatusPill::PrivacyStatusPill(corvane::dashboard::PrivacyStatus status, QWidget* parent)
    : HoverButton(parent)
    , m_status(status)
{
    setObjectName(QStringLiteral("privacyPill"));
    // Set before the status, because sizeHint() measures the label in this font.
    setFont(dashboardFont(13, QFont::Medium));
    setStatus(status);
    connect(this, &HoverButton::hoverChanged, this, [this](bool) { update(); });
}

// The one place that keeps status, label and tooltip together. A new label changes the preferred
// width, so the parent layout is told as well.
void PrivacyStatusPill::setStatus(corvane::dashboard::PrivacyStatus status)
{
    m_status = status;
    setText(corvane::dashboard::privacyStatus::label(status));
    setToolTip(corvane::dashboard::privacyStatus::tooltip(status));
    updateGeometry();
    update();
}

QSize PrivacyStatusPill::sizeHint() const
{
    // Left margin 12, icon 12, gap 6, text, right margin 12: a label 80 wide gives a pill of 122.
    // The first three add up to the 30 at which paintEvent() starts the text.
    return { 12 + 12 + 6 + QFontMetrics(font()).horizontalAdvance(text()) + 12, 30 };
}

void PrivacyStatusPill::paintEvent(QPaintEvent*)
{
    using corvane::dashboard::PrivacyStatus;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_status == PrivacyStatus::disabled ? 0.8 : 1.0);
    const AdaptiveColor color = privacyColor(m_status);
    // Hovering strengthens the fill, from 0.08 to 0.12 when disabled and from 0.12 to 0.18
    // otherwise. The border keeps its 0.3 in all states.
    const qreal fill = m_status == PrivacyStatus::disabled ? (isHovered() ? 0.12 : 0.08) : (isHovered() ? 0.18 : 0.12);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    fillRounded(painter, shape, shape.height() / 2, tone(color, fill));
    painter.setPen(QPen(tone(color, 0.3), 1));
    painter.drawRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    painter.drawPixmap(QRect(12, height() / 2 - 6, 12, 12),
        symbolPixmap(corvane::dashboard::privacyStatus::icon(m_status), tone(color), 12, devicePixelRatioF()));
    painter.setPen(tone(color));
    painter.setFont(font());
    painter.drawText(rect().adjusted(30, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// Lays out the titles and the buttons and wires the actions. Which of them show is left to
// refresh(), which runs last because it touches nearly all the widgets made here.
DashboardGreetingWidget::DashboardGreetingWidget(HomeDashboardViewModel& model, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("dashboardGreeting"));
    // Kept as a QBoxLayout in m_row because arrangeForWidth() turns its direction between side by
    // side and stacked.
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_row = row;
    row->setContentsMargins(4, 0, 4, 0);
    // The widget says how narrow it may be (the wider of titles and buttons), not the layout: on a
    // narrow page the buttons move under the titles rather than pushing the page past the window.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    auto* titles = new QVBoxLayout;
    m_titles = titles;
    titles->setSpacing(8);
    m_headline = new DashboardLabel(QStringLiteral("Your AI workspace for sensitive data"), 28, QFont::DemiBold,
        AssetColor::activeTextLumeno(), 1.0, this);
    m_headline->wrapWhenNarrow();
    titles->addWidget(m_headline);
    auto* subtitle
        = new DashboardLabel(QStringLiteral("Ask anything across your documents. Sensitive data stays protected."), 14,
            QFont::Normal, AssetColor::nonActiveTextLumeno(), 1.0, this);
    // Longer than the page of a window on half a laptop's screen: it wraps there too.
    subtitle->wrapWhenNarrow();
    m_subtitle = subtitle;
    titles->addWidget(m_subtitle);
    // A line that takes the subtitle's place: refresh() shows one or the other, never both.
    m_callToAction = new QWidget(this);
    auto* cta = new QHBoxLayout(m_callToAction);
    cta->setContentsMargins(0, 0, 0, 0);
    cta->setSpacing(6);
    auto* ask = new DashboardLabel(
        QStringLiteral("Enable Accessibility to activate Zudav Adiduda, the global hotkey for instant AI help."), 14,
        QFont::Normal, AssetColor::nonActiveTextLumeno(), 1.0, m_callToAction);
    ask->setObjectName(QStringLiteral("accessibilityAsk"));
    m_ask = ask;
    // The line is longer than the page of a window tiled to half a screen: it wraps there, keeping
    // "Learn more" beside it on the page, rather than pushing the page wider than its view.
    ask->wrapWhenNarrow();
    cta->addWidget(ask);
    auto* learnMore = new DashboardLinkButton(
        QStringLiteral("Learn more"), QStringLiteral("arrow.up.right"), 14, CorvaneTheme::Text::link(), m_callToAction);
    learnMore->setObjectName(QStringLiteral("learnMore"));
    m_learnMore = learnMore;
    cta->addWidget(learnMore);
    cta->addStretch();
    titles->addWidget(m_callToAction);
    row->addLayout(titles);
    row->addStretch();

    auto* buttons = new QHBoxLayout;
    m_buttons = buttons;
    buttons->setSpacing(12);
    m_pill = new PrivacyStatusPill(model.privacyStatus(), this);
    buttons->addWidget(m_pill);
    m_enable = new PrimaryPurpleButton(
        QStringLiteral("Enable Accessibility"), QStringLiteral("lock.shield"), std::nullopt, this);
    m_enable->setToolTip(QStringLiteral("Required for the Zudav Adiduda global hotkey."));
    buttons->addWidget(m_enable);
    // An empty icon list or text is passed as no value at all, so the button can tell a shortcut
    // that is not set from one that is.
    m_palette = new ShortcutGlassButtonLumeno(QStringLiteral("Zudav Adiduda"),
        m_actions.shortcutIcons.isEmpty() ? std::nullopt : std::optional<QStringList>(m_actions.shortcutIcons),
        m_actions.shortcutText.isEmpty() ? std::nullopt : std::optional<QString>(m_actions.shortcutText), this);
    buttons->addWidget(m_palette);
    m_create = new PrimaryPurpleButton(QStringLiteral("Create Brain"), QStringLiteral("plus"), std::nullopt, this);
    buttons->addWidget(m_create);
    row->addLayout(buttons);
    // The guided sequence goes on from the dashboard's welcome to these two buttons; while the
    // palette button gives way to "Enable Accessibility", its tip waits with it.
    attachTip(m_palette, chat::InAppTip::SuperCommandTip);
    attachTip(m_create, chat::InAppTip::DashboardNewBrainTip);

    // Each action may be left out by the owner. Calling an empty std::function throws
    // std::bad_function_call, so the handlers test it first.
    connect(m_pill, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onOpenPrivacySettings) {
            m_actions.onOpenPrivacySettings();
        }
    });
    connect(m_create, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onNewBrain) {
            m_actions.onNewBrain();
        }
    });
    connect(m_palette, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onSuperCommand) {
            m_actions.onSuperCommand();
        }
    });
    connect(m_enable, &QAbstractButton::clicked, this, [this] {
        // The click is reported even when no action for opening the settings was given.
        if (m_model) {
            m_model->reportAccessibilityCTAClicked();
        }
        if (m_actions.openAccessibilitySettings) {
            m_actions.openAccessibilitySettings();
        }
    });
    connect(learnMore, &QAbstractButton::clicked, this, [this] {
        const QUrl& url = m_actions.learnMoreUrl;
        // Only web pages open from here, whatever the setting holds.
        if (m_actions.openUrl && url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http")) {
            m_actions.openUrl(url);
        }
    });
    connect(&model, &ObservableObject::objectWillChange, this,
        [this] { QMetaObject::invokeMethod(this, &DashboardGreetingWidget::refresh, Qt::QueuedConnection); });
    refresh();
}

// Tells whether the button group is under the titles, not whether the buttons are under each
// other; that is the direction of m_buttons.
bool DashboardGreetingWidget::stacksButtons() const
{
    return m_row->direction() == QBoxLayout::TopToBottom;
}

QSize DashboardGreetingWidget::minimumSizeHint() const
{
    const QMargins margins = m_row->contentsMargins();
    // The buttons go one under the other where their row does not fit: the widest of them is
    // the least the greeting needs.
    int widestButton = 0;
    for (int i = 0; i < m_buttons->count(); ++i) {
        // isVisibleTo() asks whether the button would show along with the greeting, so the hint is
        // already right before the first show, when isVisible() is false for all of them.
        if (const QWidget* button = m_buttons->itemAt(i)->widget(); button && button->isVisibleTo(this)) {
            widestButton = std::max(widestButton, button->minimumSizeHint().width());
        }
    }
    // With titles that can shrink to 220 and a widest button of 180, the greeting needs 220 plus
    // the margins of 4 and 4, so 228.
    const int width = std::max(m_titles->minimumSize().width(), widestButton);
    return QSize(width + margins.left() + margins.right(), m_titles->minimumSize().height());
}

void DashboardGreetingWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The event's new width decides the arrangement; each resize passes through here.
    arrangeForWidth(event->size().width());
}

// Takes two decisions from the width: whether the buttons fit in one row, and whether that row
// fits beside the titles. With titles of 500, buttons of 424 and a spacing of 16, the first needs
// 432 and the second 948, so at 700 the buttons form a row under the titles and at 400 they also
// go one under the other.
void DashboardGreetingWidget::arrangeForWidth(int width)
{
    const QMargins margins = m_row->contentsMargins();
    // The titles count at their one-line widths: beside the buttons they would wrap (the wrapped
    // hint is narrower), and a headline broken with room to spare under it reads worse than the
    // buttons moved under the titles.
    const auto oneLine = [this](const QLabel* label) {
        // A hidden label counts as 0, so of the subtitle and the call to action only the one on
        // show affects the result.
        return !label->isVisibleTo(this) ? 0 : label->fontMetrics().horizontalAdvance(label->text());
    };
    const int callToAction = !m_callToAction->isVisibleTo(this)
        ? 0
        : oneLine(m_ask) + m_callToAction->layout()->spacing() + m_learnMore->sizeHint().width();
    const int titles = std::max({ oneLine(m_headline), oneLine(m_subtitle), callToAction });
    int buttonsInARow = 0;
    for (int i = 0; i < m_buttons->count(); ++i) {
        if (const QWidget* button = m_buttons->itemAt(i)->widget(); button && button->isVisibleTo(this)) {
            // The spacing is added only from the second visible button on. Buttons of 120, 150 and
            // 130 with 12 between them make 424.
            buttonsInARow += (buttonsInARow > 0 ? m_buttons->spacing() : 0) + button->sizeHint().width();
        }
    }
    // Narrower than the buttons' row itself (a window on half a laptop's screen), they go one under
    // the other, left-aligned, rather than pushing the page past its view.
    const QBoxLayout::Direction buttonsDirection
        = width >= buttonsInARow + margins.left() + margins.right() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Only a change touches the layout, so the many resizes that keep the arrangement cost no new
    // layout pass.
    if (m_buttons->direction() != buttonsDirection) {
        m_buttons->setDirection(buttonsDirection);
        for (int i = 0; i < m_buttons->count(); ++i) {
            if (QWidget* button = m_buttons->itemAt(i)->widget()) {
                // In a column the layout would stretch each button to the full width; left
                // alignment keeps them at their own size. The empty alignment undoes this for the
                // row.
                m_buttons->setAlignment(
                    button, buttonsDirection == QBoxLayout::TopToBottom ? Qt::AlignLeft : Qt::Alignment());
            }
        }
        updateGeometry();
    }
    // spacing() is the one now in force, so the sum uses 16 while stacked and the style's value
    // while side by side.
    const int oneRow = titles + m_row->spacing() + buttonsInARow + margins.left() + margins.right();
    const QBoxLayout::Direction direction = width >= oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_row->direction() != direction) {
        m_row->setDirection(direction);
        const bool stacked = direction == QBoxLayout::TopToBottom;
        // 16 separates titles from buttons when stacked, and -1 hands the spacing back to the
        // style.
        m_row->setSpacing(stacked ? 16 : -1);
        m_row->setAlignment(m_buttons, stacked ? Qt::AlignLeft : Qt::Alignment());
        updateGeometry();
    }
}

// False once the model is gone, so a caller that gets true may use m_model without a test of its
// own.
bool DashboardGreetingWidget::showsCallToAction() const
{
    return m_model && m_model->needsAccessibilityPermission.get();
}

void DashboardGreetingWidget::refresh()
{
    if (!m_model) {
        return;
    }
    // One flag drives both swaps: the call to action replaces the subtitle, and the enable button
    // replaces the palette button.
    const bool ask = showsCallToAction();
    m_subtitle->setHidden(ask);
    m_callToAction->setHidden(!ask);
    m_enable->setHidden(!ask);
    m_palette->setHidden(ask);
    m_pill->setStatus(m_model->privacyStatus());
    // What shows changed the one-line width: decide again whether the buttons fit beside the titles.
    arrangeForWidth(width());
    // A greeting not yet on screen, as during the constructor's call, reports nothing here;
    // showEvent() does it once the user can see the line.
    if (ask && isVisible()) {
        m_model->reportAccessibilityCTAShown();
    }
}

void DashboardGreetingWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Covers the case where the permission was already missing before the widget appeared. The
    // test also guarantees that m_model is set.
    if (showsCallToAction()) {
        m_model->reportAccessibilityCTAShown();
    }
}

DashboardRecentChatsWidget::DashboardRecentChatsWidget(
    HomeDashboardViewModel& model, std::function<void(RecentChatItem)> onChatSelect, QWidget* parent)
    : DashboardCard(AssetColor::contentCardLumeno(), 12, parent)
    , m_model(&model)
    , m_onChatSelect(std::move(onChatSelect))
{
    setObjectName(QStringLiteral("dashboardRecentChats"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(new DashboardLabel(
        QStringLiteral("Continue Where You Left Off"), 16, QFont::DemiBold, AssetColor::activeTextLumeno(), 1.0, this));
    m_content = new QVBoxLayout;
    m_content->setSpacing(8);
    column->addLayout(m_content);
    // Takes up the spare height, so the rows stay at the top of a tall card.
    column->addStretch();
    model.recentChats.subscribe(this, [this](const QList<RecentChatItem>&) { refresh(); });
    model.isLoading.subscribe(this, [this](const bool&) { refresh(); });
    refresh();
}

// Reads the rows back from the layout instead of keeping a second list. Placeholders and the
// labels of the empty state are not HoverButtons, so the cast leaves them out.
QList<HoverButton*> DashboardRecentChatsWidget::rows() const
{
    QList<HoverButton*> shown;
    for (int i = 0; i < m_content->count(); ++i) {
        if (auto* row = qobject_cast<HoverButton*>(m_content->itemAt(i)->widget())) {
            shown.append(row);
        }
    }
    return shown;
}

// Rebuilds the content for one of three states, recorded in m_shown: rows, placeholders or the
// empty text. Chats are tested before the loading flag, so a reload keeps the known rows on
// screen.
void DashboardRecentChatsWidget::refresh()
{
    if (!m_model) {
        return;
    }
    clearLayout(m_content);
    const QList<RecentChatItem>& chats = m_model->recentChats.get();
    if (!chats.isEmpty()) {
        m_shown = Shown::rows;
        // Read once, so all rows of one pass tell their age from the same moment.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const RecentChatItem& chat : chats) {
            auto* row = new PaintedRow(QStringLiteral("bubble.left.and.bubble.right"), shortened(chat.title),
                shortened(chat.brainName), connected_source_text::relativeTime(chat.timestamp, now), this);
            // The handler captures its own copy of the chat, because the model's list may be
            // replaced while the row lives.
            connect(row, &QAbstractButton::clicked, this, [this, chat] {
                if (m_onChatSelect) {
                    m_onChatSelect(chat);
                }
            });
            m_content->addWidget(row);
            // A child made after its parent is on screen starts out hidden, so it is shown
            // explicitly.
            row->show();
        }
        setFill(AssetColor::LumenoBgColor(), 0.4);
        return;
    }
    // Undoes the fainter fill of the rows state, which would otherwise remain when the list
    // becomes empty.
    setFill(AssetColor::contentCardLumeno());
    if (m_model->isLoading.get()) {
        m_shown = Shown::placeholders;
        for (int i = 0; i < 3; ++i) {
            auto* placeholder = new PlaceholderRow(this);
            m_content->addWidget(placeholder);
            placeholder->show();
        }
        return;
    }
    m_shown = Shown::empty;
    auto* title = new DashboardLabel(
        QStringLiteral("No recent chats"), 14, QFont::Medium, AssetColor::nonActiveTextLumeno(), 1.0, this);
    auto* line = new DashboardLabel(QStringLiteral("Start a conversation with one of your brains"), 12, QFont::Normal,
        AssetColor::nonActiveTextLumeno(), 0.7, this);
    title->setAlignment(Qt::AlignHCenter);
    line->setAlignment(Qt::AlignHCenter);
    m_content->addWidget(title);
    m_content->addWidget(line);
    title->show();
    line->show();
}

// Creates the button and the shadow before setBrain() runs, since setBrain() already uses m_add.
BrainCard::BrainCard(BrainCardItem brain, QWidget* parent)
    : HoverButton(parent)
{
    setFixedHeight(390);
    m_add = new DashboardLinkButton(
        QStringLiteral("Add Knowledge"), QStringLiteral("plus"), 11, AdaptiveColor::fixed(Qt::white), this);
    m_add->setObjectName(QStringLiteral("addKnowledge"));
    m_add->hide();
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 3);
    shadow->setBlurRadius(8);
    shadow->setColor(QColor(0, 0, 0, 15));
    setGraphicsEffect(shadow);
    // The button lies on top of the card and has its own clicked signal, passed on under another
    // name, so the owner can tell adding knowledge from opening the brain.
    connect(m_add, &QAbstractButton::clicked, this, &BrainCard::addKnowledgeClicked);
    // While hovered the card seems to rise: the shadow gets wider, lower and darker. The effect
    // belongs to the card, so the captured pointer stays valid as long as the card can emit.
    connect(this, &HoverButton::hoverChanged, this, [this, shadow](bool hovered) {
        shadow->setBlurRadius(hovered ? 20 : 8);
        shadow->setOffset(0, hovered ? 8 : 3);
        shadow->setColor(QColor(0, 0, 0, hovered ? 41 : 15));
        m_add->setVisible(hovered && !m_brain.isSharedByOther);
        update();
    });
    setBrain(std::move(brain));
}

// Also used to update a card already on show. The button is decided again, because the new item
// may be shared by someone else while the pointer rests on the card.
void BrainCard::setBrain(BrainCardItem brain)
{
    m_brain = std::move(brain);
    setAccessibleName(m_brain.name);
    m_add->setVisible(isHovered() && !m_brain.isSharedByOther);
    update();
}

QString BrainCard::shownName() const
{
    return shortened(m_brain.name);
}

// The chat number is shortened for display, but its noun is chosen from the full count, so
// singular and plural do not depend on the shortened text.
QString BrainCard::countsText() const
{
    return QStringLiteral("📄 ") + countText(m_brain.sourcesCount, QStringLiteral("Document")) + QStringLiteral(" · 💬 ")
        + numberInKsOrMillions(m_brain.chatsCount) + u' ' + countNoun(m_brain.chatsCount, QStringLiteral("chat"));
}

// Sources not yet loaded are a missing value, which gives 5 placeholders; a loaded but empty list
// gives 0. The 5 has to match the loop in paintEvent().
int BrainCard::placeholderRows() const
{
    return m_brain.connectedSources ? 0 : 5;
}

QSize BrainCard::sizeHint() const
{
    return { 260, 390 };
}

// The button is in no layout, so it is placed by hand 16 from the top and right edges. With a hint
// of 90 it is 114 wide, and on a card of 260 it starts at 260 - 114 - 16 = 130.
void BrainCard::resizeEvent(QResizeEvent* event)
{
    HoverButton::resizeEvent(event);
    const QSize hint(m_add->sizeHint().width() + 24, 26);
    m_add->setGeometry(width() - hint.width() - 16, 16, hint.width(), hint.height());
}

void BrainCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    fillRounded(painter, shape, 12, tone(AssetColor::contentCardLumeno()));
    painter.setPen(
        QPen(isHovered() ? tone(CorvaneTheme::Primary::p500(), 0.3) : tone(AssetColor::nonActiveIconLumeno(), 0.1), 1));
    painter.drawRoundedRect(shape, 12, 12);
    // The button's coloured pill is painted by the card underneath it, since a parent paints
    // before its children. The radius 13 is half the button's height of 26.
    if (m_add->isVisible()) {
        fillRounded(painter, QRectF(m_add->geometry()), 13, tone(CorvaneTheme::Primary::p500()));
    }
    const QRectF iconBox(16, 16, 32, 32);
    fillRounded(painter, iconBox, 8, tone(AssetColor::nonActiveIconLumeno(), 0.1));
    const QString icon = m_brain.icon.value_or(QString());
    // A missing or empty icon falls back to a folder, a symbol name is drawn as a tinted pixmap,
    // and anything else is drawn as text.
    if (icon.isEmpty() || isSFSymbol(icon)) {
        painter.drawPixmap(iconBox.adjusted(7, 7, -7, -7).toRect(),
            symbolPixmap(icon.isEmpty() ? QStringLiteral("folder") : icon, tone(AssetColor::activeTextLumeno()), 18,
                devicePixelRatioF()));
    } else {
        painter.setFont(dashboardFont(18));
        painter.drawText(iconBox, Qt::AlignCenter, icon);
    }
    painter.setPen(tone(AssetColor::activeTextLumeno()));
    painter.setFont(dashboardFont(20, QFont::DemiBold));
    const QRectF nameBox(16, 64, width() - 32, 56);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shownName());
    if (BrainViewModel::isBrainOffline(m_brain.name, m_brain.embeddingProvider, m_brain.chatProvider)) {
        painter.drawPixmap(QRect(int(nameBox.right()) - 12, int(nameBox.top()) + 6, 12, 12),
            symbolPixmap(
                QStringLiteral("wifi.slash"), tone(AssetColor::nonActiveIconLumeno(), 0.6), 12, devicePixelRatioF()));
    }
    painter.setFont(dashboardFont(12));
    painter.setPen(tone(AssetColor::nonActiveTextLumeno()));
    painter.drawText(QRectF(16, 128, width() - 32, 20), Qt::AlignLeft | Qt::AlignVCenter, countsText());
    qreal top = 164;
    // While the sources are missing, grey bars stand in for them at the same step of 22 as the
    // real lines, so the text does not jump when they arrive.
    if (!m_brain.connectedSources) {
        const QColor fill = tone(AssetColor::nonActiveIconLumeno(), 0.2);
        for (int i = 0; i < 5; ++i) {
            fillRounded(painter, QRectF(16, top, 16, 16), 4, fill);
            fillRounded(painter, QRectF(40, top + 2, width() - 56, 12), 4, fill);
            top += 22;
        }
        return;
    }
    // Sorted as a copy, so painting leaves the card's item as it was given.
    QList<ConnectedSource> sources = *m_brain.connectedSources;
    // Sources with files come first and keep their order within each group: file counts of 0, 3,
    // 0, 5 are painted as 3, 5, 0, 0. A plain sort could swap equal entries between two repaints.
    std::stable_sort(sources.begin(), sources.end(),
        [](const ConnectedSource& a, const ConnectedSource& b) { return a.fileCount > 0 && b.fileCount == 0; });
    for (const ConnectedSource& source : sources) {
        painter.drawPixmap(QRect(16, int(top), 16, 16),
            symbolPixmap(connected_source_text::icon(source.brainFileType),
                tone(connected_source_text::color(source.brainFileType)), 16, devicePixelRatioF()));
        painter.setPen(tone(AssetColor::activeTextLumeno()));
        painter.setFont(dashboardFont(12));
        painter.drawText(QRectF(40, top, width() - 56, 16), Qt::AlignLeft | Qt::AlignVCenter,
            connected_source_text::mainText(source));
        top += 22;
    }
}

// Builds the heading, the empty state, the grid and the button for more, all at once; refresh()
// then only hides, shows and fills them.
DashboardBrainsWidget::DashboardBrainsWidget(HomeDashboardViewModel& model,
    std::function<void(BrainCardItem)> onBrainSelect, std::function<void(QUuid)> onAddKnowledge, QWidget* parent)
    : DashboardCard(AssetColor::LumenoBgColor(), 12, parent)
    , m_model(&model)
    , m_onBrainSelect(std::move(onBrainSelect))
    , m_onAddKnowledge(std::move(onAddKnowledge))
{
    setObjectName(QStringLiteral("dashboardBrains"));
    setFill(AssetColor::LumenoBgColor(), 0.4);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    column->addWidget(new DashboardLabel(
        QStringLiteral("Your Duzev Arizis"), 16, QFont::DemiBold, AssetColor::activeTextLumeno(), 1.0, this));
    m_empty = new QWidget(this);
    auto* empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 40, 0, 40);
    empty->setSpacing(12);
    empty->addWidget(
        new SymbolView(QStringLiteral("brain.head.profile"), 40, AssetColor::nonActiveIconLumeno(), 0.5, m_empty), 0,
        Qt::AlignHCenter);
    auto* none = new DashboardLabel(
        QStringLiteral("No Duzev Arizis yet"), 14, QFont::Normal, AssetColor::nonActiveTextLumeno(), 1.0, m_empty);
    none->setAlignment(Qt::AlignHCenter);
    empty->addWidget(none);
    auto* hint = new DashboardLabel(QStringLiteral("Create your first brain to get started"), 12, QFont::Normal,
        AssetColor::nonActiveTextLumeno(), 0.7, m_empty);
    hint->setAlignment(Qt::AlignHCenter);
    empty->addWidget(hint);
    column->addWidget(m_empty);
    m_gridHost = new QWidget(this);
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(20);
    for (int c = 0; c < 3; ++c) {
        m_grid->setColumnStretch(c, 1);
    }
    column->addWidget(m_gridHost);
    m_more = new DashboardLinkButton(
        QStringLiteral("Show More"), QStringLiteral("chevron.down"), 13, CorvaneTheme::Primary::p500(), this);
    m_more->setObjectName(QStringLiteral("showMore"));
    column->addWidget(m_more, 0, Qt::AlignHCenter);
    // Moves the limit up by one page and keeps the cards already shown, since refresh() counts
    // from the first brain.
    connect(m_more, &QAbstractButton::clicked, this, [this] {
        ++m_page;
        refresh();
    });
    // Both lists are needed: the sorted one supplies the cards, and the other decides whether the
    // empty state shows.
    model.sortedDuzevArizis.subscribe(this, [this](const QList<BrainCardItem>&) { refresh(); });
    model.duzevArizis.subscribe(this, [this](const QList<BrainCardItem>&) { refresh(); });
    refresh();
}

QList<BrainCard*> DashboardBrainsWidget::cards() const
{
    return m_cards;
}

// Asks about the widget's own hidden flag, so the answer is right before the card is on screen.
bool DashboardBrainsWidget::showsEmptyState() const
{
    return !m_empty->isHidden();
}

// Matches the cards on hand with the sorted list by id, makes the missing ones, drops the rest and
// lays out the result. Cards that stay keep their hover state and connections.
void DashboardBrainsWidget::refresh()
{
    if (!m_model) {
        return;
    }
    const QList<BrainCardItem>& sorted = m_model->sortedDuzevArizis.get();
    const bool none = m_model->duzevArizis.get().isEmpty();
    m_empty->setHidden(!none);
    m_gridHost->setHidden(none);
    // With m_page at 1 this is two pages' worth, or the whole list if that is shorter.
    const qsizetype shown = none ? 0 : std::min<qsizetype>(sorted.size(), (m_page + 1) * brainsPerPage);
    // Cards are kept by brain: a reload that changes a count repaints the card instead of
    // rebuilding the grid.
    QList<BrainCard*> kept;
    for (qsizetype i = 0; i < shown; ++i) {
        const BrainCardItem& item = sorted.at(i);
        BrainCard* card = nullptr;
        for (BrainCard* existing : std::as_const(m_cards)) {
            // A card already taken is passed over, so an id that occurs twice gets two cards
            // instead of one card listed twice.
            if (existing->brain().id == item.id && !kept.contains(existing)) {
                card = existing;
                break;
            }
        }
        if (card) {
            card->setBrain(item);
        } else {
            card = new BrainCard(item, m_gridHost);
            // The handler asks the card for its brain at the time of the click, because setBrain()
            // may have replaced the item since the connection was made.
            connect(card, &QAbstractButton::clicked, this, [this, card] {
                if (m_onBrainSelect) {
                    m_onBrainSelect(card->brain());
                }
            });
            connect(card, &BrainCard::addKnowledgeClicked, this, [this, card] {
                if (m_onAddKnowledge) {
                    m_onAddKnowledge(card->brain().id);
                }
            });
        }
        kept.append(card);
    }
    for (BrainCard* card : std::as_const(m_cards)) {
        if (!kept.contains(card)) {
            m_grid->removeWidget(card);
            card->hide();
            // Deleted later for the same reason as in clearLayout(): the callback that led to this
            // refresh may have come from this very card.
            card->deleteLater();
        }
    }
    m_cards = kept;
    // layOutCards() returns early if the number of columns is unchanged. 0 never equals a real
    // number of columns, so the new cards are placed in any case.
    m_columns = 0;
    layOutCards();
    for (BrainCard* card : std::as_const(m_cards)) {
        card->show();
    }
    // Shown only while brains remain beyond the current limit; a list that ends exactly at the
    // limit hides it.
    m_more->setVisible(!none && (m_page + 1) * brainsPerPage < sorted.size());
}

namespace {

/// The least width a card takes in a layout: the one it was given, else its hints' (a card that
/// may not shrink keeps its preferred width).
int narrowestWidth(const QWidget* card)
{
    if (card->minimumWidth() > 0) {
        return card->minimumWidth();
    }
    const bool shrinks = card->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag;
    return std::max(card->minimumSizeHint().width(), shrinks ? 0 : card->sizeHint().width());
}

} // namespace

// Called by refresh() after the cards change and by resizeEvent() after the width does. The widest
// card sets the width counted for all columns.
void DashboardBrainsWidget::layOutCards()
{
    // Three columns where they fit; fewer on a narrow page (half a laptop's screen), so the cards
    // never push the page wider than its view.
    int widest = 0;
    for (const BrainCard* card : std::as_const(m_cards)) {
        widest = std::max(widest, narrowestWidth(card));
    }
    // The card's own width is current as it is resized; its grid's follows only on the next pass.
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const int room = width() - margins.left() - margins.right();
    const int spacing = m_grid->horizontalSpacing();
    // n cards need n widths and n - 1 gaps, so one gap is added to the room before dividing. With
    // cards of 260 and a spacing of 20, a room of 830 gives 850 / 280 = 3 columns and 800 gives 2.
    // The clamp keeps one column even when no card fits, and the 3 covers the case with no cards
    // or no width yet.
    const int columns = widest <= 0 || room <= 0 ? 3 : std::clamp((room + spacing) / (widest + spacing), 1, 3);
    if (columns == m_columns) {
        return;
    }
    m_columns = columns;
    // All cards leave the grid before they are placed again, so none keeps a cell from the old
    // arrangement.
    for (BrainCard* card : std::as_const(m_cards)) {
        m_grid->removeWidget(card);
    }
    for (int c = 0; c < 3; ++c) {
        // A column no longer used must lose its stretch, or it would go on taking a share of the
        // width while empty.
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    }
    for (int i = 0; i < m_cards.size(); ++i) {
        // Fills row by row: with 2 columns, card 3 goes to row 1, column 1.
        m_grid->addWidget(m_cards.at(i), i / columns, i % columns);
    }
}

QSize DashboardBrainsWidget::minimumSizeHint() const
{
    // One card wide at the least: the grid folds to fewer columns below its width.
    QSize hint = DashboardCard::minimumSizeHint();
    int widest = 0;
    for (const BrainCard* card : std::as_const(m_cards)) {
        widest = std::max(widest, narrowestWidth(card));
    }
    if (widest > 0 && layout()) {
        const QMargins margins = layout()->contentsMargins();
        // With cards of 260 and margins of 24 on both sides the limit is 308; a smaller inherited
        // hint is kept.
        hint.setWidth(std::min(hint.width(), widest + margins.left() + margins.right()));
    }
    return hint;
}

void DashboardBrainsWidget::resizeEvent(QResizeEvent* event)
{
    DashboardCard::resizeEvent(event);
    layOutCards();
}

DashboardSuggestionsWidget::DashboardSuggestionsWidget(HomeDashboardViewModel& model,
    std::function<void(SuggestionItem)> onSuggestionSelect, std::function<void()> onCreateBrain, QWidget* parent)
    : DashboardCard(AssetColor::contentCardLumeno(), 12, parent)
    , m_model(&model)
    , m_onSelect(std::move(onSuggestionSelect))
{
    setObjectName(QStringLiteral("dashboardSuggestions"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new DashboardLabel(
        QStringLiteral("Suggested Questions"), 16, QFont::DemiBold, AssetColor::activeTextLumeno(), 1.0, this));
    // The pages are added in the order create, waiting, questions, and refresh() turns m_shown
    // straight into the page number, so the two orders have to agree.
    m_pages = new QStackedWidget(this);
    auto* create = new QWidget(m_pages);
    auto* createColumn = new QVBoxLayout(create);
    createColumn->setSpacing(12);
    createColumn->addWidget(new DashboardLabel(QStringLiteral("Create a brain to get suggested questions"), 13,
        QFont::Normal, AssetColor::nonActiveTextLumeno(), 1.0, create));
    m_create = new PrimaryPurpleButton(QStringLiteral("Create Brain"), QStringLiteral("plus"), std::nullopt, create);
    createColumn->addWidget(m_create, 0, Qt::AlignLeft);
    m_pages->addWidget(create);
    auto* waiting = new DashboardLabel(QStringLiteral("Questions will appear once your brains are indexed"), 13,
        QFont::Normal, AssetColor::nonActiveTextLumeno(), 1.0, m_pages);
    m_pages->addWidget(waiting);
    auto* questions = new QWidget(m_pages);
    m_rows = new QVBoxLayout(questions);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    m_pages->addWidget(questions);
    column->addWidget(m_pages);
    // The callback is captured by value and not stored in a member, because only this handler
    // needs it.
    connect(m_create, &QAbstractButton::clicked, this, [onCreateBrain] {
        if (onCreateBrain) {
            onCreateBrain();
        }
    });
    // Each of the three values can change which page shows, so each one triggers a refresh.
    model.suggestedQuestions.subscribe(this, [this](const QList<SuggestionItem>&) { refresh(); });
    model.hasBrains.subscribe(this, [this](const bool&) { refresh(); });
    model.hasBrainsWithQuestions.subscribe(this, [this](const bool&) { refresh(); });
    refresh();
}

QList<HoverButton*> DashboardSuggestionsWidget::rows() const
{
    QList<HoverButton*> shown;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (auto* row = qobject_cast<HoverButton*>(m_rows->itemAt(i)->widget())) {
            shown.append(row);
        }
    }
    return shown;
}

// Picks the page and fills it. Having no brains is tested first, so the waiting text appears only
// when there are brains but none with questions.
void DashboardSuggestionsWidget::refresh()
{
    if (!m_model) {
        return;
    }
    // Done before the page is chosen, so old questions do not remain in the hidden page and rows()
    // returns none there.
    clearLayout(m_rows);
    if (!m_model->hasBrains.get()) {
        m_shown = Shown::createBrain;
    } else if (!m_model->hasBrainsWithQuestions.get()) {
        m_shown = Shown::waiting;
    } else {
        m_shown = Shown::questions;
        for (const SuggestionItem& item : m_model->suggestedQuestions.get()) {
            // The parent is the third page, the widget that holds m_rows, so the rows disappear
            // with that page.
            auto* row = new PaintedRow(QStringLiteral("questionmark.circle"), item.question, shortened(item.brainName),
                QString(), m_pages->widget(2));
            // Captures a copy of the item, as the list it comes from may change before the click.
            connect(row, &QAbstractButton::clicked, this, [this, item] {
                if (m_onSelect) {
                    m_onSelect(item);
                }
            });
            m_rows->addWidget(row);
            row->show();
        }
    }
    // createBrain, waiting and questions have to number 0, 1 and 2 to match the pages; a state
    // added in between needs a page at the same position, and the widget(2) above has to follow.
    m_pages->setCurrentIndex(int(m_shown));
}

} // namespace corvane::ui::dashboard_view

#include "moc_DashboardHomeWidgets.cpp"
