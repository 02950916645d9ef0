/*
 * Builds the row of buttons under a reply and carries out copy and delete; export is left to the
 * view created for it. The constructor settles once which buttons exist, and one that is left out
 * stays a null pointer. Copy and export both use the text after `cleanedReplyText`, while the
 * member keeps the text as it was given. Delete only calls the supplied callback with the turn's
 * id; the row removes nothing itself.
 */
#include "ui/chat/render/ResponseMessageActions.h"

#include "chat/render/ReplySegments.h"
#include "foundation/DebugLog.h"
#include "platform/Clipboard.h"
#include "text/Markdown.h"
#include "ui/chat/render/ActionsView.h"
#include "ui/kit/IconButtons.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QTimer>

namespace corvane::ui {

ResponseMessageActions::ResponseMessageActions(QString text, QUuid messageId, std::function<void(QUuid)> deleteAction,
    RenderServices services, QString lastQuery, QWidget* parent, bool whole)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_id(messageId)
    , m_deleteAction(std::move(deleteAction))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("replyActions"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The kit's icon buttons, with the row's one-second confirmation.
    auto make = [this, layout](const QString& icon, const QString& name, const QString& tip) {
        auto* button = new PlainIconButtonView(icon, this, 1000);
        // The kit's resting colour is meant for dark bars; on the chat's light page it all but
        // vanishes, so the row uses the secondary text colour.
        button->setIdleColor(AssetColor::secondaryTextLumeno());
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        layout->addWidget(button);
        return button;
    };
    if (whole) {
        m_copy = make(QStringLiteral("doc.on.doc"), QStringLiteral("copyReply"), QStringLiteral("Copy"));
        connect(m_copy, &QAbstractButton::clicked, this, &ResponseMessageActions::copy);
    }
    m_delete = make(QStringLiteral("trash"), QStringLiteral("deleteTurn"), QStringLiteral("Delete"));
    // The emptiness test looks at the text before cleaning. It must read `m_text`, because the
    // `text` parameter was already moved from.
    if (whole && !m_text.isEmpty() && m_services.exportView) {
        m_export = new ActionsView(chat::cleanedReplyText(m_text), std::move(lastQuery), m_services.exportView, this);
        layout->addWidget(m_export);
        connect(m_export, &ActionsView::showPopoverChanged, this, &ResponseMessageActions::exportPopedChanged);
    }
    layout->addStretch(1);
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        // Calling an empty `std::function` throws, so without a delete action the click does
        // nothing.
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
    // `copy` is public, so it can be called on a row that was built without a copy button.
    if (!m_copy) {
        return;
    }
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
    // With `this` as context the timer is dropped if the row is destroyed first. The delay equals
    // the 1000 handed to the icon buttons.
    QTimer::singleShot(1000, this, [this] { m_copied = false; });
}

} // namespace corvane::ui

#include "moc_ResponseMessageActions.cpp"
