// bench-deps: corvane_redaction
// Redaction throughput on texts of 0.5 to 8 MiB in which about 2% of the characters are personal data, with the
// Linux tagger, language identification and data detector.
#include "detector/LanguageTaggerGazetteer.h"
#include "platform/DataDetectorPatterns.h"
#include "platform/LanguageIdCld2.h"
#include "redaction/PIIDetector.h"
#include "redaction/PIIRedactor.h"

#include "BenchProse.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace corvane;

namespace {

const bench::Prose& englishWords()
{
    static const bench::Prose words { bench::englishFiller(),
        { u"Anna Schmidt"_qs, u"john.miller@example.org"_qs, u"+49 30 1234567"_qs, u"4111 1111 1111 1111"_qs,
            u"DE89 3704 0044 0532 0130 00"_qs, u"Siemens AG"_qs, u"Berlin"_qs, u"(555) 123-4567"_qs,
            u"Pierre Dubois"_qs, u"sarah_j@mail.co.uk"_qs },
        u" said the "_qs };
    return words;
}

const bench::Prose& germanWords()
{
    static const bench::Prose words { bench::germanFiller(),
        { u"Anna Schmidt"_qs, u"in Welzhausen"_qs, u"nach Bad Wildungen"_qs, u"+49 30 1234567"_qs,
            u"DE89 3704 0044 0532 0130 00"_qs, u"Brandt Logistik GmbH"_qs, u"Herr Brandt aus Eschwege"_qs,
            u"in Rosenheim Markus Lehner"_qs, u"k.weber@beispiel.de"_qs, u"Lindenweg 4, 34117 Kassel"_qs },
        u" sagte der "_qs };
    return words;
}

const bench::Prose& frenchWords()
{
    static const bench::Prose words { bench::frenchFiller(),
        { u"Pierre Dubois"_qs, u"à Villeurbanne"_qs, u"Mme Lefèvre"_qs, u"+33 1 23 45 67 89"_qs,
            u"FR76 3000 6000 0112 3456 7890 189"_qs, u"Dubois Transports SARL"_qs, u"12 rue de la Paix, 75002 Paris"_qs,
            u"claire.martin@exemple.fr"_qs, u"chez Renault"_qs, u"Jean-Luc Moreau"_qs },
        u" a dit le "_qs };
    return words;
}

const bench::Prose& spanishWords()
{
    static const bench::Prose words { bench::spanishFiller(),
        { u"María García"_qs, u"en Alcobendas"_qs, u"la señora Beltrán"_qs, u"+34 912 345 678"_qs,
            u"ES91 2100 0418 4502 0005 1332"_qs, u"Construcciones Ibarra S.L."_qs, u"Calle Mayor 25, 28013 Madrid"_qs,
            u"jorge.ruiz@ejemplo.es"_qs, u"de Telefónica"_qs, u"José Luis Ortega"_qs },
        u" dijo el "_qs };
    return words;
}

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
    const QString text = bench::makeProse(1 << 20, 0.02, englishWords());
    const auto detector = linuxDetector();
    benchmark::DoNotOptimize(detector->detectAll(warmText(englishWords())));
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
    benchmark::DoNotOptimize(detector->detectAll(warmText(englishWords())));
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
    benchmark::DoNotOptimize(detector->detectAll(warmText(englishWords())));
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
    const QString text = bench::makeProse(state.range(0), 0.02, englishWords());
    QTemporaryDir dir;
    PIIRedactor redactor({ linuxDetector(), nullptr, nullptr, nullptr, EntityMapFiles(dir.path()), 256 });
    benchmark::DoNotOptimize(redactor.redact(warmText(englishWords()), u"Bench"_qs, u"warm"_qs));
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
    redactProse(state, germanWords());
}
BENCHMARK(BM_RedactGerman)->Arg(1 << 19)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedactFrench(benchmark::State& state)
{
    redactProse(state, frenchWords());
}
BENCHMARK(BM_RedactFrench)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedactSpanish(benchmark::State& state)
{
    redactProse(state, spanishWords());
}
BENCHMARK(BM_RedactSpanish)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
