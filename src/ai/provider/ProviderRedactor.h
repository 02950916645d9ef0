#pragma once

#include "foundation/Result.h"
#include "redaction/PIIEntityType.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"
#include "vocabulary/AIProviderEnum.h"
#include "vocabulary/ModelPreference.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace corvane {

// The providers speak the redaction core's own types, so a summary made here is the one the
// message rows and the badge show.
using RedactionPolicy = EffectiveRedactionPolicy;
using RedactedValue = RedactedPIIItem;
using RedactionOutcome = RedactionResult;

/// The part of the redaction core the providers use. Placeholders are stable within a scope, so
/// the same value gets the same placeholder in every message of one conversation. Implementations
/// guard their own state and may be called from any thread.
class ProviderRedactor
{
public:
    virtual ~ProviderRedactor() = default;
    virtual RedactionPolicy effectivePolicy(const std::optional<QString>& brainId) const = 0;
    virtual RedactionOutcome redact(const QString& text, const QString& brainId, const QString& contextId) = 0;
    /// Every placeholder of the scope's map put back; the text unchanged when there are none.
    virtual QString deAnonymize(const QString& response, const QString& scopeId) const = 0;

    /// What `redact` would find in `text`, looked for apart from any scope, so that many texts can be
    /// looked at side by side and then redacted one after another by `redactFound` as `redact` would;
    /// nothing from a redactor that finds only as it redacts.
    virtual std::optional<QList<DetectedPIIEntity>> findIn(const QString&) const { return std::nullopt; }
    virtual RedactionOutcome redactFound(
        const QString& text, QList<DetectedPIIEntity> found, const QString& brainId, const QString& contextId)
    {
        static_cast<void>(found);
        return redact(text, brainId, contextId);
    }
    /// `redact` of each text in turn as one call (one log line, one summary); with `found`, one list
    /// per text of what `findIn` found in it.
    virtual QList<RedactionOutcome> redactAll(const QStringList& texts, const QString& brainId,
        const QString& contextId, std::optional<QList<QList<DetectedPIIEntity>>> found = std::nullopt)
    {
        QList<RedactionOutcome> outcomes;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            outcomes.append(
                found ? redactFound(texts[i], (*found)[i], brainId, contextId) : redact(texts[i], brainId, contextId));
        }
        return outcomes;
    }
    /// `text`, redacted in the scope before, with the placeholders the scope retired since as the ones that stand for
    /// them now (forms of one person met apart, joined by a full name a later part of the request gave).
    virtual QString withSurvivingPlaceholders(const QString& text, const QString& scopeId)
    {
        static_cast<void>(scopeId);
        return text;
    }
    /// Builds ahead what the first text redacted would wait for; any thread, blocking it meanwhile.
    virtual void prepare() const { }
};

/// Whether what a service of this kind is sent stays on this computer: the on-device runtime and the
/// Ollama-style server. A service reached at an address the user chose (`root`) also needs that
/// address to be this computer.
bool staysOnThisComputer(AIProviderEnum kind, const std::optional<QUrl>& root = std::nullopt);

/// The texts of an embedding request as they may leave this computer: redacted as a chat request of
/// the same brain would be (the setting `scope` keys, see `redactionScopeOf`), in that brain's own
/// map, so a value gets one placeholder in the brain's chunks and in a later question and their
/// vectors still meet. Unchanged for a model that runs on this computer or with the setting off;
/// `root` is the address of the user's own server the request goes to, when it goes to one.
/// Fails with "The program is quitting." once the redactor went, so nothing leaves in clear.
/// The detector looks at the texts side by side on the program's workers and the placeholders are
/// handed out in the texts' order: the texts are what redacting them one after another makes.
QCoro::Task<Result<QStringList>> embeddingTextsToSend(std::weak_ptr<ProviderRedactor> redactor, QStringList texts,
    QString scope, ModelPreference model, std::optional<QUrl> root = std::nullopt);

/// Starts building on a worker what the first text redacted waits for (`ProviderRedactor::prepare`), so that
/// nothing waits for it later; returns at once. Nothing once the redactor went.
void prepareRedactor(std::weak_ptr<ProviderRedactor> redactor);

/// Starts building on a worker what redacting a brain's embedding texts first waits for, when they
/// are to be redacted (see `embeddingTextsToSend`): for an indexing run about to send them, which
/// reads and splits its first files meanwhile. Returns at once.
void prepareEmbeddingTexts(
    std::weak_ptr<ProviderRedactor> redactor, const QString& scope, const ModelPreference& model);

} // namespace corvane
