#pragma once
#include "books/core/ClotureExercice.h"
#include "common/ui/Form.h"

#include <QMap>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;

// "Veuillez patienter quelques instants, cloture exercice en cours...": one line per step of the
// closing, its label, its bar and its tick once done; a step with nothing to write is greyed and
// its bar hidden.
class TFrmAttenteCloture : public TForm, public IAttenteCloture {
    Q_OBJECT
public:
    explicit TFrmAttenteCloture(QWidget* parent = nullptr);
    void Preparer(EtapeCloture etape, bool rien) override;
    void Progression(EtapeCloture etape, int pourcent) override;
    void Terminee(EtapeCloture etape) override;

    struct Ligne {
        QLabel* libelle;
        QProgressBar* barre;
        QLabel* coche;
    };
    QMap<EtapeCloture, Ligne> Lignes;
};

// "Confirmation": the year has drafts; "Valider" makes them final (1), "Abandonner" or Escape
// gives up (2), closed otherwise 0.
class TFrmMessageClotureValidation : public TForm {
    Q_OBJECT
public:
    explicit TFrmMessageClotureValidation(QWidget* parent = nullptr);
    QTextBrowser* LblMessage;
    QPushButton* BtnValider;
    QPushButton* BtnAbandonner;
};
int ConfirmerValidationCloture(QWidget* parent = nullptr);

// The layouts of the closing: the invoices through the sales layouts' choice, the deposits and
// credit notes through the builders registered for them, the revenue and treasury books.
std::unique_ptr<IEditionsCloture> CreerEditionsCloture(int exercice);

// The closing of the year (Clôturer Exercice), or the regeneration of its files (Générer
// Documents, cloturer false): the checks and the questions of the closing, the work behind the
// waiting window, the PDF printer off meanwhile, the end message. True when the work ran to its
// end.
bool CloturerExercice(QWidget* parent, int exercice, const QDate& debut, const QDate& fin, bool cloturer);
