#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

// The progress window of a long import, shown without modality while the rows are read: a title,
// a bar from 0 to 100, the counters of the rows created, updated and in error (and of the
// information lines, hidden unless the caller shows them), each after its caption, and "Nombre de
// lignes du fichier traitées" LblAvancement "/" LblTotal. Callers may change every caption; they
// create it, call Progress, update the counters and the bar as they go, and free it at the end
// whatever happens.
class TFrmAttenteImportProduit : public QWidget {
    Q_OBJECT
public:
    explicit TFrmAttenteImportProduit(QWidget* parent = nullptr);

    QLabel* LblTitre = nullptr;
    QProgressBar* PbAvancement = nullptr;
    QLabel* LblLibInsert = nullptr; // "Articles/Prestations créés"
    QLabel* LblInsert = nullptr;
    QLabel* LblLibUpdate = nullptr; // "Articles/Prestations mis à jour"
    QLabel* LblUpdate = nullptr;
    QLabel* LblLibErrors = nullptr; // "Erreurs dans le fichier importé"
    QLabel* LblErrors = nullptr;
    QLabel* LblLibInfos = nullptr; // "Articles/Prestations en erreur", hidden
    QLabel* LblInfos = nullptr;
    QLabel* LblLibelle = nullptr; // "Nombre de lignes du fichier traitées"
    QLabel* LblAvancement = nullptr;
    QLabel* LblTotal = nullptr;

    // Resets the bar and shows the window.
    void Progress();
    // Sets the bar (0 to 100), repaints the window and lets the message queue run.
    void StepProgress(int position);
    // Bar maximum 100, position 0, the queue run.
    void SetupProgress();
    // Shows or hides the information counter with its caption.
    void MontrerInfos(bool montrer);
    // A counter's text, formatted "### ##0;### ##0;0".
    static QString Nombre(int n);
};
