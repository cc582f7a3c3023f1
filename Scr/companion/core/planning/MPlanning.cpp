#include "companion/core/planning/MPlanning.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "platform/data/DataSource.h"
#include "platform/data/FirebirdDriver.h"
#include "sales/core/CommandesListe.h"
#include "settings/core/ComposantsModule.h"

#include <QUuid>

#include <algorithm>

namespace {

const QString kSelectPlanning = QStringLiteral("SELECT * FROM PLANNING");
const char* const kColonnesPlanning =
    "KEY_FIELD;STARTTIME;ENDTIME;ART_CODE;ART_TARIF;INT_CODE;CLI_CODE;SUBJECT;NOTES;RECURRENCY;COLOR";
constexpr int kLongueurNotes = 200;
constexpr int kLongueurSujetDefaut = 40;

const std::pair<const char*, const char*> kLibelles[] = {
    {"ART_CODE", kLibelleArticlePlanning},
    {"ART_TARIF", kLibelleTarifPlanning},
    {"INT_CODE", kLibelleIntervenantPlanning},
    {"CLI_CODE", kLibelleClientPlanning},
};

TField& champ(const TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom));
}

QString texte(const TDataSet& ds, const char* nom) {
    return champ(ds, nom).AsString();
}

void ouvrirSur(TSQuery& q, const char* param, const QString& valeur) {
    q.Close();
    q.ParamByName(QString::fromLatin1(param)).SetAsString(valeur);
    q.Open();
}

// The parts present, separated by single blanks.
QString joindre(const QStringList& parties) {
    QStringList presentes;
    for (const QString& p : parties)
        if (!p.trimmed().isEmpty())
            presentes << p.trimmed();
    return presentes.join(QLatin1Char(' '));
}

// The exception entry of an occurrence: its start, and its end time on its start date.
QDateTime finException(const QDateTime& debut, const QDateTime& fin) {
    return QDateTime(debut.date(), fin.time(), debut.timeSpec());
}

} // namespace

bool TexteBlancSur(int couleur) {
    const int r = couleur & 0xFF;
    const int g = (couleur >> 8) & 0xFF;
    const int b = (couleur >> 16) & 0xFF;
    // L = (max + min) / 2 / 255 <= 0.5, in integers so that 0.5 exactly stays white.
    return std::max({r, g, b}) + std::min({r, g, b}) <= 255;
}

QString NouvelleClePlanning() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

TMdPlanning::TMdPlanning(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdPlanning"));
    TblPlanning =
        CreerRequeteCache(this, "TblPlanning", kSelectPlanning, "PLANNING", "KEY_FIELD", kColonnesPlanning);
    TblErreurPlanning = CreerRequeteCache(this, "TblErreurPlanning",
                                          QStringLiteral("SELECT * FROM PLANNING WHERE STARTTIME = ENDTIME"),
                                          "PLANNING", "KEY_FIELD", kColonnesPlanning);
    QrPlanning = CreerRequete(this, "QrPlanning", QStringLiteral("SELECT * FROM PLANNING ORDER BY CLI_CODE"));
    QrArticles = CreerRequete(this, "QrArticles", QStringLiteral("SELECT * FROM ARTICLES ORDER BY ART_CODE"));
    QrIntervenant = CreerRequete(this, "QrIntervenant",
                                 QStringLiteral("SELECT INT_CODE, TRIM(COALESCE(INT_PRENOM, '')) || ' - ' || "
                                                "TRIM(COALESCE(INT_NOM, '')) AS PRENOM_NOM FROM INTERVENANT "
                                                "ORDER BY INT_CODE"));
    QrClient = CreerRequete(this, "QrClient",
                            QStringLiteral("SELECT CLI_CODE, CLI_RAISOC FROM CLIENT ORDER BY CLI_CODE"));
    QrCliSAP =
        CreerRequete(this, "QrCliSAP", QStringLiteral("SELECT * FROM CLI_SAP WHERE CLI_CODE = :CLI_CODE"));
    QrRechArticle = CreerRequete(this, "QrRechArticle",
                                 QStringLiteral("SELECT * FROM ARTICLES WHERE ART_CODE = :ART_CODE"));
    QrRechTypeVoie =
        CreerRequete(this, "QrRechTypeVoie",
                     QStringLiteral("SELECT CODE, LIBELLE FROM SAP_REF_CODE_VOIES WHERE CODE = :CODE"));
    QrCliAdrSiege = CreerRequete(this, "QrCliAdrSiege",
                                 QStringLiteral("SELECT * FROM CLI_ADR_SIEGE WHERE CLI_CODE = :CLI_CODE"));
    QrRechClient = CreerRequete(
        this, "QrRechClient",
        QStringLiteral(
            "SELECT C.CLI_CODE, C.CLI_RAISOC, A.CLI_CP, A.CLI_VILLE, C.CIVILITE, "
            "CASE WHEN EXISTS (SELECT 1 FROM CLI_SAP S WHERE S.CLI_CODE = C.CLI_CODE AND "
            "COALESCE(TRIM(S.ID_CLIENT_URSSAF), '') <> '') THEN 'T' ELSE 'F' END AS INSCRIT "
            "FROM CLIENT C LEFT JOIN CLI_ADR A ON A.CLI_CODE = C.CLI_CODE WHERE C.CLI_CODE = :CLI_CODE"));
    QrRechContact = CreerRequete(this, "QrRechContact",
                                 QStringLiteral("SELECT * FROM CONTACT_CLIENT WHERE CLI_CODE = :CLI_CODE"));
    DsPlanning = CreerSource(this, "DsPlanning", TblPlanning);

    TblPlanning->AfterOpen = [this](TDataSet& ds) { TblPlanningAfterOpen(ds); };
    TblPlanning->AfterPost = [this](TDataSet&) {
        if (!suspendue_)
            EcrirePlanning();
    };
    TblPlanning->AfterDelete = TblPlanning->AfterPost;
    TblErreurPlanning->AfterDelete = [](TDataSet& ds) { ::Enregistrer(MdBaseFactDev->DbFactDev(), {&ds}); };
}

TMdPlanning::~TMdPlanning() {
    if (MdPlanning == this)
        MdPlanning = nullptr;
}

void TMdPlanning::TblPlanningAfterOpen(TDataSet& ds) {
    for (const auto& [colonne, libelle] : kLibelles)
        champ(ds, colonne).SetDisplayLabel(QString::fromUtf8(libelle));
}

void TMdPlanning::OuvrirPlanning(const QDateTime& de, const QDateTime& a) {
    de_ = de;
    a_ = a;
    TSQuery& q = *TblPlanning;
    q.Close();
    if (de.isValid() && a.isValid()) {
        q.SetSQL(kSelectPlanning +
                 QStringLiteral(" WHERE STARTTIME < :A AND (CHAR_LENGTH(COALESCE(RECURRENCY, '')) > 0 OR "
                                "ENDTIME > :DE OR STARTTIME >= :DE) ORDER BY STARTTIME, KEY_FIELD"));
        q.ParamByName(QStringLiteral("A")).SetAsDateTime(a);
        q.ParamByName(QStringLiteral("DE")).SetAsDateTime(de);
    } else {
        q.SetSQL(kSelectPlanning + QStringLiteral(" ORDER BY STARTTIME, KEY_FIELD"));
    }
    q.Open();
}

void TMdPlanning::RouvrirSur(const QString& cle) {
    OuvrirPlanning(de_, a_);
    if (!cle.isEmpty())
        TblPlanning->Locate(QStringLiteral("KEY_FIELD"), cle);
}

QList<ItemPlanning> TMdPlanning::Items(const QDateTime& de, const QDateTime& a) const {
    QList<ItemPlanning> items;
    TDataSet& ds = *TblPlanning;
    if (!ds.Active())
        return items;
    if (ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit)
        return items_;
    ds.DisableControls();
    const TBookmark ici = ds.GetBookmark();
    const struct Retour {
        TDataSet& ds;
        TBookmark ici;
        ~Retour() {
            if (ds.BookmarkValid(ici))
                ds.GotoBookmark(ici);
            ds.EnableControls();
        }
    } retour{ds, ici};
    TField& cle = champ(ds, "KEY_FIELD");
    TField& debut = champ(ds, "STARTTIME");
    TField& fin = champ(ds, "ENDTIME");
    TField& regle = champ(ds, "RECURRENCY");
    TField& sujet = champ(ds, "SUBJECT");
    TField& notes = champ(ds, "NOTES");
    TField& intervenant = champ(ds, "INT_CODE");
    TField& client = champ(ds, "CLI_CODE");
    TField& article = champ(ds, "ART_CODE");
    TField& couleur = champ(ds, "COLOR");
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ItemPlanning modele;
        modele.cle = cle.AsString();
        modele.debutSerie = debut.AsDateTime();
        modele.sujet = sujet.AsString();
        modele.notes = notes.AsString();
        modele.intervenant = intervenant.AsString();
        modele.client = client.AsString();
        modele.article = article.AsString();
        modele.couleur = couleur.IsNull() ? kCouleurBlanche : couleur.AsInteger();
        const QString r = regle.AsString();
        modele.serie = !LireRecurrence(r).vide();
        if (!modele.serie) {
            // A single appointment shows on the days it overlaps (or on its start, ended before it).
            const QDateTime f = fin.AsDateTime();
            const QDateTime d = modele.debutSerie;
            if (d < a && (f > de || d >= de)) {
                modele.debut = d;
                modele.fin = f;
                items << modele;
            }
            continue;
        }
        for (const Occurrence& o : OccurrencesSerie(modele.debutSerie, fin.AsDateTime(), r, de, a)) {
            ItemPlanning item = modele;
            item.debut = o.debut;
            item.fin = o.fin;
            items << item;
        }
    }
    items_ = items;
    return items;
}

void TMdPlanning::EcrirePlanning() {
    ::Enregistrer(MdBaseFactDev->DbFactDev(), {TblPlanning});
}

void TMdPlanning::AnnulerPlanning() {
    suspendue_ = false;
    TSQuery& q = *TblPlanning;
    if (q.State() == TDataSetState::dsInsert || q.State() == TDataSetState::dsEdit)
        q.Cancel();
    ::Annuler({TblPlanning});
}

void TMdPlanning::CoherencePlanning() {
    TSQuery& q = *TblErreurPlanning;
    q.Close();
    q.Open();
    while (!q.IsEmpty()) {
        q.First();
        q.Delete();
    }
    q.Close();
}

void TMdPlanning::NouveauRendezVous() {
    TSQuery& q = *TblPlanning;
    q.Append();
    champ(q, "KEY_FIELD").SetAsString(NouvelleClePlanning());
    champ(q, "COLOR").SetAsInteger(kCouleurBlanche);
}

void TMdPlanning::DetacherOccurrence(const QDateTime& debut, const QDateTime& fin) {
    TSQuery& q = *TblPlanning;
    const QDateTime debutSerie = champ(q, "STARTTIME").AsDateTime();
    const QDateTime finSerie = champ(q, "ENDTIME").AsDateTime();
    const QString regle = texte(q, "RECURRENCY");
    QVariantMap repris;
    for (const char* c : {"ART_CODE", "ART_TARIF", "INT_CODE", "CLI_CODE", "SUBJECT", "NOTES", "COLOR"})
        repris.insert(QString::fromLatin1(c), champ(q, c).Value());

    suspendue_ = true;
    q.Edit();
    champ(q, "RECURRENCY").SetAsString(AjouterExceptionRecurrence(regle, debut, finException(debut, fin)));
    if (debut == debutSerie) {
        const QList<Occurrence> deux = PremieresOccurrences(debutSerie, finSerie, regle, 2);
        if (deux.size() > 1) {
            champ(q, "STARTTIME").SetAsDateTime(deux[1].debut);
            champ(q, "ENDTIME").SetAsDateTime(deux[1].fin);
        }
    }
    q.Post();
    // The new appointment's post writes the series' change with it.
    suspendue_ = false;
    q.Append();
    champ(q, "KEY_FIELD").SetAsString(NouvelleClePlanning());
    for (auto it = repris.cbegin(); it != repris.cend(); ++it)
        q.FieldByName(it.key()).SetValue(it.value());
    champ(q, "STARTTIME").SetAsDateTime(debut);
    champ(q, "ENDTIME").SetAsDateTime(fin);
    champ(q, "RECURRENCY").Clear();
}

void TMdPlanning::SupprimerOccurrence(const QDateTime& debut, const QDateTime& fin) {
    TSQuery& q = *TblPlanning;
    const QDateTime debutSerie = champ(q, "STARTTIME").AsDateTime();
    const QString regle = texte(q, "RECURRENCY");
    if (debut != debutSerie) {
        q.Edit();
        champ(q, "RECURRENCY")
            .SetAsString(AjouterExceptionRecurrence(regle, debut, finException(debut, fin)));
        q.Post();
        return;
    }
    const QList<Occurrence> deux =
        PremieresOccurrences(debutSerie, champ(q, "ENDTIME").AsDateTime(), regle, 2);
    if (deux.size() < 2)
        return;
    q.Edit();
    champ(q, "STARTTIME").SetAsDateTime(deux[1].debut);
    champ(q, "ENDTIME").SetAsDateTime(deux[1].fin);
    q.Post();
}

void TMdPlanning::SupprimerRendezVous() {
    TblPlanning->Delete();
}

void TMdPlanning::DeplacerRendezVous(const QDateTime& debutOccurrence, const QDateTime& nouveauDebut,
                                     const QDateTime& nouvelleFin) {
    TSQuery& q = *TblPlanning;
    const QDateTime debut = champ(q, "STARTTIME").AsDateTime();
    const qint64 decalage = debutOccurrence.secsTo(nouveauDebut);
    const QDateTime nouveau = debut.addSecs(decalage);
    q.Edit();
    champ(q, "STARTTIME").SetAsDateTime(nouveau);
    champ(q, "ENDTIME").SetAsDateTime(nouveau.addSecs(nouveauDebut.secsTo(nouvelleFin)));
    q.Post();
}

void TMdPlanning::CompleterEtEnregistrer(const QDate& date, const QTime& debut, const QTime& fin) {
    TSQuery& q = *TblPlanning;
    if (q.State() != TDataSetState::dsInsert && q.State() != TDataSetState::dsEdit)
        q.Edit();
    champ(q, "STARTTIME").SetAsDateTime(QDateTime(date, debut, Qt::UTC));
    champ(q, "ENDTIME").SetAsDateTime(QDateTime(date, fin, Qt::UTC));
    if (texte(q, "SUBJECT").trimmed().isEmpty())
        champ(q, "SUBJECT").SetAsString(LibelleArticle(texte(q, "ART_CODE")).left(kLongueurSujetDefaut));
    champ(q, "NOTES").SetAsString(ComposerNotes(texte(q, "SUBJECT"), texte(q, "CLI_CODE")));
    q.Post();
}

QString TMdPlanning::ComposerNotes(const QString& titre, const QString& client) {
    ouvrirSur(*QrCliSAP, "CLI_CODE", client);
    QString suite;
    if (!QrCliSAP->IsEmpty() && !texte(*QrCliSAP, "PRENOMS").trimmed().isEmpty()) {
        suite = QStringList{texte(*QrCliSAP, "PRENOMS"), texte(*QrCliSAP, "NOMUSAGE"),
                            texte(*QrCliSAP, "TELEPHONEPORTABLE"), texte(*QrCliSAP, "ADRESSEMAIL")}
                    .join(QLatin1Char(' '));
    } else {
        suite = NomClient(client) + QStringLiteral("  ");
        ouvrirSur(*QrRechContact, "CLI_CODE", client);
        for (QrRechContact->First(); !QrRechContact->Eof(); QrRechContact->Next())
            suite += texte(*QrRechContact, "CLI_MAIL");
        QrRechContact->Close();
    }
    QrCliSAP->Close();
    return (titre + QLatin1Char(' ') + suite.left(kLongueurNotes)).left(kLongueurNotes);
}

AdresseRendezVous TMdPlanning::AdresseClient(const QString& client) {
    AdresseRendezVous a;
    ouvrirSur(*QrCliSAP, "CLI_CODE", client);
    if (!QrCliSAP->IsEmpty()) {
        const TDataSet& s = *QrCliSAP;
        QString voie;
        if (const QString code = texte(s, "CODETYPEVOIE"); !code.trimmed().isEmpty()) {
            ouvrirSur(*QrRechTypeVoie, "CODE", code);
            if (!QrRechTypeVoie->IsEmpty())
                voie = texte(*QrRechTypeVoie, "LIBELLE");
            QrRechTypeVoie->Close();
        }
        a.ligne1 = joindre({texte(s, "NUMEROVOIE").trimmed() + texte(s, "LETTREVOIE").trimmed(), voie,
                            texte(s, "LIBELLEVOIE"), texte(s, "COMPLEMENT")});
        a.ligne2 = texte(s, "CODEPOSTAL") + QLatin1Char(' ') + texte(s, "LIBELLECOMMUNE");
        a.mobile = texte(s, "TELEPHONEPORTABLE");
        a.courriel = texte(s, "ADRESSEMAIL");
        QrCliSAP->Close();
        return a;
    }
    QrCliSAP->Close();
    ouvrirSur(*QrCliAdrSiege, "CLI_CODE", client);
    if (!QrCliAdrSiege->IsEmpty()) {
        const TDataSet& s = *QrCliAdrSiege;
        const QString adr1 = texte(s, "CLI_ADR1").trimmed();
        const QString bp = texte(s, "CLI_BP").trimmed();
        a.ligne1 = joindre({adr1, texte(s, "CLI_ADR2"), texte(s, "CLI_LIEU_DIT")});
        if (!bp.isEmpty()) {
            if (a.ligne1.isEmpty())
                a.ligne1 = bp;
            else
                a.ligne1 += (adr1.isEmpty() ? QStringLiteral(" Boite Postale : ")
                                            : QStringLiteral(" Boite postale : ")) +
                            bp;
        }
        a.ligne2 = texte(s, "CLI_CP") + QLatin1Char(' ') + texte(s, "CLI_VILLE");
    }
    QrCliAdrSiege->Close();
    return a;
}

QString TMdPlanning::NomClient(const QString& client) {
    ouvrirSur(*QrRechClient, "CLI_CODE", client);
    const QString nom = QrRechClient->IsEmpty() ? QString() : texte(*QrRechClient, "CLI_RAISOC");
    QrRechClient->Close();
    return nom;
}

QString TMdPlanning::LibelleArticle(const QString& article) {
    ouvrirSur(*QrRechArticle, "ART_CODE", article);
    const QString libelle = QrRechArticle->IsEmpty() ? QString() : texte(*QrRechArticle, "ART_LIBCOURT");
    QrRechArticle->Close();
    return libelle;
}

// --- review rows

namespace {

void ecrireSelection(const QString& sql, const QVariantMap& params) {
    EnUneTransaction([&] {
        auto st = MdBaseFactDev->DbFactDev().Connection().prepare(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            st->setParam(it.key(), it.value());
        st->execute();
    });
}

QList<int> idsRevue() {
    auto st = MdBaseFactDev->DbFactDev().Connection().prepare(QStringLiteral(
        "SELECT ID FROM SAP_DATA_FACT_TEMP ORDER BY CLI_RAISOC, CLI_CODE, ART_CODE, TX_HORAIRE, "
        "DATE_PRESTA, ID"));
    st->open();
    QList<int> ids;
    QVariant v;
    while (st->fetch(&v))
        ids << v.toInt();
    return ids;
}

} // namespace

void BasculerSelectionRevue(int id) {
    ecrireSelection(QStringLiteral("UPDATE SAP_DATA_FACT_TEMP SET SELECTION = IIF(SELECTION = 'T', 'F', 'T') "
                                   "WHERE ID = :ID"),
                    {{QStringLiteral("ID"), id}});
}

void SelectionnerRevue(bool selection) {
    const QString s = selection ? QStringLiteral("T") : QStringLiteral("F");
    for (const int id : idsRevue())
        ecrireSelection(QStringLiteral("UPDATE SAP_DATA_FACT_TEMP SET SELECTION = :S WHERE ID = :ID"),
                        {{QStringLiteral("S"), s}, {QStringLiteral("ID"), id}});
}

bool RevueIncomplete() {
    auto st = MdBaseFactDev->DbFactDev().Connection().prepare(
        QStringLiteral("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP WHERE COALESCE(SELECTION, 'F') <> 'T'"));
    st->open();
    QVariant n;
    st->fetch(&n);
    return n.toInt() > 0;
}
