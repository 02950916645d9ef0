#include "ui/main/LumenoMainView.h"

#include "onboarding/UserRolesViewModel.h"
#include "ui/onboarding/UserRoleSelectionView.h"

#include "foundation/Tasks.h"
#include "mainwindow/BrainSpotlightSteps.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/FocusRing.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/BrainSpotlightOverlay.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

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
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

using mainwindow::MainWindowModel;
using mainwindow::SegmentIcon;

namespace lumeno_main_view_detail {

bool isTourRestartKey(const QKeyEvent& key)
{
    return QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())) == mainwindow::tourRestartKey();
}

// Ctrl+N with no other modifier, wherever the focus is in the window (Shift, Alt or Meta held
// leave the key to the focused control).
bool isNewChatKey(const QKeyEvent& key)
{
    return key.key() == Qt::Key_N && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace lumeno_main_view_detail

using lumeno_main_view_detail::isNewChatKey;
using lumeno_main_view_detail::isTourRestartKey;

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
    // The model's role list, shared with the onboarding's role page.
    m_grid = new onboarding::UserRoleSelectionView(*model.roles(), this);
    connect(m_grid, &onboarding::UserRoleSelectionView::changed, this, &RoleSelectionSheetView::refresh);
    layout->addWidget(m_grid);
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

QList<QPushButton*> RoleSelectionSheetView::roleCards() const
{
    return m_grid->roleCards();
}

QLineEdit* RoleSelectionSheetView::customRoleField() const
{
    return m_grid->customRoleField();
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
    m_grid->refresh();
    m_save->setEnabled(!m_model.isSaveRoleDisabled());
    setFixedSize(550, m_model.roles()->showingCustomRoleField.get() ? 580 : 500);
}

BrainShareSheet::BrainShareSheet(MainWindowModel& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("shareSheet"));
    setWindowTitle(QStringLiteral("Share Brain"));
    setFixedWidth(500);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 12, 5, 20);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Share Brain"), this);
    heading->setObjectName(QStringLiteral("shareHeading"));
    QFont headingFont = heading->font();
    headingFont.setPixelSize(18);
    headingFont.setWeight(QFont::Medium);
    heading->setFont(headingFont);
    setAdaptiveRole(heading, QPalette::WindowText, CorvaneTheme::Primary::p500());
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("shareClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setAutoRaise(true);
    followAppearance(close, [close] {
        close->setIcon(symbolIcon(QStringLiteral("xmark"), AssetColor::dimHeaderTextLumeno().current(), 15));
    });
    connect(close, &QToolButton::clicked, this, [this] { m_model.closeShareSheet(); });
    header->addWidget(heading);
    header->addStretch(1);
    header->addWidget(close);
    layout->addLayout(header);
    // A brain is shared through a cloud folder the user's devices have in common, and this system
    // has none: the program keeps brains in its own folder, so the sheet only says why.
    m_message = new QLabel(QStringLiteral("To share Brain, Corvane needs a cloud folder shared between your devices, "
                                          "and this computer has none."),
        this);
    m_message->setObjectName(QStringLiteral("shareMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    layout->addStretch(1);

    connect(this, &QDialog::rejected, this, [this] { m_model.closeShareSheet(); });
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

void LumenoMainView::setProgramMenu(QMenu* menu)
{
    m_programMenu = menu;
    if (m_sidebar) {
        m_sidebar->setProgramMenu(menu);
    }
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
    if (m_programMenu) {
        m_sidebar->setProgramMenu(m_programMenu);
    }
    row->addWidget(m_sidebar);
    auto* divider = new QFrame(m_page);
    divider->setObjectName(QStringLiteral("sidebarDivider"));
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    setAdaptiveRole(divider, QPalette::Window, KitColor::lineFlush(), 0.3);
    row->addWidget(divider);
    m_content = new MainContentView(*m_model, m_services.screens,
        BannerServices { m_services.openUrl, m_services.supportMail, m_services.copyText }, m_page);
    row->addWidget(m_content, 1);
    m_stack->addWidget(m_page);
    m_stack->setCurrentWidget(m_page);

    m_tour = new BrainSpotlightOverlay(
        *m_model,
        [this] {
            QHash<QString, QRect> anchors;
            const QHash<chat::BrainSpotlightAnchorID, QRect> shown = collectSpotlightAnchors(this);
            for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
                anchors.insert(chat::spotlightAnchor::rawValue(it.key()), it.value());
            }
            return anchors;
        },
        this);
    // Most of the window's controls paint no focus of their own; one ring shows where Tab went.
    m_focusRing = new FocusRing(this);
    m_model->appear();
    follow();
}

void LumenoMainView::follow()
{
    // The model changes many times a second while a brain indexes; only a new backdrop needs the
    // whole window painted again, the views in it redraw themselves.
    if (const QColor backdrop = backdropColor(); backdrop != m_followedBackdrop) {
        m_followedBackdrop = backdrop;
        update();
    }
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
        // Hidden at once: until the loop gets round to deleting it, the scrim would still lie over
        // the window and take the user's next click (on "Create Brain", say) for itself.
        m_sheetScrim->hide();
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
    if (m_tour) {
        m_tour->refresh();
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
        m_tour->refresh();
    }
}

bool LumenoMainView::handleKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (m_model->endTour()) {
            return true;
        }
        // Escape puts the knowledge panel away, as its close button does. Taken as a key rather than
        // a shortcut: the chat beside the panel answers Escape with a shortcut of its own, and two
        // shortcuts on one key cancel each other out.
        if (m_model->isKnowledgeBaseVisible.get()) {
            m_model->isKnowledgeBaseVisible.set(false);
            return true;
        }
        return false;
    }
    // Next is the tour card's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier && m_tour
        && m_tour->spotlightRect()) {
        m_tour->next();
        return true;
    }
    if (event->key() == Qt::Key_S && mods.testFlag(Qt::ControlModifier) && mods.testFlag(Qt::ShiftModifier)
        && !mods.testFlag(Qt::MetaModifier)) {
        m_model->chooseRoute(SegmentIcon::support);
        return true;
    }
    if (isTourRestartKey(*event)) {
        m_model->startTour();
        return true;
    }
    if (isNewChatKey(*event)) {
        m_model->newChatShortcut();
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
            || ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_tour && m_tour->spotlightRect())
            || (key->key() == Qt::Key_S && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
            || isTourRestartKey(*key) || isNewChatKey(*key);
        if (ours) {
            event->accept();
        }
        return false;
    }
    return handleKey(key);
}

} // namespace corvane::ui

#include "moc_LumenoMainView.cpp"
