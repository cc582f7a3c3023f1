#include "deposits/core/MFactures_AC.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MBaseFactDevDefinitions.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "db/procedures/Documents.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/HandlerGuard.h"
#include "sales/core/MFactures.h"
#include "sales/core/NumeroDocument.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"

#include <QDateTime>

namespace {

QString acU(const char* s) {
    return QString::fromUtf8(s);
}

QString acTexte(const TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsString();
}

bool donne(const QString& s) {
    return !s.trimmed().isEmpty();
}

QDateTime acJour(const QDate& d) {
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// Every column of FACTACT the record writes (CLI_RAISOC is the client's, read only).
const char* const kColonnes =
    "ID_EXERCICE;DF_NUM;CLI_CODE;BANQUE;DF_MODE_PAIEMENT;DF_MONTANT;DF_DATE_ACT;DF_FACT_ASS;RECETTE_ID;"
    "DF_REGLEE;DF_DATE_REGLEE;DF_VALIDE;DF_ANNULEE;DF_AC_AV_ASS;ENTITE_RAISOC;NUM_BDC_CLIENT;TYPE_ART;"
    "DESCRIPTION;CREATION;CIVILITE;CLI_ADR_FACT;CLI_ADR1;CLI_ADR2;CLI_LIEU_DIT;CLI_BP;CLI_CP;CLI_VILLE;"
    "CLI_PAYS;CLI_ADR1_FACT;CLI_ADR2_FACT;CLI_LIEU_DIT_FACT;CLI_BP_FACT;CLI_CP_FACT;CLI_VILLE_FACT;"
    "CLI_PAYS_FACT";

QString colonnesA() {
    QStringList c;
    for (const QString& n : QString::fromLatin1(kColonnes).split(QLatin1Char(';')))
        c << QStringLiteral("A.") + n;
    return c.join(QStringLiteral(", "));
}

const QString kSqlListe = QStringLiteral(
    "SELECT A.DF_NUM, A.DF_FACT_ASS, A.CLI_CODE, C.CLI_RAISOC, A.DF_MONTANT, A.DF_VALIDE, A.DF_REGLEE, "
    "A.DF_ANNULEE, A.DF_DATE_REGLEE, A.DF_AC_AV_ASS, A.DF_DATE_ACT, A.BANQUE, A.DF_MODE_PAIEMENT, "
    "A.CREATION, A.RECETTE_ID, A.ENTITE_RAISOC, A.NUM_BDC_CLIENT FROM FACTACT A LEFT OUTER JOIN CLIENT C "
    "ON C.CLI_CODE = A.CLI_CODE WHERE A.ID_EXERCICE = :ID_EXERCICE %s ORDER BY A.DF_NUM DESC");

const char* const kAdresseSiege[] = {"CLI_ADR1", "CLI_ADR2",  "CLI_LIEU_DIT", "CLI_BP",
                                     "CLI_CP",   "CLI_VILLE", "CLI_PAYS"};

void acMajSomme(const QString& facture) {
    if (facture.isEmpty() || facture == kSansFacture)
        return;
    Bdd::MAJ_ACOMPTE_FACTURE({.NUM_FACTURE = facture});
}

} // namespace

QString TexteFactureAssociee(const QString& dfFactAss) {
    return dfFactAss == kSansFacture ? QString() : dfFactAss;
}

EtatAcompte LireEtatAcompte(const TDataSet& ds) {
    EtatAcompte e;
    e.valide = acTexte(ds, "DF_VALIDE") == QLatin1String("T");
    e.reglee = acTexte(ds, "DF_REGLEE") == QLatin1String("T");
    e.annulee = acTexte(ds, "DF_ANNULEE") == QLatin1String("T");
    e.avoir = !acTexte(ds, "DF_AC_AV_ASS").trimmed().isEmpty();
    e.libre = acTexte(ds, "CREATION") == QLatin1String("M");
    const QString f = acTexte(ds, "DF_FACT_ASS");
    e.attache = !f.isEmpty() && f != kSansFacture;
    return e;
}

BoutonsAcompte EtatBoutonsAcompte(const std::optional<EtatAcompte>& c) {
    BoutonsAcompte b;
    if (!c)
        return b;
    b.imprimer = true;
    if (!c->valide) {
        if (c->annulee) {
            b.modifierVisible = false;
            b.visualiser = b.visualiserVisible = true;
            return b;
        }
        b.valider = b.modifier = b.modifierNumero = b.encaisser = b.supprimer = true;
        return b;
    }
    b.modifierVisible = false;
    b.visualiser = b.visualiserVisible = true;
    b.modifierNumero = true;
    b.avoir = !c->avoir;
    if (c->reglee)
        return b;
    b.supprimer = true;
    if (!c->annulee)
        b.corriger = b.encaisser = true;
    return b;
}

ListeDocuments::StyleLigne StyleAcompte(const QString& valide, const QString& reglee,
                                        const QString& annulee) {
    ListeDocuments::StyleLigne s;
    if (reglee != QLatin1String("T"))
        s.couleur = valide == QLatin1String("T") ? ListeDocuments::kVertValide : kRougeBrouillonAcompte;
    if (annulee == QLatin1String("T")) {
        s.couleur = ListeDocuments::kBleuAnnule;
        s.barre = true;
    }
    return s;
}

BoutonsRattachement EtatRattachement(const std::optional<EtatAcompte>& c) {
    BoutonsRattachement b;
    if (!c || !c->libre)
        return b;
    b.lier = !c->attache;
    b.detacher = c->attache;
    return b;
}

ListeDocuments::Filtre FiltreAcomptes(const RechercheAcomptes& r) {
    ListeDocuments::Filtre f;
    const auto ajouter = [&f](const QString& texte, const char* colonne, const char* nom) {
        if (!donne(texte))
            return;
        f.condition +=
            QStringLiteral(" AND ") + ConditionMotif(QString::fromLatin1(colonne), QString::fromLatin1(nom));
        f.valeurs[QString::fromLatin1(nom)] = MotifContient(texte.trimmed());
    };
    ajouter(r.numero, "A.DF_NUM", "RECH_NUM");
    ajouter(r.facture, "A.DF_FACT_ASS", "RECH_FACT");
    ajouter(r.client, "A.CLI_CODE", "RECH_CLI");
    ajouter(r.raisonSociale, "C.CLI_RAISOC", "RECH_RAISOC");
    return f;
}

bool ActiviteMixte(int a) {
    for (int m : {1, 2, 6, 11, 12, 16, 21, 22, 31, 32, 46, 56, 66})
        if (a == m)
            return true;
    return false;
}

std::optional<QString> TypeArtActivite(int a) {
    for (int b : {0, 5, 10, 15, 20, 30, 45, 55, 65})
        if (a == b)
            return QStringLiteral("Biens");
    for (int s : {3, 4, 7, 13, 14, 17, 23, 24, 33, 34, 47, 57, 67})
        if (a == s)
            return QStringLiteral("Services");
    if (ActiviteMixte(a))
        return QString();
    return std::nullopt;
}

// --- the module

TMdFactures_AC::TMdFactures_AC(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdFactures_AC"));
    QrFactureAC = CreerRequeteCache(
        this, "QrFactureAC",
        QStringLiteral("SELECT %1, C.CLI_RAISOC FROM FACTACT A LEFT OUTER JOIN CLIENT C ON C.CLI_CODE = "
                       "A.CLI_CODE WHERE A.DF_NUM = '' ORDER BY A.DF_NUM")
            .arg(colonnesA()),
        "FACTACT", "DF_NUM", kColonnes);
    DsFactureAC = CreerSource(this, "DsFactureAC", QrFactureAC);
    QrFactureAC->AfterOpen = [](TDataSet& ds) {
        const std::pair<const char*, const char*> libelles[] = {
            {"DF_MONTANT", "Montant de l'acompte"},
            {"DF_MODE_PAIEMENT", "Mode de règlement"},
            {"BANQUE", "Banque"},
            {"DF_DATE_ACT", "Date de l'acompte"},
            {"DESCRIPTION", "Description"},
            {"TYPE_ART", "Type acompte (Biens ou Services)"},
        };
        for (const auto& [c, l] : libelles)
            ds.FieldByName(QString::fromLatin1(c)).SetDisplayLabel(QString::fromUtf8(l));
        ds.FieldByName(QStringLiteral("DF_MONTANT"))
            .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;-"));
    };
    TblFactureAC =
        CreerRequete(this, "TblFactureAC", QString(kSqlListe).replace(QStringLiteral("%s"), QString()));
    DsTblFactureAC = CreerSource(this, "DsTblFactureAC", TblFactureAC);
    QrRechFact =
        CreerRequete(this, "QrRechFact",
                     QStringLiteral("SELECT DF_NUM FROM FACTDEV WHERE DF_TYPE = 'FA' AND DF_REGLEE = 'F' "
                                    "AND DF_ANNULEE = 'F' ROWS 1"));
    QrTypePaiement = CreerRequete(this, "QrTypePaiement",
                                  QStringLiteral("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE"));
    DsTypePaiement = CreerSource(this, "DsTypePaiement", QrTypePaiement);
    QrBanque = CreerRequete(this, "QrBanque",
                            QStringLiteral("SELECT RBA_NOM, RBA_LIB FROM BANQUE ORDER BY RBA_NOM"));
    DsBanque = CreerSource(this, "DsBanque", QrBanque);
    QrTypeArt = CreerRequete(
        this, "QrTypeArt",
        QStringLiteral("SELECT DIF_LIB FROM PARAMS WHERE ZON_CODE = 'TYPE_ART' ORDER BY DIF_LIB"));
    DsTypeArt = CreerSource(this, "DsTypeArt", QrTypeArt);
}

void TMdFactures_AC::ouvrir(TSQuery& q, const QString& condition, const QVariantMap& valeurs) {
    q.Close();
    q.SetSQL(QStringLiteral("SELECT %1, C.CLI_RAISOC FROM FACTACT A LEFT OUTER JOIN CLIENT C ON C.CLI_CODE = "
                            "A.CLI_CODE %2 ORDER BY A.DF_NUM")
                 .arg(colonnesA(), condition));
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
}

void TMdFactures_AC::OuvrirListe(const RechercheAcomptes& r, const QString& numero) {
    const ListeDocuments::Filtre f = FiltreAcomptes(r);
    TSQuery& q = *TblFactureAC;
    q.Close();
    q.SetSQL(QString(kSqlListe).replace(QStringLiteral("%s"), f.condition));
    q.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(AppContext.livres.WExercice);
    for (auto it = f.valeurs.cbegin(); it != f.valeurs.cend(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
    if (numero.isEmpty() || !q.Locate(QStringLiteral("DF_NUM"), numero))
        q.First();
}

bool TMdFactures_AC::OuvrirAcompte(const QString& numero) {
    numero_.reset();
    numeroRemplace_.clear();
    ouvrir(*QrFactureAC, QStringLiteral("WHERE A.DF_NUM = :DF_NUM"), {{QStringLiteral("DF_NUM"), numero}});
    return !QrFactureAC->IsEmpty();
}

void TMdFactures_AC::OuvrirAcomptesFacture(const QString& cliCode, const QString& facture, bool avecLibres) {
    numero_.reset();
    // The client's deposits of no invoice, or any deposit of the invoice.
    ouvrir(*QrFactureAC,
           avecLibres ? QStringLiteral("WHERE (A.CLI_CODE = :CLI_CODE AND A.DF_FACT_ASS = :LIBRE) OR "
                                       "A.DF_FACT_ASS = :FACTURE")
                      : QStringLiteral("WHERE A.CLI_CODE = :CLI_CODE AND A.DF_FACT_ASS = :FACTURE"),
           avecLibres
               ? QVariantMap{{QStringLiteral("CLI_CODE"), cliCode},
                             {QStringLiteral("LIBRE"), kSansFacture},
                             {QStringLiteral("FACTURE"), facture}}
               : QVariantMap{{QStringLiteral("CLI_CODE"), cliCode}, {QStringLiteral("FACTURE"), facture}});
}

void TMdFactures_AC::OuvrirListesChoix() {
    for (TSQuery* q : {QrTypePaiement, QrBanque, QrTypeArt}) {
        q->Close();
        q->Open();
    }
}

bool TMdFactures_AC::FacturesDisponibles() {
    QrRechFact->Close();
    QrRechFact->Open();
    return !QrRechFact->IsEmpty();
}

bool TMdFactures_AC::AcompteNonRegle(const QString& facture) {
    return ValeurParametree(
               QStringLiteral("SELECT COUNT(*) FROM FACTACT WHERE DF_FACT_ASS = :F AND DF_REGLEE = 'F'"),
               {{QStringLiteral("F"), facture}})
               .toInt() > 0;
}

bool TMdFactures_AC::NouvelAcompte(const std::optional<FactureAcompte>& facture, const QString& cliCode,
                                   const QString& raisonSociale, const QDate& date,
                                   const std::function<QString(const QString& type)>& saisieNumero) {
    const std::optional<NumeroNouveau> n = DemanderNumero(saisieNumero, QStringLiteral("AC"), date);
    if (!n)
        return false;
    QString numeroAffiche = n->saisi;
    if (numeroAffiche.isEmpty())
        numeroAffiche = MdBaseFactDev->NumeroSuivantType(QStringLiteral("AC"), date).value_or(QString());
    OuvrirAcompte(QString());
    numero_ = n;
    TSQuery& q = *QrFactureAC;
    q.Append();
    const auto ecrire = [&q](const char* c, const QVariant& v) { EcrireChamp(q, c, v); };
    ecrire("DF_NUM", numeroAffiche);
    ecrire("ID_EXERCICE", AppContext.livres.WExercice);
    ecrire("CLI_CODE", facture ? facture->cliCode : cliCode);
    ecrire("CLI_RAISOC", facture ? facture->raisonSociale : raisonSociale);
    ecrire("BANQUE", ParamEnt ? ParamEnt->BanqueDefaut() : QString());
    ecrire("DF_MODE_PAIEMENT", QString());
    ecrire("DF_MONTANT", 0.0);
    ecrire("DF_DATE_ACT", acJour(date));
    ecrire("DF_FACT_ASS", facture ? facture->numero : kSansFacture);
    ecrire("RECETTE_ID", 0);
    for (const char* c : {"DF_REGLEE", "DF_VALIDE", "DF_ANNULEE"})
        ecrire(c, QStringLiteral("F"));
    ecrire("DF_DATE_REGLEE", QVariant());
    ecrire("DF_AC_AV_ASS", QString());
    ecrire("DESCRIPTION", QString());
    ecrire("CIVILITE", 0);
    if (facture) {
        ecrire("ENTITE_RAISOC", facture->entite);
        ecrire("NUM_BDC_CLIENT", facture->numBdcClient);
        ecrire("TYPE_ART", QString());
        ecrire("CREATION", QStringLiteral("A"));
        TSQuery inv;
        inv.SetSQL(QStringLiteral("SELECT * FROM FACTDEV WHERE DF_NUM = :N AND DF_TYPE = 'FA'"));
        inv.ParamByName(QStringLiteral("N")).SetAsString(facture->numero);
        inv.Open();
        if (!inv.IsEmpty()) {
            ecrire("CLI_ADR_FACT", inv.FieldByName(QStringLiteral("CLI_ADR_FACT")).Value());
            for (const char* c : kAdresseSiege) {
                ecrire(c, inv.FieldByName(QString::fromLatin1(c)).Value());
                const QString f = QString::fromLatin1(c) + QStringLiteral("_FACT");
                q.FieldByName(f).SetValue(inv.FieldByName(f).Value());
            }
        }
    } else {
        ecrire("ENTITE_RAISOC", RaisonSocialeMd());
        ecrire("NUM_BDC_CLIENT", QString());
        ecrire("TYPE_ART", ParamEnt ? TypeArtActivite(ParamEnt->Activite()).value_or(QString()) : QString());
        ecrire("CREATION", QStringLiteral("M"));
        TSQuery cli;
        cli.SetSQL(QStringLiteral(
            "SELECT C.CIVILITE, C.CLI_ADR_FACT, S.CLI_ADR1, S.CLI_ADR2, S.CLI_LIEU_DIT, S.CLI_BP, S.CLI_CP, "
            "S.CLI_VILLE, S.CLI_PAYS, F.CLI_ADR1_FACT, F.CLI_ADR2_FACT, F.CLI_LIEU_DIT_FACT, F.CLI_BP_FACT, "
            "F.CLI_CP_FACT, F.CLI_VILLE_FACT, F.CLI_PAYS_FACT FROM CLIENT C LEFT OUTER JOIN CLI_ADR_SIEGE S "
            "ON "
            "S.CLI_CODE = C.CLI_CODE LEFT OUTER JOIN CLI_ADR_FACT F ON F.CLI_CODE = C.CLI_CODE WHERE "
            "C.CLI_CODE = "
            ":C"));
        cli.ParamByName(QStringLiteral("C")).SetAsString(cliCode);
        cli.Open();
        if (!cli.IsEmpty()) {
            const bool separee = cli.FieldByName(QStringLiteral("CLI_ADR_FACT")).AsInteger() == 1;
            ecrire("CIVILITE", cli.FieldByName(QStringLiteral("CIVILITE")).Value());
            ecrire("CLI_ADR_FACT", cli.FieldByName(QStringLiteral("CLI_ADR_FACT")).Value());
            for (const char* c : kAdresseSiege) {
                const QString siege = QString::fromLatin1(c);
                const QString fact = siege + QStringLiteral("_FACT");
                ecrire(c, cli.FieldByName(siege).Value());
                q.FieldByName(fact).SetValue(cli.FieldByName(separee ? fact : siege).Value());
            }
        }
    }
    return true;
}

Controle TMdFactures_AC::ControleAcompte(bool libre) const {
    TSQuery& q = *QrFactureAC;
    if (libre) {
        const QDate d = q.FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate();
        const QDate debut = AppContext.livres.WDtDebEx, fin = AppContext.livres.WDtFinEx;
        if (!d.isValid() || d < debut || d > fin)
            return Refus(acU("La date de la facture d'acompte doit être comprise entre le ") +
                             debut.toString(QStringLiteral("dd/MM/yyyy")) + acU(" et le ") +
                             fin.toString(QStringLiteral("dd/MM/yyyy")) +
                             acU(" veuillez vérifier votre saisie"),
                         {}, kEdDateFacture);
        if (q.FieldByName(QStringLiteral("DESCRIPTION")).AsString().isEmpty())
            return ChampTexteRequis(q.FieldByName(QStringLiteral("DESCRIPTION")), {}, kEdDescription);
        if (q.FieldByName(QStringLiteral("TYPE_ART")).AsString().isEmpty())
            return ChampTexteRequis(q.FieldByName(QStringLiteral("TYPE_ART")), {}, kEdTypeArt);
    }
    // A negative amount passes: it corrects a deposit asked for too much.
    if (auto c = ChampNumRequis(q.FieldByName(QStringLiteral("DF_MONTANT")), {}, kEdAcompte))
        return c;
    if (auto c = ChampTexteRequis(q.FieldByName(QStringLiteral("DF_MODE_PAIEMENT")), {}, kEdModePaiement))
        return c;
    return ChampTexteRequis(q.FieldByName(QStringLiteral("BANQUE")), {}, kEdBanque);
}

void TMdFactures_AC::Enregistrer(bool libre) {
    TSQuery& q = *QrFactureAC;
    if (q.State() == TDataSetState::dsEdit || q.State() == TDataSetState::dsInsert) {
        AppliquerControle(ControleAcompte(libre), MontrerControle);
        q.Post();
    }
    if (!q.UpdatesPending())
        return;
    numeroRemplace_.clear();
    const QString montre = acTexte(q, "DF_NUM");
    const QString avant = q.FieldByName(QStringLiteral("DF_FACT_ASS")).OldAsString();
    EtapesEnregistrement etapes;
    // The number shown is taken under the numbering's lock; when another workstation took it
    // meanwhile, the next free one (a number typed by hand is refused instead).
    etapes.avant = [&] {
        if (q.UpdateStatus() != TUpdateStatus::usInserted || !numero_)
            return;
        if (!VerrouillerNumerotation())
            throw EDatabaseError(acU("La numérotation est occupée par un autre poste, veuillez réessayer"));
        NumeroNouveau n = *numero_;
        n.date = q.FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate();
        if (n.saisi.isEmpty()) {
            if (!ValeurParametree(QStringLiteral("SELECT COUNT(*) FROM FACTACT WHERE DF_NUM = :N"),
                                  {{QStringLiteral("N"), montre}})
                     .toInt() &&
                !montre.isEmpty())
                n.saisi = montre;
        }
        QStringList pris;
        const QString final = AttribuerNumero(n, pris);
        if (final != montre) {
            q.Edit();
            EcrireChamp(q, "DF_NUM", final);
            q.Post();
            numeroRemplace_ = final;
        }
    };
    etapes.apres = [&] {
        acMajSomme(avant);
        acMajSomme(acTexte(q, "DF_FACT_ASS"));
    };
    try {
        ::Enregistrer(MdBaseFactDev->DbFactDev(), {&q}, etapes);
    } catch (...) {
        if (!numeroRemplace_.isEmpty()) {
            q.Edit();
            EcrireChamp(q, "DF_NUM", montre);
            q.Post();
            numeroRemplace_.clear();
        }
        throw;
    }
    numero_.reset();
    if (!numeroRemplace_.isEmpty())
        MessageDlgInfo(acU("Le numéro de facture d'acompte ") + montre +
                       acU(" a été pris entre-temps, l'acompte "
                           "est enregistré sous le numéro ") +
                       numeroRemplace_);
}

void TMdFactures_AC::Annuler() {
    TSQuery& q = *QrFactureAC;
    if (q.State() == TDataSetState::dsEdit || q.State() == TDataSetState::dsInsert)
        q.Cancel();
    ::Annuler({&q});
    numero_.reset();
}

double TMdFactures_AC::Rattacher(const QString& facture) {
    TSQuery& q = *QrFactureAC;
    const QString numero = acTexte(q, "DF_NUM");
    const QString avant = acTexte(q, "DF_FACT_ASS");
    EnUneTransaction([&] {
        ExecuterParametree(QStringLiteral("UPDATE FACTACT SET DF_FACT_ASS = :F WHERE DF_NUM = :N"),
                           {{QStringLiteral("F"), facture}, {QStringLiteral("N"), numero}});
        acMajSomme(avant);
        acMajSomme(facture);
    });
    const QString garde = facture == kSansFacture ? avant : facture;
    // The list shows the stored row again, on the same deposit.
    const QVariant marque = q.FieldByName(QStringLiteral("DF_NUM")).Value();
    q.Close();
    q.Open();
    q.Locate(QStringLiteral("DF_NUM"), marque);
    return SommeAcomptesFacture(garde);
}

// --- commands

double SommeAcomptesFacture(const QString& facture) {
    return ValeurParametree(
               QStringLiteral("SELECT COALESCE(DF_ACOMPTE, 0) FROM FACTDEV WHERE DF_NUM = :F AND "
                              "DF_TYPE = 'FA'"),
               {{QStringLiteral("F"), facture}})
        .toDouble();
}

void ValiderAcompte(const QString& numero) {
    ExecuterParametree(QStringLiteral("UPDATE FACTACT SET DF_VALIDE = 'T' WHERE DF_NUM = :N"),
                       {{QStringLiteral("N"), numero}});
}

std::optional<FactureDeLAcompte> FactureAssociee(const QString& numeroAcompte) {
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT F.DF_NUM, F.DF_VALIDE, F.DF_REGLEE, F.DF_DATE FROM FACTACT A JOIN FACTDEV F ON "
        "F.DF_NUM = A.DF_FACT_ASS AND F.DF_TYPE = 'FA' WHERE A.DF_NUM = :N"));
    q.ParamByName(QStringLiteral("N")).SetAsString(numeroAcompte);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return FactureDeLAcompte{acTexte(q, "DF_NUM"), acTexte(q, "DF_VALIDE") != QLatin1String("F"),
                             acTexte(q, "DF_REGLEE") == QLatin1String("T"),
                             q.FieldByName(QStringLiteral("DF_DATE")).AsDate()};
}

void DevaliderAcompte(const QString& numero, const QString& facture, bool desaffecter) {
    EnUneTransaction([&] {
        ExecuterParametree(QStringLiteral("UPDATE FACTACT SET DF_VALIDE = 'F' WHERE DF_NUM = :N"),
                           {{QStringLiteral("N"), numero}});
        if (!desaffecter)
            return;
        // The deposit's payments and its invoice's own; the invoice's other deposits keep theirs.
        Bdd::DESAFFECTER_RGLT({.DF_NUM = numero});
        if (!facture.isEmpty())
            Bdd::DESAFFECTER_RGLT({.DF_NUM = facture});
    });
}

QString AvoirAcompte(const QString& numero, const QDate& date, const NumeroNouveau& numeroAvoir) {
    QString avoir;
    EnUneTransaction([&] {
        if (!VerrouillerNumerotation())
            throw EDatabaseError(acU("La numérotation est occupée par un autre poste, veuillez réessayer"));
        const bool paye = ValeurParametree(QStringLiteral("SELECT DF_REGLEE FROM FACTACT WHERE DF_NUM = :N"),
                                           {{QStringLiteral("N"), numero}})
                              .toString() == QLatin1String("T");
        QStringList pris;
        avoir = AttribuerNumero(numeroAvoir, pris);
        const Bdd::Instant jour = acJour(date);
        if (paye)
            Bdd::AVOIR_FACT_AC({.NUM_FACT = numero,
                                .NUM_AVOIR = avoir,
                                .EXERCICE = AppContext.livres.WExercice,
                                .DATE_FACT = jour});
        else
            Bdd::AVOIR_FACT_AA({.NUM_FACT = numero,
                                .NUM_AVOIR = avoir,
                                .EXERCICE = AppContext.livres.WExercice,
                                .DATE_FACT = jour});
        const QString facture =
            ValeurParametree(QStringLiteral("SELECT DF_FACT_ASS FROM FACTACT WHERE DF_NUM = :N"),
                             {{QStringLiteral("N"), numero}})
                .toString();
        acMajSomme(facture);
    });
    return avoir;
}

QString RefusSuppressionAcompte(const EtatAcompte& e) {
    if (e.annulee)
        return acU("Vous ne pouvez pas supprimer un acompte ayant fait l'objet d'une annulation");
    if (e.valide)
        return acU("Vous ne pouvez pas supprimer un acompte validé");
    if (e.reglee)
        return acU("Vous ne pouvez pas supprimer un acompte réglé");
    return {};
}

// --- the sales documents' module

void OuvrirFactureModule(TMdFactures& md, const QString& numero) {
    const QString type = WTypeDoc;
    WTypeDoc = QStringLiteral("FA");
    try {
        md.OuvrirListe(AppContext.livres.WExercice, QStringLiteral("FA"), AppContext.livres.WDtDebEx,
                       AppContext.livres.WDtFinEx, QStringLiteral(" AND X.DF_NUM = :NUM_FACTURE"),
                       {{QStringLiteral("NUM_FACTURE"), numero}});
    } catch (...) {
        WTypeDoc = type;
        throw;
    }
    WTypeDoc = type;
    if (!md.TblFactures().IsEmpty())
        md.ChargerLignesDocument();
}

bool ValiderFactureEtAcompte(TMdFactures& md, const QString& facture, const QString& acompte) {
    OuvrirFactureModule(md, facture);
    if (md.TblFactures().IsEmpty())
        return false;
    md.AppelerALEnregistrement([acompte] { ValiderAcompte(acompte); });
    const QString type = WTypeDoc;
    WTypeDoc = QStringLiteral("FA");
    bool fait = false;
    try {
        fait = md.ValiderFacture();
    } catch (...) {
        WTypeDoc = type;
        md.AnnulerModifications(); // the deposit's validation goes with the invoice's
        throw;
    }
    WTypeDoc = type;
    // Declined, the queued validation of the deposit must not ride on the module's next save.
    if (!fait)
        md.AnnulerModifications();
    return fait;
}

AcompteAEncaisser AcompteCourant(const TDataSet& ds) {
    AcompteAEncaisser a;
    a.numero = acTexte(ds, "DF_NUM");
    a.facture = acTexte(ds, "DF_FACT_ASS");
    a.cliCode = acTexte(ds, "CLI_CODE");
    a.raisonSociale = acTexte(ds, "CLI_RAISOC");
    a.mode = acTexte(ds, "DF_MODE_PAIEMENT");
    a.banque = acTexte(ds, "BANQUE");
    a.montant = ds.FieldByName(QStringLiteral("DF_MONTANT")).AsFloat();
    a.date = ds.FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate();
    return a;
}

std::optional<double> PreparerEncaissementAcompte(TMdFactures& md, const AcompteAEncaisser& a, bool afficher,
                                                  bool factureOuverte) {
    if (!factureOuverte)
        OuvrirFactureModule(md, a.facture);
    TClientDataSet& r = MdBaseFactDev->Cds(QStringLiteral("CdsRecette"));
    if (!r.Active())
        r.CreateDataSet();
    r.EmptyDataSet();
    const int id = MdBaseFactDev->ID_Recette();
    const int ordre = MdBaseFactDev->ID_Rec_Enca(id);
    return md.ReglerAcompte(id, ordre, true, a.numero, a.facture, a.cliCode, a.raisonSociale, QString(),
                            a.mode, a.banque, a.montant, a.date, afficher);
}
