#pragma once
#include <QString>

// Certificates made once per test binary with the openssl tool: a test authority that only the
// tests trust, a server certificate for 127.0.0.1 / localhost signed by it, and one signed by it
// for another host name.
struct TestPki {
    QString caFile;
    QString certFile, keyFile;           // 127.0.0.1 and localhost
    QString wrongCertFile, wrongKeyFile; // "autre-hote.invalid" only

    static const TestPki& get();
};
