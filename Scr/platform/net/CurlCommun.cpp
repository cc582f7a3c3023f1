#include "platform/net/CurlCommun.h"

#include <mutex>

namespace CurlCommun {

void initialiser() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool appliquerTls(CURL* h, const QString& caFile) {
    bool ok = curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (!caFile.isEmpty()) {
        ok = ok && curl_easy_setopt(h, CURLOPT_CAINFO, caFile.toLocal8Bit().constData()) == CURLE_OK;
        // Only the given bundle: no system certificate folder beside it.
        ok = ok && curl_easy_setopt(h, CURLOPT_CAPATH, nullptr) == CURLE_OK;
    } else {
#ifdef _WIN32
        // OpenSSL has no store of its own on Windows: use the system's.
        curl_easy_setopt(h, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
    }
    return ok;
}

} // namespace CurlCommun
