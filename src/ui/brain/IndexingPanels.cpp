#include "ui/brain/IndexingPanels.h"

#include "brain/BrainViewModel.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/HelpAndRules.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace corvane::ui {

FileIndexingProgressView::FileIndexingProgressView(BrainViewModel& brains, QWidget* parent)
    : QWidget(parent)
    , m_brains(brains)
{
    setObjectName(QStringLiteral("fileIndexingProgress"));
    setMaximumWidth(500);
    setMinimumHeight(400);
    setMaximumHeight(700);
    auto* column = new QVBoxLayout(this);
    auto* title = new CorvaneText(
        QStringLiteral("Indexing files"), TextStyleType::semiBold, 18, AssetColor::activeTextLumeno(), 1.0, this);
    title->setContentsMargins(0, 0, 0, 5);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* body = new CorvaneText(QStringLiteral("Following files are being indexed. It will take a while."),
        TextStyleType::regularText, 13, KitColor::primary4(), 1.0, this);
    body->setContentsMargins(0, 10, 0, 0);
    column->addWidget(body);
    auto* help = new CorvaneHelpText(
        QStringLiteral("Do not close this window. You will be notified when it is complete."), 10, this);
    help->setContentsMargins(0, 0, 0, 5);
    column->addWidget(help);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Highlight, KitColor::secondary().current());
    m_bar->setPalette(palette);
    column->addWidget(m_bar);
    column->addSpacing(10);
    column->addStretch(1);
    m_brains.brainIndexProgress.subscribe(this, [this](double) { refresh(); });
    refresh();
}

void FileIndexingProgressView::refresh()
{
    const double progress = std::clamp(m_brains.brainIndexProgress.get(), 0.0, 1.0);
    m_bar->setValue(int(std::lround(progress * 1000)));
}

TextExtractionView::TextExtractionView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("textExtraction"));
    setMinimumWidth(550);
    setMinimumHeight(150);
    setMaximumHeight(250);
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    m_busy = new QProgressBar(this);
    // No range: the bar shows a busy mark of its own, stopped when hidden.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(120);
    column->addWidget(m_busy, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(new CorvaneText(QStringLiteral("Extracting text from your files..."), TextStyleType::regularText,
                          14, KitColor::primary(), 1.0, this),
        0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addStretch(1);
}

} // namespace corvane::ui

#include "moc_IndexingPanels.cpp"
