/*
 * Builds the page that pairs a list of demo sources with a chat about them. The constructor lays
 * out the widgets once; after that refresh() carries data from the demo chat object into the brain
 * name, the source rows and the Next button. It runs at the end of construction, on changes of the
 * demo chat and at each showing, so it has to be repeatable. showEvent() lets the state load the
 * demo content first if that has not happened yet. The state is held by reference and must outlive
 * the page.
 */
#include "ui/onboarding/brain/BoardingSeeInActionNF.h"

#include "onboarding/OnboardingDemoChat.h"
#include "onboarding/OnboardingSources.h"
#include "onboarding/OnboardingState.h"
#include "ui/onboarding/brain/BrainDemoParts.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/onboarding/kit/RoundedFrame.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui::onboarding {

using corvane::onboarding::OnboardingState;
namespace sources = corvane::onboarding::sources;

// Layouts make their widgets Qt children of this page, so nothing built here is deleted by hand.
// refresh() writes to the name, the rows, the scroll area and the Next button, so its first call
// has to come after all of them exist.
BoardingSeeInActionNF::BoardingSeeInActionNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(40, 40, 40, 24);
    titles->setSpacing(12);
    auto* title = onboardingLabel(QStringLiteral("See Corvane in Action"), 32, QFont::Bold, demo::primaryText());
    title->setAlignment(Qt::AlignCenter);
    titles->addWidget(title);
    auto* subtitle = onboardingLabel(QStringLiteral("Ask questions about sample documents and get instant answers"), 16,
        QFont::Normal, onboardingColor(KitColor::generalLeftText()));
    subtitle->setAlignment(Qt::AlignCenter);
    titles->addWidget(subtitle);
    root->addLayout(titles);

    auto* columns = new QHBoxLayout;
    // Kept so that resizeEvent() can change the side margins; the 40 set here holds until the
    // first resize.
    m_columns = columns;
    columns->setContentsMargins(40, 0, 40, 0);
    columns->setSpacing(24);
    auto* left = new RoundedFrame;
    left->setLook(demo::withAlpha(onboardingColor(CorvaneTheme::Background::card()), 0.6), 12);
    left->setFixedWidth(280);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(20, 20, 20, 20);
    leftColumn->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new SymbolView(QStringLiteral("sparkles.rectangle.stack"), 18, demo::accent()));
    m_brainName = onboardingLabel(QString(), 16, QFont::DemiBold, demo::primaryText());
    header->addWidget(m_brainName, 1);
    leftColumn->addLayout(header);
    auto* listCard = new RoundedFrame;
    listCard->setLook(onboardingColor(CorvaneTheme::Background::card()), 10);
    auto* listLayout = new QVBoxLayout(listCard);
    listLayout->setContentsMargins(12, 12, 12, 12);
    auto* scroll = new QScrollArea;
    m_scroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(380);
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // This stretch stays the last item for the life of the page. Rows go in front of it, which
    // keeps a short list packed at the top, and refresh() counts on it being there.
    m_rows->addStretch(1);
    scroll->setWidget(rows);
    // With auto-fill on, the viewport and the row holder would paint their own background over the
    // card's rounded fill.
    scroll->viewport()->setAutoFillBackground(false);
    rows->setAutoFillBackground(false);
    listLayout->addWidget(scroll);
    leftColumn->addWidget(listCard);
    leftColumn->addStretch(1);
    columns->addWidget(left);

    auto* right = new RoundedFrame;
    right->setLook(onboardingColor(CorvaneTheme::Gray::g100()), 12);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(20, 16, 20, 16);
    m_chat = new OnboardingChatPanel(demoConversation(m_state), ChatBubble::Style::compact);
    rightColumn->addWidget(m_chat);
    columns->addWidget(right, 1);
    root->addLayout(columns, 1);

    auto* navigation = new QHBoxLayout;
    navigation->setContentsMargins(80, 16, 80, 30);
    navigation->setSpacing(12);
    auto* back = new OnboardingSecondaryCTA(QStringLiteral("Back"), QStringLiteral("arrow.left"));
    m_back = back;
    connect(back, &QAbstractButton::clicked, this, [this] { m_state.navigation().previousPage(); });
    navigation->addWidget(back);
    navigation->addStretch(1);
    m_next = new OnboardingPrimaryCTA(QStringLiteral("Next"), QStringLiteral("arrow.right"));
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_state.nextPage(); });
    navigation->addWidget(m_next);
    root->addLayout(navigation);

    refreshOnChange(m_state.demoChat(), this, [this] { refresh(); });
    refresh();
}

// Reads the texts back from the row widgets, so a web source comes out as the label made for it,
// not as its stored address.
QStringList BoardingSeeInActionNF::sourceLabels() const
{
    QStringList labels;
    for (const QLabel* label : m_labels) {
        labels << label->text();
    }
    return labels;
}

void BoardingSeeInActionNF::refresh()
{
    corvane::onboarding::OnboardingDemoChat& chat = m_state.demoChat();
    const QString name = chat.demoBrainName.get();
    m_brainName->setText(name.isEmpty() ? QStringLiteral("My Documents") : name);
    const QStringList files = chat.demoFiles.get();
    const QStringList web = chat.demoWebSources.get();
    // Rows are rebuilt only when the joined list differs from the one last shown, so a refresh
    // caused by a chat message leaves them and the scroll position alone. m_shown starts empty, so
    // without sources nothing is built.
    if (files + web != m_shown) {
        m_shown = files + web;
        // Takes items from the front until only the stretch is left: with five rows, count() goes
        // from 6 down to 1. takeAt() hands over the layout item but not the widget in it, so the
        // two are disposed of separately.
        while (m_rows->count() > 1) {
            QLayoutItem* item = m_rows->takeAt(0);
            if (item->widget()) {
                item->widget()->deleteLater();
            }
            delete item;
        }
        // The old labels go away with their rows, so the list must not keep pointers to them.
        m_labels.clear();
        const auto addRow = [this](const QString& icon, const QString& text) {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(4, 8, 4, 8);
            layout->setSpacing(10);
            layout->addWidget(new SymbolView(icon, 14, onboardingColor(AssetColor::activeIconLumeno())));
            // A long file or site name wraps in the narrow column rather than being cut at its edge;
            // at the column's known width (less its card's, list's and row's margins, the symbol and
            // the gap) each row is as tall as its lines.
            auto* label = onboardingLabel(text, 13, QFont::Normal, demo::primaryText(), true);
            // This comes to 184 pixels. The figures repeat the column width, margins, spacing and
            // symbol size set elsewhere in this class, so a change to one of those has to be made
            // here too.
            label->setFixedWidth(280 - 2 * 20 - 2 * 12 - 2 * 4 - 14 - 10);
            layout->addWidget(label, 1);
            // Index count() - 1 is the place just before the stretch, so rows keep the order in
            // which they are added.
            m_rows->insertWidget(m_rows->count() - 1, row);
            m_labels << label;
        };
        for (const QString& file : files) {
            addRow(sources::demoFileIcon(file), file);
        }
        for (const QString& address : web) {
            addRow(QStringLiteral("globe"), sources::webSourceLabel(address));
        }
        // The list is as tall as its rows, up to 380; beyond that it scrolls. The rows are summed
        // one by one: rows just added to a page on screen are not shown yet, so the list's own
        // layout would count them as nothing.
        int height = 0;
        for (const QLabel* label : std::as_const(m_labels)) {
            height += label->parentWidget()->sizeHint().height();
        }
        // Four rows of 32 pixels would give a list 128 high; fifteen would need 480 and are held
        // at 380.
        m_scroll->setFixedHeight(std::min(380, height));
    }
    // Set outside the comparison above, because messages arrive while the sources stay the same.
    // Next opens with the first message.
    m_next->setEnabled(!chat.chatMessages.get().isEmpty());
}

void BoardingSeeInActionNF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The demo is chosen once; later showings keep its sources and conversation.
    if (!m_state.demoChat().isDemoContentLoaded.get()) {
        m_state.initializeDemoContent();
    }
    refresh();
}

void BoardingSeeInActionNF::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // On half a laptop's screen the columns come closer to the edges, so the chat's suggested
    // questions keep their whole width beside the file list.
    const int side = width() < 720 ? 24 : 40;
    m_columns->setContentsMargins(side, 0, side, 0);
}

void BoardingSeeInActionNF::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The left panel is filled at 60 percent, so this ground shows through it.
    painter.fillRect(rect(), onboardingColor(CorvaneTheme::Background::subtle()));
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingSeeInActionNF.cpp"
