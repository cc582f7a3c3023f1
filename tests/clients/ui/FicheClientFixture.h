/*
 * Sets up the client card for a test: a database seeded with one client, the settings objects, the
 * client module and, on demand, the card's window. The constructor prepares the data; creer() or
 * modifier() puts the module's current record in insert or edit and then opens the card on it
 * through ouvrir(). The remaining helpers work the open card by object name and need one of those
 * two calls first.
 */
#pragma once
#include "clients/core/MClient.h"
#include "clients/ui/FAjoutModClient_2.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/Pilote.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The client card on the fixture's company (client codes "CL" and 3 digits), its client module
// open as the client list opens it. "Durand" (CL001, a private client titled "M.") exists with
// its four address and phone rows; the card opens on a new client (creer) or on one that exists
// (modifier).
struct Fiche {
    // Members are destroyed in reverse order, so the database outlives the modules that use it,
    // and the card goes before the module it refers to.
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    std::unique_ptr<TMdClient> md;
    std::unique_ptr<TFrmAjoutModClient_2> frm;

    explicit Fiche(const std::function<void()>& avant = {}) {
        EcrireParametresValides();
        ExecuterSql(
            "INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CIVILITE, ACTIF, PRG_FIDELITE, CLI_ADR_F, "
            "CLI_ADR_FACT) VALUES ('CL001', 'PP', 'DURAND Paul', 3, 'T', 'T', 0, 0)");
        ExecuterSql(
            "INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_BP, CLI_CP, CLI_VILLE, CLI_PAYS, "
            "ADR_INCONNUE, "
            "ADR_FORCEE) VALUES ('CL001', '3 rue de Siam', 'BP 12', '29200', 'BREST', 'France', 'F', 'F')");
        ExecuterSql(
            "INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, ADR_INCONNUE, ADR_FORCEE) "
            "VALUES ('CL001', '3 rue de Siam', '29200', 'BREST', 'France', 'F', 'F')");
        ExecuterSql(
            "INSERT INTO CLI_ADR_FACT (CLI_CODE, CLI_ADR1_FACT, CLI_CP_FACT, CLI_VILLE_FACT, CLI_PAYS_FACT, "
            "ADR_INCONNUE, ADR_FORCEE) VALUES ('CL001', '3 rue de Siam', '29200', 'BREST', 'France', 'F', "
            "'F')");
        ExecuterSql(
            "INSERT INTO CLI_TEL (CLI_CODE, CLI_PREF_TEL, CLI_TEL_FIXE, CLI_PREF_PORT, CLI_PORT) VALUES "
            "('CL001', '+33', '298123456', '+33', '612345678')");
        // The test's own rows come after Durand's, so they can refer to CL001, and before the
        // settings objects and the client module are created.
        if (avant)
            avant();
        CreerObjetsParametres();
        md = std::make_unique<TMdClient>();
        md->FiltreClients(TousLesClients());
    }
    ~Fiche() { frm.reset(); }

    void creer() {
        md->TblClient->Insert();
        ouvrir();
    }
    void modifier(const QString& code = QStringLiteral("CL001")) {
        EXPECT_TRUE(md->TblClient->Locate(QStringLiteral("CLI_CODE"), code));
        md->TblClient->Edit();
        ouvrir();
    }
    void ouvrir() {
        // The new card is built before the assignment destroys the old one; a test that needs the
        // old one gone first resets frm itself.
        frm = std::make_unique<TFrmAjoutModClient_2>(*md);
        frm->show();
        // Leaving a control runs its look-ups only in the active window.
        frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        // Messages from the opening are dropped, so a test sees what came after it.
        MessageSeam::clear();
    }

    template <class T> T* w(const char* nom) const {
        // A wrong name and a wrong type both give null, reported with the name.
        T* t = frm->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(t, nullptr) << nom;
        return t;
    }
    void page(const char* entree) const {
        auto* l = w<QListWidget>("LstMenu");
        const auto items = l->findItems(QString::fromUtf8(entree), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << entree;
        l->setCurrentItem(items.first());
    }
    void taper(const char* nom, const QString& texte) const { Pilote{frm.get()}.taper(nom, texte); }
    // Leaves the control for the next one, as Tab does.
    void quitter(const char* nom) const { Pilote{frm.get()}.quitter(nom); }
    void choisir(const char* nom, const QString& texte) const {
        auto* c = w<QComboBox>(nom);
        const int i = c->findText(texte);
        ASSERT_GE(i, 0) << nom << " " << texte.toStdString();
        c->setCurrentIndex(i);
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user,
        // so it is sent by hand.
        emit c->activated(i);
    }
    void clic(const char* nom) const { w<QAbstractButton>(nom)->click(); }
    QString focus() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // The fields a new client needs to be saved.
    void saisirClientMinimal(const QString& nom = QStringLiteral("MARTIN Claire")) const {
        choisir("EdCatJur", QStringLiteral("Particulier"));
        taper("EdRaisoc", nom);
        taper("EdAdresseLig1", QStringLiteral("8 quai de la Douane"));
        taper("EdCodePostal", QStringLiteral("29200"));
        // Leaving the postcode runs its look-up, as it would for someone tabbing on.
        quitter("EdCodePostal");
    }
};
