#pragma once
#include "support/net/HttpsStub.h"

#include <QByteArray>
#include <QList>
#include <QMap>

// The vendor's site on 127.0.0.1, which the vendor library's settings point at while it lives:
// the version file, and whatever other files (installers, their signatures) a test puts there.
struct SiteEditeur {
    QByteArray version;
    QMap<QByteArray, QByteArray> fichiers; // target → body
    HttpsStub stub;

    SiteEditeur();
    // The targets asked for, in order.
    QList<QByteArray> demandes() const;
};
