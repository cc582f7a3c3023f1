#include "companion/ui/StyleCompagnon.h"

#include "companion/ui/ImagesCompagnon.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QWidget>

namespace sap {
namespace {

int gApplications = 0;

const char* const kStyle = R"(
QWidget { font-family: "Segoe UI", "Noto Sans", "DejaVu Sans"; }
QDialog { background: white; }
QFrame[role="barreTitre"] { background: #CB7575; }
QFrame[role="panneauGris"] { background: #F5F5F5; }
QFrame[role="panneau"] { background: white; }
QLabel { color: #353848; background: transparent; }
QLabel:disabled { color: #a0a0a0; }
QLabel[role="titre"] { color: #F4EDDE; background: #CB7575; font-size: 16px; font-weight: bold; }
QLabel[role="obligatoire"] { color: red; }
QFrame#SV, QWidget#catMenuItems { background: #A3C9C7; }
QWidget#catMenuItems QToolButton { background: #A3C9C7; border: none; color: black; padding-left: 8px;
                                   text-align: left; min-height: 40px; max-height: 40px; }
QWidget#catMenuItems QToolButton:hover, QWidget#catMenuItems QToolButton:pressed { background: #CB7575; }
QWidget#catMenuItems QToolButton:disabled { color: #6f6f6f; }
QAbstractButton[role="tuile"] { background: #CB7575; border: 1px solid #CB7575; color: black; }
QAbstractButton[role="bouton"] { background: white; border: 1px solid white; border-radius: 4px; color: black; }
QAbstractButton[role="bouton"]:hover, QAbstractButton[role="bouton"]:pressed,
QAbstractButton[role="tuile"]:hover, QAbstractButton[role="tuile"]:pressed { border: 1px solid #CB7575; }
QAbstractButton[role="bouton"]:disabled { color: #a0a0a0; }
QPushButton[role="verre"] { background: #E0E0E0; border: 1px solid #737373; color: black; }
QPushButton[role="verre"]:hover { background: #CB7575; border-color: #CB7575; color: white; }
QPushButton[role="verreListe"] { background: white; border: 1px solid #ABABAB; color: #1E3E50; }
QPushButton[role="verreListe"]:hover { background: #1E90FF; border-color: #1E90FF; color: white; }
QPushButton:disabled { color: #a0a0a0; }
QLineEdit, QAbstractSpinBox, QPlainTextEdit, QTextEdit, QDateEdit {
    color: #353848; background: white; border: 1px solid #ABABAB; }
QLineEdit:focus, QAbstractSpinBox:focus, QPlainTextEdit:focus, QTextEdit:focus { border-color: #CB7575; }
QLineEdit:disabled, QAbstractSpinBox:disabled { background: silver; }
QComboBox { color: black; background: white; border: 1px solid #ABABAB; }
QComboBox:focus { border-color: #1059B1; }
QComboBox QAbstractItemView { selection-background-color: #1E3E50; selection-color: white; }
QTableView { border: 1px solid #ABABAB; gridline-color: #D4D4D4; background: white;
             alternate-background-color: #F5F5F5; selection-background-color: #EF9E9F; selection-color: black; }
QHeaderView::section { background: white; color: #353848; font-weight: bold; border: none;
                       border-bottom: 1px solid #ABABAB; padding: 2px 4px; }
QRadioButton, QCheckBox { color: #353848; background: transparent; }
QGroupBox { color: #353848; }
QProgressBar { border: 1px solid #ABABAB; background: white; text-align: center; }
QProgressBar::chunk { background: #CB7575; }
QTabWidget::pane { border: none; }
*[erreurSaisie="true"] { border: 1px solid red; }
)";

// The roles of a component by its class and name.
void scRole(QWidget* w) {
    const QString nom = w->objectName();
    const QString majuscules = nom.toUpper();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        QString role =
            majuscules == QLatin1String("LBLTITLE") ? QStringLiteral("titre") : QStringLiteral("texte");
        if (l->text().trimmed().toUpper() == QLatin1String("* CHAMPS OBLIGATOIRES"))
            role = QStringLiteral("obligatoire");
        w->setProperty("role", role);
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Glass buttons and the side menu's own keep their look.
        if (b->property("role").isValid() ||
            (b->parentWidget() && b->parentWidget()->objectName() == QLatin1String("catMenuItems")))
            return;
        w->setProperty("role", NomTuileMenu(nom) ? QStringLiteral("tuile") : QStringLiteral("bouton"));
        if (majuscules.startsWith(QLatin1String("BTNRETOUR")))
            b->setIcon(ImageAqua(9));
        return;
    }
    if (auto* t = qobject_cast<QTableView*>(w)) {
        t->setAlternatingRowColors(true);
        return;
    }
    if (qobject_cast<QFrame*>(w) && QLatin1String(w->metaObject()->className()) == QLatin1String("QFrame")) {
        if (majuscules == QLatin1String("PNLTOOLBAR"))
            w->setProperty("role", QStringLiteral("barreTitre"));
        else if (NomPanneauGris(nom))
            w->setProperty("role", QStringLiteral("panneauGris"));
        else if (nom != QLatin1String("SV"))
            w->setProperty("role", QStringLiteral("panneau"));
        w->setAttribute(Qt::WA_StyledBackground, true);
    }
}

} // namespace

bool NomTuileMenu(const QString& nom) {
    static const QSet<QString> kTuiles = {
        "BtnParametrage",
        "BtnParametrage_Appli",
        "BtnParametrageMessagerie",
        "BtnExercice",
        "BtnParamTVA",
        "BtnTaux",
        "BtnContFormPro",
        "BtnACRE",
        "BtnPosteTreso",
        "BtnBanque",
        "BtnUnite",
        "BtnCatJur",
        "BtnCodePostaux",
        "BtnTypeSuivi",
        "BtnFamille",
        "BtnSousFamille",
        "BtnEcoPart",
        "BtnEcheancePai",
        "BtnModePaiement",
        "BtnArticlesPrestations",
        "BtnGestionDeStock",
        "BtnGestionClients",
        "BtnGestionContacts",
        "BtnMnuHistoriqueClient",
        "BtnMnuExporterCli",
        "BtnMnuImporterCli",
        "BtnMnuNote",
        "BtnMnuCarte",
        "BtnMnuMailCli",
        "BtnMnuPrepaDeclaTVA",
        "BtnMnuPrepaAcompteTVA",
        "BtnMnuRapportParTauxTVA",
        "BtnMnuRapportDetailleTVA",
        "BtnMntGrandLivre",
        "BtnMnuBordereauxChq",
        "BtnMnuChargesSociales",
        "BtnMnuReglementChargesSoc",
        "BtnMnuJournaux",
        "BtnMnuResultatCA",
        "BtnPlanComptable",
        "BtnMnuRecettes",
        "BtnMnuDepenses",
        "BtnMnuLivreTreso",
        "BtnMnuReglementEnAtt",
        "BtnMnuReglementseffectues",
        "BtnMnuVirement",
        "BtnBordereauRemiseChq",
        "BtnMnuGestionChargesSociales",
        "BtnMnuGestionRgltChargesSoc",
        "BtnMnuGestListeAttestations",
        "BtnMnuGestResultatCA",
        "BtnMnuGestAttestationSP",
    };
    return kTuiles.contains(nom);
}

bool NomPanneauGris(const QString& nom) {
    static const QSet<QString> kPanneaux = {
        "ADVPANELBTNHAUT",
        "ADVPANELBTNBAS",
        "PNLSEPARATION",
        "PNLPCHIFFRESCLES",
        "PNLCHIFFRESCLESFACT",
        "PNLCHRGMOISGLOBAL1",
        "PNLCHRGMOISGLOBAL3",
        "PNLCHRGANNEEGLOBAL1",
        "PNLCHRGANNEEGLOBAL3",
        "PNLFACTENATTENTE1",
        "PNLFACTENATTENTE3",
        "PNLFACTENATTENTE5",
        "PNLCHIFFRESCLES1",
        "PNLCHIFFRESCLES3",
        "PNLCHIFFRESCLES5",
        "PNLTOPCLIENTS1",
        "PNLTOPCLIENTS3",
        "PNLTOPCLIENTS5",
        "PNLTOPARTICLES1",
        "PNLTOPARTICLES3",
        "PNLTOPARTICLES5",
        "PNLCOMPTACHARGESMOIS1",
        "PNLCOMPTACHARGESMOIS3",
        "PNLCOMPTACHARGESMOIS5",
        "PNLCOMPTACHARGESANNEE1",
        "PNLCOMPTACHARGESANNEE3",
        "PNLCOMPTACHARGESANNEE5",
        "PNLCPTTRESO1",
        "PNLCPTTRESO3",
        "PNLTVA1",
        "PNLTVA3",
        "PNLRECHERCHE",
    };
    return kPanneaux.contains(nom.toUpper());
}

void InitComposant(QWidget* fenetre) {
    if (!fenetre || fenetre->property("styleCompagnon").toBool())
        return;
    fenetre->setProperty("styleCompagnon", true);
    ++gApplications;
    for (QWidget* w : fenetre->findChildren<QWidget*>())
        scRole(w);
    // The window's own rules, if any, come after and win.
    fenetre->setStyleSheet(QString::fromUtf8(kStyle) + fenetre->styleSheet());
}

int NombreApplicationsStyle() {
    return gApplications;
}

void MarquerErreurSaisie(QWidget* champ, const QString& raison) {
    if (!champ)
        return;
    champ->setProperty("erreurSaisie", true);
    champ->setToolTip(raison);
    champ->style()->unpolish(champ);
    champ->style()->polish(champ);
}

void EffacerErreurSaisie(QWidget* champ) {
    if (!champ || !champ->property("erreurSaisie").toBool())
        return;
    champ->setProperty("erreurSaisie", false);
    champ->setToolTip(QString());
    champ->style()->unpolish(champ);
    champ->style()->polish(champ);
}

} // namespace sap
