#pragma once

#include "foundation/Result.h"

#include <QString>

#include <optional>

namespace corvane {

/// Records the default microphone into a 16 kHz mono 16-bit WAVE file. Linux has no permission
/// gate for microphones, so "allowed" means an input device exists. GUI thread only.
class AudioCapture
{
public:
    virtual ~AudioCapture();
    virtual bool hasInputDevice() const = 0;
    /// Starts a recording into `path`. A recording still running is stopped (and its file finished)
    /// first, so the microphone is never held by a recorder nobody can stop. On failure nothing is
    /// recording afterwards and no file is left at `path`.
    virtual Result<void> start(const QString& path) = 0;
    /// Stops, finishes the file and returns its path; nothing when idle.
    virtual std::optional<QString> stop() = 0;
    virtual bool isRecording() const = 0;
};

/// Test double: "records" a steady tone for as long as the test advances it.
class ToneCapture final : public AudioCapture
{
public:
    bool hasInputDevice() const override { return m_hasDevice; }
    Result<void> start(const QString& path) override;
    std::optional<QString> stop() override;
    bool isRecording() const override { return m_path.has_value(); }

    /// Adds this much sound to the running recording.
    void advance(int milliseconds);
    void setHasInputDevice(bool has) { m_hasDevice = has; }
    void setFailsToStart(bool fails) { m_failsToStart = fails; }
    int starts() const { return m_starts; }
    int stops() const { return m_stops; }

private:
    bool m_hasDevice = true;
    bool m_failsToStart = false;
    std::optional<QString> m_path;
    qint64 m_samples = 0;
    int m_starts = 0;
    int m_stops = 0;
};

} // namespace corvane
