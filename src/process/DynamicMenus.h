#pragma once

#include "ai/engine/WritingPrompts.h"
#include "process/Presets.h"
#include "store/Entities.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

namespace corvane {

class AppState;
class HotKeys;
class KeyValueStore;
class ObjectStore;

/// The lists behind the menus that follow the stores: the user's tones (and those marked for
/// rewriting), snippets, presets and brains. Each rebuild reads the main store afresh, publishes
/// the titles the other surfaces read (`AppState`, the status menu) and registers one shortcut per
/// rewrite tone and per snippet whose combination the user recorded. A store that cannot be read
/// leaves every list as it was. GUI thread.
class DynamicMenus : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        ObjectStore* store = nullptr;
        AppState* state = nullptr;
        HotKeys* hotKeys = nullptr;
        /// Where the recorded shortcut combinations are kept.
        const KeyValueStore* settings = nullptr;
        /// Runs a writing action on the front application's selection (a tone rewrite).
        std::function<void(WritingAction)> runWritingAction;
        /// Runs the snippet titled so on the front application's selection.
        std::function<void(QString)> runSnippet;
    };

    explicit DynamicMenus(Services services, QObject* parent = nullptr);

    /// The writing action that rephrases a selection in the tone's style, from its examples.
    static WritingAction toneRewriteAction(const ToneItem& tone);

    void buildTones();
    void buildCustomSnippetsMenu();
    void buildCustomPresetsMenu();
    /// The preset titled `title`, built-in or the user's own (read afresh); nothing when none has
    /// that title or the user's presets cannot be read.
    std::optional<Preset> findPreset(const QString& title) const;
    void buildBrains();
    /// Every list at once (launch, and when the store changed under them).
    void buildAll();

    /// Runs the rewrite of every rewrite tone titled exactly `title` (two alike run twice).
    void toneRewriteClicked(const QString& title);

    /// Runs the snippet titled `title` (its menu item or shortcut).
    void snippetProcessLocal(const QString& title);

    QStringList tones() const { return m_tones; }
    const QList<ToneItem>& rewriteTones() const { return m_rewriteTones; }
    QStringList rewriteToneTitles() const;
    QStringList getSnipps() const { return m_snippets; }
    QStringList getReplySnipps() const { return m_replySnippets; }
    QStringList presetTitles() const { return m_presets; }
    /// The brain names without the automatic ones ("xauto…").
    QStringList getValidBrains() const;

Q_SIGNALS:
    void rewriteTonesChanged(const QStringList& titles);
    void snippetsChanged(const QStringList& titles);
    void presetsChanged(const QStringList& titles);

private:
    void checkTonesShortCut();
    void checkSnippetShortCut(const QStringList& snippets);
    void releaseGone(QSet<QString>& registered, const QSet<QString>& current);
    bool recorded(const QString& name) const;

    Services m_services;
    /// The item shortcuts this object handles, so the ones whose item went can be let go.
    QSet<QString> m_toneHandlers;
    QSet<QString> m_snippetHandlers;
    QStringList m_tones;
    QList<ToneItem> m_rewriteTones;
    QStringList m_snippets;
    QStringList m_replySnippets;
    QStringList m_presets;
};

} // namespace corvane
