#include "ui/brain/filter/BrainChatFileFilterWrapper.h"

#include "foundation/Tasks.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui::filter {

namespace filter_sheet_detail {

constexpr int columnWidth = 150;
constexpr int tileHeight = 150;
constexpr int previewSide = 100;

/// One tile: the preview (or "No preview" in a grey frame) over the name, a check mark at the
/// top-right corner and a rounded outline while chosen.
class FilterTileDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return { columnWidth, tileHeight };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect cell = option.rect;
        const QRect box(cell.center().x() - previewSide / 2, cell.top() + 8, previewSide, previewSide);
        const QPixmap preview = index.data(FilterTilesModel::PreviewRole).value<QPixmap>();
        if (!preview.isNull()) {
            const QPixmap scaled = preview.scaled(box.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter->drawPixmap(
                QRect(QPoint(box.center().x() - scaled.width() / 2 + 1, box.center().y() - scaled.height() / 2 + 1),
                    scaled.size()),
                scaled);
        } else {
            painter->setPen(QPen(withOpacity(KitColor::gray().current(), 0.5), 1));
            painter->drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
            // A picture still being decoded shows its empty frame, not a claim that there is none.
            if (!index.data(FilterTilesModel::PreviewPendingRole).toBool()) {
                painter->setFont(corvaneFont(TextStyleType::regularText, 12));
                painter->setPen(option.palette.color(QPalette::Text));
                painter->drawText(box, Qt::AlignCenter, QStringLiteral("No preview"));
            }
        }
        const QRect nameRect(cell.left() + 4, box.bottom() + 4, cell.width() - 8, cell.bottom() - box.bottom() - 6);
        painter->setFont(corvaneFont(TextStyleType::regularText, 11));
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere,
            index.data(FilterTilesModel::NameRole).toString());
        if (index.data(FilterTilesModel::SelectedRole).toBool()) {
            const QColor active = AssetColor::activeIconLumeno().current();
            painter->drawPixmap(QRect(box.right() - 18, box.top() + 2, 16, 16),
                symbolPixmap(
                    QStringLiteral("checkmark.circle.fill"), active, 16, painter->device()->devicePixelRatioF()));
            painter->setPen(QPen(active, 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(cell).adjusted(5.5, 3.5, -5.5, -3.5), 6, 6);
        }
        painter->restore();
    }
};

} // namespace filter_sheet_detail

using namespace filter_sheet_detail;

FilterTilesModel::FilterTilesModel(filelist::BrainChatFileFilterModel& model, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(model)
{ }

int FilterTilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FilterTilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const filelist::FilterFile& file = m_rows.at(index.row());
    switch (role) {
    case PathRole:
        return file.path;
    case NameRole:
    case Qt::DisplayRole:
        return filelist::filterTileName(file.urlTitle.value_or(file.path));
    case Qt::ToolTipRole:
        return file.urlTitle.value_or(file.path);
    case PreviewRole:
        return m_previews.value(file.path);
    case PreviewPendingRole:
        return m_decoding.contains(file.path);
    case SelectedRole:
        return m_model.isSelected(file.path);
    default:
        return {};
    }
}

void FilterTilesModel::reload()
{
    beginResetModel();
    m_rows = m_model.shownFiles();
    QList<std::pair<QString, QByteArray>> undecoded;
    for (const filelist::FilterFile& file : std::as_const(m_rows)) {
        if (file.preview && !m_previews.contains(file.path) && !m_decoding.contains(file.path)) {
            undecoded.append({ file.path, *file.preview });
            m_decoding.insert(file.path);
        }
    }
    endResetModel();
    if (!undecoded.isEmpty()) {
        detach(decodePreviews(std::move(undecoded)), QStringLiteral("File filter previews"));
    }
}

QCoro::Task<void> FilterTilesModel::decodePreviews(QList<std::pair<QString, QByteArray>> undecoded)
{
    QPointer<FilterTilesModel> self(this);
    // Decoded once per file, on a worker: a brain of many pictures opens the sheet at once. Qt's
    // allocation limit keeps a hostile picture from taking the machine's memory; undecodable data
    // stays a null picture ("No preview").
    auto decoding = offload([undecoded] {
        QList<std::pair<QString, QImage>> images;
        for (const auto& [path, data] : undecoded) {
            QImage image = QImage::fromData(data);
            if (!image.isNull()) {
                image = image.scaled(previewSide * 2, previewSide * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            }
            images.append({ path, std::move(image) });
        }
        return images;
    });
    const QList<std::pair<QString, QImage>> images = co_await std::move(decoding);
    if (!self) {
        co_return;
    }
    for (const auto& [path, image] : images) {
        m_decoding.remove(path);
        m_previews.insert(path, QPixmap::fromImage(image));
    }
    if (!m_rows.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { PreviewRole, PreviewPendingRole });
    }
}

void FilterTilesModel::refreshMarks()
{
    if (!m_rows.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { SelectedRole });
    }
}

BrainChatFileFilterWrapper::BrainChatFileFilterWrapper(ObjectStore& store, QUuid brainId,
    std::shared_ptr<FileFilterSelection> selection, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , m_model(new filelist::BrainChatFileFilterModel(store, brainId, std::move(selection), this))
    , m_tiles(new FilterTilesModel(*m_model, this))
    , m_closeSheet(std::move(close))
{
    setObjectName(QStringLiteral("chatFileFilter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);

    auto* searchRow = new QHBoxLayout();
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("chatFileFilterSearch"));
    m_search->setPlaceholderText(QStringLiteral("Type here to search..."));
    m_search->setFont(corvaneFont(TextStyleType::lightText, 18));
    m_search->setFrame(false);
    QPalette searchPalette = m_search->palette();
    searchPalette.setColor(QPalette::Text, KitColor::primary2().current());
    searchPalette.setColor(QPalette::Base, Qt::transparent);
    m_search->setPalette(searchPalette);
    searchRow->addWidget(m_search, 1);
    auto* closeButton = IconButtonLumenoView::closeButton(15, this);
    closeButton->setObjectName(QStringLiteral("chatFileFilterClose"));
    closeButton->setToolTip(QStringLiteral("Close"));
    m_close = closeButton;
    searchRow->addWidget(closeButton);
    column->addLayout(searchRow);

    m_grid = new QListView(this);
    m_grid->setObjectName(QStringLiteral("chatFileFilterGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setFlow(QListView::LeftToRight);
    m_grid->setWrapping(true);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setUniformItemSizes(true);
    m_grid->setGridSize(QSize(columnWidth, tileHeight));
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->viewport()->setCursor(Qt::PointingHandCursor);
    m_grid->viewport()->setAutoFillBackground(false);
    m_grid->setItemDelegate(new FilterTileDelegate(m_grid));
    m_grid->setModel(m_tiles);
    // Five columns of 150 and room for the scroll bar.
    m_grid->setMinimumWidth(5 * columnWidth + 20);
    column->addWidget(m_grid, 1, Qt::AlignHCenter);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->addStretch(1);
    m_apply = new AddNewButtonLumeno(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("chatFileFilterApply"));
    m_apply->setFixedWidth(120);
    buttonRow->addWidget(m_apply);
    column->addLayout(buttonRow);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->searchQuery.set(text);
        m_tiles->reload();
    });
    connect(m_grid, &QListView::clicked, this,
        [this](const QModelIndex& index) { m_model->toggle(index.data(FilterTilesModel::PathRole).toString()); });
    connect(m_model, &filelist::BrainChatFileFilterModel::selectionChanged, this, [this] {
        m_tiles->refreshMarks();
        refreshApply();
    });
    m_model->loaded.subscribe(this, [this](bool) { m_tiles->reload(); });
    connect(m_apply, &QAbstractButton::clicked, this, [this] {
        if (m_model->canApply() && m_closeSheet) {
            m_closeSheet();
        }
    });
    connect(closeButton, &QAbstractButton::clicked, this, [this] {
        m_model->restoreOpeningSelection();
        if (m_closeSheet) {
            m_closeSheet();
        }
    });
    // The sheet's own Ctrl+Return: "Apply" is its one primary button.
    auto* press = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    press->setContext(Qt::WidgetWithChildrenShortcut);
    connect(press, &QShortcut::activated, m_apply, &QAbstractButton::click);
    refreshApply();
}

BrainChatFileFilterWrapper::~BrainChatFileFilterWrapper() = default;

QAbstractButton* BrainChatFileFilterWrapper::applyButton() const
{
    return m_apply;
}

QCoro::Task<void> BrainChatFileFilterWrapper::load()
{
    auto loading = m_model->load();
    co_await std::move(loading);
}

void BrainChatFileFilterWrapper::refreshApply()
{
    const bool can = m_model->canApply();
    m_apply->setBackgroundColor(can ? CorvaneTheme::Primary::p500() : CorvaneTheme::Gray::g400());
    m_apply->setEnabled(can);
}

QDialog* BrainChatFileFilterWrapper::openSheet(
    ObjectStore& store, QUuid brainId, std::shared_ptr<FileFilterSelection> selection, QWidget* parent)
{
    auto* sheet = new QDialog(parent);
    sheet->setObjectName(QStringLiteral("chatFileFilterSheet"));
    sheet->setWindowTitle(QStringLiteral("Filter Files"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->resize(800, 500);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    QPointer<QDialog> owner(sheet);
    auto* view = new BrainChatFileFilterWrapper(
        store, brainId, std::move(selection),
        [owner] {
            if (owner) {
                owner->close();
            }
        },
        sheet);
    column->addWidget(view);
    detach(view->load(), QStringLiteral("Reading the files of the file filter"));
    sheet->open();
    return sheet;
}

} // namespace corvane::ui::filter

#include "moc_BrainChatFileFilterWrapper.cpp"
