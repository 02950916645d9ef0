#include "ingest/MailMessage.h"

#include "text/HtmlToMarkdown.h"

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

namespace corvane {

namespace {

struct GObjectRelease
{
    void operator()(gpointer object) const
    {
        if (object) {
            g_object_unref(object);
        }
    }
};
template<typename T> using GObjectPtr = std::unique_ptr<T, GObjectRelease>;

QString partText(GMimeObject* object)
{
    std::unique_ptr<char, decltype(&g_free)> text(g_mime_text_part_get_text(GMIME_TEXT_PART(object)), &g_free);
    return text ? QString::fromUtf8(text.get()) : QString();
}

} // namespace

Result<QString> mailBodyText(const QByteArray& message)
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
    GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(message.constData(), size_t(message.size())));
    GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GObjectPtr<GMimeMessage> parsed(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!parsed || !g_mime_message_get_mime_part(parsed.get())) {
        return AppError(QStringLiteral("ingest"), 8, QStringLiteral("The file is not an e-mail message."));
    }
    QString plain;
    QString html;
    std::unique_ptr<GMimePartIter, decltype(&g_mime_part_iter_free)> parts(
        g_mime_part_iter_new(GMIME_OBJECT(parsed.get())), &g_mime_part_iter_free);
    const auto visit = [&](GMimeObject* part) {
        if (!part || !GMIME_IS_TEXT_PART(part) || g_mime_part_is_attachment(GMIME_PART(part))) {
            return;
        }
        GMimeContentType* type = g_mime_object_get_content_type(part);
        if (plain.isEmpty() && g_mime_content_type_is_type(type, "text", "plain")) {
            plain = partText(part);
        } else if (html.isEmpty() && g_mime_content_type_is_type(type, "text", "html")) {
            html = partText(part);
        }
    };
    // A message of one part has no iteration of its own; its body is the part itself.
    if (!GMIME_IS_MULTIPART(g_mime_message_get_mime_part(parsed.get()))) {
        visit(g_mime_message_get_mime_part(parsed.get()));
    } else {
        do {
            visit(g_mime_part_iter_get_current(parts.get()));
        } while (g_mime_part_iter_next(parts.get()));
    }
    if (!plain.trimmed().isEmpty()) {
        return plain;
    }
    if (!html.isEmpty()) {
        return htmlToReadableText(html);
    }
    return QString();
}

} // namespace corvane
