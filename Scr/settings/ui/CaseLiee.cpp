/*
 * Builds a check box whose column is read through a FieldBinder callback and written back when the
 * box is toggled; a null field or any text but "T" unticks it.
 */
#include "settings/ui/CaseLiee.h"

#include "platform/data/Field.h"
#include "platform/ui/FieldBinder.h"

#include <QCheckBox>
#include <QPointer>

QCheckBox* CaseLiee(QWidget* parent, const char* nom, const QString& texte, TDataSource* ds,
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
    // A refresh ticks the box too, and must not write the value back.
    QObject::connect(c, &QCheckBox::toggled, b, [b](bool on) {
        if (!b->Refreshing())
            b->WriteValue(on ? QStringLiteral("T") : QStringLiteral("F"));
    });
    return c;
}
