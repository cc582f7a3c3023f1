/*
 * Keeps the lists of origins and prospects with one shared class, driven by a TDefRepartition that
 * the two subclasses fill in. The figures of a label are stored in its row and refreshed by a
 * database procedure, which Recalculer starts. The detail is instead queried from clients,
 * receipts and documents, then copied into the in-memory CdsDetail. Deletion and detail work on
 * the current row of Tbl, so the list must stand on the label meant, while the export covers the
 * list.
 */
#include "clients/core/MOrigineProspect.h"

#include "common/core/AccesChamps.h"
#include "common/core/ChampsMemoire.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Clients.h"
#include "db/procedures/Suppressions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ComposantsModule.h"

namespace {

// The clients carrying a label, with all their receipts and the numbers of their documents.
QString opSqlDetail(const char* colonneClient) {
    // The column name is put into the text because SQL cannot bind a name; the label itself is
    // bound as :LIB. Each figure has its own subquery: joining receipts and documents directly
    // would multiply rows, so a client with 2 receipts and 3 invoices would give 6 rows and count
    // its receipts three times. COALESCE turns the missing sum of a client without receipts into
    // 0.
    return QStringLiteral(
               "SELECT C.CLI_CODE, C.CLI_RAISOC, "
               "(SELECT COALESCE(SUM(R.RC_MONTANT), 0) FROM RECETTE R WHERE R.RC_CLI_CODE = C.CLI_CODE) AS "
               "MONTANT, "
               "(SELECT COUNT(*) FROM FACTDEV F WHERE F.CLI_CODE = C.CLI_CODE AND F.DF_TYPE = 'FA') AS "
               "FACTURES, "
               "(SELECT COUNT(*) FROM FACTDEV F WHERE F.CLI_CODE = C.CLI_CODE AND F.DF_TYPE = 'DV') AS "
               "DEVIS, "
               "(SELECT COUNT(*) FROM FACTDEV F WHERE F.CLI_CODE = C.CLI_CODE AND F.DF_TYPE = 'BC') AS BDC "
               "FROM CLIENT C WHERE C.%1 = CAST(:LIB AS VARCHAR(50)) ORDER BY C.CLI_CODE")
        .arg(QLatin1String(colonneClient));
}

// Up to 15 significant digits, with a dot as decimal separator and no grouping whatever the
// locale: 1234.5 gives "1234.5" and a count of 12 gives "12".
QString opNombre(const TField& f) {
    return QString::number(f.AsFloat(), 'g', 15);
}

TExportClasseur opExport(const char* baseLog, const char* baseClasseur, const char* debut, const char* fin,
                         const char* nombre, const QStringList& entetes) {
    TExportClasseur e;
    e.baseLog = QString::fromUtf8(baseLog);
    e.baseClasseur = QString::fromUtf8(baseClasseur);
    e.texteDebut = QString::fromUtf8(debut);
    e.texteFin = QString::fromUtf8(fin);
    // Read as UTF-8 because these texts carry accents ("exportés"), which a Latin-1 reading would
    // garble.
    e.texteNombre = QString::fromUtf8(nombre);
    e.entetes = entetes;
    // Positions of the figures in the row that Exporter builds, counted from 0 with the label
    // first. Changing the column order there means changing this list and the headings too.
    e.nombres = {1, 2, 3};
    // The work folder, where the users find these exports.
    e.dossier = WorkFolder::path();
    return e;
}

} // namespace

// The base is built first and reads def while it is still whole; def is then moved into def_. The
// body must therefore use def_, as def has been emptied by then.
TMdRepartition::TMdRepartition(TDefRepartition def, QObject* parent)
    : TMdReference(def.module, def.requete,
                   QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                       .arg(QLatin1String(def.table), QLatin1String(def.cle)),
                   def.table, def.cle, parent),
      def_(std::move(def)) {
    QrTest = CreerRequete(this, "QrTest",
                          QStringLiteral("SELECT %1 FROM %2 WHERE %1 = CAST(:LIB AS VARCHAR(50))")
                              .arg(QLatin1String(def_.cle), QLatin1String(def_.table)));
    CdsDetail = new TClientDataSet(this);
    CdsDetail->setObjectName(QStringLiteral("CdsDetail"));
    // These names match the column aliases of opSqlDetail and the list copied in RemplirDetail; a
    // column added to one has to be added to all three.
    CreerChampsMemoire(*CdsDetail,
                       QStringLiteral("CLI_CODE:S7;CLI_RAISOC:S60;MONTANT:F;FACTURES:I;DEVIS:I;BDC:I"));
    // Created once, after its columns are defined, and left open and empty so that RemplirDetail
    // can simply empty and refill it.
    CdsDetail->CreateDataSet();
    CdsDetail->FieldByName(QStringLiteral("MONTANT"))
        .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    DsDetail = CreerSource(this, "DsDetail", CdsDetail);
    // The figures start at zero because no client can be counted for a label still being typed;
    // the label is left empty for Controler to require.
    Tbl->OnNewRecord = [this](TDataSet& ds) {
        EcrireChamp(ds, def_.cle, QString());
        EcrireChamp(ds, "CLIENT_ASSOCIES", 0);
        EcrireChamp(ds, "MONTANT", 0.0);
        EcrireChamp(ds, "CLIENT_FACTURES", 0);
    };
    // The subclasses wrap this handler to add their display formats, and call it first.
    Tbl->AfterOpen = [this](TDataSet& ds) {
        ds.FieldByName(QString::fromLatin1(def_.cle)).SetDisplayLabel(def_.libelleCle);
    };
}

// Does not reopen Tbl: a caller that wants the new figures on screen has to see to the rereading.
void TMdRepartition::Recalculer() {
    def_.calcul();
}

// Returns the first refusal met, or nullopt when the row is accepted. The empty label is tested
// first, so no lookup is made for it.
Controle TMdRepartition::Controler(TDataSet& ds) {
    TField& libelle = ds.FieldByName(QString::fromLatin1(def_.cle));
    if (auto c = ChampTexteRequis(libelle, {}, kEdLibelleRepartition))
        return c;
    // Tested for a new row alone, since an existing row would find its own label in the table.
    // QrTest lends its SQL text here, with the label passed as the value of :LIB.
    if (EnCreation(ds) && Existe(QrTest->SQL(), {{QStringLiteral("LIB"), libelle.AsString()}}))
        return Refus(def_.msgExiste, {}, kEdLibelleRepartition);
    return std::nullopt;
}

bool TMdRepartition::Supprimer() {
    if (!Tbl->Active() || Tbl->IsEmpty())
        return false;
    // The database decides: "F" means the label is in use, and another answer lets the deletion go
    // on. The test comes before the row is touched, so a refusal leaves the list as it was.
    if (def_.supp(TexteChamp(*Tbl, def_.cle)) == QLatin1String("F")) {
        MessageDlgErreur(def_.msgUtilise);
        return false;
    }
    SupprimerLigne();
    return true;
}

bool TMdRepartition::RemplirDetail() {
    // Emptied before the query, so that a label without clients does not keep showing the clients
    // of the label before it.
    CdsDetail->EmptyDataSet();
    // Local owner of the query, which is thus freed on each way out, the early return included.
    QObject proprietaire;
    TSQuery* q = CreerRequete(&proprietaire, "QrClients", opSqlDetail(def_.colonneClient));
    q->ParamByName(QStringLiteral("LIB")).SetAsString(TexteChamp(*Tbl, def_.cle));
    q->Open();
    if (q->IsEmpty()) {
        MessageDlgInfo(def_.msgAucunClient);
        return false;
    }
    for (; !q->Eof(); q->Next()) {
        CdsDetail->Append();
        for (const char* c : {"CLI_CODE", "CLI_RAISOC", "MONTANT", "FACTURES", "DEVIS", "BDC"})
            EcrireChamp(*CdsDetail, c, q->FieldByName(QString::fromLatin1(c)).Value());
        CdsDetail->Post();
    }
    // The appends leave the cursor on the last client; the reader starts at the first.
    CdsDetail->First();
    return true;
}

TResultatExport TMdRepartition::Exporter(const Avancement& avancement) {
    TDataSet& l = *Tbl;
    return ExporterJeu(
        def_.export_, l,
        [&](QStringList& ligne) {
            // Reads the row on which the list stands at the call. The order is that of the
            // headings: label, clients carrying it, amount, clients invoiced.
            ligne << TexteChamp(l, def_.cle) << opNombre(l.FieldByName(QStringLiteral("CLIENT_ASSOCIES")))
                  << opNombre(l.FieldByName(QStringLiteral("MONTANT")))
                  << opNombre(l.FieldByName(QStringLiteral("CLIENT_FACTURES")));
        },
        avancement);
}

// The definition is filled by position, in the order of the members of TDefRepartition. The three
// messages share one type, so swapping two of them would compile and show the wrong text.
TMdOrigine::TMdOrigine(QObject* parent)
    : TMdRepartition(
          TDefRepartition{
              "MdOrigine", "QrOrigine", "ORIGINE_CLIENT", "ORIGINE", QStringLiteral("Origine"), "CLI_ORIGINE",
              QStringLiteral("L'origine saisie existe déjà, veuillez vérifier votre saisie"),
              QStringLiteral(
                  "Cette origine est utilisée dans le fichier client, <B>suppression impossible</B>"),
              QStringLiteral("Vous n'avez aucun client rattaché à cette origine"),
              [] { Bdd::CALCUL_ORIGINE(); },
              [](const QString& lib) { return Bdd::SUPP_ORIGINE({.LIB = lib}).SUPP_POSSIBLE; },
              opExport("log_export_origine-", "export_origine_clients-",
                       " DEBUT DU TRAITEMENT D'EXPORT DE L'ORGINE DES CLIENTS ",
                       " FIN DU TRAITEMENT D'EXPORT DES ORGINES CLIENTS ",
                       "Nombre d'origine client exportés         : ",
                       {QStringLiteral("Origine client"), QStringLiteral("Clients Associés"),
                        QStringLiteral("Montants Facturés"), QStringLiteral("Clients Facturés")})},
          parent) {
    // A second name for the base's query, not another query.
    QrOrigine = Tbl;
    // The base's handler is copied into the new one before being replaced; without that call the
    // label column would lose its display label.
    Tbl->AfterOpen = [after = Tbl->AfterOpen](TDataSet& ds) {
        after(ds);
        ds.FieldByName(QStringLiteral("CLIENT_ASSOCIES"))
            .SetDisplayFormat(QStringLiteral("### ##0;-### ##0;-"));
        ds.FieldByName(QStringLiteral("MONTANT"))
            .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;-"));
        ds.FieldByName(QStringLiteral("CLIENT_FACTURES"))
            .SetDisplayFormat(QStringLiteral("### ##0;-### ##0;-"));
    };
}

// CODE_PROSPECT is compared with the text of LIBELLE in the detail query, so despite its name it
// is matched against the label and not a separate code.
TMdProspect::TMdProspect(QObject* parent)
    : TMdRepartition(
          TDefRepartition{
              "MdProspect", "QrProspect", "PROSPECT", "LIBELLE", QStringLiteral("LIBELLE"), "CODE_PROSPECT",
              QStringLiteral("Le prospect saisi existe déjà, veuillez vérifier votre saisie"),
              QStringLiteral("Ce prospect est utilisé dans le fichier client, <B>suppression impossible</B>"),
              QStringLiteral("Vous n'avez aucun client rattaché à ce prospect"),
              [] { Bdd::CALCUL_PROSPECT(); },
              [](const QString& lib) { return Bdd::SUPP_PROSPECT({.LIB = lib}).SUPP_POSSIBLE; },
              opExport(
                  "log_export_prospect-", "export_prospects-", " DEBUT DU TRAITEMENT D'EXPORT DES PROSPECTS ",
                  " FIN DU TRAITEMENT D'EXPORT DES PROSPECTS ", "Nombre de prospects exportés         : ",
                  {QStringLiteral("Prospect"), QStringLiteral("Clients Associés"),
                   QStringLiteral("Montants Facturés"), QStringLiteral("Clients Facturés")})},
          parent) {
    QrProspect = Tbl;
    // Chains the base's handler as TMdOrigine does, but formats the amount alone; the two counts
    // get no format here.
    Tbl->AfterOpen = [after = Tbl->AfterOpen](TDataSet& ds) {
        after(ds);
        // A negative amount keeps its sign: shown without it, it would read as a sale.
        ds.FieldByName(QStringLiteral("MONTANT"))
            .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;-"));
    };
}
