#pragma once

#include "ai/provider/ProviderRedactor.h"

#include <memory>

namespace corvane {

/// The program's redactor behind the providers' interface.
class PIIProviderRedactor : public ProviderRedactor
{
public:
    PIIProviderRedactor(std::shared_ptr<PIIRedactor> redactor, std::shared_ptr<const RedactionSettings> settings);

    RedactionPolicy effectivePolicy(const std::optional<QString>& brainId) const override;
    RedactionOutcome redact(const QString& text, const QString& brainId, const QString& contextId) override;
    QString deAnonymize(const QString& response, const QString& scopeId) const override;
    std::optional<QList<DetectedPIIEntity>> findIn(const QString& text) const override;
    RedactionOutcome redactFound(
        const QString& text, QList<DetectedPIIEntity> found, const QString& brainId, const QString& contextId) override;
    QList<RedactionOutcome> redactAll(const QStringList& texts, const QString& brainId, const QString& contextId,
        std::optional<QList<QList<DetectedPIIEntity>>> found = std::nullopt) override;
    QString withSurvivingPlaceholders(const QString& text, const QString& scopeId) override;
    void prepare() const override;

private:
    std::shared_ptr<PIIRedactor> m_redactor;
    std::shared_ptr<const RedactionSettings> m_settings;
};

} // namespace corvane
