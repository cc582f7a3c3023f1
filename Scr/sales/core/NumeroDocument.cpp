#include "sales/core/NumeroDocument.h"

#include "settings/core/TPrefixe.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Documents.h"
#include "settings/core/ComposantsModule.h"

#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <memory>

namespace {
QString texteNum(const char* texte) {
    return QString::fromUtf8(texte);
}

// True when the query finds a row for the number; the first column of that row in premier.
bool trouve(const char* sql, const QString& numero, QString* premier = nullptr) {
    const std::unique_ptr<TSQuery> q(CreerRequete(nullptr, "QrNumeroExiste", QString::fromLatin1(sql)));
    q->ParamByName(QStringLiteral("NUM")).SetAsString(numero);
    q->Open();
    const bool existe = !q->IsEmpty();
    if (existe && premier)
        *premier = q->Fields()[0]->AsString();
    q->Close();
    return existe;
}

// Where a number already stands, and the refusal each program gives for it.
enum class Detenteur { Aucun, Facture, Devis, Avoir, Commande, Acompte, Contrat, CommandeFournisseur };

Detenteur detenteur(const QString& type, const QString& numero) {
    QString typeTrouve;
    if (trouve("SELECT FIRST 1 DF_TYPE FROM FACTDEV WHERE DF_NUM = :NUM ORDER BY DF_TYPE", numero,
               &typeTrouve)) {
        if (typeTrouve == QLatin1String("DV"))
            return Detenteur::Devis;
        if (typeTrouve == QLatin1String("AV"))
            return Detenteur::Avoir;
        if (typeTrouve == QLatin1String("BC"))
            return Detenteur::Commande;
        // An invoice, and any other document: no two documents share a number.
        return Detenteur::Facture;
    }
    if (trouve("SELECT DF_NUM FROM FACTACT WHERE DF_NUM = :NUM", numero))
        return Detenteur::Acompte;
    if (type == QLatin1String("CO") &&
        trouve("SELECT DF_NUM_CO FROM CONTRATS WHERE DF_NUM_CO = :NUM", numero))
        return Detenteur::Contrat;
    if (type == QLatin1String("CF") && trouve("SELECT DF_NUM FROM FOU_BDC WHERE DF_NUM = :NUM", numero))
        return Detenteur::CommandeFournisseur;
    return Detenteur::Aucun;
}

QString refus(Detenteur d, Programme programme) {
    const bool me = programme == Programme::BrevalisME;
    switch (d) {
    case Detenteur::Aucun:
        return {};
    case Detenteur::Facture:
        return me ? texteNum("Un numéro de facture identique existe déjà, veuillez vérifier votre saisie")
                  : texteNum("Ce numéro de facture existe déjà");
    case Detenteur::Devis:
        return me ? texteNum("Le numéro de devis identique existe déjà, veuillez vérifier votre saisie")
                  : texteNum("Ce numéro de devis existe déjà");
    case Detenteur::Avoir:
        return me ? texteNum(
                        "Le numéro de facture d'avoir identique existe déjà, veuillez vérifier votre saisie")
                  : texteNum("Ce numéro de devis existe déjà");
    case Detenteur::Commande:
        return me ? texteNum("Le N° du bon de commande existe déjà, veuillez vérifier votre saisie")
                  : texteNum("Ce numéro de bon de commande existe déjà");
    case Detenteur::Acompte:
        return me ? texteNum("Le N° de la facture d'acompte existe déjà, veuillez vérifier votre saisie")
                  : texteNum("Ce N° de la facture d'acompte existe déjà");
    case Detenteur::Contrat:
        return me ? texteNum("Le N° du contrat existe déjà, veuillez vérifier votre saisie")
                  : texteNum("Ce N° du contrat existe déjà");
    case Detenteur::CommandeFournisseur:
        return me ? texteNum("Le N° de la commande fournisseur existe déjà, veuillez vérifier votre saisie")
                  : texteNum("Ce N° de la commande fournisseur existe déjà");
    }
    return {};
}

struct TexteType {
    const char* type;
    const char* titre;
    const char* enteteME;
    const char* enteteSAP;
    const char* obligatoire;
};
// The heading, the caption and the message for an empty number, by type; the last row stands for
// any other type.
const TexteType kTextes[] = {
    {"DV", "Saisie du numéro de devis", "Saisir le numéro <B>du devis</B>", "Saisir le numéro du devis",
     "Le numéro du devis est obligatoire, veuillez vérifier votre saisie"},
    {"BC", "Saisie du numéro de bon de commande", "Saisir le numéro <B>du bon de commande</B>",
     "Saisir le numéro du bon de commande",
     "Le numéro du bon de commande est obligatoire, veuillez vérifier votre saisie"},
    {"CF", "Saisie du numéro de la commande fournisseur",
     "Saisir le numéro <B>de la commande fournisseur</B>", "Saisir le numéro de la commande fournisseur",
     "Le numéro du bon de commande fournisseur est obligatoire, veuillez vérifier votre saisie"},
    {"FA", "Saisie du numéro de la facture", "Saisir le numéro <B>de la facture</B>",
     "Saisir le numéro de la facture",
     "Le numéro de la facture est obligatoire, veuillez vérifier votre saisie"},
    {"AC", "Saisie du numéro de la facture d'acompte", "Saisir le numéro <B>de la facture d'acompte</B>",
     "Saisir le numéro de la facture d'acompte",
     "Le numéro de l'acompte est obligatoire, veuillez vérifier votre saisie"},
    {"AA", "Saisie du numéro de l'avoir d'acompte", "Saisir le numéro <B>de l'avoir d'acompte</B>",
     "Saisir le numéro de l'avoir d'acompte",
     "Le numéro de l'avoir d'acompte est obligatoire, veuillez vérifier votre saisie"},
    {"AV", "Saisie du numéro de la facture d'avoir", "Saisir le numéro <B>de la facture d'avoir</B>",
     "Saisir le numéro de la facture d'avoir",
     "Le numéro de l'avoir est obligatoire, veuillez vérifier votre saisie"},
    {"CO", "Saisie du numéro du contrat", "Saisir le numéro <B>de du contrat</B>",
     "Saisir le numéro de du contrat",
     "Le numéro du contrat est obligatoire, veuillez vérifier votre saisie"},
    {"RT", "Saisir le N° de facture", "Saisir le nouveau <B>de facture</B>", "Saisir le nouveau de facture",
     "Le numéro de la commande fournisseur est obligatoire, veuillez vérifier votre saisie"},
};

const TexteType& textes(const QString& type) {
    for (const TexteType& t : kTextes)
        if (type == QLatin1String(t.type))
            return t;
    return kTextes[std::size(kTextes) - 1];
}

const QString kFinEntete = QStringLiteral("<P align=\"center\"></P>");
} // namespace

QString NumeroDejaUtilise(const QString& type, const QString& numero, Programme programme) {
    return refus(detenteur(type, numero), programme);
}

TextesSaisieNumero TextesSaisieNumFact(const QString& type, Programme programme) {
    const TexteType& t = textes(type);
    const bool me = programme == Programme::BrevalisME;
    return {texteNum(t.titre), texteNum(me ? t.enteteME : t.enteteSAP) + (me ? kFinEntete : QString())};
}

Controle ControleNumeroSaisi(const QString& type, const QString& numero, Programme programme) {
    const QString n = numero.trimmed();
    const bool me = programme == Programme::BrevalisME;
    if (n.isEmpty())
        return Refus(me ? texteNum(textes(type).obligatoire) : texteNum("Saisie obligatoire"), {},
                     kEdNumFact);
    if (const QString pris = NumeroDejaUtilise(type, n, programme); !pris.isEmpty())
        return Refus(pris, {}, kEdNumFact);
    if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')))
        return Refus(
            me ? texteNum(
                     "La saisie des caractères '/' ou '\\' est interdite, veuillez modifier votre saisie")
               : texteNum("La saisie des caractères '/' ou '\\' est interdite"),
            {}, kEdNumFact);
    return std::nullopt;
}

TextesModifNumero TextesModifNumFact(const QString& type) {
    struct Ligne {
        const char* type;
        const char* titre;
        const char* entete;
    };
    static const Ligne lignes[] = {
        {"DV", "Modification du numéro de devis", "Saisir le nouveau <B> numéro de devis </B>"},
        {"BC", "Modification du numéro de bon de commande", "Saisir le nouveau <B> numéro de devis </B>"},
        {"FA", "Modification du numéro de facture", "Saisir le nouveau <B> numéro de facture </B>"},
        {"AV", "Modification du numéro de l'avoir", "Saisir le nouveau <B> numéro de l'avoir </B>"},
        {"AC", "Modification du numéro de l'acompte", "Saisir le nouveau <B> numéro de l'acompte</B>"},
        {"AA", "Modification du numéro de l'avoir d'acompte",
         "Saisir le nouveau <B> numéro de l'avoir d'acompte</B>"},
    };
    for (const Ligne& l : lignes)
        if (type == QLatin1String(l.type))
            return {texteNum(l.titre), texteNum(l.entete) + kFinEntete};
    return {texteNum("Modification numéro de devis/facture/avoir"),
            texteNum("Saisir le nouveau <B> code article / produit / prestation</B>") + kFinEntete};
}

Controle ControleNouveauNumero(const QString& type, const QString& numero) {
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return Refus(texteNum("Le nouveau numéro est <B> obigatoire </B>, veuillez vérifier votre saisie"),
                     {}, kEdNumFact);
    // Whatever the type of the document that holds it: the renumbering finds a document by its
    // number, and two documents sharing one would both be renumbered next time.
    if (detenteur(QString(), n) != Detenteur::Aucun ||
        trouve("SELECT DF_NUM FROM FOU_BDC WHERE DF_NUM = :NUM", n)) {
        if (type == QLatin1String("AC"))
            return Refus(
                texteNum(
                    "Le numéro de l'acompte que vous avez saisi existe déjà, veuillez vérifier votre saisie"),
                {}, kEdNumFact);
        if (type == QLatin1String("CF"))
            return Refus(
                texteNum("Le numéro du bon de commande fournisseur que vous avez saisi existe déjà, veuillez "
                         "vérifier votre saisie"),
                {}, kEdNumFact);
        return Refus(texteNum("Le numéro que vous avez saisi existe déjà, veuillez vérifier votre saisie"),
                     {}, kEdNumFact);
    }
    // A "/" or "\\" is accepted: the document's files take its number through the safe file name.
    return std::nullopt;
}

QString RenumeroterDocument(const QString& type, const QString& ancien, const QString& nouveau) {
    const QString n = nouveau.trimmed();
    Bdd::MOD_NUM_FACT({.ANC_NUM_FACT = ancien, .NEW_NUM_FACT = n, .DF_TYPE = type});
    QString prefixe;
    if (type == QLatin1String("DV"))
        prefixe = texteNum("Le numéro de devis ");
    else if (type == QLatin1String("FA"))
        prefixe = texteNum("Le numéro de facture ");
    else if (type == QLatin1String("AV"))
        prefixe = texteNum("Le numéro d'avoir ");
    return prefixe + ancien + texteNum(" a été remplacé par le numéro ") + n;
}

Controle ControleNumeroOrphelin(const QString& numero) {
    if (numero.trimmed().isEmpty())
        return Refus(texteNum("Le numéro de facture est obligatoire, veuillez vérifier votre saisie"), {},
                     kEdNumFact);
    return std::nullopt;
}

bool NumerotationManuelle(const QString& type) {
    const std::pair<const char*, bool> drapeaux[] = {
        {"FA", WSaisieManuelleFA}, {"DV", WSaisieManuelleDV}, {"BC", WSaisieManuelleBC},
        {"AV", WSaisieManuelleAV}, {"AA", WSaisieManuelleAA}, {"AC", WSaisieManuelleAC},
        {"CF", WSaisieManuelleCF}, {"CO", WSaisieManuelleCO},
    };
    for (const auto& [t, manuelle] : drapeaux)
        if (type == QLatin1String(t))
            return manuelle;
    return false;
}

bool VerrouillerNumerotation() {
    // How long a save waits for the numbering held by a save on another workstation.
    constexpr qint64 kAttenteMs = 20000;
    const std::unique_ptr<TSQuery> verrou(
        CreerRequete(nullptr, "QrVerrouNumerotation", QStringLiteral("SELECT ID FROM PREFIXE WITH LOCK")));
    QElapsedTimer attente;
    attente.start();
    for (;;) {
        try {
            verrou->Close();
            verrou->Open();
            verrou->Close();
            return true;
        } catch (const EDBEngineError& e) {
            verrou->Close();
            if (FbDriver::classify(e) != FbDriver::FbErrorKind::LockConflict ||
                attente.elapsed() > kAttenteMs)
                return false;
            QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
        }
    }
}

QString NumeroSousVerrou(const QString& type, const QString& saisi, const QDate& date,
                         const QStringList& pris) {
    if (!saisi.isEmpty()) {
        const QString refus = NumeroDejaUtilise(type, saisi);
        if (!refus.isEmpty())
            throw EDatabaseError(refus);
        return saisi;
    }
    const auto suivant = MdBaseFactDev->NumeroSuivantType(type, date, pris);
    if (!suivant)
        throw EDatabaseError(TMdBaseFactDev::MessageNumeroImpossible(type));
    return *suivant;
}
