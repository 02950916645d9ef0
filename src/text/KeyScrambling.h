#pragma once

#include <QString>

namespace corvane {

/// Repeating-key XOR of the UTF-8 bytes with `saltKey`, in Base64. Scrambles, does not protect:
/// anyone with the salt reverses it, so it must never be the only guard of a secret. An empty
/// salt gives the text's bytes unchanged.
QString encryptKeyXOR(const QString& text, const QString& saltKey);

} // namespace corvane
