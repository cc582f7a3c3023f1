#include "FenetresMailFixture.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/RadioGroup.h"
#include "mail/core/ParamMessagerie.h"
#include "mail/ui/FParamMessagerie_2.h"
#include "platform/data/Field.h"
#include "settings/objects/TEntreprise.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using MessageSeam::Kind;

struct Dialogue {
    FenetresMail f;
    TMdParamMessagerie md;
    std::unique_ptr<TFrmAccounts> w;
    explicit Dialogue(const QString& mailEntreprise = QStringLiteral("contact@orange.fr")) {
        ParamEnt->SetEntMail(mailEntreprise);
        ParamEnt->SetEntRaisoc(QStringLiteral("Atelier Lune"));
        w = std::make_unique<TFrmAccounts>(md);
        w->show();
    }
    void champ(const char* colonne, const QVariant& valeur) {
        md.TblParamMail->FieldByName(QString::fromLatin1(colonne)).SetValue(valeur);
    }
    // A complete account of the "Autre" choice.
    void complet() {
        champ("POP3_SERVEUR", QStringLiteral("pop.orange.fr"));
        champ("SMTP_SERVEUR", QStringLiteral("smtp.orange.fr"));
        w->EdPasswordPOP->setText(QStringLiteral("mdp-pop"));
        w->EdPasswordSMTP->setText(QStringLiteral("mdp-smtp"));
    }
};

TEST(TFrmAccounts, EachCheckTellsItsMessageAndTakesTheUserToItsField) {
    struct Cas {
        const char* nom;
        std::function<void(Dialogue&)> saisir;
        QList<bool> reponses;
        QString message; // empty: the question alone
        QString page, controle;
    };
    const Cas cas[] = {
        {"nom",
         [](Dialogue& d) { d.complet(), d.champ("NAME", QStringLiteral("  ")); },
         {},
         QStringLiteral("Le champ \"<B>NAME</B>\" est obligatoire"),
         kPageGeneralMail,
         kCtrlNomMail},
        {"adresse",
         [](Dialogue& d) { d.complet(), d.champ("ADR_MAIL", QString()); },
         {},
         QStringLiteral("Le champ \"<B>ADR_MAIL</B>\" est obligatoire"),
         kPageGeneralMail,
         kCtrlAdrMail},
        {"POP3 vide, non",
         [](Dialogue& d) {
             d.complet();
             d.champ("POP3_SERVEUR", QString());
             d.champ("USER_NAME_POP3", QString());
             d.w->EdPasswordPOP->clear();
         },
         {false},
         {},
         kPageServeursMail,
         kCtrlServeurPOP},
        {"Autre : le serveur POP3",
         [](Dialogue& d) { d.w->EdPasswordPOP->setText(QStringLiteral("x")); },
         {},
         QStringLiteral(
             "Le champ Serveur POP3 est obligatoire si vous renseignez le nom d'utilisateur et/ou le mot de "
             "passe"),
         kPageServeursMail,
         kCtrlServeurPOP},
        {"mot de passe POP3",
         [](Dialogue& d) { d.complet(), d.w->EdPasswordPOP->clear(); },
         {},
         QStringLiteral(
             "Le champ mot de passe est obligatoire si vous renseignez le serveur POP3 et/ou le nom "
             "d'utilisateur"),
         kPageServeursMail,
         kCtrlPasswordPOP},
        // User name and password are asked for only with the SMTP authentication ticked.
        {"mot de passe SMTP",
         [](Dialogue& d) {
             d.complet(), d.champ("LOGIN_SECURE_SMTP", QStringLiteral("T"));
             d.w->EdPasswordSMTP->clear();
         },
         {},
         QStringLiteral(
             "Le champ mot de passe est obligatoire si vous renseignez le serveur SMTP et/ou le nom "
             "d'utilisateur"),
         kPageServeursMail,
         kCtrlPasswordSMTP},
        {"utilisateur SMTP",
         [](Dialogue& d) {
             d.complet(), d.champ("LOGIN_SECURE_SMTP", QStringLiteral("T"));
             d.champ("USER_NAME_SMTP", QString());
         },
         {},
         QStringLiteral(
             "Le champ nom d'utilisateur est obligatoire si vous renseignez le serveur SMTP et/ou le mot de "
             "passe"),
         kPageServeursMail,
         kCtrlUserSMTP},
        {"port POP3 vidé sur Général",
         [](Dialogue& d) { d.complet(), d.champ("PORT_POP3", QVariant()); },
         {},
         QStringLiteral("Le champ \"<B>PORT_POP3</B>\" est obligatoire"),
         kPageAvanceMail,
         kCtrlPortPOP},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        Dialogue d;
        ASSERT_EQ(d.w->RgTypeMessagerie->ItemIndex(), tmAutre);
        k.saisir(d);
        for (bool r : k.reponses)
            MessageSeam::queueAnswer(r);
        d.w->BtnEnregistrer->click();
        EXPECT_EQ(shownTexts(Kind::Erreur), k.message.isEmpty() ? QStringList() : QStringList{k.message});
        EXPECT_EQ(shownTexts(Kind::InfoAsk).size(), k.reponses.size());
        EXPECT_EQ(d.w->PcPages->currentWidget()->objectName(), k.page);
        ASSERT_NE(d.w->focusWidget(), nullptr);
        EXPECT_EQ(d.w->focusWidget()->objectName(), k.controle);
        EXPECT_TRUE(d.w->isVisible());
        EXPECT_TRUE(ValeurSql("SELECT COUNT(*) FROM PARAM_MAIL").toInt() == 0);
    }
}

TEST(TFrmAccounts, ACompleteAccountIsSavedWithItsPasswordsSealedAndReopensAsSaved) {
    Dialogue d;
    d.complet();
    MessageSeam::queueAnswer(true);
    d.w->BtnEnregistrer->click();
    EXPECT_TRUE(shownBoxes().isEmpty()) << shownTexts(Kind::Erreur).join('|').toStdString();
    EXPECT_EQ(d.w->result(), QDialog::Accepted);
    EXPECT_EQ(ValeurSql("SELECT ID FROM PARAM_MAIL").toInt(), tmAutre);
    EXPECT_EQ(ValeurSql("SELECT NAME FROM PARAM_MAIL").toString(), QStringLiteral("Atelier Lune"));
    const QString scelle = ValeurSql("SELECT PASSWORD_SMTP FROM PARAM_MAIL").toString();
    EXPECT_TRUE(scelle.startsWith(QStringLiteral("sb1:")));
    EXPECT_EQ(SecretStore::unseal(scelle), QStringLiteral("mdp-smtp"));
    // The dialog reopened shows what was saved, passwords included: no preset applied again.
    TMdParamMessagerie md2;
    TFrmAccounts w2(md2);
    w2.show();
    EXPECT_EQ(w2.EdServeurSMTP->text(), QStringLiteral("smtp.orange.fr"));
    EXPECT_EQ(w2.EdPasswordSMTP->text(), QStringLiteral("mdp-smtp"));
    EXPECT_EQ(w2.EdPasswordPOP->text(), QStringLiteral("mdp-pop"));
    EXPECT_EQ(w2.EdPasswordPOP->echoMode(), QLineEdit::Password);
    w2.CbAfficherMdpPOP->setChecked(true);
    EXPECT_EQ(w2.EdPasswordPOP->echoMode(), QLineEdit::Normal);
}

TEST(TFrmAccounts, TheDesktopMailProgramIsSavedWithoutChecksAndEmptiesTheAccount) {
    Dialogue d(QStringLiteral("LUNE@GMAIL.COM"));
    EXPECT_EQ(d.w->RgTypeMessagerie->ItemIndex(), tmGMail);
    EXPECT_EQ(d.w->EdPortSMTP->text(), QStringLiteral("465"));
    d.w->RgTypeMessagerie->Item(tmProgrammeMail)->click();
    EXPECT_FALSE(d.w->EdNom->isEnabled());
    EXPECT_FALSE(d.w->CbAfficherMdpSMTP->isEnabled());
    EXPECT_TRUE(d.w->EdServeurSMTP->text().isEmpty());
    d.w->BtnEnregistrer->click();
    EXPECT_TRUE(shownBoxes().isEmpty());
    EXPECT_EQ(ValeurSql("SELECT ID FROM PARAM_MAIL").toInt(), 0);
    EXPECT_EQ(
        ValeurSql("SELECT COALESCE(NAME, '') || COALESCE(SMTP_SERVEUR, '') || COALESCE(PASSWORD_POP3, '') "
                  "FROM PARAM_MAIL")
            .toString(),
        QString());
    // The account takes the dialog's fields: none, so the mailings go to the desktop program.
    TclMailAccounts compte;
    compte.Name = QStringLiteral("avant");
    EnregistrerCompte(d.w->Saisie(), compte);
    EXPECT_TRUE(compte.Name.isEmpty());
}

TEST(TFrmAccounts, CancelDropsTheChangeAfterTheQuestionWhenTheSettingsAskIt) {
    Dialogue d;
    d.complet();
    d.w->BtnAnnuler->click();
    EXPECT_EQ(d.w->result(), QDialog::Rejected);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM PARAM_MAIL").toInt(), 0);
}

} // namespace
