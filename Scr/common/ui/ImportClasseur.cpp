#include "common/ui/ImportClasseur.h"

#include "common/core/MessageDlg.h"
#include "common/ui/Bouton.h"
#include "platform/context/ApplicationContext.h"
#include "platform/os/WorkFolder.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

QString ChoisirClasseurImport(QWidget* parent) {
    const QString titre = QStringLiteral("Sélection du fichier");
    if (AppContext.importFileChoice)
        return AppContext.importFileChoice(parent, titre, WorkFolder::path());
    return QFileDialog::getOpenFileName(parent, titre, WorkFolder::path(),
                                        QStringLiteral("Excel (*.xlsx *.xls *.XLSX *.XLS)"));
}

QSpinBox* BoiteColonneImport(QWidget* parent, const QString& nom) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(nom);
    s->setRange(-999, 999);
    s->setFixedWidth(64);
    QObject::connect(s, &QSpinBox::valueChanged, s, [s](int v) {
        if (v >= 0)
            return;
        MessageDlgErreur(
            QStringLiteral("La valeur ne peut être inférieure à 0, veuillez vérifier votre saisie."));
        s->setValue(0);
    });
    return s;
}

void AfficherFeuilleImport(QTableWidget* grille, const QVector<QStringList>& feuille) {
    int colonnes = 0;
    for (const QStringList& l : feuille)
        colonnes = std::max(colonnes, int(l.size()));
    grille->setRowCount(int(feuille.size()));
    grille->setColumnCount(colonnes);
    for (int r = 0; r < feuille.size(); ++r)
        for (int c = 0; c < feuille[r].size(); ++c)
            grille->setItem(r, c, new QTableWidgetItem(feuille[r][c]));
}

BasImport CreerBasImport(QDialog* fenetre, const QString& note) {
    BasImport b;
    auto* texte = new QLabel(note, fenetre);
    texte->setObjectName(QStringLiteral("LblObligatoire"));
    texte->setStyleSheet(QStringLiteral("color: #c00000;"));
    b.importer = Bouton(fenetre, "BtnImporter", QStringLiteral("Importer"))
                     .bulle(QStringLiteral("Cliquer sur ce bouton pour importer le fichier"))
                     .taille(110, 34);
    b.fermer = Bouton(fenetre, "BtnFermer", QStringLiteral("Fermer"))
                   .bulle(QStringLiteral("Fermer la fenêtre"))
                   .taille(110, 34);
    QObject::connect(b.fermer, &QPushButton::clicked, fenetre, &QDialog::reject);
    b.rangee = new QHBoxLayout;
    b.rangee->addWidget(texte);
    b.rangee->addStretch();
    b.rangee->addWidget(b.importer);
    b.rangee->addWidget(b.fermer);
    return b;
}
