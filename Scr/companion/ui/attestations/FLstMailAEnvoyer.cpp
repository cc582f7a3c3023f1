#include "companion/ui/attestations/FLstMailAEnvoyer.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Attente.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/ModelesMail.h"
#include "companion/core/attestations/AttestationsFiscales.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DataSource.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace sap {

namespace {

// A ticked mail of the queue is written in the theme colour (Windows value 7697867).
class ModeleFile : public DatasetTableModel {
public:
    using DatasetTableModel::DatasetTableModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ForegroundRole && index.isValid() && DataSource() && DataSource()->DataSet()) {
            TDataSet* ds = DataSource()->DataSet();
            if (TField* f = ds->FindField(QStringLiteral("SELECTION"));
                f && ds->DisplayValue(index.row(), *f).toString() == u"T")
                return QColor(203, 117, 117);
        }
        return DatasetTableModel::data(index, role);
    }
};

QLabel* lamValeur(QWidget* parent, const char* nom, TDataSource* source, const char* champ) {
    QLabel* l = ControlesLies::libelle(parent, nom);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QString colonne = QString::fromLatin1(champ);
    const auto montrer = [l, source, colonne] {
        TDataSet* ds = source->DataSet();
        l->setText(ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(colonne).DisplayText() : QString());
    };
    QObject::connect(source, &TDataSource::dataChanged, l, montrer);
    QObject::connect(source, &TDataSource::recordChanged, l, montrer);
    QObject::connect(source, &TDataSource::dataSetChanged, l, montrer);
    return l;
}

} // namespace

TFrmLstAttestationsBase::TFrmLstAttestationsBase(TMdLstAttestationsMail::Liste liste, QWidget* parent)
    : TFrmListeDetail(parent), md_(new TMdLstAttestationsMail(liste, this)) {
    ActVoirDetails =
        CreerAction("ActVoirDetails", QStringLiteral("VOIR DETAILS"), QStringLiteral("BtnInfosDDE"));
    ActVoirDetails->setToolTip(QStringLiteral("Voir le détail du courriel sélectionné"));

    // the searches above the grid
    auto* recherche = new QHBoxLayout;
    EdRechCodeClient = new QLineEdit(AdvListe);
    EdRechCodeClient->setObjectName(QStringLiteral("EdRechCodeClient"));
    EdRechCodeClient->setMaxLength(7);
    EdRechCodeClient->setToolTip(QStringLiteral("Saisir le code client ou une partie de celui-ci"));
    EdRechCodeClient->setPlaceholderText(QStringLiteral("Code client"));
    EdRechCodeClient->setFixedWidth(110);
    EdRechRaisoc = new QLineEdit(AdvListe);
    EdRechRaisoc->setObjectName(QStringLiteral("EdRechRaisoc"));
    EdRechRaisoc->setMaxLength(60);
    EdRechRaisoc->setToolTip(
        QStringLiteral("Saisir le nom et le prénom du client ou une partie de celui-ci"));
    EdRechRaisoc->setPlaceholderText(QStringLiteral("Nom client"));
    EdRechRaisoc->setFixedWidth(238);
    recherche->addSpacing(42);
    recherche->addWidget(EdRechCodeClient);
    recherche->addWidget(EdRechRaisoc);
    recherche->addStretch();
    static_cast<QVBoxLayout*>(AdvListe->layout())->insertLayout(0, recherche);

    // the detail page, read only
    TDataSource* ds = md_->DsSAPEnvoiMail;
    auto* f = new QFormLayout(Detail());
    f->addRow(QStringLiteral("Année attestation fiscale"), lamValeur(Detail(), "DbAnneeAF", ds, "ANNEE_AF"));
    f->addRow(QStringLiteral("Client"), lamValeur(Detail(), "DbNomClient", ds, "NOM_CLIENT"));
    f->addRow(QStringLiteral("Adresse courriel"), lamValeur(Detail(), "DbCourriel", ds, "COURRIEL"));
    f->addRow(QStringLiteral("Montant CESU"), lamValeur(Detail(), "DbMontantCesu", ds, "MONTANT_CESU"));
    f->addRow(QStringLiteral("Montant CESU pré-financés"),
              lamValeur(Detail(), "DbMontantCesuP", ds, "MONTANT_CESU_P"));
    f->addRow(QStringLiteral("Objet du courriel"), lamValeur(Detail(), "DbObjet", ds, "OBJET"));
    EdCorpsMail = ControlesLies::texteRiche(Detail(), "EdCorpsMail", ds, "TEXTE_MAIL");
    EdCorpsMail->setReadOnly(true);
    EdCorpsMail->setEnabled(false);
    EdCorpsMail->setMinimumHeight(150);
    f->addRow(QStringLiteral("Corps du mail"), EdCorpsMail);
    auto* chemin = new QHBoxLayout;
    chemin->addWidget(lamValeur(Detail(), "DbCheminFichier", ds, "CHEMIN_FICHIER"), 1);
    BtnVoirAttestation = Bouton(Detail(), "BtnVoirAttestation", QStringLiteral("Attestation"))
                             .bulle(QStringLiteral("Voir l'attestation fiscale générée"))
                             .taille(110, 30);
    BtnVoirAttestation->setProperty("role", QStringLiteral("verre"));
    chemin->addWidget(BtnVoirAttestation);
    f->addRow(QStringLiteral("Attestation fiscale (chemin)"), chemin);
    BtnAnnuler->hide();
    BtnEnregistrer->hide();
    LblChampOblig->hide();

    RelierGarde(ActVoirDetails, &QAction::triggered, this, [this] { ActVoirDetailsExecute(); });
    RelierGarde(BtnVoirAttestation, &QPushButton::clicked, this, [this] { BtnVoirAttestationClick(); });
    RelierGarde(EdRechCodeClient, &QLineEdit::textChanged, this, [this] { Recherche(); });
    RelierGarde(EdRechRaisoc, &QLineEdit::textChanged, this, [this] { Recherche(); });
    DbgListe->horizontalHeader()->setSectionsClickable(true);
    DbgListe->setSortingEnabled(false);
    RelierGarde(DbgListe->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int c) { DbgListeCanSort(c); });
    resize(1000, 580);
}

void TFrmLstAttestationsBase::showEvent(QShowEvent* e) {
    TFrmListeDetail::showEvent(e);
    if (!premier_)
        return;
    premier_ = false;
    AfficherListe();
    Garde([this] { Recherche(); })();
    EdRechCodeClient->setFocus();
}

void TFrmLstAttestationsBase::Recherche() {
    md_->Recherche(EdRechCodeClient->text(), EdRechRaisoc->text());
    EtatNavigation();
    EtatPropre();
}

void TFrmLstAttestationsBase::DbgListeCanSort(int colonne) {
    const auto* modele = qobject_cast<DatasetTableModel*>(DbgListe->model());
    if (!modele || colonne < 0 || colonne >= int(modele->Columns().size()))
        return;
    const QString champ = modele->Columns()[colonne].FieldName;
    md_->Trier(champ);
    DbgListe->horizontalHeader()->setSortIndicatorShown(true);
    DbgListe->horizontalHeader()->setSortIndicator(
        colonne, md_->Ordre().endsWith(QStringLiteral(" DESC")) ? Qt::DescendingOrder : Qt::AscendingOrder);
    EtatNavigation();
    EtatPropre();
}

void TFrmLstAttestationsBase::ActVoirDetailsExecute() {
    const TDataSet& q = *md_->TblSAPEnvoiMail;
    if (!q.Active() || q.IsEmpty())
        return;
    AfficherDetail();
}

void TFrmLstAttestationsBase::BtnVoirAttestationClick() {
    const QString chemin = TexteChamp(*md_->TblSAPEnvoiMail, "CHEMIN_FICHIER");
    if (chemin.isEmpty() || !QFileInfo(chemin).isFile()) {
        MessageDlgErreur(kMessageFichierAttestationAbsent);
        return;
    }
    if (AppContext.openPath)
        AppContext.openPath(chemin);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

void TFrmLstAttestationsBase::imgMenuClick() {
    const bool ouvert = SV->Ouvert();
    TFenetreCompagnon::imgMenuClick();
    // closing the menu widens the name and the address, and the name's search, by 70
    const int d = (ouvert ? 1 : -1) * LargeurMenuEcran(this) / 2;
    const auto* modele = qobject_cast<DatasetTableModel*>(DbgListe->model());
    for (int c = 0; modele && c < int(modele->Columns().size()); ++c) {
        const QString champ = modele->Columns()[c].FieldName;
        if (champ == u"NOM_CLIENT" || champ == u"COURRIEL")
            DbgListe->setColumnWidth(c, DbgListe->columnWidth(c) + d);
    }
    EdRechRaisoc->setFixedWidth(EdRechRaisoc->width() + d);
}

// --- the queue

TFrmLstMailAEnvoyer::TFrmLstMailAEnvoyer(QWidget* parent)
    : TFrmLstAttestationsBase(TMdLstAttestationsMail::Liste::AEnvoyer, parent) {
    setObjectName(QStringLiteral("FrmLstMailAEnvoyer"));
    Titre(QStringLiteral("Attestations fiscales à envoyer"));
    ActEnvoyerSelection = CreerAction("ActEnvoyerSelection", QStringLiteral("ENVOYER LA SELECTION"),
                                      QStringLiteral("icone-envoyer-black"));
    ActEnvoyerSelection->setToolTip(QStringLiteral("Envoyer par courriel les attestations sélectionnées"));
    ActSupprimerSelection = CreerAction("ActSupprimerSelection", QStringLiteral("SUPPRIMER LA SELECTION"),
                                        QStringLiteral("Supprimer-3-black"));
    ActSupprimerSelection->setToolTip(QStringLiteral("Supprimer les courriels sélectionnés"));
    Menu({{ActVoirDetails, ActEnvoyerSelection, ActSupprimerSelection}, {ActFermer}});
    Liste(md_->TblSAPEnvoiMail, md_->DsSAPEnvoiMail,
          {{QStringLiteral("ANNEE_AF"), QStringLiteral("Année"), {}, 52},
           {QStringLiteral("CLI_CODE"), QStringLiteral("Code client"), {}, 90},
           {QStringLiteral("NOM_CLIENT"), QStringLiteral("Nom client"), {}, 238},
           {QStringLiteral("COURRIEL"), QStringLiteral("Courriel"), {}, 300},
           {QStringLiteral("SELECTION"), QStringLiteral("Sélection"), Qt::AlignCenter, 83,
            QStringLiteral("T")}});
    auto* modele = new ModeleFile(md_->DsSAPEnvoiMail, DbgListe);
    modele->SetColumns(qobject_cast<DatasetTableModel*>(DbgListe->model())->Columns());
    auto* ancien = DbgListe->model();
    modele->AttachView(DbgListe);
    delete ancien;

    BtnSelUn = Bouton(AdvListe, "BtnSelUn", QStringLiteral("Sélection")).minimum(100, 30);
    BtnTous = Bouton(AdvListe, "BtnTous", QStringLiteral("Tous")).minimum(100, 30);
    for (QPushButton* b : {BtnSelUn, BtnTous})
        b->setProperty("role", QStringLiteral("verre"));
    BtnSelUn->setToolTip(QStringLiteral("Sélectionner ou enlever de la sélection la ligne courante"));
    BtnTous->setToolTip(QStringLiteral("Sélectionner ou enlever de la sélection toutes les lignes"));
    auto* barre =
        qobject_cast<QHBoxLayout*>(AdvListe->layout()->itemAt(AdvListe->layout()->count() - 1)->layout());
    barre->insertWidget(0, BtnSelUn);
    barre->insertWidget(1, BtnTous);

    RelierGarde(ActEnvoyerSelection, &QAction::triggered, this, [this] { ActEnvoyerSelectionExecute(); });
    RelierGarde(ActSupprimerSelection, &QAction::triggered, this, [this] { ActSupprimerExecute(); });
    RelierGarde(BtnSelUn, &QPushButton::clicked, this, [this] { BtnSelUnClick(); });
    RelierGarde(BtnTous, &QPushButton::clicked, this, [this] { BtnTousClick(); });
    RelierGarde(DbgListe, &QTableView::doubleClicked, this, [this] { BtnSelUnClick(); });
}

void TFrmLstMailAEnvoyer::showEvent(QShowEvent* e) {
    copie_ = LireModeleMail(QStringLiteral("MAIL_ATTESTATION_FISCALE")).copie;
    TFrmLstAttestationsBase::showEvent(e);
    BtnTous->setText(QStringLiteral("Tous"));
}

void TFrmLstMailAEnvoyer::EtatPropre() {
    const TDataSet& q = *md_->TblSAPEnvoiMail;
    BtnSelUn->setEnabled(q.Active() && !q.IsEmpty());
}

void TFrmLstMailAEnvoyer::BtnSelUnClick() {
    md_->BasculerSelection();
    BtnTous->setText(md_->ListeIncomplete() ? QStringLiteral("Tous") : QStringLiteral("Aucun"));
}

void TFrmLstMailAEnvoyer::BtnTousClick() {
    const bool tous = BtnTous->text() == QLatin1String("Tous");
    md_->SelectionnerTout(tous);
    BtnTous->setText(tous && !md_->TblSAPEnvoiMail->IsEmpty() ? QStringLiteral("Aucun")
                                                              : QStringLiteral("Tous"));
}

void TFrmLstMailAEnvoyer::ActEnvoyerSelectionExecute() {
    if (TabPage->currentWidget() != AdvListe) {
        MessageDlgInfo(QStringLiteral(
            "Vous devez revenir à la liste pour envoyer les attestations fiscales sélectionnées"));
        return;
    }
    const int n = MailsAttestationCoches();
    if (n == 0) {
        MessageDlgErreur(QStringLiteral("Vous devez sélectionner les lignes pour lesquelles vous souhaitez "
                                        "envoyer les attestations fiscales"));
        return;
    }
    if (!MessageDlgInfoAsk(QuestionEnvoiAttestations(n), QString()))
        return;
    // the ticked mails among those listed, in the list's order
    QList<MailAttestation> mails;
    TSQuery& q = *md_->TblSAPEnvoiMail;
    {
        q.DisableControls();
        const auto fin = qScopeGuard([&q] {
            q.First();
            q.EnableControls();
        });
        for (q.First(); !q.Eof(); q.Next())
            if (TexteChamp(q, "SELECTION") == QLatin1String("T"))
                mails.append({q.FieldByName(QStringLiteral("ID")).AsInteger(), TexteChamp(q, "COURRIEL"),
                              TexteChamp(q, "OBJET"), TexteChamp(q, "CHEMIN_FICHIER"),
                              TexteChamp(q, "TEXTE_MAIL")});
    }
    int envoyes = 0;
    {
        TFrmAttenteValidation attente;
        attente.show();
        setEnabled(false);
        const auto fin = qScopeGuard([this] { setEnabled(true); });
        EnvoyerMailsAttestation(mails, copie_, envoyes, [&attente](const MailAttestation& m) {
            attente.setTexte(QStringLiteral("Envoi du mail pour : ") + m.courriel);
            attente.repaint();
        });
    }
    MessageDlgInfo(MessageFinEnvoiAttestations(envoyes));
    Recherche();
}

void TFrmLstMailAEnvoyer::ActSupprimerExecute() {
    if (TabPage->currentWidget() != AdvListe) {
        MessageDlgInfo(QStringLiteral(
            "Vous devez revenir à la liste pour supprimer les attestations fiscales sélectionnées"));
        return;
    }
    md_->SupprimerSelection();
    EtatNavigation();
    EtatPropre();
}

// --- the sent list

TFrmLstAttestationMail::TFrmLstAttestationMail(QWidget* parent)
    : TFrmLstAttestationsBase(TMdLstAttestationsMail::Liste::Envoyes, parent) {
    setObjectName(QStringLiteral("FrmLstAttestationMail"));
    Titre(QStringLiteral("Attestations fiscales envoyées par mail"));
    setWindowTitle(QStringLiteral("Attestations fiscales"));
    Menu({{ActVoirDetails}, {ActFermer}});
    Liste(md_->TblSAPEnvoiMail, md_->DsSAPEnvoiMail,
          {{QStringLiteral("ANNEE_AF"), QStringLiteral("Année"), {}, 52},
           {QStringLiteral("CLI_CODE"), QStringLiteral("Code client"), {}, 90},
           {QStringLiteral("NOM_CLIENT"), QStringLiteral("Nom client"), {}, 238},
           {QStringLiteral("COURRIEL"), QStringLiteral("Courriel"), {}, 240},
           {QStringLiteral("DATE_ENVOI_MAIL"), QStringLiteral("Date envoi du courriel"), {}, 170}});
    RelierGarde(DbgListe, &QTableView::doubleClicked, this, [this] { ActVoirDetailsExecute(); });
}

} // namespace sap
