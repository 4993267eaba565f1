// The sanitizers' settings, built into the instrumented test programs so that a test run by hand
// stops and fails just as it does under ctest. Settings in ASAN_OPTIONS, UBSAN_OPTIONS or
// LSAN_OPTIONS still come on top of these.

// Any report ends the program with an abort, which fails the test; leaks are looked for at exit.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1";
}

// UBSan stops at its first report (the code is built not to go on either), with the stack that
// led there.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

// Leaks of the libraries' own per-process memory are theirs; tools/lsan.supp names them.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" BREVANT_SOURCE_DIR "/tools/lsan.supp:print_suppressions=0";
}
