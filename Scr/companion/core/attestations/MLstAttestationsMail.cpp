#include "companion/core/attestations/MLstAttestationsMail.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Compagnon.h"
#include "sales/core/CommandesListe.h"
#include "settings/core/ComposantsModule.h"

#include <QMap>

namespace sap {

namespace {

// The statement's template: the condition of the window, then the searches, then the order.
const QString kSqlEnvoiMail = QStringLiteral("SELECT * FROM SAP_ENVOI_MAIL_AF %1 %2");
const QString kPictureMontant = QStringLiteral("### ##0.00;-### ##0.00;-");

// The columns a click may sort by.
const QMap<QString, QString>& lamColonnes() {
    static const QMap<QString, QString> colonnes = {
        {QStringLiteral("ANNEE_AF"), QStringLiteral("ANNEE_AF")},
        {QStringLiteral("CLI_CODE"), QStringLiteral("CLI_CODE")},
        {QStringLiteral("NOM_CLIENT"), QStringLiteral("NOM_CLIENT")},
        {QStringLiteral("COURRIEL"), QStringLiteral("COURRIEL")},
        {QStringLiteral("SELECTION"), QStringLiteral("SELECTION")},
        {QStringLiteral("DATE_ENVOI_MAIL"), QStringLiteral("DATE_ENVOI_MAIL")}};
    return colonnes;
}

} // namespace

TMdLstAttestationsMail::TMdLstAttestationsMail(Liste liste, QObject* parent)
    : QObject(parent), liste_(liste), modele_(kSqlEnvoiMail), ordre_(QStringLiteral("Order by CLI_CODE")) {
    setObjectName(QStringLiteral("MdLstAttestationsMail"));
    TblSAPEnvoiMail =
        CreerRequeteCache(this, "TblSAPEnvoiMail", modele_.arg(QString(), ordre_), "SAP_ENVOI_MAIL_AF", "ID");
    DsSAPEnvoiMail = CreerSource(this, "DsSAPEnvoiMail", TblSAPEnvoiMail);
    TblSAPEnvoiMail->AfterOpen = [](TDataSet& ds) {
        for (const char* c : {"MONTANT_CESU", "MONTANT_CESU_P"})
            ds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(kPictureMontant);
        ds.FieldByName(QStringLiteral("DATE_ENVOI_MAIL"))
            .SetDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    };
    TblSAPEnvoiMail->AfterPost = [this](TDataSet&) { ecrire(); };
}

void TMdLstAttestationsMail::ecrire() {
    ::Enregistrer(MdBaseFactDev->DbFactDev(), {TblSAPEnvoiMail});
}

void TMdLstAttestationsMail::Recherche(const QString& code, const QString& nom) {
    code_ = code;
    nom_ = nom;
    QString filtre = liste_ == Liste::AEnvoyer ? QStringLiteral(" WHERE DATE_ENVOI_MAIL IS NULL ")
                                               : QStringLiteral(" WHERE DATE_ENVOI_MAIL IS NOT NULL ");
    QVariantMap parametres;
    // the texts as typed: a quote or a wildcard in them is matched as itself
    if (!code.trimmed().isEmpty()) {
        filtre += QStringLiteral(" AND UPPER(CLI_CODE) LIKE CAST(:RECH_CODE AS VARCHAR(250)) ESCAPE '!'");
        parametres.insert(QStringLiteral("RECH_CODE"), MotifContient(code.toUpper()));
    }
    if (!nom.trimmed().isEmpty()) {
        filtre += QStringLiteral(" AND LOWER(NOM_CLIENT) LIKE CAST(:RECH_NOM AS VARCHAR(400)) ESCAPE '!'");
        parametres.insert(QStringLiteral("RECH_NOM"), MotifContient(nom.toLower()));
    }
    TSQuery& q = *TblSAPEnvoiMail;
    q.Close();
    q.SetSQL(modele_.arg(filtre, ordre_));
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        q.ParamByName(it.key()).SetAsString(it.value().toString());
    q.Open();
    q.First();
}

void TMdLstAttestationsMail::Trier(const QString& champ) {
    const auto it = lamColonnes().constFind(champ.toUpper());
    if (it == lamColonnes().cend())
        return;
    // a new column sorts ascending first, the same one flips
    descendant_ = champOrdre_ == *it ? !descendant_ : false;
    champOrdre_ = *it;
    ordre_ = QStringLiteral(" Order By ") + *it + (descendant_ ? QStringLiteral(" DESC") : QString());
    Recherche(code_, nom_);
}

void TMdLstAttestationsMail::BasculerSelection() {
    TSQuery& q = *TblSAPEnvoiMail;
    if (!q.Active() || q.IsEmpty())
        return;
    q.Edit();
    TField& s = q.FieldByName(QStringLiteral("SELECTION"));
    s.SetAsString(s.AsString() == QLatin1String("F") ? QStringLiteral("T") : QStringLiteral("F"));
    q.Post();
}

void TMdLstAttestationsMail::SelectionnerTout(bool selection) {
    TSQuery& q = *TblSAPEnvoiMail;
    if (!q.Active() || q.IsEmpty())
        return;
    const int id = q.FieldByName(QStringLiteral("ID")).AsInteger();
    q.DisableControls();
    struct Fin {
        TSQuery& q;
        int id;
        ~Fin() {
            q.Locate(QStringLiteral("ID"), id);
            q.EnableControls();
        }
    } fin{q, id};
    const QString valeur = selection ? QStringLiteral("T") : QStringLiteral("F");
    for (q.First(); !q.Eof(); q.Next()) {
        if (TexteChamp(q, "SELECTION") == valeur)
            continue;
        q.Edit();
        q.FieldByName(QStringLiteral("SELECTION")).SetAsString(valeur);
        q.Post();
    }
}

bool TMdLstAttestationsMail::ListeIncomplete() const {
    TSQuery& q = *TblSAPEnvoiMail;
    if (!q.Active())
        return true;
    const TField* f = q.FindField(QStringLiteral("SELECTION"));
    for (int r = 0; f && r < q.RecordCount(); ++r)
        if (q.DisplayValue(r, *f).toString() != u"T")
            return true;
    return false;
}

void TMdLstAttestationsMail::SupprimerSelection() {
    EnUneTransaction([] { Bdd::SAP_SUPP_ENVOI_MAIL(); });
    Recherche(code_, nom_);
}

} // namespace sap
