#pragma once
// Exports of the vendor services library (libKelvost.so; kelvost.dll on Windows). Plain C
// functions, bound by name only; neither lets an exception or error reach its caller.
//
// Types: the Boolean result is a one-byte bool, non-zero for true. The notice text is a
// NUL-terminated UTF-16 string (char16_t; the same layout as wchar_t on Windows), sent to the
// web shop unchanged as UTF-8. The integer result is a 32-bit signed integer. Calling
// convention: the platform's default C convention.
#include <cstdint>

#if defined(_WIN32)
#if defined(KELVOST_BUILD)
#define KELVOST_API __declspec(dllexport)
#else
#define KELVOST_API
#endif
#else
#define KELVOST_API __attribute__((visibility("default")))
#endif

extern "C" {

// Fetches the vendor's version file into the work folder's "version2.txt". True when the file was
// received in full with a success status; false on any failure, the file then being empty.
KELVOST_API bool DownLoadHTTPS(void);

// Sends the end-of-set-up notice to the vendor's web shop (SOAP login, call, endSession).
// Returns the shop's answer converted to an integer, or 99 on any failure.
KELVOST_API int32_t FinParametrageKelvost(const char16_t* Chaine);

// The exports' types, for callers that look them up by name.
typedef bool (*DownLoadHTTPSProc)(void);
typedef int32_t (*FinParametrageKelvostProc)(const char16_t* Chaine);
}
