#pragma once

#include <QString>
#include <QStringList>

namespace corvane::chat {

// The view model's helpers that both a turn's sending and its reply's replay use.
namespace view_model_detail {

/// The text a question is sent as after the passages found for it. The headers and the words that join
/// the two are the program's: unmarked, the detector would read "Now, Can Bill" as one name, where every
/// other request of the turn has "Can Bill pay the bill" alone.
QString contextThenQuestion(const QString& contextBlock, const QString& asked);

/// The passages of a context block: the text after each "Context n:" heading.
QStringList passagesOf(const QString& contextBlock);

} // namespace view_model_detail

} // namespace corvane::chat
