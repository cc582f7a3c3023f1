#include "vendorlib/download/TelechargementVersion.h"

#include "platform/net/HttpsClient.h"
#include "platform/os/WorkFolder.h"
#include "vendorlib/download/ParamKelvost.h"

#include <QFile>
#include <QSaveFile>

bool TelechargerVersion(const QString& fichier, const ParamKelvost& param) {
    try {
        {
            // Created or emptied first: a failed check never leaves an earlier version file behind.
            QFile vide(fichier);
            if (!vide.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
        }
        const QString url = param.urlFichierVersion();
        QSaveFile recu(fichier);
        recu.setDirectWriteFallback(false);
        if (!recu.open(QIODevice::WriteOnly))
            return false;
        HttpsClient::Options connexion = param.connexion;
        connexion.maxBodyBytes = kTailleMaxFichierVersion;
        const long statut = HttpsClient::get(url, connexion, [&recu](const char* data, size_t size) {
            return recu.write(data, qint64(size)) == qint64(size);
        });
        if (statut < 200 || statut > 299)
            return false; // the temporary file is discarded with `recu`
        return recu.commit();
    } catch (...) {
        return false;
    }
}

bool TelechargerVersion() {
    try {
        return TelechargerVersion(WorkFolder::file(QStringLiteral("version2.txt")), ParamKelvost::lire());
    } catch (...) {
        return false;
    }
}
