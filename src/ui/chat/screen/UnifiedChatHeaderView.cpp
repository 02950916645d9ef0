/*
 * Draws the bar over a chat and keeps it in step with the chat screen's model. The constructor
 * creates the controls once, and clicks go straight to the model. Everything that varies, from
 * texts and badge to margins and visibility, is set in refresh(), which runs at the end of
 * construction and after each change the model announces. The model is held by a QPointer, so once
 * it is gone clicks and refreshes do nothing.
 */
#include "ui/chat/screen/UnifiedChatHeaderView.h"

#include "chat/screen/ChatScreenModel.h"
#include "chat/screen/ChatScreenRules.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/screen/ChatEmptyLumenoView.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace corvane::ui {

namespace header_detail {
/// A flat button: a text and a symbol after it (the breadcrumb), or a symbol before (New Chat).
class HeaderTextButton : public HoverButton
{
public:
    // The colours are tokens, resolved when painted: the header stays across a switch of appearance.
    HeaderTextButton(QString symbol, bool symbolFirst, int fontSize, AdaptiveColor color, AdaptiveColor fill,
        QMargins padding, QWidget* parent)
        : HoverButton(parent)
        , m_symbol(std::move(symbol))
        , m_symbolFirst(symbolFirst)
        , m_fontSize(fontSize)
        , m_color(color)
        , m_fill(fill)
        , m_padding(padding)
    { }
    // Must leave room for what paintEvent() draws. The breadcrumb, at font size 13 and without
    // padding, asks for its text width + 13 + 4, while painting uses a symbol of 11 and a gap of
    // 4, so 2 pixels are spare. With the symbol first, both use the font size and a gap of 8.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(pixelFont(m_fontSize, QFont::Medium));
        return { metrics.horizontalAdvance(text()) + m_fontSize + (m_symbolFirst ? 8 : 4) + m_padding.left()
                + m_padding.right(),
            metrics.height() + m_padding.top() + m_padding.bottom() };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = m_fill.current();
        const QColor color = m_color.current();
        // The breadcrumb passes a transparent fill and so gets no rounded background.
        if (fill.alpha() > 0) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 8, 8);
            painter.fillPath(path, fill);
        }
        const QRect inner = rect().marginsRemoved(m_padding);
        const int symbolSize = m_symbolFirst ? m_fontSize : m_fontSize - 2;
        // The pixmap is made for the screen's pixel ratio, so the symbol stays sharp on a scaled
        // display.
        const QPixmap symbol = symbolPixmap(m_symbol, color, symbolSize, devicePixelRatioF());
        painter.setFont(pixelFont(m_fontSize, QFont::Medium));
        painter.setPen(color);
        const int textWidth = QFontMetrics(painter.font()).horizontalAdvance(text());
        const int symbolY = inner.center().y() - symbolSize / 2;
        if (m_symbolFirst) {
            painter.drawPixmap(inner.left(), symbolY, symbol);
            painter.drawText(inner.adjusted(symbolSize + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
        } else {
            painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, text());
            // The symbol follows the measured text rather than the right edge, so it stays next to
            // a short text in a wide button.
            painter.drawPixmap(inner.left() + textWidth + 4, symbolY, symbol);
        }
    }

private:
    QString m_symbol;
    bool m_symbolFirst;
    int m_fontSize;
    AdaptiveColor m_color;
    AdaptiveColor m_fill;
    QMargins m_padding;
};
} // namespace header_detail

UnifiedChatHeaderView::UnifiedChatHeaderView(chat::ChatScreenModel* model, Options options, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("chatHeader"));
    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(12);

    auto* breadcrumb = new header_detail::HeaderTextButton(QStringLiteral("chevron.right"), false, 13,
        AssetColor::dimHeaderTextLumeno(), AdaptiveColor::fixed(Qt::transparent), QMargins(), this);
    breadcrumb->setObjectName(QStringLiteral("breadcrumb"));
    connect(breadcrumb, &QAbstractButton::clicked, this, [this] {
        if (m_model) {
            m_model->backToThreadList();
        }
    });
    m_breadcrumb = breadcrumb;
    m_layout->addWidget(breadcrumb);
    m_title = new CorvaneText({}, TextStyleType::mediumText, 13, AssetColor::dimHeaderTextLumeno(), 1.0, this);
    m_title->setObjectName(QStringLiteral("conversationTitle"));
    m_layout->addWidget(m_title);
    m_offline = new OfflineIndicatorIcon(10,
        { withOpacity(CorvaneTheme::Primary::p500().light, 0.7), withOpacity(CorvaneTheme::Primary::p500().dark, 0.7) },
        this);
    m_layout->addWidget(m_offline);
    m_layout->addStretch(1);

    m_rightSide = new QHBoxLayout;
    m_rightSide->setSpacing(12);
    m_knowledgeBase
        = new PrimaryPurpleButton(QStringLiteral("Knowledge Base"), QStringLiteral("link"), QStringLiteral("0"), this);
    m_knowledgeBase->setObjectName(QStringLiteral("knowledgeBaseButton"));
    attachTip(m_knowledgeBase, chat::InAppTip::OpenKnowledgeBaseViewTip);
    // While refresh() keeps this button hidden, collectSpotlightAnchors() does not report its
    // anchor.
    spotlightAnchor(m_knowledgeBase, chat::BrainSpotlightAnchorID::knowledgeBase);
    connect(m_knowledgeBase, &QAbstractButton::clicked, this, [this] {
        if (m_model) {
            m_model->openKnowledgeBase();
        }
    });
    m_rightSide->addWidget(m_knowledgeBase);
    IconButtonLumenoView::Options toggleLook;
    toggleLook.hoverPadding = 5;
    auto* toggle = new IconButtonLumenoView(QStringLiteral("sidebar.squares.trailing"), toggleLook, this);
    toggle->setObjectName(QStringLiteral("chatSettingsToggle"));
    toggle->setToolTip(QStringLiteral("Toggle chat settings"));
    connect(toggle, &QAbstractButton::clicked, this, [this] {
        if (m_model) {
            m_model->toggleChatSettings();
        }
    });
    m_toggle = toggle;
    m_rightSide->addWidget(toggle);
    m_layout->addLayout(m_rightSide);

    if (m_model) {
        connect(m_model, &chat::ChatScreenModel::sessionChanged, this, &UnifiedChatHeaderView::refresh);
        // The refresh waits for the next turn of the event loop, so it reads the model after the
        // code that sent the signal has finished its change. With the header as context, a pending
        // call is dropped when the header is destroyed.
        connect(m_model, &ObservableObject::objectWillChange, this,
            [this] { QTimer::singleShot(0, this, &UnifiedChatHeaderView::refresh); });
    }
    refresh();
}

// Can be run at any time and as often as needed, as it works out everything from the model.
// Without a model the controls stay as they are.
void UnifiedChatHeaderView::refresh()
{
    if (!m_model) {
        return;
    }
    chat::ChatScreenBrains* brains = m_model->brains();
    // The screen passes no brain controller for a chat without a brain.
    const bool brainChat = m_model->isBrainChat();
    // Three cases follow from this: no value means a quick chat, an empty string a brain
    // conversation whose name is blank, and any other text a named brain. Code below that tests
    // only for a value treats the last two alike.
    const std::optional<QString> brainName = brainChat && brains ? brains->selectedBrainName() : std::nullopt;
    const bool kbVisible = m_model->isKnowledgeBaseVisible.get();
    const int side = kbVisible ? 4 : 12;
    m_layout->setContentsMargins(side, 8, side, 0);

    if (m_breadcrumb) {
        const bool brainConversation = brainName.has_value();
        QString crumb;
        // A blank brain name gives an empty crumb, which hides the breadcrumb instead of leaving a
        // lone arrow.
        if (brainConversation) {
            crumb = brainName->isEmpty() ? QString() : chat::breadcrumbText(*brainName);
        } else {
            crumb = chat::breadcrumbText(chat::quickChatBreadcrumb);
        }
        m_breadcrumb->setText(crumb);
        m_breadcrumb->setVisible(m_options.showBackButton && !crumb.isEmpty());
        m_breadcrumb->updateGeometry();
        m_title->setText(chat::conversationTitle(m_model->currentTitle(), brainConversation));
        m_offline->setVisible(
            brainConversation && brains && brains->isCurrentChatOffline(m_model->currentModel().provider));
    }

    const std::optional<QUuid> brainId = brainName && brains ? brains->selectedBrainId() : std::nullopt;
    // Refreshes are frequent, so the file count is requested only when the brain changes. The id
    // is stored before the call, so a refresh set off by the loading does not ask again. Moving to
    // a quick chat clears it, and coming back makes a new request.
    if (brainId != m_countedBrain) {
        m_countedBrain = brainId;
        if (brainId) {
            brains->loadFileCountIfNeeded(*brainId);
        }
    }
    // brainId can hold a value only when brains is not null, so the pointer needs no test of its
    // own here. A count that is not cached yet is passed on as no value, and a later refresh picks
    // it up.
    const QString badge = chat::knowledgeBaseBadge(brainId ? brains->cachedFileCount(*brainId) : std::nullopt);
    if (badge != m_badge) {
        m_badge = badge;
        m_knowledgeBase->setBadgeText(badge);
    }
    // brainName is tested for presence, not for text, so a brain with a blank name still gets the
    // button. It goes away while the knowledge base is open.
    m_knowledgeBase->setVisible(m_options.showKnowledgeBaseButton && brainName && !kbVisible);
    m_toggle->setVisible(m_model->onChatRoute.get());
}

// isHidden() looks at the button's own state, so the answer is right even before the window is
// shown; isVisible() would be false until then.
QString UnifiedChatHeaderView::breadcrumbText() const
{
    return m_breadcrumb && !m_breadcrumb->isHidden() ? m_breadcrumb->text() : QString();
}

QString UnifiedChatHeaderView::titleText() const
{
    return m_title ? m_title->text() : QString();
}

bool UnifiedChatHeaderView::isOfflineMarkShown() const
{
    return m_offline && !m_offline->isHidden();
}

// Index 0 puts the accessory left of the Knowledge Base button, and a later one left of the
// earlier ones. The pointer must not be null.
void UnifiedChatHeaderView::addAccessory(QWidget* accessory)
{
    accessory->setParent(this);
    m_rightSide->insertWidget(0, accessory);
}

} // namespace corvane::ui

#include "moc_UnifiedChatHeaderView.cpp"
