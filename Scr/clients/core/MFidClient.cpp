#include "clients/core/MFidClient.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "db/procedures/Cotisations.h"
#include "platform/core/NumberPicture.h"
#include "platform/os/Clock.h"
#include "settings/core/ComposantsModule.h"

namespace {

// "%s": the search conditions, each beginning with " AND ". A row counts while it has neither
// expired nor served for a reward.
const char* const kModelePoints =
    "SELECT F.CLI_CODE, C.CLI_RAISOC, SUM(F.NB_POINTS_RESTE) AS POINTS FROM FID_CLIENT F "
    "JOIN CLIENT C ON C.CLI_CODE = F.CLI_CODE WHERE F.PEREMPTION = 'F' AND F.REM_OBTENUE = 'F' %s "
    "GROUP BY F.CLI_CODE, C.CLI_RAISOC ORDER BY F.CLI_CODE";
const char* const kModeleFactures =
    "SELECT F.CLI_CODE, C.CLI_RAISOC, SUM(F.DF_MONTANT) AS MONTANT, COUNT(*) AS NB_FACTURES FROM FID_CLIENT "
    "F "
    "JOIN CLIENT C ON C.CLI_CODE = F.CLI_CODE WHERE F.PEREMPTION = 'F' AND F.REM_OBTENUE = 'F' %s "
    "GROUP BY F.CLI_CODE, C.CLI_RAISOC ORDER BY F.CLI_CODE";

const QString kFormatMontantFid = QStringLiteral("### ##0.00;-### ##0.00;-");

QString fcOuiNon(const TDataSet& ds, const char* champ) {
    return ChampVrai(ds, champ) ? QStringLiteral("Oui") : QStringLiteral("Non");
}

QString fcEntier(const TDataSet& ds, const char* champ) {
    const TField& f = ds.FieldByName(QString::fromLatin1(champ));
    return f.IsNull() ? QString() : QString::number(f.AsInteger());
}

QString fcNombre(const TDataSet& ds, const char* champ) {
    const TField& f = ds.FieldByName(QString::fromLatin1(champ));
    return f.IsNull() ? QString() : QString::number(f.AsFloat(), 'g', 15);
}

// The first cells of a detail row: year, invoice, payment date and amount as the lists show them.
void fcDebutDetail(const TDataSet& d, QStringList& l) {
    const TField& date = d.FieldByName(QStringLiteral("RC_DATE"));
    l << fcEntier(d, "ID_EXERCICE") << TexteChamp(d, "DF_NUM")
      << (date.IsNull() ? QString() : date.AsDateTime().toString(QStringLiteral("dd/MM/yyyy")))
      << core::formatFloat(QStringLiteral("### ##0.00;-### ##0.00;0.00"),
                           d.FieldByName(QStringLiteral("DF_MONTANT")).AsFloat());
}

TExportClasseur fcExportListe(const QStringList& entetes, QList<int> nombres) {
    TExportClasseur e;
    e.baseLog = QStringLiteral("log_export_fidelite_client-");
    e.baseClasseur = QStringLiteral("Export_fidelite_client-");
    e.texteDebut = QStringLiteral(" DEBUT DU TRAITEMENT D'EXPORT PROGRAMME DE FIDELITE CLIENT");
    e.texteFin = QStringLiteral(" FIN DU TRAITEMENT D'EXPORT PROGRAMME FIDELITE CLIENT");
    e.texteNombre = QStringLiteral("Nombre de programmes fidélité client exportés         : ");
    e.entetes = entetes;
    e.nombres = std::move(nombres);
    return e;
}

// The client's code goes into both file names: made safe for the file system.
TExportClasseur fcExportDetail(const QString& code, const QString& raisoc, const QStringList& entetes,
                               QList<int> nombres) {
    const QString client = code + QLatin1Char(' ') + raisoc;
    const QString nom = NomFichierSur(code);
    TExportClasseur e;
    e.baseLog = QStringLiteral("log_export_fidelite_client_") + nom + QLatin1Char('-');
    e.baseClasseur = QStringLiteral("Export_fidelite_client-") + nom;
    e.texteDebut = QStringLiteral(" DEBUT DU TRAITEMENT D'EXPORT PROGRAMME DE FIDELITE CLIENT ") + client;
    e.texteFin = QStringLiteral(" FIN DU TRAITEMENT D'EXPORT POUR LE CLIENT ") + client;
    e.texteNombre = QStringLiteral("Nombre de lignes exportées         : ");
    e.entetes = entetes;
    e.nombres = std::move(nombres);
    return e;
}

} // namespace

int PointsRestantsForces(int acquis, int restants, const QString& points) {
    bool entier = false;
    const int p = points.trimmed().toInt(&entier);
    if (!entier)
        return 0;
    return std::max(0, restants + (p - acquis));
}

TMdFidClient::TMdFidClient(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdFidClient"));
    QrFidClient = CreerRequete(this, "QrFidClient",
                               QString::fromLatin1(kModelePoints).replace(QStringLiteral("%s"), QString()));
    DsFidClient = CreerSource(this, "DsFidClient", QrFidClient);
    QrFidClientFact =
        CreerRequete(this, "QrFidClientFact",
                     QString::fromLatin1(kModeleFactures).replace(QStringLiteral("%s"), QString()));
    DsFidClientFact = CreerSource(this, "DsFidClientFact", QrFidClientFact);
    QrFidClientFact->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("MONTANT")).SetDisplayFormat(kFormatMontantFid);
    };
    QrFidClientDetail = CreerRequeteCache(
        this, "QrFidClientDetail",
        QStringLiteral("SELECT * FROM FID_CLIENT WHERE CLI_CODE = :CLI_CODE ORDER BY RC_DATE DESC"),
        "FID_CLIENT", "CLI_CODE;DF_TYPE;DF_NUM;ID_EXERCICE;ID_RECETTE");
    DsFidClientDetail = CreerSource(this, "DsFidClientDetail", QrFidClientDetail);
    QrFidClientDetail->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("DF_MONTANT"))
            .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
        ds.FieldByName(QStringLiteral("RC_DATE")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    };
}

void TMdFidClient::ouvrir(TSQuery& q, const QString& modele, const TRechercheFid& r) {
    QString conditions;
    QVariantMap valeurs;
    const auto ajouter = [&](const QString& texte, const char* colonne, const char* parametre) {
        const QString t = texte.trimmed();
        if (t.isEmpty())
            return;
        conditions += QStringLiteral(" AND ") +
                      ConditionMotif(QString::fromLatin1(colonne), QString::fromLatin1(parametre));
        valeurs.insert(QString::fromLatin1(parametre), MotifContient(t));
    };
    ajouter(r.code, "F.CLI_CODE", "RECH_CODE");
    ajouter(r.raisoc, "C.CLI_RAISOC", "RECH_RAISOC");
    q.Close();
    q.SetSQL(QString(modele).replace(QStringLiteral("%s"), conditions));
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
    q.First();
}

void TMdFidClient::OuvrirPoints(const TRechercheFid& recherche) {
    ouvrir(*QrFidClient, QString::fromLatin1(kModelePoints), recherche);
}

void TMdFidClient::OuvrirFactures(const TRechercheFid& recherche) {
    ouvrir(*QrFidClientFact, QString::fromLatin1(kModeleFactures), recherche);
}

bool TMdFidClient::OuvrirDetail(const QString& codeClient) {
    QrFidClientDetail->Close();
    QrFidClientDetail->ParamByName(QStringLiteral("CLI_CODE")).SetValue(codeClient);
    QrFidClientDetail->Open();
    QrFidClientDetail->First();
    return !QrFidClientDetail->IsEmpty();
}

void TMdFidClient::CalculProgramme() {
    Bdd::INIT_FIDELITE({.DATE_JOUR = Clock::today()});
}

bool TMdFidClient::ForcagePossible() const {
    const TDataSet& d = *QrFidClientDetail;
    return d.Active() && !d.IsEmpty() && TexteChamp(d, "PEREMPTION") != u"T" &&
           TexteChamp(d, "REM_OBTENUE") != u"T";
}

Controle TMdFidClient::ControleForcage(const QString& points, const QString& restants) {
    static const QString message = QStringLiteral(
        "Le nombre de points doit être compris entre 0 et 32 767, veuillez vérifier votre saisie");
    const auto valide = [](const QString& t) {
        bool entier = false;
        const int v = t.trimmed().toInt(&entier);
        return entier && v >= 0 && v <= 32767;
    };
    if (!valide(points))
        return Refus(message, {}, kEdPointsForcage);
    if (!valide(restants))
        return Refus(message, {}, kEdPointsRestantsForcage);
    return {};
}

void TMdFidClient::Forcer(int points, int restants) {
    TDataSet& d = *QrFidClientDetail;
    d.Edit();
    d.FieldByName(QStringLiteral("NB_POINTS")).SetValue(points);
    d.FieldByName(QStringLiteral("NB_POINTS_RESTE")).SetValue(restants);
    d.FieldByName(QStringLiteral("FORCAGE_POINTS")).SetValue(QStringLiteral("T"));
    d.Post();
    ::Enregistrer(MdBaseFactDev->DbFactDev(), {QrFidClientDetail});
}

void TMdFidClient::AnnulerForcage() {
    ::Annuler({QrFidClientDetail});
}

TResultatExport TMdFidClient::ExporterPoints(const Avancement& avancement) {
    TDataSet& l = *QrFidClient;
    return ExporterJeu(
        fcExportListe(
            {QStringLiteral("Code Client"), QStringLiteral("Raison sociale"), QStringLiteral("Points")}, {2}),
        l,
        [&](QStringList& ligne) {
            ligne << TexteChamp(l, "CLI_CODE") << TexteChamp(l, "CLI_RAISOC") << fcEntier(l, "POINTS");
        },
        avancement);
}

TResultatExport TMdFidClient::ExporterFactures(const Avancement& avancement) {
    TDataSet& l = *QrFidClientFact;
    return ExporterJeu(
        fcExportListe({QStringLiteral("Code Client"), QStringLiteral("Raison sociale"),
                       QStringLiteral("Montant Total"), QStringLiteral("Nbr. Factures")},
                      {2, 3}),
        l,
        [&](QStringList& ligne) {
            ligne << TexteChamp(l, "CLI_CODE") << TexteChamp(l, "CLI_RAISOC") << fcNombre(l, "MONTANT")
                  << fcEntier(l, "NB_FACTURES");
        },
        avancement);
}

TResultatExport TMdFidClient::ExporterDetailPoints(const QString& code, const QString& raisoc,
                                                   const Avancement& avancement) {
    TDataSet& d = *QrFidClientDetail;
    return ExporterJeu(
        fcExportDetail(code, raisoc,
                       {QStringLiteral("Exercice"), QStringLiteral("Facture"),
                        QStringLiteral("Date de règlement"), QStringLiteral("Montant"),
                        QStringLiteral("Points acquis"), QStringLiteral("Points restants"),
                        QStringLiteral("Forçage"), QStringLiteral("Points périmés"),
                        QStringLiteral("Remise obtenue"), QStringLiteral("Réf. remise")},
                       {0, 4, 5}),
        d,
        [&](QStringList& l) {
            fcDebutDetail(d, l);
            l << fcEntier(d, "NB_POINTS") << fcEntier(d, "NB_POINTS_RESTE") << fcOuiNon(d, "FORCAGE_POINTS")
              << fcOuiNon(d, "PEREMPTION") << fcOuiNon(d, "REM_OBTENUE") << TexteChamp(d, "REM_DF_NUM");
        },
        avancement);
}

TResultatExport TMdFidClient::ExporterDetailFactures(const QString& code, const QString& raisoc,
                                                     const Avancement& avancement) {
    TDataSet& d = *QrFidClientDetail;
    return ExporterJeu(
        fcExportDetail(code, raisoc,
                       {QStringLiteral("Exercice"), QStringLiteral("Facture"),
                        QStringLiteral("Date de règlement"), QStringLiteral("Montant"),
                        QStringLiteral("Péremption"), QStringLiteral("Remise obtenue"),
                        QStringLiteral("Réf. remise")},
                       {0}),
        d,
        [&](QStringList& l) {
            fcDebutDetail(d, l);
            l << fcOuiNon(d, "PEREMPTION") << fcOuiNon(d, "REM_OBTENUE") << TexteChamp(d, "REM_DF_NUM");
        },
        avancement);
}
