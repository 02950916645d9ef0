#include "ui/shell/AlertPresenter.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

QStyle::StandardPixmap iconFor(AlertStyle style)
{
    switch (style) {
    case AlertStyle::Informational:
        return QStyle::SP_MessageBoxInformation;
    case AlertStyle::Warning:
        return QStyle::SP_MessageBoxWarning;
    case AlertStyle::Critical:
        return QStyle::SP_MessageBoxCritical;
    }
    return QStyle::SP_MessageBoxInformation;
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
    auto* dialog = new QDialog(QApplication::activeWindow());
    dialog->setObjectName(QStringLiteral("alertDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(question.title);
    dialog->setMinimumWidth(420);

    auto* icon = new QLabel(dialog);
    const int side = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog);
    icon->setPixmap(dialog->style()->standardIcon(iconFor(question.style), nullptr, dialog).pixmap(side, side));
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

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(message);
    QLineEdit* secret = nullptr;
    if (question.asksForSecret) {
        secret = new QLineEdit(dialog);
        secret->setObjectName(QStringLiteral("alertSecret"));
        secret->setEchoMode(QLineEdit::Password);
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
        auto* button = new QPushButton(labels[i], dialog);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        button->setDefault(i == 0);
        button->setAutoDefault(i == 0);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, dialog, [this, dialog, questionId, secret, i] {
            AlertAnswer choice;
            choice.index = int(i);
            choice.input = secret ? secret->text() : QString();
            m_dialogs.remove(questionId);
            dialog->disconnect(this);
            dialog->close();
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

    connect(dialog, &QDialog::finished, this, [this, questionId] {
        // Closed without a choice (Escape, the window's close button).
        if (m_dialogs.remove(questionId) > 0 && m_service) {
            m_service->answer(questionId, AlertAnswer {});
        }
    });
    m_dialogs.insert(questionId, dialog);
    m_order.removeAll(questionId);
    m_order.append(questionId);
    dialog->open();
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
