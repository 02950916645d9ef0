/*
 * Rebuilds the tone, snippet, preset and brain lists from the store, passes them on through
 * AppState or signals, and ties recorded keys to tones and snippets. The tone and snippet builders
 * end by matching the hot keys to the new lists: missing handlers are added, then releaseGone
 * removes those whose item went. A handler holds only a title, which is looked up among the
 * current rewrite tones or passed to runSnippet. The store must be set, while the state, hot keys,
 * settings and both callbacks may be absent.
 */
#include "process/DynamicMenus.h"

#include "ai/completions/OpenAIWrapper.h"
#include "brain/BrainItemHub.h"
#include "desktop/HotKeys.h"
#include "desktop/ShortcutNames.h"
#include "foundation/DebugLog.h"
#include "prefs/ToneEditing.h"
#include "process/AppState.h"
#include "redaction/ProgramText.h"
#include "store/ObjectStore.h"
#include "store/SnippetDraft.h"

namespace corvane {

DynamicMenus::DynamicMenus(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

WritingAction DynamicMenus::toneRewriteAction(const ToneItem& tone)
{
    using programText::ours;
    // Only the examples are the user's writing and scanned; the instruction around them leaves as written.
    QString prompt = ours(
        QStringLiteral("I want you to rephrase exactly in my writing style. Here are some examples of my writing,\n"));
    // A missing list counts as an empty one: the prompt then goes from the introduction straight
    // to "Input:".
    const QStringList examples = tone.examples.value_or(QStringList());
    for (qsizetype i = 0; i < examples.size(); ++i) {
        // Numbered from 1: the examples "A" and "B" become "Example 1 :A" and "Example 2 :B", each
        // on its own line.
        prompt += ours(QStringLiteral("Example ") + QString::number(i + 1) + QStringLiteral(" :")) + examples.at(i)
            + ours(QStringLiteral("\n"));
    }
    prompt += ours(QStringLiteral("\nInput:"));
    WritingAction action;
    action.title = QStringLiteral("Tone rewrite");
    action.prompt = prompt;
    action.temperature = 0.2;
    action.engine = openAIWrapper::defaultChatModel;
    action.out = ours(QStringLiteral("\nRephrased (in my writing style):"));
    action.maxTokens = 2500;
    return action;
}

bool DynamicMenus::recorded(const QString& name) const
{
    // Without settings no name counts as recorded, so no new handler is bound.
    return m_services.settings && ShortcutName { name, name, QKeyCombination(), {} }.isRecorded(*m_services.settings);
}

void DynamicMenus::buildTones()
{
    print("BUILDING TONES ***");
    Result<QList<ToneItem>> fetched = m_services.store->viewContext().fetch<ToneItem>();
    if (!fetched) {
        print(fetched.error().message());
        return;
    }
    // Cleared only after a successful fetch, so a failed one leaves the lists and the bound keys
    // as they were.
    m_rewriteTones.clear();
    m_tones.clear();
    for (const ToneItem& tone : *fetched) {
        const QString title = tone.title.value_or(QString());
        print("Tone item of length", title.size());
        // A rewrite tone without a title is kept for its examples but gets no menu item or key.
        if (tone.showAsRewrite) {
            m_rewriteTones.append(tone);
        }
        // With "Formal" not a rewrite tone, "Brief" a rewrite tone and a third rewrite tone
        // untitled, the state gets "Formal" and "Brief", while rewriteTonesChanged carries only
        // "Brief".
        if (!title.isEmpty()) {
            m_tones.append(title);
        }
    }
    if (m_services.state) {
        m_services.state->setTonesState(m_tones);
    }
    // Must follow the loop, since it takes its titles from m_rewriteTones.
    checkTonesShortCut();
    Q_EMIT rewriteTonesChanged(rewriteToneTitles());
}

QStringList DynamicMenus::rewriteToneTitles() const
{
    QStringList titles;
    for (const ToneItem& tone : m_rewriteTones) {
        if (!tone.title.value_or(QString()).isEmpty()) {
            titles.append(*tone.title);
        }
    }
    return titles;
}

void DynamicMenus::checkTonesShortCut()
{
    if (!m_services.hotKeys) {
        return;
    }
    QSet<QString> current;
    for (const QString& title : rewriteToneTitles()) {
        const QString name = toneRules::shortcutName(title);
        // Added before the recorded check, so releaseGone goes by whether the tone still exists,
        // not by whether a key is recorded for it.
        current.insert(name);
        // A name that has a handler is left alone, so a rebuild does not bind it twice. If it was
        // bound elsewhere it stays out of m_toneHandlers, and releaseGone will not remove it.
        if (!recorded(name) || m_services.hotKeys->hasHandler(name)) {
            continue;
        }
        m_toneHandlers.insert(name);
        print("Setting a shortcut binding of length", name.size());
        // The title is captured by value because the loop's reference ends with the temporary
        // list.
        m_services.hotKeys->setItemHandler(name, [this, title] {
            print("A tone shortcut was pressed");
            toneRewriteClicked(title);
        });
    }
    releaseGone(m_toneHandlers, current);
}

void DynamicMenus::releaseGone(QSet<QString>& registered, const QSet<QString>& current)
{
    // A tone or snippet that went (deleted, renamed, no longer a rewrite) takes its key with it.
    for (auto it = registered.begin(); it != registered.end();) {
        if (current.contains(*it)) {
            ++it;
            continue;
        }
        // `hotKeys` is not tested here, as both callers return early when it is null.
        m_services.hotKeys->removeItemHandler(*it);
        // erase returns the next element, so this branch must not advance the iterator itself.
        // With {a, b} registered and {b, c} current, a is removed and b stays; adding c is the
        // caller's part.
        it = registered.erase(it);
    }
}

void DynamicMenus::checkSnippetShortCut(const QStringList& snippets)
{
    if (!m_services.hotKeys) {
        return;
    }
    QSet<QString> current;
    for (const QString& title : snippets) {
        const QString name = snippetTitles::shortcutName(title);
        current.insert(name);
        if (!recorded(name)) {
            print("No key recorded for a snippet shortcut");
            continue;
        }
        if (m_services.hotKeys->hasHandler(name)) {
            continue;
        }
        print("Setting a shortcut binding of length", name.size());
        m_snippetHandlers.insert(name);
        m_services.hotKeys->setItemHandler(name, [this, title] {
            print("A snippet shortcut was pressed");
            snippetProcessLocal(title);
        });
    }
    releaseGone(m_snippetHandlers, current);
}

void DynamicMenus::toneRewriteClicked(const QString& title)
{
    print("Tone rewrite asked for");
    // Copied first: a rewrite may rebuild the tones while this loop runs.
    const QList<ToneItem> tones = m_rewriteTones;
    for (const ToneItem& tone : tones) {
        // Titles are compared when the key is pressed, so a title no longer among the rewrite
        // tones runs nothing, and each tone with an equal title runs.
        if (tone.title.value_or(QString()) == title && m_services.runWritingAction) {
            m_services.runWritingAction(toneRewriteAction(tone));
        }
    }
}

void DynamicMenus::snippetProcessLocal(const QString& title)
{
    if (m_services.runSnippet) {
        m_services.runSnippet(title);
    }
}

void DynamicMenus::buildCustomSnippetsMenu()
{
    Result<QList<SnippetItem>> fetched = m_services.store->viewContext().fetch<SnippetItem>();
    if (!fetched) {
        print("Error building snippets menu:", fetched.error().message());
        return;
    }
    m_snippets.clear();
    m_replySnippets.clear();
    for (const SnippetItem& snippet : *fetched) {
        const QString title = snippet.title.value_or(QString());
        // An untitled snippet is left out of both lists, since the title is all that identifies it
        // to the handler.
        if (title.isEmpty()) {
            continue;
        }
        // A reply snippet lands in both lists; m_snippets holds every titled one.
        if (snippet.isReply) {
            m_replySnippets.append(title);
        }
        m_snippets.append(title);
    }
    checkSnippetShortCut(m_snippets);
    Q_EMIT snippetsChanged(m_snippets);
}

void DynamicMenus::buildCustomPresetsMenu()
{
    print("Rebuilding menu");
    Result<QList<PresetData>> fetched = m_services.store->viewContext().fetch<PresetData>();
    // Stays empty when the fetch fails, so an empty list is published then, whereas the tone and
    // snippet builders keep their previous lists.
    QStringList titles;
    if (fetched) {
        for (const PresetData& preset : *fetched) {
            titles.append(preset.title.value_or(QString()));
        }
    } else {
        print(fetched.error().message());
    }
    m_presets = titles;
    Q_EMIT presetsChanged(m_presets);
}

std::optional<Preset> DynamicMenus::findPreset(const QString& title) const
{
    const QList<Preset> builtIn = m_services.state ? m_services.state->presets : QList<Preset>();
    Result<QList<PresetData>> custom = m_services.store->viewContext().fetch<PresetData>();
    if (!custom) {
        print("ERRROR in find present remote NS persistent");
        // Built-in presets can still be found when the custom ones cannot be read. The namespace
        // is spelled out because the member of the same name would hide the free function.
        return corvane::findPreset(builtIn, {}, title);
    }
    return corvane::findPreset(builtIn, custom.value(), title);
}

void DynamicMenus::buildBrains()
{
    print("BUILDING BRAINS ***");
    Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(m_services.store->viewContext());
    if (!brains) {
        print(brains.error().message());
        return;
    }
    // Stands first and is offered even when no brain is stored.
    QStringList names { QStringLiteral("Web Search") };
    for (const BrainItemNew& brain : *brains) {
        const QString name = brain.name.value_or(QString());
        // The whole name is compared, in any letter case: "Change Me" is skipped, "change me 2" is
        // kept.
        if (name.isEmpty() || name.compare(QLatin1String("change me"), Qt::CaseInsensitive) == 0) {
            continue;
        }
        print("Brain item of length", name.size());
        names.append(name);
    }
    // The names are kept only in the state, where getValidBrains reads them back; without a state
    // they are dropped.
    if (m_services.state) {
        m_services.state->setBrainsState(names);
    }
}

QStringList DynamicMenus::getValidBrains() const
{
    QStringList valid;
    if (m_services.state) {
        for (const QString& name : m_services.state->brainsState()) {
            // The prefix is case-sensitive: "xauto1" is left out, "Xauto1" stays.
            if (!name.startsWith(QLatin1String("xauto"))) {
                valid.append(name);
            }
        }
    }
    return valid;
}

void DynamicMenus::buildAll()
{
    // No builder reads another's result, and one whose fetch fails does not stop those after it.
    buildTones();
    buildCustomSnippetsMenu();
    buildCustomPresetsMenu();
    buildBrains();
}

} // namespace corvane

#include "moc_DynamicMenus.cpp"
