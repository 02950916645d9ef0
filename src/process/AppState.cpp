/*
 * Reads the OpenAI key through LegacyKeyMigration at each call, from the stores set beforehand.
 */
#include "process/AppState.h"

namespace corvane {

AppState::AppState(QObject* parent)
    : QObject(parent)
{ }

QCoro::Task<Result<QString>> AppState::openApiKey() const
{
    return LegacyKeyMigration::readKey(m_keyStores, QStringLiteral("openAIKey"));
}

} // namespace corvane

#include "moc_AppState.cpp"
