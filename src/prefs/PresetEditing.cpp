/*
 * Keeps edits to presets as drafts and commits them one at a time. The setters go through
 * draftOf(), which copies a preset into m_drafts on its first edit, and shown() prefers that draft
 * to the stored value. save() checks the rules, writes one preset to the store context, ends its
 * draft, indexes its title and reloads. m_stored changes only in reload(), and save() and remove()
 * look presets up there, so a list must have been read before they can find anything.
 */
#include "prefs/PresetEditing.h"

#include "foundation/DebugLog.h"
#include "platform/DesktopSearchIndex.h"
#include "redaction/ProgramText.h"
#include "store/StoreContext.h"

namespace corvane {

namespace presetRules {

// An absent text gives false and so does "a", while "" and " \n" give true. canSave() therefore
// accepts a preset with no title at all but refuses one whose title is blank.
bool isPresentAndEmpty(const std::optional<QString>& text)
{
    return text && text->trimmed().isEmpty();
}

bool canFill(const PresetData& preset)
{
    return !isPresentAndEmpty(preset.instruction);
}

bool canSave(const PresetData& preset)
{
    return !isPresentAndEmpty(preset.title) && !isPresentAndEmpty(preset.instruction);
}

QString fillPrompt(const QString& instruction)
{
    // Built once and reused. The text ends with an open "Input:", which the user's instruction
    // fills; the closing "Output:" then leaves the model to continue with a format, as in the
    // three examples.
    static const QString examples = QStringLiteral(
        "Write a suitable output format to feed the GPT-3 model.\nInput:\nWrite a press release based on the "
        "following information.\nCompany description: DESCRIPTION\nCompany name: NAME\nAnnouncement: "
        "ANNOUNCEMENT\n\nOutput:\n## ${Attention-grabbing headline} ##\n## ${Subtitle that quickly summarizes the "
        "story} ##\n### Introduction ###\n${Write captivating introduction}\n### Closing ###\n${Write closing "
        "paragraph}\n\n\nInput:\nWrite market research.\nIdeal client: CLIENT_TYPE\nThe problem they want to solve: "
        "PROBLEM_STATEMENT\nService: SERVICE_OFFERED\n\nOutput:\n## The client's challenges ##\n${List the 10 "
        "biggest challenges for CLIENT_TYPE}\n\n## Challenges with the problem described above ##\n${List the 10 "
        "biggest challenges with PROBLEM_STATEMENT}\n\n\nInput:\nWrite a product review.\nProduct: NAME\n\nFeature "
        "1: FEATURE_1\nFeature 2: FEATURE_2\nFeature 3: FEATURE_3\n\nBenefit 1: BENEFIT_1\nBenefit 2: "
        "BENEFIT_2\nBenefit 3: BENEFIT_3\n\nOutput:\n## Headline ##\n${Write an attention-grabbing headline}\n## "
        "Sections ##\n${Give a numbered list of five sections for the blog post, each several paragraphs long.}\n## "
        "Blog post ##\n${Write the text outlined above. Include section headings.}\n\nInput:");
    // The examples' capitalised stand-ins (CLIENT_TYPE, NAME) are the program's words: only the
    // user's instruction between them is scanned for personal data.
    return programText::ours(examples) + instruction + programText::ours(QStringLiteral("\n\nOutput:"));
}

} // namespace presetRules

PresetEditing::PresetEditing(StoreContext& context, DesktopSearchIndex& index)
    : m_context(&context)
    , m_index(&index)
{ }

Result<QList<PresetData>> PresetEditing::reload()
{
    Result<QList<PresetData>> fetched = m_context->fetch<PresetData>();
    if (!fetched) {
        print("Presets could not be read: ", fetched.error());
        return fetched.error();
    }
    m_stored = *fetched;
    return m_stored;
}

std::optional<PresetData> PresetEditing::shown(const QUuid& id) const
{
    // The draft is looked up first, so an edited preset never shows its stored text.
    if (const auto draft = m_drafts.constFind(id); draft != m_drafts.cend()) {
        return *draft;
    }
    for (const PresetData& preset : m_stored) {
        if (preset.objectId == id) {
            return preset;
        }
    }
    return std::nullopt;
}

Result<PresetData> PresetEditing::create(const QString& language)
{
    PresetData preset;
    preset.objectId = QUuid::createUuid();
    preset.title = presetRules::newTitle;
    preset.instruction = presetRules::newInstruction;
    // The format is present but empty, not absent; canSave() does not look at it.
    preset.format = QString();
    preset.language = language;
    m_context->insert(preset);
    if (Result<void> saved = m_context->save(); !saved) {
        print("The new preset was not saved: ", saved.error());
        return saved.error();
    }
    // The title is passed twice because it also identifies the entry: remove() deletes by title
    // and domain alone.
    m_index->index({ *preset.title, *preset.title, presetRules::searchDomain });
    // The preset is already stored, so a failed read does not fail the creation. The old list then
    // stays, and save() does not know the new preset until a later reload() succeeds.
    static_cast<void>(reload());
    return preset;
}

// Gives the draft to write to, copying the shown preset when there is none. Changing the title and
// then the format thus edits one copy and keeps both changes. The reference points into m_drafts,
// so it is for immediate use, before the hash changes again.
PresetData& PresetEditing::draftOf(const QUuid& id)
{
    if (!m_drafts.contains(id)) {
        // An unknown id gets a draft holding nothing but that id; save() refuses it later.
        m_drafts.insert(id, shown(id).value_or(PresetData { id, {}, {}, {}, {} }));
    }
    return m_drafts[id];
}

void PresetEditing::setTitle(const QUuid& id, const QString& title)
{
    draftOf(id).title = title;
}

void PresetEditing::setInstruction(const QUuid& id, const QString& instruction)
{
    draftOf(id).instruction = instruction;
}

void PresetEditing::setFormat(const QUuid& id, const QString& format)
{
    draftOf(id).format = format;
}

Result<PresetData> PresetEditing::save(const QUuid& id)
{
    // A copy, so it stays valid when the draft is removed further down.
    const std::optional<PresetData> preset = shown(id);
    bool known = false;
    for (const PresetData& stored : m_stored) {
        known = known || stored.objectId == id;
    }
    // A draft alone is not enough: it can belong to an id that is missing from m_stored.
    if (!preset || !known) {
        return AppError(presetEditingErrorDomain, int(PresetEditingError::unknownPreset),
            QStringLiteral("This preset is no longer stored."));
    }
    if (!presetRules::canSave(*preset)) {
        return AppError(presetEditingErrorDomain, int(PresetEditingError::breaksRules),
            QStringLiteral("A preset needs a title and an instruction."));
    }
    m_context->update(*preset);
    if (Result<void> saved = m_context->save(); !saved) {
        print("The preset was not saved: ", saved.error());
        return saved.error();
    }
    // The draft ends only after the store has saved, so a failure above leaves the user's edits in
    // place.
    m_drafts.remove(id);
    // The rules let an absent title through, and without one there is nothing to index under.
    if (preset->title) {
        m_index->index({ *preset->title, *preset->title, presetRules::searchDomain });
    }
    static_cast<void>(reload());
    return *preset;
}

Result<void> PresetEditing::remove(const QUuid& id)
{
    m_drafts.remove(id);
    std::optional<PresetData> stored;
    for (const PresetData& preset : m_stored) {
        if (preset.objectId == id) {
            stored = preset;
        }
    }
    // An id that is not stored counts as removed, so a second call for the same preset succeeds
    // and touches neither store nor index.
    if (!stored) {
        return {};
    }
    if (stored->title && !stored->title->isEmpty()) {
        m_index->remove({ *stored->title }, presetRules::searchDomain);
    }
    m_context->remove(*stored);
    if (Result<void> saved = m_context->save(); !saved) {
        print("The preset was not removed: ", saved.error());
        return saved.error();
    }
    static_cast<void>(reload());
    return {};
}

} // namespace corvane
