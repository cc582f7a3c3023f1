#pragma once
#include "platform/context/ApplicationContext.h"
#include "platform/core/Couleur.h"

#include <QString>
#include <memory>

// One trading entity of the company (a row of ENTITE, loaded by its name): web site, e-mail,
// document colours, logo and header lines. The document layouts make one for the document they
// print; when Existe() is false they fall back to the company record and the general settings.
// Never refreshed: a change of the row counts from the next document printed.
class TParamEntite {
public:
    // Reads the entity whose ENTITE_RAISOC is exactly nom (a bound parameter, so any character
    // is safe). An empty name reads nothing. A database error, or a colour text that is neither
    // a colour name nor a number, reaches the caller.
    explicit TParamEntite(const QString& nom);

    bool Existe() const { return FExiste; }
    const QString& EntiteRaisoc() const { return FEntiteRaisoc; }
    const QString& EntWeb() const { return FEntWeb; }
    const QString& EntMail() const { return FEntMail; }
    // The colours ($00BBGGRR) are 0 when the entity was not found: test Existe() first.
    TColor CouleurFact() const { return FCouleurFact; }
    TColor CouleurDev() const { return FCouleurDev; }
    TColor CouleurAav() const { return FCouleurAav; }
    TColor CouleurAcp() const { return FCouleurAcp; }
    TColor CouleurAac() const { return FCouleurAac; }
    TColor CouleurBdc() const { return FCouleurBdc; }
    TColor CouleurBdcFou() const { return FCouleurBdcFou; }
    TColor CouleurContrat() const { return FCouleurContrat; }
    const QString& ChemLogo() const { return FChemLogo; }
    const QString& EnteteFactLig1() const { return FEnteteFactLig1; }
    const QString& EnteteFactLig2() const { return FEnteteFactLig2; }
    const QString& EnteteFactLig3() const { return FEnteteFactLig3; }

    void SetExiste(bool v) { FExiste = v; }
    void SetEntiteRaisoc(const QString& v) { FEntiteRaisoc = v; }
    void SetEntWeb(const QString& v) { FEntWeb = v; }
    void SetEntMail(const QString& v) { FEntMail = v; }
    void SetCouleurFact(TColor v) { FCouleurFact = v; }
    void SetCouleurDev(TColor v) { FCouleurDev = v; }
    void SetCouleurAav(TColor v) { FCouleurAav = v; }
    void SetCouleurAcp(TColor v) { FCouleurAcp = v; }
    void SetCouleurAac(TColor v) { FCouleurAac = v; }
    void SetCouleurBdc(TColor v) { FCouleurBdc = v; }
    void SetCouleurBdcFou(TColor v) { FCouleurBdcFou = v; }
    void SetCouleurContrat(TColor v) { FCouleurContrat = v; }
    void SetChemLogo(const QString& v) { FChemLogo = v; }
    void SetEnteteFactLig1(const QString& v) { FEnteteFactLig1 = v; }
    void SetEnteteFactLig2(const QString& v) { FEnteteFactLig2 = v; }
    void SetEnteteFactLig3(const QString& v) { FEnteteFactLig3 = v; }

private:
    // The values of an entity not found.
    bool FExiste = false;
    QString FEntiteRaisoc;
    QString FEntWeb;
    QString FEntMail;
    TColor FCouleurFact = 0;
    TColor FCouleurDev = 0;
    TColor FCouleurAav = 0;
    TColor FCouleurAcp = 0;
    TColor FCouleurAac = 0;
    TColor FCouleurBdc = 0;
    TColor FCouleurBdcFou = 0;
    TColor FCouleurContrat = 0;
    QString FChemLogo;
    QString FEnteteFactLig1;
    QString FEnteteFactLig2;
    QString FEnteteFactLig3;
};

// The entity of the document being printed: each layout puts a new one in its place (the one
// replaced is freed); it keeps its previous one when the new one fails to load.
inline std::shared_ptr<TParamEntite>& ParamEntite = AppContext.parametres.ParamEntite;
