/*
 * These tests cover two ways of finding diagrams in text: taking the code out of a fenced model
 * reply, and cutting a message into text and diagram segments at a marker. Neither reports an
 * error; text that does not fit the pattern comes back as it is or as ordinary text.
 */
#include "text/MermaidCode.h"

#include <gtest/gtest.h>

namespace corvane::mermaid_code_test {

TEST(MermaidCodeTest, TheCodeIsInsideTheLastClosedMermaidFence)
{
    // Code from a fence is trimmed, so "  pie" gives "pie", while a reply without a usable fence
    // keeps its outer blanks, as " graph LR\n" does. With two closed fences the second one wins.
    const QList<std::pair<QString, QString>> cases {
        { QStringLiteral("mindmap\n  root"), QStringLiteral("mindmap\n  root") },
        { QStringLiteral("Here it is:\n```mermaid\n  pie\n \"A\": 1\n```\nEnjoy"), QStringLiteral("pie\n \"A\": 1") },
        { QStringLiteral("```mermaid\ngraph LR\n  A --> B\n```"), QStringLiteral("graph LR\n  A --> B") },
        { QStringLiteral("```mermaid\ngraph A\n```\n```mermaid\ngraph B\n```"), QStringLiteral("graph B") },
        { QStringLiteral("```mermaid\npie\n```\ntext\n```mermaid\ngantt\n```"), QStringLiteral("gantt") },
        // An unclosed fence, a fence in other letter case and no fence give the reply as it is.
        { QStringLiteral("```mermaid\ngraph TD\nA-->B"), QStringLiteral("```mermaid\ngraph TD\nA-->B") },
        { QStringLiteral("```mermaid\ngraph LR\n"), QStringLiteral("```mermaid\ngraph LR\n") },
        { QStringLiteral("```Mermaid\ngraph LR\n```"), QStringLiteral("```Mermaid\ngraph LR\n```") },
        { QStringLiteral(" graph LR\n"), QStringLiteral(" graph LR\n") },
    };
    for (const auto& [reply, code] : cases) {
        EXPECT_EQ(extractMermaidCode(reply), code) << reply.toStdString();
    }
}

TEST(MermaidCodeTest, TextIsCutAtDiagramMarkersUpToTheNextBlankLine)
{
    // The marker line stays in the diagram segment, and the line breaks around the segments are
    // dropped.
    EXPECT_EQ(extractMermaidDiagrams(QStringLiteral("Intro\n{{mermaid}}\ngraph TD; A-->B\n\nMore text")),
        (QList<ContentSegment> { { false, QStringLiteral("Intro") },
            { true, QStringLiteral("{{mermaid}}\ngraph TD; A-->B") }, { false, QStringLiteral("More text") } }));
    // The end of the text closes a diagram just as a blank line does.
    EXPECT_EQ(extractMermaidDiagrams(QStringLiteral("{{mermaid}}")),
        (QList<ContentSegment> { { true, QStringLiteral("{{mermaid}}") } }));
    EXPECT_TRUE(extractMermaidDiagrams(QStringLiteral(" \n\t ")).isEmpty());
}

} // namespace corvane::mermaid_code_test
