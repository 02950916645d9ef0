#include "ui/main/LumenoMainView.h"

#include "foundation/Tasks.h"
#include "ui/kit/CorvaneText.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/theme/NamedColors.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

using mainwindow::MainWindowModel;
using mainwindow::SegmentIcon;

RoleSelectionSheetView::RoleSelectionSheetView(MainWindowModel& model, QWidget* parent)
    : QFrame(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("roleSheet"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    auto* header = new CorvaneText(QStringLiteral("Help Corvane tailor your experience by sharing your role"),
        TextStyleType::mediumText, 18, AssetColor::activeTextLumeno(), 1.0, this);
    header->setWordWrap(true);
    layout->addWidget(header);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(25);
    grid->setVerticalSpacing(16);
    const QList<mainwindow::UserRole> roles = model.userRoles.get();
    for (int i = 0; i < roles.size(); ++i) {
        auto* card = new QPushButton(roles.at(i).title, this);
        card->setObjectName(QStringLiteral("roleCard"));
        card->setCheckable(true);
        card->setCursor(Qt::PointingHandCursor);
        card->setMinimumHeight(44);
        const mainwindow::UserRole role = roles.at(i);
        connect(card, &QPushButton::clicked, this, [this, role] {
            m_model.chooseRole(role);
            refresh();
            if (role.id == QLatin1String("other")) {
                QTimer::singleShot(0, m_custom, [this] { m_custom->setFocus(); });
            }
        });
        grid->addWidget(card, i / 2, i % 2);
        m_cards.append(card);
    }
    layout->addLayout(grid);
    m_custom = new QLineEdit(this);
    m_custom->setObjectName(QStringLiteral("customRole"));
    m_custom->setPlaceholderText(QStringLiteral("Enter your role"));
    connect(m_custom, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.customRole.set(text);
        refresh();
    });
    layout->addWidget(m_custom);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("saveRole"));
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_model.saveRole();
        if (!m_model.showRoleSheet.get()) {
            Q_EMIT saved();
        }
    });
    row->addWidget(m_save);
    layout->addLayout(row);
    auto* saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(saveKey, &QShortcut::activated, m_save, &QPushButton::click);
    refresh();
}

void RoleSelectionSheetView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void RoleSelectionSheetView::refresh()
{
    const std::optional<mainwindow::UserRole>& chosen = m_model.selectedRole.get();
    const QList<mainwindow::UserRole> roles = m_model.userRoles.get();
    for (int i = 0; i < m_cards.size() && i < roles.size(); ++i) {
        m_cards.at(i)->setChecked(chosen && chosen->id == roles.at(i).id);
    }
    const bool custom = chosen && chosen->id == QLatin1String("other");
    m_custom->setVisible(custom);
    m_save->setEnabled(!m_model.isSaveRoleDisabled());
    setFixedSize(550, custom ? 580 : 500);
}

BrainShareSheet::BrainShareSheet(MainWindowModel& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("shareSheet"));
    setWindowTitle(QStringLiteral("Share Brain"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(new CorvaneText(QStringLiteral("Share with your friends & colleagues"), TextStyleType::bold, 13,
        CorvaneTheme::Text::primary(), 1.0, this));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("shareStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    m_link = new QLineEdit(this);
    m_link->setObjectName(QStringLiteral("shareLink"));
    m_link->setReadOnly(true);
    layout->addWidget(m_link);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("shareDone"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { m_model.closeShareSheet(); });
    connect(this, &QDialog::rejected, this, [this] { m_model.closeShareSheet(); });
    layout->addWidget(buttons);
    setMinimumWidth(420);
    refresh();
}

void BrainShareSheet::refresh()
{
    const mainwindow::ShareState& state = m_model.share.get();
    if (state.busy) {
        m_status->setText(QStringLiteral("Making the share link…"));
    } else if (!state.error.isEmpty()) {
        m_status->setText(QStringLiteral("The brain could not be shared: ") + state.error);
    } else {
        m_status->setText(QStringLiteral("Anyone with this link can add the brain to their Corvane."));
    }
    m_link->setVisible(state.url.has_value());
    m_link->setText(state.url ? state.url->toString() : QString());
}

LumenoMainView::LumenoMainView(std::unique_ptr<MainWindowModel> model, Services services, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("lumenoMainView"));
    m_stack = new QStackedLayout(this);
    m_busy = new QWidget(this);
    m_busy->setObjectName(QStringLiteral("busyIndicator"));
    auto* busyLayout = new QVBoxLayout(m_busy);
    auto* spinner = new QProgressBar(m_busy);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(120);
    busyLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(m_busy);
    connect(m_model.get(), &ObservableObject::objectWillChange, this, [this] {
        if (m_followPending) {
            return;
        }
        m_followPending = true;
        QTimer::singleShot(0, this, [this] {
            m_followPending = false;
            follow();
        });
    });
    qApp->installEventFilter(this);
}

LumenoMainView::~LumenoMainView()
{
    qApp->removeEventFilter(this);
    // Sheets are separate windows: they go with the window that raised them.
    for (QWidget* sheet : { static_cast<QWidget*>(m_shareSheet), static_cast<QWidget*>(m_brainSheet) }) {
        delete sheet;
    }
}

QColor LumenoMainView::backdropColor() const
{
    QColor color = AssetColor::LumenoBgColor().resolve(CorvaneTheme::isDarkAppearance());
    // Linux has no material behind the window: the translucent style is the same colour, lighter.
    if (!m_model->solidBackdrop()) {
        color.setAlphaF(0.8);
    }
    return color;
}

void LumenoMainView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown) {
        return;
    }
    m_shown = true;
    // The window shows at once with the busy mark; its content is built on the next turn.
    QTimer::singleShot(0, this, [this] {
        m_model->markViewReady();
        buildContent();
    });
}

void LumenoMainView::buildContent()
{
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("mainPage"));
    auto* row = new QHBoxLayout(m_page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new BrainSidebarLumenoView(*m_model, m_page);
    row->addWidget(m_sidebar);
    auto* divider = new QFrame(m_page);
    divider->setObjectName(QStringLiteral("sidebarDivider"));
    divider->setFixedWidth(1);
    QColor line = KitColor::lineFlush().resolve(CorvaneTheme::isDarkAppearance());
    line.setAlphaF(0.3);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(line.name(QColor::HexArgb)));
    row->addWidget(divider);
    m_content = new MainContentView(*m_model, m_services.screens, m_services.openUrl, m_page);
    row->addWidget(m_content, 1);
    m_stack->addWidget(m_page);
    m_stack->setCurrentWidget(m_page);

    m_tour = new QWidget(this);
    m_tour->setObjectName(QStringLiteral("tourOverlay"));
    m_tour->setAttribute(Qt::WA_StyledBackground);
    m_tour->setStyleSheet(QStringLiteral("#tourOverlay { background: rgba(0,0,0,110); }"));
    auto* tourLayout = new QVBoxLayout(m_tour);
    auto* card = new QFrame(m_tour);
    card->setObjectName(QStringLiteral("tourCard"));
    card->setFixedWidth(320);
    card->setAutoFillBackground(true);
    auto* cardLayout = new QVBoxLayout(card);
    m_tourText = new QLabel(card);
    m_tourText->setTextFormat(Qt::PlainText);
    m_tourText->setWordWrap(true);
    cardLayout->addWidget(m_tourText);
    auto* buttons = new QHBoxLayout;
    auto* skip = new QPushButton(QStringLiteral("Skip"), card);
    auto* next = new QPushButton(QStringLiteral("Next"), card);
    next->setObjectName(QStringLiteral("tourNext"));
    connect(skip, &QPushButton::clicked, this, [this] { m_model->endTour(); });
    connect(next, &QPushButton::clicked, this, [this] {
        if (m_model->tourIndex.get() + 1 >= m_model->tourQueue.get().size()) {
            m_model->endTour();
            return;
        }
        m_model->tourIndex.set(m_model->tourIndex.get() + 1);
        m_model->tourStepChanged();
    });
    buttons->addWidget(skip);
    buttons->addStretch();
    buttons->addWidget(next);
    cardLayout->addLayout(buttons);
    tourLayout->addWidget(card, 0, Qt::AlignCenter);
    m_tour->hide();

    m_model->appear();
    follow();
}

void LumenoMainView::follow()
{
    update();
    if (!m_page) {
        return;
    }
    if (m_model->showRoleSheet.get() && !m_roleSheet) {
        m_sheetScrim = new QWidget(this);
        m_sheetScrim->setObjectName(QStringLiteral("sheetScrim"));
        m_sheetScrim->setAttribute(Qt::WA_StyledBackground);
        m_sheetScrim->setStyleSheet(QStringLiteral("#sheetScrim { background: rgba(0,0,0,90); }"));
        auto* scrimLayout = new QVBoxLayout(m_sheetScrim);
        m_roleSheet = new RoleSelectionSheetView(*m_model, m_sheetScrim);
        scrimLayout->addWidget(m_roleSheet, 0, Qt::AlignCenter);
        m_sheetScrim->setGeometry(rect());
        m_sheetScrim->show();
        m_sheetScrim->raise();
        m_roleSheet->setFocus();
    } else if (m_roleSheet && !m_model->showRoleSheet.get()) {
        m_sheetScrim->deleteLater();
        m_sheetScrim = nullptr;
        m_roleSheet = nullptr;
    } else if (m_roleSheet) {
        m_roleSheet->refresh();
    }
    if (m_model->share.get().open) {
        if (!m_shareSheet) {
            m_shareSheet = new BrainShareSheet(*m_model, this);
            m_shareSheet->setAttribute(Qt::WA_DeleteOnClose);
            m_shareSheet->open();
        }
        m_shareSheet->refresh();
    } else if (m_shareSheet) {
        m_shareSheet->close();
    }
    if (m_model->showBrainCreationView.get() && !m_brainSheet) {
        QWidget* sheetContent
            = m_services.screens.brainSheet ? m_services.screens.brainSheet(*m_model, nullptr) : nullptr;
        if (!sheetContent) {
            // The sheet is not built yet: nothing opens, and the request does not linger.
            m_model->showBrainCreationView.set(false);
        } else if (auto* dialog = qobject_cast<QDialog*>(sheetContent)) {
            // A sheet that is a dialog of its own opens as it is, over this window.
            m_brainSheet = dialog;
            m_brainSheet->setParent(this, m_brainSheet->windowFlags() | Qt::Dialog);
            m_brainSheet->setAttribute(Qt::WA_DeleteOnClose);
            connect(m_brainSheet, &QDialog::finished, this, [this] { m_model->showBrainCreationView.set(false); });
            m_brainSheet->open();
        } else {
            m_brainSheet = new QDialog(this);
            m_brainSheet->setObjectName(QStringLiteral("brainSheet"));
            m_brainSheet->setAttribute(Qt::WA_DeleteOnClose);
            auto* layout = new QVBoxLayout(m_brainSheet);
            layout->setContentsMargins(0, 0, 0, 0);
            sheetContent->setParent(m_brainSheet);
            layout->addWidget(sheetContent);
            connect(m_brainSheet, &QDialog::finished, this, [this] { m_model->showBrainCreationView.set(false); });
            m_brainSheet->open();
        }
    } else if (!m_model->showBrainCreationView.get() && m_brainSheet) {
        m_brainSheet->close();
    }
    const QString anchor = m_model->currentTourAnchor();
    if (m_tour) {
        m_tour->setVisible(!anchor.isEmpty());
        if (!anchor.isEmpty()) {
            m_tourText->setText(QStringLiteral("Step %1 of %2: %3")
                                    .arg(m_model->tourIndex.get() + 1)
                                    .arg(m_model->tourQueue.get().size())
                                    .arg(anchor));
            m_tour->setGeometry(rect());
            m_tour->raise();
        }
    }
}

void LumenoMainView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backdropColor());
}

void LumenoMainView::resizeEvent(QResizeEvent*)
{
    if (m_sheetScrim) {
        m_sheetScrim->setGeometry(rect());
    }
    if (m_tour) {
        m_tour->setGeometry(rect());
    }
}

bool LumenoMainView::handleKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        return m_model->endTour();
    }
    if (event->key() == Qt::Key_S && mods.testFlag(Qt::ControlModifier) && mods.testFlag(Qt::ShiftModifier)
        && !mods.testFlag(Qt::MetaModifier)) {
        m_model->chooseRoute(SegmentIcon::support);
        return true;
    }
    if (event->key() == Qt::Key_B && mods.testFlag(Qt::ControlModifier) && mods.testFlag(Qt::MetaModifier)) {
        m_model->startTour();
        return true;
    }
    return false;
}

bool LumenoMainView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only keys meant for this window: another window's Escape is never taken.
    if (!widget || widget->window() != window() || !m_page) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the chord before a shortcut of a child can, so it acts once.
        const bool ours = (key->key() == Qt::Key_Escape && !m_model->currentTourAnchor().isEmpty())
            || (key->key() == Qt::Key_S && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
            || (key->key() == Qt::Key_B && key->modifiers().testFlag(Qt::ControlModifier)
                && key->modifiers().testFlag(Qt::MetaModifier));
        if (ours) {
            event->accept();
        }
        return false;
    }
    return handleKey(key);
}

} // namespace corvane::ui
