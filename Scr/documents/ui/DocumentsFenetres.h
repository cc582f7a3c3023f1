#pragma once
#include <QString>

class QPushButton;
class QToolButton;
class QWidget;
class TDBAdvEdit;
class TMdDocumentsBase;
class TSDBLookupComboBox;

// What the attachment windows share: opening a row's file, deleting a row (and its file when the
// user wants), the quick creation of a document type, and the buttons' colours.

// Opens CHEMIN + FICHIER with the desktop's program for it; a file that is no plain document, or
// that the desktop cannot open, gets the error box "Une erreur s'est produite à l'ouverture du
// fichier : " and the reason, the path after it when avecChemin (the list of one record).
void OuvrirDocument(const QString& chemin, const QString& fichier, bool avecChemin);

// "Supprimer": the confirmation when the setting asks for it, the row deleted in one transaction
// (an error goes on to the caller, the row back), then "Souhaitez-vous supprimer le fichier
// associé ?" and the file deleted on "Oui" ("Suppression du fichier impossible" when it cannot be).
void SupprimerDocument(TMdDocumentsBase& md);

// The add-type button: a type entered in "Ajout / Modification type de document" on a data module
// of its own; then the window's type list is read again.
void AjouterTypeDocument(TMdDocumentsBase& md, QWidget* parent);

// The two fields every attachment entry starts with, made in parent on the module's row: the
// document type (with its add-type button) and the document's label, largeurNom wide at least.
struct ChampsDocument {
    TSDBLookupComboBox* type;
    QToolButton* ajoutType;
    TDBAdvEdit* libelle;
};
ChampsDocument CreerChampsDocument(QWidget* parent, TMdDocumentsBase& md, int largeurNom);

// "Annuler" of an attachment entry: the question when the setting asks for it; true when the
// entry was dropped.
bool AnnulerSaisieDocument(TMdDocumentsBase& md);

// The colours of the attachment windows' buttons: the main action's, "Ajouter un document"'s and
// every other's.
void ColorerBoutonPrincipal(QPushButton* bouton);
void ColorerBoutonAjout(QPushButton* bouton);
void ColorerBoutonGris(QPushButton* bouton);
