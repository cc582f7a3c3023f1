/*
 * Edits one worker through widgets bound to the current row of TblIntervenants. The civility is
 * the exception: FormShow sets the combo from INT_CIV and the save callback hands its index to
 * Enregistrer. For the postal code and the town, eventFilter passes the focus-out to
 * SortieChampAdresse with adresse_ and requetes_, which the constructor fills. The row must be in
 * insert or edit before the window opens, as SaisieNouvelIntervenant does.
 */
#include "sales/ui/FAjoutModIntervenant.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "sales/core/MIntervenants.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {
// Used with etValidChars for the phones, the fax and the SIREN: a space, a dot or a leading "+" is
// not in the set.
const QString kChiffres = QStringLiteral("0123456789");
}

// The base is built before md_ is set. Its arguments therefore read the parameter md, and the
// callback, which reads md_, must not run until the construction is over.
TFrmAjoutModIntervenant::TFrmAjoutModIntervenant(TMdIntervenants* md, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Ajout / Modification d'un intervenant"), md->TblIntervenants,
          [this] {
              // The index is -1 when no civility is selected and is passed on as it is, so the
              // refusal of a missing civility does not happen here.
              md_->Enregistrer({CbCivilite->currentIndex(), ParamEnt->SpAssociationSap()});
          },
          {QStringLiteral("INT_CODE")}, parent),
      md_(md) {
    setObjectName(QStringLiteral("FrmAjoutModIntervenant"));
    using FicheClient::listeCP;
    using FicheClient::saisie;
    TSDataSource* ds = md_->DsIntervenants;
    DBTxtCode = new QLabel(this);
    DBTxtCode->setObjectName(QStringLiteral("DBTxtCode"));
    DBTxtCode->setFrameShape(QFrame::StyledPanel);
    DBTxtCode->setFixedWidth(90);
    FieldBinder::Bind(DBTxtCode, ds, QStringLiteral("INT_CODE"));
    CbCivilite = new QComboBox(this);
    CbCivilite->setObjectName(kCbCivilite);
    // The position in this list is what FormShow compares with INT_CIV: changing the order would
    // show stored workers under another civility.
    CbCivilite->addItems(CivilitesIntervenant());
    CbCivilite->setFixedWidth(120);
    // The widths are the columns': a longer text could not be written.
    EdNom = saisie(this, "EdNom", ds, "INT_NOM", 54);
    EdPrenom = saisie(this, "EdPrenom", ds, "INT_PRENOM", 26);
    EdAdresse1 = saisie(this, "EdAdresse1", ds, "INT_ADR1", 38);
    EdAdresse2 = saisie(this, "EdAdresse2", ds, "INT_ADR2", 38);
    EdLieuDit = saisie(this, "EdLieuDit", ds, "INT_LIEU_DIT", 38);
    EdBP = saisie(this, "EdBP", ds, "INT_BP", 10);
    EdCP = saisie(this, "EdCP", ds, "INT_CP", 10);
    EdListCP = listeCP(this, "EdListCP");
    EdVille = saisie(this, "EdVille", ds, "INT_VILLE", 54, TAdvEditType::etUppercase);
    EdListVille = listeCP(this, "EdListVille");
    // The casts give the braces a single element type; without them the list of mixed widget
    // classes would not compile.
    for (QWidget* w : {static_cast<QWidget*>(EdNom), static_cast<QWidget*>(EdPrenom),
                       static_cast<QWidget*>(EdAdresse1), static_cast<QWidget*>(EdAdresse2),
                       static_cast<QWidget*>(EdLieuDit), static_cast<QWidget*>(EdVille)})
        w->setMinimumWidth(300);
    for (QWidget* w :
         {static_cast<QWidget*>(EdBP), static_cast<QWidget*>(EdCP), static_cast<QWidget*>(EdListCP)})
        w->setFixedWidth(100);
    EdListVille->setMinimumWidth(300);
    CbPays = new TSDBLookupComboBox(this);
    CbPays->setObjectName(QStringLiteral("CbPays"));
    CbPays->SetListSource(md_->DsPays, QStringLiteral("LIB_PAYS"), QStringLiteral("LIB_PAYS"));
    CbPays->SetDataField(ds, QStringLiteral("INT_PAYS"));
    CbPays->setMinimumWidth(300);
    EdTel = saisie(this, "EdTel", ds, "INT_TEL", 10, TAdvEditType::etValidChars, kChiffres);
    EdPortable = saisie(this, "EdPortable", ds, "INT_PORTABLE", 10, TAdvEditType::etValidChars, kChiffres);
    EdFax = saisie(this, "EdFax", ds, "INT_FAX", 10, TAdvEditType::etValidChars, kChiffres);
    for (QWidget* w :
         {static_cast<QWidget*>(EdTel), static_cast<QWidget*>(EdPortable), static_cast<QWidget*>(EdFax)})
        w->setFixedWidth(120);
    EdMail = saisie(this, "EdMail", ds, "INT_MAIL", 100, TAdvEditType::etLowercase);
    EdMail->setMinimumWidth(300);
    EdSiren = saisie(this, "EdSiren", ds, "INT_SIREN", 9, TAdvEditType::etValidChars, kChiffres);
    EdSiren->setFixedWidth(120);

    AjouterChamp(QStringLiteral("Code"), DBTxtCode);
    AjouterChamp(QStringLiteral("Civilité *"), CbCivilite);
    AjouterChamp(QStringLiteral("Nom *"), EdNom);
    AjouterChamp(QStringLiteral("Prénom *"), EdPrenom);
    AjouterChamp(QStringLiteral("Adresse *"), EdAdresse1);
    AjouterChamp(QString(), EdAdresse2)->setObjectName(QStringLiteral("LblAdresse2"));
    AjouterChamp(QStringLiteral("Lieu dit"), EdLieuDit);
    AjouterChamp(QStringLiteral("B.P."), EdBP);
    // The field and its list share one form row, and FormShow starts with the field shown and the
    // list hidden. The town works the same way on the next row.
    AjouterChamp(QStringLiteral("C.P. / Ville *"), EdCP, EdListCP);
    AjouterChamp(QString(), EdVille, EdListVille);
    AjouterChamp(QStringLiteral("Pays"), CbPays);
    AjouterChamp(QStringLiteral("Tél. Fixe"), EdTel);
    AjouterChamp(QStringLiteral("Portable"), EdPortable);
    AjouterChamp(QStringLiteral("Fax"), EdFax);
    AjouterChamp(QStringLiteral("e-mail"), EdMail);
    // The label is kept because FormShow hides it together with EdSiren.
    LblSiren = AjouterChamp(QStringLiteral("SIREN de l'intervenant"), EdSiren);
    Terminer();
    // The chain names both the fields and their lists. Qt passes over hidden widgets when tabbing,
    // so the order holds whichever of the two is on screen.
    const QList<QWidget*> ordre = {CbCivilite,  EdNom,   EdPrenom,       EdAdresse1, EdAdresse2,
                                   EdLieuDit,   EdBP,    EdCP,           EdListCP,   EdVille,
                                   EdListVille, CbPays,  EdTel,          EdPortable, EdFax,
                                   EdMail,      EdSiren, BtnEnregistrer, BtnAnnuler, BtnFermer};
    // Starts at 1 because each call links a widget to the one before it: 20 widgets give 19 links.
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    // QrListeVille and QrCodePostaux are also the sources of the two lists bound below, so the
    // look-ups and the lists work on the same queries.
    requetes_ = {md_->QrRechCP, md_->QrListeVille, md_->QrCodePostaux};
    // The worker's pair is looked up whatever it held, and a postal code without commune is asked.
    adresse_ = {md_->TblIntervenants, "INT_CP",        "INT_VILLE", EdCP, EdVille, EdListCP,
                EdListVille,          &cpVilleTrouve_, true};
    auto* sourceCP = new TSDataSource(this);
    sourceCP->SetDataSet(md_->QrCodePostaux);
    auto* sourceVille = new TSDataSource(this);
    sourceVille->SetDataSet(md_->QrListeVille);
    // The list is bound to INT_CP, the field EdCP is bound to as well, so a choice in the list and
    // a typed code end in the same column. EdListVille and EdVille share INT_VILLE likewise.
    FieldBinder::BindLookup(EdListCP, ds, QStringLiteral("INT_CP"), sourceCP, QStringLiteral("CODE_POSTAL"),
                            QStringLiteral("CODE_POSTAL"));
    FieldBinder::BindLookup(EdListVille, ds, QStringLiteral("INT_VILLE"), sourceVille,
                            QStringLiteral("VILLE"), QStringLiteral("VILLE"));
    SuivreChoixListe(adresse_, this);
    // The module can then point at a control by its name. The callback holds this window, hence
    // its removal in the destructor.
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    resize(560, 640);
}

TFrmAjoutModIntervenant::~TFrmAjoutModIntervenant() {
    // The module belongs to the caller and can outlive the window: in SaisieNouvelIntervenant, md
    // is destroyed after fenetre. A callback left in place would point at a destroyed window.
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModIntervenant::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimizing. Running
    // FormShow then would put the civility back to the stored one and lose an unsaved choice.
    if (!e->spontaneous())
        DataAware::Guarded([this] { FormShow(); });
}

void TFrmAjoutModIntervenant::FormShow() {
    // Reopening runs the query again, and the combo's list is refreshed only after it, so that it
    // is built from the new rows.
    md_->QrPays->Close();
    md_->QrPays->Open();
    CbPays->RefreshList();
    EdCP->show();
    EdVille->show();
    EdListCP->hide();
    EdListVille->hide();
    // The same setting is passed to Enregistrer, so the display and the save agree on whether a
    // SIREN is expected.
    const bool association = ParamEnt->SpAssociationSap();
    EdSiren->setVisible(association);
    LblSiren->setVisible(association);
    // An index that names no civility (older rows) shows none.
    bool nombre = false;
    // INT_CIV is read as text: "1" selects the second entry, while a blank or a word leaves nombre
    // false and gives -1. A number equal to count() is already past the end and gives -1 too.
    const int civilite =
        md_->TblIntervenants->FieldByName(QStringLiteral("INT_CIV")).AsString().trimmed().toInt(&nombre);
    CbCivilite->setCurrentIndex(nombre && civilite >= 0 && civilite < CbCivilite->count() ? civilite : -1);
    AfficherHint(*this, ParamGene->AppBulleAide());
    CbCivilite->setFocus();
}

bool TFrmAjoutModIntervenant::eventFilter(QObject* objet, QEvent* e) {
    // The look-up does not consume the event: it still reaches the base filter below.
    if (e->type() == QEvent::FocusOut &&
        (objet == EdCP || objet == EdVille || objet == EdListCP || objet == EdListVille))
        DataAware::Guarded([&] { SortieChampAdresse(adresse_, requetes_, objet, e); });
    return TFrmSaisieReference::eventFilter(objet, e);
}

// The insert comes before the window is built, so the bound fields open on the new row. md is
// declared first and so outlives the window that uses it.
int SaisieNouvelIntervenant(QWidget* parent) {
    TMdIntervenants md;
    md.Filtrer();
    md.TblIntervenants->Insert();
    TFrmAjoutModIntervenant fenetre(&md, parent);
    return fenetre.exec();
}
