#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreads.h"
#include "platform/LocalNotifications.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/chat/screen/UnifiedChatHeaderView.h"
#include "ui/kit/CorvaneText.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::ui::brain_notice_route_test {

using async_test::processEventsUntil;

// Two brains may carry one name (a brain shared with the user keeps the name its owner gave it).
// The notice that a brain is ready is the notice of one brain: its click opens that brain's chat,
// whatever other brain has the same name.
/// The program over a temporary home, with a folder for the notes a brain is given.
class BrainNoticeRoute : public program_over_home::ProgramOverHomeTest
{
protected:
    /// A one-line note in the files folder; empty when it could not be written.
    QString writeNote(const QString& name, const QByteArray& text)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() ? path : QString();
    }

    /// The main window of `shell` with a new brain, "Harbour", open in it.
    void openHarbour(Program& shell, LumenoMainView*& main, BrainViewModel*& brains)
    {
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
        brains = shell.delegate().brains();
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openNewBrain(main, brains, QStringLiteral("Harbour")));
    }

    /// Indexes a note into the open brain, "Harbour", and waits for the run's toast over `window`;
    /// none, with the failure told, when the run did not start or no toast came.
    LumenoErrorItemView* indexNoteAndAwaitToast(BrainViewModel& brains, QWidget* window)
    {
        const QString note
            = writeNote(QStringLiteral("ferries.txt"), "The last ferry leaves the north pier at ten in the evening.");
        if (note.isEmpty()) {
            ADD_FAILURE() << "the note could not be written";
            return nullptr;
        }
        const IndexingStartOutcome outcome = QCoro::waitFor(brains.startIndexing({ note }));
        if (outcome.kind != IndexingStartOutcome::Kind::Started) {
            ADD_FAILURE() << "the run did not start: " << outcome.reason.toStdString();
            return nullptr;
        }
        LumenoErrorItemView* toast = nullptr;
        const bool shown = processEventsUntil([&] {
            toast = nullptr;
            for (LumenoErrorItemView* card : window->findChildren<LumenoErrorItemView*>()) {
                const bool indexed = card->item().message == QStringLiteral("Successfully indexed 1 file in Harbour");
                toast = indexed && card->isVisible() && card->height() > 0 ? card : toast;
            }
            return toast != nullptr;
        });
        EXPECT_TRUE(shown) << "no toast came";
        QCoreApplication::processEvents();
        return toast;
    }

    /// "Harbour" open in the main window of `shell`, a note indexed into it and the run's toast
    /// shown over `window`; none, with the failure told, when a step did not come.
    LumenoErrorItemView* harbourToast(Program& shell, QWidget*& window)
    {
        LumenoMainView* main = nullptr;
        BrainViewModel* brains = nullptr;
        openHarbour(shell, main, brains);
        if (HasFatalFailure() || !main || !brains) {
            return nullptr;
        }
        window = main->window();
        return indexNoteAndAwaitToast(*brains, window);
    }

    QTemporaryDir files;
};

TEST_F(BrainNoticeRoute, TheReadyNoticesClickOpensTheChatOfTheBrainThatWasIndexedNotItsNamesake)
{
    AppEnvironment environment = this->environment();
    environment.defaults->setValue(QStringLiteral("alreadyInstalled"), true);
    Program shell(application(), std::move(environment));
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    QSignalSpy jobs(&shell.delegate(), &AppDelegate::launchJobsFinished);
    shell.shell().start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
    BrainViewModel* brains = shell.delegate().brains();
    ASSERT_NE(brains, nullptr);

    // Two brains, then the second given the first one's name, as a shared brain arrives.
    QList<BrainItemNew> made;
    for (const QString& name : { QStringLiteral("Harbour"), QStringLiteral("Harbour shared") }) {
        brains->addNewBrain();
        BrainItemNew draft = *brains->selectedBrain.get();
        draft.name = name;
        draft.provider = QStringLiteral("Corvane");
        draft.model = modelPreference::bm25ModelId;
        ASSERT_TRUE(brains->saveBrain(draft).ok());
        made.append(*brains->selectedBrain.get());
    }
    StoreContext& context = shell.delegate().stores().main().viewContext();
    BrainItemNew namesake = made.at(1);
    namesake.name = QStringLiteral("Harbour");
    context.update(namesake);
    ASSERT_TRUE(context.save());
    ASSERT_TRUE(made.at(0).brainId && namesake.brainId);

    // Each in turn is indexed, its run's end posts its notice, and the notice is clicked while
    // the program's selection is on the other brain.
    const QList<BrainItemNew> both { made.at(0), namesake };
    for (qsizetype index = 0; index < both.size(); ++index) {
        const BrainItemNew& target = both.at(index);
        const BrainItemNew& other = both.at(1 - index);
        SCOPED_TRACE(index);
        const QString note = writeNote(
            QStringLiteral("ferries-%1.txt").arg(index), "The last ferry leaves the north pier at ten in the evening.");
        ASSERT_FALSE(note.isEmpty());
        const qsizetype noticesBefore = doubles.notifications->shown().size();
        brains->selectBrain(target.objectId);
        const IndexingStartOutcome outcome = QCoro::waitFor(brains->startIndexing({ note }));
        ASSERT_EQ(outcome.kind, IndexingStartOutcome::Kind::Started) << outcome.reason.toStdString();
        ASSERT_TRUE(outcome.ran && outcome.ran->indexed == 1);
        ASSERT_TRUE(processEventsUntil([&] { return doubles.notifications->shown().size() > noticesBefore; }));
        const LocalNotification notice = doubles.notifications->shown().last();
        EXPECT_TRUE(notice.body.startsWith(QStringLiteral("Harbour "))) << notice.body.toStdString();

        brains->selectBrain(other.objectId);
        doubles.notifications->click(notice.requestId);
        QWidget* window = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            window = shell.shell().windows().window(WindowSlots::mainWindow);
            return window && window->isVisible();
        }));
        const chat::ChatSessionState& session = shell.delegate().chatThreads().session();
        EXPECT_EQ(session.selectedBrain, QStringLiteral("Harbour"));
        EXPECT_EQ(session.selectedBrainId, target.brainId) << "the chat opened on the other brain of that name";
        EXPECT_TRUE(processEventsUntil([&] {
            const std::optional<BrainItemNew>& shown = brains->selectedBrain.get();
            return shown && shown->objectId == target.objectId;
        })) << "the window shows the other brain of that name";
    }
}

// The toast that a run indexed its files lies over the open thread for five seconds: it sits
// below the thread's header, whose buttons stay the ones a click there reaches.
TEST_F(BrainNoticeRoute, TheIndexedToastLeavesTheChatHeadersButtonsClickable)
{
    Program shell(application(), environment());
    LumenoMainView* main = nullptr;
    BrainViewModel* brains = nullptr;
    ASSERT_NO_FATAL_FAILURE(openHarbour(shell, main, brains));
    ASSERT_TRUE(shell.delegate().chatThreads().ops().startNewChat().ok());
    QWidget* window = main->window();
    UnifiedChatHeaderView* header = nullptr;
    ASSERT_TRUE(
        processEventsUntil([&] { return (header = main_window_steps::visibleIn<UnifiedChatHeaderView>(window)); }));

    LumenoErrorItemView* toast = indexNoteAndAwaitToast(*brains, window);
    ASSERT_NE(toast, nullptr);

    const QRect toastArea(toast->mapTo(window, QPoint(0, 0)), toast->size());
    const QRect headerArea(header->mapTo(window, QPoint(0, 0)), header->size());
    EXPECT_GE(toastArea.top(), headerArea.bottom()) << "the toast overlaps the header";
    int buttons = 0;
    for (QAbstractButton* button : header->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window)) {
            continue;
        }
        ++buttons;
        const QPoint centre = button->mapTo(window, button->rect().center());
        QWidget* reached = window->childAt(centre);
        EXPECT_TRUE(reached == button || button->isAncestorOf(reached))
            << button->objectName().toStdString() << " is covered by "
            << (reached ? reached->metaObject()->className() : "nothing");
    }
    EXPECT_GE(buttons, 2) << "the knowledge-base and settings buttons";
    ASSERT_FALSE(corvane::test::view_checks::checkedShot(
        window, corvane::test::view_checks::artifactPath(QStringLiteral("indexed-toast-below-header.png")))
                     .isNull());
}

// A banner already on the window when a run ends stays as it was, its own card, and the run's
// toast joins it below; each card reads its own text, and closing one leaves the other.
TEST_F(BrainNoticeRoute, TheIndexedToastJoinsABannerAlreadyShownWhichKeepsItsCard)
{
    Program shell(application(), environment());
    LumenoMainView* main = nullptr;
    BrainViewModel* brains = nullptr;
    ASSERT_NO_FATAL_FAILURE(openHarbour(shell, main, brains));
    QWidget* window = main->window();
    const auto shownCards = [window] {
        QList<LumenoErrorItemView*> shown;
        for (LumenoErrorItemView* card : window->findChildren<LumenoErrorItemView*>()) {
            if (card->isVisible() && card->height() > 0) {
                shown.append(card);
            }
        }
        std::sort(shown.begin(), shown.end(), [window](LumenoErrorItemView* a, LumenoErrorItemView* b) {
            return a->mapTo(window, QPoint()).y() < b->mapTo(window, QPoint()).y();
        });
        return shown;
    };
    const auto texts = [](const QList<LumenoErrorItemView*>& cards) {
        QStringList read;
        for (LumenoErrorItemView* card : cards) {
            read.append(card->message()->text());
        }
        return read;
    };
    const QString warning = QStringLiteral("The pier's timetable could not be read, so the ferries are not listed.");
    LumenoErrorItem banner;
    banner.message = warning;
    banner.type = LumenoErrorType::warning;
    brains->errorListView.update([&banner](QList<LumenoErrorItem>& items) { items.append(banner); });
    ASSERT_TRUE(processEventsUntil([&] { return texts(shownCards()) == QStringList { warning }; }))
        << texts(shownCards()).join(u'|').toStdString();
    const QPointer<LumenoErrorItemView> first = shownCards().first();

    const QString note
        = writeNote(QStringLiteral("ferries.txt"), "The last ferry leaves the north pier at ten in the evening.");
    ASSERT_FALSE(note.isEmpty());
    const IndexingStartOutcome outcome = QCoro::waitFor(brains->startIndexing({ note }));
    ASSERT_EQ(outcome.kind, IndexingStartOutcome::Kind::Started) << outcome.reason.toStdString();
    const QStringList both { warning, QStringLiteral("Successfully indexed 1 file in Harbour") };
    ASSERT_TRUE(processEventsUntil([&] { return texts(shownCards()) == both; }))
        << texts(shownCards()).join(u'|').toStdString();
    EXPECT_EQ(shownCards().first(), first.data()) << "the banner shown before the run was made again";
    EXPECT_GT(shownCards().last()->mapTo(window, QPoint()).y(), first->mapTo(window, QPoint()).y());
    // Each message takes the card's width and the height its wrapped lines need there, as a label of
    // its kind lays them out: the warning's two lines, the toast's own. The words are set when a card
    // is made and its layout follows on the event loop's next turns, later on a loaded machine.
    const auto laidOut = [&] {
        for (LumenoErrorItemView* card : shownCards()) {
            QLabel* message = card->message();
            CorvaneText reference(message->text(), TextStyleType::regularText, 12, AssetColor::activeTextLumeno());
            reference.setWordWrap(true);
            reference.setTextInteractionFlags(Qt::TextSelectableByMouse);
            if (message->height() != reference.heightForWidth(message->width())) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(processEventsUntil(laidOut));
    for (LumenoErrorItemView* card : shownCards()) {
        SCOPED_TRACE(card->message()->text().toStdString());
        QLabel* message = card->message();
        CorvaneText reference(message->text(), TextStyleType::regularText, 12, AssetColor::activeTextLumeno());
        reference.setWordWrap(true);
        reference.setTextInteractionFlags(Qt::TextSelectableByMouse);
        EXPECT_GT(message->width(), card->width() / 2);
        EXPECT_EQ(message->height(), reference.heightForWidth(message->width()));
        EXPECT_LE(message->geometry().bottom(), card->height());
    }
    EXPECT_GE(first->message()->height(), 2 * QFontMetrics(first->message()->font()).lineSpacing())
        << "the warning wraps onto a second line";

    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return texts(shownCards()) == QStringList { both.last() }; }))
        << texts(shownCards()).join(u'|').toStdString();
}

// A folder whose links lead out of it, or to nothing, is still added: its own files are indexed,
// and the window names each entry it left out with the reason, in one warning.
TEST_F(BrainNoticeRoute, AFolderWithABrokenLinkAndOneLeadingOutIsAddedAndTheWindowNamesWhatItLeftOut)
{
    Program shell(application(), environment());
    LumenoMainView* main = nullptr;
    BrainViewModel* brains = nullptr;
    ASSERT_NO_FATAL_FAILURE(openHarbour(shell, main, brains));
    QWidget* window = main->window();

    const QString folder = files.filePath(QStringLiteral("Pier notes"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile note(folder + QStringLiteral("/ferries.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("The last ferry leaves the north pier at ten in the evening.");
    note.close();
    QTemporaryDir elsewhere;
    QFile secret(elsewhere.filePath(QStringLiteral("codes.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("The harbour master's door code is 4411.");
    secret.close();
    ASSERT_TRUE(QFile::link(secret.fileName(), folder + QStringLiteral("/door codes.txt")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/moved.txt"), folder + QStringLiteral("/timetable.txt")));

    const IndexingStartOutcome outcome = QCoro::waitFor(brains->startIndexing({ folder }));
    ASSERT_EQ(outcome.kind, IndexingStartOutcome::Kind::Started) << outcome.reason.toStdString();
    ASSERT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.ran->indexed, 1) << "the folder's own note is indexed, the linked file outside it is not";

    QString read;
    QPointer<LumenoErrorItemView> warning;
    ASSERT_TRUE(processEventsUntil([&] {
        for (LumenoErrorItemView* card : window->findChildren<LumenoErrorItemView*>()) {
            if (card->isVisible() && card->height() > 0 && card->message()->text().contains(u"not added")) {
                warning = card;
                read = card->message()->text();
            }
        }
        return !warning.isNull();
    })) << "no warning named the entries left out";
    EXPECT_TRUE(read.startsWith(QStringLiteral("2 entries of the folder were not added: "))) << read.toStdString();
    EXPECT_TRUE(
        read.contains(QStringLiteral("\u201cdoor codes.txt\u201d (it is a link to a place outside the chosen folder)")))
        << read.toStdString();
    EXPECT_TRUE(
        read.contains(QStringLiteral("\u201ctimetable.txt\u201d (it is a link to something that no longer exists)")))
        << read.toStdString();
    EXPECT_FALSE(read.contains(elsewhere.path())) << "the place outside is not spelled out";
    ASSERT_FALSE(corvane::test::view_checks::checkedShot(
        window, corvane::test::view_checks::artifactPath(QStringLiteral("folder-add-links-left-out.png")))
                     .isNull());
}

// The toast's close button as the window shows it: a grey disc, six tenths opaque, over whatever is
// under it, a white cross in its middle, and nothing drawn outside the disc.
TEST_F(BrainNoticeRoute, TheIndexedToastsCloseButtonIsAGreyDiscUnderAWhiteCross)
{
    Program shell(application(), environment());
    QWidget* window = nullptr;
    LumenoErrorItemView* toast = harbourToast(shell, window);
    ASSERT_NE(toast, nullptr);
    QToolButton* close = toast->closeButton();
    ASSERT_EQ(close->size(), QSize(18, 18));
    const QRect area(close->mapTo(window, QPoint(0, 0)), close->size());

    const QImage shown = window->grab().toImage().copy(area).convertToFormat(QImage::Format_ARGB32);
    close->hide();
    const QImage under = window->grab().toImage().copy(area).convertToFormat(QImage::Format_ARGB32);
    close->show();

    const auto channels = [](QRgb pixel) {
        return std::array<int, 3> { qRed(pixel), qGreen(pixel), qBlue(pixel) };
    };
    // Inside the disc and clear of the cross: the grey laid over what is under, at 153 of 255.
    for (const QPoint inside : { QPoint(2, 8), QPoint(15, 8), QPoint(8, 2), QPoint(8, 15) }) {
        const std::array<int, 3> below = channels(under.pixel(inside));
        const std::array<int, 3> seen = channels(shown.pixel(inside));
        for (int c = 0; c < 3; ++c) {
            const int expected = int(std::lround(below[c] * (102.0 / 255.0) + 128 * (153.0 / 255.0)));
            EXPECT_NEAR(seen[c], expected, 3) << "at " << inside.x() << "," << inside.y() << " channel " << c;
        }
    }
    // Its corners are outside the disc: what is under shows as it is.
    for (const QPoint outside : { QPoint(0, 0), QPoint(17, 0), QPoint(0, 17), QPoint(17, 17) }) {
        EXPECT_EQ(channels(shown.pixel(outside)), channels(under.pixel(outside)))
            << "at " << outside.x() << "," << outside.y();
    }
    int whitest = 0;
    for (int y = 6; y < 12; ++y) {
        for (int x = 6; x < 12; ++x) {
            whitest = std::max(whitest, qGray(shown.pixel(x, y)));
        }
    }
    EXPECT_GE(whitest, 215) << "the white cross in the middle";
}

// The toast's message as the window shows it is a selectable label's, pixel for pixel, however
// it lays its lines out; a drag across it selects its words, which then show selected, and the
// close button still takes the toast away.
TEST_F(BrainNoticeRoute, TheIndexedToastsMessageLooksAsASelectableLabelAndSelectsByDragging)
{
    Program shell(application(), environment());
    QWidget* window = nullptr;
    LumenoErrorItemView* toast = harbourToast(shell, window);
    ASSERT_NE(toast, nullptr);
    QLabel* message = toast->message();
    const QString text = QStringLiteral("Successfully indexed 1 file in Harbour");
    ASSERT_EQ(message->text(), text);

    // The label the message stands for, beside it in the card, with the card's style and colours.
    CorvaneText reference(text, TextStyleType::regularText, 12, AssetColor::activeTextLumeno(), 1.0, toast);
    reference.setWordWrap(true);
    reference.setTextInteractionFlags(Qt::TextSelectableByMouse);
    reference.setGeometry(message->geometry());
    reference.setPalette(message->palette());
    reference.ensurePolished();
    const QImage shown = message->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = reference.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), expected.size());
    int inked = 0;
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            inked += qAlpha(shown.pixel(x, y)) > 0 ? 1 : 0;
            differing += shown.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 100) << "the message's words are drawn";
    EXPECT_EQ(differing, 0) << "of " << shown.width() * shown.height() << " pixels";

    // A drag from the first word's start to the middle of the line.
    const QPoint from(1, message->height() / 2);
    const QPoint to(message->width() / 2, message->height() / 2);
    const auto send = [message](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, message->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(message, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int x = from.x() + 4; x <= to.x(); x += 4) {
        send(QEvent::MouseMove, QPoint(x, to.y()), Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    const QString selected = message->selectedText();
    EXPECT_TRUE(selected.startsWith(QStringLiteral("Successfully"))) << selected.toStdString();
    EXPECT_LT(selected.size(), text.size()) << selected.toStdString();
    EXPECT_NE(message->grab().toImage().convertToFormat(QImage::Format_ARGB32), shown)
        << "the selection shows on the message";

    QTest::mouseClick(toast->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] {
        const QList<LumenoErrorItemView*> cards = window->findChildren<LumenoErrorItemView*>();
        return std::none_of(cards.begin(), cards.end(), [](LumenoErrorItemView* card) { return card->isVisible(); });
    }));
}

} // namespace corvane::ui::brain_notice_route_test
