#pragma once

#include "foundation/Graphemes.h"

#include <QString>

namespace corvane {

/// True when `[start, end)` lies inside the text and cuts no character in half (no split surrogate pair).
bool isCharacterRange(const QString& text, qsizetype start, qsizetype end);

/// True when position `at` of the text lies between two word characters, so a match starting or
/// ending there would cut a word.
bool isInsideWord(const QString& text, qsizetype at);

/// True when `[start, end)` lies in a word shaped like a placeholder or a variable of a template
/// (PERSON_2, CLIENT_TYPE: capitals and digits joined by underscores) and is either part of it or
/// the whole of a placeholder: such a word was written by the program, or redacted already.
bool isInPlaceholderShapedWord(const QString& text, qsizetype start, qsizetype end);

/// True when `[start, end)` lies in a file's name or path ("notes/project-raven.md") without being
/// the whole name of one of its parts: a file's name is judged as a whole name, never as prose.
bool isPartOfFileName(const QString& text, qsizetype start, qsizetype end);

} // namespace corvane
