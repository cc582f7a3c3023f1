/*
 * Exercises the contacts page of the client card, from the buttons through the contact dialog to
 * the rows of CONTACT_CLIENT. The tests build a Fiche, put it in modification and show the
 * "Contacts" page before touching a contact. A dialog's script is registered before the click that
 * opens it. Saving the dialog puts the contact in the card's own dataset, and saving or cancelling
 * the card then settles what the table holds. The helpers find widgets by object name inside
 * whichever window they are given.
 */
#include "clients/ui/FSaisieContact.h"
#include "clients/ui/FicheClientFixture.h"
#include "common/ui/RadioGroup.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {
// Refers to the card's live dataset, so the values read are those of its current row.
TDataSet& ctContacts(const Fiche& f) {
    return *f.md->TblContactCli;
}
QString ctChamp(TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsString();
}
// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing widget
// is reported by name and the caller then receives null.
template <class T> T* ctDans(QWidget* fenetre, const char* nom) {
    T* t = fenetre->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(t, nullptr) << nom;
    return t;
}
// Sends real keystrokes to the focused box, so its handling of typing runs as it would for a user.
// Selecting everything first makes the text replace the old content.
void ctTaper(QWidget* fenetre, const char* nom, const QString& texte) {
    auto* e = ctDans<QLineEdit>(fenetre, nom);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
}
} // namespace

// The three codings of a title: the client's (0 none, 1 "Mle", 2 "Mme", 3 "M."), its contacts'
// (0 "Mle", 1 "Mme", 2 "M.", -1 none) and its personal-services row's (1 "M.", 2 "Mme").
TEST(FicheClientContacts, FirstContactIsTheTitledClientTheSecondStartsEmpty) {
    Fiche f;
    f.modifier();
    f.page("Contacts");
    // There is no contact yet to modify or delete. The first saved contact turns the modify button
    // on, as checked further down.
    EXPECT_FALSE(f.w<QWidget>("BtnModifierContact")->isEnabled());
    EXPECT_FALSE(f.w<QWidget>("BtnSupprimerContact")->isEnabled());
    inNextModal([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Saisie / Modification d'un contact");
        // The number in a button's name is its index in the group, which is the contact's coding.
        // "M." is 3 for the client but 2 here, so copying the client's number unchanged would be
        // wrong.
        EXPECT_TRUE(ctDans<QRadioButton>(d, "RgCivilite_2")->isChecked());
        EXPECT_EQ(ctDans<QLineEdit>(d, "EdInterlocuteur")->text(), "DURAND Paul");
        EXPECT_EQ(ctDans<QLineEdit>(d, "EdTel")->text(), "298123456");
        EXPECT_EQ(ctDans<QLineEdit>(d, "EdPort")->text(), "612345678");
        EXPECT_TRUE(ctDans<QCheckBox>(d, "CbEnvoiFact")->isChecked());
        // The invoice box is ticked from the start, and a contact that receives invoices is
        // refused without an address.
        ctTaper(d, "EdMail", "paul.durand@exemple.fr");
        ctDans<QAbstractButton>(d, "BtnEnregistrer")->click();
    });
    f.clic("BtnCreerContact");
    ASSERT_EQ(ctContacts(f).RecordCount(), 1);
    EXPECT_EQ(ctContacts(f).FieldByName("CLI_CIVILITE").AsInteger(), 2);
    EXPECT_EQ(ctChamp(ctContacts(f), "ENVOI_FACT"), "T");
    EXPECT_TRUE(f.w<QWidget>("BtnModifierContact")->isEnabled());

    inNextModal([](QWidget* d) {
        EXPECT_EQ(ctDans<QLineEdit>(d, "EdInterlocuteur")->text(), "");
        // An index of -1 means that no title is picked: nothing is carried over from the client or
        // from the first contact.
        EXPECT_EQ(ctDans<TRadioGroup>(d, "RgCivilite")->ItemIndex(), -1);
        EXPECT_FALSE(ctDans<QCheckBox>(d, "CbEnvoiFact")->isChecked());
        ctDans<QAbstractButton>(d, "RgCivilite_1")->click();
        ctTaper(d, "EdInterlocuteur", "DURAND Anne");
        ctDans<QAbstractButton>(d, "BtnEnregistrer")->click();
    });
    f.clic("BtnCreerContact");
    ASSERT_EQ(ctContacts(f).RecordCount(), 2);
    f.clic("BtnEnregistrer");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    // LIST joins the rows into one string, so a single comparison covers names, titles and invoice
    // flags. The inner query sorts by name, which puts Anne (1, "Mme", no invoices) before Paul
    // (2, "M.", invoices).
    EXPECT_EQ(
        ValeurSql("SELECT LIST(CLI_INTERLOCUTEUR || ':' || CLI_CIVILITE || ':' || ENVOI_FACT, ' ') FROM "
                  "(SELECT * FROM CONTACT_CLIENT WHERE CLI_CODE = 'CL001' ORDER BY CLI_INTERLOCUTEUR)")
            .toString(),
        "DURAND Anne:1:F DURAND Paul:2:T");
}

TEST(FicheClientContacts, ARefusedContactKeepsTheDialogOpenOnItsField) {
    Fiche f;
    f.modifier();
    f.page("Contacts");
    // Starts false and is set only inside the dialog's script, so the check after the click also
    // fails if the dialog never opened.
    bool resteOuvert = false;
    inNextModal([&](QWidget* d) {
        // Invoices by mail without an address.
        ctDans<QAbstractButton>(d, "BtnEnregistrer")->click();
        EXPECT_TRUE(
            shownContains(MessageSeam::Kind::Erreur, "vous devez saisir une adresse e-mail pour ce contact"));
        resteOuvert = d->isVisible();
        // Lets pending focus events be handled before the focused widget is read.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), ctDans<QWidget>(d, "EdMail"))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
        ctDans<QAbstractButton>(d, "BtnFermer")->click();
    });
    f.clic("BtnCreerContact");
    EXPECT_TRUE(resteOuvert);
    // "Fermer" drops the contact being created.
    EXPECT_TRUE(ctContacts(f).IsEmpty());
}

TEST(FicheClientContacts, CancelOfAModifiedContactPutsItBackAndCardCancelBringsADeletedOneBack) {
    // The contact is inserted by a lambda given to the constructor, so that the card finds it when
    // it opens. "Comptable" and title 2 are the values that must come back after the cancel.
    Fiche f([] {
        ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_FONCTION, CLI_CIVILITE, "
                    "ENVOI_FACT) VALUES ('CL001', 'LE GALL Yann', 'Comptable', 2, 'F')");
    });
    f.modifier();
    f.page("Contacts");
    inNextModal([](QWidget* d) {
        // Changes a text and a title, so that the way back is checked for both kinds of field.
        ctTaper(d, "EdFonction", "Gerant");
        ctDans<QAbstractButton>(d, "RgCivilite_0")->click();
        // The answer must be queued before the key is sent, since Escape raises the question at
        // once.
        MessageSeam::queueAnswer(true);
        QTest::keyClick(ctDans<QWidget>(d, "EdFonction"), Qt::Key_Escape);
    });
    f.clic("BtnModifierContact");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), QStringList{"Voulez-vous annuler votre saisie ?"});
    // Cancelling the dialog undoes the contact's fields but must leave the dataset in edit, as the
    // card is still being modified.
    EXPECT_EQ(ctContacts(f).State(), TDataSetState::dsEdit);
    EXPECT_EQ(ctChamp(ctContacts(f), "CLI_FONCTION"), "Comptable");
    EXPECT_EQ(ctContacts(f).FieldByName("CLI_CIVILITE").AsInteger(), 2);

    // Deleted at once, without a question; the card's "Annuler" brings it back.
    MessageSeam::clear();
    f.clic("BtnSupprimerContact");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_TRUE(ctContacts(f).IsEmpty());
    // Without this, the card's cancel could ask for a confirmation that has no queued answer.
    ParamGene->SetConfAnnulation(false);
    f.clic("BtnAnnuler");
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CONTACT_CLIENT WHERE CLI_CODE = 'CL001'").toInt(), 1);
    // Reopens the card's datasets so that the last count comes from a fresh read and not from what
    // the deletion left in memory.
    f.md->OuvrirSatellites();
    EXPECT_EQ(ctContacts(f).RecordCount(), 1);
}
