/*
 * Edits one tone at a time as a draft, checked against a set of rules and the tones last read from
 * the store. reload() fills that list and has to come first, since title checks, numbered default
 * titles, shortcut renames and removal look there. commit() writes the draft, moves the shortcut
 * on a rename, ends the draft and reads the list again. The ToneRules given at construction set
 * the sample lengths, sample count and reserved titles.
 */
#include "prefs/ToneEditing.h"

#include "ai/engine/WritingPrompts.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "prefs/PreferencesServices.h"
#include "store/StoreContext.h"

#include <QSet>

namespace corvane {

namespace toneRules {

QString shortcutName(const QString& title)
{
    return title + QStringLiteral("-toneRewriteHotkey");
}

// Steps back over spaces and tabs, so a title is blank when it holds nothing else; a line break
// counts as text.
bool isBlankTitle(const QString& title)
{
    qsizetype end = title.size();
    while (end > 0 && (title[end - 1] == u' ' || title[end - 1] == u'\t')) {
        --end;
    }
    return end == 0;
}

// Both titles are brought to Unicode form C, so an "é" typed as one code point matches one built
// from e and an accent; letter case still counts. `self` is skipped so that a tone does not clash
// with its own stored title.
bool isTitleTaken(const QString& title, const QList<ToneItem>& tones, const QUuid& self)
{
    const QString wanted = title.normalized(QString::NormalizationForm_C);
    for (const ToneItem& tone : tones) {
        if (tone.objectId != self && tone.title && tone.title->normalized(QString::NormalizationForm_C) == wanted) {
            return true;
        }
    }
    return false;
}

bool isReservedTitle(const QString& title)
{
    // Trailing spaces and tabs are dropped first, so "casual " is reserved too.
    QString trimmed = title;
    while (trimmed.endsWith(u' ') || trimmed.endsWith(u'\t')) {
        trimmed.chop(1);
    }
    for (const char* reserved : { "Professional", "Casual", "Friendly" }) {
        if (trimmed.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

bool sampleFits(const QString& sample)
{
    const qsizetype count = graphemeCount(sample);
    return count >= minSampleGraphemes && count <= maxSampleGraphemes;
}

QString sampleLengthWords()
{
    return QStringLiteral("%1 to %2 characters").arg(minSampleGraphemes).arg(maxSampleGraphemes);
}

QString newToneTitle(const QList<ToneItem>& tones)
{
    // Starts one above the number of tones and moves past taken names: with two tones, one of them
    // "New Tone 3", the result is "New Tone 4". A finite list can block only so many numbers, so
    // the loop ends.
    for (qsizetype n = tones.size() + 1;; ++n) {
        const QString title = QStringLiteral("New Tone ") + QString::number(n);
        if (!isTitleTaken(title, tones, QUuid())) {
            return title;
        }
    }
}

} // namespace toneRules

bool ToneRules::sampleFits(const QString& sample) const
{
    const qsizetype count = graphemeCount(sample);
    return count >= minSampleGraphemes && count <= maxSampleGraphemes;
}

ToneRules ToneRules::classic()
{
    ToneRules rules;
    rules.minSampleGraphemes = 121;
    rules.maxSampleGraphemes = 240;
    // Zero means no fixed number: the samples a tone already has decide how many can be edited and
    // are checked.
    rules.sampleCount = 0;
    rules.reservedTitles = defaultTones();
    rules.newTitle = QStringLiteral("My Email Tone");
    rules.newToneShowsAsRewrite = false;
    return rules;
}

// Keeps pointers to the context and the shortcuts, so both must outlive this object.
ToneEditing::ToneEditing(StoreContext& context, ToneShortcuts& shortcuts, ToneRules rules)
    : m_context(&context)
    , m_shortcuts(&shortcuts)
    , m_rules(std::move(rules))
{ }

Result<QList<ToneItem>> ToneEditing::reload()
{
    Result<QList<ToneItem>> fetched = m_context->fetch<ToneItem>();
    if (!fetched) {
        print("Tones could not be read: ", fetched.error());
        return fetched.error();
    }
    // The list and the set of stored ids are replaced together, after the read has succeeded; a
    // failed read leaves both as they were.
    m_tones = *fetched;
    m_stored.clear();
    for (const ToneItem& tone : m_tones) {
        m_stored.insert(tone.objectId);
    }
    return m_tones;
}

const ToneItem& ToneEditing::beginNew()
{
    ToneItem tone;
    tone.objectId = QUuid::createUuid();
    tone.title = m_rules.newTitle.isEmpty() ? toneRules::newToneTitle(m_tones) : m_rules.newTitle;
    // Two empty slots give setSample() places to write even when the rules fix no count.
    tone.examples = QStringList { QString(), QString() };
    tone.showAsRewrite = m_rules.newToneShowsAsRewrite;
    m_draft = tone;
    return *m_draft;
}

void ToneEditing::begin(const ToneItem& tone)
{
    m_draft = tone;
}

void ToneEditing::setTitle(const QString& title)
{
    if (m_draft) {
        m_draft->title = title;
    }
}

void ToneEditing::setSample(int index, const QString& text)
{
    // With a fixed count of 3 and one sample present, index 2 is allowed: the list is padded to
    // three entries before the write. Without a fixed count the list cannot grow here, and an
    // index past its end is ignored.
    const int count = m_rules.sampleCount > 0 ? m_rules.sampleCount
                                              : int(m_draft ? m_draft->examples.value_or(QStringList()).size() : 0);
    if (!m_draft || index < 0 || index >= count) {
        return;
    }
    QStringList examples = m_draft->examples.value_or(QStringList());
    while (examples.size() < count) {
        examples.push_back(QString());
    }
    examples[index] = text;
    m_draft->examples = examples;
}

void ToneEditing::setShowAsRewrite(bool on)
{
    if (m_draft) {
        m_draft->showAsRewrite = on;
    }
}

bool ToneEditing::titleIsFree() const
{
    if (!m_draft) {
        return false;
    }
    const QString title = m_draft->title.value_or(QString());
    // A filled list in the rules is matched exactly; an empty one falls back to the built-in
    // names, where letter case is ignored.
    const bool reserved
        = m_rules.reservedTitles.isEmpty() ? toneRules::isReservedTitle(title) : m_rules.reservedTitles.contains(title);
    return !toneRules::isBlankTitle(title) && !reserved && !toneRules::isTitleTaken(title, m_tones, m_draft->objectId);
}

bool ToneEditing::samplesFit() const
{
    if (!m_draft || !m_draft->examples) {
        return false;
    }
    const QStringList& examples = *m_draft->examples;
    // Under a fixed count, too few samples fail and those beyond the count are not checked.
    const qsizetype checked = m_rules.sampleCount > 0 ? m_rules.sampleCount : examples.size();
    if (examples.size() < checked) {
        return false;
    }
    for (qsizetype index = 0; index < checked; ++index) {
        if (!m_rules.sampleFits(examples[index])) {
            return false;
        }
    }
    return true;
}

Result<ToneItem> ToneEditing::commit()
{
    if (!m_draft) {
        return AppError(
            toneEditingErrorDomain, int(ToneEditingError::nothingToSave), QStringLiteral("No tone is being edited."));
    }
    if (!canSave()) {
        return AppError(toneEditingErrorDomain, int(ToneEditingError::breaksRules),
            QStringLiteral("A tone needs a title of its own and samples of %1 to %2 characters.")
                .arg(m_rules.minSampleGraphemes)
                .arg(m_rules.maxSampleGraphemes));
    }
    ToneItem tone = *m_draft;
    std::optional<QString> previousTitle;
    // The old title comes from the list because the draft already carries the new one. A new tone
    // is not listed, so no shortcut is moved for it.
    for (const ToneItem& stored : m_tones) {
        if (stored.objectId == tone.objectId) {
            previousTitle = stored.title;
        }
    }
    if (isNew()) {
        m_context->insert(tone);
    } else {
        m_context->update(tone);
    }
    if (Result<void> saved = m_context->save(); !saved) {
        print("The tone was not saved: ", saved.error());
        return saved.error();
    }
    if (previousTitle && !previousTitle->isEmpty() && *previousTitle != tone.title) {
        m_shortcuts->rename(
            toneRules::shortcutName(*previousTitle), toneRules::shortcutName(tone.title.value_or(QString())));
    }
    m_draft.reset();
    // The tone is already stored, so a failed reread is not reported as a failed commit.
    static_cast<void>(reload());
    return tone;
}

Result<void> ToneEditing::remove(const QUuid& id)
{
    std::optional<ToneItem> stored;
    for (const ToneItem& tone : m_tones) {
        if (tone.objectId == id) {
            stored = tone;
        }
    }
    // Comes before the check for a stored tone, so a new one that was not saved yet can be
    // discarded by its id as well.
    if (m_draft && m_draft->objectId == id) {
        m_draft.reset();
    }
    if (!stored) {
        return {};
    }
    m_context->remove(*stored);
    if (Result<void> saved = m_context->save(); !saved) {
        print("The tone was not removed: ", saved.error());
        return saved.error();
    }
    if (stored->title && !stored->title->isEmpty()) {
        m_shortcuts->reset(toneRules::shortcutName(*stored->title));
    }
    static_cast<void>(reload());
    return {};
}

} // namespace corvane
