// Linked into every program of a sanitizer build: libraries are never unloaded. The GL driver
// unloads itself at exit, before the leak check runs; kept loaded, the leak report can name the
// library an allocation came from, and the suppressions can match it by that name.
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
