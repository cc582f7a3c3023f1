#pragma once
#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

class QKeyEvent;

// Base of the program's windows. With key preview on, the window sees every key typed in any
// of its controls before the control does, and its key policy may consume it.
//
// The key policy: a window states, once in its constructor, what Escape and Enter do in it and
// its shortcuts (EchapFerme, EchapAppelle, EntreeValide, EntreeAvance, Raccourci), instead of
// handling keys itself. The rules are tried in the order stated; the first that takes the key
// consumes it, and a key no rule takes goes on to the focused control. Stating a rule turns key
// preview on. An EAbort raised by a rule's action ends the key silently; any other error is shown
// in the error box; both consume the key.
class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on);

    // How Escape closes the window.
    enum class Fermeture {
        Close,  // close(): the window's close event decides
        Reject, // reject()
        Accept  // accept()
    };
    // Which modifiers a rule accepts with its key.
    enum class Modificateurs {
        Tous,  // any
        Aucun, // none of Ctrl, Alt, Shift and Meta
    };
    // Whether a rule takes the key where the focus is.
    using SiFocus = std::function<bool(QWidget* focus)>;

    // Escape closes the window.
    void EchapFerme(Fermeture facon, Modificateurs m = Modificateurs::Tous);
    // Escape runs action (the window's "Fermer" or "Annuler").
    void EchapAppelle(std::function<void()> action, Modificateurs m = Modificateurs::Tous);
    // Enter (Return or the keypad's Enter) validates: runs action, where si holds (everywhere when
    // unset).
    void EntreeValide(std::function<void()> action, SiFocus si = {});
    // Enter moves on to the next control, as Tab does, where si holds (everywhere when unset);
    // elsewhere the control keeps the key (a button's click, a text's new line).
    void EntreeAvance(SiFocus si = {});
    // The key with exactly these of Ctrl, Alt and Shift (Qt::ControlModifier: Ctrl alone) runs
    // action, while si holds when given; otherwise the control gets the key.
    void Raccourci(int touche, Qt::KeyboardModifiers modificateurs, std::function<void()> action,
                   std::function<bool()> si = {});
    // Any other rule: returns true to consume the key.
    void RegleTouche(std::function<bool(QKeyEvent*)> regle);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool appliquerPolitique(QKeyEvent* e);

    std::vector<std::function<bool(QKeyEvent*)>> regles_;
    bool keyPreview_ = false;
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastTarget_;
    ulong lastKeyTime_ = 0;
    int lastKeyCode_ = 0;
    Qt::KeyboardModifiers lastModifiers_;
};
