#include "common/ui/ControlesLies.h"

#include "common/core/AccesChamps.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "platform/report/RtfText.h"
#include "platform/ui/FieldBinder.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextEdit>

namespace {
// A check box whose caption goes on to the next line when the page is too narrow for it: the long
// captions of the dense pages stay whole, and text() still gives the caption as written.
class CaseRetourLigne : public QCheckBox {
public:
    CaseRetourLigne(const QString& texte, QWidget* parent) : QCheckBox(texte, parent) {
        QSizePolicy p = sizePolicy();
        p.setHeightForWidth(true);
        p.setHorizontalPolicy(QSizePolicy::Preferred);
        // A box fixed in height could not take its second line.
        p.setVerticalPolicy(QSizePolicy::Minimum);
        setSizePolicy(p);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override {
        const QRect r = zoneTexte(QRect(0, 0, largeur, 1000));
        const int texte = fontMetrics().boundingRect(r, flags(), legende()).height();
        return std::max(QCheckBox::sizeHint().height(), texte + 4);
    }
    QSize minimumSizeHint() const override {
        // Wide enough for the box and a few words; the rest wraps.
        return QSize(std::min(QCheckBox::sizeHint().width(), 160), QCheckBox::sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString texte = legende();
        opt.text.clear();
        // The box alone, at the height of the first line.
        QStyleOptionButton boite = opt;
        boite.rect.setHeight(QCheckBox::sizeHint().height());
        p.drawControl(QStyle::CE_CheckBox, boite);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(zoneTexte(rect()), flags(), texte);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = fontMetrics().boundingRect(zoneTexte(rect()), flags(), texte).adjusted(-1, 0, 1, 0);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    // The caption without the "&&" that keeps a "&" from being a shortcut mark.
    QString legende() const { return QString(text()).replace(QStringLiteral("&&"), QStringLiteral("&")); }
    static int flags() { return Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop; }
    QRect zoneTexte(const QRect& r) const {
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const int decalage = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this) +
                             style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
        const int haut = (QCheckBox::sizeHint().height() - fontMetrics().height()) / 2;
        return r.adjusted(decalage, haut, 0, 0);
    }
};
} // namespace

namespace ControlesLies {

TDBAdvEdit* edit(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne) {
    auto* e = new TDBAdvEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->SetDataField(ds, QString::fromLatin1(colonne));
    return e;
}

QCheckBox* caseLiee(QWidget* parent, const char* nom, const QString& texte, TDataSource* ds,
                    const char* colonne) {
    auto* c = new CaseRetourLigne(texte, parent);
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

QCheckBox* caseLibre(QWidget* parent, const char* nom, const QString& texte) {
    auto* c = new CaseRetourLigne(texte, parent);
    c->setObjectName(QString::fromLatin1(nom));
    return c;
}

QTextEdit* texteRiche(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne) {
    auto* t = new QTextEdit(parent);
    t->setObjectName(QString::fromLatin1(nom));
    lierTexteRiche(t, ds, colonne);
    return t;
}

void lierTexteRiche(QTextEdit* t, TDataSource* ds, const char* colonne) {
    QPointer<QTextEdit> p(t);
    FieldBinder* b = FieldBinder::BindCustom(
        t, ds, QString::fromLatin1(colonne),
        [p](FieldBinder&, TField* f) {
            if (!p)
                return;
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

QLabel* montant(QWidget* parent, const char* nom, int largeur) {
    QLabel* l = libelle(parent, nom);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(largeur);
    return l;
}

TSDBLookupComboBox* liste(QWidget* parent, const char* nom, TDataSource* source, const char* cle,
                          TDataSource* ds, const char* colonne, int largeur, const char* texte) {
    auto* c = new TSDBLookupComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->setFixedWidth(largeur);
    c->SetListSource(source, QString::fromLatin1(cle), QString::fromLatin1(texte ? texte : cle));
    c->SetDataField(ds, QString::fromLatin1(colonne));
    return c;
}

TSDBLookupComboBox* listeModePaiement(QWidget* parent, const char* nom, TDataSource* source, TDataSource* ds,
                                      const char* colonne, int largeur) {
    return liste(parent, nom, source, "CODE", ds, colonne, largeur, "LIBELLE");
}

} // namespace ControlesLies
