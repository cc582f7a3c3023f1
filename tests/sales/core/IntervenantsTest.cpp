// The workers' data module: the codes it gives, the search with its bound texts, the checks of
// the entry in their order, the save and the refusals of a deletion; the checks of a line's
// interventions against its quantity.
#include "DocumentsFixture.h"

#include "common/core/MessageDlg.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/InterventionsLigne.h"
#include "sales/core/MIntervenants.h"
#include "support/MessageSeamHelpers.h"

#include <QRegularExpression>

namespace {

// For the texts with accents: read as Latin-1, each accented letter would become two characters.
QString u(const char* t) {
    return QString::fromUtf8(t);
}

// Writes the worker straight into the table, past the module's code numbering and entry checks.
// The values are bound, so a name such as d'Alès needs no quoting.
void intervenant(const char* code, const char* nom, const char* prenom = "Jean", const char* cp = "75011",
                 const char* ville = "PARIS") {
    ExecuterSql(
        "INSERT INTO INTERVENANT (INT_CODE, INT_NOM, INT_PRENOM, INT_CP, INT_VILLE) VALUES (:C, :N, :P, "
        ":CP, :V)",
        {{"C", QString::fromLatin1(code)},
         {"N", u(nom)},
         {"P", u(prenom)},
         {"CP", QString::fromLatin1(cp)},
         {"V", u(ville)}});
}

// Walks the rows as the last Filtrer left them, in the data set's own order, and ends past the
// last one. Comparing the result therefore checks the order as well as the rows.
QStringList codes(TMdIntervenants& md) {
    QStringList r;
    for (md.TblIntervenants->First(); !md.TblIntervenants->Eof(); md.TblIntervenants->Next())
        r << md.TblIntervenants->FieldByName(QStringLiteral("INT_CODE")).AsString();
    return r;
}

// The data set must already be inserting or editing; the tests call Insert first.
void champ(TMdIntervenants& md, const char* nom, const QString& valeur) {
    md.TblIntervenants->FieldByName(QString::fromLatin1(nom)).SetAsString(valeur);
}

// A new worker typed whole: every check passes.
void saisieComplete(TMdIntervenants& md) {
    // The mail and the SIREN stay empty on purpose: neither is required of a worker who is not an
    // association.
    champ(md, "INT_NOM", QStringLiteral("Martin"));
    champ(md, "INT_PRENOM", QStringLiteral("Julie"));
    champ(md, "INT_ADR1", QStringLiteral("3 rue des Lilas"));
    champ(md, "INT_CP", QStringLiteral("69001"));
    champ(md, "INT_VILLE", QStringLiteral("LYON"));
}

} // namespace

// The next code is the highest number plus one, not the number of rows plus one: with IN00001 and
// IN00007 it is IN00008, and the gap between them is not filled. An empty table starts at IN00001.
TEST(Intervenants, NewCodesFollowTheHighestNumber) {
    Documents d;
    TMdIntervenants md;
    md.Filtrer();
    md.TblIntervenants->Insert();
    EXPECT_EQ(md.TblIntervenants->FieldByName(QStringLiteral("INT_CODE")).AsString(),
              QStringLiteral("IN00001"));
    // -1 stands for no civility chosen yet, the value Enregistrer refuses in the entry checks.
    EXPECT_EQ(md.TblIntervenants->FieldByName(QStringLiteral("INT_CIV")).AsString(), QStringLiteral("-1"));
    // Given up before the rows are written by SQL; the code proposed is not used up, and IN00001
    // can be inserted just below.
    md.TblIntervenants->Cancel();
    intervenant("IN00001", "Durand");
    intervenant("IN00007", "Petit");
    md.Filtrer();
    md.TblIntervenants->Insert();
    EXPECT_EQ(md.TblIntervenants->FieldByName(QStringLiteral("INT_CODE")).AsString(),
              QStringLiteral("IN00008"));
}

// Names are found by any part of them, without regard to case or accents: "d'ales" finds d'Alès
// and D'ALÈS-Roux, but not Dalès, which has no apostrophe. Several criteria must all hold: "al" is
// in three names, and adding the town of Paris leaves only IN00003.
TEST(Intervenants, SearchBindsTheTypedTexts) {
    Documents d;
    intervenant("IN00001", "d'Alès", "Marc", "30100", "ALES");
    intervenant("IN00002", "D'ALÈS-Roux", "Anne", "30100", "ALES");
    intervenant("IN00003", "Dalès", "Paul", "75011", "PARIS");
    // Holds both wildcards of LIKE. Typed in a search they count as plain characters: "100%_"
    // finds this name, while "0%N" finds nothing, though as a pattern it would match.
    intervenant("IN00004", "100%_Net", "Léa", "69001", "LYON");
    TMdIntervenants md;
    struct Cas {
        // Criteria left out of the initializer are empty and do not restrict the search.
        TMdIntervenants::Recherche recherche;
        QStringList attendus;
    } cas[] = {
        {{.nom = u("d'Alès")}, {"IN00001", "IN00002"}},
        {{.nom = u("D'ALÈS")}, {"IN00001", "IN00002"}},
        {{.nom = u("d'ales")}, {"IN00001", "IN00002"}},
        {{.nom = u("100%_")}, {"IN00004"}},
        {{.nom = u("0%N")}, {}},
        {{.code = QStringLiteral("0000")}, {"IN00001", "IN00002", "IN00003", "IN00004"}},
        {{.code = QStringLiteral("in0")}, {"IN00001", "IN00002", "IN00003", "IN00004"}},
        {{.prenom = QStringLiteral("an")}, {"IN00002"}},
        {{.codePostal = QStringLiteral("301"), .ville = QStringLiteral("al")}, {"IN00001", "IN00002"}},
        {{.nom = QStringLiteral("al"), .ville = QStringLiteral("paris")}, {"IN00003"}},
    };
    for (const Cas& c : cas) {
        // One module serves all the cases, so each call has to replace the previous search: the
        // case after the empty result finds all four workers again.
        md.Filtrer(c.recherche);
        EXPECT_EQ(codes(md), c.attendus) << c.recherche.nom.toStdString() << c.recherche.code.toStdString();
    }
}

// Starting from a complete entry, each case spoils one thing and expects one message, the control
// to return to, the row still open and nothing in the table.
TEST(Intervenants, EntryChecksInOrder) {
    Documents d;
    const QString adresse = u("Le champ <B>ADRESSE</B> est obligatoire");
    struct Cas {
        const char* nom;
        // Applied after saisieComplete, which would otherwise fill the spoiled field again. A name
        // made of spaces is refused like an empty one.
        std::function<void(TMdIntervenants&)> saisie;
        // The civility's index, -1 for none, then whether the worker is an association, which
        // makes the SIREN compulsory.
        SaisieIntervenant choix;
        QString message;
        QString controle;
    } cas[] = {
        {"civility",
         [](TMdIntervenants&) {},
         {-1, false},
         u("La civilité de l'intervenant est obligatoire"),
         kCbCivilite},
        {"name",
         [](TMdIntervenants& m) { champ(m, "INT_NOM", QStringLiteral("  ")); },
         {0, false},
         u("Le champ \"<B>Nom</B>\" est obligatoire"),
         kEdNomInt},
        {"first name",
         [](TMdIntervenants& m) { champ(m, "INT_PRENOM", {}); },
         {1, false},
         u("Le champ \"<B>Prénom</B>\" est obligatoire"),
         kEdPrenomInt},
        {"address",
         [](TMdIntervenants& m) { champ(m, "INT_ADR1", {}); },
         {2, false},
         adresse,
         kEdAdresse1Int},
        {"postal code",
         [](TMdIntervenants& m) { champ(m, "INT_CP", {}); },
         {2, false},
         u("Le champ \"<B>Code Postal</B>\" est obligatoire"),
         kEdCPInt},
        {"town",
         [](TMdIntervenants& m) { champ(m, "INT_VILLE", {}); },
         {2, false},
         u("Le champ \"<B>Ville</B>\" est obligatoire"),
         kEdVilleInt},
        {"mail",
         [](TMdIntervenants& m) { champ(m, "INT_MAIL", QStringLiteral("julie.martin")); },
         {3, false},
         u("Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie"),
         kEdMailInt},
        {"association without SIREN",
         [](TMdIntervenants&) {},
         {3, true},
         u("Le SIREN saisi pour l'intervenant est incorrect, veuillez vérifier votre saisie"),
         kEdSirenInt},
        {"association, wrong SIREN",
         [](TMdIntervenants& m) { champ(m, "INT_SIREN", QStringLiteral("123456788")); },
         {3, true},
         u("Le SIREN saisi pour l'intervenant est incorrect, veuillez vérifier votre saisie"),
         kEdSirenInt},
    };
    for (const Cas& c : cas) {
        TMdIntervenants md;
        QString focus;
        // Takes the place of the form: keeps the name of the control that the module asks to show.
        md.MontrerControle = [&focus](const QString& n) { focus = n; };
        md.Filtrer();
        md.TblIntervenants->Insert();
        saisieComplete(md);
        c.saisie(md);
        // Messages add up from one case to the next, and the comparison below expects exactly one.
        MessageSeam::clear();
        EXPECT_THROW(md.Enregistrer(c.choix), EAbort) << c.nom;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{c.message}) << c.nom;
        EXPECT_EQ(focus, c.controle) << c.nom;
        // The refusal must not cancel the insertion, or the user would lose what was typed.
        EXPECT_EQ(md.TblIntervenants->State(), TDataSetState::dsInsert) << c.nom;
        EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM INTERVENANT")).toInt(), 0) << c.nom;
    }
    // Passed: the civility's index and the worker in the file; a SIREN of nine digits passing
    // the check is taken from an association.
    TMdIntervenants md;
    md.Filtrer();
    md.TblIntervenants->Insert();
    saisieComplete(md);
    // SIREN numbers carry a Luhn key: doubling every second digit, the digits of 732829320 add up
    // to 40, a multiple of 10. Those of 123456788, refused above, add up to 46.
    champ(md, "INT_SIREN", QStringLiteral("732829320"));
    // The civility is handed over here and not typed in a field: it replaces the -1 set at
    // insertion. The save also shows that an empty mail passes.
    md.Enregistrer({3, true});
    // In SQL, joining with a null gives null, so one missing field is enough to make the
    // comparison fail.
    EXPECT_EQ(
        ValeurSql(QStringLiteral("SELECT INT_CIV || ' ' || INT_NOM || ' ' || INT_SIREN FROM INTERVENANT "
                                 "WHERE INT_CODE = 'IN00001'"))
            .toString(),
        u("3 Martin 732829320"));
}

// Three workers are each named in one place: an invoice's interventions, a service article, the
// settings of personal services. Each place has its own message. The free worker comes last, with
// the three references still there, so only references to his own code could hold him back.
TEST(Intervenants, DeletionRefusedWhileNamed) {
    Documents d;
    intervenant("IN00001", "Libre");
    intervenant("IN00002", "Facture");
    intervenant("IN00003", "Article");
    intervenant("IN00004", "Reglage");
    ExecuterSql(
        "INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, INT_CODE, UNIT_J_H, INT_DUREE) "
        "VALUES ('FA-1', 'FA', 1, 'X', 'IN00002', 0, 1)");
    ExecuterSql(
        "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF, INT_CODE) VALUES ('MEN', 'Ménage', "
        "'Services', 'T', 'IN00003')");
    // Works on the settings row already present; without one, the third refusal would not occur.
    ExecuterSql("UPDATE SERV_PERS SET SP_INTERVENANT = 'IN00004'");
    const struct {
        const char* code;
        const char* message; // null: deleted
    } cas[] = {
        {"IN00002",
         "Cet intervenant est utilisé dans une ou plusieurs factures,<B> Suppression Impossible</B>"},
        {"IN00003",
         "Cet intervenant est utilisé dans une ou plusieurs prestations,<B> Suppression Impossible</B>"},
        {"IN00004",
         "Cet intervenant est utilisé dans le paramétrage du service à la personne,<B> Suppression "
         "Impossible</B>"},
        {"IN00001", nullptr},
    };
    TMdIntervenants md;
    for (const auto& c : cas) {
        // Supprimer takes no code: it acts on the current row, so the filter must first leave the
        // wanted worker alone in the data set.
        md.Filtrer({.code = QString::fromLatin1(c.code)});
        MessageSeam::clear();
        EXPECT_EQ(md.Supprimer(), c.message == nullptr) << c.code;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  c.message ? QStringList{u(c.message)} : QStringList())
            << c.code;
        // Asked of the table itself, since a row gone from the data set would not prove the
        // deletion.
        EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM INTERVENANT WHERE INT_CODE = '%1'")
                                .arg(QString::fromLatin1(c.code)))
                      .toInt(),
                  c.message ? 1 : 0)
            << c.code;
    }
}

// ---------------------------------------------------------------------------------------------
// The interventions of a line

namespace {
// A new document with one service line, ready to receive interventions.
struct LigneDetail {
    Documents d;
    explicit LigneDetail(double quantite) {
        d.nouveau();
        TClientDataSet& l = d.md->CdsLigFactAff();
        l.Append();
        Documents::champ(l, "ART_DESIGNATION", QStringLiteral("Ménage"));
        Documents::champ(l, "TYPE_ART", QStringLiteral("Services"));
        Documents::champ(l, "ARt_QTE", quantite);
        Documents::champ(l, "ART_PU", 20.0);
        // The line is posted before interventions are added, so that they have a stored line to
        // belong to.
        l.Post();
    }
    void ajouter(const char* intervenant, const QDate& date, double duree) {
        // Opens a new row with its default values and leaves it open: the fields are filled in
        // next and the Post below closes it. The 0 is the unit given to the row.
        AjouterIntervention(*d.md, 0);
        TClientDataSet& i = d.md->CdsInterventions();
        Documents::champ(i, "INT_CODE", QString::fromLatin1(intervenant));
        // An invalid date is passed as an empty variant, which is how the "no date" case leaves
        // the field without a value.
        Documents::champ(i, "DATE_PRESTA", date.isValid() ? QVariant(date) : QVariant());
        Documents::champ(i, "INT_DUREE", duree);
        i.Post();
    }
};
} // namespace

// The durations must add up to the line's quantity: 0.5 + 1.5 makes 2 and passes, 0.5 + 1 makes
// 1.5 and is refused. A right total is not enough: 1 + 1 with a worker missing, or 2 + 0 with a
// duration missing, is refused for that row. A duration of 0 passes when the quantity is 0 too.
TEST(InterventionsLigne, DurationsMustMakeTheLineQuantity) {
    const QDate jour(2024, 3, 12);
    const QString duree =
        u("La durée d'intervention saisie est incorrecte vis à vis de la quantité saisie dans "
          "la facture");
    struct Cas {
        const char* nom;
        double quantite;
        std::vector<std::tuple<const char*, QDate, double>> lignes;
        QString refus; // empty: passed
    } cas[] = {
        {"quantity 0, duration 0", 0, {{"I01", jour, 0}}, {}},
        {"0.5 + 1.5 for 2", 2, {{"I01", jour, 0.5}, {"I02", jour, 1.5}}, {}},
        {"0.5 + 1 for 2", 2, {{"I01", jour, 0.5}, {"I02", jour, 1}}, duree},
        {"no worker",
         2,
         {{"I01", jour, 1}, {"", jour, 1}},
         u("La sélection d'un intervenant est obligatoire, veuillez vérifier votre saisie")},
        {"no date",
         2,
         {{"I01", QDate(), 2}},
         u("La date d'intervention est obligatoire, veuillez vérifier votre saisie")},
        {"no duration",
         2,
         {{"I01", jour, 2}, {"I01", jour, 0}},
         u("La durée de l'intervention est obligatoire, veuillez vérifier votre saisie")},
        {"no row",
         2,
         {},
         u("La sélection d'un intervenant, de la date de la prestation et de sa durée sont "
           "obligatoires, veuillez vérifier votre saisie")},
    };
    for (const Cas& c : cas) {
        LigneDetail l(c.quantite);
        for (const auto& [intervenant, date, d] : c.lignes)
            l.ajouter(intervenant, date, d);
        // An empty result means the check passed; otherwise it carries the messages, of which the
        // first is compared.
        const Controle r = ControleInterventions(l.d.md->CdsInterventions(), c.quantite);
        EXPECT_EQ(r ? r->messages.value(0) : QString(), c.refus) << c.nom;
        if (!r) {
            TClientDataSet& i = l.d.md->CdsInterventions();
            // ajouter fills DATE_PRESTA only, so a start date equal to that day shows that it was
            // derived from it.
            for (i.First(); !i.Eof(); i.Next())
                EXPECT_EQ(i.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")).AsDate(), jour) << c.nom;
        }
    }
}

TEST(InterventionsLigne, NewRowsTakeTheSettingsWorkerAndTheUnit) {
    EXPECT_EQ(UniteNouvellesInterventions(0), 0);
    EXPECT_EQ(UniteNouvellesInterventions(1), 1);
    EXPECT_EQ(UniteNouvellesInterventions(2), 1); // a flat rate counts days
    EXPECT_EQ(EnTeteInterventions(1),
              u("Saisir le nombre <B>de journées</B> pour la prestation par intervenant"));
    LigneDetail l(1);
    // Set before the row is added, because the worker is put in when the row is created.
    ExecuterSql("UPDATE SERV_PERS SET SP_INTERVENANT = 'I07'");
    AjouterIntervention(*l.d.md, 1);
    TClientDataSet& i = l.d.md->CdsInterventions();
    EXPECT_EQ(Documents::texte(i, "INT_CODE"), QStringLiteral("I07"));
    EXPECT_EQ(i.FieldByName(QStringLiteral("UNIT_J_H")).AsInteger(), 1);
    EXPECT_EQ(Documents::texte(i, "FACTURATION_MENS"), QStringLiteral("F"));
    // Drops the open row, so that the next call starts from a row of its own.
    i.Cancel();
    // Two rows of settings name no one worker.
    ExecuterSql("INSERT INTO SERV_PERS (ID, SP_INTERVENANT) VALUES (2, 'I08')");
    // With two settings rows, I07 and I08, there is no single worker to take, and the field stays
    // empty instead of getting the first.
    AjouterIntervention(*l.d.md, 0);
    EXPECT_EQ(Documents::texte(i, "INT_CODE"), QString());
}

// A document saved a second time with its line's interventions: the rows the first save wrote
// took their numbers from the database, and the second save rewrites them as they are stored,
// with no word of another workstation and no row lost or doubled.
TEST(InterventionsLigne, ASecondSaveRewritesTheStoredInterventions) {
    LigneDetail l(2);
    TClientDataSet& ligne = l.d.md->CdsLigFactAff();
    // Turns the line into one of personal services before its intervention is added.
    ligne.Edit();
    Documents::champ(ligne, "SERV_PERS", QStringLiteral("T"));
    Documents::champ(ligne, "SP_TYPE_FACTURATION", QStringLiteral("D"));
    ligne.Post();
    l.ajouter("I01", QDate(2024, 3, 12), 2);
    // The last check wants no message at all over both saves, so whatever was shown while
    // preparing is removed here.
    MessageSeam::clear();
    // A save that fails may say its reason only through the message seam, so the texts shown are
    // put in the failure. The test then goes on to its own checks.
    const auto enregistrer = [&l] {
        try {
            l.d.enregistrer();
        } catch (const std::exception&) {
            QStringList t;
            for (const auto& m : MessageSeam::shown())
                t << m.text;
            ADD_FAILURE() << qPrintable(t.join(QStringLiteral(" | ")));
        }
    };
    enregistrer();
    // Read once the first save is done, for the queries below to look for the number the document
    // was stored under.
    const QString num = Documents::texte(l.d.doc(), "DF_NUM");
    const auto lignes = [&num] {
        return ValeurSql(QStringLiteral("SELECT COUNT(*) FROM INTERVENTIONS WHERE DF_NUM = '%1'").arg(num))
            .toInt();
    };
    ASSERT_EQ(lignes(), 1);
    // Only the header changes; the interventions are left as the first save wrote them, so the
    // second save has to recognise its own rows.
    l.d.doc().Edit();
    Documents::champ(l.d.doc(), "DF_REF", QStringLiteral("Deuxième enregistrement"));
    enregistrer();
    EXPECT_EQ(MessageSeam::shown().size(), 0u) << qPrintable(MessageSeam::shown().value(0).text);
    // Still one: 0 would mean the row was lost in the rewriting, 2 that it was inserted again
    // beside the old one.
    EXPECT_EQ(lignes(), 1);
    // Proves that the second save did reach the file, without which the unchanged count above
    // would say nothing.
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT DF_REF FROM FACTDEV WHERE DF_NUM = '%1'").arg(num)).toString(),
              u("Deuxième enregistrement"));
}
