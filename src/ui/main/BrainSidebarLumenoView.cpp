#include "ui/main/BrainSidebarLumenoView.h"

#include "foundation/Tasks.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/kit/CorvaneText.h"
#include "ui/main/LeadingSidebarToggleButton.h"
#include "ui/main/SidebarItemView.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

using mainwindow::MainWindowModel;
using mainwindow::SegmentIcon;

namespace brain_sidebar_detail {

QString initial(const QString& name)
{
    return name.isEmpty() ? QString() : name.left(1).toUpper();
}

} // namespace brain_sidebar_detail

BrainSidebarLumenoView::BrainSidebarLumenoView(MainWindowModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("brainSidebar"));
    m_inner = new QVBoxLayout(this);
    m_inner->setSpacing(8);

    m_topRow = new QHBoxLayout;
    m_toggle = new LeadingSidebarToggleButton(m_model, this);
    m_topRow->addStretch();
    m_topRow->addWidget(m_toggle);
    m_inner->addLayout(m_topRow);

    m_home = new SidebarItemView({ QStringLiteral("house"), std::nullopt, QStringLiteral("Home") }, this);
    m_home->setObjectName(QStringLiteral("homeEntry"));
    connect(m_home, &SidebarItemView::clicked, this, [this] { m_model.chooseRoute(SegmentIcon::dashboard); });
    m_inner->addWidget(m_home);
    m_defaultChat
        = new SidebarItemView({ QStringLiteral("message"), std::nullopt, QStringLiteral("Vadid Aduz") }, this);
    m_defaultChat->setObjectName(QStringLiteral("defaultChatEntry"));
    connect(m_defaultChat, &SidebarItemView::clicked, this, [this] { m_model.chooseDefaultChat(); });
    m_inner->addWidget(m_defaultChat);

    m_heading = new CorvaneText(
        QStringLiteral("Knowledge"), TextStyleType::mediumText, 12, CorvaneTheme::Text::muted(), 0.7, this);
    m_heading->setObjectName(QStringLiteral("knowledgeHeading"));
    m_heading->setContentsMargins(8, 8, 0, 0);
    m_inner->addWidget(m_heading);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("brainList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_listHost = new QWidget;
    m_listHost->setAutoFillBackground(false);
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    m_scroll->setWidget(m_listHost);
    // The list lies on the sidebar's own background, not the scroll area's base colour.
    m_listHost->setAutoFillBackground(false);
    m_inner->addWidget(m_scroll, 1);

    m_create = new PlusIconLumenoView(true, this);
    m_create->setObjectName(QStringLiteral("createBrain"));
    m_create->setToolTip(QStringLiteral("Create a new Duzev Arizi"));
    spotlightAnchor(m_create, chat::BrainSpotlightAnchorID::createBrain);
    connect(m_create, &QAbstractButton::clicked, this, [this] { m_model.createBrain(); });

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("sidebarBottom"));
    auto* bottomLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_bottom);
    bottomLayout->setContentsMargins(5, 8, 5, 0);
    m_settings = bottomButton(
        QStringLiteral("gearshape"), QStringLiteral("Open Corvane Preferences"), SegmentIcon::preference);
    m_support = bottomButton(
        QStringLiteral("headset"), QStringLiteral("Open AI Support (Ctrl+Shift+S)"), SegmentIcon::support);
    m_workflows = bottomButton(QStringLiteral("flowchart"), QStringLiteral("Open Workflows"), SegmentIcon::workFlow);
    // The guided sequence of tips walks through the sidebar's entries.
    attachTip(m_home, chat::InAppTip::DashboardWelcomeTip);
    attachTip(m_defaultChat, chat::InAppTip::DefaultChatViewTip);
    attachTip(m_create, chat::InAppTip::CreateBrainViewTip);
    attachTip(m_settings, chat::InAppTip::PreferencesViewTip);
    attachTip(m_support, chat::InAppTip::SupportChatViewTip);
    attachTip(m_workflows, chat::InAppTip::WorkFlowViewTip);
    m_inner->addWidget(m_bottom);

    // Ctrl+Shift+S belongs to the window, which answers it once; the sidebar keeps the other two.
    auto* settingsKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
    settingsKey->setContext(Qt::WindowShortcut);
    connect(settingsKey, &QShortcut::activated, this, [this] { m_model.chooseRoute(SegmentIcon::preference); });
    m_workflowsShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::META | Qt::SHIFT | Qt::Key_W), this);
    m_workflowsShortcut->setContext(Qt::WindowShortcut);
    connect(m_workflowsShortcut, &QShortcut::activated, this, [this] { m_model.chooseRoute(SegmentIcon::workFlow); });

    connect(&m_model, &ObservableObject::objectWillChange, this, &BrainSidebarLumenoView::scheduleRebuild);
    // The sidebar is made as the window's content appears: its remembered layout applies before the
    // first frame.
    m_model.sidebarAppear();
    rebuild();
}

QToolButton* BrainSidebarLumenoView::bottomButton(const QString& symbol, const QString& tooltip, SegmentIcon segment)
{
    auto* button = new QToolButton(m_bottom);
    button->setObjectName(symbol + QStringLiteral("Button"));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(optimizedHelp(tooltip));
    // A symbol alone says nothing to a screen reader: the tip names the button, without the keys
    // in brackets.
    button->setAccessibleName(tooltip.section(QStringLiteral(" ("), 0, 0));
    button->setIconSize(QSize(16, 16));
    button->setProperty("symbol", symbol);
    connect(button, &QToolButton::clicked, this, [this, segment] { m_model.chooseRoute(segment); });
    return button;
}

void BrainSidebarLumenoView::setProgramMenu(QMenu* menu)
{
    if (!m_programMenu) {
        m_programMenu = new QToolButton(m_bottom);
        m_programMenu->setObjectName(QStringLiteral("programMenuButton"));
        m_programMenu->setAutoRaise(true);
        m_programMenu->setCursor(Qt::PointingHandCursor);
        m_programMenu->setToolTip(QStringLiteral("Corvane menu"));
        m_programMenu->setAccessibleName(QStringLiteral("Corvane menu"));
        m_programMenu->setIconSize(QSize(16, 16));
        m_programMenu->setProperty("symbol", QStringLiteral("line.3.horizontal"));
        m_programMenu->setPopupMode(QToolButton::InstantPopup);
        // The menu's own arrow would widen the button beside the round icons.
        m_programMenu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    }
    m_programMenu->setMenu(menu);
    rebuild();
}

QList<SidebarItemView*> BrainSidebarLumenoView::brainRows() const
{
    QList<SidebarItemView*> rows;
    for (const QUuid& id : m_rowOrder) {
        rows.append(m_rows.value(id));
    }
    return rows;
}

bool BrainSidebarLumenoView::createButtonScrolls() const
{
    return m_create->parentWidget() == m_listHost;
}

void BrainSidebarLumenoView::scheduleRebuild()
{
    if (m_rebuildPending) {
        return;
    }
    m_rebuildPending = true;
    // The model announces before it writes: the widgets follow on the next turn, once, for a burst.
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        rebuild();
    });
}

void BrainSidebarLumenoView::fillBrainMenu(QMenu& menu, const QUuid& brainId)
{
    const bool dark = CorvaneTheme::isDarkAppearance();
    const QColor ink = AssetColor::activeTextLumeno().resolve(dark);
    QPointer<MainWindowModel> model(&m_model);
    menu.addAction(symbolIcon(QStringLiteral("pencil"), ink, 14), QStringLiteral("New Chat"), &menu, [model, brainId] {
        if (model) {
            model->menuNewChat(brainId);
        }
    });
    menu.addAction(
        symbolIcon(QStringLiteral("doc.text"), ink, 14), m_model.sourcesTitle(brainId), &menu, [model, brainId] {
            if (model) {
                model->showSources(brainId);
            }
        });
    menu.addAction(
        symbolIcon(QStringLiteral("plus"), ink, 14), QStringLiteral("Add Files..."), &menu, [model, brainId] {
            if (model) {
                model->menuAddFiles(brainId);
            }
        });
    menu.addSeparator();
    menu.addAction(
        symbolIcon(QStringLiteral("gearshape"), ink, 14), QStringLiteral("Settings"), &menu, [model, brainId] {
            if (model) {
                model->menuSettings(brainId);
            }
        });
    menu.addAction(symbolIcon(QStringLiteral("person.2"), ink, 14), QStringLiteral("Share"), &menu, [model, brainId] {
        if (model) {
            model->menuShare(brainId);
        }
    });
    menu.addSeparator();
    QAction* remove
        = menu.addAction(symbolIcon(QStringLiteral("trash"), CorvaneTheme::Semantic::error().resolve(dark), 14),
            QStringLiteral("Delete"), &menu, [model, brainId] {
                if (model) {
                    detach(model->menuDelete(brainId), QStringLiteral("Brain deletion"));
                }
            });
    remove->setObjectName(QStringLiteral("deleteBrain"));
    for (QAction* action : menu.actions()) {
        // Brain names come from the user: an "&" in them is text, never a mnemonic.
        action->setText(action->text().replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

void BrainSidebarLumenoView::rebuild()
{
    const bool expanded = m_model.isExpanded.get();
    const SegmentIcon route = m_model.route.get();
    const std::optional<QUuid> selected = m_model.brains().selectedBrainId();
    const bool dark = CorvaneTheme::isDarkAppearance();

    const QList<mainwindow::BrainSidebarItem> items = m_model.sidebarItems();
    // Asking for counts changes the controller, which announces again: only a change of what the
    // sidebar shows is worth a rebuild, or the two would keep each other busy.
    QStringList placed { QString::number(int(route)), QString::number(expanded),
        QString::number(m_model.sidebarWidth.get()), selected ? selected->toString() : QString(),
        QString::number(m_programMenu != nullptr) };
    QStringList badges;
    for (const mainwindow::BrainSidebarItem& item : items) {
        placed << item.id.toString() << item.name << item.systemIconBrain.value_or(QString());
        badges << m_model.fileCountBadge(item.id).value_or(QString())
               // An empty brain and one whose count was let go show the same badge, but only the
               // second needs its count asked for again.
               << QString::number(m_model.brains().cachedFileCount(item.id).has_value());
    }
    const QString laidOut = placed.join(QChar(0x1f));
    const QString shown = laidOut + QChar(0x1e) + badges.join(QChar(0x1f));
    if (shown == m_shownState) {
        return;
    }
    m_shownState = shown;
    if (laidOut == m_laidOutState) {
        // Only counts changed, as they do when a run ends: the rows whose badge did take it, and
        // nothing else is laid out or drawn again.
        for (const mainwindow::BrainSidebarItem& item : items) {
            SidebarItemView* row = m_rows.value(item.id);
            if (!row) {
                continue;
            }
            SidebarItemView::Content content = row->content();
            content.fileCount = m_model.fileCountBadge(item.id);
            if (!(content == row->content())) {
                row->setContent(content);
            }
            followCount(item.id);
        }
        return;
    }
    m_laidOutState = laidOut;

    setFixedWidth(int(m_model.sidebarWidth.get()) + (expanded ? 16 : 20));
    m_inner->setContentsMargins(expanded ? 8 : 12, expanded ? 16 : 12, 8, 8);
    m_inner->setAlignment(expanded ? Qt::Alignment() : Qt::AlignHCenter);

    auto entry = [expanded](SidebarItemView* row, bool isSelected) {
        SidebarItemView::Content content = row->content();
        content.isExpanded = expanded;
        content.isSelected = isSelected;
        row->setContent(content);
    };
    entry(m_home, route == SegmentIcon::dashboard);
    // The welcome speaks of the dashboard: its card goes with the page, though the entry stays.
    holdTip(m_home, route != SegmentIcon::dashboard);
    m_home->setToolTip(QStringLiteral("Home Dashboard"));
    entry(m_defaultChat, route == SegmentIcon::chat && !selected);
    m_heading->setVisible(expanded);

    // Brain rows are kept while their brain is listed and changed in place: a row made anew under
    // the pointer drops a press in progress, and a count arriving between the user's press and
    // release (as one does right after a brain is made) would lose the click on the new brain.
    // Counts are asked for as rows come.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item;
    }
    QHash<QUuid, SidebarItemView*> kept;
    QList<QUuid> order;
    for (const mainwindow::BrainSidebarItem& item : items) {
        if (item.name.isEmpty() || kept.contains(item.id)) {
            continue;
        }
        const QUuid id = item.id;
        SidebarItemView* row = m_rows.take(id);
        SidebarItemView::Content content = row ? row->content() : SidebarItemView::Content {};
        content.systemIcon = item.systemIconBrain;
        content.textIcon.reset();
        if (!item.systemIconBrain) {
            content.textIcon = brain_sidebar_detail::initial(item.name);
        }
        content.title = item.name;
        content.isSelected = selected == id;
        content.isExpanded = expanded;
        content.fileCount = m_model.fileCountBadge(id);
        content.showMoreButton = true;
        if (row) {
            row->setContent(content);
        } else {
            row = new SidebarItemView(content, m_listHost);
            row->setObjectName(QStringLiteral("brainRow"));
            row->setMenuContent([this, id](QMenu& menu) { fillBrainMenu(menu, id); });
            connect(row, &SidebarItemView::clicked, this, [this, id] { m_model.selectBrain(id); });
            connect(row, &SidebarItemView::doubleClicked, this, [this, id] { m_model.showSources(id); });
        }
        m_list->addWidget(row);
        // The guided sequence shows the brains' tip on the first brain of the list.
        if (order.isEmpty() && attachedTip(row) != chat::InAppTip::BrainContextMenuTip) {
            attachTip(row, chat::InAppTip::BrainContextMenuTip);
        }
        kept.insert(id, row);
        order.append(id);
        followCount(id);
    }
    for (SidebarItemView* gone : std::as_const(m_rows)) {
        gone->deleteLater();
    }
    m_rows = kept;
    m_rowOrder = order;
    m_create->setExpanded(expanded);
    // The button changes parent only when its place changes: taken off the window even for a
    // moment, it would drop a press in progress, and a rebuild (a brain's count arriving) between
    // the user's press and release would lose the click.
    if (items.size() <= MainWindowModel::maxIconsBeforeScroll) {
        if (m_create->parentWidget() != m_listHost) {
            m_create->setParent(m_listHost);
        }
        m_list->addWidget(m_create);
    } else if (m_inner->indexOf(m_create) < 0) {
        m_create->setParent(this);
        m_inner->insertWidget(m_inner->indexOf(m_scroll) + 1, m_create);
    }
    m_create->show();
    m_list->addStretch();

    auto* bottomLayout = static_cast<QBoxLayout*>(m_bottom->layout());
    while (bottomLayout->count() > 0) {
        delete bottomLayout->takeAt(0);
    }
    bottomLayout->setDirection(expanded ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const QColor bottomInk = AssetColor::iconColorLumeno().resolve(dark);
    for (QToolButton* button : { m_settings, m_support, m_workflows, m_programMenu }) {
        if (button) {
            button->setIcon(symbolIcon(button->property("symbol").toString(), bottomInk, 16));
        }
    }
    bottomLayout->addWidget(m_settings, 0, Qt::AlignHCenter);
    if (expanded) {
        bottomLayout->addStretch();
    }
    bottomLayout->addWidget(m_support, 0, Qt::AlignHCenter);
    if (expanded) {
        bottomLayout->addStretch();
        bottomLayout->addWidget(m_workflows);
    }
    m_workflows->setVisible(expanded);
    // The chord works only while its button is on screen.
    m_workflowsShortcut->setEnabled(expanded);
    if (m_programMenu) {
        if (expanded) {
            bottomLayout->addStretch();
        }
        bottomLayout->addWidget(m_programMenu, 0, Qt::AlignHCenter);
        m_programMenu->show();
    }
    m_settings->setChecked(route == SegmentIcon::preference);
    m_support->setChecked(route == SegmentIcon::support);
    update();
}

void BrainSidebarLumenoView::followCount(const QUuid& brainId)
{
    // A count that was known and is gone was let go by a change to the brain (an indexing run
    // that added files): it is asked for again, once, or the row would lose its badge.
    const bool counted = m_model.brains().cachedFileCount(brainId).has_value();
    if (counted) {
        m_countsKnown.insert(brainId);
    }
    const bool dropped = !counted && !m_model.brains().isFileCountLoading(brainId) && m_countsKnown.remove(brainId);
    if (!m_countsAsked.contains(brainId) || dropped) {
        m_countsAsked.insert(brainId);
        m_model.brains().loadFileCountIfNeeded(brainId);
    }
}

void BrainSidebarLumenoView::paintEvent(QPaintEvent*)
{
    if (!m_model.isExpanded.get()) {
        return;
    }
    // The divider above the bottom entries.
    QPainter painter(this);
    QColor line = KitColor::lineFlush().resolve(CorvaneTheme::isDarkAppearance());
    line.setAlphaF(0.3);
    painter.setPen(line);
    const int y = m_bottom->geometry().top();
    painter.drawLine(16, y, width() - 16, y);
}

void BrainSidebarLumenoView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared) {
        return;
    }
    m_appeared = true;
    QList<QUuid> first;
    for (const mainwindow::BrainSidebarItem& item : m_model.sidebarItems()) {
        if (first.size() == MainWindowModel::maxIconsBeforeScroll) {
            break;
        }
        first.append(item.id);
    }
    m_model.brains().preloadFileCounts(first);
}

} // namespace corvane::ui

#include "moc_BrainSidebarLumenoView.cpp"
