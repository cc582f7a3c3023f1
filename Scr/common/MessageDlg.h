#pragma once
#include <QList>
#include <QString>
#include <memory>

class QDialog;

// The program's message boxes: the one way the program tells or asks the user anything.
// Texts may carry the mark-up <B>, <I>, <BR>, <FONT …>, <P …> and <IND …>.
bool MessageDlgInfo(const QString& message);
bool MessageDlgErreur(const QString& message);
// true only when the user answered "Oui".
bool MessageDlgInfoAsk(const QString& statement, const QString& question);
// The satisfaction-survey confirmation; nePlusDemander receives the check box when the answer is "Non".
bool MessageDlgInfoAskEnq(bool& nePlusDemander);
// The toolkit's standard error dialog with one OK button, for the few places that deliberately
// do not use the program's own boxes (the update-error translation).
void MessageDlgStandard(const QString& message);

// Test seam: while installed, no window opens; every box is recorded and answered from a queue.
namespace MessageSeam {
enum class Kind { Info, Erreur, InfoAsk, InfoAskEnq, Standard };
struct Shown {
    Kind kind;
    QString text;
    QString question;
};
void install();
void uninstall();
bool installed();
// Answers for the next confirmation boxes, in order; an empty queue answers "Non".
void queueAnswer(bool oui, bool nePlusDemander = false);
const QList<Shown>& shown();
void clear();
// Called by the box routines; returns the queued answer (true for information and error boxes).
bool record(Kind kind, const QString& text, const QString& question, bool* nePlusDemander);
// The window a box would show for these texts, built and sized but neither shown nor run, so that
// tests can look at it (labels, sizes, a screenshot). Null for Kind::Standard.
std::unique_ptr<QDialog> buildWindow(Kind kind, const QString& text, const QString& question = {});
} // namespace MessageSeam
