/*
 * Builds the named controls of the settings windows and ties the bound ones to a column of a data
 * source. Edits bind themselves; check boxes and rich texts go through a FieldBinder, whose
 * callbacks fill the control from the field and whose Refreshing state keeps that filling from
 * being taken for the user's input.
 */
#include "settings/ui/ControlesLies.h"

#include "common/ui/AdvEdit.h"
#include "platform/report/RtfText.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

namespace ControlesLies {

TDBAdvEdit* edit(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne) {
    auto* e = new TDBAdvEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->SetDataField(ds, QString::fromLatin1(colonne));
    return e;
}

QCheckBox* caseLiee(QWidget* parent, const char* nom, const QString& texte, TDataSource* ds,
                    const char* colonne) {
    auto* c = new QCheckBox(texte, parent);
    c->setObjectName(QString::fromLatin1(nom));
    QPointer<QCheckBox> p(c);
    FieldBinder* b = FieldBinder::BindCustom(
        c, ds, QString::fromLatin1(colonne),
        [p](FieldBinder&, TField* f) {
            if (p)
                p->setChecked(f && f->AsString() == QLatin1String("T"));
        },
        nullptr, [](FieldBinder&, bool) {});
    QObject::connect(c, &QCheckBox::toggled, b, [b](bool on) {
        if (!b->Refreshing())
            b->WriteValue(on ? QStringLiteral("T") : QStringLiteral("F"));
    });
    return c;
}

// Tied to no column: the window must read its state and put the record in edit itself.
QCheckBox* caseLibre(QWidget* parent, const char* nom, const QString& texte) {
    auto* c = new QCheckBox(texte, parent);
    c->setObjectName(QString::fromLatin1(nom));
    return c;
}

QTextEdit* texteRiche(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne) {
    auto* t = new QTextEdit(parent);
    t->setObjectName(QString::fromLatin1(nom));
    QPointer<QTextEdit> p(t);
    FieldBinder* b = FieldBinder::BindCustom(
        t, ds, QString::fromLatin1(colonne),
        [p](FieldBinder&, TField* f) {
            if (!p)
                return;
            // Three forms are accepted, tested in this order: RTF is converted to HTML, HTML is
            // shown as it is, and the rest is plain text. The box writes HTML back whatever it
            // read.
            const QString v = f ? f->AsString() : QString();
            if (rpt::isRtf(v))
                p->setHtml(rpt::rtfToHtml(v));
            else if (Qt::mightBeRichText(v))
                p->setHtml(v);
            else
                p->setPlainText(v);
        },
        [p](FieldBinder& self) {
            if (p)
                self.WriteText(p->toHtml());
        },
        [p](FieldBinder&, bool ro) {
            if (p)
                p->setReadOnly(ro);
        });
    QObject::connect(t, &QTextEdit::textChanged, b, [b, p] {
        if (b->Refreshing() || !p)
            return;
        // The first change has to open the record, and opening it can refresh the box with the
        // stored text. What was typed is kept first, then put back with the signals blocked so
        // that this handler does not run again.
        if (!EnEdition(b->DataSource()->DataSet())) {
            const QString tape = p->toHtml();
            if (!b->BeginEdit())
                return;
            if (p->toHtml() != tape) {
                const QSignalBlocker bloque(p);
                p->setHtml(tape);
            }
        }
        b->SetModified(true);
    });
    return t;
}

QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setAutoDefault(false);
    return b;
}

QLabel* libelle(QWidget* parent, const char* nom, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}

} // namespace ControlesLies
