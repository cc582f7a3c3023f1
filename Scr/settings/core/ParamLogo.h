#pragma once
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

class QSettings;

// The printed header's layout in the user settings: the group "Edition/Entete", one subgroup per
// element of the header, every value a text. The header designer (setup/core/EnteteEdition.h)
// reads and writes it; the settings window writes the logo's two switches.

// The user settings open on the layout's group; the first write creates it.
std::unique_ptr<QSettings> OuvrirParamEntete();
// A switch as it is written ("1" or "0"), and as it is read: "1"/"0", and "true"/"false" as
// earlier writes left some; anything else, or nothing, is the default.
QString TexteDrapeauEntete(bool valeur);
bool LireDrapeauEntete(const QVariant& texte, bool defaut);

// The settings file could not be written: "Le paramétrage de l'entête n'a pas pu être
// enregistré : " and its path.
class EEnregistrementEntete : public std::runtime_error {
public:
    explicit EEnregistrementEntete(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
// Writes what is pending to the file; raises EEnregistrementEntete when it cannot.
void EnregistrerParamEntete(QSettings& reglages);

// The logo's switches ("Visible", "Personnalise" of the element "Logo").
void EcrireParamLogo(bool visible, bool personnalise);
