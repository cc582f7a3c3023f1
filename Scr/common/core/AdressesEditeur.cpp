#include "common/core/AdressesEditeur.h"

#include "platform/os/WorkFolder.h"

#include <QSettings>
#include <QUrl>

namespace {
struct DefAdresse {
    AdresseEditeur adresse;
    const char* cle;
    const char* defaut;
};
const DefAdresse kAdresses[] = {
    {AdresseEditeur::SiteWeb, "SiteWeb", "https://www.brevalis.fr/"},
    {AdresseEditeur::Blog, "Blog", "https://www.brevalis.fr/blog/"},
    {AdresseEditeur::ReseauSocial1, "ReseauSocial1", "https://www.facebook.com/brevalis"},
    {AdresseEditeur::ReseauSocial2, "ReseauSocial2", "https://www.linkedin.com/company/brevalis"},
    {AdresseEditeur::Enquete, "Enquete", "https://www.brevalis.fr/enquete-satisfaction/"},
    {AdresseEditeur::ArticleSAP, "ArticleSAP", "https://www.brevalis.fr/avance-immediate/"},
    {AdresseEditeur::ManuelBrevalis, "ManuelBrevalis", "https://www.brevalis.fr/manuels/brevalis-me.pdf"},
    {AdresseEditeur::ManuelDebours, "ManuelDebours", "https://www.brevalis.fr/manuels/debours.pdf"},
    {AdresseEditeur::ManuelSAP, "ManuelSAP", "https://www.brevalis.fr/manuels/services-a-la-personne.pdf"},
    {AdresseEditeur::ManuelAvanceImmediate, "ManuelAvanceImmediate",
     "https://www.brevalis.fr/manuels/avance-immediate.pdf"},
};

QString aeLire(const char* cle, const QString& defaut) {
    const auto s = UserSettings::open();
    const QString v = s->value(QStringLiteral("Editeur/") + QLatin1String(cle)).toString().trimmed();
    return v.isEmpty() ? defaut : v;
}
} // namespace

QString Adresse(AdresseEditeur adresse) {
    for (const DefAdresse& d : kAdresses)
        if (d.adresse == adresse)
            return aeLire(d.cle, QString::fromUtf8(d.defaut));
    return {};
}

QString ProgrammeCalculatrice() {
#ifdef Q_OS_WIN
    return aeLire("Calculatrice", QStringLiteral("calc.exe"));
#else
    return aeLire("Calculatrice", QStringLiteral("gnome-calculator"));
#endif
}

QUrl AdresseDepuisTexte(const QString& texte) {
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return {};
    const QUrl url(t, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1)
        return url;
    // No scheme (a drive letter is one character, not a scheme): a bare host name.
    if (url.scheme().isEmpty() && !t.startsWith(QLatin1Char('/')) && !t.startsWith(QLatin1Char('.')))
        return QUrl(QStringLiteral("http://") + t, QUrl::StrictMode);
    return url;
}
