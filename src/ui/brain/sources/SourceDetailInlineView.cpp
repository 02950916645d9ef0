/*
 * Shows one source's detail in place: a compact header over that source's file list, in a single
 * column. The header passes clicks on through callbacks: back goes to the host, add runs the same
 * runAddAction as the detail sheet, on this view's own model and services. Title and count are set
 * once at construction; after that, a palette change renews only the colours. The view owns the
 * model, so its destructor removes the list and the header first.
 */
#include "ui/brain/sources/SourceDetailInlineView.h"
#include "foundation/CountText.h"

#include "text/DisplayFormats.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/knowledgebase/ConnectedSourcesView.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui::sources {

SourceDetailInlineHeader::SourceDetailInlineHeader(const ConnectedSource& source, std::function<void()> onBack,
    const QString& addButtonTitle, std::function<void()> onAddFiles, QWidget* parent)
    : QWidget(parent)
    , m_kind(source.brainFileType)
{
    setObjectName(QStringLiteral("sourceDetailInlineHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    auto* back = new BackButtonLumenoView(this);
    back->setObjectName(QStringLiteral("sourceDetailInlineBack"));
    // The callback is moved into the handler, so the parameter is spent from here on. An empty
    // callback is allowed: the click then does nothing.
    connect(back, &QAbstractButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack) {
            onBack();
        }
    });
    m_back = back;
    row->addWidget(back);
    row->addStretch(1);

    // The source block stays centred between back and add: a flexible space on either side.
    auto* block = new QHBoxLayout;
    block->setSpacing(10);
    m_tile = new QLabel(this);
    m_tile->setObjectName(QStringLiteral("sourceTile"));
    m_tile->setFixedSize(28, 28);
    block->addWidget(m_tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new CorvaneText(
        SourceDetailModel::title(m_kind), TextStyleType::semiBold, 14, AssetColor::activeTextLumeno(), 1.0, this);
    m_title->setObjectName(QStringLiteral("sourceTitle"));
    m_count = new CorvaneText(
        fileCountText(source.fileCount), TextStyleType::regularText, 11, AssetColor::nonActiveTextLumeno(), 1.0, this);
    m_count->setObjectName(QStringLiteral("sourceCount"));
    texts->addWidget(m_title);
    texts->addWidget(m_count);
    block->addLayout(texts);
    row->addLayout(block);
    row->addStretch(1);

    m_add = makeAddFilesInlineButton(addButtonTitle, this);
    connect(m_add, &QToolButton::clicked, this, [onAddFiles = std::move(onAddFiles)] {
        if (onAddFiles) {
            onAddFiles();
        }
    });
    row->addWidget(m_add);
    // Has to come after the tile and the add button are made: applyColors uses both without a
    // check.
    applyColors();
}

QAbstractButton* SourceDetailInlineHeader::addButton() const
{
    return m_add;
}

QString SourceDetailInlineHeader::fileCountText(int fileCount)
{
    // The noun is chosen by the full count, not by the shortened number: 1500 gives "1.5K files".
    return numberInKsOrMillions(fileCount) + u' ' + countNoun(fileCount, QStringLiteral("file"));
}

void SourceDetailInlineHeader::applyColors()
{
    // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2 it holds
    // 56 x 56 pixels, while the painter still works in 28 x 28.
    const qreal ratio = devicePixelRatioF();
    QPixmap tile(QSize(28, 28) * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    {
        // The inner block ends the painter before the label takes the pixmap, which must not be
        // copied while it is being painted on.
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(0, 0, 28, 28), 8, 8);
        painter.fillPath(card, connected_source_text::color(m_kind).current());
        const QPixmap symbol = symbolPixmap(connected_source_text::icon(m_kind), Qt::white, 14, ratio);
        // Centres the symbol: (28 - 14) / 2 leaves 7 on each side.
        painter.drawPixmap(QPointF(7, 7), symbol);
    }
    m_tile->setPixmap(tile);
    paintAddFilesInlineButton(m_add);
    update();
}

void SourceDetailInlineHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // m_add is the last widget the constructor makes, so a palette event that comes before it is
    // set finds nothing to colour yet; the constructor's own applyColors makes up for it.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) && m_add) {
        applyColors();
    }
}

void SourceDetailInlineHeader::paintEvent(QPaintEvent*)
{
    // The card's ground with a divider along its bottom edge.
    QPainter painter(this);
    painter.fillRect(rect(), AssetColor::contentCardLumeno().current());
    painter.fillRect(QRect(0, height() - 1, width(), 1), CorvaneTheme::border().current());
}

// services.model is read before services is moved from, because the class declares m_model ahead
// of m_services. The body may use only m_services.
SourceDetailInlineView::SourceDetailInlineView(
    ConnectedSource source, SourceDetailSheetServices services, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , m_model(std::make_unique<SourceDetailModel>(source, services.model))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("sourceDetailInline"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new SourceDetailInlineHeader(
        source, std::move(onBack), SourceDetailModel::addButtonTitle(source.brainFileType),
        [this] { runAddAction(*m_model, m_services); }, this);
    column->addWidget(m_header);
    // Without a brain controller no list is made: fileList() stays null and the header stands
    // alone.
    if (m_services.files.brains) {
        // Integrations too show every row of their kind in one list: no integration is chosen here.
        m_files = makeBrainFileList(
            m_services.files, { source.brainFileType, std::nullopt }, source, m_services.alerts, this);
        column->addWidget(m_files, 1);
    }
}

SourceDetailInlineView::~SourceDetailInlineView()
{
    // The views hold the model: they go first.
    delete m_files;
    // Left to ~QWidget, the children would be deleted only after the members, the model among
    // them, were gone.
    delete m_header;
}

} // namespace corvane::ui::sources

#include "moc_SourceDetailInlineView.cpp"
