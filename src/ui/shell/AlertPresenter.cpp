#include "ui/shell/AlertPresenter.h"

#include "ui/kit/TextFields.h"
#include "ui/shell/WindowSlots.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace {

/// The kind's symbol and colour, as the program's banners mark their kinds.
std::pair<QString, AdaptiveColor> markOf(AlertStyle style)
{
    switch (style) {
    case AlertStyle::Informational:
        break;
    case AlertStyle::Warning:
        return { QStringLiteral("exclamationmark.triangle"), CorvaneTheme::Semantic::warning() };
    case AlertStyle::Critical:
        return { QStringLiteral("xmark.circle.fill"), CorvaneTheme::Semantic::error() };
    }
    return { QStringLiteral("info.circle"), CorvaneTheme::Primary::p500() };
}

/// The default choice is filled like the program's main buttons; the others are outlined on the
/// card. A style sheet says the fill, which the style's own bevel would shade.
void styleChoice(QPushButton* button, bool isDefault)
{
    followAppearance(button, [button, isDefault] {
        const QColor ink = AssetColor::activeTextLumeno().current();
        const QColor card = AssetColor::contentCardLumeno().current();
        QColor edge = ink;
        edge.setAlphaF(0.25);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                           "border-radius: 6px; padding: 6px 18px; min-width: 48px; }"
                           "QPushButton:focus { border: 1px solid %4; }")
                .arg(cssColor(isDefault ? ink : card), cssColor(isDefault ? card : ink),
                    cssColor(isDefault ? ink : edge), cssColor(CorvaneTheme::Primary::p500().current())));
    });
}

/// Whether a window of ours that stays above other windows is on screen (the palette while it
/// answers or is kept open), other than `except`. Tooltip-like badges that take no input cover
/// nothing the user must reach.
bool aWindowStaysAbove(const QWidget* except)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [except](const QWidget* window) {
        return window != except && window->isVisible() && !window->isMinimized()
            && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && window->windowType() != Qt::ToolTip
            && window->windowType() != Qt::Popup && !window->windowFlags().testFlag(Qt::WindowTransparentForInput);
    });
}

/// The window a question belongs to: the one the user is in, else the program's window on screen
/// (the main window first). Asked while no window has the keyboard (one closing, the next not up
/// yet), a question of its own would open behind the window that comes up next.
QWidget* ownerOfQuestion()
{
    const auto canOwn = [](const QWidget* window) {
        return window && window->isVisible() && !window->isMinimized() && window->windowType() != Qt::ToolTip
            && window->windowType() != Qt::Popup && !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)
            && !window->windowFlags().testFlag(Qt::WindowTransparentForInput);
    };
    if (QWidget* active = QApplication::activeWindow(); canOwn(active)) {
        return active;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto main = std::find_if(windows.begin(), windows.end(),
        [&canOwn](const QWidget* window) { return canOwn(window) && window->objectName() == WindowSlots::mainWindow; });
    if (main != windows.end()) {
        return *main;
    }
    const auto any = std::find_if(windows.begin(), windows.end(),
        [&canOwn](const QWidget* window) { return canOwn(window) && window->windowType() == Qt::Window; });
    return any != windows.end() ? *any : nullptr;
}

} // namespace

AlertPresenter::AlertPresenter(SignalAlertService& service, QObject* parent)
    : QObject(parent)
    , m_service(&service)
{
    connect(&service, &SignalAlertService::questionRequested, this, &AlertPresenter::present);
    connect(&service, &SignalAlertService::questionAnswered, this,
        [this](quint64 questionId, const AlertAnswer&) { dismissShown(questionId); });
}

AlertPresenter::~AlertPresenter()
{
    // Dialogs left open would answer through a presenter that is gone; the service answers its
    // open questions itself when it goes.
    for (const QPointer<QDialog>& dialog : std::as_const(m_dialogs)) {
        if (dialog) {
            dialog->disconnect(this);
            delete dialog.data();
        }
    }
}

QDialog* AlertPresenter::dialogFor(quint64 questionId) const
{
    return m_dialogs.value(questionId).data();
}

QList<QDialog*> AlertPresenter::openDialogs() const
{
    QList<QDialog*> dialogs;
    for (quint64 id : m_order) {
        if (QDialog* dialog = dialogFor(id)) {
            dialogs.append(dialog);
        }
    }
    return dialogs;
}

void AlertPresenter::present(quint64 questionId, const AlertQuestion& question)
{
    auto* dialog = new QDialog(ownerOfQuestion());
    dialog->setObjectName(QStringLiteral("alertDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(question.title);
    dialog->setMinimumWidth(420);

    // The card's ground and words, in the look of the moment and of every later switch.
    dialog->setAutoFillBackground(true);
    setAdaptiveRole(dialog, QPalette::Window, AssetColor::contentCardLumeno());
    setAdaptiveRole(dialog, QPalette::WindowText, AssetColor::activeTextLumeno());

    auto* icon = new QLabel(dialog);
    icon->setObjectName(QStringLiteral("alertIcon"));
    followAppearance(icon, [icon, style = question.style] {
        const auto [symbol, colour] = markOf(style);
        icon->setPixmap(symbolPixmap(symbol, colour.current(), 32, icon->devicePixelRatioF()));
    });
    icon->setAlignment(Qt::AlignTop);

    auto* title = new QLabel(question.title, dialog);
    title->setObjectName(QStringLiteral("alertTitle"));
    title->setWordWrap(true);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* message = new QLabel(question.message, dialog);
    message->setObjectName(QStringLiteral("alertMessage"));
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    message->setVisible(!question.message.isEmpty());
    setAdaptiveRole(message, QPalette::WindowText, AssetColor::secondaryTextLumeno());

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(message);
    QLineEdit* secret = nullptr;
    if (question.asksForSecret) {
        secret = new QLineEdit(dialog);
        secret->setObjectName(QStringLiteral("alertSecret"));
        secret->setEchoMode(QLineEdit::Password);
        secret->setAccessibleName(question.title);
        setAdaptiveRole(secret, QPalette::Base, AssetColor::LumenoBgColor());
        setAdaptiveRole(secret, QPalette::Text, AssetColor::activeTextLumeno());
        text->addWidget(secret);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    // The default button sits at the right end, the others to its left in the order given.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const QStringList labels = question.buttons.isEmpty() ? QStringList { QStringLiteral("OK") } : question.buttons;
    for (qsizetype i = labels.size() - 1; i >= 0; --i) {
        // A label is text as written: its "&" ("Download & Start") is no mnemonic marker.
        auto* button = new QPushButton(QString(labels[i]).replace(u'&', QStringLiteral("&&")), dialog);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        button->setDefault(i == 0);
        button->setAutoDefault(i == 0);
        button->setCursor(Qt::PointingHandCursor);
        styleChoice(button, i == 0);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, dialog, [this, dialog, questionId, secret, i] {
            AlertAnswer choice;
            choice.index = int(i);
            choice.input = secret ? secret->text() : QString();
            m_dialogs.remove(questionId);
            dialog->disconnect(this);
            // The user goes back to the window they were asked over, before the answer's own
            // steps run: a window the answer opens comes up over it.
            const QWidget* active = QApplication::activeWindow();
            QWidget* asker
                = (!active || active == dialog) && dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
            dialog->close();
            if (asker && asker->isVisible()) {
                asker->activateWindow();
            }
            if (m_service) {
                m_service->answer(questionId, choice);
            }
        });
    }

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // A window's first size takes the wrapped message at a guessed width: the height the message
    // needs at the width the window ends up with is its least, so no line of a longer message is
    // cut.
    dialog->adjustSize();
    if (layout->hasHeightForWidth()) {
        dialog->setMinimumHeight(layout->totalHeightForWidth(dialog->width()));
    }

    const auto dismissed = [this, questionId] {
        if (m_dialogs.remove(questionId) > 0 && m_service) {
            m_service->answer(questionId, AlertAnswer {});
        }
    };
    // Closed without a choice (Escape, the window's close button), or gone with the window it
    // belonged to.
    connect(dialog, &QDialog::finished, this, dismissed);
    connect(dialog, &QObject::destroyed, this, dismissed);
    m_dialogs.insert(questionId, dialog);
    m_order.removeAll(questionId);
    m_order.append(questionId);
    // Asked from another window while such a window is up, the question would open in the layer
    // under it, where the user can neither see nor reach it.
    if (aWindowStaysAbove(dialog)) {
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
    if (secret) {
        secret->setFocus();
    }
}

void AlertPresenter::dismissShown(quint64 questionId)
{
    const QPointer<QDialog> dialog = m_dialogs.take(questionId);
    m_order.removeAll(questionId);
    if (dialog) {
        dialog->disconnect(this);
        dialog->close();
    }
}

} // namespace corvane::ui

#include "moc_AlertPresenter.cpp"
