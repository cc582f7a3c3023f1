// The document editor on a real database, driven by its component names: its set-up by type and
// mode, its refusals, its line actions and its totals.
#include "sales/ui/FAjoutModFactures_Light.h"

#include "VentesFixture.h"
#include "common/ui/FAideClient.h"
#include "sales/core/DocumentsFixture.h"
#include "sales/core/EditeurDocument.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/FAjoutClient.h"
#include "sales/ui/FAjoutLigFact.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/core/TPrefixe.h"
#include "support/MessageSeamHelpers.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <optional>

// Texts shown as themselves in the failures.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

template <typename T = QWidget> T* enfant(QWidget& w, const QString& nom) {
    T* c = w.findChild<T*>(nom);
    EXPECT_NE(c, nullptr) << nom.toStdString();
    return c;
}
QString texteDe(QWidget& w, const QString& nom) {
    if (auto* l = w.findChild<QLabel*>(nom))
        return l->text();
    if (auto* b = w.findChild<QAbstractButton*>(nom))
        return b->text();
    ADD_FAILURE() << "no label or button " << nom.toStdString();
    return {};
}
bool visible(QWidget& w, const QString& nom) {
    QWidget* c = enfant(w, nom);
    return c && c->isVisible();
}
bool actif(QWidget& w, const QString& nom) {
    QWidget* c = enfant(w, nom);
    return c && c->isEnabled();
}
QString u(const char* t) {
    return QString::fromUtf8(t);
}
int nombre(const char* sql) {
    return ValeurSql(QString::fromUtf8(sql)).toInt();
}
// What a save may have written.
QString empreinte() {
    QStringList n;
    for (const char* table : {"FACTDEV", "LIGNE_DF", "FACTOPT", "FACTACT", "INTERVENTIONS", "CLIENT",
                              "CLI_ADR_SIEGE", "CLI_AVOIR"})
        n << QStringLiteral("%1=%2")
                 .arg(QString::fromLatin1(table))
                 .arg(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)))
                          .toInt());
    return n.join(QLatin1Char(' '));
}

enum class Mode { Creation, Modification, Consultation };
const char* nomMode(Mode m) {
    return m == Mode::Creation ? "creation" : m == Mode::Modification ? "modification" : "view";
}

// The document of the fixture's type handed to the editor as the list hands it: new, stored and
// open for a change, or stored, validated and open for viewing.
void ouvrir(Documents& f, Mode mode, int lignes = 2) {
    f.nouveau();
    for (int i = 1; i <= lignes; ++i)
        f.ligne(10.0 * i, 1);
    if (mode == Mode::Creation)
        return;
    f.enregistrer();
    const QString numero = Documents::texte(f.doc(), "DF_NUM");
    if (mode == Mode::Consultation)
        ExecuterSql(QStringLiteral("UPDATE FACTDEV SET DF_VALIDE = 'T' WHERE DF_NUM = '%1'").arg(numero));
    f.ouvrirListe();
    ASSERT_TRUE(f.doc().Locate(QStringLiteral("DF_NUM"), numero));
    if (mode == Mode::Modification)
        f.md->ModifierDocument();
    else
        f.md->VisualiserDocument();
}

// The dialogs the editor opens: a line dialog that posts what the test typed into the line.
struct Dialogues {
    std::function<void(TDataSet&)> saisie;
    int lignesSaisies = 0;
    ScopedMember<DialoguesEditeur> garde{DialoguesEditeurFacture(),
                                         DialoguesEditeur(DialoguesEditeurFacture())};
    Dialogues() {
        DialoguesEditeurFacture().SaisieLigne = [this](TMdFactures& md, QWidget*) {
            ++lignesSaisies;
            if (!saisie)
                return;
            saisie(md.CdsLigFactAff());
            md.CdsLigFactAff().Post();
        };
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The set-up by type and mode

TEST(EditeurFenetre, SetUpByTypeAndMode) {
    struct Type {
        const char* type;
        const char* titre;
        const char* numero;
        const char* echeance; // null: hidden
        std::array<const char*, 5> boutons;
        std::array<const char*, 5> libelles;
        bool acompte, acompteForce, debours, avoirDevis, modePaiement, relances;
        const char* validee;   // CbxFactureFinalisee, null: hidden
        const char* reglee;    // CbxRgltEffectue before payment
        const char* versement; // null: PnlVersement hidden
        bool panneauAvoir, avoirRembourse;
        const char* aRegler;
        const char* finaliser; // null: hidden
        const char* encaisser; // null: hidden
        bool avoirEtAcomptes;  // BtnAvoir, BtnFactAC
    };
    const Type types[] = {
        {"FA",
         "Factures",
         "Facture N°",
         "Date échéance *",
         {"BtnAjoutLigFact", "BtnModLigFact", "BtnSuppLigFact", "BtnUp", "BtnDown"},
         {"Ajouter ligne de facture", "Modifier ligne de facture", "Supprimer ligne de facture",
          "Monter la ligne de facture", "Descendre la ligne de facture"},
         true,
         false,
         true,
         true,
         true,
         true,
         "Facture validée",
         "Facture réglée",
         "Versement",
         true,
         true,
         "Solde",
         "Valider",
         "Encaisser",
         true},
        {"DV",
         "Devis",
         "Devis N°",
         "Date validité *",
         {"BtnAjoutLigneDevis", "BtnModifierLigneDevis", "BtnSupprimerLigneDevis", "BtnMonterLigneDevis",
          "BtnDescendreLigneDevis"},
         {"Ajouter ligne de devis", "Modifier ligne de devis", "Supprimer ligne de devis",
          "Monter la ligne de devis", "Descendre la ligne de devis"},
         true,
         true,
         false,
         true,
         true,
         false,
         nullptr,
         nullptr,
         nullptr,
         true,
         false,
         "Total Devis",
         nullptr,
         nullptr,
         false},
        {"BC",
         "Bon de Commande",
         "BdC N°",
         "Date Livraison *",
         {"BtnAjoutLigBdC", "BtnModLigBdC", "BtnSuppLigBdC", "BtnUpBdC", "BtnDownBdC"},
         {"Ajouter ligne au BdC", "Modifier ligne au BdC", "Supprimer ligne au BdC", "Monter la ligne au BdC",
          "Descendre la ligne au BdC"},
         true,
         true,
         false,
         true,
         true,
         false,
         nullptr,
         nullptr,
         nullptr,
         true,
         false,
         "Total BdC",
         nullptr,
         nullptr,
         false},
        {"AV",
         "Avoir",
         "Avoir N°",
         nullptr,
         {"BtnAjoutLigAvoir", "BtnModifierLigneAvoir", "BtnSupprimerLigneAvoir", "BtnMonterLigneAvoir",
          "BtnDescendreLigneAvoir"},
         {"Ajouter ligne d'avoir", "Modifier ligne d'avoir", "Supprimer ligne d'avoir",
          "Monter la ligne d'avoir", "Descendre la ligne d'avoir"},
         false,
         false,
         false,
         false,
         false,
         false,
         "Avoir validé",
         "Avoir remboursé",
         "Remboursement",
         false,
         false,
         "Solde",
         "Valider",
         "Rembourser l'avoir",
         false},
    };
    const QStringList tousLesJeux = {"BtnAjoutLigFact", "BtnAjoutLigneDevis", "BtnAjoutLigBdC",
                                     "BtnAjoutLigAvoir"};
    Dialogues dialogues;
    for (const Type& t : types) {
        for (const Mode mode : {Mode::Creation, Mode::Modification, Mode::Consultation}) {
            // The list opens a quote or an order for a change, never for viewing.
            if (mode == Mode::Consultation && (t.type == std::string("DV") || t.type == std::string("BC")))
                continue;
            SCOPED_TRACE(std::string(t.type) + " " + nomMode(mode));
            Documents f(QString::fromLatin1(t.type));
            ouvrir(f, mode);
            TFrmAjoutModFactures_Light w(*f.md);
            w.show();
            EXPECT_EQ(w.windowTitle(), u(t.titre));
            EXPECT_EQ(texteDe(w, "LblFactDev"), u(t.numero));
            EXPECT_EQ(visible(w, "LblEcheance"), t.echeance != nullptr);
            EXPECT_EQ(visible(w, "EdDateEcheance"), t.echeance != nullptr);
            if (t.echeance) {
                EXPECT_EQ(texteDe(w, "LblEcheance"), u(t.echeance));
            }
            EXPECT_EQ(enfant(w, "EdDateEcheance")->toolTip(),
                      t.type == std::string("BC") ? u("Sélectionner la date de livraison") : QString());
            // One button set shows, with its labels.
            for (const QString& jeu : tousLesJeux)
                EXPECT_EQ(visible(w, jeu), jeu == QLatin1String(t.boutons[0])) << jeu.toStdString();
            const char* const libelles[5] = {"LblAjoutLigFact", "LblModifLigFacture", "LblSuppLigFacture",
                                             "LblMonterLigFacture", "LblDownLigFacture"};
            for (size_t i = 0; i < 5; ++i) {
                EXPECT_TRUE(visible(w, QString::fromLatin1(t.boutons[i])));
                EXPECT_EQ(texteDe(w, QString::fromLatin1(libelles[i])), u(t.libelles[i]));
            }
            EXPECT_EQ(visible(w, "EdAcompte"), t.acompte);
            EXPECT_EQ(visible(w, "LblAcompteDemande"), t.acompte);
            EXPECT_EQ(visible(w, "SLabel4"), t.acompte);
            EXPECT_EQ(visible(w, "CbxAcompteForce"), t.acompteForce);
            EXPECT_EQ(visible(w, "CbxDebours"), t.debours);
            EXPECT_EQ(visible(w, "CbxAvoirDevis"), t.avoirDevis);
            EXPECT_EQ(visible(w, "EdModePaiement"), t.modePaiement);
            EXPECT_EQ(visible(w, "LblModePaiement"), t.modePaiement);
            for (const char* r : {"lblPremiereRelance", "LblDeuxiemeRelance", "LblTroisiemeRelance",
                                  "LblDatePremiereRelance"})
                EXPECT_EQ(visible(w, r), t.relances) << r;
            EXPECT_EQ(visible(w, "CbxFactureFinalisee"), t.validee != nullptr);
            EXPECT_EQ(visible(w, "CbxRgltEffectue"), t.validee != nullptr);
            if (t.validee) {
                EXPECT_EQ(texteDe(w, "CbxFactureFinalisee"), u(t.validee));
                EXPECT_EQ(texteDe(w, "CbxRgltEffectue"), u(t.reglee));
                EXPECT_FALSE(actif(w, "CbxFactureFinalisee")); // decided by the document's actions
                EXPECT_EQ(enfant<QCheckBox>(w, "CbxFactureFinalisee")->isChecked(),
                          mode == Mode::Consultation);
            }
            EXPECT_EQ(visible(w, "PnlVersement"), t.versement != nullptr);
            if (t.versement) {
                EXPECT_EQ(texteDe(w, "LblVersement"), u(t.versement));
            }
            EXPECT_EQ(visible(w, "PnlAvoir"), t.panneauAvoir);
            EXPECT_EQ(visible(w, "PnlAvoirRembourse"), t.avoirRembourse);
            EXPECT_TRUE(visible(w, "HCARegler"));
            EXPECT_EQ(texteDe(w, "LblARegler"), u(t.aRegler));
            EXPECT_EQ(visible(w, "BtnFinaliser"), t.finaliser != nullptr);
            if (t.finaliser) {
                EXPECT_EQ(texteDe(w, "BtnFinaliser"), u(t.finaliser));
            }
            EXPECT_EQ(visible(w, "BtnEncaisser"), t.encaisser != nullptr);
            if (t.encaisser) {
                EXPECT_EQ(texteDe(w, "BtnEncaisser"), u(t.encaisser));
            }
            EXPECT_EQ(visible(w, "BtnAvoir"), t.avoirEtAcomptes);
            EXPECT_EQ(visible(w, "BtnFactAC"), t.avoirEtAcomptes);
            EXPECT_EQ(visible(w, "BtnContrat"), !(t.type == std::string("AV") && mode == Mode::Consultation));
            // A new invoice is made from a quote or an order, a new order from a quote; nothing
            // else is made from one, nor is a document once it exists.
            const bool nouveau = mode == Mode::Creation;
            const bool depuisDevisBdC = nouveau && t.type == std::string("FA");
            const bool depuisDevis = nouveau && t.type == std::string("BC");
            EXPECT_EQ(visible(w, "BtnSelectDevisBdc"), depuisDevisBdC);
            EXPECT_EQ(visible(w, "BtnSelectDevis"), depuisDevis);
            EXPECT_EQ(visible(w, "LblSelectDevisBdC"), depuisDevisBdC || depuisDevis);
            if (depuisDevisBdC || depuisDevis) {
                EXPECT_EQ(texteDe(w, "LblSelectDevisBdC"), depuisDevis
                                                               ? QStringLiteral("Selection Devis")
                                                               : QStringLiteral("Selection Devis/BdC"));
            }
            EXPECT_FALSE(visible(w, "BtnTaxeSejour")); // no tourist tax managed
            EXPECT_FALSE(visible(w, "CbxRemiseFidelite"));

            // What may be typed: everything while entering, nothing while viewing.
            const bool saisie = mode != Mode::Consultation;
            QStringList saisis = {"EdDateFacture",
                                  "EdNumBdCClient",
                                  "EdTypeRemPrinc",
                                  "BtnSelectClient",
                                  "BtnEnregistrer",
                                  "BtnAnnuler",
                                  QString::fromLatin1(t.boutons[0]),
                                  "ActCreer"};
            if (t.echeance)
                saisis << QStringLiteral("EdDateEcheance");
            if (t.modePaiement)
                saisis << QStringLiteral("EdModePaiement");
            if (t.avoirDevis)
                saisis << QStringLiteral("CbxAvoirDevis");
            for (const QString& nom : saisis) {
                if (nom == QLatin1String("ActCreer")) {
                    EXPECT_EQ(w.findChild<QAction*>(nom)->isEnabled(), saisie);
                    continue;
                }
                EXPECT_EQ(actif(w, nom), saisie) << nom.toStdString();
            }
            // The requested deposit: typed unless the document is validated and it is not forced.
            if (t.acompte) {
                EXPECT_EQ(actif(w, "EdAcompte"), saisie && Documents::texte(f.doc(), "DF_VALIDE") != "T")
                    << Documents::texte(f.doc(), "DF_VALIDE").toStdString();
            }
            EXPECT_FALSE(actif(w, "EdRemise")); // no global discount
            EXPECT_TRUE(actif(w, "BtnFermer"));
            EXPECT_TRUE(actif(w, "DbgFactDev")); // read in view mode too
            // A draft is finalised while it is entered; the cash-in waits for the payment windows.
            EXPECT_EQ(actif(w, "BtnFinaliser"), saisie && Documents::texte(f.doc(), "DF_VALIDE") != "T");
            // The actions of the later windows are shown and cannot be used yet.
            for (const char* bouton : {"BtnImprimer", "BtnApercu", "BtnEncaisser", "BtnFactAC", "BtnContrat",
                                       "BtnSelectDevisBdc", "BtnSelectDevis"})
                EXPECT_FALSE(actif(w, bouton)) << bouton;
            EXPECT_TRUE(actif(w, "BtnVisuAvoirs"));
            // A stored invoice takes its credit note.
            EXPECT_EQ(actif(w, "BtnAvoir"), t.type == std::string("FA") && mode != Mode::Creation);
            // The charges are added to a document being entered; its tourist tax is always shown.
            EXPECT_EQ(actif(w, "BtnIK"), saisie);
            EXPECT_EQ(actif(w, "BtnFDP_Eco_Part"), saisie);
            EXPECT_TRUE(actif(w, "BtnTaxeSejour"));
            w.hide();
        }
    }
}

TEST(EditeurFenetre, ColumnWidthsByActivityAndTheOptionsCaptionBySettings) {
    const struct {
        int activite;
        std::array<int, 10> largeurs; // 0: hidden
    } activites[] = {
        {0, {130, 250, 0, 86, 40, 80, 80, 100, 64, 100}},
        {21, {130, 216, 64, 86, 40, 70, 70, 90, 64, 100}},
        {8, {100, 332, 64, 86, 40, 78, 79, 96, 64, 90}},
    };
    for (const auto& a : activites) {
        Documents f;
        ParamEnt->SetActivite(a.activite);
        ouvrir(f, Mode::Creation);
        TFrmAjoutModFactures_Light w(*f.md);
        auto* grille = enfant<QTableView>(w, "DbgFactDev");
        for (int c = 0; c < 10; ++c) {
            EXPECT_EQ(grille->isColumnHidden(c), a.largeurs[size_t(c)] == 0) << a.activite << " " << c;
            if (a.largeurs[size_t(c)] > 0) {
                EXPECT_EQ(grille->columnWidth(c), a.largeurs[size_t(c)]) << a.activite << " " << c;
            }
        }
    }
    const QStringList entetes = {"Produit",   "Désignation", "B/S",         "Qté ou Hr.", "Unité",
                                 "P.U. brut", "Total Brut",  "Type remise", "Remise",     "Total Net"};
    {
        Documents f;
        ouvrir(f, Mode::Creation);
        TFrmAjoutModFactures_Light w(*f.md);
        auto* grille = enfant<QTableView>(w, "DbgFactDev");
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(grille->model()->headerData(c, Qt::Horizontal).toString(), entetes[c]);
        // The designation's plain twin, the discount type in words.
        EXPECT_EQ(grille->model()->index(0, 1).data().toString(), "Prestation");
        EXPECT_EQ(grille->model()->index(0, 7).data().toString(), "Aucune");
    }
    const struct {
        bool port, dossier, taxe;
        const char* libelle;
    } options[] = {
        {true, true, true, "Port/Dossier/Taxe séjour"},
        {false, false, true, "Taxe de séjour"},
        {false, false, false, "Port/Dossier"},
    };
    for (const auto& o : options) {
        Documents f;
        ParamGene->SetAppFraisPort(o.port);
        ParamGene->SetFraisDossier(o.dossier);
        ParamGene->SetGestionTs(o.taxe);
        ouvrir(f, Mode::Creation);
        TFrmAjoutModFactures_Light w(*f.md);
        w.show();
        EXPECT_EQ(texteDe(w, "LblFdP"), u(o.libelle));
        // The tourist tax's button shows where it is managed; its window comes later.
        EXPECT_EQ(visible(w, "BtnTaxeSejour"), o.taxe);
    }
}

TEST(EditeurFenetre, TheDateTakesTheReferencePlaceWithoutReferenceAndEntitiesShowWithMultipleEntities) {
    for (const bool reference : {true, false}) {
        Documents f;
        ParamGene->SetSaisieReference(reference);
        ParamGene->SetMultiEntites(!reference);
        ouvrir(f, Mode::Creation);
        TFrmAjoutModFactures_Light w(*f.md);
        w.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(visible(w, "EdReference"), reference);
        EXPECT_EQ(visible(w, "LblReference"), reference);
        QWidget* date = enfant(w, "LblDateFacture");
        QWidget* bdc = enfant(w, "LblNumBdCClient");
        // Without reference the date heads its row, in line with the labels below it.
        EXPECT_EQ(date->x() == bdc->x(), !reference);
        for (const char* e : {"CbxEntite", "EdAideEntite", "BtnAideEntite"})
            EXPECT_EQ(visible(w, e), !reference) << e;
        if (!reference) {
            // The company's own entity: the box unticked and the name not chosen.
            EXPECT_TRUE(actif(w, "CbxEntite"));
            EXPECT_FALSE(enfant<QCheckBox>(w, "CbxEntite")->isChecked());
            EXPECT_FALSE(actif(w, "BtnAideEntite"));
        }
    }
}

TEST(EditeurFenetre, EscapeClosesADocumentOpenForViewing) {
    Documents f;
    ouvrir(f, Mode::Consultation);
    TFrmAjoutModFactures_Light w(*f.md);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(actif(w, "BtnAnnuler"));
    const QString avant = empreinte();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(empreinte(), avant);
    EXPECT_EQ(f.doc().State(), TDataSetState::dsBrowse);
}

TEST(EditeurFenetre, EscapeAndCancelAskFirstWithTheSettingAndDropEverything) {
    for (const bool reponse : {false, true}) {
        Documents f;
        ParamGene->SetConfAnnulation(true);
        ouvrir(f, Mode::Creation);
        TFrmAjoutModFactures_Light w(*f.md);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        MessageSeam::clear();
        MessageSeam::queueAnswer(reponse);
        QTest::keyClick(&w, Qt::Key_Escape);
        ASSERT_EQ(MessageSeam::shown().size(), 1);
        EXPECT_EQ(MessageSeam::shown()[0].text, u("Etes-vous certain de vouloir annuler cette saisie ?"));
        EXPECT_EQ(w.isVisible(), !reponse);
        EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV"), 0);
    }
}

TEST(EditeurFenetre, CloseAsksToSaveChangesAndARefusedSaveKeepsTheWindowOpen) {
    Documents f;
    ouvrir(f, Mode::Creation);
    TFrmAjoutModFactures_Light w(*f.md);
    w.show();
    Documents::champ(f.doc(), "CLI_RAISOC", QString());
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    enfant<QPushButton>(w, "BtnFermer")->click();
    ASSERT_GE(MessageSeam::shown().size(), 2);
    EXPECT_EQ(MessageSeam::shown()[0].text, u("Attention, des modifications sont en cours"));
    EXPECT_EQ(MessageSeam::shown()[0].question, u("Voulez-vous les enregistrer avant de quitter ?"));
    EXPECT_EQ(MessageSeam::shown()[1].text,
              u("Vous devez sélectionner ou saisir les coordonnées de votre client"));
    EXPECT_TRUE(w.isVisible());
    // Corrected, the same question saves and closes.
    Documents::champ(f.doc(), "CLI_RAISOC", QStringLiteral("Dupont et Fils"));
    MessageSeam::queueAnswer(true);
    enfant<QPushButton>(w, "BtnFermer")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV"), 1);
}

// ---------------------------------------------------------------------------------------------
// The save's refusals

namespace {
// A personal-services line of article SP1 billed per day ("D") or per month ("M").
void ligneServicesPersonne(Documents& f, const char* facturation) {
    ExecuterSql(
        "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, UNITE, ACTIF, SERV_PERS) "
        "VALUES ('SP1', 'Ménage', 'Ménage', 'Services', 'HR', 'T', 'T')");
    TClientDataSet& l = f.md->CdsLigFactAff();
    l.Append();
    Documents::champ(l, "ART_CODE", QStringLiteral("SP1"));
    Documents::champ(l, "ART_DESIGNATION", QStringLiteral("Ménage"));
    Documents::champ(l, "TYPE_ART", QStringLiteral("Services"));
    Documents::champ(l, "SERV_PERS", QStringLiteral("T"));
    Documents::champ(l, "SP_TYPE_FACTURATION", QString::fromLatin1(facturation));
    Documents::champ(l, "ART_PU", 25.0);
    Documents::champ(l, "ARt_QTE", 2.0);
    Documents::champ(l, "DF_TYPE_REMISE", QStringLiteral("A"));
    Documents::champ(l, "DF_REMISE", 0.0);
    l.Post();
    // Only the interventions each case types.
    f.md->CdsInterventions().EmptyDataSet();
}
// One intervention of that line (DF_LIG 2, after the fixture's first line).
void intervention(Documents& f, const char* intervenant, const QVariant& debut, const QVariant& fin,
                  double duree) {
    TClientDataSet& iv = f.md->CdsInterventions();
    iv.Append();
    Documents::champ(iv, "DF_NUM", Documents::texte(f.doc(), "DF_NUM"));
    Documents::champ(iv, "DF_TYPE", Documents::texte(f.doc(), "DF_TYPE"));
    Documents::champ(iv, "DF_LIG", 2);
    Documents::champ(iv, "ART_CODE", QStringLiteral("SP1"));
    Documents::champ(iv, "INT_CODE", QString::fromLatin1(intervenant));
    Documents::champ(iv, "DATE_PRESTA_DEBUT", debut);
    Documents::champ(iv, "DATE_PRESTA", fin);
    Documents::champ(iv, "INT_DUREE", duree);
    iv.Post();
}
QVariant jour(int j) {
    return QDate(2024, 3, j);
}
} // namespace

TEST(EditeurEnregistrement, EveryRefusalIsToldWritesNothingAndFocusesItsControl) {
    using K = MessageSeam::Kind;
    struct Cas {
        const char* cas;
        const char* type;
        std::function<void(Documents&)> faute;
        K genre;
        QString texte;
        const char* focus; // null: no control named
        QString question = {};
    };
    const QString fraisPort =
        u("Le montant des frais de port à rembourser ne peut être supérieur au montant des "
          "frais de port de la facture d'origine, veuillez vérifier votre saisie");
    const QString fraisDossier =
        u("Le montant des frais de dossier à rembourser ne peut être supérieur au montant "
          "des frais de dossier de la facture d'origine, veuillez vérifier votre saisie");
    const auto sansDate = [](Documents& f) { Documents::champ(f.doc(), "DF_DATE", QVariant()); };
    const Cas cas[] = {
        {"no client name", "FA", [](Documents& f) { Documents::champ(f.doc(), "CLI_RAISOC", QString()); },
         K::Erreur, u("Vous devez sélectionner ou saisir les coordonnées de votre client"),
         "BtnSelectClient"},
        {"no civility", "DV", [](Documents& f) { Documents::champ(f.doc(), "COD_CIV", QString()); },
         K::Erreur, u("Vous devez sélectionner ou saisir les coordonnées de votre client"),
         "BtnSelectClient"},
        {"invoice without date", "FA", sansDate, K::Erreur, u("La date de la facture est obligatoire"),
         "EdDateFacture"},
        {"quote without date", "DV", sansDate, K::Erreur, u("La date du devis est obligatoire"),
         "EdDateFacture"},
        {"credit note without date", "AV", sansDate, K::Erreur, u("La date de l'avoir est obligatoire"),
         "EdDateFacture"},
        {"order without date", "BC", sansDate, K::Erreur, u("La date du bon de commande est obligatoire"),
         "EdDateFacture"},
        {"invoice dated the day before the fiscal year", "FA",
         [](Documents& f) {
             Documents::champ(f.doc(), "DF_DATE", QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
         },
         K::Erreur,
         u("La date de la facture doit être comprise entre le 01/01/2024 et le 31/12/2024 veuillez vérifier "
           "votre "
           "saisie"),
         "EdDateFacture"},
        {"total below zero", "FA", [](Documents& f) { f.ligne(-100, 1); }, K::Erreur,
         u("Vous ne pouvez pas enregistrer un document avec un montant inférieur à 0,00 €, utilisez pour "
           "cela les "
           "avoirs de factures"),
         nullptr},
        {"accepted order kept", "BC",
         [](Documents& f) { Documents::champ(f.doc(), "DF_REGLEE", QStringLiteral("T")); }, K::InfoAsk,
         u("ATTENTION, ce bon de commande a été accepté, si vous l'enregistrer de nouveau, celui-ci ne sera "
           "plus à "
           "l'état \"ACCEPTE\""),
         nullptr, u("Confirmez-vous l'enregistrement de ce bon de commande ?")},
        {"refused order kept", "BC",
         [](Documents& f) { Documents::champ(f.doc(), "DF_ANNULEE", QStringLiteral("T")); }, K::InfoAsk,
         u("ATTENTION, ce bon de commande a été refusé, si vous l'enregistrer de nouveau, celui-ci ne sera "
           "plus à "
           "l'état \"REFUSE\""),
         nullptr, u("Confirmez-vous l'enregistrement de ce bon de commande ?")},
        {"accepted quote kept", "DV",
         [](Documents& f) { Documents::champ(f.doc(), "DF_REGLEE", QStringLiteral("T")); }, K::InfoAsk,
         u("ATTENTION, ce devis a été accepté, si vous l'enregistrer de nouveau, celui-ci ne sera plus à "
           "l'état "
           "\"ACCEPTE\""),
         nullptr, u("Confirmez-vous l'enregistrement de ce devis ?")},
        {"refused quote kept", "DV",
         [](Documents& f) { Documents::champ(f.doc(), "DF_ANNULEE", QStringLiteral("T")); }, K::InfoAsk,
         u("ATTENTION, ce devis a été refusé, si vous l'enregistrer de nouveau, celui-ci ne sera plus à "
           "l'état "
           "\"REFUSE\""),
         nullptr, u("Confirmez-vous l'enregistrement de ce devis ?")},
        {"deposit above the total", "FA",
         [](Documents& f) { Documents::champ(f.doc(), "DF_ACOMPTE", 500.0); }, K::Info,
         u("Le montant de l'acompte demandé est supérieur au montant total de la facture"), "EdAcompte"},
        {"credit note refunding more carriage than its invoice's", "AV",
         [](Documents& f) { f.options(5, 0, 0); }, K::Erreur, fraisPort, nullptr},
        {"credit note refunding more file fees than its invoice's", "AV",
         [](Documents& f) { f.options(0, 5, 0); }, K::Erreur, fraisDossier, nullptr},
        {"personal services without a worker", "FA", [](Documents& f) { ligneServicesPersonne(f, "D"); },
         K::Erreur, u("Vous devez saisir un intervenant pour la prestation avec le code article : SP1"),
         nullptr},
        {"intervention without its worker", "FA",
         [](Documents& f) {
             ligneServicesPersonne(f, "D");
             intervention(f, "", {}, jour(5), 2);
         },
         K::Erreur, u("La sélection d'un intervenant est obligatoire, veuillez vérifier votre saisie"),
         nullptr},
        {"daily intervention without its date", "FA",
         [](Documents& f) {
             ligneServicesPersonne(f, "D");
             intervention(f, "IN00001", {}, {}, 2);
         },
         K::Erreur, u("La date de prestation est obligatoire, veuillez vérifier votre saisie"), nullptr},
        {"monthly intervention without its start", "FA",
         [](Documents& f) {
             ligneServicesPersonne(f, "M");
             intervention(f, "IN00001", {}, jour(20), 2);
         },
         K::Erreur, u("La date de début de période est obligatoire, veuillez vérifier votre saisie"),
         nullptr},
        {"monthly intervention without its end", "FA",
         [](Documents& f) {
             ligneServicesPersonne(f, "M");
             intervention(f, "IN00001", jour(1), {}, 2);
         },
         K::Erreur, u("La date de fin de période est obligatoire, veuillez vérifier votre saisie"), nullptr},
        {"monthly intervention ending before its start", "FA",
         [](Documents& f) {
             ligneServicesPersonne(f, "M");
             intervention(f, "IN00001", jour(20), jour(1), 2);
         },
         K::Erreur,
         u("La date de début de prestation ne peut être supérieure à la date de fin de prestation"), nullptr},
        {"monthly intervention of one day", "FA",
         [](Documents& f) {
             ligneServicesPersonne(f, "M");
             intervention(f, "IN00001", jour(5), jour(5), 2);
         },
         K::Erreur, u("La date de début de prestation ne peut être égale à la date de fin de prestation"),
         nullptr},
        {"intervention without its duration", "FA",
         [](Documents& f) {
             ligneServicesPersonne(f, "D");
             intervention(f, "IN00001", {}, jour(5), 0);
         },
         K::Erreur, u("La durée de l'intervention est obligatoire, veuillez vérifier votre saisie"), nullptr},
        {"manual number not typed", "FA", [](Documents&) { AppContext.parametres.WSaisieManuelleFA = true; },
         K::Erreur, u("Le document n'a pas été enregistré, aucun numéro ne lui a été donné"), nullptr},
        {"new client's code not typed", "FA",
         [](Documents& f) {
             ParamGene->SetSaiManCliCode(true);
             f.md->Contexte().SaisieCodeClient = [](const QString&, int) { return QString(); };
             Documents::champ(f.doc(), "CLI_CODE", QString());
         },
         K::Erreur, u("Le document n'a pas été enregistré, aucun code n'a été donné au nouveau client"),
         nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cas);
        Documents f(QString::fromLatin1(c.type));
        ScopedMember<QDate> debut(WDtDebEx, QDate(2024, 1, 1));
        ScopedMember<QDate> fin(WDtFinEx, QDate(2024, 12, 31));
        ScopedMember<bool> manuelle(AppContext.parametres.WSaisieManuelleFA, false);
        ouvrir(f, Mode::Creation, 1);
        TFrmAjoutModFactures_Light w(*f.md);
        w.show();
        enfant(w, "BtnEnregistrer")->setFocus();
        MessageSeam::clear();
        ASSERT_NO_THROW(c.faute(f)) << shownTexts(MessageSeam::Kind::Erreur).join(" ").toStdString();
        const QString avant = empreinte();
        MessageSeam::clear();
        MessageSeam::queueAnswer(false);
        EXPECT_FALSE(w.BtnEnregistrerClick());
        ASSERT_FALSE(MessageSeam::shown().isEmpty());
        EXPECT_EQ(MessageSeam::shown().last().kind, c.genre);
        EXPECT_EQ(MessageSeam::shown().last().text, c.texte);
        if (!c.question.isEmpty()) {
            EXPECT_EQ(MessageSeam::shown().last().question, c.question);
        }
        ASSERT_NE(w.focusWidget(), nullptr);
        EXPECT_EQ(w.focusWidget()->objectName(),
                  c.focus ? QString::fromLatin1(c.focus) : u("BtnEnregistrer"));
        EXPECT_EQ(empreinte(), avant);
        // Everything typed stays for a corrected save, under no number yet.
        EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), kNumTemporaire);
        EXPECT_TRUE(f.doc().State() == TDataSetState::dsInsert || f.doc().State() == TDataSetState::dsEdit);
        EXPECT_TRUE(actif(w, "BtnEnregistrer"));
        EXPECT_TRUE(w.isVisible());
    }
}

TEST(EditeurEnregistrement, ACreditNoteAboveWhatItsInvoiceReceivedIsRefusedWithThatAmount) {
    Documents f(QStringLiteral("AV"));
    // The invoice: paid 150.00, 60.00 of it refunded already on another credit note.
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, COD_CIV, DF_DATE, ID_EXERCICE) "
                "VALUES ('FA-2024-00007', 'FA', 'CL001', 'Dupont et Fils', 'SARL', '2024-02-01', 1)");
    ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, DF_NUM, TYPE_DF, RC_MONTANT) "
                "VALUES (1, 1, 0, 'CL001', 'FA-2024-00007', 'FA', 150)");
    ExecuterSql("INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE, DF_RBT) "
                "VALUES ('CL001', 'FA-2024-00007', 'AV-2024-00099', 60, 60, 'T')");
    f.nouveau();
    f.ligne(50, 1);
    Documents::champ(f.doc(), "DF_FA_AV_ASS", QStringLiteral("FA-2024-00007"));
    f.enregistrer();
    const QString numero = Documents::texte(f.doc(), "DF_NUM");
    f.ouvrirListe();
    ASSERT_TRUE(f.doc().Locate(QStringLiteral("DF_NUM"), numero));
    f.md->ModifierDocument();
    TFrmAjoutModFactures_Light w(*f.md);
    w.show();
    f.ligne(50, 1); // 100.00 against the 90.00 left
    const QString avant = empreinte();
    const double montantAvant = ValeurSql("SELECT SUM(ART_PU) FROM LIGNE_DF WHERE DF_TYPE = 'AV'").toDouble();
    MessageSeam::clear();
    EXPECT_FALSE(w.BtnEnregistrerClick());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{
                  u("Le montant de l'avoir saisi est supérieur au montant réglé (90,00 €) sur la facture N° "
                    "FA-2024-00007,<B>Veuillez vérifier votre saisie</B>")});
    EXPECT_EQ(empreinte(), avant);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT SUM(ART_PU) FROM LIGNE_DF WHERE DF_TYPE = 'AV'").toDouble(),
                     montantAvant);
    // Within what is left, it is saved, and its credit follows its new total.
    TClientDataSet& l = f.md->CdsLigFactAff();
    l.Last();
    l.Edit();
    Documents::champ(l, "ART_PU", 40.0);
    l.Post();
    MessageSeam::clear();
    EXPECT_TRUE(w.BtnEnregistrerClick()) << shownTexts(MessageSeam::Kind::Erreur).join(" ").toStdString();
    EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), numero);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT DF_MONTANT FROM FACTDEV WHERE DF_TYPE = 'AV'").toDouble(), 90.0);
}

TEST(EditeurEnregistrement, ANewInvoiceDatedBeforeTheLatestNumberedIsSavedOnlyDatedToday) {
    Documents f;
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2024, 6, 20), QTime(9, 0), Qt::UTC)};
    f.nouveau();
    f.ligne(100, 1);
    f.enregistrer();
    ExecuterSql("UPDATE FACTDEV SET DF_DATE = '2024-06-10' WHERE DF_NUM = 'FA-2024-00001'");
    f.ouvrirListe();
    TFrmAjoutModFactures_Light w(*f.md);
    const auto enregistrer = [&](bool oui) {
        f.nouveau();
        Documents::champ(f.doc(), "DF_DATE", QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
        f.ligne(80, 1);
        w.show();
        MessageSeam::clear();
        MessageSeam::queueAnswer(oui);
        const bool fait = w.BtnEnregistrerClick();
        EXPECT_EQ(MessageSeam::shown().size(), 1) << erreursMontrees().toStdString();
        if (!MessageSeam::shown().isEmpty()) {
            EXPECT_EQ(MessageSeam::shown().at(0).text, u("La facture N° FA-2024-00001 est datée du "
                                                         "10/06/2024 : la nouvelle facture ne peut pas être "
                                                         "datée du 02/05/2024, les factures et les avoirs "
                                                         "étant numérotés dans l'ordre chronologique"));
            EXPECT_EQ(MessageSeam::shown().at(0).question,
                      u("Voulez-vous dater cette facture d'aujourd'hui, le 20/06/2024 ?"));
        }
        return fait;
    };
    // "Non": nothing is written, the editor keeps what was typed.
    const QString avant = empreinte();
    EXPECT_FALSE(enregistrer(false));
    EXPECT_EQ(empreinte(), avant);
    f.md->TblFactures().Cancel();
    f.md->CdsLigFactAff().CancelUpdates();
    // "Oui": saved under the next number, dated today.
    EXPECT_TRUE(enregistrer(true));
    EXPECT_EQ(ValeurSql("SELECT LIST(DF_NUM || ' ' || CAST(CAST(DF_DATE AS DATE) AS VARCHAR(10)), ', ') FROM "
                        "(SELECT * FROM FACTDEV ORDER BY DF_NUM)")
                  .toString(),
              QStringLiteral("FA-2024-00001 2024-06-10, FA-2024-00002 2024-06-20"));
}

TEST(EditeurEnregistrement, SavingAnAcceptedOrderAfterYesDropsItsAcceptance) {
    Documents f(QStringLiteral("BC"));
    ouvrir(f, Mode::Creation, 1);
    Documents::champ(f.doc(), "DF_REGLEE", QStringLiteral("T"));
    Documents::champ(f.doc(), "DF_DATE_REGLEE", QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    TFrmAjoutModFactures_Light w(*f.md);
    w.show();
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    ASSERT_TRUE(w.BtnEnregistrerClick()) << shownTexts(MessageSeam::Kind::Erreur).join(" ").toStdString();
    EXPECT_EQ(ValeurSql("SELECT DF_REGLEE FROM FACTDEV").toString(), "F");
    EXPECT_TRUE(ValeurSql("SELECT DF_DATE_REGLEE FROM FACTDEV").isNull());
    EXPECT_FALSE(visible(w, "LblAnnulation"));
}

// ---------------------------------------------------------------------------------------------
// The lines

namespace {
void cliquerLigne(QTableView* grille, int rang) {
    const QModelIndex i = grille->model()->index(rang - 1, 1);
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(i).center());
}

// A user's double click: the view only takes it as one on the line its first press went to.
void doubleCliquerLigne(QTableView* grille, int rang) {
    cliquerLigne(grille, rang);
    const QModelIndex i = grille->model()->index(rang - 1, 1);
    QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(i).center());
}
} // namespace

TEST(EditeurLignesFenetre, MovesDeletionsAndCopiesKeepRanksWithTheInterventionsFollowingTheirLine) {
    using L = std::tuple<int, int, double>;
    Dialogues dialogues;
    Documents f;
    f.nouveau();
    for (double pu : {10.0, 20.0, 30.0})
        f.ligne(pu, 1);
    for (int lig : {2, 3}) {
        TClientDataSet& iv = f.md->CdsInterventions();
        iv.Append();
        Documents::champ(iv, "DF_NUM", kNumTemporaire);
        Documents::champ(iv, "DF_TYPE", QStringLiteral("FA"));
        Documents::champ(iv, "DF_LIG", lig);
        Documents::champ(iv, "INT_CODE", QStringLiteral("IN0000%1").arg(lig));
        iv.Post();
    }
    TFrmAjoutModFactures_Light w(*f.md);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* grille = enfant<QTableView>(w, "DbgFactDev");

    // The last line up with its button: down is closed there.
    cliquerLigne(grille, 3);
    EXPECT_TRUE(actif(w, "BtnUp"));
    EXPECT_FALSE(actif(w, "BtnDown"));
    EXPECT_TRUE(actif(w, "BtnPrec"));
    EXPECT_FALSE(actif(w, "BtnSuiv"));
    enfant<QPushButton>(w, "BtnUp")->click();
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 10}, {2, 2, 30}, {3, 3, 20}}));
    EXPECT_EQ(f.lignesInterventions(), (QMap<QString, int>{{"IN00002", 3}, {"IN00003", 2}}));
    // Ctrl+U takes it on up, to the first line, where up closes and changes nothing.
    QTest::keyClick(grille, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 30}, {2, 2, 10}, {3, 3, 20}}));
    EXPECT_FALSE(actif(w, "BtnUp"));
    EXPECT_TRUE(actif(w, "BtnDown"));
    QTest::keyClick(grille, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 30}, {2, 2, 10}, {3, 3, 20}}));
    // The last line down changes nothing either.
    cliquerLigne(grille, 3);
    QTest::keyClick(grille, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 30}, {2, 2, 10}, {3, 3, 20}}));
    // Ctrl+D on the first line: it goes down.
    cliquerLigne(grille, 1);
    QTest::keyClick(grille, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 10}, {2, 2, 30}, {3, 3, 20}}));
    EXPECT_EQ(f.lignesInterventions(), (QMap<QString, int>{{"IN00002", 3}, {"IN00003", 2}}));

    // Deleting the second line takes its intervention; the third's follows it to rank 2.
    cliquerLigne(grille, 2);
    QTest::keyClick(grille, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 10}, {2, 2, 20}}));
    EXPECT_EQ(f.lignesInterventions(), (QMap<QString, int>{{"IN00002", 2}}));
    EXPECT_EQ(texteDe(w, "HCMntTotHT"), "30,00");

    // A copy of the second line opens in the line dialog and comes last, without interventions.
    cliquerLigne(grille, 2);
    dialogues.saisie = [](TDataSet&) {};
    w.findChild<QAction*>("Dupliquerlaligne1")->trigger();
    EXPECT_EQ(dialogues.lignesSaisies, 1);
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 10}, {2, 2, 20}, {3, 3, 20}}));
    EXPECT_EQ(f.lignesInterventions(), (QMap<QString, int>{{"IN00002", 2}}));
    EXPECT_EQ(texteDe(w, "HCMntTotHT"), "50,00");
    EXPECT_EQ(grille->model()->rowCount(), 3);

    // A double click changes the line under it in the dialog; Ctrl+Insert adds one.
    dialogues.saisie = [](TDataSet& l) { Documents::champ(l, "ARt_QTE", 3.0); };
    doubleCliquerLigne(grille, 1);
    EXPECT_EQ(dialogues.lignesSaisies, 2);
    EXPECT_EQ(texteDe(w, "HCMntTotHT"), "70,00");
    dialogues.saisie = [](TDataSet& l) {
        Documents::champ(l, "ART_DESIGNATION", QStringLiteral("Déplacement"));
        Documents::champ(l, "TYPE_ART", QStringLiteral("Services"));
        Documents::champ(l, "ART_PU", 15.0);
        Documents::champ(l, "ARt_QTE", 1.0);
        Documents::champ(l, "DF_TYPE_REMISE", QStringLiteral("A"));
        Documents::champ(l, "DF_REMISE", 0.0);
    };
    QTest::keyClick(grille, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(dialogues.lignesSaisies, 3);
    EXPECT_EQ(grille->model()->rowCount(), 4);
    EXPECT_EQ(grille->model()->index(3, 1).data().toString(), u("Déplacement"));
    EXPECT_EQ(texteDe(w, "HCMntTotHT"), "85,00");
    // Saved, the lines keep their ranks.
    MessageSeam::clear();
    ASSERT_TRUE(w.BtnEnregistrerClick()) << shownTexts(MessageSeam::Kind::Erreur).join(" ").toStdString();
    EXPECT_EQ(ValeurSql("SELECT LIST(DF_LIG || ':' || DF_NB_LIG || ':' || CAST(ART_PU AS INTEGER), ' ') FROM "
                        "(SELECT * FROM LIGNE_DF ORDER BY DF_NB_LIG)")
                  .toString(),
              "1:1:10 2:2:20 3:3:20 4:4:15");
}

TEST(EditeurLignesFenetre, ADocumentViewedRefusesAChangeOfLineAndOffersNoLineAction) {
    Dialogues dialogues;
    Documents f;
    ouvrir(f, Mode::Consultation, 2);
    TFrmAjoutModFactures_Light w(*f.md);
    w.show();
    auto* grille = enfant<QTableView>(w, "DbgFactDev");
    for (const char* a :
         {"ActCreer", "ActModifier", "ActSupprimer", "ActMonter", "ActDescendre", "Dupliquerlaligne1"})
        EXPECT_FALSE(w.findChild<QAction*>(a)->isEnabled()) << a;
    MessageSeam::clear();
    doubleCliquerLigne(grille, 1);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Cette facture n'est plus modifiable"});
    EXPECT_EQ(dialogues.lignesSaisies, 0);
    EXPECT_EQ(f.doc().State(), TDataSetState::dsBrowse);
}

TEST(EditeurLignesFenetre, DuplicatingWithNoLineIsRefused) {
    Dialogues dialogues;
    Documents f;
    ouvrir(f, Mode::Creation, 0);
    TFrmAjoutModFactures_Light w(*f.md);
    w.show();
    EXPECT_TRUE(actif(w, "BtnAjoutLigFact"));
    EXPECT_FALSE(actif(w, "BtnModLigFact"));
    EXPECT_FALSE(actif(w, "BtnSuppLigFact"));
    for (const char* n : {"BtnFirst", "BtnPrec", "BtnSuiv", "BtnLast"})
        EXPECT_FALSE(actif(w, n)) << n;
    MessageSeam::clear();
    auto* copie = w.findChild<QAction*>("Dupliquerlaligne1");
    copie->setEnabled(true); // the menu's command, even where the action rules would close it
    copie->trigger();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{u("Vous devez avoir une ligne présente pour pouvoir la dupliquer")});
    EXPECT_EQ(f.md->CdsLigFactAff().RecordCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// The totals

TEST(EditeurTotaux, ThePanelShowsTheModuleFiguresAndTheSavedTotalIsTheOneShown) {
    Documents f;
    f.nouveau();
    TFrmAjoutModFactures_Light w(*f.md);
    w.show();
    f.ligne(12.5, 3);
    f.ligne(20, 2, "P", 10); // 36.00 net
    Documents::champ(f.doc(), "DF_TYPE_REMISE", QStringLiteral("P"));
    Documents::champ(f.doc(), "DF_REMISE", 10.0);
    EXPECT_EQ(texteDe(w, "HCMntTotHT"), "73,50");
    EXPECT_EQ(texteDe(w, "LblUTRemise"), "%");
    EXPECT_TRUE(actif(w, "EdRemise"));
    const QString total = texteDe(w, "HCMntTot");
    EXPECT_EQ(total, "66,15");
    EXPECT_EQ(texteDe(w, "HCARegler"), "66,15");
    MessageSeam::clear();
    ASSERT_TRUE(w.BtnEnregistrerClick()) << shownTexts(MessageSeam::Kind::Erreur).join(" ").toStdString();
    EXPECT_NEAR(ValeurSql("SELECT DF_MONTANT FROM FACTDEV").toDouble(), 66.15, 0.001);
    EXPECT_EQ(texteDe(w, "HCMntTot"), total);
    EXPECT_EQ(texteDe(w, "SDBText2"), "FA-2024-00001");
    // An amount discount: its unit; none: its value closed.
    f.doc().Edit();
    Documents::champ(f.doc(), "DF_TYPE_REMISE", QStringLiteral("M"));
    EXPECT_EQ(texteDe(w, "LblUTRemise"), u("€"));
    Documents::champ(f.doc(), "DF_TYPE_REMISE", QStringLiteral("A"));
    EXPECT_FALSE(actif(w, "EdRemise"));
}

// "Appliquer Avoir" on an invoice of 245,83 for a client holding 774,53 of credit: the credit
// used is what the invoice owes, nothing is left to pay and nothing below zero.
TEST(EditeurTotaux, TheClientsCreditCoversTheInvoiceAtMostLeavingNothingBelowZero) {
    Documents f;
    ExecuterSql("INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE, DF_RBT) VALUES "
                "('CL001', 'FA-2023-00007', 'AV-2024-00001', 774.53, 0, 'F')");
    f.nouveau();
    TFrmAjoutModFactures_Light w(*f.md);
    w.show();
    EXPECT_TRUE(enfant<QCheckBox>(w, "CbxAvoirDevis")->isChecked());
    f.ligne(245.83, 1);
    EXPECT_EQ(texteDe(w, "HCMntTot"), "245,83");
    EXPECT_EQ(texteDe(w, "HCAvoir"), "-245,83");
    EXPECT_EQ(texteDe(w, "HCARegler"), "0,00");
    // Unticked, the invoice owes its whole total.
    enfant<QCheckBox>(w, "CbxAvoirDevis")->click();
    EXPECT_EQ(texteDe(w, "HCAvoir"), "0,00");
    EXPECT_EQ(texteDe(w, "HCARegler"), "245,83");
    enfant<QCheckBox>(w, "CbxAvoirDevis")->click();
    ASSERT_TRUE(w.BtnEnregistrerClick()) << erreursMontrees().toStdString();
    EXPECT_EQ(texteDe(w, "HCARegler"), "0,00");
    EXPECT_DOUBLE_EQ(f.md->MontantARegler(), 0);
}

// The first save numbers the document and its lines: the grid still shows each line's net.
TEST(EditeurTotaux, TheNetColumnKeepsEachLinesNetThroughTheSave) {
    for (const char* type : {"DV", "FA", "BC"}) {
        SCOPED_TRACE(type);
        Documents f{QString::fromLatin1(type)};
        f.nouveau();
        TFrmAjoutModFactures_Light w(*f.md);
        w.show();
        f.ligne(12.5, 3);
        f.ligne(20, 2, "P", 10);
        auto* g = enfant<QTableView>(w, "DbgFactDev");
        const auto nets = [g] {
            return g->model()->index(0, 9).data().toString() + QStringLiteral(" ") +
                   g->model()->index(1, 9).data().toString();
        };
        EXPECT_EQ(nets(), "37,50 36,00");
        ASSERT_TRUE(w.BtnEnregistrerClick()) << erreursMontrees().toStdString();
        EXPECT_NE(Documents::texte(f.doc(), "DF_NUM"), "NUM_TEMPORAIRE");
        EXPECT_EQ(nets(), "37,50 36,00");
        ASSERT_TRUE(w.BtnEnregistrerClick()) << erreursMontrees().toStdString();
        EXPECT_EQ(nets(), "37,50 36,00");
    }
}

// ---------------------------------------------------------------------------------------------
// A client typed in the document

TEST(EditeurClientSaisi, ATypedClientIsCreatedWithTheDocumentUnderItsDrawnCodeOrNotAtAll) {
    Dialogues dialogues;
    DialoguesEditeurFacture().AjoutClientFact = [](TMdFactures& md, bool premiere, QWidget* parent) {
        return AjoutClientFact(md, premiere, parent);
    };
    Documents f(QStringLiteral("FA"), [] {
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET PREF_CLI = 'T', PREF_CLI_VAL = 'C', PREF_CLI_NB = 7, "
                    "NUM_DEP_CLI = 500");
    });
    f.md->CreerDocument();
    f.ligne(40, 2);
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    p.montrer();

    // The entry: a company in Quimper and its manager, with her phone.
    inNextModal([&f](QWidget* d) {
        Pilote c{d};
        c.montrer();
        Documents::champ(f.doc(), "COD_CIV", QStringLiteral("SARL"));
        c.clic("RgCivilite_0");
        c.taper("EdRaisoc", QStringLiteral("Ateliers Le Goff"));
        c.taper("EdAdresseLig1", QStringLiteral("5 quai de l'Odet"));
        Documents::champ(f.doc(), "CLI_CP", QStringLiteral("29000"));
        Documents::champ(f.doc(), "CLI_VILLE", QStringLiteral("QUIMPER"));
        inNextModal([](QWidget* contact) {
            Pilote k{contact};
            k.taper("EdInterlocuteur", QStringLiteral("Anne Le Goff"));
            k.clic("RgCivilite_1");
            k.taper("EdTel", QStringLiteral("0298000001"));
            k.clic("BtnEnregistrer");
            attendreFermeture(contact);
        });
        c.clic("BtnCreer");
        MessageSeam::clear();
        c.clic("BtnEnregistrer");
        attendreFermeture(d);
    });
    p.clic("BtnAjoutClient");
    EXPECT_EQ(texteDe(w, "SDBText1"), "Ateliers Le Goff");
    EXPECT_EQ(f.md->CdsContactCli().RecordCount(), 1);

    // A save the database refuses leaves neither client nor document, and the window as it was.
    ExecuterSql("CREATE TRIGGER TST_REFUS_FACTDEV FOR FACTDEV ACTIVE BEFORE INSERT POSITION 99 AS "
                "BEGIN EXCEPTION TST_REFUS; END");
    MessageSeam::clear();
    p.clic("BtnEnregistrer");
    ASSERT_EQ(shownTexts(MessageSeam::Kind::Standard).size(), 1);
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Standard)[0].contains("Refus de la procédure"));
    for (const char* table : {"CLIENT", "CLI_ADR_SIEGE", "CLI_TEL", "CONTACT_CLIENT", "FACTDEV", "LIGNE_DF"})
        EXPECT_EQ(
            ValeurSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt(), 0)
            << table;
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(f.doc().State() == TDataSetState::dsInsert || f.doc().State() == TDataSetState::dsEdit);
    EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), kNumTemporaire);
    for (const auto& [colonne, valeur] : {std::pair{"CLI_RAISOC", "Ateliers Le Goff"},
                                          {"COD_CIV", "SARL"},
                                          {"CLI_ADR1", "5 quai de l'Odet"},
                                          {"CLI_CP", "29000"},
                                          {"CLI_VILLE", "QUIMPER"}})
        EXPECT_EQ(Documents::texte(f.doc(), colonne), QString::fromUtf8(valeur)) << colonne;
    EXPECT_EQ(Documents::texte(f.md->CdsContactCli(), "CLI_TEL"), "0298000001");
    EXPECT_EQ(f.md->CdsLigFactAff().RecordCount(), 1);
    EXPECT_EQ(texteDe(w, "HCMntTotHT"), "80,00");

    // Once the database takes it: the client under the first code of its prefix, with its rows.
    ExecuterSql("DROP TRIGGER TST_REFUS_FACTDEV");
    MessageSeam::clear();
    p.clic("BtnEnregistrer");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{});
    EXPECT_EQ(ValeurSql("SELECT LIST(CLI_CODE || ':' || CLI_RAISOC) FROM CLIENT").toString(),
              "C000500:Ateliers Le Goff");
    EXPECT_EQ(ValeurSql("SELECT CLI_ADR1 || ' ' || CLI_CP || ' ' || CLI_VILLE FROM CLI_ADR_SIEGE "
                        "WHERE CLI_CODE = 'C000500'")
                  .toString(),
              "5 quai de l'Odet 29000 QUIMPER");
    EXPECT_EQ(ValeurSql("SELECT LIST(CLI_INTERLOCUTEUR || ':' || CLI_TEL) FROM CONTACT_CLIENT "
                        "WHERE CLI_CODE = 'C000500'")
                  .toString(),
              "Anne Le Goff:0298000001");
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLI_TEL WHERE CLI_CODE = 'C000500'"), 1);
    EXPECT_EQ(ValeurSql("SELECT LIST(DF_NUM || ':' || CLI_CODE) FROM FACTDEV").toString(),
              "FA-2024-00001:C000500");
}

// ---------------------------------------------------------------------------------------------
// A client chosen from the file

TEST(EditeurClientChoisi, TheChosenClientFillsTheHeaderItsTermTheDueDateAndItsDiscountOnceAccepted) {
    Dialogues dialogues;
    Documents f;
    ExecuterSql("INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE, FIN_MOIS, JOURS, CHOIX) VALUES "
                "('C60', '60 jours', 'F', 0, 2)");
    ExecuterSql(
        "INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CIVILITE, ACTIF, CLI_ADR_FACT, CLI_REMISE, "
        "DF_TYPE_PAIEMENT) VALUES ('CL009', 'SARL', 'Mercier', 2, 'T', 0, 5, 'C60')");
    ExecuterSql(
        "INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES ('CL009', '2 rue Haute', "
        "'29200', 'BREST')");
    std::optional<QString> choix = QStringLiteral("CL009");
    DialoguesEditeurFacture().SelectClient = [&choix](QWidget*) { return choix; };
    f.md->CreerDocument();
    Documents::champ(f.doc(), "DF_DATE", QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    f.ligne(100, 2);
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    p.montrer();

    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    p.clic("BtnSelectClient");
    EXPECT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(texteDe(w, "SDBText1"), "Mercier");
    EXPECT_TRUE(texteDe(w, "LblAdresseClient").contains("2 rue Haute"));
    EXPECT_TRUE(texteDe(w, "LblAdresseClient").contains("29200 BREST"));
    EXPECT_EQ(enfant<QLineEdit>(w, "EdDateEcheance")->text(), "14/05/2024");
    EXPECT_EQ(texteDe(w, "HCMntTot"), "190,00");

    // Refused, the discount is not applied; a selection closed without a client changes nothing.
    MessageSeam::queueAnswer(false);
    p.clic("BtnSelectClient");
    EXPECT_EQ(texteDe(w, "HCMntTot"), "200,00");
    choix.reset();
    p.clic("BtnSelectClient");
    EXPECT_EQ(texteDe(w, "SDBText1"), "Mercier");
    EXPECT_EQ(erreursMontrees(), "");
    EXPECT_EQ(texteDe(w, "HCMntTot"), "200,00");
}

// ---------------------------------------------------------------------------------------------
// A whole invoice through the program's own dialogs

namespace {
// Chooses the item of a list by its text, with the keyboard, as a user does.
void choisirDansListe(QComboBox* liste, const QString& texte) {
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Home);
    for (int i = 0; i < liste->count() && liste->currentText() != texte; ++i)
        QTest::keyClick(liste, Qt::Key_Down);
    EXPECT_EQ(liste->currentText(), texte);
}

// The line dialog opened by the editor's "Ajouter": the article, its tariff, quantity and discount,
// saved, then closed.
void saisirLigneCatalogue(const char* tarif, const char* qte, const char* typeRemise, const char* remise) {
    inNextModal([=](QWidget* d) {
        Pilote c{d};
        c.montrer();
        c.taper("EdArtCode", QStringLiteral("ENTRETIEN"));
        c.quitter("EdArtCode");
        choisirDansListe(c.w<QComboBox>("EdArtTarif"), QString::fromUtf8(tarif));
        c.taper("EdArtQte", QString::fromLatin1(qte));
        c.quitter("EdArtQte");
        choisirDansListe(c.w<QComboBox>("EdTypeRemise"), QString::fromUtf8(typeRemise));
        if (remise) {
            c.taper("EdMntRemise", QString::fromLatin1(remise));
            c.quitter("EdMntRemise");
        }
        c.clic("BtnEnregistrer");
        EXPECT_EQ(erreursMontrees(), "");
        c.clic("BtnFermer");
        attendreFermeture(d);
    });
}
} // namespace

TEST(EditeurBoutEnBout, AnInvoiceForAStoredClientWithTwoCatalogueLinesIsSavedAtTheTotalItShows) {
    ScopedMember<DialoguesEditeur> garde{DialoguesEditeurFacture(),
                                         DialoguesEditeur(DialoguesEditeurFacture())};
    DialoguesEditeurFacture().SaisieLigne = [](TMdFactures& md, QWidget* parent) {
        SaisieLigneFacture(md, parent);
    };
    DialoguesEditeurFacture().SelectClient = [](QWidget*) -> std::optional<QString> {
        const std::optional<TChoixTiers> choix = SelectClient();
        return choix ? std::optional<QString>(choix->code) : std::nullopt;
    };
    Documents f;
    // The catalogue: an upkeep at 10.00 by default (50.00 at least) or 20.00 when urgent; a client.
    ExecuterSql(
        "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, UNITE, ACTIF, SERV_PERS) "
        "VALUES ('ENTRETIEN', 'Entretien', 'Entretien de chaudière', 'Services', 'U', 'T', 'F')");
    ExecuterSql(
        "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT, "
        "APPLIQUER_FORFAIT, ART_PRIX_FORFAIT, MNT_A_ZERO) VALUES ('ENTRETIEN', 1, 'Normal', 10, 'T', 'T', "
        "50, 'F')");
    ExecuterSql(
        "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT, "
        "APPLIQUER_FORFAIT, ART_PRIX_FORFAIT, MNT_A_ZERO) VALUES ('ENTRETIEN', 2, 'Urgent', 20.35, 'F', "
        "'F', 0, 'F')");
    ExecuterSql("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CIVILITE, ACTIF, CLI_ADR_FACT) VALUES "
                "('CL009', 'SARL', 'Mercier', 0, 'T', 0)");
    for (const char* table : {"CLI_ADR_SIEGE", "CLI_ADR"})
        ExecuterSql(QStringLiteral("INSERT INTO %1 (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES ('CL009', "
                                   "'2 rue Haute', '29200', 'BREST')")
                        .arg(QString::fromLatin1(table)));
    f.md->CreerDocument();
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    p.montrer();
    MessageSeam::clear();

    // The client from the program's look-up.
    inNextModal([](QWidget* d) {
        auto* choix = qobject_cast<TFrmSelClient*>(d);
        ASSERT_NE(choix, nullptr);
        choix->findChild<QLineEdit*>(QStringLiteral("EdRechClient"))->setText(QStringLiteral("CL009"));
        choix->DBGrid1->doubleClicked(choix->DBGrid1->currentIndex());
        attendreFermeture(d);
    });
    p.clic("BtnSelectClient");
    EXPECT_EQ(texteDe(w, "SDBText1"), "Mercier");

    // Six hours at the default tariff; three urgent ones less 10 %; 5 % off the whole.
    saisirLigneCatalogue("Normal", "6", "Aucune", nullptr);
    p.clic("BtnAjoutLigFact");
    saisirLigneCatalogue("Urgent", "3", "En %", "10");
    p.clic("BtnAjoutLigFact");
    ASSERT_EQ(f.md->CdsLigFactAff().RecordCount(), 2);
    EXPECT_EQ(texteDe(w, "HCMntTotHT"), "114,95"); // 60.00 + 54.945
    p.montrer(); // active again after the dialogs, as the focus moves only in the active window
    choisirDansListe(enfant<QComboBox>(w, "EdTypeRemPrinc"), QStringLiteral("En %"));
    p.taper("EdRemise", QStringLiteral("5"));
    p.quitter("EdRemise");
    const QString affiche = texteDe(w, "HCMntTot");
    EXPECT_EQ(affiche, "109,20");

    MessageSeam::clear();
    p.clic("BtnEnregistrer");
    EXPECT_EQ(erreursMontrees(), "");
    EXPECT_EQ(ValeurSql("SELECT LIST(DF_NUM || ':' || CLI_CODE) FROM FACTDEV").toString(),
              "FA-2024-00001:CL009");
    const double montant = ValeurSql("SELECT DF_MONTANT FROM FACTDEV").toDouble();
    EXPECT_EQ(QString::number(montant, 'f', 2).replace(u'.', u','), affiche);
    EXPECT_EQ(
        ValeurSql("SELECT LIST(DF_NB_LIG || ':' || TAR_ID || ':' || CAST(ART_PU * 100 AS INTEGER), ' ') FROM "
                  "(SELECT * FROM LIGNE_DF ORDER BY DF_NB_LIG)")
            .toString(),
        "1:1:1000 2:2:2035");

    // Saved again after a change: the same number, still one document with its two lines.
    p.taper("EdNumBdCClient", QStringLiteral("BC-77"));
    p.quitter("EdNumBdCClient");
    p.clic("BtnEnregistrer");
    EXPECT_EQ(erreursMontrees(), "");
    EXPECT_EQ(ValeurSql("SELECT LIST(DF_NUM || ':' || NUM_BDC_CLIENT) FROM FACTDEV").toString(),
              "FA-2024-00001:BC-77");
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM LIGNE_DF"), 2);
    EXPECT_EQ(texteDe(w, "SDBText2"), "FA-2024-00001");
}

// "Contrat" reaches the contracts' windows for a quote, an order or an invoice, a quote's
// changes saved first so that the contract is made of what is stored; it stays disabled for a
// credit note, and while the contracts' windows are not installed.
TEST(EditeurContrat, TheContractCommandSavesAQuoteFirstAndHandsOverTheStoredDocument) {
    struct Appel {
        QString type, numero;
        int exercice;
        int lignes;
    };
    std::vector<Appel> appels;
    auto contrat = [](QWidget& w) { return w.findChild<QPushButton*>(QStringLiteral("BtnContrat")); };
    ScopedMember<DialoguesEditeur> garde{DialoguesEditeurFacture(),
                                         DialoguesEditeur(DialoguesEditeurFacture())};
    DialoguesEditeurFacture().Contrat = {};
    {
        Documents f(QStringLiteral("DV"));
        ouvrir(f, Mode::Modification);
        TFrmAjoutModFactures_Light w(*f.md);
        w.show();
        EXPECT_FALSE(contrat(w)->isEnabled());
    }
    DialoguesEditeurFacture().Contrat = [&](const QString& type, const QString& numero, int exercice,
                                            QWidget*) {
        appels.push_back(
            {type, numero, exercice, nombre("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_TYPE = 'DV'")});
    };
    for (const char* type : {"DV", "BC", "FA", "AV"}) {
        SCOPED_TRACE(type);
        Documents f(QString::fromLatin1(type));
        ouvrir(f, Mode::Modification);
        TFrmAjoutModFactures_Light w(*f.md);
        w.show();
        const bool attendu = QByteArray(type) != "AV";
        EXPECT_EQ(contrat(w)->isEnabled(), attendu);
        EXPECT_EQ(contrat(w)->toolTip(), u("Cliquez sur ce bouton pour définir le contrat d'abonnement"));
        if (!attendu)
            continue;
        const QString numero = Documents::texte(f.doc(), "DF_NUM");
        if (QByteArray(type) == "DV")
            f.ligne(30, 1); // a third line, not stored yet
        appels.clear();
        contrat(w)->click();
        ASSERT_EQ(appels.size(), 1u);
        EXPECT_EQ(appels[0].type, QString::fromLatin1(type));
        EXPECT_EQ(appels[0].numero, numero);
        EXPECT_EQ(appels[0].exercice, f.doc().FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger());
        if (QByteArray(type) == "DV") {
            EXPECT_EQ(appels[0].lignes, 3);
        }
    }
}
