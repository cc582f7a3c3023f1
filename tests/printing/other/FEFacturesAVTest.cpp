// The credit note's layout on credit notes saved through the sales module on a real database:
// the summary's rows, their order, shading and amounts against the stored total, the stamps, the
// invoice it cancels, the footer's mentions, long notes over pages, and the registered outputs.
#include "EditionFixture.h"
#include "VariantesAutres.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/ApercuEtats.h"
#include "db/BasePrincipale.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "printing/other/FEFacturesAV.h"
#include "printing/other/SortiesAutresDocuments.h"
#include "printing/ui/FImpAper.h"
#include "printing/ui/EditionsPdfDocuments.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"
#include "support/ContextGuard.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

double sqlReel(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> p = {}) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(sql);
    for (const auto& [nom, valeur] : p)
        q.ParamByName(QString::fromLatin1(nom)).SetValue(valeur);
    q.Open();
    return q.Field(0).AsFloat();
}

// A business printing credit notes ("AV") and the layout of one, read again as an output does.
struct Avoirs : Edition {
    explicit Avoirs(const std::function<void()>& reglages = {}) : Edition(QStringLiteral("AV"), reglages) {}
    std::unique_ptr<TAvoirEdition> avoir;
    std::unique_ptr<TFrmEFactureAV> layout(const QString& numero, SortieAutre sortie = SortieAutre::Impression,
                                           bool noirEtBlanc = false) {
        avoir = std::make_unique<TAvoirEdition>(TDocumentApercu{numero, QStringLiteral("AV"), 1, QString()},
                                                *MdBaseFactDev);
        MdBaseFactDev->Cds(QStringLiteral("CdsLigFact")).SetIndexName(QStringLiteral("Ligne"));
        return CreerEditionAvoir(sortie, *avoir, noirEtBlanc);
    }
    // fees, carriage and the escompte of the options row, then the stored total made again by the
    // database's own rule
    void options(const QString& numero, double fd, double fp, double escompte = 0) {
        ExecuterSql("UPDATE OR INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_DOSSIER, DF_FRAIS_PORT, DF_ESCOMPTE, "
                    "REM_FDD, REM_FDP) VALUES (:N, 'AV', :D, :P, :E, 'F', 'F') MATCHING (DF_NUM, DF_TYPE)",
                    {{"N", numero}, {"D", fd}, {"P", fp}, {"E", escompte}});
        retotaliser(numero);
    }
    void retotaliser(const QString& numero) {
        ExecuterSql("UPDATE FACTDEV SET DF_MONTANT = FACTDEV_TOTAL(DF_NUM, DF_TYPE) WHERE DF_NUM = :N AND "
                    "DF_TYPE = 'AV'",
                    {{"N", numero}});
    }
    double stocke(const QString& numero) {
        return sqlReel(QStringLiteral("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :N AND DF_TYPE = 'AV'"),
                       {{"N", numero}});
    }
    const rpt::PreparedReport& preparer2(TFrmEFactureAV& e) {
        e.QRFactDev->prepare();
        WNbPages = e.QRFactDev->pageCount();
        return e.QRFactDev->prepare();
    }
    void remboursement(const QString& avoirNum, const QString& facture, double montant) {
        ExecuterSql("INSERT INTO CLI_AVOIR (CLI_CODE, DF_AVOIR, DF_NUM, DF_RBT, MNT_AVOIR, MNT_REMBOURSE) "
                    "VALUES ('CL001', :A, :F, 'T', 0, :M)",
                    {{"A", avoirNum}, {"F", facture}, {"M", montant}});
    }
};

QString euros(double v) {
    return core::formatFloat(QStringLiteral("### ### ##0.00 €"), v);
}

} // namespace

TEST(EFactureAV, SummaryRowsFollowEachOtherAlternatelyShadedAndAddUpToTheStoredTotal) {
    Avoirs t([] { ExecuterSql("UPDATE PARAM_GENE_APPLI SET FRAIS_DOSSIER = 'T'"); });
    const QString numero = t.creer({{QStringLiteral("Reprise"), 100, 2}, {QStringLiteral("Pièce"), 30, 1}});
    t.options(numero, 12, 8);
    t.modifier(numero, QStringLiteral("DF_TYPE_REMISE = 'P', DF_REMISE = 10"));
    t.retotaliser(numero);
    t.remboursement(numero, QStringLiteral("F0001"), 50);
    t.remboursement(numero, QStringLiteral("F0002"), 25.5);
    // another credit note's lines were opened last: the layout reads the printed one's own
    const QString autre = t.creer({{QStringLiteral("Autre"), 999, 1}});
    MdBaseFactDev->ChargerLignesEdition(autre, QStringLiteral("AV"));

    auto e = t.layout(numero);
    const PageLue p = Page(t.preparer2(*e));
    EXPECT_EQ(p.texte("MontantTTC"), QStringLiteral("230,00 €"));
    EXPECT_EQ(p.texte("FraisDossier"), QStringLiteral("12,00 €"));
    EXPECT_EQ(p.texte("FraisPort"), QStringLiteral("8,00 €"));
    EXPECT_EQ(p.texte("LblRemise"), QStringLiteral("Remise : 10,00 %"));
    const double total = t.stocke(numero);
    EXPECT_GT(total, 0);
    EXPECT_EQ(p.texte("MontantBrut"), euros(total));
    EXPECT_DOUBLE_EQ(e->FMontantAvoir, total);
    EXPECT_EQ(p.texte("MntRemb"), QStringLiteral("75,50 €"));
    EXPECT_EQ(p.texte("NetAPayer"), euros(total - 75.5));
    // total 59 apart rows of 26, the discount's shape 3 lower
    const double haut = p.place(QStringLiteral("QrPdfTotalBrut")).y();
    EXPECT_DOUBLE_EQ(p.place(QStringLiteral("QrPdfFraisDoss")).y(), haut + 26);
    EXPECT_DOUBLE_EQ(p.place(QStringLiteral("QrPdfFraisPort")).y(), haut + 52);
    EXPECT_DOUBLE_EQ(p.place(QStringLiteral("QrPdfRemise")).y(), haut + 78 + 3);
    EXPECT_DOUBLE_EQ(p.place(QStringLiteral("QrPdfMontantBrut")).y(), haut + 104);
    EXPECT_DOUBLE_EQ(p.place(QStringLiteral("QrPdfReglement")).y(), haut + 130);
    EXPECT_FALSE(p.imprime(QStringLiteral("QrPdfTaxeSejour")));
    EXPECT_FALSE(p.imprime(QStringLiteral("QrPdfRemiseFid")));
    // total grey, fees white, carriage grey, discount white, amount grey, refunded white
    const QColor gris(0xF3, 0xF3, 0xF4), blanc(Qt::white);
    const std::pair<const char*, QColor> fonds[] = {{"FraisDossier", blanc}, {"FraisPort", gris}, {"Remise", blanc},
                                                    {"MontantBrut", gris},   {"MntRemb", blanc}};
    for (const auto& [nom, couleur] : fonds) {
        SCOPED_TRACE(nom);
        ASSERT_TRUE(p.imprime(QString::fromLatin1(nom)));
        EXPECT_EQ(p.item(QString::fromLatin1(nom))->background, couleur);
    }
    // the mention names the discount and its share of the total before discounts
    EXPECT_TRUE(p.texte("QrMentionRemise").startsWith(QStringLiteral("Total avec remise 23,00 € soit (")))
        << p.texte("QrMentionRemise").toStdString();
    EXPECT_GE(p.hauteurBande(QStringLiteral("QrRecap")), p.rect(QStringLiteral("QrMentionRemise")).bottom() + 3);
}

TEST(EFactureAV, StampsByRefundDuplicateAndBlackAndWhite) {
    struct Cas {
        const char* nom;
        const char* reglee;
        bool duplicata, noirEtBlanc;
        QStringList imprimes, absents;
    };
    const Cas cas[] = {
        {"not refunded", "F", false, false, {},
         {"ShapeImg", "ImgPaye", "ImgPayeNB", "ImgShapeDuplicata", "ImgDuplicata", "LblEcheance", "LblModeReglement"}},
        {"refunded", "T", false, false, {"ShapeImg", "ImgPaye", "LblEcheance", "LblModeReglement"},
         {"ImgPayeNB", "ImgShapeDuplicata", "ImgDuplicata", "ImgDuplicataNB"}},
        // a duplicate never carries the paid stamp
        {"duplicate", "T", true, false, {"ShapeImg", "ImgShapeDuplicata", "ImgDuplicata"},
         {"ImgPaye", "ImgPayeNB", "ImgDuplicataNB"}},
        {"duplicate in black and white", "T", true, true, {"ImgShapeDuplicata", "ImgDuplicataNB"},
         {"ImgPaye", "ImgPayeNB", "ImgDuplicata"}},
        // only "F" means not refunded
        {"empty flag", "", false, true, {"ShapeImg", "ImgPayeNB"}, {"ImgPaye"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Avoirs t;
        const QString numero = t.creer({{QStringLiteral("Reprise"), 100, 1}});
        t.modifier(numero, QStringLiteral("DF_REGLEE = :R, DF_DATE_REGLEE = '2024-03-20', DF_TYPE_PAIEMENT = 'CHQ'"),
                   {{"R", QString::fromLatin1(c.reglee)}});
        ScopedMember<bool> duplicata{WDuplicata, c.duplicata};
        auto e = t.layout(numero, SortieAutre::Impression, c.noirEtBlanc);
        const PageLue p = Page(t.preparer2(*e));
        for (const QString& n : c.imprimes)
            EXPECT_TRUE(p.imprime(n)) << n.toStdString();
        for (const QString& n : c.absents)
            EXPECT_FALSE(p.imprime(n)) << n.toStdString();
        if (c.duplicata) {
            EXPECT_GE(p.hauteurBande(QStringLiteral("QrRecap")), 220);
        }
    }
}

TEST(EFactureAV, RefundTermsAndTheAmountLeftToRefund) {
    Avoirs t;
    const QString numero = t.creer({{QStringLiteral("Reprise"), 80, 1}});
    t.modifier(numero, QStringLiteral("DF_REGLEE = 'T', DF_DATE_REGLEE = '2024-03-20', DF_TYPE_PAIEMENT = 'CHQ'"));
    {
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        // nothing refunded yet; the terms and the reference table print the mode by its label
        EXPECT_EQ(p.texte("MntRemb"), QStringLiteral("0,00 €"));
        EXPECT_EQ(p.texte("NetAPayer"), QStringLiteral("80,00 €"));
        EXPECT_EQ(p.texte("LblDatePaiement"), QStringLiteral("20/03/2024"));
        EXPECT_EQ(p.texte("LblModPaiement"), QStringLiteral("Chèque"));
        EXPECT_EQ(p.texte("LblDateEcheance"), QStringLiteral("20/03/2024"));
        EXPECT_EQ(p.texte("LblModeReglement"), QStringLiteral("Chèque"));
        EXPECT_EQ(p.texte("LblFactDev"), QStringLiteral("AVOIR"));
        // no option row but the refunded one: no "Montant Avoir" row
        EXPECT_FALSE(p.imprime(QStringLiteral("MontantBrut")));
        EXPECT_FALSE(p.imprime(QStringLiteral("QrMentionRemise")));
    }
    // a cancelled credit note has nothing left to refund, its refunds still show
    t.remboursement(numero, QStringLiteral("F0001"), 30);
    t.modifier(numero, QStringLiteral("DF_ANNULEE = 'T'"));
    auto e = t.layout(numero);
    const PageLue p = Page(t.preparer2(*e));
    EXPECT_EQ(p.texte("MntRemb"), QStringLiteral("30,00 €"));
    EXPECT_EQ(p.texte("NetAPayer"), QStringLiteral("0,00 €"));
}

TEST(EFactureAV, AGlobalDiscountOfAnUnknownTypePrintsNoRowAndSubtractsNothing) {
    Avoirs t;
    const QString numero = t.creer({{QStringLiteral("Reprise"), 100, 1}});
    t.modifier(numero, QStringLiteral("DF_TYPE_REMISE = 'X', DF_REMISE = 15"));
    auto e = t.layout(numero);
    const PageLue p = Page(t.preparer2(*e));
    EXPECT_FALSE(p.imprime(QStringLiteral("QrPdfRemise")));
    EXPECT_FALSE(p.imprime(QStringLiteral("Remise")));
    EXPECT_DOUBLE_EQ(e->FMontantAvoir, 100);
    EXPECT_EQ(p.texte("NetAPayer"), QStringLiteral("100,00 €"));
}

TEST(EFactureAV, TheCreditNoteNamesTheInvoiceItCancels) {
    struct Cas {
        const char* nom;
        bool saisie;
        const char* reference;
        QString attendu;
    };
    const Cas cas[] = {
        {"reference entry off", false, "Commande du 12 mars", QStringLiteral("Avoir sur la facture N° FA-0042")},
        {"a reference naming another thing", true, "Commande du 12 mars",
         QStringLiteral("Commande du 12 mars - Avoir sur la facture N° FA-0042")},
        {"a reference naming it", true, "Retour FA-0042", QStringLiteral("Retour FA-0042")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Avoirs t;
        ParamGene->SetSaisieReference(c.saisie);
        const QString numero = t.creer({{QStringLiteral("Reprise"), 10, 1}});
        t.modifier(numero, QStringLiteral("DF_REF = :R"), {{"R", QString::fromUtf8(c.reference)}});
        t.remboursement(numero, QStringLiteral("FA-0042"), 0);
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(p.texte("QrDfRef"), c.attendu);
    }
}

TEST(EFactureAV, FooterMentionsByRegistrationAndPaper) {
    struct Cas {
        const char* nom;
        const char *numRcs, *numRm;
        bool preImprime;
        SortieAutre sortie;
        QString siret;
        bool tva;
    };
    const Cas cas[] = {
        {"trades register", "", "456", false, SortieAutre::Impression,
         QStringLiteral("RM 456 - SIRET 12345678900011 - NAF 9602A"), true},
        {"both registers", "B 123", "456", false, SortieAutre::Impression,
         QStringLiteral("RCS B 123 - RM 456 - SIRET 12345678900011 - NAF 9602A"), true},
        {"none", "", "", false, SortieAutre::Impression, QStringLiteral("SIRET 12345678900011 - NAF 9602A"), true},
        // pre-printed paper with the VAT mention and the SIRET switched off
        {"pre-printed paper", "", "456", true, SortieAutre::Impression, QString(), false},
        // the PDF twin prints every mention whatever the paper
        {"pre-printed paper, PDF twin", "", "456", true, SortieAutre::PdfLot,
         QStringLiteral("RM 456 - SIRET 12345678900011 - NAF 9602A"), true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Avoirs t;
        ParamEnt->SetNumRcs(QString::fromLatin1(c.numRcs));
        ParamEnt->SetNumRm(QString::fromLatin1(c.numRm));
        ParamEdt->SetPreImprime(c.preImprime);
        ParamEdt->SetTvaNonApplic(!c.preImprime);
        ParamEdt->SetSiretNaf(!c.preImprime);
        const QString numero = t.creer({{QStringLiteral("Reprise"), 10, 1}});
        auto e = t.layout(numero, c.sortie);
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(p.texte("LblSiret"), c.siret);
        EXPECT_EQ(p.imprime(QStringLiteral("QrTVANonApplic")), c.tva);
        if (c.tva) {
            EXPECT_EQ(p.texte("QrTVANonApplic"), QStringLiteral("TVA non applicable art. 293 B du CGI"));
        }
    }
}

TEST(EFactureAV, OneLanguageIsTakenWithoutAskingAndAnEmptyMentionPrintsInFrench) {
    Avoirs t([] {
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET MULTI_LINGUE = 'T'");
        ExecuterSql("UPDATE OR INSERT INTO LANGUAGE (CODE_LANG, LIBELLE_LANG, NOM_AVOIR, ML_TVA_NON_APPLIC, "
                    "AV_A_REMBOURSER) VALUES ('EN', 'Anglais', 'CREDIT NOTE', '', 'To refund') MATCHING (CODE_LANG)");
    });
    const QString numero = t.creer({{QStringLiteral("Reprise"), 10, 1}});
    auto e = t.layout(numero); // a question would fail the test: no modal is expected
    const PageLue p = Page(t.preparer2(*e));
    EXPECT_EQ(p.texte("LblFactDev"), QStringLiteral("CREDIT NOTE"));
    EXPECT_EQ(p.texte("LblNetAPayer"), QStringLiteral("To refund"));
    EXPECT_EQ(p.texte("QrTVANonApplic"), QStringLiteral("TVA non applicable art. 293 B du CGI"));
}

TEST(EFactureAV, ALongCreditNoteRunsOverPagesWithItsTotalAndHeaderOnEach) {
    Avoirs t;
    QList<Edition::Ligne> lignes;
    for (int i = 1; i <= 60; ++i)
        lignes << Edition::Ligne{QStringLiteral("Ligne %1").arg(i), 1, 1};
    const QString numero = t.creer(lignes);
    auto e = t.layout(numero);
    const rpt::PreparedReport& r = t.preparer2(*e);
    ASSERT_GE(r.pageCount(), 2);
    for (int i = 0; i < r.pageCount(); ++i) {
        SCOPED_TRACE(i);
        const PageLue p = Page(r, i);
        EXPECT_EQ(p.texte("LblPageNumber"), QString::number(i + 1));
        EXPECT_EQ(p.texte("LblPageSur"), QStringLiteral("/ ") + QString::number(r.pageCount()));
        EXPECT_TRUE(p.bandes().contains(QStringLiteral("QrColumnHeader")));
    }
    const PageLue derniere = Page(r, r.pageCount() - 1);
    EXPECT_TRUE(derniere.imprime(QStringLiteral("NetAPayer")));
    EXPECT_TRUE(derniere.imprime(QStringLiteral("MntRemb")));
    EXPECT_EQ(derniere.texte("MontantTTC"), QStringLiteral("60,00 €"));
}

TEST(EFactureAV, TwoPreparationsGiveTheSamePages) {
    Avoirs t;
    const QString numero = t.creer({{QStringLiteral("Reprise"), 100, 2, QStringLiteral("R1"), QStringLiteral("h"),
                                     QStringLiteral("P"), QStringLiteral("Services"), 5}});
    t.modifier(numero, QStringLiteral("DF_TYPE_REMISE = 'M', DF_REMISE = 10, MNT_REMISE = 10, DF_REGLEE = 'T'"));
    auto e = t.layout(numero);
    const rpt::PreparedReport premiere = e->QRFactDev->prepare();
    const rpt::PreparedReport& seconde = e->QRFactDev->prepare();
    AttendreMemesPages(premiere, seconde);
}

// A credit note mailed after its preview is in colour, after a direct print in the black and white
// of the PDF setting.
TEST(EFactureAV, AMailedCreditNoteIsInColourAfterItsPreviewAndInThePdfSettingAfterAPrint) {
    Avoirs t;
    QTemporaryDir dossier;
    ParamChem->SetChemAvoir(dossier.path() + QStringLiteral("/"));
    ParamGene->SetReplaceFichier(true);
    ParamImp->SetPdfNoirEtBlanc(true);
    ParamImp->SetImpEnvoiMail(true);
    ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES "
                "('CL001', 'Paul Dupont', 'paul@dupont.fr')");
    const QString numero = t.creer({{QStringLiteral("Reprise de la commode"), 120, 1}});
    ImprimantesTest imprimantes;
    ScopedMember port{AppContext.printers, static_cast<rpt::PrinterPort*>(&imprimantes)};
    auto messagerie = std::make_shared<MessagerieTest>();
    ScopedMember services{AppContext.servicesMessagerie, std::shared_ptr<IServicesMessagerie>(messagerie)};
    InstallerSortiesAutresDocuments();
    for (bool apercu : {true, false}) {
        SCOPED_TRACE(apercu);
        ParamImp->SetImpValDef(apercu ? QStringLiteral("P") : QStringLiteral("I"));
        messagerie->envois.clear();
        ModalNomme choix(QStringLiteral("FrmImpAper"), [](QWidget* w) {
            auto* d = qobject_cast<TFrmImpAper*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->CbxEnvoiMail->isChecked());
            d->BtnValider->click();
        });
        ModalNomme vue(QStringLiteral("FrmEdition"), [](QWidget* w) { w->close(); });
        EXPECT_TRUE(ImprimerDocumentAvecChoix(nullptr, {numero, QStringLiteral("AV"), 1, QStringLiteral("CL001")}));
        EXPECT_TRUE(choix.vu());
        EXPECT_EQ(vue.vu(), apercu);
        ASSERT_EQ(messagerie->envois.size(), 1);
        EXPECT_EQ(PdfEnCouleur(messagerie->envois[0].document), apercu);
    }
    EXPECT_EQ(imprimantes.travaux.size(), 1);
    EnregistrerSortiesDocument(QStringLiteral("AV"), {});
    EnregistrerEditionPdf(QStringLiteral("AV"), {});
}

TEST(EFactureAV, TheRegisteredOutputsWriteAValidA4PdfOfTheCreditNote) {
    Avoirs t;
    QTemporaryDir dossier;
    ParamChem->SetChemAvoir(dossier.path() + QStringLiteral("/"));
    ParamGene->SetReplaceFichier(false);
    const QString numero = t.creer({{QStringLiteral("Reprise de la commode"), 120, 1}});
    InstallerSortiesAutresDocuments();
    EXPECT_TRUE(ApercuDocumentDisponible(QStringLiteral("AV")));
    EXPECT_TRUE(ChoixImpressionDocumentDisponible(QStringLiteral("AV")));
    EXPECT_TRUE(MailDocumentDisponible(QStringLiteral("AV")));
    EXPECT_TRUE(EditionPdfDisponible(QStringLiteral("AV")));
    const QString pdf = EcrirePdfDocument({numero, QStringLiteral("AV"), 1, QStringLiteral("CL001")});
    EXPECT_EQ(pdf, dossier.path() + QStringLiteral("/") + numero + QStringLiteral(".pdf"));
    const QString texte = TextePdf(pdf);
    for (const QString& attendu :
         {QStringLiteral("AVOIR"), numero, QStringLiteral("Reprise de la commode"), QStringLiteral("A rembourser"),
          QStringLiteral("120,00 €"), QStringLiteral("TVA non applicable art. 293 B du CGI"),
          QStringLiteral("RM 456 - SIRET 12345678900011 - NAF 9602A"), QStringLiteral("Page 1")})
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << "\n" << texte.toStdString();
    int code = -1;
    Outil(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
    EXPECT_EQ(code, 0);
    const QString info = Outil(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+") + numero))) << info.toStdString();
    // every font embedded: "emb" is the fifth field from the end of each font's line
    const QStringList polices =
        Outil(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(polices.size(), 2);
    for (int i = 2; i < polices.size(); ++i) {
        const QStringList champs = polices[i].simplified().split(QLatin1Char(' '));
        ASSERT_GE(champs.size(), 6);
        EXPECT_EQ(champs.at(champs.size() - 5), QStringLiteral("yes")) << polices[i].toStdString();
    }
    EnregistrerSortiesDocument(QStringLiteral("AV"), {});
    EnregistrerEditionPdf(QStringLiteral("AV"), {});
}

// Every variant of the credit note: the name with its "EI" once, French amounts, a legible title.
TEST(EFactureAV, EveryVariantPrintsTheNameWithEiFrenchAmountsAndALegibleTitle) {
    Avoirs t;
    const QString numero = t.creer({{QStringLiteral("Reprise"), 1280, 1}});
    VerifierVariantes(
        &TParamGeneraux::CouleurAav, &TParamGeneraux::SetCouleurAav,
        [&](SortieAutre sortie, bool noirEtBlanc, const auto& verifier) {
            auto e = t.layout(numero, sortie, noirEtBlanc);
            verifier(t.preparer2(*e));
        },
        [](const QString& texte) {
            EXPECT_TRUE(texte.contains(QStringLiteral("1 280,00 €"))) << texte.toStdString();
            EXPECT_TRUE(texte.contains(QStringLiteral("0,00 €"))) << texte.toStdString(); // nothing refunded
        });
}
