/*
 * Checks the rules the settings module applies while fields are being typed, before or without a
 * save: values derived from other fields, questions asked, defaults of new records, refused dates
 * and window controls switched on or off. Each test opens a Module on valid rows, optionally
 * changed by SQL beforehand, then writes a field and reads the neighbouring fields, the recorded
 * controls and the messages. Writing the field is what sets the rule off, so the answer to a
 * question must be queued before it.
 */
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "settings/core/MParametrage.h"
#include "settings/core/ReglagesTest.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The settings module of a window whose controls are recorded, on the fixture's rows.
struct Module {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    FenetreParametrageTest fenetre;
    TMdParametrage md;

    // The function passed in runs between the valid rows and Ouvrir, so the module opens on the
    // changed data. The window is attached before the opening, which already switches controls and
    // would otherwise go unrecorded.
    explicit Module(const std::function<void()>& avant = {}) {
        EcrireParametresValides();
        if (avant)
            avant();
        fenetre.etat = EtatFenetreValide();
        md.SetFenetre(&fenetre);
        md.Ouvrir();
        MessageSeam::clear();
    }
    QString texte(const char* colonne) const { return md.TblEntreprise->FieldByName(colonne).AsString(); }
};

} // namespace

TEST(ParametrageRegles, PostcodeSetsTheLocalLawFlagsAndSiretFillsTheSiren) {
    Module m;
    TDataSet& ent = *m.md.TblEntreprise;
    // The cases run on one record and their order matters: after 57000 sets Moselle, 67 has to
    // clear it and set Alsace, and the empty postcode has to clear both. "67" also shows that the
    // first two digits are enough.
    const std::tuple<const char*, const char*, const char*> cas[] = {
        {"68100", "T", "F"}, {"75001", "F", "F"}, {"57000", "F", "T"}, {"67", "T", "F"}, {"", "F", "F"}};
    for (const auto& [cp, alsace, moselle] : cas) {
        champ(ent, "ENT_CP", cp);
        EXPECT_EQ(m.texte("ENT_ALSACE"), alsace) << cp;
        EXPECT_EQ(m.texte("ENT_MOSELLE"), moselle) << cp;
    }
    // The SIREN is the first nine digits of the SIRET. By the Luhn rule this number adds up to 40,
    // a multiple of ten; with a final 6 the sum is 41 and the number is refused as a source.
    champ(ent, "ENT_SIRET", "44306184100005");
    EXPECT_EQ(m.texte("ENT_SIREN"), "443061841");
    champ(ent, "ENT_SIRET", "44306184100006"); // a wrong key leaves the SIREN for the save to check
    EXPECT_EQ(m.texte("ENT_SIREN"), "443061841");
    champ(ent, "ENT_SIRET", "");
    EXPECT_EQ(m.texte("ENT_SIREN"), "");
}

TEST(ParametrageRegles, StartOfActivityAsksAboutTheAidAndSetsTheSsiAttachment) {
    struct Cas {
        QDate debut;
        const char* caisse;
        bool reponse;
        QString question;
        const char* ssi;
        int anneeSsi;
        // CbxSSI, then its label and year edit; absent: left as they were
        std::optional<bool> boite, annee;
    };
    const QString exoneration = "Etes-vous éligible à l'exonération de début d'activité ?";
    const QString acre = "Etes-vous bénéficiaire de l'ACRE ?";
    // The date picks the question: the 2019 date asks about the exemption, those of 2017 and 2018
    // about the ACRE. Fund "C" turns SSI on for 2018 and 2019, while for 2017 it stays "F" with
    // its box enabled. ANNEE_SSI starts at 2019 in each case, so the row expecting 2018 shows that
    // the year is really written.
    const Cas cas[] = {
        {QDate(2019, 3, 15), "C", true, exoneration, "T", 2019, false, false},
        {QDate(2019, 3, 15), "T", false, exoneration, "F", 2019, false, false},
        {QDate(2018, 3, 15), "T", true, acre, "F", 2019, false, false},
        {QDate(2018, 3, 15), "C", false, acre, "T", 2018, std::nullopt, std::nullopt},
        {QDate(2017, 6, 1), "C", true, acre, "F", 2019, true, false},
        {QDate(2017, 6, 1), "A", true, acre, "F", 2019, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.debut.toString(Qt::ISODate).toStdString() + " " + c.caisse);
        // A new module for each case, so that neither messages nor recorded controls carry over
        // from the one before.
        Module m([&] {
            ExecuterSql("UPDATE ENTREPRISE SET ENT_CAISSE = :C, SSI = 'F', ANNEE_SSI = 2019",
                        {{"C", c.caisse}});
        });
        MessageSeam::queueAnswer(c.reponse);
        champ(*m.md.TblEntreprise, "DT_DEBUT_ACT", QDateTime(c.debut, QTime(0, 0)));
        ASSERT_EQ(MessageSeam::shown().size(), 1);
        EXPECT_EQ(MessageSeam::shown()[0].text, c.question);
        EXPECT_EQ(m.texte("ACCRE"), c.reponse ? "T" : "F");
        EXPECT_EQ(m.texte("SSI"), c.ssi);
        EXPECT_EQ(m.md.TblEntreprise->FieldByName("ANNEE_SSI").AsInteger(), c.anneeSsi);
        // A control that was not touched must differ from one that was disabled. The contains test
        // keeps them apart, since reading an absent key would give false.
        EXPECT_EQ(m.fenetre.actifs.contains("CbxSSI") ? std::optional(m.fenetre.actifs["CbxSSI"])
                                                      : std::nullopt,
                  c.boite);
        EXPECT_EQ(m.fenetre.actifs.contains("EdAnneeRattachementSSI")
                      ? std::optional(m.fenetre.actifs["EdAnneeRattachementSSI"])
                      : std::nullopt,
                  c.annee);
    }
    // Without the window nothing is asked.
    Module m;
    m.md.SetFenetre(nullptr);
    champ(*m.md.TblEntreprise, "DT_DEBUT_ACT", QDateTime(QDate(2021, 1, 4), QTime(0, 0)));
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST(ParametrageRegles, NewRecordsTakeTheirDefaults) {
    Module m([] {
        ExecuterSql("DELETE FROM ENTREPRISE");
        // Method 2 is stored before the opening so that the new scale row below has a reason to
        // take "T" as its lump-sum flag.
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET METHODE_PARAM_IK = 2");
    });
    TDataSet& ent = *m.md.TblEntreprise;
    EXPECT_EQ(ent.State(), TDataSetState::dsInsert); // the window opens it in edit: a new record
    EXPECT_EQ(ent.FieldByName("ACTIVITE").AsInteger(), -1);
    EXPECT_EQ(ent.FieldByName("ANNEE_SSI").AsInteger(), 2019);
    EXPECT_EQ(m.texte("PREV_LIB"), "T");
    EXPECT_EQ(m.texte("ENT_AUTO_ENTREPRENEUR"), "T");
    EXPECT_EQ(m.texte("ENT_RCS"), "F");
    EXPECT_EQ(m.texte("SSI"), "");
    EXPECT_TRUE(ent.FieldByName("DT_DEBUT_ACT").IsNull());

    m.md.QrParamIK->Append();
    EXPECT_EQ(m.md.QrParamIK->FieldByName("IND_FORF").AsString(), "T"); // a lump-sum scale
    EXPECT_EQ(m.md.QrParamIK->FieldByName("IND_A").AsFloat(), 0.0);
    m.md.QrParamIK->Cancel();
    m.md.QrEntites->Append();
    EXPECT_EQ(m.md.QrEntites->FieldByName("DOC_HEIGHT_DEVIS").AsInteger(), 64);
    EXPECT_EQ(m.md.QrEntites->FieldByName("ID_COULEUR_CONTRAT").AsInteger(), 0);
    m.md.QrEntites->Cancel();
}

TEST(ParametrageRegles, ANewPrintSettingsRowKeepsWhatWasTypedInTheCompanyRecord) {
    Module m([] { ExecuterSql("DELETE FROM PARAM_EDT"); });
    champ(*m.md.TblEntreprise, "ENT_RAISOC", "Atelier tapé");
    // Appending here also puts the company record into edit. That must happen without reloading
    // it, or the name typed just before and not yet posted would be lost.
    m.md.TblParam_Edt->Append();
    EXPECT_EQ(m.md.TblEntreprise->State(), TDataSetState::dsEdit);
    EXPECT_EQ(m.texte("ENT_RAISOC"), "Atelier tapé");
    EXPECT_EQ(m.md.TblParam_Edt->FieldByName("TOP_MARGIN").AsFloat(), 5.0);
    EXPECT_EQ(m.md.TblParam_Edt->FieldByName("IMP_INIT_CA").AsString(), "T");
    EXPECT_EQ(m.md.TblParam_Edt->FieldByName("IMP_RIB_IBAN").AsInteger(), 0);
    EXPECT_TRUE(m.md.Enregistrer());
    EXPECT_EQ(ValeurSql("SELECT ENT_RAISOC FROM ENTREPRISE").toString(), "Atelier tapé");
    EXPECT_EQ(ValeurSql("SELECT BOTTOM_MARGIN FROM PARAM_EDT").toDouble(), 5.0);
}

TEST(ParametrageRegles, FirstFiscalYearDatesShowAndReadAsDaysAndCannotEndBeforeTheyStart) {
    Module m([] { ExecuterSql("INSERT INTO EXERCICES (ID, EX_CLOTURE) VALUES (1, 'F')"); });
    TDataSet& ex = *m.md.QrExercice;
    ex.Open();
    TField& debut = ex.FieldByName("DT_DEB_PREM_EX");
    EXPECT_EQ(debut.Text(), "");
    ex.Edit();
    debut.SetText("01/01/2024");
    ex.FieldByName("DT_FIN_PREM_EX").SetText("31/12/2023");
    EXPECT_EQ(debut.Text(), "01/01/2024");
    // A day that does not exist is refused with an error, and the field keeps its previous date
    // instead of becoming empty.
    EXPECT_THROW(debut.SetText("32/01/2024"), EDatabaseError);
    EXPECT_EQ(debut.Text(), "01/01/2024");
    // The start, 1 January 2024, is later than the end, 31 December 2023. The refused post leaves
    // the record in edit, so the end date can be corrected and posted again.
    EXPECT_THROW(ex.Post(), EAbort);
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{"La date de début du premier exercice ne peut être postérieure a la date de fin du même "
                    "exercice"});
    ex.FieldByName("DT_FIN_PREM_EX").SetText("01/01/2024");
    ex.Post(); // equal dates pass
    EXPECT_EQ(m.md.TblEntreprise->State(), TDataSetState::dsEdit);
    ex.Edit();
    debut.SetText("");
    EXPECT_TRUE(debut.IsNull());
}

TEST(ParametrageRegles, TheWindowFollowsTheCompanyRecord) {
    Module m([] { ExecuterSql("UPDATE ENTREPRISE SET ACCRE = 'T'"); });
    // Opened in edit: save and cancel enabled; the activity page drawn with the aid excluding DOM.
    EXPECT_TRUE(m.fenetre.actifs.value("BtnEnregistrer"));
    EXPECT_TRUE(m.fenetre.actifs.value("BtnAnnuler"));
    // The default of true makes the check fail if the box was not touched at all; it passes only
    // when the box was disabled.
    EXPECT_FALSE(m.fenetre.actifs.value("CbxEntDom", true));
    EXPECT_FALSE(m.fenetre.actifs.contains("CbxACCRE"));
    EXPECT_GE(m.fenetre.activitesAffichees, 1);
    // Any settings record edited puts the company record into edit.
    m.md.AnnulerModifications();
    EXPECT_FALSE(m.fenetre.actifs.value("BtnEnregistrer"));
    champ(*m.md.QrPrefixe, "DF_DUR_VAL_DEV", 45);
    EXPECT_EQ(m.md.TblEntreprise->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(m.fenetre.actifs.value("BtnEnregistrer"));
}
