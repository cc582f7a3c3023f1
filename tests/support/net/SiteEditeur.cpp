/*
 * Serves a version text and a map of files over HTTPS; the handler reads both members at each
 * request, so tests may change them between requests.
 */
#include "support/net/SiteEditeur.h"

#include "support/net/ReglagesKelvost.h"
#include "support/net/TestPki.h"

SiteEditeur::SiteEditeur()
    : stub(TestPki::get().certFile, TestPki::get().keyFile, [this](const HttpsStub::Request& r) {
          if (r.target == "/telecharger/version2.txt")
              return HttpsStub::reply(200, version);
          if (fichiers.contains(r.target))
              return HttpsStub::reply(200, fichiers.value(r.target));
          return HttpsStub::reply(404, "absent");
      }) {
    // Needs the running stub's host, hence its place after the initialisers.
    ReglerKelvost(stub.host(), stub.host());
}

QList<QByteArray> SiteEditeur::demandes() const {
    QList<QByteArray> t;
    for (const auto& r : stub.requests())
        t.append(r.target);
    return t;
}
