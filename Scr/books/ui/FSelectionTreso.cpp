/*
 * Asks for a period and a treasury account, then prints the treasury book or draws its graph. Both
 * actions pass through DatesValides first and work on the same data module, md_. Printing fills it
 * through Construire before the report is created from it, while the graph hands it to
 * ConstruireGraphTreso. The dates and the account list are set at the first display, not in the
 * constructor.
 */
#include "books/ui/FSelectionTreso.h"

#include "books/core/MTreso.h"
#include "books/ui/EtatTreso.h"
#include "books/ui/FTresoGraph.h"
#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// Builds the controls and their handlers but leaves dates and accounts empty until showEvent. The
// data module is given this dialog as its parent.
TFrmSelectionTreso::TFrmSelectionTreso(QWidget* parent) : TForm(parent), md_(new TMdTreso(this)) {
    setObjectName(QStringLiteral("FrmSelectionTreso"));
    setWindowTitle(QStringLiteral("Sélection"));
    resize(440, 250);
    EntreeValide([this] { BtnOuiClick(); });
    EchapFerme(Fermeture::Reject);

    HTMLabel1 = new THTMLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setGeometry(16, 12, 408, 40);
    HTMLabel1->setHTMLText(
        QStringLiteral("Sélection de la période de visualisation <B>du livre de trésorerie</B>"));
    const auto legende = [this](const QString& texte, int y) {
        auto* l = new QLabel(texte, this);
        l->setGeometry(40, y, 130, 22);
    };
    legende(QStringLiteral("Date de début"), 62);
    legende(QStringLiteral("Date de fin"), 94);
    legende(QStringLiteral("Poste de trésorerie"), 126);
    EdDateDebut = new TPlannerDatePicker(this);
    EdDateDebut->setObjectName(QStringLiteral("EdDateDebut"));
    EdDateDebut->setGeometry(180, 60, 130, 24);
    EdDateDebut->setToolTip(QStringLiteral("Sélectionner la date de début de période"));
    EdDateFin = new TPlannerDatePicker(this);
    EdDateFin->setObjectName(QStringLiteral("EdDateFin"));
    EdDateFin->setGeometry(180, 92, 130, 24);
    EdDateFin->setToolTip(QStringLiteral("Sélectionner la date de fin de période"));
    for (TPlannerDatePicker* p : {EdDateDebut, EdDateFin}) {
        // The handlers capture p by value because the loop variable is gone when they run; each
        // picker thus checks its own text.
        p->OnKeyPress = [p](QChar& key) { DateKey2(key, p); };
        p->OnExit = [p] {
            // An empty field may be left freely, so the user can clear a date and move on;
            // DatesValides refuses it later.
            if (!p->text().trimmed().isEmpty())
                ControleDate(p->text(), p);
        };
    }
    CbPosteTreso = new QComboBox(this);
    CbPosteTreso->setObjectName(QStringLiteral("CbPosteTreso"));
    CbPosteTreso->setGeometry(180, 124, 220, 24);
    CbPosteTreso->setToolTip(QStringLiteral("Sélectionner le poste de trésorerie"));
    CbssTot = new QCheckBox(QStringLiteral("Sous-Totaux mensuels"), this);
    CbssTot->setObjectName(QStringLiteral("CbssTot"));
    CbssTot->setGeometry(180, 156, 220, 22);
    CbssTot->setToolTip(
        QStringLiteral("Cocher cette case si vous souhaitez visualiser des sous-totaux par mois"));
    BtnOui = Bouton(this, "BtnOui", QStringLiteral("Valider"))
                 .bulle(QStringLiteral("Imprimer le livre de trésorerie à partir de la sélection"))
                 .taille(100, 34);
    BtnOui->move(110, 200);
    // Despite its name this button opens the graph; leaving the dialog is the part of BtnFermer.
    BtnNon = Bouton(this, "BtnNon", QStringLiteral("Graphique"))
                 .bulle(QStringLiteral("Afficher le graphique"))
                 .taille(100, 34);
    BtnNon->move(220, 200);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(100, 34);
    BtnFermer->move(330, 200);
    RelierGarde(BtnOui, &QPushButton::clicked, this, &TFrmSelectionTreso::BtnOuiClick);
    RelierGarde(BtnNon, &QPushButton::clicked, this, &TFrmSelectionTreso::BtnNonClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmSelectionTreso::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // The set-up runs once. Showing the dialog again keeps the dates and the account the user had
    // chosen.
    if (montre_)
        return;
    montre_ = true;
    ColorerBoutonSurvol(BtnOui, 0xE7128E, 0xD7128E);
    for (QPushButton* b : {BtnNon, BtnFermer})
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    EdDateDebut->setDate(WDtDebEx);
    EdDateFin->setDate(WDtFinEx);
    CbPosteTreso->clear();
    // The click methods compare the combo's text with this exact word to recognise the choice of
    // all accounts, so the three places must change together.
    CbPosteTreso->addItem(QStringLiteral("Tous"));
    // Closing first makes Open run the query again if it was already active, and the loop then
    // starts at the first row.
    md_->QrBanque->Close();
    md_->QrBanque->Open();
    for (; !md_->QrBanque->Eof(); md_->QrBanque->Next())
        CbPosteTreso->addItem(TexteChamp(*md_->QrBanque, "RBA_NOM"));
    CbPosteTreso->setCurrentIndex(0);
}

// Checks in order that both dates are filled in, that each is a valid date, and that they are in
// sequence. The comparison comes last because it needs two usable dates. The same day twice is
// accepted and gives a period of one day.
bool TFrmSelectionTreso::DatesValides() {
    // Always returns false, which lets each check report, move the focus and leave in a single
    // return.
    const auto refuser = [](const QString& message, QWidget* focus) {
        MessageDlgErreur(message);
        focus->setFocus();
        return false;
    };
    if (EdDateDebut->text().trimmed().isEmpty())
        return refuser(
            QStringLiteral(
                "<B>La date de début de période</B> est obligatoire, veuillez vérifier votre saisie"),
            EdDateDebut);
    if (EdDateFin->text().trimmed().isEmpty())
        return refuser(
            QStringLiteral(
                "<B>La date de fin de période</B> est obligatoire, veuillez vérifier votre saisie"),
            EdDateFin);
    ControleDate(EdDateDebut->text(), EdDateDebut);
    ControleDate(EdDateFin->text(), EdDateFin);
    if (EdDateFin->Date() < EdDateDebut->Date())
        return refuser(
            QStringLiteral(
                "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie"),
            EdDateDebut);
    return true;
}

// Returns false without touching md_ when the dates are refused. The wait cursor ends with the
// method, so it is gone before the print choice appears.
bool TFrmSelectionTreso::Construire() {
    if (!DatesValides())
        return false;
    HourglassGuard sablier;
    md_->Construire(CbPosteTreso->currentText(), EdDateDebut->Date(), EdDateFin->Date());
    return true;
}

void TFrmSelectionTreso::BtnNonClick() {
    // The same checks of the dates as "Valider".
    if (!DatesValides())
        return;
    const QString compte = CbPosteTreso->currentText();
    const QDate debut = EdDateDebut->Date(), fin = EdDateFin->Date();
    GraphTreso graph;
    // The title starts as the combo's text and is replaced by the first series' title only for a
    // single account. The isEmpty test matters because first() must not be called on an empty
    // list.
    QString poste = compte;
    {
        // Limits the wait cursor to the computation; the modal graph window opens after the block.
        HourglassGuard sablier;
        graph = ConstruireGraphTreso(*md_, compte, debut, fin);
        if (compte != QLatin1String("Tous") && !graph.series.isEmpty())
            poste = graph.series.first().titre;
    }
    TFrmTreso_Graph fenetre(graph, debut, fin, poste, this);
    fenetre.exec();
}

// Fills md_ before asking for the print choice, because the label, the report and the final
// balance below are all read from it.
void TFrmSelectionTreso::BtnOuiClick() {
    if (!Construire())
        return;
    const std::optional<TChoixImpression> choix = ChoixImpression(this);
    if (!choix)
        return;
    const QString compte = CbPosteTreso->currentText();
    // Stays empty when all accounts are chosen or the account query is not open.
    QString libelle;
    if (compte != QLatin1String("Tous") && md_->QrRechBanque->Active())
        libelle = TexteChamp(*md_->QrRechBanque, "RBA_LIB");
    LivreTresoConstruit livre = CreerLivreTreso(*md_, compte, libelle, CbssTot->isChecked(),
                                                choix->NoirEtBlanc, EdDateDebut->Date(), EdDateFin->Date());
    TValeursEtat v;
    v.CodeEtat = livre.code;
    // The account name goes along only for the codes T3 and T4; the other codes carry an empty
    // text.
    v.Texte = livre.code == QLatin1String("T3") || livre.code == QLatin1String("T4") ? compte : QString();
    v.DateDebut = QDateTime(EdDateDebut->Date(), QTime(0, 0));
    v.DateFin = QDateTime(EdDateFin->Date(), QTime(0, 0));
    // The totals come from the report object and the balance from the data module, so both must
    // exist already at this point.
    v.TotalRecettes = livre.etat->FTotalRecettes;
    v.TotalDepenses = livre.etat->FTotalDepenses;
    v.SoldeFinal = md_->SoldeFinal();
    // The cast fixes the type stored in Donnees: an any_cast must ask for exactly TDataSet*, not
    // the derived class. Only the pointer is stored, so md_ must keep the dataset alive while the
    // output uses it.
    v.Donnees = static_cast<TDataSet*>(md_->CdsTreso);
    SortirEtat(*livre.etat->Etat(), choix->Choix, std::move(v), this);
}
