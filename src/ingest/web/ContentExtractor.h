#pragma once

#include "foundation/Result.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace corvane {

/// What the main-content extraction keeps.
struct ExtractionOptions
{
    enum class ExtractionFocus
    {
        precision,
        balanced,
        recall,
    };
    bool preserveTables = false;
    bool preserveImages = false;
    bool preserveLinks = true;
    bool preserveFormatting = true;
    /// Carried for callers; no step reads it yet.
    ExtractionFocus focus = ExtractionFocus::balanced;
};

/// Error domain of the extraction; its one code (1) is a page without body.
inline const QString contentExtractorErrorDomain = QStringLiteral("ContentExtractor");

/// Picks the main content of a page and writes it as text with paragraph breaks.
///
/// Every node of the body is scored by its class and id names and the length of its text; the
/// best-scoring block (the body when none reaches 200) is cleaned of furniture (navigation, forms,
/// footers, roles such as "navigation" or "banner"), its wrappers are flattened and the text is
/// written block by block. Furniture is recognised by whole class words ("site-header", "navbar"),
/// never by letters inside a longer word, and an element that holds most of the block's text is
/// content whatever its class says, so a page is never emptied by its wrapper's class. Blocks keep
/// a blank line between them, also inside flattened wrappers; text comes with its character
/// entities decoded. Stateless: any thread, any number of calls at once.
class ContentExtractor
{
public:
    /// The plain text of the main content. Fails only for a page without body.
    Result<QString> extract(const QString& html, ExtractionOptions options = {}) const;
    /// The same with heading markers where headings survive and runs of three or more line breaks
    /// reduced to two.
    Result<QString> extractAsMarkdown(const QString& html, ExtractionOptions options = {}) const;
};

} // namespace corvane
