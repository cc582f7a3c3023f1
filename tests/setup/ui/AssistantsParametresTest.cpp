// The translations' and the trading entities' assistants, run from the real settings window on
// the fixture's company, as the user runs them: every step typed, checked, cancelled, saved.
#include "common/core/UCommun.h"
#include "common/ui/EditeurPied.h"
#include "common/ui/RadioGroup.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/MParametrage.h"
#include "settings/ui/FenetreParametrageFixture.h"
#include "setup/ui/AssistantInstallation.h"
#include "setup/ui/FEntites.h"
#include "setup/ui/FLangueEtape1.h"
#include "support/ui/ModalDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

// Texts read as texts in the failures.
static void PrintTo(const QString& texte, std::ostream* os) {
    *os << '"' << texte.toStdString() << '"';
}

namespace {

// The settings window on the page of the languages (14) or of the entities (24), both lists
// switched on, the assistants registered as the program registers them.
struct Parametres {
    FenetreParam f;
    explicit Parametres(int page, bool confirmation = false, const std::function<void()>& avant = {})
        : f(page, [confirmation, avant] {
              ExecuterSql(
                  QStringLiteral("UPDATE PARAM_GENE_APPLI SET MULTI_LINGUE = 'T', MULTI_ENTITES = 'T', "
                                 "CONF_ANNULATION = '%1'")
                      .arg(confirmation ? "T" : "F"));
              if (avant)
                  avant();
              InstallerFenetresInstallation();
          }) {}
    TMdParametrage& md() const { return *f.frm->MdParametrage(); }
};

// Runs the assistant that the button opens, driven by `drive`; the assistant is closed
// (cancelled) if the drive left it open, so that a failed expectation never hangs the test.
template <class A>
void assistant(const Parametres& p, const char* bouton, const std::function<void(A&)>& drive) {
    bool vu = false;
    inNextModal([&](QWidget* w) {
        const auto fin = qScopeGuard([w] {
            if (w->isVisible())
                static_cast<QDialog*>(w)->reject();
        });
        auto* a = qobject_cast<A*>(w);
        ASSERT_NE(a, nullptr) << w->objectName().toStdString();
        a->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(a));
        QApplication::processEvents();
        vu = true;
        drive(*a);
    });
    auto* b = p.f.w<QPushButton>(bouton);
    ASSERT_TRUE(b->isEnabled()) << bouton;
    b->click();
    EXPECT_TRUE(vu) << bouton;
}

QWidget* page(TAssistantPages& a) {
    return a.PcPages->currentWidget();
}
template <class T> T* w(TAssistantPages& a, const QString& nom) {
    T* t = page(a)->findChild<T*>(nom);
    EXPECT_NE(t, nullptr) << nom.toStdString();
    return t;
}
// Types into an edit of the step shown as the user does: focus, select all, keys.
void saisir(TAssistantPages& a, const QString& nom, const QString& texte) {
    auto* e = w<QLineEdit>(a, nom);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    if (!texte.isEmpty())
        QTest::keyClicks(e, texte);
}
void clic(TAssistantPages& a, const char* bouton) {
    w<QPushButton>(a, QString::fromLatin1(bouton))->click();
}
QString focus() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}
QString erreurs() {
    return shownTexts(MessageSeam::Kind::Erreur).join(" | ");
}

// What the tests type into each text of a language: a text of its own, within its size.
QString valeur(const ColonneLangue& c, int taille) {
    if (QByteArray(c.colonne) == "CODE_LANG")
        return QStringLiteral("EN");
    return (QStringLiteral("t ") + QString::fromLatin1(c.colonne).toLower()).left(taille);
}
// Every text of the step typed; then "Etape Suivante" when asked.
void remplirEtape(TFrmLangueEtape1& a, int etape, bool suivant = true) {
    for (const ColonneLangue& c : ColonnesLangue())
        if (c.etape == etape && !c.pied && (a.Assistant().Creation() || QByteArray(c.colonne) != "CODE_LANG"))
            saisir(a, NomControleColonne(c.colonne),
                   valeur(c, a.Assistant().Ligne().FieldByName(QString::fromLatin1(c.colonne)).Size()));
    if (suivant) {
        clic(a, "BtnSuivant");
        EXPECT_EQ(a.Etape(), etape + 1) << erreurs().toStdString();
    }
}

QString etape(int n) {
    return QStringLiteral("TFrmLangueEtape%1").arg(n);
}

} // namespace

TEST(AssistantLangue, SixStepsTypedThenTheSettingsSaveWriteTheRowWithItsPrintedHeights) {
    Parametres p(14);
    assistant<TFrmLangueEtape1>(p, "BtnNouveau", [&](TFrmLangueEtape1& a) {
        EXPECT_EQ(a.windowTitle(), "Traduction - Etape #1 - Nommage des documents");
        EXPECT_EQ(focus(), "EdCodeLang");
        EXPECT_EQ(w<QPushButton>(a, "BtnAnnuler")->text(), "Annuler");
        EXPECT_EQ(w<QPushButton>(a, "BtnAnnuler")->toolTip(), "Annuler la saisie en cours");
        EXPECT_EQ(w<QPushButton>(a, "BtnSuivant")->text(), "Etape     Suivante");
        EXPECT_EQ(page(a)->findChild<QPushButton*>("BtnPrecedent"), nullptr);
        remplirEtape(a, 1);
        EXPECT_EQ(a.windowTitle(), "Traduction - Etape #2 - Traduction des éléments d'entête de document");
        EXPECT_EQ(focus(), "EdEntPhone");
        EXPECT_EQ(w<QPushButton>(a, "BtnAnnuler")->text(), "Annuler");
        for (int n = 2; n <= 4; ++n)
            remplirEtape(a, n);
        remplirEtape(a, 5);
        EXPECT_EQ(w<QPushButton>(a, "BtnSuivant")->text(), "Terminer");
        // The footers of step 6 stay as a new row has them: empty documents.
        clic(a, "BtnSuivant");
    });
    TDataSet& q = *p.md().QrLanguage;
    EXPECT_EQ(q.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM LANGUAGE").toInt(), 0); // nothing written before the save
    p.f.enregistrer();
    ASSERT_EQ(erreurs(), "");
    ASSERT_EQ(ValeurSql("SELECT COUNT(*) FROM LANGUAGE").toInt(), 1);
    for (const ColonneLangue& c : ColonnesLangue()) {
        if (c.pied)
            continue;
        const QString lu =
            ValeurSql(QStringLiteral("SELECT %1 FROM LANGUAGE WHERE CODE_LANG = 'EN'").arg(c.colonne))
                .toString();
        EXPECT_EQ(lu, valeur(c, q.FieldByName(QString::fromLatin1(c.colonne)).Size())) << c.colonne;
    }
    for (const PiedLangue& pied : kPiedsLangue)
        EXPECT_EQ(ValeurSql(QStringLiteral("SELECT %1 FROM LANGUAGE").arg(pied.hauteur)).toInt(),
                  TEditeurPied::HauteurImprimee(
                      ValeurSql(QStringLiteral("SELECT %1 FROM LANGUAGE").arg(pied.colonne)).toString()))
            << pied.hauteur;
    EXPECT_TRUE(ValeurSql("SELECT DATE_FIN_CONTRAT FROM LANGUAGE").isNull());

    // "Modifier": the code is the key and stays; everything else shows and can change.
    assistant<TFrmLangueEtape1>(p, "BtnModifier", [&](TFrmLangueEtape1& a) {
        EXPECT_FALSE(w<QLineEdit>(a, "EdCodeLang")->isEnabled());
        EXPECT_EQ(w<QLineEdit>(a, "EdCodeLang")->text(), "EN");
        EXPECT_EQ(focus(), "EdNomFacture");
        EXPECT_EQ(w<QLineEdit>(a, "EdNomFacture")->text(), "t nom_facture");
        saisir(a, "EdNomFacture", "Invoice");
        for (int n = 1; n <= 6; ++n)
            clic(a, "BtnSuivant");
        EXPECT_FALSE(a.isVisible()) << erreurs().toStdString();
    });
    p.f.enregistrer();
    EXPECT_EQ(ValeurSql("SELECT NOM_FACTURE FROM LANGUAGE WHERE CODE_LANG = 'EN'").toString(), "Invoice");
    EXPECT_EQ(ValeurSql("SELECT NOM_DEVIS FROM LANGUAGE WHERE CODE_LANG = 'EN'").toString(), "t nom_devis");
}

TEST(AssistantLangue, EachRequiredTextEmptyOrBlankIsRefusedWithItsMessageAndTheCursorInItsField) {
    // Steps 1 to 4, the columns in the order they are checked, and the text each message names:
    // the caption the step shows, never a column's name.
    const struct {
        int etape;
        const char* colonne;
        const char* libelle;
    } requis[] = {
        {1, "CODE_LANG", "Code Langue"},
        {1, "LIBELLE_LANG", "Libellé langue"},
        {1, "NOM_FACTURE", "Facture"},
        {1, "NOM_DEVIS", "Devis"},
        {1, "NOM_ACOMPTE", "Acompte"},
        {1, "NOM_AVOIR", "Avoir sur facture"},
        {1, "NOM_AVOIR_ACOMPTE", "Avoir d'acompte"},
        {1, "NOM_BDC", "Bon de Commande"},
        {1, "NOM_BDC_FOUR", "Bon de Commande Fournisseur"},
        {1, "NOM_CONTRAT", "Contrat"},
        {2, "ENT_PHONE", "Téléphone (entreprise)"},
        {2, "ENT_FAX", "Fax (Entreprise)"},
        {2, "ENT_PORT", "Portable (entreprise)"},
        {2, "ENT_MAIL", "Adresse mail (entreprise)"},
        {2, "ENT_WEB", "Site Web (entreprise)"},
        {2, "REF_NUMERO", "Numéro"},
        {2, "REF_DATE", "Date"},
        {2, "REF_CODE_CLIENT", "Code Client"},
        {2, "REF_REGLEMENT", "Règlement"},
        {2, "REF_ECHEANCE", "Echéance"},
        {2, "REF_REFERENCE", "Référence"},
        {2, "REF_COMMENTAIRE", "Commentaire"},
        {2, "COL_REFERENCE", "Référence"},
        {2, "COL_DESIGNATION", "Désignation"},
        {2, "COL_QTE_HR", "Quantité / Heure"},
        {2, "COL_PU", "Prix unitaire"},
        {2, "COL_TOTBRUT", "Total brut"},
        {2, "COL_REMISE", "Remise"},
        {2, "COL_MONTANT", "Montant"},
        {2, "REGLEE_LE", "Réglée le "},
        {2, "REF_DEDUCTION_AVOIR", "Déduction avoir"},
        {2, "DATE_LIVRAISON", "Date de livraison"},
        {2, "DATE_VALIDITE", "Date de validité"},
        {2, "MOD_A_RECEPTION", "A réception"},
        {3, "MOD_MODALITES", "Modalités et conditions de réglement"},
        {3, "MOD_DATEPAI", "Date de paiement"},
        {3, "MOD_MODPAI", "Mode de paiement"},
        {3, "MOD_TX_PEN", "Taux pénalités de retard"},
        {3, "RECAP_TOTAL", "Total (Récapitulatif)"},
        {3, "RECAP_FDP", "Frais de port"},
        {3, "RECAP_FDD", "Frais de dossier"},
        {3, "RECAP_REMISE", "Remise (Récapitulatif)"},
        {3, "RECAP_TOT_NET", "Total net (Récapitulatif)"},
        {3, "RECAP_RGLT_ACPT", "Règlement acompte"},
        {3, "RECAP_ACOMPTE_DEMANDE", "Acompte demandé"},
        {3, "RECAP_ACOMPTE_VERSE", "Acompte versé"},
        {3, "RECAP_AVOIR", "Avoir (Récapitulatif)"},
        {3, "RECAP_NETAPAYER", "Net à payer"},
        {3, "AV_MNT_AVOIR", "Montant avoir"},
        {3, "AV_MNT_REMBOURSE", "Montant remboursé"},
        {3, "AV_A_REMBOURSER", "A rembourser"},
        {4, "ML_TVA_NON_APPLIC", "TVA non applicable..."},
        {4, "ML_40E", "Modalités pénalités (40 €)"},
        {4, "ML_DATE_CACHET", "Date, cachet & signature précédés de \"Bon pour accord\""},
        {4, "ML_CACHET", "Date & signature précédés de \"Bon pour accord\""},
        {4, "ML_NOT_RCS", "Dispensé d'immatriculation au registre du commerce et des sociétés (RCS)"},
        {4, "ML_NOT_RM", "Dispensé d'immatriculation au registre des métiers (RM)"},
        {4, "ML_RCS", "Immatriculé au registre du commerce et des sociétés (RCS)"},
        {4, "ML_RM", "Immatriculé au registre des métiers (RM)"},
    };
    Parametres p(14);
    assistant<TFrmLangueEtape1>(p, "BtnNouveau", [&](TFrmLangueEtape1& a) {
        for (int n = 1; n <= 4; ++n) {
            remplirEtape(a, n, false);
            int i = 0;
            for (const auto& r : requis) {
                if (r.etape != n)
                    continue;
                const QString champ = NomControleColonne(r.colonne);
                const QString avant = w<QLineEdit>(a, champ)->text();
                // Empty, then only blanks (the code takes two at most).
                for (const QString& vide :
                     {QString(), QStringLiteral("   ").left(r.etape == 1 && i == 0 ? 2 : 3)}) {
                    saisir(a, champ, vide);
                    MessageSeam::clear();
                    clic(a, "BtnSuivant");
                    EXPECT_EQ(erreurs(),
                              QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire").arg(r.libelle))
                        << r.colonne;
                    EXPECT_EQ(focus(), champ) << r.colonne;
                    EXPECT_EQ(a.Etape(), n) << r.colonne;
                }
                saisir(a, champ, avant);
                ++i;
            }
            MessageSeam::clear();
            clic(a, "BtnSuivant");
            ASSERT_EQ(a.Etape(), n + 1) << erreurs().toStdString();
        }
    });
}

TEST(AssistantLangue, ACodeTakenInTheDatabaseOrByAPendingLanguageIsRefused) {
    Parametres p(14, false, [] {
        ExecuterSql("INSERT INTO LANGUAGE (CODE_LANG, LIBELLE_LANG) VALUES ('DE', 'Deutsch')");
    });
    const QString existe = QStringLiteral("Le code langue saisi existe déjà, veuillez modifier votre saisie");
    // Leaving the group of the code for a text of the step: refused, the cursor back in the code.
    assistant<TFrmLangueEtape1>(p, "BtnNouveau", [&](TFrmLangueEtape1& a) {
        saisir(a, "EdCodeLang", "de");
        EXPECT_EQ(w<QLineEdit>(a, "EdCodeLang")->text(), "DE");
        saisir(a, "EdLibelleLang", "Allemand"); // within the group: nothing yet
        EXPECT_EQ(erreurs(), "");
        w<QLineEdit>(a, "EdNomFacture")->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(erreurs(), existe);
        EXPECT_EQ(focus(), "EdCodeLang");
        // "Etape Suivante" checks it again once the step is whole.
        remplirEtape(a, 1, false);
        saisir(a, "EdCodeLang", "DE");
        MessageSeam::clear();
        clic(a, "BtnSuivant");
        EXPECT_EQ(erreurs(), existe);
        EXPECT_EQ(focus(), "EdCodeLang");
        EXPECT_EQ(a.Etape(), 1);
    });
    // A language created in this window and not saved yet holds its code too.
    assistant<TFrmLangueEtape1>(p, "BtnNouveau", [&](TFrmLangueEtape1& a) {
        for (int n = 1; n <= 6; ++n)
            remplirEtape(a, n, n < 6);
        clic(a, "BtnSuivant");
    });
    assistant<TFrmLangueEtape1>(p, "BtnNouveau", [&](TFrmLangueEtape1& a) {
        remplirEtape(a, 1, false);
        MessageSeam::clear();
        clic(a, "BtnSuivant");
        EXPECT_EQ(erreurs(), existe);
        EXPECT_EQ(a.Etape(), 1);
    });
    p.f.enregistrer();
    EXPECT_EQ(ValeurSql("SELECT LIST(CODE_LANG) FROM (SELECT CODE_LANG FROM LANGUAGE ORDER BY CODE_LANG)")
                  .toString(),
              "DE,EN");
}

TEST(AssistantLangue, BackFromStepFourToTwoKeepsTheEntriesAndForwardChecksAgain) {
    Parametres p(14);
    assistant<TFrmLangueEtape1>(p, "BtnNouveau", [&](TFrmLangueEtape1& a) {
        for (int n = 1; n <= 3; ++n)
            remplirEtape(a, n);
        remplirEtape(a, 4, false);
        clic(a, "BtnPrecedent");
        clic(a, "BtnPrecedent");
        EXPECT_EQ(a.EtapeCourante(), etape(2));
        EXPECT_EQ(a.windowTitle(), "Traduction - Etape #2 - Traduction des éléments d'entête de document");
        EXPECT_EQ(w<QLineEdit>(a, "EdEntPhone")->text(), "t ent_phone");
        saisir(a, "EdEntPhone", "  ");
        MessageSeam::clear();
        clic(a, "BtnSuivant");
        EXPECT_EQ(erreurs(), "Le champ \"<B>Téléphone (entreprise)</B>\" est obligatoire");
        EXPECT_EQ(a.Etape(), 2);
        saisir(a, "EdEntPhone", "Phone");
        clic(a, "BtnSuivant");
        clic(a, "BtnSuivant");
        EXPECT_EQ(a.EtapeCourante(), etape(4));
        EXPECT_EQ(w<QLineEdit>(a, "EdMlRcs")->text(), "t ml_rcs");
    });
}

TEST(AssistantLangue, EveryEndBeforeTerminerPutsBackThisRowOnlyTheCancelButtonAskingFirst) {
    Parametres p(14, true);
    TDataSet& q = *p.md().QrLanguage;
    // A language created earlier in the window and not saved: it stays through every cancel.
    assistant<TFrmLangueEtape1>(p, "BtnNouveau", [&](TFrmLangueEtape1& a) {
        for (int n = 1; n <= 6; ++n)
            remplirEtape(a, n, n < 6);
        clic(a, "BtnSuivant");
    });
    ASSERT_TRUE(q.Locate("CODE_LANG", "EN"));
    const QString question = QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?");
    for (int fin = 1; fin <= 6; ++fin) {
        for (bool boutonAnnuler : {true, false}) {
            assistant<TFrmLangueEtape1>(p, "BtnNouveau", [&](TFrmLangueEtape1& a) {
                // Another code than the pending language's.
                remplirEtape(a, 1, false);
                saisir(a, "EdCodeLang", "IT");
                if (fin > 1) {
                    clic(a, "BtnSuivant");
                    ASSERT_EQ(a.Etape(), 2) << erreurs().toStdString();
                }
                for (int n = 2; n < fin; ++n)
                    remplirEtape(a, n);
                if (fin >= 2 && fin <= 4)
                    remplirEtape(a, fin, false);
                MessageSeam::clear();
                if (boutonAnnuler) {
                    MessageSeam::queueAnswer(false);
                    clic(a, "BtnAnnuler");
                    EXPECT_TRUE(a.isVisible()) << fin;
                    EXPECT_EQ(a.Etape(), fin);
                    MessageSeam::queueAnswer(true);
                    clic(a, "BtnAnnuler");
                    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk).size(), 2) << fin;
                } else {
                    a.close();
                    EXPECT_TRUE(shownTexts(MessageSeam::Kind::InfoAsk).isEmpty()) << fin;
                }
                EXPECT_FALSE(a.isVisible()) << fin;
            });
            EXPECT_EQ(q.State(), TDataSetState::dsBrowse);
            EXPECT_FALSE(q.Locate("CODE_LANG", "IT")) << fin << boutonAnnuler;
            EXPECT_TRUE(q.Locate("CODE_LANG", "EN")) << fin << boutonAnnuler;
        }
    }
    // An edited row gets back what it had when the assistant opened: the earlier change stays.
    ASSERT_TRUE(q.Locate("CODE_LANG", "EN"));
    assistant<TFrmLangueEtape1>(p, "BtnModifier", [&](TFrmLangueEtape1& a) {
        saisir(a, "EdNomFacture", "Abandon");
        clic(a, "BtnSuivant");
        a.close();
    });
    EXPECT_EQ(q.FieldByName("NOM_FACTURE").AsString(), "t nom_facture");
    p.f.enregistrer();
    EXPECT_EQ(ValeurSql("SELECT LIST(CODE_LANG || ':' || NOM_FACTURE) FROM LANGUAGE").toString(),
              "EN:t nom_facture");
}

TEST(AssistantLangue, AFooterTypedWithItsToolbarComesBackAsTypedAndOnlyItsWebLinksOpen) {
    Parametres p(14);
    QStringList ouverts;
    ScopedMember<std::function<void(const QString&)>> liens{AppContext.openLink,
                                                            [&](const QString& u) { ouverts << u; }};
    assistant<TFrmLangueEtape1>(p, "BtnNouveau", [&](TFrmLangueEtape1& a) {
        for (int n = 1; n <= 4; ++n)
            remplirEtape(a, n);
        remplirEtape(a, 5, false);
        auto* pied = w<QTextEdit>(a, "EdMlPiedFact");
        // In the invoices' footer: its toolbar serves, the quotes' waits.
        pied->setFocus();
        EXPECT_TRUE(w<QWidget>(a, "Barre_EdMlPiedFact")->isEnabled());
        EXPECT_FALSE(w<QWidget>(a, "Barre_EdMlPiedDevis")->isEnabled());
        QTest::keyClicks(pied, "Escompte");
        pied->selectAll();
        w<QToolButton>(a, "BtnGras_EdMlPiedFact")->click();
        auto* taille = w<QComboBox>(a, "CmbTailleMlPiedFact");
        taille->lineEdit()->selectAll();
        QTest::keyClicks(taille->lineEdit(), "14");
        QTest::keyClick(taille->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(focus(), "EdMlPiedFact");
        QTest::keyClick(pied, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(pied, Qt::Key_Return);
        w<QToolButton>(a, "BtnGras_EdMlPiedFact")->click();
        w<QToolButton>(a, "BtnPuces_EdMlPiedFact")->click();
        QTest::keyClicks(pied, "Voir www.lune.fr ");
        // A stored link of another kind is shown, never followed.
        QTextCursor c(pied->document());
        c.movePosition(QTextCursor::End);
        QTextCharFormat piege;
        piege.setAnchor(true);
        piege.setAnchorHref("javascript:alert(1)");
        c.insertText("ici", piege);
        pied->setTextCursor(c);
        const QRect r = pied->cursorRect(c);
        QTest::mouseClick(pied->viewport(), Qt::LeftButton, {}, r.center() - QPoint(5, 0));
        EXPECT_TRUE(ouverts.isEmpty()) << ouverts.join(", ").toStdString();
        clic(a, "BtnSuivant");
        clic(a, "BtnSuivant");
        EXPECT_FALSE(a.isVisible()) << erreurs().toStdString();
    });
    p.f.enregistrer();
    ASSERT_EQ(erreurs(), "");
    assistant<TFrmLangueEtape1>(p, "BtnModifier", [&](TFrmLangueEtape1& a) {
        for (int n = 1; n <= 4; ++n)
            clic(a, "BtnSuivant");
        QTextDocument* d = w<QTextEdit>(a, "EdMlPiedFact")->document();
        ASSERT_EQ(d->blockCount(), 2);
        QTextCursor premier(d->findBlockByNumber(0));
        premier.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(premier.block().text(), "Escompte");
        EXPECT_EQ(premier.charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(qRound(premier.charFormat().fontPointSize()), 14);
        EXPECT_EQ(premier.block().textList(), nullptr);
        const QTextBlock second = d->findBlockByNumber(1);
        ASSERT_NE(second.textList(), nullptr);
        EXPECT_EQ(second.textList()->format().style(), QTextListFormat::ListDisc);
        QTextCursor lien(second);
        lien.setPosition(second.position() + int(second.text().indexOf("www")) + 2);
        EXPECT_EQ(lien.charFormat().anchorHref(), "http://www.lune.fr");
        EXPECT_NE(lien.charFormat().fontWeight(), QFont::Bold);
        // The web link opens.
        const QRect r = w<QTextEdit>(a, "EdMlPiedFact")->cursorRect(lien);
        QTest::mouseClick(w<QTextEdit>(a, "EdMlPiedFact")->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(ouverts, QStringList{"http://www.lune.fr"});
        a.close();
    });
}

// --- Trading entities

TEST(AssistantEntite, StepOneRefusesAMissingNameABadMailAndAnExistingName) {
    Parametres p(24); // the fixture holds the entity "Atelier Lune"
    assistant<TFrmEntites>(p, "BtnNewEntite", [&](TFrmEntites& a) {
        EXPECT_EQ(a.windowTitle(), "Entité");
        EXPECT_EQ(focus(), "EdEntiteRaisoc");
        EXPECT_EQ(w<QPushButton>(a, "BtnAnnuler")->text(), "Annuler") << "the first step is cancelled too";
        const struct {
            const char* nom;
            const char* courriel;
            const char* message;
            const char* champ;
        } cas[] = {
            {"", "", "Le champ \"<B>Nom commercial</B>\" est obligatoire", "EdEntiteRaisoc"},
            {"   ", "", "Le champ \"<B>Nom commercial</B>\" est obligatoire", "EdEntiteRaisoc"},
            {"Boutique Soleil", "soleil@boutique",
             "Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie",
             "EdCourriel"},
            {"Atelier Lune", "", "Le nom commercial saisi existe déjà, veuillez modifier votre saisie",
             "EdEntiteRaisoc"},
        };
        for (const auto& c : cas) {
            saisir(a, "EdEntiteRaisoc", QString::fromUtf8(c.nom));
            saisir(a, "EdCourriel", QString::fromUtf8(c.courriel));
            MessageSeam::clear();
            clic(a, "BtnSuivant");
            EXPECT_EQ(erreurs(), QString::fromUtf8(c.message)) << c.nom;
            EXPECT_EQ(focus(), c.champ) << c.nom;
            EXPECT_EQ(a.Etape(), 1);
        }
        // Leaving the name for another text checks it at once.
        saisir(a, "EdEntiteRaisoc", "Atelier Lune");
        MessageSeam::clear();
        a.EdCourriel->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(erreurs(), "Le nom commercial saisi existe déjà, veuillez modifier votre saisie");
        EXPECT_EQ(focus(), "EdEntiteRaisoc");
        saisir(a, "EdEntiteRaisoc", "Boutique Soleil");
        saisir(a, "EdCourriel", "");
        MessageSeam::clear();
        clic(a, "BtnSuivant");
        EXPECT_EQ(a.EtapeCourante(), "TFrmEntite2") << erreurs().toStdString();
    });
}

TEST(AssistantEntite, ALogoLoadedIsWrittenReducedOnlyBySettingsSaveAndRemovedLikewise) {
    QTemporaryDir images;
    const QString source = images.filePath("grand logo.jpg");
    QImage grand(800, 400, QImage::Format_RGB32);
    grand.fill(QColor(20, 90, 160));
    ASSERT_TRUE(grand.save(source, "JPG"));
    Parametres p(24, false, [] {
        ExecuterSql("UPDATE OR INSERT INTO COULEUR_FACT (ID, COULEUR) VALUES (5, '$00ABCDEF') MATCHING (ID)");
    });
    ScopedMember<std::function<QString(QWidget*)>> choix{AppContext.pictureChoice,
                                                         [&](QWidget*) { return source; }};
    const QString logo = CheminLogoEntite("Boutique Soleil");
    ASSERT_EQ(QFileInfo(logo).absolutePath(), QFileInfo(WorkFolder::file("logo.jpg")).absolutePath());
    assistant<TFrmEntites>(p, "BtnNewEntite", [&](TFrmEntites& a) {
        saisir(a, "EdEntiteRaisoc", "Boutique Soleil");
        clic(a, "BtnSuivant");
        ASSERT_EQ(a.EtapeCourante(), "TFrmEntite2");
        EXPECT_FALSE(a.AdvPicture->isVisible());
        EXPECT_FALSE(a.BtnSupprimer->isEnabled());
        // A new entity's colours are "Bleu"; "Perso." shows the shared custom colour.
        EXPECT_EQ(a.Couleurs[0]->ItemIndex(), 0);
        EXPECT_FALSE(a.Selecteurs[0]->isEnabled());
        a.Couleurs[0]->Item(5)->click();
        EXPECT_TRUE(a.Selecteurs[0]->isEnabled());
        EXPECT_TRUE(a.Selecteurs[0]->styleSheet().contains("#efcdab"))
            << a.Selecteurs[0]->styleSheet().toStdString();
        clic(a, "BtnCharger");
        EXPECT_TRUE(a.AdvPicture->isVisible()) << erreurs().toStdString();
        EXPECT_TRUE(a.BtnSupprimer->isEnabled());
        for (int n = 2; n <= 5; ++n)
            clic(a, "BtnSuivant");
        EXPECT_FALSE(a.isVisible());
    });
    EXPECT_FALSE(QFile::exists(logo));
    p.f.enregistrer();
    ASSERT_EQ(erreurs(), "");
    QImage reduit(logo);
    EXPECT_EQ(reduit.size(), QSize(150, 75));
    EXPECT_EQ(
        ValeurSql("SELECT CHEM_LOGO || '/' || ID_COULEUR_FACT FROM ENTITE WHERE ENTITE_RAISOC = 'Boutique "
                  "Soleil'")
            .toString(),
        "logo_Boutique Soleil.jpg/5");
    for (const QString& f : QDir(QFileInfo(logo).absolutePath()).entryList(QDir::Files))
        EXPECT_FALSE(f.endsWith(".tmp")) << f.toStdString();

    ASSERT_TRUE(p.md().QrEntites->Locate("ENTITE_RAISOC", "Boutique Soleil"));
    assistant<TFrmEntites>(p, "BtnModifierEntite", [&](TFrmEntites& a) {
        EXPECT_FALSE(a.EdEntiteRaisoc->isEnabled());
        EXPECT_EQ(focus(), "EdCourriel");
        clic(a, "BtnSuivant");
        EXPECT_TRUE(a.AdvPicture->isVisible());
        MessageSeam::queueAnswer(true);
        clic(a, "BtnSupprimer");
        EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk,
                                  "Confirmez-vous la suppression du logo associé à cette entité ?"));
        EXPECT_FALSE(a.AdvPicture->isVisible());
        EXPECT_FALSE(a.BtnSupprimer->isEnabled());
        for (int n = 2; n <= 5; ++n)
            clic(a, "BtnSuivant");
    });
    EXPECT_TRUE(QFile::exists(logo));
    p.f.enregistrer();
    EXPECT_FALSE(QFile::exists(logo));
    EXPECT_EQ(ValeurSql("SELECT CHEM_LOGO FROM ENTITE WHERE ENTITE_RAISOC = 'Boutique Soleil'").toString(),
              "");
}

TEST(AssistantEntite, ACancelledEntityLeavesNoRowAndNoLogo) {
    QTemporaryDir images;
    const QString source = images.filePath("logo.jpg");
    QImage petit(120, 60, QImage::Format_RGB32);
    petit.fill(Qt::darkGreen);
    ASSERT_TRUE(petit.save(source, "JPG"));
    Parametres p(24, true);
    ScopedMember<std::function<QString(QWidget*)>> choix{AppContext.pictureChoice,
                                                         [&](QWidget*) { return source; }};
    for (int fin = 2; fin <= 5; ++fin) {
        assistant<TFrmEntites>(p, "BtnNewEntite", [&](TFrmEntites& a) {
            saisir(a, "EdEntiteRaisoc", "Abandon");
            clic(a, "BtnSuivant");
            clic(a, "BtnCharger");
            for (int n = 2; n < fin; ++n)
                clic(a, "BtnSuivant");
            EXPECT_EQ(a.Etape(), fin);
            if (fin % 2) {
                a.close();
            } else {
                MessageSeam::queueAnswer(true);
                clic(a, "BtnAnnuler");
            }
            EXPECT_FALSE(a.isVisible());
        });
        EXPECT_FALSE(p.md().QrEntites->Locate("ENTITE_RAISOC", "Abandon")) << fin;
    }
    p.f.enregistrer();
    EXPECT_FALSE(QFile::exists(CheminLogoEntite("Abandon")));
    EXPECT_EQ(ValeurSql("SELECT LIST(ENTITE_RAISOC) FROM ENTITE").toString(), "Atelier Lune");
}
