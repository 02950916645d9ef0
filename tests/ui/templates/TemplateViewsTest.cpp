/*
 * Drives the writing forms with simulated clicks and keys, over scripted services that supply the
 * replies and record prompts, copied text and inserted text. A reply is queued before the click
 * that asks for it, and the test then runs the event loop until the result shows in a widget or in
 * the model. Where the busy state matters, the reply is held behind a gate that the test opens
 * itself. The fixture's services are shared by the view factory and the assertions, so they must
 * outlive the views. The form tests end with pictures in light and dark, and the last test checks
 * two small controls without any service.
 */
#include "ui/templates/TemplateViews.h"
#include "ui/templates/ShortFormViews.h"
#include "ui/templates/TemplateControls.h"
#include "ui/templates/TemplateFormParts.h"
#include "ui/templates/WriterViews.h"

#include "templates/ShortFormModels.h"
#include "templates/WriterModels.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedTemplateServices.h"
#include "ui/classic/ClassicTestSupport.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/SegmentView.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;
using classic_test::shootLightAndDark;
using templates::test::ScriptedTemplateServices;

/// Presses the segment titled `item` of a segmented row.
void pick(CorvaneSgementView* row, const QString& item)
{
    // Titles are compared exactly and the search ends with the first match, so one call presses
    // one segment.
    for (CustomSegmentButtonView* segment : row->segments()) {
        if (segment->text() == item) {
            QTest::mouseClick(segment, Qt::LeftButton);
            return;
        }
    }
    // Recorded without stopping the caller: the test goes on with the old selection, and later
    // failures may only be a result of this one.
    ADD_FAILURE() << "no segment " << item.toStdString();
}

// Moves the cursor to the end first, so the keys are added after text that is already there. The
// reply test relies on this to turn \"Count me in!\" into \"Count me in! Thanks\".
void typeInto(TextEditorView* editor, const QString& text)
{
    editor->editor()->setFocus();
    editor->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->editor(), text);
}

class TemplateViewsTest : public ::testing::Test
{
protected:
    // Declared above the views, which are built from it, so it exists first and is destroyed last.
    // GoogleTest makes a new fixture for each test, so the first recorded request belongs to the
    // running test.
    ScriptedTemplateServices services;
    TemplateViews views { services };
};

// The blog writer walks its three stages through its own controls: a chosen idea is the title,
// the outline's headings can be thinned out, and the post is written from what is left.
TEST_F(TemplateViewsTest, TheBlogWriterWalksItsStages)
{
    // The factory returns a bare pointer that the test takes over; the same holds for the other
    // forms.
    std::unique_ptr<BlogView> view(views.makeBlogView());
    view->resize(1000, 560);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_FALSE(view->titleField()->isVisible()) << "the ideas stage asks for a description";
    EXPECT_FALSE(view->nextButton()->isVisible());

    typeInto(view->descriptionEditor(), QStringLiteral("Sleep for founders"));
    QTest::keyClicks(view->keywordsField(), QStringLiteral("sleep, focus"));
    // The numbers in the reply only separate the ideas. Three lines give three buttons, and the
    // chosen title comes out as \"The night shift myth\" without its \"2.\".
    services.reply(QStringLiteral("1. Rest to win\n2. The night shift myth\n3. Naps"));
    QTest::mouseClick(view->submitRow()->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return view->ideaButtons().size() == 3; }));
    EXPECT_TRUE(services.requests[0].prompt.contains(u"Keywords to focus: sleep, focus"));
    // Aims near the button's top left corner instead of at its centre, which is where mouseClick
    // goes by default.
    QTest::mouseClick(view->ideaButtons()[1], Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(view->model().title(), u"The night shift myth");
    // Being visible is not enough. A button that has just been shown can still lack a size until
    // the layout runs, and the click is aimed at the centre of its rectangle.
    ASSERT_TRUE(processEventsUntil([&] {
        return view->nextButton()->isVisible() && view->nextButton()->isEnabled()
            && !view->nextButton()->rect().isEmpty();
    }));
    QTest::mouseClick(view->nextButton(), Qt::LeftButton);
    EXPECT_EQ(view->titleField()->text(), u"The night shift myth");
    shootLightAndDark(*view, QStringLiteral("template-blog-ideas"));

    services.reply(QStringLiteral("1. Why we stay up\n2. What it costs\n3. How to stop"));
    QTest::mouseClick(view->submitRow()->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return view->removeButtons().size() == 3; }));
    // Removes \"What it costs\", the middle heading. The remaining rows are numbered anew, so the
    // former third becomes \"2. How to stop\".
    QTest::mouseClick(view->removeButtons()[1], Qt::LeftButton);
    EXPECT_EQ(
        view->outlineRows(), (QStringList { QStringLiteral("1. Why we stay up"), QStringLiteral("2. How to stop") }));
    QTest::mouseClick(view->copyButton(), Qt::LeftButton);
    // The numbers belong to the rows on screen; the copied text holds the bare headings, one to a
    // line.
    EXPECT_EQ(services.copied.last(), u"Why we stay up\nHow to stop");
    shootLightAndDark(*view, QStringLiteral("template-blog-outline"));

    // The stage is changed through the selector this time, and the thinned outline must still
    // arrive in the editor of the last stage.
    pick(view->stageSelector(), QStringLiteral("Full Blog"));
    EXPECT_EQ(view->outlineEditor()->string(), u"Why we stay up\nHow to stop");
    services.reply(QStringLiteral("The post."));
    QTest::mouseClick(view->submitRow()->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return view->postEditor()->string() == u"The post."; }));
    // The prompt closes with the outline, a blank line and the first heading with a colon, which
    // leaves the model to continue under that heading.
    EXPECT_TRUE(services.requests.back().prompt.endsWith(u"How to stop\n\nWhy we stay up:\n"));
    EXPECT_FALSE(view->nextButton()->isVisible());
}

TEST_F(TemplateViewsTest, TheEmailWriterSplitsItsReplyIntoEditableFields)
{
    std::unique_ptr<EmailView> view(views.makeEmailView());
    view->resize(900, 500);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QTest::keyClicks(view->purposeField(), QStringLiteral("Launch"));
    pick(view->toneSelector(), QStringLiteral("Childish"));
    // The first line becomes the subject and the blank line after it is dropped. The break between
    // \"We launched.\" and \"Come see.\" stays in the body.
    services.reply(QStringLiteral("Big day!\n\nWe launched.\nCome see."));
    QTest::mouseClick(view->submitRow()->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return view->subjectField()->text() == u"Big day!"; }));
    EXPECT_EQ(view->bodyEditor()->string(), u"We launched.\nCome see.");
    EXPECT_TRUE(services.requests[0].prompt.startsWith(u"Write a Childish email for \"Launch\" in English."));
    // A line edit leaves its cursor at the end when its text is set, so these keys extend the
    // subject.
    QTest::keyClicks(view->subjectField(), QStringLiteral(" Really"));
    QTest::mouseClick(view->subjectCopy(), Qt::LeftButton);
    EXPECT_EQ(services.copied.last(), u"Big day! Really") << "the copy takes the edited subject";
    shootLightAndDark(*view, QStringLiteral("template-email"));
}

TEST_F(TemplateViewsTest, CopywritingFollowsItsKindAndRefusesAnEmptyDescription)
{
    std::unique_ptr<CopyView> view(views.makeCopyView());
    view->resize(1000, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_FALSE(view->subjectModes()->isVisible());
    // Nothing has been typed yet, so the form must show its error and send no request. No reply is
    // queued for this click.
    QTest::mouseClick(view->submitRow()->button(), Qt::LeftButton);
    EXPECT_TRUE(view->submitRow()->errorLine()->isVisible());
    EXPECT_TRUE(services.requests.empty());

    // The kind decides which parts of the form are shown: for an ad the description gets another
    // label, the language group goes away and the ad modes appear.
    pick(view->kindSelector(), QStringLiteral("Google Ad"));
    EXPECT_EQ(view->descriptionLabel()->text(), u"Describe your product or service");
    EXPECT_FALSE(view->languageGroup()->isVisible());
    EXPECT_TRUE(view->adModes()->isVisible());
    typeInto(view->descriptionEditor(), QStringLiteral("HR tool"));
    // The labels \"Ad Title 1:\" and \"Ad Title 2:\" are cut off, and each title ends with a line
    // break, including the last.
    services.reply(QStringLiteral("Ad Title 1: Easy HR\nAd Title 2: Paperless"));
    QTest::mouseClick(view->submitRow()->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return view->outputEditor()->string() == u"Easy HR\nPaperless\n"; }));
    EXPECT_EQ(view->descriptionEditor()->string(), u"HR tool.") << "the period shows in the form";
    // The error from the first, empty attempt must be cleared by the successful one.
    EXPECT_FALSE(view->submitRow()->errorLine()->isVisible());
    shootLightAndDark(*view, QStringLiteral("template-copy"));
}

TEST_F(TemplateViewsTest, BookNotesAskForTheChosenLevel)
{
    std::unique_ptr<BookView> view(views.makeBookView());
    view->resize(950, 550);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Unlike the copywriting form, which accepts the click and shows an error, this one keeps its
    // button disabled until there is a title.
    EXPECT_TRUE(view->submitRow()->button()->isActionDisabled()) << "no title, no request";
    QTest::keyClicks(view->titleField(), QStringLiteral("Dune"));
    EXPECT_FALSE(view->submitRow()->button()->isActionDisabled());
    pick(view->levelSelector(), QStringLiteral("Summary"));
    // The blank lines around the reply are there to be trimmed; the output must start at \"Chapter
    // 1\".
    services.reply(QStringLiteral("\n\nChapter 1: Arrakis\n\n"));
    QTest::mouseClick(view->submitRow()->button(), Qt::LeftButton);
    // Waits for the model and not for the text, so a wrong output fails in the comparison below
    // with its content shown.
    ASSERT_TRUE(processEventsUntil([&] { return !view->model().isBusy(); }));
    EXPECT_EQ(view->outputEditor()->string(), u"Chapter 1: Arrakis");
    EXPECT_EQ(services.requests[0].tokens, 1500);
    shootLightAndDark(*view, QStringLiteral("template-book"));
}

TEST_F(TemplateViewsTest, RepurposeMarksTheKindAskedAndShowsItsFailure)
{
    std::unique_ptr<RepurposeView> view(
        views.makeRepurposeView(QStringLiteral("Our launch went well.This is the news")));
    view->resize(800, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(view->inputEditor()->string(), u"Our launch went well.This is the news");
    // The gate holds the reply back, so the marked button and the turning spinner can be checked
    // while the request is certainly unfinished.
    const auto gate = services.replyLater(QStringLiteral("\nA post\n"));
    QTest::mouseClick(view->kindButton(3), Qt::LeftButton);
    EXPECT_TRUE(view->kindButton(3)->isMarked());
    EXPECT_FALSE(view->kindButton(1)->isMarked());
    EXPECT_TRUE(view->spinner()->isAnimating());
    ScriptedTemplateServices::open(gate);
    // This form shows the reply as it came, line breaks included, whereas the book notes trim
    // theirs.
    ASSERT_TRUE(processEventsUntil([&] { return view->outputEditor()->string() == u"\nA post\n"; }));
    EXPECT_FALSE(view->spinner()->isVisible());
    services.fail(QStringLiteral("The service is down."));
    // A second request over an existing result: the error line appears and the earlier output has
    // to stay.
    QTest::mouseClick(view->kindButton(4), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return view->errorLine()->isVisible(); }));
    EXPECT_EQ(view->errorLine()->text(), u"The service is down.");
    EXPECT_EQ(view->outputEditor()->string(), u"\nA post\n") << "a failure is never content";
    shootLightAndDark(*view, QStringLiteral("template-repurpose"));
}

TEST_F(TemplateViewsTest, TheReplyWindowInsertsTheEditedReply)
{
    std::unique_ptr<ReplyEmailView> view(views.makeReplyView(QStringLiteral("LinkedIn"), QStringLiteral("Join us?")));
    view->resize(820, 360);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->tonePicker()->setCurrentText(QStringLiteral("Casual"));
    typeInto(view->hintEditor(), QStringLiteral("yes"));
    services.reply(QStringLiteral("Count me in!"));
    QTest::mouseClick(view->positiveButton(), Qt::LeftButton);
    EXPECT_TRUE(view->positiveButton()->isMarked());
    ASSERT_TRUE(processEventsUntil([&] { return view->outputEditor()->string() == u"Count me in!"; }));
    // The whole prompt is compared: the place, the hint, the tone, the direction from the pressed
    // button and the incoming text all have to reach it.
    EXPECT_EQ(services.requests[0].prompt,
        u"You are an LinkedIn reply bot. Reply to the following content using the hint \"yes\" provided by our "
        u"user, using a Casual tone. Reply positively.\n\nIncoming content: Join us?\n\nMy reply in the same "
        u"language:");
    typeInto(view->outputEditor(), QStringLiteral(" Thanks"));
    QTest::mouseClick(view->insertButton(), Qt::LeftButton);
    EXPECT_EQ(services.inserted, QStringList { QStringLiteral("Count me in! Thanks") });
    shootLightAndDark(*view, QStringLiteral("template-reply"));
}

TEST_F(TemplateViewsTest, ThePresentationFormNamesTheDeckItWrote)
{
    // Stored before the view is made, because the form must already show the language when it
    // opens.
    services.defaults->setValue(templates::languageKey, QStringLiteral("Portuguese"));
    std::unique_ptr<PresentationView> view(views.makePresentationView());
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(view->languageField()->text(), u"Portuguese");
    QTest::keyClicks(view->titleField(), QStringLiteral("Orion"));
    // An empty list is enough here: the test looks at the wait hint and the file name, which is
    // taken from the title \"Orion\", and not at the slides.
    const auto gate = services.replyLater(QStringLiteral("[]"));
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(view->isWaitHintVisible());
    ScriptedTemplateServices::open(gate);
    ASSERT_TRUE(processEventsUntil([&] { return !view->isWaitHintVisible(); }));
    EXPECT_EQ(view->savedLine()->text(), u"Saved as Orion.pptx in /exports.");
    shootLightAndDark(*view, QStringLiteral("template-presentation"));
}

// A button is marked when the active position equals its own, so equal positions light up
// together. Both buttons and spinner are tested on their own, without a form.
TEST(TemplateControlsTest, OptionButtonsMarkTheActivePositionAndTheSpinnerTurnsOnlyWhileAsked)
{
    OptionButton first(QStringLiteral("One"), 1);
    OptionButton twin(QStringLiteral("Also one"), 1);
    OptionButton second(QStringLiteral("Two"), 2);
    EXPECT_FALSE(first.isMarked()) << "nothing is marked at 0";
    for (OptionButton* button : { &first, &twin, &second }) {
        button->setActivePosition(1);
    }
    EXPECT_TRUE(first.isMarked());
    EXPECT_TRUE(twin.isMarked()) << "two buttons of one position are marked together";
    EXPECT_FALSE(second.isMarked());

    ActivityIndicator spinner;
    spinner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spinner));
    spinner.setAnimating(true);
    // The angle changes only while events are processed, so the turning is awaited and not read at
    // once.
    ASSERT_TRUE(processEventsUntil([&] { return spinner.angle() > 0; }));
    spinner.setAnimating(false);
    EXPECT_FALSE(spinner.isTurning());
    spinner.setAnimating(true);
    EXPECT_TRUE(spinner.isTurning());
    // Animation is still requested at this point; hiding alone must stop the turning.
    spinner.hide();
    EXPECT_FALSE(spinner.isTurning()) << "a hidden spinner does not turn";
}

} // namespace
} // namespace corvane::ui
