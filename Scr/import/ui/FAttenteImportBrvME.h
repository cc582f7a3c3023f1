#pragma once
#include "common/ui/Form.h"
#include "import/core/MImportBrvME.h"

#include <array>

class QLabel;
class QProgressBar;

// The wait window of a take-over: one row per group of tables (its label, its bar, its "OK"
// picture shown once the group is copied), the step running and its row counter. The user can
// neither close nor minimise it; it lives from the purge to the end of the copy.
class TFrmAttenteImportBrvME : public TForm, public IAttenteImport {
    Q_OBJECT
public:
    explicit TFrmAttenteImportBrvME(QWidget* parent = nullptr);

    std::array<QProgressBar*, kNbGroupesImport> Barres{};
    std::array<QLabel*, kNbGroupesImport> ImagesOK{};
    QLabel* LblImportEnCours = nullptr;
    QLabel* LblNbEnreg = nullptr;

    void MasquerImagesOK() override;
    void ImportEnCours(const QString& etape) override;
    void NbEnreg(const QString& compteur) override;
    void Barre(GroupeImport groupe, int position) override;
    void GroupeTermine(GroupeImport groupe) override;
    // Paints the window now; no input is taken meanwhile.
    void Repeindre() override;

protected:
    void closeEvent(QCloseEvent* e) override;
};
