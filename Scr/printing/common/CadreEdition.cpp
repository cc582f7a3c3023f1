#include "printing/common/CadreEdition.h"
#include "common/core/UCommun.h"
#include "platform/report/Report.h"
#include "printing/core/MiseEnPageDocument.h"

#include <QFileInfo>
#include <QTextDocument>
#include <optional>
#include <stdexcept>

rpt::Label* CadreEdition::libelle(rpt::Band* b, const char* nom, const QString& texte, qreal g, qreal h,
                                  qreal l, qreal ht, const QFont& f, Qt::Alignment a) {
    auto* e = new rpt::Label(b, QString::fromLatin1(nom), texte);
    e->setFont(f);
    e->setAlignment(a);
    e->setGeometry(g, h, l, ht);
    nommer(e);
    return e;
}

rpt::DataText* CadreEdition::donnee(rpt::Band* b, const char* nom, const char* champ, qreal g, qreal h,
                                    qreal l, qreal ht, const QFont& f, Qt::Alignment a,
                                    const QString& image) {
    auto* e = new rpt::DataText(b, QString::fromLatin1(nom), QString::fromLatin1(champ), image);
    e->setFont(f);
    e->setAlignment(a);
    e->setGeometry(g, h, l, ht);
    nommer(e);
    return e;
}

rpt::Shape* CadreEdition::forme(rpt::Band* b, const char* nom, qreal g, qreal h, qreal l, qreal ht) {
    auto* e = new rpt::Shape(b, QString::fromLatin1(nom));
    e->setGeometry(g, h, l, ht);
    e->setPen(Qt::NoPen);
    nommer(e);
    return e;
}

rpt::Image* CadreEdition::image(rpt::Band* b, const char* nom, qreal g, qreal h, qreal l, qreal ht) {
    auto* e = new rpt::Image(b, QString::fromLatin1(nom));
    e->setGeometry(g, h, l, ht);
    nommer(e);
    return e;
}

rpt::RichText* CadreEdition::riche(rpt::Band* b, const char* nom, const char* champ, qreal g, qreal h,
                                   qreal l, qreal ht) {
    auto* e = new rpt::RichText(b, QString::fromLatin1(nom), QString::fromLatin1(champ));
    e->setGeometry(g, h, l, ht);
    nommer(e);
    return e;
}

void CadreEdition::nommer(rpt::Element* e) {
    noms_.insert(e->objectName());
}

rpt::Element* CadreEdition::Controle(const QString& nom) const {
    if (!noms_.contains(nom))
        throw std::logic_error(("contrôle inconnu de l'état : " + nom).toStdString());
    if (const auto i = trouves_.constFind(nom); i != trouves_.cend() && *i)
        return *i;
    rpt::Element* e = report_ ? report_->element(nom) : nullptr;
    if (e)
        trouves_.insert(nom, e);
    return e;
}

rpt::Label* CadreEdition::L(const char* nom) const {
    return qobject_cast<rpt::Label*>(Controle(QString::fromLatin1(nom)));
}

rpt::Shape* CadreEdition::S(const char* nom) const {
    return qobject_cast<rpt::Shape*>(Controle(QString::fromLatin1(nom)));
}

rpt::RichText* CadreEdition::R(const char* nom) const {
    return qobject_cast<rpt::RichText*>(Controle(QString::fromLatin1(nom)));
}

rpt::Image* CadreEdition::I(const char* nom) const {
    return qobject_cast<rpt::Image*>(Controle(QString::fromLatin1(nom)));
}

rpt::DataText* CadreEdition::D(const char* nom) const {
    return qobject_cast<rpt::DataText*>(Controle(QString::fromLatin1(nom)));
}

void CadreEdition::supprimer(std::initializer_list<const char*> noms) {
    for (const char* n : noms)
        if (rpt::Element* e = Controle(QString::fromLatin1(n)))
            e->remove();
}

void AjusterTailleRaisonSociale(const CadreEdition& cadre, const QString& nom, int situation) {
    rpt::Label* l = cadre.L("LblEntRaisoc");
    if (!l || (situation != 0 && situation != 4))
        return;
    const std::optional<TaillePolice> taille = TailleRaisonSociale(int(nom.size()));
    if (!taille)
        return;
    QFont f = l->font();
    f.setPointSizeF(taille->points);
    l->setFont(f);
    l->setHeight(taille->hauteur);
}

int AfficherLignesActivite(const CadreEdition& cadre, const QString (&lignes)[3], int top, int left,
                           int decalage) {
    static const char* const kLabels[] = {"LblActiviteLig1", "LblActiviteLig2", "LblActiviteLig3"};
    std::optional<int> dernier;
    for (int i = 0; i < 3; ++i) {
        rpt::Label* l = cadre.L(kLabels[i]);
        if (!l)
            continue;
        if (lignes[i].trimmed().isEmpty()) {
            l->remove();
            continue;
        }
        const int haut = dernier ? *dernier + 16 : top + decalage;
        l->setText(lignes[i]);
        l->setLeft(left);
        l->setTop(haut);
        dernier = haut;
    }
    return dernier ? *dernier + 16 : top + 16;
}

void ChargerLogo(const CadreEdition& cadre, const QString& entite) {
    rpt::Image* logo = cadre.I("AdvPicture");
    if (!logo)
        return;
    try {
        const QString chemin = CheminLogoEntite(entite);
        if (chemin.isEmpty() || !QFileInfo(chemin).isFile() || !logo->load(chemin))
            logo->remove();
    } catch (const std::exception&) {
        if ((logo = cadre.I("AdvPicture")))
            logo->remove();
    }
}

bool TexteRicheVide(const QString& texte) {
    QTextDocument doc;
    doc.setHtml(rpt::toHtml(texte));
    return doc.toPlainText().trimmed().isEmpty();
}

void AjusterPoliceLargeur(rpt::Label* libelle, qreal minimum) {
    if (!libelle)
        return;
    QFont f = libelle->font();
    while (f.pointSizeF() - 0.5 >= minimum && libelle->textSize(libelle->text()).width() > libelle->width()) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        libelle->setFont(f);
    }
}
