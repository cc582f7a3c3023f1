#include "personalservices/core/MDetailFactureSP.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Identifiants.h"
#include "personalservices/core/MFacturesSP.h"
#include "platform/data/DbTypes.h"
#include "settings/core/ComposantsModule.h"

namespace {

const QString kPictureQte = QStringLiteral("### ##0.00;-### ##0.00;-");

const QString kSqlInterventions = QStringLiteral(
    "SELECT I.*, CAST(N.INT_PRENOM AS VARCHAR(30)) AS PRENOM, CAST(N.INT_NOM AS VARCHAR(30)) AS NOM "
    "FROM INTERVENTIONS I LEFT JOIN INTERVENANT N ON N.INT_CODE = I.INT_CODE "
    "WHERE I.DF_NUM = :DF_NUM AND I.DF_TYPE = :DF_TYPE AND I.DF_LIG = :DF_LIG AND I.ART_CODE = :ART_CODE "
    "ORDER BY I.ID");

} // namespace

QString TexteTypeRemise(const QString& code) {
    if (code == QLatin1String("A"))
        return QStringLiteral("Aucune");
    if (code == QLatin1String("M"))
        return QStringLiteral("En €uros");
    if (code == QLatin1String("P"))
        return QStringLiteral("En %");
    return {};
}

QString CodeTypeRemise(const QString& texte) {
    if (texte == QLatin1String("Aucune"))
        return QStringLiteral("A");
    if (texte == QStringLiteral("En €uros"))
        return QStringLiteral("M");
    if (texte == QLatin1String("En %"))
        return QStringLiteral("P");
    return {};
}

double TotalNetLigne(const QString& type, double quantite, double pu, double remise, double montantLigne) {
    double net = montantLigne;
    if (type == QLatin1String("P"))
        net = arrondi(quantite * pu * (100 - remise) / 100, 3);
    else if (type == QLatin1String("M"))
        net = quantite * pu - remise;
    const double escompte = montantLigne - net;
    return arrondi(montantLigne - escompte, 2);
}

TMdDetailFactureSP::TMdDetailFactureSP(const FactureSP& facture, QObject* parent, Programme programme)
    : QObject(parent), facture_(facture), programme_(programme) {
    setObjectName(QStringLiteral("MdDetailFactureSP"));
    TblLigneDF =
        CreerRequete(this, "TblLigneDF",
                     QStringLiteral("SELECT * FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE "
                                    "ORDER BY DF_LIG"));
    DsLigneDF = CreerSource(this, "DsLigneDF", TblLigneDF);
    TblLigneDF->CreateField(QStringLiteral("DF_MNT_LIG_TTC"), TFieldType::ftFloat, 0,
                            TFieldKind::fkCalculated);
    TblLigneDF->OnCalcFields = [](TDataSet& ds) {
        EcrireChamp(ds, "DF_MNT_LIG_TTC",
                    TotalNetLigne(TexteChamp(ds, "DF_TYPE_REMISE"),
                                  ds.FieldByName(QStringLiteral("ART_QTE")).AsFloat(),
                                  ds.FieldByName(QStringLiteral("ART_PU")).AsFloat(),
                                  ds.FieldByName(QStringLiteral("DF_REMISE")).AsFloat(),
                                  ds.FieldByName(QStringLiteral("DF_MNT_LIG")).AsFloat()));
    };
    TblLigneDF->AfterOpen = [](TDataSet& ds) {
        for (const char* c : {"ART_QTE", "ART_PU", "DF_MNT_LIG", "DF_REMISE", "DF_MNT_LIG_TTC"})
            ds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(kPictureQte);
        TField& type = ds.FieldByName(QStringLiteral("DF_TYPE_REMISE"));
        type.OnGetText = [](TField& f, QString& texte, bool) { texte = TexteTypeRemise(f.AsString()); };
        type.OnSetText = [](TField& f, const QString& texte) {
            const QString code = CodeTypeRemise(texte);
            if (!code.isEmpty())
                f.SetAsString(code);
        };
    };
    TblLigneDF->AfterScroll = [this](TDataSet&) { ChargerInterventions(); };

    TblInterventions =
        CreerRequeteCache(this, "TblInterventions", kSqlInterventions, "INTERVENTIONS", "ID",
                          "DF_NUM;DF_TYPE;ART_CODE;DF_LIG;INT_CODE;CLI_CODE;DATE_PRESTA;UNIT_J_H;"
                          "INT_DUREE;DATE_PRESTA_DEBUT;SP_FACTURATION_MENS;ID");
    DsInterventions = CreerSource(this, "DsInterventions", TblInterventions);
    TblInterventions->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("INT_DUREE")).SetDisplayFormat(kPictureQte);
        for (const char* c : {"DATE_PRESTA", "DATE_PRESTA_DEBUT"})
            ds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    };
    TblInterventions->OnNewRecord = [this](TDataSet& ds) { Nouvelle(ds); };
    TblInterventions->BeforePost = [this](TDataSet& ds) { Verifier(ds); };
    const auto etat = [this](TDataSet&) {
        if (EtatInterventions)
            EtatInterventions();
    };
    TblInterventions->AfterScroll = etat;
    TblInterventions->AfterCancel = etat;

    QrIntervenant = CreerRequete(this, "QrIntervenant",
                                 QStringLiteral("SELECT INT_CODE, CAST(COALESCE(INT_PRENOM, '') || ' - ' || "
                                                "COALESCE(INT_NOM, '') AS VARCHAR(83)) AS PRENOM_NOM "
                                                "FROM INTERVENANT ORDER BY INT_CODE"));
    DsIntervenant = CreerSource(this, "DsIntervenant", QrIntervenant);
    QrArticle = CreerRequete(
        this, "QrArticle",
        QStringLiteral("SELECT * FROM ARTICLES WHERE ART_CODE = CAST(:ART_CODE AS VARCHAR(15))"));
    TblFactDev =
        CreerRequete(this, "TblFactDev",
                     QStringLiteral("SELECT * FROM FACTDEV WHERE DF_NUM = CAST(:DF_NUM AS VARCHAR(15))"));
}

void TMdDetailFactureSP::Ouvrir() {
    TSQuery& l = *TblLigneDF;
    l.Close();
    l.ParamByName(QStringLiteral("DF_NUM")).SetAsString(facture_.dfNum);
    l.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(facture_.dfType);
    l.Open();
    ChargerInterventions();
}

int TMdDetailFactureSP::UniteArticle(const QString& artCode) {
    QrArticle->Close();
    QrArticle->ParamByName(QStringLiteral("ART_CODE")).SetAsString(artCode);
    QrArticle->Open();
    return QrArticle->IsEmpty() ? 0 : QrArticle->FieldByName(QStringLiteral("UNIT_J_H")).AsInteger();
}

void TMdDetailFactureSP::Nouvelle(TDataSet& ds) {
    const TDataSet& l = *TblLigneDF;
    const int unite = UniteArticle(TexteChamp(l, "ART_CODE"));
    TblFactDev->Close();
    TblFactDev->ParamByName(QStringLiteral("DF_NUM")).SetAsString(TexteChamp(l, "DF_NUM"));
    TblFactDev->Open();
    const QString client = TblFactDev->IsEmpty() ? QString() : TexteChamp(*TblFactDev, "CLI_CODE");
    EcrireChamp(ds, "DF_NUM", TexteChamp(l, "DF_NUM"));
    EcrireChamp(ds, "DF_TYPE", TexteChamp(l, "DF_TYPE"));
    EcrireChamp(ds, "ART_CODE", TexteChamp(l, "ART_CODE"));
    EcrireChamp(ds, "DF_LIG", l.FieldByName(QStringLiteral("DF_LIG")).AsInteger());
    if (programme_ == Programme::BrevalisSAP) {
        // the automatic intervention, the companion's only new one: no period, no monthly flag
        EcrireChamp(ds, "UNIT_J_H", unite);
        return;
    }
    EcrireChamp(ds, "INT_CODE", QString());
    EcrireChamp(ds, "CLI_CODE", client);
    EcrireChamp(ds, "DATE_PRESTA", QVariant());
    EcrireChamp(ds, "UNIT_J_H", unite);
    EcrireChamp(ds, "INT_DUREE", 0.0);
    EcrireChamp(ds, "DATE_PRESTA_DEBUT", QVariant());
    EcrireChamp(ds, "SP_FACTURATION_MENS",
                TexteChamp(l, "SP_TYPE_FACT") == QLatin1String("D") ? QStringLiteral("F")
                                                                    : QStringLiteral("T"));
}

void TMdDetailFactureSP::ChargerInterventions() {
    ChargerInterventions(true);
}

void TMdDetailFactureSP::ChargerInterventions(bool automatique) {
    TSQuery& l = *TblLigneDF;
    TSQuery& i = *TblInterventions;
    i.Close();
    if (!l.Active() || l.IsEmpty()) {
        if (EtatInterventions)
            EtatInterventions();
        return;
    }
    i.ParamByName(QStringLiteral("DF_NUM")).SetAsString(TexteChamp(l, "DF_NUM"));
    i.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(TexteChamp(l, "DF_TYPE"));
    i.ParamByName(QStringLiteral("DF_LIG")).SetAsInteger(l.FieldByName(QStringLiteral("DF_LIG")).AsInteger());
    i.ParamByName(QStringLiteral("ART_CODE")).SetAsString(TexteChamp(l, "ART_CODE"));
    i.Open();
    i.First();
    if (!i.IsEmpty() || !automatique) {
        if (EtatInterventions)
            EtatInterventions();
        return;
    }
    // The invoice's own intervener when it is one of the business's, else the first one's code.
    TblFactDev->Close();
    TblFactDev->ParamByName(QStringLiteral("DF_NUM")).SetAsString(facture_.dfNum);
    TblFactDev->Open();
    QString intervenant = TblFactDev->IsEmpty() || programme_ == Programme::BrevalisSAP
                              ? QString()
                              : TexteChamp(*TblFactDev, "INT_CODE").trimmed();
    if (!intervenant.isEmpty()) {
        TSQuery connu;
        connu.SetSQL(
            QStringLiteral("SELECT INT_CODE FROM INTERVENANT WHERE INT_CODE = CAST(:C AS VARCHAR(7))"));
        connu.ParamByName(QStringLiteral("C")).SetAsString(intervenant);
        connu.Open();
        if (connu.IsEmpty())
            intervenant.clear();
    }
    if (intervenant.isEmpty())
        intervenant = QStringLiteral("IN00001");
    const int unite = UniteArticle(TexteChamp(l, "ART_CODE"));
    automatique_ = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{automatique_};
    i.Insert();
    EcrireChamp(i, "ID", Bdd::ID_INTERVENTION().X);
    EcrireChamp(i, "INT_CODE", intervenant);
    EcrireChamp(i, "CLI_CODE", facture_.cliCode);
    EcrireChamp(i, "DATE_PRESTA", QDateTime(facture_.dfDate, QTime(0, 0)));
    EcrireChamp(i, "UNIT_J_H", unite);
    EcrireChamp(i, "INT_DUREE", l.FieldByName(QStringLiteral("ART_QTE")).AsFloat());
    i.Post();
    EcrireInterventions();
    Refreshe(i, {QStringLiteral("ID")});
    if (EtatInterventions)
        EtatInterventions();
}

void TMdDetailFactureSP::Refuser(const QString& message, const QString& controle) const {
    MessageDlgErreur(message);
    if (MontrerControle)
        MontrerControle(controle);
    throw EAbort();
}

void TMdDetailFactureSP::Verifier(TDataSet& ds) {
    if (automatique_ || Editeur == EditeurIntervention::Aucun)
        return;
    if (programme_ == Programme::BrevalisSAP) {
        // the single date is checked, the period editor not at all
        if (Editeur != EditeurIntervention::Simple)
            return;
        if (TexteChamp(ds, "INT_CODE").trimmed().isEmpty())
            Refuser(QStringLiteral(
                        "La sélection d'un intervenant est obligatoire, veuillez vérifier votre saisie"),
                    kEdIntervenant);
        if (ds.FieldByName(QStringLiteral("DATE_PRESTA")).IsNull())
            Refuser(QStringLiteral("La date d'intervention est obligatoire, veuillez vérifier votre saisie"),
                    kEdDatePresta);
        if (ds.FieldByName(QStringLiteral("INT_DUREE")).AsFloat() == 0)
            Refuser(QStringLiteral("La durée de l'intervention doit être supérieure à 0.00"), kEdDuree);
        return;
    }
    const QString intervenant =
        QStringLiteral("La sélection d'un intervenant est obligatoire, veuillez vérifier votre saisie");
    const QString fin =
        QStringLiteral("La date de fin de prestation est obligatoire, veuillez vérifier votre saisie");
    const QString duree = QStringLiteral("La durée de l'intervention doit être supérieure à 0.00");
    if (TexteChamp(ds, "INT_CODE").trimmed().isEmpty())
        Refuser(intervenant, kEdIntervenant);
    TField& debutF = ds.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT"));
    TField& finF = ds.FieldByName(QStringLiteral("DATE_PRESTA"));
    if (Editeur == EditeurIntervention::Simple) {
        if (finF.IsNull())
            Refuser(fin, kEdDatePresta);
        // one day: the service starts and ends on it
        debutF.SetValue(finF.Value());
    } else {
        if (debutF.IsNull())
            Refuser(QStringLiteral(
                        "La date de début de prestations est obligatoire, veuillez vérifier votre saisie"),
                    kEdDatePrestaDebut);
        if (finF.IsNull())
            Refuser(fin, kEdDatePresta);
        if (finF.AsDateTime().date() < debutF.AsDateTime().date())
            Refuser(
                QStringLiteral("La date de début de prestation ne peut être postérieure à la date de fin de "
                               "prestation, veuillez vérifier votre saisie"),
                kEdDatePrestaDebut);
    }
    if (ds.FieldByName(QStringLiteral("INT_DUREE")).AsFloat() == 0)
        Refuser(duree, kEdDuree);
}

void TMdDetailFactureSP::EcrireInterventions() {
    if (!::Enregistrer(MdBaseFactDev->DbFactDev(), {TblInterventions}))
        throw EAbort();
}

bool TMdDetailFactureSP::Ajouter() {
    TSQuery& i = *TblInterventions;
    if (i.Active() && !i.IsEmpty() && TexteChamp(i, "SP_FACTURATION_MENS") == QLatin1String("T")) {
        MessageDlgErreur(
            QStringLiteral("Impossible d'ajouter une ligne lorsque la facturation de la prestation est "
                           "mensuelle, vous devez modifier la ligne pour changer la quantité si "
                           "nécessaire"));
        return false;
    }
    i.Insert();
    EcrireChamp(i, "ID", Bdd::ID_INTERVENTION().X);
    Editeur = EditeurIntervention::Simple;
    return true;
}

EditeurIntervention TMdDetailFactureSP::Modifier() {
    TSQuery& i = *TblInterventions;
    i.Edit();
    Editeur = TexteChamp(i, "SP_FACTURATION_MENS") == QLatin1String("T") ? EditeurIntervention::Mensuel
                                                                         : EditeurIntervention::Simple;
    return Editeur;
}

void TMdDetailFactureSP::Enregistrer() {
    TSQuery& i = *TblInterventions;
    if (i.State() == TDataSetState::dsInsert || i.State() == TDataSetState::dsEdit)
        i.Post();
    EcrireInterventions();
    Refreshe(i, {QStringLiteral("ID")});
}

void TMdDetailFactureSP::Annuler() {
    ::Annuler({TblInterventions});
}

void TMdDetailFactureSP::FinEditeur() {
    if (EnEdition(TblInterventions))
        Annuler();
    Editeur = EditeurIntervention::Aucun;
}

void TMdDetailFactureSP::Supprimer() {
    TSQuery& i = *TblInterventions;
    if (!i.Active() || i.IsEmpty())
        return;
    i.Delete();
    try {
        EcrireInterventions();
    } catch (...) {
        i.CancelUpdates();
        throw;
    }
    Refreshe(i, {QStringLiteral("ID")});
}

TMdDetailFactureSP::Resultat TMdDetailFactureSP::Controler(const QDateTime& moment) {
    TJournalSP journal(moment, programme_);
    journal.Entete();
    TSQuery& l = *TblLigneDF;
    TSQuery& i = *TblInterventions;
    const int courante = l.IsEmpty() ? 0 : l.FieldByName(QStringLiteral("DF_LIG")).AsInteger();
    auto somme = [&i] {
        double s = 0;
        const int id = i.IsEmpty() ? 0 : i.FieldByName(QStringLiteral("ID")).AsInteger();
        i.DisableControls();
        for (i.First(); !i.Eof(); i.Next())
            s += i.FieldByName(QStringLiteral("INT_DUREE")).AsFloat();
        if (id)
            i.Locate(QStringLiteral("ID"), id);
        i.EnableControls();
        return s;
    };
    // The current line is checked as it stands (an intervention just deleted is reported); the
    // walk gives each other line its interventions, the automatic one included.
    const double sommeCourante = somme();
    {
        struct Retour {
            TMdDetailFactureSP& md;
            std::function<void(TDataSet&)> apres;
            int lig;
            ~Retour() {
                TSQuery& l = *md.TblLigneDF;
                if (lig)
                    l.Locate(QStringLiteral("DF_LIG"), lig);
                l.AfterScroll = apres;
                md.ChargerInterventions(false);
            }
        } retour{*this, l.AfterScroll, courante};
        l.AfterScroll = nullptr;
        for (l.First(); !l.Eof(); l.Next()) {
            const int lig = l.FieldByName(QStringLiteral("DF_LIG")).AsInteger();
            const double qte = l.FieldByName(QStringLiteral("ART_QTE")).AsFloat();
            double s = sommeCourante;
            if (lig != courante) {
                ChargerInterventions(true);
                s = somme();
            }
            if (QuantitesDifferentes(qte, s))
                journal.Erreur(TexteEcartLigne(lig, TexteChamp(l, "ART_CODE"), qte, s));
        }
    }
    journal.Resume();
    return {journal.Erreurs() == 0, journal.Fichier(), journal.Erreurs()};
}
