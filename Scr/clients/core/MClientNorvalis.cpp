// The outside name checks of the personal-services data: the name-check library beside the
// program, loaded by its path for each check and released after it.
#include "clients/core/MClient.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/MessageDlg.h"
#include "common/core/ParamEditeur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstring>
#include <vector>

namespace {
#ifdef Q_OS_WIN
#define NORVALIS_APPEL __stdcall
#else
#define NORVALIS_APPEL
#endif
// One text in, as a wide string with its length before it (in bytes) and a zero after it; one
// byte out, 1 when the text is accepted.
using ExportNorvalis = unsigned char(NORVALIS_APPEL*)(const char16_t* texte);

QString messageBibliothequeManquante() {
    return QStringLiteral("Un fichier système de l'application est manquant (Norvalis), veuillez contacter "
                          "l'assistance : ") +
           AdresseContactBrevalis() + QStringLiteral(". L'application va être fermée.");
}

bool appelerNorvalis(const char* nomExport, const QString& texte) {
    const QString fichier = CheminNorvalis();
    // Only that file: a missing one must not send the loader looking along the search paths.
    QLibrary bibliotheque(fichier);
    if (!QFileInfo(fichier).isFile() || !bibliotheque.load()) {
        MessageDlgErreur(messageBibliothequeManquante());
        Application::Terminate();
        return false;
    }
    bool accepte = false;
    if (const auto fonction = reinterpret_cast<ExportNorvalis>(bibliotheque.resolve(nomExport))) {
        const quint32 octets = quint32(texte.size()) * 2;
        std::vector<char16_t> tampon(2 + size_t(texte.size()) + 1, u'\0');
        std::memcpy(tampon.data(), &octets, sizeof octets);
        std::memcpy(tampon.data() + 2, texte.utf16(), octets);
        accepte = fonction(tampon.data() + 2) == 1;
    }
    bibliotheque.unload();
    return accepte;
}
} // namespace

QString CheminNorvalis() {
    const QString dossier = AppContext.norvalisFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                : AppContext.norvalisFolder;
#ifdef Q_OS_WIN
    const QString nom = QStringLiteral("Norvalis.dll");
#else
    const QString nom = QStringLiteral("libNorvalis.so");
#endif
    return QDir(QDir(dossier).absolutePath()).filePath(nom);
}

bool ControleNomSAP(const QString& texte) {
    return appelerNorvalis("IsNomValid", texte);
}

bool ControlePrenomSAP(const QString& texte) {
    return appelerNorvalis("IsPrenomValid", texte);
}

bool ControleTelSAP(const QString& texte) {
    return appelerNorvalis("IsNumTelValid", texte);
}

bool ControleMailSAP(const QString& texte) {
    return appelerNorvalis("IsMailValid", texte);
}
