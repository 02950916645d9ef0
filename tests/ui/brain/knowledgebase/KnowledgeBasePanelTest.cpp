#include "brain/settings/BrainSettingsTestSupport.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

namespace corvane::ui::knowledge_base_panel_test {

using brainsettingstest::SettingsFixture;

ConnectedSource source(indexing::BrainFileType type, int files, QStringList names = {})
{
    ConnectedSource summary;
    summary.brainFileType = type;
    summary.fileCount = files;
    summary.integrationNames = std::move(names);
    return summary;
}

class KnowledgeBasePanelTest : public ::testing::Test, public SettingsFixture
{
};

TEST_F(KnowledgeBasePanelTest, FiguresComeFromTheBrainsSourcesAndTheEdition)
{
    using indexing::BrainFileType;
    const KnowledgeBaseLumenoView::Figures none = KnowledgeBaseLumenoView::figuresFor(*brains, false);
    EXPECT_EQ(none.documentsCount, 0);
    EXPECT_EQ(none.pagesCount, 0);
    EXPECT_EQ(none.sourcesCount, 0);

    brains->cachedConnectedSources.set(
        { source(BrainFileType::File, 12), source(BrainFileType::WebURL, 3), source(BrainFileType::Notes, 4),
            source(BrainFileType::Integrations, 7, { QStringLiteral("Notion"), QStringLiteral("Zoom") }) });
    const KnowledgeBaseLumenoView::Figures direct = KnowledgeBaseLumenoView::figuresFor(*brains, false);
    EXPECT_EQ(direct.documentsCount, 26) << "every source's files";
    EXPECT_EQ(direct.pagesCount, 3);
    EXPECT_EQ(direct.sourcesCount, 2) << "the connected applications";
    EXPECT_TRUE(direct.isAutoSyncing);
    EXPECT_EQ(direct.lastUpdatedText, QStringLiteral("2 min ago"));
    EXPECT_EQ(KnowledgeBaseLumenoView::figuresFor(*brains, true).sourcesCount, 4) << "the store edition counts notes";
}

TEST_F(KnowledgeBasePanelTest, ThePanelShowsItsFiguresAndAsksToClose)
{
    applyCorvaneTheme(*qApp, false);
    int closed = 0;
    auto* files = new QLabel(QStringLiteral("files"));
    KnowledgeBaseLumenoView panel({ 26, 3, 2, true, QStringLiteral("2 min ago") }, files, [&closed] { ++closed; });
    panel.resize(KnowledgeBaseLumenoView::panelWidth, 600);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    EXPECT_EQ(panel.width(), KnowledgeBaseLumenoView::panelWidth);
    EXPECT_EQ(panel.documentsLabel()->text(), QStringLiteral("26"));
    EXPECT_EQ(panel.pagesLabel()->text(), QStringLiteral("3"));
    EXPECT_EQ(panel.sourcesLabel()->text(), QStringLiteral("2"));
    EXPECT_EQ(panel.statusLabel()->text(), QStringLiteral("Auto-sync on · Updated 2 min ago"));
    EXPECT_EQ(files->parentWidget(), &panel);
    EXPECT_GT(files->mapTo(&panel, QPoint()).y(), panel.statusLabel()->mapTo(&panel, QPoint()).y());

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    ASSERT_TRUE(panel.grab().toImage().save(folder + QStringLiteral("/knowledge-base-panel.png")));

    QTest::mouseClick(panel.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
}

} // namespace corvane::ui::knowledge_base_panel_test
