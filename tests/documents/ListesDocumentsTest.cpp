// The attachments of one record narrowed as the user types, and the document types.
#include "DocumentsFixture.h"
#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "documents/core/MParam_Doc.h"
#include "documents/core/MVisuDocument.h"
#include "documents/ui/FAjoutModParamDoc.h"
#include "documents/ui/FParam_Doc.h"
#include "documents/ui/FVisuDocStd.h"
#include "support/ui/ModalDriver.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace {

QStringList Libelles(TDataSet& ds) {
    QStringList l;
    for (ds.First(); !ds.Eof(); ds.Next())
        l << TexteChamp(ds, "LIBELLE");
    l.sort();
    return l;
}

RattachementDocument Record(int type, const QString& cliCode = {}, const QString& dfNum = {}) {
    RattachementDocument r;
    r.type = type;
    r.cliCode = cliCode;
    r.dfNum = dfNum;
    return r;
}

QStringList TypesListes() {
    QStringList l;
    TMdDocuments md;
    md.OuvrirTypes();
    for (md.QrTypePDF->First(); !md.QrTypePDF->Eof(); md.QrTypePDF->Next())
        l << TexteChamp(*md.QrTypePDF, "DIF_LIB");
    return l;
}

} // namespace

TEST(ListesDocuments, DocumentsDUnRattachement) {
    Documents d;
    Documents::document(QStringLiteral("EDF mars"), QStringLiteral("Facture"), 0, QStringLiteral("CL001"));
    Documents::document(QStringLiteral("Contrat d'entretien"), QStringLiteral("Contrat"), 0,
                        QStringLiteral("CL001"));
    Documents::document(QStringLiteral("Avenant"), QStringLiteral("Contrat"), 30, QStringLiteral("CL001"),
                        QStringLiteral("CO-1"));
    Documents::document(QStringLiteral("Autre contrat"), QStringLiteral("Contrat"), 30, {},
                        QStringLiteral("CO-2"));
    Documents::document(QStringLiteral("Note"), QStringLiteral("Courrier"), 8);
    Documents::document(QStringLiteral("Avoir signé"), QStringLiteral("Courrier"), 8, {},
                        QStringLiteral("AV-1"));

    const struct {
        RattachementDocument r;
        QStringList libelles;
    } cas[] = {
        {Record(TypeRattachement::Autres),
         {"Autre contrat", "Avenant", "Avoir signé", "Contrat d'entretien", "EDF mars", "Note"}},
        // a credit note's: its own only
        {Record(TypeRattachement::Autres, {}, QStringLiteral("AV-1")), {"Avoir signé"}},
        {Record(TypeRattachement::Contrat, QStringLiteral("CL001"), QStringLiteral("CO-1")), {"Avenant"}},
        {Record(TypeRattachement::Client, QStringLiteral("CL001")),
         {"Avenant", "Contrat d'entretien", "EDF mars"}},
        {Record(TypeRattachement::Aucun), {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.r.type);
        EXPECT_EQ(NombreDocuments(c.r), c.libelles.size());
        TFrmVisuDocuments f(c.r);
        f.show();
        EXPECT_EQ(Libelles(*f.Module()->QrDocuments), c.libelles);
        EXPECT_EQ(f.BtnSupprimer->isEnabled(), !c.libelles.isEmpty());
        EXPECT_EQ(f.BtnVisualiser->isEnabled(), !c.libelles.isEmpty());
        if (c.libelles.isEmpty()) {
            for (QPushButton* b : f.Navigation.Boutons())
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        }
    }

    // The client's list narrowed as typed: the type in any case, a quote as any other character.
    TFrmVisuDocuments f(Record(TypeRattachement::Client, QStringLiteral("CL001")));
    f.show();
    TDataSet& ds = *f.Module()->QrDocuments;
    const struct {
        const char *type, *libelle;
        QStringList attendus;
    } recherches[] = {
        {"fact", "", {"EDF mars"}},
        {"CoNtR", "", {"Avenant", "Contrat d'entretien"}},
        {"", "'", {"Contrat d'entretien"}},
        {"contrat", "AVEN", {"Avenant"}},
        {"%", "", {}},
        {" ", "  ", {"Avenant", "Contrat d'entretien", "EDF mars"}},
        {"", "", {"Avenant", "Contrat d'entretien", "EDF mars"}},
    };
    for (const auto& r : recherches) {
        SCOPED_TRACE(std::string(r.type) + "|" + r.libelle);
        f.EdRechDoc->setText(QString::fromLatin1(r.type));
        f.EdRechLibelle->setText(QString::fromLatin1(r.libelle));
        EXPECT_EQ(Libelles(ds), r.attendus);
        EXPECT_EQ(f.BtnSupprimer->isEnabled(), !r.attendus.isEmpty());
    }
    EXPECT_TRUE(shownBoxes().isEmpty());
}

// Types are created (no second of a name, blanks around it aside) and deleted unless an
// attachment uses them; the attachment windows' lists follow.
TEST(ListesDocuments, TypesDeDocuments) {
    Documents d;
    Documents::document(QStringLiteral("Avenant"), QStringLiteral("Contrat"), 8);
    TFrmParam_Doc f;
    f.show();
    EXPECT_FALSE(f.BtnModifier->isVisible());
    inNextModal([&](QWidget* w) {
        auto* s = qobject_cast<TFrmAjoutModParamDoc*>(w);
        ASSERT_NE(s, nullptr);
        Saisir(s->EdTypDoc, QStringLiteral("  Facture "));
        s->BtnEnregistrer->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{QStringLiteral(
                      "Le type de document saisi existe déjà, veuillez vérifier votre saisie")});
        Saisir(s->EdTypDoc, QStringLiteral(" Relevé bancaire "));
        s->BtnEnregistrer->click();
        EXPECT_EQ(s->result(), QDialog::Accepted);
    });
    f.BtnCreer->click();
    EXPECT_TRUE(TypesListes().contains(QStringLiteral("Relevé bancaire")));

    TDataSet& types = *f.Module()->TblParamDoc;
    const auto supprimer = [&](const QString& type) {
        MessageSeam::clear();
        ASSERT_TRUE(types.Locate(QStringLiteral("DIF_LIB"), type));
        f.BtnSupprimer->click();
    };
    supprimer(QStringLiteral("Contrat"));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("Ce type de document est utilisé dans l'application, <B>suppression "
                                         "impossible</B>")});
    EXPECT_TRUE(TypesListes().contains(QStringLiteral("Contrat")));
    supprimer(QStringLiteral("Courrier"));
    EXPECT_TRUE(shownBoxes().isEmpty());
    EXPECT_FALSE(TypesListes().contains(QStringLiteral("Courrier")));
    EXPECT_TRUE(types.Locate(QStringLiteral("DIF_LIB"), QStringLiteral("Devis")));

    // No type at all: nothing to delete or move to, a double click still creates.
    ExecuterSql("DELETE FROM PARAMS WHERE ZON_CODE = 'TYPE_DOC'");
    TFrmParam_Doc vide;
    vide.show();
    for (QPushButton* b :
         {vide.BtnSupprimer, vide.BtnPremier, vide.BtnPrecedent, vide.BtnSuivant, vide.BtnDernier})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    bool ouverte = false;
    inNextModal([&](QWidget* w) {
        ouverte = qobject_cast<TFrmAjoutModParamDoc*>(w) != nullptr;
        static_cast<TFrmAjoutModParamDoc*>(w)->BtnFermer->click();
    });
    QMouseEvent clic(QEvent::MouseButtonDblClick, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vide.DBGrid1->viewport(), &clic);
    EXPECT_TRUE(ouverte);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM PARAMS WHERE ZON_CODE = 'TYPE_DOC'").toInt(), 0);
}
