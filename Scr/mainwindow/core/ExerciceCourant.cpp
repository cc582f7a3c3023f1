#include "mainwindow/core/ExerciceCourant.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesLivres.h"
#include "common/core/VersionBrevalis.h"
#include "mainwindow/core/ChoixExercice.h"

namespace {

TSQuery& ecOuverts() {
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrExercice"));
    q.Close();
    q.Open();
    q.First();
    return q;
}

void ecPrendre(TSQuery& q) {
    AppContext.livres.WExercice = q.FieldByName(QStringLiteral("ID")).AsInteger();
    AppContext.livres.WDtDebEx = q.FieldByName(QStringLiteral("DT_DEB_EX")).AsDate();
    AppContext.livres.WDtFinEx = q.FieldByName(QStringLiteral("DT_FIN_EX")).AsDate();
}

bool ecSelection() {
    int id = 0;
    QDate debut, fin;
    if (!ServicesLivres().SelectExercice(id, debut, fin))
        return false;
    AppContext.livres.WExercice = id;
    AppContext.livres.WDtDebEx = debut;
    AppContext.livres.WDtFinEx = fin;
    return true;
}

} // namespace

bool ExigerExercice(const QString& messageAucun) {
    if (AppContext.livres.WExercice != 0)
        return true;
    switch (ChoisirExerciceOuvert()) {
    case IssueChoixExercice::Choisi:
        return true;
    case IssueChoixExercice::AucunOuvert:
        MessageDlgErreur(messageAucun);
        return false;
    case IssueChoixExercice::Annule:
        break;
    }
    return false;
}

void ReevaluerExercice() {
    switch (ChoisirExerciceOuvert()) {
    case IssueChoixExercice::Choisi:
        return;
    case IssueChoixExercice::AucunOuvert:
        MessageDlgErreur(QStringLiteral("Aucun exercice ouvert - <B>Vous devez créer un exercice</B>"));
        ServicesLivres().OuvrirExercices();
        return;
    case IssueChoixExercice::Annule:
        AppContext.livres.WExercice = 0;
        return;
    }
}

bool ChangerExercice() {
    TSQuery& q = ecOuverts();
    if (q.IsEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Aucun exercice ouvert - <B>veuillez créer un exercice comptable</B>"));
        AppContext.livres.WExercice = 0;
        return false;
    }
    if (q.RecordCount() == 1) {
        MessageDlgInfo(
            QStringLiteral("Un seul exercice en cours, aucun changement d'exercice n'a été pris en compte."));
        ecPrendre(q);
        return false;
    }
    if (!ecSelection())
        return false;
    MessageDlgInfo(QStringLiteral("Le changement d'exercice a été pris en compte"));
    return true;
}

QString TitreFenetrePrincipale() {
    const QString produit = QStringLiteral("Brevalis me ") + kEditionBrevalis;
    if (AppContext.livres.WExercice == 0)
        return produit + QStringLiteral(" - Aucun exercice ouvert");
    return produit + QStringLiteral(" - Exercice : du ") +
           AppContext.livres.WDtDebEx.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" au ") +
           AppContext.livres.WDtFinEx.toString(QStringLiteral("dd/MM/yyyy"));
}
