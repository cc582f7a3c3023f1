#include "mail/ui/FChoixContact.h"

#include "common/core/ConfigBDE.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/ui/DataAware.h"
#include "settings/core/TParamGeneraux.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kSqlContacts = QStringLiteral(
    "SELECT CLI_INTERLOCUTEUR, CLI_MAIL FROM CONTACT_CLIENT WHERE CLI_MAIL IS NOT NULL AND CLI_MAIL <> '' "
    "%1 ORDER BY CLI_INTERLOCUTEUR");

// The duplicate test of a field: its trimmed text cut at each ";" (the parts as they stand)
// compared with the address, letter case aside; a field without it gets its font size from the
// number of addresses it holds.
bool dejaDans(QLineEdit* champ, const QString& adresse) {
    const QString texte = champ->text().trimmed();
    const QStringList parties = texte.isEmpty() ? QStringList() : texte.split(u';');
    if (ChaineDansListe(adresse, parties))
        return true;
    const qsizetype s = texte.count(u';');
    QFont f = champ->font();
    f.setPointSize(s <= 4 ? 12 : s <= 6 ? 11 : s <= 8 ? 10 : 9);
    champ->setFont(f);
    return false;
}

QLineEdit* champAdresse(QWidget* parent, const char* nom, const QString& texte) {
    auto* e = new QLineEdit(texte, parent);
    e->setObjectName(QString::fromLatin1(nom));
    return e;
}

} // namespace

TFrmChoixContact::TFrmChoixContact(const QString& a, const QString& cc, const QString& cci,
                                   int champDoubleClic, QWidget* parent)
    : TForm(parent), champDoubleClic_(champDoubleClic) {
    setObjectName(QStringLiteral("FrmChoixContact"));
    setWindowTitle(QStringLiteral("Sélection des contacts"));
    resize(800, 560);
    EchapFerme(Fermeture::Reject);

    QrContacts = new TSQuery(this);
    QrContacts->setObjectName(QStringLiteral("QrContacts"));
    QrContacts->SetDatabaseName(kNomBasePrincipale);
    DsContacts = new TSDataSource(this);
    DsContacts->setObjectName(QStringLiteral("DsContacts"));
    DsContacts->SetDataSet(QrContacts);

    EdRechInter = champAdresse(this, "EdRechInter", {});
    EdRechInter->setPlaceholderText(QStringLiteral("Partie du nom"));
    EdRechMail = champAdresse(this, "EdRechMail", {});
    EdRechMail->setPlaceholderText(QStringLiteral("Partie de l'adresse"));
    DbgContacts =
        CreerGrille(this, "DbgContacts", DsContacts,
                    {{QStringLiteral("CLI_INTERLOCUTEUR"), QStringLiteral("Interlocuteur"), {}, 220},
                     {QStringLiteral("CLI_MAIL"), QStringLiteral("Courriel"), {}, 490}});
    DbgContacts->viewport()->installEventFilter(this);
    Navigation = BoutonsNavigation::Creer(this, QrContacts, [this] { etat(); });
    BtnA = Bouton(this, "BtnA", QStringLiteral("A"))
               .bulle(QStringLiteral("Ajouter un destinataire"))
               .taille(50, 28)
               .gris();
    BtnCc = Bouton(this, "BtnCc", QStringLiteral("Cc"))
                .bulle(QStringLiteral("Ajouter un destinataire en copie"))
                .taille(50, 28)
                .gris();
    BtnCci = Bouton(this, "BtnCci", QStringLiteral("Cci"))
                 .bulle(QStringLiteral("Ajouter un destinataire en copie cachée"))
                 .taille(50, 28)
                 .gris();
    ToEdit = champAdresse(this, "ToEdit", a);
    ToCc = champAdresse(this, "ToCc", cc);
    ToCci = champAdresse(this, "ToCci", cci);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).minimum(110, 34).gris();
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider")).minimum(110, 34).accent();

    auto* recherche = new QHBoxLayout;
    recherche->addWidget(new QLabel(QStringLiteral("Interlocuteur :"), this));
    recherche->addWidget(EdRechInter, 1);
    recherche->addWidget(new QLabel(QStringLiteral("Courriel :"), this));
    recherche->addWidget(EdRechMail, 1);
    auto* nav = new QHBoxLayout;
    nav->addStretch();
    Navigation.AjouterA(nav);
    auto* champs = new QGridLayout;
    champs->addWidget(BtnA, 0, 0);
    champs->addWidget(ToEdit, 0, 1);
    champs->addWidget(BtnCc, 1, 0);
    champs->addWidget(ToCc, 1, 1);
    champs->addWidget(BtnCci, 2, 0);
    champs->addWidget(ToCci, 2, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnValider);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(recherche);
    layout->addWidget(DbgContacts, 1);
    layout->addLayout(nav);
    layout->addLayout(champs);
    layout->addLayout(bas);

    RelierGarde(EdRechInter, &QLineEdit::textChanged, this, [this] { Rechercher(); });
    RelierGarde(EdRechMail, &QLineEdit::textChanged, this, [this] { Rechercher(); });
    RelierGarde(BtnA, &QPushButton::clicked, this, [this] { Ajouter(0); });
    RelierGarde(BtnCc, &QPushButton::clicked, this, [this] { Ajouter(1); });
    RelierGarde(BtnCci, &QPushButton::clicked, this, [this] { Ajouter(2); });
    connect(BtnValider, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(DbgContacts->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { etat(); });
    setTabOrder(EdRechInter, EdRechMail);
    setTabOrder(EdRechMail, DbgContacts);
    setTabOrder(DbgContacts, BtnA);
    setTabOrder(BtnA, BtnCc);
    setTabOrder(BtnCc, BtnCci);
    setTabOrder(BtnCci, ToEdit);
    setTabOrder(ToEdit, ToCc);
    setTabOrder(ToCc, ToCci);
    setTabOrder(ToCci, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    Rechercher();
}

QLineEdit* TFrmChoixContact::champ(int i) const {
    return i == 1 ? ToCc : i == 2 ? ToCci : ToEdit;
}

void TFrmChoixContact::Rechercher() {
    QStringList conditions;
    const QString nom = EdRechInter->text();
    const QString mail = EdRechMail->text();
    if (!nom.isEmpty())
        conditions << QStringLiteral("AND ") +
                          ConditionMotif(QStringLiteral("CLI_INTERLOCUTEUR"), QStringLiteral("NOM"));
    if (!mail.isEmpty())
        conditions << QStringLiteral("AND ") +
                          ConditionMotif(QStringLiteral("CLI_MAIL"), QStringLiteral("MAIL"));
    QrContacts->Close();
    QrContacts->SetSQL(kSqlContacts.arg(conditions.join(u' ')));
    if (!nom.isEmpty())
        QrContacts->ParamByName(QStringLiteral("NOM")).SetAsString(MotifContient(nom));
    if (!mail.isEmpty())
        QrContacts->ParamByName(QStringLiteral("MAIL")).SetAsString(MotifContient(mail));
    QrContacts->Open();
    QrContacts->First();
    etat();
}

bool TFrmChoixContact::Ajouter(int i) {
    if (!QrContacts->Active() || QrContacts->IsEmpty())
        return false;
    const QString adresse = QrContacts->FieldByName(QStringLiteral("CLI_MAIL")).AsString();
    bool present = false;
    for (QLineEdit* e : {ToEdit, ToCc, ToCci})
        present = dejaDans(e, adresse) || present;
    if (present) {
        MessageDlgErreur(QStringLiteral("Cette adresse mail a déjà été sélectionnée"));
        return false;
    }
    QLineEdit* e = champ(i);
    e->setText(e->text().isEmpty() ? adresse : e->text() + u';' + adresse);
    return true;
}

void TFrmChoixContact::etat() {
    Navigation.Etat(QrContacts);
}

bool TFrmChoixContact::eventFilter(QObject* watched, QEvent* e) {
    if (DbgContacts && watched == DbgContacts->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        DataAware::Guarded([this] { Ajouter(champDoubleClic_); });
        return true;
    }
    return TForm::eventFilter(watched, e);
}

bool ChoisirContacts(QString& a, QString& cc, QString& cci, int champDoubleClic, QWidget* parent) {
    TFrmChoixContact fenetre(a, cc, cci, champDoubleClic, parent);
    if (fenetre.exec() != QDialog::Accepted)
        return false;
    a = fenetre.ToEdit->text();
    cc = fenetre.ToCc->text();
    cci = fenetre.ToCci->text();
    return true;
}
