#pragma once

#include "foundation/Result.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

/// The slides a model writes for "Create a presentation", and the presentation file made of them.
namespace presentation {

inline const QString errorDomain = QStringLiteral("presentation");
enum PresentationError
{
    Decode = 1,
    NoSlides = 2,
    CannotWrite = 3,
    /// The step would drive a presentation application, which this desktop does not offer.
    Unavailable = 4,
};

struct Slide
{
    QString title;
    /// "Text" makes a title-only slide; anything else a title with bullets.
    QString type;
    QString body;
    bool operator==(const Slide&) const = default;
};

/// A JSON array of slides (or the same written with "$$" in place of quotes, as the generator's
/// prompt teaches), with keys spelled "title"/"type"/"body" or "Title"/"Type"/"Body"; a body
/// may be an array of strings, one per line. Fails with "Expected to decode String or [String]"
/// for a body of another kind.
Result<QList<Slide>> decodeSlides(const QString& modelAnswer);

/// The slide as it goes into the file: title and body trimmed, the title cut to 100 characters,
/// doubled quotes made single and numbered-list prefixes removed; numbers that belong to the
/// text (a year at the end, "3 reasons" at the start) stay. Nothing when the title is empty.
std::optional<Slide> validateSlide(Slide slide);

/// Writes a PowerPoint file (opened by LibreOffice Impress and others) with a title slide and
/// one slide per valid slide. Fails with `NoSlides` when none is valid; the file is written
/// beside its place and renamed in, so a failed write leaves no half file.
Result<void> writePptx(const QString& path, const QString& title, const QList<Slide>& slides);

/// What the model's answer becomes: decoded, checked and written to `path`; the number of slides.
Result<int> createPresentation(const QString& modelAnswer, const QString& title, const QString& path);

/// The generator's prompt: the worked example, then the ask for `title`, in `language` when one
/// is given. The title goes in as typed.
QString generatorPrompt(const QString& title, const QString& language);

} // namespace presentation

} // namespace corvane
