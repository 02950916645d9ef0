/*
 * Shows the window-modal sheet that creates or edits a brain and settles what becomes of the
 * controller's draft. The section views share one controller, whose error, saving flag and draft
 * also drive the bottom bar. Saving, re-indexing and deleting are coroutines that may wait for an
 * alert, do their work and then accept the sheet. m_done records that the outcome is settled;
 * while it is false, closing or destroying the sheet cancels the controller. Re-index requests
 * leave as a signal that followReindexRequests passes to the brain view model, so they do not
 * depend on the sheet staying open.
 */
#include "ui/brain/settings/BrainSettingsLumenoView.h"

#include "brain/BrainViewModel.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "ui/brain/settings/BrainSettingsParts.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/theme/NamedColors.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace brain_settings_sheet_detail {

/// "Create Brain"/"Update Brain" with its shortcut hint: the brand fill, at half strength while
/// the name is empty or a save runs.
class PrimarySheetButton : public HoverButton
{
public:
    explicit PrimarySheetButton(QWidget* parent)
        : HoverButton(parent)
    {
        setFixedSize(177, 35);
        setFont(corvaneFont(TextStyleType::mediumText, 13));
    }
    // Dimming changes just the fill: a dimmed button still takes clicks unless it is also
    // disabled.
    void setDimmed(bool dimmed)
    {
        m_dimmed = dimmed;
        update();
    }
    bool isDimmed() const { return m_dimmed; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = CorvaneTheme::Primary::p500().current();
        if (m_dimmed || !isEnabled()) {
            fill = withOpacity(fill, 0.5);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        painter.setPen(Qt::white);
        // The shortcut hint is painted here and is not part of text(), which stays the plain
        // label.
        painter.drawText(rect(), Qt::AlignCenter, text() + QStringLiteral("   Ctrl + ⏎"));
    }

private:
    bool m_dimmed = false;
};

/// The plain "Delete" text on the error fill.
class DeleteButton : public HoverButton
{
public:
    explicit DeleteButton(QWidget* parent)
        : HoverButton(parent)
    {
        setText(QStringLiteral("Delete"));
        setFont(corvaneFont(TextStyleType::mediumText, 13));
        // Measured with the font and text set above, so both must come first; the extra 40 leaves
        // 20 on each side of the word.
        setFixedSize(QFontMetrics(font()).horizontalAdvance(text()) + 40, 33);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CorvaneTheme::Semantic::errorBg().current());
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        painter.setPen(CorvaneTheme::Semantic::error().current());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace brain_settings_sheet_detail

using namespace brain_settings_sheet_detail;

// The controller is built from m_services.model, not from the moved-from parameter, so m_services
// has to be initialised before m_controller.
BrainSettingsLumenoView::BrainSettingsLumenoView(
    BrainSettingsMode mode, BrainSettingsViewServices services, QWidget* parent)
    : QDialog(parent)
    , m_services(std::move(services))
    , m_controller(std::make_unique<BrainSettingsController>(m_services.model))
{
    setObjectName(QStringLiteral("brainSettingsSheet"));
    setWindowModality(Qt::WindowModal);
    fitToRoom();
    if (mode == BrainSettingsMode::create) {
        m_controller->openForCreate();
    } else {
        m_controller->openForEdit();
    }
    // Asked after the controller has been opened, since the titles, the left side of the bar and
    // the primary button's label all follow from it.
    const bool creating = m_controller->isCreating();
    setWindowTitle(creating ? QStringLiteral("Create New Brain") : QStringLiteral("Brain Details"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 16);
    column->setSpacing(20);
    m_header = new BrainSettingsHeaderView(creating, this);
    connect(m_header, &BrainSettingsHeaderView::closeRequested, this, &BrainSettingsLumenoView::reject);
    column->addWidget(m_header);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_bodyContent = new QWidget(m_scroll);
    auto* body = new QVBoxLayout(m_bodyContent);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_name = new BrainNameSectionView(m_controller.get(), m_bodyContent);
    body->addWidget(m_name);
    m_description = new BrainDescriptionSectionView(m_controller.get(), m_bodyContent);
    body->addWidget(m_description);
    if (!m_services.model.storeEdition) {
        m_autoSync = new AutoSyncToggleView(m_controller.get(), m_bodyContent);
        body->addWidget(m_autoSync);
    }
    m_redaction = new BrainSmartRedactionPickerView(m_controller.get(), m_bodyContent);
    body->addWidget(m_redaction);
    m_summary = new AIBehaviorSummaryView(m_controller.get(), m_services.openUrl, m_bodyContent);
    body->addWidget(m_summary);
    m_advancedToggle = new AdvancedSettingsToggleView(m_bodyContent);
    connect(m_advancedToggle, &AdvancedSettingsToggleView::expandedChanged, this,
        &BrainSettingsLumenoView::setAdvancedExpanded);
    body->addWidget(m_advancedToggle);
    // The stretch stays last and keeps the sections at the top; the advanced section is later
    // inserted before it.
    body->addStretch();
    m_scroll->setWidget(m_bodyContent);
    column->addWidget(m_scroll, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 0, 16, 0);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    m_error = new CorvaneText(QString(), TextStyleType::regularText, 12, CorvaneTheme::Semantic::error());
    m_error->setObjectName(QStringLiteral("errorLine"));
    m_error->setWordWrap(true);
    m_error->hide();
    left->addWidget(m_error);
    if (creating) {
        left->addWidget(new CorvaneText(QStringLiteral("You can add documents after creation"),
            TextStyleType::regularText, 12, AssetColor::nonActiveIconLumeno()));
    } else {
        auto* remove = new DeleteButton(this);
        remove->setObjectName(QStringLiteral("deleteButton"));
        connect(remove, &QAbstractButton::clicked, this,
            [this] { detach(deleteBrain(), QStringLiteral("Brain deletion")); });
        m_delete = remove;
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        actions->addWidget(remove);
        // Checked once while the sheet is built, so the button does not appear or vanish if the
        // brain's files change while the sheet is open.
        if (m_controller->hasFiles()) {
            // The way out for a brain whose index no longer matches its files: rebuilt from scratch.
            auto* reindex = new TextButtonLumenoView(QStringLiteral("Re-index"), QString(), true, this);
            reindex->setObjectName(QStringLiteral("reindexButton"));
            reindex->setFixedHeight(33);
            connect(reindex, &QAbstractButton::clicked, this,
                [this] { detach(reindexBrain(), QStringLiteral("Brain re-index")); });
            actions->addWidget(reindex);
        }
        actions->addStretch();
        left->addLayout(actions);
    }
    bar->addLayout(left);
    bar->addStretch();
    auto* cancel = new TextButtonLumenoView(QStringLiteral("Cancel"), QString(), true, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFixedHeight(35);
    connect(cancel, &QAbstractButton::clicked, this, &BrainSettingsLumenoView::reject);
    m_cancel = cancel;
    bar->addWidget(cancel, 0, Qt::AlignBottom);
    auto* primary = new PrimarySheetButton(this);
    primary->setObjectName(QStringLiteral("primaryButton"));
    primary->setText(creating ? QStringLiteral("Create Brain") : QStringLiteral("Update Brain"));
    connect(
        primary, &QAbstractButton::clicked, this, [this] { detach(save(), QStringLiteral("Brain settings save")); });
    m_primary = primary;
    bar->addWidget(primary, 0, Qt::AlignBottom);
    column->addLayout(bar);

    // Return is the main key and Enter the one on the number pad; Qt treats them as different
    // keys, so each needs its own shortcut.
    for (const QKeySequence& keys :
        { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // The shortcut does not pass through the button, so the disabled state has to be
            // checked here to keep a running save from being started again.
            if (m_primary->isEnabled()) {
                detach(save(), QStringLiteral("Brain settings save"));
            }
        });
    }
    m_controller->errorMessage.subscribe(this, [this](const QString&) { refreshBottomBar(); });
    m_controller->isSaving.subscribe(this, [this](bool) { refreshBottomBar(); });
    m_controller->draft.subscribe(this, [this](const BrainDraft&) { refreshBottomBar(); });
    connect(m_controller.get(), &BrainSettingsController::brainCreated, this, &BrainSettingsLumenoView::brainCreated);
    connect(m_controller.get(), &BrainSettingsController::brainUpdated, this, &BrainSettingsLumenoView::brainUpdated);
    connect(m_controller.get(), &BrainSettingsController::brainDeleted, this, &BrainSettingsLumenoView::brainDeleted);
    // Sets the bar's first state; it must come after the error line and primary button exist,
    // because it writes to both.
    refreshBottomBar();
}

BrainSettingsLumenoView::~BrainSettingsLumenoView()
{
    // A sheet that goes away by any road (its presenter closing it included) leaves no new brain
    // in the controller's hand.
    if (!m_done) {
        m_controller->cancel();
    }
}

QAbstractButton* BrainSettingsLumenoView::primaryButton() const
{
    return m_primary;
}

QString BrainSettingsLumenoView::errorText() const
{
    // isHidden() tells whether the line itself was hidden, so the text can be read even before the
    // sheet is on screen, when isVisible() would still be false.
    return m_error->isHidden() ? QString() : m_error->text();
}

// Takes the smallest of 730, the window's height and the screen's free height less the frame, but
// not less than 420. With a 700 high window and 1040 free on the screen less a 30 frame, the
// result is min(730, 700, 1010) = 700; a 380 high window gives 420.
void BrainSettingsLumenoView::fitToRoom()
{
    // The design's 730 points, unless the window it opens over (or the screen) is shorter: then the
    // body scrolls, so the sheet's buttons stay on screen.
    int room = 730;
    // The parent may be a widget deep inside a window, so its top-level window is the one
    // measured.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    if (over && over->isVisible()) {
        room = std::min(room, over->height());
    }
    if (const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen()) {
        // The title bar stands on the screen too.
        room = std::min(room, screen->availableGeometry().height() - frameExtraHeight(this));
    }
    setFixedSize(600, std::max(420, room));
}

void BrainSettingsLumenoView::showEvent(QShowEvent* event)
{
    // Each showing allows one new fit to the frame in moveEvent; the size set here may still rest
    // on a frame that is not there yet.
    m_fittedToFrame = false;
    fitToRoom();
    QDialog::showEvent(event);
    keepOnScreen(this);
}

void BrainSettingsLumenoView::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The desktop puts its title bar and borders round the sheet only once it is on screen, and
    // they differ from those of the window under it (a maximised window has no borders): the sheet
    // is fitted again to the frame it got, once, so a sheet the user then moves stays where put.
    if (isVisible() && !m_fittedToFrame && frameExtraHeight(this) > 0) {
        // Set before fitting, because a move caused by the calls below would come back into this
        // handler and fit again.
        m_fittedToFrame = true;
        fitToRoom();
        keepOnScreen(this);
    }
}

// Brings the error line and primary button in line with the controller. While saving, the button
// is disabled and dimmed; when creating with an empty name it is dimmed but still clickable, so
// save() runs and the controller decides; when editing, an empty name does not dim it.
void BrainSettingsLumenoView::refreshBottomBar()
{
    const QString message = m_controller->errorMessage.get();
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    const bool saving = m_controller->isSaving.get();
    m_primary->setEnabled(!saving);
    // The cast holds because the constructor puts nothing but a PrimarySheetButton in m_primary.
    static_cast<PrimarySheetButton*>(m_primary)->setDimmed(
        saving || (m_controller->isCreating() && m_controller->draft.get().name.isEmpty()));
}

// Expanding builds a new advanced section under the toggle and then scrolls to it; collapsing
// deletes it, which also takes it out of the layout. Its widgets therefore keep no state of their
// own between two expansions.
void BrainSettingsLumenoView::setAdvancedExpanded(bool expanded)
{
    if (!expanded) {
        delete m_advanced;
        return;
    }
    m_advanced = new BrainAdvancedSettingsContentView(m_controller.get(), m_services, m_bodyContent);
    auto* body = static_cast<QVBoxLayout*>(m_bodyContent->layout());
    // The place is looked up because it depends on the edition: with the auto-sync switch the
    // toggle is at index 5 and the section goes to 6, without it they are at 4 and 5.
    body->insertWidget(body->indexOf(m_advancedToggle) + 1, m_advanced);
    QPointer<BrainAdvancedSettingsContentView> target = m_advanced;
    m_scrollPending = true;
    // The wait gives the layout time to place the new section; right after insertion its y() and
    // the scroll bar's range are not yet up to date. If the section is collapsed meanwhile, the
    // guarded pointer is null and no scroll starts.
    QTimer::singleShot(100, this, [this, target] {
        m_scrollPending = false;
        if (!target) {
            return;
        }
        auto* animation = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
        m_scrolling = animation;
        animation->setDuration(300);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        // The section's y() within the body is also the scroll offset that brings it to the top.
        // The scroll bar limits the value to its range, so a short body stops at its end. With no
        // start value set, the animation begins at the current position.
        animation->setEndValue(target->y());
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// Counts the 100 ms wait before the animation as scrolling too, so there is no gap between
// expanding and the first movement.
bool BrainSettingsLumenoView::isScrollingToAdvanced() const
{
    return m_scrollPending || (m_scrolling && m_scrolling->state() == QAbstractAnimation::Running);
}

// Asks first if the new model calls for a re-index, then saves, requests the re-index and closes.
// A declined question or a failed save leaves the sheet open with m_done still false, so a later
// close cancels as usual.
QCoro::Task<void> BrainSettingsLumenoView::save()
{
    QPointer<BrainSettingsLumenoView> self(this);
    if (m_controller->isSaving.get()) {
        co_return;
    }
    bool reindex = false;
    // Without an alert service the question is skipped and the save goes ahead; the check after
    // the save can still request the re-index.
    if (m_controller->needsReindexConfirmation() && m_services.alerts) {
        auto asked = m_services.alerts->ask({ QStringLiteral("Re-index this Brain?"),
            QStringLiteral("Its files were indexed with another model. They must be indexed again with the new model "
                           "before the Brain can answer from them."),
            { QStringLiteral("Save and Re-index"), QStringLiteral("Cancel") }, AlertStyle::Warning });
        const AlertAnswer answer = co_await std::move(asked);
        // The sheet may have been destroyed while the alert was open, so self is tested before any
        // member is touched. Index 0 is the first button, the one that goes ahead.
        if (!self || answer.index != 0) {
            co_return;
        }
        reindex = true;
    }
    if (!m_controller->save().ok()) {
        co_return;
    }
    if (reindex || m_controller->modelAwaitingReindex()) {
        // If the controller names no model awaiting a re-index, although the user agreed to one, a
        // default ModelPreference is sent instead.
        const ModelPreference model = m_controller->modelAwaitingReindex().value_or(ModelPreference());
        Q_EMIT reindexRequested(m_controller->record().objectId, model.provider, model.model);
    }
    // Set before accept(): otherwise the destructor would cancel the controller after a successful
    // save.
    m_done = true;
    accept();
}

// Requests a re-index without saving the draft. Unlike deletion, it goes ahead unasked when there
// is no alert service.
QCoro::Task<void> BrainSettingsLumenoView::reindexBrain()
{
    QPointer<BrainSettingsLumenoView> self(this);
    if (m_services.alerts) {
        auto asked = m_services.alerts->ask({ QStringLiteral("Re-index this Brain?"),
            QStringLiteral("Its index is deleted and every file is indexed again from scratch."),
            { QStringLiteral("Re-index"), QStringLiteral("Cancel") }, AlertStyle::Warning });
        const AlertAnswer answer = co_await std::move(asked);
        if (!self || answer.index != 0) {
            co_return;
        }
    }
    // The empty provider and model mean that no new model is chosen; followReindexRequests turns
    // them into an empty optional.
    Q_EMIT reindexRequested(m_controller->record().objectId, QString(), QString());
    m_done = true;
    accept();
}

QCoro::Task<void> BrainSettingsLumenoView::deleteBrain()
{
    QPointer<BrainSettingsLumenoView> self(this);
    // Deletion needs a confirmation, so without an alert service nothing is deleted.
    if (!m_services.alerts) {
        co_return;
    }
    auto asked = m_services.alerts->ask({ QStringLiteral("Delete Brain"),
        QStringLiteral("Are you sure you want to delete this brain? This action cannot be undone."),
        { QStringLiteral("Delete"), QStringLiteral("Cancel") }, AlertStyle::Critical });
    const AlertAnswer answer = co_await std::move(asked);
    if (!self || answer.index != 0) {
        co_return;
    }
    // If the deletion fails the sheet stays open and unsettled, and can still be cancelled.
    if (m_controller->deleteBrain().ok()) {
        m_done = true;
        accept();
    }
}

// Reached from the Cancel button, the header's close button and Qt's own handling of Escape. The
// flag makes the cancel happen once, as the destructor would otherwise repeat it.
void BrainSettingsLumenoView::reject()
{
    if (!m_done) {
        m_controller->cancel();
        m_done = true;
    }
    QDialog::reject();
}

// Connects the sheet's re-index signal to the view model, or does nothing if either is null. The
// view model is the connection's context, so the link ends when either object is destroyed.
void followReindexRequests(BrainSettingsLumenoView* sheet, BrainViewModel* brains)
{
    if (!sheet || !brains) {
        return;
    }
    QPointer<BrainViewModel> controller(brains);
    // The brain controller outlives the sheet, which closes as soon as the save is done.
    QObject::connect(sheet, &BrainSettingsLumenoView::reindexRequested, brains,
        [controller](const QUuid& brain, const QString& provider, const QString& model) {
            if (!controller) {
                return;
            }
            // Stays empty when no model is named: the Re-index button sends two empty strings and
            // gives no new model, while a save that changed the model sends its provider and
            // model.
            std::optional<ModelPreference> newModel;
            if (!model.isEmpty()) {
                newModel = ModelPreference { provider, model };
            }
            // A refusal is told by the controller's banner, and the record keeps its old model.
            detach(controller->reindexBrain(brain, newModel), QStringLiteral("Re-index"));
        });
}

// Opens the sheet without blocking and returns it, or null when editing is asked for with no brain
// selected, so callers must check the result. Creating does not need a selected brain.
BrainSettingsLumenoView* openBrainSettingsSheet(
    QWidget* parent, BrainSettingsMode mode, const BrainSettingsViewServices& services)
{
    if (mode == BrainSettingsMode::edit && (!services.model.brains || !services.model.brains->selectedBrain.get())) {
        return nullptr;
    }
    auto* sheet = new BrainSettingsLumenoView(mode, services, parent);
    followReindexRequests(sheet, services.model.brains);
    // The sheet deletes itself once closed, so a caller that keeps the returned pointer needs a
    // guarded one such as QPointer.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

} // namespace corvane::ui

#include "moc_BrainSettingsLumenoView.cpp"
