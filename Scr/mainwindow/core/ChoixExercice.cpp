#include "mainwindow/core/ChoixExercice.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesLivres.h"
#include "platform/os/Clock.h"

#include <algorithm>

namespace {
void Prendre(int id, const QDate& debut, const QDate& fin) {
    WExercice = id;
    WDtDebEx = debut;
    WDtFinEx = fin;
}
} // namespace

QList<ExerciceOuvert> ExercicesOuverts() {
    TSQuery& qr = MdBaseFactDev->Requete(QStringLiteral("QrExercice"));
    qr.Close();
    qr.Open();
    QList<ExerciceOuvert> annees;
    for (qr.First(); !qr.Eof(); qr.Next())
        annees.append({qr.FieldByName("ID").AsInteger(), qr.FieldByName("DT_DEB_EX").AsDate(),
                       qr.FieldByName("DT_FIN_EX").AsDate(), qr.FieldByName("EX_DEFAULT").AsString() == "T"});
    return annees;
}

IssueChoixExercice ChoisirExerciceOuvert() {
    const QList<ExerciceOuvert> annees = ExercicesOuverts();
    if (annees.isEmpty())
        return IssueChoixExercice::AucunOuvert;
    if (annees.size() == 1) {
        Prendre(annees.front().id, annees.front().debut, annees.front().fin);
        ControleFinExercice();
        return IssueChoixExercice::Choisi;
    }
    const auto parDefaut =
        std::find_if(annees.cbegin(), annees.cend(), [](const ExerciceOuvert& a) { return a.parDefaut; });
    if (parDefaut != annees.cend()) {
        Prendre(parDefaut->id, parDefaut->debut, parDefaut->fin);
        return IssueChoixExercice::Choisi;
    }
    int id = 0;
    QDate debut, fin;
    if (!ServicesLivres().SelectExercice(id, debut, fin))
        return IssueChoixExercice::Annule;
    Prendre(id, debut, fin);
    return IssueChoixExercice::Choisi;
}

void ChoixExercice() {
    IssueChoixExercice issue = ChoisirExerciceOuvert();
    if (issue == IssueChoixExercice::AucunOuvert) {
        MessageDlgErreur(QStringLiteral("Aucun exercice ouvert - veuillez créer un exercice comptable"));
        ServicesLivres().OuvrirExercices();
        issue = ChoisirExerciceOuvert();
    }
    if (issue != IssueChoixExercice::Choisi)
        Prendre(0, QDate(), QDate());
}

void ControleFinExercice() {
    if (!WDtFinEx.isValid())
        return;
    // The clock and the stored dates are civil times carried as UTC.
    if (Clock::now() > QDateTime(WDtFinEx.addDays(1), QTime(0, 0), Qt::UTC))
        MessageDlgInfo(QStringLiteral(
            "La date de fin de l'exercice est dépassée, vous pouvez cependant continuer à travailler sur cet "
            "exercice, n'oubliez pas de créer un nouvel exercice pour la nouvelle période."));
}
