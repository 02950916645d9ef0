#pragma once

#include <QString>

namespace corvane {

class KeyValueStore;

/// The appearance setting: 0 follows the desktop, 1 light, 2 dark (any other value follows the
/// desktop too). The shell applies it whenever it changes, so this one write is how every part
/// of the program switches the theme.
inline const QString colorCodeKey = QStringLiteral("ColorCode");

int readColorCode(const KeyValueStore& defaults);
void writeColorCode(KeyValueStore& defaults, int code);

} // namespace corvane
