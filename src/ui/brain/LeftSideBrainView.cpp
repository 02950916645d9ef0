#include "ui/brain/LeftSideBrainView.h"

#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "foundation/DebugLog.h"
#include "store/StoreValue.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/LeftListTextView.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

const QString LeftSideBrainView::removeQuestion = QStringLiteral("Do you really want to delete the selected Brain?");

LeftSideBrainView::LeftSideBrainView(BrainViewModel& brains, std::shared_ptr<IndexingHub> hub, AlertService& alerts,
    std::function<void()> showBrainSettings, QWidget* parent)
    : QWidget(parent)
    , m_brains(brains)
    , m_hub(std::move(hub))
    , m_alerts(alerts)
    , m_showBrainSettings(std::move(showBrainSettings))
{
    setObjectName(QStringLiteral("leftSideBrainView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    AddNewButtonLumeno::Options look;
    look.systemIcon = QStringLiteral("plus");
    m_create = new AddNewButtonLumeno(QStringLiteral("Create New Brain"), look, this);
    auto* createRow = new QHBoxLayout();
    createRow->setContentsMargins(12, 0, 12, 0);
    createRow->addWidget(m_create);
    column->addLayout(createRow);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* host = new QWidget;
    m_list = new QVBoxLayout(host);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_list->addStretch(1);
    scroll->setWidget(host);
    column->addWidget(scroll, 1);

    connect(m_create, &QAbstractButton::clicked, this, [this] {
        // The new brain lives in the controller only: its records are written when the settings
        // sheet saves it, so a cancelled creation leaves nothing behind.
        m_brains.addNewBrain();
        if (m_showBrainSettings) {
            m_showBrainSettings();
        }
    });
    connect(&m_brains, &ObservableObject::objectWillChange, this, &LeftSideBrainView::scheduleRebuild);
    rebuild();
}

bool LeftSideBrainView::isBeingIndexed(const BrainItemNew& brain) const
{
    // The lock holder's id, read while the lock is held: a brain of the same name is not it.
    return m_hub && m_hub->isAcquired()
        && storecodec::uuidText(brain.brainId.value_or(brain.objectId)) == m_hub->getprogressingBrainID();
}

void LeftSideBrainView::scheduleRebuild()
{
    if (m_rebuildScheduled) {
        return;
    }
    m_rebuildScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildScheduled = false;
        rebuild();
    });
}

void LeftSideBrainView::rebuild()
{
    for (LeftListTextView* row : std::as_const(m_rows)) {
        delete row;
    }
    m_rows.clear();
    const std::optional<BrainItemNew> selected = m_brains.selectedBrain.get();
    int position = 0;
    for (const BrainItemNew& brain : m_brains.brain.get()) {
        LeftListTextView::Content content;
        content.title = brain.name.value_or(QString());
        content.isSelected = selected && selected->objectId == brain.objectId;
        content.alertText = removeQuestion;
        content.showRemove = !isBeingIndexed(brain);
        const QUuid objectId = brain.objectId;
        auto* row = new LeftListTextView(
            m_alerts, content,
            [this, objectId] {
                m_brains.newlyAddedBrain.set(false);
                m_brains.selectBrain(objectId);
            },
            [this, objectId] {
                if (Result<void> removed = m_brains.removeBrain(objectId); !removed) {
                    print("Removing a brain failed", removed.error().code());
                }
            });
        m_list->insertWidget(position++, row);
        m_rows.append(row);
    }
}

} // namespace corvane::ui

#include "moc_LeftSideBrainView.cpp"
