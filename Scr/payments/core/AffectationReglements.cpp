#include "payments/core/AffectationReglements.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Montants.h"
#include "payments/core/EncaissementFacture.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"

#include <QDateTime>
#include <QStringList>

namespace {
double afR2(double v) {
    return arrondi(v, 2);
}
double afReel(const TDataSet& ds, const char* c) {
    return ds.FieldByName(QString::fromLatin1(c)).AsFloat();
}
int afEntier(const TDataSet& ds, const char* c) {
    return ds.FieldByName(QString::fromLatin1(c)).AsInteger();
}
QDateTime afJour(const QDate& d) {
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}
// A new waiting row until its transaction numbers it.
constexpr int afIdProvisoire = -1;

const QString kTropAffecte = QStringLiteral(
    "Le montant affecté est supérieur au montant déjà réglé ou à régler, veuillez vérifier votre saisie");
} // namespace

void OuvrirAcomptesAAffecter(TSQuery& liste, const QString& cliCode, std::optional<double> montant,
                             const QString& filtreNumero, const QString& filtreFacture) {
    QString sql = QStringLiteral(
        "SELECT A.DF_NUM, A.DF_FACT_ASS, C.CLI_RAISOC, A.DF_DATE_ACT, A.DF_MONTANT FROM FACTACT A LEFT JOIN "
        "CLIENT C ON C.CLI_CODE = A.CLI_CODE WHERE A.DF_REGLEE = 'F' AND A.DF_ANNULEE IS DISTINCT FROM 'T' "
        "AND "
        "A.CLI_CODE = :CLI_CODE");
    if (montant)
        sql += QStringLiteral(" AND ARRONDI(A.DF_MONTANT, 2) = :MONTANT");
    const QString numero = filtreNumero.trimmed();
    const QString facture = filtreFacture.trimmed();
    if (!numero.isEmpty())
        sql += QStringLiteral(" AND ") + ConditionMotif(QStringLiteral("A.DF_NUM"), QStringLiteral("NUMERO"));
    if (!facture.isEmpty())
        sql += QStringLiteral(" AND ") +
               ConditionMotif(QStringLiteral("A.DF_FACT_ASS"), QStringLiteral("FACTURE"));
    sql += QStringLiteral(" ORDER BY A.DF_DATE_ACT DESC, A.DF_NUM");
    liste.Close();
    liste.SetSQL(sql);
    liste.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    if (montant)
        liste.ParamByName(QStringLiteral("MONTANT")).SetAsFloat(afR2(*montant));
    if (!numero.isEmpty())
        liste.ParamByName(QStringLiteral("NUMERO")).SetAsString(MotifContient(numero));
    if (!facture.isEmpty())
        liste.ParamByName(QStringLiteral("FACTURE")).SetAsString(MotifContient(facture));
    liste.Open();
}

TAffectationReglements::TAffectationReglements(TClientDataSet& cdsRecette, TClientDataSet& cdsRglt, Mode mode,
                                               const QString& typeDoc, const QString& numAcompte,
                                               const QString& numFacture, const QString& cliCode,
                                               QObject* parent)
    : QObject(parent), recette_(cdsRecette), rglt_(cdsRglt), mode_(mode), type_(typeDoc),
      numAcompte_(numAcompte), numFacture_(numFacture), cliCode_(cliCode) {
    const char* const colonnesRecette =
        "ID_EXERCICE;ID;ORDER_ID;TYPE_DF;RC_CLI_CODE;RC_NATURE;RC_MONTANT;RC_PAIEMENT;RC_DETAIL;RC_POINTE;"
        "RC_DATE;RC_REF;RBA_NOM;RC_NUM_PIECE;RC_TYP_REC;DF_NUM;ENTITE_RAISOC";
    QrRgltRecette =
        CreerRequeteCache(this, "QrRgltRecette",
                          QStringLiteral("SELECT * FROM RECETTE WHERE RC_CLI_CODE = :RC_CLI_CODE AND "
                                         "DF_NUM IN ('TEMPO', 'TEMPO_ACPT') ORDER BY RC_MONTANT DESC"),
                          "RECETTE", "ID_EXERCICE;ID;ORDER_ID", colonnesRecette);
    QrNouveauRglt =
        CreerRequeteCache(this, "QrNouveauRglt",
                          QStringLiteral("SELECT * FROM RECETTE WHERE ID_EXERCICE = :ID_EXERCICE AND ID < 0"),
                          "RECETTE", "ID_EXERCICE;ID;ORDER_ID", colonnesRecette);
    QrFactureAC2 = CreerRequeteCache(
        this, "QrFactureAC2",
        QStringLiteral("SELECT * FROM FACTACT WHERE DF_REGLEE = 'F' AND CLI_CODE = :CLI_CODE"), "FACTACT",
        "DF_NUM",
        "DF_NUM;CLI_CODE;DF_FACT_ASS;DF_DATE_ACT;DF_DATE_REGLEE;DF_VALIDE;DF_REGLEE;DF_ANNULEE;DF_AC_AV_ASS;"
        "RECETTE_ID;DF_MONTANT;ID_EXERCICE");
    QrFacture = CreerRequeteCache(
        this, "QrFacture", QStringLiteral("SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'FA'"),
        "FACTDEV", "DF_NUM;DF_TYPE", "DF_VALIDE;DF_REGLEE;DF_DATE_REGLEE;DF_TYPE_PAIEMENT;RECETTE_ID");
    MdBaseFactDev->FenetreRgltAAffecterOuverte = true;
}

TAffectationReglements::~TAffectationReglements() {
    if (MdBaseFactDev)
        MdBaseFactDev->FenetreRgltAAffecterOuverte = false;
}

void TAffectationReglements::Remplir() {
    TSQuery& q = *QrRgltRecette;
    q.Close();
    q.ParamByName(QStringLiteral("RC_CLI_CODE")).SetAsString(cliCode_);
    q.Open();
    // The list is built as it stands: its check applies to what the user types.
    const auto avant = rglt_.BeforePost;
    rglt_.BeforePost = nullptr;
    if (!rglt_.Active())
        rglt_.CreateDataSet();
    rglt_.EmptyDataSet();
    for (q.First(); !q.Eof(); q.Next()) {
        const QString type = TexteChamp(q, "TYPE_DF");
        if (type != QLatin1String("FA") && type != QLatin1String("AC"))
            continue;
        rglt_.Append();
        EcrireChamp(rglt_, "RC_DATE", q.FieldValue(QStringLiteral("RC_DATE")));
        EcrireChamp(rglt_, "TYPE_DF", type);
        EcrireChamp(rglt_, "RC_MONTANT", afReel(q, "RC_MONTANT"));
        EcrireChamp(rglt_, "MNT_RGLT_AFF", 0.0);
        EcrireChamp(rglt_, "ID_EXERCICE", afEntier(q, "ID_EXERCICE"));
        EcrireChamp(rglt_, "ID", afEntier(q, "ID"));
        EcrireChamp(rglt_, "ORDER_ID", afEntier(q, "ORDER_ID"));
        EcrireChamp(rglt_, "RC_PAIEMENT", TexteChamp(q, "RC_PAIEMENT"));
        EcrireChamp(rglt_, "SELECTION", QStringLiteral("F"));
        EcrireChamp(rglt_, "DF_NUM", QString());
        EcrireChamp(rglt_, "DF_NUM_ACPT", QString());
        rglt_.Post();
    }
    rglt_.BeforePost = avant;
    rglt_.First();
}

void TAffectationReglements::annuler() {
    for (TSQuery* q : {QrFactureAC2, QrFacture, QrRgltRecette, QrNouveauRglt})
        if (q->Active())
            q->CancelUpdates();
    QrFactureAC2->Close();
    QrFacture->Close();
    QrNouveauRglt->Close();
}

bool TAffectationReglements::ValiderFacture() {
    TSQuery& f = *QrFacture;
    if (!f.Active()) {
        f.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numFacture_);
        f.Open();
    }
    if (f.IsEmpty())
        return false;
    f.Edit();
    EcrireChamp(f, "DF_VALIDE", QStringLiteral("T"));
    f.Post();
    return true;
}

QString TAffectationReglements::acompteDe(double montantAttente) {
    TSQuery liste;
    OuvrirAcomptesAAffecter(liste, cliCode_, montantAttente, {}, {});
    QStringList libres;
    for (liste.First(); !liste.Eof(); liste.Next()) {
        const QString num = TexteChamp(liste, "DF_NUM");
        // A deposit invoice already settled by another row of this allocation is not offered again.
        if (QrFactureAC2->Active() && QrFactureAC2->Locate(QStringLiteral("DF_NUM"), num) &&
            ChampVrai(*QrFactureAC2, "DF_REGLEE"))
            continue;
        libres << num;
    }
    if (libres.size() == 1)
        return libres.first();
    if (libres.isEmpty())
        return SelectAcompteAAffecter2 ? SelectAcompteAAffecter2() : QString();
    return SelectAcompteAAffecter ? SelectAcompteAAffecter(montantAttente) : QString();
}

bool TAffectationReglements::AffecterAcompte(const QString& numAcompte, double montant, const QDate& date,
                                             int idRecette) {
    TSQuery& ac = *QrFactureAC2;
    if (!ac.Active()) {
        ac.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode_);
        ac.Open();
    }
    if (ac.Locate(QStringLiteral("DF_NUM"), numAcompte)) {
        if (ChampVrai(ac, "DF_REGLEE"))
            return false; // settled by another row of this allocation
        ac.Edit();
    } else {
        ac.Append();
        EcrireChamp(ac, "DF_NUM", numAcompte);
        EcrireChamp(ac, "CLI_CODE", cliCode_);
        EcrireChamp(ac, "DF_DATE_ACT", afJour(date));
        EcrireChamp(ac, "ID_EXERCICE", WExercice);
    }
    EcrireChamp(ac, "DF_REGLEE", QStringLiteral("T"));
    EcrireChamp(ac, "DF_FACT_ASS", numFacture_);
    EcrireChamp(ac, "DF_DATE_REGLEE", afJour(date));
    EcrireChamp(ac, "DF_VALIDE", QStringLiteral("T"));
    EcrireChamp(ac, "RECETTE_ID", idRecette);
    EcrireChamp(ac, "DF_MONTANT", montant);
    EcrireChamp(ac, "DF_ANNULEE", QStringLiteral("F"));
    EcrireChamp(ac, "DF_AC_AV_ASS", QString());
    ac.Post();
    ValiderFacture();
    return true;
}

TAffectationReglements::Resultat TAffectationReglements::Encaisser() {
    rglt_.CheckBrowseMode();
    const RecetteSaisie r = LireRecette(recette_);

    // 1. The amounts typed, row by row, the current row kept.
    double total = 0;
    {
        const TBookmark position = rglt_.GetBookmark();
        bool refuse = false;
        for (rglt_.First(); !rglt_.Eof() && !refuse; rglt_.Next()) {
            const double affecte = afR2(afReel(rglt_, "MNT_RGLT_AFF"));
            if (affecte > afR2(afReel(rglt_, "RC_MONTANT"))) {
                MessageDlgErreur(kTropAffecte);
                refuse = true;
            } else if (affecte == 0 &&
                       !MessageDlgInfoAsk(
                           QStringLiteral("ATTENTION, le montant n'a pas été affecté dans la colonne "
                                          "\"Montant à affecter\", cela va créer un nouveau règlement"),
                           QStringLiteral("Confirmez-vous votre saisie ?"))) {
                refuse = true;
            }
            total += affecte;
        }
        if (rglt_.BookmarkValid(position))
            rglt_.GotoBookmark(position);
        if (refuse)
            return Resultat::Reste;
    }
    // Never more than the document still asks: the invoice's rest as the database has it now, or
    // the deposit's amount.
    double limite = r.montant;
    if (mode_ == Facture) {
        const bool debours = MdBaseFactDev->Rech_Fact_Debours(numFacture_);
        const double verse = afR2(debours ? Bdd::MNT_REGLE_DEBOURS({.NUM_FACT = numFacture_}).MONTANT
                                          : Bdd::MNT_REGLE_AFF({.NUM_FACT = numFacture_}).MONTANT);
        limite = afR2(r.totalFacture - verse - MdBaseFactDev->Mnt_Avoir_Remb(numFacture_));
    }
    if (afR2(total) > afR2(limite)) {
        MessageDlgErreur(kTropAffecte);
        return Resultat::Reste;
    }

    // 2. and 3. A draft invoice is validated first.
    annuler();
    if (type_ == QLatin1String("FA")) {
        QrFacture->ParamByName(QStringLiteral("DF_NUM")).SetAsString(numFacture_);
        QrFacture->Open();
        if (!QrFacture->IsEmpty() && TexteChamp(*QrFacture, "DF_VALIDE") == QLatin1String("F") &&
            !MessageDlgInfoAsk(
                QStringLiteral("La facture est toujours à l'état \"brouillon\", vous devez la valider "
                               "avant de générer l'encaissement de la facture"),
                QStringLiteral("Voulez vous valider la facture (attention, cette opération est "
                               "irréversible) ?")))
            return Resultat::Ferme;
        ValiderFacture();
    }

    // 4. The waiting payments turned into receipts of the document.
    HourglassGuard sablier;
    QrRgltRecette->Close();
    QrRgltRecette->ParamByName(QStringLiteral("RC_CLI_CODE")).SetAsString(cliCode_);
    QrRgltRecette->Open();
    QrNouveauRglt->ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(WExercice);
    QrNouveauRglt->Open();
    struct Dernier {
        QDate date;
        QString mode;
        int id = 0;
    } dernier;
    rglt_.DisableControls();
    const TBookmark position = rglt_.GetBookmark();
    const auto abandon = [&](const QString& message) {
        if (rglt_.BookmarkValid(position))
            rglt_.GotoBookmark(position);
        rglt_.EnableControls();
        MessageDlgErreur(message);
        annuler();
        return Resultat::Reste;
    };
    for (rglt_.First(); !rglt_.Eof(); rglt_.Next()) {
        const double affecte = afR2(afReel(rglt_, "MNT_RGLT_AFF"));
        if (affecte <= 0)
            continue;
        TSQuery& attente = *QrRgltRecette;
        // The waiting row changed on another workstation since the list was read: allocating it
        // now would count the money twice.
        if (!attente.Locate(QStringLiteral("ID_EXERCICE;ID;ORDER_ID"),
                            QVariantList{afEntier(rglt_, "ID_EXERCICE"), afEntier(rglt_, "ID"),
                                         afEntier(rglt_, "ORDER_ID")}) ||
            afR2(afReel(attente, "RC_MONTANT")) != afR2(afReel(rglt_, "RC_MONTANT")))
            return abandon(
                QStringLiteral("Le règlement en attente du ") +
                rglt_.FieldByName(QStringLiteral("RC_DATE")).AsDate().toString(QStringLiteral("dd/MM/yyyy")) +
                QStringLiteral(" a été modifié depuis l'ouverture de la liste, abandon de l'encaissement"));
        const int id = afEntier(attente, "ID");
        const QDate date = attente.FieldByName(QStringLiteral("RC_DATE")).AsDate();
        const QString nature =
            QStringLiteral("Règlement N°") + QString::number(id) + QStringLiteral(" - Client : ") + cliCode_;
        QString numero, reference;
        if (TexteChamp(attente, "TYPE_DF") == QLatin1String("FA")) {
            numero = numFacture_;
            reference = QStringLiteral("Facture N°") + numFacture_;
            attente.Edit();
            EcrireChamp(attente, "RC_NATURE", nature + QStringLiteral(" - Facture : ") + numFacture_);
        } else {
            numero = numAcompte_.isEmpty() ? acompteDe(afReel(attente, "RC_MONTANT")) : numAcompte_;
            if (numero.isEmpty() || !AffecterAcompte(numero, affecte, date, id))
                return abandon(
                    QStringLiteral("Vous n'avez pas sélectionné l'acompte, abandon de l'encaissement"));
            reference = QStringLiteral("Acompte N°") + numero;
            attente.Edit();
            EcrireChamp(attente, "RC_NATURE", nature + QStringLiteral(" - Acompte : ") + numero);
        }
        EcrireChamp(attente, "DF_NUM", numero);
        EcrireChamp(attente, "RC_REF", reference);
        const double reste = afR2(afReel(attente, "RC_MONTANT") - affecte);
        EcrireChamp(attente, "RC_MONTANT", affecte);
        attente.Post();
        if (!dernier.date.isValid() || date >= dernier.date)
            dernier = {date, TexteChamp(attente, "RC_PAIEMENT"), id};
        if (reste <= 0)
            continue;
        // The remainder stays waiting, in the post where the money is.
        TSQuery& n = *QrNouveauRglt;
        n.Append();
        EcrireChamp(n, "ID_EXERCICE", WExercice);
        EcrireChamp(n, "ID", afIdProvisoire);
        EcrireChamp(n, "ORDER_ID", 1);
        EcrireChamp(n, "TYPE_DF", type_);
        EcrireChamp(n, "RC_CLI_CODE", cliCode_);
        EcrireChamp(n, "RC_MONTANT", reste);
        EcrireChamp(n, "RC_PAIEMENT", TexteChamp(attente, "RC_PAIEMENT"));
        EcrireChamp(n, "RC_DETAIL", r.detail.isEmpty() ? QStringLiteral("F") : r.detail);
        EcrireChamp(n, "RC_POINTE", QStringLiteral("F"));
        EcrireChamp(n, "RC_DATE", attente.FieldValue(QStringLiteral("RC_DATE")));
        EcrireChamp(n, "RBA_NOM", TexteChamp(attente, "RBA_NOM"));
        EcrireChamp(n, "RC_NUM_PIECE", QString());
        EcrireChamp(n, "RC_TYP_REC", QStringLiteral("RECETTE"));
        EcrireChamp(n, "DF_NUM",
                    type_ == QLatin1String("FA") ? QStringLiteral("TEMPO") : QStringLiteral("TEMPO_ACPT"));
        EcrireChamp(n, "RC_REF", QStringLiteral("Reglement en attente affectation"));
        EcrireChamp(n, "RC_NATURE", QStringLiteral("Reglement en attente affectation"));
        EcrireChamp(n, "ENTITE_RAISOC", ParamEnt ? ParamEnt->EntRaisoc() : QString());
        n.Post();
    }
    if (rglt_.BookmarkValid(position))
        rglt_.GotoBookmark(position);
    rglt_.EnableControls();

    // An invoice whose whole rest the allocated payments cover is paid.
    if (mode_ == Facture && type_ == QLatin1String("FA") && dernier.id > 0 && limite > 0 &&
        afR2(total) == afR2(limite) && QrFacture->Active() && !QrFacture->IsEmpty()) {
        TSQuery& f = *QrFacture;
        f.Edit();
        EcrireChamp(f, "DF_REGLEE", QStringLiteral("T"));
        EcrireChamp(f, "DF_DATE_REGLEE", afJour(dernier.date));
        EcrireChamp(f, "DF_TYPE_PAIEMENT", dernier.mode);
        EcrireChamp(f, "RECETTE_ID", dernier.id);
        f.Post();
    }

    // 5. One transaction; the new waiting rows numbered inside it.
    const QList<TDataSet*> aEcrire = {QrFactureAC2, QrFacture, QrRgltRecette, QrNouveauRglt};
    EtapesEnregistrement etapes;
    etapes.avant = [this] {
        TSQuery& n = *QrNouveauRglt;
        if (n.IsEmpty())
            return;
        int id = MdBaseFactDev->ID_Recette();
        for (n.First(); !n.Eof(); n.Next()) {
            n.Edit();
            EcrireChamp(n, "ID", id);
            EcrireChamp(n, "ORDER_ID", MdBaseFactDev->ID_Rec_Enca(id));
            n.Post();
            ++id;
        }
    };
    try {
        ::Enregistrer(MdBaseFactDev->DbFactDev(), aEcrire, etapes);
    } catch (...) {
        annuler();
        throw;
    }
    AppContext.principale.WMajTdB = true;
    return Resultat::Affecte;
}
