#include "common/ui/AdresseRecherche.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "platform/data/Query.h"
#include "platform/ui/FieldBinder.h"
#include "common/core/AccesChamps.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QTimer>

namespace {

// The look-ups run as the focus leaves a field; the focus they ask for is given once that move
// is over, or the move would take it away again (and leave the field a second time).
void focusApresSortie(QWidget* w) {
    QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

void ecrire(const AdresseRecherche& a, const char* colonne, const QString& valeur) {
    if (!EnEdition(a.ds))
        a.ds->Edit();
    EcrireChamp(*a.ds, colonne, valeur);
}

} // namespace

void RechercheCP(AdresseRecherche& a, const RequetesCodesPostaux& r) {
    if (FieldBinder* b = FieldBinder::Of(a.edCP))
        b->CommitTyped();
    const QString tape = a.edCP->text();
    const TField& cp = a.ds->FieldByName(QString::fromLatin1(a.colonneCP));
    if (tape.size() > 5)
        return;
    const bool inchange = cp.AsString() == cp.OldAsString();
    if (a.facturation ? *a.choixListe || (a.cpStocke && inchange) : inchange)
        return;
    TSQuery& q = *r.rechCP;
    q.Close();
    q.ParamByName(QStringLiteral("CODE_POSTAL")).SetAsString(tape.toUpper());
    q.Open();
    if (q.IsEmpty()) {
        ecrire(a, a.colonneVille, QString());
        if (!a.facturation) {
            a.edVille->show();
            return;
        }
        *a.choixListe = false;
        if (MessageDlgInfoAsk(QStringLiteral("Aucune commune trouvée pour ce code postal"),
                              QStringLiteral("Confirmez-vous votre saisie ?"))) {
            a.edVille->show();
            focusApresSortie(a.edVille);
        } else {
            focusApresSortie(a.edCP);
        }
    } else if (q.RecordCount() == 1) {
        ecrire(a, a.colonneCP, q.FieldByName(QStringLiteral("CODE_POSTAL")).AsString());
        ecrire(a, a.colonneVille, q.FieldByName(QStringLiteral("VILLE")).AsString());
        a.edVille->show();
        if (a.facturation) {
            focusApresSortie(a.edVille);
            *a.choixListe = true;
        }
    } else {
        TSQuery& villes = *r.listeVille;
        villes.Close();
        villes.ParamByName(QStringLiteral("CODE_POSTAL")).SetAsString(tape.toUpper());
        villes.ParamByName(QStringLiteral("VILLE")).SetAsString(QString());
        villes.Open();
        a.edVille->hide();
        a.lstVille->show();
        if (a.facturation) {
            focusApresSortie(a.lstVille);
            *a.choixListe = false;
        }
    }
}

void RechercheVille(AdresseRecherche& a, const RequetesCodesPostaux& r) {
    if (FieldBinder* b = FieldBinder::Of(a.edVille))
        b->CommitTyped();
    const TField& ville = a.ds->FieldByName(QString::fromLatin1(a.colonneVille));
    if (*a.choixListe || ville.AsString() == ville.OldAsString())
        return;
    TSQuery& q = *r.codePostaux;
    q.Close();
    q.ParamByName(QStringLiteral("VILLE")).SetAsString(a.edVille->text().toUpper());
    q.Open();
    if (q.IsEmpty()) {
        *a.choixListe = false;
        if (!MessageDlgInfoAsk(QStringLiteral("Aucun code postal trouvé pour cette commune"),
                               QStringLiteral("Confirmez vous votre saisie ?")))
            focusApresSortie(a.edVille);
    } else if (q.RecordCount() == 1) {
        ecrire(a, a.colonneCP, q.FieldByName(QStringLiteral("CODE_POSTAL")).AsString());
        *a.choixListe = true;
    } else {
        a.edCP->hide();
        a.lstCP->show();
        focusApresSortie(a.lstCP);
        *a.choixListe = false;
    }
}

void SortieListeCP(AdresseRecherche& a, const RequetesCodesPostaux& r) {
    if (a.lstCP->isHidden())
        return;
    a.edCP->show();
    a.lstCP->hide();
    TSQuery& q = *r.codePostaux;
    if (q.Active() && q.Locate(QStringLiteral("CODE_POSTAL"), TexteChamp(*a.ds, a.colonneCP)))
        ecrire(a, a.colonneVille, q.FieldByName(QStringLiteral("VILLE")).AsString());
}

void SortieListeVille(AdresseRecherche& a, const RequetesCodesPostaux& r) {
    if (a.lstVille->isHidden())
        return;
    a.edVille->show();
    a.lstVille->hide();
    TSQuery& q = *r.listeVille;
    if (q.Active() && q.Locate(QStringLiteral("VILLE"), TexteChamp(*a.ds, a.colonneVille)))
        ecrire(a, a.colonneCP, q.FieldByName(QStringLiteral("CODE_POSTAL")).AsString());
}

void SuivreChoixListe(AdresseRecherche& a, QObject* contexte) {
    bool* marque = a.choixListe;
    for (QLineEdit* ed : {static_cast<QLineEdit*>(a.edCP), static_cast<QLineEdit*>(a.edVille)})
        QObject::connect(ed, &QLineEdit::textEdited, contexte, [marque] { *marque = false; });
    for (QComboBox* l : {a.lstCP, a.lstVille})
        QObject::connect(l, qOverload<int>(&QComboBox::activated), contexte, [marque] { *marque = true; });
}

void SortieChampAdresse(AdresseRecherche& a, const RequetesCodesPostaux& r, QObject* objet, QEvent* e) {
    // A box shown by a look-up, or a list's own pop-up, takes the focus too: that is no leaving
    // of the field.
    if (e->type() != QEvent::FocusOut)
        return;
    const Qt::FocusReason raison = static_cast<QFocusEvent*>(e)->reason();
    if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason)
        return;
    if (objet == a.edCP)
        RechercheCP(a, r);
    else if (objet == a.edVille)
        RechercheVille(a, r);
    else if (objet == a.lstCP)
        SortieListeCP(a, r);
    else if (objet == a.lstVille)
        SortieListeVille(a, r);
}
