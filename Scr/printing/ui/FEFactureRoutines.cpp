// The small routines and band events of the sales-document layouts: the references block and the
// reference lines, the header's height, the postal codes, the stamps, the frames of the table of
// lines, the discount column, the goods and services groups, and the footer's mentions and coupon.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "db/procedures/Montants.h"
#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "printing/core/MentionsDocument.h"
#include "printing/core/MiseEnPageDocument.h"
#include "printing/ui/FEFacture.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamMEP.h"

namespace {

std::optional<double> roBas(const rpt::Element* e) {
    return e ? std::optional<double>(e->bottom()) : std::nullopt;
}

// A rich text with no character but blanks counts as empty.
QString roLigne(const TDataSet& ds, const char* colonne) {
    const TField* f = ds.FindField(QString::fromLatin1(colonne));
    return f ? f->AsString() : QString();
}

} // namespace

// --- references block

void TFrmEFacture::AfficherLibellesEntete(int basAdresse) {
    static const char* const kLegendes[] = {"LblNumero",          "LblDate",     "LblCodeClient",
                                            "LblReglementHeader", "LblEcheance", "LblBdcClient"};
    static const char* const kValeurs[] = {"QRDfNum",          "QrDfDate",        "QrCliCode",
                                           "LblModeReglement", "LblDateEcheance", "QrNumBdcClient"};
    const QColor doc = rpt::fromTColor(FCouleurDoc);
    const int choix = ParamMEP->MepChoix();
    if (choix == 0) {
        rpt::Shape* legendes = S("PdfShapeHeader");
        rpt::Shape* valeurs = S("QRPDFShape4");
        const int y = basAdresse <= 267 && FBasEntete <= 267 ? 267 : std::max(basAdresse, FBasEntete);
        if (legendes) {
            legendes->setTop(y);
            for (const char* n : kLegendes)
                if (rpt::Label* l = L(n))
                    l->setTop(y + 3);
        }
        if (valeurs && legendes) {
            valeurs->setTop(legendes->top() + legendes->height());
            for (const char* n : kValeurs)
                if (rpt::Label* l = L(n))
                    l->setTop(valeurs->top() + 3);
        }
        if (rpt::Shape* cadre = S("QrShapeHeader")) {
            if (ParamMEP->MepHeader() && legendes && valeurs) {
                cadre->setTop(legendes->top() - 1);
                cadre->setHeight(legendes->height() + valeurs->height() + 1);
            } else {
                cadre->remove();
            }
        }
        if (FNoirEtBlanc) {
            for (rpt::Shape* s : {legendes, valeurs})
                if (s)
                    s->setBrush(Qt::white);
            for (const char* n : kLegendes)
                if (rpt::Label* l = L(n)) {
                    l->setBackground(Qt::white);
                    l->setColor(Qt::black);
                }
            for (const char* n : kValeurs)
                if (rpt::Label* l = L(n))
                    l->setBackground(Qt::white);
        } else {
            if (legendes)
                legendes->setBrush(doc);
            for (const char* n : kLegendes)
                if (rpt::Label* l = L(n)) {
                    l->setBackground(doc);
                    l->setColor(rpt::fromTColor(FCouleurTexte));
                }
        }
    } else if (choix == 1) {
        supprimer({"PdfShapeHeader", "QRPDFShape4"});
        rpt::Shape* cadre = S("QrShapeHeader");
        if (cadre)
            cadre->setGeometry(444, 1, 280, cadre->height());
        if (rpt::Label* titre = L("LblFactDev"))
            titre->setGeometry(450, 4, 272, 19);
        const CasesReferences cases =
            CasesReferencesBloc(L("LblReglementHeader"), L("LblEcheance"), L("LblBdcClient"));
        const std::optional<int> hauts[] = {35, 50, 65, cases.reglement, cases.echeance, cases.bdcClient};
        for (int i = 0; i < 6; ++i) {
            rpt::Label* legende = L(kLegendes[i]);
            rpt::Label* valeur = L(kValeurs[i]);
            if (!legende || !hauts[i])
                continue;
            legende->setGeometry(450, *hauts[i], 95, 15);
            legende->setAlignment(Qt::AlignLeft);
            legende->setBackground(Qt::white);
            legende->setColor(FNoirEtBlanc ? QColor(Qt::black)
                                           : rpt::fromTColor(CouleurTitreSurFond(FCouleurDoc, 0xFFFFFFu)));
            if (valeur) {
                valeur->setGeometry(550, *hauts[i], 173, 15);
                valeur->setAlignment(Qt::AlignLeft);
                valeur->setBackground(Qt::white);
                valeur->setColor(Qt::black);
            }
            if (i < 3)
                for (rpt::Label* l : {legende, valeur})
                    if (l) {
                        QFont f = l->font();
                        f.setPointSizeF(10);
                        l->setFont(f);
                    }
        }
        if (cadre)
            cadre->setHeight(cases.hauteurCadre);
    }
    AfficherEtatReglement();
    PlacerTampons();
    AfficherReferencesDocument();
    AfficherCadreTableau();
    for (const char* n : kValeurs)
        if (rpt::Label* l = L(n)) {
            QFont f = l->font();
            f.setBold(ParamMEP->MepPoliceHeader());
            l->setFont(f);
        }
}

void TFrmEFacture::AfficherReferencesDocument() {
    const QString dfNum = champ("DF_NUM");
    const QString t = type();
    // The origin line: the contract's period, or the quote or order the document comes from.
    if (rpt::Label* origine = L("LblRefContrat")) {
        auto ouvrir = [this, &dfNum](const char* requete) -> TSQuery& {
            TSQuery& q = central_->Requete(QString::fromLatin1(requete));
            q.Close();
            q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
            q.Open();
            return q;
        };
        auto date = [](const TDataSet& q, const char* c) {
            return core::formatDate(QStringLiteral("dd/mm/yyyy"),
                                    q.FieldByName(QString::fromLatin1(c)).AsDateTime().date());
        };
        TSQuery& contrat = ouvrir("QrRechContrat");
        if (!contrat.IsEmpty()) {
            origine->setText(FLibContrat + QStringLiteral(" : ") + roLigne(contrat, "DF_NUM_CO") +
                             QStringLiteral(" - ") + FLibDebutContrat + QStringLiteral(" : ") +
                             date(contrat, "DATE_DEBUT_CONTRAT") + QStringLiteral(" - ") + FLibFinContrat +
                             QStringLiteral(" : ") + date(contrat, "DATE_FIN_CONTRAT"));
        } else if (t == QLatin1String("FA")) {
            TSQuery& lien = ouvrir("QrRechLienDevFact");
            if (lien.IsEmpty())
                origine->remove();
            else
                origine->setText((roLigne(lien, "DF_TYPE") == QLatin1String("DV") ? FLibDevis : FLibBdc) +
                                 QStringLiteral(" : ") + roLigne(lien, "NUM_DEVIS"));
        } else if (t == QLatin1String("BC")) {
            TSQuery& lien = ouvrir("QrRechLienDevBdC");
            if (lien.IsEmpty())
                origine->remove();
            else
                origine->setText(FLibDevis + QStringLiteral(" : ") + roLigne(lien, "NUM_DEVIS"));
        } else if (t == QLatin1String("DV")) {
            origine->remove();
        }
    }

    // The reference, origin and comment lines.
    const rpt::Shape* marge = S("LigneVerticalImg");
    const int x0 = marge ? int(marge->left()) + 3 : 33;
    const bool commentaire = !TexteRicheVide(champ("DF_TEXTE_LIBRE"));
    if (!commentaire)
        supprimer({"LblCommentaire", "EdTexteLibre"});
    else if (!ParamGene->ImpCommentaire())
        supprimer({"LblCommentaire"});
    if (!ParamGene->SaisieReference())
        supprimer({"LblReference", "QrDfRef"});
    rpt::Label* reference = L("LblReference");
    rpt::Element* valeurRef = Controle(QStringLiteral("QrDfRef"));
    rpt::Label* origine = L("LblRefContrat");
    rpt::Label* titre = L("LblCommentaire");
    rpt::Element* libre = Controle(QStringLiteral("EdTexteLibre"));
    const rpt::Shape* valeurs = S("QRPDFShape4");
    const rpt::Shape* tampons = S("ShapeImg");
    const rpt::Label* agrement = L("LblDateObtention");
    auto placer = [](rpt::Element* e, std::optional<qreal> gauche, qreal haut) {
        if (!e)
            return;
        if (gauche)
            e->setLeft(*gauche);
        e->setTop(haut);
    };
    const int choix = ParamMEP->MepChoix();
    const qreal basValeurs = valeurs ? valeurs->bottom() : FBasEntete;
    const qreal hautValeurs = valeurs ? valeurs->top() : FBasEntete;
    if (choix == 0 && reference) {
        placer(reference, x0, basValeurs + 17);
        if (origine)
            placer(origine, x0, reference->bottom() + 17);
        const qreal apres = (origine ? origine->top() : reference->top()) + 30;
        if (titre)
            placer(titre, x0, apres);
        else if (libre)
            placer(libre, origine ? origine->left() : reference->left(), apres);
    } else if (choix == 0) {
        if (origine)
            placer(origine, std::nullopt, basValeurs + 17);
        const qreal apres = origine ? origine->top() + 30 : hautValeurs + 30;
        if (titre)
            placer(titre, x0, apres);
        else if (libre)
            placer(libre, x0, apres);
    } else if (choix == 1 && reference) {
        placer(reference, x0,
               tampons    ? tampons->bottom() + 17
               : agrement ? agrement->bottom() + 17
                          : FBasEntete + 17);
        if (titre || libre) {
            if (origine)
                placer(origine, x0, reference->top() + 30);
            const qreal apres = (origine ? origine->top() : reference->top()) + 30;
            placer(titre ? static_cast<rpt::Element*>(titre) : libre, x0, apres);
        } else if (origine) {
            placer(origine, x0, reference->bottom() + 17);
        }
    } else if (choix == 1) {
        const qreal sousTampons = tampons ? tampons->bottom() + 17 : 297;
        if (titre) {
            if (origine) {
                placer(origine, x0, sousTampons);
                placer(titre, x0, origine->top() + 30);
            } else {
                placer(titre, x0, tampons ? tampons->bottom() + 17 : FBasEntete + 30);
            }
        } else if (libre) {
            if (origine) {
                placer(origine, x0, sousTampons);
                placer(libre, origine->left(), origine->top() + 30);
            } else {
                placer(libre, 6, sousTampons);
            }
        } else if (origine) {
            placer(origine, x0, tampons ? tampons->bottom() + 17 : FBasEntete + 17);
        }
    }
    // The values stand 6 right of their caption.
    if (reference && valeurRef)
        placer(valeurRef, reference->left() + 80 + 6, reference->top());
    if (reference)
        reference->setWidth(80);
    if (titre) {
        titre->setWidth(80);
        placer(libre, titre->left() + 80 + 6, titre->top());
    }
    AjusterHauteurEntete();
}

void TFrmEFacture::AjusterHauteurEntete() {
    BasControlesEntete b;
    b.texteLibre = roBas(Controle(QStringLiteral("EdTexteLibre")));
    b.refContrat = roBas(L("LblRefContrat"));
    b.dfRef = roBas(Controle(QStringLiteral("QrDfRef")));
    b.shapeImg = roBas(S("ShapeImg"));
    b.cpSiege = roBas(Controle(QStringLiteral("LblCPSiege")));
    b.valeursReferences = roBas(S("QRPDFShape4"));
    b.dateObtention = roBas(L("LblDateObtention"));
    if (const std::optional<double> h = HauteurEntete(ParamMEP->MepChoix(), b); h && bandeEntete_)
        bandeEntete_->setHeight(*h);
}

// --- postal codes

void TFrmEFacture::AjusterCPSiege() {
    FormatCPVille(L("LblCPSiege"), L("LblVilleSiege"), champ("CLI_CP"));
}

void TFrmEFacture::AjusterCPFacturation() {
    rpt::DataText* cp = D("LblCP");
    FormatCPVille(cp, L("LblVille"), cp ? FEntete->FieldByName(cp->field()).AsString() : QString());
}

// --- stamps

void TFrmEFacture::AfficherEtatReglement() {
    const Tampons t = ChoixTampons(WDuplicata, WPremiereRelance, WSecondeRelance, WDerniereRelance, type(),
                                   champ("DF_REGLEE"), champ("DF_ANNULEE"));
    auto garder = [this](const char* couleur, const char* gris, bool imprime) {
        if (!imprime)
            supprimer({couleur, gris});
        else
            supprimer({FNoirEtBlanc ? couleur : gris});
    };
    garder("ImgDuplicata", "ImgDuplicataNB", t.duplicata);
    garder("ImgRelance", "ImgRelanceNB", t.relance1);
    garder("ImgRelance2", "ImgRelance2NB", t.relance2);
    garder("ImgRelance3", "ImgRelance3NB", t.relance3);
    garder("ImgPaye", "ImgPayeNB", t.paye);
    garder("ImgAnnulee", "ImgAnnuleeNB", t.annulee);
    if (t.aucun())
        supprimer({"ShapeImg"});
}

void TFrmEFacture::PlacerTampons() {
    ::PlacerTampons(cadre_, ParamMEP->MepChoix(), FBasEntete);
}

void TFrmEFacture::AfficherCadreTableau() {
    AppliquerCadres(bandeColonnes_, bandeDetail_, bandeEnfant_, ParamMEP->MepTableau());
}

void TFrmEFacture::SupprimerLogo() {
    supprimer({"AdvPicture"});
}

// --- band events

void TFrmEFacture::QrRemisePrint(QString& texte) {
    TexteRemiseLigneCourante(central_->Cds(QStringLiteral("CdsLigFact")), texte);
}

void TFrmEFacture::QRGroup1BeforePrint() {
    rpt::Label* l = L("LblGroupHeader");
    if (!l)
        return;
    l->setBackground(FNoirEtBlanc ? QColor(Qt::white) : rpt::fromTColor(FCouleurDoc));
    // the text colour readable on the document's colour (white on a light colour would not be)
    l->setColor(FNoirEtBlanc ? QColor(Qt::black) : rpt::fromTColor(CouleurTexteSurFond(FCouleurDoc)));
    const QString type =
        central_->Cds(QStringLiteral("CdsLigFact")).FieldByName(QStringLiteral("TYP_ART")).AsString();
    l->setText(type == QLatin1String("Biens")      ? FLibHeaderBiens
               : type == QLatin1String("Services") ? FLibHeaderServices
                                                   : QString());
}

void TFrmEFacture::FooterBandBeforePrint() {
    const auto montants =
        Bdd::MNT_BIENS_SERV_EDT({.NUM_FACT = champ("DF_NUM"), .TYPE_FACT = champ("DF_TYPE")});
    const QString type =
        central_->Cds(QStringLiteral("CdsLigFact")).FieldByName(QStringLiteral("TYP_ART")).AsString();
    rpt::Label* legende = L("LblGroupFooter");
    rpt::Label* montant = L("LblMntTot");
    const bool biens = type == QLatin1String("Biens"), services = type == QLatin1String("Services");
    for (rpt::Label* e : {legende, montant})
        if (e)
            e->setVisible(biens || services);
    if (!biens && !services)
        return;
    if (legende)
        legende->setText(biens ? FLibSsTotBiens : FLibSsTotServices);
    if (montant)
        montant->setText(core::formatFloat(QStringLiteral("### ##0.00 €"),
                                           biens ? montants.MNT_BIENS : montants.MNT_SERV));
}

// --- footer

void TFrmEFacture::SupprimerAssurance() {
    MasquerAssurance(cadre_);
}

void TFrmEFacture::SupprimerPapillon() {
    MasquerPapillon(cadre_);
}

void TFrmEFacture::AfficherMentionsPied(bool papillon) {
    placerMentions(true, papillon);
}

void TFrmEFacture::AfficherMentionsPiedSansAssurance(bool papillon) {
    SupprimerAssurance();
    placerMentions(false, papillon);
}

void TFrmEFacture::placerMentions(bool assurance, bool papillon) {
    auto ecrire = [this](const char* nom, const QString& texte) {
        if (rpt::Label* l = L(nom))
            l->setText(texte);
    };
    if (assurance) {
        ecrire("LblAssurancePro", ParamEnt->EntAssRaisoc() + QStringLiteral(" ") + ParamEnt->EntAssAdr());
        ecrire("LblAssNumContrat", FLibNumContrat + QStringLiteral(" ") + ParamEnt->EntAssNumContrat() +
                                       QStringLiteral(" - ") + FLibCouvGeo + QStringLiteral(" ") +
                                       ParamEnt->EntAssCouv());
    }
    if (L("LblSiret")) {
        if (FAvecRcsRm)
            supprimer({"LblRCS"});
        ecrire("LblSiret", LigneSiret(FAvecRcsRm, FMentionRcsRm, FMentionSiret));
        if (!FAvecRcsRm)
            ecrire("LblRCS", FMentionRcsRm);
    }
    if (papillon) {
        ecrire("DatePapillon",
               core::formatDate(QStringLiteral("dd/mm/yyyy"),
                                FEntete->FieldByName(QStringLiteral("DF_DATE")).AsDateTime().date()));
        ecrire("ClientPapillon", champ("CLI_RAISOC"));
        ecrire("FacturePapillon", champ("DF_NUM"));
        if (const rpt::Label* net = L("NetAPayer"))
            ecrire("MontantPapillon", net->text());
    } else {
        SupprimerPapillon();
    }

    const PositionsPied p = PositionsMentionsPied(assurance, papillon, FAvecRcsRm);
    auto placer = [this](const char* nom, const PositionPied& a, bool six) {
        rpt::Label* l = L(nom);
        if (!l)
            return;
        l->setLeft(a.gauche);
        l->setTop(a.haut);
        if (six) {
            QFont f = l->font();
            f.setPointSizeF(6);
            l->setFont(f);
        }
    };
    if (p.titreAssurance)
        placer("LblTitreAss", *p.titreAssurance, false);
    if (p.assurance) {
        PositionPied a = *p.assurance;
        if (p.assuranceApresTitre)
            if (const rpt::Label* titre = L("LblTitreAss"))
                a.gauche = int(titre->left() + titre->width() + 10);
        placer("LblAssurancePro", a, p.petitesPolices);
    }
    if (p.numeroContrat) {
        PositionPied a = *p.numeroContrat;
        if (p.assuranceApresTitre)
            if (const rpt::Label* assureur = L("LblAssurancePro"))
                a.gauche = int(assureur->left());
        placer("LblAssNumContrat", a, p.petitesPolices);
    }
    placer("QrTVANonApplic", p.tvaNonApplicable, p.petitesPolices);
    placer("QrMembreCGA", p.membreCga, p.petitesPolices);
    if (p.rcs)
        placer("LblRCS", *p.rcs, p.petitesPolices || p.rcsPetit);
    placer("LblSiret", p.siret, p.petitesPolices);

    // The page row and the edition date.
    const rpt::Label* siret = L("LblSiret");
    const qreal rangee = siret ? siret->bottom() + 5 : p.siret.haut;
    rpt::Label* page = L("LblPage");
    rpt::Label* numero = L("LblPageNumber");
    rpt::Label* sur = L("LblPageSur");
    if (page) {
        page->setTop(rangee);
        if (numero) {
            numero->setTop(rangee);
            numero->setLeft(page->left() + page->width() + 3);
            // the page number is known once the pages are laid out: as wide as the count's digits
            const QString chiffres(QString::number(std::max(1, WNbPages)).size(), QLatin1Char('9'));
            numero->setWidth(std::ceil(numero->textSize(chiffres).width()));
            if (sur) {
                sur->setTop(rangee);
                sur->setLeft(numero->left() + numero->width() + 3);
                sur->setWidth(std::ceil(sur->textSize(QStringLiteral("/ 999")).width()));
            }
        }
    }
    if (rpt::Label* edite = L("LblEdite")) {
        edite->setLeft(0);
        edite->setTop(rangee);
    }
    if (page && bandePied_)
        bandePied_->setHeight(page->bottom() + 5);
}
