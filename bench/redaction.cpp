// bench-deps: corvane_redaction
// Redaction throughput on texts of 0.5 to 8 MiB in which about 2% of the characters are personal data, on office
// mails and minutes with about 3%, and on what people type to the assistant with about 3% and 8%, with the Linux
// tagger, language identification and data detector.
#include "detector/GazetteerLanguageTagger.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/PatternDataDetector.h"
#include "redaction/PIIDetector.h"
#include "redaction/PIIRedactor.h"

#include "BenchBusinessProse.h"
#include "BenchConversation.h"
#include "BenchProse.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace corvane;

namespace {

std::shared_ptr<PIIDetector> linuxDetector()
{
    return std::make_shared<PIIDetector>(std::make_shared<GazetteerLanguageTagger>(),
        std::make_shared<Cld2LanguageIdentifier>(), std::make_shared<PatternDataDetector>());
}

// A short text of the same words: the patterns are compiled and the word lists loaded on first use,
// once per program, which no timed pass should count.
QString warmText(const bench::Prose& words)
{
    return bench::makeProse(4096, 0.3, words);
}

// Texts are counted in characters (UTF-16 units), not bytes.
void countCharacters(benchmark::State& state, const QString& text)
{
    state.counters["chars_per_second"]
        = benchmark::Counter(double(state.iterations()) * double(text.size()), benchmark::Counter::kIsRate);
}

void BM_DetectOneMegabyte(benchmark::State& state)
{
    const QString text = bench::makeProse(1 << 20, 0.02, bench::englishWords());
    const auto detector = linuxDetector();
    benchmark::DoNotOptimize(detector->detectAll(warmText(bench::englishWords())));
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector->detectAll(text));
    }
    countCharacters(state, text);
}
BENCHMARK(BM_DetectOneMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Detects in a text of `lines` repeated to the benchmark's length.
void detectRepeatedLines(benchmark::State& state, const QStringList& lines)
{
    QString text;
    for (qsizetype i = 0; text.size() < state.range(0); ++i) {
        text += lines[i % lines.size()];
    }
    const auto detector = linuxDetector();
    benchmark::DoNotOptimize(detector->detectAll(warmText(bench::englishWords())));
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector->detectAll(text));
    }
    countCharacters(state, text);
}

// Letters, invoices and contact sheets are dense with addresses and phone numbers in the four languages, each row of
// the data detector reaching around its street words: a megabyte of them costs the data detector most.
void BM_DetectAddressesAndPhones(benchmark::State& state)
{
    const QStringList lines { u"Send it to Flat 2, 14 Kingsley Road, Harrogate HG1 5JT by Friday. "_qs,
        u"Bitte an Lindenstraße 14, 60313 Frankfurt am Main liefern, Tel. 030 / 123 456 78. "_qs,
        u"Envoyez au 12 rue de la Paix, 17000 La Rochelle avant lundi, au 01 23 45 67 89. "_qs,
        u"Mándelo a Calle Mayor 25, 28013 Madrid, o llame al (+34) 912 345 678. "_qs,
        u"The Board Room on Level 2 and the Main Hall were booked for 1 250 000 visitors. "_qs };
    detectRepeatedLines(state, lines);
}
BENCHMARK(BM_DetectAddressesAndPhones)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Streets without a number beside digits, houses known by their name and identifiers a few words after their label
// and its verb: the street row without a number reaches around every street word no address holds, and the label
// rows read the words up to their verb.
void BM_DetectNamedHousesAndLabelledNumbers(benchmark::State& state)
{
    const QStringList lines { u"Property: The Old Forge, Church Lane, Little Snoring, Fakenham NR21 0JE. "_qs,
        u"We meet on Church Lane at 10:30 on 12 May, near the car park by gate 4. "_qs,
        u"The passport number we have on file for her is 120935771, Telf.: 912345678. "_qs,
        u"Le numéro de dossier patient de Lilou à l'hôpital est le 55029174, rue de Rivoli 2. "_qs,
        u"Die Versichertennummer von Leni lautet M458201937, Handy 01712345678. "_qs };
    detectRepeatedLines(state, lines);
}
BENCHMARK(BM_DetectNamedHousesAndLabelledNumbers)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Numbers shaped like tax ids or case numbers are each checked for a legal prefix ("section 12-3456789")
// in the twenty characters before them: a long text of many must not be read again for each.
void BM_DetectNumberedClauses(benchmark::State& state)
{
    QString text;
    for (int i = 0; text.size() < state.range(0); ++i) {
        text += (i % 2 ? u"see section "_qs : u"reference "_qs) + QString::number(10 + i % 90) + u'-'
            + QString::number(1000000 + i % 9000000) + u", then "_qs;
    }
    const auto detector = linuxDetector();
    benchmark::DoNotOptimize(detector->detectAll(warmText(bench::englishWords())));
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector->detectAll(text));
    }
    countCharacters(state, text);
}
BENCHMARK(BM_DetectNumberedClauses)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Redaction must not slow down as the text grows: a long document is redacted as fast per byte as
// a short one.
void BM_Redact(benchmark::State& state)
{
    const QString text = bench::makeProse(state.range(0), 0.02, bench::englishWords());
    QTemporaryDir dir;
    PIIRedactor redactor({ linuxDetector(), nullptr, nullptr, nullptr, EntityMapFiles(dir.path()), 256 });
    benchmark::DoNotOptimize(redactor.redact(warmText(bench::englishWords()), u"Bench"_qs, u"warm"_qs));
    int scope = 0;
    for (auto _ : state) {
        // A fresh conversation each time, as a provider's one-call scope would be.
        benchmark::DoNotOptimize(redactor.redact(text, u"Bench"_qs, QString::number(++scope)));
    }
    countCharacters(state, text);
}
BENCHMARK(BM_Redact)->Arg(1 << 19)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Redacts prose of `words` of the benchmark's length, each time in a fresh conversation.
void redactProse(benchmark::State& state, const bench::Prose& words)
{
    const QString text = bench::makeProse(state.range(0), 0.02, words);
    QTemporaryDir dir;
    PIIRedactor redactor({ linuxDetector(), nullptr, nullptr, nullptr, EntityMapFiles(dir.path()), 256 });
    benchmark::DoNotOptimize(redactor.redact(warmText(words), u"Bench"_qs, u"warm"_qs));
    int scope = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(redactor.redact(text, u"Bench"_qs, QString::number(++scope)));
    }
    countCharacters(state, text);
}

// Each language at 1 and 8 MiB: its cost per character stays the same as the text grows.
void BM_RedactGerman(benchmark::State& state)
{
    redactProse(state, bench::germanWords());
}
BENCHMARK(BM_RedactGerman)->Arg(1 << 19)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedactFrench(benchmark::State& state)
{
    redactProse(state, bench::frenchWords());
}
BENCHMARK(BM_RedactFrench)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedactSpanish(benchmark::State& state)
{
    redactProse(state, bench::spanishWords());
}
BENCHMARK(BM_RedactSpanish)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Redacts office mails and minutes of `words` of the benchmark's length, each time in a fresh conversation: whole
/// sentences on lines of their own, capitalised words that are no names, about 3% personal values.
void redactBusinessProse(benchmark::State& state, const bench::BusinessProse& words)
{
    const QString text = bench::makeBusinessProse(state.range(0), 0.03, words);
    QTemporaryDir dir;
    PIIRedactor redactor({ linuxDetector(), nullptr, nullptr, nullptr, EntityMapFiles(dir.path()), 256 });
    benchmark::DoNotOptimize(redactor.redact(bench::makeBusinessProse(4096, 0.3, words), u"Bench"_qs, u"warm"_qs));
    int scope = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(redactor.redact(text, u"Bench"_qs, QString::number(++scope)));
    }
    countCharacters(state, text);
}

void BM_RedactEnglishMail(benchmark::State& state)
{
    redactBusinessProse(state, bench::englishBusinessProse());
}
BENCHMARK(BM_RedactEnglishMail)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedactGermanMail(benchmark::State& state)
{
    redactBusinessProse(state, bench::germanBusinessProse());
}
BENCHMARK(BM_RedactGermanMail)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedactFrenchMail(benchmark::State& state)
{
    redactBusinessProse(state, bench::frenchBusinessProse());
}
BENCHMARK(BM_RedactFrenchMail)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedactSpanishMail(benchmark::State& state)
{
    redactBusinessProse(state, bench::spanishBusinessProse());
}
BENCHMARK(BM_RedactSpanishMail)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Redacts turns typed to the assistant of `words`, of the benchmark's length (first argument) with the per cent of
/// personal data the second gives, each time in a fresh conversation.
void redactConversation(benchmark::State& state, const bench::Conversation& words)
{
    const QString text = bench::makeConversation(state.range(0), double(state.range(1)) / 100.0, words);
    QTemporaryDir dir;
    PIIRedactor redactor({ linuxDetector(), nullptr, nullptr, nullptr, EntityMapFiles(dir.path()), 256 });
    benchmark::DoNotOptimize(redactor.redact(bench::makeConversation(4096, 0.3, words), u"Bench"_qs, u"warm"_qs));
    int scope = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(redactor.redact(text, u"Bench"_qs, QString::number(++scope)));
    }
    countCharacters(state, text);
}

void conversationSizes(benchmark::internal::Benchmark* b)
{
    for (const int64_t size : { int64_t(1) << 20, int64_t(1) << 23 }) {
        for (const int64_t share : { 3, 8 }) {
            b->Args({ size, share });
        }
    }
    b->ArgNames({ "chars", "personal%" })->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_RedactEnglishConversation(benchmark::State& state)
{
    redactConversation(state, bench::englishConversation());
}
BENCHMARK(BM_RedactEnglishConversation)->Apply(conversationSizes);

void BM_RedactGermanConversation(benchmark::State& state)
{
    redactConversation(state, bench::germanConversation());
}
BENCHMARK(BM_RedactGermanConversation)->Apply(conversationSizes);

void BM_RedactFrenchConversation(benchmark::State& state)
{
    redactConversation(state, bench::frenchConversation());
}
BENCHMARK(BM_RedactFrenchConversation)->Apply(conversationSizes);

void BM_RedactSpanishConversation(benchmark::State& state)
{
    redactConversation(state, bench::spanishConversation());
}
BENCHMARK(BM_RedactSpanishConversation)->Apply(conversationSizes);

} // namespace

BENCHMARK_MAIN();
