#include "documents/core/MDocuments.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Identifiants.h"
#include "documents/core/DocumentsRattaches.h"
#include "settings/core/ComposantsModule.h"

#include <QFileInfo>

namespace {

const QString kSqlTousDocuments = QStringLiteral(
    "SELECT ID, CHEMIN, FICHIER, LIBELLE, TYPE_DOC, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_NUM, FOU_CODE, "
    "FOU_RAISOC, ID_EXERCICE, ID_ACHAT, ID_RECETTE, REF_ACHAT_REC FROM DOCUMENTS");
const QString kSqlTypesPDF =
    QStringLiteral("SELECT DIF_LIB FROM PARAMS WHERE ZON_CODE = 'TYPE_DOC' ORDER BY DIF_LIB");

void Texte(TDataSet& ds, const char* colonne, const QString& valeur) {
    ds.FieldByName(QString::fromLatin1(colonne)).SetAsString(valeur);
}
void Entier(TDataSet& ds, const char* colonne, int valeur) {
    ds.FieldByName(QString::fromLatin1(colonne)).SetAsInteger(valeur);
}
int EntierChamp(const TDataSet& ds, const char* colonne) {
    return ds.FieldByName(QString::fromLatin1(colonne)).AsInteger();
}
void Vider(TDataSet& ds, std::initializer_list<const char*> textes, bool identifiants) {
    for (const char* c : textes)
        Texte(ds, c, QString());
    if (identifiants)
        for (const char* c : {"ID_ACHAT", "ID_EXERCICE", "ID_RECETTE"})
            Entier(ds, c, 0);
}

// One item of the record choice: what it requires, how it is looked up, and the messages.
struct DefItem {
    const char* colonne;
    const char* libelle;
    const char* manque;
    const char* inconnu;
};
const DefItem kItems[] = {
    {"CLI_CODE", "Code client",
     "Vous devez sélectionner le client rattaché au document avant de lancer la numérisation, Veuillez "
     "vérifier votre saisie",
     "Le code client saisi n'existe pas dans votre fichier client, Veuillez vérifier votre saisie"},
    {"DF_NUM", "N° devis",
     "Vous devez sélectionner le devis rattaché au document avant de lancer la numérisation, Veuillez "
     "vérifier votre saisie",
     "Le numéro de devis saisi n'existe pas, Veuillez vérifier votre saisie"},
    {"DF_NUM", "N° bon de commande",
     "Vous devez sélectionner le bon de commande rattaché au document avant de lancer la numérisation, "
     "Veuillez vérifier votre saisie",
     "Le numéro de bon de commande saisi n'existe pas, Veuillez vérifier votre saisie"},
    {"DF_NUM", "N° facture",
     "Vous devez sélectionner la facture rattachée au document avant de lancer la numérisation, Veuillez "
     "vérifier votre saisie",
     "Le numéro de facture saisi n'existe pas, Veuillez vérifier votre saisie"},
    {"FOU_CODE", "Code fournisseur",
     "Vous devez sélectionner le fournisseur rattaché au document avant de lancer la numérisation, "
     "Veuillez vérifier votre saisie",
     "Le code fournisseur saisi n'existe pas dans votre fichier fournisseur, Veuillez vérifier votre "
     "saisie"},
    {"DF_NUM", "N° BdC fournisseur",
     "Vous devez sélectionner le bon de commande fournisseur rattaché au document avant de lancer la "
     "numérisation, Veuillez vérifier votre saisie",
     "Le numéro de bon de commande fournisseur saisi n'existe pas, Veuillez vérifier votre saisie"},
    {"ID_ACHAT", "N° dépense",
     "Vous devez sélectionner la dépense rattachée au document avant de lancer la numérisation, Veuillez "
     "vérifier votre saisie",
     "L'identifiant saisi n'existe pas dans votre livre des dépenses, Veuillez vérifier votre saisie"},
    {"ID_RECETTE", "N° recette",
     "Vous devez sélectionner la recette rattachée au document avant de lancer la numérisation, Veuillez "
     "vérifier votre saisie",
     "L'identifiant saisi n'existe pas dans votre livre des recette, Veuillez vérifier votre saisie"},
};

// Opens the look-up with its parameters; true when it finds a row.
bool Trouve(TSQuery& q, std::initializer_list<std::pair<const char*, QVariant>> parametres) {
    q.Close();
    for (const auto& [nom, valeur] : parametres)
        q.ParamByName(QString::fromLatin1(nom)).SetValue(valeur);
    q.Open();
    return !q.IsEmpty();
}

} // namespace

QString ColonneRattachement(int item) {
    if (item < 0 || item >= int(std::size(kItems)))
        return {};
    return QString::fromLatin1(kItems[item].colonne);
}

QString LibelleRattachement(int item) {
    if (item < 0 || item >= int(std::size(kItems)))
        return {};
    return QString::fromUtf8(kItems[item].libelle);
}

void RemplirRattachement(TDataSet& ds, const RattachementDocument& r) {
    Texte(ds, "CLI_CODE", r.cliCode);
    Texte(ds, "CLI_RAISOC", r.cliRaisoc);
    Texte(ds, "DF_NUM", r.dfNum);
    Texte(ds, "DF_TYPE", QString::number(r.type));
    Texte(ds, "FOU_CODE", r.fouCode);
    Texte(ds, "FOU_RAISOC", r.fouRaisoc);
    Texte(ds, "REF_ACHAT_REC", r.refAchatRec);
    Entier(ds, "ID_ACHAT", r.idAchat);
    Entier(ds, "ID_EXERCICE", r.idExercice);
    Entier(ds, "ID_RECETTE", r.idRecette);
}

// --- TMdDocumentsBase

TMdDocumentsBase::TMdDocumentsBase(const char* nom, const QString& sqlDocuments, QObject* parent)
    : QObject(parent) {
    setObjectName(QString::fromLatin1(nom));
    QrDocuments = CreerRequeteCache(this, "QrDocuments", sqlDocuments, "DOCUMENTS", "ID");
    DsDocuments = CreerSource(this, "DsDocuments", QrDocuments);
    QrTypePDF = CreerRequete(this, "QrTypePDF", kSqlTypesPDF);
    DsTypePDF = CreerSource(this, "DsTypePDF", QrTypePDF);
    const auto etat = [this](TDataSet&) {
        if (EtatBoutons)
            EtatBoutons();
    };
    QrDocuments->AfterScroll = etat;
    QrDocuments->AfterCancel = etat;
}

void TMdDocumentsBase::OuvrirTypes() {
    QrTypePDF->Close();
    QrTypePDF->Open();
}

void TMdDocumentsBase::Refuser(const QString& message, const QString& controle) const {
    MessageDlgErreur(message);
    if (MontrerControle && !controle.isEmpty())
        MontrerControle(controle);
    throw EAbort();
}

void TMdDocumentsBase::ChampsRequis(std::initializer_list<std::pair<const char*, QString>> champs) {
    TDataSet& ds = *QrDocuments;
    for (const auto& [colonne, controle] : champs) {
        TField& champ = ds.FieldByName(QString::fromLatin1(colonne));
        // the check writes the trimmed text back: the row must be in edit
        if (champ.AsString().trimmed().isEmpty() && ds.State() == TDataSetState::dsBrowse)
            ds.Edit();
        if (ErreurZoneNonRenseignee(champ)) {
            if (MontrerControle)
                MontrerControle(controle);
            throw EAbort();
        }
    }
}

void TMdDocumentsBase::Enregistrer() {
    TDataSet& ds = *QrDocuments;
    if (ds.State() == TDataSetState::dsInsert && ds.FieldByName(QStringLiteral("ID")).AsInteger() == 0)
        ds.FieldByName(QStringLiteral("ID")).SetAsInteger(Bdd::ID_DOCUMENT().X);
    if (ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit)
        ds.Post();
    if (!::Enregistrer(MdBaseFactDev->DbFactDev(), {QrDocuments}))
        throw EAbort();
    Refreshe(ds, {QStringLiteral("ID")});
}

void TMdDocumentsBase::AnnulerSaisie() {
    Annuler({QrDocuments});
}

TMdDocumentsBase::FichierSupprime TMdDocumentsBase::SupprimerCourant() {
    TDataSet& ds = *QrDocuments;
    FichierSupprime f{TexteChamp(ds, "CHEMIN"), TexteChamp(ds, "FICHIER")};
    ds.Delete();
    try {
        if (!::Enregistrer(MdBaseFactDev->DbFactDev(), {QrDocuments}))
            throw EAbort();
    } catch (...) {
        // the row comes back: nothing was deleted
        ds.CancelUpdates();
        throw;
    }
    Refreshe(ds, {QStringLiteral("ID")});
    return f;
}

// --- TMdDocuments

TMdDocuments::TMdDocuments(QObject* parent) : TMdDocumentsBase("MdDocuments", kSqlTousDocuments, parent) {
    QrRechClient = CreerRequete(this, "QrRechClient",
                                QStringLiteral("SELECT CLI_CODE, CLI_RAISOC FROM CLIENT WHERE CLI_CODE = "
                                               "CAST(:CLI_CODE AS VARCHAR(7))"));
    QrRechDevBdCFact = CreerRequete(this, "QrRechDevBdCFact",
                                    QStringLiteral("SELECT DF_NUM, DF_REF, CLI_CODE, CLI_RAISOC FROM FACTDEV "
                                                   "WHERE DF_TYPE = :DF_TYPE AND DF_NUM = "
                                                   "CAST(:DF_NUM AS VARCHAR(15))"));
    QrRechFouBbc =
        CreerRequete(this, "QrRechFouBbc",
                     QStringLiteral("SELECT DF_NUM, DF_REF, FOU_CODE, FOU_RAISOC FROM FOU_BDC WHERE "
                                    "DF_NUM = CAST(:DF_NUM AS VARCHAR(15))"));
    QrRechFournisseur = CreerRequete(this, "QrRechFournisseur",
                                     QStringLiteral("SELECT FOU_CODE, FOU_RAISOC FROM FOURNISSEUR WHERE "
                                                    "FOU_CODE = CAST(:FOU_CODE AS VARCHAR(7))"));
    QrRechAchat = CreerRequete(this, "QrRechAchat",
                               QStringLiteral("SELECT ID_EXERCICE, ID, AC_REF FROM ACHAT WHERE ID_EXERCICE = "
                                              ":ID_EXERCICE AND ID = :ID"));
    QrRechRecette = CreerRequete(this, "QrRechRecette",
                                 QStringLiteral("SELECT FIRST 1 ID_EXERCICE, ID, RC_REF FROM RECETTE WHERE "
                                                "ID_EXERCICE = :ID_EXERCICE AND ID = :ID"));
    QrParamScan =
        CreerRequete(this, "QrParamScan", QStringLiteral("SELECT DPI, INTENT, SCAN_AREA FROM PARAM_SCAN"));
    QrDocuments->OnNewRecord = [](TDataSet& ds) {
        Vider(ds,
              {"CHEMIN", "CLI_CODE", "DF_NUM", "LIBELLE", "TYPE_DOC", "CLI_RAISOC", "FOU_RAISOC",
               "REF_ACHAT_REC"},
              true);
        Texte(ds, "DF_TYPE", QString::number(TypeRattachement::Aucun));
    };
}

void TMdDocuments::Ouvrir() {
    QrDocuments->Close();
    QrDocuments->Open();
    QrDocuments->First();
}

void TMdDocuments::OuvrirParamScan() {
    QrParamScan->Close();
    QrParamScan->Open();
}

void TMdDocuments::NouveauRattachement(const RattachementDocument& r) {
    QrDocuments->Insert();
    RemplirRattachement(*QrDocuments, r);
}

void TMdDocuments::ChoisirFichier(const QString& fichier) {
    TDataSet& ds = *QrDocuments;
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
    Texte(ds, "CHEMIN", DossierDocument(fichier));
    Texte(ds, "FICHIER", QFileInfo(fichier).fileName());
}

void TMdDocuments::ChoisirItem(int item) {
    TDataSet& ds = *QrDocuments;
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
    // A key typed or picked for another item stays out of the row.
    Vider(ds, {"CLI_CODE", "CLI_RAISOC", "DF_NUM", "FOU_CODE", "FOU_RAISOC", "REF_ACHAT_REC"}, true);
    (void)item;
}

void TMdDocuments::ControlerRattachement(int item, bool scan) {
    TDataSet& ds = *QrDocuments;
    if (item < ItemRattachement::Client || item > ItemRattachement::Autres)
        Refuser(
            QStringLiteral("Vous devez sélectionnez le rattachement de ce document, Veuillez vérifier votre "
                           "saisie"),
            kRgRatt);
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
    if (item == ItemRattachement::Autres) {
        Vider(ds, {"CLI_CODE", "CLI_RAISOC", "DF_NUM", "FOU_CODE", "FOU_RAISOC", "REF_ACHAT_REC"}, true);
        Texte(ds, "DF_TYPE", QString::number(TypeRattachement::Autres));
        return;
    }
    const DefItem& def = kItems[item];
    QString manque = QString::fromUtf8(def.manque);
    if (scan && item == ItemRattachement::Facture)
        manque.replace(QStringLiteral("la facture rattachée"), QStringLiteral("la facture rattaché"));
    const QString inconnu = QString::fromUtf8(def.inconnu);
    const bool identifiant = item == ItemRattachement::Depense || item == ItemRattachement::Recette;
    TField& cle = ds.FieldByName(QString::fromLatin1(def.colonne));
    const QString texte = cle.AsString().trimmed();
    if (identifiant ? cle.AsInteger() == 0 : texte.isEmpty())
        Refuser(manque, kEdRattachement);
    if (!identifiant && cle.AsString() != texte)
        cle.SetAsString(texte);

    switch (item) {
    case ItemRattachement::Client:
        if (!Trouve(*QrRechClient, {{"CLI_CODE", texte}}))
            Refuser(inconnu, kEdRattachement);
        Texte(ds, "CLI_RAISOC", TexteChamp(*QrRechClient, "CLI_RAISOC"));
        Vider(ds, {"DF_NUM", "FOU_CODE", "FOU_RAISOC", "REF_ACHAT_REC"}, true);
        break;
    case ItemRattachement::Devis:
    case ItemRattachement::BonCommande:
    case ItemRattachement::Facture: {
        static const char* const types[] = {"DV", "BC", "FA"};
        if (!Trouve(*QrRechDevBdCFact,
                    {{"DF_TYPE", QString::fromLatin1(types[item - 1])}, {"DF_NUM", texte}}))
            Refuser(inconnu, kEdRattachement);
        Texte(ds, "CLI_CODE", TexteChamp(*QrRechDevBdCFact, "CLI_CODE"));
        Texte(ds, "CLI_RAISOC", TexteChamp(*QrRechDevBdCFact, "CLI_RAISOC"));
        Vider(ds, {"FOU_CODE", "FOU_RAISOC", "REF_ACHAT_REC"}, true);
        break;
    }
    case ItemRattachement::Fournisseur:
        if (!Trouve(*QrRechFournisseur, {{"FOU_CODE", texte}}))
            Refuser(inconnu, kEdRattachement);
        Texte(ds, "FOU_RAISOC", TexteChamp(*QrRechFournisseur, "FOU_RAISOC"));
        Vider(ds, {"DF_NUM", "CLI_CODE", "CLI_RAISOC", "REF_ACHAT_REC"}, true);
        break;
    case ItemRattachement::BdcFournisseur:
        if (!Trouve(*QrRechFouBbc, {{"DF_NUM", texte}}))
            Refuser(inconnu, kEdRattachement);
        Texte(ds, "FOU_CODE", TexteChamp(*QrRechFouBbc, "FOU_CODE"));
        Texte(ds, "FOU_RAISOC", TexteChamp(*QrRechFouBbc, "FOU_RAISOC"));
        Vider(ds, {"CLI_CODE", "CLI_RAISOC", "REF_ACHAT_REC"}, true);
        break;
    case ItemRattachement::Depense:
    case ItemRattachement::Recette: {
        const bool depense = item == ItemRattachement::Depense;
        TSQuery& q = depense ? *QrRechAchat : *QrRechRecette;
        if (!Trouve(q, {{"ID_EXERCICE", EntierChamp(ds, "ID_EXERCICE")}, {"ID", cle.AsInteger()}}))
            Refuser(inconnu, kEdRattachement);
        // The expense or receipt alone: the keys of any other record stay out of the row.
        Texte(ds, "REF_ACHAT_REC", TexteChamp(q, depense ? "AC_REF" : "RC_REF"));
        Vider(ds, {"CLI_CODE", "CLI_RAISOC", "DF_NUM", "FOU_CODE", "FOU_RAISOC"}, false);
        Entier(ds, depense ? "ID_RECETTE" : "ID_ACHAT", 0);
        break;
    }
    default:
        break;
    }
    static const int kinds[] = {TypeRattachement::Client,      TypeRattachement::Devis,
                                TypeRattachement::BonCommande, TypeRattachement::Facture,
                                TypeRattachement::Fournisseur, TypeRattachement::BdcFournisseur,
                                TypeRattachement::Depense,     TypeRattachement::Recette};
    Texte(ds, "DF_TYPE", QString::number(kinds[item]));
}
