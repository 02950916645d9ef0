/*
 * Passes the text on to the `SecretValues` that `instance()` returns.
 */
#include "foundation/SecretString.h"

#include "foundation/SecretValues.h"

namespace corvane::detail {

void rememberSecret(const QString& value)
{
    SecretValues::instance().remember(value);
}

} // namespace corvane::detail
