#include "companion/core/planning/FacturationPlanning.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/ServicesSysteme.h"
#include "common/core/TexteRiche.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "common/core/UStdDate.h"
#include "common/core/VclDeriv.h"
#include "companion/core/planning/Recurrence.h"
#include "db/procedures/Compagnon.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/DbTypes.h"
#include "platform/data/DbValues.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/Clock.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/NumeroDocument.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <cmath>

namespace {

using FbDriver::FbConnection;

const QString kTypeFacture = QStringLiteral("FA");
const QString kDetailPrestations = QStringLiteral("DETAIL DES PRESTATIONS");
const QString kPeriodePrestations = QStringLiteral("PERIODE DES PRESTATIONS");

FbConnection& cnx() {
    return MdBaseFactDev->DbFactDev().Connection();
}

QList<QVariantList> lignes(const QString& sql, const QVariantMap& params = {}) {
    auto st = cnx().prepare(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        st->setParam(it.key(), it.value());
    st->open();
    const int n = int(st->columns().size());
    QList<QVariantList> r;
    std::vector<QVariant> ligne(n);
    while (st->fetch(ligne.data()))
        r << QVariantList(ligne.begin(), ligne.end());
    return r;
}

QVariantList ligne(const QString& sql, const QVariantMap& params) {
    const QList<QVariantList> r = lignes(sql, params);
    return r.isEmpty() ? QVariantList() : r.first();
}

QString texte(const QVariantList& l, int i) {
    return i < l.size() ? l[i].toString() : QString();
}

QString jj(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString hhmm(const QDateTime& d) {
    return d.time().toString(QStringLiteral("hh:mm"));
}

QTime minute(const QTime& t) {
    return t.isValid() ? QTime(t.hour(), t.minute()) : QTime(0, 0);
}

// A failure in the user's words: the text a procedure raised without the engine's lines around
// it, "la base de données a refusé l'opération" for any other refusal of the engine, else the
// program's own (French) message.
QString message(const std::exception& e) {
    const auto* moteur = dynamic_cast<const EDBEngineError*>(&e);
    if (!moteur)
        return QString::fromUtf8(e.what());
    if (FbDriver::classify(*moteur) == FbDriver::FbErrorKind::Exception) {
        static const QRegularExpression nom(QStringLiteral("^[A-Z0-9_$]+$"));
        QStringList texte;
        for (QString l : moteur->message().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            l = l.trimmed();
            if (l.startsWith(QLatin1Char('-')))
                l = l.mid(1).trimmed();
            if (l.startsWith(QStringLiteral("At ")))
                break;
            if (l.startsWith(QStringLiteral("exception ")) || nom.match(l).hasMatch())
                continue;
            texte << l;
        }
        if (!texte.isEmpty())
            return texte.join(QLatin1Char(' '));
    }
    return QStringLiteral("la base de données a refusé l'opération");
}

struct Article {
    QString code, libelle, designation, nature, activite;
    int unite = -1;
    bool description = false; // SP_DESCRIPTION_SAP
};

Article lireArticle(const QString& code) {
    const QVariantList l =
        ligne(QStringLiteral("SELECT ART_LIBCOURT, ART_DESIGNATION, UNIT_J_H, SAP_CODE_NATURE, "
                             "SAP_CODE_ACTIVITE, SP_DESCRIPTION_SAP FROM ARTICLES WHERE ART_CODE = :C"),
              {{QStringLiteral("C"), code}});
    Article a;
    a.code = code;
    if (l.isEmpty())
        return a;
    a.libelle = texte(l, 0);
    a.designation = texte(l, 1);
    a.unite = l[2].isNull() ? kUniteHeures : l[2].toInt();
    a.nature = texte(l, 3);
    a.activite = texte(l, 4);
    a.description = texte(l, 5) == QLatin1String("T");
    return a;
}

struct Client {
    QString code, nom, modePaiement;
    int civilite = 0;
    QString adr1, adr2, lieuDit, bp, cp, ville, pays;
};

Client lireClient(const QString& code) {
    const QVariantList l = ligne(
        QStringLiteral(
            "SELECT C.CLI_RAISOC, C.CIVILITE, C.DF_TYPE_PAIEMENT, A.CLI_ADR1, A.CLI_ADR2, A.CLI_LIEU_DIT, "
            "A.CLI_BP, A.CLI_CP, A.CLI_VILLE, A.CLI_PAYS FROM CLIENT C LEFT JOIN CLI_ADR_SIEGE A ON "
            "A.CLI_CODE = C.CLI_CODE WHERE C.CLI_CODE = :C"),
        {{QStringLiteral("C"), code}});
    Client c;
    c.code = code;
    if (l.isEmpty())
        return c;
    c.nom = texte(l, 0);
    c.civilite = l[1].toInt();
    c.modePaiement = texte(l, 2);
    c.adr1 = texte(l, 3);
    c.adr2 = texte(l, 4);
    c.lieuDit = texte(l, 5);
    c.bp = texte(l, 6);
    c.cp = texte(l, 7);
    c.ville = texte(l, 8);
    c.pays = texte(l, 9);
    return c;
}

QString nomIntervenant(const QString& code) {
    const QVariantList l =
        ligne(QStringLiteral("SELECT INT_PRENOM, INT_NOM FROM INTERVENANT WHERE INT_CODE = :C"),
              {{QStringLiteral("C"), code}});
    return l.isEmpty() ? QString() : texte(l, 0) + QStringLiteral(" - ") + texte(l, 1);
}

struct Reglages {
    QString facturationMens; // SP_FACTURATION_MENS
    bool description = false;
    // Any value but "F" groups by period; only "T" names a period in the texts.
    bool groupe() const { return facturationMens != QLatin1String("F"); }
    bool periodique() const { return facturationMens == QLatin1String("T"); }
};

Reglages lireReglages() {
    const QVariantList l = ligne(
        QStringLiteral("SELECT FIRST 1 SP_FACTURATION_MENS, SP_DESCRIPTION_SAP FROM SERV_PERS ORDER BY ID"),
        {});
    Reglages r;
    if (!l.isEmpty()) {
        r.facturationMens = texte(l, 0);
        r.description = texte(l, 1) == QLatin1String("T");
    }
    return r;
}

QString raisonSociale() {
    return ligne(QStringLiteral("SELECT FIRST 1 ENT_RAISOC FROM ENTREPRISE"), {}).value(0).toString();
}

QString unite(int code) {
    return code == kUniteHeures || code == kUniteJours ? QStringLiteral("HR") : QStringLiteral("FORFAIT");
}

QString finDetail(int unite, double quantite) {
    return unite == kUniteForfait ? QStringLiteral(" - Forfait : ") + TexteForfait(quantite)
                                  : QStringLiteral(" - Durée : ") + TexteDuree(quantite);
}

// The number the invoice takes, asked before its transaction: typed for a manual numbering (or
// when the next one cannot be computed). Nothing, with the box that says it, when none was typed.
std::optional<NumeroNouveau> demanderNumero(const DialoguesFacturationPlanning& d, const QDate& date) {
    const auto saisie = d.SaisieNumFact ? d.SaisieNumFact : [](const QString&) { return QString(); };
    std::optional<NumeroNouveau> n = DemanderNumero(saisie, kTypeFacture, date);
    if (!n)
        MessageDlgErreur(
            QStringLiteral("La facture n'a pas été créée : aucun numéro de facture n'a été saisi"));
    return n;
}

// Inside the invoice's transaction: the numbering held until the commit, then the number.
QString numeroSousVerrou(const NumeroNouveau& n) {
    if (!VerrouillerNumerotation())
        throw EDatabaseError(kNumerotationOccupee);
    QStringList pris;
    return AttribuerNumero(n, pris);
}

// The parameters both invoice procedures take, from the appointment and its invoice.
struct FactureProcedure {
    QString numero, ref;
    int exercice = 0;
    Client client;
    Article article;
    RendezVous rdv;
    double quantite = 0, duree = 0;
    TexteLigne texte;
    QString typeFact, facturationMens, facturationMensP, intervenantP;
    std::optional<int> uniteP;
    QDateTime debutEmploi, finEmploi;
    QDate jour;
};

template <class E> E parametres(const FactureProcedure& f) {
    E e;
    e.NUM_FACTURE = f.numero;
    e.ID_EXERCICE = f.exercice;
    e.DF_REF = f.ref.left(64);
    e.CLI_CODE = f.client.code;
    e.CLI_RAISOC = f.client.nom;
    e.CLI_ADR1 = e.CLI_ADR1_FACT = f.client.adr1;
    e.CLI_ADR2 = e.CLI_ADR2_FACT = f.client.adr2;
    e.CLI_LIEU_DIT = e.CLI_LIEU_DIT_FACT = f.client.lieuDit;
    e.CLI_BP = e.CLI_BP_FACT = f.client.bp;
    e.CLI_CP = e.CLI_CP_FACT = f.client.cp;
    e.CLI_VILLE = e.CLI_VILLE_FACT = f.client.ville;
    e.CLI_PAYS = e.CLI_PAYS_FACT = f.client.pays;
    e.CLI_ADR_FACT = 0;
    e.DF_TYPE_PAIEMENT = f.client.modePaiement;
    e.DF_MONTANT = f.rdv.tarif;
    e.CIVILITE = f.client.civilite;
    e.DF_DATE = jj(f.jour);
    e.ENTITE_RAISOC = raisonSociale();
    e.ART_CODE = f.article.code;
    e.ART_QTE = f.quantite;
    e.ART_PU = f.rdv.tarif;
    e.ART_DESIGNATION = f.texte.riche;
    e.ART_DESIGNATION_TXT = f.texte.brut;
    e.UNITE = unite(f.article.unite);
    e.TAR_ID = 1;
    e.ART_LIB_COURT = f.article.libelle;
    e.CODE_NATURE = f.article.nature;
    e.CODE_ACTIVITE = f.article.activite;
    e.SP_TYPE_FACT = f.typeFact;
    if (!f.facturationMens.isEmpty())
        e.SP_FACTURATION_MENS = f.facturationMens;
    if (!f.facturationMensP.isEmpty())
        e.SP_FACTURATION_MENS_P = f.facturationMensP;
    if (f.intervenantP.isEmpty()) {
        e.INT_CODE = f.rdv.intervenant;
        e.UNIT_J_H = f.article.unite;
        e.INT_DUREE = f.duree;
        e.DATE_PRESTA_DEBUT = f.rdv.debut;
        e.DATE_PRESTA_FIN = f.rdv.fin;
    } else {
        e.INT_CODE_P = f.intervenantP;
        e.UNIT_J_H_P = f.uniteP;
        e.DATE_DEBUT_EMPLOI = f.debutEmploi;
        e.DATE_FIN_EMPLOI = f.finEmploi;
    }
    e.KEY_FIELD = f.rdv.cle;
    e.STARTDATE = f.rdv.debut;
    e.ENDDATE = f.rdv.fin;
    e.NUM_ADHERENT = 0;
    return e;
}

QString referenceRendezVous(const RendezVous& r) {
    const QString s = r.sujet.trimmed();
    return s.isEmpty() ? QStringLiteral("Prestation du ") + jj(r.debut.date()) : s;
}

// The invoice is written by the procedure in one transaction; told either way.
std::optional<QString> ecrireFactureProcedure(FactureProcedure& f, const NumeroNouveau& n,
                                              const std::function<void(FactureProcedure&)>& ecrire) {
    try {
        EnUneTransaction([&] {
            f.numero = numeroSousVerrou(n);
            ecrire(f);
        });
    } catch (const std::exception& e) {
        MessageDlgErreur(kPrefixeErreurCreation + message(e));
        return std::nullopt;
    }
    MessageDlgInfo(QStringLiteral("La facture N°") + f.numero + QStringLiteral(" a été créée avec succès"));
    return f.numero;
}

} // namespace

double QuantiteRendezVous(int unite, const QDateTime& debut, const QDateTime& fin, bool arrondir) {
    if (unite == kUniteForfait)
        return 1;
    if (unite != kUniteHeures && unite != kUniteJours)
        return 0;
    // The clock times of the start and end, the end carried past midnight as many days as it lies
    // after the start's day: an appointment over midnight lasts what it lasts, never less than 0.
    const int s0 = debut.time().msecsSinceStartOfDay() / 1000;
    const qint64 span = debut.secsTo(fin);
    if (span <= 0)
        return 0;
    const double d = Duree(s0, int(s0 + span));
    return arrondir ? arrondi(d, 2) : d;
}

bool QuantiteFacturable(int unite, double quantite) {
    return unite == kUniteForfait || quantite > 0;
}

QString TexteDuree(double heures) {
    return ConvIntHH(qint64(std::floor(heures * 3600 + 1e-6)));
}

QString TexteForfait(double quantite) {
    return core::formatFloat(QStringLiteral("### ##0.00;-### ##0.00;0.00"), quantite);
}

TexteLigne ComposerDesignation(const QString& designationArticle, const QString& titre,
                               const QStringList& details) {
    const auto paragraphe = [](const QString& t) {
        return QStringLiteral("<p>") + (t.isEmpty() ? QStringLiteral("<br />") : t.toHtmlEscaped()) +
               QStringLiteral("</p>");
    };
    QString corps = paragraphe(QString()) + paragraphe(titre);
    for (const QString& d : details)
        corps += paragraphe(d);
    QString html = TexteRiche().EnHtml(designationArticle);
    const qsizetype fermeture = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (fermeture >= 0)
        html.insert(fermeture, corps);
    else
        html += corps;
    return {html, TexteRiche().TexteBrut(html)};
}

std::optional<int> RechercherExercice(const QDate& date) {
    const QVariantList l = ligne(
        QStringLiteral(
            "SELECT FIRST 1 ID FROM EXERCICES WHERE CAST(DT_DEB_EX AS DATE) <= :D AND CAST(DT_FIN_EX AS "
            "DATE) >= :D AND EX_CLOTURE IS DISTINCT FROM 'T' ORDER BY DT_DEB_EX"),
        {{QStringLiteral("D"), date}});
    if (l.isEmpty())
        return std::nullopt;
    return l[0].toInt();
}

bool DansPeriode(const PeriodeFacturation& p, const QDateTime& debut, const QDateTime& fin) {
    return debut.date() >= p.debut &&
           (fin.date() <= p.fin || (fin.date() == p.fin.addDays(1) && fin.time() == QTime(0, 0)));
}

QDate EcheanceModePaiement(const QString& modePaiement, const QDate& date) {
    const QVariantList l =
        ligne(QStringLiteral(
                  "SELECT FIN_MOIS, JOURS, CHOIX FROM TYPE_PAIEMENT WHERE CODE = CAST(:C AS VARCHAR(30))"),
              {{QStringLiteral("C"), modePaiement}});
    if (l.isEmpty())
        return date;
    return CalculDateEcheance(texte(l, 0), l[1].toInt(), l[2].toInt(), date);
}

// --- what was invoiced

void LiensFactures::Lire(const QStringList& clients, const QDate& de, const QDate& a) {
    liens_.clear();
    QString sql = QStringLiteral("SELECT ART_CODE, INT_CODE, CLI_CODE, DF_NUM, DATE_PRESTA_DEBUT, "
                                 "DATE_PRESTA, HEURE_DEBUT, HEURE_FIN, "
                                 "SP_FACTURATION_MENS FROM SAP_DATA_FACT_LIEN WHERE "
                                 "CAST(COALESCE(DATE_PRESTA_DEBUT, DATE_PRESTA) AS DATE) <= "
                                 ":A AND CAST(DATE_PRESTA AS DATE) >= :DE");
    QVariantMap p{{QStringLiteral("DE"), de}, {QStringLiteral("A"), a}};
    if (clients.size() == 1) {
        sql += QStringLiteral(" AND CLI_CODE = :C");
        p.insert(QStringLiteral("C"), clients.first());
    }
    for (const QVariantList& l : lignes(sql, p)) {
        if (!clients.isEmpty() && !clients.contains(texte(l, 2)))
            continue;
        Lien k;
        k.article = texte(l, 0);
        k.intervenant = texte(l, 1);
        k.client = texte(l, 2);
        k.facture = texte(l, 3);
        const QDateTime fin = ToWallClock(l[5]);
        const QDateTime debut = l[4].isNull() ? fin : ToWallClock(l[4]);
        k.jourDebut = debut.date();
        k.jourFin = fin.date();
        k.heureDebut = minute(l[6].toTime());
        k.heureFin = minute(l[7].toTime());
        k.periode = texte(l, 8) == QLatin1String("T");
        liens_ << k;
    }
}

std::optional<QString> LiensFactures::FactureDate(const QString& article, const QString& intervenant,
                                                  const QString& client, const QDateTime& debut,
                                                  const QDateTime& fin) const {
    for (const Lien& k : liens_) {
        if (k.article != article || k.intervenant != intervenant || k.client != client)
            continue;
        const bool memeDate = !k.periode && k.jourDebut == debut.date() && k.jourFin == fin.date() &&
                              k.heureDebut == minute(debut.time()) && k.heureFin == minute(fin.time());
        // an occurrence ending at the midnight after the period's last day is of the period
        const QDate dernier =
            fin.time() == QTime(0, 0) && fin.date() > debut.date() ? fin.date().addDays(-1) : fin.date();
        const bool dansPeriode = k.periode && k.jourDebut <= debut.date() && k.jourFin >= dernier;
        if (memeDate || dansPeriode)
            return k.facture;
    }
    return std::nullopt;
}

std::optional<QString> LiensFactures::FacturePeriode(const QString& article, const QString& intervenant,
                                                     const QString& client, const QDate& debut,
                                                     const QDate& fin) const {
    for (const Lien& k : liens_)
        if (k.article == article && k.intervenant == intervenant && k.client == client &&
            k.jourDebut <= fin && k.jourFin >= debut)
            return k.facture;
    return std::nullopt;
}

// --- road 1

std::optional<QString> FacturerRendezVous(const RendezVous& rdv,
                                          const DialoguesFacturationPlanning& dialogues) {
    const Client client = lireClient(rdv.client);
    const Article article = lireArticle(rdv.article);
    const double q = QuantiteRendezVous(article.unite, rdv.debut, rdv.fin, false);
    if (!QuantiteFacturable(article.unite, q)) {
        MessageDlgErreur(kMessageDureeRendezVous);
        return std::nullopt;
    }
    LiensFactures liens;
    liens.Lire({rdv.client}, rdv.debut.date(), rdv.fin.date());
    const std::optional<QString> deja =
        liens.FactureDate(rdv.article, rdv.intervenant, rdv.client, rdv.debut, rdv.fin);
    const QString question =
        deja ? QStringLiteral("ATTENTION, ce rendez-vous a déjà été facturé (Facture N°") + *deja +
                   QStringLiteral(") confirmez-vous la création d'une nouvelle facture ?")
             : QStringLiteral("Voulez-vous créer la facture pour le client ") + client.nom +
                   QStringLiteral(" ?");
    if (!MessageDlgInfoAsk(question, QString()))
        return std::nullopt;
    const QDate jour = Clock::today();
    const std::optional<int> exercice = RechercherExercice(jour);
    if (!exercice) {
        MessageDlgErreur(kMessageExerciceRendezVous);
        return std::nullopt;
    }
    const std::optional<NumeroNouveau> n = demanderNumero(dialogues, jour);
    if (!n)
        return std::nullopt;
    const Reglages reglages = lireReglages();
    FactureProcedure f;
    f.ref = referenceRendezVous(rdv);
    f.exercice = *exercice;
    f.client = client;
    f.article = article;
    f.rdv = rdv;
    f.quantite = f.duree = q;
    f.jour = jour;
    f.typeFact = QStringLiteral("D");
    f.facturationMens = QStringLiteral("F");
    f.texte = reglages.description
                  ? ComposerDesignation(article.designation, kDetailPrestations,
                                        {QStringLiteral("Date prestation : ") + jj(rdv.debut.date()) +
                                         finDetail(article.unite, q)})
                  : TexteLigne{article.designation, TexteRiche().TexteBrut(article.designation)};
    return ecrireFactureProcedure(f, *n, [](FactureProcedure& f) {
        Bdd::SAP_CREATION_FACTURE_PLANNING(parametres<Bdd::SAP_CREATION_FACTURE_PLANNING_Entrees>(f));
    });
}

// --- road 2

std::optional<QString> FacturerSerie(const RendezVous& serie, const PeriodeFacturation& periode,
                                     const DialoguesFacturationPlanning& dialogues) {
    const Client client = lireClient(serie.client);
    if (!MessageDlgInfoAsk(QStringLiteral("Voulez-vous créer la facture pour le client ") + client.nom +
                               QStringLiteral(" ?"),
                           QString()))
        return std::nullopt;
    const QDate jour = Clock::today();
    const std::optional<int> exercice = RechercherExercice(jour);
    if (!exercice) {
        MessageDlgErreur(kMessageExerciceRendezVous);
        return std::nullopt;
    }
    const Article article = lireArticle(serie.article);
    const Reglages reglages = lireReglages();
    LiensFactures liens;
    liens.Lire({serie.client}, periode.debut, periode.fin.addDays(1));
    struct Prise {
        QDateTime debut, fin;
        double quantite;
    };
    QList<Prise> prises;
    double total = 0;
    for (const Occurrence& o :
         OccurrencesSerie(serie.debut, serie.fin, serie.recurrence, WallClock(periode.debut),
                          WallClock(periode.fin.addDays(1)))) {
        if (!DansPeriode(periode, o.debut, o.fin))
            continue;
        const double q = QuantiteRendezVous(article.unite, o.debut, o.fin, true);
        if (!QuantiteFacturable(article.unite, q))
            continue;
        if (const auto deja =
                liens.FactureDate(serie.article, serie.intervenant, serie.client, o.debut, o.fin);
            deja && !MessageDlgInfoAsk(
                        QStringLiteral("ATTENTION, une facture N°") + *deja +
                            QStringLiteral(" a déjà été générée pour le rendez-vous du (") +
                            jj(o.debut.date()) + QStringLiteral(" au ") + jj(o.fin.date()) +
                            QStringLiteral(" entre ") + hhmm(o.debut) + QStringLiteral(" et ") + hhmm(o.fin) +
                            QStringLiteral("), confirmez-vous la création d'une nouvelle facture ?"),
                        QString()))
            continue;
        prises << Prise{o.debut, o.fin, q};
        total += q;
    }
    // An invoice as soon as one occurrence of the period is taken, whatever the last answer.
    if (prises.isEmpty())
        return std::nullopt;
    total = arrondi(total, 2);
    const std::optional<NumeroNouveau> n = demanderNumero(dialogues, jour);
    if (!n)
        return std::nullopt;
    // The work rows of the invoice: one per date, or one for the period.
    struct LigneTemp {
        QDateTime debut, fin;
        double quantite;
        QString mens;
    };
    QList<LigneTemp> temp;
    QStringList details;
    if (reglages.groupe()) {
        temp << LigneTemp{WallClock(periode.debut), WallClock(periode.fin), total, QStringLiteral("T")};
        details << QStringLiteral("Période des prestations : ") + jj(periode.debut) + QStringLiteral(" au ") +
                       jj(periode.fin) + finDetail(article.unite, total);
    } else {
        for (const Prise& p : prises) {
            temp << LigneTemp{p.debut, p.fin, p.quantite, QStringLiteral("F")};
            details << QStringLiteral("Date prestation : ") + jj(p.debut.date()) +
                           finDetail(article.unite, p.quantite);
        }
    }
    FactureProcedure f;
    f.ref = referenceRendezVous(serie);
    f.exercice = *exercice;
    f.client = client;
    f.article = article;
    f.rdv = serie;
    f.quantite = total;
    f.jour = jour;
    f.typeFact = reglages.periodique() ? QStringLiteral("M") : QStringLiteral("D");
    f.facturationMensP = reglages.periodique() ? QStringLiteral("T") : QStringLiteral("F");
    f.intervenantP = serie.intervenant;
    f.uniteP = article.unite;
    f.debutEmploi = WallClock(periode.debut);
    f.finEmploi = WallClock(periode.fin);
    f.texte = article.description
                  ? ComposerDesignation(article.designation, kDetailPrestations, details)
                  : TexteLigne{article.designation, TexteRiche().TexteBrut(article.designation)};
    return ecrireFactureProcedure(f, *n, [&](FactureProcedure& f) {
        Bdd::SAP_SUPP_TEMP();
        auto ins =
            cnx().prepare(QStringLiteral("INSERT INTO SAP_INTERVENTIONS_TEMP (DF_NUM, DF_TYPE, ART_CODE, "
                                         "DF_LIG, INT_CODE, CLI_CODE, DATE_PRESTA, "
                                         "UNIT_J_H, INT_DUREE, DATE_PRESTA_DEBUT, SP_FACTURATION_MENS) "
                                         "VALUES (:N, 'FA', :A, 1, :I, :C, :F, :U, "
                                         ":Q, :D, :M)"));
        for (const LigneTemp& t : temp) {
            ins->setParam(QStringLiteral("N"), f.numero);
            ins->setParam(QStringLiteral("A"), serie.article);
            ins->setParam(QStringLiteral("I"), serie.intervenant);
            ins->setParam(QStringLiteral("C"), serie.client);
            ins->setParam(QStringLiteral("F"), t.fin);
            ins->setParam(QStringLiteral("U"), article.unite);
            ins->setParam(QStringLiteral("Q"), t.quantite);
            ins->setParam(QStringLiteral("D"), t.debut);
            ins->setParam(QStringLiteral("M"), t.mens);
            ins->execute();
        }
        Bdd::SAP_CREATION_FACTURE_PLANNING_R(parametres<Bdd::SAP_CREATION_FACTURE_PLANNING_R_Entrees>(f));
    });
}

// --- road 3: the review rows of a period

namespace {

struct LigneRevue {
    QString article, intervenant, client, nomClient, libelle, nomIntervenant;
    QDateTime fin, debut;       // DATE_PRESTA, DATE_PRESTA_DEBUT
    QTime heureDebut, heureFin; // invalid: none
    int unite = 0;
    double quantite = 0, tarif = 0;
    bool periode = false;
    bool deja = false;
};

// What the preparation reads once per code.
template <class T>
const T& enCache(QHash<QString, T>& cache, const QString& code, const std::function<T()>& lire) {
    auto it = cache.find(code);
    if (it == cache.end())
        it = cache.insert(code, lire());
    return *it;
}

void ecrireRevue(const QList<LigneRevue>& revue) {
    auto ins = cnx().prepare(QStringLiteral(
        "INSERT INTO SAP_DATA_FACT_TEMP (ID, ART_CODE, INT_CODE, CLI_CODE, CLI_RAISOC, DATE_PRESTA, "
        "DATE_PRESTA_DEBUT, "
        "HEURE_DEBUT, HEURE_FIN, UNIT_J_H, INT_DUREE, TX_HORAIRE, TOTAL_TTC, SP_FACTURATION_MENS, SELECTION, "
        "DEJA_FACTURE, ART_LIBCOURT, INTERVENANT) VALUES (NEXT VALUE FOR SAP_DATA_FACT_TEMP_ID_GEN, :A, :I, "
        ":C, :N, "
        ":F, :D, :HD, :HF, :U, :Q, :T, :TOT, :M, :S, :DEJA, :L, :NI)"));
    for (const LigneRevue& l : revue) {
        ins->setParam(QStringLiteral("A"), l.article);
        ins->setParam(QStringLiteral("I"), l.intervenant);
        ins->setParam(QStringLiteral("C"), l.client);
        ins->setParam(QStringLiteral("N"), l.nomClient.left(60));
        ins->setParam(QStringLiteral("F"), l.fin);
        ins->setParam(QStringLiteral("D"), l.debut);
        ins->setParam(QStringLiteral("HD"), l.heureDebut.isValid() ? QVariant(l.heureDebut) : QVariant());
        ins->setParam(QStringLiteral("HF"), l.heureFin.isValid() ? QVariant(l.heureFin) : QVariant());
        ins->setParam(QStringLiteral("U"), l.unite);
        ins->setParam(QStringLiteral("Q"), l.quantite);
        ins->setParam(QStringLiteral("T"), l.tarif);
        ins->setParam(QStringLiteral("TOT"), arrondi(l.quantite * l.tarif, 2));
        ins->setParam(QStringLiteral("M"), l.periode ? QStringLiteral("T") : QStringLiteral("F"));
        ins->setParam(QStringLiteral("S"), l.deja ? QStringLiteral("F") : QStringLiteral("T"));
        ins->setParam(QStringLiteral("DEJA"), l.deja ? QStringLiteral("T") : QStringLiteral("F"));
        ins->setParam(QStringLiteral("L"), l.libelle);
        ins->setParam(QStringLiteral("NI"), l.nomIntervenant.left(80));
        ins->execute();
    }
}

} // namespace

bool PreparerRevuePeriode(const PeriodeFacturation& periode) {
    if (!RechercherExercice(Clock::today())) {
        MessageDlgErreur(kMessageExercicePeriode);
        return false;
    }
    const Reglages reglages = lireReglages();
    QHash<QString, Article> articles;
    QHash<QString, Client> clients;
    QHash<QString, QString> intervenants;
    QList<LigneRevue> revue;
    // the rows of a period by client, service, worker and rate
    QMap<std::tuple<QString, QString, QString, double>, int> groupes;
    const auto ajouter = [&](const LigneRevue& l, bool regrouper, double ajout) {
        if (regrouper) {
            const auto cle = std::make_tuple(l.article, l.client, l.intervenant, l.tarif);
            if (const auto it = groupes.constFind(cle); it != groupes.constEnd()) {
                revue[*it].quantite = arrondi(revue[*it].quantite + ajout, 2);
                return;
            }
            groupes.insert(cle, int(revue.size()));
        }
        revue << l;
    };
    const QDateTime de = WallClock(periode.debut), a = WallClock(periode.fin.addDays(1));
    const QList<QVariantList> rdvs = lignes(
        QStringLiteral(
            "SELECT KEY_FIELD, STARTTIME, ENDTIME, ART_CODE, ART_TARIF, INT_CODE, CLI_CODE, RECURRENCY FROM "
            "PLANNING WHERE KEY_FIELD <> '' AND STARTTIME < :A AND (STARTTIME >= :DE OR (RECURRENCY IS NOT "
            "NULL AND RECURRENCY <> '')) ORDER BY CLI_CODE, STARTTIME"),
        {{QStringLiteral("DE"), de}, {QStringLiteral("A"), a}});
    for (const QVariantList& r : rdvs) {
        const QDateTime debut = ToWallClock(r[1]), fin = ToWallClock(r[2]);
        const QString art = texte(r, 3), inter = texte(r, 5), cli = texte(r, 6), regle = texte(r, 7);
        const Article& article = enCache<Article>(articles, art, [&] { return lireArticle(art); });
        const Client& client = enCache<Client>(clients, cli, [&] { return lireClient(cli); });
        const QString& nomInter =
            enCache<QString>(intervenants, inter, [&] { return nomIntervenant(inter); });
        LigneRevue base;
        base.article = art;
        base.intervenant = inter;
        base.client = cli;
        base.nomClient = client.nom;
        base.libelle = article.libelle;
        base.nomIntervenant = nomInter;
        base.unite = article.unite;
        base.tarif = r[4].toDouble();
        const auto periodeEntiere = [&](LigneRevue l) {
            l.fin = WallClock(periode.fin);
            l.debut = WallClock(periode.debut);
            l.periode = true;
            return l;
        };
        if (regle.trimmed().isEmpty()) {
            // a single appointment of the period (its start in it)
            const double q = QuantiteRendezVous(article.unite, debut, fin, false);
            if (!QuantiteFacturable(article.unite, q))
                continue;
            LigneRevue l = base;
            l.quantite = q;
            l.heureDebut = minute(debut.time());
            l.heureFin = minute(fin.time());
            if (reglages.groupe()) {
                ajouter(periodeEntiere(l), true, q);
            } else {
                l.fin = fin;
                l.debut = debut;
                ajouter(l, false, 0);
            }
            continue;
        }
        double total = 0;
        bool pris = false;
        for (const Occurrence& o : OccurrencesSerie(debut, fin, regle, de, a)) {
            if (!DansPeriode(periode, o.debut, o.fin))
                continue;
            const double q = QuantiteRendezVous(article.unite, o.debut, o.fin, true);
            if (!QuantiteFacturable(article.unite, q))
                continue;
            pris = true;
            if (reglages.groupe()) {
                total += q;
                continue;
            }
            LigneRevue l = base;
            l.fin = WallClock(o.fin.date());
            l.debut = WallClock(o.debut.date());
            l.heureDebut = minute(o.debut.time());
            l.heureFin = minute(o.fin.time());
            l.quantite = q;
            ajouter(l, false, 0);
        }
        if (pris && reglages.groupe()) {
            LigneRevue l = periodeEntiere(base);
            l.quantite = arrondi(total, 2);
            ajouter(l, true, total);
        }
    }
    // what was invoiced already: shown, not selected
    LiensFactures liens;
    liens.Lire({}, periode.debut, periode.fin.addDays(1));
    bool deja = false;
    for (LigneRevue& l : revue) {
        const QDateTime debut =
            WallClock(l.debut.date(), l.heureDebut.isValid() ? l.heureDebut : l.debut.time());
        const QDateTime fin = WallClock(l.fin.date(), l.heureFin.isValid() ? l.heureFin : l.fin.time());
        l.deja = l.periode
                     ? liens.FacturePeriode(l.article, l.intervenant, l.client, periode.debut, periode.fin)
                           .has_value()
                     : liens.FactureDate(l.article, l.intervenant, l.client, debut, fin).has_value();
        deja = deja || l.deja;
    }
    EnUneTransaction([&] {
        Bdd::SAP_SUPP_TEMP();
        Bdd::SAP_SUPP_DATA_FACT_TEMP();
        ecrireRevue(revue);
    });
    if (deja)
        MessageDlgInfo(kMessageDejaFacturesRevue);
    return true;
}

// --- road 3: the invoices of the selected review rows

namespace {

struct LigneChoisie {
    int id = 0;
    QString article, intervenant, client, nomClient, libelle, nomIntervenant, mens;
    QDateTime fin, debut;
    QVariant heureDebut, heureFin;
    int unite = 0;
    double quantite = 0, tarif = 0, total = 0;
};

struct LigneFacture {
    int numero = 0;
    QString article, libelle, designation;
    double quantite = 0, tarif = 0;
    Article art;
    QStringList details;
};

struct FactureRevue {
    QString client;
    QList<LigneChoisie> lignes;
};

QString paragrapheRevue(const LigneChoisie& l, bool periodique) {
    return periodique ? QStringLiteral("Période des prestations : ") + jj(l.debut.date()) +
                            QStringLiteral(" au ") + jj(l.fin.date()) + finDetail(l.unite, l.quantite)
                      : QStringLiteral("Date : ") + jj(l.fin.date()) + finDetail(l.unite, l.quantite);
}

void ecrireFactureRevue(const FactureRevue& f, const QString& numero, int exercice,
                        const QDateTime& maintenant, const Reglages& reglages,
                        QHash<QString, Article>& articles) {
    const Client client = lireClient(f.client);
    const LigneChoisie& premiere = f.lignes.first();
    // the lines: a new one at each change of service or rate
    QList<LigneFacture> lignesFacture;
    for (const LigneChoisie& l : f.lignes) {
        if (lignesFacture.isEmpty() || lignesFacture.last().article != l.article ||
            lignesFacture.last().tarif != l.tarif) {
            LigneFacture n;
            n.numero = int(lignesFacture.size()) + 1;
            n.article = l.article;
            n.libelle = l.libelle;
            n.tarif = l.tarif;
            n.art = enCache<Article>(articles, l.article, [&] { return lireArticle(l.article); });
            lignesFacture << n;
            if (reglages.description)
                lignesFacture.last().details << paragrapheRevue(l, reglages.periodique());
        } else if (reglages.description && !reglages.periodique()) {
            lignesFacture.last().details << paragrapheRevue(l, false);
        }
        // a flat rate counts its occurrences, as the review row does
        lignesFacture.last().quantite += l.quantite;
    }
    double montant = 0;
    for (LigneFacture& l : lignesFacture) {
        l.quantite = arrondi(l.quantite, 2);
        montant += arrondi(l.quantite * l.tarif, 2);
    }
    const QDate echeance = EcheanceModePaiement(client.modePaiement, maintenant.date());
    auto entete = cnx().prepare(QStringLiteral(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_REF, DF_DATE, DF_DATE_ECHEANCE, DF_REMISE, DF_ACOMPTE, "
        "MNT_REMISE, "
        "CLI_CODE, CLI_RAISOC, CLI_ADR1, CLI_ADR2, CLI_LIEU_DIT, CLI_BP, CLI_CP, CLI_VILLE, CLI_PAYS, "
        "DF_COM, "
        "DF_FA_AV_ASS, DF_TEXTE_LIBRE, NUM_BDC_CLIENT, DF_UNIT_REM_FID, DF_TYPE_REMISE, DF_TYPE_REMISE_FID, "
        "TVA_NON_APPLIC, AVOIR_DEVIS, COD_CIV, DF_REGLEE, DF_VALIDE, DF_ANNULEE, DF_DEV_FACT, ACPT_DV_FORC, "
        "DF_DEBOURS, DF_DEV_BDC, REM_FID, RECETTE_ID, CIVILITE, CLI_ADR_FACT, POINTS_FID, DF_REMISE_FID, "
        "MNT_REMISE_FID, DF_TYPE_PAIEMENT, ID_EXERCICE, DF_MONTANT, INT_CODE, CLI_ADR1_FACT, CLI_ADR2_FACT, "
        "CLI_LIEU_DIT_FACT, CLI_BP_FACT, CLI_CP_FACT, CLI_VILLE_FACT, CLI_PAYS_FACT, ENTITE_RAISOC, "
        "NUM_ADHERENT) "
        "VALUES (:N, 'FA', 'Facture', :DATE, :ECH, 0, 0, 0, :C, :NOM, :A1, :A2, :LD, :BP, :CP, :V, :P, '', "
        "'', '', '', "
        "'', 'A', 'A', 'T', 'T', 'PP', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 0, 0, 0, 0, 0, 0, :MODE, :EX, "
        ":MNT, "
        ":INT, :A1, :A2, :LD, :BP, :CP, :V, :P, :ENT, 0)"));
    entete->setParam(QStringLiteral("N"), numero);
    entete->setParam(QStringLiteral("DATE"), maintenant);
    entete->setParam(QStringLiteral("ECH"), WallClock(echeance));
    entete->setParam(QStringLiteral("C"), f.client);
    entete->setParam(QStringLiteral("NOM"), premiere.nomClient.isEmpty() ? client.nom : premiere.nomClient);
    entete->setParam(QStringLiteral("A1"), client.adr1);
    entete->setParam(QStringLiteral("A2"), client.adr2);
    entete->setParam(QStringLiteral("LD"), client.lieuDit);
    entete->setParam(QStringLiteral("BP"), client.bp);
    entete->setParam(QStringLiteral("CP"), client.cp);
    entete->setParam(QStringLiteral("V"), client.ville);
    entete->setParam(QStringLiteral("P"), client.pays);
    entete->setParam(QStringLiteral("MODE"), client.modePaiement);
    entete->setParam(QStringLiteral("EX"), exercice);
    entete->setParam(QStringLiteral("MNT"), arrondi(montant, 2));
    entete->setParam(QStringLiteral("INT"), premiere.intervenant);
    entete->setParam(QStringLiteral("ENT"), raisonSociale());
    entete->execute();
    {
        auto opt = cnx().prepare(
            QStringLiteral("INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, "
                           "DF_ESCOMPTE, REM_FDP, REM_FDD) VALUES (:N, 'FA', 0, 0, 0, 'F', 'F')"));
        opt->setParam(QStringLiteral("N"), numero);
        opt->execute();
    }
    auto ligne = cnx().prepare(QStringLiteral("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, "
                                              "ART_CODE, ART_QTE, ART_PU, DF_MNT_LIG, DF_TYPE_TVA, "
                                              "DF_REMISE, MNT_EP, DF_TYPE_REMISE, DF_SAUT_LG, MNT_A_ZERO, "
                                              "TYPE_ART, CODE_EP, ART_LIEN_WEB, SERV_PERS, UNITE, "
                                              "TAR_ID, ART_LIBCOURT, CODE_NATURE, CODE_ACTIVITE, "
                                              "SP_TYPE_FACT, ART_DESIGNATION, ART_DESIGNATION_TXT) VALUES "
                                              "(:N, 'FA', :L, :L, :A, :Q, :PU, :MNT, '0', 0, 0, 'A', 'F', "
                                              "'F', 'Services', '', '', 'T', :U, 1, :LIB, :NAT, "
                                              ":ACT, :TYPE, :DES, :TXT)"));
    for (const LigneFacture& l : lignesFacture) {
        const TexteLigne t =
            reglages.description
                ? ComposerDesignation(l.art.designation,
                                      reglages.periodique() ? kPeriodePrestations : kDetailPrestations,
                                      l.details)
                : TexteLigne{l.art.designation, TexteRiche().TexteBrut(l.art.designation)};
        ligne->setParam(QStringLiteral("N"), numero);
        ligne->setParam(QStringLiteral("L"), l.numero);
        ligne->setParam(QStringLiteral("A"), l.article);
        ligne->setParam(QStringLiteral("Q"), l.quantite);
        ligne->setParam(QStringLiteral("PU"), l.tarif);
        ligne->setParam(QStringLiteral("MNT"), arrondi(l.quantite * l.tarif, 2));
        ligne->setParam(QStringLiteral("U"), unite(l.art.unite));
        ligne->setParam(QStringLiteral("LIB"), l.libelle);
        ligne->setParam(QStringLiteral("NAT"), l.art.nature);
        ligne->setParam(QStringLiteral("ACT"), l.art.activite);
        ligne->setParam(QStringLiteral("TYPE"),
                        reglages.periodique() ? QStringLiteral("M") : QStringLiteral("D"));
        ligne->setParam(QStringLiteral("DES"), t.riche);
        ligne->setParam(QStringLiteral("TXT"), t.brut);
        ligne->execute();
    }
    auto inter = cnx().prepare(QStringLiteral(
        "INSERT INTO INTERVENTIONS (ID, DF_NUM, DF_TYPE, ART_CODE, DF_LIG, INT_CODE, CLI_CODE, DATE_PRESTA, "
        "DATE_PRESTA_DEBUT, UNIT_J_H, INT_DUREE, SP_FACTURATION_MENS) VALUES (0, :N, 'FA', :A, :L, :I, :C, "
        ":F, :D, :U, "
        ":Q, :M)"));
    auto lien = cnx().prepare(QStringLiteral("INSERT INTO SAP_DATA_FACT_LIEN (ID, ART_CODE, INT_CODE, "
                                             "CLI_CODE, CLI_RAISOC, DATE_PRESTA, DATE_PRESTA_DEBUT, "
                                             "HEURE_DEBUT, HEURE_FIN, UNIT_J_H, INT_DUREE, TX_HORAIRE, "
                                             "TOTAL_TTC, SP_FACTURATION_MENS, ART_LIBCOURT, "
                                             "INTERVENANT, DF_NUM) VALUES (0, :A, :I, :C, :NOM, :F, :D, :HD, "
                                             ":HF, :U, :Q, :T, :TOT, :M, :LIB, :NI, :N)"));
    auto prise = cnx().prepare(
        QStringLiteral("UPDATE SAP_DATA_FACT_TEMP SET DEJA_FACTURE = 'T', SELECTION = 'F' WHERE ID = :ID"));
    int numeroLigne = 0;
    QString article;
    double tarif = -1;
    for (const LigneChoisie& l : f.lignes) {
        if (l.article != article || l.tarif != tarif) {
            ++numeroLigne;
            article = l.article;
            tarif = l.tarif;
        }
        inter->setParam(QStringLiteral("N"), numero);
        inter->setParam(QStringLiteral("A"), l.article);
        inter->setParam(QStringLiteral("L"), numeroLigne);
        inter->setParam(QStringLiteral("I"), l.intervenant);
        inter->setParam(QStringLiteral("C"), l.client);
        inter->setParam(QStringLiteral("F"), l.fin);
        inter->setParam(QStringLiteral("D"), l.debut);
        inter->setParam(QStringLiteral("U"), l.unite);
        inter->setParam(QStringLiteral("Q"), l.quantite);
        inter->setParam(QStringLiteral("M"),
                        reglages.periodique() ? QStringLiteral("T") : QStringLiteral("F"));
        inter->execute();
        lien->setParam(QStringLiteral("A"), l.article);
        lien->setParam(QStringLiteral("I"), l.intervenant);
        lien->setParam(QStringLiteral("C"), l.client);
        lien->setParam(QStringLiteral("NOM"), l.nomClient);
        lien->setParam(QStringLiteral("F"), l.fin);
        lien->setParam(QStringLiteral("D"), l.debut);
        lien->setParam(QStringLiteral("HD"), l.heureDebut.isNull() ? QVariant(QTime(0, 0)) : l.heureDebut);
        lien->setParam(QStringLiteral("HF"), l.heureFin.isNull() ? QVariant(QTime(0, 0)) : l.heureFin);
        lien->setParam(QStringLiteral("U"), l.unite);
        lien->setParam(QStringLiteral("Q"), l.quantite);
        lien->setParam(QStringLiteral("T"), l.tarif);
        lien->setParam(QStringLiteral("TOT"), l.total);
        lien->setParam(QStringLiteral("M"), l.mens);
        lien->setParam(QStringLiteral("LIB"), l.libelle);
        lien->setParam(QStringLiteral("NI"), l.nomIntervenant);
        lien->setParam(QStringLiteral("N"), numero);
        lien->execute();
        prise->setParam(QStringLiteral("ID"), l.id);
        prise->execute();
    }
}

} // namespace

std::optional<int> GenererFacturesRevue(const DialoguesFacturationPlanning& dialogues) {
    const QList<QVariantList> rows =
        lignes(QStringLiteral("SELECT ID, ART_CODE, INT_CODE, CLI_CODE, CLI_RAISOC, DATE_PRESTA, "
                              "DATE_PRESTA_DEBUT, HEURE_DEBUT, HEURE_FIN, "
                              "UNIT_J_H, INT_DUREE, TX_HORAIRE, TOTAL_TTC, SP_FACTURATION_MENS, SELECTION, "
                              "DEJA_FACTURE, ART_LIBCOURT, "
                              "INTERVENANT FROM SAP_DATA_FACT_TEMP ORDER BY CLI_RAISOC, CLI_CODE, ART_CODE, "
                              "TX_HORAIRE, DATE_PRESTA, ID"));
    QList<FactureRevue> factures;
    bool dejaChoisi = false;
    for (const QVariantList& r : rows) {
        if (texte(r, 14) != QLatin1String("T"))
            continue;
        dejaChoisi = dejaChoisi || texte(r, 15) == QLatin1String("T");
        LigneChoisie l;
        l.id = r[0].toInt();
        l.article = texte(r, 1);
        l.intervenant = texte(r, 2);
        l.client = texte(r, 3);
        l.nomClient = texte(r, 4);
        l.fin = ToWallClock(r[5]);
        l.debut = r[6].isNull() ? l.fin : ToWallClock(r[6]);
        l.heureDebut = r[7];
        l.heureFin = r[8];
        l.unite = r[9].toInt();
        l.quantite = r[10].toDouble();
        l.tarif = r[11].toDouble();
        l.total = r[12].toDouble();
        l.mens = texte(r, 13);
        l.libelle = texte(r, 16);
        l.nomIntervenant = texte(r, 17);
        if (factures.isEmpty() || factures.last().client != l.client)
            factures << FactureRevue{l.client, {}};
        factures.last().lignes << l;
    }
    if (!MessageDlgInfoAsk(
            dejaChoisi ? QStringLiteral("ATTENTION, des rendez-vous déjà facturés ont été sélectionnés, "
                                        "confirmez-vous la génération des factures ?")
                       : QStringLiteral("Confirmez-vous la génération des factures ?"),
            QString()))
        return std::nullopt;
    if (factures.isEmpty())
        return 0;
    // one moment dates every invoice of the run
    const QDateTime maintenant = Clock::now();
    const std::optional<int> exercice = RechercherExercice(maintenant.date());
    if (!exercice) {
        MessageDlgErreur(kMessageExerciceCreation);
        return std::nullopt;
    }
    const Reglages reglages = lireReglages();
    QHash<QString, Article> articles;
    int faites = 0;
    for (const FactureRevue& f : factures) {
        const std::optional<NumeroNouveau> n = demanderNumero(dialogues, maintenant.date());
        if (!n)
            break;
        try {
            EnUneTransaction([&] {
                ecrireFactureRevue(f, numeroSousVerrou(*n), *exercice, maintenant, reglages, articles);
            });
        } catch (const std::exception& e) {
            MessageDlgErreur(kPrefixeErreurCreation + message(e));
            return faites;
        }
        ++faites;
    }
    return faites;
}

QString MessageFinGeneration(int factures) {
    if (factures == 0)
        return QStringLiteral("Aucun facture créée, vous n'avez pas réalisé de sélection dans le tableau");
    if (factures == 1)
        return QStringLiteral(
            "1 facture a été créée, vous pouvez la vérfier et/ou modifier dans l'application de gestion");
    return QStringLiteral(
               "%1 factures ont été créées, vous pouvez les vérifier et/ou modifier dans l'application de "
               "gestion")
        .arg(factures);
}

// --- the action

std::optional<PeriodeFacturation> FacturerPlanning(const std::optional<RendezVous>& selection,
                                                   const DialoguesFacturationPlanning& dialogues) {
    if (processExists(kProgrammeGestion)) {
        MessageDlgErreur(kMessageMainProgramme);
        return std::nullopt;
    }
    if (!selection) {
        MessageDlgErreur(kMessageAucunRendezVous);
        return std::nullopt;
    }
    const bool ceRendezVous = dialogues.ChoixRendezVous ? dialogues.ChoixRendezVous(kQuestionRoute)
                                                        : MessageDlgInfoAsk(kQuestionRoute, QString());
    if (ceRendezVous) {
        if (selection->cle.isEmpty())
            return std::nullopt;
        if (selection->recurrence.trimmed().isEmpty()) {
            FacturerRendezVous(*selection, dialogues);
            return std::nullopt;
        }
        const auto periode = dialogues.SelectPeriodeRdV ? dialogues.SelectPeriodeRdV() : std::nullopt;
        if (periode)
            FacturerSerie(*selection, *periode, dialogues);
        return periode;
    }
    const auto periode = dialogues.SelectPeriodeRdV ? dialogues.SelectPeriodeRdV() : std::nullopt;
    if (!periode)
        return std::nullopt;
    if (PreparerRevuePeriode(*periode) && dialogues.Revue)
        dialogues.Revue(*periode);
    return periode;
}
