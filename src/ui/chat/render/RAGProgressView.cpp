/*
 * Draws the progress of a brain search as a panel with a header and, when unfolded, one row for
 * each step. The constructor builds the fixed parts once, and refresh() fills them from the shared
 * state and builds the step rows anew. Control runs in a loop: a click on the header changes only
 * the state, the state's change signal queues a refresh, and the refresh reads the state back. The
 * text getters read the labels themselves, so they give what was last drawn, not what the state
 * holds now.
 */
#include "ui/chat/render/RAGProgressView.h"
#include "foundation/CountText.h"

#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTransform>
#include <QVBoxLayout>

namespace corvane::ui {

QString ragSubtitle(const QString& brainName, int documentCount)
{
    // Only a brain's chat searches, so a brain called "default" is named like any other.
    const bool named = !brainName.isEmpty();
    QString text = named ? brainName : QString();
    // A count of zero or less adds nothing, and the separator is added only between a name and a
    // count, so the text never starts or ends with it.
    if (documentCount >= 1) {
        if (named) {
            text += QStringLiteral(" · ");
        }
        text += countText(documentCount, QStringLiteral("chunk"));
    }
    return text;
}

// The look is read once into m_dark and the font size is fixed here; later refreshes draw with
// these same values. The state is not owned and may be null or go away first, hence the checks
// before each use.
RAGProgressView::RAGProgressView(RAGProgressState* state, int fontSize, RenderServices services, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_fontSize(fontSize)
    , m_services(std::move(services))
    , m_dark(darkAppearance())
{
    setObjectName(QStringLiteral("ragProgress"));
    setMaximumWidth(800);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(0);
    m_header = new ClickableFrame(this);
    m_header->setCursor(Qt::PointingHandCursor);
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    auto* icon = new QLabel(m_header);
    icon->setPixmap(symbolPixmap(QStringLiteral("brain"), CorvaneTheme::Primary::p500().resolve(m_dark), 28));
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel({}, m_fontSize, CorvaneTheme::Text::secondary().resolve(m_dark), QFont::Normal, m_header);
    m_subtitle = plainLabel({}, m_fontSize - 1, CorvaneTheme::Text::muted().resolve(m_dark), QFont::Normal, m_header);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);
    m_spinner = new BusyRing(16, CorvaneTheme::Primary::p500().resolve(m_dark), m_services.animations, m_header);
    header->addWidget(m_spinner, 0, Qt::AlignTop);
    m_status = plainLabel({}, m_fontSize - 1, CorvaneTheme::Text::tertiary().resolve(m_dark), QFont::Normal, m_header);
    header->addWidget(m_status, 0, Qt::AlignTop);
    m_chevron = new QLabel(m_header);
    header->addWidget(m_chevron, 0, Qt::AlignTop);
    layout->addWidget(m_header);
    m_steps = new QWidget(this);
    m_stepsLayout = new QVBoxLayout(m_steps);
    m_stepsLayout->setContentsMargins(0, 16, 0, 0);
    m_stepsLayout->setSpacing(0);
    layout->addWidget(m_steps);

    connect(m_header, &ClickableFrame::clicked, this, [this] {
        if (m_state) {
            m_state->toggleExpanded();
        }
    });
    if (m_state) {
        connect(m_state, &ObservableObject::objectWillChange, this, &RAGProgressView::scheduleRefresh);
    }
    // Called directly rather than queued, so the labels are filled, or the panel hidden, before
    // the constructor returns.
    refresh();
}

void RAGProgressView::scheduleRefresh()
{
    // Three signals in one turn of the event loop queue one refresh: the first sets the flag and
    // the other two return here.
    if (m_refreshQueued) {
        return;
    }
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, &RAGProgressView::refresh, Qt::QueuedConnection);
}

void RAGProgressView::refresh()
{
    // Cleared before the early returns below; a flag left set by an inactive pass would block
    // every later refresh.
    m_refreshQueued = false;
    if (!m_state || !m_state->isActive) {
        setVisible(false);
        return;
    }
    setVisible(true);
    const bool working = m_state->isWorking;
    m_title->setText(working ? QStringLiteral("Thinking...") : QStringLiteral("Search complete"));
    const QString subtitle = ragSubtitle(m_state->brainName, m_state->documentCount);
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    // Hiding the ring also stops its animation, and showing it starts it again.
    m_spinner->setVisible(working);
    m_status->setText(working ? QStringLiteral("Working") : QStringLiteral("Done"));
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText,
        (working ? CorvaneTheme::Text::tertiary() : CorvaneTheme::Semantic::success()).resolve(m_dark));
    m_status->setPalette(palette);
    // Made afresh from the unturned symbol each time, so the quarter turn from right to down never
    // adds up over refreshes.
    QPixmap chevron = symbolPixmap(QStringLiteral("chevron.right"), CorvaneTheme::Text::muted().resolve(m_dark), 12);
    if (m_state->isExpanded && !chevron.isNull()) {
        chevron = chevron.transformed(QTransform().rotate(90));
    }
    m_chevron->setPixmap(chevron);

    // A layout item does not own its widget, so both are deleted. The rows go at once rather than
    // later, since stepTexts() finds rows by object name and would otherwise still meet the old
    // ones.
    while (QLayoutItem* item = m_stepsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_steps->setVisible(m_state->isExpanded);
    // The old rows are already gone here, so a folded panel holds none and stepTexts() returns an
    // empty list.
    if (!m_state->isExpanded) {
        return;
    }
    for (SimplifiedStep step : { SimplifiedStep::understanding, SimplifiedStep::searching, SimplifiedStep::writing }) {
        const auto status = simplifiedStatus(m_state->steps, step);
        auto* row = new QWidget(m_steps);
        row->setObjectName(QStringLiteral("ragStep"));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 12, 0, 12);
        rowLayout->setSpacing(12);
        const QColor primary = CorvaneTheme::Primary::p500().resolve(m_dark);
        QWidget* icon = nullptr;
        if (status == RAGStepStatus::Kind::completed) {
            icon = new StatusMark(StatusMark::Kind::Done, 20, primary, row);
        } else if (status == RAGStepStatus::Kind::inProgress) {
            icon = new BusyRing(20, primary, m_services.animations, row);
        } else {
            // Any status other than completed or in progress lands here and is drawn as pending.
            icon = new StatusMark(StatusMark::Kind::Pending, 20, CorvaneTheme::Gray::g300().resolve(m_dark), row);
        }
        rowLayout->addWidget(icon, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        const QColor titleColor = (status == RAGStepStatus::Kind::inProgress ? CorvaneTheme::Text::primary()
                : status == RAGStepStatus::Kind::completed                   ? CorvaneTheme::Text::secondary()
                                                                             : CorvaneTheme::Text::muted())
                                      .resolve(m_dark);
        column->addWidget(plainLabel(simplifiedStepTitle(step), m_fontSize, titleColor, QFont::Normal, row));
        if (step == SimplifiedStep::searching) {
            const auto count = searchResultCount(m_state->steps, m_state->documentCount);
            // A missing count and a count of 0 both leave the row with its title alone.
            if (count && *count >= 1) {
                column->addWidget(plainLabel(QString::number(*count) + QStringLiteral(" relevant ")
                        + countNoun(*count, QStringLiteral("section")) + QStringLiteral(" found"),
                    m_fontSize - 1, CorvaneTheme::Semantic::success().resolve(m_dark), QFont::Normal, row));
            }
        }
        rowLayout->addLayout(column, 1);
        m_stepsLayout->addWidget(row);
    }
}

QString RAGProgressView::titleText() const
{
    return m_title->text();
}

QString RAGProgressView::statusText() const
{
    return m_status->text();
}

QString RAGProgressView::subtitleText() const
{
    return m_subtitle->text();
}

QStringList RAGProgressView::stepTexts() const
{
    QStringList texts;
    // Rows and labels come back in the order they were made, which is the order shown. The step
    // icons are not labels, so a row gives its title, then "|" and the count line if it has one.
    for (QWidget* row : m_steps->findChildren<QWidget*>(QStringLiteral("ragStep"))) {
        QStringList parts;
        for (QLabel* label : row->findChildren<QLabel*>()) {
            parts.append(label->text());
        }
        texts.append(parts.join(u'|'));
    }
    return texts;
}

} // namespace corvane::ui

#include "moc_RAGProgressView.cpp"
