/*
 * Drives the settings panel's model picker with real clicks and key presses and checks what it
 * lists, reports and paints. openPicker() feeds a fixed set of models into a chat screen, clicks
 * the model row and waits for the popup, so a test calls it before touching `picker`. A choice
 * travels back through the applyModel callback, which records it in `applied` and writes it to the
 * shared session, where the row's text and the test can read it. shoot() saves a picture and
 * returns it for single-pixel checks.
 */
#include "ui/chat/ModelPopoverView.h"
#include "chat/screen/ChatScreenTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/Headings.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace corvane::ui::model_popover_test {

using async_test::processEventsUntil;
using chat::test::ChatScreenFixture;

class ModelPopoverViewTest : public ::testing::Test, public ChatScreenFixture
{
protected:
    // A failed ASSERT in here only returns from this helper. The tests therefore look at
    // HasFatalFailure() before they use `picker`, which may still be null.
    void openPicker()
    {
        chat::ChatScreenServices services = screenServices();
        // OpenAI comes first in this list but third in the picker, so the test can tell the
        // picker's own group order from the order it was given.
        services.modelChoices = [] {
            return QList<ModelPreference> {
                { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") },
                { QStringLiteral("OpenAI"), QStringLiteral("o3-mini") },
                { QStringLiteral("Claude"), QStringLiteral("claude-3-5-sonnet") },
                { QStringLiteral("Corvane Offline"), QStringLiteral("llama-3.2-1b") },
                { QStringLiteral("Corvane"), QStringLiteral("corvane-gpt-4o-mini") },
                { QStringLiteral("Corvane"), QStringLiteral("corvane-fast") },
            };
        };
        services.applyModel = [this](const ModelPreference& model) {
            applied.append(model);
            vm->sendWillChange();
            threads->session().currentModel = model;
        };
        // The panel keeps a raw pointer to this model. `panel` is a member of the derived class
        // and so is destroyed before the fixture base that holds `screen`.
        screen = std::make_unique<chat::ChatScreenModel>(std::move(services));
        panel = std::make_unique<ChatSettingsView>(screen.get());
        panel->resize(300, 640);
        panel->show();
        row = panel->row(ChatSettingsEnum::model);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row->button(), Qt::LeftButton);
        // Each try looks the popup up again; a missing popup or one of another type casts to null
        // and the wait goes on.
        ASSERT_TRUE(processEventsUntil([&] {
            picker = qobject_cast<ModelPopoverView*>(row->popup());
            return picker && picker->isVisible() && picker->isExpanded(QStringLiteral("Corvane"));
        }));
    }

    /// The picker's picture, kept with the chat add-on artifacts, checked for reach, overlapping
    /// buttons and cut texts.
    QImage shoot(const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/chat-addons");
        QDir().mkpath(folder);
        return corvane::test::view_checks::checkedShot(picker, folder + u'/' + name);
    }

    // Every applied choice in order, so applying one twice would show as a second entry.
    QList<ModelPreference> applied;
    std::unique_ptr<ChatSettingsView> panel;
    DropDownRow* row = nullptr;
    // Borrowed from the row. The popup is deleted when a choice closes it, so this pointer must
    // not be used after that.
    ModelPopoverView* picker = nullptr;
};

TEST_F(ModelPopoverViewTest, OpensOnTheMakersServiceAndSearchesWithoutExpanding)
{
    openPicker();
    ASSERT_FALSE(HasFatalFailure());
    // As wide as ever, and as tall as its rows, up to a long list's height.
    EXPECT_EQ(picker->width(), 248);
    EXPECT_LE(picker->height(), 352);
    // The search field has the focus from the start, so a user can type without clicking first.
    EXPECT_EQ(QApplication::focusWidget(), picker->searchField());
    EXPECT_EQ(picker->groupTitles(),
        (QStringList { QStringLiteral("Corvane"), QStringLiteral("Corvane Offline"), QStringLiteral("OpenAI"),
            QStringLiteral("Claude") }));
    EXPECT_EQ(picker->visibleRows(),
        (QStringList { QStringLiteral("Corvane/corvane-gpt-4o-mini"), QStringLiteral("Corvane/corvane-fast") }));
    EXPECT_FALSE(picker->clearButton()->isVisible());
    const QImage light = shoot(QStringLiteral("model-popover-light.png"));
    EXPECT_EQ(light.pixelColor(light.width() / 2, light.height() - 4), AssetColor::LumenoBgColor().light);

    // A collapsed group that matches shows only its header; its header opens it.
    QTest::keyClicks(picker->searchField(), QStringLiteral("GPT"));
    ASSERT_TRUE(processEventsUntil([&] { return picker->clearButton()->isVisible(); }));
    // The match ignores case: "GPT" finds corvane-gpt-4o-mini and gpt-4o, while Corvane Offline
    // and Claude have no match and lose their headers.
    EXPECT_EQ(picker->groupTitles(), (QStringList { QStringLiteral("Corvane"), QStringLiteral("OpenAI") }));
    EXPECT_EQ(picker->visibleRows(), QStringList { QStringLiteral("Corvane/corvane-gpt-4o-mini") });
    QTest::mouseClick(picker->groupHeader(QStringLiteral("OpenAI")), Qt::LeftButton);
    // Two rows, not three: opening the group shows gpt-4o, but the search still filters o3-mini
    // out.
    ASSERT_TRUE(processEventsUntil([&] { return picker->visibleRows().size() == 2; }));
    EXPECT_EQ(picker->visibleRows().last(), QStringLiteral("OpenAI/gpt-4o"));

    // Clearing keeps the groups as they were opened.
    QTest::mouseClick(picker->clearButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return picker->searchField()->text().isEmpty(); }));
    EXPECT_FALSE(picker->clearButton()->isVisible());
    EXPECT_TRUE(picker->isExpanded(QStringLiteral("Corvane")));
    EXPECT_TRUE(picker->isExpanded(QStringLiteral("OpenAI")));
    EXPECT_FALSE(picker->isExpanded(QStringLiteral("Claude")));
}

TEST_F(ModelPopoverViewTest, ChoosingARowAppliesTheModelBeforeTheRowShowsItAndCloses)
{
    openPicker();
    ASSERT_FALSE(HasFatalFailure());
    QTest::mouseClick(picker->groupHeader(QStringLiteral("Claude")), Qt::LeftButton);
    QAbstractButton* sonnet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (sonnet = picker->modelRow(QStringLiteral("Claude"), QStringLiteral("claude-3-5-sonnet"))); }));
    // Becomes null when the picker is deleted, which is how the test sees that it closed.
    QPointer<ModelPopoverView> guard(picker);
    QStringList reported;
    // With the picker as context object, the connection ends with it.
    QObject::connect(picker, &ModelPopoverView::modelChosen, picker, [&](const QString& model) {
        // The chat has the model by the time anyone hears of the choice.
        EXPECT_EQ(threads->session().currentModel.model, model);
        reported << model;
    });
    QTest::mouseClick(sonnet, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !guard; }));
    EXPECT_EQ(reported, QStringList { QStringLiteral("claude-3-5-sonnet") });
    const QList<ModelPreference> expected { ModelPreference {
        QStringLiteral("Claude"), QStringLiteral("claude-3-5-sonnet") } };
    EXPECT_EQ(applied, expected);
    ASSERT_TRUE(processEventsUntil([&] {
        return panel->row(ChatSettingsEnum::model)->buttonText() == QStringLiteral("claude-3-5-sonnet (Claude)");
    }));
}

TEST_F(ModelPopoverViewTest, DarkLook)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // Theme and palette belong to the whole application, so they would leak into later tests if
    // not put back.
    const QPalette before = QApplication::palette();
    applyCorvaneTheme(*application, true);
    openPicker();
    // An if rather than an ASSERT, because returning here would skip the restoring below.
    if (!HasFatalFailure()) {
        const QImage shot = shoot(QStringLiteral("model-popover-dark.png"));
        // The panel's own background, not the light one.
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 4), AssetColor::LumenoBgColor().dark);
    }
    applyCorvaneTheme(*application, false);
    QApplication::setPalette(before);
}

} // namespace corvane::ui::model_popover_test
