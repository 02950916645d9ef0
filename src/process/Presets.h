#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

class DesktopSearchIndex;
struct PresetData;

/// A ready-made text the user picks from the status menu; applying it pastes `prompt`.
struct Preset
{
    QString title;
    QString prompt;
    QString instruction;
    QString type;
};

/// Reads a presets document: {"preset": [{"title", "prompt", "instruction", "type"}, …]}. An
/// element that lacks one of the four texts is skipped and logged, so one bad entry does not take
/// the others with it; a document that is not such an object gives no result.
std::optional<QList<Preset>> decodePresets(const QByteArray& json);
/// The presets shipped with the program under `fileName` (without ".json"); no result when there
/// is no such resource or it does not decode.
std::optional<QList<Preset>> loadPresetJson(const QString& fileName);

/// The preset titled exactly `title`: a built-in one first; else the first of the user's own
/// presets with that title and an instruction, whose prompt asks for the instruction (in its
/// format, when it has one) and ends with a "Begin" block.
std::optional<Preset> findPreset(const QList<Preset>& builtIn, const QList<PresetData>& custom, const QString& title);

/// Offers the presets to the desktop's search, each under its title: the built-in ones described by
/// their instruction, then the user's own that `findPreset` can apply (a title and an instruction),
/// which the presets manager indexes as they change. This desktop's index lives as long as the
/// program, so the launch offers them all again. Records "indexingPresets".
void indexPresetsData(DesktopSearchIndex& index, const QList<Preset>& builtIn, const QList<PresetData>& custom);

} // namespace corvane
