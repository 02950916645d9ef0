// bench-deps: corvane_text md4c-html
// Markdown to pasted and to copied HTML, and captured HTML to Markdown, on a document of about 1 MB.
#include "text/HtmlToMarkdown.h"
#include "text/Markdown.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <md4c-html.h>

#include <string>
#include <thread>

namespace {

QString markdownDocument(qsizetype bytes)
{
    const QString section = QStringLiteral(
        "## Section heading\n\n"
        "A paragraph with **bold words**, *some emphasis*, `inline code` and a [link](https://example.com/page).\n"
        "It continues on a second line with a few more words & symbols < > to escape.\n\n"
        "- first item\n- second item with __strong__ text\n- third item\n\n"
        "```cpp\nint main() { return 0; }\n```\n\n"
        "> A quoted remark.\n\n");
    const qsizetype sectionBytes = section.toUtf8().size();
    return section.repeated(bytes / sectionBytes + 1);
}

QString htmlDocument(qsizetype bytes)
{
    const QString section
        = QStringLiteral("<h2>Section heading</h2><p>A paragraph with <b>bold words</b>, <i>some emphasis</i> and a "
                         "<a href=\"https://example.com/page\">link</a> &amp; more.</p>"
                         "<p><span style=\"font-size:14px;font-weight:700\">Styled run</span> then plain text.</p>"
                         "<ul><li>first item</li><li><strong>second</strong> item</li><li>third item</li></ul>"
                         "<p data-ccp-parastyle=\"heading 3\">Word heading</p>");
    const qsizetype sectionBytes = section.toUtf8().size();
    return QStringLiteral("<html><body>") + section.repeated(bytes / sectionBytes + 1)
        + QStringLiteral("</body></html>");
}

void MarkdownToHtml(benchmark::State& state)
{
    const QString markdown = markdownDocument(1 << 20);
    const qsizetype bytes = markdown.toUtf8().size();
    for (auto _ : state) {
        corvane::CaptureFormat capture { corvane::PasteType::Html, QString() };
        benchmark::DoNotOptimize(corvane::convertMarkdown(markdown, capture));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(MarkdownToHtml)->Unit(benchmark::kMillisecond);

/// A paste that is the first conversion on its thread: its work buffers are fresh memory (later
/// ones reuse the buffers, as the loop above does).
void MarkdownToHtmlFirstOnThread(benchmark::State& state)
{
    const QString markdown = markdownDocument(1 << 20);
    const qsizetype bytes = markdown.toUtf8().size();
    for (auto _ : state) {
        std::thread([&markdown] {
            corvane::CaptureFormat capture { corvane::PasteType::Html, QString() };
            benchmark::DoNotOptimize(corvane::convertMarkdown(markdown, capture));
        }).join();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(MarkdownToHtmlFirstOnThread)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The HTML the chat's copy button puts on the clipboard beside the reply's own text.
void MarkdownToHtmlOfCopiedReply(benchmark::State& state)
{
    const QString markdown = markdownDocument(1 << 20);
    const qsizetype bytes = markdown.toUtf8().size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::MarkdownDocument(markdown).toHTML());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(MarkdownToHtmlOfCopiedReply)->Unit(benchmark::kMillisecond);

/// The anchor of the Markdown figure: md4c's own HTML renderer on the same document, from UTF-8
/// to UTF-8 (the conversion above takes and gives UTF-16 strings).
void Md4cMdHtml(benchmark::State& state)
{
    const QByteArray markdown = markdownDocument(1 << 20).toUtf8();
    std::string html;
    for (auto _ : state) {
        html.clear();
        md_html(
            markdown.constData(), MD_SIZE(markdown.size()),
            [](const MD_CHAR* text, MD_SIZE size, void* out) { static_cast<std::string*>(out)->append(text, size); },
            &html, MD_DIALECT_GITHUB, 0);
        benchmark::DoNotOptimize(html.data());
    }
    state.SetBytesProcessed(state.iterations() * markdown.size());
}
BENCHMARK(Md4cMdHtml)->Unit(benchmark::kMillisecond);

void HtmlToMarkdown(benchmark::State& state)
{
    const QString html = htmlDocument(1 << 20);
    const qsizetype bytes = html.toUtf8().size();
    for (auto _ : state) {
        corvane::CaptureFormat capture { corvane::PasteType::Html, QString() };
        benchmark::DoNotOptimize(corvane::extractCoreFormatting(html, capture));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(HtmlToMarkdown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
