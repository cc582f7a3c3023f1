// The print settings row of the header designer: its defaults, the paper's mentions and the save.
#include "setup/core/MParamEdt.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TParamEdt.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/TestDatabase.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

struct Edition {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    Edition() {
        base.attach()->executeSql(QStringLiteral("DELETE FROM PARAM_EDT"));
        CreerObjetsParametres();
    }
    QVariant valeur(const QString& sql) {
        auto db = base.attach();
        auto st = db->prepare(sql);
        QVariant v;
        st->open();
        if (!st->fetch(&v))
            v = QStringLiteral("(aucune ligne)");
        st->close();
        return v;
    }
};

QString mentions(const TDataSet& ds) {
    QString m;
    for (const char* c : {"LOGO_ENTREPRISE", "BLOCK_ADRESSE", "MEMBRE_CGA", "INSCRIT_RCS", "INSCRIT_RM",
                          "TVA_NON_APPLIC", "SIRET_NAF", "ART_441"})
        m += TexteChamp(ds, c);
    return m;
}

} // namespace

TEST(MdParamEdt, ANewRowHasEveryMentionOnPlainPaperAndIsInsertedBySaving) {
    Edition e;
    TMdParamEdt md;
    md.Ouvrir();
    const TDataSet& r = *md.TblParam_Edt;
    EXPECT_EQ(r.State(), TDataSetState::dsInsert);
    EXPECT_EQ(r.FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(r.FieldByName("TOP_MARGIN").AsFloat(), 5.0);
    EXPECT_EQ(r.FieldByName("BOTTOM_MARGIN").AsFloat(), 5.0);
    EXPECT_EQ(mentions(r), "TTTTTTTT");
    EXPECT_EQ(TexteChamp(r, "PRE_IMPRIME") + TexteChamp(r, "IMP_VIREMENT"), "FF");
    EXPECT_FALSE(md.MentionsAuChoix());
    EcrireChamp(*md.TblParam_Edt, "TOP_MARGIN", 5.5);
    md.Enregistrer();
    EXPECT_EQ(e.valeur("SELECT COUNT(*) FROM PARAM_EDT").toInt(), 1);
    EXPECT_EQ(e.valeur("SELECT TOP_MARGIN FROM PARAM_EDT").toDouble(), 5.5);
    EXPECT_EQ(ParamEdt->TopMargin(), 5.5);
    EXPECT_TRUE(ParamEdt->LogoEntreprise());
    EXPECT_FALSE(ParamEdt->ImpVirement());
}

// Plain paper prints every mention; pre-printed paper lets the user choose them.
TEST(MdParamEdt, UntickingThePrePrintedPaperSetsEveryMentionAndTheLogoBack) {
    Edition e;
    TMdParamEdt md;
    md.Ouvrir();
    md.PapierPreImprime(true);
    EXPECT_TRUE(md.MentionsAuChoix());
    for (const char* c : {"LOGO_ENTREPRISE", "SIRET_NAF", "ART_441"})
        EcrireChamp(*md.TblParam_Edt, c, QStringLiteral("F"));
    md.LogoEntreprise(false);
    EXPECT_EQ(UserSettings::open()->value("Edition/Entete/Logo/Visible").toString(), "0");
    md.PapierPreImprime(false);
    EXPECT_EQ(mentions(*md.TblParam_Edt), "TTTTTTTT");
    auto reglages = UserSettings::open();
    EXPECT_EQ(reglages->value("Edition/Entete/Logo/Visible").toString(), "1");
    EXPECT_EQ(reglages->value("Edition/Entete/Logo/Personnalise").toString(), "1");
    // "Défaut" gives back the general defaults.
    EcrireChamp(*md.TblParam_Edt, "BOTTOM_MARGIN", 12.0);
    EcrireChamp(*md.TblParam_Edt, "IMP_VIREMENT", QStringLiteral("T"));
    md.ValeursDefaut();
    EXPECT_EQ(md.TblParam_Edt->FieldByName("BOTTOM_MARGIN").AsFloat(), 5.0);
    EXPECT_EQ(TexteChamp(*md.TblParam_Edt, "IMP_VIREMENT"), "F");
    md.Annuler();
    EXPECT_EQ(e.valeur("SELECT COUNT(*) FROM PARAM_EDT").toInt(), 0);
}

// The logo's switches written at the save keep the logo's own fixed switch.
TEST(MdParamEdt, SavingKeepsTheLogosOwnFixedSwitch) {
    Edition e;
    auto reglages = UserSettings::open();
    reglages->setValue("Edition/Entete/Logo/Personnalise", "0");
    reglages->sync();
    TMdParamEdt md;
    md.Ouvrir();
    EcrireChamp(*md.TblParam_Edt, "LOGO_ENTREPRISE", QStringLiteral("F"));
    md.Enregistrer();
    reglages = UserSettings::open();
    EXPECT_EQ(reglages->value("Edition/Entete/Logo/Visible").toString(), "0");
    EXPECT_EQ(reglages->value("Edition/Entete/Logo/Personnalise").toString(), "0");
    EXPECT_FALSE(ParamEdt->LogoEntreprise());
}
