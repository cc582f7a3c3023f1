/*
 * Builds the client dashboard as a grid of labels and fills it from a dataset. The table kLignes
 * drives both steps: ConstruireTableauBordClient creates one label per named field, and
 * AfficherTableauBordClient walks the same table to set the texts. The two meet through the object
 * name, "Db" followed by the field name, so the grid must be built before figures can show.
 */
#include "clients/ui/TableauBordClient.h"

#include "platform/core/NumberPicture.h"
#include "platform/data/Dataset.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace {

// One row of the dashboard: its caption and the fields of its columns (Nombre, Montant, Biens,
// Services, Profits divers, Pertes diverses, Taxe de Séjour), none where the row has no figure.
struct LigneTableau {
    const char* libelle;
    // The positions match kTitres; a null keeps the later fields under their own titles.
    const char* champs[7];
};
// A field name may appear once in the table, since it also names the label that findChild looks
// for.
const LigneTableau kLignes[] = {
    {"Devis en cours ou acceptés",
     {"DEVIS", "MNT_DEVIS", "MNT_BIENS_DEVIS", "MNT_SERV_DEVIS", nullptr, nullptr, "MNT_TS_DEVIS"}},
    {"BdC en cours ou acceptés",
     {"BDC", "MNT_BDC", "MNT_BIENS_BDC", "MNT_SERV_BDC", nullptr, nullptr, "MNT_TS_BDC"}},
    {"Factures en attente de validation",
     {"FACT_BROU", "MNT_FACT_BROU", "MNT_BIENS_BROU", "MNT_SERV_BROU", nullptr, nullptr,
      "MNT_TS_FA_ATT_VAL"}},
    {"Factures en attente de paiement",
     {"FACT_VAL", "MNT_FACT_VAL", "MNT_BIENS_VAL", "MNT_SERV_VAL", nullptr, nullptr, "MNT_TS_FA_ATT_PAI"}},
    {"Factures réglées",
     {"FACT_REGLEE", "MNT_FACT_REGLEE", "MNT_BIENS_REGLEE", "MNT_SERV_REGLEE", "MNT_GAINS", "MNT_PERTE",
      "MNT_TS_FA_REGLEE"}},
    {"Acomptes ou paiements partiels",
     {"ACPT_PP", "ACPT_PP_MNT", "ACPT_PP_BIENS", "ACPT_PP_SERV", nullptr, nullptr, nullptr}},
    {"Avoirs non remboursés",
     {"NB_AVOIR_NRBT", "MNT_AVOIR_NRBT", "AVOIR_PP_BIENS", "AVOIR_PP_SERV", nullptr, nullptr,
      "MNT_TS_AV_NRBT"}},
    {"Totaux encaissés",
     {"MNT_NBR_FACT_R", "MNT_TOT_FACT_R", "MNT_TOT_BIENS_R", "MNT_TOT_SERV_R", "MNT_TOT_GAINS",
      "MNT_TOT_PERTE", "MNT_TS_RGLT"}},
    {"Avoirs remboursés",
     {"NB_AVOIR_RBT", "MNT_AVOIR_RBT", "AVOIR_RBT_BIENS", "AVOIR_RBT_SERV", nullptr, nullptr,
      "MNT_TS_AV_RBT"}},
    {"Prévisionnel (Hors réglements)",
     {"MNT_NBR_FACT", "MNT_TOT_FACT", "MNT_TOT_BIENS", "MNT_TOT_SERV", nullptr, nullptr, "MNT_TS_PREV"}},
};
const char* const kTitres[] = {"Nombre",          "Montant",          "Biens",         "Services",
                               "Profits\ndivers", "Pertes\ndiverses", "Taxe de Séjour"};

} // namespace

// Row 0 holds the titles and column 0 the captions, so field c goes to column c + 1. MNT_TS_DEVIS,
// at index 6 of the first line, lands in row 1, column 7, as "DbMNT_TS_DEVIS".
void ConstruireTableauBordClient(QWidget* cadre, QGridLayout* grille) {
    for (int c = 0; c < 7; ++c) {
        auto* t = new QLabel(QString::fromUtf8(kTitres[c]), cadre);
        t->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
        grille->addWidget(t, 0, c + 1);
    }
    int ligne = 1;
    for (const LigneTableau& l : kLignes) {
        auto* libelle = new QLabel(QString::fromUtf8(l.libelle), cadre);
        grille->addWidget(libelle, ligne, 0);
        for (int c = 0; c < 7; ++c) {
            // No label is created for a missing figure, and the cell stays blank.
            if (!l.champs[c])
                continue;
            auto* v = new QLabel(cadre);
            v->setObjectName(QStringLiteral("Db") + QString::fromLatin1(l.champs[c]));
            v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            v->setMinimumWidth(c == 0 ? 60 : 95);
            grille->addWidget(v, ligne, c + 1);
        }
        ++ligne;
    }
}

// Gives null without a frame or when no label bears the name, so callers must test the result.
QLabel* FigureTableauBordClient(const QWidget* cadre, const QString& champ) {
    return cadre ? cadre->findChild<QLabel*>(QStringLiteral("Db") + champ) : nullptr;
}

void AfficherTableauBordClient(QWidget* cadre, const TDataSet& t) {
    for (const LigneTableau& l : kLignes)
        for (const char* champ : l.champs)
            if (champ) {
                TField* f = t.FindField(QString::fromLatin1(champ));
                QLabel* v = FigureTableauBordClient(cadre, QString::fromLatin1(champ));
                // A missing field, a closed dataset or an empty one clears the text, so the
                // figures of the client shown before do not stay. Otherwise the field's own
                // display format shapes the number.
                if (v)
                    v->setText(f && t.Active() && !t.IsEmpty()
                                   ? core::formatFloat(f->DisplayFormat(), f->AsFloat())
                                   : QString());
            }
}
