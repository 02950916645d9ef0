// The assistant's card views under the offscreen platform, driven by card payloads and a scripted
// indexing source; the screenshot goes under the build folder ("artifacts/assistant-cards.png").

#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/UsageLog.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/assistant/AssistantActionCardView.h"
#include "ui/assistant/AssistantSuggestionButton.h"
#include "ui/assistant/AssistantWelcomeView.h"
#include "ui/assistant/ChoiceDockView.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

namespace corvane::ui {

using namespace corvane::assistant;
using indexing::FileLoadedType;

namespace cardviews_test_detail {

// Indexing source whose answers the test sets by hand; it ignores the brain name, so one set of
// counts serves any brain. The flag is atomic and the counts are guarded by the mutex, so a view
// may read them on another thread while the test changes them.
class FixedStatusSource : public IndexingStatusSource
{
public:
    bool isIndexing() const override { return indexing.load(); }
    BrainFileQuery::Breakdown breakdown(const QString&) const override
    {
        // The counts are copied into the return value while the lock is held, so the caller never
        // reads a map that is being replaced.
        std::lock_guard lock(mutex);
        return counts;
    }
    bool brainExists(const QString&) const override { return true; }
    void setCounts(BrainFileQuery::Breakdown value)
    {
        std::lock_guard lock(mutex);
        counts = std::move(value);
    }

    // Starts as running, so a followed brain counts as being indexed until a test clears the flag.
    std::atomic<bool> indexing { true };
    // Mutable because the const breakdown has to lock it.
    mutable std::mutex mutex;
    BrainFileQuery::Breakdown counts;
};

// Fills in only kind and title. The other fields keep their defaults, so what a test sets
// afterwards is what decides the card's form.
ActionCardPayload cardOf(ActionCardPayload::Kind kind, const QString& title)
{
    ActionCardPayload card;
    card.kind = kind;
    card.title = title;
    return card;
}

// One option per style, in the order primary, normal, quiet. The first label is long enough to
// force wrapping in a narrow card, and the ids differ in shape because the usage log treats them
// differently: only "add-files" is logged as it is.
QList<ActionCardOption> threeOptions()
{
    return { { QStringLiteral("add-files"), QStringLiteral("Add files to a brain with a long label"),
                 QStringLiteral("pick a file"), ActionCardOption::Style::primary },
        { QStringLiteral("Status Now"), QStringLiteral("Check status"), QStringLiteral("status of Work"),
            ActionCardOption::Style::normal },
        { QStringLiteral("a-very-long-option-id"), QStringLiteral("Quietly"), QStringLiteral("list my brains"),
            ActionCardOption::Style::quiet } };
}

} // namespace cardviews_test_detail
using namespace cardviews_test_detail;

TEST(AssistantSuggestionButtonTest, QuietPillsDifferOnlyInTextColourAndNarrowRowsWrapTheText)
{
    AssistantSuggestionButton loud(QStringLiteral("Add files to Taxes"), 14, false);
    AssistantSuggestionButton quiet(QStringLiteral("Add files to Taxes"), 14, true);
    EXPECT_NE(loud.textColor(), quiet.textColor());
    // Equal size hints mean that switching a pill to quiet does not move its neighbours.
    EXPECT_EQ(loud.sizeHint(), quiet.sizeHint());
    // The size passed in is not used unchanged for the label: 10 gives 11 points.
    EXPECT_DOUBLE_EQ(AssistantSuggestionButton(QStringLiteral("x"), 10, false).labelPointSize(), 11.0);
    // At half its preferred width the label no longer fits on one line, so the pill has to ask for
    // more height instead of cutting the text.
    EXPECT_GT(loud.heightForWidth(loud.sizeHint().width() / 2), loud.sizeHint().height());
    EXPECT_EQ(loud.cursor().shape(), Qt::PointingHandCursor);
}

TEST(AssistantActionCardViewTest, FormFollowsTheCardsFields)
{
    // The form is derived from the fields that are set: a result with just a subtitle becomes a
    // banner, the same card with key-value rows becomes structured, and an error becomes a
    // bordered card.
    ActionCardPayload banner = cardOf(ActionCardPayload::Kind::result, QStringLiteral("Brain \"Work\" created"));
    banner.subtitle = QStringLiteral("Instruction-only");
    AssistantActionCardView bannerView(banner, 14, nullptr);
    EXPECT_EQ(bannerView.form(), CardForm::successBanner);
    // Looked up by object name, so renaming the widget breaks this check and the "borderedCard"
    // one below.
    EXPECT_TRUE(bannerView.findChild<QWidget*>(QStringLiteral("successBanner")));

    ActionCardPayload empty = banner;
    // An empty list is not the same as no list. Setting the field at all makes the card
    // structured, even though no row is shown.
    empty.kvRows = QList<CardKeyValueRow> {};
    AssistantActionCardView structured(empty, 14, nullptr);
    EXPECT_EQ(structured.form(), CardForm::structured);
    EXPECT_TRUE(structured.shownKeyValueRows().isEmpty());

    ActionCardPayload error = cardOf(ActionCardPayload::Kind::error, QStringLiteral("Add to Work failed"));
    AssistantActionCardView errorView(error, 14, nullptr);
    auto* bordered = errorView.findChild<QWidget*>(QStringLiteral("borderedCard"));
    ASSERT_TRUE(bordered);
    EXPECT_EQ(bordered->maximumWidth(), 420);

    // Only following a brain does not make a structured card.
    ActionCardPayload followed = cardOf(ActionCardPayload::Kind::info, QStringLiteral("Indexing"));
    followed.progressBrain = QStringLiteral("Work");
    followed.progress = 0.5;
    AssistantActionCardView followedView(followed, 14, std::make_shared<FixedStatusSource>());
    EXPECT_EQ(followedView.form(), CardForm::bordered);
    // The card carries a progress of 0.5, but the bordered form shows none.
    EXPECT_FALSE(followedView.shownProgress());
}

TEST(AssistantActionCardViewTest, OptionsShowExceptOnConfirmCardsAndSendTheirCommand)
{
    QStringList events;
    // The log's callback writes into the local list by reference and expects both a "kind" and an
    // "option" property on each event. The log is shared by the process, so it has to be taken out
    // again before the list goes away.
    installUsageLog(std::make_shared<UsageLog>([] { return true; },
        [&events](const QString& name, const UsageProperties& properties) {
            events.append(name + QLatin1Char(' ') + properties.constFind(QStringLiteral("kind"))->toString()
                + QLatin1Char(' ') + properties.constFind(QStringLiteral("option"))->toString());
        }));
    ActionCardPayload confirm = cardOf(ActionCardPayload::Kind::confirm, QStringLiteral("Delete Work?"));
    confirm.options = threeOptions();
    // A confirm card keeps its options in the payload but draws no pills for them. The dock test
    // at the end feeds such a card to ChoiceDockView, which does offer them.
    EXPECT_TRUE(AssistantActionCardView(confirm, 14, nullptr).optionButtons().isEmpty());

    ActionCardPayload info = confirm;
    // Only the kind changes from the card above, so the kind alone decides whether the pills
    // appear.
    info.kind = ActionCardPayload::Kind::info;
    AssistantActionCardView view(info, 14, nullptr);
    view.resize(220, 400);
    view.show();
    // Positions and clicks mean something only once the window is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QList<AssistantSuggestionButton*> buttons = view.optionButtons();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_FALSE(buttons.at(0)->isQuiet());
    EXPECT_FALSE(buttons.at(1)->isQuiet());
    EXPECT_TRUE(buttons.at(2)->isQuiet());
    // A narrow column wraps the pills onto further rows.
    EXPECT_GT(buttons.at(2)->y(), buttons.at(0)->y());

    QStringList commands;
    QObject::connect(
        &view, &AssistantActionCardView::commandChosen, [&commands](const QString& c) { commands.append(c); });
    for (AssistantSuggestionButton* button : buttons) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A click sends the option's command, not its label: "Check status" sends "status of Work".
    EXPECT_EQ(commands,
        (QStringList {
            QStringLiteral("pick a file"), QStringLiteral("status of Work"), QStringLiteral("list my brains") }));
    // The event names the card's kind and the option's id, but only "add-files" goes through as
    // written. "Status Now", with its space and capitals, and the 21-character id are both
    // reported as "custom".
    EXPECT_EQ(events,
        (QStringList { QStringLiteral("Assistant.CardOption.Tapped info add-files"),
            QStringLiteral("Assistant.CardOption.Tapped info custom"),
            QStringLiteral("Assistant.CardOption.Tapped info custom") }));
    // Removes the log while the list its callback refers to still exists, and keeps later tests
    // from writing to it.
    installUsageLog(nullptr);
}

TEST(AssistantActionCardViewTest, ToastActionSendsItsCommandAndProgressIsClamped)
{
    ActionCardPayload card = cardOf(ActionCardPayload::Kind::result, QStringLiteral("Added to Taxes · Change?"));
    card.toast = CardToast { QStringLiteral("Added to Taxes"), QStringLiteral("UNDO"), QStringLiteral("undo") };
    card.badge = CardBadge { QStringLiteral("2 issues"), CardBadge::Tone::attention };
    // Outside the range 0 to 1 on purpose: 1.7 has to show as 1.0 here, and -0.2 as 0.0 at the end
    // of the test.
    card.progress = 1.7;
    AssistantActionCardView view(card, 14, nullptr);
    EXPECT_EQ(view.headerBadgeText(), QStringLiteral("2 issues"));
    // An empty optional never equals 1.0, so this also proves that a progress is shown at all.
    EXPECT_EQ(view.shownProgress(), 1.0);
    QStringList commands;
    QObject::connect(
        &view, &AssistantActionCardView::commandChosen, [&commands](const QString& c) { commands.append(c); });
    // Stops the test if there is no button, since the click below needs a real widget.
    ASSERT_TRUE(view.toastButton());
    QTest::mouseClick(view.toastButton(), Qt::LeftButton);
    EXPECT_EQ(commands, QStringList { QStringLiteral("undo") });

    card.progress = -0.2;
    EXPECT_EQ(AssistantActionCardView(card, 14, nullptr).shownProgress(), 0.0);
}

TEST(AssistantActionCardViewTest, AFollowedBrainShowsLiveCountsUntilItSettles)
{
    auto source = std::make_shared<FixedStatusSource>();
    // Three indexed and two waiting files give a total of 5 and a progress of 3 / 5 = 0.6.
    source->setCounts({ { FileLoadedType::Indexed, 3 }, { FileLoadedType::NotIndexed, 2 } });
    ActionCardPayload card = cardOf(ActionCardPayload::Kind::result, QStringLiteral("Indexing Progress: Work"));
    card.badge = CardBadge { QStringLiteral("In progress"), CardBadge::Tone::progress };
    // The stored total of 1 and the progress of 0.1 disagree with the source on purpose. The
    // checks below can pass only when the live counts have replaced the card's own values.
    card.kvRows = QList<CardKeyValueRow> { { QStringLiteral("Total files"), QStringLiteral("1"), false } };
    card.progress = 0.1;
    card.progressBrain = QStringLiteral("Work");
    AssistantActionCardView view(card, 14, source);

    // The live counts reach the view through the event loop, so the rows are polled. Badge and
    // progress are read only after the rows have changed.
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        return view.shownKeyValueRows()
            == QStringList { QStringLiteral("Total files: 5"), QStringLiteral("Indexed so far: 3 of 5") };
    }));
    EXPECT_EQ(view.headerBadgeText(), QStringLiteral("In progress"));
    EXPECT_DOUBLE_EQ(*view.shownProgress(), 0.6);

    // The counts and the flag are both set before the model is told. Refreshing in between could
    // show a finished brain with the old 3 of 5.
    source->setCounts({ { FileLoadedType::Indexed, 5 } });
    source->indexing = false;
    // The scripted source sends no signals, so the test itself tells the model that the indexing
    // lock is free, which makes it read the source again.
    view.liveModel()->lockReleased();
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        // Once settled, the row label changes from "Indexed so far" to "Indexed", and the badge
        // from the card gives way to "Done".
        return view.shownKeyValueRows()
            == QStringList { QStringLiteral("Total files: 5"), QStringLiteral("Indexed: 5 of 5") };
    }));
    EXPECT_EQ(view.headerBadgeText(), QStringLiteral("Done"));
    EXPECT_DOUBLE_EQ(*view.shownProgress(), 1.0);
}

// Puts five cards with different fields in one column for a single picture. The test itself only
// checks that the window appears and the folder can be made; the rest is up to checkedShot.
TEST(AssistantActionCardViewTest, Screenshot)
{
    QWidget column;
    column.setAutoFillBackground(true);
    // The layout belongs to the column, and adding a card makes the column its parent. The cards
    // created with new are therefore deleted together with the column on the stack.
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    ActionCardPayload status = cardOf(ActionCardPayload::Kind::result, QStringLiteral("Indexing status: Research"));
    status.badge = CardBadge { QStringLiteral("2 issues"), CardBadge::Tone::attention };
    status.kvRows = QList<CardKeyValueRow> { { QStringLiteral("Total files"), QStringLiteral("12"), false },
        { QStringLiteral("Indexed"), QStringLiteral("10 of 12"), true } };
    // Size and badge are both optional in a file row: the first row has only a size, the second
    // only a badge.
    status.fileRows
        = QList<CardFileRow> { { QStringLiteral("Budget 2025.xlsx"), QStringLiteral("1.5 MB"), std::nullopt },
              { QStringLiteral("scan.tiff"), std::nullopt,
                  CardBadge { QStringLiteral("Un-supported"), CardBadge::Tone::attention } } };
    // Matches the "10 of 12" row, about 0.83. The decimal points matter, since 10 / 12 in integers
    // would be 0.
    status.progress = 10.0 / 12.0;
    status.options = { { QStringLiteral("reindex"), QStringLiteral("Reindex the failed ones"),
                           QStringLiteral("reindex the failed ones in Research"), ActionCardOption::Style::primary },
        { QStringLiteral("list"), QStringLiteral("Show the list"), QStringLiteral("show failed files in Research"),
            ActionCardOption::Style::normal } };
    layout->addWidget(new AssistantActionCardView(status, 14, nullptr));

    ActionCardPayload guide = cardOf(ActionCardPayload::Kind::info, QStringLiteral("Let me open that file properly"));
    guide.steps = QStringList { QStringLiteral("Click Open file… below - the dialog starts in that folder"),
        QStringLiteral("Pick the file (several works too)"), QStringLiteral("I'll add and index it right away") };
    guide.options = { { QStringLiteral("pick"), QStringLiteral("Open file…"), QStringLiteral("pick a file"),
        ActionCardOption::Style::primary } };
    layout->addWidget(new AssistantActionCardView(guide, 14, nullptr));

    ActionCardPayload filed = cardOf(ActionCardPayload::Kind::result, QStringLiteral("Added to Taxes · Change?"));
    filed.subtitle = QStringLiteral("receipt.pdf");
    filed.toast = CardToast { QStringLiteral("Added to Taxes"), QStringLiteral("UNDO"), QStringLiteral("undo") };
    filed.options = { { QStringLiteral("Receipts"), QStringLiteral("Move to Receipts"),
        QStringLiteral("move it to Receipts"), ActionCardOption::Style::normal } };
    layout->addWidget(new AssistantActionCardView(filed, 14, nullptr));

    ActionCardPayload error = cardOf(ActionCardPayload::Kind::error, QStringLiteral("Apple Notes not accessible"));
    error.subtitle = QStringLiteral("Apple Notes isn't available on this computer.");
    layout->addWidget(new AssistantActionCardView(error, 14, nullptr));

    ActionCardPayload question = cardOf(ActionCardPayload::Kind::info, QStringLiteral("No custom tones yet"));
    question.options = { { QStringLiteral("open"), QStringLiteral("Open Tone settings"),
        QStringLiteral("open tone settings"), ActionCardOption::Style::quiet } };
    layout->addWidget(new AssistantActionCardView(question, 14, nullptr));
    // Takes up the height left over in the 900-pixel window, so the cards are not stretched to
    // fill it.
    layout->addStretch();

    column.resize(520, 900);
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    // mkpath also succeeds when the folder is already there, so repeated runs and the other
    // screenshot tests can share it.
    ASSERT_TRUE(QDir().mkpath(folder));
    corvane::test::view_checks::checkedShot(&column, folder + QStringLiteral("/assistant-cards.png"));
}

TEST(AssistantWelcomeViewTest, StoredTextsWinAndTheButtonOffersCreateABrain)
{
    AssistantPromptStore::WelcomeCopy stored;
    stored.identity = QStringLiteral("  I'm your helper.  ");
    // A stored text of nothing but spaces counts as not stored, so the built-in sentence appears
    // in its place. The identity above is used, but without its outer spaces.
    stored.brainExplainerNoIntegrations = QStringLiteral("   ");
    AssistantWelcomeView view(false, stored);
    // Three lines are shown although just one usable text was stored; the built-in wording fills
    // the others.
    ASSERT_EQ(view.lines().size(), 3);
    EXPECT_EQ(view.lines().at(0), QStringLiteral("I'm your helper."));
    EXPECT_EQ(view.lines().at(1),
        QStringLiteral("A brain is just a collection of your documents. Add files and folders, and I'll index them."));
    EXPECT_EQ(view.startButton()->text(), QStringLiteral("Create a brain"));
    QStringList commands;
    QObject::connect(
        &view, &AssistantWelcomeView::commandTapped, [&commands](const QString& c) { commands.append(c); });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::mouseClick(view.startButton(), Qt::LeftButton);
    // The command is separate from the button's text and is written in lower case.
    EXPECT_EQ(commands, QStringList { QStringLiteral("create a brain") });
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    corvane::test::view_checks::checkedShot(&view, folder + QStringLiteral("/assistant-welcome.png"));
}

TEST(ChoiceDockViewTest, FiveRowsFirstThenAllAndARowSendsItsCommand)
{
    ActionCardPayload card = cardOf(ActionCardPayload::Kind::confirm, QStringLiteral("Which brain should I use?"));
    // Numbered from 1, so "Brain 7" is the row at index 6. Seven options are more than the dock
    // shows at first, which brings up the button for the rest.
    for (int i = 1; i <= 7; ++i) {
        card.options.append(
            { QStringLiteral("b%1").arg(i), QStringLiteral("Brain %1").arg(i), QStringLiteral("use brain %1").arg(i),
                i == 7 ? ActionCardOption::Style::quiet : ActionCardOption::Style::normal });
    }
    // The last argument is the selected row counted from 1, so 2 selects the row at index 1.
    ChoiceDockView dock(card, 14, 2);
    // heightForWidth gives -1 when a widget's height does not depend on its width; the size hint
    // is used in that case.
    dock.resize(420, dock.heightForWidth(420) > 0 ? dock.heightForWidth(420) : dock.sizeHint().height());
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    ASSERT_EQ(dock.rows().size(), 5);
    EXPECT_TRUE(dock.rows().at(1)->isSelected());
    EXPECT_FALSE(dock.rows().at(0)->isSelected());
    ASSERT_TRUE(dock.loadAllButton());
    // The number is the total of all options, not the two still hidden.
    EXPECT_EQ(dock.loadAllButton()->text(), QStringLiteral("⌄  Load all (7)"));

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    corvane::test::view_checks::checkedShot(&dock, folder + QStringLiteral("/assistant-choice-dock.png"));

    QTest::mouseClick(dock.loadAllButton(), Qt::LeftButton);
    // The click adds the rows at once. Stopping on a wrong count protects the access to index 6
    // below.
    ASSERT_EQ(dock.rows().size(), 7);
    EXPECT_TRUE(dock.showsAll());
    EXPECT_FALSE(dock.loadAllButton());
    // No number clears the selection, and the row selected earlier has to follow.
    dock.setSelectedNumber(std::nullopt);
    EXPECT_FALSE(dock.rows().at(1)->isSelected());

    QStringList commands;
    QObject::connect(&dock, &ChoiceDockView::commandChosen, [&commands](const QString& c) { commands.append(c); });
    // The added rows exist right after the click but may become visible only when events are
    // processed. A click sent before that might not reach the row.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return dock.rows().at(6)->isVisible(); }));
    QTest::mouseClick(dock.rows().at(6), Qt::LeftButton);
    EXPECT_EQ(commands, QStringList { QStringLiteral("use brain 7") });
}

} // namespace corvane::ui
