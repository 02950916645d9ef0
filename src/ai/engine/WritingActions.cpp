/*
 * Holds the fixed table of built-in writing actions and answers lookups on it by title and by
 * parent title. The table is flat: a row hangs under another only because its parent text equals
 * the other row's title, and a row with an empty parent is at the top level. The first call to any
 * of the three public functions builds the table through one shared accessor, and later calls read
 * that same table. One lookup hands out a reference into the table while the other hands out
 * copies, so they differ in what a caller may do with the result.
 */
#include "ai/engine/WritingActions.h"

#include "foundation/DebugLog.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace corvane {

using namespace Qt::Literals::StringLiterals;

namespace {
// Turns one line of the table into an action. Seven of the ten parameters are strings and the
// first four stand side by side, so two swapped arguments still compile and only show up as a
// wrong title, prompt, tip or key. Count the positions when adding a row: title, prompt, tip,
// keyb, temperature, parent, retainOriginal, engine, out, maxTokens.
WritingAction row(QString title, QString prompt, QString tip, QString keyb, double temperature, QString parent,
    bool retainOriginal, QString engine, QString out, int maxTokens)
{
    // The fields are assigned by name, so the table depends on this function's parameter order and
    // not on the order in which the struct declares its members.
    WritingAction algo;
    algo.title = std::move(title);
    algo.prompt = std::move(prompt);
    algo.tip = std::move(tip);
    algo.keyb = std::move(keyb);
    algo.temperature = temperature;
    algo.parent = std::move(parent);
    algo.retainOriginal = retainOriginal;
    // The move empties only this function's own by-value parameter. The engine name that the
    // caller passes for row after row is a const variable, so it is copied into the parameter and
    // keeps its text.
    algo.engine = std::move(engine);
    algo.out = std::move(out);
    algo.maxTokens = maxTokens;
    return algo;
}

// Builds the whole table from literals on each call, which is why it is reached only through the
// static in menus(). The order of the rows is behaviour: it decides which row is the fallback of
// findAlgo and the order in which findChildrens lists its results.
QList<WritingAction> buildMenus()
{
    // Shared by every row except "Write code", which names its own engine, so a change here
    // reaches all the others at once.
    const QString instructEngine = u"gpt-3.5-turbo-instruct"_s;
    // "Rewrite" has to stay first, because findAlgo falls back to whichever row leads the table. A
    // title is also a key: the rows under "Content" repeat that word as their parent, so renaming
    // the one without the others leaves the renamed row with no children. The nesting is two
    // levels deep, as each parent named here is itself a top-level row. An empty prompt is a
    // normal value, found on group rows such as "Utils" and on plain actions such as "Smart
    // reply". The "{language}" marks are stored as literal text and nothing in this table fills
    // them in.
    return {
        row(u"Rewrite"_s, u"Input:"_s, u""_s, u"2"_s, 0.3, u""_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"Professional"_s,
            u"You are professional rewriter, who can rewrite in {language}. Rephrase the following into a professional statement. Do that in the same language as the original text. Only provide final result, without repeating the original instruction. \n\n"_s,
            u""_s, u""_s, 0.2, u"Rewrite"_s, false, instructEngine, u""_s, 2500),
        row(u"Friendly"_s,
            u"You are professional content rewriter, rephrase the following into a friendly statement in {language}. Preserve the original markdown formatting, and meaning. Only provide final result, without repeating the original instruction. \n\n"_s,
            u""_s, u""_s, 0.2, u"Rewrite"_s, false, instructEngine, u""_s, 2500),
        row(u"Brevane mode"_s,
            u"Based on the book \"On writing well\" by Brevane, rewrite the given text in {language}.\nImportant rules: Break long sentences into short sentences. Avoid passive voice. Use clear verbs and nouns. Avoid jargons. Preserve the original markdown formatting and meaning. Only provide final result, without repeating the original instruction. Here is the input,\n\n"_s,
            u""_s, u""_s, 0.2, u"Rewrite"_s, false, instructEngine, u""_s, 2500),
        row(u"Viral mode"_s,
            u"I am a viral content writer. I follow these 3 principles in my writing,\n1. Offering entertainment Value\n2. Being highly relatable to my audience\n3. Evoking an emotional response\nI translate the given boring text into a viral post without compromising the original meaning in {language}. Only provide final result, without repeating the original instruction. I preserve the original markdown formatting. Here is the input\n\n"_s,
            u""_s, u""_s, 0.2, u"Rewrite"_s, false, instructEngine, u""_s, 2500),
        row(u"Persuasive"_s,
            u"You are a persuasive content writer. Translate the given boring content into persuasive and emotive content without changing the original meaning.\nPreserve the original markdown formatting. Write that in {language}. Only provide final result, without repeating the original instruction. \n\n"_s,
            u""_s, u""_s, 0.2, u"Rewrite"_s, false, instructEngine, u""_s, 2500),
        row(u"Continue writing"_s,
            u"Assist me by completing the text, in {language}. Only provide final result, without repeating the given content, continue to write from the next word. Here is the input,\n\n "_s,
            u"Complete the sentence"_s, u"1"_s, 0.3, u""_s, true, instructEngine, u" "_s, 2500),
        row(u"Fix grammar"_s,
            u"You are a professional writer. Fix grammar mistakes & typos without changing the formatting & newline structure. Write that in {language} with similar formatting. Only provide final result, without repeating the original instruction. Here is the input,\n\n "_s,
            u"Fix grammar mistakes"_s, u"2"_s, 0.5, u""_s, false, instructEngine, u""_s, 2500),
        row(u"Smart write"_s, u""_s, u"Provide a topic and get points."_s, u"3"_s, 0, u""_s, false, instructEngine,
            u""_s, 2500),
        row(u"Snippets"_s, u""_s, u"Your own instructions"_s, u"3"_s, 0.7, u""_s, false, instructEngine, u""_s, 2500),
        row(u"Content"_s, u""_s, u""_s, u"3"_s, 0.4, u""_s, false, instructEngine, u""_s, 2500),
        row(u"Summarize"_s, u"Summarize the following for an executive summary:\n\n"_s, u""_s, u""_s, 0.4, u"Content"_s,
            false, instructEngine,
            u"\n\nUse this format for the summary\n\n```\n## Short Summary ##\n${Write a short summary in a maximum of 200 words}\n## Key takeaways ##\n${Give a numbered list of important takeaways for the summary. Maximum of 5.}\n```\n\nBegin.\n\n```"_s,
            2500),
        row(u"Counter argument"_s, u"Write a suitable counter argument for the following:\n\n"_s, u""_s, u""_s, 0.4,
            u"Content"_s, false, instructEngine, u""_s, 2500),
        row(u"Repurpose"_s, u""_s, u""_s, u""_s, 0.4, u"Content"_s, false, instructEngine, u""_s, 2500),
        row(u"Smart reply"_s, u""_s, u""_s, u""_s, 0.1, u"Content"_s, false, instructEngine, u""_s, 2500),
        row(u"Write an email"_s, u""_s, u""_s, u""_s, 0.4, u"Content"_s, false, instructEngine, u""_s, 2500),
        row(u"Write a blog"_s, u""_s, u""_s, u""_s, 0.4, u"Content"_s, false, instructEngine, u""_s, 2500),
        row(u"Write a headline"_s, u""_s, u""_s, u""_s, 0.4, u"Content"_s, false, instructEngine, u""_s, 2500),
        row(u"Utils"_s, u""_s, u""_s, u"3"_s, 0.4, u""_s, false, instructEngine, u""_s, 2500),
        row(u"GSheet formula"_s,
            u"You are a Google Sheet formula expert. Provide a final formular for the given question. Don't provide explanation. Don't provide prefix or suffix in formula.\n\nQuestion:"_s,
            u""_s, u""_s, 0.2, u"Utils"_s, false, instructEngine, u"\nFormula:"_s, 2500),
        row(u"Excel formula"_s,
            u"You are a Microsoft Excel formula expert. Provide a final formular for the given question. Don't provide explanation. Don't provide prefix or suffix in formula.\n\nQuestion:"_s,
            u""_s, u""_s, 0.15, u"Utils"_s, false, instructEngine, u"\nFormula:"_s, 2500),
        row(u"Unix command"_s,
            u"I am a Unix command expert. If the output command is about deleting files, prepend the output with \"#\".\n\nUse the following format,\nInput:#{description}\nOutput:{unix command}\n\nInput:#Search for the word phoenix in all files in the current directory\nOutput:grep -w phoenix *\n\nInput:#Remove all files from the current folder\nOutput:#rm -r *\n\nInput:"_s,
            u""_s, u""_s, 0.2, u"Utils"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"Explain code"_s, u"Explain the following code,\n"_s, u""_s, u""_s, 0.4, u"Utils"_s, false, instructEngine,
            u""_s, 2500),
        row(u"Write code"_s, u""_s, u""_s, u""_s, 0.2, u"Utils"_s, true, u"gpt-3.5-turbo"_s,
            u"(Only code with no formatting, no explanations):\n"_s, 2500),
        row(u"Record Notes"_s, u""_s, u""_s, u""_s, 0.4, u"Utils"_s, false, instructEngine, u""_s, 2500),
        row(u"Read a book"_s, u""_s, u""_s, u""_s, 0.4, u"Utils"_s, false, instructEngine, u""_s, 2500),
        row(u"Create a presentation"_s,
            u"I am an intelligent bot creating presentation slides for any topic. I create 10 slides. Here is an example,\nAsk: Create a presentation content for the topic - Particulate Matter Air Pollution and  Health Risks.\nOutput:\nSlide 1:\n->Title||What is Particulate Matter?\n->Body||Type:Text||Particulate matter (PM) describes a wide variety of airborne materials. PM pollution consists of materials (including dust, smoke, and soot), that are directly emitted into the air or result from transforming gaseous pollutants.\n----\nSlide 2:\n->Title||How is PM Regulated?\n->Body||Type:Text||PM is one of the six EPA \"criteria pollutants\" that have been determined to be harmful to public health and the environment. (The other five are ozone, sulfur dioxide, nitrogen dioxide, carbon monoxide, and lead.)\n----\nSlider3:\n->Title||Determinants of PM Concentration\n->Body||Type:Points||\nWeather patterns\nWind\nStability (vertical movement of air)\nTurbulence\nPrecipitation\nTopography\nSmokestack height and temperature of gases\n----\nSlide 10:\n->Title||Any questions?\n->Body||Type:Text||Feel free to ask your questions.\nAsk: Create a presentation content for the topic -"_s,
            u""_s, u""_s, 0.7, u"Utils"_s, false, instructEngine, u"Output:\n"_s, 1000),
        row(u"Translate"_s, u""_s, u"Translate to another language"_s, u"3"_s, 0.4, u""_s, false, instructEngine, u""_s,
            2500),
        row(u"to English"_s, u"Translate the following to English, do not repeat the instruction,\nInput:"_s, u""_s,
            u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to French"_s, u"Translate the following to French,\nInput:"_s, u""_s, u""_s, 0.2, u"Translate"_s, false,
            instructEngine, u"\nOutput:"_s, 2500),
        row(u"to German"_s, u"Translate the following to German, do not repeat the instruction,\nInput:"_s, u""_s,
            u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Italian"_s, u"Translate the following to Italian, do not repeat the instruction,\nInput:"_s, u""_s,
            u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Chinese(Simplified)"_s,
            u"Translate the following to Chinese Simplified, do not repeat the instruction,\nInput:"_s, u""_s, u""_s,
            0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Chinese(Traditional)"_s,
            u"Translate the following to Chinese Traditional, do not repeat the instruction,\nInput:"_s, u""_s, u""_s,
            0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Spanish"_s, u"Translate the following to Spanish, do not repeat the instruction,\nInput:"_s, u""_s,
            u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to BR Portuguese"_s,
            u"Translate the following to the Brazilian variant of Portuguese, do not repeat the instruction,\nInput:"_s,
            u""_s, u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Russian"_s, u"Translate the following to Russian, do not repeat the instruction,\nInput:"_s, u""_s,
            u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Tamil"_s, u"Translate the following to Tamil, do not repeat the instruction,\nInput:"_s, u""_s, u""_s,
            0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Hindi"_s, u"Translate the following to Hindi, do not repeat the instruction,\nInput:"_s, u""_s, u""_s,
            0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Dutch"_s, u"Translate the following to Dutch, do not repeat the instruction,\nInput:"_s, u""_s, u""_s,
            0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Thai"_s, u"Translate the following to Thai, do not repeat the instruction,nInput:"_s, u""_s, u""_s,
            0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Arabic"_s, u"Translate the following to Arabic, do not repeat the instruction,\nInput:"_s, u""_s,
            u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Greek"_s, u"Translate the following to Greek, do not repeat the instruction,\nInput:"_s, u""_s, u""_s,
            0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Japanese"_s, u"Translate the following to Japanese,\nInput:"_s, u""_s, u""_s, 0.2, u"Translate"_s,
            false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Korean"_s, u"Translate the following to Korean, do not repeat the instruction, \nInput:"_s, u""_s,
            u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Indonesian"_s, u"Translate the following to Indonesian, do not repeat the instruction,\nInput:"_s,
            u""_s, u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Danish"_s, u"Translate the following to Danish, do not repeat the instruction, \nInput:"_s, u""_s,
            u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Turkish"_s, u"Translate the following to Turkish, do not repeat the instruction,\nInput:"_s, u""_s,
            u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Urdu"_s, u"Translate the following to Urdu, do not repeat the instruction, \nInput:"_s, u""_s, u""_s,
            0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"to Swedish"_s, u"Translate the following to Swedish, do not repeat the instruction,\nInput:"_s, u""_s,
            u""_s, 0.2, u"Translate"_s, false, instructEngine, u"\nOutput:"_s, 2500),
        row(u"Presets"_s, u""_s, u"Use existing presets"_s, u"3"_s, 0.7, u""_s, false, instructEngine, u""_s, 2500),
    };
}
} // namespace

// The one way to the table for both lookups below. It returns a const reference, so callers share
// a single list, and references to its rows stay good until the static is destroyed at program
// exit.
const QList<WritingAction>& menus()
{
    // A function-local static is initialised on the first call, and the language guarantees that
    // this happens once even if several threads arrive together. It also avoids depending on the
    // initialisation order of globals in other source files.
    static const QList<WritingAction> table = buildMenus();
    return table;
}

// Compares titles exactly, including case: "Utils" finds its row, while "utils" matches nothing
// and yields "Rewrite". The caller gets no signal that the fallback was used, so one that must
// know has to compare the returned title with the one it asked for.
const WritingAction& findAlgo(const QString& title)
{
    const QList<WritingAction>& table = menus();
    // The loop variable has to be a reference. With a copy per turn, the return inside the loop
    // would hand out a reference to a local that is already gone.
    for (const WritingAction& algo : table) {
        // Titles are unique in the present table. If a second row with the same title were added,
        // this search would never reach it, because the earlier row wins.
        if (algo.title == title) {
            return algo;
        }
    }
    // Calling front() is valid only on a list that is not empty, which holds because the table is
    // a fixed, filled literal.
    return table.front();
}

// Goes one level down only. "Rewrite" gives its five rows from "Professional" to "Persuasive", and
// the empty title gives nine rows, from "Rewrite" to "Presets". A title without children, such as
// "Fix grammar", or an unknown one gives an empty list; there is no fallback row here, unlike in
// findAlgo.
QList<WritingAction> findChildrens(const QString& title)
{
    QList<WritingAction> children;
    // Scans the whole table without stopping early, since the children of a parent are found by
    // their text and need not stand next to each other or behind it.
    for (const WritingAction& algo : menus()) {
        if (algo.parent == title) {
            // Appends a copy, so the caller owns the result and may reorder or edit it without
            // touching the shared table.
            children.append(algo);
        }
    }
    return children;
}

} // namespace corvane
