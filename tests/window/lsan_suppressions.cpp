// Leaks that the sanitizer build reports in the libraries under SDL, not in our code. The
// sanitizers ask the program for these texts; other builds never call them.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __asan_default_options();

extern "C" const char* __lsan_default_suppressions() {
    return
        // D-Bus, which SDL's X11 video opens for the screensaver, keeps its read buffer to the end.
        "leak:libdbus-1.so\n"
        // Mesa's GLX driver allocates while SDL opens its GL window and is unloaded before the
        // check runs, so the check no longer sees what still points at the memory.
        "leak:libGLX_mesa.so\n";
}

// Mesa is built without frame pointers: only the slow unwinder gets from its allocations
// back to the library named above.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
