#include "contracts/core/FacturationContrat.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "contracts/core/EcheancierAcomptes.h"
#include "db/BasePrincipale.h"
#include "db/procedures/Documents.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/Clock.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/NumeroDocument.h"
#include "sales/core/TransactionPrincipale.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TPrefixe.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QVariantMap>

namespace {

const QString kErreurFacture =
    QStringLiteral("Une erreur s'est produite lors de la création de la facture, facture non créée, si le "
                   "problème persiste contactez le support BREVALIS");
const QString kErreurFactureValider =
    QStringLiteral("Une erreur s'est produite lors de la création de la facture, facture non créée, si le "
                   "problème persiste, contactez BREVALIS");
const QString kErreurEcheance = QStringLiteral(
    "Une erreur s'est produite lors du calcul de l'échéance, si le problème persiste contactez "
    "le support BREVALIS");

// The first row of a query as names and values; empty when there is none.
QVariantMap PremiereLigne(const QString& sql, const QVariantMap& parametres) {
    TSQuery q;
    q.SetSQL(sql);
    for (auto it = parametres.begin(); it != parametres.end(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
    QVariantMap ligne;
    if (!q.IsEmpty())
        for (TField* f : q.Fields())
            ligne.insert(f->FieldName(), f->Value());
    q.Close();
    return ligne;
}

QString Texte(const QVariantMap& ligne, const char* nom) {
    return ligne.value(QString::fromLatin1(nom)).toString();
}

Bdd::Instant Jour(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// The number after precedent: its counter, after the last '-', plus one with as many digits;
// empty when there is none or it is not a whole number.
QString NumeroApres(const QString& precedent) {
    const qsizetype tiret = precedent.lastIndexOf(QLatin1Char('-'));
    if (precedent.isEmpty() || tiret < 0 || tiret == precedent.size() - 1)
        return {};
    const QString compteur = precedent.mid(tiret + 1);
    bool ok = false;
    const qlonglong valeur = compteur.toLongLong(&ok);
    if (!ok || valeur < 0 || compteur.startsWith(QLatin1Char('+')))
        return {};
    const QString suivant = QString::number(valeur + 1).rightJustified(compteur.size(), QLatin1Char('0'));
    return precedent.left(tiret + 1) + suivant;
}

bool AvecEcheancier(OrigineFacturation o) {
    return o == OrigineFacturation::EditeurFacturer || o == OrigineFacturation::EditeurValider ||
           o == OrigineFacturation::ListeValider;
}

// Inside the transaction: waits (a while at most) for the contract's row that another
// workstation's invoice holds, then holds it until the commit.
void VerrouillerContrat(const QString& numContrat) {
    constexpr qint64 kAttenteMs = 20000;
    TSQuery verrou;
    verrou.SetSQL(QStringLiteral("SELECT DF_NUM_CO FROM CONTRATS WHERE DF_NUM_CO = :DF_NUM_CO WITH LOCK"));
    QElapsedTimer attente;
    attente.start();
    for (;;) {
        try {
            verrou.Close();
            verrou.ParamByName(QStringLiteral("DF_NUM_CO")).SetAsString(numContrat);
            verrou.Open();
            verrou.Close();
            return;
        } catch (const EDBEngineError& e) {
            verrou.Close();
            if (FbDriver::classify(e) != FbDriver::FbErrorKind::LockConflict ||
                attente.elapsed() > kAttenteMs)
                throw;
            QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
        }
    }
}

// The refusals the database gives in the user's words (a term invoiced meanwhile, a contract not
// in progress or ended, a number taken): their own text, without the engine's lines around it;
// anything else is the caller's error text.
std::optional<QString> RefusLisible(const std::exception& e) {
    if (dynamic_cast<const EDBEngineError*>(&e)) {
        static const QStringList kLisibles{
            QStringLiteral("CONTRAT_NON_FACTURABLE"), QStringLiteral("CONTRAT_FACTURE"),
            QStringLiteral("NUMERO_DEJA_UTILISE"), QStringLiteral("NUMERO_ABSENT")};
        const auto procedure = ExceptionDeProcedure(e);
        if (!procedure || !kLisibles.contains(procedure->nom))
            return std::nullopt;
        return procedure->texte;
    }
    if (const auto* base = dynamic_cast<const EDatabaseError*>(&e))
        return base->message();
    return std::nullopt;
}

// The deposit's client columns, read once for the whole schedule.
struct AdresseClient {
    int adrFact = 0;
    QVariantMap siege, facturation;
};

AdresseClient LireAdresseClient(const QString& cliCode) {
    const QVariantMap code{{QStringLiteral("CLI_CODE"), cliCode}};
    AdresseClient a;
    a.adrFact =
        PremiereLigne(QStringLiteral("SELECT CLI_ADR_FACT FROM CLIENT WHERE CLI_CODE = :CLI_CODE"), code)
            .value(QStringLiteral("CLI_ADR_FACT"))
            .toInt();
    a.siege = PremiereLigne(QStringLiteral("SELECT * FROM CLI_ADR_SIEGE WHERE CLI_CODE = :CLI_CODE"), code);
    if (a.adrFact == 1) {
        const QVariantMap f =
            PremiereLigne(QStringLiteral("SELECT * FROM CLI_ADR_FACT WHERE CLI_CODE = :CLI_CODE"), code);
        for (const char* c :
             {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_BP", "CLI_CP", "CLI_VILLE", "CLI_PAYS"})
            a.facturation.insert(QString::fromLatin1(c),
                                 f.value(QString::fromLatin1(c) + QStringLiteral("_FACT")));
    } else {
        a.facturation = a.siege;
    }
    return a;
}

} // namespace

std::optional<TermeContrat> ProchainTermeContrat(const QString& numContrat) {
    const QVariantMap t =
        PremiereLigne(QStringLiteral("SELECT DEBUT, INDICE FROM PROCHAIN_TERME_CONTRAT(:N)"),
                      {{QStringLiteral("N"), numContrat}});
    const QDate debut = t.value(QStringLiteral("DEBUT")).toDate();
    if (!debut.isValid())
        return std::nullopt;
    return TermeContrat{debut, t.value(QStringLiteral("INDICE")).toInt()};
}

ResultatFacturation FacturerEcheanceContrat(const QString& numContrat, OrigineFacturation origine,
                                            const DialoguesFacturation& dialogues,
                                            const std::optional<QDate>& debutAnnonce) {
    ResultatFacturation r;
    const QString erreurFacture =
        origine == OrigineFacturation::EditeurValider ? kErreurFactureValider : kErreurFacture;
    const QVariantMap cle{{QStringLiteral("N"), numContrat}};
    QVariantMap contrat;
    std::optional<TermeContrat> terme;
    QDate date;
    std::optional<NumeroNouveau> numero;
    QList<NumeroNouveau> numerosAcomptes;
    int nombre = 0;
    QDate echeance;
    try {
        contrat =
            PremiereLigne(QStringLiteral("SELECT DF_VALIDE, DF_CLOS, CLI_CODE, ENTITE_RAISOC, "
                                         "PERIODICITE_CONTRAT, PERIODICITE_FACTURATION, DF_TYPE_PAIEMENT "
                                         "FROM CONTRATS WHERE DF_NUM_CO = :N"),
                          cle);
        if (contrat.isEmpty())
            throw EDatabaseError(QStringLiteral("Aucun contrat ne porte le numéro ") + numContrat);

        // A draft is validated first, irreversibly and at once, when the user agrees.
        if (Texte(contrat, "DF_VALIDE") != QLatin1String("T") &&
            Texte(contrat, "DF_CLOS") != QLatin1String("T") &&
            (origine == OrigineFacturation::EditeurFacturer ||
             origine == OrigineFacturation::ListeFacturer)) {
            if (!dialogues.ConfirmerValidation ||
                !dialogues.ConfirmerValidation(
                    QStringLiteral(
                        "Le contrat est toujours à l'état \"brouillon\", vous devez le valider avant de "
                        "générer une échéance de facturation"),
                    QStringLiteral("Voulez vous valider le contrat (attention, cette opération est "
                                   "irréversible) ?")))
                return r;
            EnTransactionPrincipale([&] {
                ExecuterParametree(
                    QStringLiteral(
                        "UPDATE CONTRATS SET DF_VALIDE = 'T' WHERE DF_NUM_CO = :N AND DF_CLOS = 'F'"),
                    {{QStringLiteral("N"), numContrat}});
            });
            r.valide = true;
        }

        terme = debutAnnonce ? std::optional<TermeContrat>(TermeContrat{*debutAnnonce, 0})
                             : ProchainTermeContrat(numContrat);

        if (origine == OrigineFacturation::Demarrage) {
            date = Clock::today();
        } else {
            const auto choisie = dialogues.SelectDateFact ? dialogues.SelectDateFact(QStringLiteral("FA"))
                                                          : std::optional<QDate>();
            if (!choisie)
                return r;
            date = *choisie;
        }

        // The numbers typed by hand are all asked before anything is written; a cancel stops.
        numero = DemanderNumero(dialogues.SaisieNumFact, QStringLiteral("FA"), date);
        if (!numero)
            return r;
        if (AvecEcheancier(origine)) {
            nombre = NombreAcomptes(Texte(contrat, "PERIODICITE_CONTRAT"),
                                    Texte(contrat, "PERIODICITE_FACTURATION"), date);
            for (int i = 0; i < nombre; ++i) {
                const auto n = DemanderNumero(dialogues.SaisieNumFact, QStringLiteral("AC"), date);
                if (!n)
                    return r;
                numerosAcomptes << *n;
                if (n->saisi.isEmpty()) { // numbered by the program: all of them, of the same date
                    while (numerosAcomptes.size() < nombre)
                        numerosAcomptes << *n;
                    break;
                }
            }
        }

        // The due date by the contract's payment term. The mode is bound at the width of the
        // document's column: a label stored there (longer than a code) finds no term, it raises nothing.
        const QVariantMap mode = PremiereLigne(
            QStringLiteral(
                "SELECT JOURS, FIN_MOIS, CHOIX FROM TYPE_PAIEMENT WHERE CODE = CAST(:M AS VARCHAR(30))"),
            {{QStringLiteral("M"), Texte(contrat, "DF_TYPE_PAIEMENT")}});
        echeance = mode.isEmpty() ? date
                                  : CalculDateEcheance(Texte(mode, "FIN_MOIS"), mode.value("JOURS").toInt(),
                                                       mode.value("CHOIX").toInt(), date);
        if (!echeance.isValid())
            echeance = date;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MessageDlgErreur(RefusLisible(e).value_or(kErreurEcheance));
        if (origine == OrigineFacturation::EditeurValider)
            return r;
        throw EAbort();
    }

    QString facture;
    int acomptes = 0;
    try {
        const AdresseClient client = AvecEcheancier(origine) && nombre > 0
                                         ? LireAdresseClient(Texte(contrat, "CLI_CODE"))
                                         : AdresseClient{};
        EnTransactionPrincipale([&] {
            VerrouillerContrat(numContrat);
            if (!VerrouillerNumerotation())
                throw EDatabaseError(kNumerotationOccupee);
            QStringList pris;
            facture = AttribuerNumero(*numero, pris);
            Bdd::CONTRAT_EN_FACTURE(
                {.DF_NUM_CO = numContrat,
                 .DF_NUM_NEW = facture,
                 .DF_DATE_FACT = Jour(date),
                 .ID_EXERCICE = WExercice,
                 .DATE_ECHEANCE = terme ? std::optional<Bdd::Instant>(Jour(terme->debut)) : std::nullopt,
                 .DF_DATE_ECHEANCE = Jour(echeance)});
            if (nombre == 0)
                return;
            // The stored contract's total, the one the invoice was just made of.
            const double montant =
                PremiereLigne(QStringLiteral("SELECT CONTRAT_TOTAL(:N) AS T FROM RDB$DATABASE"), cle)
                    .value(QStringLiteral("T"))
                    .toDouble();
            const QList<AcomptePrevu> plan =
                PlanAcomptes(Texte(contrat, "PERIODICITE_CONTRAT"), Texte(contrat, "PERIODICITE_FACTURATION"),
                             montant, date);
            double reste = montant;
            QString dernierAutomatique;
            // The invoice's DF_ACOMPTE summed once after the last deposit, not after each one.
            const auto enLot = [](bool oui) {
                ValeurParametree(
                    QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'BRV_ACOMPTES_EN_LOT', "
                                   ":V) FROM RDB$DATABASE"),
                    {{QStringLiteral("V"), oui ? QVariant(QStringLiteral("T")) : QVariant()}});
            };
            enLot(true);
            for (int i = 0; i < plan.size(); ++i) {
                const AcomptePrevu& a = plan.at(i);
                const NumeroNouveau demande =
                    numerosAcomptes.value(i, NumeroNouveau{QStringLiteral("AC"), date, {}});
                // Under the numbering lock the numbers after the first one the program gives are free:
                // one scan of the deposits for the whole schedule.
                QString num = demande.saisi.isEmpty() ? NumeroApres(dernierAutomatique) : QString();
                if (num.isEmpty() || pris.contains(num))
                    num = AttribuerNumero(demande, pris);
                else
                    pris << num;
                if (demande.saisi.isEmpty())
                    dernierAutomatique = num;
                auto adr = [&](const QVariantMap& m, const char* c) {
                    return m.value(QString::fromLatin1(c)).toString();
                };
                const auto ecrit = Bdd::CREATION_ACOMPTE(
                    {.NUM_FACTURE = facture,
                     .CLI_CODE = Texte(contrat, "CLI_CODE"),
                     .DF_FACT_AC = num,
                     .ENTITE_RAISOC = Texte(contrat, "ENTITE_RAISOC"),
                     .ID_EXERCICE = WExercice,
                     .BANQUE = ParamEnt->BanqueDefaut(),
                     .CLI_ADR_FACT = client.adrFact,
                     .CLI_ADR1 = adr(client.siege, "CLI_ADR1"),
                     .CLI_ADR2 = adr(client.siege, "CLI_ADR2"),
                     .CLI_LIEU_DIT = adr(client.siege, "CLI_LIEU_DIT"),
                     .CLI_BP = adr(client.siege, "CLI_BP"),
                     .CLI_CP = adr(client.siege, "CLI_CP"),
                     .CLI_VILLE = adr(client.siege, "CLI_VILLE"),
                     .CLI_PAYS = adr(client.siege, "CLI_PAYS"),
                     .CLI_ADR1_FACT = adr(client.facturation, "CLI_ADR1"),
                     .CLI_ADR2_FACT = adr(client.facturation, "CLI_ADR2"),
                     .CLI_LIEU_DIT_FACT = adr(client.facturation, "CLI_LIEU_DIT"),
                     .CLI_BP_FACT = adr(client.facturation, "CLI_BP"),
                     .CLI_CP_FACT = adr(client.facturation, "CLI_CP"),
                     .CLI_VILLE_FACT = adr(client.facturation, "CLI_VILLE"),
                     .CLI_PAYS_FACT = adr(client.facturation, "CLI_PAYS"),
                     .DF_DATE = Jour(a.date),
                     .DF_ACOMPTE = i == plan.size() - 1 ? arrondi(std::max(0.0, reste), 2) : a.montant});
                reste = arrondi(reste - ecrit.MONTANT, 2);
                ++acomptes;
            }
            enLot(false);
            Bdd::MAJ_ACOMPTE_FACTURE({.NUM_FACTURE = facture});
        });
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MessageDlgErreur(RefusLisible(e).value_or(erreurFacture));
        return r;
    }

    r.facture = facture;
    r.acomptes = acomptes;
    // The home page counts the invoices: whichever window invoiced the term, it is shown again.
    AppContext.principale.WMajTdB = true;
    MessageDlgInfo(QStringLiteral("La facture N° ") + facture + QStringLiteral(" a été créée"));
    if (acomptes == 1)
        MessageDlgInfo(QStringLiteral("1 facture d'acompte a été créée et rattachée à la facture ") +
                       facture);
    else if (acomptes > 1)
        MessageDlgInfo(QString::number(acomptes) +
                       QStringLiteral(" factures d'acompte ont été créées et rattachées à la facture ") +
                       facture);
    return r;
}
