#include "ui/chat/screen/ChatMessageLumenoView.h"

#include "chat/ViewModel.h"
#include "ui/chat/ChatViewsCommon.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/chat/screen/RightSideBarContexts.h"
#include "ui/chat/screen/UnifiedChatHeaderView.h"
#include "ui/kit/CustomPopover.h"
#include "ui/kit/PlaceWatch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

ChatMessageLumenoView::ChatMessageLumenoView(
    chat::ChatScreenServices services, ComposerFactory composer, RenderServices render, QWidget* parent)
    : QWidget(parent)
    , m_model(new chat::ChatScreenModel(std::move(services), this))
    , m_render(render)
{
    setObjectName(QStringLiteral("chatHost"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_content = new ChatGPTContentView(m_model, std::move(composer), std::move(render), this);
    row->addWidget(m_content, 1);
    m_settings = new ChatSettingsView(m_model, this);
    row->addWidget(m_settings);
    // A panel laid over the chat hangs under the header: placed while the header was still laying
    // itself out, it stayed at the header's first height, over its own toggle.
    if (QWidget* header = m_content->header()) {
        header->installEventFilter(this);
    }

    m_messages = new QWidget(this);
    m_messages->setObjectName(QStringLiteral("chatMessagesOverlay"));
    m_messages->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_messagesLayout = new QVBoxLayout(m_messages);
    m_messagesLayout->setContentsMargins(0, 0, 0, 0);

    m_model->showChatSettingsView.subscribe(this, [this](bool) { refreshSettingsPanel(); });
    // A reply's reference opens the side bar; a change of thread (or its close button) shuts it.
    connect(&m_model->renderModel(), &chat::ChatRenderModel::sidebarChanged, this, [this] {
        if (m_model->renderModel().showRightSidebar) {
            m_model->showContextView.set(true);
        }
    });
    m_model->showContextView.subscribe(this, [this](bool) { refreshReferencesPanel(); });
    connect(m_model, &chat::ChatScreenModel::sessionChanged, this, &ChatMessageLumenoView::refreshMessages);
    if (QWidget* header = m_content->header()) {
        // The panel hangs from the header's foot: a header that settles after the panel was placed
        // (its title wrapping on a narrow window) would leave the panel over its own toggle.
        connect(new PlaceWatch(header, this), &PlaceWatch::placeChanged, this,
            &ChatMessageLumenoView::refreshSettingsPanel);
    }
    refreshSettingsPanel();
    refreshMessages();
}

void ChatMessageLumenoView::refreshSettingsPanel()
{
    const QWidget* header = m_content->header();
    chatviews::placeSidePanel(*this, *static_cast<QHBoxLayout*>(layout()), *m_content, *m_settings,
        m_model->showChatSettingsView.get(), header ? header->mapTo(this, QPoint(0, header->height())).y() : 0);
    m_messages->raise();
}

void ChatMessageLumenoView::followSettingsButton(Published<bool>& flag)
{
    // Toggled through the screen's model, so opening from the composer closes the knowledge base
    // and closing ends an instruction edit exactly as the header's gear does.
    const auto follow = [this](bool open) {
        if (m_model->showChatSettingsView.get() != open) {
            m_model->toggleChatSettings();
        }
    };
    follow(flag.get());
    flag.subscribe(this, follow);
    Published<bool>* button = &flag;
    m_model->showChatSettingsView.subscribe(this, [button](const bool& open) {
        if (button->get() != open) {
            button->set(open);
        }
    });
}

RightSideBarContexts* ChatMessageLumenoView::referencesPanel() const
{
    return m_references.data();
}

void ChatMessageLumenoView::refreshReferencesPanel()
{
    const bool wanted = m_model->showContextView.get();
    if (!wanted) {
        m_model->renderModel().showRightSidebar = false;
        // Closed means gone, not hidden: the next opening starts from its first page again.
        delete m_references.data();
        delete m_referencesCard.data();
        return;
    }
    if (!m_references) {
        m_references = new RightSideBarContexts(m_model->renderModel(), m_render, this);
        connect(
            m_references, &RightSideBarContexts::closeRequested, this, [this] { m_model->showContextView.set(false); });
        if (m_referencesInCard) {
            // Laid over the chat, which keeps its width; `placeOverlays` sets where.
            m_referencesCard = new CustomPopover(m_references, this);
            m_referencesCard->setObjectName(QStringLiteral("referencesCard"));
            m_referencesCard->show();
        } else {
            // A column of its own beside the chat: the chat narrows instead of being covered.
            static_cast<QHBoxLayout*>(layout())->addWidget(m_references);
        }
        m_references->show();
    }
    placeOverlays();
}

void ChatMessageLumenoView::refreshMessages()
{
    // Rebuilt only when the set of messages changed, so each keeps its own dismissal timer.
    QList<QUuid> ids;
    for (const chat::ChatBanner& banner : m_model->session().errorListView()) {
        ids << banner.id;
    }
    if (ids == m_bannerIds) {
        // The same banners, some perhaps with new words (a download's progress).
        const QList<QLabel*> labels = m_messages->findChildren<QLabel*>(QStringLiteral("sessionBanner"));
        const QList<chat::ChatBanner>& banners = m_model->session().errorListView();
        for (qsizetype i = 0; i < labels.size() && i < banners.size(); ++i) {
            if (labels[i]->text() != banners[i].message) {
                labels[i]->setText(banners[i].message);
            }
        }
        placeOverlays();
        return;
    }
    m_bannerIds = ids;
    while (QLayoutItem* item = m_messagesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const chat::ChatBanner& banner : m_model->session().errorListView()) {
        auto* label = new QLabel(banner.message, m_messages);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setObjectName(QStringLiteral("sessionBanner"));
        label->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: white; border-radius: 8px; padding: 8px 12px; }")
                .arg(banner.isWarning ? QStringLiteral("#C2410C") : QStringLiteral("#6E6CA8")));
        m_messagesLayout->addWidget(label);
        // Shown now, not when the layout gets to it: the overlay's height is taken from the labels
        // below, and a label still hidden counts for none, so the banner would show with no room.
        label->show();
        if (banner.autoDismissAfter <= std::chrono::milliseconds(0)) {
            continue;
        }
        const QUuid id = banner.id;
        QPointer<chat::ChatScreenModel> model = m_model;
        QTimer::singleShot(banner.autoDismissAfter, label, [model, id] {
            if (model) {
                model->session().dismissBanner(id);
            }
        });
    }
    m_messages->setVisible(!m_model->session().errorListView().isEmpty());
    placeOverlays();
}

QStringList ChatMessageLumenoView::bannerTexts() const
{
    QStringList texts;
    for (const QLabel* label : m_messages->findChildren<QLabel*>(QStringLiteral("sessionBanner"))) {
        texts << label->text();
    }
    return texts;
}

bool ChatMessageLumenoView::eventFilter(QObject* watched, QEvent* event)
{
    // Only the overlaid panel's top follows: it lies outside the layout, so moving it lays nothing
    // out again (placing it anew from here made the header and the row lay each other out forever).
    const QWidget* header = m_content->header();
    if (watched == header && (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        && m_settings->isVisible() && layout()->indexOf(m_settings) < 0) {
        const int top = header->mapTo(this, QPoint(0, header->height())).y();
        if (m_settings->y() != top) {
            m_settings->setGeometry(m_settings->x(), top, m_settings->width(), std::max(0, height() - top));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChatMessageLumenoView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshSettingsPanel();
    placeOverlays();
}

void ChatMessageLumenoView::placeOverlays()
{
    // The side bar takes the host's right edge, at most 400 points and half the host wide, as tall
    // as the host; the session's messages stay on top of everything.
    if (m_referencesCard) {
        // The card stands off the edges by its shadow's reach, so the outline and shadow show.
        constexpr int margin = 8;
        const int cardWidth = std::min(400, width() / 2);
        m_referencesCard->setGeometry(
            width() - cardWidth - margin, margin, cardWidth, std::max(0, height() - 2 * margin));
        m_referencesCard->raise();
    } else if (m_references) {
        m_references->setFixedWidth(std::min(400, width() / 2));
    }
    m_messages->raise();
    const int width = std::min(480, std::max(0, this->width() - 40));
    // Wrapped banners are as tall as their width makes them: a size hint alone gives them no height.
    const int height = m_messagesLayout->hasHeightForWidth() ? m_messagesLayout->totalHeightForWidth(width)
                                                             : m_messagesLayout->totalSizeHint().height();
    m_messages->setFixedSize(width, std::max(0, height));
    m_messages->move((this->width() - width) / 2, 56);
}

ChatMessageLumenoView* makeMainWindowChatHost(
    chat::ChatScreenServices services, ComposerFactory composer, RenderServices render, QWidget* parent)
{
    return new ChatMessageLumenoView(std::move(services), std::move(composer), std::move(render), parent);
}

} // namespace corvane::ui

#include "moc_ChatMessageLumenoView.cpp"
