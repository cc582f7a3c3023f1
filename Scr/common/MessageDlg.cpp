/*
 * Shows the program's message boxes through Qt or, while the test seam is installed, records each
 * call and takes the answer from a queue. The box functions check the seam first, so no window is
 * built in that mode. Recorded boxes and queued answers are shared by the whole process and
 * emptied by both install and uninstall, so answers must be queued after install and records read
 * before uninstall.
 */
#include "common/MessageDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

namespace MessageSeam {
namespace {
struct Answer {
    bool oui;
    bool nePlusDemander;
};
bool gInstalled = false;
QList<Shown> gShown;
QList<Answer> gAnswers;
} // namespace

void install() {
    gInstalled = true;
    clear();
}
void uninstall() {
    gInstalled = false;
    clear();
}
bool installed() {
    return gInstalled;
}
void queueAnswer(bool oui, bool nePlusDemander) {
    gAnswers.append({oui, nePlusDemander});
}
const QList<Shown>& shown() {
    return gShown;
}
void clear() {
    gShown.clear();
    gAnswers.clear();
}

bool record(Kind kind, const QString& text, const QString& question, bool* nePlusDemander) {
    gShown.append({kind, text, question});
    // These kinds ask nothing, so they leave the queue alone and its answers wait for the next
    // real question.
    if (kind == Kind::Info || kind == Kind::Erreur || kind == Kind::Standard)
        return true;
    Answer a{false, false};
    if (!gAnswers.isEmpty())
        a = gAnswers.takeFirst();
    // The check box counts only with "Non": a queued (true, true) gives false here, (false, true)
    // gives true.
    if (nePlusDemander)
        *nePlusDemander = a.oui ? false : a.nePlusDemander;
    return a.oui;
}
} // namespace MessageSeam

namespace {
// Only the line-break mark-up is rewritten, in any letter case; everything else reaches Qt
// unchanged.
QString toRichText(const QString& markup) {
    QString html = markup;
    html.replace(QLatin1String("<BR>"), QLatin1String("<br>"), Qt::CaseInsensitive);
    return html;
}

bool ask(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, toRichText(text), QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Oui"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Non"));
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box or pressing Escape counts as "Non", while Enter takes the default "Oui".
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
} // namespace

bool MessageDlgInfo(const QString& message) {
    if (MessageSeam::installed())
        return MessageSeam::record(MessageSeam::Kind::Info, message, {}, nullptr);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), toRichText(message),
                    QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool MessageDlgErreur(const QString& message) {
    if (MessageSeam::installed())
        return MessageSeam::record(MessageSeam::Kind::Erreur, message, {}, nullptr);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erreur"), toRichText(message), QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool MessageDlgInfoAsk(const QString& statement, const QString& question) {
    if (MessageSeam::installed())
        return MessageSeam::record(MessageSeam::Kind::InfoAsk, statement, question, nullptr);
    return ask(QStringLiteral("Confirmation"), statement + QStringLiteral("<br>") + question);
}

bool MessageDlgInfoAskEnq(bool& nePlusDemander) {
    if (MessageSeam::installed())
        return MessageSeam::record(MessageSeam::Kind::InfoAskEnq, {}, {}, &nePlusDemander);
    nePlusDemander = false;
    return ask(QStringLiteral("Confirmation"), QString());
}

void MessageDlgStandard(const QString& message) {
    if (MessageSeam::installed()) {
        MessageSeam::record(MessageSeam::Kind::Standard, message, {}, nullptr);
        return;
    }
    // The text is passed as given, without toRichText, and the active window becomes the parent of
    // the box.
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}
