// The brain model picker's panel over a real brain controller: its sections and rows, the row
// last crossed, a click that sets the brain's model; screenshots "artifacts/brain-model-popup-*.png".
#include "ui/brain/settings/BrainModelPopup.h"

#include "brain/settings/BrainSettingsTestSupport.h"
#include "platform/AlertService.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/kit/ActionButtons.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QTest>

namespace corvane::ui::brain_model_popup_test {
namespace {

using async_test::processEventsUntil;
using brainsettingstest::SettingsFixture;

class BrainModelPopupTest : public ::testing::Test, public SettingsFixture
{
protected:
    void TearDown() override { applyCorvaneTheme(*qApp, false); }

    std::unique_ptr<BrainModelPicker> makePicker()
    {
        BrainModelPickerServices services;
        services.brains = brains.get();
        services.store = &main;
        services.alerts = &alerts;
        services.modelLists = [this] {
            return listSources();
        };
        return std::make_unique<BrainModelPicker>(services);
    }

    ScriptedAlertService alerts;
};

TEST_F(BrainModelPopupTest, RowsPerProviderTheLastCrossedStaysLitAndAClickSetsTheModel)
{
    auto idle = makePicker();
    BrainModelPopup empty(*idle);
    ASSERT_FALSE(empty.rows().isEmpty());
    EXPECT_FALSE(empty.rows().first()->isEnabled()) << "no brain to give a model to";

    const BrainItemNew brain
        = storedBrain(QStringLiteral("Research"), QStringLiteral("text-embedding-3-small"), QStringLiteral("OpenAI"));
    for (bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyCorvaneTheme(*qApp, dark);
        auto picker = makePicker();
        BrainModelPopup popup(*picker);
        popup.resize(412, 360);
        popup.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
        EXPECT_TRUE(popup.headers().contains(QStringLiteral("VoyageAI")));
        HoverButton* voyage = nullptr;
        for (HoverButton* row : popup.rows()) {
            EXPECT_TRUE(row->isEnabled());
            if (row->text() == u"voyage-3 (VoyageAI)") {
                voyage = row;
            }
        }
        ASSERT_TRUE(voyage);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(voyage, &enter);
        EXPECT_EQ(picker->hoveredText.get(), QStringLiteral("voyage-3"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(voyage, &leave);
        EXPECT_EQ(picker->hoveredProvider.get(), QStringLiteral("VoyageAI")) << "it stays lit after leaving";
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
        QDir().mkpath(folder);
        corvane::test::view_checks::checkedShot(&popup,
            folder + QStringLiteral("/brain-model-popup-") + (dark ? QStringLiteral("dark") : QStringLiteral("light"))
                + QStringLiteral(".png"));
        if (!dark) {
            QTest::mouseClick(voyage, Qt::LeftButton);
            ASSERT_TRUE(processEventsUntil([&] { return read(brain.objectId)->model == u"voyage-3"; }));
            EXPECT_EQ(picker->label.get(), QStringLiteral("voyage-3 (VoyageAI)"));
        }
    }
}

} // namespace
} // namespace corvane::ui::brain_model_popup_test
