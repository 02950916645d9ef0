#include "assistant/routing/IntentPattern.h"

#include "assistant/actions/BrainChangeActions.h"
#include "assistant/routing/Regexes.h"
#include "assistant/routing/SlotResolvers.h"

using namespace Qt::StringLiterals;

namespace corvane::assistant {

const QString IntentPattern::genericBrainWord = u"^(?:a |the |my |any |some )?(?:super ?)?brains?$"_s;

namespace routing_detail {

using Slots = QMap<QString, QString>;

std::optional<IntentMatch> matchOf(ActionID id, const Slots& slots = {}, MatchQuality quality = MatchQuality::exact)
{
    return IntentMatch { id, ActionSlots(slots), quality };
}

std::optional<QStringList> caps(const QString& pattern, const QString& text)
{
    return Regexes::captures(pattern, text);
}

QString cap(const std::optional<QStringList>& groups, int k)
{
    return groups ? groups->value(k - 1) : QString();
}

QString orig(const QString& phrase, const QString& original)
{
    return Regexes::originalSpan(phrase, original).value_or(phrase);
}

std::optional<QString> colonText(const QString& original)
{
    const qsizetype colon = original.indexOf(u':');
    if (colon < 0) {
        return std::nullopt;
    }
    return original.mid(colon + 1).trimmed();
}

QStringList brainWords(const QString& text)
{
    return text.toLower().split(u' ', Qt::SkipEmptyParts);
}

bool containsWords(const QStringList& outer, const QStringList& inner)
{
    if (inner.isEmpty() || inner.size() > outer.size()) {
        return false;
    }
    for (qsizetype start = 0; start + inner.size() <= outer.size(); ++start) {
        if (std::equal(inner.cbegin(), inner.cend(), outer.cbegin() + start)) {
            return true;
        }
    }
    return false;
}

QString stripBrainPhrase(QString phrase)
{
    if (phrase.startsWith(u"my "_s)) {
        phrase = phrase.mid(3);
    } else if (phrase.startsWith(u"the "_s)) {
        phrase = phrase.mid(4);
    }
    for (const QString& tail : { u" brain"_s, u" stuff"_s, u" things"_s }) {
        if (phrase.endsWith(tail)) {
            phrase.chop(tail.size());
            break;
        }
    }
    return phrase.trimmed().toLower();
}

/// Resolves the brain named from `captureStart` of `text` to its end when that whole tail is a
/// brain's name ("reindex work now" names "Work Now", not "Work" with a trailing "now"), else the
/// capture itself.
std::optional<QString> resolveTail(
    const QString& text, int captureStart, const QString& capture, const RouterContext& context)
{
    if (captureStart >= 0) {
        const QString tail = stripBrainPhrase(text.mid(captureStart));
        for (const QString& name : context.brainNames) {
            if (!tail.isEmpty() && name.toLower() == tail) {
                return name;
            }
        }
    }
    return resolveBrainPhrase(capture, context);
}

bool isCurrentBrainShort(const QString& phrase)
{
    static const QStringList phrases { u"this brain"_s, u"the brain"_s, u"current brain"_s, u"this duzev arizi"_s };
    return phrases.contains(phrase.trimmed());
}

bool isCurrentBrainLong(const QString& phrase)
{
    static const QStringList phrases { u"this brain"_s, u"this"_s, u"the brain"_s, u"it"_s, u"current brain"_s,
        u"this one"_s };
    return phrases.contains(phrase.trimmed());
}

std::optional<IntentMatch> modelMatch(const QString& target, const RouterContext& context, bool allowEmptyTarget)
{
    if (target.isEmpty()) {
        return allowEmptyTarget ? matchOf(ActionID::switchChatModel) : std::nullopt;
    }
    const auto result = ProviderModelResolver::resolve(target, context.modelCatalog);
    if (const auto* resolved = std::get_if<ProviderModelResolver::Resolved>(&result)) {
        return matchOf(ActionID::switchChatModel,
            { { u"provider"_s, resolved->resolution.provider }, { u"model"_s, resolved->resolution.model } });
    }
    if (const auto* ambiguous = std::get_if<ProviderModelResolver::Ambiguous>(&result)) {
        QStringList entries;
        for (const auto& candidate : ambiguous->candidates) {
            entries.append(candidate.provider + u'|' + candidate.model);
        }
        return matchOf(ActionID::switchChatModel,
            { { u"ambiguous"_s, entries.join(u";;"_s) }, { u"target"_s, target } }, MatchQuality::partial);
    }
    if (const auto* unconfigured = std::get_if<ProviderModelResolver::UnconfiguredProvider>(&result)) {
        return matchOf(ActionID::switchChatModel, { { u"unconfiguredProvider"_s, unconfigured->provider } });
    }
    return std::nullopt;
}

using Context = RouterContext;

std::optional<IntentMatch> switchThemeEntry(const QString& text, const QString&, const Context&)
{
    const ActionID id = ActionID::switchTheme;
    for (const QString& pattern :
        {
            u"^(?:please )?(?:enable|activate|turn on|use) (?:the )?(dark|light|night|day) ?(?:mode|theme|appearance)$"_s,
            u"^(?:please )?(?:switch|change|set|go|put|turn|move)(?: (?:the|my|it|app|corvane|appearance|theme|over|back))* ?(?:to |into |on )?(dark|light|night|day|system) ?(?:mode|theme|appearance)?$"_s,
            u"^(dark|light|night) mode(?: on| please)?$"_s,
            u"^(?:switch|change|set) (?:the )?(?:theme|appearance|color scheme)(?: to)? (dark|light|night|day|system)$"_s,
        }) {
        auto groups = caps(pattern, text);
        if (groups && !cap(groups, 1).isEmpty()) {
            return matchOf(id, { { u"mode"_s, cap(groups, 1) } });
        }
    }
    auto shade = caps(
        u"^(?:make|turn) (?:everything|corvane|this app|the (?:app|ui|interface|screen|window|theme|colou?rs?))(?: look| a (?:bit|little))? (darker|dimmer|lighter|brighter)(?: (?:in|on|for) (?:this app|the app|corvane|here))?$"_s,
        text);
    if (shade && !cap(shade, 1).isEmpty()) {
        const QString word = cap(shade, 1);
        return matchOf(id, { { u"mode"_s, (word == u"darker"_s || word == u"dimmer"_s) ? u"dark"_s : u"light"_s } });
    }
    if (Regexes::matches(
            u"^(?:switch|change|set|update)(?: the| my)? (?:theme|appearance|color scheme|mode)$"_s, text)) {
        return matchOf(id);
    }
    if (Regexes::matches(
            u"^(?:how (?:do|can) i|how to|where (?:do|can) i(?: find)?) .*\\b(dark|light|night) ?(?:mode|theme)\\b"_s,
            text)) {
        auto word = caps(u"\\b(dark|light|night)\\b"_s, text);
        if (word && !word->isEmpty()) {
            return matchOf(id, { { u"mode"_s, cap(word, 1) } }, MatchQuality::partial);
        }
    }
    return std::nullopt;
}

std::optional<IntentMatch> listBrainsEntry(const QString& text, const QString&, const Context&)
{
    for (const QString& pattern :
        { u"^(?:please )?(?:list|show|display|view)(?: me| all| my| the)* ?(?:super ?)?brains?$"_s,
            u"^what (?:super ?)?brains (?:do i have|are there|exist|are available)$"_s,
            u"^what can i (?:search|chat with)$"_s }) {
        if (Regexes::matches(pattern, text)) {
            return matchOf(ActionID::listBrains);
        }
    }
    return std::nullopt;
}

std::optional<IntentMatch> brainStatusEntry(const QString& text, const QString&, const Context& context)
{
    const std::pair<QString, QString> rows[] = {
        { u"^how many (?:files|documents|docs) (?:are ?n'?t|were ?n'?t|did ?n'?t|have ?n'?t|are not|were not|failed to)[a-z' ]*?index(?:ed|ing)?(?: (?:in|for) (.+))?$"_s,
            u"notIndexed"_s },
        { u"^why (?:are ?n'?t|were ?n'?t|did ?n'?t|have ?n'?t|are not|were not|is ?n'?t|is)[a-z' ]*?index(?:ed|ing)?(?: (?:in|for) (.+))?$"_s,
            u"notIndexed"_s },
        { u"^(?:which|what) (?:files|documents|docs) failed(?: to)?(?: index| get indexed| indexing| to be indexed)?(?: and why)?(?: (?:in|for) (.+))?$"_s,
            u"notIndexed"_s },
        { u"^(?:which|what) (?:files|documents|docs) (?:are ?n'?t|were ?n'?t|did ?n'?t|have ?n'?t)[a-z' ]*?index(?:ed|ing)?(?: (?:in|for) (.+))?$"_s,
            u"notIndexed"_s },
        { u"^what(?:'?s| is) not index(?:ed)?(?: (?:in|for) (.+))?$"_s, u"notIndexed"_s },
        { u"^(?:what(?:'s| is) the |show (?:me )?|check |get )?(?:indexing )?(?:status|progress)(?: (?:of|for|on) (.+))?$"_s,
            u"summary"_s },
        { u"^how many files (?:are |do i have )?(?:in (.+))?$"_s, u"summary"_s },
        { u"^(?:any |show (?:me )?|list )?failed files(?: in (.+))?$"_s, u"failedList"_s },
    };
    for (const auto& [pattern, mode] : rows) {
        auto groups = caps(pattern, text);
        if (!groups) {
            continue;
        }
        Slots slots { { u"mode"_s, mode } };
        const QString phrase = cap(groups, 1);
        if (!phrase.isEmpty()) {
            if (auto name = resolveBrainPhrase(phrase, context)) {
                slots.insert(u"brain"_s, *name);
            } else if (!isCurrentBrainShort(phrase)) {
                return std::nullopt;
            }
        }
        return matchOf(ActionID::getBrainStatus, slots);
    }
    return std::nullopt;
}

std::optional<IntentMatch> findFilesEntry(const QString& text, const QString&, const Context& context)
{
    const std::pair<QString, QString> rows[] = {
        { u"^(?:what|which)(?: files| documents| docs)? (?:did i (?:index|add|import|upload)(?:ed)?|(?:got|were|was) (?:index|add|import|upload)(?:ed)?)(?: (?:on|during))? (today|yesterday|this week|last week|this month|last month|(?:jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|jun(?:e)?|jul(?:y)?|aug(?:ust)?|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?) \\d{1,2}(?:st|nd|rd|th)?(?:,? \\d{4})?|\\d{4}-\\d{2}-\\d{2}|\\d{1,2}/\\d{1,2}(?:/\\d{2,4})?)(?: (?:in|for) (.+))?$"_s,
            u"date"_s },
        { u"^(?:do i have|is there|find|show me|where(?:'?s| is)) (?:a |the )?(?:file|document|doc) (?:named|called) (.+?)(?: (?:in|for) (.+))?$"_s,
            u"name"_s },
        { u"^(?:what(?:'?s| is) (?:in|inside)|show me|list|open)(?: all)?(?: the)?(?: files (?:in|inside)(?: the)?)? (.+?) folder(?: (?:in|for) (.+))?$"_s,
            u"folder"_s },
        { u"^(?:which|what)(?: files| documents| docs)(?: did i (?:index|add))?(?: are| do i have)? (?:for|from) (.+?)(?: in (.+))?$"_s,
            u"company"_s },
    };
    for (const auto& [pattern, key] : rows) {
        auto groups = caps(pattern, text);
        if (!groups) {
            continue;
        }
        Slots slots { { key, cap(groups, 1) } };
        const QString phrase = cap(groups, 2);
        if (!phrase.isEmpty()) {
            if (auto name = resolveBrainPhrase(phrase, context)) {
                slots.insert(u"brain"_s, *name);
            } else if (!isCurrentBrainShort(phrase)) {
                return std::nullopt;
            }
        }
        return matchOf(ActionID::findFiles, slots);
    }
    return std::nullopt;
}

std::optional<IntentMatch> crossBrainSearchEntry(const QString& text, const QString& original, const Context&)
{
    for (const QString& pattern : { u"^search (?:(?:across|through|in) )?(?:all (?:of )?)?(?:my )?brains for (.+)$"_s,
             u"^(?:find|look for) (.+?) (?:in|across) (?:all (?:of )?)?(?:my )?brains$"_s }) {
        auto groups = caps(pattern, text);
        if (groups && !cap(groups, 1).isEmpty()) {
            return matchOf(ActionID::crossBrainSearch, { { u"query"_s, orig(cap(groups, 1), original) } });
        }
    }
    return std::nullopt;
}

std::optional<IntentMatch> autoSyncEntry(const QString& text, const QString&, const Context& context)
{
    const ActionID id = ActionID::setBrainAutoSync;
    const QString toggle
        = u"^(?:turn (on|off)|(enable|activate|start)|(disable|deactivate|stop)) (?:the )?auto[ -]?sync(?:ing)?(?: (?:for|on|in) (?:my )?(.+))?$"_s;
    if (auto groups = caps(toggle, text)) {
        Slots slots;
        const QString mode = !cap(groups, 1).isEmpty() ? cap(groups, 1)
            : !cap(groups, 2).isEmpty()                ? u"on"_s
            : !cap(groups, 3).isEmpty()                ? u"off"_s
                                                       : QString();
        if (!mode.isEmpty()) {
            slots.insert(u"mode"_s, mode);
        }
        if (!cap(groups, 4).isEmpty()) {
            auto name = resolveTail(text, Regexes::captureStart(toggle, text, 4), cap(groups, 4), context);
            if (!name) {
                return std::nullopt;
            }
            slots.insert(u"brain"_s, *name);
        }
        return matchOf(id, slots);
    }
    if (auto groups = caps(u"^auto[ -]?sync(?:ing)?(?: (?:for|on|in))? (?:my )?(.+)$"_s, text)) {
        if (auto name = resolveBrainPhrase(cap(groups, 1), context)) {
            return matchOf(id, { { u"brain"_s, *name } });
        }
    }
    if (auto groups = caps(u"^(?:sync|keep) (?:my )?(.+?) (?:automatically|synced|in sync|auto[ -]?synced)$"_s, text)) {
        if (auto name = resolveBrainPhrase(cap(groups, 1), context)) {
            return matchOf(id, { { u"mode"_s, u"on"_s }, { u"brain"_s, *name } });
        }
    }
    return std::nullopt;
}

std::optional<IntentMatch> instructionsEntry(const QString& text, const QString& original, const Context& context)
{
    const ActionID id = ActionID::setBrainInstructions;
    const auto brainRule = [&](Slots slots, const QString& phrase) -> std::optional<IntentMatch> {
        if (auto name = resolveBrainPhrase(phrase, context)) {
            slots.insert(u"brain"_s, *name);
            return matchOf(id, slots);
        }
        if (isCurrentBrainLong(phrase)) {
            return matchOf(id, slots);
        }
        return std::nullopt;
    };
    auto set = caps(
        u"^(?:set|change|update|edit|give) (?:the )?(?:custom |system )?instructions? (?:for|of|on) (?:my )?(.+?)\\s*:"_s,
        text);
    if (set && !set->isEmpty() && original.contains(u':')) {
        const QString colon = colonText(original).value_or(QString());
        if (colon.isEmpty()) {
            return std::nullopt;
        }
        return brainRule({ { u"instructions"_s, colon } }, cap(set, 1));
    }
    if (auto clear = caps(
            u"^(?:clear|reset|remove|delete) (?:the )?(?:custom |system )?instructions?(?: (?:for|of|on|from) (?:my )?(.+?))?$"_s,
            text)) {
        const Slots slots { { u"clear"_s, u"true"_s } };
        return cap(clear, 1).isEmpty() ? matchOf(id, slots) : brainRule(slots, cap(clear, 1));
    }
    if (auto show = caps(
            u"^(?:show(?: me)?|display|view|what are) (?:the )?(?:custom |system )?instructions? (?:for|of|on) (?:my )?(.+)$"_s,
            text)) {
        return brainRule({ { u"show"_s, u"true"_s } }, cap(show, 1));
    }
    if (auto change = caps(
            u"^(?:change|set|update|edit|modify|refresh|rewrite) (?:the )?(?:custom |system )?instructions?(?: (?:for|of|on) (?:my )?(.+?))?$"_s,
            text)) {
        return cap(change, 1).isEmpty() ? matchOf(id) : brainRule({}, cap(change, 1));
    }
    return std::nullopt;
}

std::optional<IntentMatch> supportIdEntry(const QString& text, const QString&, const Context&)
{
    if (Regexes::matches(
            u"^(?:what(?:'?s| is) |tell (?:me )?|show (?:me )?|give me |copy )?(?:my |the )?(?:anonymous )?support id$"_s,
            text)) {
        return matchOf(ActionID::tellSupportID);
    }
    return std::nullopt;
}

std::optional<IntentMatch> preferencesEntry(const QString& text, const QString&, const Context& context)
{
    const ActionID id = ActionID::openPreferences;
    if (Regexes::matches(u"^(?:create|add|make|build)(?: a| a new| new)? tones?$"_s, text)) {
        return matchOf(id, { { u"redirect"_s, u"createTone"_s } });
    }
    if (Regexes::matches(
            u"^(?:turn (?:on|off)|enable|disable|activate|set ?up|start|stop)(?: the| my)? ?icloud(?: sync(?:ing)?| storage| backup)?$"_s,
            text)
        || Regexes::matches(u"^(?:store|save|keep|sync) (?:my )?brains? (?:in|to|on|via) icloud$"_s, text)) {
        return matchOf(id, { { u"redirect"_s, u"iCloudSync"_s } });
    }
    auto groups = caps(
        u"^(?:open|show|go to|take me to|bring up|launch)(?: the| my)?(?: corvane)?(?: (.+?))? (?:settings|preferences|prefs)$"_s,
        text);
    if (!groups) {
        return std::nullopt;
    }
    const QString word = cap(groups, 1);
    if (word.isEmpty()) {
        return matchOf(id);
    }
    // A brain called like a pane ("Support") is opened by the brain-settings entry when the user
    // names it exactly; the pane words win only for words that name no brain.
    if (!isPreferencePaneWord(word)) {
        return std::nullopt;
    }
    for (const QString& name : context.brainNames) {
        if (name.toLower() == word) {
            return std::nullopt;
        }
    }
    return matchOf(id, { { u"tab"_s, word } });
}

std::optional<IntentMatch> brainSettingsEntry(const QString& text, const QString&, const Context& context)
{
    const ActionID id = ActionID::openBrainSettings;
    const QString first = u"^open (?:the )?(?:brain )?settings (?:for|of) (?:my )?(.+?)(?: brain)?$"_s;
    if (auto groups = caps(first, text); groups && !cap(groups, 1).isEmpty()) {
        if (auto name = resolveTail(text, Regexes::captureStart(first, text, 1), cap(groups, 1), context)) {
            return matchOf(id, { { u"brain"_s, *name } });
        }
        if (isCurrentBrainLong(cap(groups, 1))) {
            return matchOf(id);
        }
        return std::nullopt;
    }
    if (auto groups = caps(u"^open (?:my )?(.+?)(?:'s)?(?: brain)? settings$"_s, text);
        groups && !cap(groups, 1).isEmpty()) {
        if (auto name = resolveBrainPhrase(cap(groups, 1), context)) {
            return matchOf(id, { { u"brain"_s, *name } });
        }
    }
    if (Regexes::matches(u"^open (?:the )?brain settings$"_s, text)) {
        return matchOf(id);
    }
    return std::nullopt;
}

std::optional<IntentMatch> chatToneEntry(const QString& text, const QString& original, const Context& context)
{
    const ActionID id = ActionID::setChatTone;
    const QString current = context.currentChatTone;
    if (auto groups = caps(u"^(?:set|change|switch|update|make) (?:the |my |your )?tone (?:to|as) (.+)$"_s, text);
        groups && !cap(groups, 1).isEmpty()) {
        return matchOf(id, { { u"tone"_s, orig(cap(groups, 1), original) }, { u"current"_s, current } });
    }
    if (Regexes::matches(u"^(?:set|change|switch|update) (?:the |my |your )?tone$"_s, text)) {
        return matchOf(id, { { u"current"_s, current } });
    }
    if (Regexes::matches(
            u"^(?:what(?:'?s| is) (?:the |my )?(?:current )?tone|what tones? (?:do i have|are (?:there|available))|list (?:my )?tones?|show (?:my )?tones?)$"_s,
            text)) {
        return matchOf(id, { { u"show"_s, u"true"_s }, { u"current"_s, current } });
    }
    return std::nullopt;
}

std::optional<IntentMatch> snippetEntry(const QString& text, const QString& original, const Context&)
{
    const ActionID id = ActionID::createSnippet;
    auto named = caps(u"^(?:create|make|add) (?:a |a new )?snippet (?:called|named) (.+?)\\s*:"_s, text);
    if (named && original.contains(u':')) {
        const QString colon = colonText(original).value_or(QString());
        if (colon.isEmpty()) {
            return std::nullopt;
        }
        return matchOf(id, { { u"snippetInstruction"_s, colon }, { u"name"_s, orig(cap(named, 1), original) } });
    }
    if (auto groups
        = caps(u"^(?:create|make|add) (?:a |a new )?snippet (?:called|named) (.+?) (?:that|which|to) (.+)$"_s, text)) {
        return matchOf(id,
            { { u"name"_s, orig(cap(groups, 1), original) },
                { u"snippetInstruction"_s, orig(cap(groups, 2), original) } });
    }
    if (auto groups = caps(u"^(?:create|make|add) (?:a |a new )?snippet (?:called|named) (.+)$"_s, text)) {
        return matchOf(id, { { u"name"_s, orig(cap(groups, 1), original) } });
    }
    if (auto groups = caps(u"^(?:create|make|add) (?:a |a new )?snippet (?:that|which|to) (.+)$"_s, text)) {
        return matchOf(id, { { u"snippetInstruction"_s, orig(cap(groups, 1), original) } });
    }
    if (Regexes::matches(u"^(?:create|make|add) (?:a |a new )?snippet$"_s, text)) {
        return matchOf(id);
    }
    return std::nullopt;
}

std::optional<IntentMatch> shareEntry(const QString& text, const QString&, const Context& context)
{
    const ActionID id = ActionID::shareBrain;
    const QString stop = u"^(?:stop sharing|unshare) (?:my |the )?(.+?)(?: brain)?$"_s;
    if (auto groups = caps(stop, text)) {
        const Slots slots { { u"stop"_s, u"true"_s } };
        if (auto name = resolveTail(text, Regexes::captureStart(stop, text, 1), cap(groups, 1), context)) {
            return matchOf(id, { { u"stop"_s, u"true"_s }, { u"brain"_s, *name } });
        }
        return isCurrentBrainLong(cap(groups, 1)) ? matchOf(id, slots) : std::nullopt;
    }
    const QString share = u"^share (?:my |the )?(.+?)(?: brain)?(?: with (?:a link|someone|others))?$"_s;
    if (auto groups = caps(share, text)) {
        if (auto name = resolveTail(text, Regexes::captureStart(share, text, 1), cap(groups, 1), context)) {
            return matchOf(id, { { u"brain"_s, *name } });
        }
        if (isCurrentBrainLong(cap(groups, 1))) {
            return matchOf(id);
        }
    }
    if (auto groups = caps(u"^share (?:the )?brain (?:called |named )?(.+)$"_s, text)) {
        if (auto name = resolveBrainPhrase(cap(groups, 1), context)) {
            return matchOf(id, { { u"brain"_s, *name } });
        }
        if (isCurrentBrainLong(cap(groups, 1))) {
            return matchOf(id);
        }
    }
    return std::nullopt;
}

std::optional<IntentMatch> ticketEntry(const QString& text, const QString& original, const Context&)
{
    const ActionID id = ActionID::createSupportTicket;
    if (Regexes::matches(
            u"^(?:(?:create|open|raise|file|submit) (?:a )?(?:new )?(?:support )?ticket|(?:to )?(?:contact|email|message|write to|reach) (?:the )?support(?: team)?)\\s*:"_s,
            text)) {
        if (auto colon = colonText(original); colon && !colon->isEmpty()) {
            return matchOf(id, { { u"ticketMessage"_s, *colon } });
        }
    }
    if (Regexes::matches(
            u"^(?:to )?(?:contact|email|message|write to|reach) (?:the )?(?:corvane )?support(?: team)?(?: for (?:me|us))?$"_s,
            text)
        || Regexes::matches(
            u"^(?:create|open|raise|file|submit) (?:a )?(?:new )?(?:support )?ticket(?: for (?:me|us))?$"_s, text)) {
        return matchOf(id);
    }
    if (auto groups = caps(
            u"^(?:create|open|raise|file|submit) (?:a )?(?:new )?(?:support )?ticket (?:to|about|for|regarding) (.+)$"_s,
            text);
        groups && !cap(groups, 1).isEmpty()) {
        return matchOf(id, { { u"ticketMessage"_s, orig(cap(groups, 1), original) } });
    }
    return std::nullopt;
}

std::optional<IntentMatch> undoEntry(const QString& text, const QString&, const Context&)
{
    for (const QString& pattern :
        { u"^undo$"_s, u"^(?:undo|remove|delete) (?:that|it|the last)(?: filing| file| one)?$"_s,
            u"^(?:don'?t|do not) file (?:it|this|that|them)$"_s, u"^take (?:it|that) (?:back )?out$"_s }) {
        if (Regexes::matches(pattern, text)) {
            return matchOf(ActionID::undoFiling);
        }
    }
    return std::nullopt;
}

std::optional<IntentMatch> deleteBrainEntry(const QString& text, const QString&, const Context& context)
{
    if (auto groups = caps(u"^(?:delete|remove|drop) (?:my |the )?(.+?)(?: super)? brain$"_s, text)) {
        if (auto name = resolveBrainPhrase(cap(groups, 1), context)) {
            return matchOf(ActionID::deleteBrain, { { u"brain"_s, *name } });
        }
    }
    if (auto groups = caps(u"^(?:delete|remove|drop) (?:the )?brain (?:called |named )?(.+)$"_s, text)) {
        if (auto name = resolveBrainPhrase(cap(groups, 1), context)) {
            return matchOf(ActionID::deleteBrain, { { u"brain"_s, *name } });
        }
    }
    return std::nullopt;
}

std::optional<IntentMatch> removeFileEntry(const QString& text, const QString& original, const Context& context)
{
    auto groups = caps(u"^(?:delete|remove) (?:the )?(?:file )?(.+)$"_s, text);
    const QString rest = cap(groups, 1);
    if (rest.isEmpty()) {
        return std::nullopt;
    }
    const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
    static const QStringList locationWords { u"from"_s, u"in"_s, u"inside"_s };
    if (words.size() >= 3) {
        // Each try resolves the whole tail, so a message of many location words would cost the
        // square of its length; no real command names its brain behind more than a few of them.
        int tries = 0;
        for (qsizetype i = words.size() - 2; i >= 1 && tries < 8; --i) {
            if (!locationWords.contains(words.at(i))) {
                continue;
            }
            ++tries;
            if (auto name = resolveBrainPhrase(words.mid(i + 1).join(u' '), context)) {
                return matchOf(ActionID::removeFileFromBrain,
                    { { u"file"_s, orig(words.mid(0, i).join(u' '), original) }, { u"brain"_s, *name } });
            }
        }
    }
    if (Regexes::matches(u"^.+\\.[a-z0-9]{2,5}$"_s, rest)) {
        return matchOf(ActionID::removeFileFromBrain, { { u"file"_s, orig(rest, original) } });
    }
    return std::nullopt;
}

std::optional<IntentMatch> autoFileEntry(const QString& text, const QString& original, const Context& context)
{
    const ActionID id = ActionID::autoFile;
    if (context.droppedFileCount > 0
        && Regexes::matches(
            u"^(?:file|save|store|keep|organize|put away) (?:this|these|that|those|it|them)(?: files?| docs?| documents?)?(?: for me)?(?: somewhere)?(?: appropriately| properly| sensibly)?$"_s,
            text)) {
        return matchOf(id);
    }
    if (Regexes::matches(u"^(?:file|save|store|organize) [~/\"].+$"_s, text)) {
        if (auto path = PathAndURLExtractor::firstPath(original)) {
            return matchOf(id, { { u"typedPath"_s, *path } });
        }
    }
    if (auto groups
        = caps(u"^move (?:that|it|them|this)(?: over)?(?: from (?:my )?(.+?))? (?:to|into) (?:my )?(.+)$"_s, text);
        groups && !cap(groups, 2).isEmpty()) {
        const QString phrase = cap(groups, 2);
        const QString destination
            = resolveBrainPhrase(phrase, context).value_or(BrainNameInference::brainName(phrase).value_or(phrase));
        Slots slots { { u"brain"_s, destination } };
        if (!cap(groups, 1).isEmpty()) {
            if (auto from = resolveBrainPhrase(cap(groups, 1), context)) {
                slots.insert(u"moveFrom"_s, *from);
            }
        }
        return matchOf(id, slots);
    }
    return std::nullopt;
}

std::optional<IntentMatch> createBrainEntry(const QString& text, const QString& original, const Context&)
{
    const ActionID id = ActionID::createBrain;
    for (const QString& pattern :
        {
            u"^(?:please )?(?:create|make|add|build|set ?up|start|new)(?: me)?(?: a| an| another| new)* (?:(?:instructions?|prompt)[- ]only|persona) (?:super ?)?brain(?: called| named)?(?: (.+))?$"_s,
            u"^(?:please )?(?:create|make|add|build|set ?up|start|new)(?: me)?(?: a| an| another| new)* (?:super ?)?brain (?:with(?:out| no) files?|with just instructions?)(?: called| named)?(?: (.+))?$"_s,
        }) {
        if (auto groups = caps(pattern, text)) {
            Slots slots { { u"instructionOnly"_s, u"true"_s } };
            if (!cap(groups, 1).isEmpty()) {
                const QString name = orig(cap(groups, 1), original).trimmed();
                if (!name.isEmpty()) {
                    slots.insert(u"name"_s, capitalized(name, true));
                }
            }
            return matchOf(id, slots);
        }
    }
    if (Regexes::matches(
            u"^(?:please )?(?:create|make|add|build|set ?up|start|new)(?: me)?(?: a| an| another| new)* (?:super ?)?brain$"_s,
            text)) {
        return matchOf(id);
    }
    if (auto groups = caps(
            u"^(?:please )?(?:create|make|add|build|set ?up|start|new)(?: me)?(?: a| an| another| new)* (?:super ?)?brain (called|named|for|about|on|to) (.+)$"_s,
            text)) {
        const bool explicitName = cap(groups, 1) == u"called"_s || cap(groups, 1) == u"named"_s;
        if (auto name = BrainNameInference::brainName(orig(cap(groups, 2), original), explicitName)) {
            return matchOf(id, { { u"name"_s, *name } });
        }
    }
    if (Regexes::matches(
            u"^(?:how (?:do|can) i|how to) (?:create|make|add|set ?up) (?:a |the |my )?(?:new )?(?:super ?)?brain\\b.*$"_s,
            text)) {
        return matchOf(id, {}, MatchQuality::partial);
    }
    return std::nullopt;
}

std::optional<IntentMatch> addUrlEntry(const QString& text, const QString& original, const Context& context)
{
    const QStringList addresses = PathAndURLExtractor::urls(original);
    if (addresses.isEmpty() || !Regexes::matches(u"^(?:add|index|save|import)\\b"_s, text)) {
        return std::nullopt;
    }
    Slots slots { { u"urls"_s, addresses.join(u'\n') } };
    QString phrase;
    if (auto groups = caps(u"(?: to| into| in) (?:my )?([^/]+)$"_s, text)) {
        phrase = cap(groups, 1);
    } else if (auto before
        = caps(u"^(?:add|index|save|import)(?: \\S+)? (?:to|into|in) (?:my )?(.+?) ?:? ?https?://"_s, text)) {
        phrase = cap(before, 1);
    } else {
        return matchOf(ActionID::addURLToBrain, slots);
    }
    phrase = trimChars(phrase, u" \t"_s);
    if (Regexes::matches(IntentPattern::genericBrainWord, phrase)) {
        return matchOf(ActionID::addURLToBrain, slots);
    }
    if (auto name = resolveBrainPhrase(phrase, context)) {
        slots.insert(u"brain"_s, *name);
    }
    return matchOf(ActionID::addURLToBrain, slots);
}

std::optional<IntentMatch> pickFileEntry(const QString& text, const QString& original, const Context& context)
{
    if (auto groups = caps(
            u"^(?:pick|choose|select|browse for) (?:a |some |the )?(?:files?|folders?|documents?|docs?)(?: for (?:my )?(.+?))?(?: from ([~/]\\S.*))?$"_s,
            text)) {
        Slots slots;
        const QString phrase = cap(groups, 1);
        if (!phrase.isEmpty()) {
            if (auto name = resolveBrainPhrase(phrase, context)) {
                slots.insert(u"brain"_s, *name);
            } else if (!isCurrentBrainLong(phrase)) {
                slots.insert(u"brain"_s, orig(phrase, original));
            }
        }
        if (!cap(groups, 2).isEmpty()) {
            if (auto path = PathAndURLExtractor::firstPath(original)) {
                slots.insert(u"dir"_s, *path);
            }
        }
        return matchOf(ActionID::pickFile, slots);
    }
    if (Regexes::matches(
            u"^(?:add|index|import|upload) (?:a |the |some |a few |more |new |my |this |these |that |those )?(?:files?|documents?|docs?)$"_s,
            text)) {
        return matchOf(context.droppedFileCount < 1 ? ActionID::pickFile : ActionID::autoFile);
    }
    return std::nullopt;
}

std::optional<IntentMatch> addFilesEntry(const QString& text, const QString& original, const Context& context)
{
    const ActionID id = ActionID::addFilesToBrain;
    const bool dropped = context.droppedFileCount > 0;
    const QString first
        = u"^(?:add|index|put|import|upload) (?:(?:this|these|that|those|it|them)(?: files?| documents?| docs?| paths?| links?| urls?)?|(?:the |this |my |some |a few |more |new )?(?:files?|documents?|docs?)|(?:the |these |those )?paths?|[~/\"]\\S*) (?:to|into|in|inside) (?:my )?(.+)$"_s;
    if (auto groups = caps(first, text); groups && !cap(groups, 1).isEmpty()) {
        const QString destination = cap(groups, 1);
        Slots slots;
        if (auto path = PathAndURLExtractor::firstPath(original)) {
            slots.insert(u"typedPath"_s, *path);
        }
        const bool typed = slots.contains(u"typedPath"_s);
        if (Regexes::matches(IntentPattern::genericBrainWord, destination)) {
            return (typed || dropped) ? matchOf(id, slots) : std::nullopt;
        }
        bool named = false;
        auto newBrain = caps(u"^(?:a )?new brain(?: called| named)? (.+)$"_s, destination);
        std::optional<QString> newName
            = newBrain ? BrainNameInference::brainName(orig(cap(newBrain, 1), original)) : std::nullopt;
        if (newName) {
            slots.insert(u"brain"_s, *newName);
            slots.insert(u"createBrain"_s, u"true"_s);
            named = true;
        } else if (auto name = resolveBrainPhrase(destination, context)) {
            slots.insert(u"brain"_s, *name);
            named = true;
        } else if (auto inferred = BrainNameInference::brainName(destination)) {
            slots.insert(u"brain"_s, *inferred);
            slots.insert(u"brainUnresolved"_s, u"true"_s);
        }
        return (typed || dropped || named) ? matchOf(id, slots) : std::nullopt;
    }
    if (Regexes::matches(u"^(?:add|index|import|upload) [~/\"].+$"_s, text)) {
        if (auto path = PathAndURLExtractor::firstPath(original)) {
            return matchOf(id, { { u"typedPath"_s, *path } });
        }
    }
    if (!dropped) {
        return std::nullopt;
    }
    auto groups = caps(
        u"^(?:add|index|import|upload)(?: (?:this|these|that|those|it|them))?(?: (?:to|into|in|inside) (?:my )?(.+?))?$"_s,
        text);
    if (!groups) {
        return std::nullopt;
    }
    const QString phrase = trimChars(cap(groups, 1), u" \t"_s);
    if (phrase.isEmpty() || Regexes::matches(IntentPattern::genericBrainWord, phrase)) {
        return matchOf(id);
    }
    if (auto name = resolveBrainPhrase(phrase, context)) {
        return matchOf(id, { { u"brain"_s, *name } });
    }
    if (auto inferred = BrainNameInference::brainName(phrase)) {
        return matchOf(id, { { u"brain"_s, *inferred }, { u"brainUnresolved"_s, u"true"_s } });
    }
    return matchOf(id);
}

std::optional<IntentMatch> reindexEntry(const QString& text, const QString&, const Context& context)
{
    const ActionID id = ActionID::reindexBrain;
    for (const QString& pattern :
        {
            u"^(?:re-?index|reindex|retry|re-?run|re-?do)(?: indexing)?(?: (?:on|of))? (?:the |all (?:the )?|my )?(?:failed|not[ -]?indexed|un-?indexed|errored|un-?processed)(?: ones| files| documents| docs)?(?: (?:in|for|from) (.+))?$"_s,
            u"^(?:re-?index|reindex|retry|re-?run|re-?do)(?: indexing)?(?: (?:on|of))? (?:the |all (?:the )?|those )?(?:ones|files|documents|docs) (?:that )?(?:did ?n'?t|are ?n'?t|were ?n'?t|have ?n'?t|failed to)[a-z' ]*?index(?:ed|ing)?(?: (?:in|for|from) (.+))?$"_s,
        }) {
        auto groups = caps(pattern, text);
        if (!groups) {
            continue;
        }
        const Slots slots { { u"scope"_s, u"failedOnly"_s } };
        const QString phrase = cap(groups, 1);
        if (phrase.isEmpty()) {
            return matchOf(id, slots);
        }
        if (auto name = resolveBrainPhrase(phrase, context)) {
            return matchOf(id, { { u"scope"_s, u"failedOnly"_s }, { u"brain"_s, *name } });
        }
        return isCurrentBrainShort(phrase) ? matchOf(id, slots) : std::nullopt;
    }
    const QString refresh = u"^(?:re-?index|re-?sync|refresh|sync|update) (?:my )?(.+?)(?: brain| again| now)?$"_s;
    auto groups = caps(refresh, text);
    if (!groups) {
        return std::nullopt;
    }
    const QString phrase = cap(groups, 1);
    if (Regexes::matches(u"auto[ -]?sync|automatic|instruction"_s, phrase)) {
        return std::nullopt;
    }
    if (auto name = resolveTail(text, Regexes::captureStart(refresh, text, 1), phrase, context)) {
        return matchOf(id, { { u"brain"_s, *name } });
    }
    if (isCurrentBrainShort(phrase) || (text.endsWith(u" brain"_s) && isCurrentBrainShort(phrase + u" brain"_s))) {
        return matchOf(id);
    }
    return std::nullopt;
}

std::optional<IntentMatch> connectEntry(const QString& text, const QString& original, const Context& context)
{
    const ActionID id = ActionID::connectSource;
    const QString sources = u"(apple ?notes|notion|obsidian|roam|logseq|loqseq|devonthink|zoom|google ?drive|gdrive)"_s;
    const auto brainOf = [&](const QString& phrase) {
        return resolveBrainPhrase(phrase, context).value_or(phrase);
    };
    if (auto groups = caps(u"^connect "_s + sources + u" folder (.+?) (?:to|into) (?:my )?(.+)$"_s, text)) {
        return matchOf(id,
            { { u"source"_s, cap(groups, 1) }, { u"folder"_s, orig(cap(groups, 2), original) },
                { u"brain"_s, brainOf(cap(groups, 3)) } });
    }
    if (auto groups = caps(u"^connect all "_s + sources + u" (?:to|into) (?:my )?(.+)$"_s, text)) {
        return matchOf(id,
            { { u"source"_s, cap(groups, 1) }, { u"folder"_s, u"all"_s }, { u"brain"_s, brainOf(cap(groups, 2)) } });
    }
    if (auto groups = caps(u"^(?:please )?(?:connect|link|sync|integrate)(?: (?:my|to|with|the))* "_s + sources
                + u"(?: (?:to|into|in) (?:my )?(.+?))?$"_s,
            text);
        groups && !cap(groups, 1).isEmpty()) {
        Slots slots { { u"source"_s, cap(groups, 1) } };
        if (!cap(groups, 2).isEmpty()) {
            slots.insert(u"brain"_s, brainOf(cap(groups, 2)));
        }
        return matchOf(id, slots);
    }
    return std::nullopt;
}

std::optional<IntentMatch> switchModelEntry(const QString& text, const QString&, const Context& context)
{
    if (auto groups = caps(
            u"^(?:please )?(?:switch|change|set|update|use) (?:the |my )?(?:ai |chat )?(?:model|provider|engine|llm)(?: (?:to|into))? ?(.*)$"_s,
            text)) {
        return modelMatch(cap(groups, 1), context, true);
    }
    auto groups = caps(u"^(?:please )?(?:switch|change|move|go)(?: me)?(?: over)? to (.+)$"_s, text);
    if (!groups) {
        groups = caps(u"^(?:please )?use (.+)$"_s, text);
    }
    if (!groups || cap(groups, 1).isEmpty()) {
        return std::nullopt;
    }
    auto found = modelMatch(cap(groups, 1), context, false);
    if (found
        && (found->slots.has(u"provider"_s) || found->slots.has(u"ambiguous"_s)
            || found->slots.has(u"unconfiguredProvider"_s))) {
        return found;
    }
    return std::nullopt;
}

} // namespace routing_detail

using namespace routing_detail;

std::optional<QString> resolveBrainPhrase(const QString& phrase, const RouterContext& context)
{
    const QString wanted = stripBrainPhrase(phrase);
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& name : context.brainNames) {
        if (name.toLower() == wanted) {
            return name;
        }
    }
    // Whole words only: "work" may stand for "Work Now", but "net" never for "Network".
    const QStringList wantedWords = brainWords(wanted);
    QStringList found;
    for (const QString& name : context.brainNames) {
        const QStringList words = brainWords(name);
        if (containsWords(words, wantedWords) || containsWords(wantedWords, words)) {
            found.append(name);
        }
    }
    if (found.size() == 1) {
        return found.first();
    }
    return std::nullopt;
}

bool isPreferencePaneWord(const QString& word)
{
    // The pane words are the preferences action's own table.
    return tabForWord(word).has_value();
}

const QList<IntentPattern>& IntentPattern::standardTable()
{
    static const QList<IntentPattern> table {
        { ActionID::switchTheme, switchThemeEntry },
        { ActionID::listBrains, listBrainsEntry },
        { ActionID::getBrainStatus, brainStatusEntry },
        { ActionID::findFiles, findFilesEntry },
        { ActionID::crossBrainSearch, crossBrainSearchEntry },
        { ActionID::setBrainAutoSync, autoSyncEntry },
        { ActionID::setBrainInstructions, instructionsEntry },
        { ActionID::tellSupportID, supportIdEntry },
        { ActionID::openPreferences, preferencesEntry },
        { ActionID::openBrainSettings, brainSettingsEntry },
        { ActionID::setChatTone, chatToneEntry },
        { ActionID::createSnippet, snippetEntry },
        { ActionID::shareBrain, shareEntry },
        { ActionID::createSupportTicket, ticketEntry },
        { ActionID::undoFiling, undoEntry },
        { ActionID::deleteBrain, deleteBrainEntry },
        { ActionID::removeFileFromBrain, removeFileEntry },
        { ActionID::autoFile, autoFileEntry },
        { ActionID::createBrain, createBrainEntry },
        { ActionID::addURLToBrain, addUrlEntry },
        { ActionID::pickFile, pickFileEntry },
        { ActionID::addFilesToBrain, addFilesEntry },
        { ActionID::reindexBrain, reindexEntry },
        { ActionID::connectSource, connectEntry },
        { ActionID::switchChatModel, switchModelEntry },
    };
    return table;
}

} // namespace corvane::assistant
