// Mesa's GL and EGL drivers, and the display and sound libraries under SDL, keep some allocations
// until the process ends. Their leaks are not ours; ours still fail a sanitizer run.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL\n"
           "leak:libGLX\n"
           "leak:libgallium\n"
           "leak:dri\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libfontconfig\n"
           "leak:libSDL2\n"
           "leak:libasound\n"
           "leak:libdbus\n";
}
#endif
