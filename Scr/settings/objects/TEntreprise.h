#pragma once
#include "platform/context/ApplicationContext.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The company profile in memory: the identity and regime flags of the one ENTREPRISE row, the
// name of the default bank account, the default fiscal year and the personal-services settings of
// SERV_PERS. Every reader asks this object rather than the database; whoever saves one of those
// rows refreshes the object field by field afterwards (each Set only stores its argument).
class TEntreprise {
public:
    // Reads ENTREPRISE, the default bank account, the default fiscal year and SERV_PERS; a
    // database error reaches the caller.
    TEntreprise();

    bool EntAutoEntrepreneur() const { return FEntAutoEntrepreneur; }
    bool Accre() const { return FAccre; }
    bool PrevLib() const { return FPrevLib; }
    const QDateTime& DtDebutAct() const { return FDtDebutAct; }
    const QString& BanqueDefaut() const { return FBanqueDefaut; }
    const QString& EntMail() const { return FEntMail; }
    const QString& EntRaisoc() const { return FEntRaisoc; }
    int Activite() const { return FActivite; }
    const QString& ExerciceDefaut() const { return FExerciceDefaut; }
    bool EntDom() const { return FEntDom; }
    bool EntMgr() const { return FEntMgr; }
    const QString& EntSiret() const { return FEntSiret; }
    const QString& EntNaf() const { return FEntNaf; }
    bool EnqSatif() const { return FEnqSatif; }
    bool InfoTva() const { return FInfoTva; }
    bool EntCape() const { return FEntCape; }
    const QString& EntCapeRaisoc() const { return FEntCapeRaisoc; }
    const QString& EntCapeSiege() const { return FEntCapeSiege; }
    const QDateTime& EntCapeDateFin() const { return FEntCapeDateFin; }
    bool SpAgrement() const { return FSpAgrement; }
    bool SpAttestation() const { return FSpAttestation; }
    bool SpAgrSimple() const { return FSpAgrSimple; }
    bool SpAgrQualite() const { return FSpAgrQualite; }
    const QString& SpNumAgrSimple() const { return FSpNumAgrSimple; }
    const QString& SpNumAgrQualite() const { return FSpNumAgrQualite; }
    const QDate& SpDateAgrSimple() const { return FSpDateAgrSimple; }
    const QDate& SpDateAgrQualite() const { return FSpDateAgrQualite; }
    const QString& SpIntervenant() const { return FSpIntervenant; }
    const QString& NumRcs() const { return FNumRcs; }
    const QString& NumRm() const { return FNumRm; }
    bool EntAssPro() const { return FEntAssPro; }
    const QString& EntAssRaisoc() const { return FEntAssRaisoc; }
    const QString& EntAssAdr() const { return FEntAssAdr; }
    const QString& EntAssNumContrat() const { return FEntAssNumContrat; }
    const QString& EntAssCouv() const { return FEntAssCouv; }
    bool EntAlsace() const { return FEntAlsace; }
    bool EntMoselle() const { return FEntMoselle; }
    bool EntFormateur() const { return FEntFormateur; }
    const QString& NumFormateur() const { return FNumFormateur; }
    const QString& ActivitePrinc() const { return FActivitePrinc; }
    bool SpConnexionUrssaf() const { return FSpConnexionUrssaf; }
    const QString& ClientId() const { return FClientId; }
    // The URSSAF client secret as stored: sealed by the secrets service (SecretStore), never the
    // secret itself. Empty when the user's own credentials are not set.
    const QString& ClientSecret() const { return FClientSecret; }
    // The secret in clear, opened only when a call needs it; raises SecretStore::ESecretError
    // when the stored value cannot be opened here. Never to be logged or shown.
    QString ClientSecretEnClair() const;
    bool SpFacturationMens() const { return FSpFacturationMens; }
    int SpJourFacturation() const { return FSpJourFacturation; }
    bool SpDescriptionSap() const { return FSpDescriptionSap; }
    bool SpCooperativeSap() const { return FSpCooperativeSap; }
    bool SpAssociationSap() const { return FSpAssociationSap; }

    void SetEntAutoEntrepreneur(bool v) { FEntAutoEntrepreneur = v; }
    void SetAccre(bool v) { FAccre = v; }
    void SetPrevLib(bool v) { FPrevLib = v; }
    void SetDtDebutAct(const QDateTime& v) { FDtDebutAct = v; }
    void SetBanqueDefaut(const QString& v) { FBanqueDefaut = v; }
    void SetEntMail(const QString& v) { FEntMail = v; }
    void SetEntRaisoc(const QString& v) { FEntRaisoc = v; }
    void SetActivite(int v) { FActivite = v; }
    void SetExerciceDefaut(const QString& v) { FExerciceDefaut = v; }
    void SetEntDom(bool v) { FEntDom = v; }
    void SetEntMgr(bool v) { FEntMgr = v; }
    void SetEntSiret(const QString& v) { FEntSiret = v; }
    void SetEntNaf(const QString& v) { FEntNaf = v; }
    void SetEnqSatif(bool v) { FEnqSatif = v; }
    void SetInfoTva(bool v) { FInfoTva = v; }
    void SetEntCape(bool v) { FEntCape = v; }
    void SetEntCapeRaisoc(const QString& v) { FEntCapeRaisoc = v; }
    void SetEntCapeSiege(const QString& v) { FEntCapeSiege = v; }
    void SetEntCapeDateFin(const QDateTime& v) { FEntCapeDateFin = v; }
    void SetSpAgrement(bool v) { FSpAgrement = v; }
    void SetSpAttestation(bool v) { FSpAttestation = v; }
    void SetSpAgrSimple(bool v) { FSpAgrSimple = v; }
    void SetSpAgrQualite(bool v) { FSpAgrQualite = v; }
    void SetSpNumAgrSimple(const QString& v) { FSpNumAgrSimple = v; }
    void SetSpNumAgrQualite(const QString& v) { FSpNumAgrQualite = v; }
    void SetSpDateAgrSimple(const QDate& v) { FSpDateAgrSimple = v; }
    void SetSpDateAgrQualite(const QDate& v) { FSpDateAgrQualite = v; }
    void SetSpIntervenant(const QString& v) { FSpIntervenant = v; }
    void SetNumRcs(const QString& v) { FNumRcs = v; }
    void SetNumRm(const QString& v) { FNumRm = v; }
    void SetEntAssPro(bool v) { FEntAssPro = v; }
    void SetEntAssRaisoc(const QString& v) { FEntAssRaisoc = v; }
    void SetEntAssAdr(const QString& v) { FEntAssAdr = v; }
    void SetEntAssNumContrat(const QString& v) { FEntAssNumContrat = v; }
    void SetEntAssCouv(const QString& v) { FEntAssCouv = v; }
    void SetEntAlsace(bool v) { FEntAlsace = v; }
    void SetEntMoselle(bool v) { FEntMoselle = v; }
    void SetEntFormateur(bool v) { FEntFormateur = v; }
    void SetNumFormateur(const QString& v) { FNumFormateur = v; }
    void SetActivitePrinc(const QString& v) { FActivitePrinc = v; }
    void SetSpConnexionUrssaf(bool v) { FSpConnexionUrssaf = v; }
    void SetClientId(const QString& v) { FClientId = v; }
    // Takes the sealed form, as CLIENT_SECRET holds it.
    void SetClientSecret(const QString& v) { FClientSecret = v; }
    void SetSpFacturationMens(bool v) { FSpFacturationMens = v; }
    void SetSpJourFacturation(int v) { FSpJourFacturation = v; }
    void SetSpDescriptionSap(bool v) { FSpDescriptionSap = v; }
    void SetSpCooperativeSap(bool v) { FSpCooperativeSap = v; }
    void SetSpAssociationSap(bool v) { FSpAssociationSap = v; }

private:
    void LireEntreprise();
    void LireServPers();

    // The values of empty tables.
    bool FEntAutoEntrepreneur = false;
    bool FAccre = false;
    bool FPrevLib = true;
    QDateTime FDtDebutAct;
    QString FBanqueDefaut;
    QString FEntMail;
    QString FEntRaisoc;
    int FActivite = -1;
    QString FExerciceDefaut;
    bool FEntDom = false;
    bool FEntMgr = false;
    QString FEntSiret;
    QString FEntNaf;
    bool FEnqSatif = false;
    bool FInfoTva = false;
    bool FEntCape = false;
    QString FEntCapeRaisoc;
    QString FEntCapeSiege;
    QDateTime FEntCapeDateFin;
    bool FSpAgrement = false;
    bool FSpAttestation = false;
    bool FSpAgrSimple = false;
    bool FSpAgrQualite = false;
    QString FSpNumAgrSimple;
    QString FSpNumAgrQualite;
    QDate FSpDateAgrSimple;
    QDate FSpDateAgrQualite;
    QString FSpIntervenant;
    QString FNumRcs;
    QString FNumRm;
    bool FEntAssPro = false;
    QString FEntAssRaisoc;
    QString FEntAssAdr;
    QString FEntAssNumContrat;
    QString FEntAssCouv;
    bool FEntAlsace = false;
    bool FEntMoselle = false;
    bool FEntFormateur = false;
    QString FNumFormateur;
    QString FActivitePrinc;
    bool FSpConnexionUrssaf = false;
    QString FClientId;
    QString FClientSecret;
    bool FSpFacturationMens = false;
    int FSpJourFacturation = 1;
    bool FSpDescriptionSap = true;
    bool FSpCooperativeSap = false;
    bool FSpAssociationSap = false;
};

// The company record of the run; created first by the start-up sequence.
inline TEntreprise*& ParamEnt = AppContext.parametres.ParamEnt;
