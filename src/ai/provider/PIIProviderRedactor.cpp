#include "ai/provider/PIIProviderRedactor.h"

namespace corvane {

PIIProviderRedactor::PIIProviderRedactor(
    std::shared_ptr<PIIRedactor> redactor, std::shared_ptr<const RedactionSettings> settings)
    : m_redactor(std::move(redactor))
    , m_settings(std::move(settings))
{ }

RedactionPolicy PIIProviderRedactor::effectivePolicy(const std::optional<QString>& brainId) const
{
    return m_settings->effectivePolicy(brainId);
}

RedactionOutcome PIIProviderRedactor::redact(const QString& text, const QString& brainId, const QString& contextId)
{
    return m_redactor->redact(text, brainId, contextId.isEmpty() ? std::nullopt : std::optional<QString>(contextId));
}

std::optional<QList<DetectedPIIEntity>> PIIProviderRedactor::findIn(const QString& text) const
{
    return m_redactor->find(text);
}

RedactionOutcome PIIProviderRedactor::redactFound(
    const QString& text, QList<DetectedPIIEntity> found, const QString& brainId, const QString& contextId)
{
    return m_redactor->redactFound(
        text, std::move(found), brainId, contextId.isEmpty() ? std::nullopt : std::optional<QString>(contextId));
}

QList<RedactionOutcome> PIIProviderRedactor::redactAll(const QStringList& texts, const QString& brainId,
    const QString& contextId, std::optional<QList<QList<DetectedPIIEntity>>> found)
{
    const std::optional<QString> context = contextId.isEmpty() ? std::nullopt : std::optional<QString>(contextId);
    return found ? m_redactor->redactAllFound(texts, std::move(*found), brainId, context)
                 : m_redactor->redactAll(texts, brainId, context);
}

QString PIIProviderRedactor::withSurvivingPlaceholders(const QString& text, const QString& scopeId)
{
    return m_redactor->withSurvivingPlaceholders(text, scopeId);
}

void PIIProviderRedactor::prepare() const
{
    m_redactor->prepare();
}

QString PIIProviderRedactor::deAnonymize(const QString& response, const QString& scopeId) const
{
    // Providers restore only scopes their request was redacted in, so the answer comes back whole
    // even when redaction was switched off while it streamed.
    return m_redactor->restoreScope(response, scopeId);
}

} // namespace corvane
