/*
 * Runs the tokenizer over short samples of every language it knows, then checks detection and
 * theme colours. A label is first mapped to its canonical name, that name selects the grammar, and
 * the grammar cuts the code into pieces whose kinds are compared with a table. A second table
 * gives code without any label and expects the language to be found from the content. The last
 * test goes through the highlighter itself, where labels, detection and colours meet.
 */
#include "text/CodeHighlighter.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

/// "kind=text" for every coloured token of the code.
QStringList tokensOf(const QString& code, const QString& language)
{
    // Pieces in other roles, such as plain text and whitespace, are left out, so the list holds
    // just what a theme would colour by kind.
    QStringList out;
    for (const CodePiece& piece : CodeTokenizer::tokenize(code, language)) {
        if (piece.role == CodePiece::Role::Token) {
            out.append(piece.type.key() + u'=' + piece.text);
        }
    }
    return out;
}

// One row of the table: a label as a user might write it, the name it must map to, a sample, and
// tokens that must appear in it. The strings are literals, so the bare pointers stay valid for the
// whole run.
struct LanguageCase
{
    const char* label;
    const char* canonical;
    const char* code;
    std::vector<const char*> expected;
};

} // namespace

TEST(CodeHighlighterLanguagesTest, EveryReplyLanguageHasItsOwnGrammar)
{
    // Many labels are aliases or differ in case, such as "C++" for cpp and "golang" for go, so the
    // table tests the mapping as well as the grammars. Samples favour constructs that set a
    // language apart: the Swift row has a comment nested in a comment, which must stay one token
    // up to the outer end, and the JSON row needs "a" as a property but "s" as a string.
    const LanguageCase cases[] = {
        { "c", "c", "#include <stdio.h>\nint main(void) { printf(\"hi\"); return 0; }",
            { "preprocessing=#include <stdio.h>", "keyword=int", "call=main", "string=\"hi\"", "keyword=return" } },
        { "C++", "cpp", "template<typename T> class Box { std::vector<T> v; };",
            { "keyword=template", "keyword=class", "type=Box" } },
        { "c#", "csharp", "public record Point(int X) { } // note",
            { "keyword=public", "keyword=record", "comment=// note" } },
        { "java", "java", "@Override public void run() { }",
            { "preprocessing=@Override", "keyword=public", "call=run" } },
        { "kt", "kotlin", "fun main() { val x = 1 }", { "keyword=fun", "call=main", "keyword=val", "number=1" } },
        { "swift", "swift", "guard let x = y else { return } /* a /* b */ c */",
            { "keyword=guard", "keyword=let", "keyword=else", "keyword=return", "comment=/* a /* b */ c */" } },
        { "objective-c", "objectivec", "@interface Foo : NSObject\n@end",
            { "keyword=@interface", "type=Foo", "type=NSObject", "keyword=@end" } },
        { "golang", "go", "func main() { x := 0x1F }", { "keyword=func", "call=main", "number=0x1F" } },
        { "rs", "rust", "fn main() { let mut v = vec![1]; }",
            { "keyword=fn", "call=main", "keyword=let", "keyword=mut", "call=vec", "number=1" } },
        { "python3", "python", "@dataclass\ndef f(self):\n    \"\"\"doc\nmore\"\"\"  # c",
            { "preprocessing=@dataclass", "keyword=def", "call=f", "keyword=self", "string=\"\"\"doc\nmore\"\"\"",
                "comment=# c" } },
        { "rb", "ruby", "def hi\n  puts @name\nend",
            { "keyword=def", "keyword=puts", "property=@name", "keyword=end" } },
        { "php", "php", "echo $user->name; # c", { "keyword=echo", "property=$user", "property=name", "comment=# c" } },
        { "js", "javascript", "const f = () => `t${x}`;", { "keyword=const", "string=`t${x}`" } },
        { "ts", "typescript", "interface P { name: string }", { "keyword=interface", "type=P", "keyword=string" } },
        { "html", "xml", "<!-- c --><a href=\"x\">t</a>",
            { "comment=<!-- c -->", "keyword=a", "property=href", "string=\"x\"", "keyword=a" } },
        { "css", "css", "@media print { .a { color: #fff; } }",
            { "keyword=@media", "type=print", "property=color", "number=#fff" } },
        { "json", "json", "{\"a\": true, \"b\": \"s\", \"c\": 1.5}",
            { "property=\"a\"", "keyword=true", "property=\"b\"", "string=\"s\"", "property=\"c\"", "number=1.5" } },
        { "yml", "yaml", "---\nname: web # c\nports:\n  - 80",
            { "preprocessing=---", "property=name", "comment=# c", "property=ports", "number=80" } },
        { "toml", "toml", "[server]\nport = 8080", { "type=[server]", "property=port", "number=8080" } },
        { "sql", "sql", "SELECT id FROM t -- c", { "keyword=SELECT", "keyword=FROM", "comment=-- c" } },
        { "sh", "bash", "if [ -f $HOME ]; then echo hi; fi",
            { "keyword=if", "property=$HOME", "keyword=then", "keyword=echo", "keyword=fi" } },
        { "ps1", "powershell", "$x = Get-ChildItem <# c #>",
            { "property=$x", "call=Get-ChildItem", "comment=<# c #>" } },
        { "md", "markdown", "# Title\n- item\n> quote", { "keyword=# Title", "property=-", "comment=> quote" } },
        { "docker", "dockerfile", "FROM alpine AS build\nRUN echo from",
            { "keyword=FROM", "keyword=AS", "keyword=RUN" } },
        { "patch", "diff", "--- a/x\n+++ b/x\n@@ -1 +1 @@\n-old\n+new",
            { "comment=--- a/x", "comment=+++ b/x", "preprocessing=@@ -1 +1 @@", "type=-old", "string=+new" } },
    };
    QStringList covered;
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto canonical = CodeTokenizer::canonicalLanguage(QString::fromUtf8(c.label));
        // This stops the whole test, not just the row, since the name is dereferenced next.
        ASSERT_TRUE(canonical);
        EXPECT_EQ(*canonical, QString::fromUtf8(c.canonical));
        covered.append(*canonical);
        const QStringList tokens = tokensOf(QString::fromUtf8(c.code), *canonical);
        // Each expected token only has to occur somewhere. Order, repeats and further tokens are
        // not compared, so the two "keyword=a" entries of the HTML row are both met by a single
        // match. That leaves a grammar free to colour more than the table lists.
        for (const char* expected : c.expected) {
            EXPECT_TRUE(tokens.contains(QString::fromUtf8(expected)))
                << expected << " in " << tokens.join(u' ').toStdString();
        }
        // Tokens and the text between them rebuild the code exactly.
        QString rebuilt;
        // The loop takes pieces in every role, unlike the token list above, because whitespace and
        // plain text are part of the code too. A grammar that skips or repeats a character fails
        // here even if its tokens look right.
        for (const CodePiece& piece : CodeTokenizer::tokenize(QString::fromUtf8(c.code), *canonical)) {
            rebuilt += piece.text;
        }
        EXPECT_EQ(rebuilt, QString::fromUtf8(c.code));
    }
    // Plaintext has no grammar to test and is taken out. The covered names are sorted and stripped
    // of duplicates before the comparison, so the tokenizer must report its languages in sorted
    // order and without repeats. A new grammar fails here until it gets a row.
    QStringList known = CodeTokenizer::knownLanguages();
    known.removeAll(QStringLiteral("plaintext"));
    covered.sort();
    covered.removeDuplicates();
    EXPECT_EQ(covered, known) << "every grammar is in the table above";
}

TEST(CodeHighlighterLanguagesTest, DetectsTheLanguageFromTheCode)
{
    // Several samples are close relatives and must still be told apart. Both the C and C++ ones
    // start with an include, so the header name, std:: and the stream operator have to decide, and
    // the TypeScript one differs from JavaScript by its interface and type annotations. The last
    // row has no sign of any language and must end as plaintext instead of a weak guess.
    const std::pair<const char*, const char*> cases[] = {
        { "#include <iostream>\nint main() { std::cout << 1; }", "cpp" },
        { "#include <stdio.h>\nint main(void) { printf(\"x\"); }", "c" },
        { "using System;\nnamespace App { class P { static void Main() { Console.WriteLine(1); } } }", "csharp" },
        { "public class A {\n  public static void main(String[] args) { System.out.println(1); }\n}", "java" },
        { "fun main() {\n    val name = \"x\"\n    println(name)\n}", "kotlin" },
        { "import SwiftUI\nstruct V: View { var body: some View { Text(\"x\") } }", "swift" },
        { "@interface Foo : NSObject\n@property NSString *name;\n@end", "objectivec" },
        { "package main\n\nimport \"fmt\"\n\nfunc main() {\n\tx := 1\n\tfmt.Println(x)\n}", "go" },
        { "fn main() {\n    let mut v = Vec::new();\n    println!(\"{}\", 1);\n}", "rust" },
        { "def greet(name):\n    print(f\"hi {name}\")\n\nif __name__ == \"__main__\":\n    greet(\"x\")", "python" },
        { "class Dog\n  attr_accessor :name\n  def bark\n    puts 'woof'\n  end\nend", "ruby" },
        { "<?php\n$user = new User();\necho $user->name;", "php" },
        { "const x = require('x');\nfunction f(a) { console.log(a); }", "javascript" },
        { "interface User { name: string; age: number }\nconst u: User = { name: 'a', age: 1 };", "typescript" },
        { "<!DOCTYPE html>\n<html><body><div class=\"a\">x</div></body></html>", "xml" },
        { ".card {\n  color: #333;\n  padding: 12px;\n}", "css" },
        { "{\n  \"name\": \"x\",\n  \"items\": [1, 2]\n}", "json" },
        { "version: 3\nservices:\n  web:\n    image: nginx\n", "yaml" },
        { "[package]\nname = \"x\"\nversion = \"0.1.0\"\n", "toml" },
        { "SELECT name, COUNT(*) FROM users WHERE age > 3 GROUP BY name;", "sql" },
        { "#!/bin/bash\nfor f in *.txt; do\n  echo \"$f\"\ndone", "bash" },
        { "$files = Get-ChildItem -Path C:\\ | Where-Object { $_.Length -gt 100 }", "powershell" },
        { "# Title\n\nSome **bold** text and a [link](https://x.org).\n\n- one\n- two", "markdown" },
        { "FROM node:20\nWORKDIR /app\nCOPY . .\nRUN npm install\nCMD [\"node\", \"x.js\"]", "dockerfile" },
        { "diff --git a/x b/x\n--- a/x\n+++ b/x\n@@ -1,2 +1,2 @@\n-a\n+b", "diff" },
        { "just some words without code", "plaintext" },
    };
    for (const auto& [code, language] : cases) {
        // The language names the failing row, which works because each one occurs once in the
        // table.
        SCOPED_TRACE(language);
        EXPECT_EQ(CodeTokenizer::detectLanguage(QString::fromUtf8(code)), QString::fromUtf8(language));
    }
}

TEST(CodeHighlighterLanguagesTest, UnknownLabelsAndThemeColours)
{
    TokenCodeHighlighter highlighter;
    const auto unknown = highlighter.highlight(QStringLiteral("x"), QStringLiteral("klingon"), false);
    ASSERT_TRUE(unknown);
    // An unknown label is not reported as a missing result: the highlighter returns a text reading
    // "undefined". Callers have to compare the text to notice it, since the optional is filled.
    EXPECT_EQ(unknown->text(), QStringLiteral("undefined"));
    // "fast" ignores the label and detects.
    const auto detected
        = highlighter.highlight(QStringLiteral("def f():\n    return 1"), QStringLiteral("klingon"), true);
    ASSERT_TRUE(detected);
    // With the same unknown label, the original code coming back instead of "undefined" shows that
    // detection was used.
    EXPECT_EQ(detected->text(), QStringLiteral("def f():\n    return 1"));

    struct Colour
    {
        const char* theme;
        const char* key;
        TextColor color;
    };
    // The expected values are written out in full, so a change to a palette has to be made here as
    // well. Themes are looked up by name without a highlighter, which tests the tables apart from
    // the tokenizer.
    const Colour colours[] = {
        { "corvane-dark", "keyword", { 253, 202, 115, 255 } },
        { "corvane-dark", "string", { 246, 132, 74, 255 } },
        { "corvane-dark", "comment", { 123, 123, 129, 255 } },
        { "corvane-dark", "number", { 143, 129, 190, 255 } },
        { "corvane-light", "keyword", { 41, 66, 119, 255 } },
        { "corvane-light", "string", { 223, 7, 0, 255 } },
        { "corvane-light", "type", { 180, 69, 0, 255 } },
        { "corvane-light", "preprocessing", { 100, 100, 133, 255 } },
    };
    for (const Colour& c : colours) {
        SCOPED_TRACE(std::string(c.theme) + " " + c.key);
        EXPECT_EQ(
            TokenCodeHighlighter::theme(QString::fromLatin1(c.theme)).tokenColors.value(QString::fromLatin1(c.key)),
            c.color);
    }
    EXPECT_EQ(
        TokenCodeHighlighter::theme(QStringLiteral("corvane-dark")).plainTextColor, (TextColor { 214, 214, 214, 255 }));
    EXPECT_EQ(
        TokenCodeHighlighter::theme(QStringLiteral("corvane-light")).plainTextColor, (TextColor { 0, 0, 0, 255 }));

    // The theme belongs to the highlighter and has to be chosen before the call, since the colours
    // are put into the text while it is built.
    ASSERT_TRUE(highlighter.setTheme(QStringLiteral("corvane-light")));
    const auto coloured = highlighter.highlight(QStringLiteral("let x = \"s\""), QStringLiteral("swift"), false);
    ASSERT_TRUE(coloured);
    // In this sample "let" starts at 0, "x" is at 4 and the opening quote is at 8, which gives one
    // position each for keyword, plain text and string. The colours are those listed for the light
    // theme above.
    EXPECT_EQ(coloured->attributesAt(0).foreground, (TextColor { 41, 66, 119, 255 }));
    EXPECT_EQ(coloured->attributesAt(8).foreground, (TextColor { 223, 7, 0, 255 }));
    EXPECT_EQ(coloured->attributesAt(4).foreground, (TextColor { 0, 0, 0, 255 })) << "plain text in the plain colour";
}
