#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"

#include "brain/BrainViewModel.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::ui {

namespace knowledge_base_panel_detail {

/// A figure over its caption.
QLabel* figure(const QString& caption, int value, QBoxLayout* row, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* number = new CorvaneText(
        QString::number(value), TextStyleType::semiBold, 18, AssetColor::activeTextLumeno(), 1.0, cell);
    number->setObjectName(caption.toLower());
    column->addWidget(number);
    column->addWidget(
        new CorvaneText(caption, TextStyleType::regularText, 12, AssetColor::secondaryTextLumeno(), 1.0, cell));
    row->addWidget(cell);
    return number;
}

/// The status row's dot: green while the brain syncs by itself, grey otherwise.
class SyncDot : public QWidget
{
public:
    SyncDot(bool on, QWidget* parent)
        : QWidget(parent)
        , m_on(on)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_on ? QColor(0x34, 0xC7, 0x59) : QColor(0x8E, 0x8E, 0x93));
        painter.drawEllipse(rect());
    }

private:
    bool m_on;
};

} // namespace knowledge_base_panel_detail

using namespace knowledge_base_panel_detail;

KnowledgeBaseLumenoView::Figures KnowledgeBaseLumenoView::figuresFor(const BrainViewModel& brains, bool storeEdition)
{
    Figures figures;
    for (const ConnectedSource& source : brains.cachedConnectedSources.get()) {
        figures.documentsCount += source.fileCount;
    }
    figures.pagesCount = brains.getPagesCountForSelectedBrain();
    figures.sourcesCount
        = storeEdition ? brains.getNotesCountForSelectedBrain() : brains.getSourcesCountForSelectedBrain();
    figures.isAutoSyncing = true;
    figures.lastUpdatedText = QStringLiteral("2 min ago");
    return figures;
}

KnowledgeBaseLumenoView::KnowledgeBaseLumenoView(
    Figures figures, QWidget* files, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_figures(std::move(figures))
{
    setObjectName(QStringLiteral("knowledgeBasePanel"));
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(16, 0, 12, 0);
    header->addWidget(new CorvaneText(
        QStringLiteral("Knowledge Base"), TextStyleType::semiBold, 16, AssetColor::activeTextLumeno(), 1.0, this));
    header->addStretch(1);
    IconButtonLumenoView* close = IconButtonLumenoView::closeButton(12, this);
    close->setObjectName(QStringLiteral("closeKnowledgeBase"));
    m_close = close;
    connect(close, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose) {
            onClose();
        }
    });
    header->addWidget(close);
    column->addLayout(header);

    auto* numbers = new QHBoxLayout();
    numbers->setContentsMargins(16, 0, 16, 0);
    numbers->setSpacing(24);
    m_documents = figure(QStringLiteral("Documents"), m_figures.documentsCount, numbers, this);
    m_pages = figure(QStringLiteral("Pages"), m_figures.pagesCount, numbers, this);
    m_sources = figure(QStringLiteral("Sources"), m_figures.sourcesCount, numbers, this);
    numbers->addStretch(1);
    column->addLayout(numbers);

    auto* status = new QHBoxLayout();
    status->setContentsMargins(16, 0, 16, 0);
    status->setSpacing(6);
    status->addWidget(new SyncDot(m_figures.isAutoSyncing, this));
    m_status
        = new CorvaneText((m_figures.isAutoSyncing ? QStringLiteral("Auto-sync on") : QStringLiteral("Auto-sync off"))
                + QStringLiteral(" · Updated ") + m_figures.lastUpdatedText,
            TextStyleType::regularText, 12, AssetColor::secondaryTextLumeno(), 1.0, this);
    m_status->setObjectName(QStringLiteral("syncStatus"));
    status->addWidget(m_status);
    status->addStretch(1);
    column->addLayout(status);

    if (files) {
        files->setParent(this);
        column->addWidget(files, 1);
    } else {
        column->addStretch(1);
    }
}

} // namespace corvane::ui
