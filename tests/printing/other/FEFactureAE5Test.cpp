// The contract's layout on contracts written to a real database: the columns by the lines'
// codes, units and discounts, the summary against the stored total, the contract's terms, the
// footer text, long contracts over pages, and the registered outputs.
#include "EditionFixture.h"
#include "VariantesAutres.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/ApercuEtats.h"
#include "db/BasePrincipale.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "printing/other/FEFactureAE5.h"
#include "printing/other/SortiesAutresDocuments.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamMEP.h"

#include <QImage>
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

QString euros(double v) {
    return core::formatFloat(QStringLiteral("### ### ##0.00 €"), v);
}

// A business printing subscription contracts ("CO") and the layout of one, read again as an
// output does. Contracts are written with their lines, options and stored total, as the
// contract's save leaves them.
struct Contrats : Edition {
    explicit Contrats(const std::function<void()>& reglages = {}) : Edition(QStringLiteral("FA"), reglages) {
        ExecuterSql("UPDATE OR INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, "
                    "PERIODICITE_FACTURATION) VALUES ('ENT', 'Entretien', '04', '06') MATCHING (TYPE_CONTRAT)");
    }
    struct LigneCo {
        QString designation;
        double pu = 0, qte = 1;
        QString code = {}, unite = {}, typeRemise = QStringLiteral("A");
        double remise = 0;
    };
    int suivant = 0;
    QString contrat(const QList<LigneCo>& lignes, const QString& client = QStringLiteral("CL001"),
                    const QString& paiement = {}) {
        const QString numero = QStringLiteral("CO%1").arg(++suivant, 4, 10, QLatin1Char('0'));
        ExecuterSql("INSERT INTO CONTRATS (DF_NUM_CO, CLI_CODE, CLI_RAISOC, CIVILITE, CLI_ADR1, CLI_CP, CLI_VILLE, "
                    "CLI_ADR_FACT, DF_DATE, DATE_DEBUT_CONTRAT, DATE_FIN_CONTRAT, TYPE_CONTRAT, "
                    "PERIODICITE_CONTRAT, PERIODICITE_FACTURATION, DF_TYPE_PAIEMENT, DF_TYPE_REMISE, DF_REMISE, "
                    "MNT_REMISE, DF_REF, DF_VALIDE, DF_CLOS, DF_ANNULEE) VALUES (:N, :C, 'Dupont et Fils', 0, "
                    "'12 avenue des Tilleuls', '69003', 'LYON', 0, '2024-03-15', '2024-04-01', '2025-03-31', "
                    "'ENT', '04', '06', :P, 'A', 0, 0, 'Entretien annuel', 'T', 'F', 'F')",
                    {{"N", numero}, {"C", client}, {"P", paiement}});
        int i = 0;
        for (const LigneCo& l : lignes) {
            ++i;
            ExecuterSql("INSERT INTO LIGNE_CO (DF_NUM_CO, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_CODE, UNITE, "
                        "ART_PU, ART_QTE, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART) VALUES (:N, :L, :L, :D, "
                        ":A, :U, :PU, :Q, :M, :T, :R, 'Services')",
                        {{"N", numero},
                         {"L", i},
                         {"D", l.designation},
                         {"A", l.code},
                         {"U", l.unite},
                         {"PU", l.pu},
                         {"Q", l.qte},
                         {"M", l.pu * l.qte},
                         {"T", l.typeRemise},
                         {"R", l.remise}});
        }
        retotaliser(numero);
        return numero;
    }
    void options(const QString& numero, double fd, double fp, double escompte = 0) {
        ExecuterSql("UPDATE OR INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_DOSSIER, DF_FRAIS_PORT, DF_ESCOMPTE, "
                    "REM_FDD, REM_FDP) VALUES (:N, 'CO', :D, :P, :E, 'F', 'F') MATCHING (DF_NUM, DF_TYPE)",
                    {{"N", numero}, {"D", fd}, {"P", fp}, {"E", escompte}});
        retotaliser(numero);
    }
    void changer(const QString& numero, const QString& affectations) {
        ExecuterSql(QStringLiteral("UPDATE CONTRATS SET ") + affectations + QStringLiteral(" WHERE DF_NUM_CO = :N"),
                    {{"N", numero}});
        retotaliser(numero);
    }
    void retotaliser(const QString& numero) {
        ExecuterSql("UPDATE CONTRATS SET DF_MONTANT = CONTRAT_TOTAL(DF_NUM_CO) WHERE DF_NUM_CO = :N",
                    {{"N", numero}});
    }
    double stocke(const QString& numero) {
        return sqlReel(QStringLiteral("SELECT DF_MONTANT FROM CONTRATS WHERE DF_NUM_CO = :N"), {{"N", numero}});
    }
    std::unique_ptr<TContratImpression> lu;
    std::unique_ptr<TFrmEFactureAE5> layout(const QString& numero, SortieAutre sortie = SortieAutre::Impression,
                                            bool noirEtBlanc = false) {
        lu = std::make_unique<TContratImpression>(numero);
        return CreerEditionContrat(sortie, *lu, noirEtBlanc);
    }
    const rpt::PreparedReport& preparer2(TFrmEFactureAE5& e) {
        e.QRFactDev->prepare();
        WNbPages = e.QRFactDev->pageCount();
        return e.QRFactDev->prepare();
    }
};

} // namespace

TEST(EFactureAE5, SummaryRowsAndTheNetTotalEqualTheStoredTotal) {
    Contrats t([] { ExecuterSql("UPDATE PARAM_GENE_APPLI SET FRAIS_DOSSIER = 'T'"); });
    const QString numero = t.contrat({{QStringLiteral("Entretien chaudière"), 100, 2},
                                      {QStringLiteral("Déplacement"), 30, 1}});
    t.options(numero, 12, 8, 2);
    t.changer(numero, QStringLiteral("DF_TYPE_REMISE = 'P', DF_REMISE = 10"));
    // another contract's lines were read last: the layout prints the contract's own
    const QString autre = t.contrat({{QStringLiteral("Autre"), 999, 1}});
    auto e = t.layout(numero);
    MdBaseFactDev->ChargerLignesContratEdition(autre);
    MdBaseFactDev->ChargerLignesContratEdition(numero);
    const PageLue p = Page(t.preparer2(*e));
    EXPECT_EQ(p.texte("MontantTTC"), QStringLiteral("230,00 €"));
    EXPECT_EQ(p.texte("FraisDossier"), QStringLiteral("12,00 €"));
    EXPECT_EQ(p.texte("FraisPort"), QStringLiteral("8,00 €"));
    EXPECT_EQ(p.texte("LblRemise"), QStringLiteral("Remise : 10,00 %"));
    EXPECT_EQ(p.texte("LblNetAPayer"), QStringLiteral("Total net de taxes"));
    const double total = t.stocke(numero);
    EXPECT_GT(total, 0);
    EXPECT_EQ(p.texte("NetAPayer"), euros(total));
    EXPECT_DOUBLE_EQ(e->FMontantNet, total);
    // rows 26 apart: fees white, carriage grey, discount white
    const double haut = p.place(QStringLiteral("QrPdfTotalBrut")).y();
    EXPECT_DOUBLE_EQ(p.place(QStringLiteral("QrPdfFraisDoss")).y(), haut + 26);
    EXPECT_DOUBLE_EQ(p.place(QStringLiteral("QrPdfFraisPort")).y(), haut + 52);
    EXPECT_DOUBLE_EQ(p.place(QStringLiteral("QrPdfRemise")).y(), haut + 78);
    EXPECT_DOUBLE_EQ(p.place(QStringLiteral("QrPdflblMntTotal")).y(), haut + 104);
    const QColor gris(0xF3, 0xF3, 0xF4), blanc(Qt::white);
    EXPECT_EQ(p.item(QStringLiteral("MontantTTC"))->background, gris);
    EXPECT_EQ(p.item(QStringLiteral("FraisDossier"))->background, blanc);
    EXPECT_EQ(p.item(QStringLiteral("FraisPort"))->background, gris);
    EXPECT_EQ(p.item(QStringLiteral("Remise"))->background, blanc);
    EXPECT_TRUE(p.texte("QrMentionRemise").startsWith(QStringLiteral("Total avec remise ")))
        << p.texte("QrMentionRemise").toStdString();
    EXPECT_FALSE(p.imprime(QStringLiteral("LblArt2013")));
}

TEST(EFactureAE5, DiscountRowsAndMentionByTheirKind) {
    struct Cas {
        const char* nom;
        const char* remise;   // the contract's global discount
        bool ligneRemisee;    // a line with its own discount
        bool rang, mention;
    } const cas[] = {
        {"none", "DF_TYPE_REMISE = 'A', DF_REMISE = 0", false, false, false},
        {"amount", "DF_TYPE_REMISE = 'M', DF_REMISE = 15, MNT_REMISE = 15", false, true, true},
        {"unknown type", "DF_TYPE_REMISE = 'X', DF_REMISE = 15", false, false, false},
        {"line discount only", "DF_TYPE_REMISE = 'A', DF_REMISE = 0", true, false, true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Contrats t;
        QList<Contrats::LigneCo> lignes{{QStringLiteral("Visite"), 100, 1}};
        if (k.ligneRemisee)
            lignes << Contrats::LigneCo{QStringLiteral("Pièce"), 50, 1, {}, {}, QStringLiteral("P"), 10};
        const QString numero = t.contrat(lignes);
        t.changer(numero, QString::fromLatin1(k.remise));
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(p.imprime(QStringLiteral("Remise")), k.rang);
        EXPECT_EQ(p.imprime(QStringLiteral("QrMentionRemise")), k.mention);
        EXPECT_EQ(p.texte("NetAPayer"), euros(t.stocke(numero)));
        // the summary is never lower than 177, and reaches what it prints
        EXPECT_GE(p.hauteurBande(QStringLiteral("QrRecap")), 177);
        if (k.mention) {
            EXPECT_GE(p.hauteurBande(QStringLiteral("QrRecap")), p.rect(QStringLiteral("QrMentionRemise")).bottom());
            EXPECT_FALSE(p.texte("QrMentionRemise").contains(QStringLiteral("inf")));
        }
    }
}

TEST(EFactureAE5, ColumnsFollowTheLinesCodesUnitsAndDiscounts) {
    struct Cas {
        bool code, unite, remise;
        const char* quantite;
        bool colRef, colUnite, colTotal, colRemise;
    } const cas[] = {
        {false, false, false, "Qté / Hr.", false, false, true, false},
        {false, true, false, "Quantité", false, true, true, false},
        {true, false, false, "Qté / Hr.", true, false, false, false},
        {true, true, false, "Quantité", true, true, false, false},
        {false, false, true, "Qté / Hr.", false, false, true, true},
        {false, true, true, "Quantité", false, true, true, true},
        {true, false, true, "Qté / Hr.", true, false, false, true},
        {true, true, true, "Quantité", true, true, false, true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(testing::Message() << k.code << k.unite << k.remise);
        Contrats t;
        Contrats::LigneCo l{QStringLiteral("Visite"), 100, 2};
        if (k.code)
            l.code = QStringLiteral("V1");
        if (k.unite)
            l.unite = QStringLiteral("h");
        if (k.remise) {
            l.typeRemise = QStringLiteral("P");
            l.remise = 5;
        }
        const QString numero = t.contrat({l});
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(p.texte("LblQte"), QString::fromUtf8(k.quantite));
        EXPECT_EQ(p.imprime(QStringLiteral("LblArtCode")), k.colRef);
        EXPECT_EQ(p.imprime(QStringLiteral("ArtCode")), k.colRef);
        EXPECT_EQ(p.imprime(QStringLiteral("LblUnite")), k.colUnite);
        EXPECT_EQ(p.imprime(QStringLiteral("LblTotalBrutlig")), k.colTotal);
        EXPECT_EQ(p.imprime(QStringLiteral("LblRemiseLig")), k.colRemise);
        EXPECT_EQ(p.imprime(QStringLiteral("QrRemise")), k.colRemise);
        EXPECT_TRUE(p.imprime(QStringLiteral("Df_Mnt_Lig_TTC")));
        EXPECT_EQ(p.place(QStringLiteral("LblMontantNet")).x(), p.place(QStringLiteral("Df_Mnt_Lig_TTC")).x());
    }
}

TEST(EFactureAE5, TheContractsTermsComeFromItsTypePeriodsInvoicesAndPaymentMode) {
    Contrats t;
    const QString numero = t.contrat({{QStringLiteral("Visite"), 100, 1}});
    ExecuterSql("INSERT INTO CONTRATS_FACTURE (DF_NUM_CO, DF_NUM, INDICE, DATE_FACTURE, DATE_PROCHAINE_FACTURE) "
                "VALUES (:N, 'F0001', 1, '2024-04-01', '2024-05-01')",
                {{"N", numero}});
    ExecuterSql("INSERT INTO CONTRATS_FACTURE (DF_NUM_CO, DF_NUM, INDICE, DATE_FACTURE, DATE_PROCHAINE_FACTURE) "
                "VALUES (:N, 'F0002', 2, '2024-05-01', '2024-06-01')",
                {{"N", numero}});
    {
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(p.texte("LblModalite"), QStringLiteral("Modalités du contrat"));
        EXPECT_EQ(p.texte("WDateDebutContrat"), QStringLiteral("01/04/2024"));
        EXPECT_EQ(p.texte("WDateDerniereFact"), QStringLiteral("01/05/2024"));
        EXPECT_EQ(p.texte("WDateProchaineFacture"), QStringLiteral("01/06/2024"));
        EXPECT_EQ(p.texte("WTypeDeContrat"), QStringLiteral("Entretien"));
        EXPECT_EQ(p.texte("WPeriodiciteContrat"), QStringLiteral("Mensuelle"));
        EXPECT_EQ(p.texte("WPeriodiciteReglement"), QStringLiteral("Trimestrielle"));
        // no payment type on the contract: the client's usual one, by its printed name
        EXPECT_EQ(p.texte("WModeDePaiementContrat"), QStringLiteral("Chèque"));
        EXPECT_EQ(p.texte("LblFactDev"), QStringLiteral("CONTRAT"));
        EXPECT_EQ(p.texte("QRDfNum"), numero);
        EXPECT_EQ(p.texte("QrDfDateFinContrat"), QStringLiteral("31/03/2025"));
    }
    // the contract's own payment type, by its label; the PDF twin's shorter captions
    t.changer(numero, QStringLiteral("DF_TYPE_PAIEMENT = 'VIR'"));
    auto e = t.layout(numero, SortieAutre::PdfLot);
    const PageLue p = Page(t.preparer2(*e));
    EXPECT_EQ(p.texte("WModeDePaiementContrat"), QStringLiteral("Virement"));
    EXPECT_EQ(p.texte("PeriodiciteContrat"), QStringLiteral("Périodicité contrat"));
    EXPECT_EQ(p.texte("PeriodiciteReglement"), QStringLiteral("Périodicité règlement"));
}

TEST(EFactureAE5, ReferenceAndCommentPlacesByLayoutChoice) {
    struct Cas {
        int choix;
        bool reference;
        int commentaire; // 0 none, 1 titled, 2 plain
    };
    std::vector<Cas> cas;
    for (int choix : {0, 1})
        for (bool reference : {true, false})
            for (int commentaire : {0, 1, 2})
                cas.push_back({choix, reference, commentaire});
    for (const Cas& k : cas) {
        SCOPED_TRACE(testing::Message() << "choix " << k.choix << " référence " << k.reference << " commentaire "
                                        << k.commentaire);
        Contrats t;
        ParamMEP->SetMepChoix(k.choix);
        ParamGene->SetSaisieReference(k.reference);
        ParamGene->SetImpCommentaire(k.commentaire == 1);
        const QString numero = t.contrat({{QStringLiteral("Visite"), 100, 1}});
        if (k.commentaire)
            t.changer(numero, QStringLiteral("DF_TEXTE_LIBRE = 'Accès par la cour'"));
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        ParamMEP->SetMepChoix(0);
        EXPECT_EQ(p.imprime(QStringLiteral("LblReference")), k.reference);
        EXPECT_EQ(p.imprime(QStringLiteral("QrDfRef")), k.reference);
        EXPECT_EQ(p.imprime(QStringLiteral("EdTexteLibre")), k.commentaire != 0);
        EXPECT_EQ(p.imprime(QStringLiteral("LblCommentaire")), k.commentaire == 1);
        const double hauteur = p.hauteurBande(QStringLiteral("QRBand1"));
        if (k.commentaire) {
            EXPECT_GE(hauteur, 397);
            EXPECT_GE(hauteur, p.rect(QStringLiteral("EdTexteLibre")).bottom() + 14);
        } else if (k.choix == 1 && !k.reference) {
            EXPECT_DOUBLE_EQ(hauteur, 340);
        } else {
            EXPECT_GE(hauteur, 340);
            EXPECT_GE(hauteur, p.rect(k.reference ? QStringLiteral("QrDfRef") : QStringLiteral("QRPDFShape4")).bottom());
        }
        if (k.reference && k.commentaire) {
            EXPECT_DOUBLE_EQ(p.place(QStringLiteral("EdTexteLibre")).y(), p.place(QStringLiteral("QrDfRef")).y() + 30);
        }
        if (k.choix == 1 && !k.reference && k.commentaire == 2) {
            EXPECT_DOUBLE_EQ(p.place(QStringLiteral("EdTexteLibre")).y(), 297);
        }
        if (k.choix == 1 && !k.reference && k.commentaire == 1) {
            EXPECT_DOUBLE_EQ(p.place(QStringLiteral("LblCommentaire")).y(), e->FBasEntete + 30);
        }
        // the four values of the reference table print in every arrangement
        for (const char* nom : {"QRDfNum", "QrCliCode", "QrDfDateDebutContrat", "QrDfDateFinContrat"})
            EXPECT_TRUE(p.imprime(QString::fromLatin1(nom))) << nom;
    }
}

TEST(EFactureAE5, BlackAndWhitePrintsTheTablesWhiteWithBlackText) {
    Contrats t;
    const QString numero = t.contrat({{QStringLiteral("Visite"), 100, 1}});
    for (bool noirEtBlanc : {false, true}) {
        SCOPED_TRACE(noirEtBlanc);
        auto e = t.layout(numero, SortieAutre::Impression, noirEtBlanc);
        const PageLue p = Page(t.preparer2(*e));
        const QColor fond = noirEtBlanc ? QColor(Qt::white) : rpt::fromTColor(e->FCouleurDocument);
        EXPECT_EQ(p.item(QStringLiteral("LblDesignation"))->background, fond);
        EXPECT_EQ(p.item(QStringLiteral("LblNetAPayer"))->background, fond);
        EXPECT_EQ(p.item(QStringLiteral("WDateDebutContrat"))->background,
                  noirEtBlanc ? QColor(Qt::white) : QColor(0xF3, 0xF3, 0xF4));
        if (noirEtBlanc) {
            EXPECT_EQ(p.item(QStringLiteral("LblFactDev"))->color, QColor(Qt::black));
        }
    }
}

TEST(EFactureAE5, OneLanguageIsTakenWithoutAskingAndItsFooterTextPrints) {
    Contrats t([] {
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET MULTI_LINGUE = 'T'");
        ExecuterSql("UPDATE OR INSERT INTO LANGUAGE (CODE_LANG, LIBELLE_LANG, NOM_CONTRAT, ML_TVA_NON_APPLIC, "
                    "RECAP_NETAPAYER, ML_PIED_CONTRAT, DOC_HEIGHT_CONTRAT) VALUES ('EN', 'Anglais', '', '', "
                    "'Net total', 'Terms of the contract', 40) MATCHING (CODE_LANG)");
    });
    const QString numero = t.contrat({{QStringLiteral("Visite"), 10, 1}});
    auto e = t.layout(numero); // a question would fail the test: no modal is expected
    const PageLue p = Page(t.preparer2(*e));
    // an empty title or mention gives the French text, never a blank
    EXPECT_EQ(p.texte("LblFactDev"), QStringLiteral("CONTRAT"));
    EXPECT_EQ(p.texte("QrTVANonApplic"), QStringLiteral("TVA non applicable art. 293 B du CGI"));
    EXPECT_EQ(p.texte("LblNetAPayer"), QStringLiteral("Net total"));
    ASSERT_TRUE(p.imprime(QStringLiteral("EdPiedDePage")));
    EXPECT_DOUBLE_EQ(p.rect(QStringLiteral("EdPiedDePage")).height(), 40);
    EXPECT_TRUE(QString(p.item(QStringLiteral("EdPiedDePage"))->html)
                    .replace(QChar(0xA0), QLatin1Char(' '))
                    .contains(QStringLiteral("Terms of the contract")));
}

TEST(EFactureAE5, TheFooterTextIsTheCompanysForAnEntityWithoutRowAndFitsItsText) {
    Contrats t;
    ExecuterSql("UPDATE PREFIXE SET PIED_CONTRAT = 'Conditions du contrat', DOC_HEIGHT_CONTRAT = 0");
    const QString numero = t.contrat({{QStringLiteral("Visite"), 100, 1}});
    // letter case differs: another entity, which has no row of its own
    t.changer(numero, QStringLiteral("ENTITE_RAISOC = 'ATELIER LUNE'"));
    auto e = t.layout(numero);
    const PageLue p = Page(t.preparer2(*e));
    ASSERT_TRUE(p.imprime(QStringLiteral("EdPiedDePage")));
    EXPECT_GT(p.rect(QStringLiteral("EdPiedDePage")).height(), 5);
    const QString html = p.item(QStringLiteral("EdPiedDePage"))->html;
    // the blanks of the text may come back unbreakable
    EXPECT_TRUE(QString(html).replace(QChar(0xA0), QLatin1Char(' ')).contains(QStringLiteral("Conditions du contrat")))
        << html.toStdString();
    EXPECT_GE(p.hauteurBande(QStringLiteral("QrRecap")), p.rect(QStringLiteral("EdPiedDePage")).bottom());
}

TEST(EFactureAE5, ALongContractRunsOverPagesWithItsHeaderOnEach) {
    Contrats t;
    QList<Contrats::LigneCo> lignes;
    for (int i = 1; i <= 300; ++i)
        lignes << Contrats::LigneCo{QStringLiteral("Ligne %1").arg(i), 1, 1};
    const QString numero = t.contrat(lignes);
    auto e = t.layout(numero);
    const rpt::PreparedReport& r = t.preparer2(*e);
    ASSERT_GE(r.pageCount(), 5);
    for (int i = 0; i < r.pageCount(); ++i) {
        SCOPED_TRACE(i);
        const PageLue p = Page(r, i);
        EXPECT_EQ(p.texte("LblPageNumber"), QString::number(i + 1));
        EXPECT_EQ(p.texte("LblPageSur"), QStringLiteral("/ ") + QString::number(r.pageCount()));
        EXPECT_TRUE(p.bandes().contains(QStringLiteral("QrColumnHeader")));
    }
    const PageLue derniere = Page(r, r.pageCount() - 1);
    EXPECT_TRUE(derniere.imprime(QStringLiteral("NetAPayer")));
    EXPECT_TRUE(derniere.imprime(QStringLiteral("WModeDePaiementContrat")));
    EXPECT_EQ(derniere.texte("MontantTTC"), QStringLiteral("300,00 €"));
}

TEST(EFactureAE5, TwoPreparationsGiveTheSamePagesInEveryVariant) {
    for (SortieAutre s : {SortieAutre::Impression, SortieAutre::PdfLot}) {
        Contrats t;
        const QString numero = t.contrat({{QStringLiteral("Visite"), 100, 2, QStringLiteral("V1"), QStringLiteral("h"),
                                           QStringLiteral("P"), 5}});
        t.changer(numero, QStringLiteral("DF_TYPE_REMISE = 'M', DF_REMISE = 10, MNT_REMISE = 10"));
        auto e = t.layout(numero, s);
        const rpt::PreparedReport premiere = e->QRFactDev->prepare();
        const rpt::PreparedReport& seconde = e->QRFactDev->prepare();
        AttendreMemesPages(premiere, seconde);
    }
}

TEST(EFactureAE5, TheCompanyAndClientBlocksGoALineEvery14WithOneAddressEach) {
    Contrats t;
    QImage logo(97, 94, QImage::Format_RGB32);
    logo.fill(QColor(200, 60, 40));
    ASSERT_TRUE(logo.save(WorkFolder::file(QStringLiteral("logo.jpg")), "JPEG", 90));
    // a company billed elsewhere and a client with a billing address: the contract prints neither
    ExecuterSql("UPDATE ENTREPRISE SET ENT_ADR_F = 'T', ENT_ADR_1_FACT = '3 rue des Comptes', "
                "ENT_ADR_CP_FACT = '69001', ENT_ADR_VILLE_FACT = 'LYON'");
    const QString numero = t.contrat({{QStringLiteral("Visite"), 100, 1}});
    t.changer(numero,
              QStringLiteral("CLI_ADR_FACT = 1, CLI_ADR1_FACT = 'Service comptable', CLI_CP_FACT = '69002', "
                             "CLI_VILLE_FACT = 'LYON'"));
    for (SortieAutre s : {SortieAutre::Impression, SortieAutre::PdfLot}) {
        SCOPED_TRACE(int(s));
        auto e = t.layout(numero, s);
        const PageLue p = Page(t.preparer2(*e));
        ASSERT_TRUE(p.imprime(QStringLiteral("AdvPicture")));
        // under the logo (10 + 94) + 26, at the rule + 3; the post box on the lieu-dit's line
        const std::pair<const char*, QPointF> places[] = {
            {"LblEntAdrLig1", {33, 130}},     {"LblEntAdrLig2", {33, 144}},
            {"LblEntLieuDit", {33, 158}},     {"LblEntCP", {33, 172}},
            {"LblStaticTel", {33, 193}},      {"LblStaticPort", {33, 207}},
            {"LblStaticCourriel", {33, 221}}, {"LblStaticSiteWeb", {33, 235}},
            {"LblAdr1", {457, 167}},          {"LblCP", {457, 181}}};
        for (const auto& [nom, place] : places)
            EXPECT_EQ(p.place(QString::fromLatin1(nom)), place) << nom;
        EXPECT_DOUBLE_EQ(p.place(QStringLiteral("LblEntBP")).y(), 158);
        EXPECT_DOUBLE_EQ(p.place(QStringLiteral("LblEntVille")).y(), 172);
        EXPECT_EQ(e->FBasEntete, 235 + 14 + 14);
        EXPECT_EQ(p.texte(QStringLiteral("LblAdr1")), "12 avenue des Tilleuls");
        for (const char* nom : {"LblEntAdrSiege", "LblEntAdr_Fact", "LblEntAdrLig1_Fact", "LblAdresseSiege",
                                "LblAdr1Siege", "LblAdr2", "LblPays"})
            EXPECT_FALSE(p.imprime(QString::fromLatin1(nom))) << nom;
        // the client's rule from 10 above the name down to the town's line + 14
        EXPECT_DOUBLE_EQ(p.rect(QStringLiteral("LigneVerticalAdr")).top(), 137);
        EXPECT_DOUBLE_EQ(p.rect(QStringLiteral("LigneVerticalAdr")).height(), 195 - 137);
    }
    QFile::remove(WorkFolder::file(QStringLiteral("logo.jpg")));
    // without a logo nor activity lines the block starts 7 + 16 + 14 from the top
    ExecuterSql("UPDATE PREFIXE SET ENTETE_FACT_LIG1 = '', ENTETE_FACT_LIG2 = '', ENTETE_FACT_LIG3 = ''");
    auto e = t.layout(numero);
    const PageLue p = Page(t.preparer2(*e));
    EXPECT_FALSE(p.imprime(QStringLiteral("AdvPicture")));
    EXPECT_EQ(p.place(QStringLiteral("LblEntAdrLig1")), QPointF(33, 37));
    EXPECT_EQ(p.place(QStringLiteral("LblEntAdrLig2")), QPointF(33, 51));
}

// An invoice the contract generated is mailed by the default mail program with the contract's
// PDF after its own; an invoice of the contract in another year goes alone.
TEST(EFactureAE5, AnInvoiceOfTheContractIsMailedWithTheContractsPdf) {
    Contrats t;
    QTemporaryDir dossier;
    ParamChem->SetChemContrat(dossier.path() + QStringLiteral("/contrats/"));
    ParamChem->SetChemFacture(dossier.path() + QStringLiteral("/factures/"));
    ParamGene->SetReplaceFichier(true);
    ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES "
                "('CL001', 'Paul Dupont', 'paul@dupont.fr')");
    const QString contrat = t.contrat({{QStringLiteral("Entretien de la chaudière"), 120, 1}});
    const QString facture = t.creer({{QStringLiteral("Entretien de la chaudière"), 120, 1}});
    ExecuterSql("INSERT INTO CONTRATS_FACTURE (DF_NUM, DF_NUM_CO, ID_EXERCICE, INDICE, DATE_FACTURE) "
                "VALUES (:F, :C, 1, 1, '2024-03-15')",
                {{"F", facture}, {"C", contrat}});
    InstallerSortiesDocuments();
    InstallerSortiesAutresDocuments();
    ProgrammeMailTest programme(dossier.path());
    EXPECT_TRUE(EnvoyerDocumentParMail(nullptr, {facture, QStringLiteral("FA"), 1, QStringLiteral("CL001")}));
    const QString pdfFacture = dossier.path() + QStringLiteral("/factures/") + facture + QStringLiteral(".pdf");
    const QString pdfContrat = dossier.path() + QStringLiteral("/contrats/") + contrat + QStringLiteral(".pdf");
    QStringList args = programme.arguments();
    const qsizetype a = args.indexOf(pdfFacture), b = args.indexOf(pdfContrat);
    ASSERT_GE(a, 1) << args.join(u' ').toStdString();
    ASSERT_GE(b, 1) << args.join(u' ').toStdString();
    EXPECT_LT(a, b);
    EXPECT_EQ(args[a - 1], "--attach");
    EXPECT_EQ(args[b - 1], "--attach");
    EXPECT_TRUE(TextePdf(pdfContrat).contains(QStringLiteral("CONTRAT")));
    EXPECT_TRUE(TextePdf(pdfContrat).contains(contrat));
    // the contract's invoice of another year
    QFile::remove(programme.trace);
    ExecuterSql("UPDATE CONTRATS_FACTURE SET ID_EXERCICE = 2");
    EXPECT_TRUE(EnvoyerDocumentParMail(nullptr, {facture, QStringLiteral("FA"), 1, QStringLiteral("CL001")}));
    args = programme.arguments();
    EXPECT_TRUE(args.contains(pdfFacture));
    EXPECT_EQ(args.count(QStringLiteral("--attach")), 1) << args.join(u' ').toStdString();
    for (const char* type : {"FA", "DV", "BC", "CO"})
        EnregistrerSortiesDocument(QString::fromLatin1(type), {});
}

TEST(EFactureAE5, TheRegisteredOutputsWriteAValidA4PdfOfTheContract) {
    Contrats t;
    QTemporaryDir dossier;
    ParamChem->SetChemContrat(dossier.path() + QStringLiteral("/"));
    ParamGene->SetReplaceFichier(false);
    const QString numero = t.contrat({{QStringLiteral("Entretien de la chaudière"), 120, 1}});
    InstallerSortiesAutresDocuments();
    EXPECT_TRUE(ApercuDocumentDisponible(QStringLiteral("CO")));
    EXPECT_TRUE(ChoixImpressionDocumentDisponible(QStringLiteral("CO")));
    EXPECT_TRUE(MailDocumentDisponible(QStringLiteral("CO")));
    const QString pdf = EcrirePdfDocument({numero, QStringLiteral("CO"), 1, QStringLiteral("CL001")});
    EXPECT_EQ(pdf, dossier.path() + QStringLiteral("/") + numero + QStringLiteral(".pdf"));
    const QString texte = TextePdf(pdf);
    for (const QString& attendu :
         {QStringLiteral("CONTRAT"), numero, QStringLiteral("Entretien de la chaudière"),
          QStringLiteral("Total net de taxes"), QStringLiteral("120,00 €"), QStringLiteral("Modalités du contrat"),
          QStringLiteral("Mode de paiement"), QStringLiteral("TVA non applicable art. 293 B du CGI"),
          QStringLiteral("RM 456 - SIRET 12345678900011 - NAF 9602A"), QStringLiteral("Page 1")})
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << "\n" << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("441"))) << texte.toStdString();
    int code = -1;
    Outil(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
    EXPECT_EQ(code, 0);
    const QString info = Outil(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+") + numero))) << info.toStdString();
    const QStringList polices =
        Outil(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(polices.size(), 2);
    for (int i = 2; i < polices.size(); ++i) {
        const QStringList champs = polices[i].simplified().split(QLatin1Char(' '));
        ASSERT_GE(champs.size(), 6);
        EXPECT_EQ(champs.at(champs.size() - 5), QStringLiteral("yes")) << polices[i].toStdString();
    }
    EnregistrerSortiesDocument(QStringLiteral("CO"), {});
}

// Every variant of the contract: the name with its "EI" once, French amounts, a legible title.
TEST(EFactureAE5, EveryVariantPrintsTheNameWithEiFrenchAmountsAndALegibleTitle) {
    Contrats t;
    const QString numero = t.contrat({{QStringLiteral("Entretien"), 1280, 1}});
    VerifierVariantes(
        &TParamGeneraux::CouleurContrat, &TParamGeneraux::SetCouleurContrat,
        [&](SortieAutre sortie, bool noirEtBlanc, const auto& verifier) {
            auto e = t.layout(numero, sortie, noirEtBlanc);
            verifier(t.preparer2(*e));
        },
        [](const QString& texte) {
            EXPECT_TRUE(texte.contains(QStringLiteral("1 280,00 €"))) << texte.toStdString();
        });
}
