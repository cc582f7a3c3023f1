#pragma once
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class TSQuery;

// The mail templates of the companion: the one row of MODELES_MAIL holds a rich-text body per
// kind of mail and, per group of kinds, whether the user wants a copy of each mail sent to the
// company. A body's variables are plain upper-case words ("MON_NOM", "NUMERO_FACTURE") that the
// sender of its kind replaces with their values.
namespace sap {

// One variable of a kind: the caption of its label in the templates window (between double
// quotes there) and the word it inserts, which its sender replaces.
struct VariableModele {
    QString legende;
    QString mot;
};

// One kind of template, as the templates window's "Configurer" button `bouton` edits it.
struct TypeModeleMail {
    QString bouton;       // "BtnConfigurerUrssaf"
    QString typeDoc;      // "UR" (the reminder's is "FA", as the invoice's)
    QString colonne;      // the body's column, "MAIL_URSSAF_ERR_MAIL"
    QString colonneCopie; // the copy flag of its group, "AJOUTER_COPIE_URSSAF"
    // The six labels LblNomPrenom, LblMonNom, LblNumero, LblMontant, LblDate, LblDateEcheance.
    QList<VariableModele> variables;
};

// The kinds in the order of the window's buttons: quote, order, deposit, invoice, reminder,
// credit note, URSSAF desk, fiscal certificate.
const QList<TypeModeleMail>& TypesModelesMail();
// The kind of a button, of a body's column; null for none.
const TypeModeleMail* TypeModeleMailDuBouton(const QString& bouton);
const TypeModeleMail* TypeModeleMailDeColonne(const QString& colonne);

// The body of one kind and its group's copy flag, as a sender reads them: the body as Qt rich text
// (a body an older edition stored as RTF converted, a plain one made paragraphs; empty when none),
// the copy asked when the flag is "T".
struct ModeleMail {
    QString html;
    bool copie = false;
};
ModeleMail LireModeleMail(const QString& colonne);

// The merge of a template: each variable word of `valeurs` found as a whole word (not inside a
// longer word: "MONTANT" is not in "MONTANT_CESU_P") in the text of the HTML `modele`, outside its
// tags, is replaced by its value, written as text (its "<" and "&" escaped). The longer words are
// tried first at each place, and a value put in is never merged again.
using ValeursFusion = QList<QPair<QString, QString>>;
QString FusionnerModele(const QString& modele, const ValeursFusion& valeurs);

// The data module of the templates window (TFrmModeleMail): the one row, read again at each show
// (made when missing), its bodies given and taken as Qt rich text, written in one transaction.
class TMdModeleMail : public QObject {
    Q_OBJECT
public:
    explicit TMdModeleMail(QObject* parent = nullptr);

    TSQuery* TblModelesMail;

    void Ouvrir();
    // A body as the editor shows it (an older RTF one converted, none: empty).
    QString Corps(const QString& colonne) const;
    void SetCorps(const QString& colonne, const QString& html);
    bool Copie(const QString& colonneCopie) const;
    void SetCopie(const QString& colonneCopie, bool oui);
    // What is pending posted and written in one transaction; a failure rolls back and reaches the
    // caller, the changes still pending.
    void Enregistrer();
    void Annuler();
    bool Modifie() const;
};

} // namespace sap
