#include "sales/ui/FAjoutLigFact.h"
#include "sales/ui/VentesFixture.h"

#include "common/ui/EditeurDesignation.h"
#include "common/ui/RadioGroup.h"
#include "sales/core/LigneDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTextEdit>
#include <memory>

namespace {

const QStringList kTablesLignes = {QStringLiteral("FACTDEV"), QStringLiteral("LIGNE_DF"),
                                   QStringLiteral("INTERVENTIONS")};

// The catalogue of the tests: ENTRETIEN with two tariffs (the default one at 10.00 the hour with
// a minimum flat price of 50.00, an urgent one at 20.00 without), and the personal-services
// article MENAGE (worker I01, in hours, eligible to the immediate advance when asked).
void EcrireCatalogue(const char* eligible = "F") {
    ExecuterSql(
        "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, UNITE, ACTIF, "
        "SERV_PERS) VALUES ('ENTRETIEN', 'Entretien', 'Entretien de chaudière', 'Services', 'U', 'T', "
        "'F')");
    ExecuterSql("INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT, "
                "APPLIQUER_FORFAIT, ART_PRIX_FORFAIT, MNT_A_ZERO) VALUES ('ENTRETIEN', 1, 'Normal', 10, 'T', "
                "'T', 50, 'F')");
    ExecuterSql("INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT, "
                "APPLIQUER_FORFAIT, ART_PRIX_FORFAIT, MNT_A_ZERO) VALUES ('ENTRETIEN', 2, 'Urgent', 20, 'F', "
                "'F', 0, 'F')");
    ExecuterSql("INSERT INTO INTERVENANT (INT_CODE, INT_NOM, INT_PRENOM) VALUES ('I01', 'Martin', 'Julie')");
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, UNITE, ACTIF, "
                "SERV_PERS, INT_CODE, UNIT_J_H, SAP_API_TIERS, SP_DESCRIPTION_SAP) VALUES ('MENAGE', "
                "'Ménage', 'Ménage du logement', 'Services', 'HR', 'T', 'T', 'I01', 0, :E, 'F')",
                {{"E", QString::fromLatin1(eligible)}});
}

// A new document of the type for CL001 and the line dialog on one of its lines.
struct SaisieLigne {
    Documents d;
    std::unique_ptr<TFrmAjoutLigFact> frm;
    Pilote p;

    explicit SaisieLigne(const QString& type = QStringLiteral("FA"), bool catalogue = true,
                         const char* eligible = "F")
        : d(type, [] { ExecuterSql("UPDATE SERV_PERS SET SP_FACTURATION_MENS = 'T'"); }) {
        if (catalogue)
            EcrireCatalogue(eligible);
        d.nouveau();
    }
    ~SaisieLigne() { frm.reset(); }

    TClientDataSet& ligne() { return d.md->CdsLigFactAff(); }
    QString texte(const char* c) { return Documents::texte(ligne(), c); }
    double reel(const char* c) { return Documents::reel(ligne(), c); }

    void ouvrir() {
        frm = std::make_unique<TFrmAjoutLigFact>(*d.md);
        p.fenetre = frm.get();
        p.montrer();
        MessageSeam::clear();
    }
    // A new line, as the editor's "Ajouter" leaves it.
    void nouvelleLigne() {
        ligne().Append();
        ouvrir();
    }
    // A stored line of the article, opened for a change.
    void ligneExistante(const char* article, double qte) {
        ligne().Append();
        Documents::champ(ligne(), "ARt_QTE", qte);
        Documents::champ(ligne(), "ART_CODE", QString::fromLatin1(article));
        ligne().Post();
        ligne().Edit();
        ouvrir();
    }
    void article(const char* code) {
        p.taper("EdArtCode", QString::fromLatin1(code));
        p.quitter("EdArtCode");
    }
    void nombre(const char* champ, const QString& valeur) {
        p.taper(champ, valeur);
        p.quitter(champ);
    }
    void designation(const QStringList& paragraphes) {
        QTextEdit* t = frm->findChild<QTextEdit*>(QStringLiteral("TexteDesignation"));
        t->setFocus();
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        for (qsizetype i = 0; i < paragraphes.size(); ++i) {
            if (i > 0)
                QTest::keyClick(t, Qt::Key_Return);
            QTest::keyClicks(t, paragraphes[i]);
        }
    }
    // The window's own focus: after a modal box offscreen no window is active again.
    QString focus() {
        QApplication::processEvents();
        return frm->focusWidget() ? frm->focusWidget()->objectName() : QString();
    }
    QString page() { return p.w<QStackedWidget>("PcLigne")->currentWidget()->objectName(); }
    bool actif(const char* nom) { return p.w<QWidget>(nom)->isEnabled(); }
};

} // namespace

TEST(FrmAjoutLigFact, ALineTypedFromTheCatalogueGoesIntoTheDocumentsLinesAndTheWindowStaysOpen) {
    SaisieLigne s;
    const QString avant = ContenuTables(kTablesLignes);
    s.nouvelleLigne();
    EXPECT_EQ(s.frm->windowTitle(), QStringLiteral("Ajout / Modification d'une ligne de facture"));
    EXPECT_EQ(s.p.focus(), "EdArtCode");
    EXPECT_FALSE(s.actif("EdArtTarif"));
    EXPECT_EQ(s.page(), kPageLigne);

    s.article("ENTRETIEN");
    EXPECT_EQ(s.texte("ART_DESIGNATION_TXT"), QStringLiteral("Entretien de chaudière"));
    EXPECT_EQ(s.texte("ART_LIBCOURT"), "Entretien");
    EXPECT_EQ(s.d.md->CdsLigFactAff().FieldByName("TAR_ID").AsInteger(), 1) << "the default tariff";
    EXPECT_DOUBLE_EQ(s.reel("ART_PU"), 10);
    EXPECT_TRUE(s.actif("EdArtTarif")) << "two tariffs to choose from";
    s.nombre("EdArtQte", QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(s.reel("DF_MNT_LIG"), 60);
    // the totals follow what is typed, before the line is saved
    EXPECT_EQ(s.p.w<QLabel>("LblTotalAvantRemise")->text().remove(QChar(0x202F)), QStringLiteral("60,00"));
    EXPECT_EQ(s.p.w<QLabel>("LblTotalBrut")->text().remove(QChar(0x202F)), QStringLiteral("60,00"));

    s.p.touche(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(erreursMontrees(), "");
    EXPECT_TRUE(shownBoxes().isEmpty()) << "60.00 is above the minimum: no question";
    EXPECT_EQ(s.ligne().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(s.ligne().RecordCount(), 1);
    EXPECT_TRUE(s.frm->isVisible());

    // "Nouvelle ligne": a line typed without article, whose designation has two paragraphs.
    s.p.touche(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(s.ligne().State(), TDataSetState::dsInsert);
    EXPECT_EQ(s.p.focus(), "EdArtCode");
    EXPECT_FALSE(s.actif("EdArtTarif"));
    s.designation({QStringLiteral("Pose"), QStringLiteral("Fourniture")});
    if (s.texte("TYPE_ART").isEmpty())
        Documents::champ(s.ligne(), "TYPE_ART", QStringLiteral("Services"));
    s.nombre("EdArtQte", QStringLiteral("1"));
    s.nombre("EdArtPU", QStringLiteral("80"));
    s.p.clic("BtnEnregistrer");
    EXPECT_EQ(erreursMontrees(), "");
    EXPECT_EQ(s.ligne().RecordCount(), 2);
    EXPECT_EQ(s.texte("ART_DESIGNATION_TXT"), "PoseFourniture");
    EXPECT_TRUE(s.texte("ART_DESIGNATION").contains(QStringLiteral("Fourniture")));

    // Nothing left being typed: "Fermer" closes without a question.
    s.p.clic("BtnFermer");
    EXPECT_TRUE(shownBoxes().isEmpty());
    EXPECT_FALSE(s.frm->isVisible());
    EXPECT_EQ(ContenuTables(kTablesLignes), avant) << "the editor's save writes the lines";
}

TEST(FrmAjoutLigFact, ALineBelowItsTariffsMinimumFlatPriceAsksWhatToApply) {
    struct Cas {
        const char* nom;
        const char* qte;
        bool urgent;                           // the second tariff, chosen in its list
        std::function<void(QWidget*)> reponse; // null: no question
        double qteApres, puApres;
        const char* unite;
        double montant;
    };
    const auto choisir = [](int item) {
        return [item](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Confirmation"));
            TRadioGroup* g = w->findChild<TRadioGroup*>(QStringLiteral("RgChoix"));
            EXPECT_EQ(g->ItemIndex(), kChoixTarifForfait) << "the flat rate is ticked at first";
            g->Item(item)->click();
            QTest::keyClick(w, Qt::Key_Return);
        };
    };
    const Cas cas[] = {
        {"the minimum keeping the quantity", "4", false, choisir(0), 4, 12.5, "FORFAIT", 50},
        {"the minimum as a flat rate", "3", false, choisir(1), 1, 50, "FORFAIT", 50},
        {"nothing applied", "3", false, choisir(2), 3, 10, "U", 30},
        {"Escape applies nothing", "3", false, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, 3, 10,
         "U", 30},
        {"closed otherwise: the flat rate", "3", false, [](QWidget* w) { w->close(); }, 1, 50, "FORFAIT", 50},
        {"a quantity of 0 cannot share it", "0", false, choisir(0), 1, 50, "FORFAIT", 50},
        {"the amount equals the minimum", "5", false, nullptr, 5, 10, "U", 50},
        {"the urgent tariff has no minimum", "2", true, nullptr, 2, 20, "U", 40},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SaisieLigne s;
        s.nouvelleLigne();
        s.article("ENTRETIEN");
        if (c.urgent) {
            auto* tarifs = s.p.w<QComboBox>("EdArtTarif");
            tarifs->setFocus();
            QTest::keyClick(tarifs, Qt::Key_Down);
            EXPECT_EQ(tarifs->currentText(), "Urgent");
        }
        s.nombre("EdArtQte", QString::fromLatin1(c.qte));
        bool pose = false;
        ModalNomme boite(QStringLiteral("FrmMessageTarif"), [&](QWidget* w) {
            pose = true;
            if (c.reponse)
                c.reponse(w);
            else
                w->close();
        });
        s.p.clic("BtnEnregistrer");
        EXPECT_EQ(pose, bool(c.reponse));
        EXPECT_EQ(erreursMontrees(), "");
        EXPECT_EQ(s.ligne().State(), TDataSetState::dsBrowse);
        EXPECT_DOUBLE_EQ(s.reel("ARt_QTE"), c.qteApres);
        EXPECT_NEAR(s.reel("ART_PU"), c.puApres, 1e-9);
        EXPECT_EQ(s.texte("ART_UNITE"), c.unite);
        EXPECT_NEAR(s.reel("DF_MNT_LIG"), c.montant, 1e-9);
        EXPECT_EQ(s.d.md->CdsLigFactAff().FieldByName("TAR_ID").AsInteger(), c.urgent ? 2 : 1);
    }
}

TEST(FrmAjoutLigFact, TheWindowIsSetUpByTheDocumentTypeTheModeAndTheCatalogue) {
    struct Cas {
        const char* nom;
        const char* type;
        bool catalogue;
        bool changement; // a stored line opened for a change; else a new one
        bool code, recherche, tarif, typeArt, offert;
        const char* focus;
        const char* titre;
    };
    const Cas cas[] = {
        {"new invoice line", "FA", true, false, true, true, false, true, true, "EdArtCode",
         "Ajout / Modification d'une ligne de facture"},
        {"new line, empty catalogue", "FA", false, false, false, false, false, true, true, "TexteDesignation",
         "Ajout / Modification d'une ligne de facture"},
        {"changed invoice line", "FA", true, true, false, false, true, true, true, "EdArtQte",
         "Ajout / Modification d'une ligne de facture"},
        {"changed credit note line", "AV", true, true, false, false, true, false, false, "EdArtQte",
         "Ajout / Modification d'une ligne d'avoir"},
        {"new credit note line", "AV", true, false, true, true, false, true, false, "EdArtCode",
         "Ajout / Modification d'une ligne d'avoir"},
        {"changed quote line", "DV", true, true, true, true, true, true, true, "EdArtQte",
         "Ajout / Modification d'une ligne de devis"},
        {"changed order line", "BC", true, true, true, false, true, true, true, "EdArtQte",
         "Ajout / Modification d'une ligne du bon de commande"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SaisieLigne s(QString::fromLatin1(c.type), c.catalogue);
        if (c.changement)
            s.ligneExistante("ENTRETIEN", 6);
        else
            s.nouvelleLigne();
        EXPECT_EQ(s.frm->windowTitle(), QString::fromUtf8(c.titre));
        EXPECT_EQ(s.actif("EdArtCode"), c.code);
        EXPECT_EQ(s.actif("BtnRechArticle"), c.recherche);
        EXPECT_EQ(s.actif("EdArtTarif"), c.tarif);
        EXPECT_EQ(s.actif("EdTypeArt"), c.typeArt);
        EXPECT_EQ(s.p.w<QCheckBox>("CbxGratuit")->isVisibleTo(s.frm.get()), c.offert);
        EXPECT_EQ(s.page(), kPageLigne);
        EXPECT_EQ(s.p.focus(), c.focus);
        if (c.changement) {
            EXPECT_EQ(s.p.w<QLineEdit>("EdArtPU")->text(), "10,00") << "the price shows as an amount";
        }
    }
}

TEST(FrmAjoutLigFact, APersonalServicesLineShowsItsPageAndItsRefusalsTakeTheFocusThere) {
    struct Cas {
        const char* nom;
        const char* eligible;
        std::function<void(SaisieLigne&)> saisie;
        const char* message;
        const char* focus;
    };
    const Cas cas[] = {
        {"no worker", "F",
         [](SaisieLigne& s) {
             TClientDataSet& i = s.d.md->CdsInterventions();
             i.Edit();
             Documents::champ(i, "INT_CODE", QString());
             i.Post();
         },
         "Vous devez renseigner l'intervenant de la prestation", "EdIntervenant"},
        {"no period", "F", [](SaisieLigne&) {},
         "La date de début de prestations est obligatoire, veuillez vérifier votre saisie",
         "EdDateDebutPerFact"},
        {"eligible without nature code", "T",
         [](SaisieLigne& s) {
             s.nombre("EdDateDebutPerFact", QStringLiteral("01032024"));
             s.nombre("EdDateFinPerFact", QStringLiteral("31032024"));
         },
         "Vous devez sélectionner un code nature de prestation", "BtnCodeNature"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SaisieLigne s(QStringLiteral("FA"), true, c.eligible);
        const QString avant = ContenuTables(kTablesLignes);
        s.nouvelleLigne();
        s.article("MENAGE");
        EXPECT_EQ(s.page(), kPageLigneSP);
        EXPECT_EQ(s.p.w<TRadioGroup>("RGChoixFacturation")->ItemIndex(), 0) << "billed monthly";
        EXPECT_EQ(s.p.w<TRadioGroup>("RGUniteSP")->ItemIndex(), 0) << "in hours";
        EXPECT_TRUE(s.p.w<QWidget>("EdIntervenant")->isVisibleTo(s.frm.get()));
        EXPECT_FALSE(s.p.w<QWidget>("BtnDetailPrestations")->isVisibleTo(s.frm.get()));
        s.nombre("EdArtQte2", QStringLiteral("2"));
        s.nombre("EdArtPU2", QStringLiteral("24"));
        c.saisie(s);
        // Back on the other page, as after a look elsewhere: the refusal brings the page back.
        s.p.w<QStackedWidget>("PcLigne")->setCurrentIndex(0);
        MessageSeam::clear();
        s.p.clic("BtnEnregistrer");
        EXPECT_EQ(erreursMontrees(), QString::fromUtf8(c.message));
        EXPECT_EQ(s.page(), kPageLigneSP);
        EXPECT_EQ(s.p.focus(), c.focus);
        EXPECT_TRUE(s.frm->isVisible());
        EXPECT_EQ(s.ligne().State(), TDataSetState::dsInsert);
        EXPECT_EQ(s.ligne().RecordCount(), 0);
        EXPECT_EQ(ContenuTables(kTablesLignes), avant);
    }
}

TEST(FrmAjoutLigFact, TheLineChecksRefusalsFocusTheControlThatHoldsTheValue) {
    struct Cas {
        const char* nom;
        std::function<void(SaisieLigne&)> saisie;
        const char* message;
        const char* focus;
    };
    const Cas cas[] = {
        {"no designation", [](SaisieLigne& s) { s.designation({}); },
         "Le champ <B>\"Désignation\"</B> est obligatoire", "TexteDesignation"},
        {"no quantity", [](SaisieLigne& s) { s.nombre("EdArtQte", QStringLiteral("0")); },
         "Le champ \"<B>Quantité</B>\" est obligatoire", "EdArtQte"},
        {"no price", [](SaisieLigne& s) { s.nombre("EdArtPU", QStringLiteral("0")); },
         "Le champ \"<B>Prix unitaire</B>\" est obligatoire", "EdArtPU"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SaisieLigne s;
        s.nouvelleLigne();
        s.article("ENTRETIEN");
        s.nombre("EdArtQte", QStringLiteral("6"));
        c.saisie(s);
        MessageSeam::clear();
        // An amount of 0 is below the minimum flat price: its question comes first, left as is.
        ModalNomme minimum(QStringLiteral("FrmMessageTarif"),
                           [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        s.p.clic("BtnEnregistrer");
        EXPECT_EQ(erreursMontrees(), QString::fromUtf8(c.message));
        EXPECT_EQ(s.focus(), c.focus);
        EXPECT_TRUE(s.frm->isVisible());
        EXPECT_EQ(s.ligne().State(), TDataSetState::dsInsert);
        EXPECT_EQ(s.ligne().RecordCount(), 0);
    }
    // The nature code of a line the immediate advance does not concern cannot be chosen.
    SaisieLigne s;
    s.nouvelleLigne();
    s.article("MENAGE");
    MessageSeam::clear();
    s.p.clic("BtnCodeNature");
    EXPECT_EQ(
        erreursMontrees(),
        QStringLiteral("Votre prestation n'est pas définie comme éligible à l'avance immédiate de crédit "
                       "d'impôt, sélection du code nature impossible"));
    EXPECT_EQ(s.texte("CODE_NATURE"), "");
}

TEST(FrmAjoutLigFact, AnOfferedLineHasNoPriceNorDiscount) {
    SaisieLigne s;
    s.nouvelleLigne();
    s.article("ENTRETIEN");
    s.p.clic("CbxGratuit");
    EXPECT_EQ(s.texte("MNT_A_ZERO"), "T");
    EXPECT_DOUBLE_EQ(s.reel("ART_PU"), 0);
    EXPECT_EQ(s.texte("DF_TYPE_REMISE"), "A");
    for (const char* c : {"EdArtPU", "EdArtPU2", "EdTypeRemise", "EdMntRemise"})
        EXPECT_FALSE(s.actif(c)) << c;
    s.p.clic("CbxGratuit");
    EXPECT_EQ(s.texte("MNT_A_ZERO"), "F");
    for (const char* c : {"EdArtPU", "EdArtPU2", "EdTypeRemise"})
        EXPECT_TRUE(s.actif(c)) << c;
    EXPECT_FALSE(s.actif("EdMntRemise")) << "no discount chosen";
}

TEST(FrmAjoutLigFact, FermerAsksWhetherToSaveALineStillBeingTyped) {
    struct Cas {
        const char* nom;
        bool oui;
        bool designation; // with a designation the line can be saved
        bool ouverte;
        int lignes;
    };
    const Cas cas[] = {
        {"yes saves and closes", true, true, false, 1},
        {"yes on a refused line keeps it on screen", true, false, true, 0},
        {"no drops the line", false, true, false, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SaisieLigne s;
        s.nouvelleLigne();
        s.article("ENTRETIEN");
        s.nombre("EdArtQte", QStringLiteral("6"));
        if (!c.designation)
            s.designation({});
        MessageSeam::clear();
        MessageSeam::queueAnswer(c.oui);
        s.p.touche(Qt::Key_Escape);
        EXPECT_EQ(
            shownTexts(MessageSeam::Kind::InfoAsk),
            QStringList{QStringLiteral("Voulez-vous enregistrer votre saisie avant de fermer la fenêtre ?")});
        EXPECT_EQ(s.frm->isVisible(), c.ouverte);
        EXPECT_EQ(s.ligne().RecordCount(), c.lignes);
        if (c.ouverte) {
            EXPECT_EQ(erreursMontrees(), QStringLiteral("Le champ <B>\"Désignation\"</B> est obligatoire"));
            EXPECT_EQ(s.ligne().State(), TDataSetState::dsInsert);
        } else {
            EXPECT_EQ(s.ligne().State(), TDataSetState::dsBrowse);
        }
    }
}
