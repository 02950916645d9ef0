#include "overlay/SmartReplyViewModel.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "platform/Automation.h"
#include "platform/Clipboard.h"
#include "platform/SyntheticKeys.h"
#include "redaction/ProgramText.h"

#include <QPointer>

#include <QCoro/QCoroTimer>

#include <algorithm>

namespace corvane::overlay {

SmartReplyServices::~SmartReplyServices() = default;

namespace smart_reply_detail {

const QStringList defaultTones { QStringLiteral("Professional"), QStringLiteral("Casual"), QStringLiteral("Friendly") };

} // namespace smart_reply_detail

QString smartReplyPrompt(
    const SmartReplyChoices& choices, const QString& toneBlock, const QString& context, const QString& threadLanguage)
{
    using programText::ours;
    // Only the message, its thread, the hint, the brain's passages and a tone's samples are the
    // user's: the rest is the program's, and a network ("LinkedIn") or a language ("Norwegian
    // Bokmal") in it would otherwise be read as a firm or a place and leave as a placeholder.
    const bool defaultTone = choices.tone.isEmpty() || smart_reply_detail::defaultTones.contains(choices.tone);
    const QString languageLine
        = defaultTone ? QStringLiteral("Reply in the same language:") : QStringLiteral("Reply(in my writing style):");
    const QString contextBlock = context.isEmpty()
        ? QString()
        : ours(QStringLiteral("Use the following content as the context throughout this conversation. \n <Context>"))
            + context + ours(QStringLiteral("</Context>"));
    QString prompt = (defaultTone ? ours(toneBlock) : toneBlock) + contextBlock
        + ours(QStringLiteral("\n\nNow, you are a ") + choices.replyType
            + QStringLiteral(" reply assistant. Reply to the following content ") + choices.response
            + QStringLiteral("ly.\nIncoming content: "))
        + choices.inputText + ours(u'\n' + languageLine);
    const QString hintPart
        = choices.hint.isEmpty() ? QString() : ours(QStringLiteral("\n\nUse this hint to reply:")) + choices.hint;
    if (!choices.threadText.isEmpty()) {
        prompt += ours(QStringLiteral("\n\nHere is the current email thread to use to write the email reply. Write "
                                      "only the reply body, i.e exclude subject in the output, ")
                      + threadLanguage + QStringLiteral(":\n"))
            + choices.threadText + hintPart + ours(QStringLiteral("\n\nMy reply:"));
    } else if (!choices.hint.isEmpty()) {
        prompt += ours(QStringLiteral(" using the hint \"")) + choices.hint
            + ours(QStringLiteral("\" provided by our user"));
    }
    return prompt;
}

SmartReplyViewModel::SmartReplyViewModel(SmartReplyEnvironment environment, QString type, QObject* parent)
    : ObservableObject(parent)
    , m_environment(environment)
{
    appType.set(std::move(type));
    inputLang.set(m_environment.settings.stringValue(QStringLiteral("myLangPref"), QStringLiteral("English")));
    brainSelected.set(m_environment.settings.stringValue(QStringLiteral("myBrainPref")));
    initalLoad();
}

SmartReplyViewModel::~SmartReplyViewModel() = default;

QString SmartReplyViewModel::getReplyType(const QString& type)
{
    static const struct
    {
        QStringList types;
        const char* kind;
    } table[] = {
        { { QStringLiteral("Gmail"), QStringLiteral("OutlookWeb"), QStringLiteral("Mail"), QStringLiteral("Outlook") },
            "Email" },
        { { QStringLiteral("LinkedIn"), QStringLiteral("LinkedInFeed") }, "LinkedIn" },
        { { QStringLiteral("TwitterHome"), QStringLiteral("TwitterTweet") }, "Twitter" },
        { { QStringLiteral("Reddit"), QStringLiteral("RedditFeed") }, "Reddit" },
        { { QStringLiteral("Message") }, "Message" },
    };
    for (const auto& row : table) {
        if (row.types.contains(type)) {
            replyType.set(QString::fromUtf8(row.kind));
            break;
        }
    }
    return replyType.get();
}

void SmartReplyViewModel::initalLoad()
{
    const QString kind = getReplyType(appType.get());
    const QString savedTone = m_environment.settings.stringValue(QStringLiteral("replyTone-") + kind);
    const ReadResult<QString> insert = m_environment.settings.read<QString>(QStringLiteral("replyInsert"));
    checkStateInsert.set(
        !appType.get().isEmpty() && appType.get() != u"Email" && (!insert.found() || insert.value == u"yes"));
    if (!savedTone.isEmpty()) {
        modeSelected.set(savedTone);
    } else if (kind.contains(u"Twitter")) {
        modeSelected.set(QStringLiteral("Casual"));
    } else if (kind.contains(u"Reddit")) {
        modeSelected.set(QStringLiteral("Friendly"));
    } else {
        modeSelected.set(QStringLiteral("Professional"));
    }
}

QStringList SmartReplyViewModel::getReplyOption(SmartReplyOptions option) const
{
    switch (option) {
    case SmartReplyOptions::response:
        return { QStringLiteral("Positive"), QStringLiteral("Negative") };
    case SmartReplyOptions::tone:
        return smart_reply_detail::defaultTones + customTones;
    case SmartReplyOptions::brain: {
        QStringList names { noBrain };
        for (const BrainChoice& brain : brainChoices) {
            if (!brain.name.startsWith(u"xauto")) {
                names.append(brain.name);
            }
        }
        return names;
    }
    }
    return {};
}

void SmartReplyViewModel::userTappedReplyTone(const QString& value, SmartReplyOptions option)
{
    switch (option) {
    case SmartReplyOptions::response:
        replyTone.set(value);
        break;
    case SmartReplyOptions::tone:
        modeSelected.set(value);
        break;
    case SmartReplyOptions::brain:
        brainSelected.set(value);
        break;
    }
}

bool SmartReplyViewModel::isSmartFillActive() const
{
    return !appType.get().isEmpty() && appType.get() != u"Email";
}

std::optional<QUuid> SmartReplyViewModel::brainFor(const QString& name) const
{
    if (name.isEmpty() || name == noBrain) {
        return std::nullopt;
    }
    std::optional<QUuid> found;
    for (const BrainChoice& brain : brainChoices) {
        if (brain.name == name) {
            if (found) {
                // Two brains of one name: neither is guessed at.
                return std::nullopt;
            }
            found = brain.id;
        }
    }
    return found;
}

QCoro::Task<void> SmartReplyViewModel::generate(bool insert)
{
    if (m_running) {
        co_return;
    }
    m_running = true;
    QPointer<SmartReplyViewModel> self(this);
    checkStateInsert.set(insert);
    activePos.set(1);
    errorText.set(QString());
    if (!inputLang.get().isEmpty()) {
        m_environment.settings.setValue(QStringLiteral("myLangPref"), inputLang.get());
    }
    if (!brainSelected.get().isEmpty()) {
        m_environment.settings.setValue(QStringLiteral("myBrainPref"), brainSelected.get());
    }
    templateLoading.set(true);
    SmartReplyChoices choices;
    choices.appType = appType.get();
    choices.replyType = getReplyType(appType.get());
    choices.tone = modeSelected.get();
    choices.response = replyTone.get();
    choices.hint = inputHint.get();
    choices.inputText = inputText;
    choices.threadText = threadText;
    choices.brain = brainFor(brainSelected.get());
    choices.insert = insert;
    SmartReplyServices& services = m_environment.services;
    print(QStringLiteral("Smart reply: ") + QString::number(choices.inputText.size()) + QStringLiteral(" characters"));

    QString context;
    if (choices.brain) {
        auto asking = services.brainContext(*choices.brain, choices.inputText + choices.threadText, m_conversation);
        const Result<QString> found = co_await std::move(asking);
        if (!self) {
            co_return;
        }
        // A reply written without the brain it was asked from would pass for one drawn from it.
        if (!found) {
            templateLoading.set(false);
            errorText.set(found.error().message());
            m_running = false;
            Q_EMIT notice(found.error().message());
            co_return;
        }
        context = *found;
    }
    const QString toneBlock = services.toneExamples(choices.tone);
    m_environment.settings.setValue(QStringLiteral("replyTone-") + choices.replyType, choices.tone);
    m_environment.settings.setValue(
        QStringLiteral("replyInsert"), choices.insert ? QStringLiteral("yes") : QStringLiteral("no"));
    const QString prompt = smartReplyPrompt(choices, toneBlock, context,
        choices.threadText.isEmpty() ? QString() : services.languagePrompt(choices.threadText));
    auto completing = services.complete(prompt, choices.brain, m_conversation);
    const Result<QString> answer = co_await std::move(completing);
    if (!self) {
        co_return;
    }
    templateLoading.set(false);
    if (!answer) {
        // The error is shown, never taken for the reply: nothing is copied or pasted.
        errorText.set(answer.error().message());
        m_running = false;
        Q_EMIT notice(answer.error().message());
        co_return;
    }
    auto delivering = deliver(choices, *answer);
    co_await std::move(delivering);
    if (self) {
        m_running = false;
    }
}

QCoro::Task<void> SmartReplyViewModel::deliver(SmartReplyChoices choices, QString answer)
{
    outputText.set(answer);
    copyReply();
    viewHeight.set(visibleScreenHeight ? std::min(*visibleScreenHeight - 40, 750) : 460);
    if (choices.insert) {
        auto inserting = insertReply();
        co_await std::move(inserting);
    }
}

void SmartReplyViewModel::copyReply()
{
    (void)m_environment.clipboard.setText(outputText.get());
}

QCoro::Task<void> SmartReplyViewModel::insertReply()
{
    QPointer<SmartReplyViewModel> self(this);
    copyReply();
    Q_EMIT closeRequested();
    WindowSystem& windows = m_environment.windows;
    const std::optional<qint64> target = previousWindow;
    if (target) {
        windows.activate(*target);
    }
    // The paste goes only where the reply belongs: once the remembered window is in front again.
    const auto deadline = std::chrono::steady_clock::now() + activationWait;
    bool back = false;
    while (target) {
        const std::optional<DesktopWindow> active = windows.activeWindow();
        if (active && active->windowId == *target) {
            back = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        auto pausing = QCoro::sleepFor(std::chrono::milliseconds(50));
        co_await std::move(pausing);
        if (!self) {
            co_return;
        }
    }
    if (back && m_environment.keys.sendPaste()) {
        co_return;
    }
    Q_EMIT notice(QStringLiteral("The reply is on the clipboard: paste it where you want it."));
}

} // namespace corvane::overlay

#include "moc_SmartReplyViewModel.cpp"
