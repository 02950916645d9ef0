#include "ui/palette/SuperCommandNewView.h"

#include "palette/PaletteListModel.h"
#include "palette/SuperCommandVM.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/FormViews.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/kit/SeeThroughWindows.h"
#include "ui/kit/TextFields.h"
#include "ui/palette/BrainPopUpView.h"
#include "ui/palette/PaletteRowDelegate.h"
#include "ui/palette/SuperCommandMarkdownPreview.h"
#include "ui/palette/SuperCommandMicView.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {
using palette::SuperCommandItem;
using palette::SuperCommandVM;
constexpr int bannerSpace = 30;
constexpr qreal answerFontSize = 15;

/// The palette's list, whose scrolled content ends with the custom-task hint: a short list shows it
/// a little under its last row, a long one scrolls it into view at its end instead of keeping it in
/// the way under every row.
class ListWithTrailingHint : public QListView
{
public:
    static constexpr int gapAbove = 75;

    ListWithTrailingHint(QWidget* parent)
        : QListView(parent)
    {
        // Pixels, not rows, so the scroll range can reach past the last row to the hint.
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeHint(); });
    }

    void setHint(QWidget* hint)
    {
        m_hint = hint;
        m_hint->setParent(viewport());
        updateGeometries();
    }

    void setHintShown(bool shown)
    {
        if (m_hint && m_hint->isHidden() == shown) {
            m_hint->setVisible(shown);
            updateGeometries();
        }
    }

protected:
    void updateGeometries() override
    {
        QListView::updateGeometries();
        if (!m_hint || m_hint->isHidden()) {
            return;
        }
        const int end = rowsBottom() + gapAbove + 2 * m_hint->sizeHint().height();
        verticalScrollBar()->setRange(0, std::max(0, end - viewport()->height()));
        placeHint();
    }

private:
    // The rows' end in content coordinates. Not the view's contents size: that keeps the height of
    // the last rows laid out when a filter leaves none.
    int rowsBottom() const
    {
        const int rows = model() ? model()->rowCount() : 0;
        return rows == 0 ? 0 : visualRect(model()->index(rows - 1, 0)).bottom() + 1 + verticalOffset();
    }

    void placeHint()
    {
        if (m_hint) {
            m_hint->setGeometry(
                0, rowsBottom() + gapAbove - verticalOffset(), viewport()->width(), m_hint->sizeHint().height());
        }
    }

    QWidget* m_hint = nullptr;
};
} // namespace

SuperCommandNewView::SuperCommandNewView(
    SuperCommandVM& model, TranscriptionServices speech, const KeyValueStore& settings, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_model(&model)
{
    setObjectName(QStringLiteral("commandPalette"));
    setWindowTitle(QStringLiteral("Corvane"));
    makeSeeThrough(this);
    buildLayout(std::move(speech), settings);
    connect(&model, &palette::SuperCommandVM::objectWillChange, this, &SuperCommandNewView::scheduleRefresh);
    connect(&model.commandRun(), &palette::CommandRun::objectWillChange, this, &SuperCommandNewView::scheduleRefresh);
    connect(&model, &SuperCommandVM::closeRequested, this, &QWidget::hide);
    refresh();
}

SuperCommandNewView::~SuperCommandNewView() = default;

void SuperCommandNewView::buildLayout(TranscriptionServices speech, const KeyValueStore& settings)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("palettePanel"));
    outer->addWidget(m_panel);
    auto* bannerRow = new QHBoxLayout;
    bannerRow->setContentsMargins(10, 0, 0, 0);
    m_banner = new SlantedBanner(tr("Esc to close"), this);
    bannerRow->addWidget(m_banner);
    bannerRow->addStretch();
    outer->addLayout(bannerRow);
    outer->addStretch();

    auto* panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(1, 1, 1, 1);
    panel->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(15, 15, 15, 5);
    m_logo = new QLabel(m_panel);
    m_logo->setFixedSize(30, 25);
    followAppearance(m_logo, [logo = m_logo] {
        logo->setPixmap(symbolPixmap(
            QStringLiteral("sparkles"), CorvaneTheme::Primary::p500().current(), 22, logo->devicePixelRatioF()));
    });
    header->addWidget(m_logo);
    auto* back = new QToolButton(m_panel);
    back->setObjectName(QStringLiteral("paletteBack"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setAutoRaise(true);
    back->setFixedSize(30, 25);
    back->setCursor(Qt::PointingHandCursor);
    followAppearance(back, [back] {
        back->setIcon(QIcon(symbolPixmap(
            QStringLiteral("chevron.left"), CorvaneTheme::Gray::g400().current(), 16, back->devicePixelRatioF())));
    });
    m_back = back;
    header->addWidget(m_back);
    m_field = new FocusableTextField(SuperCommandVM::initialPlaceholder, m_panel);
    m_field->setFont(corvaneFont(TextStyleType::mediumText, 15));
    // Its placeholder turns into the selected text, which names nothing a screen reader could use.
    m_field->setAccessibleName(QStringLiteral("Ask Corvane"));
    header->addWidget(m_field, 1);
    m_mic = new SuperCommandMicView(speech, settings, m_panel);
    header->addWidget(m_mic);
    m_brains = new BrainPopUpView(m_panel);
    header->addWidget(m_brains);
    panel->addLayout(header);

    auto* line = new QFrame(m_panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    panel->addWidget(line);

    // A notice (nothing was selected) takes its own place under the field: drawn over the list
    // it would hide the rows at its foot, which the user must still reach.
    m_notices = new QWidget(m_panel);
    m_notices->setObjectName(QStringLiteral("paletteNotices"));
    markBannerRoom(m_notices);
    panel->addWidget(m_notices);

    m_middle = new QStackedWidget(m_panel);
    m_listPage = new QWidget(m_middle);
    auto* listLayout = new QVBoxLayout(m_listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* list = new ListWithTrailingHint(m_listPage);
    m_list = list;
    m_list->setObjectName(QStringLiteral("paletteList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_listModel = new palette::PaletteListModel(*m_model, m_list);
    m_list->setModel(m_listModel);
    m_delegate = new PaletteRowDelegate(m_list);
    m_list->setItemDelegate(m_delegate);
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    listLayout->addWidget(m_list, 1);
    m_hint = new QLabel(tr("'Enter' to initiate a custom task..."), m_listPage);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setFont(corvaneFont(TextStyleType::regularText, 14));
    list->setHint(m_hint);
    m_middle->addWidget(m_listPage);

    m_answerPage = new QWidget(m_middle);
    auto* answerLayout = new QVBoxLayout(m_answerPage);
    answerLayout->setContentsMargins(30, 5, 30, 10);
    m_preview = new SuperCommandMarkdownPreview(m_answerPage);
    answerLayout->addWidget(m_preview);
    m_middle->addWidget(m_answerPage);

    m_loaderPage = new QWidget(m_middle);
    auto* loaderLayout = new QVBoxLayout(m_loaderPage);
    loaderLayout->addStretch();
    // The logo's turning ring, which only turns while the loader page is the one shown.
    m_loader = new ActivityIndicator(m_loaderPage, 40, ActivityIndicatorStyle::ring);
    m_loader->setAnimating(true);
    loaderLayout->addWidget(m_loader, 0, Qt::AlignHCenter);
    m_loaderMessage = new QLabel(m_loaderPage);
    m_loaderMessage->setAlignment(Qt::AlignCenter);
    m_loaderMessage->setTextFormat(Qt::PlainText);
    loaderLayout->addWidget(m_loaderMessage);
    loaderLayout->addStretch();
    m_middle->addWidget(m_loaderPage);

    m_recordingPage = new QWidget(m_middle);
    auto* recordingLayout = new QVBoxLayout(m_recordingPage);
    recordingLayout->addStretch();
    m_recorder = new SuperCommandMicView(speech, settings, m_recordingPage);
    m_recorder->setObjectName(QStringLiteral("paletteRecorder"));
    recordingLayout->addWidget(m_recorder, 0, Qt::AlignHCenter);
    auto* recordingNote = new QLabel(tr("Speak, then click the microphone to run the snippet."), m_recordingPage);
    recordingNote->setAlignment(Qt::AlignCenter);
    recordingLayout->addWidget(recordingNote);
    recordingLayout->addStretch();
    m_middle->addWidget(m_recordingPage);
    panel->addWidget(m_middle, 1);

    m_status = new QLabel(m_panel);
    m_status->setObjectName(QStringLiteral("paletteStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setContentsMargins(15, 4, 15, 4);
    panel->addWidget(m_status);

    m_bottomBar = new QWidget(m_panel);
    auto* bottom = new QHBoxLayout(m_bottomBar);
    bottom->setContentsMargins(10, 5, 10, 5);
    // The design's Command key is Ctrl here, and the caps say so.
    m_copy = new SuperCommandButton(tr("Copy"), { QStringLiteral("Ctrl"), QStringLiteral("C") }, m_bottomBar);
    m_followUp = new SuperCommandButton(tr("Follow Up"), { QStringLiteral("Ctrl"), QStringLiteral("T") }, m_bottomBar);
    m_insert = new SuperCommandButton(tr("Insert Text"), { QStringLiteral("Ctrl"), QStringLiteral("⏎") }, m_bottomBar);
    bottom->addWidget(m_copy);
    bottom->addStretch();
    bottom->addWidget(m_followUp);
    bottom->addStretch();
    bottom->addWidget(m_insert);
    panel->addWidget(m_bottomBar);

    connect(m_field, &QTextEdit::textChanged, this, [this] {
        if (m_model) {
            m_model->filterSuperCommands(m_field->toPlainText().trimmed());
        }
        scheduleRefresh();
    });
    connect(m_field, &FocusableTextField::returnPressed, this, &SuperCommandNewView::runEnter);
    connect(m_back, &QAbstractButton::clicked, this, &SuperCommandNewView::goBack);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        const std::optional<SuperCommandItem> item = m_listModel->itemAt(index.row());
        if (item && m_model) {
            m_model->selectedId.set(item->id);
            runEnter();
        }
    });
    connect(m_delegate, &PaletteRowDelegate::addSnippetClicked, this, [this](const QModelIndex& index) {
        const std::optional<SuperCommandItem> item = m_listModel->itemAt(index.row());
        if (item && m_model) {
            m_model->openSnippets(item->brainName, item->name);
        }
    });
    connect(m_preview, &SuperCommandMarkdownPreview::linkActivated, this, [this](const QString& url) {
        if (m_model) {
            m_model->openUrL(url);
        }
    });
    connect(m_copy, &QAbstractButton::clicked, this, &SuperCommandNewView::copyRule);
    connect(m_followUp, &QAbstractButton::clicked, this, [this] {
        if (m_model && m_model->commandRun().answerOffered()) {
            m_model->followInChat(m_model->currentPreviewHintText, m_model->currentPreviewBrain,
                m_model->currentPreviewBrainId.value_or(QUuid()));
        }
    });
    connect(m_insert, &QAbstractButton::clicked, this, [this] {
        if (m_model && m_model->commandRun().answerOffered()) {
            m_model->manualReplaceText(m_model->commandRun().previewText.get());
        }
    });
    connect(m_brains, &BrainPopUpView::expandedChanged, this, &SuperCommandNewView::scheduleRefresh);
    // The header's dictation becomes the instruction (which filters, as typing does).
    connect(m_mic, &SuperCommandMicView::transcribed, this, [this](const QString& text) { setHintText(text); });
    // The recorder's dictation is the text the highlighted snippet runs on.
    connect(m_recorder, &SuperCommandMicView::transcribed, this, [this](const QString& text) {
        if (!m_model) {
            return;
        }
        m_model->showRecording.set(false);
        m_model->userSelectedText.set(m_model->userSelectedText.get() + text);
        m_model->onEnter(m_field->toPlainText(), m_brains->selectedBrain(), std::nullopt, chosenBrainId());
    });
    for (SuperCommandMicView* mic : { m_mic, m_recorder }) {
        connect(mic, &SuperCommandMicView::speechModelNeeded, this, [this] {
            if (m_model) {
                m_model->openAudioModelWindow();
            }
        });
        connect(mic, &SuperCommandMicView::failed, this, [this](const QString& message) {
            if (m_model) {
                m_model->showRecording.set(false);
                m_model->commandRun().statusText.set(tr("No dictation: ") + message);
            }
        });
        connect(mic, &SuperCommandMicView::transcribed, this, &SuperCommandNewView::scheduleRefresh);
    }
    m_field->installEventFilter(this);
    m_preview->renderedView()->installEventFilter(this);
    m_preview->rawView()->installEventFilter(this);
}

void SuperCommandNewView::open(
    const QString& hintText, const std::optional<SuperCommandItem>& item, bool canPlaceGlobally)
{
    setHintText(hintText);
    refresh();
    const QSize size = this->size();
    QScreen* screen = canPlaceGlobally ? QGuiApplication::screenAt(QCursor::pos()) : nullptr;
    if (screen) {
        // Beside the pointer, kept on its screen.
        const QRect area = screen->availableGeometry();
        QPoint at = QCursor::pos() + QPoint(10, 10);
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
        move(at);
    } else if (QScreen* primary = QGuiApplication::primaryScreen()) {
        // Where windows cannot be placed at a point, the palette opens in the middle.
        move(primary->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
    show();
    raise();
    activateWindow();
    m_field->setFocus();
    if (item && item->superCommandCategory == palette::SuperCommandCategory::snippets) {
        const SuperCommandItem& snippet = *item;
        QTimer::singleShot(200, this, [this, snippet] {
            if (m_model) {
                m_model->onEnter(QString(), QString(), snippet);
            }
        });
    }
}

QString SuperCommandNewView::hintText() const
{
    return m_field->toPlainText();
}

void SuperCommandNewView::setHintText(const QString& text)
{
    m_field->setPlainTextKeepingCursor(text);
}

QString SuperCommandNewView::selectedBrain() const
{
    return m_brains->selectedBrain();
}

QAbstractButton* SuperCommandNewView::backButton() const
{
    return m_back;
}

QAbstractButton* SuperCommandNewView::copyButton() const
{
    return m_copy;
}

QAbstractButton* SuperCommandNewView::followUpButton() const
{
    return m_followUp;
}

QAbstractButton* SuperCommandNewView::insertButton() const
{
    return m_insert;
}

void SuperCommandNewView::scheduleRefresh()
{
    if (m_refreshQueued) {
        return;
    }
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        refresh();
    });
}

void SuperCommandNewView::refresh()
{
    if (!m_model) {
        return;
    }
    SuperCommandVM& model = *m_model;
    const palette::CommandRun& run = model.commandRun();
    const QString preview = run.previewText.get();
    const bool answer = !preview.isEmpty();
    const bool hinted = !m_field->toPlainText().isEmpty();
    m_back->setVisible(hinted || model.displayView.get().has_value() || answer);
    m_logo->setVisible(!m_back->isVisible());
    if (m_field->placeholderText() != model.placeHolder.get()) {
        m_field->setPlaceholderText(model.placeHolder.get());
    }
    QStringList brainNames;
    for (const palette::PaletteBrain& brain : model.brains().listed()) {
        brainNames << brain.name;
    }
    if (brainNames != m_brains->brains()) {
        m_brains->setBrains(brainNames);
    }
    m_brains->setVisible(!model.selectedId.get().has_value());
    m_mic->setVisible(!model.showRecording.get());
    if (!model.showRecording.get()) {
        m_recordingStarted = false;
    }

    // The embedded view is made once per opening of it, and goes with the reset that ends it.
    const std::optional<palette::EmbeddedViewSpec> view = model.displayView.get();
    if (view != m_embeddedSpec) {
        if (m_embeddedPage) {
            m_middle->removeWidget(m_embeddedPage);
            m_embeddedPage->deleteLater();
        }
        m_embeddedSpec = view;
        m_embedded = view && m_embeddedFactory ? m_embeddedFactory(*view, m_middle) : nullptr;
        if (m_embedded) {
            // The view scrolls inside the palette rather than squeezing its parts together.
            auto* page = new QScrollArea(m_middle);
            page->setObjectName(QStringLiteral("paletteEmbeddedView"));
            page->setFrameShape(QFrame::NoFrame);
            page->setWidgetResizable(true);
            page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            page->viewport()->setAutoFillBackground(false);
            page->setWidget(m_embedded);
            m_embeddedPage = page;
            m_middle->addWidget(page);
        }
    }
    if (m_embeddedPage) {
        m_middle->setCurrentWidget(m_embeddedPage);
    } else if (run.showLoader.get()) {
        m_middle->setCurrentWidget(m_loaderPage);
        m_loaderMessage->setText(run.helperMessageWhileLoading.get());
    } else if (model.showRecording.get()) {
        m_middle->setCurrentWidget(m_recordingPage);
        if (m_recorder->state() == SuperCommandMicView::State::idle
            && m_mic->state() == SuperCommandMicView::State::idle && !m_recordingStarted) {
            m_recordingStarted = true;
            m_recorder->toggle();
        }
    } else if (answer) {
        m_middle->setCurrentWidget(m_answerPage);
    } else {
        m_middle->setCurrentWidget(m_listPage);
    }
    m_preview->setText(run.previewTextRaw.get().isEmpty() ? preview : run.previewTextRaw.get(), answerFontSize);
    static_cast<ListWithTrailingHint*>(m_list)->setHintShown(
        !answer && !run.chatInProgress.get() && model.hasOnlyCustom());
    m_status->setText(run.statusText.get());
    m_status->setVisible(!run.statusText.get().isEmpty());

    const bool bar = run.canReplace.get() || run.canFollowInChat.get();
    m_bottomBar->setVisible(bar && !run.showLoader.get());
    // An answer still arriving, or cut short by a failure, is half an answer: only a whole one is
    // offered.
    const bool whole = run.answerOffered();
    m_copy->setVisible(whole);
    m_followUp->setVisible(whole && run.canFollowInChat.get());
    m_insert->setVisible(whole);
    m_banner->setShown(model.displayBottomPopUp.get());

    const QSize panelSize = model.viewSize.get();
    if (m_panel->size() != panelSize) {
        m_panel->setFixedSize(panelSize);
        setFixedSize(panelSize.width(), panelSize.height() + bannerSpace);
    }
    update();
}

void SuperCommandNewView::runEnter()
{
    if (!m_model) {
        return;
    }
    m_model->onEnter(m_field->toPlainText(), m_brains->selectedBrain(), std::nullopt, chosenBrainId());
}

std::optional<QUuid> SuperCommandNewView::chosenBrainId() const
{
    // The picker lists the model's brains in order; the general chat's row has a null id.
    const int row = m_brains->selectedRow();
    if (!m_model || row < 0 || row >= m_model->brains().listed().size()) {
        return std::nullopt;
    }
    return m_model->brains().listed().at(row).id;
}

void SuperCommandNewView::goBack()
{
    if (!m_model) {
        return;
    }
    m_model->reset();
    m_field->setPlainTextKeepingCursor(QString());
    m_field->setFocus();
}

void SuperCommandNewView::copyRule()
{
    if (!m_model || !m_model->commandRun().answerOffered()) {
        return;
    }
    // A part of the answer selected inside the palette is copied as selected; otherwise the
    // whole answer (never the status line).
    const QString selected = m_preview->isVisible() ? m_preview->selectedText() : QString();
    if (!selected.isEmpty()) {
        m_model->copySelection(selected);
    } else {
        m_model->copyAction();
    }
}

void SuperCommandNewView::moveSelection(bool down)
{
    if (!m_model || m_model->superCommandAndCategoryModel.get().isEmpty()) {
        return;
    }
    if (down) {
        m_model->changeSelectedIDDown();
    } else {
        m_model->changeSelectedIDUp();
    }
    if (const std::optional<QUuid> id = m_model->selectedId.get()) {
        const int row = m_listModel->rowOf(*id);
        if (row >= 0) {
            m_list->scrollTo(m_listModel->index(row), QAbstractItemView::PositionAtCenter);
        }
    }
}

bool SuperCommandNewView::handleKey(QKeyEvent* key)
{
    if (!m_model) {
        return false;
    }
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    const bool answer = m_model->commandRun().answerOffered();
    switch (key->key()) {
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (mods != Qt::NoModifier || m_brains->isExpanded() || m_middle->currentWidget() != m_listPage) {
            return false;
        }
        moveSelection(key->key() == Qt::Key_Down);
        return true;
    case Qt::Key_BracketLeft:
        if (ctrl && m_back->isVisible()) {
            goBack();
            return true;
        }
        return false;
    case Qt::Key_C:
        if (ctrl && answer && m_copy->isVisible()) {
            // One decision: the field copies its own selection, else the palette copies.
            if (m_field->hasFocus() && m_field->textCursor().hasSelection()) {
                return false;
            }
            copyRule();
            return true;
        }
        return false;
    case Qt::Key_T:
        if (ctrl && m_followUp->isVisible()) {
            m_followUp->click();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl && m_insert->isVisible()) {
            m_insert->click();
            return true;
        }
        return false;
    case Qt::Key_M:
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
            (m_model->showRecording.get() ? m_recorder : m_mic)->toggle();
            return true;
        }
        return false;
    case Qt::Key_B:
        if (ctrl && m_brains->isVisible()) {
            m_brains->setExpanded(!m_brains->isExpanded());
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool SuperCommandNewView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ours = key->key() == Qt::Key_C || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down
            || key->key() == Qt::Key_Escape || key->key() == Qt::Key_BracketLeft || key->key() == Qt::Key_T
            || key->key() == Qt::Key_B || key->key() == Qt::Key_M
            || ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_Return);
        if (ours && event->type() == QEvent::KeyPress && handleKey(key)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SuperCommandNewView::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event)) {
        QWidget::keyPressEvent(event);
    }
}

bool SuperCommandNewView::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && m_model && isVisible() && !m_model->dontClose.get()
        && !m_model->commandRun().chatInProgress.get() && !m_brains->isExpanded()) {
        hide();
    }
    return QWidget::event(event);
}

void SuperCommandNewView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_model) {
        m_model->dontClose.set(true);
        m_model->displayPopUpView();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void SuperCommandNewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = CorvaneTheme::isDarkAppearance();
    const QRectF panel = QRectF(m_panel->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(panel, 10, 10);
    painter.fillPath(shape, CorvaneTheme::Background::app().resolve(dark));
    if (m_model && (m_model->dontClose.get() || m_model->commandRun().chatInProgress.get())) {
        QColor border = CorvaneTheme::Gray::g400().resolve(dark);
        border.setAlphaF(0.7);
        painter.setPen(QPen(border, 1));
        painter.drawPath(shape);
    }
}

void SuperCommandNewView::hideEvent(QHideEvent* event)
{
    m_brains->setExpanded(false);
    m_mic->cancel();
    m_recorder->cancel();
    if (m_model) {
        m_model->paletteDisappeared();
    }
    QWidget::hideEvent(event);
}

} // namespace corvane::ui

#include "moc_SuperCommandNewView.cpp"
