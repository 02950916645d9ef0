#pragma once

#include <QString>

namespace corvane {

class KeyValueStore;

/// The two ways a stored Boolean is read, fixed here so every reader picks one by name.
///
/// The first, `KeyValueStore::boolValue(key, fallback)`: only a stored Boolean counts; anything
/// else, and a missing key, gives the fallback.
///
/// The second, the plain read earlier versions used for some switches: a missing key is false; a
/// number is true when not zero; a text is true for "YES", "TRUE", "Y" or "T" (any case) or a
/// whole number other than zero.
bool plainBoolValue(const KeyValueStore& store, const QString& key);

} // namespace corvane
