#pragma once

namespace corvane {

class ClassicHost;
class DashboardHost;
class MainWindowHost;
class OnboardingWindowHost;
class OverlayHost;
class PaletteHost;
class PreferencesHost;
class ShellHost;
class SupportHost;
class TemplateHost;
class TranscriptionHost;

/// The composition as each family of windows sees it, for the shell that opens them: it hands every
/// window the one interface of its family. All may be the same object (the program's composition
/// implements every one); each must outlive the shell.
struct WindowHosts
{
    ShellHost& shell;
    MainWindowHost& mainWindow;
    DashboardHost& dashboard;
    ClassicHost& classic;
    PreferencesHost& preferences;
    OnboardingWindowHost& onboarding;
    PaletteHost& palette;
    OverlayHost& overlay;
    TemplateHost& templates;
    SupportHost& support;
    TranscriptionHost& transcription;

    /// Every family over one object that implements them all.
    template<class Program> static WindowHosts over(Program& program)
    {
        return { program, program, program, program, program, program, program, program, program, program, program };
    }
};

} // namespace corvane
