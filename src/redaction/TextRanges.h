#pragma once

#include "foundation/Graphemes.h"

#include <QList>
#include <QString>

#include <utility>

namespace corvane {

/// True when `[start, end)` lies inside the text and cuts no character in half (no split surrogate pair).
bool isCharacterRange(const QString& text, qsizetype start, qsizetype end);

/// True when position `at` of the text lies between two word characters, so a match starting or
/// ending there would cut a word.
bool isInsideWord(const QString& text, qsizetype at);

/// True when `[start, end)` is the whole of a placeholder (PERSON_2, PLACE_1_1), or with `partsToo`
/// a part of a word shaped like one or like a variable of a template (CLIENT_TYPE: capitals and digits
/// joined by underscores): such a word was written by the program, or redacted already.
bool isInPlaceholderShapedWord(const QString& text, qsizetype start, qsizetype end, bool partsToo = true);

/// The length of `word` without the small letters glued after its last digit ("PERSON_3s" → 8), none of which
/// is taken from its first `keep` units; the whole length where nothing is glued so.
qsizetype placeholderWithoutGluedEnding(QStringView word, qsizetype keep);

/// True when `[start, end)` lies in a file's name or path ("notes/project-raven.md") without being
/// the whole name of one of its parts: a file's name is judged as a whole name, never as prose.
bool isPartOfFileName(const QString& text, qsizetype start, qsizetype end);

/// The `[start, end)` of each account name in a path to a home folder ("/home/ada/…",
/// "/Users/ada/…", "C:\Users\Ada Lovelace\…", also with escaped backslashes), in ascending order:
/// the folder is named after the person who signs in. Names every desktop gives to no person
/// ("Public", "Shared", "root", "user") are left out.
QList<std::pair<qsizetype, qsizetype>> accountsInHomeFolders(const QString& text);

} // namespace corvane
