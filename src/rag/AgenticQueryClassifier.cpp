/*
 * Sorts a question into simple or complex by phrase rules first and a weighted score last. The
 * text is lower-cased and trimmed, its language is detected, and performClassification then tries
 * the rules in a fixed order, where the first rule that matches gives the verdict. The rules read
 * phrase tables built in the constructor: some hold one list per language with English as the
 * fallback, others are single English lists applied to text in any language. A question that no
 * rule catches is scored on word count, verbs and question words, and structure. The order of the
 * rules matters, because many questions match several of them with opposite verdicts.
 */
#include "rag/AgenticQueryClassifier.h"

#include "foundation/Graphemes.h"
#include "index/fulltext/WordTagger.h"
#include "platform/Cld2LanguageIdentifier.h"

#include <QSet>

#include <algorithm>

namespace corvane {

namespace agentic_classifier_detail {

using LanguageTable = AgenticQueryClassifier::LanguageTable;

// The language codes are the row keys of the tables below and must stay spelled as they are there.
// The code for traditional Chinese has no row, so listFor gives it the English lists.
const QString english = QStringLiteral("en");
const QString japanese = QStringLiteral("ja");
const QString simplifiedChinese = QStringLiteral("zh");
const QString traditionalChinese = QStringLiteral("zh-Hant");

// The recogniser reads no more of the question than this many characters.
constexpr qsizetype languageWindow = 100;

// Entries in this and the other tables must be lower case, because they are searched in text that
// normalised() has lower-cased. An entry also matches inside longer words: "compare" hits
// "compared" but not "comparing".
LanguageTable reasoningIndicatorsTable()
{
    return {
        { QStringLiteral("en"),
            { QStringLiteral("compare"), QStringLiteral("contrast"), QStringLiteral("analyze"),
                QStringLiteral("analyse") } },
        { QStringLiteral("es"),
            { QStringLiteral("comparar"), QStringLiteral("contrastar"), QStringLiteral("analizar") } },
        { QStringLiteral("fr"),
            { QStringLiteral("comparer"), QStringLiteral("contraster"), QStringLiteral("analyser") } },
        { QStringLiteral("de"),
            { QStringLiteral("vergleichen"), QStringLiteral("gegenüberstellen"), QStringLiteral("analysieren") } },
        { QStringLiteral("ja"), { QStringLiteral("比較"), QStringLiteral("対比"), QStringLiteral("分析") } },
        { QStringLiteral("zh"), { QStringLiteral("比较"), QStringLiteral("对比"), QStringLiteral("分析") } },
    };
}

// Phrases of a question that asks for reasons or relations. They may stand anywhere in the text,
// so "what is the impact of rain on crops" is complex although it opens like a simple question.
LanguageTable reasoningQuestionsTable()
{
    return {
        { QStringLiteral("en"),
            { QStringLiteral("why"), QStringLiteral("how does"), QStringLiteral("how do"),
                QStringLiteral("what are the differences"), QStringLiteral("pros and cons"),
                QStringLiteral("advantages and disadvantages"), QStringLiteral("relationship between"),
                QStringLiteral("impact of"), QStringLiteral("effect of") } },
        { QStringLiteral("es"),
            { QStringLiteral("por qué"), QStringLiteral("cómo funciona"), QStringLiteral("cuáles son las diferencias"),
                QStringLiteral("pros y contras"), QStringLiteral("ventajas y desventajas"),
                QStringLiteral("relación entre"), QStringLiteral("impacto de"), QStringLiteral("efecto de") } },
        { QStringLiteral("fr"),
            { QStringLiteral("pourquoi"), QStringLiteral("comment fonctionne"),
                QStringLiteral("quelles sont les différences"), QStringLiteral("avantages et inconvénients"),
                QStringLiteral("relation entre"), QStringLiteral("impact de"), QStringLiteral("effet de") } },
        { QStringLiteral("de"),
            { QStringLiteral("warum"), QStringLiteral("wie funktioniert"), QStringLiteral("was sind die unterschiede"),
                QStringLiteral("vor- und nachteile"), QStringLiteral("beziehung zwischen"),
                QStringLiteral("auswirkung von"), QStringLiteral("effekt von") } },
        { QStringLiteral("ja"),
            { QStringLiteral("なぜ"), QStringLiteral("どのように"), QStringLiteral("違いは何"),
                QStringLiteral("メリットとデメリット"), QStringLiteral("関係"), QStringLiteral("影響"),
                QStringLiteral("効果") } },
        { QStringLiteral("zh"),
            { QStringLiteral("为什么"), QStringLiteral("怎么"), QStringLiteral("有什么区别"), QStringLiteral("优缺点"),
                QStringLiteral("优势和劣势"), QStringLiteral("之间的关系"), QStringLiteral("影响"),
                QStringLiteral("效果") } },
    };
}

// Checked in the same step as the reasoning tables, ahead of the scope rule, so a hit here is
// complex even when the question names a single brain.
LanguageTable evaluationIndicatorsTable()
{
    return {
        { QStringLiteral("en"), { QStringLiteral("evaluate"), QStringLiteral("assess"), QStringLiteral("critique") } },
        { QStringLiteral("es"), { QStringLiteral("evaluar"), QStringLiteral("valorar"), QStringLiteral("criticar") } },
        { QStringLiteral("fr"),
            { QStringLiteral("évaluer"), QStringLiteral("évaluation"), QStringLiteral("critiquer") } },
        { QStringLiteral("de"),
            { QStringLiteral("bewerten"), QStringLiteral("beurteilen"), QStringLiteral("kritisieren") } },
        { QStringLiteral("ja"), { QStringLiteral("評価"), QStringLiteral("査定"), QStringLiteral("批評") } },
        { QStringLiteral("zh"), { QStringLiteral("评估"), QStringLiteral("评价"), QStringLiteral("批评") } },
    };
}

// Verbs that ask for something new to be made. They belong to the first rule as well, so no later
// rule can turn such a request into a simple one.
LanguageTable creationIndicatorsTable()
{
    return {
        { QStringLiteral("en"),
            { QStringLiteral("improve"), QStringLiteral("optimize"), QStringLiteral("generate"),
                QStringLiteral("create"), QStringLiteral("design"), QStringLiteral("plan") } },
        { QStringLiteral("es"),
            { QStringLiteral("mejorar"), QStringLiteral("optimizar"), QStringLiteral("generar"),
                QStringLiteral("crear"), QStringLiteral("diseñar"), QStringLiteral("planificar") } },
        { QStringLiteral("fr"),
            { QStringLiteral("améliorer"), QStringLiteral("optimiser"), QStringLiteral("générer"),
                QStringLiteral("créer"), QStringLiteral("concevoir"), QStringLiteral("planifier") } },
        { QStringLiteral("de"),
            { QStringLiteral("verbessern"), QStringLiteral("optimieren"), QStringLiteral("generieren"),
                QStringLiteral("erstellen"), QStringLiteral("entwerfen"), QStringLiteral("planen") } },
        { QStringLiteral("ja"),
            { QStringLiteral("改善"), QStringLiteral("最適化"), QStringLiteral("生成"), QStringLiteral("作成"),
                QStringLiteral("設計"), QStringLiteral("計画") } },
        { QStringLiteral("zh"),
            { QStringLiteral("改进"), QStringLiteral("优化"), QStringLiteral("生成"), QStringLiteral("创建"),
                QStringLiteral("设计"), QStringLiteral("计划") } },
    };
}

// Holds verbs of output and also names of output forms, so "show sales as a chart" matches without
// a verb such as "export". The scope rule runs earlier: "export the notes from this brain" stays
// simple.
LanguageTable exportOutputActionsTable()
{
    return {
        { QStringLiteral("en"),
            { QStringLiteral("export"), QStringLiteral("download"), QStringLiteral("convert"),
                QStringLiteral("save as"), QStringLiteral("output as"), QStringLiteral("write to"),
                QStringLiteral("produce"), QStringLiteral("mindmap"), QStringLiteral("chart"), QStringLiteral("table"),
                QStringLiteral("graph"), QStringLiteral("diagram"), QStringLiteral("flowchart"),
                QStringLiteral("timeline"), QStringLiteral("visualization"), QStringLiteral("infographic"),
                QStringLiteral("generate"), QStringLiteral("create as"), QStringLiteral("give me in"),
                QStringLiteral("make into") } },
        { QStringLiteral("es"),
            { QStringLiteral("exportar"), QStringLiteral("descargar"), QStringLiteral("convertir"),
                QStringLiteral("guardar como"), QStringLiteral("producir"), QStringLiteral("mapa mental"),
                QStringLiteral("gráfico"), QStringLiteral("tabla"), QStringLiteral("diagrama"), QStringLiteral("flujo"),
                QStringLiteral("línea de tiempo"), QStringLiteral("visualización"), QStringLiteral("infografía"),
                QStringLiteral("generar") } },
        { QStringLiteral("fr"),
            { QStringLiteral("exporter"), QStringLiteral("télécharger"), QStringLiteral("convertir"),
                QStringLiteral("enregistrer sous"), QStringLiteral("produire"), QStringLiteral("carte mentale"),
                QStringLiteral("graphique"), QStringLiteral("tableau"), QStringLiteral("diagramme"),
                QStringLiteral("organigramme"), QStringLiteral("chronologie"), QStringLiteral("visualisation"),
                QStringLiteral("infographie"), QStringLiteral("générer") } },
        { QStringLiteral("de"),
            { QStringLiteral("exportieren"), QStringLiteral("herunterladen"), QStringLiteral("konvertieren"),
                QStringLiteral("speichern unter"), QStringLiteral("produzieren"), QStringLiteral("mindmap"),
                QStringLiteral("diagramm"), QStringLiteral("tabelle"), QStringLiteral("grafik"),
                QStringLiteral("flussdiagramm"), QStringLiteral("zeitstrahl"), QStringLiteral("visualisierung"),
                QStringLiteral("infografik"), QStringLiteral("generieren") } },
        { QStringLiteral("ja"),
            { QStringLiteral("エクスポート"), QStringLiteral("ダウンロード"), QStringLiteral("変換"),
                QStringLiteral("名前を付けて保存"), QStringLiteral("生成"), QStringLiteral("マインドマップ"),
                QStringLiteral("チャート"), QStringLiteral("表"), QStringLiteral("グラフ"), QStringLiteral("図"),
                QStringLiteral("フローチャート"), QStringLiteral("タイムライン"),
                QStringLiteral("ビジュアライゼーション"), QStringLiteral("インフォグラフィック") } },
        { QStringLiteral("zh"),
            { QStringLiteral("导出"), QStringLiteral("下载"), QStringLiteral("转换"), QStringLiteral("另存为"),
                QStringLiteral("生成"), QStringLiteral("思维导图"), QStringLiteral("图表"), QStringLiteral("表格"),
                QStringLiteral("图形"), QStringLiteral("流程图"), QStringLiteral("时间线"), QStringLiteral("可视化"),
                QStringLiteral("信息图") } },
    };
}

// Unlike the other tables, these entries must open the question; matchesSimplePattern compares
// them with its first words. "find" therefore says nothing about a text that has the word in the
// middle.
LanguageTable simpleQueryPatternsTable()
{
    return {
        { QStringLiteral("en"),
            { QStringLiteral("what is"), QStringLiteral("who is"), QStringLiteral("when is"),
                QStringLiteral("where is"), QStringLiteral("which"), QStringLiteral("define"),
                QStringLiteral("definition of"), QStringLiteral("meaning of"), QStringLiteral("find"),
                QStringLiteral("search for"), QStringLiteral("show me"), QStringLiteral("list") } },
        { QStringLiteral("es"),
            { QStringLiteral("qué es"), QStringLiteral("quién es"), QStringLiteral("cuándo es"),
                QStringLiteral("dónde está"), QStringLiteral("cuál"), QStringLiteral("definir"),
                QStringLiteral("definición de"), QStringLiteral("significado de"), QStringLiteral("encontrar"),
                QStringLiteral("buscar"), QStringLiteral("muéstrame"), QStringLiteral("listar") } },
        { QStringLiteral("fr"),
            { QStringLiteral("qu'est-ce que"), QStringLiteral("qui est"), QStringLiteral("quand est"),
                QStringLiteral("où est"), QStringLiteral("quel"), QStringLiteral("définir"),
                QStringLiteral("définition de"), QStringLiteral("signification de"), QStringLiteral("trouver"),
                QStringLiteral("chercher"), QStringLiteral("montre-moi"), QStringLiteral("lister") } },
        { QStringLiteral("de"),
            { QStringLiteral("was ist"), QStringLiteral("wer ist"), QStringLiteral("wann ist"),
                QStringLiteral("wo ist"), QStringLiteral("welche"), QStringLiteral("definieren"),
                QStringLiteral("definition von"), QStringLiteral("bedeutung von"), QStringLiteral("finden"),
                QStringLiteral("suchen"), QStringLiteral("zeig mir"), QStringLiteral("auflisten") } },
        { QStringLiteral("ja"),
            { QStringLiteral("とは"), QStringLiteral("誰"), QStringLiteral("いつ"), QStringLiteral("どこ"),
                QStringLiteral("どれ"), QStringLiteral("定義"), QStringLiteral("意味"), QStringLiteral("見つける"),
                QStringLiteral("検索"), QStringLiteral("表示"), QStringLiteral("リスト") } },
        { QStringLiteral("zh"),
            { QStringLiteral("是什么"), QStringLiteral("是谁"), QStringLiteral("什么时候"), QStringLiteral("在哪里"),
                QStringLiteral("哪个"), QStringLiteral("定义"), QStringLiteral("含义"), QStringLiteral("查找"),
                QStringLiteral("搜索"), QStringLiteral("显示"), QStringLiteral("列表") } },
    };
}

// Phrases that tie a question to one brain or to the user's own files. Since a substring is
// enough, the short "this brain" also covers "from this brain" and "in this brain".
LanguageTable scopeLimitersTable()
{
    return {
        { QStringLiteral("en"),
            { QStringLiteral("from this brain"), QStringLiteral("in this brain"), QStringLiteral("this brain"),
                QStringLiteral("from the brain"), QStringLiteral("in the brain"), QStringLiteral("the brain"),
                QStringLiteral("from current brain"), QStringLiteral("in current brain"),
                QStringLiteral("current brain"), QStringLiteral("from active brain"), QStringLiteral("in active brain"),
                QStringLiteral("active brain"), QStringLiteral("in my indexed files"), QStringLiteral("in my files"),
                QStringLiteral("in my data"), QStringLiteral("in my documents") } },
        { QStringLiteral("es"),
            { QStringLiteral("de este cerebro"), QStringLiteral("en este cerebro"), QStringLiteral("este cerebro"),
                QStringLiteral("del cerebro"), QStringLiteral("en el cerebro"), QStringLiteral("el cerebro"),
                QStringLiteral("en mis archivos indexados"), QStringLiteral("en mis archivos"),
                QStringLiteral("en mis datos"), QStringLiteral("en mis documentos") } },
        { QStringLiteral("fr"),
            { QStringLiteral("de ce cerveau"), QStringLiteral("dans ce cerveau"), QStringLiteral("ce cerveau"),
                QStringLiteral("du cerveau"), QStringLiteral("dans le cerveau"), QStringLiteral("le cerveau"),
                QStringLiteral("dans mes fichiers indexés"), QStringLiteral("dans mes fichiers"),
                QStringLiteral("dans mes données"), QStringLiteral("dans mes documents") } },
        { QStringLiteral("de"),
            { QStringLiteral("von diesem gehirn"), QStringLiteral("in diesem gehirn"), QStringLiteral("diesem gehirn"),
                QStringLiteral("vom gehirn"), QStringLiteral("im gehirn"), QStringLiteral("das gehirn"),
                QStringLiteral("in meinen indizierten dateien"), QStringLiteral("in meinen dateien"),
                QStringLiteral("in meinen daten"), QStringLiteral("in meinen dokumenten") } },
        { QStringLiteral("ja"),
            { QStringLiteral("このブレインから"), QStringLiteral("このブレインで"), QStringLiteral("このブレイン"),
                QStringLiteral("ブレインから"), QStringLiteral("ブレインで"), QStringLiteral("ブレイン"),
                QStringLiteral("インデックスされたファイル"), QStringLiteral("ファイル内"), QStringLiteral("データ内"),
                QStringLiteral("ドキュメント内") } },
        { QStringLiteral("zh"),
            { QStringLiteral("从这个大脑"), QStringLiteral("在这个大脑"), QStringLiteral("这个大脑"),
                QStringLiteral("从大脑"), QStringLiteral("在大脑中"), QStringLiteral("大脑"),
                QStringLiteral("在我的索引文件中"), QStringLiteral("在我的文件中"), QStringLiteral("在我的数据中"),
                QStringLiteral("在我的文档中") } },
    };
}

// These verbs have two roles: they make a question simple wherever they stand in it, and they are
// the precondition for containsComplexityOverride to turn that verdict around.
QStringList simpleDescriptivePatternsList()
{
    return { QStringLiteral("summarize"), QStringLiteral("summarise"), QStringLiteral("describe"),
        QStringLiteral("explain") };
}

// Read by containsComplexityOverride, so a word from this list counts there just when a
// descriptive verb is present too: "explain the impact" is complex, "what is the impact" is
// simple.
QStringList complexityKeywordsList()
{
    return { QStringLiteral("implications"), QStringLiteral("impact"), QStringLiteral("effect"),
        QStringLiteral("consequences"), QStringLiteral("liability"), QStringLiteral("risks"),
        QStringLiteral("benefits"), QStringLiteral("outcomes"), QStringLiteral("advantages"),
        QStringLiteral("disadvantages"), QStringLiteral("trade-offs"), QStringLiteral("considerations"),
        QStringLiteral("ramifications"), QStringLiteral("repercussions"), QStringLiteral("mindmap"),
        QStringLiteral("image") };
}

// Conditions of time or circumstance that make a descriptive request complex, as in "summarize
// sales after march". Without a descriptive verb they have no effect.
QStringList temporalConditionalConstraintsList()
{
    return { QStringLiteral("after"), QStringLiteral("before"), QStringLiteral("since"), QStringLiteral("following"),
        QStringLiteral("during"), QStringLiteral("prior to"), QStringLiteral("until"), QStringLiteral("if"),
        QStringLiteral("when"), QStringLiteral("unless"), QStringLiteral("in case of") };
}

// Routine topics that switch off the research rule of the override. They do not switch off its
// other tests: "summarize notes about meetings" is simple, "summarize notes about meetings and
// sales" is complex because of " and ".
QStringList genericTopicsList()
{
    return { QStringLiteral("company policies"), QStringLiteral("projects"), QStringLiteral("reports"),
        QStringLiteral("meetings"), QStringLiteral("work"), QStringLiteral("tasks"), QStringLiteral("sales") };
}

// These phrases count together with a descriptive verb and without a generic topic; on their own
// they decide nothing.
QStringList researchPatternsList()
{
    return { QStringLiteral("documents about"), QStringLiteral("files about"), QStringLiteral("notes about"),
        QStringLiteral("documents on"), QStringLiteral("files on"), QStringLiteral("notes on") };
}

// Used in two places: one hit makes a question complex in matchesComplexPattern, and
// calculateStructuralComplexity counts how many different entries occur.
QStringList complexConjunctionsList()
{
    return { QStringLiteral("and then"), QStringLiteral("but also"), QStringLiteral("however"),
        QStringLiteral("although"), QStringLiteral("while"), QStringLiteral("besides"), QStringLiteral("furthermore"),
        QStringLiteral("moreover"), QStringLiteral("in addition"), QStringLiteral("on the other hand"),
        QStringLiteral("whereas") };
}

QStringList userQueryPatternsList()
{
    return { QStringLiteral("do i have"), QStringLiteral("have i"), QStringLiteral("did i"), QStringLiteral("how many"),
        QStringLiteral("how much") };
}

// "show me my" overlaps with the simple opening "show me". "show me my invoices" comes out complex
// because performClassification tests this list before the simple openings.
QStringList actionPatternsList()
{
    return { QStringLiteral("show me my"), QStringLiteral("show my"), QStringLiteral("give me my"),
        QStringLiteral("get my"), QStringLiteral("all my"), QStringLiteral("all of my") };
}

// None of these phrases contains an English scope limiter. That matters because the scope rule
// runs first and would otherwise claim the question as bound to one brain.
QStringList globalBrainPatternsList()
{
    return { QStringLiteral("all brains"), QStringLiteral("all brain"), QStringLiteral("all my brains"),
        QStringLiteral("from all brains"), QStringLiteral("in all brains"), QStringLiteral("across all brains"),
        QStringLiteral("every brain"), QStringLiteral("each brain") };
}

// The blanks belong to the separators: they keep "brand" or "sort" from counting as a clause
// break. The list is built on the first call and shared afterwards, so callers get a reference
// that stays valid.
const QStringList& clauseSeparators()
{
    static const QStringList separators { QStringLiteral(" and "), QStringLiteral(" or "), QStringLiteral(" but ") };
    return separators;
}

// Compared with whole tokens, not substrings, so "whatever" does not count as "what". A set suits
// this, as calculateLinguisticComplexity looks up every word of the text.
const QSet<QString>& questionWords()
{
    static const QSet<QString> words { QStringLiteral("what"), QStringLiteral("how"), QStringLiteral("why"),
        QStringLiteral("when"), QStringLiteral("where"), QStringLiteral("who"), QStringLiteral("which"),
        QStringLiteral("whose") };
    return words;
}

// Returns a reference into the table, which is valid while the table lives and is not changed; the
// callers pass members of the classifier.
const QStringList& listFor(const LanguageTable& table, const QString& language)
{
    // A language without a row, such as Italian, is matched against the English list. A new table
    // therefore needs an "en" row, or the fallback would dereference the end iterator.
    const auto it = table.constFind(language);
    // Every table holds an English list, so the fallback always finds one.
    return it != table.constEnd() ? *it : *table.constFind(english);
}

// Plain substring search, case-sensitive, so both the text and the entries must be in lower case.
// An empty list gives false.
bool containsAny(const QString& text, const QStringList& entries)
{
    return std::any_of(entries.begin(), entries.end(), [&](const QString& entry) { return text.contains(entry); });
}

// Identifiers spell Chinese several ways; the tables know simplified Chinese as "zh" and tell
// traditional Chinese apart only for its token threshold.
QString canonicalLanguage(const QString& code)
{
    // Plain "zh" needs no case of its own: it already is the table key and passes through at the
    // end.
    if (code == u"zh-CN" || code == u"zh-Hans") {
        return simplifiedChinese;
    }
    if (code == u"zh-TW" || code == u"zh-Hant") {
        return traditionalChinese;
    }
    // Other codes pass unchanged. One that is not a table key, for instance one with a region
    // suffix, ends up on the English lists in listFor.
    return code;
}

// Counts the starts of words, that is each step from blank to non-blank, so runs of blanks add
// nothing and an empty text gives 0. Text written without blanks counts as one word, however long
// it is.
qsizetype blankSeparatedWordCount(const QString& text)
{
    qsizetype count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool blank = c.isSpace();
        if (!blank && !inWord) {
            ++count;
        }
        inWord = !blank;
    }
    return count;
}

// Non-overlapping occurrences, as splitting at the separator counts them: " and and " holds one.
qsizetype occurrences(const QString& text, const QString& separator)
{
    qsizetype count = 0;
    // The search resumes behind the whole separator, so a blank shared by two separators is used
    // up by the first. The separator must not be empty, since the position would then stop
    // advancing and the loop would not end.
    for (qsizetype from = text.indexOf(separator); from >= 0; from = text.indexOf(separator, from + separator.size())) {
        ++count;
    }
    return count;
}

// Both entry points pass their query through here before any matching. Trimming also keeps leading
// blanks from using up part of the window that detectQueryLanguage reads.
QString normalised(const QString& query)
{
    return query.toLower().trimmed();
}

} // namespace agentic_classifier_detail

namespace aqc_detail = agentic_classifier_detail;

// Either argument may be null and is then replaced by the default implementation.
// detectQueryLanguage and score dereference the two members without a check, so this is the place
// that has to fill them.
AgenticQueryClassifier::AgenticQueryClassifier(
    std::shared_ptr<const LanguageIdentifier> languageIdentifier, std::shared_ptr<const WordTagger> wordTagger)
    : reasoningIndicators(aqc_detail::reasoningIndicatorsTable())
    , reasoningQuestions(aqc_detail::reasoningQuestionsTable())
    , evaluationIndicators(aqc_detail::evaluationIndicatorsTable())
    , creationIndicators(aqc_detail::creationIndicatorsTable())
    , exportOutputActions(aqc_detail::exportOutputActionsTable())
    , simpleQueryPatterns(aqc_detail::simpleQueryPatternsTable())
    , scopeLimiters(aqc_detail::scopeLimitersTable())
    , simpleDescriptivePatterns(aqc_detail::simpleDescriptivePatternsList())
    , complexityKeywords(aqc_detail::complexityKeywordsList())
    , temporalConditionalConstraints(aqc_detail::temporalConditionalConstraintsList())
    , genericTopics(aqc_detail::genericTopicsList())
    , researchPatterns(aqc_detail::researchPatternsList())
    , complexConjunctions(aqc_detail::complexConjunctionsList())
    , userQueryPatterns(aqc_detail::userQueryPatternsList())
    , actionPatterns(aqc_detail::actionPatternsList())
    , globalBrainPatterns(aqc_detail::globalBrainPatternsList())
    , m_languageIdentifier(
          languageIdentifier ? std::move(languageIdentifier) : std::make_shared<Cld2LanguageIdentifier>())
    , m_wordTagger(wordTagger ? std::move(wordTagger) : defaultWordTagger())
{ }

AgenticQueryClassifier::~AgenticQueryClassifier() = default;

QueryComplexity AgenticQueryClassifier::classifyQuery(const QString& query) const
{
    return performClassification(query);
}

bool AgenticQueryClassifier::isSimpleQuery(const QString& query) const
{
    return classifyQuery(query) == QueryComplexity::simple;
}

// Maps the two verdicts onto the retrieval levels: simple becomes moderate, which means one
// retrieval, and complex stays complex. Nothing is awaited here, so there is no step for the token
// to interrupt.
QCoro::Task<QueryComplexityLevel> AgenticQueryClassifier::classify(QString query, CancelToken)
{
    co_return classifyQuery(query) == QueryComplexity::simple ? QueryComplexityLevel::moderate
                                                              : QueryComplexityLevel::complex;
}

// Runs the rules from strongest to weakest and stops at the first that decides. An empty query
// matches no phrase, has fewer than four words and so comes out simple without being scored.
QueryComplexity AgenticQueryClassifier::performClassification(const QString& query) const
{
    const QString text = aqc_detail::normalised(query);
    const QString language = detectQueryLanguage(text);
    // Must come before the scope rule: "compare the contracts in this brain" needs reasoning
    // although it names one brain.
    if (matchesReasoningIndicators(text, language)) {
        return QueryComplexity::complex;
    }
    // A question bound to one brain is answered from that brain alone, so only the descriptive
    // override can still make it complex.
    if (matchesScopeLimiter(text, language)) {
        // "how many invoices are in this brain" ends here as simple, although "how many" is a
        // complex pattern further down. "summarize the risks in this brain" ends here as complex,
        // because "summarize" and "risks" together trigger the override.
        return containsComplexityOverride(text) ? QueryComplexity::complex : QueryComplexity::simple;
    }
    // Has to precede the simple rule, since a simple opening can lead into a compound request:
    // "find my notes and then translate them" opens with "find" but is complex because of "and
    // then".
    if (matchesComplexPattern(text) || matchesExportOperation(text, language)) {
        return QueryComplexity::complex;
    }
    if (matchesSimplePattern(text, language)) {
        return containsComplexityOverride(text) ? QueryComplexity::complex : QueryComplexity::simple;
    }
    // Reached just by questions of four words or more that matched none of the phrase rules.
    return score(text, language).complexity;
}

bool AgenticQueryClassifier::matchesSimplePattern(const QString& text, const QString& language) const
{
    // Spanish opens a question with "¿" and French quotes it in "« … »": the question's first word
    // comes after them.
    QStringView opening(text);
    // Works on a view, so text is not copied and must outlive it. "¿qué es" becomes "qué es" and
    // then matches its prefix; a text of nothing but punctuation becomes empty and matches none.
    while (!opening.isEmpty() && (opening.front().isPunct() || opening.front().isSpace())) {
        opening = opening.mid(1);
    }
    const QStringList& prefixes = aqc_detail::listFor(simpleQueryPatterns, language);
    if (std::any_of(
            prefixes.begin(), prefixes.end(), [&](const QString& prefix) { return opening.startsWith(prefix); })) {
        return true;
    }
    // The descriptive verbs count anywhere in the text, unlike the prefixes above. The word limit
    // makes "best pasta recipe" simple with its three words, while a fourth word would send it on
    // to the score.
    return aqc_detail::containsAny(text, simpleDescriptivePatterns) || aqc_detail::blankSeparatedWordCount(text) < 4;
}

bool AgenticQueryClassifier::matchesExportOperation(const QString& text, const QString& language) const
{
    return aqc_detail::containsAny(text, aqc_detail::listFor(exportOutputActions, language));
}

// Decides whether a question already taken for simple is complex after all. It is consulted after
// a scope hit and after a simple hit, and takes no language because its lists are English for
// every text.
bool AgenticQueryClassifier::containsComplexityOverride(const QString& text) const
{
    // This guard is needed because the callers also arrive here with texts that have no
    // descriptive verb, such as "what is the impact". Without it the keyword "impact" alone would
    // make that question complex.
    if (!aqc_detail::containsAny(text, simpleDescriptivePatterns)) {
        return false;
    }
    // Summarising notes about a named subject means gathering them first; notes about a routine
    // topic are one search away.
    if (aqc_detail::containsAny(text, researchPatterns) && !aqc_detail::containsAny(text, genericTopics)) {
        // "summarize notes about kant" returns here, while "summarize notes about meetings" names
        // a generic topic and goes on to the tests below.
        return true;
    }
    return aqc_detail::containsAny(text, complexityKeywords) || text.contains(u" and ")
        || aqc_detail::containsAny(text, temporalConditionalConstraints);
}

// One hit in one of the four lists is enough. The lists are English and are applied whatever
// language was detected.
bool AgenticQueryClassifier::matchesComplexPattern(const QString& text) const
{
    return aqc_detail::containsAny(text, complexConjunctions) || aqc_detail::containsAny(text, userQueryPatterns)
        || aqc_detail::containsAny(text, actionPatterns) || aqc_detail::containsAny(text, globalBrainPatterns);
}

bool AgenticQueryClassifier::matchesScopeLimiter(const QString& text, const QString& language) const
{
    return aqc_detail::containsAny(text, aqc_detail::listFor(scopeLimiters, language));
}

// Joins the four tables that outrank every other rule. An entry added to one of them makes each
// question containing it complex, even one bound to a single brain.
bool AgenticQueryClassifier::matchesReasoningIndicators(const QString& text, const QString& language) const
{
    return aqc_detail::containsAny(text, aqc_detail::listFor(reasoningIndicators, language))
        || aqc_detail::containsAny(text, aqc_detail::listFor(reasoningQuestions, language))
        || aqc_detail::containsAny(text, aqc_detail::listFor(evaluationIndicators, language))
        || aqc_detail::containsAny(text, aqc_detail::listFor(creationIndicators, language));
}

// Returns a value from 0 to 1: up to 0.6 for linked clauses and up to 0.4 for length.
double AgenticQueryClassifier::calculateStructuralComplexity(const QString& text) const
{
    // Counts the different conjunctions present, not how often each occurs. When
    // performClassification leads here the count is 0, as a hit would already have returned
    // complex; it can be higher through classifyWithDebugInfo.
    const auto conjunctions = std::count_if(complexConjunctions.begin(), complexConjunctions.end(),
        [&](const QString& conjunction) { return text.contains(conjunction); });
    const double conjunctionPart = 0.5 * double(conjunctions);
    qsizetype clauses = 0;
    // Repeats do count here, and " and then " adds to both parts: 0.5 as a conjunction and 0.2 for
    // its " and ".
    for (const QString& separator : aqc_detail::clauseSeparators()) {
        clauses += aqc_detail::occurrences(text, separator);
    }
    const double characterPart = double(graphemeCount(text)) / 150.0;
    // Each part is capped before weighting, so a very long text cannot make up for missing
    // clauses. With 75 characters, one conjunction and two separators the result is 0.6 * 0.9 +
    // 0.4 * 0.5 = 0.74.
    return 0.6 * std::min(1.0, conjunctionPart + 0.2 * double(clauses)) + 0.4 * std::min(1.0, characterPart);
}

QString AgenticQueryClassifier::detectQueryLanguage(const QString& text) const
{
    const std::optional<QString> code
        = m_languageIdentifier->dominantLanguage(firstGraphemes(text, aqc_detail::languageWindow));
    // No answer and an empty code both mean English, so the callers get a usable language for
    // every text.
    return code && !code->isEmpty() ? aqc_detail::canonicalLanguage(*code) : aqc_detail::english;
}

int AgenticQueryClassifier::getTokenThreshold(const QString& language)
{
    // Words in these scripts carry more meaning each, so fewer make a long question.
    if (language == aqc_detail::japanese) {
        return 6;
    }
    // Both Chinese codes must be tested, because canonicalLanguage keeps them apart.
    if (language == aqc_detail::simplifiedChinese || language == aqc_detail::traditionalChinese) {
        return 5;
    }
    return complexTokenThreshold;
}

// Grows linearly with the number of words and stays at 1 from the threshold on. For Chinese, three
// words give 3 / 5 = 0.6.
double AgenticQueryClassifier::calculateTokenComplexity(const QList<TaggedWord>& words, const QString& language) const
{
    return std::min(1.0, double(words.size()) / double(getTokenThreshold(language)));
}

double AgenticQueryClassifier::calculateLinguisticComplexity(const QList<TaggedWord>& words) const
{
    qsizetype verbs = 0;
    qsizetype questions = 0;
    for (const TaggedWord& word : words) {
        // The two tests are independent, so one word can count both as a verb and as a question
        // word.
        if (word.lexicalClass == LexicalClass::Verb) {
            ++verbs;
        }
        if (aqc_detail::questionWords().contains(word.token.toLower())) {
            ++questions;
        }
    }
    // Verbs bring at most 0.6, reached at verbCountThreshold. One question word brings 0.2 and two
    // or more bring 0.4. A text with neither scores 0.
    return 0.6 * std::min(1.0, double(verbs) / double(verbCountThreshold))
        + 0.4 * std::min(1.0, double(questions) / 2.0);
}

// Takes text that is already normalised and the language detected from it, and applies none of the
// phrase rules.
AgenticQueryClassifier::DebugInfo AgenticQueryClassifier::score(const QString& text, const QString& language) const
{
    // One tagging pass serves both word measures: the tagger's words are the tokenizer's words.
    const QList<TaggedWord> words = m_wordTagger->words(text);
    const double tokenScore = calculateTokenComplexity(words, language);
    const double linguisticScore = calculateLinguisticComplexity(words);
    const double structuralScore = calculateStructuralComplexity(text);
    // The weights add up to 1 and each part lies between 0 and 1, so the sum does too. Change one
    // weight and the others must follow, or the limit of 0.5 shifts its meaning.
    const double finalScore = 0.4 * tokenScore + 0.35 * linguisticScore + 0.25 * structuralScore;
    DebugInfo info;
    // Exactly 0.5 is still simple. Length alone gives 0.4 and is not enough: a full token score
    // with 0.2 from each of the other two parts gives 0.4 + 0.07 + 0.05 = 0.52, which is complex.
    info.complexity = finalScore > 0.5 ? QueryComplexity::complex : QueryComplexity::simple;
    info.breakdown = {
        { QStringLiteral("tokenScore"), tokenScore },
        { QStringLiteral("linguisticScore"), linguisticScore },
        { QStringLiteral("structuralScore"), structuralScore },
        { QStringLiteral("finalScore"), finalScore },
    };
    return info;
}

// Shows the score without the phrase rules, so its complexity can differ from what classifyQuery
// returns for the same question.
AgenticQueryClassifier::DebugInfo AgenticQueryClassifier::classifyWithDebugInfo(const QString& query) const
{
    const QString text = aqc_detail::normalised(query);
    return score(text, detectQueryLanguage(text));
}

} // namespace corvane
