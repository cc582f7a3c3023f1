#include "payments/ui/ChampsPaiements.h"

#include "common/core/ServicesPrincipale.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "payments/core/SelectionListe.h"
#include "platform/ui/DatasetTableModel.h"
#include "sales/core/CommandesListe.h"
#include "settings/objects/TParamGeneraux.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {
// A click into an amount selects it whole, as Tab does: the digits typed replace the amount
// instead of joining the 0 of a new row.
class CpSelectionEntiere : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
            if (auto* edit = qobject_cast<QLineEdit*>(objet))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    }
};
} // namespace

TDBAdvEdit* ChampMontant(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, int entiers,
                         int decimales, bool signe) {
    TDBAdvEdit* e = ControlesLies::edit(parent, nom, ds, colonne);
    e->setEditType(decimales > 0 ? TAdvEditType::etFloat : TAdvEditType::etNumeric);
    e->setTypeSaisie(TSaisie::fsMonetaire);
    e->NbEntiers = entiers;
    e->NbDecimales = decimales;
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    e->installEventFilter(new CpSelectionEntiere(e));
    if (!signe)
        e->OnKeyPress = [](QChar& touche) {
            if (touche == QLatin1Char('-'))
                touche = QChar();
        };
    return e;
}

void AppliquerLargeurs(QTableView* grille, const LargeursNumero& largeurs, const char* numero,
                       const char* nom, const char* reference) {
    const auto* modele = grille ? dynamic_cast<DatasetTableModel*>(grille->model()) : nullptr;
    if (!modele)
        return;
    const auto largeur = [grille](int colonne, int l) {
        if (l > 0)
            grille->setColumnWidth(colonne, l);
    };
    const auto& colonnes = modele->Columns();
    for (int c = 0; c < int(colonnes.size()); ++c) {
        const QString& champ = colonnes[size_t(c)].FieldName;
        if (champ == QLatin1String(numero))
            largeur(c, largeurs.numero);
        else if (champ == QLatin1String(nom))
            largeur(c, largeurs.nom);
        else if (champ == QLatin1String(reference)) {
            grille->setColumnHidden(c, !largeurs.avecReference);
            largeur(c, largeurs.reference);
        }
    }
}

ChoixEntite CreerChoixEntite(QWidget* parent) {
    ChoixEntite c;
    c.libelle = new QLabel(QStringLiteral("Entité"), parent);
    c.libelle->setObjectName(QStringLiteral("LblEntite"));
    c.choix = new QComboBox(parent);
    c.choix->setObjectName(QStringLiteral("CbEntite"));
    c.choix->setMinimumWidth(220);
    c.choix->addItems(EntitesListe());
    const int i = c.choix->findText(ServicesPrincipale().EntiteCourante());
    c.choix->setCurrentIndex(i < 0 ? 0 : i);
    const bool multi = ParamGene && ParamGene->MultiEntites();
    c.libelle->setVisible(multi);
    c.choix->setVisible(multi);
    c.libelle->setBuddy(c.choix);
    c.ligne = new QHBoxLayout;
    c.ligne->addStretch();
    c.ligne->addWidget(c.libelle);
    c.ligne->addWidget(c.choix);
    return c;
}

BoutonsNavigation NavigationListe(QWidget* parent, TDataSet* ds, std::function<void()> apres) {
    BoutonsNavigation::Options options;
    options.noms = BoutonsNavigation::NomsFrancais();
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    return BoutonsNavigation::Creer(parent, ds, std::move(apres), options);
}

TDBPlannerDatePicker* ChampDatePaiement(QWidget* parent, const char* nom, TDataSource* ds,
                                        const char* colonne, const QString& bulle) {
    auto* p = new TDBPlannerDatePicker(parent);
    p->setObjectName(QString::fromLatin1(nom));
    p->setFixedWidth(120);
    p->setToolTip(bulle);
    p->SetDataField(ds, QString::fromLatin1(colonne));
    SaisieDateControlee(p);
    return p;
}

void SelectionnerUnAvoir(TDataSet& avoirs, QPushButton* tous) {
    BasculerSelection(avoirs);
    tous->setText(ResteNonSelectionne(avoirs) ? QStringLiteral("Tous") : QStringLiteral("Aucun"));
}

void SelectionnerTousAvoirs(TDataSet& avoirs, QPushButton* tous) {
    const bool cocher = tous->text() == QLatin1String("Tous");
    SelectionnerTout(avoirs, cocher);
    tous->setText(cocher ? QStringLiteral("Aucun") : QStringLiteral("Tous"));
}
