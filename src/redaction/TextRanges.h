#pragma once

#include "foundation/Graphemes.h"

#include <QString>

namespace corvane {

/// True when `[start, end)` lies inside the text and cuts no character in half (no split surrogate pair).
bool isCharacterRange(const QString& text, qsizetype start, qsizetype end);

/// True when position `at` of the text lies between two word characters, so a match starting or
/// ending there would cut a word.
bool isInsideWord(const QString& text, qsizetype at);

} // namespace corvane
