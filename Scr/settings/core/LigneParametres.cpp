#include "settings/core/LigneParametres.h"

LigneParametres::LigneParametres(const QString& sql,
                                 std::initializer_list<std::pair<const char*, QVariant>> parametres) {
    q_.SetDroits(TQrCustomSigma::DroitOuvrir);
    q_.SetSQL(sql);
    for (const auto& [nom, valeur] : parametres)
        q_.ParamByName(QString::fromLatin1(nom)).SetValue(valeur);
    q_.Open();
}

TField* LigneParametres::Champ(const char* colonne) const {
    // The column is looked up even with no row, so that a misspelt name fails on an empty table too.
    TField& f = q_.FieldByName(QString::fromLatin1(colonne));
    return q_.IsEmpty() || f.IsNull() ? nullptr : &f;
}

bool LigneParametres::Flag(const char* colonne) const {
    const TField* f = Champ(colonne);
    return f && f->AsString() == QLatin1String("T");
}

QString LigneParametres::Texte(const char* colonne) const {
    const TField* f = Champ(colonne);
    return f ? f->AsString() : QString();
}

int LigneParametres::Entier(const char* colonne) const {
    const TField* f = Champ(colonne);
    return f ? f->AsInteger() : 0;
}

double LigneParametres::Reel(const char* colonne) const {
    const TField* f = Champ(colonne);
    return f ? f->AsFloat() : 0.0;
}

QDateTime LigneParametres::DateHeure(const char* colonne) const {
    const TField* f = Champ(colonne);
    const QDateTime d = f ? f->AsDateTime() : QDateTime();
    // Older editions wrote the zero date out as its day, 30/12/1899 at midnight; compared on its
    // date and time, whatever the time zone of the value.
    if (d.isValid() && d.date() == QDate(1899, 12, 30) && d.time() == QTime(0, 0))
        return QDateTime();
    return d;
}
