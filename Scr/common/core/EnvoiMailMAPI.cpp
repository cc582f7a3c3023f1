#include "common/core/EnvoiMailMAPI.h"

#include "platform/context/ApplicationContext.h"
#include "platform/os/WorkFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {

// An address that xdg-email takes as an address and nothing else: no leading "-" (an option),
// no "?" or "&" (parameters of a mailto link, which could add recipients or attachments), no
// "mailto:" of its own, no control character.
bool emAdresseSure(const QString& a) {
    if (a.startsWith(u'-') || a.contains(u'?') || a.contains(u'&') ||
        a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return false;
    for (QChar c : a)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

} // namespace

bool EnvoiMailMAPI(const QString& sujet, const QString& corps, const QString& nomExpediteur,
                   const QString& adresseExpediteur, const QString& nomDestinataire,
                   const QString& adresseDestinataire, const QStringList& piecesJointes,
                   int classeDestinataire, int inutilise) {
    Q_UNUSED(nomExpediteur);
    Q_UNUSED(adresseExpediteur);
    Q_UNUSED(inutilise);
    const QString programme = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (programme.isEmpty())
        return false;

    // xdg-email refuses an option given an empty text: an empty subject or body is left out.
    QStringList args{QStringLiteral("--utf8")};
    if (!sujet.isEmpty())
        args << QStringLiteral("--subject") << sujet;
    if (!corps.isEmpty())
        args << QStringLiteral("--body") << corps;
    for (const QString& piece : piecesJointes) {
        const QFileInfo fi(piece);
        if (!fi.isFile())
            return false;
        args << QStringLiteral("--attach") << fi.absoluteFilePath();
    }
    // A name given without an address stands in for it when it is an address itself (the
    // callers' "contact" mails). xdg-email takes addresses only and fails on anything else, so a
    // bare name or an entry without "@" is not passed: the message still opens, and the user
    // completes the recipient in the mail program, which shows every message before sending.
    const QString destinataire =
        adresseDestinataire.trimmed().isEmpty() ? nomDestinataire : adresseDestinataire;
    static const QRegularExpression separateurs(QStringLiteral("[;,]"));
    QStringList adresses;
    for (const QString& a : destinataire.split(separateurs, Qt::SkipEmptyParts)) {
        const QString t = a.trimmed();
        if (t.isEmpty())
            continue;
        if (!emAdresseSure(t))
            return false;
        if (t.contains(u'@'))
            adresses << t;
    }
    QStringList positionnelles;
    for (const QString& a : adresses) {
        if (classeDestinataire == MAPI_CC)
            args << QStringLiteral("--cc") << a;
        else if (classeDestinataire == MAPI_BCC)
            args << QStringLiteral("--bcc") << a;
        else
            positionnelles << a;
    }
    args << positionnelles;

    QProcess process;
    process.setProgram(programme);
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(10000))
        return false;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void ChargerMessages() {
    IMessagerieLocale* module = AppContext.localMail;
    if (!module)
        return;
    module->SetChargement(true);
    const auto fin = qScopeGuard([module] { module->SetChargement(false); }); // also on failure
    module->ChargerListe(WorkFolder::file(QStringLiteral("messages.dat")));
}
