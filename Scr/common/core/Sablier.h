#pragma once
#include <QString>
#include <memory>

// The hourglass and the waiting windows while a long step runs. The rules ask for them through
// this interface; the window kit implements it (the windows are those of its unit Attente) and
// installs itself in the application context at start-up. Without it (a test of the rules, a
// program without windows) nothing is shown.

// The waiting windows: "Veuillez patienter quelques instants ..." (Validation), the settings
// save's (Param), the update check's (Maj), and the printing's two "Veuillez patienter quelques
// instants...": while a document is prepared (Chargement) and while a PDF prints (Chrg).
enum class TFenetreAttente { Validation, Param, Maj, Chargement, Chrg };

// What a waiting window shows besides its label, for a long run of many steps: a bar over the
// steps (none when total is 0), a button "Annuler" that asks the run to stop after its current
// step, and its width in pixels (0: its own).
struct TProgressionAttente {
    int total = 0;
    bool annulable = false;
    int largeur = 0;
};

// A waiting window on the screen; freed, it closes.
class IFenetreAttente {
public:
    virtual ~IFenetreAttente() = default;
    // Changes the label and repaints the window.
    virtual void SetTexte(const QString& texte) = 0;
    // Moves the bar to `fait` steps of its total and repaints it.
    virtual void SetProgression(int fait) { (void)fait; }
    // True once the user pressed "Annuler".
    virtual bool Annulee() const { return false; }
};

class IAttente {
public:
    virtual ~IAttente() = default;
    virtual void DebutSablier() = 0;
    // Puts back the cursor that was there before the matching DebutSablier.
    virtual void FinSablier() = 0;
    virtual void RepeindreFenetreActive() = 0;
    // Shows the window without modality, repainted at once; an empty text keeps its own label.
    virtual std::unique_ptr<IFenetreAttente> OuvrirFenetre(TFenetreAttente fenetre, const QString& texte,
                                                           const TProgressionAttente& progression) = 0;
};

// The hourglass cursor while the object lives; the previous cursor comes back whatever happens.
class HourglassGuard {
public:
    HourglassGuard();
    ~HourglassGuard();
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;

private:
    std::shared_ptr<IAttente> attente_; // the one that set the hourglass puts it back
};

// Shows a waiting window and the hourglass for the life of the object; the window is freed and
// the cursor restored whatever happens.
class AttenteGuard {
public:
    explicit AttenteGuard(TFenetreAttente fenetre, const QString& texte = {},
                          const TProgressionAttente& progression = {});
    ~AttenteGuard();
    AttenteGuard(const AttenteGuard&) = delete;
    AttenteGuard& operator=(const AttenteGuard&) = delete;

    // Changes the label and repaints the window.
    void setTexte(const QString& texte);
    // Moves the bar; true once the user asked the run to stop (never without a window).
    void setProgression(int fait);
    bool annulee() const;

private:
    std::shared_ptr<IAttente> attente_;
    std::unique_ptr<IFenetreAttente> fenetre_;
};

// Repaints the active window before a step that holds the window thread.
void RepeindreFenetreActive();
