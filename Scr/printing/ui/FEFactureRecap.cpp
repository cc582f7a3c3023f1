// The second half of the fill of a sales-document layout: the recap of amounts (right column),
// then the payment terms, bank details and mentions (left column), the band's height, the frames
// and the footer.
#include "common/core/MBaseFactDev.h"
#include "common/core/ModesPaiement.h"
#include "common/core/MontantsDocument.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Montants.h"
#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "printing/core/MentionsDocument.h"
#include "printing/ui/FEFacture.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamMEP.h"

#include <QTextDocument>

namespace {

const QString kRcMontant = QStringLiteral("### ### ##0.00 €");
const TColor kRcGrisCellule = 0xF4F3F3;

QString rcMontant(double v) {
    return core::formatFloat(kRcMontant, arrondi(v, 2));
}

QString rcTexte(const TDataSet* ds, const char* colonne) {
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    const TField* f = ds->FindField(QString::fromLatin1(colonne));
    return f ? f->AsString() : QString();
}

QString rcDate(const TDataSet& ds, const char* colonne) {
    return core::formatDate(QStringLiteral("dd/mm/yyyy"),
                            ds.FieldByName(QString::fromLatin1(colonne)).AsDateTime().date());
}

// What the invoice holds of the date of its sale or service: the contract term it bills, the days
// of its interventions, the delivery date of the order it was made from.
DatesExecution rcDatesExecution(TMdBaseFactDev& central, const QString& dfNum) {
    DatesExecution d;
    auto jour = [](const TDataSet& q, const char* c) {
        return q.FieldByName(QString::fromLatin1(c)).AsDateTime().date();
    };
    TSQuery& contrat = central.Requete(QStringLiteral("QrRechContrat"));
    contrat.Close();
    contrat.ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
    contrat.Open();
    if (!contrat.IsEmpty())
        d.contrat = PeriodeExecution{jour(contrat, "DATE_DEBUT_CONTRAT"), jour(contrat, "DATE_FIN_CONTRAT")};
    TSQuery interventions;
    interventions.SetSQL(
        QStringLiteral("SELECT MIN(COALESCE(DATE_PRESTA_DEBUT, DATE_PRESTA)) AS DU, "
                       "MAX(COALESCE(DATE_PRESTA, DATE_PRESTA_DEBUT)) AS AU FROM INTERVENTIONS "
                       "WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'FA'"));
    interventions.ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
    interventions.Open();
    if (!interventions.IsEmpty() && !interventions.FieldByName(QStringLiteral("DU")).IsNull())
        d.interventions = PeriodeExecution{jour(interventions, "DU"), jour(interventions, "AU")};
    TSQuery commande;
    commande.SetSQL(QStringLiteral("SELECT FIRST 1 F.DF_DATE_ECHEANCE FROM LIEN_DEV_FACT L JOIN FACTDEV F ON "
                                   "F.DF_NUM = L.NUM_DEVIS AND F.DF_TYPE = 'BC' WHERE L.NUM_FACT = :DF_NUM"));
    commande.ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
    commande.Open();
    if (!commande.IsEmpty())
        d.livraisonCommande = jour(commande, "DF_DATE_ECHEANCE");
    return d;
}

bool rcRicheVide(const QString& texte) {
    QTextDocument doc;
    doc.setHtml(rpt::toHtml(texte));
    return doc.toPlainText().trimmed().isEmpty();
}

} // namespace

void TFrmEFacture::placerLigneRecap(const char* forme, const char* legende, const char* valeur, int& top,
                                    int& rang, const std::optional<QString>& legendeTexte,
                                    const std::optional<QString>& valeurTexte, int decalageForme) {
    const QColor fond = FNoirEtBlanc || rang % 2 == 1 ? QColor(Qt::white) : rpt::fromTColor(kRcGrisCellule);
    if (rpt::Shape* s = S(forme)) {
        s->setTop(top + decalageForme);
        s->setBrush(fond);
    }
    for (const char* n : {legende, valeur})
        if (rpt::Label* l = L(n)) {
            l->setTop(top + 3);
            l->setBackground(fond);
        }
    if (legendeTexte)
        if (rpt::Label* l = L(legende))
            l->setText(*legendeTexte);
    if (valeurTexte)
        if (rpt::Label* l = L(valeur))
            l->setText(*valeurTexte);
    top += 26;
    ++rang;
}

void TFrmEFacture::AfficherAcompte(int& top, int& rang, double montant, bool acompteVerse) {
    const QString t = type();
    std::optional<QString> legende, valeur;
    if (t == QLatin1String("FA")) {
        legende =
            acompteVerse || champ("DF_REGLEE") == QLatin1String("T") ? FLibAcompteVerse : FLibAcompteDemande;
        valeur = rcMontant(montant);
    } else if (t == QLatin1String("DV") || t == QLatin1String("BC")) {
        legende = FLibAcompteDemande;
        valeur = rcMontant(montant);
    }
    placerLigneRecap("QrPdfAcompte", "LblAcompte", "Acompte", top, rang, legende, valeur);
}

void TFrmEFacture::remplirRecapitulatif() {
    const QString t = type();
    const bool facture = t == QLatin1String("FA");
    const QString dfNum = champ("DF_NUM"), dfType = champ("DF_TYPE");
    const double fd = reel(FOptions, "DF_FRAIS_DOSSIER"), fp = reel(FOptions, "DF_FRAIS_PORT"),
                 x = reel(FOptions, "DF_ESCOMPTE");
    const QString remFdd = rcTexte(FOptions, "REM_FDD"), remFdp = rcTexte(FOptions, "REM_FDP");
    const double ts = reel(FTaxeSejour, "MNT_TOTAL");
    // The printed document's own lines total: the base of its percentages and cash discount.
    const double ht = central_->Calcul_Montant_HT(dfNum, dfType);
    const double remise = reel(FEntete, "DF_REMISE");
    const QString typeRemise = champ("DF_TYPE_REMISE");

    // 1.
    int rang = 1;
    int top = int(S("QrPdfTotalBrut")->top()) + 26;
    auto ligne = [&](bool imprimee, const char* forme, const char* legende, const char* valeur,
                     const std::optional<QString>& texte) {
        if (imprimee)
            placerLigneRecap(forme, legende, valeur, top, rang, std::nullopt, texte);
        else
            supprimer({forme, legende, valeur});
    };
    // 2-4. Fees, carriage, tourist tax.
    ligne(ParamGene->FraisDossier() || fd > 0, "QrPdfFraisDoss", "LblFraisDoss", "FraisDossier",
          rcMontant(fd));
    ligne(ParamGene->AppFraisPort() || fp > 0, "QrPdfFraisPort", "LblFraisPort", "FraisPort", rcMontant(fp));
    ligne(ParamGene->GestionTs() && ts > 0, "QrPdfTaxeSejour", "LblTaxeSejour", "TaxeSejour", rcMontant(ts));

    // 5. The document's discount.
    const double d = central_->CalculMontantRemise(ht, typeRemise, remFdd, remFdp, x, fp, fd, remise);
    FRemiseDocument = false;
    if (remise > 0) {
        FRemiseDocument = true;
        std::optional<QString> legende;
        if (typeRemise == QLatin1String("M")) {
            legende = FLibRemise;
            FMntRemise = reel(FEntete, "MNT_REMISE");
        } else if (typeRemise == QLatin1String("P")) {
            legende =
                FLibRemise + QStringLiteral(" : ") + core::formatFloat(QStringLiteral("#0.00 %"), remise);
            FMntRemise = d;
        }
        placerLigneRecap("QrPdfRemise", "LblRemise", "Remise", top, rang, legende,
                         legende ? std::optional<QString>(rcMontant(-FMntRemise)) : std::nullopt, 3);
    } else {
        FMntRemise = 0;
        supprimer({"QrPdfRemise", "LblRemise", "Remise"});
    }

    // 6. The loyalty discount, then the net of taxes.
    const QString typeFid = champ("DF_TYPE_REMISE_FID");
    const double valeurFid = reel(FEntete, "DF_REMISE_FID");
    const double fidelite = champ("DF_REGLEE") == QLatin1String("F")
                                ? central_->CalculMontantFidelite(champ("CLI_CODE"), ht, typeRemise, x, fp,
                                                                  fd, remise, remFdd, remFdp)
                                : central_->CalculRemiseFidelite(ht, typeRemise, typeFid, valeurFid, x, fp,
                                                                 fd, remise, remFdd, remFdp);
    const bool avecFidelite = champ("REM_FID") == QLatin1String("T");
    if (avecFidelite) {
        FRemiseDocument = true;
        std::optional<QString> legende;
        if (typeFid == QLatin1String("M")) {
            legende = FLibRemiseFid;
            FMntRemiseFid = valeurFid;
        } else if (typeFid == QLatin1String("P")) {
            legende = FLibRemiseFid + QStringLiteral(" : ") +
                      core::formatFloat(QStringLiteral("#0.00 %"), valeurFid);
            FMntRemiseFid = fidelite;
        }
        placerLigneRecap("QrPdfRemiseFid", "LblRemiseFid", "RemiseFid", top, rang, legende,
                         legende ? std::optional<QString>(rcMontant(-FMntRemiseFid)) : std::nullopt, 3);
    } else {
        supprimer({"QrPdfRemiseFid", "LblRemiseFid", "RemiseFid"});
    }
    FMntTotalNet = arrondi(ts + ht + fd - d - (avecFidelite ? fidelite : 0) - MontantEscompte(ht, x) + fp, 2);

    // 7. The net of taxes when something stands between the lines and it.
    const bool intermediaire =
        S("QrPdfRemise") || S("QrPdfRemiseFid") || S("QrPdfFraisDoss") || S("QrPdfFraisPort");
    ligne(intermediaire, "QrPdfMontantBrut", "LblTotalBrut", "MontantBrut", rcMontant(FMntTotalNet));

    // 8. Payments other than deposits.
    double regle = 0;
    if (facture) {
        regle = central_->Mnt_Regle_Edt_HAcpt(dfNum);
        ligne(regle != 0 || ParamEdt->ImpRgltHorsAcpt(), "QrPdfReglement", "LblReglement", "MntReglement",
              std::nullopt);
    } else {
        supprimer({"QrPdfReglement", "LblReglement", "MntReglement"});
    }

    // 9. Deposit.
    double montantAcompte = 0, acompteRecu = 0;
    bool verse = false;
    if (facture) {
        acompteRecu = central_->Mnt_Regle_Acpte_Edt(dfNum);
        if (acompteRecu > 0) {
            montantAcompte = acompteRecu;
            verse = true;
        } else {
            montantAcompte = champ("DF_REGLEE") == QLatin1String("F") ? reel(FEntete, "DF_ACOMPTE") : 0;
        }
    } else {
        montantAcompte = reel(FEntete, "DF_ACOMPTE");
    }
    if (ParamEdt->ImpAcompte() || montantAcompte != 0)
        AfficherAcompte(top, rang, montantAcompte, verse);
    else
        supprimer({"QrPdfAcompte", "LblAcompte", "Acompte"});

    // 10. The client's credit, at most what the document still owes: the rest stays the client's.
    const double du = facture ? FMntTotalNet - regle - (verse ? acompteRecu : 0) : FMntTotalNet;
    const double avoir = -AvoirApplique(
        central_->AvoirDisponible(champ("AVOIR_DEVIS"), champ("DF_REGLEE"), dfNum, champ("CLI_CODE")), du);
    ligne(avoir != 0, "QrPdfAvoir", "LblAvoir", "LblMntAvoir",
          core::formatFloat(QStringLiteral("### ##0.00 €;-### ##0.00 €;0.00"), avoir));

    // 11.
    if (facture)
        if (rpt::Label* l = L("MntReglement"))
            l->setText(core::formatFloat(QStringLiteral("### ##0.00 €;-### ##0.00 €;0.00 €"), regle));

    // 12. The net box.
    rpt::Shape* boite = S("QrPdflblMntTotal");
    if (boite) {
        boite->setBrush(FNoirEtBlanc ? QColor(Qt::white) : rpt::fromTColor(FCouleurDoc));
        boite->setTop(top);
    }
    for (const char* n : {"LblNetAPayer", "NetAPayer"})
        if (rpt::Label* l = L(n)) {
            l->setBackground(FNoirEtBlanc ? QColor(Qt::white) : rpt::fromTColor(FCouleurDoc));
            l->setColor(FNoirEtBlanc ? QColor(Qt::black) : rpt::fromTColor(FCouleurTexte));
            l->setTop(top + 6);
        }

    // 13. The discount mention: the document's discounts, or else the lines' own.
    std::optional<double> mention;
    if (FRemiseDocument)
        mention = FMntRemise + FMntRemiseFid;
    else if (FRemiseLigne)
        mention = central_->Calcul_Remise(dfNum, t);
    if (rpt::Label* l = L("QrMentionRemise")) {
        std::optional<QString> texte;
        if (mention) {
            FMntRemiseMention = *mention;
            FMntHorsRemise = central_->Calcul_Montant_Fact_Hors_Rem(dfNum, t);
            FPourcRemiseMention = FMntHorsRemise == 0 ? 0 : *mention / FMntHorsRemise * 100;
            texte = TexteMentionRemise(FLibMentionRemise, *mention, FMntHorsRemise);
        }
        // Nothing to quote, or no total before discount to quote a share of.
        if (!texte) {
            l->remove();
        } else {
            l->setText(*texte);
            if (boite)
                l->setTop(boite->bottom() + 5);
        }
    }

    // 14. "Total".
    if (rpt::Label* l = L("MontantTTC"))
        l->setText(rcMontant(ht));

    // 15. The net amount.
    if (rpt::Label* l = L("NetAPayer")) {
        if (facture && champ("DF_REGLEE") == QLatin1String("T"))
            l->setText(rcMontant(0));
        else if (facture)
            l->setText(rcMontant(FMntTotalNet - regle - (verse ? acompteRecu : 0) - avoir));
        else
            l->setText(rcMontant(FMntTotalNet - avoir));
    }
}

void TFrmEFacture::remplirModalites() {
    const QString t = type();
    const bool facture = t == QLatin1String("FA");
    const bool devisOuBdc = t == QLatin1String("DV") || t == QLatin1String("BC");
    const QString typePaiement = champ("DF_TYPE_PAIEMENT");
    const bool paye = champ("DF_REGLEE") == QLatin1String("T");

    // 1. Payment mode and due date of the references block.
    struct Paiement {
        QString libelle, mode;
    };
    auto paiement = [this](const QString& code) {
        TSQuery& q = central_->Requete(QStringLiteral("QrPaiement"));
        q.Close();
        q.ParamByName(QStringLiteral("PAIEMENT")).SetAsString(code);
        q.Open();
        return Paiement{rcTexte(&q, "LIBELLE"), rcTexte(&q, "PAIEMENT")};
    };
    auto rouvrirClient = [this] {
        auto* q = qobject_cast<TQuery*>(FClient);
        if (!q || !q->Params().FindParam(QStringLiteral("CLI_CODE")))
            return;
        q->Close();
        q->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(champ("CLI_CODE"));
        q->Open();
    };
    QString modeReglement;
    auto defautClient = [&] {
        rouvrirClient();
        const QString code = rcTexte(FClient, "DF_TYPE_PAIEMENT");
        if (code.trimmed().isEmpty()) {
            modeReglement = QStringLiteral("CHEQUE");
            FModePaiement = QStringLiteral("Chèque");
        } else {
            // the client's mode is stored by its code: the document prints its label
            modeReglement = LibelleModePaiement(code);
            FModePaiement = paiement(code).mode;
        }
    };
    if (devisOuBdc) {
        if (!typePaiement.isEmpty()) {
            modeReglement = FModePaiement = paiement(typePaiement).mode;
        } else {
            defautClient();
        }
    } else if (facture) {
        rouvrirClient();
        if (!paye) {
            if (!typePaiement.isEmpty()) {
                const Paiement p = paiement(typePaiement);
                modeReglement = p.libelle;
                FModePaiement = p.mode;
            } else {
                defautClient();
            }
            if (rpt::Label* l = L("LblEcheance"))
                l->setText(FLibEcheance);
            if (rpt::Label* l = L("LblDateEcheance"))
                l->setText(rcDate(*FEntete, "DF_DATE_ECHEANCE"));
        } else {
            const Paiement p = paiement(typePaiement);
            modeReglement = p.libelle;
            FModePaiement = p.mode;
            if (rpt::Label* l = L("LblEcheance"))
                l->setText(FLibRegleeLe);
            if (rpt::Label* l = L("LblDateEcheance"))
                l->setText(rcDate(*FEntete, "DF_DATE_REGLEE"));
        }
    }
    if (facture || devisOuBdc) {
        if (rpt::Label* l = L("LblModeReglement"))
            l->setText(modeReglement);
        if (rpt::Label* l = L("LblModPaiement"))
            l->setText(modeReglement);
    }

    // 2. The date row.
    if (rpt::Label* l = L("LblDatePaiement")) {
        const QDate echeance = FEntete->FieldByName(QStringLiteral("DF_DATE_ECHEANCE")).AsDateTime().date();
        const QDate date = FEntete->FieldByName(QStringLiteral("DF_DATE")).AsDateTime().date();
        l->setText(echeance != date ? core::formatDate(QStringLiteral("dd/mm/yyyy"), echeance)
                                    : FLibAReception);
    }

    // 3. Membership of an approved association; late penalties.
    if (rcTexte(&central_->Requete(QStringLiteral("QrEntreprise")), "CGA") == QLatin1String("F") ||
        devisOuBdc)
        supprimer({"QrMembreCGA"});
    if (ParamGene->NlTxPen() > 0) {
        if (rpt::Label* l = L("NlTauxPen"))
            l->setText(core::formatFloat(QStringLiteral("#0.00%;-#0.00%;0.00%"), ParamGene->NlTxPen()));
    } else {
        supprimer({"QrPdfPenalites", "LblNlTauxPen", "NlTauxPen"});
    }
    const bool papillon = PapillonImprime(ParamGene->EdtBordereau(), FModePaiement, t, champ("DF_REGLEE"));
    // The PDF twins lay their footer out here, on the rules of plain paper.
    if (!impression()) {
        if (ParamEnt->EntAssPro())
            AfficherMentionsPied(papillon);
        else
            AfficherMentionsPiedSansAssurance(papillon);
    }

    // 4-5. The left column.
    FImprimerBanque = false;
    auto titreModalites = [this] {
        if (rpt::Label* l = L("LblModalite")) {
            l->setText(FLibModalites);
            l->setBackground(FNoirEtBlanc ? QColor(Qt::white) : rpt::fromTColor(FCouleurDoc));
            l->setColor(FNoirEtBlanc ? QColor(Qt::black) : rpt::fromTColor(FCouleurTexte));
        }
    };
    auto supprimerBanque = [this] {
        supprimer({"QRShapeRIB", "QRPDFRIB", "LblRIB", "QRPDFEnteteBanque", "LblBanque", "LblGuichet",
                   "LblNumCompte", "LblCle", "LblDomici", "QRPDFBanque", "LblRbaBanque", "LblRbaGuichet",
                   "LblRbaCompte", "LblRbaCle", "LblRbaDomici"});
    };
    rpt::RichText* pied = R("EdPiedDePage");
    if (devisOuBdc) {
        supprimerBanque();
        titreModalites();
        if (rpt::Label* l = L("DatePaiement"))
            l->setText(t == QLatin1String("DV") ? FLibDateValidite : FLibDateLivraison);
        if (rpt::Label* l = L("LblDatePaiement"))
            l->setText(rcDate(*FEntete, "DF_DATE_ECHEANCE"));
        supprimer({"QrPdfModePaiement", "Modepaiement", "QrPdfPenalites", "LblNlTauxPen", "LblModPaiement",
                   "NlTauxPen", "QrPdfEscompte", "LblEscompte", "QrPdfDateExecution", "LblDateExecution"});
        if (pied)
            if (const rpt::Shape* date = S("QrPdfDatePaiement")) {
                pied->setTop(date->bottom() + 3);
                pied->setHeight(t == QLatin1String("DV") ? FHauteurPiedDevis : FHauteurPiedBdc);
            }
        if (rpt::Label* l = L("LblBonPourAccord"))
            if (pied)
                l->setTop(pied->bottom() + 10);
        if (rpt::Label* l = L("LblNetAPayer"))
            l->setText(FLibTotalNetTaxes);
        if (rpt::Label* l = L("LblAcompte"))
            l->setText(FLibAcompteDemande);
    } else if (facture) {
        titreModalites();
        if (rpt::Label* l = L("DatePaiement"))
            l->setText(FLibDateEcheance);
        TSQuery& pf = central_->Requete(QStringLiteral("QrTypePaiementFact"));
        pf.Close();
        pf.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(rcTexte(FClient, "CLI_CODE"));
        pf.ParamByName(QStringLiteral("DF_NUM")).SetAsString(champ("DF_NUM"));
        pf.Open();
        FPaiementVirement = !pf.IsEmpty() && rcTexte(&pf, "PAIEMENT").toUpper() == QLatin1String("VIREMENT");
        FImprimerBanque = FPaiementVirement;
        // The account was chosen once, before the first preparation.
        if (FImprimerBanque && ParamEdt->ImpVirement()) {
            if (!compteChoisi_)
                ChoisirCompte();
            FImprimerBanque = compte_.has_value();
            if (compte_) {
                FBanque = compte_->banque;
                FRbaBanque = compte_->codeBanque;
                FRbaGuichet = compte_->guichet;
                FRbaCompte = compte_->compte;
                FRbaCleRib = compte_->cle;
                FRbaDomici = compte_->domiciliation;
                FRbaIban = compte_->iban;
                FRbaBic = compte_->bic;
            }
        }
        // The early-payment terms and the date of the sale or service under the last row, the
        // rows' shades going on alternating.
        const rpt::Shape* dernier = nullptr;
        int rangs = 0;
        for (const char* n : {"QrPdfDatePaiement", "QrPdfModePaiement", "QrPdfPenalites"})
            if (const rpt::Shape* s = S(n)) {
                dernier = s;
                ++rangs;
            }
        const QDate date = FEntete->FieldByName(QStringLiteral("DF_DATE")).AsDateTime().date();
        const std::pair<const char*, std::optional<QString>> lignes[] = {
            {"Escompte", TexteEscompte(reel(FOptions, "DF_ESCOMPTE"))},
            {"DateExecution", TexteDateExecution(date, rcDatesExecution(*central_, champ("DF_NUM")))}};
        const QColor gris = FNoirEtBlanc ? QColor(Qt::white) : rpt::fromTColor(kRcGrisCellule);
        for (const auto& [nom, texte] : lignes) {
            const QByteArray forme = QByteArrayLiteral("QrPdf") + nom,
                             libelle = QByteArrayLiteral("Lbl") + nom;
            rpt::Shape* s = S(forme.constData());
            rpt::Label* l = L(libelle.constData());
            if (!texte || !s || !l) {
                supprimer({forme.constData(), libelle.constData()});
                continue;
            }
            const QColor fond = ++rangs % 2 == 1 ? gris : QColor(Qt::white);
            s->setTop(dernier ? dernier->bottom() + 1 : 33);
            s->setBrush(fond);
            l->setTop(s->top() + 3);
            l->setBackground(fond);
            l->setText(*texte);
            AjusterPoliceLargeur(l, 7);
            dernier = s;
        }
        const int b0 = int(dernier ? dernier->bottom() : 110) + 6;
        auto poser = [this](const char* nom, qreal haut, const std::optional<QString>& texte = std::nullopt) {
            if (rpt::Label* l = L(nom)) {
                l->setTop(haut);
                l->setHeight(17);
                if (texte)
                    l->setText(*texte);
            }
        };
        auto placerPied = [&](int haut) {
            if (!pied)
                return;
            if (rcRicheVide(FPiedDocument)) {
                pied->remove();
                pied = nullptr;
                return;
            }
            pied->setTop(haut);
            pied->setHeight(FHauteurPiedFact);
        };
        if (ParamEdt->ImpVirement() && FImprimerBanque) {
            rpt::Shape* entete = S("QRPDFEnteteBanque");
            rpt::Shape* valeurs = S("QRPDFBanque");
            if (ParamEdt->ImpRibIban()) {
                if (rpt::Shape* rib = S("QRPDFRIB")) {
                    rib->setTop(b0);
                    poser("LblRIB", rib->top() + 3, QStringLiteral("RIB - ") + FBanque);
                    if (entete)
                        entete->setTop(rib->bottom() + 3);
                }
                if (entete)
                    for (const char* n : {"LblBanque", "LblGuichet", "LblNumCompte", "LblCle", "LblDomici"})
                        poser(n, entete->top() + 3);
                if (valeurs && entete) {
                    valeurs->setTop(entete->bottom() + 3);
                    const std::pair<const char*, QString> rba[] = {{"LblRbaBanque", FRbaBanque},
                                                                   {"LblRbaGuichet", FRbaGuichet},
                                                                   {"LblRbaCompte", FRbaCompte},
                                                                   {"LblRbaCle", FRbaCleRib},
                                                                   {"LblRbaDomici", FRbaDomici}};
                    for (const auto& [n, v] : rba)
                        poser(n, valeurs->top() + 3, v);
                }
            } else {
                supprimer({"QRPDFRIB", "LblRIB"});
                if (entete) {
                    entete->setTop(b0);
                    if (valeurs)
                        valeurs->setTop(entete->bottom() + 3);
                    poser("LblBanque", entete->top() + 3, QStringLiteral("IBAN"));
                    poser("LblGuichet", entete->top() + 3, QStringLiteral("BIC"));
                }
                if (valeurs) {
                    poser("LblRbaBanque", valeurs->top() + 3, FRbaIban);
                    poser("LblRbaGuichet", valeurs->top() + 3, FRbaBic);
                }
                const rpt::Label* iban = L("LblBanque");
                for (const char* n : {"LblBanque", "LblRbaBanque"})
                    if (rpt::Label* l = L(n))
                        l->setWidth(250);
                for (const char* n : {"LblGuichet", "LblRbaGuichet"})
                    if (rpt::Label* l = L(n)) {
                        if (iban)
                            l->setLeft(iban->left() + iban->width() + 3);
                        l->setWidth(180);
                    }
                supprimer(
                    {"LblNumCompte", "LblCle", "LblDomici", "LblRbaCompte", "LblRbaCle", "LblRbaDomici"});
            }
            placerPied(valeurs ? int(valeurs->bottom()) + 3 : b0);
        } else {
            supprimerBanque();
            placerPied(b0);
        }
        if (rpt::Label* l = L("LblNetAPayer")) {
            if (paye) {
                l->setText(FLibSolde);
            } else {
                const QString num = champ("DF_NUM");
                const double deja = champ("DF_DEBOURS") == QLatin1String("T")
                                        ? Bdd::MNT_REGLE_DEBOURS({.NUM_FACT = num}).MONTANT
                                        : Bdd::MNT_REGLE_AFF({.NUM_FACT = num}).MONTANT;
                l->setText(deja > 0 ? FLibSolde : FLibNetAPayer);
            }
        }
    }

    // 6. Bottoms of the two columns and the band's height.
    const rpt::Label* accord = L("LblBonPourAccord");
    auto basGauche = [&]() -> int {
        if (accord && pied)
            return int(accord->bottom()) + 7;
        if (pied)
            return int(pied->bottom());
        if (ParamEdt->ImpVirement() && FImprimerBanque)
            if (const rpt::Shape* s = S("QRPDFBanque"))
                return int(s->bottom());
        for (const char* n : {"QrPdfDateExecution", "QrPdfEscompte", "QrPdfPenalites", "QrPdfModePaiement",
                              "QrPdfDatePaiement"})
            if (const rpt::Shape* s = S(n))
                return int(s->bottom());
        return 0;
    };
    FBasModalites = basGauche();
    const rpt::Label* mention = L("QrMentionRemise");
    const rpt::Shape* boite = S("QrPdflblMntTotal");
    FBasRecapitulatif = int(mention ? mention->bottom() : boite ? boite->bottom() : 0);
    int bas = std::max(FBasModalites, FBasRecapitulatif);
    if (facture) {
        if (rpt::Label* art = L("LblArt2013")) {
            const QDate date = FEntete->FieldByName(QStringLiteral("DF_DATE")).AsDateTime().date();
            std::optional<int> civPro;
            if (date >= QDate(2013, 1, 1)) {
                TSQuery civ;
                civ.SetSQL(QStringLiteral("SELECT CIV_PRO FROM CIVILITES WHERE CODE_CIV = :CODE_CIV"));
                civ.ParamByName(QStringLiteral("CODE_CIV")).SetAsString(champ("COD_CIV"));
                civ.Open();
                if (!civ.IsEmpty())
                    civPro = civ.FieldByName(QStringLiteral("CIV_PRO")).AsInteger();
            }
            if (!FraisRecouvrementImprimes(date, civPro)) {
                art->remove();
            } else {
                art->setTop(bas + 17);
                bas = int(art->bottom());
            }
        }
        if (bandeRecap_)
            bandeRecap_->setHeight(std::max(bas, 153));
    } else if (devisOuBdc) {
        supprimer({"LblArt2013"});
        if (bandeRecap_)
            bandeRecap_->setHeight(std::max(bas, 177));
    }

    // 7. The print layouts: SIRET text, pre-printed paper and the footer.
    if (impression())
        remplirMentionsPapierPreImprime(papillon);

    // 8. Frames.
    if (ParamMEP->MepModpai())
        AjusterCadreModalites();
    else
        supprimer({"QrShapeMdP"});
    if (ParamMEP->MepRecap())
        AjusterCadreRecap();
    else
        supprimer({"QrShapeRecap"});
    if (ParamMEP->MepVirement())
        AjusterCadreRIB();
    else
        supprimer({"QRShapeRIB"});
}

void TFrmEFacture::remplirMentionsPapierPreImprime(bool papillon) {
    if (!ParamEdt->PreImprime()) {
        FMentionSiret = TexteMentionSiret(ParamEnt->EntSiret(), ParamEnt->EntNaf(), false);
        if (ParamEnt->EntAssPro())
            AfficherMentionsPied(papillon);
        else
            AfficherMentionsPiedSansAssurance(papillon);
        return;
    }
    // Pre-printed paper carries some mentions already: the settings say which ones print.
    if (!ParamEdt->MembreCga())
        supprimer({"QrMembreCGA"});
    if (!ParamEdt->TvaNonApplic())
        supprimer({"QrTVANonApplic"});
    if (ParamEdt->SiretNaf()) {
        FMentionSiret = TexteMentionSiret(ParamEnt->EntSiret(), ParamEnt->EntNaf(), false);
    } else {
        FMentionSiret.clear();
        if (!FAvecRcsRm)
            supprimer({"LblSiret"});
    }
    if (ParamEdt->AssPro() && ParamEnt->EntAssPro())
        AfficherMentionsPied(papillon);
    else
        AfficherMentionsPiedSansAssurance(papillon);
    if (!ParamEdt->Art441())
        supprimer({"LblArt2013"});
}

void TFrmEFacture::AjusterCadreModalites() {
    ::AjusterCadreModalites(cadre_, true);
}

void TFrmEFacture::AjusterCadreRecap() {
    ::AjusterCadreRecap(cadre_, "QRPDFShape8");
}

void TFrmEFacture::AjusterCadreRIB() {
    ::AjusterCadreRIB(cadre_);
}
