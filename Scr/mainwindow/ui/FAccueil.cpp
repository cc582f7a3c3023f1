// The home page refresh of the main window, its pension-quarters line and contribution due date
// with the reminder of last month's contributions, and the "Ma retraite" command.
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesCotisations.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "db/procedures/Cotisations.h"
#include "mainwindow/core/ExerciceCourant.h"
#include "mainwindow/core/Retraite.h"
#include "mainwindow/core/TableauBord.h"
#include "mainwindow/ui/FPrincipale.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "platform/data/StoredProc.h"
#include "platform/os/Clock.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kFormatDate = QStringLiteral("dd/MM/yyyy");

// The letter stored for each choice of the main-activity dialog, in its order.
QString acLettreActivite(int index) {
    static const char* const lettres[] = {"C", "A", "L", "R"};
    return index >= 0 && index < 4 ? QLatin1String(lettres[index]) : QString();
}

QDate acFinMois(const QDate& d) {
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// The open fiscal year's row of QrExercice (the current one when it is open).
TSQuery& acExercice() {
    TSQuery& ex = MdBaseFactDev->Requete(QStringLiteral("QrExercice"));
    ex.Close();
    ex.Open();
    ex.Locate(QStringLiteral("ID"), WExercice);
    return ex;
}

} // namespace

bool TFrmPrincipale::choisirActivitePrinc(bool& choisie) {
    choisie = false;
    if (!MessageDlgInfoAsk(
            QStringLiteral("Pour accéder à l'évaluation de vos trimestres validés pour l'année, "
                           "vous devez sélectionnez votre activité principale"),
            QStringLiteral("Voulez-vous accéder à cette sélection ?")))
        return true;
    const std::optional<int> index = ServicesCotisations().SelectActivitePrinc();
    if (!index)
        return false;
    const QString lettre = acLettreActivite(*index);
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    q.Close();
    q.Open();
    q.Edit();
    q.FieldByName(QStringLiteral("ACTIVITE_PRINC")).SetValue(lettre);
    q.Post();
    Enregistrer(MdBaseFactDev->DbFactDev(), {&q});
    ParamEnt->SetActivitePrinc(q.FieldByName(QStringLiteral("ACTIVITE_PRINC")).AsString());
    choisie = true;
    return true;
}

void TFrmPrincipale::ActualiserAccueil() {
    setWindowTitle(TitreFenetrePrincipale());

    TSQuery& entreprise = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    entreprise.Close();
    entreprise.Open();
    if (entreprise.IsEmpty()) {
        MessageDlgInfo(QStringLiteral("Vous devez paramétrer les données de votre entreprise"));
    } else if (entreprise.FieldByName(QStringLiteral("ENT_CAISSE")).AsString() == QLatin1String("R")) {
        OuvrirFenetre(QStringLiteral("TFrmParamEcran7"), this);
        entreprise.Close();
        entreprise.Open();
    }

    remplissageEntites_ = true;
    EdEntite->clear();
    EdEntite->addItem(QStringLiteral("TOUTES"));
    if (ParamGene->MultiEntites()) {
        EdEntite->addItem(ParamEnt->EntRaisoc());
        TSQuery& entites = MdBaseFactDev->Requete(QStringLiteral("QrListeEntites"));
        entites.Close();
        entites.Open();
        for (; !entites.Eof(); entites.Next())
            EdEntite->addItem(entites.FieldByName(QStringLiteral("ENTITE_RAISOC")).AsString());
    }
    EdEntite->setCurrentIndex(0);
    remplissageEntites_ = false;
    EdEntite->setVisible(ParamGene->MultiEntites());
    LblEntite->setVisible(ParamGene->MultiEntites());
    // The tourist-tax column follows the setting after each change of the settings.
    for (QWidget* w : AdvClassique->findChildren<QWidget*>())
        if (w->property("taxeSejour").toBool() || w->objectName() == QLatin1String("LblEnteteTS"))
            w->setVisible(ParamGene->GestionTs());

    CalculSeuilsCA();
    if (WExercice <= 0)
        return;

    if (ParamEnt->ActivitePrinc().isEmpty()) {
        Etiquette(QStringLiteral("LblNbTrim"))->setText(QStringLiteral("Non calculé"));
        bool choisie = false;
        if (!choisirActivitePrinc(choisie))
            return; // the dialog was cancelled: the refresh stops there
    }

    echeanceCotisations();

    const QString vue = ParamGene->ChoixPeriode();
    if (!WTdbActif) {
        if (vue == QLatin1String("M"))
            cocherSeul(RBMens);
        else if (vue == QLatin1String("T"))
            cocherSeul(RBTrim);
        else if (vue == QLatin1String("A"))
            cocherSeul(RBAnn);
        else if (vue == QLatin1String("E"))
            cocherSeul(RBExercice);
    }
    WTdbActif = true;
    EdDateDebut->setEnabled(false);
    EdDateFin->setEnabled(false);
    BtnOK->hide();
    if (vue == QLatin1String("M"))
        RBMensClick();
    else if (vue == QLatin1String("T"))
        RBTrimClick();
    else if (vue == QLatin1String("E"))
        RBExerciceClick();
    else if (vue == QLatin1String("A"))
        RBAnnClick();
    else
        ligneRetraite(vue, EdDateDebut->Date(), EdDateFin->Date());

    appliquerLargeurs();
    for (auto [requete, label] :
         {std::pair{"QrNbClient", "LblNbClient"}, std::pair{"QrNbProduits", "LblNbProduits"},
          std::pair{"QrNbPrestations", "LblNbPrestation"}}) {
        TSQuery& q = MdBaseFactDev->Requete(QLatin1String(requete));
        q.Close();
        q.Open();
        Etiquette(QLatin1String(label))
            ->setText(QString::number(q.FieldByName(QStringLiteral("NB")).AsInteger()));
    }
}

void TFrmPrincipale::ligneRetraite(const QString& vue, const QDate& debut, const QDate& fin) {
    QLabel* libelle = Etiquette(QStringLiteral("LblTrimAnnee"));
    QLabel* valeur = Etiquette(QStringLiteral("LblNbTrim"));
    valeur->setToolTip(
        QStringLiteral("* Attention : La validation d'un trimestre d'assurance n'étant pas liée au seul "
                       "chiffre d'affaires, merci de contacter au préalable votre caisse de retraite "
                       "pour confirmer ce montant !"));
    if (ParamEnt->ActivitePrinc().isEmpty() || WExercice <= 0) {
        valeur->setText(QStringLiteral("Non calculé"));
        return;
    }
    if (vue == QLatin1String("M") || vue == QLatin1String("T") || vue == QLatin1String("A")) {
        const int annee = Clock::today().year();
        libelle->setText(QStringLiteral("Trimestres de retraites validés en %1 :").arg(annee));
        valeur->setText(CalculTrimestresRetraite(annee));
        return;
    }
    QDate du = debut, au = fin;
    if (vue == QLatin1String("E")) {
        TSQuery& ex = acExercice();
        if (!ex.IsEmpty()) {
            du = ex.FieldByName(QStringLiteral("DT_DEB_EX")).AsDateTime().date();
            au = ex.FieldByName(QStringLiteral("DT_FIN_EX")).AsDateTime().date();
        }
        libelle->setText(QStringLiteral("Trimestres de retraites validés sur l'exercice :"));
    } else {
        libelle->setText(QStringLiteral("Trimestres de retraites validés sur la période :"));
    }
    if (!du.isValid() || !au.isValid()) {
        valeur->setText(QStringLiteral("Non calculé"));
        return;
    }
    valeur->setText(du.year() == au.year() ? CalculTrimestresRetraite(du.year())
                                           : CalculTrimestresRetraitePeriode(du.month(), du.year(), au.day(),
                                                                             au.month(), au.year()));
}

void TFrmPrincipale::echeanceCotisations() {
    const QDate aujourdhui = Clock::today();
    const QDate d = Bdd::DATE_PREM_RGLT({.EXERCICE = WExercice}).DATE_RGLT.date();
    TSQuery& ex = acExercice();
    const QString perCalc = ex.IsEmpty() ? QString() : ex.FieldByName(QStringLiteral("PER_CALC")).AsString();
    QLabel* periode = Etiquette(QStringLiteral("LblPeriode"));
    QLabel* echeance = Etiquette(QStringLiteral("LblDateEcheance"));
    if (perCalc != QLatin1String("M")) {
        periode->setText(QStringLiteral("Trimestrielle"));
        const int n = aujourdhui.month();
        const int moisQ = n <= 3 ? 4 : n <= 6 ? 7 : n <= 9 ? 10 : 1;
        const QDate q = acFinMois(QDate(moisQ == 1 ? aujourdhui.year() + 1 : aujourdhui.year(), moisQ, 1));
        echeance->setText((q > d ? q : d).toString(kFormatDate));
        return;
    }
    periode->setText(QStringLiteral("Mensuelle"));
    QDate du, au, limite;
    if (aujourdhui > d) {
        limite = acFinMois(aujourdhui);
        echeance->setText(limite.toString(kFormatDate));
        const QDate precedent = aujourdhui.addMonths(-1);
        du = QDate(precedent.year(), precedent.month(), 1);
        au = acFinMois(precedent);
    } else {
        echeance->setText(d.toString(kFormatDate));
        limite = acFinMois(d);
        du = WDtDebEx;
        au = QDate(d.year(), d.month(), 1).addDays(-1);
    }
    TSQuery& rech = MdBaseFactDev->Requete(QStringLiteral("QrRechRgltChrg"));
    rech.Close();
    rech.ParamByName(QStringLiteral("PERIODE_DU")).SetValue(WallClock(du));
    rech.ParamByName(QStringLiteral("PERIODE_AU")).SetValue(WallClock(au));
    rech.Open();
    if (!rech.IsEmpty() || aujourdhui.daysTo(limite) > 10)
        return;
    switch (ServicesCotisations().RappelRgltCharges(du, au)) {
    case 0:
        ServicesCotisations().OuvrirPaiementMensuel(du, au);
        break;
    case 1:
        Bdd::RGLT_CHRG({.DATE_DU = WallClock(du),
                        .DATE_AU = WallClock(au),
                        .DATE_R = WallClock(aujourdhui),
                        .ID_EXERCICE = WExercice,
                        .MNT_CHRG = 0.0,
                        .MNT_CONT_FORM = 0.0,
                        .MNT_FRAIS_CHAMBRE = 0.0});
        break;
    default:
        break;
    }
}

void TFrmPrincipale::Maretraite1Click() {
    bool choisie = false;
    if (ParamEnt->ActivitePrinc().isEmpty() && !choisirActivitePrinc(choisie))
        return;
    if (const std::optional<int> annee = ServicesCotisations().SelectAnneeRetraite()) {
        TSQuery& qr = MdBaseFactDev->Requete(QStringLiteral("QrRetraite"));
        qr.Close();
        qr.ParamByName(QStringLiteral("ANNEE")).SetValue(*annee);
        qr.ParamByName(QStringLiteral("ACTIVITE")).SetValue(ParamEnt->ActivitePrinc());
        qr.Open();
        if (qr.IsEmpty()) {
            MessageDlgErreur(
                QStringLiteral("L'année n'a pas été paramétré, affichage du résultat impossible"));
        } else {
            TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsMaRetraite"));
            if (!cds.Active())
                cds.CreateDataSet();
            else
                cds.EmptyDataSet();
            const auto val = [&](const char* c) { return qr.FieldByName(QLatin1String(c)).AsFloat(); };
            const double ca = CaRetraite(QDate(*annee, 1, 1), QDate(*annee, 12, 31));
            cds.Append();
            cds.FieldByName(QStringLiteral("ANNEE")).SetAsInteger(*annee);
            for (const char* c : {"VAL_1_TRIM", "VAL_2_TRIM", "VAL_3_TRIM", "VAL_4_TRIM"})
                cds.FieldByName(QLatin1String(c)).SetAsFloat(val(c));
            cds.FieldByName(QStringLiteral("MNT_CA")).SetAsFloat(ca);
            cds.FieldByName(QStringLiteral("MNT_RETENU")).SetAsFloat(ca);
            cds.FieldByName(QStringLiteral("TRIM_ACQUIS"))
                .SetAsInteger(TrimestresAcquis(ca, val("VAL_1_TRIM"), val("VAL_2_TRIM"), val("VAL_3_TRIM"),
                                               val("VAL_4_TRIM")));
            cds.FieldByName(QStringLiteral("MNT_ECART"))
                .SetAsFloat(MontantManquantRetraite(ca, val("VAL_4_TRIM")));
            cds.Post();
            ServicesCotisations().OuvrirMaRetraite();
        }
    }
    if (choisie) {
        const ReleveTableauBord releve;
        CalculSeuilsCA();
        ActualiserTableauBord();
    }
}
