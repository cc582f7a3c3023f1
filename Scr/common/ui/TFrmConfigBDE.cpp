/*
 * Lets the user enter the database location and, for a server, its password, then records them.
 * The constructor fills in the recorded location and wires the buttons; nothing is written until
 * BtnAppliquerClick has checked the location and had a confirmation. An error or a refusal leaves
 * the dialog open with the entries intact, a successful write closes it as accepted, and the two
 * other buttons close it as rejected.
 */
#include "common/ui/TFrmConfigBDE.h"

#include "common/core/ConfigBDE.h"
#include "common/core/MessageDlg.h"
#include "common/ui/ColorerBouton.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Used by the field's label and by the error for an empty field, so the two texts agree.
const QString kLibelleEmplacement = QStringLiteral("Emplacement de la base de données");

// A local location must name an existing folder, or a database file in one.
bool cbEmplacementValide(const QString& emplacement, QString* message) {
    if (emplacement.isEmpty()) {
        *message = QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire").arg(kLibelleEmplacement);
        return false;
    }
    // A server location is accepted as typed, since QFileInfo could only look for it on this
    // computer.
    if (FbDriver::isRemote(emplacement))
        return true;
    const QFileInfo info(emplacement);
    // A folder stands for itself, anything else for the folder holding it. If /data exists,
    // /data/x.fdb is accepted even when x.fdb does not exist, while /absent/x.fdb gives /absent
    // and is refused.
    const QString dossier = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (!QFileInfo(dossier).isDir()) {
        *message = QStringLiteral("Le dossier <B>%1</B> n'existe pas, veuillez corriger votre saisie.")
                       .arg(QDir::toNativeSeparators(dossier).toHtmlEscaped());
        return false;
    }
    return true;
}
} // namespace

TFrmConfigBDE::TFrmConfigBDE(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmConfigBDE"));
    setWindowTitle(QStringLiteral("Configuration BDD"));
    // Closing only hides the dialog, so its creator keeps ownership and may hold it on the stack.
    setAttribute(Qt::WA_DeleteOnClose, false);

    EdEmplacement = new QLineEdit(this);
    EdEmplacement->setObjectName(QStringLiteral("EdEmplacement"));
    EdEmplacement->setMaxLength(250);
    const QString actuel = LireEmplacementBase();
    // With no recorded location the work folder is proposed, and applying without typing records
    // that folder.
    EdEmplacement->setText(actuel.isEmpty() ? QDir::toNativeSeparators(WorkFolder::path()) : actuel);

    EdMotDePasse = new QLineEdit(this);
    EdMotDePasse->setObjectName(QStringLiteral("EdMotDePasse"));
    EdMotDePasse->setEchoMode(QLineEdit::Password);
    EdMotDePasse->setMaxLength(64);
    // The recorded password is not loaded into the field; the placeholder tells the user that one
    // may exist and will be kept.
    EdMotDePasse->setPlaceholderText(QStringLiteral("inchangé"));
    EdMotDePasse->setToolTip(
        QStringLiteral("Le mot de passe du compte SYSDBA du serveur Firebird, quand la base "
                       "de données est sur un serveur (serveur:chemin)"));

    BtnAppliquer = new QPushButton(QStringLiteral("Appliquer les modifications"), this);
    BtnAppliquer->setObjectName(QStringLiteral("BtnAppliquer"));
    BtnAnnuler = new QPushButton(QStringLiteral("Annuler les modifications"), this);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    BtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
    // Buttons in a QDialog are auto-default, so without this Enter in a field would press one of
    // them.
    for (QPushButton* b : {BtnAppliquer, BtnAnnuler, BtnFermer})
        b->setAutoDefault(false);
    ColorerBouton(BtnFermer, CouleursBouton::kGrisClair);
    ColorerBouton(BtnAnnuler, CouleursBouton::kGrisClair);
    ColorerBouton(BtnAppliquer, CouleursBouton::kAccent);

    auto* form = new QFormLayout;
    auto* label = new QLabel(kLibelleEmplacement + QStringLiteral(" *"), this);
    label->setObjectName(QStringLiteral("LblEmplacement"));
    form->addRow(label, EdEmplacement);
    auto* lblMotDePasse = new QLabel(QStringLiteral("Mot de passe du serveur"), this);
    lblMotDePasse->setObjectName(QStringLiteral("LblMotDePasse"));
    form->addRow(lblMotDePasse, EdMotDePasse);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BtnAppliquer);
    boutons->addWidget(BtnAnnuler);
    boutons->addStretch();
    boutons->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(boutons);
    resize(560, 160);

    connect(BtnAppliquer, &QPushButton::clicked, this, &TFrmConfigBDE::BtnAppliquerClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmConfigBDE::BtnAppliquerClick() {
    // Trimmed before the check, so an entry made only of spaces counts as empty.
    const QString emplacement = EdEmplacement->text().trimmed();
    QString message;
    if (!cbEmplacementValide(emplacement, &message)) {
        MessageDlgErreur(message);
        EdEmplacement->setFocus();
        return;
    }
    if (!MessageDlgInfoAsk(
            QStringLiteral("Attention les modifications apportées dans la configuration du moteur de "
                           "base de données peut engendrer des dysfonctionnements"),
            QStringLiteral("Confirmez-vous votre saisie ?")))
        return;
    try {
        EcrireEmplacementBase(emplacement);
        // An empty field means no change. The text is not trimmed, unlike the location, because
        // spaces can belong to a password.
        if (!EdMotDePasse->text().isEmpty())
            EcrireMotDePasseServeur(EdMotDePasse->text());
    } catch (const std::exception&) {
        // The dialog stays open after a failed write so that the user can try again.
        MessageDlgErreur(
            QStringLiteral("Une erreur s'est produite lors de la sauvegarde de la configuration"));
        return;
    }
    MessageDlgInfo(QStringLiteral("La configuration a été mise à jour, elle sera prise en compte au pochain "
                                  "démarrage de l'application"));
    accept();
}
