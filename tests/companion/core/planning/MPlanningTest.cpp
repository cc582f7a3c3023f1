#include "companion/core/planning/MPlanning.h"
#include "PlanningFixture.h"
#include "common/core/QrSigma.h"

#include <gtest/gtest.h>

namespace {

struct ModulePlanning : PlanningBase {
    TMdPlanning md;
    ScopedMember<TMdPlanning*> courant{MdPlanning, &md};

    TSQuery& tbl() { return *md.TblPlanning; }
    void positionner(const QString& cle) {
        md.OuvrirPlanning();
        ASSERT_TRUE(tbl().Locate(QStringLiteral("KEY_FIELD"), cle));
    }
    static int lignes() { return compter("SELECT COUNT(*) FROM PLANNING"); }
};

const QString kHebdo = QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO");

} // namespace

TEST(PlanningCouleur, TexteBlancJusquaLaMoitieDeLaLuminosite) {
    EXPECT_TRUE(TexteBlancSur(0x0000FF)); // pure red: lightness 0.5 exactly
    EXPECT_TRUE(TexteBlancSur(0x000000));
    EXPECT_TRUE(TexteBlancSur(0x7F7F80));  // (128 + 127) / 2 = 127.5
    EXPECT_FALSE(TexteBlancSur(0x808080)); // 128 / 255 > 0.5
    EXPECT_FALSE(TexteBlancSur(kCouleurBlanche));
    EXPECT_FALSE(TexteBlancSur(0x80FFFF)); // light yellow, blue byte high
    const QString cle = NouvelleClePlanning();
    EXPECT_EQ(cle.size(), 38);
    EXPECT_TRUE(cle.startsWith(QLatin1Char('{')) && cle.endsWith(QLatin1Char('}')));
}

TEST(PlanningModule, UneSaisieEcriteALaValidationEtAnnuleeSansTrace) {
    ModulePlanning t;
    t.md.OuvrirPlanning();
    t.md.NouveauRendezVous();
    const QString cle = t.tbl().FieldByName(QStringLiteral("KEY_FIELD")).AsString();
    t.tbl().FieldByName(QStringLiteral("CLI_CODE")).SetAsString(QStringLiteral("CL001"));
    t.tbl().FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("AIDE"));
    t.tbl().FieldByName(QStringLiteral("INT_CODE")).SetAsString(QStringLiteral("IN001"));
    t.tbl().FieldByName(QStringLiteral("ART_TARIF")).SetAsFloat(25);
    t.md.CompleterEtEnregistrer(QDate(2024, 3, 18), QTime(9, 0), QTime(10, 30));
    const RendezVous r = PlanningBase::lire(cle);
    EXPECT_EQ(r.debut, PlanningBase::le(18, 3, 9));
    EXPECT_EQ(r.fin, PlanningBase::le(18, 3, 10, 30));
    EXPECT_EQ(r.sujet, QStringLiteral("Aide à domicile")); // the service's short label by default
    EXPECT_EQ(PlanningBase::valeur("SELECT NOTES FROM PLANNING").toString(),
              QStringLiteral("Aide à domicile Martin Anne  "));
    EXPECT_FALSE(t.tbl().UpdatesPending());

    // A new row dropped by the dialog's cancel leaves nothing.
    t.md.NouveauRendezVous();
    t.tbl().FieldByName(QStringLiteral("CLI_CODE")).SetAsString(QStringLiteral("CL002"));
    t.md.AnnulerPlanning();
    EXPECT_EQ(ModulePlanning::lignes(), 1);
    EXPECT_FALSE(t.tbl().UpdatesPending());
}

TEST(PlanningModule, LesRendezVousDeDureeNulleDisparaissent) {
    ModulePlanning t;
    PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(18, 3, 9), 0, 20);
    PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(19, 3, 9), 0, 20, kHebdo);
    const QString garde = PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(20, 3, 9), 60, 20);
    t.md.CoherencePlanning();
    EXPECT_EQ(ModulePlanning::lignes(), 1);
    EXPECT_EQ(PlanningBase::valeur("SELECT KEY_FIELD FROM PLANNING").toString(), garde);
}

TEST(PlanningModule, LaFenetreLitLesSeriesEtLesRendezVousQuiLaCroisent) {
    ModulePlanning t;
    const QString avant = PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(8, 3, 9), 60, 20);
    const QString cheval = PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(17, 3, 23), 120, 20);
    const QString dedans = PlanningBase::rendezVous("CL002", "AIDE", PlanningBase::le(20, 3, 14), 60, 20);
    const QString serie =
        PlanningBase::rendezVous("CL001", "MENAGE", PlanningBase::le(4, 3, 10), 60, 30, kHebdo);
    PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(25, 3, 9), 60, 20); // next week
    const QDateTime lundi = PlanningBase::le(18, 3, 0);
    t.md.OuvrirPlanning(lundi, lundi.addDays(7));
    EXPECT_EQ(t.tbl().RecordCount(), 3); // the two appointments of the week and the series
    const QList<ItemPlanning> items = t.md.Items(lundi, lundi.addDays(7));
    QStringList vus;
    for (const ItemPlanning& i : items)
        vus << i.cle;
    EXPECT_FALSE(vus.contains(avant));
    EXPECT_TRUE(vus.contains(cheval)); // from Sunday 23:00 to Monday 1:00
    EXPECT_TRUE(vus.contains(dedans));
    ASSERT_EQ(vus.count(serie), 1);
    const ItemPlanning& occ = items[vus.indexOf(serie)];
    EXPECT_EQ(occ.debut, PlanningBase::le(18, 3, 10));
    EXPECT_EQ(occ.debutSerie, PlanningBase::le(4, 3, 10));
    EXPECT_TRUE(occ.serie);
}

TEST(PlanningModule, DetacherUneOccurrenceEcritLaSerieEtLeRendezVousEnsemble) {
    ModulePlanning t;
    const QString serie =
        PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(4, 3, 10), 90, 30, kHebdo);
    t.positionner(serie);
    // The first occurrence: listed as removed and the series moved to the second.
    t.md.DetacherOccurrence(PlanningBase::le(4, 3, 10), PlanningBase::le(4, 3, 11, 30));
    EXPECT_EQ(PlanningBase::lire(serie).recurrence, kHebdo); // nothing written yet
    t.md.CompleterEtEnregistrer(QDate(2024, 3, 5), QTime(14, 0), QTime(15, 0));
    const RendezVous s = PlanningBase::lire(serie);
    EXPECT_EQ(s.debut, PlanningBase::le(11, 3, 10));
    EXPECT_EQ(s.fin, PlanningBase::le(11, 3, 11, 30));
    EXPECT_EQ(s.recurrence, kHebdo + QStringLiteral("#EXDATES:20240304T100000/20240304T113000"));
    EXPECT_EQ(ModulePlanning::compter(
                  "SELECT COUNT(*) FROM PLANNING WHERE CHAR_LENGTH(COALESCE(RECURRENCY, '')) = 0 "
                  "AND STARTTIME = '2024-03-05 14:00' AND CLI_CODE = 'CL001' AND ART_TARIF = 30"),
              1);

    // A later occurrence detached, then the dialog cancelled: the series keeps its one exception.
    t.positionner(serie);
    t.md.DetacherOccurrence(PlanningBase::le(18, 3, 10), PlanningBase::le(18, 3, 11, 30));
    t.md.AnnulerPlanning();
    EXPECT_EQ(PlanningBase::lire(serie).recurrence, s.recurrence);
    EXPECT_EQ(ModulePlanning::lignes(), 2);

    // Detached and confirmed: the second exception follows a ",".
    t.positionner(serie);
    t.md.DetacherOccurrence(PlanningBase::le(18, 3, 10), PlanningBase::le(18, 3, 11, 30));
    t.md.CompleterEtEnregistrer(QDate(2024, 3, 18), QTime(10, 0), QTime(11, 30));
    EXPECT_EQ(PlanningBase::lire(serie).recurrence,
              s.recurrence + QStringLiteral(",20240318T100000/20240318T113000"));
    EXPECT_EQ(ModulePlanning::lignes(), 3);
    const QDateTime lundi = PlanningBase::le(18, 3, 0);
    t.md.OuvrirPlanning(lundi, lundi.addDays(7));
    const QList<ItemPlanning> items = t.md.Items(lundi, lundi.addDays(7));
    ASSERT_EQ(items.size(), 1); // the detached appointment alone, the occurrence left out
    EXPECT_FALSE(items[0].serie);
}

TEST(PlanningModule, UnEchecDEcritureLaisseLesChangementsEnAttenteJusquALAnnulation) {
    ModulePlanning t;
    const QString serie =
        PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(4, 3, 10), 60, 30, kHebdo);
    t.positionner(serie);
    t.md.DetacherOccurrence(PlanningBase::le(11, 3, 10), PlanningBase::le(11, 3, 11));
    // The series' own key: the server refuses the new row.
    t.tbl().FieldByName(QStringLiteral("KEY_FIELD")).SetAsString(serie);
    EXPECT_ANY_THROW(t.md.CompleterEtEnregistrer(QDate(2024, 3, 11), QTime(10, 0), QTime(11, 0)));
    EXPECT_EQ(PlanningBase::lire(serie).recurrence, kHebdo); // the series' change rolled back with it
    EXPECT_EQ(ModulePlanning::lignes(), 1);
    EXPECT_TRUE(t.tbl().UpdatesPending());
    t.md.AnnulerPlanning();
    EXPECT_FALSE(t.tbl().UpdatesPending());
    t.md.RouvrirSur(serie);
    EXPECT_EQ(t.tbl().FieldByName(QStringLiteral("RECURRENCY")).AsString(), kHebdo);
}

TEST(PlanningModule, SupprimerUneOccurrenceOuLaSerie) {
    ModulePlanning t;
    const QString deux =
        PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(4, 3, 10), 60, 30,
                                 QStringLiteral("RRULE:FREQ=WEEKLY;UNTIL=20240311T000000;BYDAY=MO"));
    const QString une =
        PlanningBase::rendezVous("CL002", "AIDE", PlanningBase::le(5, 3, 10), 60, 30,
                                 QStringLiteral("RRULE:FREQ=WEEKLY;UNTIL=20240305T000000;BYDAY=TU"));
    // The first of two occurrences: the series starts at the second.
    t.positionner(deux);
    t.md.SupprimerOccurrence(PlanningBase::le(4, 3, 10), PlanningBase::le(4, 3, 11));
    EXPECT_EQ(PlanningBase::lire(deux).debut, PlanningBase::le(11, 3, 10));
    EXPECT_EQ(PlanningBase::lire(deux).fin, PlanningBase::le(11, 3, 11));
    // A series of one occurrence is left as it is.
    t.positionner(une);
    t.md.SupprimerOccurrence(PlanningBase::le(5, 3, 10), PlanningBase::le(5, 3, 11));
    EXPECT_EQ(PlanningBase::lire(une).debut, PlanningBase::le(5, 3, 10));
    EXPECT_EQ(PlanningBase::lire(une).recurrence,
              QStringLiteral("RRULE:FREQ=WEEKLY;UNTIL=20240305T000000;BYDAY=TU"));
    // A later occurrence is listed as removed.
    const QString longue =
        PlanningBase::rendezVous("CL002", "AIDE", PlanningBase::le(6, 3, 8), 60, 30, kHebdo);
    t.positionner(longue);
    t.md.SupprimerOccurrence(PlanningBase::le(11, 3, 8), PlanningBase::le(11, 3, 9));
    EXPECT_EQ(PlanningBase::lire(longue).recurrence,
              kHebdo + QStringLiteral("#EXDATES:20240311T080000/20240311T090000"));
    // The whole series.
    t.positionner(deux);
    t.md.SupprimerRendezVous();
    EXPECT_EQ(ModulePlanning::lignes(), 2);
    EXPECT_FALSE(t.tbl().UpdatesPending());
}

TEST(PlanningModule, DeplacerUneOccurrenceDeplaceLaSerie) {
    ModulePlanning t;
    const QString serie =
        PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(4, 3, 10), 60, 30, kHebdo);
    t.positionner(serie);
    // The third occurrence dragged one hour later and stretched to 90 minutes.
    t.md.DeplacerRendezVous(PlanningBase::le(18, 3, 10), PlanningBase::le(18, 3, 11),
                            PlanningBase::le(18, 3, 12, 30));
    EXPECT_EQ(PlanningBase::lire(serie).debut, PlanningBase::le(4, 3, 11));
    EXPECT_EQ(PlanningBase::lire(serie).fin, PlanningBase::le(4, 3, 12, 30));
}

TEST(PlanningModule, NotesEtAdresseDuClient) {
    ModulePlanning t;
    ExecuterSql(
        "INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES ('CL002', 'A', 'a@x.fr')");
    ExecuterSql(
        "INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES ('CL002', 'B', 'b@x.fr')");
    EXPECT_EQ(t.md.ComposerNotes(QStringLiteral("MENAGE"), QStringLiteral("CL002")),
              QStringLiteral("MENAGE Bernard Paul  a@x.frb@x.fr"));
    AdresseRendezVous a = t.md.AdresseClient(QStringLiteral("CL002"));
    EXPECT_EQ(a.ligne1, QStringLiteral("4 rue Haute"));
    EXPECT_EQ(a.ligne2, QStringLiteral("69001 LYON"));
    EXPECT_TRUE(a.mobile.isEmpty());

    ExecuterSql("UPDATE CLI_ADR_SIEGE SET CLI_ADR1 = NULL, CLI_BP = 'BP 12' WHERE CLI_CODE = 'CL002'");
    EXPECT_EQ(t.md.AdresseClient(QStringLiteral("CL002")).ligne1, QStringLiteral("BP 12"));
    ExecuterSql("UPDATE CLI_ADR_SIEGE SET CLI_ADR2 = 'Bât. C' WHERE CLI_CODE = 'CL002'");
    EXPECT_EQ(t.md.AdresseClient(QStringLiteral("CL002")).ligne1,
              QStringLiteral("Bât. C Boite Postale : BP 12"));

    ExecuterSql(
        "UPDATE OR INSERT INTO SAP_REF_CODE_VOIES (CODE, LIBELLE) VALUES ('R', 'Rue') MATCHING (CODE)");
    ExecuterSql(
        "INSERT INTO CLI_SAP (CLI_CODE, PRENOMS, NOMUSAGE, TELEPHONEPORTABLE, ADRESSEMAIL, NUMEROVOIE, "
        "LETTREVOIE, CODETYPEVOIE, LIBELLEVOIE, COMPLEMENT, CODEPOSTAL, LIBELLECOMMUNE) VALUES ('CL001', "
        "'Anne', 'Martin', '0612345678', 'anne@x.fr', '12', 'B', NULL, 'des Lilas', 'Esc. 2', '69002', "
        "'Lyon')");
    a = t.md.AdresseClient(QStringLiteral("CL001"));
    EXPECT_EQ(a.ligne1, QStringLiteral("12B des Lilas Esc. 2"));
    EXPECT_EQ(a.ligne2, QStringLiteral("69002 Lyon"));
    EXPECT_EQ(a.mobile, QStringLiteral("0612345678"));
    ExecuterSql("UPDATE CLI_SAP SET CODETYPEVOIE = 'R' WHERE CLI_CODE = 'CL001'");
    EXPECT_EQ(t.md.AdresseClient(QStringLiteral("CL001")).ligne1, QStringLiteral("12B Rue des Lilas Esc. 2"));
    EXPECT_EQ(t.md.ComposerNotes(QStringLiteral("AIDE"), QStringLiteral("CL001")),
              QStringLiteral("AIDE Anne Martin 0612345678 anne@x.fr"));
    // The notes never pass their column's 200 characters.
    EXPECT_EQ(t.md.ComposerNotes(QString(190, QLatin1Char('T')), QStringLiteral("CL001")).size(), 200);
}

TEST(PlanningRevue, SelectionDesLignesDeRevue) {
    ModulePlanning t;
    PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(4, 3, 10), 60, 30);
    PlanningBase::rendezVous("CL002", "AIDE", PlanningBase::le(5, 3, 10), 60, 30);
    ASSERT_TRUE(PreparerRevuePeriode(PlanningBase::mars()));
    EXPECT_FALSE(RevueIncomplete());
    const int id = PlanningBase::valeur("SELECT MIN(ID) FROM SAP_DATA_FACT_TEMP").toInt();
    BasculerSelectionRevue(id);
    EXPECT_TRUE(RevueIncomplete());
    EXPECT_EQ(PlanningBase::valeur("SELECT SELECTION FROM SAP_DATA_FACT_TEMP WHERE ID = :I", {{"I", id}})
                  .toString(),
              QStringLiteral("F"));
    SelectionnerRevue(true);
    EXPECT_FALSE(RevueIncomplete());
    SelectionnerRevue(false);
    EXPECT_EQ(ModulePlanning::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP WHERE SELECTION = 'F'"), 2);
}
