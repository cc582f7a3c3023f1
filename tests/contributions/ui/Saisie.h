#pragma once
#include "common/core/ServicesPrincipale.h"
#include "common/ui/AdvEdit.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Types a text over what an edit of the window shows, as the user does.
inline void taper(QWidget* fenetre, const char* nom, const QString& texte) {
    auto* e = fenetre->findChild<TDBAdvEdit*>(nom);
    ASSERT_NE(e, nullptr) << nom;
    ASSERT_TRUE(e->isEnabled()) << nom;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
}

inline void cliquer(QWidget* fenetre, const char* nom) {
    auto* b = fenetre->findChild<QAbstractButton*>(nom);
    ASSERT_NE(b, nullptr) << nom;
    b->click();
}

// The main window's refreshes asked for, in order.
struct PrincipaleEspion : IServicesPrincipale {
    QStringList appels;
    void CalculSeuilsCA() override { appels << "CalculSeuilsCA"; }
    void ActualiserTableauBord() override { appels << "ActualiserTableauBord"; }
};

// The names of the widgets that Tab reaches from `depart`, in order, disabled ones included:
// the order the dialog gives, whatever is enabled at the moment.
inline QStringList ordreTabulation(QWidget* depart, const QStringList& noms) {
    QStringList vus;
    for (QWidget* w = depart->nextInFocusChain(); w != depart && vus.size() < noms.size();
         w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && noms.contains(w->objectName()))
            vus << w->objectName();
    return vus;
}
