/*
 * Shows a dialog of ready-made workflows and lets the user import one of them into the model. The
 * dialog starts loading its entries from the constructor, switches from the loading face to the
 * grid when the load ends, and rebuilds the cards from the stored entries whenever the search text
 * changes. A card runs its own import and, on success, emits a signal that the dialog is connected
 * to as its accept. Both coroutines hold a QPointer to their widget, because it can be deleted
 * while they wait.
 */
#include "ui/workflow/builder/AgentWorkflowLibrary.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/Tasks.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "workflow/engine/WorkflowViewModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace corvane::ui {

WorkflowCard::WorkflowCard(WorkflowLibraryEntry entry, WorkflowViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
    , m_model(model)
{
    setObjectName(QStringLiteral("workflowCard"));
    setFixedSize(230, 180);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    auto* name = new CorvaneText(m_entry.name, TextStyleType::semiBold, 14, AssetColor::activeTextLumeno(), 1, this);
    name->setObjectName(QStringLiteral("cardName"));
    name->setWordWrap(true);
    layout->addWidget(name);
    auto* description = new QLabel(m_entry.desc, this);
    description->setObjectName(QStringLiteral("cardDescription"));
    // The description comes from the library entry, so it is shown literally; QLabel's default
    // would guess the format and could render markup in it.
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    description->setFont(corvaneFont(TextStyleType::regularText, 12));
    // Room for three lines at most: with a line spacing of 15 the label is capped at 45. The card
    // has a fixed size, so an unbounded text would press on the count and the button below.
    description->setMaximumHeight(QFontMetrics(description->font()).lineSpacing() * 3);
    QPalette palette = description->palette();
    palette.setColor(QPalette::WindowText, withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.5));
    description->setPalette(palette);
    layout->addWidget(description);
    auto* count = new CorvaneText(
        agentCountText(m_entry.agentCount), TextStyleType::regularText, 11, KitColor::gray(), 1, this);
    count->setObjectName(QStringLiteral("cardCount"));
    layout->addWidget(count);
    layout->addStretch(1);
    AddNewButtonLumeno::Options look;
    look.systemIcon = QStringLiteral("plus");
    auto* add = new AddNewButtonLumeno(QStringLiteral("ADD"), look, this);
    add->setObjectName(QStringLiteral("addWorkflow"));
    m_add = add;
    auto* addRow = new QHBoxLayout;
    addRow->addStretch(1);
    addRow->addWidget(add);
    addRow->addStretch(1);
    layout->addLayout(addRow);
    connect(m_add, &QAbstractButton::clicked, this, [this] {
        // Both conditions are checked again at the click, because the user's workflows may have
        // changed since the card was built.
        if (!m_importing && !isAdded()) {
            detach(importWorkflow(), QStringLiteral("Importing a library workflow"));
        }
    });
    // A workflow the user already has is not stored a second time behind their back: the card says so.
    if (isAdded()) {
        m_add->setEnabled(false);
        m_add->setText(QStringLiteral("ADDED"));
        m_add->setToolTip(QStringLiteral("Already in your workflows"));
    }
}

bool WorkflowCard::isAdded() const
{
    // Names are compared trimmed and without regard to case, so " Daily News" matches a stored
    // "daily news". With no stored workflows the answer is false.
    const QString name = m_entry.name.trimmed();
    const QList<Workflow>& stored = m_model.workflows();
    return std::any_of(stored.cbegin(), stored.cend(),
        [&name](const Workflow& workflow) { return workflow.name.trimmed().compare(name, Qt::CaseInsensitive) == 0; });
}

QCoro::Task<void> WorkflowCard::importWorkflow()
{
    // Taken before the wait: a new search makes showCards() delete the cards, and this one may be
    // gone when the import finishes.
    QPointer<WorkflowCard> self(this);
    // Set before the model is called, so that another click during the import is turned away by
    // the click handler.
    m_importing = true;
    m_add->setEnabled(false);
    m_add->setText(QStringLiteral("Importing..."));
    auto importing = m_model.importWorkflowFromLibrary(m_entry.json);
    Result<Workflow> stored = co_await std::move(importing);
    if (!stored) {
        print("Error importing workflow: ", stored.error().domain(), " ", stored.error().code());
    }
    // The logging above uses only the local result, so it also happens for a deleted card. From
    // here on members are used, which needs the card to be alive.
    if (!self) {
        co_return;
    }
    if (stored) {
        // The dialog accepts on this signal, so nothing of the card is touched afterwards. The
        // button is left disabled and m_importing stays set, which rules out a second import from
        // this card.
        Q_EMIT imported();
        co_return;
    }
    // Only a failed import gets here: the card returns to its first state so that the user can try
    // again.
    m_importing = false;
    m_add->setEnabled(true);
    m_add->setText(QStringLiteral("ADD"));
}

void WorkflowCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void WorkflowCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void WorkflowCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the 1-wide outline on the outermost pixels: on a card 230 wide
    // it runs from 0.5 to 229.5. Drawn on the bare rectangle, half of the line would be clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, withOpacity(AssetColor::LumenoBgColor().current(), m_hovered ? 1.0 : 0.8));
    painter.setPen(QPen(AssetColor::selectedBGLumeno().current(), 1));
    painter.drawPath(path);
}

AgentWorkflowLibrary::AgentWorkflowLibrary(
    WorkflowViewModel& model, std::shared_ptr<HttpClient> http, WorkflowLibrarySource source, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_http(std::move(http))
    , m_source(std::move(source))
{
    setObjectName(QStringLiteral("workflowLibrary"));
    setWindowTitle(QStringLiteral("Workflow Library"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(800, 600);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("librarySearch"));
    m_search->setPlaceholderText(QStringLiteral("Search workflows..."));
    m_search->setFont(corvaneFont(TextStyleType::regularText, 18));
    m_search->setFrame(false);
    header->addWidget(m_search, 1);
    auto* close = new CloseButton(AssetColor::dimHeaderTextLumeno(), 15, this);
    close->setObjectName(QStringLiteral("sheetClose"));
    header->addWidget(close);
    layout->addLayout(header);
    m_faces = new QStackedWidget(this);
    auto* loading = new QLabel(QStringLiteral("Loading workflows..."), m_faces);
    loading->setObjectName(QStringLiteral("libraryLoading"));
    loading->setAlignment(Qt::AlignCenter);
    loading->setMinimumHeight(400);
    // The order of the two addWidget() calls on m_faces matters: load() selects the loading label
    // as index 0 and the grid as index 1.
    m_faces->addWidget(loading);
    auto* scroll = new QScrollArea(m_faces);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_grid = new QWidget(scroll);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setVerticalSpacing(20);
    m_gridLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(m_grid);
    m_faces->addWidget(scroll);
    layout->addWidget(m_faces, 1);
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    // A search typed during the load is not lost: there are no entries to show yet, but load()
    // calls showCards() at its end, which reads the field again.
    connect(m_search, &QLineEdit::textChanged, this, &AgentWorkflowLibrary::showCards);
    // Comes last because a QCoro task runs at once up to its first suspension, and load() uses
    // m_faces right away.
    detach(load(), QStringLiteral("Loading the workflow library"));
}

QCoro::Task<void> AgentWorkflowLibrary::load()
{
    QPointer<AgentWorkflowLibrary> self(this);
    m_loading = true;
    m_faces->setCurrentIndex(0);
    auto loading = loadWorkflowLibrary(m_http, m_source);
    Result<QList<WorkflowLibraryEntry>> loaded = co_await std::move(loading);
    if (!self) {
        co_return;
    }
    // On an error the entries stay as they were, which for the load started by the constructor
    // means an empty list and an empty grid.
    if (loaded) {
        m_entries = *loaded;
    }
    m_loading = false;
    m_faces->setCurrentIndex(1);
    showCards();
}

void AgentWorkflowLibrary::showCards()
{
    for (WorkflowCard* card : m_cards) {
        // deleteLater() acts only once control is back in the event loop, so the old cards are
        // hidden now to keep them from showing among the new ones.
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    const QList<WorkflowLibraryEntry> shown = filterWorkflowLibrary(m_entries, m_search->text());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        auto* card = new WorkflowCard(shown.at(i), m_model, m_grid);
        connect(card, &WorkflowCard::imported, this, &QDialog::accept);
        // Three columns, filled row by row: the card at index 4 goes to row 1, column 1.
        m_gridLayout->addWidget(card, int(i / 3), int(i % 3));
        m_cards.append(card);
    }
}

} // namespace corvane::ui

#include "moc_AgentWorkflowLibrary.cpp"
