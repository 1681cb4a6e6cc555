// The system's GL driver (Mesa) leaves a few kilobytes behind at exit in a library it has already
// unloaded, so the leak checker can't tell them from ours by name. Pixel tests therefore skip the leak
// check (memory errors are still caught); the same code runs leak-checked in the headless tests.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
