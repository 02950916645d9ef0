/*
 * Looks the access key up in the secret store, keeping failure apart from absence.
 */
#include "platform/AccessKeys.h"

#include "platform/SecretStore.h"

namespace corvane {

QCoro::Task<Result<SecretString>> readAccessKeyCorvaneAI(SecretStore& secrets)
{
    auto read = secrets.get(accessKeyCorvaneAIService, accessKeyCorvaneAI);
    Result<std::optional<SecretString>> stored = co_await std::move(read);
    if (!stored.ok()) {
        co_return stored.error();
    }
    // Past the error check, only a missing entry becomes empty.
    co_return stored->value_or(SecretString());
}

} // namespace corvane
