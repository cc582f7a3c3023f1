// The personal-services page of the client card: the data the companion program sends to URSSAF
// for the immediate advance, read only once the client is registered.
#include "clients/ui/FAjoutModClient_2.h"
#include "clients/ui/FAjoutModClient_2Interne.h"
#include "clients/ui/FSAPSelCommuneNaiss.h"
#include "clients/ui/FSAPSelPaysNaiss.h"

#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "platform/data/Dataset.h"
#include "settings/core/AccesChamps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace {

// CLI_SAP's title: 1 "M.", 2 "Mme"; the group lists "Mme" then "M.".
int indexCiviliteSAP(int civilite) {
    // The group's order is the reverse of the stored codes: CIVILITE 2 selects item 0, 1 selects
    // item 1, and anything else, such as 0, gives -1, so no title is chosen.
    return civilite == 2 ? 0 : civilite == 1 ? 1 : -1;
}

// Puts the row in edit mode before a write, and leaves a row already being edited as it is, so
// several handlers can call it in turn.
void enEdition(TDataSet& ds) {
    if (!EnEdition(&ds))
        ds.Edit();
}

} // namespace

void TFrmAjoutModClient_2::relierSAP() {
    connect(CbxSAPActif, &QCheckBox::clicked, this, &TFrmAjoutModClient_2::CbxSAPActifClick);
    connect(CbxCivilite, &TRadioGroup::Click, this, &TFrmAjoutModClient_2::CbxCiviliteClick);
    connect(BtnSAPPaysNaiss, &QToolButton::clicked, this, &TFrmAjoutModClient_2::BtnSAPPaysNaissClick);
    connect(BtnSAPCommuneNaiss, &QToolButton::clicked, this, &TFrmAjoutModClient_2::BtnSAPCommuneNaissClick);
    EdSAPDateNaiss->OnKeyPress = [this](QChar& key) { DateKey(key, EdSAPDateNaiss); };
    // An empty date skips the check, so the field can be left blank on exit.
    EdSAPDateNaiss->OnExit = [this] {
        if (!EdSAPDateNaiss->text().isEmpty())
            ControleDate(EdSAPDateNaiss->text(), EdSAPDateNaiss);
    };
}

// Returns the position in the group, not the stored code: 0 is "Mme" and 1 is "M.", so a caller
// must convert it before comparing it with CIVILITE.
int TFrmAjoutModClient_2::CiviliteSAP() const {
    return CbxCivilite->ItemIndex();
}

void TFrmAjoutModClient_2::ChargerPageSAP() {
    // Closing before opening makes the four queries run again, so the page doesn't show rows kept
    // from an earlier load. The two street lists are refreshed only afterwards, once their data is
    // current.
    for (TDataSet* ds : std::initializer_list<TDataSet*>{md_->QrSAPPaysNaiss, md_->QrSAPCommuneNaiss,
                                                         md_->QrSAPLettreVoie, md_->QrSAPTypeVoie}) {
        ds->Close();
        ds->Open();
    }
    EdSAPLettreVoie->RefreshList();
    EdSAPTypeVoie->RefreshList();
    TDataSet& sap = *md_->TblcliSAP;
    CbxCivilite->SetItemIndex(indexCiviliteSAP(sap.FieldByName(QStringLiteral("CIVILITE")).AsInteger()));
    const QString urssaf = TexteChamp(sap, "ID_CLIENT_URSSAF").trimmed();
    LblIdUrssaf->setText(urssaf.isEmpty() ? QStringLiteral("Non inscrit") : urssaf);
    {
        // Loading the stored state must not pass for a user's change, so the box's signals are
        // held until this block ends.
        const QSignalBlocker bloque(CbxSAPActif);
        CbxSAPActif->setChecked(ChampVrai(sap, "ACTIF"));
    }
    if (!urssaf.isEmpty()) {
        // Registered with URSSAF: what was sent stays as it was.
        CbxSAPActif->setEnabled(false);
        // Registration wins over ACTIF: with an identifier present the fields stay locked even
        // when ACTIF is true, and md_ is told false as well.
        ActiverSaisieSAP(false);
    } else {
        CbxSAPActif->setEnabled(true);
        ActiverSaisieSAP(ChampVrai(sap, "ACTIF"));
    }
}

// Single switch for the whole entry area, used on loading and on each click of the box. It also
// passes the state on to md_, so enabling widgets elsewhere would leave the two out of step.
void TFrmAjoutModClient_2::ActiverSaisieSAP(bool actif) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             CbxCivilite, EdSAPNomNiass, EdSAPNomUsage, EdSAPPrenoms, EdSAPDateNaiss, EdSAPPaysNaiss,
             BtnSAPPaysNaiss, EdSAPTelPort, EdSAPMail, EdSAPNumVoie, EdSAPLettreVoie, EdSAPTypeVoie,
             EdSAPLibelleVoie, EdSAPComplement, EdSAPLieuDit, EdSAPCP, EdSAPCommune, EdSAPListCP,
             EdSAPListCommune})
        w->setEnabled(actif);
    // The birth commune needs two conditions: the page open for entry, and a birth country that
    // has communes. It is therefore kept out of the list above.
    ActiverCommuneNaissance(actif && !md_->PaysSansCommune(TexteChamp(*md_->TblcliSAP, "LIBPAYSNAISSANCE")));
    md_->SetCliSapActif(actif);
}

void TFrmAjoutModClient_2::ActiverCommuneNaissance(bool actif) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{LblSAPCommuneNaiss, EdSAPCommuneNaiss, BtnSAPCommuneNaiss})
        w->setEnabled(actif);
}

// By the time clicked arrives the box already holds its new state, so isChecked() gives the value
// to store as "T" or "F".
void TFrmAjoutModClient_2::CbxSAPActifClick() {
    TDataSet& sap = *md_->TblcliSAP;
    enEdition(sap);
    EcrireChamp(sap, "ACTIF", CbxSAPActif->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
    ActiverSaisieSAP(CbxSAPActif->isChecked());
}

void TFrmAjoutModClient_2::CbxCiviliteClick(int) {
    // The checks write the title back; choosing one is a change of the row.
    enEdition(*md_->TblcliSAP);
}

// A cancelled selection returns an empty optional and leaves before the row enters edit mode, so
// cancelling changes nothing.
void TFrmAjoutModClient_2::BtnSAPPaysNaissClick() {
    const std::optional<TChoixPaysNaissance> choix = SelectPaysNaissance(this);
    if (!choix)
        return;
    TDataSet& sap = *md_->TblcliSAP;
    enEdition(sap);
    EcrireChamp(sap, "CODEPAYSNAISSANCE", choix->code);
    // The label's rule switches the birth commune.
    EcrireChamp(sap, "LIBPAYSNAISSANCE", choix->libelle);
    // Uses the label just chosen, and needs no test of the active state because BtnSAPPaysNaiss is
    // itself disabled when entry is closed.
    ActiverCommuneNaissance(!md_->PaysSansCommune(choix->libelle));
}

// Code, label and department come from one choice and are written together so that they keep
// describing the same commune.
void TFrmAjoutModClient_2::BtnSAPCommuneNaissClick() {
    const std::optional<TChoixCommuneNaissance> choix = SelectCommuneNaissance(this);
    if (!choix)
        return;
    TDataSet& sap = *md_->TblcliSAP;
    enEdition(sap);
    EcrireChamp(sap, "CODECOMMUNENAISSANCE", choix->codeCommune);
    EcrireChamp(sap, "LIBELLECOMMUNENAISSANCE", choix->libelle);
    EcrireChamp(sap, "DEPARTEMENTNAISSANCE", choix->departement);
}
