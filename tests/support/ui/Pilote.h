#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// A window of the tests, driven by its controls' component names.
struct Pilote {
    QWidget* fenetre = nullptr;

    template <class T> T* w(const char* nom) const {
        T* t = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(t, nullptr) << nom;
        return t;
    }
    // Shown and active, as the look-ups run only as the focus leaves a field of the active window.
    void montrer() const {
        fenetre->show();
        fenetre->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fenetre));
        QApplication::processEvents();
    }
    void taper(const char* nom, const QString& texte) const {
        auto* e = w<QLineEdit>(nom);
        e->setFocus();
        e->selectAll();
        if (texte.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, texte);
    }
    // Leaves the control for the next one, as Tab does.
    void quitter(const char* nom) const {
        QWidget* e = w<QWidget>(nom);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    void clic(const char* nom) const { w<QAbstractButton>(nom)->click(); }
    // A key where the focus is (a shortcut works only in the active window: montrer() first).
    void touche(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const {
        QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : fenetre;
        QTest::keyClick(cible, k, m);
    }
    QString focus() const {
        QApplication::processEvents();
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};
