// Default run-time options of the sanitizers for every program of a sanitizer build. The runtime
// calls these hooks before main(); ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS and TSAN_OPTIONS in the
// environment still override them. The suppression files explain each entry they hold.

#define CORVANE_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

// new_delete_type_mismatch is off: Qt WebEngine's Chromium frees objects through a base of another
// size inside its own library, where nothing can be mended. Our own code cannot make that mistake
// silently: deleting through a base without a virtual destructor is a compile error in this build
// (-Wdelete-non-virtual-dtor under -Werror).
CORVANE_SANITIZER_HOOK __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
           ":detect_stack_use_after_return=1:new_delete_type_mismatch=0";
}

CORVANE_SANITIZER_HOOK __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

CORVANE_SANITIZER_HOOK __lsan_default_options()
{
    return "suppressions=" CORVANE_SUPPRESSIONS_DIR "/lsan.supp:print_suppressions=0";
}

// die_after_fork is off: QProcess starts its child with clone(CLONE_VM | CLONE_VFORK), so the
// child's ThreadSanitizer state is written into the parent's memory, and the parent's next new
// thread (the desktop suite starts its peer application, then a monitor thread) was taken for a
// thread started in a forked child and stopped the whole process.
CORVANE_SANITIZER_HOOK __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1:history_size=4:ignore_noninstrumented_modules=1"
           ":die_after_fork=0:suppressions=" CORVANE_SUPPRESSIONS_DIR "/tsan.supp:print_suppressions=0";
}
