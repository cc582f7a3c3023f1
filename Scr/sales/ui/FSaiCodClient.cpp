#include "sales/ui/FSaiCodClient.h"

#include "common/ui/AdvEdit.h"
#include "common/ui/FAideBase.h"
#include "sales/core/ClientDocument.h"

#include <QEvent>
#include <QTimer>
#include <algorithm>

namespace {
constexpr int kLongueurCode = 7; // CLIENT.CLI_CODE

// The proposed code is a prefix to continue: entering the field puts the caret after it instead
// of selecting it, so that the first key typed does not wipe it out.
class CurseurEnFin : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            auto* ed = static_cast<QLineEdit*>(o);
            // after the edit's own handling of the focus, which may select its text
            QTimer::singleShot(0, ed, [ed] { ed->end(false); });
        }
        return false;
    }
};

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
    EdCodeCli->installEventFilter(new CurseurEnFin(EdCodeCli));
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
