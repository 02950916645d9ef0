#pragma once

#include "platform/LanguageTagger.h"

#include <QList>
#include <QString>

namespace corvane::detector::codeNames {

/// Drops from `out` the firms, people and places that are pieces of a program: a word written in the shape
/// of an identifier ("KundenVerwaltung", "OrderService") right after the word that says it is one ("Die
/// Klasse KundenVerwaltung", "the class OrderService"), whatever its parts read as. The words that say
/// so are a list shipped with the program, read once.
void dropIdentifiersTakenForNames(const QString& text, QList<NameToken>& out);

} // namespace corvane::detector::codeNames
