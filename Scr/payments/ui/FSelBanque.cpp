#include "payments/ui/FSelBanque.h"

#include "common/core/QrSigma.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace {
const QString kSbColonnesSql = QStringLiteral(
    "SELECT RBA_NOM, BANQUE, RBA_BANQUE, RBA_GUICHET, RBA_COMPTE, RBA_CLERIB, RBA_DOMICI, RBA_IBAN, "
    "RBA_BIC FROM BANQUE ORDER BY RBA_NOM");

TFrmChoixLigne::Options sbOptions(const char* nom, const QString& titre,
                                  std::vector<DatasetTableModel::Column> colonnes, int largeur) {
    TFrmChoixLigne::Options o;
    o.nom = QString::fromLatin1(nom);
    o.titre = titre;
    o.taille = {largeur, 380};
    o.sql = kSbColonnesSql;
    o.colonnes = std::move(colonnes);
    o.tailleBoutons = {100, 34};
    o.tabulationValider = true;
    return o;
}

// The text above the grid, the same in both pickers.
void sbEntete(TFrmChoixLigne& f) {
    auto* l =
        new QLabel(QStringLiteral("Sélection du compte bancaire sur lequel votre client devra effectuer le "
                                  "virement pour le paiement"),
                   &f);
    l->setObjectName(QStringLiteral("LblSelection"));
    l->setWordWrap(true);
    static_cast<QVBoxLayout*>(f.layout())->insertWidget(0, l);
    f.DbgExercice->setObjectName(QStringLiteral("DbgBanque"));
}

QString sbTexte(const TFrmChoixLigne& f, const char* colonne) {
    return f.QrSelect->FieldByName(QString::fromLatin1(colonne)).AsString();
}
} // namespace

TFrmSelBanque::TFrmSelBanque(QWidget* parent)
    : TFrmChoixLigne(sbOptions("FrmSelBanque", QStringLiteral("Liste des comptes bancaires"),
                               {{QStringLiteral("RBA_NOM"), QStringLiteral("Code"), {}, 90},
                                {QStringLiteral("RBA_BANQUE"), QStringLiteral("Banque"), {}, 70},
                                {QStringLiteral("BANQUE"), QStringLiteral("Etab."), {}, 150},
                                {QStringLiteral("RBA_GUICHET"), QStringLiteral("Guichet"), {}, 70},
                                {QStringLiteral("RBA_COMPTE"), QStringLiteral("N° Compte"), {}, 110},
                                {QStringLiteral("RBA_CLERIB"), QStringLiteral("Clé"), {}, 40},
                                {QStringLiteral("RBA_DOMICI"), QStringLiteral("Domiciliation"), {}, 160}},
                               760),
                     parent) {
    sbEntete(*this);
}

TFrmSelBanqueIBAN::TFrmSelBanqueIBAN(QWidget* parent)
    : TFrmChoixLigne(sbOptions("FrmSelBanqueIBAN", QStringLiteral("Sélection de la banque"),
                               {{QStringLiteral("RBA_NOM"), QStringLiteral("Code"), {}, 90},
                                {QStringLiteral("BANQUE"), QStringLiteral("Banque"), {}, 160},
                                {QStringLiteral("RBA_IBAN"), QStringLiteral("IBAN"), {}, 240},
                                {QStringLiteral("RBA_BIC"), QStringLiteral("BIC"), {}, 110}},
                               660),
                     parent) {
    sbEntete(*this);
}

std::optional<CompteBancaireRIB> SelectBanque() {
    auto frm = std::make_unique<TFrmSelBanque>();
    frm->exec();
    if (!frm->Choisie())
        return std::nullopt;
    return CompteBancaireRIB{sbTexte(*frm, "BANQUE"),      sbTexte(*frm, "RBA_BANQUE"),
                             sbTexte(*frm, "RBA_GUICHET"), sbTexte(*frm, "RBA_COMPTE"),
                             sbTexte(*frm, "RBA_CLERIB"),  sbTexte(*frm, "RBA_DOMICI")};
}

std::optional<CompteBancaireIBAN> SelectBanqueIBAN() {
    auto frm = std::make_unique<TFrmSelBanqueIBAN>();
    frm->exec();
    if (!frm->Choisie())
        return std::nullopt;
    return CompteBancaireIBAN{sbTexte(*frm, "BANQUE"), sbTexte(*frm, "RBA_BANQUE"), sbTexte(*frm, "RBA_IBAN"),
                              sbTexte(*frm, "RBA_BIC")};
}

std::optional<CompteBancaireRIB> TServicesBanquesFenetres::SelectBanque() {
    return ::SelectBanque();
}

std::optional<CompteBancaireIBAN> TServicesBanquesFenetres::SelectBanqueIBAN() {
    return ::SelectBanqueIBAN();
}
