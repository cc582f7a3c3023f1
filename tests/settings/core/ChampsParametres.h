#pragma once
// The fields of a settings object as tables of cases: where each comes from, what it reads from a
// filled row and from an empty table, and how it is read and set. One harness then checks any
// object: loaded empty, loaded filled, and every setter changing its own field only.
#include "platform/data/DbValues.h"
#include "platform/data/FirebirdDriver.h"

#include <QDateTime>
#include <QMap>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// What a failed comparison shows of a value.
inline void PrintTo(const QVariant& valeur, std::ostream* os) {
    *os << valeur.typeName() << "(" << valeur.toString().toStdString() << ")";
}

namespace champs {

// Every value in one form, so that a table compares a field whatever its C++ type.
inline QVariant v(bool b) {
    return b;
}
inline QVariant v(int n) {
    return qlonglong(n);
}
inline QVariant v(quint8 n) {
    return qlonglong(n);
}
inline QVariant v(uint n) {
    return qlonglong(n);
}
inline QVariant v(double d) {
    return d;
}
inline QVariant v(const char* s) {
    return QString::fromUtf8(s);
}
inline QVariant v(const QString& s) {
    return s;
}
inline QVariant v(const QDateTime& d) {
    return d;
}
inline QVariant v(const QDate& d) {
    return d;
}

// Another value of the same type: what a setter is given.
inline bool autre(bool b) {
    return !b;
}
inline int autre(int n) {
    return n + 7;
}
inline quint8 autre(quint8 n) {
    return quint8(n + 1);
}
inline uint autre(uint n) {
    return n ^ 0x010203u;
}
inline double autre(double d) {
    return d + 1.25;
}
inline QString autre(const QString& s) {
    return s + QStringLiteral("-autre");
}
inline QDateTime autre(const QDateTime& d) {
    return d.isValid() ? d.addDays(1) : QDateTime(QDate(2020, 1, 2), QTime(3, 4));
}
inline QDate autre(const QDate& d) {
    return d.isValid() ? d.addDays(1) : QDate(2020, 1, 2);
}

inline QDateTime dt(int a, int m, int j, int h = 0, int mi = 0) {
    return QDateTime(QDate(a, m, j), QTime(h, mi));
}

template <class T> struct Champ {
    const char* nom;
    const char* colonne; // "TABLE.COLUMN" the filled row writes; null for a field not read from one
    QVariant stocke;     // what the filled row holds there
    QVariant lu;         // the field once that row is read
    QVariant vide;       // the field with no row
    QVariant (*lire)(const T&);
    void (*changer)(T&);
};

// A field whose accessor and setter follow the names of the field (FEntRaisoc: EntRaisoc(),
// SetEntRaisoc()); CHAMP_LU when the accessor is named otherwise.
#define CHAMP_LU(T, Nom, Lire, colonne, stocke, lu, vide)                                                    \
    champs::Champ<T> {                                                                                       \
#Nom, colonne, stocke, champs::v(lu), champs::v(vide),                                               \
            [](const T& o) { return champs::v(o.Lire()); },                                                  \
                                                         [](T & o) { o.Set##Nom(champs::autre(o.Lire())); }  \
    }
#define CHAMP(T, Nom, colonne, stocke, lu, vide) CHAMP_LU(T, Nom, Nom, colonne, stocke, lu, vide)

// Columns written beside the fields' own, per table (a key, the flag that selects the row).
using Autres = QMap<QString, QVariantMap>;

// Empties the tables of the fields, then, when remplir, writes one row in each with the fields'
// stored values and the other columns given.
template <class T>
void ecrireLignes(FbDriver::FbConnection& db, const std::vector<Champ<T>>& liste, bool remplir,
                  const Autres& autres = {}) {
    QMap<QString, QVariantMap> lignes;
    for (const Champ<T>& c : liste)
        if (c.colonne) {
            const QStringList tc = QString::fromLatin1(c.colonne).split(QLatin1Char('.'));
            lignes[tc[0]][tc[1]] = c.stocke;
        }
    for (auto it = lignes.begin(); it != lignes.end(); ++it) {
        db.executeSql(QStringLiteral("DELETE FROM ") + it.key());
        if (!remplir)
            continue;
        QVariantMap valeurs = it.value();
        for (auto a = autres.value(it.key()).cbegin(); a != autres.value(it.key()).cend(); ++a)
            valeurs.insert(a.key(), a.value());
        QStringList noms, marques;
        for (auto c = valeurs.cbegin(); c != valeurs.cend(); ++c) {
            noms << c.key();
            marques << QLatin1Char(':') + c.key();
        }
        auto ins = db.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(it.key(), noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))));
        for (auto c = valeurs.cbegin(); c != valeurs.cend(); ++c)
            ins->setParam(c.key(), c.value());
        ins->execute();
    }
}

// Timestamps compare on the date and time they show, whatever their time spec.
inline QVariant valeurComparable(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime ? QVariant(ToWallClock(v.toDateTime())) : v;
}

template <class T> void verifierValeurs(const std::vector<Champ<T>>& liste, const T& o, bool vide) {
    for (const Champ<T>& c : liste)
        EXPECT_EQ(valeurComparable(c.lire(o)), valeurComparable(vide ? c.vide : c.lu))
            << c.nom << (vide ? " (no row)" : " (row read)");
}

// Each setter changes its own field to the value given, and no other field.
template <class T> void verifierSetters(const std::vector<Champ<T>>& liste, T o) {
    auto valeurs = [&liste](const T& x) {
        std::vector<QVariant> r;
        for (const Champ<T>& c : liste)
            r.push_back(c.lire(x));
        return r;
    };
    for (size_t i = 0; i < liste.size(); ++i) {
        const std::vector<QVariant> avant = valeurs(o);
        liste[i].changer(o);
        const std::vector<QVariant> apres = valeurs(o);
        for (size_t j = 0; j < liste.size(); ++j)
            if (j == i)
                EXPECT_NE(apres[j], avant[j]) << "Set" << liste[i].nom << " left its field unchanged";
            else
                EXPECT_EQ(apres[j], avant[j]) << "Set" << liste[i].nom << " changed " << liste[j].nom;
    }
}

// The whole check of an object read from the database: from empty tables, from filled rows, then
// its setters.
template <class T>
void verifierObjet(FbDriver::FbConnection& db, const std::vector<Champ<T>>& liste, const Autres& autres,
                   const std::function<T()>& creer) {
    ecrireLignes(db, liste, false);
    verifierValeurs(liste, creer(), true);
    ecrireLignes(db, liste, true, autres);
    const T lu = creer();
    verifierValeurs(liste, lu, false);
    verifierSetters(liste, lu);
}

} // namespace champs
