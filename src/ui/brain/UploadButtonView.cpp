#include "ui/brain/UploadButtonView.h"

#include "brain/AddWebModel.h"
#include "brain/BrainViewModel.h"
#include "foundation/Tasks.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/SubmitButtonView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane::ui {

const QString UploadButtonView::placeholderWarning
    = QStringLiteral("Update the brain name before adding data, marked with a red border above.");

UploadButtonView::UploadButtonView(BrainViewModel& brains, QWidget* parent)
    : QWidget(parent)
    , m_brains(brains)
{
    setObjectName(QStringLiteral("uploadButtonView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 15, 0, 0);
    column->setSpacing(15);
    m_warning = new CorvaneText(placeholderWarning, TextStyleType::regularText, 12, KitColor::alertColor(), 1.0, this);
    m_warning->setContentsMargins(0, 10, 0, 10);
    column->addWidget(m_warning, 0, Qt::AlignHCenter);
    auto source = [this](const QString& title, QHBoxLayout* row) {
        auto* button = new SubmitButtonView(title, KitColor::primary(), KitColor::privacyButtonColor(), this);
        button->setToolTip(QStringLiteral("Add these from the brain's sources"));
        row->addWidget(button);
        m_sources.append(button);
    };
    auto* first = new QHBoxLayout();
    first->setSpacing(5);
    source(QStringLiteral("PDF"), first);
    source(QStringLiteral("DOCX"), first);
    source(QStringLiteral("Image"), first);
    m_addUrl
        = new SubmitButtonView(QStringLiteral("Add URL"), KitColor::primary(), KitColor::privacyButtonColor(), this);
    m_addUrl->setObjectName(QStringLiteral("addUrlButton"));
    first->addWidget(m_addUrl);
    source(QStringLiteral("Others"), first);
    column->addLayout(first);
    auto* second = new QHBoxLayout();
    second->setSpacing(5);
    source(QStringLiteral("Audio files"), second);
    source(QStringLiteral("Notion Folder"), second);
    source(QStringLiteral("Obsidian Folder"), second);
    source(QStringLiteral("Roam Folder"), second);
    column->addLayout(second);
    connect(m_addUrl, &QAbstractButton::clicked, this, [this] { openAddressSheet(); });
    connect(&m_brains, &ObservableObject::objectWillChange, this,
        [this] { QMetaObject::invokeMethod(this, &UploadButtonView::refresh, Qt::QueuedConnection); });
    connect(&m_brains.brainCreation(), &ObservableObject::objectWillChange, this,
        [this] { QMetaObject::invokeMethod(this, &UploadButtonView::refresh, Qt::QueuedConnection); });
    refresh();
}

QAbstractButton* UploadButtonView::addUrlButton() const
{
    return m_addUrl;
}

void UploadButtonView::refresh()
{
    const bool canSave = m_brains.brainCreation().canSaveData.get();
    const std::optional<BrainItemNew> brain = m_brains.selectedBrain.get();
    const bool placeholder = brain && brain->name && brain->name->toLower() == u"change me";
    m_warning->setVisible(!canSave && placeholder);
    for (SubmitButtonView* button : std::as_const(m_sources)) {
        button->setActionDisabled(true);
    }
    m_addUrl->setActionDisabled(!canSave);
}

QDialog* UploadButtonView::openAddressSheet()
{
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("addressSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(sheet);
    auto* entry = new AddressEntrySheet(m_brains, sheet);
    column->addWidget(entry);
    QPointer<QDialog> owner(sheet);
    connect(entry, &AddressEntrySheet::saved, sheet, [owner] {
        if (owner) {
            owner->close();
        }
    });
    sheet->open();
    return sheet;
}

AddressEntrySheet::AddressEntrySheet(BrainViewModel& brains, QWidget* parent)
    : QWidget(parent)
    , m_brains(brains)
    , m_model(new AddWebModel(brains, indexing::BrainFileType::WebURL, false, this))
{
    setFixedSize(300, 200);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(new CorvaneText(
        QStringLiteral("Enter the URLs"), TextStyleType::regularText, 12, AssetColor::activeTextLumeno(), 1.0, this));
    auto* help = new CorvaneText(
        QStringLiteral(
            "Use newline to enter multiple URLs. Only the respective URL content is fetched, not recursively."),
        TextStyleType::lightText, 11, AssetColor::activeTextLumeno(), 1.0, this);
    help->setWordWrap(true);
    column->addWidget(help);
    m_editor = new QPlainTextEdit(this);
    m_editor->setTabChangesFocus(true);
    column->addWidget(m_editor, 1);
    m_error = new CorvaneText(QString(), TextStyleType::regularText, 11, KitColor::alertColor(), 1.0, this);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 10, 0, 0);
    row->addStretch(1);
    m_save = new SubmitButtonView(QStringLiteral("Save"), KitColor::primary(), KitColor::privacyButtonColor(), this);
    row->addWidget(m_save);
    column->addLayout(row);
    connect(m_save, &QAbstractButton::clicked, this, [this] {
        m_model->text.set(m_editor->toPlainText());
        detach(m_model->pressMainButton(), QStringLiteral("Adding addresses from the brain panel"));
    });
    connect(m_model, &AddWebModel::added, this, &AddressEntrySheet::saved);
    connect(m_model, &ObservableObject::objectWillChange, this,
        [this] { QMetaObject::invokeMethod(this, &AddressEntrySheet::refresh, Qt::QueuedConnection); });
    refresh();
}

void AddressEntrySheet::refresh()
{
    const std::optional<BrainItemNew> brain = m_brains.selectedBrain.get();
    // The placeholder name is refused as typed by the panel ("Change me", exactly).
    const bool placeholder = brain && brain->name == QStringLiteral("Change me");
    m_save->setActionDisabled(placeholder || !m_model->canPress());
    m_save->setLoading(m_model->isLoading.get());
    m_error->setText(m_model->errorMessage.get());
    m_error->setVisible(!m_model->errorMessage.get().isEmpty());
}

} // namespace corvane::ui

#include "moc_UploadButtonView.cpp"
