#include "printing/common/CadreEdition.h"
#include "common/core/UCommun.h"
#include "platform/report/Report.h"
#include "platform/data/Dataset.h"
#include "printing/core/MentionsDocument.h"
#include "printing/core/MiseEnPageDocument.h"
#include "platform/core/DatePicture.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEntite.h"

#include <QFileInfo>
#include <cmath>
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

rpt::Report* CadreEdition::creerRapport(QObject* owner, const QString& nom) {
    report_ = new rpt::Report(owner);
    report_->setObjectName(nom);
    report_->setPageSize(QPageSize(QPageSize::A4));
    report_->setOrientation(QPageLayout::Portrait);
    report_->setMargins(QMarginsF(8, 5, 8, 5));
    report_->setPrintIfEmpty(true);
    report_->setFirstPageHeader(true);
    report_->setLastPageFooter(true);
    return report_;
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

qreal UnitesMm(qreal mm) {
    return std::round(mm * 3.7795);
}

QString ChampTexte(const TDataSet* ds, const char* colonne) {
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    const TField* f = ds->FindField(QString::fromLatin1(colonne));
    return f ? f->AsString() : QString();
}

double ChampReel(const TDataSet* ds, const char* colonne) {
    if (!ds || !ds->Active() || ds->IsEmpty())
        return 0;
    const TField* f = ds->FindField(QString::fromLatin1(colonne));
    return f && !f->IsNull() ? f->AsFloat() : 0;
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
    for (const char* n : {"ImgPaye", "ImgPayeNB", "ImgDuplicata", "ImgDuplicataNB", "ImgRelance", "ImgRelanceNB",
                          "ImgRelance2", "ImgRelance2NB", "ImgRelance3", "ImgRelance3NB", "ImgAnnulee",
                          "ImgAnnuleeNB"})
        if (rpt::Image* i = cadre.Dessine(QString::fromLatin1(n)) ? cadre.I(n) : nullptr)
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
    for (const char* n : {"QrPdfDateExecution", "QrPdfEscompte", "QrPdfPenalites", "QrPdfModePaiement",
                          "QrPdfDatePaiement", "PdfShapeModalites"}) {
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
                           int& position, int gauche, int pas, bool avecFacturation) {
    auto valeur = [&entete](const char* colonne) {
        const TField* f = entete.FindField(QString::fromLatin1(colonne));
        return f ? f->AsString() : QString();
    };
    const bool facturation = avecFacturation && valeur("CLI_ADR_FACT").toInt() != 0;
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

int AfficherBlocEntreprise(const CadreEdition& cadre, const TDataSet& entreprise, int top, bool compact,
                           const StyleBlocsEntete& style) {
    const int pas = style.pas;
    auto t = [&entreprise](const char* colonne) {
        const TField* f = entreprise.FindField(QString::fromLatin1(colonne));
        return f ? f->AsString() : QString();
    };
    auto vide = [](const QString& s) { return s.trimmed().isEmpty(); };
    const rpt::Shape* regle = cadre.S("LigneVerticalImg");
    const int x = regle ? int(regle->left()) + 3 : 33;
    int y = top;
    auto placer = [&](const char* nom, const QString& valeur, int gauche, int haut) -> rpt::Label* {
        rpt::Label* l = cadre.L(nom);
        if (!l)
            return nullptr;
        l->setText(valeur);
        l->setLeft(gauche);
        l->setTop(haut);
        return l;
    };
    auto oter = [&](std::initializer_list<const char*> noms) {
        for (const char* n : noms)
            if (rpt::Element* e = cadre.Controle(QString::fromLatin1(n)))
                e->remove();
    };
    if (!style.avecFacturation) {
        oter({"LblEntAdrSiege"});
    } else {
        if (rpt::Label* l = cadre.L("LblEntAdrSiege")) {
            l->setLeft(x);
            l->setTop(y);
        }
        y += pas;
    }
    // one address (head office or billing) on its six labels
    auto adresse = [&](const char* const (&noms)[6], const char* const (&colonnes)[6]) {
        for (int i = 0; i < 2; ++i) {
            if (vide(t(colonnes[i]))) {
                oter({noms[i]});
            } else if (placer(noms[i], t(colonnes[i]), x, y)) {
                y += pas;
            }
        }
        bool bpPlace = false;
        if (vide(t(colonnes[2]))) {
            oter({noms[2]});
        } else if (rpt::Label* lieu = placer(noms[2], t(colonnes[2]), x, y)) {
            if (compact) {
                bpPlace = true;
                if (vide(t(colonnes[3])))
                    oter({noms[3]});
                else
                    placer(noms[3], QStringLiteral(" - ") + t(colonnes[3]), int(lieu->left() + lieu->width()) + 3, y);
            }
            y += pas;
        }
        if (!bpPlace) {
            if (vide(t(colonnes[3])))
                oter({noms[3]});
            else if (placer(noms[3], t(colonnes[3]), x, y))
                y += pas;
        }
        rpt::Label* cp = nullptr;
        if (vide(t(colonnes[4])))
            oter({noms[4]});
        else
            cp = placer(noms[4], t(colonnes[4]), x, y);
        if (vide(t(colonnes[5]))) {
            oter({noms[5]});
        } else if (cp) {
            placer(noms[5], t(colonnes[5]), int(cp->left() + cp->width()) + 3, int(cp->top()));
        } else if (placer(noms[5], t(colonnes[5]), x, y)) {
            y += pas;
        }
        if (cp)
            y += pas;
    };
    static const char* const kSiege[6] = {"LblEntAdrLig1", "LblEntAdrLig2", "LblEntLieuDit",
                                          "LblEntBP",      "LblEntCP",      "LblEntVille"};
    static const char* const kSiegeCol[6] = {"ENT_ADR1", "ENT_ADR2", "ENT_LIEU_DIT", "ENT_BP", "ENT_CP", "ENT_VILLE"};
    adresse(kSiege, kSiegeCol);
    if (!style.avecFacturation || t("ENT_ADR_F") == QLatin1String("F")) {
        oter({"LblEntAdr_Fact", "LblEntAdrLig1_Fact", "LblEntAdrLig2_Fact", "LblEntLieuDit_Fact", "LblEntBP_Fact",
              "LblEntCP_Fact", "LblEntVille_Fact"});
    } else {
        y += 7;
        placer("LblEntAdr_Fact", cadre.L("LblEntAdr_Fact") ? cadre.L("LblEntAdr_Fact")->text() : QString(), x, y);
        y += pas;
        static const char* const kFact[6] = {"LblEntAdrLig1_Fact", "LblEntAdrLig2_Fact", "LblEntLieuDit_Fact",
                                             "LblEntBP_Fact",      "LblEntCP_Fact",      "LblEntVille_Fact"};
        static const char* const kFactCol[6] = {"ENT_ADR_1_FACT",  "ENT_ADR_2_FACT",  "ENT_LIEU_DIT_FACT",
                                                "ENT_ADR_BP_FACT", "ENT_ADR_CP_FACT", "ENT_ADR_VILLE_FACT"};
        adresse(kFact, kFactCol);
    }
    y += 7;
    auto legendeValeur = [&](const char* legende, const char* valeur, const QString& texte) {
        if (rpt::Label* l = cadre.L(legende)) {
            l->setLeft(x);
            l->setTop(y);
            l->setWidth(105);
        }
        placer(valeur, texte, x + 105 + 3, y);
    };
    const QString fax = t("ENT_PREF_FAX") + t("ENT_FAX");
    if (!vide(t("ENT_TEL"))) {
        legendeValeur("LblStaticTel", "LblEntTelFixe", t("ENT_PREF_TEL") + t("ENT_TEL"));
        if (!t("ENT_FAX").isEmpty()) {
            const rpt::Label* tel = cadre.L("LblEntTelFixe");
            if (rpt::Label* l = cadre.L("LblStaticFax")) {
                l->setWidth(l->textSize(l->text()).width() + 3);
                l->setTop(y);
                l->setLeft(tel ? tel->left() + tel->width() + 3 : x + 108);
                placer("LblEntFax", fax, int(l->left() + l->width()) + 3, y);
            }
        } else {
            oter({"LblStaticFax", "LblEntFax"});
        }
        y += pas;
    } else {
        oter({"LblStaticTel", "LblEntTelFixe"});
        if (!t("ENT_FAX").isEmpty()) {
            legendeValeur("LblStaticFax", "LblEntFax", fax);
            y += pas;
        } else {
            oter({"LblStaticFax", "LblEntFax"});
        }
    }
    if (!t("ENT_PORTABLE").isEmpty()) {
        legendeValeur("LblStaticPort", "LblEntPortable", t("ENT_PREF_PORT") + t("ENT_PORTABLE"));
        y += pas;
    } else {
        oter({"LblStaticPort", "LblEntPortable"});
    }
    const bool entite = ParamEntite && ParamEntite->Existe();
    const QString mail = entite ? ParamEntite->EntMail() : t("ENT_MAIL");
    if (entite ? !vide(mail) : !mail.isEmpty()) {
        legendeValeur("LblStaticCourriel", "LblCourriel", mail);
        y += pas;
    } else {
        oter({"LblStaticCourriel", "LblCourriel"});
    }
    const QString web = entite ? ParamEntite->EntWeb() : t("ENT_WEB");
    if (!vide(web)) {
        legendeValeur("LblStaticSiteWeb", "LblSiteWeb", web);
        y += pas;
    } else {
        oter({"LblStaticSiteWeb", "LblSiteWeb"});
    }
    // approvals: the French texts in every language
    auto agrement = [&](const QString& legende, int largeur, const QString& numero) {
        if (rpt::Label* l = placer("LblAgrement", legende, x, y))
            l->setWidth(largeur);
        placer("LblNumAgrement", numero, x + largeur + 3, y);
        y += pas;
    };
    if (ParamEnt && ParamEnt->EntFormateur()) {
        agrement(QStringLiteral("Formateur - N° déclaration activité : "), 185, ParamEnt->NumFormateur());
        oter({"LblDateAgrement", "LblDateObtention"});
    } else if (ParamEnt && ParamEnt->SpAgrement() && (ParamEnt->SpAgrQualite() || ParamEnt->SpAgrSimple())) {
        const bool qualite = ParamEnt->SpAgrQualite();
        agrement(qualite ? QStringLiteral("Agrément N° : ") : QStringLiteral("Déclaration N° : "), 105,
                 qualite ? ParamEnt->SpNumAgrQualite() : ParamEnt->SpNumAgrSimple());
        if (rpt::Label* l = cadre.L("LblDateObtention")) {
            l->setLeft(x);
            l->setTop(y);
            l->setWidth(105);
        }
        placer("LblDateAgrement",
               core::formatDate(QStringLiteral("dd/mm/yyyy"),
                                qualite ? ParamEnt->SpDateAgrQualite() : ParamEnt->SpDateAgrSimple()),
               x + 108, y);
        y += pas;
    } else {
        oter({"LblAgrement", "LblNumAgrement", "LblDateAgrement", "LblDateObtention"});
    }
    return y + pas;
}

void MasquerBlocEntreprise(const CadreEdition& cadre) {
    for (const char* n : {"LblEntAdrSiege",     "LblEntRaisoc",      "LblActiviteLig1",    "LblActiviteLig2",
                     "LblActiviteLig3",    "LblEntAdrLig1",     "LblEntAdrLig2",      "LblEntLieuDit",
                     "LblEntBP",           "LblEntCP",          "LblEntVille",        "LblStaticTel",
                     "LblEntTelFixe",      "LblStaticFax",      "LblEntFax",          "LblStaticPort",
                     "LblEntPortable",     "LblStaticCourriel", "LblCourriel",        "LblStaticSiteWeb",
                     "LblSiteWeb",         "LigneVerticalImg",  "LblAgrement",        "LblNumAgrement",
                     "LblDateAgrement",    "LblDateObtention",  "LblEntAdr_Fact",     "LblEntAdrLig1_Fact",
                     "LblEntAdrLig2_Fact", "LblEntLieuDit_Fact", "LblEntBP_Fact",     "LblEntCP_Fact",
                     "LblEntVille_Fact"})
        if (rpt::Element* e = cadre.Controle(QString::fromLatin1(n)))
            e->remove();
}
