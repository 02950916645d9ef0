#pragma once

#include "foundation/Result.h"
#include "store/Entities.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

class StoreContext;
class ToneShortcuts;

/// The rules a tone must meet to be saved, the same in every tone editor.
namespace toneRules {

inline constexpr int minSampleGraphemes = 144;
inline constexpr int maxSampleGraphemes = 480;

/// The name its shortcut is recorded under.
QString shortcutName(const QString& title);
/// Empty once trailing spaces and tabs are removed.
bool isBlankTitle(const QString& title);
/// Another tone (not `self`) has this title. Titles compare as stored (trailing blanks count),
/// in normalised form, so "é" typed either way is one title.
bool isTitleTaken(const QString& title, const QList<ToneItem>& tones, const QUuid& self);
/// The built-in tones' names ("Professional", "Casual", "Friendly"), in any letter case and
/// with trailing blanks: the tone menus would list two tones of one name.
bool isReservedTitle(const QString& title);
/// 144 to 480 characters as the user sees them.
bool sampleFits(const QString& sample);
/// The limit in words, "144 to 480 characters": every editor and message says it this one way.
QString sampleLengthWords();
/// "New Tone N" with N one more than the tones listed, counted up past any title in use.
QString newToneTitle(const QList<ToneItem>& tones);

} // namespace toneRules

/// What one tone editor asks of a tone. The default is the preferences' (two samples of 144 to
/// 480 characters, "New Tone N"); the classic tones manager takes any number of samples of 121 to
/// 240, refuses the built-in names and starts new tones as "My Email Tone".
struct ToneRules
{
    int minSampleGraphemes = toneRules::minSampleGraphemes;
    int maxSampleGraphemes = toneRules::maxSampleGraphemes;
    /// The samples a tone needs; 0: as many as it has, each fitting (none at all is fine, a
    /// missing list is not).
    int sampleCount = 2;
    /// Titles no tone may take (exact, case-sensitive); empty: the built-in names in any letter case
    /// (`toneRules::isReservedTitle`).
    QStringList reservedTitles;
    /// The title of a new tone; empty: "New Tone N".
    QString newTitle;
    bool newToneShowsAsRewrite = true;

    bool sampleFits(const QString& sample) const;
    /// The classic tones manager's.
    static ToneRules classic();
};

/// The one place tones are edited: a draft (a new tone, or a copy of a stored one) that reaches
/// the store only when it is committed and still meets the rules then. Reading never deletes
/// anything; renaming moves the tone's shortcut and removing resets it. GUI thread (the store's
/// view context).
class ToneEditing
{
public:
    ToneEditing(StoreContext& context, ToneShortcuts& shortcuts, ToneRules rules = {});
    const ToneRules& rules() const { return m_rules; }

    /// Every stored tone, in store order. A failed read keeps the last list and is returned.
    Result<QList<ToneItem>> reload();
    const QList<ToneItem>& tones() const { return m_tones; }

    /// A new tone with a title no tone has, empty samples and "show as rewrite" on; nothing is stored.
    const ToneItem& beginNew();
    /// A copy of a stored tone to edit.
    void begin(const ToneItem& tone);
    void cancel() { m_draft.reset(); }
    const std::optional<ToneItem>& draft() const { return m_draft; }
    bool isNew() const { return m_draft && !m_stored.contains(m_draft->objectId); }

    void setTitle(const QString& title);
    void setSample(int index, const QString& text);
    void setShowAsRewrite(bool on);

    bool titleIsFree() const;
    bool samplesFit() const;
    /// Both rules hold for the draft as it stands now.
    bool canSave() const { return titleIsFree() && samplesFit(); }

    /// Stores the draft when the rules hold (checked again here), moving its shortcut when the
    /// title changed; the draft ends. A refusal or a failed save keeps the draft and stores nothing.
    Result<ToneItem> commit();
    /// Deletes a stored tone and resets its shortcut; a draft of it ends.
    Result<void> remove(const QUuid& id);

private:
    StoreContext* m_context;
    ToneShortcuts* m_shortcuts;
    ToneRules m_rules;
    QList<ToneItem> m_tones;
    QSet<QUuid> m_stored;
    std::optional<ToneItem> m_draft;
};

inline const QString toneEditingErrorDomain = QStringLiteral("tones");

enum class ToneEditingError
{
    nothingToSave = 1,
    breaksRules = 2,
};

} // namespace corvane
