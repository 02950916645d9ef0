#pragma once

#include "index/vector/VectorStore.h"
#include "rag/HashingEmbedder.h"

#include <QMap>
#include <QStringList>

#include <optional>

namespace corvane::test::save_cut {

/// Two indexing runs of one brain: the first adds two notes; the next changes one of them (one
/// chunk kept, one replaced), adds a third and removes the second.
inline const QString firstRun = QStringLiteral("first");
inline const QString nextRun = QStringLiteral("next");
/// The next run with eight long notes more: a save that needs far more room than the last one.
inline const QString largeRun = QStringLiteral("large");
inline constexpr int largeNotes = 8;

inline QString largeNote(int i)
{
    return QStringLiteral("/notes/large-%1.md").arg(i);
}

inline QString largeText(int i)
{
    return QStringLiteral("word%1 ").arg(i).repeated(4000);
}

/// After the first run, a run that only adds: two notes, each saved as it is added, so that the
/// second save finds the first one's chunk store and writes its rows into it.
inline const QString growRun = QStringLiteral("grow");

inline const QString noteA = QStringLiteral("/notes/a.md");
inline const QString noteB = QStringLiteral("/notes/b.md");
inline const QString noteC = QStringLiteral("/notes/c.md");
inline const QString noteD = QStringLiteral("/notes/d.md");
inline const QString noteE = QStringLiteral("/notes/e.md");

inline Document chunkOf(const QString& source, const QString& text, qint64 position)
{
    Document d;
    d.id = source + u'#' + text;
    d.content.page_content = text;
    d.content.metadata.source = source;
    d.position = position;
    d.md5 = chunkMd5(text);
    return d;
}

/// The chunk texts each run leaves, by source, once its save is complete.
inline QMap<QString, QStringList> textsAfter(const QString& run)
{
    if (run == firstRun || run == growRun) {
        QMap<QString, QStringList> texts = { { noteA, { QStringLiteral("alpha one"), QStringLiteral("alpha two") } },
            { noteB, { QStringLiteral("bravo") } } };
        if (run == growRun) {
            texts.insert(noteD, { QStringLiteral("delta one"), QStringLiteral("delta two") });
            texts.insert(noteE, { QStringLiteral("echo") });
        }
        return texts;
    }
    QMap<QString, QStringList> texts = { { noteA, { QStringLiteral("alpha one"), QStringLiteral("alpha three") } },
        { noteC, { QStringLiteral("charlie") } } };
    if (run == largeRun) {
        for (int i = 0; i < largeNotes; ++i) {
            texts.insert(largeNote(i), { largeText(i) });
        }
    }
    return texts;
}

/// The notes of the grow run, in the order they are added and saved.
inline const QStringList grownNotes = { noteD, noteE };

/// What the run hands the store (for the grow run, its note `only`, else all of it).
inline QMap<QString, DocumentList> batchOf(const QString& run, const QString& only = QString())
{
    QMap<QString, DocumentList> batch;
    const QMap<QString, QStringList> texts = textsAfter(run);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (run == growRun ? it.key() != only : run != firstRun && it.key() == noteB) {
            continue;
        }
        DocumentList chunks;
        for (qsizetype i = 0; i < it.value().size(); ++i) {
            chunks.append(chunkOf(it.key(), it.value()[i], i));
        }
        batch.insert(it.key(), chunks);
    }
    return batch;
}

inline VectorStore::Options options()
{
    VectorStore::Options options;
    options.preference = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("hash-model") };
    options.existingDimension = HashingEmbedder::dimension;
    options.openOptions.attempts = 1;
    options.openOptions.retryDelay = std::chrono::milliseconds(0);
    return options;
}

/// The step a run's name on the command line stops at; nothing for "none".
inline std::optional<VectorStore::SaveStep> stepNamed(const QString& name)
{
    using Step = VectorStore::SaveStep;
    const QMap<QString, Step> steps
        = { { QStringLiteral("generation"), Step::Generation }, { QStringLiteral("fulltext"), Step::FullText },
              { QStringLiteral("vectors"), Step::Vectors }, { QStringLiteral("chunks"), Step::Chunks },
              { QStringLiteral("stamp"), Step::Stamp }, { QStringLiteral("committed"), Step::Committed } };
    if (!steps.contains(name)) {
        return std::nullopt;
    }
    return steps.value(name);
}

} // namespace corvane::test::save_cut
