#pragma once

#include "foundation/Observable.h"
#include "vocabulary/AIProviderEnum.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>

namespace corvane {

class NewPreferencesVM;
struct ProviderMeta;

/// The settings sheet of one AI provider: its key and address, a check of the connection while the
/// user types, and which of its models the rest of the program offers.
///
/// Nothing is stored until `save()`: checks only test what was typed, and they run only on a
/// complete http(s) address and a key of five characters or more, a moment after typing stops.
/// Checks are numbered; only the newest one's answer is shown. A key is never sent over plain http
/// to another computer (the services' adapters refuse it too): the form warns instead. GUI thread;
/// the preferences object must outlive this one.
class ProviderConnectionModel : public ObservableObject
{
    Q_OBJECT
public:
    ProviderConnectionModel(NewPreferencesVM& preferences, AIProviderEnum provider, QObject* parent = nullptr);

    /// Custom AI, Azure OpenAI and Ollama: the user gives an address.
    static bool isUrlProvider(AIProviderEnum provider);
    /// The services that take a key.
    static bool isKeyProvider(AIProviderEnum provider);
    /// A complete http or https address with a host.
    static bool isCompleteAddress(const QString& text);

    AIProviderEnum provider() const { return m_provider; }

    Published<QString> apiKey { this };
    Published<QString> urlKey { this };
    Published<QStringList> selectedModels { this };
    Published<QStringList> allModels { this };
    Published<bool> isSelectedAll { this, false };
    Published<bool> showErrorMessage { this, false };
    /// A check is under way.
    Published<bool> checking { this, false };
    /// The key would go over plain http to another computer, so nothing is sent.
    Published<bool> plainHttpWarning { this, false };
    /// No keyring answers here: a saved key lasts until the program quits.
    Published<bool> keysForSessionOnly { this, false };
    /// The last Save could not keep the connection: the secret store refused it.
    Published<bool> keyNotKept { this, false };
    /// The last check of the key got no answer (the network failed): the key is not known to be
    /// wrong, and it stays as typed.
    Published<bool> checkGotNoAnswer { this, false };
    /// The on-device runtime this provider needs is not installed.
    Published<bool> runtimeMissing { this, false };

    /// The error line under the form ("" for the maker's own service).
    QString errorText() const;

    /// Reads the saved connection into the fields (stores nothing). Ollama, which then shows its
    /// saved address or the default one, is checked at once.
    QCoro::Task<void> load();
    /// What the user typed; starts a check a moment later.
    void editKey(const QString& text);
    void editUrl(const QString& text);

    void toggleSelectAll();
    void toggleModelSelection(const QString& model);

    /// Checks the fields as they are now; true when the service accepted them. Only the newest
    /// check changes the form.
    QCoro::Task<bool> runCheck();
    /// Stores the connection, the OpenAI key copy and the model choice. False (with the error line
    /// shown) when the service refused the key or nothing could be sent; the sheet then stays open.
    QCoro::Task<bool> save();
    /// Stores the connection (and the OpenAI key copy) alone, leaving the model choice as it is:
    /// the classic engine pane's road. False, with the error line shown, as for `save()`.
    QCoro::Task<bool> saveConnection();

    /// How long typing must pause before a check starts.
    void setCheckDelay(std::chrono::milliseconds delay) { m_debounce.setInterval(delay); }

private:
    ProviderMeta currentMeta() const;
    /// Whether `meta` may be sent; raises the plain-http warning when that is what stops it.
    bool maySend(const ProviderMeta& meta);
    void reloadModels(QStringList offered);
    void scheduleCheck();
    void detachCheck();

    NewPreferencesVM* m_preferences;
    AIProviderEnum m_provider;
    QString m_loadedUrl;
    quint64 m_checkNumber = 0;
    bool m_keyEdited = false;
    bool m_urlEdited = false;
    QTimer m_debounce;
};

} // namespace corvane
