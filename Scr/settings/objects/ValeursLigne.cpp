#include "settings/objects/ValeursLigne.h"

#include "platform/data/Dataset.h"

TField* ValeursLigne::Champ(const char* colonne) const {
    TField& f = ds_.FieldByName(QString::fromLatin1(colonne));
    return ds_.IsEmpty() || f.IsNull() ? nullptr : &f;
}

bool ValeursLigne::Flag(const char* colonne) const {
    const TField* f = Champ(colonne);
    return f && f->AsString() == QLatin1String("T");
}

QString ValeursLigne::Texte(const char* colonne) const {
    const TField* f = Champ(colonne);
    return f ? f->AsString() : QString();
}

int ValeursLigne::Entier(const char* colonne) const {
    const TField* f = Champ(colonne);
    return f ? f->AsInteger() : 0;
}

double ValeursLigne::Reel(const char* colonne) const {
    const TField* f = Champ(colonne);
    return f ? f->AsFloat() : 0.0;
}

QDateTime ValeursLigne::DateHeure(const char* colonne) const {
    const TField* f = Champ(colonne);
    const QDateTime d = f ? f->AsDateTime() : QDateTime();
    // Older editions wrote the zero date out as its day, 30/12/1899 at midnight; compared on its
    // date and time, whatever the time zone of the value.
    if (d.isValid() && d.date() == QDate(1899, 12, 30) && d.time() == QTime(0, 0))
        return QDateTime();
    return d;
}
