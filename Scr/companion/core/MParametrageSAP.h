#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QObject>
#include <QString>
#include <optional>

class TSQuery;

// The data module of the companion's settings (TFrmParametrageSAP): the user's own credentials of
// the URSSAF service-provider API in SERV_PERS and the three options of SAP_PARAM. The client
// secret is stored sealed (SecretStore), as the main program's settings store it: it is never
// given back to a window, and a secret not typed again keeps the stored one.
namespace sap {

enum class OptionSAP { AutoriserAcces, CalculAuto, CompteKO };

class TMdParametrage : public QObject {
    Q_OBJECT
public:
    explicit TMdParametrage(QObject* parent = nullptr);

    TSQuery* TblServPers;
    TSQuery* QrSAPParam;

    // Both rows read again (each made when missing, every flag off).
    void Ouvrir();

    bool Connexion() const;
    // "Identidiant de connexion…": off empties both credentials.
    void SetConnexion(bool active);
    QString ClientId() const;
    void SetClientId(const QString& id);
    // Whether a secret is stored or typed (its text is never given).
    bool SecretRenseigne() const;
    // The secret typed, sealed into the row at once; the clear text kept in memory for the checks
    // and the test of the connection.
    void SaisirClientSecret(const QString& enClair);
    bool Option(OptionSAP option) const;
    void SetOption(OptionSAP option, bool oui);

    // The checks of "SAUVEGARDER" while the connection is on: client id and secret required and
    // of 36 characters each, the control to focus with its message.
    Controle ControlerIdentifiants() const;
    // The checks, then both rows written in one transaction; a refusal or a failure leaves them
    // pending (the failure reaches the caller, the transaction rolled back).
    void Enregistrer();
    // "ANNULER": the pending credentials and connection switch dropped; the options stay pending.
    void AnnulerIdentifiants();
    bool Modifie() const;

    // "TESTER MA CONNEXION" on the values as they are, saved or not: the refusal when the
    // connection is off or a credential is missing; else the token service's answer, through the
    // URSSAF services (none registered: nothing is asked).
    Controle ControlerTest() const;
    std::optional<QString> TesterConnexion() const;

private:
    QString secretEnClair() const;
    std::optional<QString> secretSaisi_;
    // The id as typed: longer than its column, the row would keep it cut, the check must see it whole.
    std::optional<QString> idSaisi_;
};

// The component names the checks focus.
inline const QString kEdClientId = QStringLiteral("EdClientId");
inline const QString kEdClientSecret = QStringLiteral("EdClientSecret");

} // namespace sap
