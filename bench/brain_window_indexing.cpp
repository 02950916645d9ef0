// bench-deps: corvane_program corvane_ui_shell corvane_brain corvane_store
// A folder of N notes (250 to 10,000, whose cost per file tells whether the run grows with the brain) added to a new
// brain through the brain window, in the program as `main()` composes it, offscreen: the window launched over a
// temporary home, the first launch's welcome closed, a brain created in its settings sheet and opened, "Browse" clicked
// in its sources and the notes chosen; timed until the run's report. The brain is a full-text one, or (second argument
// 1) an "Indexed" one whose vectors come from the user's "Custom AI" server, here a scripted one on 127.0.0.1 that
// answers at once; each is weighed against the same folder indexed into a brain of its kind without the window. The
// third argument is the global redaction switch (on, as a first launch leaves it; 0: off, the texts leave as written),
// so the cost of redacting what the embedding requests carry shows beside the same run without it.
// Reported: the wall time per file, the GUI thread's busy share (its processor time over the wall time; that time
// alone, which a loaded machine stretches less than the wall time, beside it) and its longest
// stall (the longest gap of a 5 ms timer on it) during the run and in the second after its report, beside that timer's
// longest gap and the GUI thread's busy share on the idle window in the second before the click (what the machine's
// load and the window's own animations cost without a run). Run with QT_QPA_PLATFORM=offscreen; "--large_folders" adds
// the 3,000- and 10,000-file folders of both kinds and the mixed folders up to 40,000 files; "--embeddings_url URL"
// points the window's embedding brains at a server of its own (bench/tools/scripted_embeddings); "--mixed_folders DIR"
// keeps the mixed folders under DIR for later runs.
#include "../tests/ui/shell/ProgramOverHome.h"
#include "HeadlessIndexing.h"
#include "ProcessUsage.h"
#include "ai/engine/Presentation.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "ai/provider/ProviderRedactor.h"
#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePreviews.h"
#include "chat/export/DocxWriter.h"
#include "platform/AllocatorPolicy.h"
#include "platform/FileChooser.h"
#include "platform/desktop/LetterPdfWriter.h"
#include "platform/desktop/PlatformServices.h"
#include "program/Program.h"
#include "redaction/RedactionSettings.h"
#include "testing/ScriptedServer.h"
#include "testing/ZipFixture.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/settings/BrainSettingsSections.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/shell/OnboardingWindowOpening.h"
#include "ui/shell/WindowSlots.h"
#include "vocabulary/ModelPreference.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string_view>

using namespace corvane;
using namespace corvane::ui;

namespace {

/// The process's processor time, all its threads (not the office suite's, a process of its own).
double processCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// Runs the event loop until `done` holds or `seconds` pass. The loop sleeps between events, so
/// the GUI thread's processor time is the program's own work.
bool until(const std::function<bool()>& done, int seconds = 60)
{
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer check;
    check.setInterval(10);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

/// The gaps of a 5 ms timer on the GUI thread.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_ticks.setInterval(5);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            longestGapMs = std::max(longestGapMs, double(m_sinceTick.nsecsElapsed()) / 1e6);
            m_sinceTick.restart();
        });
    }
    void start()
    {
        m_sinceTick.start();
        m_ticks.start();
    }
    void stop() { m_ticks.stop(); }
    double longestGapMs = 0;

private:
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
};

/// The application with the bench's own trace: every event the GUI thread handles at the top of its
/// loop is timed, and those over `slowMs` are kept with what received them, so that a stall the
/// heartbeat sees can be put down to the event that held the thread.
class TracingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    struct SlowEvent
    {
        QByteArray receiver;
        int type = 0;
        double ms = 0;
    };

    bool notify(QObject* receiver, QEvent* event) override
    {
        // Every thread's events come through here, the run's workers' among them: only the GUI
        // thread's are the window's, and only its thread may touch the trace.
        if (QThread::currentThread() != thread()) {
            return QApplication::notify(receiver, event);
        }
        if (m_depth++ > 0 || !m_tracing) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        // Only a slow event is described: naming every receiver would load the thread the
        // benchmark measures. The receiver may be gone by then, and its class is all there is.
        QElapsedTimer clock;
        clock.start();
        const QPointer<QObject> alive(receiver);
        const char* const className = receiver->metaObject()->className();
        const int type = int(event->type());
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        if (const double ms = double(clock.nsecsElapsed()) / 1e6; ms > slowMs) {
            m_slow.push_back({ alive ? describe(alive) : QByteArray(className), type, ms });
        }
        return handled;
    }

    void trace(bool on)
    {
        m_tracing = on;
        if (on) {
            m_slow.clear();
        }
    }
    /// The slowest events since tracing began, slowest first.
    std::vector<SlowEvent> slowest(size_t count) const
    {
        std::vector<SlowEvent> sorted = m_slow;
        std::sort(sorted.begin(), sorted.end(), [](const SlowEvent& a, const SlowEvent& b) { return a.ms > b.ms; });
        sorted.resize(std::min(count, sorted.size()));
        return sorted;
    }

    static constexpr double slowMs = 20;

private:
    /// The receiver's class with its first ancestors', so that a plain container names the view
    /// it belongs to.
    static QByteArray describe(const QObject* receiver)
    {
        QByteArray name = receiver->metaObject()->className();
        int depth = 0;
        for (const QObject* up = receiver->parent(); up && depth < 4; up = up->parent(), ++depth) {
            name += QByteArray(" < ") + up->metaObject()->className();
            if (!up->objectName().isEmpty()) {
                name += '#' + up->objectName().toUtf8();
            }
        }
        return name;
    }

    int m_depth = 0;
    bool m_tracing = false;
    std::vector<SlowEvent> m_slow;
};

/// Prints what held the GUI thread longest in a run whose longest gap passed the 50 ms a user
/// notices, on stderr beside the figures.
void reportSlowEvents(const char* phase, double longestGapMs)
{
    auto* application = dynamic_cast<TracingApplication*>(QCoreApplication::instance());
    if (!application || longestGapMs <= 50) {
        return;
    }
    for (const TracingApplication::SlowEvent& slow : application->slowest(5)) {
        std::fprintf(
            stderr, "%s: %.1f ms in %s (event type %d)\n", phase, slow.ms, slow.receiver.constData(), slow.type);
    }
}

void traceSlowEvents(bool on)
{
    if (auto* application = dynamic_cast<TracingApplication*>(QCoreApplication::instance())) {
        application->trace(on);
    }
}

/// `count` short notes in `folder`, their paths in name order.
QStringList writeNotes(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/note%2.md").arg(folder).arg(i, 5, 10, QLatin1Char('0'));
        QFile note(path);
        (void)note.open(QIODevice::WriteOnly);
        note.write(QStringLiteral("# Note %1\n\nThe roadmap meeting moved the search project to week %2; the "
                                  "budget line %3 stays.\n")
                       .arg(i)
                       .arg(i % 52)
                       .arg(i * 7919 % 100000)
                       .toUtf8());
        paths.append(path);
    }
    return paths;
}

/// A file's own prose of `bytes` bytes or a little more, in paragraphs: sentences drawn by the file's
/// number from a word list, each with a number of its own, so that no two files share a chunk.
QStringList paragraphsOf(int file, qsizetype bytes)
{
    static const QStringList words
        = QStringLiteral("river field weather harvest report committee budget planning search sync sharing roadmap "
                         "customer invoice meeting summary chapter result method sample growth winter spring market "
                         "engine battery network storage garden library museum journey lecture theory signal pattern "
                         "kernel thread socket harbour lantern repairs ledger orchard workshop")
              .split(u' ');
    std::mt19937 random(std::uint32_t(file) * 2654435761u + 17u);
    QStringList paragraphs;
    qsizetype size = 0;
    while (size < bytes) {
        QStringList sentences;
        for (int s = 3 + int(random() % 4); s > 0; --s) {
            QStringList sentence;
            for (int w = 8 + int(random() % 11); w > 0; --w) {
                sentence << words[random() % words.size()];
            }
            sentence[int(random() % sentence.size())] += u' ' + QString::number(random() % 1000000);
            sentence[0][0] = sentence[0][0].toUpper();
            sentences << sentence.join(u' ') + u'.';
        }
        paragraphs << sentences.join(u' ');
        size += paragraphs.last().size() + 2;
    }
    return paragraphs;
}

/// A workbook of one sheet, a row per sentence of `paragraphs`: its number, a count and the sentence.
bool writeWorkbook(const QString& path, const QStringList& paragraphs)
{
    static const QByteArray ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                                 R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
    QByteArray rows;
    int row = 0;
    for (const QString& paragraph : paragraphs) {
        for (const QString& sentence : paragraph.split(QStringLiteral(". "), Qt::SkipEmptyParts)) {
            const QByteArray r = QByteArray::number(++row);
            rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>Item " + r
                + "</t></is></c><c r=\"B" + r + "\"><v>" + QByteArray::number(row * 37 % 1000) + "</v></c><c r=\"C" + r
                + "\" t=\"inlineStr\"><is><t>" + sentence.toUtf8() + "</t></is></c></row>";
        }
    }
    return test::writeZip(path,
        { { "[Content_Types].xml",
              R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>)" },
            { "_rels/.rels",
                R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)" },
            { "xl/_rels/workbook.xml.rels",
                R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)" },
            { "xl/workbook.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns
                    + R"(><sheets><sheet name="Items" sheetId="1" r:id="rId1"/></sheets></workbook>)" },
            { "xl/worksheets/sheet1.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ns + "><sheetData>" + rows
                    + "</sheetData></worksheet>" } });
}

/// `count` files of the kinds a user's folder holds, in turn: Markdown, text, HTML, PDF, Word,
/// PowerPoint and Excel, each of 1 to 12 KiB of its own text, written by the program's own document
/// writers; their paths in name order. Empty when a document could not be written.
QStringList writeMixedFolder(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    const LetterPdfWriter pdf;
    for (int i = 0; i < count; ++i) {
        const QString stem = QStringLiteral("%1/file%2").arg(folder).arg(i, 5, 10, QLatin1Char('0'));
        const QStringList paragraphs = paragraphsOf(i, 1024 * (1 + (i * 7919 / 7) % 12));
        const QString title = QStringLiteral("Notes %1").arg(i);
        QString markdown = u"# " + title + u"\n\n";
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            markdown += QStringLiteral("## Section %1\n\n").arg(p + 1) + paragraphs[p] + QStringLiteral("\n\n");
        }
        bool written = true;
        QString path;
        const auto write = [&](const QString& suffix, const QByteArray& bytes) {
            path = stem + suffix;
            QFile file(path);
            written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        switch (i % 7) {
        case 0:
            write(QStringLiteral(".md"), markdown.toUtf8());
            break;
        case 1:
            write(QStringLiteral(".txt"), paragraphs.join(QStringLiteral("\n\n")).toUtf8() + '\n');
            break;
        case 2:
            write(QStringLiteral(".html"),
                "<html><head><title>" + title.toUtf8() + "</title></head><body><h1>" + title.toUtf8() + "</h1><p>"
                    + paragraphs.join(QStringLiteral("</p>\n<p>")).toUtf8() + "</p></body></html>\n");
            break;
        case 3: {
            const Result<QByteArray> bytes = pdf.markdownPdf(markdown);
            written = bytes.ok();
            if (written) {
                write(QStringLiteral(".pdf"), bytes.value());
            }
            break;
        }
        case 4: {
            const Result<QByteArray> bytes = chat::markdownDocx(markdown, chat::DocxOptions { .title = title });
            written = bytes.ok();
            if (written) {
                write(QStringLiteral(".docx"), bytes.value());
            }
            break;
        }
        case 5: {
            QList<presentation::Slide> slides;
            for (qsizetype p = 0; p < paragraphs.size(); ++p) {
                slides.append({ QStringLiteral("Section %1").arg(p + 1), QStringLiteral("Bullets"),
                    paragraphs[p].split(QStringLiteral(". ")).join(u'\n') });
            }
            path = stem + QStringLiteral(".pptx");
            written = presentation::writePptx(path, title, slides).ok();
            break;
        }
        default:
            path = stem + QStringLiteral(".xlsx");
            written = writeWorkbook(path, paragraphs);
            break;
        }
        if (!written) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(QFileInfo(path).fileName()));
            return {};
        }
        paths.append(path);
    }
    return paths;
}

/// How many of a mixed folder's `count` files the office suite draws: its Word, PowerPoint and Excel files.
int officeFiles(int count)
{
    return count / 7 * 3 + std::clamp(count % 7 - 4, 0, 3);
}

/// The folder a benchmark indexes: notes, or (`mixed`) documents of every kind.
/// With "--mixed_folders DIR": each mixed folder is written once under DIR and read again by later runs, so that
/// repeated runs of a 40,000-file folder (minutes to write) weigh only the add.
QString keptMixedFolders;

QStringList writeFolder(const QString& folder, int count, bool mixed)
{
    if (!mixed) {
        return writeNotes(folder, count);
    }
    if (keptMixedFolders.isEmpty()) {
        return writeMixedFolder(folder, count);
    }
    const QString kept = QStringLiteral("%1/%2").arg(keptMixedFolders).arg(count);
    QStringList paths;
    for (const QString& name : QDir(kept).entryList(QDir::Files, QDir::Name)) {
        paths.append(kept + u'/' + name);
    }
    return paths.size() == count ? paths : writeMixedFolder(kept, count);
}

const QString embeddingModel = QStringLiteral("local-embedder");

/// The user's own OpenAI-compatible server: one vector per text, drawn from the text's MD5, answered
/// `answerAfter` after the request came (at once unless given).
void serveEmbeddings(
    test::ScriptedServer& server, std::chrono::milliseconds answerAfter = {}, std::function<void()> asked = {})
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-embedder","object":"model"}]})"));
    server.respond(
        "POST", QStringLiteral("/v1/embeddings"), [answerAfter, asked](const test::RecordedRequest& request) {
            if (asked) {
                asked();
            }
            const QJsonArray input = QJsonDocument::fromJson(request.body).object().value(u"input").toArray();
            QByteArray body = R"({"object":"list","model":"local-embedder","data":[)";
            for (qsizetype i = 0; i < input.size(); ++i) {
                const QByteArray hash = QCryptographicHash::hash(input[i].toString().toUtf8(), QCryptographicHash::Md5);
                body += (i ? ",{" : "{") + QByteArray(R"("object":"embedding","index":)") + QByteArray::number(i)
                    + R"(,"embedding":[)";
                for (int d = 0; d < 384; ++d) {
                    body += (d ? "," : "")
                        + QByteArray::number(double(quint8(hash[d % 16]) ^ quint8(d)) / 255.0, 'f', 4);
                }
                body += "]}";
            }
            body += R"(],"usage":{"prompt_tokens":0,"total_tokens":0}})";
            test::ScriptedResponse reply = test::ScriptedResponse::json(body);
            reply.delay = answerAfter;
            return reply;
        });
}

/// The texts the server's embedding requests have carried so far.
qsizetype embeddedTextCount(const test::ScriptedServer& server)
{
    qsizetype texts = 0;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/embeddings"))) {
        texts += QJsonDocument::fromJson(request.body).object().value(u"input").toArray().size();
    }
    return texts;
}

/// The server saved as the user's "Custom AI" connection and its model chosen for indexing, as the
/// preferences save them.
void chooseCustomEmbeddings(AppEnvironment& environment, const QUrl& server)
{
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    (void)async_test::awaitResult(
        connections.saveSelection(ProviderMeta { server.toString(), QStringLiteral("local-key") },
            aiProvider::rawValue(AIProviderEnum::lmStudio)));
    FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
    models.saveSelection(ModelPreference { aiProvider::rawValue(AIProviderEnum::lmStudio), embeddingModel },
        QStringLiteral("indexingModel"));
}

/// The program launched over `home` with a new brain open and its sources offered; nothing when a
/// step did not come. `indexed` picks the sheet's "Indexed" approach for the brain.
sources::AddSourcesSheet* openNewBrain(Program& shell, BrainViewModel*& brains, bool indexed)
{
    shell.shell().start();
    if (!until([&] { return shell.delegate().brains() != nullptr; })) {
        return nullptr;
    }
    // A user adding a large folder is past the first launch's welcome: they closed its window, and
    // the program gave way to the main window.
    if (!until([&] { return shell.shell().windows().isWindowVisible(onboardingWindowSlot); })) {
        return nullptr;
    }
    shell.shell().windows().window(onboardingWindowSlot)->close();
    shell.shell().showMainWindow();
    QWidget* window = nullptr;
    LumenoMainView* main = nullptr;
    if (!until([&] {
            window = shell.shell().windows().window(WindowSlots::mainWindow);
            main = window ? window->findChild<LumenoMainView*>() : nullptr;
            return main && window->isVisible() && main->roleSheet() && main->roleSheet()->isVisible();
        })) {
        return nullptr;
    }
    brains = shell.delegate().brains();
    QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
    QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
    if (!until([&] { return !main->roleSheet(); })) {
        return nullptr;
    }
    QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(QStringLiteral("createBrain")), Qt::LeftButton);
    BrainSettingsLumenoView* sheet = nullptr;
    if (!until([&] { return (sheet = program_over_home::findVisibleAnywhere<BrainSettingsLumenoView>()); })) {
        return nullptr;
    }
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral("Notes"));
    if (indexed) {
        // The approach is among the advanced settings.
        QTest::mouseClick(sheet->advancedToggle()->button(), Qt::LeftButton);
        QAbstractButton* option = nullptr;
        if (!until([&] {
                option = sheet->advanced() ? sheet->advanced()->knowledge()->indexedOption() : nullptr;
                return option && option->isVisible() && option->isEnabled() && !option->rect().isEmpty();
            })) {
            return nullptr;
        }
        QTest::mouseClick(option, Qt::LeftButton);
        if (!until([&] { return sheet->advanced()->knowledge()->indexedBlock()->isVisible(); })) {
            return nullptr;
        }
    }
    auto* save = sheet->findChild<QAbstractButton*>(QStringLiteral("primaryButton"));
    if (!until([&] { return save->isEnabled(); })) {
        return nullptr;
    }
    QTest::mouseClick(save, Qt::LeftButton);
    if (!until([&] {
            const auto selected = brains->selectedBrain.get();
            return selected && !brains->newlyAddedBrain.get()
                && !program_over_home::findVisibleAnywhere<BrainSettingsLumenoView>();
        })) {
        return nullptr;
    }
    if (until([&] { return !main->model().currentTourAnchor().isEmpty(); }, 5)) {
        QTest::keyClick(window, Qt::Key_Escape);
        until([&] { return main->model().currentTourAnchor().isEmpty(); });
    }
    SidebarItemView* row = nullptr;
    if (!until([&] {
            const QList<SidebarItemView*> rows = main->sidebar()->brainRows();
            row = rows.size() == 1 && rows.first()->isVisible() ? rows.first() : nullptr;
            return row != nullptr;
        })) {
        return nullptr;
    }
    QTest::mouseClick(row, Qt::LeftButton);
    sources::AddSourcesSheet* offer = nullptr;
    until([&] { return (offer = program_over_home::findVisibleAnywhere<sources::AddSourcesSheet>()); });
    return offer;
}

/// Set by "--embeddings_url": the user's "Custom AI" server is this one, a process of its own (the
/// scripted embeddings tool), rather than the bench's server inside the process, whose work would
/// count into the run's processor time and peak.
QUrl externalEmbeddings;

/// `serverTime`: how long the server takes over each request; `mixed`: a folder of documents of
/// every kind rather than notes; `awaitPictures`: the run waits for the documents' pictures after
/// its report (without it they are drawn beside the run as in the program, and the ones not drawn
/// by its end stop with the window, as when the user quits).
void addAFolder(
    benchmark::State& state, std::chrono::milliseconds serverTime, bool mixed = false, bool awaitPictures = true)
{
    const int files = int(state.range(0));
    const bool indexed = state.range(1) == 1;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    double wallSeconds = 0;
    double busyShare = 0;
    double busyMs = 0;
    double longestStallMs = 0;
    double idleStallMs = 0;
    double idleBusyShare = 0;
    double settledStallMs = 0;
    double tailSeconds = 0;
    double tailCpuMs = 0;
    double pendingAtSettle = 0;
    long peakKiB = 0;
    long startKiB = 0;
    double processMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("Notes"));
        const QStringList chosen = writeFolder(folder, files, mixed);
        if (chosen.size() != files) {
            state.SkipWithError("the folder's documents could not be written");
            return;
        }
        // Outlives the server, whose threads count into it until they are stopped.
        std::atomic<int> embeddingRequests { 0 };
        test::ScriptedServer server;
        // Counted, not recorded: the record would hold every text the run sent, in the run's peak.
        server.setRecording(false);
        serveEmbeddings(server, serverTime, [&embeddingRequests] { ++embeddingRequests; });
        const QUrl embeddings = externalEmbeddings.isEmpty() ? server.baseUrl() : externalEmbeddings;
        TestPlatformServices doubles = makeTestPlatformServices();
        AppEnvironment environment = indexed
            ? test::composeOffline(test::machineOverHome(home, doubles.services, embeddings))
            : test::composeOffline(test::machineOverHome(home, doubles.services));
        if (indexed) {
            chooseCustomEmbeddings(environment, embeddings);
        }
        environment.redactionSettings->setEnabled(state.range(2) == 1);
        const std::shared_ptr<FilePreviews> previews = environment.indexing->previews;
        Program shell(*application, std::move(environment));
        BrainViewModel* brains = nullptr;
        sources::AddSourcesSheet* offer = openNewBrain(shell, brains, indexed);
        if (!offer) {
            state.SkipWithError("the brain window did not open a new brain");
            return;
        }
        {
            Heartbeat idle;
            QElapsedTimer idleClock;
            idleClock.start();
            const double idleCpuBefore = threadCpuMs();
            idle.start();
            QEventLoop wait;
            QTimer::singleShot(1000, &wait, &QEventLoop::quit);
            wait.exec();
            idle.stop();
            idleStallMs = std::max(idleStallMs, idle.longestGapMs);
            idleBusyShare += (threadCpuMs() - idleCpuBefore) / (double(idleClock.nsecsElapsed()) / 1e6);
        }
        const QList<sources::SourceOptionRow*> options = offer->optionRows();
        sources::SourceOptionRow* browse = nullptr;
        for (sources::SourceOptionRow* option : options) {
            browse = option->badgeText() == QStringLiteral("Browse") ? option : browse;
        }
        doubles.fileChooser->setNextChoice(chosen);
        bench::resetPeak();
        startKiB = std::max(startKiB, bench::residentKiB());
        state.ResumeTiming();

        Heartbeat beat;
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = threadCpuMs();
        const double processBefore = processCpuMs();
        beat.start();
        traceSlowEvents(true);
        // The run ends with its report: a check on a timer would end it up to its interval later,
        // with whatever the window does first with the report counted in the run at random.
        QEventLoop reported;
        brains->lastReport.subscribe(&reported, [&reported](const std::optional<IndexingReport>& report) {
            if (report) {
                reported.quit();
            }
        });
        QTimer::singleShot(std::chrono::minutes(30), &reported, &QEventLoop::quit);
        QTest::mouseClick(browse, Qt::LeftButton);
        if (!brains->lastReport.get()) {
            reported.exec();
        }
        const bool ended = brains->lastReport.get().has_value();
        beat.stop();
        traceSlowEvents(false);
        reportSlowEvents("during the run", beat.longestGapMs);
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        const double cpu = (threadCpuMs() - cpuBefore) / 1e3;
        const double processCpu = processCpuMs() - processBefore;
        state.PauseTiming();
        peakKiB = std::max(peakKiB, bench::peakKiBSinceReset());
        const std::optional<IndexingReport>& report = brains->lastReport.get();
        if (!ended || !report || report->indexed != files) {
            state.SkipWithError("the folder was not indexed");
            return;
        }
        if (indexed && externalEmbeddings.isEmpty() && embeddingRequests.load() == 0) {
            state.SkipWithError("the brain asked for no vectors");
            return;
        }
        wallSeconds += wall;
        busyShare += cpu / wall;
        busyMs += cpu * 1e3;
        processMs += processCpu;
        longestStallMs = std::max(longestStallMs, beat.longestGapMs);
        {
            // What the window does once the report is in (the lists and counts of a brain that
            // just grew by thousands of files, the card's last rows) holds the user as much.
            Heartbeat after;
            after.start();
            traceSlowEvents(true);
            QEventLoop settle;
            QTimer::singleShot(1000, &settle, &QEventLoop::quit);
            settle.exec();
            after.stop();
            traceSlowEvents(false);
            reportSlowEvents("after the report", after.longestGapMs);
            settledStallMs = std::max(settledStallMs, after.longestGapMs);
        }
        if (mixed && awaitPictures) {
            // The documents' pictures are drawn after the run, by the office suite: a user who
            // keeps the window open waits this long for the last one, on the window's thread too.
            QElapsedTimer tail;
            tail.start();
            const double tailCpuBefore = threadCpuMs();
            const int drawing = previews->pending();
            QEventLoop settled;
            QObject::connect(previews.get(), &FilePreviews::settled, &settled, &QEventLoop::quit);
            QTimer::singleShot(std::chrono::minutes(30), &settled, &QEventLoop::quit);
            if (previews->pending() > 0) {
                settled.exec();
            }
            if (previews->pending() > 0) {
                state.SkipWithError("the pictures were not all drawn within 30 minutes");
                return;
            }
            // From the report on: the second the window settled for is part of the wait.
            tailSeconds += double(tail.nsecsElapsed()) / 1e9 + 1.0;
            tailCpuMs += threadCpuMs() - tailCpuBefore;
            pendingAtSettle += drawing;
        }
        state.ResumeTiming();
    }
    if (mixed && awaitPictures) {
        state.counters["pictures_tail_s"] = tailSeconds / double(state.iterations());
        state.counters["pictures_tail_gui_cpu_ms"] = tailCpuMs / double(state.iterations());
        state.counters["pictures_pending_after_1s"] = pendingAtSettle / double(state.iterations());
        state.counters["pictures_ms_per_office_file"]
            = tailSeconds / double(state.iterations()) / double(officeFiles(files)) * 1e3;
    }
    const double n = double(state.iterations());
    state.counters["wall_s"] = wallSeconds / n;
    state.counters["ms_per_file"] = wallSeconds / n / files * 1e3;
    state.counters["gui_busy_share"] = busyShare / n;
    state.counters["gui_cpu_ms"] = busyMs / n;
    state.counters["gui_longest_stall_ms"] = longestStallMs;
    state.counters["after_longest_stall_ms"] = settledStallMs;
    state.counters["idle_longest_gap_ms"] = idleStallMs;
    state.counters["idle_busy_share"] = idleBusyShare / n;
    // From the click to the report, whatever the window held before it.
    state.counters["peak_mib"] = double(peakKiB) / 1024.0;
    state.counters["start_mib"] = double(startKiB) / 1024.0;
    // Every thread's time, which a loaded machine stretches less than the wall time.
    state.counters["cpu_ms_per_file"] = processMs / n / files;
}

void AddAFolderThroughTheBrainWindow(benchmark::State& state)
{
    addAFolder(state, std::chrono::milliseconds(0));
}

/// The fourth argument: the milliseconds the server takes over each request, as a model that
/// computes its vectors does.
void AddAFolderThroughTheBrainWindowAtASlowServer(benchmark::State& state)
{
    addAFolder(state, std::chrono::milliseconds(state.range(3)));
}
QCoro::Task<std::optional<bench::HeadlessRun>> headlessRun(bench::HeadlessIndexing asked)
{
    auto indexing = bench::indexFolderHeadless(std::move(asked));
    Result<bench::HeadlessRun> run = co_await std::move(indexing);
    co_return run ? std::optional<bench::HeadlessRun>(std::move(*run)) : std::nullopt;
}

/// The same folder into a brain of the same kind by the same pipeline without the window (for an embedding brain,
/// against the same server): what the window's run is weighed against. A full-text brain goes in by the batches the
/// brain controller gives such brains. `redacted`: the embedding texts leave redacted as the program's brain window
/// sends them with redaction on, by the program's own redaction (composed as main() composes it, over a home of the
/// bench's), so the two runs do the same work.
void indexHeadless(benchmark::State& state, bool indexed, bool redacted = false,
    std::chrono::milliseconds serverTime = std::chrono::milliseconds(0), bool mixed = false)
{
    const int files = int(state.range(0));
    double wallSeconds = 0;
    double serverIdle = 0;
    double indexMsPerFile = 0;
    long peakKiB = 0;
    long startKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        const QStringList written = writeFolder(home.filePath(QStringLiteral("Notes")), files, mixed);
        if (written.size() != files) {
            state.SkipWithError("the folder's documents could not be written");
            return;
        }
        const QString folder = QFileInfo(written.first()).path();
        // Outlives the server, whose threads count into it until they are stopped.
        std::atomic<int> embeddingRequests { 0 };
        test::ScriptedServer server;
        // Counted, not recorded: the record would hold every text the run sent, and the run's peak
        // would be the server's as much as the pipeline's.
        server.setRecording(false);
        serveEmbeddings(server, serverTime, [&embeddingRequests] { ++embeddingRequests; });
        bench::HeadlessIndexing asked { folder, home.filePath(QStringLiteral("brain")), server.baseUrl().toString(),
            embeddingModel, aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-key") };
        if (!indexed) {
            asked.model = modelPreference::bm25ModelId;
            asked.provider = aiProvider::rawValue(AIProviderEnum::corvane);
            asked.batchSize = 25;
        }
        std::optional<AppEnvironment> program;
        TestPlatformServices doubles = makeTestPlatformServices();
        if (redacted) {
            program.emplace(test::composeOffline(test::machineOverHome(home, doubles.services, server.baseUrl())));
            program->redactionSettings->setEnabled(true);
            asked.sentTexts = program->sentEmbeddingTexts();
            asked.prepareSending = [held = std::weak_ptr<ProviderRedactor>(program->redactor)](
                                       const QString& scope, const ModelPreference& model) {
                prepareEmbeddingTexts(held, scope, model);
            };
        }
        bench::resetPeak();
        startKiB = std::max(startKiB, bench::residentKiB());
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const std::optional<bench::HeadlessRun> run = QCoro::waitFor(headlessRun(std::move(asked)));
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        peakKiB = std::max(peakKiB, bench::peakKiBSinceReset());
        const std::optional<IndexingReport> report = run ? std::optional<IndexingReport>(run->report) : std::nullopt;
        if (!report || report->indexed != files) {
            state.SkipWithError("the folder was not indexed");
            return;
        }
        if (indexed == (embeddingRequests.load() == 0)) {
            state.SkipWithError(indexed ? "the brain asked for no vectors" : "a full-text brain asked for vectors");
            return;
        }
        wallSeconds += wall;
        serverIdle += 1.0 - double(IndexingTimings::unionOf(*run->waits).count()) / 1e9 / wall;
        indexMsPerFile += double(run->timings->busy(IndexingPhase::Index).count()) / 1e6 / files;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["wall_s"] = wallSeconds / n;
    state.counters["ms_per_file"] = wallSeconds / n / files * 1e3;
    // The cutting step alone (its wall time, workers side by side counted once), per file.
    state.counters["index_step_ms_per_file"] = indexMsPerFile / n;
    // The run's own peak: the folder's notes were written before it, and the process's earlier runs
    // do not count.
    state.counters["peak_mib"] = double(peakKiB) / 1024.0;
    // What the process held as the run began, which the peak includes.
    state.counters["start_mib"] = double(startKiB) / 1024.0;
    // The share of the run during which no request was with the server: what the pipeline does in
    // series with the requests (a full-text brain asks for nothing: 1).
    state.counters["server_idle_share"] = serverIdle / n;
}

void IndexTheFolderHeadless(benchmark::State& state)
{
    indexHeadless(state, true);
}

/// With the embedding texts redacted as the window's run with redaction on sends them.
void IndexTheFolderHeadlessRedacted(benchmark::State& state)
{
    indexHeadless(state, true, true);
}

void IndexTheFolderHeadlessFullText(benchmark::State& state)
{
    indexHeadless(state, false);
}

/// Second argument: redaction; third: the milliseconds the server takes over each request.
void IndexTheFolderHeadlessAtASlowServer(benchmark::State& state)
{
    indexHeadless(state, true, state.range(1) == 1, std::chrono::milliseconds(state.range(2)));
}

/// A folder of documents of every kind (second argument: embeddings) beside the same folder through the
/// window, with the office suite drawing the documents' pictures.
void IndexTheMixedFolderHeadless(benchmark::State& state)
{
    indexHeadless(state, state.range(1) == 1, true, std::chrono::milliseconds(0), true);
}

void AddAMixedFolderThroughTheBrainWindow(benchmark::State& state)
{
    addAFolder(state, std::chrono::milliseconds(0), true);
}

/// A folder too large to wait for every picture of: the run is the same, its pictures drawn beside it.
void AddALargeMixedFolderThroughTheBrainWindow(benchmark::State& state)
{
    addAFolder(state, std::chrono::milliseconds(0), true, false);
}

void oneRunEach(benchmark::internal::Benchmark* run)
{
    run->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

void folderSizes(benchmark::internal::Benchmark* sizes)
{
    sizes->ArgName("files")->Arg(250)->Arg(1000)->Arg(2000)->Apply(oneRunEach);
}

BENCHMARK(IndexTheFolderHeadless)->Apply(folderSizes);
// Whether a file costs the same in a large folder as in a small one.
BENCHMARK(IndexTheFolderHeadless)
    ->Name("IndexALargeFolderHeadless")
    ->ArgName("files")
    ->Arg(3000)
    ->Arg(10000)
    ->Apply(oneRunEach);
BENCHMARK(IndexTheFolderHeadlessFullText)->Apply(folderSizes);
// Beside the window's runs with redaction on: the same pipeline redacting the same texts.
BENCHMARK(IndexTheFolderHeadlessRedacted)
    ->Name("IndexTheFolderHeadless")
    ->ArgNames({ "files", "redaction" })
    ->Args({ 250, 1 })
    ->Args({ 1000, 1 })
    ->Args({ 2000, 1 })
    ->Apply(oneRunEach);

BENCHMARK(AddAFolderThroughTheBrainWindow)
    ->ArgNames({ "files", "embeddings", "redaction" })
    ->ArgsProduct({ { 250, 1000, 2000 }, { 0, 1 }, { 1 } })
    ->Args({ 1000, 1, 0 })
    ->Args({ 10000, 0, 1 })
    ->Apply(oneRunEach);

BENCHMARK(IndexTheMixedFolderHeadless)
    ->ArgNames({ "files", "embeddings" })
    ->ArgsProduct({ { 250, 1000, 2000 }, { 0, 1 } })
    ->Apply(oneRunEach);
// The third argument is the redaction switch, as in the notes' runs: on, as the headless runs redact.
BENCHMARK(AddAMixedFolderThroughTheBrainWindow)
    ->ArgNames({ "files", "embeddings", "redaction" })
    ->ArgsProduct({ { 250, 1000, 2000 }, { 0, 1 }, { 1 } })
    ->Apply(oneRunEach);

// A server that takes 10 ms over each request: what the run does between two requests (reading,
// cutting and redacting the next batch, writing the last) either waits its turn behind each answer
// or is done while the server works, which a server answering at once cannot show.
BENCHMARK(IndexTheFolderHeadlessAtASlowServer)
    ->Name("IndexTheFolderHeadless")
    ->ArgNames({ "files", "redaction", "server_ms" })
    ->ArgsProduct({ { 1000 }, { 0, 1 }, { 10 } })
    ->Apply(oneRunEach);
BENCHMARK(AddAFolderThroughTheBrainWindowAtASlowServer)
    ->Name("AddAFolderThroughTheBrainWindow")
    ->ArgNames({ "files", "embeddings", "redaction", "server_ms" })
    ->ArgsProduct({ { 1000 }, { 1 }, { 0, 1 }, { 10 } })
    ->Apply(oneRunEach);

/// The child of `ResumeAnAddKilledInTheBrainWindow`: the program over `home` adds the notes of
/// `folder` to a new brain whose vectors come from the user's server at `server`, through the
/// brain window, and goes on until it is killed.
int addAndWaitToBeKilled(QApplication& application, const QString& home, const QUrl& server, const QString& folder)
{
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment environment = test::composeOffline(test::machineOverHome(QDir(home), doubles.services, server));
    chooseCustomEmbeddings(environment, server);
    Program shell(application, std::move(environment));
    BrainViewModel* brains = nullptr;
    sources::AddSourcesSheet* offer = openNewBrain(shell, brains, true);
    if (!offer) {
        std::fprintf(stderr, "the brain window did not open a new brain\n");
        return 2;
    }
    sources::SourceOptionRow* browse = nullptr;
    for (sources::SourceOptionRow* option : offer->optionRows()) {
        browse = option->badgeText() == QStringLiteral("Browse") ? option : browse;
    }
    QStringList chosen;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        chosen.append(folder + u'/' + name);
    }
    doubles.fileChooser->setNextChoice(chosen);
    QTest::mouseClick(browse, Qt::LeftButton);
    return application.exec();
}

/// A folder of notes added through the brain window of a program that is killed (SIGKILL, as `kill -9` ends it) once
/// the server has had the second argument's number of embedding requests; the program started again over the same
/// home, the banner's "Add them" clicked. Reported: the embedding requests before the kill and after the click (and
/// the texts they carried), the files the resumed add indexed, and its wall time. The server takes 50 ms over each
/// request, as a model that computes its vectors does.
void ResumeAnAddKilledInTheBrainWindow(benchmark::State& state)
{
    const int files = int(state.range(0));
    const int killAt = int(state.range(1));
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("Notes"));
        writeNotes(folder, files);
        std::atomic<qint64> child { 0 };
        std::atomic<int> asked { 0 };
        test::ScriptedServer server;
        serveEmbeddings(server, std::chrono::milliseconds(50), [&] {
            if (++asked == killAt && child.load() > 0) {
                ::kill(pid_t(child.load()), SIGKILL);
            }
        });
        QProcess adding;
        adding.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        adding.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--add-and-wait"), home.path(), server.baseUrl().toString(), folder });
        if (!adding.waitForStarted()) {
            state.SkipWithError("the program did not start");
            return;
        }
        child = adding.processId();
        if (!adding.waitForFinished(600000) || adding.exitStatus() != QProcess::CrashExit) {
            state.SkipWithError("the program was not killed during its add");
            return;
        }
        const auto embeddings = [&server] {
            return server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
        };
        const qsizetype beforeKill = qsizetype(embeddings().size());

        TestPlatformServices doubles = makeTestPlatformServices();
        AppEnvironment environment
            = test::composeOffline(test::machineOverHome(QDir(home.path()), doubles.services, server.baseUrl()));
        chooseCustomEmbeddings(environment, server.baseUrl());
        // A launch after the first: the settings the first wrote are temporary here, so it is told.
        environment.defaults->setValue(QStringLiteral("alreadyInstalled"), true);
        Program shell(*application, std::move(environment));
        shell.shell().start();
        if (!until([&] { return shell.delegate().brains() != nullptr; })) {
            state.SkipWithError("the program did not start again");
            return;
        }
        shell.shell().showMainWindow();
        BrainViewModel* brains = shell.delegate().brains();
        QWidget* window = nullptr;
        if (!until([&] {
                window = shell.shell().windows().window(WindowSlots::mainWindow);
                return window && window->isVisible() && !brains->brain.get().isEmpty();
            })) {
            state.SkipWithError("the main window did not show the brain");
            return;
        }
        brains->selectBrain(brains->brain.get().first().objectId);
        LumenoErrorItemView* card = nullptr;
        if (!until([&] {
                card = nullptr;
                // The window is looked up each time: the launch may put another in its slot.
                window = shell.shell().windows().window(WindowSlots::mainWindow);
                if (!window) {
                    return false;
                }
                for (LumenoErrorItemView* shown : window->findChildren<LumenoErrorItemView*>()) {
                    card = shown->isVisible() && shown->actionButton()
                            && shown->actionButton()->text() == QStringLiteral("Add them")
                        ? shown
                        : card;
                }
                return card != nullptr;
            })) {
            std::fprintf(stderr, "adds on record: %d\n", int(brains->fileAdds().interruptedAdds().size()));
            for (const LumenoErrorItem& banner : brains->errorListView.get()) {
                std::fprintf(stderr, "banner: %s [%s]\n", qPrintable(banner.message), qPrintable(banner.actionTitle));
            }
            state.SkipWithError("the window offered no \"Add them\"");
            return;
        }
        std::fprintf(stderr, "the banner: %s\n", qPrintable(card->message()->text()));
        const qsizetype atClick = qsizetype(embeddings().size());
        const qsizetype textsAtClick = embeddedTextCount(server);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(card->actionButton(), Qt::LeftButton);
        const bool ended = until(
            [&] {
                return brains->lastReport.get().has_value() && !brains->isLoading.get()
                    && brains->fileAdds().interruptedAdds().isEmpty();
            },
            600);
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        if (!ended) {
            state.SkipWithError("the resumed add did not end");
            return;
        }
        state.counters["requests_before_kill"] = double(beforeKill);
        state.counters["requests_after_click"] = double(embeddings().size()) - double(atClick);
        state.counters["texts_after_click"] = double(embeddedTextCount(server) - textsAtClick);
        state.counters["indexed_after_click"] = brains->lastReport.get()->indexed;
        state.counters["resumed_wall_s"] = wall;
        state.ResumeTiming();
    }
}
BENCHMARK(ResumeAnAddKilledInTheBrainWindow)->ArgNames({ "files", "kill_at" })->Args({ 500, 7 })->Apply(oneRunEach);

/// With "--large_folders": the folders whose cost per file, set beside the 1,000-file run's, shows
/// whether a run grows with the brain it fills. They take minutes, so the plain run leaves them out.
void registerLargeFolders()
{
    for (const int files : { 3000, 10000 }) {
        benchmark::RegisterBenchmark("IndexTheFolderHeadless", IndexTheFolderHeadless)
            ->ArgName("files")
            ->Arg(files)
            ->Apply(oneRunEach);
        benchmark::RegisterBenchmark("IndexTheFolderHeadless", IndexTheFolderHeadlessRedacted)
            ->ArgNames({ "files", "redaction" })
            ->Args({ files, 1 })
            ->Apply(oneRunEach);
        benchmark::RegisterBenchmark("IndexTheFolderHeadlessFullText", IndexTheFolderHeadlessFullText)
            ->ArgName("files")
            ->Arg(files)
            ->Apply(oneRunEach);
    }
    // Documents of every kind, the kind most of a run's memory goes to; the 20,000-, 22,000- and
    // 40,000-file folders show whether the memory a run holds stays flat past 10,000. The 22,000
    // files' chunks are just past 2^19 rows, where a row table that doubles as it grows would move.
    benchmark::RegisterBenchmark("IndexTheMixedFolderHeadless", IndexTheMixedFolderHeadless)
        ->ArgNames({ "files", "embeddings" })
        ->ArgsProduct({ { 3000, 10000, 20000, 22000, 40000 }, { 0, 1 } })
        ->Apply(oneRunEach);
    // The window's runs read the redaction switch as their third argument.
    benchmark::RegisterBenchmark("AddAFolderThroughTheBrainWindow", AddAFolderThroughTheBrainWindow)
        ->ArgNames({ "files", "embeddings", "redaction" })
        ->Args({ 3000, 0, 1 })
        ->Args({ 3000, 1, 1 })
        ->Args({ 10000, 1, 1 })
        ->Apply(oneRunEach);
    // Whether a file costs the window the same in a brain of 40,000 as in one of 1,000. A folder of
    // 40,000 documents takes the office suite most of an hour to draw, so these runs end at the
    // report, and their cost per file is weighed among themselves.
    benchmark::RegisterBenchmark("AddALargeMixedFolderThroughTheBrainWindow", AddALargeMixedFolderThroughTheBrainWindow)
        ->ArgNames({ "files", "embeddings", "redaction" })
        ->ArgsProduct({ { 1000, 10000, 40000 }, { 0, 1 }, { 1 } })
        ->Apply(oneRunEach);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program's composition sets it before any run. The headless runs compose nothing, and
    // would otherwise be weighed under the allocator's default, which the program never runs with.
    corvane::settleAllocatorPolicy();
    for (int i = 1; i < argc;) {
        const std::string_view argument(argv[i]);
        int taken = 0;
        if (argument == "--large_folders") {
            registerLargeFolders();
            taken = 1;
        } else if (argument == "--embeddings_url" && i + 1 < argc) {
            externalEmbeddings = QUrl(QString::fromLocal8Bit(argv[i + 1]));
            taken = 2;
        } else if (argument == "--mixed_folders" && i + 1 < argc) {
            keptMixedFolders = QString::fromLocal8Bit(argv[i + 1]);
            taken = 2;
        }
        if (taken == 0) {
            ++i;
            continue;
        }
        std::copy(argv + i + taken, argv + argc, argv + i);
        argc -= taken;
        argv[argc] = nullptr;
    }
    TracingApplication app(argc, argv);
    if (argc == 5 && std::string_view(argv[1]) == "--add-and-wait") {
        return addAndWaitToBeKilled(app, QString::fromLocal8Bit(argv[2]), QUrl(QString::fromLocal8Bit(argv[3])),
            QString::fromLocal8Bit(argv[4]));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
