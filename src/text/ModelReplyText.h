#pragma once

#include "foundation/JsonInReply.h"

#include <QString>
#include <QStringList>

namespace corvane {

/// Repairs a model's JSON reply so that a JSON reader can take it: `jsonInReply` of any shape;
/// where the brackets do not pair, what is left of a structure: a leading "json" goes, the text
/// is cut to the brackets it has, a trailing "#" comment after a cut-off structure goes. Never
/// parses; a text without an opening and a closing bracket is returned trimmed with a warning in
/// the debug log.
QString cleanupJSONResult(const QString& result);

/// The question part of a prompt: the text after the last "</Context>" (or the whole text, with
/// its line feeds removed, when there is no context block), without "Now, ".
QString breakContextQuestionExtract(const QString& text);

/// The contents of every "<Context>…</Context>" block, run together; empty without a block.
QString getContentInsideContext(const QString& text);

/// The pieces of `text` after each match of `pattern` (up to the next match); the text before
/// the first match is never part of it. An empty list when nothing matches. `pattern` is a
/// constant of the caller; an invalid one gives an empty list.
QStringList splitByRegex(const QString& text, const QString& pattern);

/// A model answer with its thinking blocks taken out.
struct ThinkingSplit
{
    QStringList thoughts;
    QString remaining;
};
/// Removes each "<Thinking>…</Thinking>" block, then each "<ThinkingJSON>…</ThinkingJSON>"
/// block, collecting what stood inside; a block whose closing tag is missing stops the removal.
/// `remaining` is trimmed.
ThinkingSplit extractThinkingContent(const QString& text);

} // namespace corvane
