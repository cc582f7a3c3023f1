#include "sales/ui/FSaiCodClient.h"

#include "common/ui/AdvEdit.h"
#include "common/ui/FAideBase.h"
#include "sales/core/ClientDocument.h"

#include <algorithm>

namespace {
constexpr int kLongueurCode = 7; // CLIENT.CLI_CODE

TDialogueSaisie::Options optionsCodeClient() {
    TDialogueSaisie::Options o;
    o.nom = QStringLiteral("FrmSaiCodClient");
    o.titre = QStringLiteral("Saisie du code client");
    o.entete = QStringLiteral("Saisir le code <B>du client</B>");
    o.bulleValider = QStringLiteral("Valider le code client");
    return o;
}
} // namespace

TFrmSaiCodClient::TFrmSaiCodClient(const QString& proposition, int longueurMax, QWidget* parent)
    : TDialogueSaisie(optionsCodeClient(), parent) {
    EdCodeCli = ChampTexte("EdCodeCli", std::min(LongueurSaisie(longueurMax), kLongueurCode),
                           QStringLiteral("Saisir le code client (7 caractères maximum)"));
    EdCodeCli->setText(proposition);
    PlacerChamp(EdCodeCli);
}

Controle TFrmSaiCodClient::Verifier() {
    if (Controle echec = ControleCodeClientSaisi(EdCodeCli->text()))
        return echec;
    code_ = EdCodeCli->text().trimmed();
    return std::nullopt;
}

QString SaisieCodeClient(const QString& proposition, int longueurMax, QWidget* parent) {
    TFrmSaiCodClient fenetre(proposition, longueurMax, parent);
    return fenetre.exec() == QDialog::Accepted ? fenetre.Code() : QString();
}
