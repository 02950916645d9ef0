/*
 * Runs the support conversation one question at a time and keeps the panel's geometry in the
 * settings. A question is checked, appended and handed to a detached coroutine, which awaits the
 * client and then appends the answer or the apology. The number in m_conversation ties each run to
 * the conversation it began in: ending a conversation raises it, and a run that returns with an
 * older number changes nothing.
 */
#include "support/SupportChatManager.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace corvane::support {

namespace {
const QString userIdKey = u"supportChatUserId"_s;
const QString positionXKey = u"SupportChat.Position.X"_s;
const QString positionYKey = u"SupportChat.Position.Y"_s;
const QString widthKey = u"SupportChat.Size.Width"_s;
const QString heightKey = u"SupportChat.Size.Height"_s;

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
} // namespace

SupportMessage SupportMessage::user(QString text, SupportChatContext context, QDateTime at)
{
    SupportMessage message;
    message.content = std::move(text);
    message.isUser = true;
    message.timestamp = std::move(at);
    message.context = std::move(context);
    return message;
}

SupportMessage SupportMessage::reply(QString text, QDateTime at)
{
    SupportMessage message;
    message.content = std::move(text);
    message.timestamp = std::move(at);
    return message;
}

SupportChatManager::SupportChatManager(
    std::shared_ptr<KeyValueStore> defaults, std::shared_ptr<SupportChatAPI> api, QObject* parent)
    : ObservableObject(parent)
    , m_defaults(std::move(defaults))
    , m_api(std::move(api))
    , m_sessionId(uuidText())
{
    m_userId = m_defaults->stringValue(userIdKey);
    // An empty stored value counts as no id. The new one is written at once, so the next launch
    // reads the same id.
    if (m_userId.isEmpty()) {
        m_userId = u"COR-"_s + uuidText();
        m_defaults->setValue(userIdKey, m_userId);
    }
    loadSavedPosition();
}

SupportChatManager::~SupportChatManager() = default;

void SupportChatManager::togglePanel()
{
    // Hiding leaves isMinimized alone; opening clears it, so a panel hidden while minimized comes
    // back at full size.
    isPanelVisible.set(!isPanelVisible.get());
    if (isPanelVisible.get()) {
        isMinimized.set(false);
    }
}

void SupportChatManager::showPanel()
{
    isPanelVisible.set(true);
    isMinimized.set(false);
}

void SupportChatManager::hidePanel()
{
    isPanelVisible.set(false);
}

void SupportChatManager::minimizePanel()
{
    isMinimized.set(!isMinimized.get());
}

void SupportChatManager::updatePosition(QPointF position)
{
    panelPosition.set(position);
    savePosition();
}

void SupportChatManager::updateSize(QSizeF size)
{
    panelSize.set(size);
    savePosition();
}

void SupportChatManager::endConversation()
{
    // Raising the number is what abandons a run. The flag must be cleared here as well, because
    // the abandoned run returns before it reaches its own reset, and canSend would go on refusing.
    ++m_conversation;
    if (isLoading.get()) {
        isLoading.set(false);
    }
}

void SupportChatManager::clearMessages()
{
    endConversation();
    messages.set({});
}

void SupportChatManager::startNewSession()
{
    // A run still out holds its own copy of the old session id. clearMessages then ends its
    // conversation, so its answer cannot refill the thread id emptied here.
    m_sessionId = uuidText();
    currentThreadId.set(std::nullopt);
    clearMessages();
}

bool SupportChatManager::canSend(const QString& text) const
{
    return !isLoading.get() && !text.trimmed().isEmpty() && isServiceSetUp();
}

bool SupportChatManager::send(const QString& text, SupportChatContext context)
{
    if (!canSend(text)) {
        return false;
    }
    const QString question = text.trimmed();
    messages.update([&](QList<SupportMessage>& list) {
        list.append(SupportMessage::user(question, context, QDateTime::currentDateTime()));
    });
    // Raised before the run starts: a run that finished without suspending would clear the flag
    // first, and raising it afterwards would leave it set for good.
    isLoading.set(true);
    detach(runQuestion(question, std::move(context), Run { m_conversation, m_sessionId }), u"Support question"_s);
    return true;
}

QCoro::Task<void> SupportChatManager::runQuestion(QString text, SupportChatContext context, Run run)
{
    // The manager may be destroyed while the request is out. The members are therefore read before
    // the await, and after it everything goes through this guarded pointer, which is then null.
    QPointer<SupportChatManager> self(this);
    SupportQuestion question;
    question.message = std::move(text);
    question.context = std::move(context);
    question.sessionId = run.sessionId;
    question.userId = m_userId;
    question.threadId = currentThreadId.get();
    question.timestamp = QDateTime::currentDateTimeUtc();
    auto asking = m_api->sendMessage(std::move(question));
    Result<SupportAnswer> answer = co_await std::move(asking);
    // A question sent in conversation 1 is dropped here if clearMessages has made it 2 meanwhile.
    // The test stands before every change below, since isLoading may by now belong to a newer
    // question.
    if (!self || self->m_conversation != run.conversation) {
        print(u"Support chat: a reply for an ended conversation was dropped"_s);
        co_return;
    }
    // A failure leaves the thread id as it was, so the next question still continues the same
    // thread.
    if (answer) {
        self->currentThreadId.set(answer->threadId);
    } else {
        print(u"Support chat error: "_s + answer.error().describe());
    }
    self->messages.update([&](QList<SupportMessage>& list) {
        list.append(SupportMessage::reply(answer ? answer->output : supportApology, QDateTime::currentDateTime()));
    });
    // Lowered before the signal, so that a slot answering it is not refused a new question because
    // of this run.
    self->isLoading.set(false);
    Q_EMIT self->replyAppended();
}

std::optional<QUuid> SupportChatManager::latestReplyId() const
{
    const QList<SupportMessage>& list = messages.get();
    // Walks back from the newest message and skips the user's own, so a question still waiting
    // does not hide the reply before it.
    for (auto message = list.crbegin(); message != list.crend(); ++message) {
        if (!message->isUser) {
            return message->id;
        }
    }
    return std::nullopt;
}

void SupportChatManager::savePosition()
{
    // Position and size are always written together. Resizing a panel that was never moved stores
    // 0 and 0, which loadSavedPosition takes as no position.
    m_defaults->setValue(positionXKey, panelPosition.get().x());
    m_defaults->setValue(positionYKey, panelPosition.get().y());
    m_defaults->setValue(widthKey, panelSize.get().width());
    m_defaults->setValue(heightKey, panelSize.get().height());
}

void SupportChatManager::loadSavedPosition()
{
    const double x = m_defaults->doubleValue(positionXKey);
    const double y = m_defaults->doubleValue(positionYKey);
    const double width = m_defaults->doubleValue(widthKey);
    const double height = m_defaults->doubleValue(heightKey);
    // Each pair counts only when both numbers are above 0: a width of 400 with a height of 0
    // leaves the default 350 by 500.
    if (x > 0 && y > 0) {
        panelPosition.set(QPointF(x, y));
    }
    if (width > 0 && height > 0) {
        panelSize.set(QSizeF(width, height));
    }
}

} // namespace corvane::support

#include "moc_SupportChatManager.cpp"
