#include "printing/common/CadreEdition.h"
#include "common/core/UCommun.h"
#include "platform/report/Report.h"
#include "platform/data/Dataset.h"
#include "printing/core/MentionsDocument.h"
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

void PlacerTampons(const CadreEdition& cadre, int choixMep, int basEntete) {
    rpt::Shape* s = cadre.S("ShapeImg");
    if (!s)
        return;
    if (choixMep == 0)
        s->setGeometry(442, 42, 312, 86);
    else if (choixMep == 1)
        s->setGeometry(14, basEntete, 312, 86);
    for (const char* n : {"ImgPaye", "ImgPayeNB", "ImgDuplicata", "ImgDuplicataNB", "ImgRelance",
                          "ImgRelanceNB", "ImgRelance2", "ImgRelance2NB", "ImgRelance3", "ImgRelance3NB"})
        if (rpt::Image* i = cadre.I(n))
            i->setGeometry(s->left() + 8, s->top() + 8, s->width() - 16, s->height() - 16);
}

void AppliquerCadres(rpt::Band* colonnes, rpt::Band* detail, rpt::Band* enfant, bool cadre) {
    const Qt::Edges tous = Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge;
    const Qt::Edges lignes = Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge;
    if (colonnes)
        colonnes->setFrame(cadre ? tous : Qt::Edges());
    for (rpt::Band* b : {detail, enfant})
        if (b)
            b->setFrame(cadre ? lignes : Qt::Edges());
}

void MasquerAssurance(const CadreEdition& cadre) {
    for (const char* n : {"LblTitreAss", "LblAssurancePro", "LblAssNumContrat"})
        if (rpt::Element* e = cadre.Controle(QString::fromLatin1(n)))
            e->remove();
}

void MasquerPapillon(const CadreEdition& cadre) {
    for (const char* n : {"LblPapillon", "QrShapePapillon", "ImgCiseau", "LblDatePapillon", "DatePapillon",
                          "LblClientPapillon", "ClientPapillon", "LblFacturePapillon", "FacturePapillon",
                          "LblMontantPapillon", "MontantPapillon"})
        if (rpt::Element* e = cadre.Controle(QString::fromLatin1(n)))
            e->remove();
}

void AjusterCadreModalites(const CadreEdition& cadre, bool avecPenalites) {
    rpt::Shape* s = cadre.S("QrShapeMdP");
    const rpt::Shape* titre = cadre.S("PdfShapeModalites");
    if (!s || !titre)
        return;
    s->setLeft(titre->left() - 1);
    s->setWidth(titre->width() + 3);
    s->setTop(titre->top() - 1);
    for (const char* n : {"QrPdfPenalites", "QrPdfModePaiement", "QrPdfDatePaiement", "PdfShapeModalites"}) {
        if (!avecPenalites && QLatin1String(n) == QLatin1String("QrPdfPenalites"))
            continue;
        if (const rpt::Shape* b = cadre.S(n)) {
            s->setHeight(b->bottom() - s->top() + 1);
            break;
        }
    }
}

void AjusterCadreRecap(const CadreEdition& cadre, const char* haut) {
    rpt::Shape* s = cadre.S("QrShapeRecap");
    const rpt::Shape* titre = cadre.S(haut);
    const rpt::Shape* net = cadre.S("QrPdflblMntTotal");
    if (!s || !titre || !net)
        return;
    s->setLeft(titre->left() - 2);
    s->setWidth(titre->width() + 3);
    s->setTop(titre->top() - 1);
    s->setHeight(net->bottom() - s->top() + 1);
}

void AjusterCadreRIB(const CadreEdition& cadre) {
    rpt::Shape* s = cadre.S("QRShapeRIB");
    if (!s)
        return;
    const rpt::Shape* reference = cadre.S("QRPDFRIB");
    if (!reference)
        reference = cadre.S("QRPDFEnteteBanque");
    const rpt::Shape* valeurs = cadre.S("QRPDFBanque");
    if (!reference || !valeurs)
        return;
    s->setLeft(reference->left() - 1);
    s->setWidth(reference->width() + 2);
    s->setTop(reference->top() - 1);
    s->setHeight(valeurs->bottom() - s->top() + 1);
}

void TexteRemiseLigneCourante(const TDataSet& lignes, QString& texte) {
    if (const std::optional<QString> remise =
            TexteRemiseLigne(lignes.FieldByName(QStringLiteral("DF_TYPE_REMISE")).AsString(),
                             lignes.FieldByName(QStringLiteral("DF_REMISE")).AsFloat()))
        texte = *remise;
}

void FormatCPVille(rpt::Label* cp, rpt::Label* ville, const QString& code) {
    if (!cp)
        return;
    if (const std::optional<int> largeur = LargeurCodePostal(int(code.size())))
        cp->setWidth(*largeur);
    if (ville)
        ville->setLeft(cp->left() + cp->width() + 3);
}

void AfficherAdresseClient(const CadreEdition& cadre, rpt::RowSource* source, const TDataSet& entete,
                           int& position, int gauche, int pas) {
    auto valeur = [&entete](const char* colonne) {
        const TField* f = entete.FindField(QString::fromLatin1(colonne));
        return f ? f->AsString() : QString();
    };
    const bool facturation = valeur("CLI_ADR_FACT").toInt() != 0;
    auto ligne = [&](const char* nom, const char* colonne) {
        rpt::DataText* d = cadre.D(nom);
        if (!d)
            return;
        d->bind(source, QString::fromLatin1(colonne));
        if (valeur(colonne).trimmed().isEmpty()) {
            d->remove();
            return;
        }
        d->setLeft(gauche);
        d->setTop(position);
        position += pas;
    };
    auto codePostal = [&](const char* cp, const char* colCp, const char* ville, const char* colVille) {
        for (auto [nom, col] : {std::pair{cp, colCp}, std::pair{ville, colVille}})
            if (rpt::DataText* d = cadre.D(nom)) {
                d->bind(source, QString::fromLatin1(col));
                d->setTop(position);
            }
        if (rpt::DataText* d = cadre.D(cp))
            d->setLeft(gauche);
        FormatCPVille(cadre.L(cp), cadre.L(ville), valeur(colCp));
        position += pas;
    };
    ligne("LblAdr1", facturation ? "CLI_ADR1_FACT" : "CLI_ADR1");
    ligne("LblAdr2", facturation ? "CLI_ADR2_FACT" : "CLI_ADR2");
    ligne("LblLieuDit", facturation ? "CLI_LIEU_DIT_FACT" : "CLI_LIEU_DIT");
    ligne("LblBP", facturation ? "CLI_BP_FACT" : "CLI_BP");
    codePostal("LblCP", facturation ? "CLI_CP_FACT" : "CLI_CP", "LblVille", facturation ? "CLI_VILLE_FACT" : "CLI_VILLE");
    ligne("LblPays", facturation ? "CLI_PAYS_FACT" : "CLI_PAYS");
    if (rpt::Shape* regle = cadre.S("LigneVerticalAdr"))
        regle->setHeight(position - regle->top());
    if (!facturation) {
        for (const char* n : {"LblAdrPrincipale", "LblAdresseSiege", "LblAdr1Siege", "LblAdr2Siege", "LblLieuDitSiege",
                              "LblBPSiege", "LblCPSiege", "LblVilleSiege", "LblPaysSiege"})
            if (rpt::Element* e = cadre.Controle(QString::fromLatin1(n)))
                e->remove();
        return;
    }
    // the head office below the billing address
    if (rpt::Label* titre = cadre.L("LblAdresseSiege"))
        position = int(titre->top()) + pas;
    ligne("LblAdr1Siege", "CLI_ADR1");
    ligne("LblAdr2Siege", "CLI_ADR2");
    ligne("LblLieuDitSiege", "CLI_LIEU_DIT");
    ligne("LblBPSiege", "CLI_BP");
    codePostal("LblCPSiege", "CLI_CP", "LblVilleSiege", "CLI_VILLE");
    ligne("LblPaysSiege", "CLI_PAYS");
}
