#pragma once
// The definitions of the central data module's shared components, each given once with what it
// does besides its text. They are split by domain, one file each (MBaseFactDevDocuments.cpp,
// MBaseFactDevClients.cpp…); only the module and its tests include this header, so adding a
// query recompiles its domain's file alone.
#include <QString>
#include <QStringList>
#include <span>

class TDataSet;
class TField;
class TMdBaseFactDev;

// How a cached query's changes reach its table besides the one-transaction save of its users.
enum class EnregistrementLigneMd {
    Aucun,
    ApresPost,                  // each post at once in its own transaction; a failure is raised
    ApresSuppressionSansErreur, // each deletion at once; a failure is rolled back and not reported
    ApresPostEtSuppression,     // each post and each deletion at once; a failure is raised
};

// The update object of a cached query.
struct MiseAJourMd {
    const char* table = nullptr;    // the table it writes; null: a read-only query
    const char* cles = nullptr;     // its key columns, "A;B", compared with the old values
    const char* colonnes = nullptr; // the columns it writes back; null: every column of the table
    const char* objet = nullptr;    // its name; null: "Upd" and the query's name without Qr or Tbl
    EnregistrementLigneMd enregistrement = EnregistrementLigneMd::Aucun;
};

// One shared query.
struct DefRequeteMd {
    const char* nom;
    // The designed text. Values are bound parameters; a "%s" slot takes only a program-built
    // condition: the query opens with its slots empty and its users start from this text.
    const char* sql;
    MiseAJourMd maj = {};
    void (*OnNewRecord)(TDataSet&) = nullptr;
    const char* source = nullptr; // the data source the module gives it (DsTypeArt); null: none
};

// The handlers of one field of an in-memory dataset.
struct GestionChampMd {
    const char* champ;
    void (*OnGetText)(TField&, QString& texte, bool affichage) = nullptr;
    void (*OnSetText)(TField&, const QString& texte) = nullptr;
    void (*OnValidate)(TField&) = nullptr;
};

// One in-memory dataset, created empty with its data source "Ds" and its name without "Cds".
struct DefCdsMd {
    const char* nom;
    // Fields in order, "NAME:TYPE": S<n> text of n characters, I integer, SI small integer,
    // F float, D date, DT date-time, M memo, B blob; a trailing "*" marks a calculated field.
    const char* champs;
    void (*BeforePost)(TMdBaseFactDev&, TDataSet&) = nullptr;
    void (*OnCalcFields)(TMdBaseFactDev&, TDataSet&) = nullptr;
    std::span<const GestionChampMd> gestionChamps = {};
};

// One stored-procedure component and the procedure it runs. The few whose procedure each caller
// chooses also list the others they may be pointed at.
struct DefProcedureMd {
    const char* composant;
    const char* procedure;
    const char* autres = nullptr; // "A;B"; null: it runs its procedure only
};

// The queries and in-memory datasets of one domain.
struct DomaineMd {
    std::span<const DefRequeteMd> requetes;
    std::span<const DefCdsMd> cds = {};
};

DomaineMd DomaineExercicesMd();
DomaineMd DomaineParametresMd();
DomaineMd DomaineDocumentsMd();
DomaineMd DomaineClientsMd();
DomaineMd DomaineReglementsMd();
DomaineMd DomaineCatalogueMd();
DomaineMd DomaineContratsMd();
DomaineMd DomaineCotisationsMd();
DomaineMd DomaineTableauBordMd();
DomaineMd DomaineSauvegardesMd();
DomaineMd DomaineCompagnonMd();

// Look-ups over every domain; null for an unknown name.
const DefRequeteMd* DefinitionRequeteMd(const QString& nom);
const DefCdsMd* DefinitionCdsMd(const QString& nom);
const DefProcedureMd* DefinitionProcedureMd(const QString& composant);
QStringList NomsRequetesMd();
QStringList NomsCdsMd();
QStringList NomsComposantsSpMd();
// The procedure a stored-procedure component runs; empty for an unknown component.
QString ProcedureComposantMd(const QString& composant);
// The procedures a component may be pointed at: its own first, then the others it lists.
QStringList ProceduresComposantMd(const DefProcedureMd& def);

// The company name the documents carry; empty without the company record.
QString RaisonSocialeMd();

// Handlers that two domains share.
// Sets the row's DF_MONTANT to the total of its invoice DF_NUM (CdsFactValid, CdsMaRetraite).
void CdsFactValidCalcFields(TMdBaseFactDev& md, TDataSet& ds);
