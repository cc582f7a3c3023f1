#include "books/core/MInitCA.h"

#include "common/core/QrSigma.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"

namespace {
const QString kSqlInitCA = QStringLiteral("SELECT * FROM INIT_CA ORDER BY ANNEE, ENTITE_RAISOC");
const QString kSqlEntite =
    QStringLiteral("SELECT ENTITE_RAISOC FROM ENTITE WHERE ENTITE_RAISOC = CAST(:ENTITE_RAISOC AS VARCHAR(64))");
const QString kSqlExiste = QStringLiteral("SELECT ANNEE FROM INIT_CA WHERE ANNEE = :ANNEE AND ENTITE_RAISOC = "
                                          "CAST(:ENTITE_RAISOC AS VARCHAR(64))");

int initAnnee() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT DT_DEB_EX FROM EXERCICES WHERE ID = 1"));
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("DT_DEB_EX")).Value().toDate().year();
}
} // namespace

QString ColonneInitCA(const char* prefixe, int mois) {
    return QStringLiteral("%1_%2").arg(QString::fromLatin1(prefixe)).arg(mois, 2, 10, QLatin1Char('0'));
}

ColonnesInitCA ColonnesInitCASaisissables(int activite) {
    static const QList<int> biensSeuls{0, 5, 10, 15, 20, 30, 45, 55, 65};
    static const QList<int> servicesSeuls{3, 4, 7, 13, 14, 17, 23, 24, 33, 34, 47, 57, 67};
    ColonnesInitCA c;
    c.services = !biensSeuls.contains(activite);
    c.biens = !servicesSeuls.contains(activite);
    return c;
}

TMdInitCAEnt::TMdInitCAEnt(QObject* parent)
    : TMdReference("MdInitCAEnt", "QrInitCA", kSqlInitCA, "INIT_CA", "ANNEE;ENTITE_RAISOC", parent) {
    QrInitCA = Tbl;
    annee_ = initAnnee();
    QrInitCA->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("ANNEE")).SetDisplayLabel(QStringLiteral("Année"));
        ds.FieldByName(QStringLiteral("ENTITE_RAISOC")).SetDisplayLabel(QStringLiteral("ENTITE"));
        const QString montant = QStringLiteral("### ##0.00;-### ##0.00;0.00");
        for (int m = 1; m <= 12; ++m) {
            for (const char* p : {"BIENS", "SERV", "DEP"})
                ds.FieldByName(ColonneInitCA(p, m)).SetDisplayFormat(montant);
            ds.FieldByName(ColonneInitCA("FACT", m)).SetDisplayFormat(QStringLiteral("### ##0;-### ##0;0"));
        }
    };
    QrInitCA->OnNewRecord = [this](TDataSet& ds) {
        EcrireChamp(ds, "ANNEE", annee_);
        EcrireChamp(ds, "ENTITE_RAISOC", EntitePrincipale());
        for (int m = 1; m <= 12; ++m)
            for (const char* p : {"BIENS", "SERV", "DEP", "FACT"})
                ds.FieldByName(ColonneInitCA(p, m)).SetValue(0);
    };
}

QString TMdInitCAEnt::EntitePrincipale() {
    return ParamEnt ? ParamEnt->EntRaisoc() : QString();
}

void TMdInitCAEnt::OuvrirLigneEntreprise() {
    Ouvrir();
    if (QrInitCA->Locate(QStringLiteral("ANNEE;ENTITE_RAISOC"), QVariantList{annee_, EntitePrincipale()}))
        QrInitCA->Edit();
    else
        QrInitCA->Insert();
}

Controle TMdInitCAEnt::Controler(TDataSet& ds) {
    TField& entite = ds.FieldByName(QStringLiteral("ENTITE_RAISOC"));
    if (auto c = ChampTexteRequis(entite, {}, kEdEntiteInitCA))
        return c;
    const QString nom = entite.AsString();
    if (nom != EntitePrincipale() && !Existe(kSqlEntite, {{QStringLiteral("ENTITE_RAISOC"), nom}}))
        return Refus(QStringLiteral("L'entité saisie n'existe pas, Veuillez vérifier votre saisie"), {},
                     kEdEntiteInitCA);
    if (EnCreation(ds) &&
        Existe(kSqlExiste, {{QStringLiteral("ANNEE"), ds.FieldByName(QStringLiteral("ANNEE")).AsInteger()},
                            {QStringLiteral("ENTITE_RAISOC"), nom}}))
        return Refus(
            QStringLiteral("Les données pour cette entité et cette année existe déjà, Création impossible"), {},
            kEdEntiteInitCA);
    return {};
}

bool TMdInitCAEnt::Supprimer() {
    if (!QrInitCA->Active() || QrInitCA->IsEmpty())
        return false;
    SupprimerLigne();
    return true;
}
