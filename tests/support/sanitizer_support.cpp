// What the sanitizer build needs around the libraries under SDL, whose own allocations are
// not our leaks. The sanitizers ask the program for the suppressions; other builds never do.
extern "C" const char* __asan_default_options();
extern "C" const char* __lsan_default_suppressions();
extern "C" int dlclose(void* library);

// The sanitizer's record of each thread's dynamic TLS blocks can come out with a bogus range
// here, one that starts a few kilobytes above address 0, and the leak check at the program's
// end then crashes reading it. Unrecorded, those blocks are scanned as the heap memory they are.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

extern "C" const char* __lsan_default_suppressions() {
    return
        // D-Bus, which SDL's X11 video opens for the screensaver, keeps its read buffer to the end.
        "leak:libdbus-1.so\n";
}

// SDL and Mesa unload their libraries before the leak check runs; what those libraries still
// held would then look leaked, from nowhere that could be named. In the test programs
// nothing is unloaded.
extern "C" int dlclose(void*) { return 0; }
