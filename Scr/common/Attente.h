#pragma once
#include <QWidget>
#include <memory>

class QLabel;

// Plain centred waiting windows, shown without modality while a long step runs.
class TFrmAttenteBase : public QWidget {
    Q_OBJECT
public:
    QLabel* LblAttente() const { return lblAttente_; }
    void setTexte(const QString& texte);

protected:
    TFrmAttenteBase(const QString& caption, const QString& texte, QWidget* parent);

private:
    QLabel* lblAttente_;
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

// Shows a waiting window (repainted at once) and the hourglass for the life of the object; the
// window is freed and the cursor restored whatever happens.
class AttenteGuard {
public:
    explicit AttenteGuard(std::unique_ptr<TFrmAttenteBase> fenetre, const QString& texte = {});
    ~AttenteGuard();
    AttenteGuard(const AttenteGuard&) = delete;
    AttenteGuard& operator=(const AttenteGuard&) = delete;

    TFrmAttenteBase* fenetre() const { return fenetre_.get(); }
    // Changes the label and repaints the window.
    void setTexte(const QString& texte);

private:
    std::unique_ptr<TFrmAttenteBase> fenetre_;
};
