#include "contracts/ui/ListesContrat.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "platform/data/Field.h"

#include <QComboBox>
#include <QSet>

void RemplirListeCodes(QComboBox* liste, const QString& sql, bool vide) {
    const QString courant = CodeListe(liste);
    liste->clear();
    if (vide)
        liste->addItem(QString(), QString());
    TSQuery q;
    q.SetSQL(sql);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        liste->addItem(q.Fields().at(1)->AsString(), q.Fields().at(0)->AsString());
    ChoisirCode(liste, courant);
}

QString RemplirListeNouveau(QComboBox* liste, const QString& sql, bool vide) {
    QSet<QString> avant;
    for (int i = 0; i < liste->count(); ++i)
        avant.insert(liste->itemData(i).toString());
    RemplirListeCodes(liste, sql, vide);
    for (int i = 0; i < liste->count(); ++i) {
        const QString code = liste->itemData(i).toString();
        if (!code.isEmpty() && !avant.contains(code)) {
            liste->setCurrentIndex(i);
            return code;
        }
    }
    return QString();
}

QString CodeListe(const QComboBox* liste) {
    return liste->currentIndex() < 0 ? QString() : liste->currentData().toString();
}

void ChoisirCode(QComboBox* liste, const QString& code) {
    int i = liste->findData(code);
    // Older contracts hold a payment mode by its label: it is shown, and saved, as its code.
    if (i < 0 && !code.isEmpty())
        i = liste->findText(code);
    // A value the list no longer holds (a mode or a type deleted since) stays as it is, so that
    // saving the contract does not blank it.
    if (i < 0 && !code.isEmpty()) {
        liste->addItem(code, code);
        i = liste->count() - 1;
    }
    liste->setCurrentIndex(i >= 0 ? i
                                  : (liste->count() > 0 && liste->itemData(0).toString().isEmpty() ? 0 : -1));
}

TAdvEdit* ChampNombre(QWidget* parent, const char* nom, int decimales, int largeur) {
    auto* e = new TAdvEdit(parent);
    e->setObjectName(QLatin1String(nom));
    e->setEditType(TAdvEditType::etFloat);
    e->NbDecimales = decimales;
    e->setFixedWidth(largeur);
    e->setAlignment(Qt::AlignRight);
    return e;
}

double NombreChamp(const TAdvEdit* champ) {
    double v = 0;
    return TAdvEdit::LireNombre(champ->text().trimmed(), &v) ? v : 0;
}

void EcrireNombre(TAdvEdit* champ, double valeur, int decimales) {
    champ->setText(QString::number(valeur, 'f', decimales).replace(QLatin1Char('.'), QLatin1Char(',')));
}

void DetacherControles(QObject* fenetre) {
    for (QObject* enfant : fenetre->findChildren<QObject*>())
        enfant->disconnect(fenetre);
}
