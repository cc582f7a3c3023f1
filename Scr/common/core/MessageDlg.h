#pragma once
#include <QList>
#include <QString>

// The program's message boxes: the one way the program tells or asks the user anything.
// Texts may carry the mark-up <B>, <I>, <BR>, <FONT …>, <P …> and <IND …>.
bool MessageDlgInfo(const QString& message);
bool MessageDlgErreur(const QString& message);
// true only when the user answered "Oui".
bool MessageDlgInfoAsk(const QString& statement, const QString& question);
// The same question with the two buttons' own captions ("Visualiser", "Fermer"): true only when
// the first ends the box.
bool MessageDlgInfoAsk(const QString& statement, const QString& question, const QString& btn1,
                       const QString& btn2);
// The satisfaction-survey confirmation; nePlusDemander receives the check box when the answer is "Non".
bool MessageDlgInfoAskEnq(bool& nePlusDemander);
// The question of three answers: two texts (what stands between <B> and </B> in bold), the first
// two buttons' captions ("Oui" and "Non" when empty) and "Abandonner". 0, 1 or 2 for the button
// chosen; 2 when the box is closed otherwise.
int MessageDlgInfoAsk_3Btn(const QString& ligne1, const QString& ligne2, const QString& btn1 = {},
                           const QString& btn2 = {});
// The toolkit's standard error dialog with one OK button, for the few places that deliberately
// do not use the program's own boxes (the update-error translation).
void MessageDlgStandard(const QString& message);

// What shows the boxes. The window kit installs its windows in the application context at
// start-up (common/ui/KitFenetres.h), tests the seam below. With nothing installed (a program
// without windows), a box writes its text to the standard error output and a question is
// answered "Non".
class IBoitesMessages {
public:
    virtual ~IBoitesMessages() = default;
    virtual bool Info(const QString& message) = 0;
    virtual bool Erreur(const QString& message) = 0;
    virtual bool InfoAsk(const QString& statement, const QString& question) = 0;
    // The question whose buttons have captions of their own; answered as the plain one unless
    // the boxes draw them.
    virtual bool InfoAskBoutons(const QString& statement, const QString& question, const QString& btn1,
                                const QString& btn2) {
        (void)btn1, (void)btn2;
        return InfoAsk(statement, question);
    }
    virtual bool InfoAskEnq(bool& nePlusDemander) = 0;
    virtual void Standard(const QString& message) = 0;
    // Without a window to ask in, "Abandonner".
    virtual int InfoAsk3Btn(const QString& ligne1, const QString& ligne2, const QString& btn1,
                            const QString& btn2) {
        (void)ligne1, (void)ligne2, (void)btn1, (void)btn2;
        return 2;
    }
};

// Test seam: while installed, no window opens; every box is recorded and answered from a queue.
namespace MessageSeam {
enum class Kind { Info, Erreur, InfoAsk, InfoAskEnq, Standard, InfoAsk3Btn };
struct Shown {
    Kind kind;
    QString text;
    QString question;
};
// Puts the seam in front of the boxes of the application context; uninstall puts those back.
void install();
void uninstall();
bool installed();
// Answers for the next confirmation boxes, in order; an empty queue answers "Non" (and
// "Abandonner" to a question of three answers, which takes "Oui" as 0 and "Non" as 1).
void queueAnswer(bool oui, bool nePlusDemander = false);
// The button (0, 1 or 2) the next question of three answers gets.
void queueChoix(int choix);
// The boxes shown since the seam was installed or cleared (none while it is not installed).
const QList<Shown>& shown();
void clear();
} // namespace MessageSeam
