/*
 * Builds the entry form for one postal-code row of the shared module and binds its controls to the
 * module's data source. The row must be in insert or edit state before construction, because the
 * constructor reads that state once to decide whether the postal code can be typed. The base form
 * receives the table and the save action, then the controls one by one through AjouterChamp, up to
 * Terminer. While the form exists, the module can reach its controls through the MontrerControle
 * callback, which the destructor takes away.
 */
#include "clients/ui/FAjoutModCP.h"

#include "clients/core/MCodePostaux.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "platform/ui/FieldBinder.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TFrmAjoutModCP::TFrmAjoutModCP(TMdCodePostaux* md, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Code postal"), md->TblCodePostaux, [md] { md->Enregistrer(); },
          {QStringLiteral("CODE_POSTAL"), QStringLiteral("VILLE")}, parent),
      md_(md) {
    setObjectName(QStringLiteral("FrmAjoutModCP"));
    TSDataSource* ds = md_->DsCodePostaux;
    const auto edit = [this, ds](const QString& nom, const char* champ, int longueur, int largeur) {
        auto* e = new TAdvEdit(this);
        e->setObjectName(nom);
        e->setMaxLength(longueur);
        e->setFixedWidth(largeur);
        FieldBinder::Bind(e, ds, QString::fromLatin1(champ));
        return e;
    };
    EdCodePostal = edit(kEdCodePostal, "CODE_POSTAL", 10, 110);
    EdCodePostal->setEditType(TAdvEditType::etUppercase);
    // an existing pair keeps its postal code
    EdCodePostal->setEnabled(md_->TblCodePostaux->State() == TDataSetState::dsInsert);
    EdVille = edit(kEdVille, "VILLE", 54, 360);
    EdVille->setEditType(TAdvEditType::etUppercase);
    // The countries are read afresh before the combo box and the label look anything up in them.
    md_->QrPays->Close();
    md_->QrPays->Open();
    CbPays = new QComboBox(this);
    CbPays->setObjectName(kCbPays);
    CbPays->setFixedWidth(260);
    FieldBinder::BindLookup(CbPays, ds, QStringLiteral("PAYS"), md_->DsPays, QStringLiteral("CODE_ISO"),
                            QStringLiteral("CODE_LIB"));
    LblLibPays = new QLabel(this);
    LblLibPays->setObjectName(QStringLiteral("LblLibPays"));
    // The name is looked up from the PAYS value held in the row, not from the combo box, so the
    // same function serves the first display at the end of the constructor, before any choice is
    // made.
    const auto libellePays = [this] {
        const QString choisi = md_->TblCodePostaux->FieldByName(QStringLiteral("PAYS")).AsString();
        LblLibPays->setText(
            md_->QrPays->Lookup(QStringLiteral("CODE_ISO"), choisi, QStringLiteral("LIB_PAYS")).toString());
    };
    connect(CbPays, &QComboBox::currentIndexChanged, this, libellePays);
    EdCodeInsee = edit(QStringLiteral("EdCodeInsee"), "CODE_INSEE", 5, 80);

    AjouterChamp(QStringLiteral("Code postal*"), EdCodePostal);
    AjouterChamp(QStringLiteral("Commune *"), EdVille);
    AjouterChamp(QStringLiteral("Pays"), CbPays, LblLibPays);
    AjouterChamp(QStringLiteral("Code INSEE"), EdCodeInsee);
    // Object name, caption and field of each read-only line. The captions hold accents and go
    // through fromUtf8; the other two are plain ASCII.
    const struct {
        const char* nom;
        const char* libelle;
        const char* champ;
    } lectures[] = {
        {"DBTxtRegion", "Région", "REGION"},       {"DBTxtDepartement", "Département", "DEPARTEMENT"},
        {"DBTxtStatut", "Statut", "STATUT"},       {"DBTxtCanton", "Code Canton", "CODE_CANTON"},
        {"DBTxtLatitude", "Latitude", "LATITUDE"}, {"DBTxtLongitude", "Longitude", "LONGITUDE"},
    };
    for (const auto& l : lectures) {
        auto* t = new QLabel(this);
        t->setObjectName(QString::fromLatin1(l.nom));
        t->setFrameShape(QFrame::StyledPanel);
        t->setFixedWidth(300);
        FieldBinder::Bind(t, ds, QString::fromLatin1(l.champ));
        AjouterChamp(QString::fromUtf8(l.libelle), t);
    }
    Terminer();
    // Each call places its second widget after its first, so the chain is built from start to end;
    // the read-only labels stay out of it.
    setTabOrder(EdCodePostal, EdVille);
    setTabOrder(EdVille, CbPays);
    setTabOrder(CbPays, EdCodeInsee);
    setTabOrder(EdCodeInsee, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    libellePays();
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    setFixedSize(560, 420);
}

TFrmAjoutModCP::~TFrmAjoutModCP() {
    // The callback captured this form, which the module does not belong to; left in place, it
    // would call into a destroyed object.
    md_->MontrerControle = nullptr;
}

// A disabled field cannot take the focus, so an existing row starts on the commune and a new one
// on the postal code.
void TFrmAjoutModCP::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    (EdCodePostal->isEnabled() ? EdCodePostal : EdVille)->setFocus();
}
