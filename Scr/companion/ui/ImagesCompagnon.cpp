#include "companion/ui/ImagesCompagnon.h"

#include <QHash>

namespace sap {
namespace {
QIcon icImage(const char* fichier) {
    return QIcon(QStringLiteral(":/compagnon/icones/") + QLatin1String(fichier) + QStringLiteral(".svg"));
}
} // namespace

QIcon ImageNoire(const QString& nom) {
    static const QHash<QString, const char*> kImages = {
        {QStringLiteral("Parametrage"), "configure"},
        {QStringLiteral("Calendar"), "view-calendar"},
        {QStringLiteral("icone-stats-black"), "view-statistics"},
        {QStringLiteral("Attestation fiscales"), "document-edit-sign"},
        {QStringLiteral("icone-question"), "help-contextual"},
        {QStringLiteral("icone-on-off-black"), "system-shutdown"},
        {QStringLiteral("icone-sauvegarder-black"), "document-save"},
        {QStringLiteral("icone-annuler-black"), "edit-undo"},
        {QStringLiteral("icone-valider-black"), "dialog-ok-apply"},
        {QStringLiteral("Icone-plus-black"), "list-add"},
        {QStringLiteral("icone-modifier-black"), "document-edit"},
        {QStringLiteral("Supprimer-3-black"), "edit-delete"},
        {QStringLiteral("BtnInscrireClient"), "contact-new"},
        {QStringLiteral("BtnObtenirStatusClient"), "im-user"},
        {QStringLiteral("BtnTransmettreDDE"), "document-send"},
        {QStringLiteral("BtnInfosDDE"), "view-list-details"},
        {QStringLiteral("icone-connexion-black"), "network-connect"},
        {QStringLiteral("icone-mail-black"), "mail-message-new"},
        {QStringLiteral("icone-envoyer-black"), "mail-send"},
        {QStringLiteral("icone-clients-black"), "user-group-properties"},
        {QStringLiteral("icone-liste-black"), "view-list-text"},
        {QStringLiteral("icone-imprimer-black"), "document-print"},
        {QStringLiteral("icone-mails-black"), "mail-queue"},
    };
    const char* fichier = kImages.value(nom, nullptr);
    return fichier ? icImage(fichier) : QIcon();
}

QIcon ImageAqua(int index) {
    switch (index) {
    case 0:
        return icImage("go-first-aqua");
    case 1:
        return icImage("go-previous-aqua");
    case 2:
        return icImage("go-next-aqua");
    case 3:
        return icImage("go-last-aqua");
    case 9:
        return icImage("arrow-left-aqua");
    default:
        return QIcon();
    }
}

QIcon ImageMenu() {
    return icImage("application-menu-blanc");
}
} // namespace sap
