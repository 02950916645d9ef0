#pragma once

#include "foundation/Result.h"

#include <QDateTime>
#include <QString>

namespace corvane {

/// Text the user captured from another application, kept as a Markdown note in the brains folder
/// so that the brain's indexing picks it up.
namespace capturedNotes {

struct CapturedText
{
    QString brainName;
    QString text;
    /// The application it came from ("org.mozilla.firefox"); empty when unknown.
    QString appId;
    /// The page it came from; empty when none.
    QString url;
    /// The source window's title.
    QString windowTitle;
    QDateTime capturedAt;
};

/// The first 35 characters of the title, with everything but letters, digits and blanks, and
/// then every space, turned into "_": «Re: Plan (v2)» gives «Re__Plan__v2_».
QString sanitisedTitle(const QString& windowTitle);

/// Writes the note under <brains>/notes/<brain>/<yyyy_MM>/<app id with "_" for ".">/ and returns
/// its path. Brain and application names never lead outside the notes folder; a second capture
/// with the same title in the same minute gets its own file ("… 2.md") instead of replacing the
/// first.
Result<QString> saveNote(const QString& brainsDirectory, const CapturedText& captured);

} // namespace capturedNotes

} // namespace corvane
