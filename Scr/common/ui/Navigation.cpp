/*
 * Creates list grids and the four buttons that move through them. A click asks for the dataset,
 * moves it under a guard, then calls the window's apres function. The buttons do not update
 * themselves: Etat, which applies EtatNavigation, has to be called after a move, for instance from
 * apres, for their enabled state to follow the position.
 */
#include "common/ui/Navigation.h"

#include "platform/data/Dataset.h"
#include "platform/ui/DataAware.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

QTableView* CreerGrille(QWidget* parent, const char* nom, TDataSource* source,
                        std::vector<DatasetTableModel::Column> colonnes) {
    auto* grille = new QTableView(parent);
    grille->setObjectName(QString::fromLatin1(nom));
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->verticalHeader()->hide();
    grille->horizontalHeader()->setStretchLastSection(true);
    // The grid is the model's parent, so Qt deletes the model with it.
    auto* modele = new DatasetTableModel(source, grille);
    modele->SetColumns(std::move(colonnes));
    modele->AttachView(grille);
    return grille;
}

void EtatNavigation(const TDataSet* ds, QPushButton* first, QPushButton* prec, QPushButton* suiv,
                    QPushButton* last) {
    const bool vide = !ds || !ds->Active() || ds->IsEmpty();
    const bool premier = !vide && ds->RecNo() <= 1;
    // The last row read is not the last row while more can be fetched. On row 50 of 50 read, next
    // stays enabled if CanFetchMore() is true and is disabled otherwise.
    const bool dernier =
        !vide && (ds->Eof() || (!ds->CanFetchMore() && ds->RecNo() >= ds->DisplayRowCount()));
    first->setEnabled(!vide && !premier);
    prec->setEnabled(!vide && !premier);
    suiv->setEnabled(!vide && !dernier);
    last->setEnabled(!vide && !dernier);
}

std::array<QString, 4> BoutonsNavigation::NomsFrancais(const QString& suffixe) {
    return {QStringLiteral("BtnPremier") + suffixe, QStringLiteral("BtnPrecedent") + suffixe,
            QStringLiteral("BtnSuivant") + suffixe, QStringLiteral("BtnDernier") + suffixe};
}

std::array<QString, 4> BoutonsNavigation::BullesEnregistrement() {
    return {QStringLiteral("Premier enregistrement"), QStringLiteral("Enregistrement précédent"),
            QStringLiteral("Enregistrement suivant"), QStringLiteral("Dernier enregistrement")};
}

BoutonsNavigation BoutonsNavigation::Creer(QWidget* parent, std::function<TDataSet*()> liste,
                                           std::function<void()> apres, const Options& options) {
    static const char* const kTextes[4] = {"|<", "<", ">", ">|"};
    using Pas = void (TDataSet::*)();
    // Same order as the captions, names and hints, because one index serves all four arrays.
    static const Pas kPas[4] = {&TDataSet::First, &TDataSet::Prior, &TDataSet::Next, &TDataSet::Last};
    const auto garde = options.garde;
    std::array<QPushButton*, 4> b{};
    for (int i = 0; i < 4; ++i) {
        b[size_t(i)] = new QPushButton(QString::fromLatin1(kTextes[i]), parent);
        QPushButton* bouton = b[size_t(i)];
        bouton->setObjectName(options.noms[size_t(i)]);
        bouton->setAutoDefault(false);
        if (!options.bulles[size_t(i)].isEmpty())
            bouton->setToolTip(options.bulles[size_t(i)]);
        // {40, 30} fixes both dimensions, {120, 0} only the width, and a default QSize, which is
        // -1 by -1, neither.
        if (options.taille.width() > 0 && options.taille.height() > 0)
            bouton->setFixedSize(options.taille);
        else if (options.taille.width() > 0)
            bouton->setFixedWidth(options.taille.width());
        if (options.forme)
            options.forme(bouton);
        const Pas pas = kPas[i];
        // The functions are copied into the connection, so options may be gone by the time of a
        // click. With parent as context, the connection ends when parent is destroyed.
        QObject::connect(bouton, &QPushButton::clicked, parent, [liste, apres, garde, pas] {
            // Captures by reference, so a custom garde must run it before returning and not keep
            // it for later.
            const auto deplacer = [&] {
                if (TDataSet* ds = liste(); ds && ds->Active())
                    (ds->*pas)();
            };
            if (garde)
                garde(deplacer);
            else
                DataAware::Guarded(deplacer);
            // Called once the guard returns, even when the list was null or closed and nothing
            // moved.
            if (apres)
                apres();
        });
    }
    BoutonsNavigation n;
    n.first = b[0];
    n.prec = b[1];
    n.suiv = b[2];
    n.last = b[3];
    return n;
}

BoutonsNavigation BoutonsNavigation::Creer(QWidget* parent, TDataSet* ds, std::function<void()> apres,
                                           const Options& options) {
    // Only the pointer is kept, so the dataset must live as long as the buttons can be clicked; a
    // null one makes the clicks move nothing.
    return Creer(parent, std::function<TDataSet*()>([ds] { return ds; }), std::move(apres), options);
}

BoutonsNavigation BoutonsNavigation::Creer(QWidget* parent, TDataSet* ds, std::function<void()> apres) {
    return Creer(parent, ds, std::move(apres), Options{});
}

void BoutonsNavigation::Etat(const TDataSet* ds) const {
    EtatNavigation(ds, first, prec, suiv, last);
}

void BoutonsNavigation::AjouterA(QBoxLayout* ligne) const {
    for (QPushButton* b : Boutons())
        ligne->addWidget(b);
}
