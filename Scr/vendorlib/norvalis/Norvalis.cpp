// The name-check library: four exports, each taking one wide string (UTF-16, its length in bytes
// in the four bytes before the first character, a zero after the last) and answering one byte,
// 1 when the text is accepted, 0 otherwise. The rules are those of the personal-services data
// sent to the URSSAF: names and first names, a French mobile number, an e-mail address.
#include <QRegularExpression>
#include <QString>
#include <cstring>

#ifdef _WIN32
#define NORVALIS_EXPORT extern "C" __declspec(dllexport)
#define NORVALIS_APPEL __stdcall
#else
#define NORVALIS_EXPORT extern "C" __attribute__((visibility("default")))
#define NORVALIS_APPEL
#endif

namespace {
QString lire(const char16_t* texte) {
    if (!texte)
        return QString();
    quint32 octets = 0;
    std::memcpy(&octets, reinterpret_cast<const char*>(texte) - sizeof octets, sizeof octets);
    return QString::fromUtf16(texte, qsizetype(octets / 2)).normalized(QString::NormalizationForm_C);
}

unsigned char reponse(bool accepte) {
    return accepte ? 1 : 0;
}

// Letters, with the apostrophe, the hyphen and the blank between them; no digit, no other sign;
// it begins and ends with a letter.
bool nomValide(const QString& nom) {
    static const QRegularExpression motif(QStringLiteral("^\\p{L}(?:[\\p{L}' -]*\\p{L})?$"));
    return motif.match(nom).hasMatch();
}

// 10 digits beginning with 06 or 07, or +33 and 9 digits; no blank.
bool telephoneValide(const QString& numero) {
    static const QRegularExpression motif(QStringLiteral("^(?:0[67][0-9]{8}|\\+33[0-9]{9})$"));
    return motif.match(numero).hasMatch();
}

// A local part of the usual characters, an "@", a domain of two labels or more whose last is
// made of letters; no blank, no dot at either end of the local part nor two in a row.
bool mailValide(const QString& mail) {
    static const QRegularExpression motif(
        QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
                       "@(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z]{2,63}$"));
    return mail.size() <= 254 && motif.match(mail).hasMatch();
}
} // namespace

NORVALIS_EXPORT unsigned char NORVALIS_APPEL IsNomValid(const char16_t* texte) {
    return reponse(nomValide(lire(texte)));
}

NORVALIS_EXPORT unsigned char NORVALIS_APPEL IsPrenomValid(const char16_t* texte) {
    return reponse(nomValide(lire(texte)));
}

NORVALIS_EXPORT unsigned char NORVALIS_APPEL IsNumTelValid(const char16_t* texte) {
    return reponse(telephoneValide(lire(texte)));
}

NORVALIS_EXPORT unsigned char NORVALIS_APPEL IsMailValid(const char16_t* texte) {
    return reponse(mailValide(lire(texte)));
}
