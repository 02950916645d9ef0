/*
 * Shows the add-web panel and keeps it in step with its AddWebModel. Widget signals call the
 * model, the model announces a change, scheduleRefresh() waits one turn of the event loop, and
 * refresh() then writes the model's state into the widgets. Apart from the address text, which
 * only flows to the model, the widgets hold no state of their own. A finished add or the close
 * button calls the `close` callback given at construction, and the destructor cancels whatever the
 * model is still doing.
 */
#include "ui/brain/sources/AddWebViewNewUI.h"

#include "brain/AddWebModel.h"
#include "brain/BrainViewModel.h"
#include "foundation/Tasks.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui::sources {

namespace add_web_view_detail {

/// A radio button's mark of `size` pixels: a ring, and a dot inside it when `on`.
QPixmap radioMark(bool on, const QColor& color, int size, qreal ratio)
{
    // The pixmap is sized in device pixels and then told its ratio, before the painter opens on
    // it, so drawing uses logical units: size 14 at ratio 2.0 gives 28 by 28 pixels, still drawn
    // as 14 by 14.
    QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5));
    // The inset of 1 leaves room for the outer half of the 1.5 wide pen, 0.75, which would
    // otherwise be cut off at the edge.
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // 0.28 + 0.44 + 0.28 makes 1, so the dot is centred: at size 14 it starts at 3.92 and is
        // 6.16 across.
        painter.drawEllipse(QRectF(size * 0.28, size * 0.28, size * 0.44, size * 0.44));
    }
    return pixmap;
}

/// A radio-looking toggle: pressing the chosen one again leaves both off, which a button group
/// would not allow.
QToolButton* optionButton(const QString& title, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(corvaneFont(TextStyleType::regularText, 12));
    button->setCursor(Qt::PointingHandCursor);
    // The radio mark: an empty ring, a ring with its dot while chosen.
    const QColor accent = CorvaneTheme::Primary::p500().current();
    // QIcon picks the Off or On pixmap from the button's checked state, so refresh() only has to
    // call setChecked() to change the mark.
    QIcon mark;
    for (const qreal ratio : { 1.0, 2.0 }) {
        mark.addPixmap(radioMark(false, accent, 14, ratio), QIcon::Normal, QIcon::Off);
        mark.addPixmap(radioMark(true, accent, 14, ratio), QIcon::Normal, QIcon::On);
    }
    button->setIcon(mark);
    button->setIconSize(QSize(14, 14));
    return button;
}

/// Black at 30 % over the panel while a fetch or an add runs; it takes the clicks, so nothing is
/// pressed twice, but the sheet's own close (outside the panel) stays reachable.
class LoadingOverlay : public QWidget
{
public:
    explicit LoadingOverlay(QWidget* parent)
        : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->addWidget(new CorvaneText(QStringLiteral("Loading…"), TextStyleType::semiBold, 14,
                              AdaptiveColor { Qt::white, Qt::white }, 1.0, this),
            0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // An alpha of 77 out of 255 is the 30 %.
        painter.fillRect(rect(), QColor(0, 0, 0, 77));
    }
};

} // namespace add_web_view_detail

using namespace add_web_view_detail;

// The order matters: every widget is made first, then the signals are connected, and refresh()
// comes last because it touches nearly all of them. The model is a child of the panel and so lives
// as long as it does.
AddWebViewNewUI::AddWebViewNewUI(BrainViewModel& brains, indexing::BrainFileType fileType, bool storeEdition,
    std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , m_model(new AddWebModel(brains, fileType, storeEdition, this))
    , m_close(std::move(close))
{
    setObjectName(QStringLiteral("addWebView"));
    setMinimumWidth(584);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(5);

    auto* header = new QHBoxLayout();
    header->addWidget(makeKitText(KitTextStyle::header, QStringLiteral("Add URLs"), this));
    header->addStretch(1);
    auto* closeButton = IconButtonLumenoView::closeButton(15, this);
    closeButton->setObjectName(QStringLiteral("addWebClose"));
    m_closeButton = closeButton;
    header->addWidget(closeButton);
    column->addLayout(header);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    column->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Paste URLs"), this));

    m_text = new QPlainTextEdit(this);
    // Tab moves on to the next control instead of typing a tab character among the addresses.
    m_text->setTabChangesFocus(true);
    m_text->setObjectName(QStringLiteral("addWebText"));
    m_text->setPlaceholderText(QStringLiteral("http://"));
    m_text->setFont(corvaneFont(TextStyleType::regularText, 18));
    m_text->setFixedHeight(100);
    column->addWidget(m_text);

    // The two toggles share a widget of their own so that refresh() can hide the whole row in one
    // call.
    m_options = new QWidget(this);
    auto* options = new QHBoxLayout(m_options);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(16);
    m_oneLevel = optionButton(QStringLiteral("Fetch One-Level"), m_options);
    m_siteMap = optionButton(QStringLiteral("Fetch Site Map"), m_options);
    options->addWidget(m_oneLevel);
    options->addWidget(m_siteMap);
    options->addStretch(1);
    column->addWidget(m_options);

    auto* actions = new QHBoxLayout();
    actions->setContentsMargins(0, 20, 0, 0);
    m_error = makeKitText(KitTextStyle::alert, QString(), this);
    m_error->setObjectName(QStringLiteral("addWebError"));
    m_error->setWordWrap(true);
    actions->addWidget(m_error, 1);
    m_main = new AddNewButtonLumeno(QStringLiteral("Add"), this);
    m_main->setObjectName(QStringLiteral("addWebMain"));
    actions->addWidget(m_main);
    column->addLayout(actions);

    m_picker = new QWidget(this);
    auto* picker = new QVBoxLayout(m_picker);
    picker->setContentsMargins(0, 10, 0, 0);
    picker->addWidget(makeKitText(KitTextStyle::header, QStringLiteral("Select webpages"), m_picker));
    m_selectAll = new QCheckBox(QStringLiteral("Select All"), m_picker);
    m_selectAll->setCursor(Qt::PointingHandCursor);
    picker->addWidget(m_selectAll);
    m_list = new QListWidget(m_picker);
    m_list->setObjectName(QStringLiteral("addWebFetched"));
    m_list->setMinimumHeight(300);
    picker->addWidget(m_list, 1);
    auto* pickerActions = new QHBoxLayout();
    pickerActions->addStretch(1);
    m_addPicked = new AddNewButtonLumeno(QStringLiteral("Add (0)"), m_picker);
    m_addPicked->setObjectName(QStringLiteral("addWebAddPicked"));
    pickerActions->addWidget(m_addPicked);
    picker->addLayout(pickerActions);
    // With stretch 100 against the 1 below it, a visible picker gets about 100 of 101 parts of the
    // spare height. While hidden it gets none.
    column->addWidget(m_picker, 100);
    // Until a list is fetched, the space left over stays below the controls.
    column->addStretch(1);

    // The overlay is in no layout, because it must cover the others rather than sit among them;
    // resizeEvent() gives it its size.
    m_overlay = new LoadingOverlay(this);
    m_overlay->setObjectName(QStringLiteral("addWebLoading"));
    m_overlay->hide();

    QPointer<AddWebViewNewUI> self(this);
    // Closing the panel by its button, or by the sheet around it, stops what it was fetching.
    connect(closeButton, &QAbstractButton::clicked, this, [this] {
        // Cancelled before the callback, which may close and so delete the sheet around the panel.
        // The destructor cancels again, so cancel() is called twice on this path.
        m_model->cancel();
        if (m_close) {
            m_close();
        }
    });
    connect(m_model, &AddWebModel::added, this, [this] {
        if (m_close) {
            m_close();
        }
    });
    // The text goes one way only: refresh() never writes it back, so the cursor and the undo
    // history are left alone while the user types.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_model->text.set(m_text->toPlainText()); });
    // `clicked` is sent for a user's press but not for setChecked(), so refresh() can set the
    // toggles without calling the model again. The same holds for "Select All" below.
    connect(m_oneLevel, &QAbstractButton::clicked, this, [this] { m_model->toggleOneLevel(); });
    connect(m_siteMap, &QAbstractButton::clicked, this, [this] { m_model->toggleSiteMap(); });
    connect(m_main, &QAbstractButton::clicked, this,
        [this] { detach(m_model->pressMainButton(), QStringLiteral("Add-web main button")); });
    connect(m_addPicked, &QAbstractButton::clicked, this,
        [this] { detach(m_model->addPicked(), QStringLiteral("Add-web picked pages")); });
    connect(m_selectAll, &QCheckBox::clicked, this, [this] { m_model->togglePickAll(); });
    // itemChanged is also sent for changes made in code, hence the flag. The comparison matters
    // because togglePicked() flips: a ticked row whose address is already picked must not reach
    // it, or the address would be dropped.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_refreshingList || !item) {
            return;
        }
        const QString url = item->text();
        if ((item->checkState() == Qt::Checked) != m_model->isPicked(url)) {
            m_model->togglePicked(url);
        }
    });
    // The panel's own shortcut, so a second window's Ctrl+Return never fires this one.
    auto* press = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    press->setContext(Qt::WidgetWithChildrenShortcut);
    connect(press, &QShortcut::activated, this, [this] {
        // click() ignores a disabled button but would still press a hidden one, so the visibility
        // test is what stops the shortcut once a list has replaced the main button.
        if (m_main->isVisible() && m_main->isEnabled()) {
            m_main->click();
        }
    });

    connect(m_model, &ObservableObject::objectWillChange, this, &AddWebViewNewUI::scheduleRefresh);
    brains.selectedBrain.subscribe(this, [self](const std::optional<BrainItemNew>&) {
        if (self) {
            self->scheduleRefresh();
        }
    });
    // Called directly, not scheduled, so the panel never appears with its picker and its empty
    // texts as they were built.
    refresh();
}

// Child objects are deleted only after this body has run, so m_model is still valid here. This
// also covers a panel that goes away without its close button being pressed.
AddWebViewNewUI::~AddWebViewNewUI()
{
    m_model->cancel();
}

// open() returns at once, so the caller gets a sheet that is already showing. The pointer is good
// only until the sheet closes, since closing deletes it; the close callback therefore holds it
// through a QPointer.
QDialog* AddWebViewNewUI::openSheet(
    BrainViewModel& brains, indexing::BrainFileType fileType, bool storeEdition, QWidget* parent)
{
    auto* sheet = new QDialog(parent);
    sheet->setObjectName(QStringLiteral("addWebSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    QPointer<QDialog> owner(sheet);
    column->addWidget(new AddWebViewNewUI(
        brains, fileType, storeEdition,
        [owner] {
            if (owner) {
                owner->close();
            }
        },
        sheet));
    sheet->open();
    return sheet;
}

// Defined here because the header only forward-declares AddNewButtonLumeno, and the conversion to
// its base class needs the full type.
QAbstractButton* AddWebViewNewUI::mainButton() const
{
    return m_main;
}

QAbstractButton* AddWebViewNewUI::addPickedButton() const
{
    return m_addPicked;
}

void AddWebViewNewUI::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

void AddWebViewNewUI::scheduleRefresh()
{
    // The model announces a change before it writes it: the view reads it a turn later.
    if (m_refreshScheduled) {
        return;
    }
    m_refreshScheduled = true;
    // The flag is cleared before refresh() runs, so a change announced during the refresh
    // schedules another one. Three writes in one handler give a single refresh, and a panel
    // deleted in the meantime gets none.
    QTimer::singleShot(0, this, [this] {
        m_refreshScheduled = false;
        refresh();
    });
}

void AddWebViewNewUI::refresh()
{
    const AddWebModel& model = *m_model;
    const bool fetched = model.showSelectedUrl.get();
    m_options->setVisible(model.optionsVisible() && !fetched);
    m_oneLevel->setChecked(model.option.get() == AddWebModel::FetchOption::oneLevel);
    m_siteMap->setChecked(model.option.get() == AddWebModel::FetchOption::siteMap);
    // Once a list was fetched the main button is gone for the rest of the panel's life.
    m_main->setVisible(!fetched);
    m_main->setText(model.mainButtonTitle());
    m_main->setFixedWidth(model.mainButtonWidth());
    m_main->setEnabled(model.canPress());
    // Always in the row, empty or not, so the main button keeps to the trailing edge.
    m_error->setText(model.errorMessage.get());
    m_picker->setVisible(fetched);
    m_addPicked->setText(model.addPickedTitle());
    // Needs both: a model that accepts a press, and at least one picked address.
    m_addPicked->setEnabled(model.canPress() && !model.selectedURLs.get().isEmpty());
    // The overlay stops the mouse but not the keyboard, so a text area that still has the focus
    // must refuse typing by itself.
    m_text->setReadOnly(model.isLoading.get());
    refreshList();
    m_overlay->setVisible(model.isLoading.get());
    if (model.isLoading.get()) {
        m_overlay->raise();
    }
}

void AddWebViewNewUI::refreshList()
{
    // Held over the whole update, since making rows, setting flags and setting check marks can
    // each send itemChanged. Any early return added below must clear it, or later ticks would be
    // ignored.
    m_refreshingList = true;
    const QStringList& urls = m_model->previewURLs.get();
    // Rows are made anew only when their number differs, so ticking one box keeps the rows and the
    // scroll position.
    if (m_list->count() != urls.size()) {
        m_list->clear();
        for (const QString& url : urls) {
            auto* item = new QListWidgetItem(url, m_list);
            // Rows can be ticked but not selected or edited. The itemChanged handler reads the
            // address back from the row's text, so that text must stay as the model gave it.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        }
    }
    // Each row shows whether its address is picked, so a row never claims a page that will not be added.
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        item->setCheckState(m_model->isPicked(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    m_selectAll->setChecked(m_model->allPicked());
    m_refreshingList = false;
}

} // namespace corvane::ui::sources

#include "moc_AddWebViewNewUI.cpp"
