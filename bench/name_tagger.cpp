// bench-deps: corvane_detector
// The name tagger alone on 1 MiB of German, English, French and Spanish prose with a few names in it: German
// capitalises every noun, so nearly every other word is asked the name rules, which makes German the tagger's slow
// case.
#include "detector/GazetteerLanguageTagger.h"
#include "platform/WordDictionary.h"

#include "BenchProse.h"

#include <QResource>

#include <benchmark/benchmark.h>

#include <map>

using namespace corvane;

namespace {

/// Each language's filler with the names, firms, places and look-alikes strewn into it, and the words that join them.
const bench::Prose& words(const QString& language)
{
    static const std::map<QString, bench::Prose> all {
        { u"en"_qs,
            { bench::englishFiller(),
                { u"Anna Schmidt"_qs, u"Siemens AG"_qs, u"Berlin"_qs, u"Pierre Dubois"_qs,
                    u"the University of Bristol"_qs, u"Dr. Aoife Brennan"_qs, u"in Ludlow"_qs },
                u" said the "_qs } },
        { u"de"_qs,
            { bench::germanFiller(),
                { u"Anna Schmidt"_qs, u"in Welzhausen"_qs, u"nach Bad Wildungen"_qs, u"Brandt Logistik GmbH"_qs,
                    u"Herr Brandt aus Eschwege"_qs, u"in Rosenheim Markus Lehner"_qs, u"Lindenweg 4, 34117 Kassel"_qs },
                u" sagte der "_qs } },
        { u"fr"_qs,
            { bench::frenchFiller(),
                { u"Claire Dubois"_qs, u"chez Renault"_qs, u"à Vierzon"_qs, u"sur Notion"_qs, u"Cher Client"_qs,
                    u"le vol Ryanair"_qs, u"Bonjour Camille"_qs },
                u" a dit la "_qs } },
        { u"es"_qs,
            { bench::spanishFiller(),
                { u"Lucía Romero"_qs, u"en Telefónica"_qs, u"en Albacete"_qs, u"por Trelmo"_qs, u"Hola Equipo"_qs,
                    u"el vuelo de Vueling"_qs, u"Estimado señor Gómez"_qs },
                u" dijo la "_qs } },
    };
    return all.at(language);
}

void tag(benchmark::State& state, const bench::Prose& words, const QString& language)
{
    const QString text = bench::makeProse(state.range(0), 0.02, words);
    const GazetteerLanguageTagger tagger;
    // The word lists load on first use; the steady state is what a long document costs.
    benchmark::DoNotOptimize(tagger.nameTokens(text.left(1000), language));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tagger.nameTokens(text, language));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_TagGerman(benchmark::State& state)
{
    tag(state, words(u"de"_qs), u"de"_qs);
}
BENCHMARK(BM_TagGerman)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TagEnglish(benchmark::State& state)
{
    tag(state, words(u"en"_qs), u"en"_qs);
}
BENCHMARK(BM_TagEnglish)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TagFrench(benchmark::State& state)
{
    tag(state, words(u"fr"_qs), u"fr"_qs);
}
BENCHMARK(BM_TagFrench)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TagSpanish(benchmark::State& state)
{
    tag(state, words(u"es"_qs), u"es"_qs);
}
BENCHMARK(BM_TagSpanish)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without a language the tagger first guesses one from the text's function words.
void BM_TagGermanUnknownLanguage(benchmark::State& state)
{
    tag(state, words(u"de"_qs), QString());
}
BENCHMARK(BM_TagGermanUnknownLanguage)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worst case of the dictionaries' rules: every name no list knows, every capitalised common word and every word
// addressed by a comma asks the dictionaries.
void BM_TagEnglishUnlistedNames(benchmark::State& state)
{
    static const bench::Prose prose { bench::englishFiller(),
        { u"Tendai is covering the desk."_qs, u"Wiremu, can you check?"_qs, u"Finance is covering the costs."_qs,
            u"Lemon and Honey Biscuits"_qs, u"Keoni left the keys."_qs, u"Anyway, can you send it?"_qs },
        u" said the "_qs };
    tag(state, prose, u"en"_qs);
}
BENCHMARK(BM_TagEnglishUnlistedNames)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the first text a program tags pays once for the dictionaries: the index is read in place from the program's
// file, and only its table of where each hash prefix starts is built.
void BM_LoadWordDictionary(benchmark::State& state)
{
    const QResource resource(u":/dictionary/words.idx"_qs);
    const QByteArray index
        = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()));
    for (auto _ : state) {
        const WordDictionary dictionary(index);
        benchmark::DoNotOptimize(dictionary.spellings(QStringView(u"warehouse")));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * index.size());
}
BENCHMARK(BM_LoadWordDictionary)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
