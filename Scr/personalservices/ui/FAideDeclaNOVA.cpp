#include "personalservices/ui/FAideDeclaNOVA.h"

#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "personalservices/core/MAideDeclaNOVA.h"
#include "platform/os/Clock.h"
#include "settings/objects/TParamGeneraux.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char* const kMois[] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                             "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Décembre"};
const char* const kMoisNoms[] = {"Janvier", "Fevrier", "Mars",      "Avril",   "Mai",      "Juin",
                                 "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Decembre"};
const char* const kColonnes[] = {"Intervenants", "HeuresFacturees", "Clients", "CA"};

QString ndNom(int colonne, int mois) {
    // two labels kept the spelling they were given
    if (colonne == 2 && mois == 0)
        return QStringLiteral("LblCLientsJanvier");
    if (colonne == 2 && mois == 11)
        return QStringLiteral("LblClientsdecembre");
    return QStringLiteral("Lbl") + QString::fromLatin1(kColonnes[colonne]) +
           QString::fromLatin1(kMoisNoms[mois]);
}

} // namespace

THTMLabel* EnteteAnneeSP(QWidget* parent, const QString& html) {
    auto* l = new THTMLabel(parent);
    l->setObjectName(QStringLiteral("LblEntete"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(15);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #E7128E;"));
    l->setHTMLText(html);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return l;
}

QComboBox* ListeAnneesSP(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("CbxAnnee"));
    c->setEditable(true);
    c->setMaxVisibleItems(6);
    c->setFixedWidth(100);
    return c;
}

TFrmAideDeclaNOVA::TFrmAideDeclaNOVA(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmAideDeclaNOVA"));
    setWindowTitle(QStringLiteral("Aide à la déclaration NOVA (bêta version)"));
    setStyleSheet(QStringLiteral("TFrmAideDeclaNOVA { background: white; }"));
    EchapFerme(Fermeture::Reject);

    LblEntete =
        EnteteAnneeSP(this, QStringLiteral("Sélectionner <B>l'année</B> pour l'aide aux déclarations NOVA "));
    CbxAnnee = ListeAnneesSP(this);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Fermer"))
                     .bulle(QStringLiteral("Fermer la fenêtre"))
                     .taille(90, 34);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(30);
    const char* const entetes[] = {"Intervenants", "Heures facturées", "Clients", "Chiffre d'affaires"};
    for (int c = 0; c < 4; ++c) {
        auto* l = new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(entetes[c])), this);
        g->addWidget(l, 0, c + 1, Qt::AlignRight);
    }
    for (int m = 0; m < 12; ++m) {
        g->addWidget(new QLabel(QString::fromUtf8(kMois[m]), this), m + 1, 0);
        for (int c = 0; c < 4; ++c) {
            auto* l = new QLabel(c == 1 || c == 3 ? QStringLiteral("0,00") : QStringLiteral("0"), this);
            l->setObjectName(ndNom(c, m));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(110);
            g->addWidget(l, m + 1, c + 1);
            valeurs_ << l;
        }
    }
    auto* annee = new QHBoxLayout;
    annee->addWidget(new QLabel(QStringLiteral("Année"), this));
    annee->addWidget(CbxAnnee);
    annee->addStretch();
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 20, 30, 20);
    layout->addWidget(LblEntete);
    layout->addLayout(annee);
    layout->addSpacing(10);
    layout->addLayout(g);
    layout->addStretch();
    layout->addLayout(bas);
    // each keystroke in the year counts as a change
    connect(CbxAnnee, &QComboBox::editTextChanged, this, Garde([this] { CbxAnneeChange(); }));
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

QLabel* TFrmAideDeclaNOVA::Valeur(const QString& colonne, int mois) const {
    for (int c = 0; c < 4; ++c)
        if (colonne == QLatin1String(kColonnes[c]) && mois >= 1 && mois <= 12)
            return valeurs_.value((mois - 1) * 4 + c);
    return nullptr;
}

void TFrmAideDeclaNOVA::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    if (!premier_)
        return;
    premier_ = false;
    const int courante = Clock::today().year();
    const QSignalBlocker bloque(CbxAnnee);
    for (int a = courante; a > courante - 6; --a)
        CbxAnnee->addItem(QString::number(a));
    CbxAnnee->setCurrentIndex(0);
    Garde([this] { CbxAnneeChange(); })();
}

void TFrmAideDeclaNOVA::CbxAnneeChange() {
    bool ok = false;
    const int annee = CbxAnnee->currentText().trimmed().toInt(&ok);
    if (!ok || annee < 1 || annee > 9999)
        return;
    const std::array<ChiffresNOVA, 12> chiffres = ChiffresAnneeNOVA(annee);
    for (int m = 0; m < 12; ++m) {
        const ChiffresNOVA& c = chiffres[size_t(m)];
        valeurs_[m * 4]->setText(TexteNombreNOVA(c.intervenants));
        valeurs_[m * 4 + 1]->setText(TexteNombreNOVA(c.heures));
        valeurs_[m * 4 + 2]->setText(TexteNombreNOVA(c.clients));
        valeurs_[m * 4 + 3]->setText(TexteMontantNOVA(c.chiffreAffaires));
    }
}
