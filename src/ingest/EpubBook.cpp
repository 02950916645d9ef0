#include "ingest/EpubBook.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "ingest/OfficeDocuments.h"
#include "text/HtmlToMarkdown.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <thread>
#include <vector>

namespace corvane {

namespace {

AppError bookError(QString message)
{
    return AppError(QStringLiteral("ingest"), 4, std::move(message));
}

/// The readable text of each chapter, in order, converted on up to as many threads as the machine
/// has cores. Plain threads rather than the shared pool: the caller is itself a pool job, and
/// waiting on the pool from inside it could starve it.
QStringList chapterTexts(const QList<QByteArray>& markup)
{
    QStringList texts(markup.size());
    const qsizetype workers = std::min<qsizetype>(markup.size(), std::max(1u, std::thread::hardware_concurrency()));
    auto convert = [&](qsizetype first) {
        for (qsizetype i = first; i < markup.size(); i += workers) {
            texts[i] = htmlToReadableText(QString::fromUtf8(markup[i])).trimmed();
        }
    };
    std::vector<std::thread> threads;
    for (qsizetype w = 1; w < workers; ++w) {
        threads.emplace_back(convert, w);
    }
    if (workers > 0) {
        convert(0);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return texts;
}

} // namespace

Result<QString> epubText(ZipArchive& archive, EpubLimits limits, TextCap* cap)
{
    const QString containerName = QStringLiteral("META-INF/container.xml");
    if (!archive.contains(containerName)) {
        return bookError(QStringLiteral("The book has no container."));
    }
    Result<QByteArray> container = archive.read(containerName);
    if (!container) {
        return container.error();
    }
    if (const QString refusal = xmlRefusal(*container); !refusal.isEmpty()) {
        return bookError(refusal);
    }
    QString packageName;
    {
        QXmlStreamReader xml(*container);
        while (!xml.atEnd() && packageName.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"rootfile") {
                packageName
                    = ZipArchive::resolve(QString(), xml.attributes().value(QStringLiteral("full-path")).toString());
            }
        }
    }
    if (packageName.isEmpty() || !archive.contains(packageName)) {
        return bookError(QStringLiteral("The book has no package."));
    }
    Result<QByteArray> package = archive.read(packageName);
    if (!package) {
        return package.error();
    }
    if (const QString refusal = xmlRefusal(*package); !refusal.isEmpty()) {
        return bookError(refusal);
    }
    QHash<QString, QString> manifest;
    QStringList spine;
    {
        QXmlStreamReader xml(*package);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            if (xml.name() == u"item") {
                manifest.insert(xml.attributes().value(QStringLiteral("id")).toString(),
                    xml.attributes().value(QStringLiteral("href")).toString());
            } else if (xml.name() == u"itemref") {
                spine.append(xml.attributes().value(QStringLiteral("idref")).toString());
            }
        }
    }
    // The archive is read in spine order on this thread (its inflation caps count every byte), a
    // few chapters at a time; their markup is reduced to text on several threads at once. A spine
    // may list one chapter many times over: the book stops at the chapter that would pass its cap,
    // so no more than a wave of chapters is ever held past it.
    TextCap own;
    TextCap& limit = cap ? *cap : own;
    const qsizetype bookCap = std::min(limit.characters, limits.bookCharacters);
    const qsizetype wave = std::max(1u, std::thread::hardware_concurrency());
    QString book;
    int chapters = 0;
    int chapterIndex = 0;
    bool full = false;
    QList<QByteArray> markup;
    const auto convertWave = [&] {
        const QStringList texts = chapterTexts(markup);
        markup.clear();
        for (const QString& text : texts) {
            ++chapterIndex;
            if (text.isEmpty() || text.size() >= limits.chapterCharacters) {
                continue;
            }
            if (book.size() + text.size() + 1 > bookCap) {
                print("Warning: EPUB content too large, truncating at chapter ", chapterIndex);
                trackLog(QStringLiteral("Brain.Indexing.Warning.EPub"),
                    { { QStringLiteral("info"), QStringLiteral("book text limit reached") } });
                limit.reached = true;
                full = true;
                return;
            }
            book += text + u'\n';
            ++chapters;
        }
    };
    for (const QString& id : std::as_const(spine)) {
        const auto item = manifest.constFind(id);
        if (item == manifest.constEnd()) {
            continue;
        }
        // Locations come from the book itself: one that leaves it is never followed.
        const QString chapter = ZipArchive::resolve(packageName, *item);
        if (chapter.isEmpty() || !archive.contains(chapter)) {
            continue;
        }
        Result<QByteArray> bytes = archive.read(chapter);
        if (!bytes) {
            return bytes.error();
        }
        if (bytes->size() <= limits.chapterBytes) {
            markup.append(std::move(*bytes));
        }
        if (markup.size() >= wave) {
            convertWave();
            if (full) {
                break;
            }
        }
    }
    if (!full && !markup.isEmpty()) {
        convertWave();
    }
    if (chapters == 0) {
        return bookError(QStringLiteral("The book has no readable chapter."));
    }
    return book;
}

} // namespace corvane
