#include "printing/ui/FEListe.h"

#include "common/core/VersionBrevalis.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "platform/report/ReportFonts.h"

#include <stdexcept>

QColor TFrmEListe::CouleurTitre() {
    return rpt::fromTColor(0xF2C200);
}
QColor TFrmEListe::CouleurTrait() {
    return rpt::fromTColor(0x737373);
}
QColor TFrmEListe::CouleurTexte() {
    return rpt::fromTColor(0x1A1A1A);
}

TFrmEListe::TFrmEListe(QObject* owner, const QString& nomEtat, const QString& titre, bool pdf,
                       bool noirEtBlanc, QPageLayout::Orientation orientation, const QMarginsF& marges)
    : QObject(owner), FNoirEtBlanc(noirEtBlanc), pdf_(pdf) {
    report_ = new rpt::Report(this);
    report_->setObjectName(nomEtat);
    report_->setTitle(titre);
    report_->setPageSize(QPageSize(QPageSize::A4));
    report_->setOrientation(orientation);
    report_->setMargins(marges);
    // A list prints its bands even without a row.
    report_->setPrintIfEmpty(true);
    report_->setFirstPageHeader(true);
    report_->setLastPageFooter(true);
    report_->setBeforePrint([this](rpt::Report&) {
        remplirPage();
        remplir();
    });
}

TFrmEListe::~TFrmEListe() = default;

QFont TFrmEListe::police(qreal points, bool gras, bool italique) const {
    return rpt::reportFont(QStringLiteral("Tahoma"), points, gras, italique);
}

void TFrmEListe::nommer(rpt::Element* e) {
    noms_.insert(e->objectName());
}

rpt::Element* TFrmEListe::Controle(const QString& nom) const {
    if (!noms_.contains(nom))
        throw std::logic_error(("contrôle inconnu de l'état : " + nom).toStdString());
    return report_->element(nom);
}

rpt::Band* TFrmEListe::Bande(const QString& nom) const {
    return report_->band(nom);
}

rpt::Label* TFrmEListe::L(const char* nom) const {
    return qobject_cast<rpt::Label*>(Controle(QString::fromLatin1(nom)));
}
rpt::DataText* TFrmEListe::D(const char* nom) const {
    return qobject_cast<rpt::DataText*>(Controle(QString::fromLatin1(nom)));
}
rpt::Shape* TFrmEListe::S(const char* nom) const {
    return qobject_cast<rpt::Shape*>(Controle(QString::fromLatin1(nom)));
}

void TFrmEListe::supprimer(std::initializer_list<const char*> noms) {
    for (const char* n : noms)
        if (rpt::Element* e = Controle(QString::fromLatin1(n)))
            e->remove();
}

rpt::Band* TFrmEListe::bande(int genre, const QString& nom, qreal hauteur) {
    rpt::Band* b = report_->addBand(rpt::BandKind(genre), nom);
    b->setHeight(hauteur);
    return b;
}

rpt::Label* TFrmEListe::libelle(rpt::Band* b, const QString& nom, const QString& texte, qreal g, qreal h,
                                qreal l, qreal ht, const QFont& f, Qt::Alignment a) {
    auto* e = new rpt::Label(b, nom, texte);
    e->setFont(f);
    e->setAlignment(a | Qt::AlignVCenter);
    e->setGeometry(g, h, l, ht);
    nommer(e);
    return e;
}

rpt::DataText* TFrmEListe::donnee(rpt::Band* b, const QString& nom, const QString& champ, qreal g, qreal h,
                                  qreal l, qreal ht, const QFont& f, Qt::Alignment a, const QString& image) {
    auto* e = new rpt::DataText(b, nom, champ, image);
    e->setFont(f);
    e->setColor(CouleurTexte());
    e->setAlignment(a | Qt::AlignVCenter);
    e->setGeometry(g, h, l, ht);
    nommer(e);
    return e;
}

void TFrmEListe::dansSaLargeur(rpt::Label* l) {
    l->setWordWrap(true);
    l->setAutoStretch(true);
    QPointer<rpt::Label> label(l);
    l->setOnPrint([label](QString& texte) {
        if (!label)
            return;
        const qreal largeur = label->width();
        QStringList mots = texte.split(QLatin1Char(' '));
        for (QString& mot : mots) {
            if (label->textSize(mot).width() <= largeur)
                continue;
            // The word in pieces that each fit, one per line.
            QStringList morceaux;
            QString morceau;
            for (const QChar c : std::as_const(mot)) {
                if (!morceau.isEmpty() && label->textSize(morceau + c).width() > largeur) {
                    morceaux << morceau;
                    morceau.clear();
                }
                morceau += c;
            }
            morceaux << morceau;
            mot = morceaux.join(QLatin1Char('\n'));
        }
        texte = mots.join(QLatin1Char(' '));
    });
}

rpt::Shape* TFrmEListe::forme(rpt::Band* b, const QString& nom, qreal g, qreal h, qreal l, qreal ht) {
    auto* e = new rpt::Shape(b, nom);
    e->setGeometry(g, h, l, ht);
    e->setPen(Qt::NoPen);
    nommer(e);
    return e;
}

rpt::RichText* TFrmEListe::riche(rpt::Band* b, const QString& nom, qreal g, qreal h, qreal l, qreal ht) {
    auto* e = new rpt::RichText(b, nom);
    e->setGeometry(g, h, l, ht);
    nommer(e);
    return e;
}

rpt::Label* TFrmEListe::titre(rpt::Band* b, const QString& nom, const QString& texte, qreal g, qreal h,
                              qreal points) {
    rpt::Label* l = libelle(b, nom, texte, g, h, 100, points * 2, police(points, true));
    l->setAutoSize(true);
    l->setColor(CouleurTitre());
    titres_ << l;
    return l;
}

rpt::Shape* TFrmEListe::trait(rpt::Band* b, const QString& nom, qreal g, qreal h, qreal l, qreal ht) {
    rpt::Shape* s = forme(b, nom, g, h, l, ht);
    s->setBrush(CouleurTrait());
    return s;
}

rpt::Band* TFrmEListe::bandeColonnes(const QString& nom, qreal hauteur, qreal haut, bool coloree,
                                     std::initializer_list<Colonne> colonnes) {
    rpt::Band* b = bande(int(rpt::BandKind::ColumnHeader), nom, hauteur);
    for (const Colonne& c : colonnes)
        libelle(b, QString::fromLatin1(c.nom), QString::fromUtf8(c.legende), c.gauche, haut, c.largeur, 16,
                police(10, true), c.alignement)
            ->setColor(CouleurTexte());
    if (coloree)
        bandesColorees_ << b;
    return b;
}

void TFrmEListe::pied(qreal hauteur, std::initializer_list<qreal> gauches, const QString& edite,
                      bool dateItalique) {
    rpt::Band* b = bande(int(rpt::BandKind::PageFooter), QStringLiteral("PageFooterBand1"), hauteur);
    const QList<qreal> g(gauches);
    const qreal h = 8;
    libelle(b, QStringLiteral("LblVersion"), {}, g.value(0), h, 200, 10, police(6, false, true))
        ->setAutoSize(true);
    libelle(b, QStringLiteral("LblEdite"), edite, g.value(1), h, 40, 10, police(6, false, dateItalique))
        ->setAutoSize(true);
    auto* date = new rpt::SysData(b, QStringLiteral("QRSysData1"), rpt::SysDataKind::Date);
    date->setFont(police(6, false, dateItalique));
    date->setGeometry(g.value(2), h, 60, 10);
    nommer(date);
    libelle(b, QStringLiteral("LblPage"), QStringLiteral("Page n°"), g.value(3), h, 30, 10, police(6))
        ->setAutoSize(true);
    auto* numero = new rpt::SysData(b, QStringLiteral("QRSysData2"), rpt::SysDataKind::PageNumber);
    numero->setFont(police(6));
    numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    numero->setGeometry(g.value(4), h, 16, 10);
    nommer(numero);
    // The page count the engine knows once every page is laid out.
    auto* sur =
        new rpt::SysData(b, QStringLiteral("LblNbPages"), rpt::SysDataKind::PageCount, QStringLiteral("/ "));
    sur->setFont(police(6));
    sur->setGeometry(g.value(5), h, 30, 10);
    nommer(sur);
}

void TFrmEListe::titreColore(rpt::Label* l) {
    if (l)
        l->setColor(FNoirEtBlanc ? QColor(Qt::black) : CouleurTitre());
}

void TFrmEListe::bandeColoree(rpt::Band* b) {
    if (!b)
        return;
    b->setBackground(FNoirEtBlanc ? QColor(Qt::white) : CouleurTitre());
    for (rpt::Element* e : b->elements())
        if (auto* l = qobject_cast<rpt::Label*>(e); l && !qobject_cast<rpt::DataText*>(e)) {
            l->setColor(FNoirEtBlanc ? QColor(Qt::black) : QColor(Qt::white));
            l->setTransparent(true);
        }
}

void TFrmEListe::remplirPage() {
    if (rpt::Label* v = L("LblVersion"))
        v->setText(kProduitBrevalis);
    for (const QPointer<rpt::Label>& t : titres_)
        titreColore(t);
    for (const QPointer<rpt::Band>& b : bandesColorees_)
        bandeColoree(b);
}

void TFrmEListe::lignes(TDataSet& ds) {
    lignes_ = std::make_unique<rpt::DataSetRowSource>(ds);
    report_->setRowSource(lignes_.get());
}
