// A library file under the vendor library's name that exports neither of its functions, to check
// how the main program reacts to a missing export.
#if defined(_WIN32)
#define KELVOST_SANS_EXPORT_API __declspec(dllexport)
#else
#define KELVOST_SANS_EXPORT_API __attribute__((visibility("default")))
#endif

extern "C" KELVOST_SANS_EXPORT_API int KelvostSansExport(void) {
    return 0;
}
