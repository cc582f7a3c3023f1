#pragma once
#include "companion/core/planning/MPlanning.h"
#include "companion/core/planning/Repetition.h"
#include "companion/ui/FAjoutDataRef.h"
#include "companion/ui/planning/SaisieRendezVous.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QToolButton;
class TPlannerDatePicker;

namespace sap {

// "Création / Modification d'un rendez-vous": the date and times, the title, the colour, the
// repetition with its French description, the client with its address and the service with its
// price and worker of the current row of TblPlanning, which the dialog fills; the rule goes to
// RECURRENCY on "SAUVEGARDER". It writes nothing to the database itself.
class TFrmRendezVousSimple : public TFrmAjoutDataRef {
    Q_OBJECT
public:
    TFrmRendezVousSimple(TMdPlanning& md, const SaisieRendezVous& saisie, QWidget* parent = nullptr);

    TPlannerDatePicker* EdDatePrestation = nullptr;
    QTimeEdit* EdHeureDebut = nullptr;
    QTimeEdit* EdHeureFin = nullptr;
    QLineEdit* EdSubject = nullptr;
    QPushButton* AdvPnlColor = nullptr;
    QComboBox* Freq = nullptr;
    QFrame* PnlRepetition = nullptr;
    QSpinBox* EdIntervalJS = nullptr;
    QComboBox* CbxJourSemaine = nullptr;
    std::array<QToolButton*, 7> ImgLetter{};
    QLabel* LblRepetition = nullptr;
    QCheckBox* rUntilDate = nullptr;
    TPlannerDatePicker* cDate = nullptr;
    QFrame* PnlMoisAnnee = nullptr;
    QSpinBox* EdIntervalMA = nullptr;
    QComboBox* CbxMoisAnnee = nullptr;
    QRadioButton* RbLe = nullptr;
    QRadioButton* RbPremier = nullptr;
    QLabel* LblTypeRepetition = nullptr;
    QCheckBox* rUntilDateMA = nullptr;
    TPlannerDatePicker* cDateMA = nullptr;
    QGroupBox* GrpClient = nullptr;
    QLabel* LblNomClient = nullptr;
    QLabel* LblAdresseLig1 = nullptr;
    QLabel* LblAdresseLig2 = nullptr;
    QLabel* LblMobile = nullptr;
    QLabel* LblCourriel = nullptr;
    QPushButton* BtnSelectClient = nullptr;
    QGroupBox* GrpPrestation = nullptr;
    QLabel* LblArtCode = nullptr;
    QLineEdit* EdPrixForfaitaire = nullptr;
    QComboBox* EdIntCode = nullptr;
    QPushButton* BtnSelectPrestation = nullptr;

    // The repetition being edited (FRecurrency's controls).
    const Repetition& Repetition_() const { return rep_; }
    SaisieRendezVous Saisie() const;

    void ActSauvegarderExecute() override;
    // The client and the service as their pickers give them.
    void ClientChoisi(const QString& code, const QString& nom);
    void PrestationChoisie(const QString& code, const QString& libelle, const QString& intervenant,
                           double prix);

private:
    void montrer();
    void changerFrequence(int index);
    void majDescriptions();
    void montrerClient();
    void choisirCouleur();

    TMdPlanning& md_;
    Repetition rep_;
    QString regleAvant_;
    int couleur_ = kCouleurBlanche;
    bool enCours_ = false;
};

// Runs the dialog on the current row; true when the user saved, the date and times then given
// back.
bool CreerRendezvousSimple(QWidget* parent, TMdPlanning& md, SaisieRendezVous& saisie);

inline const QString kMessageClientRendezVous = QStringLiteral("Vous devez sélectionner un client");
inline const QString kMessagePrestationRendezVous = QStringLiteral("Vous devez sélectionner une prestation");
inline const QString kMessageHeuresRendezVous =
    QStringLiteral("L'heure de fin du rendez-vous doit être postérieure à son heure de début");
inline const QString kMessageValeurHorsListe = QStringLiteral("Valeur non présente dans la liste");

} // namespace sap
