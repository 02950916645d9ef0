/*
 * Builds and paints the tinted row under an unfinished reply: an icon, the message, then the
 * buttons, all created once in the constructor. The offer comes in as an argument; `offerFor` can
 * read it from an error's words, but the constructor does not call it. The row acts on no click
 * itself: the buttons are wired straight to its signals, and whoever listens does the work. Only
 * the kind is kept for later, to choose the tint at each paint.
 */
#include "ui/chat/render/ReplyStatusView.h"

#include "ai/offline/CorvaneOfflineProvider.h"
#include "chat/MessageRow.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace corvane::ui {

QString stoppedReplyText()
{
    return QStringLiteral("Stopped");
}

ReplyStatusView::Offer ReplyStatusView::offerFor(const QString& error)
{
    // This error is matched by its whole text, the on-device one by words it contains, so the text
    // around those words may vary. An error that fits neither leaves Retry alone.
    if (error == chat::noChatModelError) {
        return Offer::setup;
    }
    return error.contains(onDeviceModelMissingWords) ? Offer::onDeviceModel : Offer::nothing;
}

ReplyStatusView::ReplyStatusView(Kind kind, const QString& error, int fontSize, Offer offer, QWidget* parent)
    : QFrame(parent)
    , m_kind(kind)
{
    setObjectName(kind == Kind::Failed ? QStringLiteral("replyError") : QStringLiteral("replyStopped"));
    const bool dark = darkAppearance();
    const QColor text = AssetColor::activeTextLumeno().resolve(dark);
    const QColor muted = AssetColor::secondaryTextLumeno().resolve(dark);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    // Sizes follow the chat font down to a floor: at 14 the icon gets 13, the message 12 and the
    // buttons 11, while at 10 they stop at 12, 11 and 10.
    const int size = std::max(12, fontSize - 1);
    icon->setPixmap(kind == Kind::Failed
            ? symbolPixmap(QStringLiteral("exclamationmark.triangle"), KitColor::alertColor().resolve(dark), size)
            : symbolPixmap(QStringLiteral("minus.square.fill"), muted, size));
    row->addWidget(icon, 0, Qt::AlignTop);
    // For a stopped reply the fixed mark is shown and `error` is ignored.
    m_message = plainLabel(kind == Kind::Failed ? error : stoppedReplyText(), std::max(11, fontSize - 2),
        kind == Kind::Failed ? text : muted, QFont::Normal, this);
    m_message->setObjectName(QStringLiteral("replyStatusText"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_message, 1);
    const QString face
        = QStringLiteral("QPushButton { color: %1; border: 1px solid %2; border-radius: 4px; padding: 4px 10px; "
                         "background: transparent; } QPushButton:hover { background: %3; }")
              .arg(text.name(), withOpacity(text, 0.3).name(QColor::HexArgb),
                  withOpacity(text, 0.08).name(QColor::HexArgb));
    // Each call appends to the row, so the order of the calls below is the order on screen, and
    // Retry comes last.
    auto button = [&](const QString& label, const QString& name) {
        auto* made = new QPushButton(label, this);
        made->setObjectName(name);
        made->setFont(pixelFont(std::max(10, fontSize - 3)));
        made->setCursor(Qt::PointingHandCursor);
        made->setStyleSheet(face);
        row->addWidget(made, 0, Qt::AlignVCenter);
        return made;
    };
    if (offer == Offer::setup) {
        m_setup = button(QStringLiteral("Set Up AI"), QStringLiteral("replySetUpAI"));
        connect(m_setup, &QPushButton::clicked, this, &ReplyStatusView::setupRequested);
    } else if (offer == Offer::onDeviceModel) {
        m_download = button(QStringLiteral("Download"), QStringLiteral("replyDownloadModel"));
        connect(m_download, &QPushButton::clicked, this, &ReplyStatusView::downloadRequested);
        m_setup = button(QStringLiteral("Choose AI Provider"), QStringLiteral("replyChooseProvider"));
        connect(m_setup, &QPushButton::clicked, this, &ReplyStatusView::setupRequested);
    }
    m_retry = button(QStringLiteral("Retry"), QStringLiteral("replyRetry"));
    connect(m_retry, &QPushButton::clicked, this, &ReplyStatusView::retryRequested);
}

QString ReplyStatusView::messageText() const
{
    return m_message->text();
}

void ReplyStatusView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Only the rounded shape is filled, so the parent shows through at the corners.
    path.addRoundedRect(QRectF(rect()), 6, 6);
    const bool dark = darkAppearance();
    const QColor tint = m_kind == Kind::Failed ? withOpacity(KitColor::alertColor().resolve(dark), 0.08)
                                               : withOpacity(AssetColor::secondaryTextLumeno().resolve(dark), 0.08);
    painter.fillPath(path, tint);
}

} // namespace corvane::ui

#include "moc_ReplyStatusView.cpp"
