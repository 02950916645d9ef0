#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <deque>

namespace corvane {

/// How the user wrote each person where a text of the scope named them, beside the placeholder that left in its
/// place: one placeholder stands for "Anna Kowalczyk", "Kowalczyk" and "Anna", and an answer gets back in each place
/// the form the user wrote there, not one form for all.
///
/// A placeholder of the answer takes the form of the mention whose words around it the answer repeats (an answer
/// that repeats the text sent, whole or in another order, comes back as the user wrote it); behind a title
/// ("Frau PERSON_1") the form the user wrote behind a title, else the surname; elsewhere the one form the latest text
/// that named the person used ("Whitaker" asked about after "Rose Whitaker"), or the map's value, the name in full,
/// where that text used several. The map's value alone is left for a person no kept mention names.
///
/// Not thread-safe: its owner serialises every call, as for the scope's map.
class WrittenMentions
{
public:
    /// Keeps that `written` left as `placeholder` at `[start, end)` of `sent` (the text as it left). A person's
    /// oldest mentions are let go beyond a bound, so a long conversation keeps its latest ones.
    void record(const QString& placeholder, const QString& written, QStringView sent, qsizetype start, qsizetype end);
    /// The mentions recorded from now on are of another text than those before. An answer the scope restored, sent
    /// back with a later request, names people in the model's words, not the user's: only the mentions of it the
    /// user's texts had already are kept.
    void beginText(bool restoredAnswer = false)
    {
        ++m_texts;
        m_inAnswer = restoredAnswer;
    }

    /// `survivor`'s mentions take `retired`'s too, as the older ones: an answer that repeats a text sent under
    /// `retired`, now sent again under `survivor`, still gets the form the user wrote there. `retired` keeps its own.
    void merge(const QString& retired, const QString& survivor);

    /// `response` with every placeholder of `values` (placeholder to the map's value) put back as described above;
    /// a word no value stands behind is left as written.
    QString restore(const QString& response, const QHash<QString, QString>& values) const;

private:
    struct Mention
    {
        QString written;
        /// The sent text just before and after the placeholder, a mark where the text began or ended.
        QString before;
        QString after;
        /// Whether a title stood right before it ("Frau", "Mrs.").
        bool afterTitle = false;
        /// Of the three texts above: a long conversation records a person's name thousands of times, each against
        /// every mention kept, and most differ in a word of their context the fingerprint tells at once.
        size_t fingerprint = 0;
        /// The text it was first recorded from: the same words sent again later (a history each request carries)
        /// say nothing newer about how the user names the person.
        quint64 text = 0;
    };
    QString chosenFor(
        const QString& placeholder, QStringView response, qsizetype start, qsizetype end, const QString& value) const;

    /// Each placeholder's mentions, oldest first; the same mention recorded again (a history sent on each turn)
    /// is kept once.
    QHash<QString, std::deque<Mention>> m_mentions;
    quint64 m_texts = 0;
    bool m_inAnswer = false;
};

} // namespace corvane
