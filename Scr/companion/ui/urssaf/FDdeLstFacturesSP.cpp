/*
 * Lets the user pick one of a client's invoices within a period and hands it back to the payment
 * request. SelectFactureDdePaiement runs the window modally and reads the answer from the row on
 * which QrSelect stands when the dialog is accepted. The first show searches the current year and
 * the search button the period typed; both go through Recherche_Factures, which refills QrSelect.
 * The check and the detail view read that same current row, so the cursor of the list is the state
 * shared by the whole window.
 */
#include "companion/ui/urssaf/FDdeLstFacturesSP.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/core/urssaf/MDdeLstFacturesSP.h"
#include "companion/ui/urssaf/EntetesGrille.h"
#include "companion/ui/urssaf/PanneauPeriode.h"
#include "personalservices/core/MFacturesSP.h"
#include "platform/data/Field.h"
#include "platform/os/Clock.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sap {

namespace {

// Scales a width drawn for 96 dots per inch to the window's density. The product comes before the
// division so that the integer arithmetic loses only the last fraction: 114 at 120 dots per inch
// gives 13680 / 96 = 142, whereas 114 / 96 first would give 1 and then 120.
int lfEchelle(const QWidget* w, int pixels) {
    return pixels * w->logicalDpiX() / 96;
}

} // namespace

TFrmDdeLstFacturesSP::TFrmDdeLstFacturesSP(const QString& cliCode, QWidget* parent)
    : TFrmSelection_Aide(parent), _CliCode(cliCode), md_(new TMdDdeLstFacturesSP(this)) {
    setObjectName(QStringLiteral("FrmDdeLstFacturesSP"));
    Titre(QStringLiteral("Sélection de la facture à ajouter à la demande de paiement"));
    ActVerifier =
        CreerAction("ActVerifier", QStringLiteral("VERIFIER"), QStringLiteral("icone-valider-black"));
    ActVisualiser = CreerAction("ActVisualiser", QStringLiteral("VISUALISER"), QStringLiteral("BtnInfosDDE"));
    Menu({{ActValider, ActAnnuler}, {ActVerifier, ActVisualiser}});
    // Without the invoice detail's screen (its opener not registered), nothing to show.
    ActVisualiser->setEnabled(OuvreurDisponible(Ouvreurs::DetailFactureSP));

    const PanneauPeriode bande = CreerPanneauPeriode(Contenu(), QStringLiteral("Période du"));
    QWidget* periode = bande.panneau;
    EdDateDebut = bande.debut;
    EdDateFin = bande.fin;
    BtnRechercher = bande.rechercher;
    // Index 0 puts the period strip above what the base class has already laid out in the content
    // area.
    if (auto* l = qobject_cast<QVBoxLayout*>(Contenu()->layout()))
        l->insertWidget(0, periode);
    Colonnes({{QStringLiteral("DF_NUM"), QStringLiteral("N° facture"), {}, lfEchelle(this, 114)},
              {QStringLiteral("DF_REF"), QStringLiteral("Objet"), {}, lfEchelle(this, 279)},
              {QStringLiteral("DF_DATE"), QStringLiteral("Date"), {}, lfEchelle(this, 64)},
              {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), Qt::AlignRight | Qt::AlignVCenter,
               lfEchelle(this, 81)},
              {QStringLiteral("DF_VALIDE"), QStringLiteral("Validée"), Qt::AlignCenter, lfEchelle(this, 64),
               QStringLiteral("T")},
              {QStringLiteral("DF_REGLEE"), QStringLiteral("Réglée"), Qt::AlignCenter, lfEchelle(this, 64),
               QStringLiteral("T")},
              {QStringLiteral("DF_DATE_REGLEE"), QStringLiteral("le..."), {}, lfEchelle(this, 81)}});
    EntetesEntieres(DbgListe);
    // Index 2 is DF_DATE in the list above, counted from 0; a column inserted before it means
    // changing this number too.
    ColonneAuMoins(DbgListe, 2, QStringLiteral("00/00/0000"));
    RelierGarde(BtnRechercher, &QPushButton::clicked, this, &TFrmDdeLstFacturesSP::BtnRechercherClick);
    RelierGarde(ActVerifier, &QAction::triggered, this, [this] { ActVerifierExecute(); });
    RelierGarde(ActVisualiser, &QAction::triggered, this, [this] { ActVisualiserExecute(); });
    setTabOrder(EdDateDebut, EdDateFin);
    setTabOrder(EdDateFin, BtnRechercher);
    setTabOrder(BtnRechercher, DbgListe);
    const QDate aujourdhui = Clock::today();
    // Both bounds must be set before the window is shown, because showEvent takes them for the
    // first search. Opened on 15 March 2024, they are 1 January 2024 and 31 December 2024.
    EdDateDebut->setDate(QDate(aujourdhui.year(), 1, 1));
    EdDateFin->setDate(QDate(aujourdhui.year(), 12, 31));
    resize(960, 500);
}

void TFrmDdeLstFacturesSP::showEvent(QShowEvent* e) {
    TFrmSelection_Aide::showEvent(e);
    // Qt sends a show event each time the window appears again. The flag is raised before the work
    // starts, so the loading is not tried a second time even if it fails.
    if (montre_)
        return;
    montre_ = true;
    // The stored totals first, so that the amounts listed are those of the invoices as they are.
    try {
        TMdFacturesSP::MajMontant();
    } catch (const std::exception&) {
        // a total that could not be brought up to date is shown as it is stored
    }
    // Garde returns a callable, hence the last pair of parentheses, which runs the search at once.
    // Qt does not support exceptions that leave an event handler, so the search is not called bare
    // here.
    Garde([this] { Recherche_Factures(EdDateDebut->Date(), EdDateFin->Date()); })();
}

void TFrmDdeLstFacturesSP::Recherche_Factures(const QDate& debut, const QDate& fin) {
    TMdDdeLstFacturesSP::Recherche_Factures(*QrSelect, _CliCode, debut, fin);
    ActionMajBoutons();
}

void TFrmDdeLstFacturesSP::BtnRechercherClick() {
    const PeriodeSaisie p = LirePeriodeSaisie(EdDateDebut, EdDateFin);
    Recherche_Factures(p.debut, p.fin);
}

void TFrmDdeLstFacturesSP::ActVerifierExecute() {
    // Active is tested first, so IsEmpty is not asked of a closed query. The fields are read only
    // when there is a current row.
    const bool vide = !QrSelect->Active() || QrSelect->IsEmpty();
    const QString num = vide ? QString() : TexteChamp(*QrSelect, "DF_NUM");
    const QString type = vide ? QStringLiteral("FA") : TexteChamp(*QrSelect, "DF_TYPE");
    TMdDdeLstFacturesSP::Verification v;
    {
        // The inner block ends the life of the waiting window before a message box opens; v is
        // declared outside it to outlive the guard.
        AttenteGuard attente(TFenetreAttente::Chargement,
                             QStringLiteral("Chargement des données... veuillez patienter"));
        v = md_->Verifier(num, type, Clock::now());
    }
    if (v.erreurs == 0) {
        MessageDlgInfo(QStringLiteral("Aucune erreur détectée pour la facture N° ") + num);
        return;
    }
    if (MessageDlgInfoAsk(QStringLiteral("Contrôle terminé avec des erreurs"),
                          QStringLiteral("Cliquez sur Oui pour visualiser les erreurs")))
        AfficherMemoImport(this, QStringLiteral("Erreurs dans les services à la personne"), v.fichier);
}

void TFrmDdeLstFacturesSP::ActVisualiserExecute() {
    if (!QrSelect->Active() || QrSelect->IsEmpty())
        return;
    FactureSAPChoisie f{TexteChamp(*QrSelect, "CLI_CODE"), TexteChamp(*QrSelect, "DF_NUM"),
                        TexteChamp(*QrSelect, "DF_TYPE"),
                        QrSelect->FieldByName(QStringLiteral("DF_DATE")).AsDateTime().date(), false};
    OuvrirFenetre(Ouvreurs::DetailFactureSP, f, this);
}

std::optional<FactureDemandeChoisie> SelectFactureDdePaiement(const QString& cliCode, QWidget* parent) {
    TFrmDdeLstFacturesSP w(cliCode, parent);
    // The fields are read while w is alive: the window is local to this function and is destroyed
    // on return, so only values may leave it.
    if (w.exec() != QDialog::Accepted || !w.QrSelect->Active() || w.QrSelect->IsEmpty())
        return std::nullopt;
    return FactureDemandeChoisie{TexteChamp(*w.QrSelect, "DF_NUM"), TexteChamp(*w.QrSelect, "CLI_CODE"),
                                 w.QrSelect->FieldByName(QStringLiteral("DF_DATE")).AsDateTime().date()};
}

} // namespace sap
