// The first half of the fill of a sales-document layout: the page header (logo, company block,
// client's name and address, references), the columns of the lines and the colours of the
// document; and the routines of the company block and the client's address.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "platform/core/DatePicture.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "printing/core/MentionsDocument.h"
#include "printing/core/MiseEnPageDocument.h"
#include "printing/ui/FEFacture.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamEntite.h"

#include <QFileInfo>

namespace {

const QColor kFeBlanc(Qt::white);
const QColor kFeTexteFenetre(Qt::black);
const TColor kFeGrisCellule = 0xF4F3F3;

QString feTexte(const TDataSet& ds, const char* colonne) {
    if (!ds.Active() || ds.IsEmpty())
        return {};
    const TField* f = ds.FindField(QString::fromLatin1(colonne));
    return f ? f->AsString() : QString();
}

bool feVide(const QString& s) {
    return s.trimmed().isEmpty();
}

TSQuery& feOuvrir(TMdBaseFactDev& central, const char* requete, const QString& dfNum, const QString& dfType) {
    TSQuery& q = central.Requete(QString::fromLatin1(requete));
    q.Close();
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
    q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(dfType);
    q.Open();
    return q;
}

} // namespace

void TFrmEFacture::remplirEntete() {
    const QString dfNum = champ("DF_NUM"), dfType = champ("DF_TYPE");
    // 1. "/ n": the page count of the preparation itself (LblPageSur is the engine's count).
    // 2. The personal-services mark only on a document with a personal-services line.
    if (feOuvrir(*central_, "QrRechServPers", dfNum, dfType).Field(0).AsInteger() == 0)
        supprimer({"ImgLogoSI"});
    // 3. Margins of the print settings.
    QRFactDev->setTopMargin(ParamEdt->TopMargin());
    QRFactDev->setBottomMargin(ParamEdt->BottomMargin());
    FBasEntete = 0;
    // 4.
    if (!ParamEdt->ImpDateEdition())
        supprimer({"LblEdite"});
    if (impression() && !ParamEdt->ImpEnt())
        supprimer({"LblEntRaisoc"});
    // 5. The client's anchor.
    const int ancre = int(L("LblRaisoc")->top());
    // 6. The header controls read the document the layout was given.
    if (rpt::DataText* bdc = D("QrNumBdcClient")) {
        bdc->setSource(entete_.get());
        if (champ("NUM_BDC_CLIENT").isEmpty())
            supprimer({"LblBdcClient", "QrNumBdcClient"});
    }
    for (const char* nom :
         {"QRDfNum", "QrDfDate", "QrCliCode", "QrDfRef", "LblRaisoc", "LblAdr1", "LblAdr2", "LblLieuDit",
          "LblBP", "LblCP", "LblVille", "LblPays", "LblAdr1Siege", "LblAdr2Siege", "LblLieuDitSiege",
          "LblBPSiege", "LblCPSiege", "LblVilleSiege", "LblPaysSiege"})
        if (rpt::DataText* d = D(nom))
            d->setSource(entete_.get());
    if (rpt::RichText* libre = R("EdTexteLibre"))
        libre->bind(entete_.get(), QStringLiteral("DF_TEXTE_LIBRE"));

    // 7. Colours of the document.
    const QColor doc = rpt::fromTColor(FCouleurDoc);
    if (!FNoirEtBlanc)
        FCouleurTexte = CouleurTexteSurFond(FCouleurDoc);
    const QColor texte = rpt::fromTColor(FCouleurTexte);
    if (!FNoirEtBlanc)
        for (const char* nom :
             {"LblNumero", "LblDate", "LblCodeClient", "LblReglementHeader", "LblEcheance", "LblBdcClient"})
            if (rpt::Label* l = L(nom))
                l->setColor(texte);
    // The title on the paper in the document's colour, or in black where that colour is too pale
    // to be read there.
    if (rpt::Label* titre = L("LblFactDev"))
        titre->setColor(FNoirEtBlanc ? kFeTexteFenetre
                                     : rpt::fromTColor(CouleurTitreSurFond(FCouleurDoc, 0xFFFFFFu)));
    for (const char* nom : {"LblArtCode", "LblDesignation", "LblQte", "LblUnite", "LblPU", "LblTotalBrutlig",
                            "LblRemiseLig", "LblMontantNet"})
        if (rpt::Label* l = L(nom)) {
            l->setBackground(FNoirEtBlanc ? kFeBlanc : doc);
            l->setColor(FNoirEtBlanc ? kFeTexteFenetre : texte);
        }
    if (bandeColonnes_)
        bandeColonnes_->setBackground(FNoirEtBlanc ? kFeBlanc : doc);
    for (const char* nom : {"PdfShapeModalites", "QRPDFShape8"})
        if (rpt::Shape* s = S(nom))
            s->setBrush(FNoirEtBlanc ? kFeBlanc : doc);
    if (rpt::Label* l = L("LblRecap")) {
        l->setBackground(FNoirEtBlanc ? kFeBlanc : doc);
        l->setColor(FNoirEtBlanc ? kFeTexteFenetre : texte);
    }
    for (const char* nom : {"EdTexteLibre", "EdDesignation", "EdPiedDePage"})
        if (rpt::RichText* r = R(nom))
            r->setBlackAndWhite(FNoirEtBlanc);

    // 8. By document type.
    const QString t = type();
    if (t == QLatin1String("FA")) {
        supprimer({"LblBonPourAccord"});
        for (const char* nom : {"QRPDFRIB", "QRPDFEnteteBanque"})
            if (rpt::Shape* s = S(nom))
                s->setBrush(FNoirEtBlanc ? kFeBlanc : doc);
        for (const char* nom : {"LblRIB", "LblBanque", "LblGuichet", "LblNumCompte", "LblCle", "LblDomici"})
            if (rpt::Label* l = L(nom)) {
                l->setBackground(FNoirEtBlanc ? kFeBlanc : doc);
                l->setColor(FNoirEtBlanc ? kFeTexteFenetre : texte);
            }
        const QColor valeurs = FNoirEtBlanc ? kFeBlanc : rpt::fromTColor(kFeGrisCellule);
        if (rpt::Shape* s = S("QRPDFBanque"))
            s->setBrush(valeurs);
        for (const char* nom : {"LblRbaBanque", "LblRbaGuichet", "LblRbaCompte", "LblRbaCle", "LblRbaDomici"})
            if (rpt::Label* l = L(nom))
                l->setBackground(valeurs);
    } else if (t == QLatin1String("DV") || t == QLatin1String("BC")) {
        if (rpt::Label* l = L("LblBonPourAccord"))
            l->setText(champ("COD_CIV") == QLatin1String("PP") ? FLibCachet : FLibDateCachet);
        supprimer({"LblEcheance", "LblDateEcheance"});
    }

    // 9. The registration mention of the footer.
    if (rpt::Label* rcs = L("LblRCS")) {
        rcs->setText(FMentionRcsRm);
        QFont f = rcs->font();
        f.setPointSizeF(6);
        rcs->setFont(f);
    }

    // 10. The logo (the print layouts follow the print settings).
    if (impression() && !ParamEdt->LogoEntreprise())
        SupprimerLogo();
    else
        remplirLogo();

    // 11. The company block.
    if (impression() && !ParamEdt->BlockAdresse())
        SupprimerBlocEntreprise();
    else
        remplirBlocEntreprise();

    // 12. The rule before the client's address.
    if (rpt::Shape* regle = S("LigneVerticalAdr")) {
        regle->setLeft(444);
        regle->setTop(ancre - 10);
    }

    // 13. The client's name, smaller as it is longer.
    const QString raisoc = champ("CLI_RAISOC");
    if (const std::optional<int> points = TaillePoliceClient(int(raisoc.size()))) {
        rpt::Label* nom = L("LblRaisoc");
        QFont f = nom->font();
        f.setPointSizeF(*points);
        nom->setFont(f);
    }

    // 14. Civility.
    const int civilite = FEntete->FieldByName(QStringLiteral("CIVILITE")).AsInteger();
    rpt::Label* nom = L("LblRaisoc");
    if (civilite == 0) {
        supprimer({"LblCivilite"});
        nom->setLeft(457);
        nom->setWidth(275);
    } else if (civilite >= 1 && civilite <= 3) {
        static const char* const kCivilites[] = {"Mle", "Mme", "M."};
        if (rpt::Label* c = L("LblCivilite")) {
            c->setLeft(457);
            c->setText(QString::fromLatin1(kCivilites[civilite - 1]));
            nom->setLeft(c->left() + c->width() + 5);
        }
    }

    // 15. The client's address, then the references.
    int position = ancre + 20;
    AfficherAdresseClient(position);
    if (FBasEntete < position)
        FBasEntete = position + 17;
    AfficherLibellesEntete(position);

    // 16-17. The columns of the lines by what they hold.
    remplirColonnes();

    // 18. The PDF twins' SIRET text.
    if (!impression())
        FMentionSiret = TexteMentionSiret(ParamEnt->EntSiret(), ParamEnt->EntNaf(), true);

    // 19. The payment cells of the recap.
    const QColor gris = FNoirEtBlanc ? kFeBlanc : rpt::fromTColor(kFeGrisCellule);
    auto cellules = [this](std::initializer_list<const char*> libelles, const char* forme, const QColor& c) {
        for (const char* n : libelles)
            if (rpt::Label* l = L(n))
                l->setBackground(c);
        if (rpt::Shape* s = S(forme))
            s->setBrush(c);
    };
    cellules({"DatePaiement", "LblDatePaiement"}, "QrPdfDatePaiement", gris);
    cellules({"Modepaiement", "LblModPaiement"}, "QrPdfModePaiement", kFeBlanc);
    cellules({"LblNlTauxPen", "NlTauxPen"}, "QrPdfPenalites", gris);
    cellules({"LblMontantTTC", "MontantTTC"}, "QrPdfTotalBrut", gris);
}

void TFrmEFacture::remplirLogo() {
    const bool entite = ParamEntite && ParamEntite->Existe();
    ChargerLogo(cadre_, entite ? ParamEntite->EntiteRaisoc() : QString());
}

void TFrmEFacture::remplirBlocEntreprise() {
    FNbLignesEntete = NbLignesEnteteFact();
    TSQuery& ent = central_->Requete(QStringLiteral("QrEntreprise"));
    bool complet = true;
    for (const char* c : {"ENT_ADR1", "ENT_ADR2", "ENT_LIEU_DIT", "ENT_BP", "ENT_CP", "ENT_VILLE", "ENT_TEL",
                          "ENT_PORTABLE", "ENT_MAIL", "ENT_WEB"})
        if (feVide(feTexte(ent, c))) {
            complet = false;
            break;
        }
    const bool entite = ParamEntite && ParamEntite->Existe();
    const QString raisoc = RaisonSocialeEI(entite ? ParamEntite->EntiteRaisoc() : feTexte(ent, "ENT_RAISOC"));
    rpt::Shape* regle = S("LigneVerticalImg");
    rpt::Label* nom = L("LblEntRaisoc");
    if (rpt::Image* logo = I("AdvPicture")) {
        logo->setLeft(40);
        logo->setTop(10);
        const int droite = int(logo->left() + logo->width() + 20);
        if (regle) {
            regle->setTop(5);
            regle->setLeft(30);
            regle->setHeight(logo->height() + 10);
        }
        if (nom) {
            const int haut =
                HautRaisonSocialeAvecLogo(int(logo->top()), int(logo->height()), FNbLignesEntete);
            nom->setTop(haut);
            nom->setLeft(droite);
            nom->setText(raisoc);
            AjusterTailleRaisonSociale(raisoc, 0);
            AfficherLignesActivite(haut, droite);
        } else {
            AfficherLignesActivite(7, droite);
        }
        AfficherEntreprise(int(logo->top() + logo->height() + 29), complet);
        return;
    }
    if (regle) {
        regle->setTop(5);
        regle->setLeft(30);
    }
    const int gauche = regle ? int(regle->left()) + 10 : 33;
    if (nom) {
        nom->setLeft(gauche);
        nom->setTop(7);
        nom->setText(raisoc);
        AjusterTailleRaisonSociale(raisoc, 4);
    }
    const int bas = AfficherLignesActivite(7, gauche) + 17;
    if (regle)
        regle->setHeight(bas - 7);
    AfficherEntreprise(bas, complet);
}

void TFrmEFacture::AjusterTailleRaisonSociale(const QString& nom, int situation) {
    ::AjusterTailleRaisonSociale(cadre_, nom, situation);
}

int TFrmEFacture::AfficherLignesActivite(int top, int left) {
    const bool entite = ParamEntite && ParamEntite->Existe();
    TSQuery& prefixe = central_->Requete(QStringLiteral("QrPrefixe2"));
    const QString lignes[3] = {entite ? ParamEntite->EnteteFactLig1() : feTexte(prefixe, "ENTETE_FACT_LIG1"),
                               entite ? ParamEntite->EnteteFactLig2() : feTexte(prefixe, "ENTETE_FACT_LIG2"),
                               entite ? ParamEntite->EnteteFactLig3() : feTexte(prefixe, "ENTETE_FACT_LIG3")};
    // the first line right under the company name
    const rpt::Label* nom = L("LblEntRaisoc");
    return ::AfficherLignesActivite(cadre_, lignes, top, left, nom ? int(nom->height()) : 16);
}

void TFrmEFacture::AfficherEntreprise(int top, bool complet) {
    TSQuery& ent = central_->Requete(QStringLiteral("QrEntreprise"));
    const int g = 33;
    auto t = [&ent](const char* c) { return feTexte(ent, c); };
    auto placer = [this](const char* nom, qreal gauche, qreal haut, const QString& texte) -> rpt::Label* {
        rpt::Label* l = L(nom);
        if (!l)
            return nullptr;
        l->setText(texte);
        l->setLeft(gauche);
        l->setTop(haut);
        return l;
    };
    if (rpt::Label* l = L("LblEntAdrSiege")) {
        l->setLeft(g);
        l->setTop(top);
    }
    int y = top + 17;
    // The lines of an address, with the same rules for the head office and the billing address.
    struct Adresse {
        const char *adr1, *adr2, *lieuDit, *bp, *cp, *ville;
    };
    auto adresse = [&](const Adresse& libelles, const Adresse& colonnes) {
        for (auto [lbl, col] :
             {std::pair{libelles.adr1, colonnes.adr1}, std::pair{libelles.adr2, colonnes.adr2}}) {
            if (feVide(t(col))) {
                supprimer({lbl});
                continue;
            }
            if (placer(lbl, g, y, t(col)))
                y += 17;
        }
        bool bpPlace = false;
        if (!feVide(t(colonnes.lieuDit)) && placer(libelles.lieuDit, g, y, t(colonnes.lieuDit))) {
            if (complet) {
                const rpt::Label* lieu = L(libelles.lieuDit);
                if (!feVide(t(colonnes.bp)))
                    placer(libelles.bp, lieu->left() + lieu->width() + 3, y,
                           QStringLiteral(" - ") + t(colonnes.bp));
                else
                    supprimer({libelles.bp});
                bpPlace = true;
            }
            y += 17;
        } else {
            supprimer({libelles.lieuDit});
        }
        if (!bpPlace) {
            if (!feVide(t(colonnes.bp)) && placer(libelles.bp, g, y, t(colonnes.bp)))
                y += 17;
            else
                supprimer({libelles.bp});
        }
        bool cpPlace = false;
        if (!feVide(t(colonnes.cp)) && placer(libelles.cp, g, y, t(colonnes.cp))) {
            if (rpt::Label* cp = L(libelles.cp))
                cp->setWidth(49);
            cpPlace = true;
            y += 17;
        } else {
            supprimer({libelles.cp});
        }
        if (feVide(t(colonnes.ville)))
            supprimer({libelles.ville});
        else if (cpPlace)
            placer(libelles.ville, g + 52, y - 17, t(colonnes.ville));
        else if (placer(libelles.ville, g, y, t(colonnes.ville)))
            y += 17;
    };
    adresse({"LblEntAdrLig1", "LblEntAdrLig2", "LblEntLieuDit", "LblEntBP", "LblEntCP", "LblEntVille"},
            {"ENT_ADR1", "ENT_ADR2", "ENT_LIEU_DIT", "ENT_BP", "ENT_CP", "ENT_VILLE"});
    if (t("ENT_ADR_F") != QLatin1String("F")) {
        if (rpt::Label* l = L("LblEntAdr_Fact")) {
            l->setLeft(g);
            l->setTop(y + 7);
        }
        y += 24;
        adresse({"LblEntAdrLig1_Fact", "LblEntAdrLig2_Fact", "LblEntLieuDit_Fact", "LblEntBP_Fact",
                 "LblEntCP_Fact", "LblEntVille_Fact"},
                {"ENT_ADR_1_FACT", "ENT_ADR_2_FACT", "ENT_LIEU_DIT_FACT", "ENT_ADR_BP_FACT",
                 "ENT_ADR_CP_FACT", "ENT_ADR_VILLE_FACT"});
    } else {
        supprimer({"LblEntAdr_Fact", "LblEntAdrLig1_Fact", "LblEntAdrLig2_Fact", "LblEntLieuDit_Fact",
                   "LblEntBP_Fact", "LblEntCP_Fact", "LblEntVille_Fact"});
    }
    y += 7;

    // A caption 105 wide and its value 3 to its right.
    auto contact = [&](const char* legende, const char* valeur, const QString& texte) {
        if (rpt::Label* l = L(legende)) {
            l->setLeft(g);
            l->setTop(y);
            l->setWidth(105);
        }
        placer(valeur, g + 108, y, texte);
        y += 17;
    };
    auto prefixe = [&t](const char* pref, const char* numero) { return t(pref) + t(numero); };
    auto fax = [&](qreal gauche) {
        rpt::Label* legende = L("LblStaticFax");
        if (legende) {
            legende->setLeft(gauche);
            legende->setTop(y);
            legende->setWidth(std::ceil(legende->textSize(legende->text()).width()) + 3);
            gauche = legende->left() + legende->width() + 3;
        }
        placer("LblEntFax", gauche, y, prefixe("ENT_PREF_FAX", "ENT_FAX"));
    };
    if (!feVide(t("ENT_TEL"))) {
        if (rpt::Label* l = L("LblStaticTel")) {
            l->setLeft(g);
            l->setTop(y);
            l->setWidth(105);
        }
        rpt::Label* tel = placer("LblEntTelFixe", g + 108, y, prefixe("ENT_PREF_TEL", "ENT_TEL"));
        if (!t("ENT_FAX").isEmpty())
            fax(tel ? tel->left() + tel->width() + 3 : g + 108);
        else
            supprimer({"LblStaticFax", "LblEntFax"});
        y += 17;
    } else {
        supprimer({"LblStaticTel", "LblEntTelFixe"});
        if (!t("ENT_FAX").isEmpty())
            contact("LblStaticFax", "LblEntFax", prefixe("ENT_PREF_FAX", "ENT_FAX"));
        else
            supprimer({"LblStaticFax", "LblEntFax"});
    }
    if (!t("ENT_PORTABLE").isEmpty())
        contact("LblStaticPort", "LblEntPortable", prefixe("ENT_PREF_PORT", "ENT_PORTABLE"));
    else
        supprimer({"LblStaticPort", "LblEntPortable"});
    // The e-mail of another entity (the plain print layout keeps the company's).
    const bool entite = ParamEntite && ParamEntite->Existe();
    const bool mailEntite = entite && classe_ != ClasseEdition::AE2 && classe_ != ClasseEdition::AE2_IMPPDF;
    const QString mail = mailEntite ? ParamEntite->EntMail() : t("ENT_MAIL");
    if (mailEntite ? !feVide(mail) : !mail.isEmpty())
        contact("LblStaticCourriel", "LblCourriel", mail);
    else
        supprimer({"LblStaticCourriel", "LblCourriel"});
    const QString web = entite ? ParamEntite->EntWeb() : t("ENT_WEB");
    if (!feVide(web))
        contact("LblStaticSiteWeb", "LblSiteWeb", web);
    else
        supprimer({"LblStaticSiteWeb", "LblSiteWeb"});

    // Trainer, or personal services approved or declared.
    auto agrement = [&](const QString& legende, const QString& numero, const QDate& date) {
        placer("LblAgrement", g, y, legende);
        if (rpt::Label* l = L("LblAgrement"))
            l->setWidth(105);
        placer("LblNumAgrement", g + 108, y, numero);
        y += 17;
        if (rpt::Label* l = L("LblDateObtention")) {
            l->setLeft(g);
            l->setTop(y);
            l->setWidth(105);
        }
        placer("LblDateAgrement", g + 108, y, core::formatDate(QStringLiteral("dd/mm/yyyy"), date));
        y += 17;
    };
    if (ParamEnt->EntFormateur()) {
        placer("LblAgrement", g, y, QStringLiteral("Formateur - N° déclaration activité : "));
        if (rpt::Label* l = L("LblAgrement"))
            l->setWidth(185);
        placer("LblNumAgrement", g + 188, y, ParamEnt->NumFormateur());
        y += 17;
        supprimer({"LblDateObtention", "LblDateAgrement"});
    } else if (ParamEnt->SpAgrement() && ParamEnt->SpAgrQualite()) {
        agrement(QStringLiteral("Agrément N° : "), ParamEnt->SpNumAgrQualite(), ParamEnt->SpDateAgrQualite());
    } else if (ParamEnt->SpAgrement() && ParamEnt->SpAgrSimple()) {
        agrement(QStringLiteral("Déclaration N° : "), ParamEnt->SpNumAgrSimple(),
                 ParamEnt->SpDateAgrSimple());
    } else {
        supprimer({"LblAgrement", "LblNumAgrement", "LblDateObtention", "LblDateAgrement"});
    }
    FBasEntete = y + 17;
}

void TFrmEFacture::SupprimerBlocEntreprise() {
    supprimer({"LblEntAdrSiege",     "LblEntRaisoc",       "LblActiviteLig1", "LblActiviteLig2",
               "LblActiviteLig3",    "LblEntAdrLig1",      "LblEntAdrLig2",   "LblEntLieuDit",
               "LblEntBP",           "LblEntCP",           "LblEntVille",     "LblStaticTel",
               "LblEntTelFixe",      "LblStaticFax",       "LblEntFax",       "LblStaticPort",
               "LblEntPortable",     "LblStaticCourriel",  "LblCourriel",     "LblStaticSiteWeb",
               "LblSiteWeb",         "LigneVerticalImg",   "LblAgrement",     "LblNumAgrement",
               "LblDateAgrement",    "LblDateObtention",   "LblEntAdr_Fact",  "LblEntAdrLig1_Fact",
               "LblEntAdrLig2_Fact", "LblEntLieuDit_Fact", "LblEntBP_Fact",   "LblEntCP_Fact",
               "LblEntVille_Fact"});
}

void TFrmEFacture::AfficherAdresseClient(int& position) {
    ::AfficherAdresseClient(cadre_, entete_.get(), *FEntete, position, 457, 17);
}

void TFrmEFacture::remplirColonnes() {
    const QString dfNum = champ("DF_NUM"), dfType = champ("DF_TYPE");
    const bool codes =
        !feOuvrir(*central_, type() == QLatin1String("BC") ? "QrRechRensArtCF" : "QrRechRensArtDF", dfNum,
                  dfType)
             .IsEmpty();
    const bool unites = !feOuvrir(*central_, "QrRechUnite", dfNum, dfType).IsEmpty();
    const bool remises = !feOuvrir(*central_, "QrRechRem", dfNum, dfType).IsEmpty();
    FRemiseLigne = remises;
    const DispositionLignes d = DispositionColonnes(codes, unites, remises);
    struct Colonne {
        const char* legende;
        const char* valeur;
        const ColonneLignes* place;
    };
    const Colonne colonnes[] = {
        {"LblArtCode", "ArtCode", &d.reference}, {"LblDesignation", "EdDesignation", &d.designation},
        {"LblQte", "ArtQte", &d.quantite},       {"LblUnite", "ArtUnite", &d.unite},
        {"LblPU", "ArtPU", &d.prixUnitaire},     {"LblTotalBrutlig", "DfMntLig", &d.totalBrut},
        {"LblRemiseLig", "QrRemise", &d.remise}, {"LblMontantNet", "Df_Mnt_Lig_TTC", &d.montantNet}};
    for (const Colonne& c : colonnes) {
        if (!c.place->legende.presente) {
            supprimer({c.legende, c.valeur});
            continue;
        }
        for (auto [nom, place] :
             {std::pair{c.legende, &c.place->legende}, std::pair{c.valeur, &c.place->valeur}}) {
            rpt::Element* e = Controle(QString::fromLatin1(nom));
            if (!e)
                continue;
            e->setLeft(place->gauche);
            if (place->largeur)
                e->setWidth(*place->largeur);
        }
        if (rpt::DataText* v = D(c.valeur)) {
            QFont f = v->font();
            f.setPointSizeF(9);
            v->setFont(f);
        }
    }
    if (rpt::Label* q = L("LblQte"))
        q->setText(d.legendeQuantite ? FLibQuantite : FLibQteHr);
}
