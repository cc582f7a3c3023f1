#pragma once
#include <QString>
#include <curl/curl.h>
#include <string>

// What every libcurl exchange of the program shares: the library's one-time start, and the
// certificate checks (chain and host name, always on; the authorities of a given bundle alone, or
// the system's).
namespace CurlCommun {

void initialiser();
// Sets the TLS checks on the handle; false when libcurl refused an option (the handle is unusable).
bool appliquerTls(CURL* h, const QString& caFile);

} // namespace CurlCommun
