#include "companion/core/ModelesMail.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/TexteRiche.h"
#include "common/core/VclDeriv.h"
#include "platform/data/DbTypes.h"
#include "settings/core/ComposantsModule.h"

#include <algorithm>

namespace sap {
namespace {

QList<VariableModele> mmVariables(const char* numero, const char* montant, const char* date,
                                  const char* echeanceLegende, const char* echeance) {
    const auto l = [](const char* t) { return QString::fromUtf8(t); };
    return {
        {l("MON_PRENOM"), l("MON_PRENOM")}, {l("MON_NOM"), l("MON_NOM")}, {l(numero), l(numero)},
        {l("MONTANT"), l(montant)},         {l(date), l(date)},           {l(echeanceLegende), l(echeance)}};
}

QList<VariableModele> mmMemes(const std::initializer_list<const char*>& mots) {
    QList<VariableModele> v;
    for (const char* m : mots)
        v.append({QString::fromUtf8(m), QString::fromUtf8(m)});
    return v;
}

bool mmCaractereMot(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

const QList<TypeModeleMail>& TypesModelesMail() {
    static const QList<TypeModeleMail> types = [] {
        const auto facture = mmVariables("NUMERO_FACTURE", "MONTANT_FACTURE", "DATE_FACTURE", "DATE_ECHEANCE",
                                         "DATE_ECHEANCE");
        return QList<TypeModeleMail>{
            {QStringLiteral("BtnConfigurerDV"), QStringLiteral("DV"), QStringLiteral("DV_TEXTE"),
             QStringLiteral("AJOUTER_COPIE_DV"),
             mmVariables("NUMERO_DEVIS", "MONTANT_DEVIS", "DATE_DEVIS", "DATE VALIDITE", "DATE_VALIDITE")},
            {QStringLiteral("BtnConfigurerBDC"), QStringLiteral("BC"), QStringLiteral("BDC_TEXTE"),
             QStringLiteral("AJOUTER_COPIE_DV"),
             mmVariables("NUMERO_BDC", "MONTANT_BDC", "DATE_BDC", "DATE_VALIDITE", "DATE_VALIDITE")},
            {QStringLiteral("BtnConfigurerAC"), QStringLiteral("AC"), QStringLiteral("AC_TEXTE"),
             QStringLiteral("AJOUTER_COPIE_DV"),
             mmVariables("NUMERO_ACOMPTE", "MONTANT_ACOMPTE", "DATE_ACOMPTE", "DATE_ECHEANCE",
                         "DATE_ECHEANCE")},
            {QStringLiteral("BtnConfigurerFA"), QStringLiteral("FA"), QStringLiteral("FA_TEXTE"),
             QStringLiteral("AJOUTER_COPIE_DV"), facture},
            // A reminder is about an invoice: the invoice's words.
            {QStringLiteral("BtnConfigurerRelance"), QStringLiteral("FA"), QStringLiteral("RELANCE_TEXTE"),
             QStringLiteral("AJOUTER_COPIE_RELANCE"), facture},
            {QStringLiteral("BtnConfigurerAV"), QStringLiteral("AV"), QStringLiteral("AV_TEXTE"),
             QStringLiteral("AJOUTER_COPIE_AV"),
             mmVariables("NUMERO_AVOIR", "MONTANT_AVOIR", "DATE_AVOIR", "DATE_ECHEANCE", "DATE_ECHEANCE")},
            {QStringLiteral("BtnConfigurerUrssaf"), QStringLiteral("UR"),
             QStringLiteral("MAIL_URSSAF_ERR_MAIL"), QStringLiteral("AJOUTER_COPIE_URSSAF"),
             mmMemes(
                 {"ID_URSSAF", "MAIL_EN_ERREUR", "NOM_NAISSANCE", "NOM_USAGE", "PRENOM", "DATE_NAISSANCE"})},
            {QStringLiteral("BtnConfigurerAttestationFiscale"), QStringLiteral("AF"),
             QStringLiteral("MAIL_ATTESTATION_FISCALE"), QStringLiteral("AJOUTER_COPIE_ATTESTATION"),
             mmMemes({"CLIENT", "MON_NOM", "MON_PRENOM", "ANNEE", "MONTANT", "MONTANT_CESU_P"})},
        };
    }();
    return types;
}

const TypeModeleMail* TypeModeleMailDuBouton(const QString& bouton) {
    for (const TypeModeleMail& t : TypesModelesMail())
        if (t.bouton == bouton)
            return &t;
    return nullptr;
}

const TypeModeleMail* TypeModeleMailDeColonne(const QString& colonne) {
    for (const TypeModeleMail& t : TypesModelesMail())
        if (t.colonne == colonne)
            return &t;
    return nullptr;
}

ModeleMail LireModeleMail(const QString& colonne) {
    const TypeModeleMail* type = TypeModeleMailDeColonne(colonne);
    if (!type)
        throw EDatabaseError(QStringLiteral("Modèle de courriel inconnu : ") + colonne);
    // The column names come from the table of kinds above, never from outside.
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT %1, %2 FROM MODELES_MAIL WHERE ID = 1")
                 .arg(type->colonne, type->colonneCopie));
    q.Open();
    ModeleMail m;
    if (q.IsEmpty())
        return m;
    const QString corps = q.FieldByName(type->colonne).AsString();
    if (!corps.trimmed().isEmpty())
        m.html = TexteRiche().EnHtml(corps);
    m.copie = q.FieldByName(type->colonneCopie).AsString() == QLatin1String("T");
    return m;
}

QString FusionnerModele(const QString& modele, const ValeursFusion& valeurs) {
    ValeursFusion mots;
    for (const auto& v : valeurs)
        if (!v.first.isEmpty())
            mots.append(v);
    std::stable_sort(mots.begin(), mots.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    QString out;
    out.reserve(modele.size());
    bool balise = false;
    const qsizetype n = modele.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = modele[i];
        if (balise || c == QLatin1Char('<')) {
            balise = c != QLatin1Char('>');
            out += c;
            ++i;
            continue;
        }
        bool remplace = false;
        if (i == 0 || !mmCaractereMot(modele[i - 1])) {
            for (const auto& [mot, valeur] : std::as_const(mots)) {
                const qsizetype fin = i + mot.size();
                if (QStringView(modele).mid(i).startsWith(mot) &&
                    (fin >= n || !mmCaractereMot(modele[fin]))) {
                    out += valeur.toHtmlEscaped();
                    i = fin;
                    remplace = true;
                    break;
                }
            }
        }
        if (!remplace) {
            out += c;
            ++i;
        }
    }
    return out;
}

TMdModeleMail::TMdModeleMail(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdModeleMail"));
    // Found by its key: a row whose old values changed under another workstation is still found.
    TblModelesMail =
        CreerRequeteCache(this, "TblModelesMail", QStringLiteral("SELECT * FROM MODELES_MAIL WHERE ID = 1"),
                          "MODELES_MAIL", "ID");
}

void TMdModeleMail::Ouvrir() {
    TblModelesMail->Close();
    TblModelesMail->Open();
    if (TblModelesMail->IsEmpty()) {
        TblModelesMail->Append();
        EcrireChamp(*TblModelesMail, "ID", 1);
        for (const TypeModeleMail& t : TypesModelesMail())
            TblModelesMail->FieldByName(t.colonneCopie).SetValue(QStringLiteral("F"));
    }
}

QString TMdModeleMail::Corps(const QString& colonne) const {
    const QString corps = TblModelesMail->FieldByName(colonne).AsString();
    return corps.trimmed().isEmpty() ? QString() : TexteRiche().EnHtml(corps);
}

void TMdModeleMail::SetCorps(const QString& colonne, const QString& html) {
    if (!EnEdition(TblModelesMail))
        TblModelesMail->Edit();
    TblModelesMail->FieldByName(colonne).SetValue(html);
}

bool TMdModeleMail::Copie(const QString& colonneCopie) const {
    return TblModelesMail->FieldByName(colonneCopie).AsString() == QLatin1String("T");
}

void TMdModeleMail::SetCopie(const QString& colonneCopie, bool oui) {
    if (!EnEdition(TblModelesMail))
        TblModelesMail->Edit();
    TblModelesMail->FieldByName(colonneCopie).SetValue(oui ? QStringLiteral("T") : QStringLiteral("F"));
}

void TMdModeleMail::Enregistrer() {
    if (EnEdition(TblModelesMail))
        TblModelesMail->Post();
    if (!::Enregistrer(MdBaseFactDev->DbFactDev(), {TblModelesMail}))
        throw EAbort(); // the refused row was told
}

void TMdModeleMail::Annuler() {
    if (EnEdition(TblModelesMail))
        TblModelesMail->Cancel();
    TblModelesMail->CancelUpdates();
}

bool TMdModeleMail::Modifie() const {
    return EnEdition(TblModelesMail) || TblModelesMail->UpdatesPending();
}

} // namespace sap
