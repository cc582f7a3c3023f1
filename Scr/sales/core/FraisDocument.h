#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The travel billed to a client as one line of a document: from the client's distance and the
// mileage settings (one amount per km, a scale of amounts per km by distance band, or flat
// amounts by band), or typed by hand where the settings or the client's distance give none.

// One band of the mileage scale (a PARAM_IK row): from IND_DE (included) to IND_A (excluded),
// MONTANT_KM an amount per km (scale) or the band's flat amount.
struct BandeIK {
    double de = 0;
    double a = 0;
    double montant = 0;
};

struct ReglagesIK {
    bool actif = false;       // PARAM_IK
    int methode = 0;          // METHODE_PARAM_IK: 0 amount per km, 1 scale per km, 2 flat amount per band
    double montantKm = 0;     // MONTANT_IK_KM
    bool allerRetour = false; // IK_AR: the client's distance is doubled
    bool cumul = false;       // IK_INTER: the bands crossed are added up
};

// What the computation asks: a yes/no question of two lines, and the manual entry of the
// distance and the rate (or flat amount), true on "Valider" with both typed.
struct QuestionsIK {
    std::function<bool(const QString& texte, const QString& question)> question;
    std::function<bool(double& kilometres, double& tarif)> saisie;
};

// The line to add. Its other fields are those of every new line.
struct LigneIK {
    char route = 0; // 'A' … 'H', for the tests and the reader
    double quantite = 0;
    double prix = 0;
    QString designation;
    QString unite;                // "Kms" or empty
    QString montantAZero;         // MNT_A_ZERO, empty: left as the new line has it
    bool typeFacturation = false; // SP_TYPE_FACTURATION set ("M" or "D")
};

// The line, or nothing when a question was answered "Non" or an entry cancelled.
// kmsClient: the client's distance (CLI_KMS), none when the client has none.
std::optional<LigneIK> CalculerLigneIK(const ReglagesIK& reglages, std::optional<double> kmsClient,
                                       const QList<BandeIK>& bandes, const QuestionsIK& questions);

// The company invoices personal services (SP_AGR_SIMPLE or SP_AGR_QUALITE): its mileage and fees
// are lines of their own, with a nature code.
bool EntrepriseServicesPersonne();

// What the fees button tells a company whose activity cannot bill those fees (the action goes
// on): services missing (no fees at all), or goods missing (no carriage); empty otherwise.
QString MessageActiviteFrais(int activite);
