#include "common/ui/TraductionQt.h"

#include <QCoreApplication>
#include <QHash>

namespace {

const QHash<QByteArray, QString>& textes() {
    static const QHash<QByteArray, QString> t = [] {
        const std::pair<const char*, const char*> paires[] = {
            // The file dialog and its list.
            {"Look in:", "Regarder dans :"},
            {"File &name:", "&Nom du fichier :"},
            {"Files of type:", "Type de fichier :"},
            {"Directory:", "Dossier :"},
            {"&Open", "&Ouvrir"},
            {"&Save", "&Enregistrer"},
            {"&Choose", "&Choisir"},
            {"Open", "Ouvrir"},
            {"Save As", "Enregistrer sous"},
            {"Find Directory", "Choisir un dossier"},
            {"Back", "Précédent"},
            {"Forward", "Suivant"},
            {"Parent Directory", "Dossier parent"},
            {"Create New Folder", "Nouveau dossier"},
            {"List View", "Liste"},
            {"Detail View", "Détails"},
            {"Sidebar", "Emplacements"},
            {"Go back", "Revenir au dossier précédent"},
            {"Go forward", "Aller au dossier suivant"},
            {"Go to the parent directory", "Aller au dossier parent"},
            {"Create a New Folder", "Créer un nouveau dossier"},
            {"Change to list view mode", "Afficher en liste"},
            {"Change to detail view mode", "Afficher les détails"},
            {"&New Folder", "&Nouveau dossier"},
            {"New Folder", "Nouveau dossier"},
            {"&Rename", "&Renommer"},
            {"&Delete", "&Supprimer"},
            {"Show &hidden files", "Afficher les fichiers &cachés"},
            {"Recent Places", "Emplacements récents"},
            {"Are you sure you want to delete '%1'?", "Voulez-vous vraiment supprimer « %1 » ?"},
            {"All Files (*)", "Tous les fichiers (*)"},
            {"%1 already exists.\nDo you want to replace it?", "%1 existe déjà.\nVoulez-vous le remplacer ?"},
            {"%1\nFile not found.\nPlease verify the correct file name was given.",
             "%1\nFichier introuvable.\nVérifiez le nom du fichier."},
            {"%1\nDirectory not found.\nPlease verify the correct directory name was given.",
             "%1\nDossier introuvable.\nVérifiez le nom du dossier."},
            {"Computer", "Ordinateur"},
            {"Name", "Nom"},
            {"Size", "Taille"},
            {"Date Modified", "Modifié le"},
            {"Folder", "Dossier"},
            {"File Folder", "Dossier"},
            {"Drive", "Lecteur"},
            {"File", "Fichier"},
            {"%1 File", "Fichier %1"},
            {"Unknown", "Inconnu"},
            {"unknown", "inconnu"},
            // The colour dialog.
            {"Select Color", "Choisir une couleur"},
            {"Hu&e:", "&Teinte :"},
            {"&Sat:", "&Saturation :"},
            {"&Val:", "&Valeur :"},
            {"&Red:", "&Rouge :"},
            {"&Green:", "V&ert :"},
            {"Bl&ue:", "Ble&u :"},
            {"A&lpha channel:", "Canal &alpha :"},
            {"&HTML:", "&HTML :"},
            {"&Basic colors", "Couleurs de &base"},
            {"&Custom colors", "Couleurs &personnalisées"},
            {"&Add to Custom Colors", "&Ajouter aux couleurs personnalisées"},
            {"&Pick Screen Color", "&Prendre une couleur à l'écran"},
            {"Cursor at %1, %2\nPress ESC to cancel", "Curseur en %1, %2\nÉchap pour annuler"},
            // The standard buttons.
            {"OK", "OK"},
            {"Cancel", "Annuler"},
            {"Close", "Fermer"},
            {"Save", "Enregistrer"},
            {"Save All", "Tout enregistrer"},
            {"Apply", "Appliquer"},
            {"Reset", "Réinitialiser"},
            {"Restore Defaults", "Valeurs par défaut"},
            {"Help", "Aide"},
            {"Discard", "Ne pas enregistrer"},
            {"Close without Saving", "Fermer sans enregistrer"},
            {"&Yes", "&Oui"},
            {"Yes to &All", "Oui pour &tout"},
            {"&No", "&Non"},
            {"N&o to All", "N&on pour tout"},
            {"Abort", "Abandonner"},
            {"Retry", "Réessayer"},
            {"Ignore", "Ignorer"},
            // The context menu of the text fields.
            {"&Undo", "&Annuler"},
            {"&Redo", "&Rétablir"},
            {"Cu&t", "Co&uper"},
            {"&Copy", "&Copier"},
            {"&Paste", "C&oller"},
            {"Delete", "Supprimer"},
            {"Select All", "Tout sélectionner"},
            {"&Select All", "Tout &sélectionner"},
            {"Copy &Link Location", "Copier l'adresse du &lien"},
            {"Insert Unicode control character", "Insérer un caractère de contrôle Unicode"},
        };
        QHash<QByteArray, QString> h;
        for (const auto& [anglais, francais] : paires)
            h.insert(QByteArray(anglais), QString::fromUtf8(francais));
        return h;
    }();
    return t;
}

} // namespace

QString TTraductionQt::translate(const char*, const char* texte, const char*, int) const {
    if (!texte)
        return QString();
    return textes().value(QByteArray::fromRawData(texte, int(qstrlen(texte))));
}

void InstallerTraductionQt() {
    auto* app = QCoreApplication::instance();
    if (!app || app->findChild<TTraductionQt*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    QCoreApplication::installTranslator(new TTraductionQt(app));
}
