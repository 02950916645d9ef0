/*
 * Shows the catalogue's speech models as rows and turns button presses into catalogue calls. The
 * catalogue holds the state: its changed signal leads to rebuild(), which throws the rows away and
 * makes them anew, so no row is ever updated in place. Presses carry just the model's name, and
 * press() looks up the current entry before it decides what to do. Downloads and delete questions
 * run as detached coroutines that may outlast the widget, so they check that it still exists
 * before they touch a member. The one state kept here is m_failures, the reasons shown in the
 * rows.
 */
#include "ui/audio/SpeechModelListView.h"

#include "audio/SpeechModelCatalogue.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/SpeechTranscription.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

namespace AssetColor = ui::AssetColor;
using ui::AdaptiveColor;
using ui::symbolIcon;
using ui::withOpacity;

constexpr int barWidth = 500;
constexpr int minimumBarWidth = 120;
const QString unavailableLabel = QStringLiteral("Unavailable on this processor");
const QString noDownloadLabel = QStringLiteral("No download");

// HexArgb puts the alpha first, as "#AARRGGBB", a form that Qt style sheets read, so translucent
// colours keep their alpha.
QString hex(const AdaptiveColor& color)
{
    return color.current().name(QColor::HexArgb);
}

} // namespace

SpeechModelListView::SpeechModelListView(SpeechModelCatalogue& catalogue, AlertService& alerts, QWidget* parent)
    : QWidget(parent)
    , m_catalogue(catalogue)
    , m_alerts(alerts)
{
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(10);
    m_rows = new QVBoxLayout;
    outer->addLayout(m_rows);
    outer->addStretch();
    connect(&m_catalogue, &SpeechModelCatalogue::changed, this, &SpeechModelListView::rebuild);
    rebuild();
}

// The order of the tests matters. A running transfer comes first, so it can be cancelled even
// where the model cannot run; the processor test comes next, so a downloaded model that cannot run
// here is never offered as "Use". A progress of 0.4 without the downloading flag still gives
// "Cancel", while exactly 0 or 1 does not count as a transfer.
QString SpeechModelListView::actionLabel(const SpeechModelEntry& entry, const QString& chosen, bool downloading)
{
    if (!entry.isDownloaded && (downloading || (entry.progress > 0 && entry.progress < 1))) {
        return QStringLiteral("Cancel");
    }
    if (!entry.runsHere) {
        return unavailableLabel;
    }
    if (!entry.isDownloaded) {
        return entry.builtIn || entry.hasDownload() ? QStringLiteral("Download") : noDownloadLabel;
    }
    return entry.name == chosen ? QStringLiteral("Selected") : QStringLiteral("Use");
}

void SpeechModelListView::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so both have to be disposed of.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deferred, because a rebuild may be set off while a button of this very row is still
            // handling its click.
            w->deleteLater();
        }
        delete item;
    }
    const QString chosen = m_catalogue.chosenModel();
    int position = 0;
    for (const SpeechModelEntry& entry : m_catalogue.models()) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("speechModelRow"));
        row->setProperty("modelName", entry.name);
        row->setAttribute(Qt::WA_StyledBackground);
        // Shades every other row, starting with the first: positions 0, 2, 4.
        if (position % 2 == 0) {
            row->setStyleSheet(QStringLiteral("#speechModelRow { background: %1; border-radius: 6px; }")
                                   .arg(hex(AssetColor::LumenoBgColor())));
        }
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(10, 10, 10, 10);

        auto* text = new QVBoxLayout;
        auto* title = new QHBoxLayout;
        auto* name = new QLabel(entry.name, row);
        name->setObjectName(QStringLiteral("name"));
        title->addWidget(name);
        // Goes by the name alone, and case counts: "Small" matches, "small" does not.
        if (entry.name.contains(QLatin1String("Small"))) {
            auto* recommended = new QLabel(QStringLiteral("(Recommended)"), row);
            recommended->setStyleSheet(QStringLiteral("font-size: 12px;"));
            title->addWidget(recommended);
        }
        title->addStretch();
        text->addLayout(title);
        QString description = entry.description;
        if (!entry.runsHere && !entry.builtIn) {
            description += QStringLiteral(" · needs a processor with AVX2, FMA and F16C");
        }
        auto* about = new QLabel(description, row);
        about->setObjectName(QStringLiteral("description"));
        about->setStyleSheet(QStringLiteral("font-size: 10px;"));
        text->addWidget(about);
        auto* bar = new QProgressBar(row);
        bar->setObjectName(QStringLiteral("progress"));
        bar->setRange(0, 1000);
        // The bar counts in thousandths, so a progress of 0.5 becomes 500. A model on disk shows a
        // full bar whatever its progress field says.
        bar->setValue(entry.isDownloaded ? 1000 : int(entry.progress * 1000));
        bar->setTextVisible(false);
        // At most its full width: a pane narrower than the bar and the row's button together
        // shortens the bar rather than pushing the button out of sight.
        bar->setMinimumWidth(minimumBarWidth);
        bar->setMaximumWidth(barWidth);
        bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        bar->setFixedHeight(6);
        text->addWidget(bar);
        const bool downloading = m_catalogue.isDownloading(entry.name);
        // Offline, a transfer may wait long for its first byte: the row says it is under way.
        const QString status = downloading && entry.progress <= 0 ? QStringLiteral("Connecting to the model host…")
                                                                  : m_failures.value(entry.name);
        if (!status.isEmpty()) {
            auto* line = new QLabel(status, row);
            line->setObjectName(downloading ? QStringLiteral("downloadStatus") : QStringLiteral("downloadError"));
            line->setWordWrap(true);
            line->setStyleSheet(
                QStringLiteral("font-size: 11px; color: %1;")
                    .arg(downloading ? hex(AssetColor::nonActiveTextLumeno()) : hex(ui::KitColor::error())));
            text->addWidget(line);
        }
        layout->addLayout(text, 1);

        const QString label = actionLabel(entry, chosen, downloading);
        auto* action = new QPushButton(label, row);
        action->setObjectName(QStringLiteral("action"));
        action->setCursor(Qt::PointingHandCursor);
        action->setFlat(true);
        // The look and the enabled state below are derived from the label's text, so a wording
        // changed in actionLabel() must be changed here too.
        const bool selected = label == QLatin1String("Selected");
        action->setStyleSheet(QStringLiteral(
            "QPushButton { padding: 5px 10px; border-radius: 8px; border: 1px solid %1; color: %2; background: %3; }")
                                  .arg(hex(AdaptiveColor::fixed(
                                           withOpacity(AssetColor::nonActiveIconLumeno().current(), 0.5))),
                                      hex(selected ? AssetColor::contentCardLumeno()
                                                   : AssetColor::nonActiveTextLumeno()),
                                      selected ? hex(AssetColor::activeTextLumeno()) : QStringLiteral("transparent")));
        action->setEnabled(label != unavailableLabel && label != noDownloadLabel);
        // The handlers run long after this loop, when the entry reference is gone, so they capture
        // a copy of the name.
        const QString modelName = entry.name;
        connect(action, &QPushButton::clicked, this, [this, modelName] { press(modelName); });
        layout->addWidget(action);

        // Built-in models get no delete button, even when they are downloaded.
        if (entry.isDownloaded && !entry.builtIn) {
            auto* trash = new QToolButton(row);
            trash->setObjectName(QStringLiteral("delete"));
            trash->setAutoRaise(true);
            trash->setCursor(Qt::PointingHandCursor);
            trash->setIcon(
                symbolIcon(QStringLiteral("trash"), withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.5), 16));
            trash->setToolTip(QStringLiteral("Delete"));
            trash->setAccessibleName(QStringLiteral("Delete"));
            connect(trash, &QToolButton::clicked, this,
                [this, modelName] { detach(confirmDelete(modelName), QStringLiteral("speech model delete")); });
            layout->addWidget(trash);
        }
        m_rows->addWidget(row);
        ++position;
    }
}

void SpeechModelListView::press(const QString& name)
{
    // Looked up afresh, since the model may have changed state or left the catalogue after its row
    // was drawn.
    const auto entry = m_catalogue.model(name);
    if (!entry) {
        return;
    }
    // The same test as in actionLabel(), so that a button reading "Cancel" does cancel. Change the
    // two together.
    if (!entry->isDownloaded && (m_catalogue.isDownloading(name) || (entry->progress > 0 && entry->progress < 1))) {
        m_catalogue.cancelDownload(name);
        return;
    }
    if (!entry->isDownloaded) {
        print("Downloading a speech model");
        // Dropped before the new attempt starts, so that a rebuild during it does not show the old
        // reason.
        m_failures.remove(name);
        detach(download(name), QStringLiteral("speech model download"));
        return;
    }
    if (m_catalogue.choose(name)) {
        trackLog(QStringLiteral("Audio.Triggered "));
    }
}

// Takes the name by value: the coroutine goes on after press() has returned, so a reference to the
// caller's string could dangle.
QCoro::Task<void> SpeechModelListView::download(QString name)
{
    // Turns null if the widget is destroyed during the wait, so it is tested before anything else
    // once the coroutine resumes.
    QPointer<SpeechModelListView> self(this);
    auto downloading = m_catalogue.download(name);
    const Result<void> done = co_await std::move(downloading);
    // A cancel is the user's own doing and needs no word; any other failure says why.
    if (!self || done.ok()
        || (done.error().domain() == speechErrorDomain && done.error().code() == int(SpeechError::Cancelled))) {
        co_return;
    }
    m_failures.insert(name, done.error().message());
    // The catalogue knows nothing of m_failures, so the row needs this rebuild to show the new
    // reason.
    rebuild();
    Banner banner;
    banner.kind = BannerKind::Error;
    banner.title = QStringLiteral("The %1 model was not downloaded").arg(name);
    banner.message = done.error().message();
    m_alerts.showBanner(std::move(banner));
}

QCoro::Task<void> SpeechModelListView::confirmDelete(QString name)
{
    QPointer<SpeechModelListView> self(this);
    AlertQuestion question;
    question.title = QStringLiteral("Are you sure you want to delete ") + name + QStringLiteral(" Model?");
    question.buttons = { QStringLiteral("Yes"), QStringLiteral("No") };
    auto asking = m_alerts.ask(question);
    const AlertAnswer answer = co_await std::move(asking);
    // The index is the place in the buttons list, so 0 is "Yes". Any other answer leaves the model
    // alone, and putting the buttons in another order would change what gets deleted.
    if (!self || answer.index != 0) {
        co_return;
    }
    m_catalogue.deleteModel(name);
}

} // namespace corvane

#include "moc_SpeechModelListView.cpp"
