// Compiled into every program that draws. Under AddressSanitizer the GL driver stays mapped until exit: once
// unloaded, what its globals still hold is reported as leaked from an unknown module.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) {
    return 0;
}
#endif
