#include "ui/brain/iCloudParticipantList.h"

#include "foundation/Tasks.h"
#include "store/ParticipantListModel.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/theme/CorvaneTheme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace corvane::ui {

namespace {
// Rows alternate a faint tint so long lists stay readable.
QWidget* makeParticipantRow(const QString& name, int index)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("participantRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new CorvaneText(name, TextStyleType::extraLight, 12, CorvaneTheme::Text::secondary());
    label->setObjectName(QStringLiteral("participantName"));
    label->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(label);
    layout->addStretch();
    if (index % 2 == 0) {
        QColor tint = CorvaneTheme::Background::subtle().current();
        tint.setAlphaF(0.3);
        row->setAutoFillBackground(true);
        QPalette palette = row->palette();
        palette.setColor(QPalette::Window, tint);
        row->setPalette(palette);
    }
    return row;
}
} // namespace

iCloudParticipantList::iCloudParticipantList(ParticipantListModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setMinimumHeight(100);
    setMaximumHeight(300);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 10, 0, 0);
    outer->setSpacing(8);

    auto* header = new QHBoxLayout;
    m_header = new CorvaneText(model->headerText(), TextStyleType::lightText, 12, CorvaneTheme::Text::secondary());
    m_header->setContentsMargins(0, 10, 0, 0);
    header->addWidget(m_header);
    header->addStretch();
    m_stopButton = new SubmitButtonView(
        QStringLiteral("Stop sharing"), CorvaneTheme::Background::card(), CorvaneTheme::Primary::p500());
    header->addWidget(m_stopButton);
    outer->addLayout(header);

    m_error = new QLabel;
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(corvaneFont(TextStyleType::regularText, 12));
    m_error->setStyleSheet(QStringLiteral("color: #C45454;"));
    m_error->hide();
    outer->addWidget(m_error);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // A list that could not be loaded says so where the names would be, not only elsewhere.
    m_notice = new CorvaneText(QString(), TextStyleType::regularText, 12, CorvaneTheme::Text::secondary());
    m_notice->setObjectName(QStringLiteral("participantListNotice"));
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(5, 5, 5, 5);
    m_notice->hide();
    contentLayout->addWidget(m_notice);
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch();
    contentLayout->addLayout(m_rows, 1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    connect(m_stopButton, &QPushButton::clicked, this, &iCloudParticipantList::stopSharing);
    model->participants.subscribe(this, [this](const auto&) {
        rebuildRows();
        updateNotice();
    });
    model->loadState.subscribe(this, [this](auto) { updateNotice(); });
    model->stopping.subscribe(this, [this](bool stopping) { m_stopButton->setLoading(stopping); });
    model->errorText.subscribe(this, [this](const QString& text) {
        m_error->setText(text);
        m_error->setVisible(!text.isEmpty());
    });
    connect(model, &ParticipantListModel::closeRequested, this, &iCloudParticipantList::closeRequested);
    rebuildRows();
    updateNotice();
}

void iCloudParticipantList::updateNotice()
{
    if (!m_model) {
        return;
    }
    const QString notice = m_model->loadNotice();
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
}

void iCloudParticipantList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_model) {
        detach(m_model->fetchParticipants(), QStringLiteral("fetching the participants of a shared brain"));
    }
}

void iCloudParticipantList::stopSharing()
{
    if (m_model) {
        detach(m_model->stopSharing(), QStringLiteral("stopping a brain share"));
    }
}

void iCloudParticipantList::rebuildRows()
{
    if (!m_model) {
        return;
    }
    m_header->setText(m_model->headerText());
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    const int count = int(m_model->participants.get().size());
    for (int index = 0; index < count; ++index) {
        m_rows->insertWidget(index, makeParticipantRow(m_model->nameAt(index), index));
    }
}

QString iCloudParticipantList::headerText() const
{
    return m_header->text();
}

int iCloudParticipantList::rowCount() const
{
    return m_rows->count() - 1;
}

QWidget* iCloudParticipantList::rowAt(int index) const
{
    QLayoutItem* item = m_rows->itemAt(index);
    return item ? item->widget() : nullptr;
}

QString iCloudParticipantList::nameAt(int index) const
{
    QWidget* row = rowAt(index);
    auto* label = row ? row->findChild<CorvaneText*>(QStringLiteral("participantName")) : nullptr;
    return label ? label->text() : QString();
}

QString iCloudParticipantList::noticeText() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

QString iCloudParticipantList::errorText() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

} // namespace corvane::ui

#include "moc_iCloudParticipantList.cpp"
