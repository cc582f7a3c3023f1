#include "contracts/ui/FMessageInfoContrat.h"

#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "contracts/core/RappelContrat.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

TFrmMessageInfoContrat::TFrmMessageInfoContrat(const QString& texte1, const QString& texte2,
                                               const QString& numContrat, QWidget* parent)
    : TForm(parent), numContrat_(numContrat) {
    setObjectName(QStringLiteral("FrmMessageInfoContrat"));
    setWindowTitle(QStringLiteral("Question ?"));
    QFont police(QStringLiteral("Tahoma"));
    setFont(police);

    const bool seul = texte2.trimmed().isEmpty();
    const TailleRappel t = TailleRappelContrat(int(texte1.size()), seul ? 0 : int(texte2.size()));

    PnlMessage = new QFrame(this);
    PnlMessage->setObjectName(QStringLiteral("PnlMessage"));
    PnlMessage->setFrameShape(QFrame::StyledPanel);
    PnlMessage->setGeometry(25, 20, 582, t.hauteurPanneau);
    auto* icone = new QLabel(PnlMessage);
    icone->setObjectName(QStringLiteral("ImgQuestion"));
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icone->setGeometry(20, 13, 36, 36);

    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    auto etiquette = [&](const char* nom, const QString& texte, int haut, int hauteur) {
        auto* l = new QLabel(PnlMessage);
        l->setObjectName(QLatin1String(nom));
        l->setTextFormat(Qt::RichText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setFont(arial);
        l->setText(texte);
        l->setGeometry(70, haut, 477, hauteur);
        return l;
    };
    LblMessage1 = etiquette("LblMessage1", texte1, 13, t.hauteurMessage1);
    LblMessage2 = etiquette("LblMessage2", texte2, t.hautMessage2, t.hauteurMessage2);
    if (seul) {
        LblMessage2->hide();
        QFont dix(QStringLiteral("Arial"));
        dix.setPointSize(10);
        LblMessage1->setFont(dix);
    }

    const int y = 20 + t.hauteurPanneau + (t.hauteurClient - 20 - t.hauteurPanneau - 34) / 2;
    BtnGenererFacture = Bouton(this, "BtnGenererFacture", QStringLiteral("Générer la facture"))
                            .bulle(QStringLiteral("Cliquer sur ce bouton pour ce bouton pour générer la nouvelle "
                                                  "échéance (facture)"))
                            .taille(130, 34)
                            .accent();
    BtnCloreContrat = Bouton(this, "BtnCloreContrat", QStringLiteral("Clore le contrat"))
                          .bulle(QStringLiteral("Cliquez sur ce bouton pour clore le contrat"))
                          .taille(130, 34)
                          .gris();
    BtnMeRappeler = Bouton(this, "BtnMeRappeler", QStringLiteral("Me le rappeler"))
                        .bulle(QStringLiteral("Cliquer sur ce bouton pour effectuer un rappel - Attention cependant à "
                                              "ne pas dépasser la date de déclaration !!"))
                        .taille(130, 34)
                        .gris();
    BtnGenererFacture->move(111, y);
    BtnCloreContrat->move(251, y);
    BtnMeRappeler->move(391, y);
    setTabOrder(BtnGenererFacture, BtnCloreContrat);
    setTabOrder(BtnCloreContrat, BtnMeRappeler);
    resize(632, t.hauteurClient);

    RelierGarde(BtnGenererFacture, &QPushButton::clicked, this, &TFrmMessageInfoContrat::BtnGenererFactureClick);
    RelierGarde(BtnCloreContrat, &QPushButton::clicked, this, &TFrmMessageInfoContrat::BtnCloreContratClick);
    RelierGarde(BtnMeRappeler, &QPushButton::clicked, this, &TFrmMessageInfoContrat::BtnMeRappelerClick);
    EntreeValide([this] { BtnGenererFactureClick(); });
    EchapAppelle([this] { BtnMeRappelerClick(); });
}

void TFrmMessageInfoContrat::BtnGenererFactureClick() {
    accept();
}

void TFrmMessageInfoContrat::BtnCloreContratClick() {
    // A failure leaves the box open and the contract in progress.
    CloreContrat(numContrat_);
    reject();
}

void TFrmMessageInfoContrat::BtnMeRappelerClick() {
    reject();
}

bool QuestionRappelContrat(const QString& texte1, const QString& texte2, const QString& numContrat,
                           QWidget* parent) {
    TFrmMessageInfoContrat boite(texte1, texte2, numContrat, parent ? parent : QApplication::activeWindow());
    return boite.exec() == QDialog::Accepted;
}
