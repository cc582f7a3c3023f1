#include "books/ui/Navigation.h"

#include "platform/data/Dataset.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

QTableView* CreerGrilleListe(QWidget* parent, TDataSource* source,
                             std::vector<DatasetTableModel::Column> colonnes) {
    auto* grille = new QTableView(parent);
    grille->setObjectName(QStringLiteral("DbgExercice"));
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->verticalHeader()->hide();
    auto* modele = new DatasetTableModel(source, grille);
    modele->SetColumns(std::move(colonnes));
    modele->AttachView(grille);
    grille->horizontalHeader()->setStretchLastSection(true);
    return grille;
}

std::vector<DatasetTableModel::Column> ColonnesExercice() {
    return {{QStringLiteral("ID"), QStringLiteral("Exercice"), Qt::AlignCenter, 110},
            {QStringLiteral("DT_DEB_EX"), QStringLiteral("Date de début"), Qt::AlignCenter, 170},
            {QStringLiteral("DT_FIN_EX"), QStringLiteral("Date de fin"), Qt::AlignCenter, 170}};
}

BoutonsNavigation BoutonsNavigation::Creer(QWidget* parent, TDataSet* ds,
                                           const std::function<void()>& apres) {
    const auto bouton = [&](const char* nom, const char* texte, void (*aller)(TDataSet&)) {
        auto* b = new QPushButton(QString::fromLatin1(texte), parent);
        b->setObjectName(QString::fromLatin1(nom));
        b->setAutoDefault(false);
        b->setFixedSize(40, 30);
        QObject::connect(b, &QPushButton::clicked, parent, [ds, aller, apres] {
            aller(*ds);
            if (apres)
                apres();
        });
        return b;
    };
    BoutonsNavigation n;
    n.first = bouton("BtnFirst", "|<", [](TDataSet& d) { d.First(); });
    n.prec = bouton("BtnPrec", "<", [](TDataSet& d) { d.Prior(); });
    n.suiv = bouton("BtnSuiv", ">", [](TDataSet& d) { d.Next(); });
    n.last = bouton("BtnLast", ">|", [](TDataSet& d) { d.Last(); });
    return n;
}

void BoutonsNavigation::Etat(const TDataSet& ds) const {
    const bool vide = !ds.Active() || ds.IsEmpty();
    const bool debut = !vide && (ds.Bof() || ds.RecNo() == 1);
    const bool fin = !vide && ds.Eof();
    first->setEnabled(!vide && !debut);
    prec->setEnabled(!vide && !debut);
    suiv->setEnabled(!vide && !fin);
    last->setEnabled(!vide && !fin);
}
