#pragma once
#include "common/core/MBaseFactDev.h"
#include "contributions/core/CotisationsRegles.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/ui/FParametrage.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/Pilote.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The settings window on the fixture's company ("Atelier Lune", a trader selling goods and
// services), with the ten settings objects loaded from the database as the start-up loads them.
struct FenetreParam {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    std::unique_ptr<TFrmParametrage> frm;

    explicit FenetreParam(int page = 0, const std::function<void()>& avant = {}) {
        EcrireParametresValides();
        if (avant)
            avant();
        CreerObjetsParametres();
        InstallerCotisationsRegles();
        ouvrir(page);
    }
    void ouvrir(int page) {
        frm.reset();
        frm = std::make_unique<TFrmParametrage>(page);
        frm->show();
        frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        MessageSeam::clear();
    }
    ~FenetreParam() { frm.reset(); }

    template <class T> T* w(const char* nom) const {
        T* t = frm->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(t, nullptr) << nom;
        return t;
    }
    // Types into an edit as the user does: focus, select all, keys.
    void taper(const char* nom, const QString& texte) const { Pilote{frm.get()}.taper(nom, texte); }
    void cocher(const char* nom, bool etat = true) const {
        auto* c = w<QCheckBox>(nom);
        if (c->isChecked() != etat)
            c->click();
    }
    // Leaves the focused control for the next one, as Tab does.
    void quitter(const char* nom) const {
        QWidget* e = w<QWidget>(nom);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // A click of the mouse, which takes the focus from the edit typed last, as the user's does.
    void enregistrer() const { QTest::mouseClick(frm->BtnEnregistrer, Qt::LeftButton); }
    QString focus() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};
