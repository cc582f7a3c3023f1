/*
 * Asks the user which separator a client export should use and returns the answer as a number: 0
 * for semicolons, 1 for commas. Each way out set up here stores the number before closing the
 * dialog, and the function at the end runs the dialog modally and then reads it.
 */
#include "clients/ui/FChoixExport.h"

#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrmChoixExport::TFrmChoixExport(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmChoixExport"));
    setWindowTitle(QStringLiteral("Information"));
    setFixedSize(560, 190);
    // Escape resets the choice to 0 before rejecting, so it gives the same number as the semicolon
    // button.
    EchapAppelle([this] {
        separateur_ = 0;
        reject();
    });

    LblInformation = new THTMLabel(this);
    LblInformation->setObjectName(QStringLiteral("LblInformation"));
    LblInformation->setWordWrap(true);
    LblInformation->setHTMLText(QStringLiteral(
        "Vous pouvez exporter votre fichier client avec des champs séparés par des virgules ou "
        "par des points virgules, cliquez sur le bouton correspondant pour effectuer votre choix :"
        "<BR><BR>• Générer un fichier avec des points-virgules en cliquant sur le bouton "
        "[Point-Virgules],<BR>• Générer un fichier avec des virgules en cliquant sur le bouton "
        "[Virgules]"));

    BtnPointsVirgules =
        Bouton(this, "BtnPointsVirgules", QStringLiteral("Points virgules")).taille(150, 34).gris();
    BtnVirgules = Bouton(this, "BtnVirgules", QStringLiteral("Virgules")).taille(150, 34).gris();
    // The number is set before accept(), since the caller reads it as soon as exec() returns.
    connect(BtnPointsVirgules, &QPushButton::clicked, this, [this] {
        separateur_ = 0;
        accept();
    });
    connect(BtnVirgules, &QPushButton::clicked, this, [this] {
        separateur_ = 1;
        accept();
    });

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnPointsVirgules);
    bas->addWidget(BtnVirgules);
    bas->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(LblInformation, 1);
    layout->addLayout(bas);
    setTabOrder(BtnPointsVirgules, BtnVirgules);
    // Hints stay off when the general settings are not loaded, as ParamGene is tested before use.
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

// The result of exec() is not passed on, so callers get just the separator number and cannot tell
// Escape from a click on semicolons.
int ChoixSeparateurExport() {
    TFrmChoixExport fenetre;
    fenetre.exec();
    return fenetre.Separateur();
}
