#include "ui/chat/ChatFilefilterView.h"

#include "chat/ViewModel.h"
#include "chat/composer/MentionEditorModel.h"
#include "foundation/Tasks.h"
#include "platform/FileChooser.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/kit/ActionButtons.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QTimer>

namespace corvane::ui {

namespace file_filter_detail {

/// The chosen files replace the attached ones; nothing changes when the choice was cancelled or
/// the composer went meanwhile.
QCoro::Task<void> chooseAttachedFiles(FileChooser* chooser, QPointer<chat::ComposerSessionState> shared)
{
    auto choosing
        = chooser->choose(FileChoiceRequest { FileChoiceKind::Files, QStringLiteral("Add files"), {}, {}, true, {} });
    const QStringList chosen = co_await std::move(choosing);
    if (!shared || chosen.isEmpty()) {
        co_return;
    }
    shared->droppedFiles.set(chosen);
}

} // namespace file_filter_detail

ChatFilefilterView::ChatFilefilterView(
    chat::ViewModel& session, chat::ComposerSessionState& shared, ChatFileFilterServices services, QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_shared(&shared)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("composerFileButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 0, 0, 0);
    row->setSpacing(0);
    // One chord for the window: the button shown takes it.
    m_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, this, &ChatFilefilterView::activate);
    // The session announces before it writes: the chat's brain is read on the next turn.
    connect(&session, &ObservableObject::objectWillChange, this, [this] {
        if (!m_refreshQueued) {
            m_refreshQueued = true;
            QTimer::singleShot(0, this, &ChatFilefilterView::refresh);
        }
    });
    refresh();
}

void ChatFilefilterView::refresh()
{
    m_refreshQueued = false;
    // A brain is known by its id: the general chat has none, whatever a brain may be named.
    const bool filter = m_session && m_session->session().selectedBrainId.has_value();
    if (m_built && filter == m_filter) {
        return;
    }
    m_built = true;
    m_filter = filter;
    delete m_button;
    m_button = new IconBorderButtonLumenoView(
        filter ? QStringLiteral("line.3.horizontal.decrease") : QStringLiteral("plus"), std::nullopt, this);
    m_button->setObjectName(filter ? QStringLiteral("fileFilterButton") : QStringLiteral("addFilesButton"));
    const QString help = filter ? QStringLiteral("Filter brain files") : QStringLiteral("Add files");
    m_button->setToolTip(help + QStringLiteral(" (Ctrl+F)"));
    m_button->setAccessibleName(help);
    connect(m_button, &QAbstractButton::clicked, this, &ChatFilefilterView::activate);
    // The guided tips point at the button the chat shows: the brain's filter, or the general
    // chat's files.
    attachTip(m_button, filter ? chat::InAppTip::ChatFileFilterViewTip : chat::InAppTip::DefaultChatAddFileViewTip);
    layout()->addWidget(m_button);
}

void ChatFilefilterView::activate()
{
    if (!isVisible()) {
        return;
    }
    if (m_filter) {
        if (m_services.openFilterSheet) {
            m_services.openFilterSheet(this);
        }
        return;
    }
    if (m_services.chooser && m_shared) {
        detach(file_filter_detail::chooseAttachedFiles(m_services.chooser, m_shared),
            QStringLiteral("Choosing files for a message"));
    }
}

} // namespace corvane::ui

#include "moc_ChatFilefilterView.cpp"
