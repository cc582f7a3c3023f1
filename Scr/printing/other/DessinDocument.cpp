#include "printing/other/DessinDocument.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFonts.h"
#include "printing/common/CadreEdition.h"
#include "printing/core/MentionsDocument.h"
#include "printing/core/MiseEnPageDocument.h"
#include "printing/ui/FEFactureImages.h"
#include "printing/ui/ReponsesEdition.h"
#include "platform/report/ReportColor.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamEntite.h"
#include "settings/objects/TParamMEP.h"
#include "settings/objects/TParamGeneraux.h"

#include <algorithm>
#include <optional>

namespace {

// The company's and the client's blocks (mm).
const ControleDessin kBlocsEntete[] = {
    {'L', "LblActiviteLig3", "", 39.2, 15.1, 18.3, 4.0, 8, "i", 0x262626, 'l', true},
    {'L', "LblActiviteLig2", "", 39.2, 10.6, 18.3, 4.0, 8, "i", 0x262626, 'l', true},
    {'L', "LblActiviteLig1", "", 39.2, 6.1, 18.3, 4.0, 8, "i", 0x262626, 'l', true},
    {'L', "LblEntRaisoc", "", 39.2, 1.9, 21.7, 4.5, 10, "b", 0x000000, 'l', true},
    {'D', "LblAdr1", "CLI_ADR1_FACT", 120.9, 45.0, 71.7, 4.0, 8},
    {'D', "LblAdr2", "CLI_ADR2_FACT", 120.9, 49.5, 71.7, 4.0, 8},
    {'D', "LblLieuDit", "CLI_LIEU_DIT_FACT", 120.9, 54.2, 71.7, 4.0, 8},
    {'D', "LblBP", "CLI_BP_FACT", 120.9, 59.3, 71.7, 4.0, 8},
    {'D', "LblCP", "CLI_CP_FACT", 120.9, 64.0, 15.1, 4.0, 8},
    {'D', "LblVille", "CLI_VILLE_FACT", 137.6, 64.0, 55.0, 4.0, 8},
    {'D', "LblRaisoc", "CLI_RAISOC", 130.7, 40.5, 66.1, 4.0, 9, "b", 0x000000},
    {'L', "LblCivilite", "", 120.7, 40.2, 7.9, 4.2, 9, "b", 0x000000, 'l', true},
    {'L', "LblAdrPrincipale", "Adresse facturation", 120.9, 36.5, 28.3, 3.2, 7, "bi"},
    {'L', "LblAdresseSiege", "Adresse siège social", 120.9, 75.4, 28.3, 3.2, 7, "bi"},
    {'D', "LblAdr1Siege", "CLI_ADR1", 120.9, 79.1, 71.7, 3.2, 7, "i"},
    {'D', "LblAdr2Siege", "CLI_ADR2", 120.9, 82.8, 71.7, 3.2, 7, "i"},
    {'D', "LblLieuDitSiege", "CLI_LIEU_DIT", 120.9, 86.5, 71.7, 3.2, 7, "i"},
    {'D', "LblBPSiege", "CLI_BP", 120.9, 90.0, 71.7, 3.2, 7, "i"},
    {'D', "LblCPSiege", "CLI_CP", 120.9, 93.7, 15.1, 3.2, 7, "i"},
    {'D', "LblVilleSiege", "CLI_VILLE", 137.6, 93.7, 55.3, 3.2, 7, "i"},
    {'D', "LblPays", "CLI_PAYS", 101.6, 63.8, 12.7, 4.2, 8, "", 0x1A1A1A, 'l', true},
    {'D', "LblPaysSiege", "CLI_PAYS", 102.1, 94.2, 12.2, 3.2, 7, "i", 0x1A1A1A, 'l', true},
    {'L', "LblDateObtention", "Date obtention :", 14.0, 88.4, 16.9, 3.7, 8},
    {'L', "LblDateAgrement", "", 32.3, 88.4, 21.4, 3.7, 8, "", 0x1A1A1A, 'l', true},
    {'L', "LblNumAgrement", "", 32.3, 84.7, 21.4, 3.7, 8, "", 0x1A1A1A, 'l', true},
    {'L', "LblAgrement", "Agrément", 14.0, 84.4, 16.9, 3.7, 8},
    {'L', "LblStaticSiteWeb", "Site internet :", 13.8, 79.1, 16.9, 3.7, 8},
    {'L', "LblSiteWeb", "", 32.3, 78.3, 13.0, 3.7, 8, "u", 0x0000FF, 'l', true},
    {'L', "LblCourriel", "", 32.3, 74.1, 13.0, 3.7, 8, "", 0x0000FF, 'l', true},
    {'L', "LblStaticCourriel", "e-mail :", 14.0, 74.1, 16.9, 3.7, 8},
    {'L', "LblStaticPort", "Portable :", 13.8, 69.8, 16.9, 3.7, 8},
    {'L', "LblEntPortable", "", 32.3, 69.8, 16.1, 3.7, 8, "", 0x1A1A1A, 'l', true},
    {'L', "LblEntFax", "", 65.1, 65.9, 13.0, 3.7, 8, "", 0x1A1A1A, 'l', true},
    {'L', "LblStaticFax", "- Fax :", 53.4, 65.9, 9.3, 3.7, 8},
    {'L', "LblEntTelFixe", "", 32.3, 65.9, 16.1, 3.7, 8, "", 0x1A1A1A, 'l', true},
    {'L', "LblStaticTel", "Téléphone :", 14.0, 65.9, 16.9, 3.7, 8},
    {'L', "LblEntAdrLig1_Fact", "", 13.8, 47.1, 85.5, 3.7, 7, "i"},
    {'L', "LblEntAdrLig2_Fact", "", 14.0, 51.1, 85.5, 3.7, 7, "i"},
    {'L', "LblEntAdr_Fact", "Adresse facturation", 13.8, 41.8, 26.5, 4.2, 7, "bi", 0x1A1A1A, 'l', true},
    {'L', "LblEntLieuDit_Fact", "", 14.3, 55.0, 14.3, 3.7, 7, "i", 0x1A1A1A, 'l', true},
    {'L', "LblEntBP_Fact", "", 32.8, 55.0, 10.1, 3.7, 7, "i", 0x1A1A1A, 'l', true},
    {'L', "LblEntCP_Fact", "", 14.3, 59.8, 13.0, 3.7, 7, "i"},
    {'L', "LblEntVille_Fact", "", 32.5, 59.5, 56.1, 3.7, 7, "i"},
    {'L', "LblEntAdrLig1", "", 14.0, 18.5, 85.5, 3.7, 8},
    {'L', "LblEntAdrLig2", "", 14.0, 22.8, 85.5, 3.7, 8},
    {'L', "LblEntBP", "", 69.3, 26.5, 11.1, 3.7, 8, "", 0x1A1A1A, 'l', true},
    {'L', "LblEntVille", "", 28.6, 29.9, 56.1, 3.7, 8},
    {'L', "LblEntLieuDit", "", 13.8, 26.5, 16.4, 3.7, 8, "", 0x1A1A1A, 'l', true},
    {'L', "LblEntCP", "", 14.0, 29.9, 13.0, 3.7, 8},
    {'L', "LblEntAdrSiege", "Adresse siège", 42.1, 23.8, 18.8, 4.2, 7, "bi", 0x1A1A1A, 'l', true},
};

} // namespace

QFont PoliceDessin(qreal points, const char* style) {
    const QString s = QString::fromLatin1(style);
    QFont f = rpt::reportFont(QStringLiteral("Tahoma"), points > 0 ? points : 10, s.contains(u'b'), s.contains(u'i'));
    f.setUnderline(s.contains(u'u'));
    return f;
}

void PoserControle(CadreEdition& c, rpt::Band* b, const ControleDessin& k, const QFont& f) {
    const Qt::Alignment a = k.aligne == 'c' ? Qt::AlignHCenter : k.aligne == 'r' ? Qt::AlignRight : Qt::AlignLeft;
    const QColor couleur = QColor::fromRgb(k.couleur);
    switch (k.genre) {
    case 'S': {
        rpt::Shape* s = c.forme(b, k.nom, UnitesMm(k.g), UnitesMm(k.h), UnitesMm(k.l), UnitesMm(k.ht));
        s->setBrush(couleur);
        break;
    }
    case 'R':
        c.riche(b, k.nom, k.texte, UnitesMm(k.g), UnitesMm(k.h), UnitesMm(k.l), UnitesMm(k.ht))->setAutoStretch(true);
        break;
    case 'D': {
        const bool date = QLatin1String(k.texte).startsWith(QLatin1String("DF_DATE"));
        rpt::DataText* d = c.donnee(b, k.nom, k.texte, UnitesMm(k.g), UnitesMm(k.h), UnitesMm(k.l), UnitesMm(k.ht), f,
                                    a, date ? QStringLiteral("dd/mm/yyyy") : QString());
        d->setColor(couleur);
        d->setWordWrap(!k.autoTaille);
        d->setAutoSize(k.autoTaille);
        break;
    }
    default: {
        rpt::Label* l = c.libelle(b, k.nom, QString::fromUtf8(k.texte), UnitesMm(k.g), UnitesMm(k.h), UnitesMm(k.l),
                                  UnitesMm(k.ht), f, a);
        l->setColor(couleur);
        l->setWordWrap(!k.autoTaille);
        l->setAutoSize(k.autoTaille);
        break;
    }
    }
}

void RedessinerControle(const CadreEdition& c, const ControleDessin& k) {
    rpt::Label* l = c.L(k.nom);
    if (!l)
        return;
    l->setLeft(UnitesMm(k.g));
    l->setTop(UnitesMm(k.h));
    l->setWidth(UnitesMm(k.l));
    l->setHeight(UnitesMm(k.ht));
    l->setFont(PoliceDessin(k.points, k.style));
    l->setColor(QColor::fromRgb(k.couleur));
    l->setWordWrap(!k.autoTaille);
    l->setAutoSize(k.autoTaille);
}

void DessinerBlocsEntete(CadreEdition& c, rpt::Band* b, Variant variant) {
    const bool impPdf = variant == Variant::ImpPdf;
    rpt::Image* logo = c.image(b, "AdvPicture", UnitesMm(variant == Variant::PdfTwin ? 5.3 : 7.1), UnitesMm(1.6),
                               UnitesMm(25.7), UnitesMm(24.9));
    logo->setKeepAspect(true);
    logo->setCentered(true);
    rpt::Image* si = c.image(b, "ImgLogoSI", UnitesMm(101.1), UnitesMm(0.5), UnitesMm(15.9), UnitesMm(13.5));
    si->setImage(ImageServicesPersonne());
    si->setKeepAspect(true);
    si->setCentered(true);
    const auto regle = [&](const char* nom, qreal g, qreal h, qreal ht) {
        rpt::Shape* s = c.forme(b, nom, UnitesMm(g), UnitesMm(h), 1, UnitesMm(ht));
        s->setShapeKind(rpt::Shape::VerticalLine);
        s->setPen(QPen(QColor(0x73, 0x73, 0x73), 1));
    };
    regle("LigneVerticalImg", 5.6, 1.9, 17.2);
    regle("LigneVerticalAdr", 115.9, 38.1, 29.9);
    for (const ControleDessin& k : kBlocsEntete) {
        qreal pts = k.points;
        const QString nom = QString::fromLatin1(k.nom);
        if (impPdf) {
            if (nom.startsWith(u"LblEnt") || nom.startsWith(u"LblStatic") || nom == u"LblCourriel" ||
                nom == u"LblSiteWeb")
                pts = std::max<qreal>(pts, 9);
            if (nom == u"LblAdr1" || nom == u"LblAdr2" || nom == u"LblLieuDit" || nom == u"LblBP" || nom == u"LblCP" ||
                nom == u"LblVille" || nom == u"LblPays")
                pts = 9;
            if (nom == u"LblRaisoc" || nom == u"LblCivilite")
                pts = 11;
        }
        PoserControle(c, b, k, PoliceDessin(pts, k.style));
    }
    rpt::Shape* cadre = c.forme(b, "ShapeImg", UnitesMm(115.4), UnitesMm(11.1), UnitesMm(82.5), UnitesMm(22.8));
    cadre->setBrush(QColor(0xF3, 0xF4, 0xF4));
    const QImage paye = ImageTampon(TamponDocument::Paye);
    c.image(b, "ImgPaye", UnitesMm(117.5), UnitesMm(13.2), UnitesMm(78.3), UnitesMm(18.5))->setImage(paye);
    rpt::Image* payeNB = c.image(b, "ImgPayeNB", UnitesMm(117.5), UnitesMm(13.2), UnitesMm(78.3), UnitesMm(18.5));
    payeNB->setImage(paye);
    payeNB->setGreyscale(true);
}

bool ChoisirEntiteLangue(TMdBaseFactDev& central, const QString& entiteDocument, QString& code) {
    code = QStringLiteral("FR");
    const QString societe = ChampTexte(&central.Requete(QStringLiteral("QrEntreprise")), "ENT_RAISOC");
    if (!entiteDocument.isEmpty() && entiteDocument != societe) {
        ParamEntite = std::make_shared<TParamEntite>(entiteDocument);
        return false;
    }
    ParamEntite = std::make_shared<TParamEntite>(QString());
    if (!ParamGene->MultiLingue())
        return false;
    TSQuery& langues = central.Requete(QStringLiteral("QrRechLangue"));
    langues.Close();
    langues.Open();
    int lignes = 0;
    QString premier;
    for (langues.First(); !langues.Eof() && lignes < 2; langues.Next()) {
        if (lignes == 0)
            premier = langues.FieldByName(QStringLiteral("CODE_LANG")).AsString();
        ++lignes;
    }
    if (lignes == 0)
        return false;
    if (lignes == 1) {
        code = premier;
        return true;
    }
    QString choisi = premier;
    if (!ChoixLangueEdition(choisi))
        return false;
    code = choisi;
    return true;
}

int RemplirBlocEntreprise(const CadreEdition& c, TMdBaseFactDev& central, bool logo, int& nbLignesEntete,
                          const StyleBlocsEntete& style) {
    TSQuery& ent = central.Requete(QStringLiteral("QrEntreprise"));
    TSQuery& prefixe = central.Requete(QStringLiteral("QrPrefixe2"));
    nbLignesEntete = NbLignesEnteteFact();
    bool compact = true;
    for (const char* k : {"ENT_ADR1", "ENT_ADR2", "ENT_LIEU_DIT", "ENT_BP", "ENT_CP", "ENT_VILLE", "ENT_TEL",
                          "ENT_PORTABLE", "ENT_MAIL", "ENT_WEB"})
        compact = compact && !ChampTexte(&ent, k).trimmed().isEmpty();
    const bool entite = ParamEntite && ParamEntite->Existe();
    const QString raisoc =
        RaisonSocialeEI(entite ? ParamEntite->EntiteRaisoc() : ChampTexte(&ent, "ENT_RAISOC"));
    const QString lignes[3] = {entite ? ParamEntite->EnteteFactLig1() : ChampTexte(&prefixe, "ENTETE_FACT_LIG1"),
                               entite ? ParamEntite->EnteteFactLig2() : ChampTexte(&prefixe, "ENTETE_FACT_LIG2"),
                               entite ? ParamEntite->EnteteFactLig3() : ChampTexte(&prefixe, "ENTETE_FACT_LIG3")};
    rpt::Shape* regle = c.S("LigneVerticalImg");
    rpt::Label* nom = c.L("LblEntRaisoc");
    rpt::Image* image = logo ? c.I("AdvPicture") : nullptr;
    if (image) {
        image->setLeft(40);
        image->setTop(10);
        if (regle) {
            regle->setTop(5);
            regle->setLeft(30);
            regle->setHeight(image->height() + 10);
        }
        const int gauche = int(image->left() + image->width() + 20);
        if (nom) {
            const int haut = HautRaisonSocialeAvecLogo(int(image->top()), int(image->height()), nbLignesEntete);
            nom->setTop(haut);
            nom->setLeft(gauche);
            nom->setText(raisoc);
            AjusterTailleRaisonSociale(c, raisoc, 0);
            AfficherLignesActivite(c, lignes, haut, gauche, int(nom->height()));
        } else {
            AfficherLignesActivite(c, lignes, 7, gauche, 16);
        }
        return AfficherBlocEntreprise(c, ent, int(image->top() + image->height()) + style.pas + 12, compact, style);
    }
    if (regle) {
        regle->setTop(5);
        regle->setLeft(30);
    }
    const int g = regle ? int(regle->left()) + 10 : 33;
    if (nom) {
        nom->setLeft(g);
        nom->setTop(7);
        nom->setText(raisoc);
        AjusterTailleRaisonSociale(c, raisoc, 4);
    }
    const int b = AfficherLignesActivite(c, lignes, 7, g, nom ? int(nom->height()) : 16) + style.pas;
    if (regle)
        regle->setHeight(b - 7);
    return AfficherBlocEntreprise(c, ent, b, compact, style);
}

void RemplirBlocClient(const CadreEdition& c, rpt::RowSource* source, const TDataSet& entete, int& y,
                       const StyleBlocsEntete& style) {
    if (rpt::Shape* s = c.S("LigneVerticalAdr")) {
        s->setLeft(444);
        s->setTop(y - 10);
    }
    rpt::Label* raisoc = c.L("LblRaisoc");
    const QString nom = ChampTexte(&entete, "CLI_RAISOC");
    if (const std::optional<int> pts = TaillePoliceClient(int(nom.size()))) {
        QFont f = raisoc->font();
        f.setPointSizeF(*pts);
        raisoc->setFont(f);
    }
    const int civilite = ChampTexte(&entete, "CIVILITE").toInt();
    if (civilite == 0) {
        raisoc->setLeft(457);
        raisoc->setWidth(275);
        if (rpt::Element* e = c.Controle(QStringLiteral("LblCivilite")))
            e->remove();
    } else if (civilite >= 1 && civilite <= 3) {
        if (rpt::Label* civ = c.L("LblCivilite")) {
            static const char* const kCivilites[] = {"Mle", "Mme", "M."};
            civ->setText(QString::fromLatin1(kCivilites[civilite - 1]));
            civ->setLeft(457);
            raisoc->setLeft(civ->left() + civ->width() + 5);
        }
    }
    y += 20;
    AfficherAdresseClient(c, source, entete, y, 457, style.pas, style.avecFacturation);
}

void PlacerTableReference(CadreEdition& c, int y, std::span<const char* const> legendes,
                          std::span<const char* const> valeurs, bool noirEtBlanc, QRgb couleurDocument,
                          QRgb couleurTexte) {
    const QColor blanc(Qt::white), noir(Qt::black);
    rpt::Shape* haut = c.S("PdfShapeHeader");
    haut->setTop(y);
    for (const char* n : legendes)
        if (rpt::Label* l = c.L(n))
            l->setTop(y + 3);
    rpt::Shape* bas = c.S("QRPDFShape4");
    bas->setTop(haut->top() + haut->height());
    for (const char* n : valeurs)
        if (rpt::Label* l = c.L(n))
            l->setTop(bas->top() + 3);
    if (ParamMEP->MepHeader()) {
        if (rpt::Shape* s = c.S("QrShapeHeader")) {
            s->setTop(haut->top() - 1);
            s->setHeight(haut->height() + bas->height() + 1);
        }
    } else {
        c.supprimer({"QrShapeHeader"});
    }
    haut->setBrush(noirEtBlanc ? blanc : rpt::fromTColor(couleurDocument));
    for (const char* n : legendes)
        if (rpt::Label* l = c.L(n)) {
            l->setBackground(noirEtBlanc ? blanc : rpt::fromTColor(couleurDocument));
            l->setColor(noirEtBlanc ? noir : rpt::fromTColor(couleurTexte));
        }
    if (noirEtBlanc) {
        bas->setBrush(blanc);
        for (const char* n : valeurs)
            if (rpt::Label* l = c.L(n))
                l->setBackground(blanc);
    }
}

rpt::Shape* PlacerBoiteReference(CadreEdition& c, std::span<const char* const> legendes,
                                 std::span<const char* const> valeurs, std::span<const int> largeurs,
                                 bool noirEtBlanc, QRgb couleurDocument) {
    const QColor blanc(Qt::white), noir(Qt::black);
    c.supprimer({"PdfShapeHeader", "QRPDFShape4"});
    rpt::Shape* cadre = c.S("QrShapeHeader");
    if (cadre)
        cadre->setGeometry(444, 1, 280, 100);
    if (rpt::Label* titre = c.L("LblFactDev"))
        titre->setGeometry(450, 4, 272, 19);
    auto dix = [](rpt::Label* l) {
        QFont f = l->font();
        f.setPointSizeF(10);
        l->setFont(f);
    };
    for (size_t i = 0; i < legendes.size() && i < valeurs.size() && i < largeurs.size(); ++i) {
        const int haut = 35 + 15 * int(i);
        if (rpt::Label* l = c.L(legendes[i])) {
            l->setGeometry(450, haut, largeurs[i], 15);
            l->setAlignment(Qt::AlignLeft);
            l->setBackground(blanc);
            l->setColor(noirEtBlanc ? noir
                                    : rpt::fromTColor(CouleurTitreSurFond(couleurDocument, 0xFFFFFFu)));
            if (i < 3)
                dix(l);
        }
        if (rpt::Label* v = c.L(valeurs[i])) {
            v->setGeometry(536, haut, 187, 15);
            v->setAlignment(Qt::AlignLeft);
            v->setBackground(blanc);
            v->setColor(noir);
            if (i < 3)
                dix(v);
        }
    }
    return cadre;
}

void PoserNumerosPage(CadreEdition& c, rpt::Band* b, qreal gaucheNumero, qreal gaucheTotal, qreal haut) {
    const QFont petite = PoliceDessin(6);
    auto* numero = new rpt::SysData(b, QStringLiteral("LblPageNumber"), rpt::SysDataKind::PageNumber);
    numero->setFont(petite);
    numero->setAlignment(Qt::AlignRight);
    numero->setGeometry(UnitesMm(gaucheNumero), UnitesMm(haut), UnitesMm(3.4), UnitesMm(3.2));
    c.nommer(numero);
    auto* total = new rpt::SysData(b, QStringLiteral("LblPageSur"), rpt::SysDataKind::PageCount, QStringLiteral("/ "));
    total->setFont(petite);
    total->setGeometry(UnitesMm(gaucheTotal), UnitesMm(haut), UnitesMm(8), UnitesMm(3.2));
    c.nommer(total);
}

void PlacerLignePage(const CadreEdition& c, int haut) {
    rpt::Label* page = c.L("LblPage");
    page->setTop(haut);
    rpt::Element* numero = c.Controle(QStringLiteral("LblPageNumber"));
    numero->setTop(haut);
    numero->setLeft(page->left() + page->width() + 3);
    rpt::Element* sur = c.Controle(QStringLiteral("LblPageSur"));
    sur->setTop(haut);
    sur->setLeft(numero->left() + numero->width() + 3);
    if (rpt::Label* l = c.L("LblEdite"))
        l->setTop(haut);
}

QString TexteAssureur() {
    return ParamEnt ? ParamEnt->EntAssRaisoc() + QStringLiteral(" ") + ParamEnt->EntAssAdr() : QString();
}

QString TexteContratAssurance(const QString& libNumContrat, const QString& libCouvGeo) {
    if (!ParamEnt)
        return {};
    return libNumContrat + QStringLiteral(" ") + ParamEnt->EntAssNumContrat() + QStringLiteral(" - ") + libCouvGeo +
           QStringLiteral(" ") + ParamEnt->EntAssCouv();
}

TSQuery& OuvrirLangueDocument(CadreEdition& c, TMdBaseFactDev& central, bool traduit, const QString& codeLangue) {
    TSQuery& langue = central.Requete(QStringLiteral("QrLanguage"));
    if (traduit) {
        langue.Close();
        langue.ParamByName(QStringLiteral("CODE_LANG")).SetAsString(codeLangue);
        langue.Open();
    } else if (ChampTexte(&central.Requete(QStringLiteral("QrEntreprise")), "ENT_TEL").trimmed().isEmpty()) {
        c.supprimer({"LblStaticTel", "LblEntTelFixe"});
    }
    return langue;
}

void EcrireLibellesContact(CadreEdition& c, const TDataSet& langue, bool traduit, const QString& telephone) {
    auto tr = [&](const char* colonne, const QString& francais) {
        return traduit ? ChampTexte(&langue, colonne) : francais;
    };
    auto ecrire = [&](const char* nom, const QString& texte) {
        if (rpt::Label* l = c.L(nom))
            l->setText(texte);
    };
    const bool tel = c.L("LblStaticTel") != nullptr;
    ecrire("LblStaticTel", tr("ENT_PHONE", telephone));
    ecrire("LblStaticFax", traduit ? (tel ? QStringLiteral(" - ") : QString()) + ChampTexte(&langue, "ENT_FAX")
                                   : (tel ? QStringLiteral(" - Fax : ") : QStringLiteral("Fax : ")));
    if (traduit)
        for (auto [nom, colonne] : {std::pair{"LblStaticPort", "ENT_PORT"}, std::pair{"LblStaticCourriel", "ENT_MAIL"},
                                    std::pair{"LblStaticSiteWeb", "ENT_WEB"}})
            ecrire(nom, ChampTexte(&langue, colonne));
    ecrire("LblPage", tr("PAGE", QStringLiteral("Page ")));
    const QString siege = tr("ADR_SIEGE", QStringLiteral("Adresse Siège"));
    const QString facturation = tr("ADR_FACTURATION", QStringLiteral("Adresse facturation"));
    ecrire("LblEntAdrSiege", siege);
    ecrire("LblAdresseSiege", siege);
    ecrire("LblEntAdr_Fact", facturation);
    ecrire("LblAdrPrincipale", facturation);
}

MentionsImmatriculation LireMentionsImmatriculation(TMdBaseFactDev& central, const TDataSet& langue, bool traduit,
                                                    bool papier) {
    const TSQuery& entreprise = central.Requete(QStringLiteral("QrEntreprise"));
    const QString numRcs = ParamEnt ? ParamEnt->NumRcs() : QString();
    const QString numRm = ParamEnt ? ParamEnt->NumRm() : QString();
    MentionsImmatriculation m;
    m.rcs = MentionRegistre(QStringLiteral("RCS "), ChampTexte(&langue, "ML_RCS"), traduit, numRcs);
    m.rm = MentionRegistre(QStringLiteral("RM "), ChampTexte(&langue, "ML_RM"), traduit, numRm);
    m.avecNumero = !numRcs.isEmpty() || !numRm.isEmpty();
    m.rcsRm = MentionRcsRm(ChampTexte(&entreprise, "ENT_RCS"), ChampTexte(&entreprise, "ENT_RM"), m.rcs, m.rm,
                           !papier || ParamEdt->InscritRcs(), !papier || ParamEdt->InscritRm());
    return m;
}

void PlacerPiedSansCoupon(CadreEdition& c, rpt::Band& pied, bool assurance, bool avecImmatriculation,
                          const QString& ligneSiret, const QString& libNumContrat, const QString& libCouvGeo) {
    const int y1 = assurance ? 45 : 15, y2 = assurance ? 60 : 30;
    if (assurance) {
        rpt::Label* titre = c.L("LblTitreAss");
        if (titre)
            titre->setTop(0);
        if (rpt::Label* l = c.L("LblAssurancePro")) {
            l->setTop(0);
            if (titre)
                l->setLeft(titre->left() + titre->width() + 10);
            l->setText(TexteAssureur());
        }
        if (rpt::Label* l = c.L("LblAssNumContrat")) {
            l->setTop(15);
            if (const rpt::Label* a = c.L("LblAssurancePro"))
                l->setLeft(a->left());
            l->setText(TexteContratAssurance(libNumContrat, libCouvGeo));
        }
    } else {
        c.supprimer({"LblTitreAss", "LblAssurancePro", "LblAssNumContrat"});
        if (rpt::Label* l = c.L("QrTVANonApplic"))
            l->setTop(0);
    }
    rpt::Label* siret = c.L("LblSiret");
    int rang = y2;
    if (avecImmatriculation) {
        c.supprimer({"LblRCS"});
        rang = y1;
    } else if (rpt::Label* l = c.L("LblRCS")) {
        l->setTop(y1);
    }
    if (siret) {
        siret->setText(ligneSiret);
        siret->setTop(rang);
        siret->setLeft(5);
    }
    PlacerLignePage(c, siret ? int(siret->top() + siret->height()) + 5 : rang);
    const rpt::Label* page = c.L("LblPage");
    pied.setHeight(page->top() + page->height() + 5);
}

void PreparerEnteteDocument(CadreEdition& c, TMdBaseFactDev& central) {
    for (const char* q : {"QrPrefixe2", "QrEntreprise"}) {
        TSQuery& r = central.Requete(QString::fromLatin1(q));
        r.Close();
        r.Open();
    }
    if (!ParamGene->EdtMargeLogo())
        c.supprimer({"LigneVerticalImg"});
    if (!ParamGene->EdtMargeAdr())
        c.supprimer({"LigneVerticalAdr"});
}

int RemplirEnteteEntreprise(CadreEdition& c, TMdBaseFactDev& central, bool impression, int& nbLignesEntete,
                            const StyleBlocsEntete& style) {
    bool logo = false;
    if (!impression || ParamEdt->LogoEntreprise()) {
        ChargerLogo(c, ParamEntite && ParamEntite->Existe() ? ParamEntite->EntiteRaisoc() : QString());
        logo = c.I("AdvPicture") != nullptr;
    } else {
        c.supprimer({"AdvPicture"});
    }
    if (!impression || ParamEdt->BlockAdresse())
        return RemplirBlocEntreprise(c, central, logo, nbLignesEntete, style);
    MasquerBlocEntreprise(c);
    return 0;
}

bool PreparerMentionsPied(CadreEdition& c, bool impression, bool avecCga) {
    const bool assurance = ParamEnt && ParamEnt->EntAssPro();
    if (!impression || !ParamEdt->PreImprime())
        return assurance;
    if (avecCga && !ParamEdt->MembreCga())
        c.supprimer({"QrMembreCGA"});
    if (!ParamEdt->TvaNonApplic())
        c.supprimer({"QrTVANonApplic"});
    if (!ParamEdt->SiretNaf())
        c.supprimer({"LblSiret"});
    return assurance && ParamEdt->AssPro();
}

void CadrerTablesBas(CadreEdition& c, bool avecPenalites, const char* hautRecap) {
    if (ParamMEP->MepModpai())
        AjusterCadreModalites(c, avecPenalites);
    else
        c.supprimer({"QrShapeMdP"});
    if (ParamMEP->MepRecap())
        AjusterCadreRecap(c, hautRecap);
    else
        c.supprimer({"QrShapeRecap"});
}

BandesLignes DessinerBandesLignes(CadreEdition& c, rpt::Report& r, TMdBaseFactDev& central,
                                  std::span<const ControleDessin> colonnes, std::span<const ControleDessin> detail,
                                  const char* nomDetail, qreal hautColonnes, qreal hautDetail, qreal lienHaut) {
    const QPen cadre(QColor(0xA0, 0xA0, 0xA0), 1);
    BandesLignes b;
    b.colonnes = r.addBand(rpt::BandKind::ColumnHeader, QStringLiteral("QrColumnHeader"));
    b.colonnes->setHeight(UnitesMm(hautColonnes));
    b.colonnes->setFramePen(cadre);
    for (const ControleDessin& k : colonnes) {
        PoserControle(c, b.colonnes, k, PoliceDessin(k.points, "b"));
        c.L(k.nom)->setBackground(QColor(0x1C, 0xC1, 0xF0));
    }
    b.detail = r.addBand(rpt::BandKind::Detail, QString::fromLatin1(nomDetail));
    b.detail->setHeight(UnitesMm(hautDetail));
    b.detail->setFramePen(cadre);
    for (const ControleDessin& k : detail)
        PoserControle(c, b.detail, k, PoliceDessin(k.points));
    for (const char* nom : {"ArtQte", "ArtPU", "DfMntLig", "QrRemise", "Df_Mnt_Lig_TTC"})
        c.D(nom)->setPicture(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    TMdBaseFactDev* module = &central;
    c.D("QrRemise")->setOnPrint(
        [module](QString& texte) { TexteRemiseLigneCourante(module->Cds(QStringLiteral("CdsLigFact")), texte); });
    b.enfant = r.addBand(rpt::BandKind::Child, QStringLiteral("ChildBand1"));
    b.enfant->setParentBand(b.detail);
    b.enfant->setHeight(UnitesMm(5.6));
    b.enfant->setFramePen(cadre);
    c.donnee(b.enfant, "EdArtLibCourt", "ART_LIEN_WEB", UnitesMm(20.4), UnitesMm(lienHaut), UnitesMm(172.5),
             UnitesMm(4.5), PoliceDessin(8, "u"))
        ->setColor(QColor(0x00, 0x00, 0xFF));
    return b;
}

int DebuterRemplissage(CadreEdition& c, rpt::Report& r, bool impression) {
    r.setBottomMargin(ParamEdt->BottomMargin());
    r.setTopMargin(ParamEdt->TopMargin());
    if (!ParamEdt->ImpDateEdition())
        c.supprimer({"LblEdite"});
    if (impression && !ParamEdt->ImpEnt())
        c.supprimer({"LblEntRaisoc"});
    return int(c.L("LblRaisoc")->top());
}

QString LigneSiretDocument(bool avecImmatriculation, const QString& rcs, const QString& rm, const QString& siret) {
    QStringList parts;
    if (avecImmatriculation)
        for (const QString& p : {rcs, rm})
            if (!p.isEmpty())
                parts << p;
    parts << QStringLiteral("SIRET ") + siret;
    return parts.join(QStringLiteral(" - "));
}
