// bench-deps: corvane_ui_chat corvane_chat
// The GUI thread while a reply streams into the chat screen the program shows: a provider paced
// by the clock (60 pieces a second) → the chat session → the screen model → the chat column with
// its message rows, offscreen. Reported: the GUI thread's processor time over the wall time (busy),
// the gaps of a 5 ms heartbeat over 50 ms (stalls, the longest gap), for the whole reply and for
// its last quarter (a flat cost shows the same figures in both), the area painted per piece, and
// how many rows out of sight are parked; and the time from handing the session a thread of 2,000 turns to the chat's
// first paint. Run with QT_QPA_PLATFORM=offscreen.
#include "BenchRedactor.h"
#include "ai/provider/BaseAIProvider.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "chat/screen/ChatReadiness.h"
#include "chat/screen/ChatScreenBrains.h"
#include "chat/screen/ChatScreenModel.h"
#include "foundation/UserDefaults.h"
#include "store/StoreSchemas.h"
#include "testing/ScriptedChatSeams.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/chat/screen/ChatMessageLumenoView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace corvane;

namespace {

double threadCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// The reply a model writes: paragraphs of words, now and then a list or a fenced code block.
QString pieceAt(int i)
{
    if (i % 240 == 239) {
        return QStringLiteral("\n\n```cpp\nint value = %1;\nreturn value * 2;\n```\n\n").arg(i);
    }
    if (i % 150 == 149) {
        return QStringLiteral("\n\n- item %1 with **bold** text\n- another item\n\n").arg(i);
    }
    if (i % 40 == 39) {
        return QStringLiteral("end.\n\n");
    }
    return i % 7 == 0 ? QStringLiteral("**word%1** ").arg(i) : QStringLiteral("word%1 ").arg(i);
}

class PacedProvider final : public BaseAIProvider
{
public:
    PacedProvider(std::shared_ptr<const ProviderEnvironment> environment, std::shared_ptr<int> pieces)
        : BaseAIProvider(std::move(environment), Options {})
        , m_pieces(std::move(pieces))
    { }
    std::shared_ptr<BaseAIProvider> clone() const override
    {
        auto copy = std::make_shared<PacedProvider>(environment(), m_pieces);
        return copy;
    }
    AIProviderEnum kind() const override { return AIProviderEnum::openAI; }
    QCoro::Task<TextStream> sendMessageStream(QString) override { co_return pieces(*m_pieces); }

private:
    static TextStream pieces(int count)
    {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i) {
            // 60 pieces a second, on the clock (a late piece does not push the later ones back).
            const qint64 due = (i * 1000LL) / 60;
            if (clock.elapsed() < due) {
                auto wait = QCoro::sleepFor(std::chrono::milliseconds(due - clock.elapsed()));
                co_await std::move(wait);
            }
            co_yield pieceAt(i);
        }
    }

    std::shared_ptr<int> m_pieces;
};

class Checkers final : public chat::ReadinessCheckers
{
public:
    QCoro::Task<std::optional<QString>> brainFiles(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> chatProvider(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> embeddingProvider(QString, QString) override { co_return std::nullopt; }
    bool isKnownProvider(const QString&) const override { return true; }
};

class Brains final : public chat::ChatScreenBrains
{
public:
    std::optional<QString> selectedBrainName() const override { return std::nullopt; }
    std::optional<QUuid> selectedBrainId() const override { return std::nullopt; }
    std::optional<chat::SelectedBrainRecord> selectedRecord() const override { return std::nullopt; }
    QStringList brainNames() const override { return {}; }
    std::optional<int> cachedFileCount(const QUuid&) const override { return std::nullopt; }
    void loadFileCountIfNeeded(const QUuid&) override { }
    int webpagesCount() const override { return 0; }
    int integrationsCount() const override { return 0; }
    bool isCurrentChatOffline(const QString&) const override { return false; }
    std::optional<QList<chat::SuggestedQuestion>> cachedQuestions(const QString&) const override
    {
        return std::nullopt;
    }
};

QList<chat::MessageRow> turns(int count)
{
    QList<chat::MessageRow> list;
    for (int i = 0; i < count; ++i) {
        chat::MessageRow turn;
        turn.sendText = QStringLiteral("Question number %1 about the quarter?").arg(i);
        turn.responseText = QStringLiteral(
            "## Answer %1\nRevenue grew by **%1%** in the north.\n\n- one\n- two\n\n```python\nprint(%1)\n```")
                                .arg(i);
        turn.isAssistantReply = true;
        list.append(turn);
    }
    return list;
}

/// A chat session over a temporary store, its screen model and the chat column, as the program
/// builds them for the main window.
struct Screen
{
    explicit Screen(int pieces)
        : piecesToSend(std::make_shared<int>(pieces))
    {
        store = std::make_unique<ObjectStore>(chatStoreDefinition(), chatStoreProfile(), dir.path());
        threads = std::make_unique<chat::ChatThreads>(*store, chat::ChatThreadServices {});
        threads->session().currentModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
        chat::ViewModelServices services;
        services.threads = threads.get();
        vm = std::make_unique<chat::ViewModel>(services, seams, seams, seams,
            std::make_shared<PacedProvider>(std::make_shared<ProviderEnvironment>(redactor), piecesToSend));
        defaults = UserDefaults::createTemporary();
        chat::ChatScreenServices screen;
        screen.session = vm.get();
        screen.threads = threads.get();
        screen.defaults = defaults.get();
        screen.brains = std::make_shared<Brains>();
        screen.checkers = std::make_shared<Checkers>();
        ui::RenderServices render;
        render.animations = false;
        host = std::make_unique<ui::ChatMessageLumenoView>(screen, ui::ComposerFactory {}, render);
        host->resize(1280, 800);
        host->show();
        settle();
    }

    void openThread(QList<chat::MessageRow> rows)
    {
        vm->sendWillChange();
        threads->session().currentUUID = QUuid::createUuid();
        threads->session().messages = std::move(rows);
    }

    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
        }
    }

    QTemporaryDir dir;
    std::shared_ptr<bench::PlaceholderRedactor> redactor = std::make_shared<bench::PlaceholderRedactor>();
    std::shared_ptr<int> piecesToSend;
    std::unique_ptr<ObjectStore> store;
    std::unique_ptr<chat::ChatThreads> threads;
    corvane::test::ScriptedChatSeams seams;
    std::unique_ptr<chat::ViewModel> vm;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<ui::ChatMessageLumenoView> host;
};

/// The area widgets were asked to paint, summed over every widget a paint reaches (a parent and the
/// child it draws under both count), so that drawing again what did not change shows.
class PaintedArea final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
                pixels += double(rect.width()) * rect.height();
            }
        }
        return false;
    }
    double pixels = 0;
};

/// How the GUI thread fared over a stretch of wall time.
struct Stretch
{
    double cpuStart = 0;
    qint64 wallStartMs = 0;
    int stalls = 0;
    qint64 longestGapMs = 0;
};

void streamIntoTheLastOfFortyTurns(benchmark::State& state)
{
    const int pieces = int(state.range(0));
    Screen screen(pieces);
    screen.openThread(turns(40));
    Screen::settle();

    QElapsedTimer wall;
    Stretch whole;
    Stretch lastQuarter;
    bool inLastQuarter = false;
    qint64 lastBeat = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, &heartbeat, [&] {
        const qint64 now = wall.elapsed();
        const qint64 gap = now - lastBeat;
        lastBeat = now;
        for (Stretch* stretch : { &whole, inLastQuarter ? &lastQuarter : nullptr }) {
            if (stretch) {
                stretch->longestGapMs = std::max(stretch->longestGapMs, gap);
                stretch->stalls += gap > 50 ? 1 : 0;
            }
        }
    });
    PaintedArea painted;
    qApp->installEventFilter(&painted);
    for (auto _ : state) {
        bool finished = false;
        QObject::connect(screen.vm.get(), &chat::ViewModel::answerFinished, &heartbeat, [&] { finished = true; });
        wall.start();
        whole.cpuStart = threadCpuSeconds();
        heartbeat.start();
        auto sending = screen.vm->send({ .text = QStringLiteral("Tell me everything") });
        QCoro::waitFor(std::move(sending));
        const qint64 quarterMs = (pieces * 1000LL / 60) * 3 / 4;
        while (!finished) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!inLastQuarter && wall.elapsed() >= quarterMs) {
                inLastQuarter = true;
                lastQuarter.cpuStart = threadCpuSeconds();
                lastQuarter.wallStartMs = wall.elapsed();
            }
        }
        heartbeat.stop();
    }
    const double wallSeconds = double(wall.elapsed()) / 1000.0;
    const double cpu = threadCpuSeconds();
    state.counters["busy_pct"] = 100.0 * (cpu - whole.cpuStart) / wallSeconds;
    state.counters["stalls_over_50ms"] = whole.stalls;
    state.counters["longest_gap_ms"] = double(whole.longestGapMs);
    state.counters["last_quarter_busy_pct"]
        = 100.0 * (cpu - lastQuarter.cpuStart) / (wallSeconds - double(lastQuarter.wallStartMs) / 1000.0);
    state.counters["last_quarter_stalls"] = lastQuarter.stalls;
    state.counters["last_quarter_longest_gap_ms"] = double(lastQuarter.longestGapMs);
    qApp->removeEventFilter(&painted);
    state.counters["painted_px_per_piece"] = painted.pixels / pieces;
    const QList<ui::MessageRowView*> rows = screen.host->content()->messageList()->rows();
    state.counters["rows_made"] = double(rows.size());
    state.counters["rows_parked"] = double(
        std::count_if(rows.cbegin(), rows.cend(), [](const ui::MessageRowView* row) { return row->isParked(); }));
}
BENCHMARK(streamIntoTheLastOfFortyTurns)->Arg(600)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void openThreadOfTwoThousandTurns(benchmark::State& state)
{
    const QList<chat::MessageRow> rows = turns(2000);
    for (auto _ : state) {
        Screen screen(0);
        QElapsedTimer clock;
        clock.start();
        screen.openThread(rows);
        // The first paint that shows the thread: rows made, laid out and drawn.
        ui::MessageListView* list = screen.host->content()->messageList();
        while (list->rows().isEmpty()) {
            QCoreApplication::processEvents();
        }
        const QPixmap frame = screen.host->grab();
        benchmark::DoNotOptimize(frame);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["rows_made"] = double(list->rows().size());
    }
}
BENCHMARK(openThreadOfTwoThousandTurns)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
