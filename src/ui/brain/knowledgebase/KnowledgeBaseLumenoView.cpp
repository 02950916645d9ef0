#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"

#include "brain/BrainViewModel.h"
#include "foundation/Tasks.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QDragEnterEvent>
#include <QFrame>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace knowledge_base_panel_detail {

/// "Add Files or Folders" on the primary fill; half transparent while it cannot be used.
class AddFilesButton : public HoverButton
{
public:
    explicit AddFilesButton(QWidget* parent)
        : HoverButton(parent)
    {
        setText(QStringLiteral("Add Files or Folders"));
        setObjectName(QStringLiteral("addFilesButton"));
        QFont label;
        label.setPixelSize(14);
        label.setWeight(QFont::DemiBold);
        setFont(label);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return { 200, QFontMetrics(font()).height() + 28 }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1.0 : 0.5);
        fillRounded(painter, QRectF(rect()), 10, CorvaneTheme::Primary::p500().current());
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(text());
        const int left = (width() - (14 + 8 + textWidth)) / 2;
        painter.drawPixmap(
            left, (height() - 14) / 2, symbolPixmap(QStringLiteral("plus"), Qt::white, 14, devicePixelRatioF()));
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(QRect(left + 14 + 8, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

/// A section of the scrolling part on the panel's card colour.
QWidget* section(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setAutoFillBackground(true);
    setAdaptiveRole(box, QPalette::Window, AssetColor::contentCardLumeno());
    return box;
}

} // namespace knowledge_base_panel_detail

using namespace knowledge_base_panel_detail;

const QString KnowledgeBaseLumenoView::modelDownloadingWarning
    = QStringLiteral("Please wait for offline model download to complete");
const QString KnowledgeBaseLumenoView::sharedBrainTooltip
    = QStringLiteral("You can't add files to this brain as it is shared by another user");
const QString KnowledgeBaseLumenoView::modelDownloadingTooltip
    = QStringLiteral("Waiting for offline model download to complete");

KnowledgeBaseLumenoView::Figures KnowledgeBaseLumenoView::figuresFor(const BrainViewModel& brains, bool storeEdition)
{
    Figures figures;
    figures.documentsCount = brains.connectedSources().documentsCount();
    figures.pagesCount = brains.connectedSources().pagesCount();
    figures.sourcesCount
        = storeEdition ? brains.connectedSources().notesCount() : brains.connectedSources().sourcesCount();
    figures.isAutoSyncing = true;
    figures.lastUpdatedText = QStringLiteral("2 min ago");
    return figures;
}

KnowledgeBaseLumenoView::KnowledgeBaseLumenoView(Figures figures, BrainViewModel& brains, KnowledgeBasePanelHooks hooks,
    std::function<void()> onClose, bool storeEdition, QWidget* parent)
    : QWidget(parent)
    , m_figures(std::move(figures))
    , m_brains(&brains)
    , m_hooks(std::move(hooks))
    , m_storeEdition(storeEdition)
{
    setObjectName(QStringLiteral("knowledgeBasePanel"));
    // Full width wherever there is room; on half a screen the panel narrows before the chat does.
    setMinimumWidth(narrowPanelWidth);
    setMaximumWidth(panelWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("knowledgeBaseScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = section(nullptr);
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(10);

    auto* top = section(content);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(16, 20, 16, 20);
    topColumn->setSpacing(20);
    m_header = new KnowledgeBaseHeaderRow(std::move(onClose), m_hooks.showBrainCreationView, top);
    topColumn->addWidget(m_header);
    m_metrics = new KnowledgeBaseMetricsRow(
        m_figures.documentsCount, m_figures.pagesCount, m_figures.sourcesCount, storeEdition, top);
    topColumn->addWidget(m_metrics);
    auto* add = new AddFilesButton(top);
    add->setProperty("spotlightAnchor", QStringLiteral("addFiles"));
    connect(add, &QAbstractButton::clicked, this, [this] {
        if (m_hooks.showAddSourcesSheet) {
            m_hooks.showAddSourcesSheet();
        }
    });
    m_add = add;
    attachTip(add, chat::InAppTip::KnowledgeBaseAddFilesTip);
    topColumn->addWidget(add);
    sections->addWidget(top);

    auto* lower = section(content);
    auto* lowerColumn = new QVBoxLayout(lower);
    lowerColumn->setContentsMargins(20, 8, 20, 0);
    lowerColumn->setSpacing(20);
    m_instruction = new KnowledgeBaseSystemInstructionCard(m_hooks.instruction, lower);
    lowerColumn->addWidget(m_instruction);
    auto* line = new QFrame(lower);
    line->setObjectName(QStringLiteral("instructionDivider"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    setAdaptiveRole(line, QPalette::Window, KitColor::lineFlush(), 0.5);
    lowerColumn->addWidget(line);
    m_sources = new ConnectedSourcesView(brains, m_hooks.sources, lower);
    lowerColumn->addWidget(m_sources);
    if (m_hooks.integrations) {
        m_integrations = m_hooks.integrations(lower);
        if (m_integrations) {
            lowerColumn->addWidget(m_integrations);
        }
    }
    sections->addWidget(lower);
    sections->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    m_status = new KnowledgeBaseStatusRow(brains, storeEdition, m_hooks.share, this);
    m_status->setContentsMargins(20, 16, 20, 16);
    column->addWidget(m_status);

    brains.selectedBrain.subscribe(this, [this](const std::optional<BrainItemNew>&) { refresh(); });
    refresh();
}

void KnowledgeBaseLumenoView::refresh()
{
    const std::optional<BrainItemNew> brain = m_brains ? m_brains->selectedBrain.get() : std::nullopt;
    const bool downloading = m_brains && m_brains->isSelectedBrainModelDownloading();
    const bool shared = brain && brain->sharedByOther;
    m_add->setEnabled(!downloading && !shared);
    // The shared-brain reason wins: waiting for the download would not help there.
    // Enabling or disabling repaints the button itself; a brain change that leaves it as it was
    // (a run's end, many times) draws nothing.
    m_add->setToolTip(shared ? sharedBrainTooltip : downloading ? modelDownloadingTooltip : QString());
    m_instruction->refresh();

    // The menu follows the runs itself: a run that starts after this refresh must still show.
    if (!m_indexingMenu && m_hooks.indexingMenu) {
        m_indexingMenu = m_hooks.indexingMenu(this);
        if (m_indexingMenu) {
            m_indexingMenu->installEventFilter(this);
        }
    }
    placeIndexingMenu();
}

void KnowledgeBaseLumenoView::setFigures(Figures figures)
{
    m_figures = std::move(figures);
    auto* replacement = new KnowledgeBaseMetricsRow(m_figures.documentsCount, m_figures.pagesCount,
        m_figures.sourcesCount, m_storeEdition, m_metrics->parentWidget());
    delete m_metrics->parentWidget()->layout()->replaceWidget(m_metrics, replacement);
    m_metrics->hide();
    m_metrics->deleteLater();
    m_metrics = replacement;
}

void KnowledgeBaseLumenoView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    if (m_appeared || !m_brains) {
        return;
    }
    m_appeared = true;
    // An empty brain with nothing of its own yet offers its sources at once.
    const bool defaultInstruction = !m_hooks.isBrainInstructionDefault || m_hooks.isBrainInstructionDefault();
    if (m_brains->selectedBrain.get() && !m_brains->topLevelRows().selectedBrainHasContent()
        && !m_brains->newlyAddedBrain.get() && defaultInstruction && m_hooks.showAddSourcesSheet) {
        m_hooks.showAddSourcesSheet();
    }
}

void KnowledgeBaseLumenoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), AssetColor::contentCardLumeno().current());
}

void KnowledgeBaseLumenoView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeIndexingMenu();
}

bool KnowledgeBaseLumenoView::eventFilter(QObject* watched, QEvent* event)
{
    // The menu changes its own size and visibility; its place in the corner follows.
    if (watched == m_indexingMenu && (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)) {
        QTimer::singleShot(0, this, &KnowledgeBaseLumenoView::placeIndexingMenu);
    }
    return QWidget::eventFilter(watched, event);
}

void KnowledgeBaseLumenoView::placeIndexingMenu()
{
    if (!m_indexingMenu || m_indexingMenu->isHidden()) {
        return;
    }
    m_indexingMenu->adjustSize();
    const QSize size = m_indexingMenu->sizeHint().boundedTo(QSize(width() - 24, height() / 2));
    m_indexingMenu->setGeometry(
        width() - size.width() - 12, height() - m_status->height() - size.height() - 12, size.width(), size.height());
    m_indexingMenu->raise();
}

void KnowledgeBaseLumenoView::setDropping(bool dropping)
{
    if (dropping != m_isDropping) {
        m_isDropping = dropping;
        update();
        // The outline is drawn over the children, by an overlay made for the drag.
        if (QWidget* overlay = findChild<QWidget*>(QStringLiteral("dropOutline"), Qt::FindDirectChildrenOnly)) {
            overlay->setVisible(dropping);
            overlay->raise();
        } else if (dropping) {
            class Outline : public QWidget
            {
            public:
                using QWidget::QWidget;

            protected:
                void paintEvent(QPaintEvent*) override
                {
                    QPainter painter(this);
                    painter.setRenderHint(QPainter::Antialiasing);
                    QPen pen(withOpacity(CorvaneTheme::Primary::p400().current(), 0.8), 2);
                    pen.setDashPattern({ 5, 5 });
                    painter.setPen(pen);
                    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
                }
            };
            auto* outline = new Outline(this);
            outline->setObjectName(QStringLiteral("dropOutline"));
            outline->setAttribute(Qt::WA_TransparentForMouseEvents);
            outline->setGeometry(rect());
            outline->show();
            outline->raise();
        }
    }
}

void KnowledgeBaseLumenoView::dragEnterEvent(QDragEnterEvent* event)
{
    bool files = false;
    for (const QUrl& url : event->mimeData()->urls()) {
        files = files || url.isLocalFile();
    }
    if (!files) {
        event->ignore();
        return;
    }
    if (QWidget* overlay = findChild<QWidget*>(QStringLiteral("dropOutline"), Qt::FindDirectChildrenOnly)) {
        overlay->setGeometry(rect());
    }
    setDropping(true);
    event->acceptProposedAction();
}

void KnowledgeBaseLumenoView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropping(false);
    QWidget::dragLeaveEvent(event);
}

void KnowledgeBaseLumenoView::dropEvent(QDropEvent* event)
{
    setDropping(false);
    if (dropItems(BrainViewModel::processProviders(*event->mimeData()))) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

bool KnowledgeBaseLumenoView::dropItems(const QList<QUrl>& urls)
{
    if (!m_brains) {
        return false;
    }
    if (m_brains->isSelectedBrainModelDownloading()) {
        LumenoErrorItem warning;
        warning.message = modelDownloadingWarning;
        warning.type = LumenoErrorType::warning;
        warning.autoDismissAfter = 5;
        m_brains->errorListView.update([&warning](QList<LumenoErrorItem>& items) { items.append(warning); });
        return false;
    }
    QList<QUrl> files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            files.append(url);
        }
    }
    if (m_hooks.isGeneralChat && m_hooks.isGeneralChat()) {
        // The general chat has no brain to index into: the files go with its next message.
        if (!files.isEmpty() && m_hooks.attachToChat) {
            m_hooks.attachToChat(files);
        }
        return true;
    }
    if (files.isEmpty()) {
        return true;
    }
    QStringList paths;
    for (const QUrl& url : std::as_const(files)) {
        paths.append(url.toLocalFile());
    }
    // Folders, duplicates and files of any kind go as they are: the controller records them in the
    // brain and refuses a brain another user shared.
    if (m_hooks.startIndexing) {
        m_hooks.startIndexing(paths);
    } else {
        detach(m_brains->startIndexing(paths), QStringLiteral("Indexing of files dropped on the knowledge base"));
    }
    return true;
}

} // namespace corvane::ui

#include "moc_KnowledgeBaseLumenoView.cpp"
