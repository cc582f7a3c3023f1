/*
 * Builds the parts of the invoice lists limited to a period and opens their query. CreerCriteres
 * assembles the dates, the state boxes, the entity and the search button; a click on a box goes
 * through CliquerCasePeriode, is shown again on the five boxes, then runs the caller's filter.
 * MontrerPeriode sets the dates of the fiscal year and updates the amounts before it calls the
 * opening, and OuvrirPeriode turns the dates and the filter into query parameters.
 */
#include "sales/ui/ListeFacturesPeriode.h"

#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "db/procedures/Montants.h"
#include "platform/context/ApplicationContext.h"
#include "platform/ui/DataAware.h"
#include "common/ui/Bouton.h"
#include "sales/core/CommandesListe.h"
#include "sales/ui/FenetreListeDocuments.h"
#include "sales/ui/ModeleDocuments.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace ListeDocuments;

namespace ListeFacturesPeriode {

TPlannerDatePicker* DatePeriode(QWidget* parent, const char* nom, const QString& bulle) {
    auto* p = new TPlannerDatePicker(parent);
    p->setObjectName(QString::fromLatin1(nom));
    p->setMaxLength(10);
    p->setFixedWidth(120);
    p->setToolTip(bulle);
    SaisieDateControlee(p);
    return p;
}

// The click handlers capture this, so the object must stay at the same address and alive as long
// as its boxes can be clicked. apres may be empty; a click then only updates the boxes. The enum
// values are written with ListeDocuments:: because the members bear the same names and would hide
// them.
CasesEtat::CasesEtat(QWidget* parent, QWidget* fenetre, std::function<void()> apres) {
    const auto boite = [parent](const char* nom, const char* texte) {
        auto* c = new QCheckBox(QString::fromUtf8(texte), parent);
        c->setObjectName(QString::fromLatin1(nom));
        return c;
    };
    Toutes = boite("CbxToutesLesFactures", "Afficher toutes les factures");
    Reglees = boite("CbxFacturesReglees", "Afficher les factures réglées");
    Validees = boite("CbxFacturesValidees", "Afficher les factures validées");
    Annulees = boite("CbxFacturesAnnulees", "Afficher les factures annulées");
    NonReglees = boite("CbxFacturesNonReglees", "Afficher les factures non réglées");
    const std::pair<QCheckBox*, Case> liens[] = {
        {Toutes, ListeDocuments::Toutes}, {Reglees, ListeDocuments::Reglees},
        {Validees, ListeDocuments::Validees}, {Annulees, ListeDocuments::Annulees},
        {NonReglees, ListeDocuments::NonReglees}};
    for (const auto& [c, k] : liens) {
        QCheckBox* cliquee = c;
        const Case cas = k;
        // setChecked does not emit clicked, so the calls made by appliquer do not start this
        // handler again.
        RelierGarde(c, &QCheckBox::clicked, fenetre, [this, cliquee, cas, apres] {
            // The order matters: the new state goes into cases_ first, CliquerCasePeriode then
            // applies its rules to it, appliquer shows the result, and apres filters on the
            // settled state.
            cases_.coche[cas] = cliquee->isChecked();
            CliquerCasePeriode(cases_, cas);
            appliquer();
            if (apres)
                apres();
        });
    }
    appliquer();
}

// Copies cases_ to the screen, not the reverse. This table must pair each box with the same Case
// as the constructor's, or a click on one box would show up on another.
void CasesEtat::appliquer() {
    const std::pair<QCheckBox*, Case> liens[] = {
        {Toutes, ListeDocuments::Toutes}, {Reglees, ListeDocuments::Reglees},
        {Validees, ListeDocuments::Validees}, {Annulees, ListeDocuments::Annulees},
        {NonReglees, ListeDocuments::NonReglees}};
    for (const auto& [c, k] : liens) {
        c->setChecked(cases_.coche[k]);
        c->setEnabled(cases_.actif[k]);
    }
}

// The layout is returned without a parent; adding it to another layout, as CreerCriteres does,
// gives it an owner.
QHBoxLayout* CasesEtat::Rangee() const {
    auto* rangee = new QHBoxLayout;
    // The five boxes side by side stay within a screen 1024 pixels wide.
    rangee->setSpacing(0);
    for (QCheckBox* c : {Toutes, Reglees, Validees, Annulees, NonReglees})
        rangee->addWidget(c);
    rangee->addStretch();
    return rangee;
}

// An empty text, as when the box has no entity to show, gives "TOUTES" instead of an empty name.
QString ListeEntites::Choisie() const {
    return liste->currentText().isEmpty() ? QStringLiteral("TOUTES") : liste->currentText();
}

ListeEntites CreerListeEntites(QWidget* parent) {
    ListeEntites e;
    e.libelle = new QLabel(QStringLiteral("Entité"), parent);
    e.libelle->setObjectName(QStringLiteral("LblEntite"));
    e.liste = new QComboBox(parent);
    e.liste->setObjectName(QStringLiteral("EdEntite"));
    e.liste->setMinimumWidth(200);
    e.libelle->setBuddy(e.liste);
    e.liste->addItems(EntitesListe());
    const int i = e.liste->findText(ServicesPrincipale().EntiteCourante());
    e.liste->setCurrentIndex(i < 0 ? 0 : i);
    // Even hidden, the box keeps its current entity, so Choisie goes on answering that one and not
    // "TOUTES".
    const bool multi = ParamGene && ParamGene->MultiEntites();
    e.libelle->setVisible(multi);
    e.liste->setVisible(multi);
    return e;
}

Criteres CreerCriteres(QWidget* fenetre, std::function<void()> filtrer, int colonnes, bool libellesLies) {
    Criteres c;
    c.panneau = new QWidget(fenetre);
    c.panneau->setObjectName(QStringLiteral("PnlCriteres"));
    c.debut = DatePeriode(c.panneau, "EdDateDebut", QStringLiteral("Date de début de la période"));
    c.fin = DatePeriode(c.panneau, "EdDateFin", QStringLiteral("Date de fin de la période"));
    // Held by pointer so that Criteres can be returned while the address captured by the click
    // handlers stays valid. filtrer is moved away here and must not be used further down.
    c.cases = std::make_unique<CasesEtat>(c.panneau, fenetre, std::move(filtrer));
    c.entites = CreerListeEntites(c.panneau);
    c.rechercher = Bouton(c.panneau, "BtnRechercher", QStringLiteral("Rechercher"))
                       .bulle(QStringLiteral("Rechercher les factures de la période"))
                       .taille(120, 30)
                       .gris();

    c.grille = new QGridLayout(c.panneau);
    c.grille->setContentsMargins(0, 0, 0, 0);
    c.grille->addWidget(FenetreListeDocuments::Libelle(c.panneau, "LblDateDebut", QStringLiteral("Du"),
                                                       libellesLies ? c.debut : nullptr),
                        0, 0);
    c.grille->addWidget(c.debut, 0, 1);
    c.grille->addWidget(FenetreListeDocuments::Libelle(c.panneau, "LblDateFin", QStringLiteral("Au"),
                                                       libellesLies ? c.fin : nullptr),
                        0, 2);
    c.grille->addWidget(c.fin, 0, 3);
    c.grille->addWidget(c.entites.libelle, 0, 5, Qt::AlignRight);
    c.grille->addWidget(c.entites.liste, 0, 6);
    c.grille->addWidget(c.rechercher, 0, 7);
    // The boxes take the second row, over colonnes columns. The first row uses columns 0 to 7, so
    // 8 spans its whole width.
    c.grille->addLayout(c.cases->Rangee(), 1, 0, 1, colonnes);
    // Column 4 is left empty on the first row and takes the spare width, which pushes the entity
    // and the button to the right.
    c.grille->setColumnStretch(4, 1);
    return c;
}

void DisposerListe(QWidget* fenetre, QLabel* titre, QWidget* criteres, QTableView* grille, QLayout* bas) {
    auto* layout = new QVBoxLayout(fenetre);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(titre);
    layout->addWidget(criteres);
    layout->addWidget(grille, 1);
    layout->addLayout(bas);
}

QTableView* GrilleFactures(QWidget* parent, TDataSource* source, const QString& titreNumero) {
    QTableView* g = FenetreListeDocuments::GrilleListe(parent, "DbgFD");
    auto* modele = new ModeleDocuments(
        source,
        [](const QString& valide, const QString& reglee, const QString& annulee) {
            return Style(QStringLiteral("DbgFD"), valide, reglee, annulee);
        },
        g);
    const bool reference = ParamGene && ParamGene->SaisieReference();
    const QString t = QStringLiteral("T");
    const auto u = [](const char* texte) { return QString::fromUtf8(texte); };
    // The client column takes up the width of the reference when that one is not used: 260 + 160 =
    // 420, so the grid asks for the same total either way.
    modele->SetColumns({{QStringLiteral("DF_NUM"), titreNumero, {}, 120},
                        {QStringLiteral("CLI_CODE"), u("Code Client"), {}, 90},
                        {QStringLiteral("CLI_RAISOC"), u("Raison Sociale / Nom Prénom"), {}, reference ? 260 : 420},
                        {QStringLiteral("DF_REF"), u("Référence"), {}, reference ? 160 : 0},
                        {QStringLiteral("DF_DATE"), u("Date"), {}, 90},
                        {QStringLiteral("DF_MONTANT"), u("Montant"), Qt::AlignRight | Qt::AlignVCenter, 100},
                        {QStringLiteral("DF_VALIDE"), u("Valide"), Qt::AlignCenter, 60, t},
                        {QStringLiteral("DF_REGLEE"), u("Réglée"), Qt::AlignCenter, 60, t},
                        {QStringLiteral("DF_DATE_REGLEE"), u("le..."), {}, 90},
                        {QStringLiteral("DF_ANNULEE"), u("Annulée"), Qt::AlignCenter, 60, t}});
    modele->AttachView(g);
    // 3 is the position of DF_REF in the columns above, so inserting or moving a column before it
    // means changing this number. It comes after AttachView because the view must have its columns
    // before one can be hidden.
    g->setColumnHidden(3, !reference);
    return g;
}

void MontrerPeriode(TPlannerDatePicker* debut, TPlannerDatePicker* fin, const std::function<void()>& ouvrir) {
    debut->setDate(AppContext.livres.WDtDebEx);
    fin->setDate(AppContext.livres.WDtFinEx);
    DataAware::Guarded([&] {
        // The inner try covers only the update of the amounts: if that throws a std::exception,
        // the list is opened all the same. An error from ouvrir is not caught here and goes up to
        // Guarded.
        try {
            Bdd::MAJ_MONTANT();
        } catch (const std::exception&) {
        }
        ouvrir();
    });
    debut->setFocus();
}

void OuvrirPeriode(TSQuery& liste, const QString& sql, const Filtre& filtre, const TPlannerDatePicker* debut,
                   const TPlannerDatePicker* fin) {
    // A text that cannot be read as a date gives a null QDate, so the parameter receives an
    // invalid QDateTime and no error is raised at this point.
    const auto date = [](const TPlannerDatePicker* p) {
        const std::optional<QDate> d = LireDateSaisie(p->text());
        return d ? *d : QDate();
    };
    liste.Close();
    // The condition replaces %s before the parameters are set, because it can bring in names of
    // its own; the loop below gives them their values from filtre.valeurs, whose keys must match
    // those names.
    liste.SetSQL(QString(sql).replace(QStringLiteral("%s"), filtre.condition));
    liste.ParamByName(QStringLiteral("DATE_DEB")).SetValue(QDateTime(date(debut), QTime(0, 0)));
    // The whole last day, whatever time a date carries.
    liste.ParamByName(QStringLiteral("DATE_FIN")).SetValue(QDateTime(date(fin), QTime(23, 59, 59, 999)));
    for (auto it = filtre.valeurs.cbegin(); it != filtre.valeurs.cend(); ++it)
        liste.ParamByName(it.key()).SetValue(it.value());
    liste.Open();
    liste.First();
}

} // namespace ListeFacturesPeriode
