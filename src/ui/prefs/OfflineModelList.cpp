/*
 * Shows the on-device models as cards under three type tabs, with a memory footer below. The list
 * creates cards for the selected tab only and throws them away when a tab is shown again. A card
 * keeps no copy of its model's state: refresh() reads the runtime's state and download managers
 * and redraws everything, and act() reads the state anew to decide what a click means. The
 * managers announce changes before making them, so both views answer with queued refreshes.
 * Loading and deleting run as coroutines that may outlast their card, which is why they hold
 * guarded pointers and their own copy of the model.
 */
#include "ui/prefs/OfflineModelList.h"

#include "ai/offline/OfflineRuntime.h"
#include "foundation/NetworkAddress.h"
#include "foundation/Tasks.h"
#include "onboarding/OnboardingFigures.h"
#include "ui/kit/CorvaneText.h"
#include "ui/prefs/PaneParts.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace corvane::ui {

namespace offline_list_detail {

// These two fill the Start and Stop buttons. They are fixed values, so they stay the same in every
// appearance, unlike the named colours used elsewhere.
const QColor green(0x34, 0xC7, 0x59);
const QColor red(0xFF, 0x3B, 0x30);

// Writes the alpha first, as style sheets accept it: the green above becomes "#ff34c759" and
// Qt::transparent becomes "#00000000". The plain form would lose the transparency these views
// depend on.
QString hex(const QColor& color)
{
    return color.name(QColor::HexArgb);
}

// How the action button looks in one state. The values are filled in by position, so reordering
// the fields would silently swap the three colours.
struct ActionLook
{
    QString icon;
    QString text;
    QColor textColor;
    QColor fill;
    QColor border;
    bool enabled = true;
};

// Picks the button's look from the state alone, except that canStart decides whether Start can be
// pressed. The result is not final: refresh() replaces it for a ranking model that is already
// downloaded, and also disables the button when the model cannot be obtained or run.
ActionLook actionLook(OfflineModelState state, bool canStart)
{
    const QColor text = AssetColor::nonActiveTextLumeno().current();
    const QColor border = AssetColor::nonActiveIconLumeno().current();
    const QColor card = AssetColor::contentCardLumeno().current();
    // Listing every state without a default lets a compiler warn when a new one is added. A model
    // in the error state breaks out to the Download look below, the same as one that was never
    // downloaded.
    switch (state) {
    case OfflineModelState::downloading:
        return { {}, QStringLiteral("Cancel"), text, Qt::transparent, withOpacity(border, 0.5), true };
    case OfflineModelState::downloaded:
        return { QStringLiteral("play.fill"), QStringLiteral("Start"), card, green, withOpacity(border, 0.5),
            canStart };
    case OfflineModelState::compiling:
        return { {}, QStringLiteral("Compiling..."), withOpacity(text, 0.5), Qt::transparent, withOpacity(border, 0.3),
            false };
    case OfflineModelState::loading:
        return { {}, QStringLiteral("Loading..."), withOpacity(text, 0.5), Qt::transparent, withOpacity(border, 0.3),
            false };
    case OfflineModelState::loaded:
        return { QStringLiteral("stop.fill"), QStringLiteral("Stop"), card, red, Qt::transparent, true };
    case OfflineModelState::notDownloaded:
    case OfflineModelState::error:
        break;
    }
    return { {}, QStringLiteral("Download"), text, Qt::transparent, withOpacity(border, 0.5), true };
}

// Gives the status line for a state before refresh() overrides it with reasons for being
// unavailable. Downloading has no text because the progress area replaces the line during that
// time.
QString statusFor(OfflineModelState state)
{
    switch (state) {
    case OfflineModelState::downloaded:
        return QStringLiteral("Ready to start");
    case OfflineModelState::compiling:
        return QStringLiteral("Compiling...");
    case OfflineModelState::loading:
        return QStringLiteral("Loading...");
    case OfflineModelState::loaded:
        return QStringLiteral("Running now");
    case OfflineModelState::downloading:
        return {};
    case OfflineModelState::notDownloaded:
    case OfflineModelState::error:
        break;
    }
    return QStringLiteral("Not downloaded");
}

// The object name and the title property are not decoration: specificationTitles() finds the items
// by that name and reads the titles from that property, so both must be kept in step with it.
QWidget* specificationItem(const QString& icon, const QString& title, const QString& value, QWidget* parent)
{
    auto* item = new QWidget(parent);
    item->setObjectName(QStringLiteral("specificationItem"));
    item->setProperty("specificationTitle", title);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    auto* symbol = new QLabel(item);
    symbol->setPixmap(symbolPixmap(
        icon, withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.6), 10, parent->devicePixelRatioF()));
    head->addWidget(symbol);
    head->addWidget(
        new CorvaneText(title, TextStyleType::mediumText, 10, AssetColor::nonActiveTextLumeno(), 0.6, item));
    head->addStretch(1);
    column->addLayout(head);
    column->addWidget(new CorvaneText(value, TextStyleType::mediumText, 12, AssetColor::activeTextLumeno(), 1.0, item));
    return item;
}

// Shared by the download bar and the memory bar. The colours are baked into the style text, so the
// callers run it again on each refresh to follow the appearance and, for the memory bar, the level
// of use.
void styleBar(QProgressBar* bar, const QColor& tint)
{
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 2px; }"
                                      "QProgressBar::chunk { background: %2; border-radius: 2px; }")
                           .arg(hex(AssetColor::LumenoBgColor().current()), hex(tint)));
}

} // namespace offline_list_detail

using namespace offline_list_detail;

// ---- the card ----

OfflineModelCardView::OfflineModelCardView(OfflineModelServices services, OfflineModel model, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_model(std::move(model))
{
    // The constructor only lays out empty parts; texts, colours and visibility that depend on the
    // state are left to refresh(). The object name must match the selector used there, or the card
    // loses its background and border.
    setObjectName(QStringLiteral("offlineModelCard"));
    // A QWidget subclass does not draw its style sheet background by itself; this attribute makes
    // Qt paint it.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(
        new CorvaneText(m_model.name, TextStyleType::semiBold, 16, AssetColor::activeTextLumeno(), 1.0, this));
    auto* description = new CorvaneText(
        m_model.description, TextStyleType::regularText, 13, AssetColor::nonActiveTextLumeno(), 0.7, this);
    description->setWordWrap(true);
    texts->addWidget(description);
    header->addLayout(texts, 1);
    // One button serves for Download, Cancel, Start and Stop. refresh() changes its look, and
    // act() works out the meaning at the moment of the click.
    m_action = new QPushButton(this);
    m_action->setObjectName(QStringLiteral("modelAction"));
    m_action->setCursor(Qt::PointingHandCursor);
    connect(m_action, &QPushButton::clicked, this, &OfflineModelCardView::act);
    header->addWidget(m_action, 0, Qt::AlignTop);
    column->addLayout(header);

    m_specsToggle = new QPushButton(QStringLiteral("Model Specifications"), this);
    m_specsToggle->setObjectName(QStringLiteral("specificationsToggle"));
    m_specsToggle->setFlat(true);
    m_specsToggle->setCursor(Qt::PointingHandCursor);
    m_specsToggle->setLayoutDirection(Qt::RightToLeft);
    connect(m_specsToggle, &QPushButton::clicked, this, &OfflineModelCardView::toggleSpecifications);
    auto* specsRow = new QHBoxLayout;
    specsRow->addWidget(m_specsToggle);
    specsRow->addStretch(1);
    column->addLayout(specsRow);

    // Groups the percentage, bar, speed and remaining time so that refresh() can show or hide them
    // together.
    m_progress = new QWidget(this);
    auto* progressColumn = new QVBoxLayout(m_progress);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(8);
    auto* progressHead = new QHBoxLayout;
    progressHead->addWidget(new CorvaneText(QStringLiteral("Downloading..."), TextStyleType::mediumText, 13,
        AssetColor::activeTextLumeno(), 1.0, m_progress));
    progressHead->addStretch(1);
    m_percent
        = new CorvaneText(QString(), TextStyleType::mediumText, 13, AssetColor::activeTextLumeno(), 1.0, m_progress);
    progressHead->addWidget(m_percent);
    progressColumn->addLayout(progressHead);
    m_bar = new QProgressBar(m_progress);
    // Steps of a thousandth let the bar move more smoothly than whole percents would. refresh()
    // scales the 0 to 1 progress to match this range.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    progressColumn->addWidget(m_bar);
    auto* progressFoot = new QHBoxLayout;
    m_speed = new CorvaneText(
        QString(), TextStyleType::regularText, 11, AssetColor::nonActiveTextLumeno(), 0.7, m_progress);
    progressFoot->addWidget(m_speed);
    progressFoot->addStretch(1);
    m_eta = new CorvaneText(
        QString(), TextStyleType::regularText, 11, AssetColor::nonActiveTextLumeno(), 0.7, m_progress);
    progressFoot->addWidget(m_eta);
    progressColumn->addLayout(progressFoot);
    column->addWidget(m_progress);

    m_refusal = new CorvaneText(QString(), TextStyleType::regularText, 11, AssetColor::customRedColor(), 1.0, this);
    m_refusal->setObjectName(QStringLiteral("modelRefusal"));
    m_refusal->setWordWrap(true);
    column->addWidget(m_refusal);

    auto* bottom = new QHBoxLayout;
    m_status = new CorvaneText(
        QString(), TextStyleType::mediumText, 10, AssetColor::nonActiveTextLumeno(), 0.85 * 0.6, this);
    m_status->setObjectName(QStringLiteral("modelStatus"));
    bottom->addWidget(m_status, 0, Qt::AlignTop);
    bottom->addStretch(1);
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("deleteModel"));
    m_delete->setAccessibleName(QStringLiteral("Delete"));
    m_delete->setFlat(true);
    m_delete->setCursor(Qt::PointingHandCursor);
    // The coroutine gets a guarded pointer and a copy of the model because the card can be
    // destroyed while the question is still open.
    connect(m_delete, &QPushButton::clicked, this, [this] {
        detach(confirmDelete(QPointer<OfflineModelCardView>(this), m_model), QStringLiteral("Deleting a model"));
    });
    bottom->addWidget(m_delete);
    // The negative margin moves the flat trash button 5 pixels into the card's 20-pixel right
    // padding.
    bottom->setContentsMargins(0, 0, -5, 0);
    column->addLayout(bottom);

    // Passing the card as the context object ends these connections when it is destroyed, so
    // replaced cards stop listening. This first signal names a model, and a change to another
    // model is ignored.
    OfflineRuntime& runtime = m_services.runtime;
    connect(runtime.states.get(), &OfflineModelStateManager::stateChanged, this, [this](const QString& id) {
        if (id == m_model.id) {
            scheduleRefresh();
        }
    });
    // Both announce before they change: the card reads them once the change is done.
    connect(runtime.states.get(), &ObservableObject::objectWillChange, this, &OfflineModelCardView::scheduleRefresh);
    connect(runtime.downloads.get(), &ObservableObject::objectWillChange, this, &OfflineModelCardView::scheduleRefresh);
    followAppearance(this, [this] { refresh(); });
}

QString OfflineModelCardView::sizeText(qint64 bytes)
{
    return onboarding::figures::fileByteCount(bytes, onboarding::figures::ByteUnits::megaOrGiga);
}

// Empty while the specifications are closed, since their widgets exist only while open. Otherwise
// the titles come in the order in which toggleSpecifications() created the items.
QStringList OfflineModelCardView::specificationTitles() const
{
    QStringList titles;
    if (!m_specs) {
        return titles;
    }
    for (QWidget* item : m_specs->findChildren<QWidget*>(QStringLiteral("specificationItem"))) {
        titles << item->property("specificationTitle").toString();
    }
    return titles;
}

// isHidden() looks at the label's own flag and not at whether the window is on screen, so the text
// can be read before the pane is shown. It is empty during a download, when refresh() hides the
// label.
QString OfflineModelCardView::statusText() const
{
    return m_status->isHidden() ? QString() : m_status->text();
}

// Not always a percentage: before the download manager has an entry for the model, this returns
// the "Preparing download..." text.
QString OfflineModelCardView::progressText() const
{
    return m_progress->isHidden() ? QString() : m_percent->text();
}

QString OfflineModelCardView::etaText() const
{
    return m_progress->isHidden() ? QString() : m_eta->text();
}

QString OfflineModelCardView::refusal() const
{
    return m_refusalText;
}

// Merges a burst of announcements into one redraw. The first call queues a refresh and sets the
// flag; further calls return early until it has run. Waiting for the event loop also means the
// announced change has been made by the time refresh() reads it.
void OfflineModelCardView::scheduleRefresh()
{
    if (m_refreshPending) {
        return;
    }
    m_refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the redraw, so an announcement that arrives during refresh() queues
            // another one instead of being lost. If the card is destroyed first, Qt drops the
            // queued call.
            m_refreshPending = false;
            refresh();
        },
        Qt::QueuedConnection);
}

// Redraws the whole card from the managers' present state, so it can be called at any time and any
// number of times. The one thing carried from one call to the next is m_refusalText, which has
// rules of its own further down.
void OfflineModelCardView::refresh()
{
    OfflineRuntime& runtime = m_services.runtime;
    const OfflineModelState state = runtime.states->getState(m_model.id);
    const bool runnable = m_services.runnable;
    ActionLook look = actionLook(state, runtime.states->canLoadModel(m_model));
    // A ranking model is loaded where passages are ranked: downloaded, it is ready, with nothing to start.
    const bool rankingReady = m_model.type == OfflineModelType::reranker && state == OfflineModelState::downloaded;
    if (rankingReady) {
        look = { {}, QStringLiteral("Downloaded"), AssetColor::nonActiveTextLumeno().current(), Qt::transparent,
            withOpacity(AssetColor::nonActiveIconLumeno().current(), 0.5), false };
    }
    m_action->setText(look.text);
    m_action->setIcon(look.icon.isEmpty() ? QIcon() : symbolIcon(look.icon, look.textColor, 12));
    // A model with no download and no file here is shown, never offered.
    const bool obtainable = runtime.catalogue.isObtainable(m_model);
    // Three conditions must hold: the engine is installed, the model can be obtained, and the
    // state's own look allows pressing.
    m_action->setEnabled(runnable && obtainable && look.enabled);
    // Has to follow setEnabled(), because it asks the button for its new condition; read earlier,
    // the dimming would lag one refresh behind.
    const QColor shownText = m_action->isEnabled() ? look.textColor : withOpacity(look.textColor, 0.5);
    m_action->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; "
                       "padding: 6px 12px; font-size: 12px; font-weight: 500; }")
            .arg(hex(shownText), hex(look.fill), hex(look.border)));

    // Only a running model gets a visible outline. The others keep a transparent border of the
    // same width, so the contents do not shift by a pixel when a model starts or stops.
    m_outlined = state == OfflineModelState::loaded;
    setStyleSheet(QStringLiteral("QWidget#offlineModelCard { background: %1; border: 1px solid %2; "
                                 "border-radius: 12px; }")
                      .arg(hex(AssetColor::contentCardLumeno().current()),
                          hex(m_outlined ? AssetColor::selectedBGLumeno().current() : QColor(Qt::transparent))));

    // An open panel is recognised by m_specs being set, so toggleSpecifications() must update that
    // pointer before it calls refresh().
    m_specsToggle->setIcon(symbolIcon(m_specs ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
        withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.6), 10));
    m_specsToggle->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 12px; border: none; }")
                                     .arg(hex(AssetColor::nonActiveTextLumeno().current())));

    const bool downloading = state == OfflineModelState::downloading;
    m_progress->setVisible(downloading);
    if (downloading) {
        // The state can say downloading while there is no entry here yet. The else branch covers
        // that gap by hiding the bar and clearing the figures, so nothing remains from an earlier
        // download.
        const std::map<QString, OfflineDownloadProgress>& active = runtime.downloads->activeDownloads();
        const auto found = active.find(m_model.id);
        if (found != active.end()) {
            m_percent->setText(QString::number(found->second.progressPercentage()) + QStringLiteral("%"));
            // Clamped first so that an odd figure cannot leave the bar's range: 0.25 becomes 250
            // and 1.2 becomes 1000.
            m_bar->setValue(int(std::clamp(found->second.progress, 0.0, 1.0) * 1000));
            m_bar->show();
            m_speed->setText(found->second.downloadSpeedFormatted());
            m_eta->setText(QStringLiteral("ETA: ") + found->second.estimatedTimeRemainingFormatted());
        } else {
            m_percent->setText(QStringLiteral("Preparing download..."));
            m_bar->hide();
            m_speed->clear();
            m_eta->clear();
        }
        styleBar(m_bar, withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.7));
    }

    // The text is chosen in steps, with the later ones winning: a missing engine outranks a
    // refused address, which outranks a missing download, and only a model free of all three shows
    // the text for its state.
    QString status
        = rankingReady ? QStringLiteral("Ready: ranks the passages of answers on this computer") : statusFor(state);
    if (!runnable) {
        status = QStringLiteral("Unavailable: the on-device engine is not installed on this computer");
    } else if (!obtainable && m_model.hasRefusedAddress()) {
        status = QStringLiteral("Unavailable: ") + refusedModelAddressMessage();
    } else if (!obtainable) {
        status = QStringLiteral("Unavailable: this model has no download for this computer yet");
    }
    // Brightens the line while the model is being prepared or is running. A card that cannot run
    // stays dim whatever its state.
    const bool active = runnable
        && (state == OfflineModelState::compiling || state == OfflineModelState::loading
            || state == OfflineModelState::loaded);
    m_status->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(hex(withOpacity(active ? AssetColor::activeTextLumeno().current()
                                        : withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.6),
                0.85))));
    m_status->setText(status);
    m_status->setToolTip(status);
    m_status->setVisible(!downloading);

    // A download that failed or was refused says why beside Download; a cancel needs no reason.
    if (state == OfflineModelState::notDownloaded && m_refusalText.isEmpty()) {
        const std::map<QString, DownloadError>& errors = runtime.downloads->downloadErrors();
        const auto error = errors.find(m_model.id);
        if (error != errors.end() && error->second.kind != DownloadErrorKind::downloadCancelled) {
            m_refusalText = error->second.description();
        }
    } else if (state != OfflineModelState::notDownloaded && state != OfflineModelState::downloaded) {
        m_refusalText.clear();
    }
    m_refusal->setText(m_refusalText);
    m_refusal->setVisible(!m_refusalText.isEmpty());

    // Delete is not offered while a model is compiling or loading, so its files cannot be removed
    // from here in the middle of a start.
    const bool filesHere = state == OfflineModelState::downloaded || state == OfflineModelState::loaded;
    m_delete->setVisible(filesHere && runnable);
    m_delete->setIcon(
        symbolIcon(QStringLiteral("trash"), withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.6), 12));
}

// Carries out whatever the button stands for. The state is read again instead of trusting the
// label, since a change may have been announced while its redraw is still queued. The old reason
// is cleared first, so that a new attempt starts without it.
void OfflineModelCardView::act()
{
    OfflineRuntime& runtime = m_services.runtime;
    m_refusalText.clear();
    switch (runtime.states->getState(m_model.id)) {
    case OfflineModelState::notDownloaded:
    case OfflineModelState::error:
        if (m_model.runtimeKeepsFiles()) {
            // The runtime fetches and keeps its own models: loading is what downloads them.
            detach(start(QPointer<OfflineModelCardView>(this), m_model), QStringLiteral("Starting a model"));
            break;
        }
        // Refused before it began (no room, already here): back to Download, with the reason.
        m_refusalText = runtime.startDownload(m_model).value_or(QString());
        break;
    case OfflineModelState::downloading:
        // The card itself puts the state back to not downloaded, which brings back the Download
        // button. The error lookup in refresh() skips a cancellation, so no reason appears beside
        // it.
        runtime.downloads->cancelDownload(m_model.id);
        runtime.states->setState(OfflineModelState::notDownloaded, m_model.id);
        break;
    case OfflineModelState::downloaded:
        detach(start(QPointer<OfflineModelCardView>(this), m_model), QStringLiteral("Starting a model"));
        break;
    case OfflineModelState::loaded:
        runtime.states->unloadModel(m_model.id);
        break;
    // The button is disabled in these two states; a click that still arrives has no effect beyond
    // the redraw.
    case OfflineModelState::compiling:
    case OfflineModelState::loading:
        break;
    }
    // Shows the outcome at once instead of waiting for an announcement. QCoro tasks begin running
    // when called, so start() has already reached its first wait by now.
    refresh();
}

// Loads the model and reports a failure on the card. Both parameters are taken by value, so they
// live in the coroutine and remain valid if the card is destroyed during the wait; the card is
// reached only through self.
QCoro::Task<void> OfflineModelCardView::start(QPointer<OfflineModelCardView> self, OfflineModel model)
{
    if (!self) {
        co_return;
    }
    OfflineModelStateManager* states = self->m_services.runtime.states.get();
    // The manager gets a guard of its own because it too could be gone when the wait ends.
    QPointer<OfflineModelStateManager> guard(states);
    auto loading = states->loadModel(model);
    const bool loaded = co_await std::move(loading);
    // Everything must be checked again after the wait. Success also ends here, since only a
    // failure has a message to show.
    if (!self || !guard || loaded) {
        co_return;
    }
    const std::map<QString, QString>& errors = guard->lastLoadErrorByModel();
    const auto error = errors.find(model.id);
    // The manager keeps the message already worded for the user; wording it again would repeat
    // its lead-in.
    self->m_refusalText = error != errors.end() ? error->second : QStringLiteral("The model could not be started.");
    self->refresh();
}

// Asks first and deletes only on a yes. If the card disappears while the question is open, for
// instance because another tab was shown, self is null and nothing is deleted, even if the answer
// is yes.
QCoro::Task<void> OfflineModelCardView::confirmDelete(QPointer<OfflineModelCardView> self, OfflineModel model)
{
    if (!self) {
        co_return;
    }
    auto asking = confirmDeletion(self->m_services.alerts,
        QStringLiteral("Are you sure you want to delete ") + model.name + QStringLiteral(" Model?"));
    const bool yes = co_await std::move(asking);
    if (!self || !yes) {
        co_return;
    }
    self->m_services.runtime.deleteModel(model);
    self->refresh();
}

// Opens or closes the panel. It is built anew at each opening and m_specs doubles as the open
// flag, so the pointer is set to null on closing even though the widget itself is deleted a little
// later.
void OfflineModelCardView::toggleSpecifications()
{
    if (m_specs) {
        m_specs->deleteLater();
        m_specs = nullptr;
        refresh();
        return;
    }
    m_specs = new QWidget(this);
    auto* grid = new QGridLayout(m_specs);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(12);
    QList<QWidget*> items {
        specificationItem(
            QStringLiteral("tag"), QStringLiteral("Version"), QStringLiteral("v") + m_model.version, m_specs),
        specificationItem(QStringLiteral("doc"), QStringLiteral("Size"), sizeText(m_model.fileSizeBytes), m_specs),
        specificationItem(QStringLiteral("memorychip"), QStringLiteral("Memory"),
            QString::number(m_model.memoryUsageMB) + QStringLiteral(" MB"), m_specs),
    };
    // Optional facts are added only when the model has them. A missing one leaves no hole: without
    // a dimension, the maximum length simply takes the next place.
    if (m_model.embeddingDimension) {
        items << specificationItem(QStringLiteral("function"), QStringLiteral("Dimension"),
            QString::number(*m_model.embeddingDimension), m_specs);
    }
    if (m_model.maxSequenceLength) {
        items << specificationItem(QStringLiteral("text.alignleft"), QStringLiteral("Max Length"),
            QString::number(*m_model.maxSequenceLength), m_specs);
    }
    if (m_model.supportsMultilingual) {
        items << specificationItem(
            QStringLiteral("globe"), QStringLiteral("Languages"), QStringLiteral("100+"), m_specs);
    }
    // Fills rows of three from left to right: item 2 ends row 0, and item 4 lands in row 1, column
    // 1.
    for (int i = 0; i < items.size(); ++i) {
        grid->addWidget(items[i], i / 3, i % 3);
    }
    // The constructor installed a QVBoxLayout, so the cast succeeds. Inserting at the index of the
    // progress area places the panel directly below its toggle; appending would put it under the
    // status line.
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    column->insertWidget(column->indexOf(m_progress), m_specs);
    refresh();
}

// ---- the list ----

OfflineModelListView::OfflineModelListView(OfflineModelServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("offlineModelList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    tabs->setContentsMargins(0, 0, 0, 8);
    const OfflineModelCatalogue& catalogue = m_services.runtime.catalogue;
    // Makes one tab with the number of models of its type in the title. The click handler copies
    // the type because this helper's own variables are gone by the time of a click.
    auto makeTab = [&](OfflineModelType type, const QString& title) {
        auto* tab
            = new QPushButton(title + QStringLiteral("  ") + QString::number(catalogue.models(type).size()), this);
        tab->setObjectName(QStringLiteral("modelTypeTab"));
        tab->setCursor(Qt::PointingHandCursor);
        tab->setFlat(true);
        connect(tab, &QPushButton::clicked, this, [this, type] { showTab(type); });
        tabs->addWidget(tab, 1);
        return tab;
    };
    m_chatTab = makeTab(OfflineModelType::chat, QStringLiteral("Chat Models"));
    m_embeddingTab = makeTab(OfflineModelType::embedding, QStringLiteral("Indexing Models"));
    m_rankingTab = makeTab(OfflineModelType::reranker, QStringLiteral("Ranking Models"));
    column->addLayout(tabs);

    // The cards have a layout to themselves, so showTab() can empty it completely without touching
    // the tabs or the footer.
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(20);
    m_cards->setContentsMargins(0, 8, 0, 8);
    column->addLayout(m_cards);

    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("memoryFooter"));
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(12, 12, 12, 12);
    footerColumn->setSpacing(8);
    auto* usedRow = new QHBoxLayout;
    auto* chip = new QLabel(footer);
    chip->setPixmap(symbolPixmap(QStringLiteral("memorychip"),
        withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.7), 13, devicePixelRatioF()));
    usedRow->addWidget(chip);
    usedRow->addWidget(new CorvaneText(
        QStringLiteral("Memory Usage"), TextStyleType::mediumText, 13, AssetColor::activeTextLumeno(), 1.0, footer));
    usedRow->addStretch(1);
    m_used = new CorvaneText(QString(), TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.7, footer);
    usedRow->addWidget(m_used);
    footerColumn->addLayout(usedRow);
    m_usageBar = new QProgressBar(footer);
    m_usageBar->setRange(0, 1000);
    m_usageBar->setTextVisible(false);
    m_usageBar->setFixedHeight(6);
    footerColumn->addWidget(m_usageBar);
    auto* figures = new QHBoxLayout;
    m_available
        = new CorvaneText(QString(), TextStyleType::regularText, 11, AssetColor::nonActiveTextLumeno(), 0.7, footer);
    figures->addWidget(m_available);
    figures->addStretch(1);
    m_total
        = new CorvaneText(QString(), TextStyleType::regularText, 11, AssetColor::nonActiveTextLumeno(), 0.7, footer);
    figures->addWidget(m_total);
    footerColumn->addLayout(figures);
    column->addWidget(footer);

    OfflineModelStateManager* states = m_services.runtime.states.get();
    // The announcement comes before the change, so the footer is refreshed through the event loop;
    // a direct call would read the old memory figures.
    connect(states, &ObservableObject::objectWillChange, this,
        [this] { QMetaObject::invokeMethod(this, &OfflineModelListView::refreshFooter, Qt::QueuedConnection); });
    // Each new list reads every model's state from its files again.
    states->refreshAllStates();
    // Comes after refreshAllStates(), so the first cards are built from states that were just
    // read. It also needs every footer widget to exist, because it ends by calling
    // refreshFooter().
    showTab(OfflineModelType::chat);
    followAppearance(this, [this] { refreshFooter(); });
}

// The final null is reached only by a value outside the three listed types.
QPushButton* OfflineModelListView::tab(OfflineModelType type) const
{
    switch (type) {
    case OfflineModelType::chat:
        return m_chatTab;
    case OfflineModelType::embedding:
        return m_embeddingTab;
    case OfflineModelType::reranker:
        return m_rankingTab;
    }
    return nullptr;
}

// Reads the cards from the layout, not from the list's child widgets. Replaced cards stay children
// until they are deleted, but showTab() has already taken them out of the layout, so they are not
// returned.
QList<OfflineModelCardView*> OfflineModelListView::cards() const
{
    QList<OfflineModelCardView*> shown;
    for (int i = 0; i < m_cards->count(); ++i) {
        if (auto* card = qobject_cast<OfflineModelCardView*>(m_cards->itemAt(i)->widget())) {
            shown << card;
        }
    }
    return shown;
}

// Searches the selected tab only. A model of another type gives null even though the catalogue has
// it.
OfflineModelCardView* OfflineModelListView::card(const QString& modelId) const
{
    for (OfflineModelCardView* card : cards()) {
        if (card->model().id == modelId) {
            return card;
        }
    }
    return nullptr;
}

// Replaces all cards, also when the tab is already selected. Coroutines started by an old card
// find their guarded pointer null once it is deleted, and then stop without touching it.
void OfflineModelListView::showTab(OfflineModelType type)
{
    m_selected = type;
    // The cards of the other kind go with their open specifications.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // Deletion waits for the event loop, and until then the card is still a child of the
            // list. Hiding it keeps it from being drawn over its replacement.
            old->hide();
            old->deleteLater();
        }
        // takeAt() hands over the layout item, which has to be deleted here; that does not delete
        // the widget it refers to.
        delete item;
    }
    // Only the model is passed on: each card asks for its state itself when it refreshes.
    for (const auto& [model, state] : m_services.runtime.states->getModelsWithStates(type)) {
        auto* card = new OfflineModelCardView(m_services, model, this);
        m_cards->addWidget(card);
    }
    refreshFooter();
}

// Share of the budget in use, kept between 0 and 1: 1536 of 2048 MB gives 0.75, and 3000 of 2048
// MB gives 1. A budget of zero or less gives 0, which avoids dividing by it.
double OfflineModelListView::usageFraction(int usedMB, int budgetMB)
{
    if (budgetMB <= 0) {
        return 0;
    }
    return std::clamp(double(usedMB) / double(budgetMB), 0.0, 1.0);
}

// Measures against the recommended model size, not against all of the computer's memory.
// Multiplying by 1024 brings that figure to the megabytes of the usage: with a recommended size of
// 8 and 2048 MB in use, the result is 2048 / 8192 = 0.25.
double OfflineModelListView::usage() const
{
    const MemoryInfo memory = m_services.runtime.device.memoryInfo();
    return usageFraction(m_services.runtime.states->totalMemoryUsage(), memory.recommendedMaxModelSize * 1024);
}

QString OfflineModelListView::memoryUsedText() const
{
    return m_used->text();
}

QString OfflineModelListView::availableText() const
{
    return m_available->text();
}

QString OfflineModelListView::totalText() const
{
    return m_total->text();
}

// Recolours the tabs as well as the footer, so showTab() relies on it to mark the newly selected
// tab.
void OfflineModelListView::refreshFooter()
{
    // The loop needs three tuples of one type. The icon names become plain character pointers
    // here, which is why literals of different lengths fit, and they are turned into strings on
    // use.
    for (auto [tab, type, icon] : { std::tuple { m_chatTab, OfflineModelType::chat, "bubble.left.and.bubble.right" },
             std::tuple { m_embeddingTab, OfflineModelType::embedding, "doc.text.magnifyingglass" },
             std::tuple { m_rankingTab, OfflineModelType::reranker, "line.3.horizontal.decrease" } }) {
        const bool selected = type == m_selected;
        const QColor color
            = selected ? AssetColor::activeIconLumeno().current() : AssetColor::secondaryTextLumeno().current();
        tab->setIcon(symbolIcon(QString::fromLatin1(icon), color, 15));
        tab->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 15px; font-weight: 500; border: none; "
                                          "border-bottom: %2px solid %1; padding: 8px 0; }")
                               .arg(hex(color), selected ? QStringLiteral("2") : QStringLiteral("1")));
    }
    const int used = m_services.runtime.states->totalMemoryUsage();
    m_used->setText(QString::number(used) + QStringLiteral(" MB used"));
    const double fraction = usage();
    m_usageBar->setValue(int(fraction * 1000));
    const QColor dim = AssetColor::nonActiveTextLumeno().current();
    // The levels are tested from the top, as a fraction of 0.85 would also pass the lower test. It
    // turns the bar red, 0.65 gives the slightly stronger grey, and anything below 0.6 the fainter
    // one.
    styleBar(m_usageBar,
        fraction >= 0.8       ? AssetColor::customRedColor().current()
            : fraction >= 0.6 ? withOpacity(dim, 0.8)
                              : withOpacity(dim, 0.7));
    m_available->setText(QStringLiteral("Available: ")
        + QString::number(m_services.runtime.states->getAvailableMemoryForModels()) + QStringLiteral(" MB"));
    m_total->setText(QStringLiteral("Total System: ")
        + QString::asprintf("%.1f GB", m_services.runtime.device.memoryInfo().totalMemoryGB));
}

} // namespace corvane::ui

#include "moc_OfflineModelList.cpp"
