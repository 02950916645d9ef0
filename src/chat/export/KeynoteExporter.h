#pragma once

#include "chat/export/Exporter.h"

namespace corvane::chat {

/// Presentations: the chat model writes the slides as JSON from a fixed prompt (the text's
/// language and the user's instruction added), and the presentation writer makes the file in the
/// exports folder. Presentations that cannot be made here fail before any model is asked.
class KeynoteExporter : public Exporter
{
public:
    using Exporter::Exporter;
    ExportType type() const override { return ExportType::keynote; }
    QCoro::Task<Result<QString>> exportText(
        QString text, std::optional<QString> instruction, CancelToken cancel) override;

    /// The slide prompt's fixed part (555 characters, ending in "- ").
    static const QString& fixedPrompt();
    /// The whole slide prompt; `language` is the display name of the text's language, empty when
    /// none was recognised.
    static QString slidePrompt(const QString& text, const QString& instruction, const QString& language);
    /// The first two space-separated words of the trimmed text and " [Change this title]".
    static QString workingTitle(const QString& text);
    /// Whether the model's answer decodes as slides (each with "Title", "Body" and "Type" texts),
    /// after its code fences are removed. Records "Keynote.InvalidJSON" with the answer's length
    /// when it does not; the answer goes on either way.
    static bool checkSlides(const QString& answer);
    /// The language line's name: the language of the text's first 100 characters, named in the
    /// user's language; empty when it cannot tell.
    QString languageName(const QString& text) const;

protected:
    Renderer renderer(QString cleaned) const override;
};

} // namespace corvane::chat
