#include "Frappe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

void taper(QLineEdit* e, const QString& texte) {
    e->setFocus();
    e->selectAll();
    if (texte.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar c : texte) {
        if (c.unicode() < 128)
            QTest::keyClick(e, c.toLatin1());
        else
            e->insert(QString(c));
    }
}

void choisir(QComboBox* c, const QString& texte) {
    const int i = c->findText(texte);
    ASSERT_GE(i, 0) << texte.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

void choisirALaSouris(QComboBox* c, const QString& texte) {
    c->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    c->showPopup();
    QApplication::processEvents();
    QAbstractItemView* vue = c->view();
    ASSERT_TRUE(vue && vue->isVisible());
    const int i = c->findText(texte);
    ASSERT_GE(i, 0) << texte.toStdString();
    const QModelIndex index = vue->model()->index(i, c->modelColumn(), vue->rootIndex());
    vue->scrollTo(index);
    const QPoint point = vue->visualRect(index).center();
    QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
}
