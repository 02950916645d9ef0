/*
 * Exercises the widgets that draw a chat turn, from whole message lists down to single cards,
 * badges and panels, against a ChatRenderModel filled by hand. Most tests put turns into the
 * model, build a list or row over it, let the event loop run until the view has caught up, and
 * then read texts, counts, geometry or pictures back. RecordingServices takes the place of the
 * clipboard, the link and file openers and the save dialog, so side effects can be compared as
 * plain lists. Views follow the model through the event loop in many places, so those checks poll
 * with processEventsUntil() or call settle() first.
 */
#include "chat/render/ChatRenderModel.h"
#include "platform/AlertService.h"
#include "platform/InMemoryClipboard.h"
#include "rag/RAGProgressState.h"
#include "ui/chat/render/ActionsView.h"
#include "ui/chat/render/ChatBrainErrorView.h"
#include "ui/chat/render/CodeBlockView.h"
#include "ui/chat/render/ContextCardsView.h"
#include "ui/chat/render/DiagramRenderer.h"
#include "ui/chat/render/FileArtifactsView.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/chat/render/RAGProgressView.h"
#include "ui/chat/render/ReplyDocument.h"
#include "ui/chat/render/ResponseMessageActions.h"
#include "ui/chat/render/SmartRedactionBadge.h"
#include "ui/chat/render/ThinkingAIView.h"
#include "ui/kit/IconButtons.h"

#include "../ViewTestSupport.h"
#include "testing/ViewChecks.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <QSemaphore>

using namespace corvane;
using namespace corvane::ui;
using corvane::ui::viewtest::processEventsUntil;
using corvane::ui::viewtest::settle;

namespace {

// Builds one update block as it appears inside a reply's text. The key that holds the payload
// differs by type, and the payload goes in as raw JSON, so the caller passes a complete object.
// All four values are filled in by a single arg() call, so a percent sign followed by a digit
// inside the payload is not replaced a second time.
QString thinkingUpdate(const char* type, const QString& key, const QString& payload)
{
    return QStringLiteral(
        "<ThinkingJSON>{\"id\":\"%1\",\"type\":\"%2\",\"timestamp\":\"2026-01-02T03:04:05Z\",\"%3\":%4}</ThinkingJSON>")
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), QString::fromLatin1(type), key, payload);
}

// The flag sets both the update's type and its isCompleted field, so the two agree. The id and
// message are put between quotes without escaping and must hold no quotes or backslashes. Using
// the same id again updates a step instead of adding one.
QString thinkingStep(const QString& id, const QString& message, bool completed)
{
    return thinkingUpdate(completed ? "stepCompleted" : "stepStarted", QStringLiteral("stepData"),
        QStringLiteral("{\"stepId\":\"%1\",\"message\":\"%2\",\"isCompleted\":%3}")
            .arg(id, message, completed ? QStringLiteral("true") : QStringLiteral("false")));
}

// One reply with each kind of content the body must handle: headings, a soft line break, nested
// and numbered lists, a web link and a file link, a table, a code fence, a diagram and an image.
// The blank line after the diagram ends it, so the last paragraph is a text segment again.
const QString richReply = QStringLiteral(
    "# Quarterly summary\n"
    "Sales grew in every region.\nThe second line stays its own line.\n\n"
    "## Highlights\n"
    "- Revenue up **12%**\n"
    "- Costs *flat*\n"
    "  - nested detail\n"
    "1. First step\n"
    "2. Second step with [the report](https://example.com/report) and [a file](file:///etc/passwd)\n\n"
    "| Region | Growth |\n|---|---:|\n| North | 14% |\n| South | 9% |\n\n"
    "```cpp\n#include <vector>\nint total(const std::vector<int>& v) {\n    return v.size(); // count\n}\n```\n\n"
    "{{mermaid}}graph TD\n  A[Start] --> B[Finish]\n\n"
    "![tracker](https://tracker.example/pixel.png) That is all.");

// Stands in for the desktop and keeps what the views asked of it, in order. The functions made by
// services() capture this object, so it must outlive every view that was given them.
struct RecordingServices
{
    InMemoryClipboard clipboard;
    QList<QUrl> opened;
    QStringList openedFiles;
    QString saveAnswer;

    RenderServices services()
    {
        RenderServices s;
        s.clipboard = &clipboard;
        s.openUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
        s.openFile = [this](const QString& path) {
            openedFiles.append(path);
            return true;
        };
        s.chooseSaveLocation = [this](const QString&, const QString&) {
            // The answer is read when the view asks, not when services() is called, so a test can
            // change saveAnswer between two downloads.
            return saveAnswer;
        };
        s.animations = false;
        s.supportSite = QUrl(QStringLiteral("https://support.example.org"));
        return s;
    }
};

QString artifactDir()
{
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("render-artifacts"));
    // mkpath() also succeeds when the folder is already there, so each test can call this without
    // caring which one ran first.
    QDir().mkpath(dir);
    return dir;
}

/// The widget's picture, kept in the render artifacts, checked for reach, overlapping buttons and
/// cut texts.
QImage saveShot(QWidget& widget, const QString& name)
{
    return corvane::test::view_checks::checkedShot(&widget, QDir(artifactDir()).filePath(name));
}

// Counts the code blocks whose highlighting has ended. Waiting for an exact number covers two
// things at once: that so many blocks exist and that none of them is still at work.
int codeBlocksHighlighted(QWidget& root)
{
    int done = 0;
    for (CodeBlockView* block : root.findChildren<CodeBlockView*>()) {
        done += block->isHighlighting() ? 0 : 1;
    }
    return done;
}

// Holds what the views point to. A test's own views are locals and are destroyed before these
// members, so the model, the recorder and the renderer are still alive when a view goes.
class ReplyViewsTest : public ::testing::Test
{
protected:
    // Numbers are written by locale, and the expected "1,234 documents" needs the comma of US
    // English whatever the machine is set to.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    RecordingServices recorder;
    chat::ChatRenderModel model;
    SourceDiagramRenderer diagrams { 14 };
};

} // namespace

// Builds one turn that fills the header, the body and the footer together, checks each part and
// then keeps a picture of the whole.
TEST_F(ReplyViewsTest, FullReplyScreenshot)
{
    QTemporaryDir folder;
    const QString chart = folder.filePath(QStringLiteral("growth chart.png"));
    QImage picture(320, 160, QImage::Format_RGB32);
    picture.fill(QColor(0x6E, 0x6C, 0xA8));
    // The picture is on disk before the list is built, because the footer is expected to show a
    // preview of it.
    ASSERT_TRUE(picture.save(chart));

    RAGProgressState rag;
    rag.startPipeline(QStringLiteral("Research"));
    rag.stepCompleted(RAGStepType::queryClassification, std::nullopt);
    // The skipped step gets no line of its own: the panel is later expected to list only
    // understanding, searching and writing.
    rag.stepSkipped(RAGStepType::queryExpansion, QStringLiteral("short"));
    rag.stepStarted(RAGStepType::hybridSearch);
    // The pipeline is left unfinished on purpose, as the panel must still read "Thinking..." with
    // 8 chunks found.
    rag.stepCompleted(RAGStepType::hybridSearch, RAGStepDetails::hybridSearch(8, 1));

    chat::MessageRow turn;
    // The context block and the leading "Now, " are added around the user's words, and the bubble
    // must show neither of them.
    turn.sendText = QStringLiteral("<Context>docs</Context>\nNow, how did the quarter go?");
    // The updates come before the prose, two completed steps with a list of found documents
    // between them, so the thinking segment must lead the body.
    turn.responseText = thinkingStep(QStringLiteral("s1"), QStringLiteral("brain search"), true)
        + thinkingUpdate("documentsFound", QStringLiteral("documentsData"),
            QStringLiteral(
                "{\"fileNames\":[\"report.pdf\",\"notes.md\",\"sales.xlsx\",\"old.docx\"],\"totalCount\":4}"))
        + thinkingStep(QStringLiteral("s2"), QStringLiteral("reading files"), true) + u'\n' + richReply;
    // Each passage ends with a Source line, and each is expected to give one card in the header.
    turn.contexts = { QStringLiteral("Revenue grew 12% over the quarter.\nSource: /docs/Q3 report.pdf"),
        QStringLiteral("North region beat its target.\nSource: https://www.example.com/north"),
        QStringLiteral("Team notes from the review.\nSource: /notes/review.md") };
    turn.fileArtifacts = QStringList { chart };
    turn.sourceUrls
        = QList<chat::SourceLink> { { QStringLiteral("Report"), QStringLiteral("https://www.example.com/report") } };
    RedactionSummary summary;
    summary.items = { { QStringLiteral("Ada Lovelace"), QStringLiteral("[PERSON_1]"), PIIEntityType::person },
        { QStringLiteral("ada@example.com"), QStringLiteral("[EMAIL_1]"), PIIEntityType::email },
        { QStringLiteral("Charles"), QStringLiteral("[PERSON_2]"), PIIEntityType::person } };
    // The total is set by hand next to the three items, and the badge's "3 items redacted" has to
    // agree with it.
    summary.totalCount = 3;
    turn.redactionSummary = summary;
    model.setFontSize(14);
    model.setSelectedBrain(QStringLiteral("Research"));
    model.setGeneralChat(false);
    model.setMessages({ turn });
    model.setRagProgressState(&rag);

    RenderServices services = recorder.services();
    // The chart lies in a temporary folder, which is named here as a place files may be opened
    // from.
    services.artifactFolders = { folder.path() };
    MessageListView list(&model, services, &diagrams);
    list.resize(900, 2600);
    list.show();
    MessageRowView* row = list.row(turn.id);
    ASSERT_NE(row, nullptr);
    ThinkingAIView* thinking = row->thinkingView();
    ASSERT_NE(thinking, nullptr);
    thinking->setExpanded(true);
    // Highlighting ends some time after the list is shown. Both the reply's code and the diagram's
    // source must be done before their colours are read further down.
    ASSERT_TRUE(processEventsUntil([&] { return codeBlocksHighlighted(list) == 2; }));
    settle();

    // Bubble: only the question.
    auto* bubble = row->findChild<QLabel*>(QStringLiteral("userBubble"));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->text(), QStringLiteral("how did the quarter go?"));

    // Body: thinking first, then text, diagram (fallback), text.
    QStringList kinds;
    for (const chat::MessageSegmentMD& segment : row->messageSegments()) {
        // The kinds are compared by their enum values, so giving the enumerators another order
        // would break the expected "2,1,3,1".
        kinds.append(QString::number(static_cast<int>(segment.type.kind)));
    }
    EXPECT_EQ(kinds.join(u','), QStringLiteral("2,1,3,1"));
    EXPECT_EQ(thinking->titleText(), QStringLiteral("Research complete"));
    EXPECT_EQ(thinking->subtitleText(), QStringLiteral("Research"));
    // The note shows that the diagram fell back to its source, as SourceDiagramRenderer draws no
    // diagram.
    EXPECT_NE(list.findChild<QLabel*>(QStringLiteral("diagramNote")), nullptr);

    // Headings, soft breaks, lists, the table and the code card.
    QList<AutoHeightTextView*> texts;
    for (AutoHeightTextView* view : list.findChildren<AutoHeightTextView*>()) {
        // The code cards' own text views carry this name and are left out, so the first entry is
        // the reply's opening prose.
        if (view->objectName() != u"code") {
            texts.append(view);
        }
    }
    ASSERT_FALSE(texts.isEmpty());
    QTextDocument* first = texts.first()->document();
    EXPECT_EQ(first->firstBlock().blockFormat().headingLevel(), 1);
    // The chat's font size is 14, and a first-level heading is drawn at 18 pixels for it.
    EXPECT_EQ(first->firstBlock().charFormat().font().pixelSize(), 18);
    EXPECT_TRUE(first->findBlockByNumber(1).text().contains(QChar::LineSeparator)) << "soft break kept as a line break";
    // Blocks count from 0: the title, the paragraph with the soft break, the second heading, and
    // then the first list item as block 3.
    EXPECT_NE(first->findBlockByNumber(3).textList(), nullptr);
    bool table = false;
    // A table is a frame of the document, so it is looked for among the root frame's children and
    // not among the blocks.
    for (QTextFrame* frame : first->rootFrame()->childFrames()) {
        table = table || qobject_cast<QTextTable*>(frame);
    }
    EXPECT_TRUE(table);
    const QList<CodeBlockView*> codes = list.findChildren<CodeBlockView*>();
    ASSERT_EQ(codes.size(), 2) << "the reply's code and the diagram's source";
    // The card is picked by its label, so the order in which the two code blocks are found does
    // not matter.
    CodeBlockView* cpp = codes[0]->languageLabel() == u"cpp" ? codes[0] : codes[1];
    EXPECT_EQ(cpp->languageLabel(), QStringLiteral("cpp"));
    QSet<QRgb> colours;
    for (QTextBlock block = cpp->codeView()->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // The set keeps each colour once, so its size is the number of different colours used
            // in the code.
            colours.insert(it.fragment().charFormat().foreground().color().rgb());
        }
    }
    EXPECT_GE(colours.size(), 3) << "keywords, strings, comments and plain text coloured apart";

    // Header, footer and files.
    auto* badge = list.findChild<SmartRedactionBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->labelText(), QStringLiteral("3 items redacted"));
    EXPECT_EQ(list.findChildren<ClickableFrame*>(QStringLiteral("contextCard")).size(), 3);
    auto* artifactName = list.findChild<QLabel*>(QStringLiteral("artifactName"));
    ASSERT_NE(artifactName, nullptr);
    // The file is called "growth chart.png", and the card shows its name without the extension.
    EXPECT_EQ(artifactName->text(), QStringLiteral("growth chart"));
    EXPECT_NE(list.findChild<QLabel*>(QStringLiteral("artifactPreview")), nullptr);
    auto* progress = list.findChild<RAGProgressView*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->titleText(), QStringLiteral("Thinking..."));
    EXPECT_EQ(progress->subtitleText(), QStringLiteral("Research · 8 chunks"));
    // In these texts a bar separates a step from its result line, and a step without a result has
    // no bar.
    EXPECT_EQ(progress->stepTexts(),
        (QStringList { QStringLiteral("Understanding your question"),
            QStringLiteral("Searching your files|8 relevant sections found"), QStringLiteral("Writing answer") }));

    // The list takes the height its whole column asks for, plus some room to spare, so the picture
    // holds the complete reply and not just one screen of it.
    list.resize(900, list.widget()->sizeHint().height() + 40);
    settle();
    saveShot(*list.widget(), QStringLiteral("reply-full.png"));
}

TEST_F(ReplyViewsTest, RAGProgressPanelFollowsItsStateAndFoldsOnClick)
{
    RAGProgressState rag;
    // Hosted the way a reply row hosts it: the panel decides its own visibility inside a shown parent.
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    // The layout hands the panel to the host as its child, so the host deletes it and the test
    // must not.
    auto* panelInHost = new RAGProgressView(&rag, 14, recorder.services());
    layout->addWidget(panelInHost);
    RAGProgressView& panel = *panelInHost;
    host.resize(600, 300);
    host.show();
    EXPECT_FALSE(panel.isVisible()) << "nothing to show before a run starts";

    rag.startPipeline(QStringLiteral("Research"));
    rag.stepStarted(RAGStepType::queryClassification);
    // The panel catches up with its state through the event loop, so its first appearance is
    // waited for and not checked straight after the call.
    ASSERT_TRUE(processEventsUntil([&] { return panel.isVisible(); }));
    EXPECT_EQ(panel.titleText(), QStringLiteral("Thinking..."));
    EXPECT_EQ(panel.statusText(), QStringLiteral("Working"));

    rag.stepCompleted(RAGStepType::queryClassification, std::nullopt);
    rag.stepCompleted(RAGStepType::queryExpansion, std::nullopt);
    rag.stepCompleted(RAGStepType::hybridSearch, RAGStepDetails::hybridSearch(9, 2));
    // The final selection replaces the count from the search: 9 sections were found and 1 was
    // kept, so the subtitle says "1 chunk" and the step "1 relevant section found", both in the
    // singular.
    rag.stepCompleted(RAGStepType::rse, RAGStepDetails::finalSelection(1));
    rag.completePipeline();
    rag.aiGenerationCompleted();
    // The status is read only after both the pipeline and the answer have been reported as
    // finished.
    ASSERT_TRUE(processEventsUntil([&] { return panel.statusText() == u"Done"; }));
    EXPECT_EQ(panel.titleText(), QStringLiteral("Search complete"));
    EXPECT_EQ(panel.subtitleText(), QStringLiteral("Research · 1 chunk"));
    EXPECT_EQ(panel.stepTexts(),
        (QStringList { QStringLiteral("Understanding your question"),
            QStringLiteral("Searching your files|1 relevant section found"), QStringLiteral("Writing answer") }));

    QTest::mouseClick(panel.header(), Qt::LeftButton);
    // Whether the panel is folded is kept in the shared state and changes with the click itself.
    // The list of steps follows later, so the next line waits for it.
    EXPECT_FALSE(rag.isExpanded);
    ASSERT_TRUE(processEventsUntil([&] { return panel.stepTexts().isEmpty(); }));
    QTest::mouseClick(panel.header(), Qt::LeftButton);
    EXPECT_TRUE(rag.isExpanded);
    // Folding hid the steps without losing them: the same three lines come back.
    ASSERT_TRUE(processEventsUntil([&] { return panel.stepTexts().size() == 3; }));

    rag.reset();
    // A reset brings back the state before the first run, in which the panel hides itself.
    ASSERT_TRUE(processEventsUntil([&] { return !panel.isVisible(); }));
}

// Covers two separate barriers: which links the built document contains, and which addresses a
// click may open. Both let only web addresses through.
TEST_F(ReplyViewsTest, LinksOpenOnlyOnTheWebAndImagesAreNeverFetched)
{
    ReplyTheme theme;
    const QList<ReplyBlock> blocks
        = buildReplyBlocks(QStringLiteral("[web](https://example.com/a) [local](file:///etc/passwd) [rel](docs/x.md) "
                                          "[script](javascript:alert(1)) ![img](https://tracker.example/p.png)"),
            theme);
    // All the links stand in one paragraph without code, so they end up in a single block.
    ASSERT_EQ(blocks.size(), 1);
    QStringList anchors;
    QString text;
    for (QTextBlock block = blocks[0].document->begin(); block.isValid(); block = block.next()) {
        text += block.text();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isAnchor()) {
                // Only the https link stays an anchor. The file, relative and script links keep
                // their words as plain text, and the image leaves its alternative text "img".
                anchors.append(it.fragment().charFormat().anchorHref());
            }
            EXPECT_FALSE(it.fragment().charFormat().isImageFormat());
        }
    }
    EXPECT_EQ(anchors, QStringList { QStringLiteral("https://example.com/a") });
    EXPECT_EQ(text, QStringLiteral("web local rel script img"));

    AutoHeightTextView view;
    // The view is asked directly for an image, as its document would ask. An invalid value means
    // nothing is loaded for it.
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("https://tracker.example/p.png")))
                     .isValid());

    chat::MessageRow turn;
    turn.responseText = QStringLiteral("See [web](https://example.com/a).");
    turn.sourceUrls = QList<chat::SourceLink> { { QStringLiteral("Local"), QStringLiteral("file:///etc/passwd") },
        { QStringLiteral("Web"), QStringLiteral("https://www.example.org/page") } };
    model.setMessages({ turn });
    MessageRowView row(&model, turn.id, recorder.services(), &diagrams);
    row.resize(700, 400);
    row.show();
    settle();
    auto* markdown = row.findChild<AutoHeightTextView*>();
    ASSERT_NE(markdown, nullptr);
    // The signal is sent by hand for an address the built text would not contain as a link, so the
    // row's own check is reached and not just the one made while building.
    Q_EMIT markdown->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    Q_EMIT markdown->anchorClicked(QUrl(QStringLiteral("https://example.com/a")));
    const QList<QPushButton*> sources = row.findChildren<QPushButton*>(QStringLiteral("sourceLink"));
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources[0]->text(), QStringLiteral("Link"));
    EXPECT_EQ(sources[1]->text(), QStringLiteral("example.org"));
    // The file source still has a button, but clicking it must open nothing.
    sources[0]->click();
    sources[1]->click();
    // The list holds just the two web addresses in the order they were clicked, so a refused one
    // would show up as an extra entry.
    EXPECT_EQ(recorder.opened,
        (QList<QUrl> {
            QUrl(QStringLiteral("https://example.com/a")), QUrl(QStringLiteral("https://www.example.org/page")) }));
}

TEST_F(ReplyViewsTest, CopyPutsPlainTextAndHtml)
{
    // The thinking part is cut out before anything is copied. The plain text keeps the Markdown
    // signs, giving "**Answer** done", while the HTML carries real bold.
    ResponseMessageActions actions(QStringLiteral("**Answer**<Thinking>secret\nsteps</Thinking> done"),
        QUuid::createUuid(), {}, recorder.services());
    actions.copyButton()->click();
    const ClipboardContent content = recorder.clipboard.read();
    EXPECT_EQ(content.plainText, QStringLiteral("**Answer** done"));
    // Either tag for bold is accepted, so the check does not depend on which one the HTML writer
    // picks.
    EXPECT_TRUE(content.html.contains(QStringLiteral("<strong>Answer</strong>"))
        || content.html.contains(QStringLiteral("<b>Answer</b>")))
        << content.html.toStdString();
    EXPECT_FALSE(content.html.contains(QStringLiteral("secret")));
    EXPECT_TRUE(actions.isCopyConfirmed());
    // The kit's tap feedback confirms the press for one second.
    EXPECT_TRUE(actions.copyButton()->isTapped());
    ASSERT_TRUE(processEventsUntil([&] { return !actions.copyButton()->isTapped(); }));

    QUuid deleted;
    const QUuid id = QUuid::createUuid();
    ResponseMessageActions withDelete(
        QStringLiteral("x"), id, [&](QUuid which) { deleted = which; }, recorder.services());
    // The callback must receive the id the actions were made with. The earlier actions were given
    // an empty callback instead.
    withDelete.deleteButton()->click();
    EXPECT_EQ(deleted, id);
    EXPECT_TRUE(withDelete.deleteButton()->isTapped());

    CodeBlockView code(QStringLiteral("let x = 1"), QStringLiteral("swift"), 14, recorder.services());
    code.copyButton()->click();
    EXPECT_EQ(recorder.clipboard.read().plainText, QStringLiteral("let x = 1"));
    EXPECT_TRUE(code.isCopyConfirmed());
    // The confirmation ends on its own after a while, so the wait proves that it does not stay on.
    ASSERT_TRUE(processEventsUntil([&] { return !code.isCopyConfirmed(); }));
}

TEST_F(ReplyViewsTest, FilesOpenOnlyFromOurFoldersAndFailedSavesAreReported)
{
    QTemporaryDir ours;
    QTemporaryDir elsewhere;
    // The file object goes out of scope at the end of the lambda, which closes it and writes out
    // the data before anyone reads the file. ASSERT_TRUE needs a function without a return value,
    // which this is.
    auto write = [](const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    const QString report = ours.filePath(QStringLiteral("report.txt"));
    const QString script = ours.filePath(QStringLiteral("run.sh"));
    const QString entry = ours.filePath(QStringLiteral("app.desktop"));
    const QString outside = elsewhere.filePath(QStringLiteral("other.txt"));
    write(report, "report");
    write(script, "#!/bin/sh\n");
    // The execute permission is what gets this file refused; it lies in the same folder as the
    // report, which may be opened.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write(entry, "[Desktop Entry]\n");
    write(outside, "x");
    // The link lies inside the allowed folder but points outside it. It is refused because the
    // place it leads to counts, not the place it lies in.
    QFile::link(outside, ours.filePath(QStringLiteral("link.txt")));
    const QStringList folders { ours.path() };
    EXPECT_TRUE(mayOpenArtifact(report, folders));
    EXPECT_FALSE(mayOpenArtifact(script, folders)) << "executable";
    EXPECT_FALSE(mayOpenArtifact(entry, folders)) << "desktop entry";
    EXPECT_FALSE(mayOpenArtifact(outside, folders)) << "outside our folders";
    EXPECT_FALSE(mayOpenArtifact(ours.filePath(QStringLiteral("link.txt")), folders)) << "a link leading outside";
    // A file that does not exist is refused as well.
    EXPECT_FALSE(mayOpenArtifact(ours.filePath(QStringLiteral("gone.txt")), folders));

    // Keeps only the titles of the banners, which is enough to tell whether a failure was
    // reported. Questions get a default answer at once, so nothing waits for a user.
    class RecordingAlerts : public AlertService
    {
    public:
        void showBanner(Banner banner) override { banners.append(banner.title); }
        QCoro::Task<AlertAnswer> ask(AlertQuestion) override { co_return AlertAnswer {}; }
        QStringList banners;
    } alerts;
    RenderServices services = recorder.services();
    services.alerts = &alerts;
    services.artifactFolders = folders;
    // Both files are offered in the strip, including the script that may not be opened, so the
    // refusal has to come from open().
    FileArtifactsView strip({ report, script }, 14, services);
    strip.open(report);
    strip.open(script);
    EXPECT_EQ(recorder.openedFiles, QStringList { report });

    // Replacing an existing file works; a copy that cannot be written is reported.
    const QString target = elsewhere.filePath(QStringLiteral("saved.txt"));
    // The target holds other text first. The later read finds exactly "report", so the copy
    // replaced the old content and did not add to it.
    write(target, "old content");
    recorder.saveAnswer = target;
    strip.download(report);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("report"));
    EXPECT_TRUE(alerts.banners.isEmpty());
    // The folders in this path do not exist, so the copy cannot be written there and the first
    // banner appears.
    recorder.saveAnswer = elsewhere.filePath(QStringLiteral("missing-folder/inside/saved.txt"));
    strip.download(report);
    EXPECT_EQ(alerts.banners, QStringList { QStringLiteral("The file could not be saved") });
    // A result that is not empty stands for a failed copy, here because there is no source file.
    EXPECT_FALSE(copyArtifact(ours.filePath(QStringLiteral("gone.txt")), target).isEmpty());
}

TEST_F(ReplyViewsTest, FailedOrStoppedRunsAreNotReportedAsComplete)
{
    ThinkingAIView panel(14, recorder.services());
    // Blinking marks a reply that is still being written. With an unfinished step the same content
    // reads as working while it is on and as stopped once it is off, not as complete.
    panel.setBlink(true);
    panel.setThinkingContent(thinkingStep(QStringLiteral("a"), QStringLiteral("brain search"), false));
    EXPECT_TRUE(panel.isVisible() || panel.hasThinkingContent());
    EXPECT_EQ(panel.titleText(), QStringLiteral("Thinking with your Brain"));
    EXPECT_EQ(panel.badgeText(), QStringLiteral("●  Working"));
    panel.setBlink(false);
    EXPECT_EQ(panel.titleText(), QStringLiteral("Research stopped"));
    ThinkingAIView failed(14, recorder.services());
    // One step did complete, but the error that follows it decides the title and the badge.
    failed.setThinkingContent(thinkingStep(QStringLiteral("a"), QStringLiteral("search"), true)
        + thinkingUpdate(
            "error", QStringLiteral("errorData"), QStringLiteral("{\"message\":\"The brain could not be read\"}")));
    EXPECT_EQ(failed.titleText(), QStringLiteral("Research failed"));
    EXPECT_EQ(failed.badgeText(), QStringLiteral("●  Error"));
    ThinkingAIView done(14, recorder.services());
    done.setThinkingContent(thinkingStep(QStringLiteral("a"), QStringLiteral("search"), true));
    EXPECT_EQ(done.titleText(), QStringLiteral("Research complete"));
    // The arguments are the brain's name, the number of documents and the number of pages. An
    // empty name and a count of 0 are left out, and a count of 1 takes the singular.
    EXPECT_TRUE(thinkingSubtitle(QString(), 1234, 1)
        == (QStringList { QStringLiteral("1,234 documents"), QStringLiteral("1 page") }));
    EXPECT_TRUE(thinkingSubtitle(QStringLiteral("default"), 2, 0)
        == (QStringList { QStringLiteral("default"), QStringLiteral("2 documents") }))
        << "a brain called default is named like any other";

    ThinkingAIView blank(14, recorder.services());
    blank.setBlink(true);
    // Spaces and line breaks alone do not count as thinking, even while the reply is still
    // running.
    blank.setThinkingContent(QStringLiteral("   \n"));
    EXPECT_FALSE(blank.hasThinkingContent());
}

// The session's brain id tells the general chat from a brain, so a brain called "default" keeps
// its name in the thinking panel.
TEST_F(ReplyViewsTest, TheThinkingPanelNamesABrainCalledDefaultButNotTheGeneralChat)
{
    const struct
    {
        const char* name;
        bool general;
        QString subtitle;
    } cases[] = {
        { "the general chat", true, QString() },
        { "a brain called default", false, QStringLiteral("default") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own model, so nothing set for the first one reaches the second.
        chat::ChatRenderModel chatModel;
        chat::MessageRow turn;
        turn.sendText = QStringLiteral("what is new?");
        turn.responseText = thinkingStep(QStringLiteral("s1"), QStringLiteral("brain search"), true) + u'\n'
            + QStringLiteral("Nothing.");
        chatModel.setSelectedBrain(QStringLiteral("default"));
        // Both cases use the same brain name, so this flag alone decides whether the subtitle
        // shows it.
        chatModel.setGeneralChat(c.general);
        chatModel.setMessages({ turn });
        MessageListView list(&chatModel, recorder.services(), &diagrams);
        list.resize(700, 600);
        list.show();
        MessageRowView* row = list.row(turn.id);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->thinkingView(), nullptr);
        EXPECT_EQ(row->thinkingView()->subtitleText(), c.subtitle);
    }
}

// Streams 300 pieces into the last of four turns and uses the rows' counters to show how much work
// they caused. The counters of the other rows must not move, and the streamed row must cut and
// parse far less often than once per piece.
TEST_F(ReplyViewsTest, StreamingRedrawsOnlyItsOwnRowAndGrowsTheThinkingPanelIncrementally)
{
    QList<chat::MessageRow> turns;
    for (int i = 0; i < 3; ++i) {
        chat::MessageRow turn;
        turn.sendText = QStringLiteral("Question %1").arg(i);
        turn.responseText = QStringLiteral("Answer %1 with `code` and **bold**.").arg(i);
        turns.append(turn);
    }
    chat::MessageRow live;
    live.sendText = QStringLiteral("Research this");
    // The live turn starts empty, so whatever its row shows later arrived through appendToReply().
    live.responseText = QString();
    live.isInteractingWithChatGPT = true;
    turns.append(live);
    model.setMessages(turns);
    model.setThreadStreaming(true);
    model.setInteracting(true);
    MessageListView list(&model, recorder.services(), &diagrams);
    list.resize(800, 900);
    list.show();
    settle();
    // Building the rows counts as work too, so the counters are read once things are quiet and
    // compared with these values at the end.
    QList<int> before;
    QList<int> made;
    for (MessageRowView* row : list.rows()) {
        before.append(row->ownChangeCount());
        made.append(row->segmentViewsMade());
    }

    const int pieces = 300;
    QString thinking;
    int passesBeforeWords = 0;
    for (int i = 0; i < pieces; ++i) {
        if (i == 100) {
            // Passes made for the thinking updates are noted here, so that the limit further down
            // is applied to the 200 words alone.
            passesBeforeWords = list.rows()[3]->passCount();
        }
        QString piece;
        if (i < 100) {
            // The ids repeat every 20 pieces: pieces 0 to 19 start the steps and 20 to 99 complete
            // them, so piece 25 completes step5. A hundred updates therefore leave 20 steps, all
            // completed.
            piece = thinkingStep(
                QStringLiteral("step%1").arg(i % 20), QStringLiteral("search step %1").arg(i % 20), i >= 20);
            thinking += piece;
        } else {
            piece = QStringLiteral("word%1 ").arg(i);
        }
        model.appendToReply(live.id, piece);
        // Events run after each piece, so the row gets the chance to react to each one and the
        // pieces are not gathered into one big change.
        QCoreApplication::processEvents();
    }
    // The end of the stream is a change of the turn itself: a copy with the flag cleared is handed
    // back to the model.
    chat::MessageRow finished = *model.message(live.id);
    finished.isInteractingWithChatGPT = false;
    model.updateMessage(finished);
    model.setThreadStreaming(false);
    settle();

    const QList<MessageRowView*> rows = list.rows();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->ownChangeCount(), before[i]) << "another turn's pieces never reach this row";
        EXPECT_EQ(rows[i]->segmentViewsMade(), made[i]);
    }
    MessageRowView* streamed = rows[3];
    // One change for each of the 300 pieces and one for the finished turn, 301 in all.
    EXPECT_EQ(streamed->ownChangeCount(), pieces + 1);
    // Each word adds 8 characters; a pass needs more than 20, so most pieces cause none.
    EXPECT_LT(streamed->passCount() - passesBeforeWords, (pieces - 100) * 2 / 3) << "small growth is not cut again";
    EXPECT_EQ(streamed->lastProcessedContent(), model.message(live.id)->responseText) << "the final text is always cut";
    ThinkingAIView* panel = streamed->thinkingView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->digest().steps().size(), 20);
    // The hundred updates come to more than 10,000 characters, so a last parse under 2000 cannot
    // have covered them all.
    EXPECT_LT(panel->digest().lastParsedLength(), 2000) << "the panel parses what was added, not the whole text";
    EXPECT_EQ(panel->titleText(), QStringLiteral("Research complete"));
    // The thinking panel survived every pass: its view was made once.
    int thinkingPanels = 0;
    for (const chat::MessageSegmentMD& segment : streamed->messageSegments()) {
        thinkingPanels += segment.type.kind == chat::MessageSegmentType::Kind::Thinking ? 1 : 0;
    }
    EXPECT_EQ(thinkingPanels, 1);
    // The list holds a single panel, so no earlier one was left behind while the reply grew.
    EXPECT_EQ(list.findChildren<ThinkingAIView*>().size(), 1);
}

TEST_F(ReplyViewsTest, RedactionPopoverGroupsAndExpands)
{
    RedactionSummary summary;
    // Four people are one more than the popover shows in a folded group, which is what makes the
    // "more" button appear.
    for (int i = 0; i < 4; ++i) {
        summary.items.append(
            { QStringLiteral("Person %1").arg(i), QStringLiteral("[PERSON_%1]").arg(i), PIIEntityType::person });
    }
    summary.items.append({ QStringLiteral("a@b.c"), QStringLiteral("[EMAIL_1]"), PIIEntityType::email });
    summary.totalCount = 5;
    const auto groups = groupedEntities(summary);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].first, PIIEntityType::person);
    // The second argument is the count: 1 gives the singular and 0 the plural. The short NHS label
    // is the same for a count of 5.
    EXPECT_EQ(piiShortLabel(PIIEntityType::email, 1), QStringLiteral("Email"));
    EXPECT_EQ(piiShortLabel(PIIEntityType::email, 0), QStringLiteral("Emails"));
    EXPECT_EQ(piiShortLabel(PIIEntityType::nhsNumber, 5), QStringLiteral("NHS"));

    QWidget host;
    host.resize(400, 100);
    SmartRedactionBadge badge(summary, &host);
    badge.move(200, 10);
    host.show();
    EXPECT_EQ(badge.labelText(), QStringLiteral("5 items redacted"));
    RedactionSummary one;
    one.items.append({ QStringLiteral("a@b.c"), QStringLiteral("[EMAIL_1]"), PIIEntityType::email });
    one.totalCount = 1;
    // This second badge is a temporary that leaves the host again at the end of the statement.
    EXPECT_EQ(SmartRedactionBadge(one, &host).labelText(), QStringLiteral("1 item redacted"));
    badge.click();
    ASSERT_NE(badge.popover(), nullptr);
    SmartRedactionPopover* popover = badge.popover();
    // Looks the labels up at each call, so the same lambda gives the number before and after the
    // group is opened.
    auto originals = [&] {
        return popover->findChildren<QLabel*>(QStringLiteral("redactedOriginal")).size();
    };
    EXPECT_EQ(originals(), 4) << "three people and the email";
    auto* more = popover->findChild<QPushButton*>(QStringLiteral("moreButton"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("+ 1 more"));
    popover->toggle(PIIEntityType::person);
    // The opened group shows all four people, and with the email that makes 5.
    EXPECT_EQ(originals(), 5);
    // The button is looked up again and not taken from the earlier pointer, since opening the
    // group may have replaced it.
    EXPECT_EQ(popover->findChild<QPushButton*>(QStringLiteral("moreButton"))->text(), QStringLiteral("Show less"));
    settle();
    saveShot(*popover, QStringLiteral("redaction-popover.png"));
    popover->close();
}

// A passage longer than two lines shows its first two whole lines, the second ending in an
// ellipsis, never the clipped middle of three.
TEST_F(ReplyViewsTest, ContextCardSnippetShowsTwoWholeLines)
{
    const QStringList contexts { QStringLiteral(
        "# Orion launch plan The Orion launch is on March 3, at the Lisbon office. The keynote starts at 10:00 and "
        "the press gets the kit a week before.\nSource: /docs/launch-plan.md") };
    ContextCardsView strip(chat::extractFileNames(contexts), 14, [](int) {});
    strip.resize(600, 140);
    strip.show();
    settle();
    const QLabel* snippet = strip.findChild<QLabel*>(QStringLiteral("cardPreview"));
    ASSERT_NE(snippet, nullptr);
    // The label's text already contains the line break, so the view has decided where the first
    // line ends and does not leave it to the label.
    const QStringList lines = snippet->text().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    // The passage is shown in quotation marks and as it was written, with its Markdown sign.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"# Orion launch plan")));
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
    const QFontMetrics metrics(snippet->font());
    // The height is exactly two lines, so no part of a third one can show.
    EXPECT_EQ(snippet->height(), 2 * metrics.lineSpacing());
    for (const QString& line : lines) {
        // Each line has to fit the label's width, or its end would be cut off.
        EXPECT_LE(metrics.horizontalAdvance(line), snippet->width());
    }
    saveShot(strip, QStringLiteral("context-card-snippet.png"));
}

// At every size the chat's font can take, a source card's lines stand one under the other: the
// title, the passage's two lines, then the file's type, none running over the next, all inside the
// card and the strip.
TEST_F(ReplyViewsTest, ContextCardsKeepTheirLinesApartAtEveryFontSize)
{
    const QStringList contexts { QStringLiteral(
        "# Orion launch plan The Orion launch is on March 3, at the Lisbon office. The keynote starts at 10:00 and "
        "the press gets the kit a week before.\nSource: /docs/launch-plan.md") };
    for (const int size : { 14, 20, 29 }) {
        SCOPED_TRACE(size);
        ContextCardsView strip(chat::extractFileNames(contexts), size, [](int) {});
        // Only the width is set. The height stays as the strip chose it for this font size, since
        // that choice is what the last check is about.
        strip.resize(600, strip.height());
        strip.show();
        settle();
        ASSERT_EQ(strip.tiles().size(), 1);
        QWidget* card = strip.tiles().first();
        const auto frameOf = [card](const QWidget* part) {
            // Positions are turned into the card's coordinates, so labels can be compared even
            // when they have different parents.
            return QRect(part->mapTo(card, QPoint(0, 0)), part->size());
        };
        const QLabel* title = card->findChild<QLabel*>(QStringLiteral("cardTitle"));
        const QLabel* passage = card->findChild<QLabel*>(QStringLiteral("cardPreview"));
        const QLabel* type = nullptr;
        for (const QLabel* label : card->findChildren<QLabel*>()) {
            // The type label is found by its text, which is "MD" for a Markdown file.
            type = label->text() == u"MD" ? label : type;
        }
        ASSERT_TRUE(title && passage && type);
        // The parts are checked from top to bottom in pairs, so a font that grows faster than the
        // space given to it is caught at the pair where it happens.
        EXPECT_LE(frameOf(title).bottom(), frameOf(passage).top()) << "the title runs into the passage";
        EXPECT_LE(frameOf(passage).bottom(), frameOf(type).top()) << "the passage runs over the file's type";
        EXPECT_TRUE(card->rect().contains(frameOf(type))) << "the file's type is cut by the card";
        EXPECT_GE(strip.viewport()->height(), card->height()) << "the card is cut by the strip";
        saveShot(strip, QStringLiteral("context-card-font-%1.png").arg(size));
    }
}

TEST_F(ReplyViewsTest, ContextCardTapOpensTheSidebarOnALaterTurn)
{
    QStringList contexts;
    for (int i = 0; i < 12; ++i) {
        contexts.append(QStringLiteral("Passage %1\nSource: /docs/file%1.pdf").arg(i));
    }
    QList<int> taps;
    ContextCardsView strip(chat::extractFileNames(contexts), 14, [&](int index) { taps.append(index); });
    const QList<ClickableFrame*> tiles = strip.tiles();
    // Twelve passages give nine cards and one tile that stands for the rest, ten tiles in all.
    ASSERT_EQ(tiles.size(), 10);
    EXPECT_EQ(tiles.last()->objectName(), QStringLiteral("contextOverflow"));
    Q_EMIT tiles.last()->clicked();
    EXPECT_TRUE(taps.isEmpty()) << "reported after the tap handler returns";
    settle();
    // The last tile reports index 9, the first passage that has no card of its own.
    EXPECT_EQ(taps, QList<int> { 9 });

    chat::MessageRow turn;
    turn.responseText = QStringLiteral("done");
    turn.contexts = contexts;
    model.setMessages({ turn });
    model.openContextSidebar(turn.id, 3);
    EXPECT_TRUE(model.showRightSidebar);
    EXPECT_EQ(model.scrollToContextIndex, 3);
    EXPECT_EQ(model.contentList, contexts);
    // The numbers shown to the reader start at 1, so the passage at index 11 is number 12.
    EXPECT_EQ(model.contextDisplayIndices.value(11), 12);

    // A brain's answer also keeps the whole block it sent, ahead of its passages: the panel lists
    // the passages alone, and the tapped card's passage is the one it scrolls to.
    turn.setCachedContext(QStringLiteral("Use the following contexts to answer, <Context>...</Context>"));
    // The turn's list has grown by the whole block, so the passages' positions in it no longer
    // match their positions in the panel.
    ASSERT_EQ(turn.contexts.size(), contexts.size() + 1);
    model.setMessages({ turn });
    const QList<chat::ContextCardData> cards = chat::extractFileNames(turn.contexts);
    // The block gets no card, so there are as many cards as passages.
    ASSERT_EQ(cards.size(), contexts.size());
    // The card passes on its position in the turn's list, and the model turns that into the
    // panel's own index: the fourth card still scrolls to 3.
    model.openContextSidebar(turn.id, int(cards.at(3).originalIndex));
    EXPECT_EQ(model.contentList, contexts);
    EXPECT_EQ(model.scrollToContextIndex, 3);
    EXPECT_EQ(model.contextDisplayIndices.value(0), 1);
}

namespace {

// Answers the banner's questions from its fields and counts them. The check can block on a
// semaphore while the test goes on, so it has to run on another thread, and the counters are
// atomic for that reason.
class ScriptedBrainChecker : public BrainFileChecker
{
public:
    bool downloadBrainFiles(const QString& brain) override
    {
        downloads.fetchAndAddRelaxed(1);
        lastBrain = brain;
        return accept;
    }
    std::optional<QString> validateBrainFilesSync(const QString&, bool) override
    {
        checks.fetchAndAddRelaxed(1);
        // Without a semaphore the check answers at once. With one it waits until the test releases
        // it.
        if (held) {
            held->acquire();
        }
        return verdict;
    }
    /// Holds each check until the test releases it.
    QSemaphore* held = nullptr;
    bool accept = true;
    // No value means the files can be used; a text is the problem to show.
    std::optional<QString> verdict;
    QAtomicInt downloads;
    QAtomicInt checks;
    QString lastBrain;
};

} // namespace

TEST(ChatBrainErrorViewTest, ButtonsFollowTheMessageAndResultsForAnotherBrainAreDropped)
{
    QString message = QStringLiteral(
        "Brain file is stored in iCloud but not downloaded locally. Tap 'Download Files' to download.");
    QString selected = QStringLiteral("Work");
    // The three functions read the message, write it and tell which brain is selected. They
    // capture the two strings by reference, so the strings are declared before the banner and
    // outlive it.
    BrainErrorBinding binding { [&] { return message; }, [&](const QString& text) { message = text; },
        [&] {
            return selected;
        } };
    auto shared = std::make_shared<ScriptedBrainChecker>();
    ScriptedBrainChecker& checker = *shared;
    ChatBrainErrorView banner(binding, QStringLiteral("Work"), shared);
    // Short delays keep the waits in this test brief.
    banner.setDelays(20, 10);
    banner.show();
    EXPECT_FALSE(banner.downloadButton()->isHidden());
    struct Case
    {
        const char* text;
        bool download;
    };
    for (const Case& c : { Case { "Brain file appears to be evicted from local storage.", true },
             Case { "Brain directory is missing. Please re-index this brain.", false },
             Case { "Brain file 'index.json' is missing from brain directory.", false },
             Case { "Not downloaded yet", false } }) {
        SCOPED_TRACE(c.text);
        message = QString::fromUtf8(c.text);
        // The banner gets the message through a function and cannot see the string change, so it
        // has to be told to read it again.
        banner.refresh();
        // Words close to the known ones are not enough: "Not downloaded yet" offers no download.
        // isHidden() looks at the button's own state and not at whether its window is on screen.
        EXPECT_EQ(!banner.downloadButton()->isHidden(), c.download);
    }

    // An accepted download is followed by a re-check; usable files clear the message.
    message = QStringLiteral("Brain file is stored in iCloud but not downloaded locally.");
    banner.refresh();
    banner.downloadButton()->click();
    EXPECT_TRUE(banner.isDownloading());
    // Retry is off while the download runs, so the two cannot overlap.
    EXPECT_FALSE(banner.retryButton()->isEnabled());
    // Both conditions are needed, as the next part must not start while a re-check could still
    // write to the message.
    ASSERT_TRUE(processEventsUntil([&] { return message.isEmpty() && !banner.isRefreshing(); }));
    EXPECT_EQ(checker.downloads.loadRelaxed(), 1);
    EXPECT_EQ(checker.lastBrain, QStringLiteral("Work"));

    // A refused request says so, and the Download button goes.
    checker.accept = false;
    message = QStringLiteral("Brain file appears to be evicted from local storage.");
    banner.refresh();
    // Called directly and not through the button, so this part does not rely on the button being
    // shown.
    banner.downloadFiles();
    ASSERT_TRUE(processEventsUntil([&] { return !banner.isDownloading(); }));
    EXPECT_EQ(
        message, QStringLiteral("Failed to trigger file download. Please check that the cloud folder is syncing."));
    EXPECT_TRUE(banner.downloadButton()->isHidden());

    // The user moves to another brain while the re-check runs: its verdict stays out of that
    // brain's message.
    checker.verdict = QStringLiteral("Brain directory is missing. Please re-index this brain.");
    message = QStringLiteral("Another brain's problem");
    QSemaphore held;
    checker.held = &held;
    banner.refreshBrain();
    // The order matters: the check is started for the first brain and held, the selection changes,
    // and only then may the check answer. Its result is thus sure to arrive after the move.
    selected = QStringLiteral("Personal");
    held.release();
    ASSERT_TRUE(processEventsUntil([&] { return !banner.isRefreshing(); }));
    EXPECT_EQ(message, QStringLiteral("Another brain's problem"));

    // Dismiss writes the empty message.
    selected = QStringLiteral("Work");
    banner.dismissButton()->click();
    EXPECT_TRUE(message.isEmpty());
}

TEST_F(ReplyViewsTest, LongThreadsGetRowsForTheNewestTurnsFirst)
{
    QList<chat::MessageRow> turns;
    for (int i = 0; i < 100; ++i) {
        chat::MessageRow turn;
        turn.sendText = QStringLiteral("Question %1").arg(i);
        turn.responseText = QStringLiteral("Answer %1").arg(i);
        turns.append(turn);
    }
    model.setMessages(turns);
    MessageListView list(&model, recorder.services(), &diagrams);
    list.resize(800, 600);
    list.show();
    settle();
    // The newest 40 of the 100 turns get rows, numbers 60 to 99, and the first turn has none yet.
    EXPECT_EQ(list.rows().size(), 40);
    EXPECT_EQ(list.rows().last()->messageId(), turns.last().id);
    EXPECT_EQ(list.row(turns.first().id), nullptr);
    list.showEarlierTurns();
    settle();
    EXPECT_EQ(list.rows().size(), 80);
    // The next 40 are added above, so the first row is now that of turn 20.
    EXPECT_EQ(list.rows().first()->messageId(), turns[20].id);
    list.showEarlierTurns();
    // Only 20 turns are left for the first of these two calls. The second finds nothing to add and
    // must leave the list as it is.
    list.showEarlierTurns();
    EXPECT_EQ(list.rows().size(), 100);
    EXPECT_EQ(list.rows().first()->messageId(), turns.first().id);
}

// Follows one row at the top and one at the bottom through scrolling, a change of width and a
// change of text. Parking must save work without being seen: heights and the scroll position have
// to stay right.
TEST_F(ReplyViewsTest, RowsOutOfSightAreParkedAtTheirHeightAndComeBackWhenScrolledTo)
{
    QList<chat::MessageRow> turns;
    for (int i = 0; i < 30; ++i) {
        chat::MessageRow turn;
        turn.sendText = QStringLiteral("Question %1").arg(i);
        // The text is repeated one to three times, so the rows differ in height and a row given
        // another one's height would be noticed.
        turn.responseText = QStringLiteral("Answer %1 with a paragraph long enough to wrap over a few lines when "
                                           "the list is narrow, and a list:\n\n- one\n- two\n\n")
                                .arg(i)
                                .repeated(1 + i % 3);
        turns.append(turn);
    }
    model.setMessages(turns);
    MessageListView list(&model, recorder.services(), &diagrams);
    list.resize(900, 600);
    list.show();
    settle();
    const QList<MessageRowView*> rows = list.rows();
    ASSERT_EQ(rows.size(), 30);
    // The window takes the focus when it is activated, which may come after the rows are judged.
    ASSERT_TRUE(processEventsUntil([&] { return rows.last()->isParked() && QApplication::focusWidget(); }));
    // The row holding the focus is never parked: hiding it would hand the focus on and scroll.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    MessageRowView* holder = nullptr;
    for (MessageRowView* row : rows) {
        // Rows do not lie inside one another, so at most one of them can contain the focused
        // widget.
        holder = row->isAncestorOf(focused) ? row : holder;
    }
    ASSERT_NE(holder, nullptr);
    // The row with the focus cannot be used to watch parking, so the second row takes the place of
    // the first when the focus is there.
    MessageRowView* top = rows[holder == rows[0] ? 1 : 0];
    const auto reply = [](MessageRowView* row) {
        return row->findChild<QWidget*>(QStringLiteral("reply"));
    };
    const auto drawnHeight = [](MessageRowView* row) {
        // The height the row's content needs at its present width. A row that has been laid out
        // properly is exactly this high.
        return row->heightForWidth(row->width());
    };

    // Shown from the top: the rows more than a screen below are parked, their parts hidden, and
    // each keeps the height it is drawn at.
    EXPECT_FALSE(top->isParked());
    ASSERT_TRUE(rows.last()->isParked());
    EXPECT_FALSE(reply(rows.last())->isVisible());
    // Noted while the row is parked and compared once it is back: if the two differed, the scroll
    // range would jump as rows wake.
    const int parkedHeight = rows.last()->height();
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    // Until the last row is back, laid out again, with its parts shown.
    ASSERT_TRUE(processEventsUntil([&] {
        return top->isParked() && !rows.last()->isParked() && reply(rows.last())->isVisible()
            && rows.last()->height() == drawnHeight(rows.last());
    }));
    EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum())
        << "the list stays where it was put";
    // The row with the focus is now far out of sight and still must not be parked.
    EXPECT_FALSE(holder->isParked());
    EXPECT_FALSE(rows.last()->isParked());
    EXPECT_TRUE(reply(rows.last())->isVisible());
    EXPECT_EQ(rows.last()->height(), parkedHeight);
    EXPECT_EQ(rows.last()->height(), drawnHeight(rows.last()));

    // A narrower list: the rows parked at the old width come back at their height for the new one.
    list.resize(520, 600);
    settle();
    list.verticalScrollBar()->setValue(0);
    ASSERT_TRUE(processEventsUntil([&] {
        return rows.last()->isParked() && !top->isParked() && top->height() == drawnHeight(top);
    })) << "the top row is "
        << top->height() << " high, drawn at " << drawnHeight(top);
    ASSERT_TRUE(rows.last()->isParked());

    // A parked row whose turn changes wakes, is drawn at its new height when scrolled to, and is
    // parked at that height when scrolled away from.
    chat::MessageRow longer = *model.message(turns.last().id);
    // Doubling the text makes the row clearly higher, so the new height cannot be mistaken for the
    // old one.
    longer.responseText += longer.responseText;
    const int before = rows.last()->height();
    model.updateMessage(longer);
    ASSERT_TRUE(processEventsUntil([&] { return !rows.last()->isParked(); }));
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    ASSERT_TRUE(processEventsUntil([&] {
        // The end of the list moves down as the row grows, so the bar is sent to the new end at
        // each try.
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        return top->isParked() && rows.last()->height() > before && rows.last()->height() == drawnHeight(rows.last());
    }));
    const int grown = rows.last()->height();
    EXPECT_TRUE(reply(rows.last())->isVisible());
    list.verticalScrollBar()->setValue(0);
    ASSERT_TRUE(processEventsUntil([&] { return rows.last()->isParked(); }));
    // The row is parked at the height it had just been drawn at, not at the one from before its
    // text changed.
    EXPECT_EQ(rows.last()->height(), grown);
}

TEST_F(ReplyViewsTest, TheRowBeingReadStaysInPlaceWhenRowsAboveItChangeHeight)
{
    QList<chat::MessageRow> turns;
    // With 60 turns there are more than the 40 that get rows at first, which leaves 20 for the
    // last part of this test.
    for (int i = 0; i < 60; ++i) {
        chat::MessageRow turn;
        turn.sendText = QStringLiteral("Question %1").arg(i);
        turn.responseText = QStringLiteral("Answer %1 with a paragraph long enough to wrap over a few lines when "
                                           "the list is narrow, and then some more words. ")
                                .arg(i)
                                .repeated(3 + i % 4);
        turns.append(turn);
    }
    model.setMessages(turns);
    MessageListView list(&model, recorder.services(), &diagrams);
    list.resize(900, 600);
    list.show();
    settle();
    QScrollBar* bar = list.verticalScrollBar();
    // The rows for the newest turns are made first; the reader is in the middle of them.
    ASSERT_TRUE(processEventsUntil([&] { return list.rows().last()->isParked() || list.rows().first()->isParked(); }));
    // In the middle there are rows above that can change height and rows below to scroll through.
    bar->setValue(bar->maximum() / 2);
    settle();
    // Finds the first row that reaches into the shown part and how far its top is from the upper
    // edge. The distance is negative when the row has begun above the edge: a row at 950 with the
    // bar at 1000 gives -50. Without such a row the id is null.
    const auto reading = [&] {
        for (MessageRowView* row : list.rows()) {
            if (row->geometry().bottom() >= bar->value()) {
                return std::pair(row->messageId(), row->y() - bar->value());
            }
        }
        return std::pair(QUuid(), 0);
    };
    const auto settled = [&] {
        // Every row near the shown part is drawn at its height for the list's width.
        for (MessageRowView* row : list.rows()) {
            // Parked rows are passed over, as they may keep a height from another width until they
            // are needed again.
            if (!row->isParked() && row->height() != row->heightForWidth(row->width())) {
                return false;
            }
        }
        return true;
    };
    const auto [readRow, readOffset] = reading();
    ASSERT_FALSE(readRow.isNull());
    ASSERT_GT(bar->value(), 2000) << "rows above the one being read";

    for (const int width : { 520, 1100, 700 }) {
        SCOPED_TRACE(width);
        // Right after the resize the rows can still agree with their old width, so a new column
        // height is awaited as the sign that the list has really been laid out again.
        const int columnBefore = list.widget()->height();
        list.resize(width, 600);
        // The rows above take other heights.
        ASSERT_TRUE(processEventsUntil([&] { return list.widget()->height() != columnBefore && settled(); }));
        settle();
        // The same row must stand at the same distance from the edge after each width, so small
        // shifts cannot add up unnoticed over the three.
        EXPECT_EQ(reading(), std::pair(readRow, readOffset));
    }

    // Scrolled to the top: earlier turns get rows above, and the row that was first stays where
    // it was shown.
    MessageRowView* wasFirst = list.rows().first();
    // With the bar at 0 a row's position in the column is also its distance from the upper edge,
    // so this is where the reader sees it.
    const int spot = wasFirst->y();
    bar->setValue(0);
    ASSERT_TRUE(processEventsUntil([&] { return list.rows().size() == 60 && settled(); }));
    settle();
    // The bar has moved away from 0 by itself, making up for the 20 rows that were put in above.
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(wasFirst->y() - bar->value(), spot);
}

TEST_F(ReplyViewsTest, WhatTheScreenShowsOfAGrowingReplyIsWhatAFreshPaintDraws)
{
    // Only the new part of a growing reply is painted: the screen must still read as the whole.
    QList<chat::MessageRow> turns;
    for (int i = 0; i < 3; ++i) {
        chat::MessageRow turn;
        turn.sendText = QStringLiteral("Question %1").arg(i);
        turn.responseText = QStringLiteral("Answer %1 with **bold** words.\n\n- one\n- two").arg(i);
        turns.append(turn);
    }
    chat::MessageRow live;
    live.sendText = QStringLiteral("Tell me more");
    live.isInteractingWithChatGPT = true;
    turns.append(live);
    model.setMessages(turns);
    model.setThreadStreaming(true);
    model.setInteracting(true);
    MessageListView list(&model, recorder.services(), &diagrams);
    list.resize(700, 500);
    list.show();
    settle();
    const auto screenMatchesAFreshPaint = [&] {
        // One picture is read from the screen, with whatever was painted piece by piece; the other
        // has the list draw itself completely. Both are turned into the same pixel format, or
        // equal pictures could compare as different.
        const QImage onScreen = list.screen()->grabWindow(list.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = list.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return onScreen.size() == fresh.size() && onScreen == fresh;
    };
    for (int i = 0; i < 60; ++i) {
        model.appendToReply(live.id,
            i % 9 == 8 ? QStringLiteral("\n\n```\ncode %1\n```\n\n").arg(i)
                       : QStringLiteral("word%1 and some more words ").arg(i));
        settle();
        if (i % 10 == 9) {
            // The end of the reply is brought into view first, since the newly painted part is the
            // one to be compared.
            list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
            settle();
            ASSERT_TRUE(screenMatchesAFreshPaint()) << "after piece " << i;
        }
    }
    // Narrower and wider: rows move and wrap again.
    for (const int width : { 520, 900 }) {
        list.resize(width, 500);
        settle();
        // After a resize the screen can lag behind the list, so the pictures are compared until
        // they agree.
        ASSERT_TRUE(processEventsUntil(screenMatchesAFreshPaint)) << width;
    }
}

TEST_F(ReplyViewsTest, AGrowingSegmentIsDrawnAgainInPlaceKeepingItsFinishedCodeCards)
{
    chat::MessageRow live;
    live.sendText = QStringLiteral("Explain");
    live.isInteractingWithChatGPT = true;
    model.setMessages({ live });
    model.setThreadStreaming(true);
    model.setInteracting(true);
    MessageRowView row(&model, live.id, recorder.services(), &diagrams);
    row.resize(800, 600);
    row.show();
    // The fence is closed and a new paragraph has begun, so the words added later belong to the
    // text after the card and leave the code itself alone.
    model.appendToReply(live.id,
        QStringLiteral("Intro paragraph that is long enough to be cut at once, with some more words here.\n\n"
                       "```python\nprint('kept')\n```\n\nThen"));
    ASSERT_TRUE(processEventsUntil([&] { return row.findChildren<CodeBlockView*>().size() == 1; }));
    // The pointer turns null when the card is deleted, which tells a card that was kept from a new
    // one that looks the same.
    QPointer<CodeBlockView> card = row.findChildren<CodeBlockView*>().constFirst();
    // The first highlighting must be over, otherwise its rest could be taken for a second one at
    // the end.
    ASSERT_TRUE(processEventsUntil([&] { return !card->isHighlighting(); }));
    const int made = row.segmentViewsMade();

    // The whole text is put together alongside the stream, so the row's last pass can be compared
    // with it to the letter.
    QString expected = model.message(live.id)->responseText;
    for (int i = 0; i < 120; ++i) {
        const QString piece = QStringLiteral(" word%1").arg(i);
        expected += piece;
        model.appendToReply(live.id, piece);
        QCoreApplication::processEvents();
    }
    chat::MessageRow finished = *model.message(live.id);
    finished.isInteractingWithChatGPT = false;
    model.updateMessage(finished);
    model.setThreadStreaming(false);
    ASSERT_TRUE(processEventsUntil([&] { return row.lastProcessedContent() == expected; }));
    settle();

    EXPECT_EQ(row.segmentViewsMade(), made) << "the growing segment is not made again";
    ASSERT_FALSE(card.isNull()) << "a finished code card survives the growth after it";
    EXPECT_FALSE(card->isHighlighting()) << "and is not highlighted again";
    EXPECT_EQ(row.findChildren<CodeBlockView*>().size(), 1);
    const QList<AutoHeightTextView*> texts = row.findChildren<AutoHeightTextView*>();
    ASSERT_FALSE(texts.isEmpty());
    bool lastWordShown = false;
    for (AutoHeightTextView* text : texts) {
        // The last word has to be in a view that is shown, not only in the text the row has
        // processed.
        lastWordShown = lastWordShown || text->document()->toPlainText().contains(QStringLiteral("word119"));
    }
    EXPECT_TRUE(lastWordShown);

    // A code block that changes is drawn anew; prose before it is kept.
    chat::MessageRow edited = *model.message(live.id);
    edited.responseText.replace(QStringLiteral("print('kept')"), QStringLiteral("print('changed')"));
    model.updateMessage(edited);
    ASSERT_TRUE(processEventsUntil([&] {
        const auto cards = row.findChildren<CodeBlockView*>();
        return cards.size() == 1 && cards.constFirst()->code().contains(QStringLiteral("changed"));
    }));
    // The edit lies inside the fence, so the old card had to go: one card is left and it is not
    // the one from before.
    EXPECT_TRUE(card.isNull());
}

TEST_F(ReplyViewsTest, ActionCardLeadsTheFooterAndSendsThePickedCommand)
{
    chat::MessageRow turn;
    turn.sendText = QStringLiteral("Make a brain");
    turn.responseText = QStringLiteral("Which folder?");
    turn.isAssistantReply = true;
    // The row does not read the card's content. The bytes are expected to reach the card view
    // unchanged.
    turn.actionCard = QByteArray(R"({"kind":"choice"})");
    turn.happyChips = QList<chat::HappyChip> { { QStringLiteral("More"), QStringLiteral("tell me more") } };
    model.setMessages({ turn });
    QList<QByteArray> drawn;
    RenderServices services = recorder.services();
    services.actionCardView = [&](const QByteArray& card, int fontSize, std::function<void(const QString&)> onCommand,
                                  QWidget* parent) -> QWidget* {
        drawn.append(card);
        EXPECT_EQ(fontSize, model.fontSize());
        auto* button = new QPushButton(QStringLiteral("Documents"), parent);
        // The button is also the context of the connection, so the copied callback goes away
        // together with it.
        QObject::connect(button, &QPushButton::clicked, button, [onCommand] { onCommand(QStringLiteral("use docs")); });
        return button;
    };
    QStringList commands;
    QObject::connect(&model, &chat::ChatRenderModel::commandRequested, [&](const QString& c) { commands.append(c); });
    MessageRowView row(&model, turn.id, services, &diagrams);
    row.resize(800, 400);
    row.show();
    settle();
    ASSERT_EQ(drawn, QList<QByteArray> { *turn.actionCard });
    // The button above was given no name, so the row itself names whatever widget the card view
    // returns.
    auto* card = row.findChild<QPushButton*>(QStringLiteral("assistantActionCard"));
    ASSERT_NE(card, nullptr);
    auto* chip = row.findChild<QAbstractButton*>(QStringLiteral("followUpChip"));
    ASSERT_NE(chip, nullptr);
    // Both positions are taken in the row's coordinates, as the card and the chip may have
    // different parents.
    EXPECT_LT(card->mapTo(&row, QPoint()).y(), chip->mapTo(&row, QPoint()).y()) << "the card comes before the chips";
    card->click();
    EXPECT_EQ(commands, QStringList { QStringLiteral("use docs") });

    // A card attached to the turn later appears on the next redraw; without a card view none is drawn.
    chat::MessageRow plain;
    plain.responseText = QStringLiteral("Plain");
    model.setMessages({ turn, plain });
    MessageRowView later(&model, plain.id, services, &diagrams);
    EXPECT_EQ(later.findChild<QWidget*>(QStringLiteral("assistantActionCard")), nullptr);
    plain.actionCard = QByteArray(R"({"kind":"confirm"})");
    model.updateMessage(plain);
    // No events are processed after the update, so the row has to add the card during the call.
    EXPECT_NE(later.findChild<QWidget*>(QStringLiteral("assistantActionCard")), nullptr);
    // The recorder's own services have no card view, so the same turn is drawn without its card.
    MessageRowView without(&model, turn.id, recorder.services(), &diagrams);
    EXPECT_EQ(without.findChild<QWidget*>(QStringLiteral("assistantActionCard")), nullptr);
}

// Leave events are sent by hand, so the result does not depend on where the real pointer is. The
// actions are hidden by their opacity, which is why the effect is read and not the widget's
// visibility.
TEST_F(ReplyViewsTest, ReplyActionsStayShownWhileTheExportPopoverIsOpen)
{
    chat::MessageRow turn;
    turn.sendText = QStringLiteral("Summarise");
    turn.responseText = QStringLiteral("The summary");
    chat::MessageRow later;
    later.sendText = QStringLiteral("Shorter");
    later.responseText = QStringLiteral("Short summary");
    model.setMessages({ turn, later });
    RenderServices services = recorder.services();
    // The export view must be supplied before the rows are made, as the test needs the export
    // button to be there.
    services.exportView = [](const QString&, const QString&, QWidget* parent) {
        return new QWidget(parent);
    };
    // The latest reply shows its actions whether or not the pointer is over it.
    MessageRowView latest(&model, later.id, services, &diagrams);
    latest.resize(800, 300);
    latest.show();
    MessageRowView row(&model, turn.id, services, &diagrams);
    row.resize(800, 300);
    row.show();
    settle();
    QEvent away(QEvent::Leave);
    QApplication::sendEvent(&latest, &away);
    ASSERT_NE(latest.replyActions(), nullptr);
    EXPECT_EQ(static_cast<QGraphicsOpacityEffect*>(latest.replyActions()->graphicsEffect())->opacity(), 1.0);
    auto* actions = qobject_cast<ResponseMessageActions*>(row.replyActions());
    ASSERT_NE(actions, nullptr);
    ASSERT_NE(actions->exportButton(), nullptr);
    auto opacity = [&] {
        return static_cast<QGraphicsOpacityEffect*>(actions->graphicsEffect())->opacity();
    };
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&row, &leave);
    EXPECT_EQ(opacity(), 0.0) << "hidden while the pointer is elsewhere";
    actions->exportButton()->setShowPopover(true);
    // The same event that hid the actions before must now leave them in place, because the popover
    // hangs on one of their buttons.
    QApplication::sendEvent(&row, &leave);
    EXPECT_EQ(opacity(), 1.0);
    actions->exportButton()->setShowPopover(false);
    // Closing the popover hides the actions again without a further event, since the pointer had
    // already left.
    EXPECT_EQ(opacity(), 0.0);
}

TEST(ThinkingDocumentChipTest, IconsAndNamesFollowTheEntryKind)
{
    struct Case
    {
        const char* entry;
        const char* icon;
        const char* name;
    };
    const Case cases[] = {
        { "/docs/Report.PDF", "doc.fill", "Report.PDF" },
        { "/docs/notes.md", "doc.text", "notes.md" },
        { "/pics/photo.heic", "photo", "photo.heic" },
        { "/docs/letter.docx", "doc.richtext", "letter.docx" },
        { "/data/sheet.csv", "tablecells", "sheet.csv" },
        { "/data/README", "doc", "README" },
        { "https://www.example.com/page.pdf", "doc.fill", "example.com" },
        { "https://docs.example.com/guide", "doc", "docs.example.com" },
        { "https://", "doc", "Web" },
        { "Work/Ideas/x-coredata://abc/Note/p1", "note.text", "Ideas" },
        { "Work/Ideas/ x-coredata://abc/Note/p1", "note.text", " " },
        { "x-coredata://abc/Note/p1", "note.text", "Apple Note" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(ThinkingDocumentChip::iconForFile(QString::fromUtf8(c.entry)), QString::fromUtf8(c.icon));
        EXPECT_EQ(ThinkingDocumentChip::displayName(QString::fromUtf8(c.entry)), QString::fromUtf8(c.name));
    }
}

TEST_F(ReplyViewsTest, ExpandedPanelShowsDocumentsFilesAndTheRunningAction)
{
    // Builds an update with as many file names as asked for and a total that agrees with them.
    auto documents = [](int count) {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names.append(QStringLiteral("\"/docs/file%1.pdf\"").arg(i));
        }
        return thinkingUpdate("documentsFound", QStringLiteral("documentsData"),
            QStringLiteral("{\"fileNames\":[%1],\"totalCount\":%2}").arg(names.join(u',')).arg(count));
    };
    QString reads;
    // Six files are read, one more than the panel lists, so the sixth must appear only as "+1
    // more".
    for (int i = 0; i < 6; ++i) {
        reads += thinkingUpdate("fileReadComplete", QStringLiteral("fileReadData"),
            QStringLiteral("{\"fileName\":\"/docs/read%1.txt\",\"success\":true}").arg(i));
    }
    // Two steps are completed and the third has only started, with an action under way, so
    // finished and running parts can be checked in one panel.
    const QString text = thinkingStep(QStringLiteral("s"), QStringLiteral("brain search"), true) + documents(4)
        + thinkingStep(QStringLiteral("r"), QStringLiteral("reading files"), true) + reads
        + thinkingStep(QStringLiteral("w"), QStringLiteral("write the answer"), false)
        + thinkingUpdate("currentAction", QStringLiteral("actionData"),
            QStringLiteral("{\"currentFile\":\"plan.md\",\"currentIndex\":2,\"totalFiles\":5,"
                           "\"actionDescription\":\"drafting\"}"));
    ThinkingAIView panel(14, recorder.services());
    panel.setBlink(true);
    panel.setExpanded(true);
    panel.setThinkingContent(text);
    panel.resize(700, 100);
    panel.show();
    settle();
    // The panel's height depends on its width once it is expanded. When it gives no height for the
    // width, the size hint is used instead.
    panel.resize(700, panel.heightForWidth(700) > 0 ? panel.heightForWidth(700) : panel.sizeHint().height());
    settle();

    // Three of the four documents get a chip and the fourth is counted in the overflow, while the
    // match count still names all 4.
    EXPECT_EQ(panel.findChildren<ThinkingDocumentChip*>().size(), 3);
    auto labelTexts = [&](const QString& name) {
        QStringList texts;
        for (QLabel* label : panel.findChildren<QLabel*>(name)) {
            texts.append(label->text());
        }
        return texts;
    };
    EXPECT_EQ(labelTexts(QStringLiteral("matchCount")), QStringList { QStringLiteral("4 matches") });
    EXPECT_EQ(labelTexts(QStringLiteral("documentsOverflow")), QStringList { QStringLiteral("+1 more") });
    EXPECT_EQ(panel.findChildren<QFrame*>(QStringLiteral("readFileChip")).size(), 5);
    EXPECT_EQ(labelTexts(QStringLiteral("filesOverflow")), QStringList { QStringLiteral("+1 more") });
    ASSERT_EQ(panel.findChildren<QFrame*>(QStringLiteral("currentActionChip")).size(), 1);
    EXPECT_EQ(labelTexts(QStringLiteral("actionFileCount")), QStringList { QStringLiteral("2 of 5") });
    QStringList actionTexts;
    for (QLabel* label : panel.findChild<QFrame*>(QStringLiteral("currentActionChip"))->findChildren<QLabel*>()) {
        actionTexts.append(label->text());
    }
    EXPECT_TRUE(actionTexts.contains(QStringLiteral("Reviewing")));
    EXPECT_TRUE(actionTexts.contains(QStringLiteral("plan.md")));
    EXPECT_EQ(panel.findChildren<BlinkingEllipsis*>().size(), 1) << "the running step pulses";
    // The steps for searching and reading carry the mark, and the one for writing does not.
    EXPECT_EQ(panel.findChildren<QLabel*>(QStringLiteral("stepDone")).size(), 2);
    EXPECT_NE(panel.findChild<RotatingCircleView*>(), nullptr);
    saveShot(panel, QStringLiteral("thinking-panel-details.png"));

    // Finished: no action chip and no pulsing step.
    panel.setBlink(false);
    // The panel is checked without running events, so setBlink() itself has to take these parts
    // away.
    EXPECT_TRUE(panel.findChildren<QFrame*>(QStringLiteral("currentActionChip")).isEmpty());
    EXPECT_TRUE(panel.findChildren<BlinkingEllipsis*>().isEmpty());

    // Without any update the raw thinking text shows; with updates but no steps nothing does.
    ThinkingAIView raw(14, recorder.services());
    raw.setBlink(true);
    raw.setExpanded(true);
    // This text holds no update block, so there is nothing to list and the words themselves are
    // shown.
    raw.setThinkingContent(QStringLiteral("just musing"));
    ASSERT_NE(raw.findChild<QPlainTextEdit*>(QStringLiteral("thinkingText")), nullptr);
    EXPECT_EQ(
        raw.findChild<QPlainTextEdit*>(QStringLiteral("thinkingText"))->toPlainText(), QStringLiteral("just musing"));
    ThinkingAIView updatesOnly(14, recorder.services());
    updatesOnly.setExpanded(true);
    updatesOnly.setThinkingContent(documents(1));
    // An update was found, so its raw JSON must not appear as text even though there is no step to
    // show in its place.
    EXPECT_EQ(updatesOnly.findChild<QPlainTextEdit*>(QStringLiteral("thinkingText")), nullptr);
}
