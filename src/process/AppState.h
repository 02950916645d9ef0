#pragma once

#include "ai/engine/WritingActions.h"
#include "ai/settings/LegacyKeyMigration.h"
#include "process/Presets.h"

#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

namespace corvane {

class TextSelectionTracker;

/// The interface state the delegate and the windows share, and the small values one writing
/// action leaves for the next. One per process, made with the delegate. Every write notifies,
/// also when the value is unchanged: the windows re-read on each notice. GUI thread.
class AppState : public QObject
{
    Q_OBJECT
public:
    explicit AppState(QObject* parent = nullptr);

    // ---- shared interface state ----
    bool activeOpenKey() const { return m_activeOpenKey; }
    void setActiveOpenKey(bool value) { assign(m_activeOpenKey, value, "activeOpenKey"); }
    QString outputText() const { return m_outputText; }
    void setOutputText(const QString& value) { assign(m_outputText, value, "outputText"); }
    QString inputOutline() const { return m_inputOutline; }
    void setInputOutline(const QString& value) { assign(m_inputOutline, value, "inputOutline"); }
    QString outputSubject() const { return m_outputSubject; }
    void setOutputSubject(const QString& value) { assign(m_outputSubject, value, "outputSubject"); }
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString& value) { assign(m_errorText, value, "errorText"); }
    QString errorTitle() const { return m_errorTitle; }
    void setErrorTitle(const QString& value) { assign(m_errorTitle, value, "errorTitle"); }
    QString explainText() const { return m_explainText; }
    void setExplainText(const QString& value) { assign(m_explainText, value, "explainText"); }
    QString inputText() const { return m_inputText; }
    void setInputText(const QString& value) { assign(m_inputText, value, "inputText"); }
    QVariantList presetItems() const { return m_presetItems; }
    void setPresetItems(const QVariantList& value) { assign(m_presetItems, value, "presetItems"); }
    bool templateLoading() const { return m_templateLoading; }
    void setTemplateLoading(bool value) { assign(m_templateLoading, value, "templateLoading"); }
    QStringList allActiveApps() const { return m_allActiveApps; }
    void setAllActiveApps(const QStringList& value) { assign(m_allActiveApps, value, "allActiveApps"); }
    TextSelectionTracker* selectionTracker() const { return m_selectionTracker; }
    void setSelectionTracker(TextSelectionTracker* value) { assign(m_selectionTracker, value, "selectionTracker"); }
    QObject* overlayTracker() const { return m_overlayTracker; }
    void setOverlayTracker(QObject* value) { assign(m_overlayTracker, value, "overlayTracker"); }
    QStringList tonesState() const { return m_tonesState; }
    void setTonesState(const QStringList& value) { assign(m_tonesState, value, "tonesState"); }
    QStringList brainsState() const { return m_brainsState; }
    void setBrainsState(const QStringList& value) { assign(m_brainsState, value, "brainsState"); }
    QString selectedBrain() const { return m_selectedBrain; }
    void setSelectedBrain(const QString& value) { assign(m_selectedBrain, value, "selectedBrain"); }

    // ---- values one action leaves for the next; never stored ----
    /// A newer release exists: the floating button's menu offers the update.
    bool updateAvailableFlag = false;
    /// The application that was in front when a window that pastes back was opened.
    qint64 previousAppPID = 0;
    /// Where the pointer was when the latest writing action started.
    QPointF mousePoint { 2500.0, 500.0 };
    /// Where the element whose selection was read last sits on screen.
    QPointF activeCursorPos { 0.0, 0.0 };
    /// The input of the latest writing action, for a follow-up request.
    QString currentPrompt;
    /// The built-in presets, loaded at launch.
    QList<Preset> presets;
    /// The built-in writing actions.
    const QList<WritingAction>& menus() const { return corvane::menus(); }

    /// Where the user's OpenAI key is read from. The key itself is never held here: each use reads
    /// it from the secret store (or a clear copy not yet moved), so it lives only as long as the call.
    void setKeyStores(ApiKeyStores stores) { m_keyStores = std::move(stores); }
    QCoro::Task<Result<QString>> openApiKey() const;

Q_SIGNALS:
    /// Before a property changes; `name` is the property's name.
    void willChange(const QString& name);
    /// After a property was written.
    void changed(const QString& name);

private:
    template<typename T> void assign(T& field, const T& value, const char* name)
    {
        const QString property = QString::fromLatin1(name);
        Q_EMIT willChange(property);
        field = value;
        Q_EMIT changed(property);
    }

    bool m_activeOpenKey = false;
    QString m_outputText;
    QString m_inputOutline;
    QString m_outputSubject;
    QString m_errorText;
    QString m_errorTitle;
    QString m_explainText;
    QString m_inputText;
    QVariantList m_presetItems;
    bool m_templateLoading = false;
    QStringList m_allActiveApps;
    TextSelectionTracker* m_selectionTracker = nullptr;
    QObject* m_overlayTracker = nullptr;
    QStringList m_tonesState;
    QStringList m_brainsState;
    QString m_selectedBrain;
    ApiKeyStores m_keyStores;
};

} // namespace corvane
