#pragma once
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "settings/core/MReference.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QStringList>
#include <ostream>
#include <utility>

// The texts as gtest prints them in a failure.
inline void PrintTo(const QString& texte, std::ostream* os) {
    *os << '"' << texte.toStdString() << '"';
}

// A real database holding the company's settings, with the central data module open on it, for
// the payments' data modules.
struct BasePaiements {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    QStringList focus;

    BasePaiements() {
        EcrireParametresValides();
        CreerObjetsParametres();
    }
    void brancher(TMdReference& md) {
        md.MontrerControle = [this](const QString& nom) { focus << nom; };
        MessageSeam::clear();
    }
    // Runs a save: the errors shown and the controls focused when refused, empty texts when it
    // passed.
    template <class F> std::pair<QString, QString> essayer(F&& action) {
        MessageSeam::clear();
        focus.clear();
        try {
            action();
        } catch (const EAbort&) {
            return {shownTexts(MessageSeam::Kind::Erreur).join(QStringLiteral(" | ")),
                    focus.join(QStringLiteral(","))};
        }
        return {};
    }
    std::pair<QString, QString> poster(TMdReference& md) {
        return essayer([&] { md.Enregistrer(); });
    }
    static void champs(TDataSet& ds, std::initializer_list<std::pair<const char*, QVariant>> valeurs) {
        for (const auto& [nom, v] : valeurs)
            ds.FieldByName(QString::fromLatin1(nom)).SetValue(v);
    }
    static int nb(const char* sql) { return ValeurSql(QString::fromUtf8(sql)).toInt(); }
};

inline QString Obligatoire(const char* libelle) {
    return QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire").arg(QString::fromUtf8(libelle));
}
inline std::pair<QString, QString> Refuse(const QString& message, const char* controle) {
    return {message, QString::fromLatin1(controle)};
}
inline const std::pair<QString, QString> kAccepte;
