// Fontconfig keeps its caches until the process ends; the leak checker is told not to report
// them (the test programs are built with the sanitizers).

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
