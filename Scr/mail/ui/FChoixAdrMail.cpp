#include "mail/ui/FChoixAdrMail.h"

#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/ui/DataAware.h"
#include "settings/core/TParamGeneraux.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const TFrmChoixAdrMail::Colonnes kClients{"CLI_MAIL", "CLI_SELECTION", "CLI_INTERLOCUTEUR"};
const TFrmChoixAdrMail::Colonnes kFournisseurs{"FOU_MAIL", "FOU_SELECTION", nullptr};
const QString kBulleTous = QStringLiteral("Sélectionner toutes les adresses e-mail");
const QString kBulleAucun = QStringLiteral("Décocher toutes les adresses e-mail");

// The selection column drawn as a box, ticked for "T".
class CaseSelection : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem fond = option;
        initStyleOption(&fond, index);
        fond.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &fond, p);
        QStyleOptionButton c;
        c.rect = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &c);
        c.rect.moveCenter(option.rect.center());
        c.state = QStyle::State_Enabled |
                  (index.data().toString() == QLatin1String("T") ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawControl(QStyle::CE_CheckBox, &c, p);
    }
};

} // namespace

TFrmChoixAdrMail::TFrmChoixAdrMail(TDataSet& liste, QWidget* parent)
    : TFrmChoixAdrMail(liste, kClients, "FrmChoixAdrMail", parent) {}

TFrmChoixAdrMail::TFrmChoixAdrMail(TDataSet& liste, const Colonnes& colonnes, const char* nom,
                                   QWidget* parent)
    : TForm(parent), liste_(liste), colonnes_(colonnes) {
    setObjectName(QString::fromLatin1(nom));
    setWindowTitle(QStringLiteral("Sélectionner les contacts à qui envoyer le document"));
    resize(760, 420);
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { accept(); });

    ds_ = new TSDataSource(this);
    ds_->setObjectName(QStringLiteral("DsListe"));
    ds_->SetDataSet(&liste_);
    std::vector<DatasetTableModel::Column> c;
    if (colonnes_.interlocuteur)
        c.push_back({QString::fromLatin1(colonnes_.interlocuteur), QStringLiteral("Interlocuteur"), {}, 220});
    c.push_back({QString::fromLatin1(colonnes_.mail), QStringLiteral("Courriel"), {}, 385});
    c.push_back({QString::fromLatin1(colonnes_.selection), QStringLiteral("Sélection"), Qt::AlignCenter, 89});
    DbgContacts = CreerGrille(this, "DbgContacts", ds_, c);
    DbgContacts->setItemDelegateForColumn(int(c.size()) - 1, new CaseSelection(DbgContacts));
    DbgContacts->viewport()->installEventFilter(this);
    Navigation = BoutonsNavigation::Creer(this, &liste_, [this] { etat(); });
    BtnSelUn = Bouton(this, "BtnSelUn", QStringLiteral("Sélection"))
                   .bulle(QStringLiteral("Cocher ou décocher l'adresse choisie"))
                   .minimum(100, 32)
                   .gris();
    BtnTous = Bouton(this, "BtnTous", QStringLiteral("Tous")).bulle(kBulleTous).minimum(100, 32).gris();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).minimum(110, 34).gris();
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider")).minimum(110, 34).accent();

    auto* nav = new QHBoxLayout;
    nav->addWidget(BtnSelUn);
    nav->addWidget(BtnTous);
    nav->addStretch();
    Navigation.AjouterA(nav);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnValider);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DbgContacts, 1);
    layout->addLayout(nav);
    layout->addLayout(bas);

    RelierGarde(BtnSelUn, &QPushButton::clicked, this, &TFrmChoixAdrMail::BtnSelUnClick);
    RelierGarde(BtnTous, &QPushButton::clicked, this, &TFrmChoixAdrMail::BtnTousClick);
    connect(BtnValider, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(DbgContacts->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { etat(); });
    setTabOrder(DbgContacts, BtnSelUn);
    setTabOrder(BtnSelUn, BtnTous);
    setTabOrder(BtnTous, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    if (liste_.Active())
        liste_.First();
    etat();
}

void TFrmChoixAdrMail::etat() {
    Navigation.Etat(&liste_);
    BtnSelUn->setEnabled(liste_.Active() && !liste_.IsEmpty());
}

void TFrmChoixAdrMail::BtnSelUnClick() {
    if (!liste_.Active() || liste_.IsEmpty())
        return;
    TField& sel = liste_.FieldByName(QString::fromLatin1(colonnes_.selection));
    const bool coche = sel.AsString() == QLatin1String("T");
    liste_.Edit();
    sel.SetValue(coche ? QStringLiteral("F") : QStringLiteral("T"));
    liste_.Post();
    majTous();
}

// The all-or-none button reads "Tous" while a row is left unticked (or there is none).
void TFrmChoixAdrMail::majTous() {
    bool unDecoche = !liste_.Active() || liste_.IsEmpty();
    if (!unDecoche) {
        const TBookmark ici = liste_.GetBookmark();
        liste_.DisableControls();
        liste_.First();
        while (!liste_.Eof() && !unDecoche) {
            unDecoche =
                liste_.FieldByName(QString::fromLatin1(colonnes_.selection)).AsString() != QLatin1String("T");
            liste_.Next();
        }
        liste_.GotoBookmark(ici);
        liste_.EnableControls();
    }
    BtnTous->setText(unDecoche ? QStringLiteral("Tous") : QStringLiteral("Aucun"));
    BtnTous->setToolTip(unDecoche ? kBulleTous : kBulleAucun);
}

void TFrmChoixAdrMail::BtnTousClick() {
    if (liste_.Active() && !liste_.IsEmpty()) {
        const QString valeur =
            BtnTous->text() == QLatin1String("Tous") ? QStringLiteral("T") : QStringLiteral("F");
        const TBookmark ici = liste_.GetBookmark();
        liste_.DisableControls();
        liste_.First();
        while (!liste_.Eof()) {
            liste_.Edit();
            liste_.FieldByName(QString::fromLatin1(colonnes_.selection)).SetValue(valeur);
            liste_.Post();
            liste_.Next();
        }
        liste_.GotoBookmark(ici);
        liste_.EnableControls();
    }
    majTous();
}

QStringList TFrmChoixAdrMail::AdressesChoisies() const {
    QStringList out;
    if (!liste_.Active() || liste_.IsEmpty())
        return out;
    const TBookmark ici = liste_.GetBookmark();
    liste_.DisableControls();
    liste_.First();
    while (!liste_.Eof()) {
        if (liste_.FieldByName(QString::fromLatin1(colonnes_.selection)).AsString() == QLatin1String("T"))
            out << liste_.FieldByName(QString::fromLatin1(colonnes_.mail)).AsString();
        liste_.Next();
    }
    liste_.GotoBookmark(ici);
    liste_.EnableControls();
    return out;
}

bool TFrmChoixAdrMail::eventFilter(QObject* watched, QEvent* e) {
    if (DbgContacts && watched == DbgContacts->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        accept();
        return true;
    }
    return TForm::eventFilter(watched, e);
}

TFrmChoixAdrMailFou::TFrmChoixAdrMailFou(TDataSet& liste, QWidget* parent)
    : TFrmChoixAdrMail(liste, kFournisseurs, "FrmChoixAdrMailFou", parent) {}

namespace {
bool choisir(TFrmChoixAdrMail& fenetre, QString& adresses) {
    if (fenetre.exec() != QDialog::Accepted)
        return false;
    for (const QString& a : fenetre.AdressesChoisies())
        adresses += (adresses.isEmpty() ? QString() : QStringLiteral(";")) + a;
    return true;
}
} // namespace

bool ChoixAdrMail(QString& adresses, TDataSet& cdsClientMail, QWidget* parent) {
    TFrmChoixAdrMail fenetre(cdsClientMail, parent);
    return choisir(fenetre, adresses);
}

bool ChoixAdrMailFou(QString& adresses, TDataSet& cdsFouMail, QWidget* parent) {
    TFrmChoixAdrMailFou fenetre(cdsFouMail, parent);
    return choisir(fenetre, adresses);
}
