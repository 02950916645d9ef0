#pragma once

#include "assistant/ActionCard.h"
#include "foundation/AppError.h"

#include <QHashFunctions>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>

namespace corvane::assistant {

/// The assistant's actions. The name of each case ("switchTheme", …) is its stored and logged form.
enum class ActionID
{
    switchTheme,
    createBrain,
    listBrains,
    addFilesToBrain,
    addURLToBrain,
    reindexBrain,
    suggestBrain,
    autoFile,
    undoFiling,
    removeFileFromBrain,
    searchBrain,
    crossBrainSearch,
    switchChatModel,
    connectSource,
    handleProviderError,
    deleteBrain,
    getBrainStatus,
    setBrainAutoSync,
    setBrainInstructions,
    pickFile,
    tellSupportID,
    openPreferences,
    setChatTone,
    openBrainSettings,
    createSnippet,
    shareBrain,
    createSupportTicket,
    findFiles,
};

/// Every action id, in declaration order.
extern const std::array<ActionID, 28> allActionIds;

/// The case name of `id`.
QString actionIdName(ActionID id);
/// The id whose case name is exactly `name` (case-sensitive); none for any other text.
std::optional<ActionID> actionIdFromName(const QString& name);

inline size_t qHash(ActionID id, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(id), seed);
}

enum class ActionRisk
{
    safe,
    confirm,
    destructive,
};

/// In which editions an action is offered. Only the three edition flags are read (by the registry).
struct ActionAvailability
{
    bool onDirect = true;
    bool onAppStore = true;
    bool onTovalo = true;
    bool needsNetwork = false;

    static const ActionAvailability everywhere;
    bool operator==(const ActionAvailability&) const = default;
};

/// The named text arguments of an action. Values given at construction are trimmed; an empty value
/// stays in the map but reads as absent.
class ActionSlots
{
public:
    ActionSlots() = default;
    explicit ActionSlots(const QMap<QString, QString>& values);

    /// The value, or none when the key is missing or its value is empty.
    std::optional<QString> value(const QString& key) const;
    /// Stores `value` unchanged; none removes the key.
    void set(const QString& key, std::optional<QString> value);
    /// The value or the empty text: for callers that treat absent and empty alike.
    QString text(const QString& key) const { return value(key).value_or(QString()); }
    bool has(const QString& key) const { return value(key).has_value(); }
    void remove(const QString& key) { m_storage.remove(key); }

    /// Everything stored, empty values included.
    const QMap<QString, QString>& asDictionary() const { return m_storage; }
    /// The value as `value` gives it; throws `AssistantActionError` (missing slot) when absent.
    QString require(const QString& key, ActionID action) const;

    bool operator==(const ActionSlots&) const = default;

private:
    QMap<QString, QString> m_storage;
};

/// The error that actions throw. The bridge tells the three cases apart (a question, a confirmation,
/// a failure); `what()`/`description()` is the text shown to the user.
class AssistantActionError : public AppException
{
public:
    struct MissingSlot
    {
        QString key;
        ActionID action;
        bool operator==(const MissingSlot&) const = default;
    };
    struct InvalidSlot
    {
        QString key;
        QString reason;
        bool operator==(const InvalidSlot&) const = default;
    };
    struct ConfirmationRequired
    {
        QString prompt;
        ActionID action;
        bool operator==(const ConfirmationRequired&) const = default;
    };
    using Case = std::variant<MissingSlot, InvalidSlot, ConfirmationRequired>;

    static AssistantActionError missingSlot(QString key, ActionID action);
    static AssistantActionError invalidSlot(QString key, QString reason);
    static AssistantActionError confirmationRequired(QString prompt, ActionID action);

    const Case& which() const { return m_case; }
    const MissingSlot* asMissingSlot() const { return std::get_if<MissingSlot>(&m_case); }
    const InvalidSlot* asInvalidSlot() const { return std::get_if<InvalidSlot>(&m_case); }
    const ConfirmationRequired* asConfirmationRequired() const { return std::get_if<ConfirmationRequired>(&m_case); }

    /// The user-facing text.
    QString description() const { return error().message(); }

    bool operator==(const AssistantActionError& other) const { return m_case == other.m_case; }

private:
    explicit AssistantActionError(Case which);
    Case m_case;
};

/// Judges a user's reply to "Are you sure?".
namespace ConfirmationGate {
/// The fixed yes-phrases, whole-text matches after folding.
extern const std::array<QString, 15> yesPhrases;
/// True for "yes" as a word of its own at the start ("yes", "Yes!", "yes, do it", "YES please") or
/// one of the phrases. "yesterday" and "yess" are not a yes: a destructive step must not run on a
/// word that merely starts with the same letters.
bool isYes(const QString& reply);
} // namespace ConfirmationGate

/// What one filing put where, so that it can be undone.
struct FilingRecord
{
    QString brainName;
    QStringList paths;
    bool operator==(const FilingRecord&) const = default;
};

/// An action that still needs one slot; the user's next message is routed back to it.
struct PendingSlotRequest
{
    ActionID actionID;
    QString slotKey;
    QMap<QString, QString> partialSlots;
    bool operator==(const PendingSlotRequest&) const = default;
};

/// What the router knows about the conversation.
struct RouterContext
{
    QStringList brainNames;
    /// Provider name → its saved chat model names.
    QMap<QString, QStringList> modelCatalog;
    std::optional<PendingSlotRequest> pendingSlotRequest;
    std::optional<ActionID> lastActionID;
    int droppedFileCount = 0;
    QString currentChatTone;
};

enum class MatchQuality
{
    exact,
    partial,
};

struct IntentMatch
{
    ActionID actionID;
    ActionSlots slots;
    MatchQuality quality = MatchQuality::exact;
    bool operator==(const IntentMatch&) const = default;
};

/// What an action returns when it ran.
struct ActionOutcome
{
    QString summary;
    std::optional<ActionCardPayload> card;
    std::optional<FilingRecord> filing;
    std::optional<PendingSlotRequest> pendingSlot;
    std::optional<QStringList> inlineFilePaths;
    std::optional<QString> indexingStartedBrain;
    std::optional<QStringList> contexts;
    /// What of `summary` is a name the program put into its own sentence (the brain it acted on):
    /// the program's words when the reply goes back to a model, never redacted.
    QStringList programWords;
};

} // namespace corvane::assistant
