#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace corvane::programText {

/// Marks the program's own words (instructions, tool names, schemas) inside a text that also
/// carries the user's, so redaction rewrites only the user's parts. The marks hold a number drawn
/// once per run, so no document or reply can forge them to keep its text from being redacted.
/// A text leaves the machine only through `unmarked`.
QString ours(const QString& text);
inline QString ours(QStringView text)
{
    return ours(text.toString());
}
/// The text with every occurrence of each of `parts` (the program's own words it once wrote into a
/// text the user may have edited since, such as the stamps of a quoted conversation) marked as the
/// program's; longer parts first where two start at one place.
QString oursWherever(const QString& text, QStringList parts);
/// The whole text as the user's where a text without marks is taken for the program's (a system
/// message): an empty part of the program's in front marks it, so every word of it is redacted,
/// and `unmarked` gives it back exactly.
QString theUsers(const QString& text);
/// True when the text holds at least one marked part of the program's.
bool isMarked(QStringView text);
/// The text with every mark taken out.
QString unmarked(const QString& text);
/// The text without the white space at its ends, in whichever part it stands, marks kept: as the text
/// `unmarked` gives, trimmed.
QString trimmed(const QString& text);
/// The text with every part that is not the program's passed through `transform`, marks kept. A
/// text without marks is passed whole.
QString mapUserParts(const QString& text, const std::function<QString(const QString&)>& transform);

} // namespace corvane::programText
