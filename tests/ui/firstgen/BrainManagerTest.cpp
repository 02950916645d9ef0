/*
 * Checks the brain editor window against a controller that keeps its records in memory and an
 * alert service with scripted answers. The tests click and type in the real widgets, then compare
 * what the window shows with what reached the controller. They cover the draft that exists until
 * it is saved, edits that are dropped on a change of selection, and removal after a confirmation.
 * The controller and the alerts belong to the fixture and the window to the test body, so the
 * window is destroyed before the objects it refers to.
 */
#include "ui/firstgen/BrainManager.h"

#include "FirstGenTestSupport.h"
#include "platform/AlertService.h"
#include "store/BrainRecords.h"
#include "support/AsyncTestSupport.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

/// A brain controller that keeps its brains in a list and records what it was asked.
class RecordingBrainController : public BrainManagerController
{
public:
    QList<BrainItemNew> brains() const override { return stored; }
    // Every attempt is recorded before the refusal is looked at, so `saved` also holds the brains
    // that were turned away.
    Result<void> save(BrainItemNew brain) override
    {
        saved.append(brain);
        if (!refusal.isEmpty()) {
            return AppError(QStringLiteral("test"), 2, refusal);
        }
        // A null id marks a new brain. The id is given to the local copy after that copy was
        // recorded, so the entry in `saved` keeps its null id while the one in `stored` has a real
        // one.
        if (brain.objectId.isNull()) {
            brain.objectId = QUuid::createUuid();
            stored.append(brain);
            return {};
        }
        // A known id replaces its record in place and keeps its row. An id that matches nothing
        // changes nothing and still reports success.
        for (BrainItemNew& kept : stored) {
            if (kept.objectId == brain.objectId) {
                kept = brain;
            }
        }
        return {};
    }
    Result<void> remove(const QUuid& objectId) override
    {
        // The id is recorded whether or not a stored brain matches it.
        removed.append(objectId);
        stored.removeIf([&](const BrainItemNew& brain) { return brain.objectId == objectId; });
        return {};
    }

    QList<BrainItemNew> stored;
    QList<BrainItemNew> saved;
    QList<QUuid> removed;
    // While this is empty, saves are accepted; any other text becomes the message of the error
    // that save returns.
    QString refusal;
};

// Each call makes a new id, so two brains of the same name can still be told apart. A size above
// zero stands for a brain that already holds data.
BrainItemNew brainNamed(const QString& name, qint32 size = 0)
{
    BrainItemNew brain;
    brain.objectId = QUuid::createUuid();
    brain.name = name;
    brain.safeName = name.toLower();
    brain.size = size;
    return brain;
}

class BrainManagerTest : public ::testing::Test
{
protected:
    RecordingBrainController controller;
    ScriptedAlertService alerts;
};

// A new brain is a draft until "Save Brain": nothing reaches the controller before, and what the
// controller refuses shows in the editor.
TEST_F(BrainManagerTest, ANewBrainIsADraftUntilSaved)
{
    BrainManager manager(controller, alerts);
    manager.resize(760, 480);
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    EXPECT_TRUE(manager.placeholderText().startsWith(u"Add a new brain by clicking the '+'"));
    QTest::mouseClick(manager.addButton(), Qt::LeftButton);
    ASSERT_TRUE(manager.isEditing());
    EXPECT_EQ(manager.nameField()->text(), u"Change me");
    EXPECT_EQ(manager.systemMessageEditor()->string(), genericSystemMessage());
    EXPECT_EQ(manager.list()->count(), 0) << "the draft is not stored";
    EXPECT_TRUE(controller.saved.isEmpty());

    // Selecting everything first makes the typed spaces replace the default name instead of being
    // added to it.
    manager.nameField()->selectAll();
    QTest::keyClicks(manager.nameField(), QStringLiteral("   "));
    EXPECT_TRUE(manager.saveButton()->isActionDisabled()) << "a blank name cannot be saved";
    manager.nameField()->setFocus();
    manager.nameField()->selectAll();
    // Typed through an input method, as a name in another script is.
    QInputMethodEvent typed;
    // The committed text replaces the selected spaces, so the name holds no leading blanks when it
    // is compared with the list entry below.
    typed.setCommitString(QStringLiteral("Заметки"));
    QCoreApplication::sendEvent(manager.nameField(), &typed);
    controller.refusal = QStringLiteral("Another brain has this name.");
    QTest::mouseClick(manager.saveButton(), Qt::LeftButton);
    EXPECT_EQ(manager.saveResult(), u"Another brain has this name.");
    EXPECT_EQ(manager.list()->count(), 0);

    controller.refusal.clear();
    // Nothing is typed again between the two clicks, so this save succeeds only if the refused
    // draft was kept in the editor.
    QTest::mouseClick(manager.saveButton(), Qt::LeftButton);
    ASSERT_EQ(manager.list()->count(), 1);
    EXPECT_EQ(manager.list()->item(0)->text(), u"Заметки");
    // `saved` holds two entries by now, the refused attempt and this one, so the last is the one
    // to look at.
    EXPECT_TRUE(controller.saved.last().objectId.isNull()) << "the controller makes the record and its folder";
    EXPECT_EQ(manager.saveResult(), u"Success");
    EXPECT_EQ(manager.list()->currentRow(), 0);
    EXPECT_TRUE(manager.isEditing()) << "the saved brain stays open";
    firstgen_test::shootLightAndDark(manager, QStringLiteral("brain-manager"));
}

TEST_F(BrainManagerTest, EditsStayInTheDraftAndABrainWithDataKeepsItsName)
{
    // Row 0 has 512 KB of data and row 1 has none, which is the difference that decides whether
    // the name can be edited.
    controller.stored = { brainNamed(QStringLiteral("Work"), 512), brainNamed(QStringLiteral("Home")) };
    BrainManager manager(controller, alerts);
    manager.list()->setCurrentRow(0);
    ASSERT_TRUE(manager.isEditing());
    EXPECT_TRUE(manager.nameField()->isReadOnly()) << "its folder and index carry the name";
    EXPECT_EQ(manager.safeNameLine()->text(), u"Safe name: work   Size: 512 KB");
    manager.systemMessageEditor()->editor()->setPlainText(QStringLiteral("Answer briefly."));
    manager.list()->setCurrentRow(1);
    EXPECT_FALSE(manager.nameField()->isReadOnly());
    EXPECT_TRUE(controller.saved.isEmpty()) << "leaving a brain saves nothing";
    // The edit must not have leaked into the stored record either, not just stayed away from save.
    EXPECT_FALSE(controller.stored.first().systemHeadline.has_value());
    manager.list()->setCurrentRow(0);
    EXPECT_EQ(manager.systemMessageEditor()->string(), genericSystemMessage())
        << "an unsaved edit goes when another brain opens";
}

// Removing asks first and hands the controller the brain's id, so its files and index go with it.
TEST_F(BrainManagerTest, RemovalIsConfirmedAndGoesByTheBrainsId)
{
    // Both brains carry the same name on purpose: a removal by name could not tell them apart.
    controller.stored = { brainNamed(QStringLiteral("Notes")), brainNamed(QStringLiteral("Notes")) };
    BrainManager manager(controller, alerts);
    QTest::mouseClick(manager.removeButton(), Qt::LeftButton);
    EXPECT_TRUE(alerts.questions().isEmpty()) << "nothing selected, nothing asked";

    manager.list()->setCurrentRow(1);
    // The answer is scripted before the click, so it is ready whenever the question comes up.
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    QTest::mouseClick(manager.removeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return alerts.questions().size() == 1; }));
    EXPECT_TRUE(controller.removed.isEmpty());

    // The id is copied now because the record it is read from disappears with the removal.
    const QUuid second = controller.stored.at(1).objectId;
    alerts.setNextAnswer(QStringLiteral("Delete"));
    QTest::mouseClick(manager.removeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return controller.removed.size() == 1; }));
    EXPECT_EQ(controller.removed.first(), second) << "by id: the other brain of that name stays";
    EXPECT_EQ(manager.list()->count(), 1);
    EXPECT_FALSE(manager.isEditing());
    EXPECT_EQ(manager.placeholderText(), u"Select a brain from the left sidebar.");
}

} // namespace
} // namespace corvane::ui
