#pragma once

#include "host/HostServices.h"

#include <memory>

namespace corvane {

class AIEntries;
class FilePathHub;
class ShellWritingHost;

/// What the writing-template windows ask of the composition.
class TemplateHost : public virtual HostServices
{
public:
    virtual ~TemplateHost() = default;

    /// The writing features' entry points: snippets, tones, completions.
    virtual std::shared_ptr<AIEntries> aiEntries() const = 0;

    /// Where brains and the program's own files live.
    virtual std::shared_ptr<FilePathHub> brainPaths() const = 0;

    /// Reads the selection of the application in front and pastes text back into it.
    virtual std::shared_ptr<ShellWritingHost> writingHost() const = 0;

protected:
    TemplateHost() = default;
    TemplateHost(const TemplateHost&) = default;
    TemplateHost& operator=(const TemplateHost&) = default;
};

} // namespace corvane
