/*
 * Provides the small windows opened from the contract list: the choice of an end date, the change
 * of number and the invoices of a contract. The two entry windows derive from TDialogueSaisie and
 * put their rules in Verifier, which asks TMdContrats and returns either a refusal with the
 * control to focus or nothing. The end date is handed back to the caller, whereas the new number
 * is written by the window itself. DialoguesFacturationContrat bundles the questions that
 * invoicing a term needs to ask the user.
 */
#include "contracts/ui/DialoguesContrat.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/Navigation.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contracts/core/MContrats.h"
#include "contracts/ui/FenetreConsultation.h"
#include "sales/ui/FNumFact.h"
#include "sales/ui/FSelectionDateFact.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
TDialogueSaisie::Options OptionsDateFin() {
    TDialogueSaisie::Options o;
    o.nom = QStringLiteral("FrmSelectionDateFinContrat");
    o.titre = QStringLiteral("Sélection de la date de fin de contrat");
    o.entete = QStringLiteral("Sélectionner la <B>date de fin</B> du contrat");
    o.libelle = QStringLiteral("Date de fin");
    o.bulleValider = QStringLiteral("Valider la date de fin de contrat");
    o.bulleAnnuler = QStringLiteral("Annuler");
    o.annuler = true;
    return o;
}
TDialogueSaisie::Options OptionsNumero(const QString& numero) {
    TDialogueSaisie::Options o;
    o.nom = QStringLiteral("FrmModNumContrat");
    o.titre = QStringLiteral("Modification numéro de contrat");
    // The heading is read as HTML because of its bold tags, so the number is escaped: a "<" or "&"
    // in it is shown as typed.
    o.entete = QStringLiteral("Saisir le nouveau <B> numéro de contrat </B> (actuel : ") +
               numero.toHtmlEscaped() + QLatin1Char(')');
    o.libelle = QStringLiteral("Nouveau numéro");
    o.bulleValider = QStringLiteral("Valider le nouveau numéro de contrat");
    o.bulleAnnuler = QStringLiteral("Annuler");
    o.annuler = true;
    return o;
}
} // namespace

TFrmSelectionDateFinContrat::TFrmSelectionDateFinContrat(const QString& numContrat, const QDate& debut,
                                                         QWidget* parent)
    : TDialogueSaisie(OptionsDateFin(), parent), debut_(debut) {
    EdDateFin = ChampDate(QStringLiteral("Sélectionner la date de fin de contrat"));
    PlacerChamp(EdDateFin);
    // A contract with no invoiced term has no date to propose, and the field is then left as it
    // was created.
    const QDate proposee = TMdContrats::DateFinProposee(numContrat);
    if (proposee.isValid())
        EdDateFin->setDate(proposee);
}

// A missing date is passed on as a null QDate, so that ControleDateFin words that refusal too.
// Reading *date further down relies on this: a null date must go on being refused there.
Controle TFrmSelectionDateFinContrat::Verifier() {
    const std::optional<QDate> date = DateSaisie(EdDateFin);
    const QString refus = TMdContrats::ControleDateFin(date.value_or(QDate()), debut_);
    if (!refus.isEmpty())
        return Refus(refus, {}, QStringLiteral("EdDateFin"));
    date_ = *date;
    return std::nullopt;
}

// Nothing is stored here; closing the contract with the date returned is up to the caller.
std::optional<QDate> SaisirDateFinContrat(const QString& numContrat, const QDate& debut, QWidget* parent) {
    TFrmSelectionDateFinContrat f(numContrat, debut, parent);
    if (f.exec() != QDialog::Accepted)
        return std::nullopt;
    return f.Date();
}

TFrmModNumContrat::TFrmModNumContrat(const QString& numContrat, QWidget* parent)
    : TDialogueSaisie(OptionsNumero(numContrat), parent), ancien_(numContrat) {
    EdNouveauNum = ChampTexte("EdNouveauNum", 15, QStringLiteral("Saisir le nouveau numéro de contrat"));
    PlacerChamp(EdNouveauNum);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

// The renumbering belongs to the check itself, so an accepted window means that the contract
// already bears its new number. If Renumeroter throws, neither the message nor the acceptance
// follows.
Controle TFrmModNumContrat::Verifier() {
    const QString nouveau = EdNouveauNum->text();
    const QString refus = TMdContrats::ControleNouveauNumero(nouveau);
    if (!refus.isEmpty())
        return Refus(refus, {}, QStringLiteral("EdNouveauNum"));
    TMdContrats::Renumeroter(ancien_, nouveau);
    MessageDlgInfo(QStringLiteral("Le numéro de contrat ") + ancien_ +
                   QStringLiteral(" a été remplacé par le numéro ") + nouveau);
    return std::nullopt;
}

bool ModifierNumContrat(const QString& numContrat, QWidget* parent) {
    TFrmModNumContrat f(numContrat, parent);
    return f.exec() == QDialog::Accepted;
}

TFrmFacturesAssociees::TFrmFacturesAssociees(const QString& numContrat, QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmFacturesAssociees"));
    setWindowTitle(QStringLiteral("Factures associées au contrat"));
    // The terms lead and the invoices are joined to them, so a term stays listed even when FACTDEV
    // has no such invoice. The test on DF_TYPE must stay in the join: in the WHERE it would remove
    // those terms.
    QrFactures =
        CreerRequete(this, "QrFactures",
                     QStringLiteral("SELECT C.DF_NUM, C.DATE_DEBUT_CONTRAT, C.DATE_FIN_CONTRAT, F.DF_DATE, "
                                    "F.DF_MONTANT, F.DF_VALIDE, F.DF_REGLEE, F.DF_DATE_REGLEE, F.DF_ANNULEE "
                                    "FROM CONTRATS_FACTURE C LEFT JOIN FACTDEV F ON F.DF_NUM = C.DF_NUM AND "
                                    "F.DF_TYPE = 'FA' WHERE C.DF_NUM_CO = :N ORDER BY C.INDICE"));
    QrFactures->ParamByName(QStringLiteral("N")).SetAsString(numContrat);
    QrFactures->Open();
    // The three parts are for positive, negative and zero amounts; a zero shows as a dash.
    QrFactures->FieldByName(QStringLiteral("DF_MONTANT"))
        .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;-"));
    source_ = CreerSource(this, "DsFactures", QrFactures);
    GrdFactures = CreerGrille(
        this, "GrdFactures", source_,
        {{QStringLiteral("DF_NUM"), QStringLiteral("N° Facture"), {}, 120},
         {QStringLiteral("DATE_DEBUT_CONTRAT"), QStringLiteral("Période du"), {}, 90},
         {QStringLiteral("DATE_FIN_CONTRAT"), QStringLiteral("Période au"), {}, 90},
         {QStringLiteral("DF_DATE"), QStringLiteral("Date facturation"), {}, 124},
         {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 90},
         {QStringLiteral("DF_VALIDE"), QStringLiteral("Validée"), Qt::AlignCenter, 60, QStringLiteral("T")},
         {QStringLiteral("DF_REGLEE"), QStringLiteral("Réglée"), Qt::AlignCenter, 60, QStringLiteral("T")},
         {QStringLiteral("DF_DATE_REGLEE"), QStringLiteral("le..."), {}, 90},
         {QStringLiteral("DF_ANNULEE"), QStringLiteral("Annulée"), Qt::AlignCenter, 60,
          QStringLiteral("T")}});
    // Held by the window so that the navigation buttons' structure lives as long as the grid it
    // serves.
    navigation_ = DisposerConsultation(*this, GrdFactures, QrFactures);
    // The window is for viewing, with nothing to cancel, so Escape closes it as accepted.
    EchapFerme(Fermeture::Accept);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(860, 380);
}

// Defined here and not in the header, where BoutonsNavigation is only declared: the unique_ptr
// needs the full type to destroy it.
TFrmFacturesAssociees::~TFrmFacturesAssociees() = default;

bool AfficherFacturesContrat(const QString& numContrat, QWidget* parent) {
    TFrmFacturesAssociees f(numContrat, parent);
    return f.exec() == QDialog::Accepted;
}

// The two lambdas that open a window keep the bare parent pointer, so parent must outlive the
// structure returned. The confirmation does not use it.
DialoguesFacturation DialoguesFacturationContrat(QWidget* parent) {
    DialoguesFacturation d;
    d.ConfirmerValidation = [](const QString& texte, const QString& question) {
        return MessageDlgInfoAsk(texte, question);
    };
    d.SelectDateFact = [parent](const QString& type) { return SelectDateFact(type, parent); };
    d.SaisieNumFact = [parent](const QString& type) { return SaisieNumFact(type, parent); };
    return d;
}
