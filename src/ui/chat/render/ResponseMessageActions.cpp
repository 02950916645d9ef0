#include "ui/chat/render/ResponseMessageActions.h"

#include "chat/render/ReplySegments.h"
#include "foundation/DebugLog.h"
#include "platform/Clipboard.h"
#include "text/Markdown.h"
#include "ui/chat/render/ActionsView.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

namespace corvane::ui {

ResponseMessageActions::ResponseMessageActions(QString text, QUuid messageId, std::function<void(QUuid)> deleteAction,
    RenderServices services, QString lastQuery, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_id(messageId)
    , m_deleteAction(std::move(deleteAction))
    , m_services(std::move(services))
    , m_dark(darkAppearance())
{
    setObjectName(QStringLiteral("replyActions"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto make = [this, layout](const QString& name, const QString& tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(tip);
        button->setIconSize(QSize(16, 16));
        layout->addWidget(button);
        return button;
    };
    m_copy = make(QStringLiteral("copyReply"), QStringLiteral("Copy"));
    m_delete = make(QStringLiteral("deleteTurn"), QStringLiteral("Delete"));
    tint(m_copy, false);
    tint(m_delete, false);
    if (!m_text.isEmpty() && m_services.exportView) {
        m_export = new ActionsView(chat::cleanedReplyText(m_text), std::move(lastQuery), m_services.exportView, this);
        layout->addWidget(m_export);
        connect(m_export, &ActionsView::showPopoverChanged, this, &ResponseMessageActions::exportPopedChanged);
    }
    layout->addStretch(1);
    connect(m_copy, &QToolButton::clicked, this, &ResponseMessageActions::copy);
    connect(m_delete, &QToolButton::clicked, this, [this] {
        tint(m_delete, true);
        QTimer::singleShot(1000, this, [this] { tint(m_delete, false); });
        if (m_deleteAction) {
            m_deleteAction(m_id);
        }
    });
}

bool ResponseMessageActions::isExportPoped() const
{
    return m_export && m_export->showPopover();
}

void ResponseMessageActions::copy()
{
    print("Copy done");
    const QString cleaned = chat::cleanedReplyText(m_text);
    if (m_services.clipboard) {
        // Plain text and HTML: most Linux programs paste one of the two and ignore RTF.
        ClipboardContent content;
        content.plainText = cleaned;
        content.html = MarkdownDocument(cleaned).toHTML();
        if (!m_services.clipboard->write(content)) {
            print("Copying the reply failed");
        }
    }
    m_copied = true;
    tint(m_copy, true);
    QTimer::singleShot(1000, this, [this] {
        m_copied = false;
        tint(m_copy, false);
    });
}

void ResponseMessageActions::tint(QToolButton* button, bool confirmed)
{
    const QColor color
        = withOpacity((confirmed ? AssetColor::darkPurple() : KitColor::primary11()).resolve(m_dark), 0.7);
    button->setIcon(symbolIcon(button == m_copy ? QStringLiteral("doc.on.doc") : QStringLiteral("trash"), color, 16));
}

} // namespace corvane::ui
