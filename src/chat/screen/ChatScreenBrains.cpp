#include "chat/screen/ChatScreenBrains.h"

#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainViewModel.h"

#include <QTimer>

namespace corvane::chat {

BrainViewModelScreenBrains::BrainViewModelScreenBrains(BrainViewModel* brains, Extras extras, QObject* parent)
    : ChatScreenBrains(parent)
    , m_brains(brains)
    , m_extras(std::move(extras))
{
    if (brains) {
        // The controller announces before it writes: the screen reads after the write has landed.
        connect(brains, &ObservableObject::objectWillChange, this,
            [this] { QTimer::singleShot(0, this, &ChatScreenBrains::changed); });
        connect(&brains->connectedSources(), &ObservableObject::objectWillChange, this,
            [this] { QTimer::singleShot(0, this, &ChatScreenBrains::changed); });
        connect(&brains->fileCountBadges(), &ObservableObject::objectWillChange, this,
            [this] { QTimer::singleShot(0, this, &ChatScreenBrains::changed); });
    }
    if (m_extras.questions) {
        m_extras.questions->questionsUpdated.subscribe(this, [this](const QUuid&) { Q_EMIT questionsChanged(); });
    }
}

std::optional<QString> BrainViewModelScreenBrains::selectedBrainName() const
{
    if (!m_brains || !m_brains->selectedBrain.get()) {
        return std::nullopt;
    }
    return m_brains->selectedBrain.get()->name.value_or(QString());
}

std::optional<QUuid> BrainViewModelScreenBrains::selectedBrainId() const
{
    if (!m_brains || !m_brains->selectedBrain.get()) {
        return std::nullopt;
    }
    return m_brains->selectedBrain.get()->brainId;
}

std::optional<SelectedBrainRecord> BrainViewModelScreenBrains::selectedRecord() const
{
    if (!m_brains || !m_brains->selectedBrain.get()) {
        return std::nullopt;
    }
    const BrainItemNew& brain = *m_brains->selectedBrain.get();
    return SelectedBrainRecord { brain.provider, brain.model };
}

QStringList BrainViewModelScreenBrains::brainNames() const
{
    QStringList names;
    if (m_brains) {
        for (const BrainItemNew& brain : m_brains->brain.get()) {
            names << brain.name.value_or(QString());
        }
    }
    return names;
}

std::optional<int> BrainViewModelScreenBrains::cachedFileCount(const QUuid& brainId) const
{
    return m_brains ? m_brains->fileCountBadges().cachedTotalFileCountForBrain(brainId) : std::nullopt;
}

void BrainViewModelScreenBrains::loadFileCountIfNeeded(const QUuid& brainId)
{
    if (m_brains) {
        m_brains->fileCountBadges().loadBrainFileCountIfNeeded(brainId);
    }
}

int BrainViewModelScreenBrains::webpagesCount() const
{
    const ConnectedSource* source = m_brains
        ? connectedSourceOf(m_brains->connectedSources().cached.get(), indexing::BrainFileType::WebURL)
        : nullptr;
    return source ? source->fileCount : 0;
}

int BrainViewModelScreenBrains::integrationsCount() const
{
    const ConnectedSource* source = m_brains
        ? connectedSourceOf(m_brains->connectedSources().cached.get(), indexing::BrainFileType::Integrations)
        : nullptr;
    return source ? source->fileCount : 0;
}

bool BrainViewModelScreenBrains::isCurrentChatOffline(const QString& chatProvider) const
{
    return m_extras.isOffline && m_extras.isOffline(chatProvider);
}

std::optional<QList<SuggestedQuestion>> BrainViewModelScreenBrains::cachedQuestions(const QString& brainName) const
{
    return m_extras.cachedQuestions ? m_extras.cachedQuestions(brainName) : std::nullopt;
}

} // namespace corvane::chat

#include "moc_ChatScreenBrains.cpp"
