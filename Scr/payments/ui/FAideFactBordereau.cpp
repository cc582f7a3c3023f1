#include "payments/ui/FAideFactBordereau.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/RelierGarde.h"
#include "payments/core/MBordereau.h"
#include "settings/objects/TPrefixe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace {
int afLongueurNumero() {
    return ParamPref ? ParamPref->LgNumFA() : 15;
}

TFrmChoixLigne::Options afOptions() {
    const int numero = std::max(afLongueurNumero(), 8) * 9 + 20;
    TFrmChoixLigne::Options o;
    o.nom = QStringLiteral("FrmAideFactBordereau");
    o.titre = QStringLiteral("Sélection de la facture");
    o.taille = {numero + 560, 440};
    o.sql = SqlFacturesBordereau();
    o.colonnes = {{QStringLiteral("DF_NUM"), QStringLiteral("N° Facture"), {}, numero},
                  {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale / Nom prénom"), {}, 230},
                  {QStringLiteral("DF_REF"), QStringLiteral("Référence"), {}, 180},
                  {QStringLiteral("DF_DATE"), QStringLiteral("Date"), {}, 90}};
    o.tailleBoutons = {100, 34};
    o.tabulationValider = true;
    return o;
}
} // namespace

TFrmAideFactBordereau::TFrmAideFactBordereau(QWidget* parent) : TFrmChoixLigne(afOptions(), parent) {
    DbgExercice->setObjectName(QStringLiteral("DbgFactures"));
    DbgExercice->setToolTip(QStringLiteral(
        "Liste des factures - utiliser la molette de la souris ou les boutons pour naviguer dans la grille"));
    const auto recherche = [this](const char* nom, int longueur, int largeur, const QString& bulle,
                                  const QString& invite) {
        auto* e = new TAdvEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setPlaceholderText(invite);
        e->setMaxLength(longueur);
        e->setFixedWidth(largeur);
        e->setToolTip(bulle);
        RelierGarde(e, &QLineEdit::textChanged, this, [this] { Rechercher(); });
        return e;
    };
    const int numero = afLongueurNumero();
    EdRechNumero = recherche("EdRechNumero", numero, std::max(numero, 8) * 9 + 20,
                             QStringLiteral("Saisir le code ou une partie du code facture recherché"),
                             QStringLiteral("N° Facture"));
    EdRechClient =
        recherche("EdRechClient", 60, 230,
                  QStringLiteral("Saisir la raison sociale ou une partie de celle-ci du client recherché"),
                  QStringLiteral("Raison Sociale / Nom prénom"));
    EdRechReference = recherche(
        "EdRechReference", 64, 180,
        QStringLiteral("Saisir la référence ou une partie de la référence de la facture recherchée"),
        QStringLiteral("Référence"));
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(EdRechNumero);
    ligne->addWidget(EdRechClient);
    ligne->addWidget(EdRechReference);
    ligne->addStretch();
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, ligne);
    setTabOrder(EdRechNumero, EdRechClient);
    setTabOrder(EdRechClient, EdRechReference);
    setTabOrder(EdRechReference, DbgExercice);
}

void TFrmAideFactBordereau::Rechercher() {
    RechercherFacturesBordereau(*QrSelect,
                                {EdRechNumero->text(), EdRechClient->text(), EdRechReference->text()});
    Navigation.Etat(QrSelect);
    BtnValider->setEnabled(!QrSelect->IsEmpty());
}

void TFrmAideFactBordereau::showEvent(QShowEvent* e) {
    TFrmChoixLigne::showEvent(e);
    Rechercher();
    EdRechNumero->setFocus();
}

std::optional<FactureBordereau> SelectFactureBordereau(QWidget* parent) {
    auto frm = std::make_unique<TFrmAideFactBordereau>(parent);
    frm->exec();
    if (!frm->Choisie())
        return std::nullopt;
    const TDataSet& q = *frm->QrSelect;
    return FactureBordereau{q.FieldByName(QStringLiteral("DF_NUM")).AsString(),
                            q.FieldByName(QStringLiteral("CLI_RAISOC")).AsString(),
                            q.FieldByName(QStringLiteral("MNT_REGLE")).AsFloat()};
}
