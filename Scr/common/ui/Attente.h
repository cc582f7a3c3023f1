#pragma once
#include "common/core/Sablier.h"

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

// Plain centred waiting windows, shown without modality while a long step runs.
class TFrmAttenteBase : public QWidget {
    Q_OBJECT
public:
    QLabel* LblAttente() const { return lblAttente_; }
    void setTexte(const QString& texte);
    // A bar over `total` steps (none when 0) and a button "Annuler" (when asked) under the label,
    // the window `largeur` pixels wide (0: its own width).
    void AjouterProgression(const TProgressionAttente& progression);
    QProgressBar* PbProgression() const { return progression_; }
    QPushButton* BtnAnnuler() const { return annuler_; }
    bool Annulee() const { return annulee_; }

protected:
    TFrmAttenteBase(const QString& caption, const QString& texte, QWidget* parent);
    // Of another size, its label under another name.
    TFrmAttenteBase(const QString& caption, const QString& texte, QSize taille, const QString& nomLibelle,
                    QWidget* parent);

private:
    QLabel* lblAttente_;
    QProgressBar* progression_ = nullptr;
    QPushButton* annuler_ = nullptr;
    bool annulee_ = false;
};

// "Veuillez patienter quelques instants ..." with the label LblAttente.
class TFrmAttenteValidation : public TFrmAttenteBase {
    Q_OBJECT
public:
    explicit TFrmAttenteValidation(QWidget* parent = nullptr);
};

// "Veuillez patienter quelques instants..." while the settings are saved.
class TFrmAttParam : public TFrmAttenteBase {
    Q_OBJECT
public:
    explicit TFrmAttParam(QWidget* parent = nullptr);
};

// "Vérification mise à jour..." while the update check runs.
class TFrmAttenteMaj : public TFrmAttenteBase {
    Q_OBJECT
public:
    explicit TFrmAttenteMaj(QWidget* parent = nullptr);
};

// "Veuillez patienter quelques instants..." while a document is prepared for its preview, with
// the label LblAttente.
class TFrmAttenteChargement : public TFrmAttenteBase {
    Q_OBJECT
public:
    explicit TFrmAttenteChargement(QWidget* parent = nullptr);
};

// "Veuillez patienter quelques instants..." while a document prints on the PDF printer, with the
// centred label SLabel1.
class TFrmAttenteChrg : public TFrmAttenteBase {
    Q_OBJECT
public:
    explicit TFrmAttenteChrg(QWidget* parent = nullptr);
};

// The window kit's hourglass and waiting windows, for the rules (common/core/Sablier.h).
class TAttenteFenetres final : public IAttente {
public:
    void DebutSablier() override;
    void FinSablier() override;
    void RepeindreFenetreActive() override;
    std::unique_ptr<IFenetreAttente> OuvrirFenetre(TFenetreAttente fenetre, const QString& texte,
                                                   const TProgressionAttente& progression) override;
};
