// Defaults for the sanitizer runtimes of a sanitized test build: stop at the first error, print
// a stack, and read the suppressions kept beside the tests. An option set in the environment
// (ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS) still takes precedence.

extern "C" {

const char* __asan_default_options()
{
    return "halt_on_error=1:abort_on_error=0:detect_leaks=1:check_initialization_order=1:"
           "strict_init_order=1";
}

const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:report_error_type=1:"
           "suppressions=" TARNWICK_SANITIZER_DIR "/ubsan.supp";
}

const char* __lsan_default_options()
{
    return "print_suppressions=0:suppressions=" TARNWICK_SANITIZER_DIR "/lsan.supp";
}
}
