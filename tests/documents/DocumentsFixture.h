#pragma once
#include "common/core/MBaseFactDev.h"
#include "documents/ui/ScanFenetres.h"
#include "platform/scan/UWIAScan.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Typed into a data-aware edit, then the edit left.
inline void Saisir(QLineEdit* e, const QString& texte) {
    e->setText(texte);
    emit e->textEdited(texte);
    if (FieldBinder* b = FieldBinder::Of(e))
        b->CommitTyped();
}
// An item of a combo chosen by the user.
inline void Choisir(QComboBox* c, const QString& texte) {
    const int i = c->findText(texte);
    ASSERT_GE(i, 0) << texte.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// --- a scanner library of the tests' own: devices described by their properties, and a transfer
// that gives a picture of the extents written, fails or is abandoned as told.

class ProprietesFictives : public IWiaProprietes {
public:
    std::map<int, QVariant> valeurs;
    std::set<int> lectureSeule;
    int resolutionMin = 1; // a resolution written below it is refused, as devices do
    bool Existe(int id) override { return valeurs.count(id) > 0; }
    QVariant Lire(int id) override {
        if (!Existe(id))
            throw std::runtime_error("no such property");
        return valeurs.at(id);
    }
    void Ecrire(int id, const QVariant& v) override {
        if (lectureSeule.count(id))
            throw std::runtime_error("read-only");
        if ((id == WiaPropriete::ResolutionX || id == WiaPropriete::ResolutionY) && v.toInt() < resolutionMin)
            throw std::runtime_error("resolution refused");
        valeurs[id] = v;
    }
    bool LectureSeule(int id) override { return lectureSeule.count(id) > 0; }
};

struct ScannerFictif {
    QString nom;
    std::shared_ptr<ProprietesFictives> peripherique = std::make_shared<ProprietesFictives>();
    std::shared_ptr<ProprietesFictives> element = std::make_shared<ProprietesFictives>();
    // An A4 flatbed of 1200 DPI.
    static ScannerFictif A4(const QString& nom) {
        ScannerFictif s{nom};
        s.peripherique->valeurs = {{WiaPropriete::LargeurVitre, 8500},
                                   {WiaPropriete::HauteurVitre, 11690},
                                   {WiaPropriete::ResolutionOptiqueX, 1200},
                                   {WiaPropriete::ResolutionOptiqueY, 1200}};
        for (int id : {WiaPropriete::TypeDonnees, WiaPropriete::Intention, WiaPropriete::Profondeur,
                       WiaPropriete::Luminosite, WiaPropriete::Contraste})
            s.element->valeurs[id] = 0;
        return s;
    }
};

class BibliothequeFictive : public IWiaBibliotheque {
public:
    enum class Transfert { Image, Erreur, Abandon };
    std::vector<ScannerFictif> scanners;
    bool absente = false; // no imaging library on the machine
    Transfert transfert = Transfert::Image;
    int etapes = 1;    // progression steps of a transfer
    int pauseMs = 0;   // between two steps
    int connecte = -1; // index of the device last connected

    std::unique_ptr<IWiaGestionnaire> CreerGestionnaire() override;
    std::optional<WiaFichierImage> Transferer(IWiaElement& element, const QString& format,
                                              const WiaProgression& progression) override;
};

// The library of the scanning windows while it lives.
struct BibliothequeInstallee {
    std::shared_ptr<BibliothequeFictive> b = std::make_shared<BibliothequeFictive>();
    BibliothequeInstallee() { RemplacerBibliothequeScanner(b); }
    ~BibliothequeInstallee() { RemplacerBibliothequeScanner(nullptr); }
    BibliothequeFictive* operator->() const { return b.get(); }
};

// SANE's own test device alone ("test:0": colour, a bed of 200 mm square), then the settings
// given; read at SANE's next start (the configuration folder is the process's, set at its start).
void ConfigurerSane(const QByteArray& suite = {});

// --- the attachments' business: the settings of EcrireParametresValides and the document types
// of a new file ("Facture", "Contrat", "Devis"...), the client CL001 "Dupont", the invoice FA-1 and the quote
// DV-1 of it, the supplier FO001 "Papeterie" and its order CF-1, the expense 5 and the receipt 7 of the year
// 1, and a folder of the test's own for the files.
struct Documents {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    QTemporaryDir dossier;

    Documents() {
        EcrireParametresValides();
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF) VALUES ('CL001', 'Dupont', 'T')");
        for (const char* t : {"FA", "DV"})
            ExecuterSql(
                "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, ID_EXERCICE) VALUES (:N, :T, "
                "'CL001', 'Dupont', 1)",
                {{"N", QString::fromLatin1(t) + QStringLiteral("-1")}, {"T", QString::fromLatin1(t)}});
        ExecuterSql("INSERT INTO FOURNISSEUR (FOU_CODE, FOU_RAISOC) VALUES ('FO001', 'Papeterie')");
        ExecuterSql(
            "INSERT INTO FOU_BDC (DF_NUM, FOU_CODE, FOU_RAISOC) VALUES ('CF-1', 'FO001', 'Papeterie')");
        ExecuterSql("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_REF) VALUES (1, 5, 'ACH-5')");
        ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_REF) VALUES (1, 7, 1, 'REC-7')");
        CreerObjetsParametres();
        MessageSeam::clear();
    }

    // A path in the test's folder.
    QString chemin(const QString& nom) const { return dossier.filePath(nom); }
    // A file of that content in the test's folder (its sub-folders made); its path.
    QString fichier(const QString& nom, const QByteArray& contenu = "contenu") const {
        const QString p = chemin(nom);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(contenu);
        return p;
    }
    // An attachment row; its ID.
    static int document(const QString& libelle, const QString& type, int dfType, const QString& cliCode = {},
                        const QString& dfNum = {}, const QString& chemin = {}, const QString& fichier = {}) {
        static int id = 100;
        ExecuterSql(
            "INSERT INTO DOCUMENTS (ID, LIBELLE, TYPE_DOC, DF_TYPE, CLI_CODE, DF_NUM, CHEMIN, FICHIER) "
            "VALUES (:I, :L, :T, :D, :C, :N, :CH, :F)",
            {{"I", ++id},
             {"L", libelle},
             {"T", type},
             {"D", QString::number(dfType)},
             {"C", cliCode.isEmpty() ? QVariant() : QVariant(cliCode)},
             {"N", dfNum.isEmpty() ? QVariant() : QVariant(dfNum)},
             {"CH", chemin},
             {"F", fichier}});
        return id;
    }
    static QByteArray contenu(const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static int nombreDocuments() {
        return ValeurSql(QStringLiteral("SELECT COUNT(*) FROM DOCUMENTS")).toInt();
    }
};
