#include "assistant/actions/PreferenceActions.h"

#include "assistant/actions/BrainChangeActions.h"
#include "assistant/queries/BrainLookup.h"
#include "assistant/routing/Regexes.h"
#include "assistant/routing/SlotResolvers.h"
#include "foundation/KeyValueStore.h"
#include "foundation/UsageLog.h"
#include "store/ObjectStore.h"
#include "store/SnippetDraft.h"
#include "vocabulary/ColorCode.h"

#include <QRegularExpression>

namespace corvane::assistant {

namespace preference_detail {

ActionCardPayload prefPlain(ActionCardPayload::Kind kind, QString title)
{
    ActionCardPayload payload;
    payload.kind = kind;
    payload.title = std::move(title);
    return payload;
}

int prefWords(const QString& text)
{
    return int(text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

const QStringList& prefDefaultToneWords()
{
    static const QStringList words { QStringLiteral("default"), QStringLiteral("none"), QStringLiteral("no tone"),
        QStringLiteral("off"), QStringLiteral("normal") };
    return words;
}

ObjectStore* prefMainStore(const AssistantActionServicesPtr& services)
{
    return services && services->brains ? services->brains->services().store.data() : nullptr;
}

/// Every stored snippet, read afresh; a cache could miss one saved a moment ago.
QList<SnippetItem> prefStoredSnippets(ObjectStore* store)
{
    if (!store) {
        return {};
    }
    Result<QList<SnippetItem>> rows = store->viewContext().fetch<SnippetItem>();
    return rows ? *rows : QList<SnippetItem>();
}

} // namespace preference_detail

using namespace preference_detail;

// --- Theme -------------------------------------------------------------------------------------

SwitchThemeAction::SwitchThemeAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::switchTheme, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("Switch the app between Light, Dark, and System appearance."))
    , m_services(std::move(services))
{ }

std::optional<ActionSlots> SwitchThemeAction::followUpSlots(const QString& message, const RouterContext&) const
{
    if (!ThemeResolver::colorCode(message)) {
        return std::nullopt;
    }
    if (!Regexes::matches(QStringLiteral("\\b(mode|theme|appearance)\\b"), message) && prefWords(message) > 3) {
        return std::nullopt;
    }
    ActionSlots slots;
    slots.set(QStringLiteral("mode"), message);
    return slots;
}

QCoro::Task<ActionOutcome> SwitchThemeAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString mode = slots.require(QStringLiteral("mode"), ActionID::switchTheme);
    const std::optional<int> code = ThemeResolver::colorCode(mode);
    if (!code) {
        throw AssistantActionError::invalidSlot(QStringLiteral("mode"),
            QStringLiteral("Expected dark, light, or system - got \"") + mode + QStringLiteral("\"."));
    }
    const std::shared_ptr<KeyValueStore>& defaults = m_services->userDefaults;
    const int previous = defaults ? readColorCode(*defaults) : 0;
    if (defaults) {
        writeColorCode(*defaults, *code);
    }
    const QString name = ThemeResolver::label(*code);
    const QString previousName = ThemeResolver::label(previous);
    ActionOutcome outcome { QStringLiteral("Done - ") + name + QStringLiteral(" mode is on.")
        + (*code == 2 ? QStringLiteral(" 🌙") : QString()) };
    ActionCardPayload card = prefPlain(ActionCardPayload::Kind::result, name + QStringLiteral(" mode"));
    if (*code != previous) {
        card.options.append(
            ActionCardOption { QStringLiteral("switch-back"), QStringLiteral("Switch back to ") + previousName,
                QStringLiteral("switch to ") + previousName.toLower() + QStringLiteral(" mode"),
                ActionCardOption::Style::quiet });
    }
    outcome.card = card;
    co_return outcome;
}

// --- Chat model --------------------------------------------------------------------------------

SwitchChatModelAction::SwitchChatModelAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::switchChatModel, ActionRisk::confirm, ActionAvailability::everywhere,
        QStringLiteral("Switch the chat AI model or provider (from the models you have set up)."))
    , m_services(std::move(services))
{ }

std::optional<ActionSlots> SwitchChatModelAction::followUpSlots(
    const QString& message, const RouterContext& context) const
{
    if (prefWords(message) > 4) {
        return std::nullopt;
    }
    const ProviderModelResolver::Result resolved = ProviderModelResolver::resolve(message, context.modelCatalog);
    ActionSlots slots;
    if (const auto* one = std::get_if<ProviderModelResolver::Resolved>(&resolved)) {
        slots.set(QStringLiteral("provider"), one->resolution.provider);
        slots.set(QStringLiteral("model"), one->resolution.model);
        return slots;
    }
    if (const auto* several = std::get_if<ProviderModelResolver::Ambiguous>(&resolved)) {
        QStringList pairs;
        for (const ProviderModelResolver::Resolution& candidate : several->candidates) {
            pairs.append(candidate.provider + QLatin1Char('|') + candidate.model);
        }
        slots.set(QStringLiteral("ambiguous"), pairs.join(QStringLiteral(";;")));
        slots.set(QStringLiteral("target"), message);
        return slots;
    }
    if (const auto* unconfigured = std::get_if<ProviderModelResolver::UnconfiguredProvider>(&resolved)) {
        slots.set(QStringLiteral("unconfiguredProvider"), unconfigured->provider);
        return slots;
    }
    return std::nullopt;
}

QCoro::Task<ActionOutcome> SwitchChatModelAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString provider = slots.require(QStringLiteral("provider"), ActionID::switchChatModel);
    const QString model = slots.require(QStringLiteral("model"), ActionID::switchChatModel);
    if (m_services->switchChatModel) {
        m_services->switchChatModel(provider, model);
    }
    const QString display = model.section(QLatin1Char('/'), -1);
    ActionOutcome outcome { QStringLiteral("Switched to **") + display + QStringLiteral("** (") + provider
        + QStringLiteral("). This chat and new chats will use it.") };
    ActionCardPayload card = prefPlain(ActionCardPayload::Kind::result, QStringLiteral("Chat model: ") + display);
    card.subtitle = provider;
    outcome.card = card;
    co_return outcome;
}

// --- Tone --------------------------------------------------------------------------------------

SetChatToneAction::SetChatToneAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::setChatTone, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("Change the chat's tone to one of the user's custom tones, or back to default."))
    , m_services(std::move(services))
{ }

QString SetChatToneAction::fold(const QString& text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString folded = text;
    folded.replace(spaces, QStringLiteral(" "));
    return folded.trimmed().toLower();
}

std::optional<QString> SetChatToneAction::canonical(const QString& text, const QStringList& available)
{
    const QString folded = fold(text);
    if (prefDefaultToneWords().contains(folded)) {
        return QStringLiteral("default");
    }
    for (const QString& tone : available) {
        if (fold(tone) == folded) {
            return tone;
        }
    }
    return std::nullopt;
}

std::optional<ActionSlots> SetChatToneAction::followUpSlots(const QString& message, const RouterContext&) const
{
    if (prefWords(message) > 2 || !prefDefaultToneWords().contains(message)) {
        return std::nullopt;
    }
    ActionSlots slots;
    slots.set(QStringLiteral("tone"), message);
    return slots;
}

QCoro::Task<ActionOutcome> SetChatToneAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QStringList tones = m_services->customTones ? m_services->customTones() : QStringList();
    const std::optional<QString> current = slots.value(QStringLiteral("current"));
    const QString currentName
        = !current || current->toLower() == QStringLiteral("default") ? QStringLiteral("Default") : *current;
    const bool show = slots.value(QStringLiteral("show")) == QStringLiteral("true");
    const std::optional<QString> tone = slots.value(QStringLiteral("tone"));
    const QStringList choices = QStringList { QStringLiteral("Default") } + tones;
    auto option = [](const QString& name, ActionCardOption::Style style) {
        return ActionCardOption { name, name, QStringLiteral("set the tone to ") + name, style };
    };
    if (tones.isEmpty() && (show || !canonical(tone.value_or(QString()), {}))) {
        ActionOutcome outcome { QStringLiteral(
            "You don't have any custom tones yet - the chat is using **Default**. Create one in Settings → Tone (it "
            "learns from two writing samples), then ask me again.") };
        ActionCardPayload card = prefPlain(ActionCardPayload::Kind::info, QStringLiteral("No custom tones yet"));
        card.options.append(ActionCardOption { QStringLiteral("open"), QStringLiteral("Open Tone settings"),
            QStringLiteral("open tone settings"), ActionCardOption::Style::primary });
        outcome.card = card;
        co_return outcome;
    }
    if (show) {
        QString reply = QStringLiteral("Your tones:");
        for (const QString& name : choices) {
            reply += QStringLiteral("\n- ")
                + (name.compare(currentName, Qt::CaseInsensitive) == 0
                        ? QStringLiteral("**") + name + QStringLiteral("** ← current")
                        : name);
        }
        reply += QStringLiteral("\n\nSay \"set the tone to ") + tones.first() + QStringLiteral("\" to switch.");
        co_return ActionOutcome { reply };
    }
    if (tone) {
        const std::optional<QString> chosen = canonical(*tone, tones);
        if (!chosen) {
            ActionOutcome outcome { QStringLiteral("I don't have a tone called **") + *tone
                + QStringLiteral("** - pick one of these, or create it in Settings → Tone.") };
            ActionCardPayload card = prefPlain(ActionCardPayload::Kind::info, QStringLiteral("Tones you have"));
            for (const QString& name : choices.mid(0, 6)) {
                card.options.append(option(name, ActionCardOption::Style::quiet));
            }
            outcome.card = card;
            outcome.pendingSlot = PendingSlotRequest { ActionID::setChatTone, QStringLiteral("tone"), {} };
            co_return outcome;
        }
        const bool isDefault = *chosen == QStringLiteral("default");
        if (fold(*chosen) == fold(currentName)) {
            co_return ActionOutcome { QStringLiteral("The tone is already **")
                + (isDefault ? QStringLiteral("Default") : *chosen) + QStringLiteral("**.") };
        }
        if (m_services->setOpenChatTone) {
            m_services->setOpenChatTone(*chosen);
        }
        trackLog(QStringLiteral("Assistant.ChatTone.Set"));
        const QString shown = isDefault ? QStringLiteral("Default (no tone)") : *chosen;
        ActionOutcome outcome { QStringLiteral("Done - the tone is now **") + shown
            + QStringLiteral("** for this chat.") };
        ActionCardPayload card = prefPlain(ActionCardPayload::Kind::result, QStringLiteral("Tone · ") + shown);
        card.options.append(ActionCardOption { QStringLiteral("list"), QStringLiteral("Show all tones"),
            QStringLiteral("what tones do i have"), ActionCardOption::Style::quiet });
        outcome.card = card;
        co_return outcome;
    }
    ActionOutcome outcome { QStringLiteral("Which tone should I use? Right now it's **") + currentName
        + QStringLiteral("**.") };
    ActionCardPayload card = prefPlain(ActionCardPayload::Kind::confirm, QStringLiteral("Pick a tone"));
    for (const QString& name : choices) {
        card.options.append(option(name,
            name.compare(currentName, Qt::CaseInsensitive) == 0 ? ActionCardOption::Style::primary
                                                                : ActionCardOption::Style::normal));
    }
    outcome.card = card;
    outcome.pendingSlot = PendingSlotRequest { ActionID::setChatTone, QStringLiteral("tone"), {} };
    co_return outcome;
}

// --- Preferences -------------------------------------------------------------------------------

OpenPreferencesAction::OpenPreferencesAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::openPreferences, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("Open Corvane settings, optionally at a specific tab."))
    , m_services(std::move(services))
{ }

ActionOutcome OpenPreferencesAction::redirectGuide(const QString& topic)
{
    auto guide = [](QString reply, QString title, QString label, QString command) {
        ActionOutcome outcome { std::move(reply) };
        ActionCardPayload card = prefPlain(ActionCardPayload::Kind::info, std::move(title));
        card.options.append(ActionCardOption {
            QStringLiteral("open"), std::move(label), std::move(command), ActionCardOption::Style::primary });
        outcome.card = card;
        return outcome;
    };
    if (topic == QStringLiteral("createTone")) {
        return guide(
            QStringLiteral("Creating a tone needs two writing samples of 144 to 480 characters each, so it lives "
                           "in Settings → Tone. Want me to open it?"),
            QStringLiteral("Tones are set up in Settings"), QStringLiteral("Open Tone settings"),
            QStringLiteral("open tone settings"));
    }
    if (topic == QStringLiteral("iCloudSync")) {
        return guide(
            QStringLiteral("Changing cloud storage moves your brain files and restarts Corvane, so that switch "
                           "stays in Settings → Privacy → \"Store Brain in the cloud folder\". Want me to "
                           "open it?"),
            QStringLiteral("Cloud storage lives in Settings"), QStringLiteral("Open Privacy settings"),
            QStringLiteral("open privacy settings"));
    }
    return ActionOutcome { QStringLiteral(
        "That one lives in Settings - say \"open settings\" and I'll take you there.") };
}

QCoro::Task<ActionOutcome> OpenPreferencesAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    if (const std::optional<QString> redirect = slots.value(QStringLiteral("redirect"))) {
        co_return redirectGuide(*redirect);
    }
    const std::optional<QString> tab = slots.value(QStringLiteral("tab"));
    const PreferencePane pane = tab ? tabForWord(*tab).value_or(PreferencePane::general) : PreferencePane::general;
    const QString title = paneTitle(pane);
    if (m_services->openPreferences) {
        m_services->openPreferences(title);
    }
    trackLog(QStringLiteral("Assistant.OpenPreferences"), { { QStringLiteral("tab"), title } });
    co_return ActionOutcome { tab ? QStringLiteral("Opened **Settings → ") + title + QStringLiteral("**.")
                                  : QStringLiteral("Opened **Settings**.") };
}

// --- Snippet -----------------------------------------------------------------------------------

CreateSnippetAction::CreateSnippetAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::createSnippet, ActionRisk::safe, ActionAvailability { true, false, true, false },
        QStringLiteral("Create a snippet - a reusable one-click AI instruction."))
    , m_services(std::move(services))
{ }

QCoro::Task<ActionOutcome> CreateSnippetAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString name = slots.require(QStringLiteral("name"), ActionID::createSnippet);
    const QString instruction = slots.text(QStringLiteral("snippetInstruction")).trimmed();
    if (instruction.isEmpty()) {
        ActionOutcome outcome { QStringLiteral("What should **") + name
            + QStringLiteral("** do? Your whole next message becomes its instruction - e.g. \"Summarize the selected "
                             "text in three bullets\" (or say \"cancel\").") };
        outcome.pendingSlot = PendingSlotRequest { ActionID::createSnippet, QStringLiteral("snippetInstruction"),
            { { QStringLiteral("name"), name } } };
        co_return outcome;
    }
    ObjectStore* store = prefMainStore(m_services);
    for (const SnippetItem& snippet : prefStoredSnippets(store)) {
        if (snippet.title.value_or(QString()).compare(name, Qt::CaseInsensitive) == 0) {
            co_return ActionOutcome { QStringLiteral("You already have a snippet called **") + name
                + QStringLiteral("** - pick a different name.") };
        }
    }
    bool created = false;
    if (store) {
        SnippetDraft draft = SnippetDraft::makeNew();
        draft.item.title = name;
        draft.item.instruction = instruction;
        if (draft.commit(store->viewContext())) {
            if (m_services->snippetsChanged) {
                m_services->snippetsChanged();
            }
            for (const SnippetItem& stored : prefStoredSnippets(store)) {
                created = created || stored.title == name;
            }
        }
    }
    if (!created) {
        ActionOutcome outcome { QStringLiteral("That didn't save - **") + name
            + QStringLiteral("** isn't in your snippets. Try again with a different name.") };
        outcome.card = prefPlain(ActionCardPayload::Kind::error, QStringLiteral("Snippet not created"));
        co_return outcome;
    }
    trackLog(QStringLiteral("Assistant.Snippet.Created"));
    ActionOutcome outcome { QStringLiteral("Done - snippet **") + name
        + QStringLiteral("** is ready. Select text anywhere and run it from Zudav Adiduda or the status-bar menu.") };
    ActionCardPayload card = prefPlain(
        ActionCardPayload::Kind::result, QStringLiteral("Snippet \"") + name + QStringLiteral("\" created"));
    card.options.append(ActionCardOption { QStringLiteral("open"), QStringLiteral("Open Snippet settings"),
        QStringLiteral("open snippets settings"), ActionCardOption::Style::quiet });
    outcome.card = card;
    co_return outcome;
}

} // namespace corvane::assistant
