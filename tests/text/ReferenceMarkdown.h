#pragma once

#include "text/Markdown.h"

// The regular-expression Markdown to HTML conversion as the program ran it before its hand-written
// scanners: the reference the scanners' output is compared with.
namespace corvane::reference_markdown {

QString convertToHTML(const QString& markdown, MarkdownRenderOptions options = {});
QString convertMarkdown(const QString& markdown, CaptureFormat& capture);

} // namespace corvane::reference_markdown
