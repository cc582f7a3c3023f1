#include "mainwindow/core/ExerciceCourant.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesLivres.h"
#include "platform/os/Clock.h"

namespace {

TSQuery& ecOuverts() {
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrExercice"));
    q.Close();
    q.Open();
    q.First();
    return q;
}

void ecPrendre(TSQuery& q) {
    AppContext.WExercice = q.FieldByName(QStringLiteral("ID")).AsInteger();
    AppContext.WDtDebEx = q.FieldByName(QStringLiteral("DT_DEB_EX")).AsDate();
    AppContext.WDtFinEx = q.FieldByName(QStringLiteral("DT_FIN_EX")).AsDate();
}

// Later than the day after the end: the whole last day counts as inside the year.
void ecControlerFin() {
    const QDateTime maintenant = Clock::now();
    const QDate lendemain = AppContext.WDtFinEx.addDays(1);
    if (maintenant.date() > lendemain || (maintenant.date() == lendemain && maintenant.time() > QTime(0, 0)))
        MessageDlgInfo(QStringLiteral(
            "La date de fin de l'exercice est dépassée, vous pouvez cependant continuer à travailler sur cet "
            "exercice, n'oubliez pas de créer un nouvel exercice pour la nouvelle période."));
}

bool ecSelection() {
    int id = 0;
    QDate debut, fin;
    if (!ServicesLivres().SelectExercice(id, debut, fin))
        return false;
    AppContext.WExercice = id;
    AppContext.WDtDebEx = debut;
    AppContext.WDtFinEx = fin;
    return true;
}

// Several open years: the first flagged by default, else the user's choice.
bool ecParmiPlusieurs(TSQuery& q) {
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName(QStringLiteral("EX_DEFAULT")).AsString() == QLatin1String("T")) {
            ecPrendre(q);
            return true;
        }
    }
    return ecSelection();
}

} // namespace

bool ExigerExercice(const QString& messageAucun) {
    if (AppContext.WExercice != 0)
        return true;
    TSQuery& q = ecOuverts();
    if (q.IsEmpty()) {
        MessageDlgErreur(messageAucun);
        return false;
    }
    if (q.RecordCount() == 1) {
        ecPrendre(q);
        return true;
    }
    return ecParmiPlusieurs(q);
}

void ReevaluerExercice() {
    TSQuery& q = ecOuverts();
    if (q.IsEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucun exercice ouvert - <B>Vous devez créer un exercice</B>"));
        ServicesLivres().OuvrirExercices();
        return;
    }
    if (q.RecordCount() == 1) {
        ecPrendre(q);
        ecControlerFin();
        return;
    }
    if (!ecParmiPlusieurs(q))
        AppContext.WExercice = 0;
}

bool ChangerExercice() {
    TSQuery& q = ecOuverts();
    if (q.IsEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Aucun exercice ouvert - <B>veuillez créer un exercice comptable</B>"));
        AppContext.WExercice = 0;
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
    const QString produit = QStringLiteral("Brevalis me Altora + 2024-Update-3.08");
    if (AppContext.WExercice == 0)
        return produit + QStringLiteral(" - Aucun exercice ouvert");
    return produit + QStringLiteral(" - Exercice : du ") +
           AppContext.WDtDebEx.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" au ") +
           AppContext.WDtFinEx.toString(QStringLiteral("dd/MM/yyyy"));
}
