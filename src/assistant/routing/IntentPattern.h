#pragma once

#include "assistant/ActionTypes.h"

#include <functional>
#include <optional>

namespace corvane::assistant {

/// One entry of the router's table: looks at a normalised message and either declines or names
/// its action with the slots found in the words.
struct IntentPattern
{
    using Matcher
        = std::function<std::optional<IntentMatch>(const QString& text, const QString& original, const RouterContext&)>;

    ActionID actionID;
    Matcher match;

    /// The 25 entries in their fixed order; the first that answers wins.
    static const QList<IntentPattern>& standardTable();
    /// A destination phrase that names no particular brain ("a brain", "my brains").
    static const QString genericBrainWord;
};

/// The stored name of the brain a phrase designates: the exact name (any letter case), else the
/// one name whose words contain the phrase's words or lie within them, as whole words.
std::optional<QString> resolveBrainPhrase(const QString& phrase, const RouterContext& context);

/// Whether a word names a pane of the preferences ("appearance", "api keys", …); exact,
/// case-sensitive comparison.
bool isPreferencePaneWord(const QString& word);

} // namespace corvane::assistant
