#include "companion/ui/FEnvoyerMailUrssaf.h"

#include "common/ui/EditeurDesignation.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/MEnvoyerMail.h"
#include "companion/ui/ToggleSwitch.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace sap {

TFrmEnvoyerMailUrssaf::TFrmEnvoyerMailUrssaf(const QString& cliCode, const QString& objet,
                                             const QString& typeDoc, QWidget* parent)
    : TFrmAjoutDataRef(parent), cliCode_(cliCode), objet_(objet), typeDoc_(typeDoc),
      md_(new TMdEnvoyerMail(this)) {
    setObjectName(QStringLiteral("FrmEnvoyerMailUrssaf"));
    setWindowTitle(QStringLiteral("Envoyer mail Urssaf (erreur adresse mail client)"));
    lblTitle->setText(QStringLiteral("Envoyer mail Urssaf (erreur mail client)"));
    ActEnvoyer =
        CreerAction("ActEnvoyer", QStringLiteral("ENVOYER COURRIEL"), QStringLiteral("icone-envoyer-black"));
    // "ANNULER" leaves without sending.
    ActAnnuler->setToolTip(QStringLiteral("Fermer la fenêtre sans envoyer le courriel"));
    Menu({{ActEnvoyer, ActAnnuler}});
    // A long text is typed here: Enter starts a new line, it never sends.
    SansTouchesEntreeEchap();

    QWidget* c = Contenu();
    auto* g = new QGridLayout(c);
    g->setContentsMargins(18, 14, 18, 14);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(8);
    auto* lblAdresses = new QLabel(QStringLiteral("Adresses courriel"), c);
    lblAdresses->setObjectName(QStringLiteral("LblAdresses"));
    AdvAdresses = new QLineEdit(c);
    AdvAdresses->setObjectName(QStringLiteral("AdvAdresses"));
    AdvAdresses->setToolTip(
        QStringLiteral("pour ajouter plusieurs destinataires, séparer les adresses par un point "
                       "virgule"));
    auto* aide =
        new QLabel(QStringLiteral("pour ajouter plusieurs destinataires, séparer les adresses par un point "
                                  "virgule"),
                   c);
    aide->setObjectName(QStringLiteral("LblAideAdresses"));
    QFont petit = aide->font();
    petit.setItalic(true);
    aide->setFont(petit);
    auto* lblCopie = new QLabel(QStringLiteral("M'ajouter en copie"), c);
    lblCopie->setObjectName(QStringLiteral("LblAjoutCopie"));
    CbxAjoutCopie = new TToggleSwitch(QStringLiteral("Oui"), QStringLiteral("Non"), c);
    CbxAjoutCopie->setObjectName(QStringLiteral("CbxAjoutCopie"));
    auto* lblObjet = new QLabel(QStringLiteral("Objet du courriel"), c);
    lblObjet->setObjectName(QStringLiteral("LblObjet"));
    EdObjet = new QLineEdit(c);
    EdObjet->setObjectName(QStringLiteral("EdObjet"));
    EdObjet->setMaxLength(255);
    EditeurCorps = new TEditeurDesignation(c, {.couleurs = true, .image = false, .objets = false});
    EditeurCorps->setObjectName(QStringLiteral("EditeurCorps"));
    EdCorpsMail = EditeurCorps->Texte();
    EdCorpsMail->setObjectName(QStringLiteral("EdCorpsMail"));
    EditeurCorps->Police()->setObjectName(QStringLiteral("ComboFont"));
    EditeurCorps->Taille()->setObjectName(QStringLiteral("ComboSize"));
    EditeurCorps->Taille()->setCurrentText(QStringLiteral("8"));
    g->addWidget(lblAdresses, 0, 0);
    g->addWidget(AdvAdresses, 0, 1, 1, 3);
    g->addWidget(aide, 1, 1, 1, 3);
    g->addWidget(lblObjet, 2, 0);
    g->addWidget(EdObjet, 2, 1, 1, 3);
    g->addWidget(lblCopie, 3, 0);
    g->addWidget(CbxAjoutCopie, 3, 1, Qt::AlignLeft);
    g->addWidget(EditeurCorps, 4, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);

    RelierGarde(ActEnvoyer, &QAction::triggered, this, &TFrmEnvoyerMailUrssaf::ActEnvoyerExecute);
    RelierGarde(ActAnnuler, &QAction::triggered, this, [this] { close(); });
    resize(860, 580);
}

void TFrmEnvoyerMailUrssaf::showEvent(QShowEvent* e) {
    TFrmAjoutDataRef::showEvent(e);
    if (!montre_ && !e->spontaneous()) {
        montre_ = true;
        DataAware::Guarded([this] { FormShow(); });
    }
}

void TFrmEnvoyerMailUrssaf::FormShow() {
    const MailUrssaf m = md_->Preparer(cliCode_, objet_, typeDoc_);
    AdvAdresses->setText(m.adresses);
    EdObjet->setText(m.objet);
    EdObjet->setCursorPosition(0);
    CbxAjoutCopie->setChecked(m.copie);
    EdCorpsMail->setHtml(m.html);
    EdCorpsMail->document()->setModified(false);
}

void TFrmEnvoyerMailUrssaf::ActEnvoyerExecute() {
    MailUrssaf m;
    m.adresses = AdvAdresses->text();
    m.objet = EdObjet->text();
    m.copie = CbxAjoutCopie->isChecked();
    m.html = EdCorpsMail->toHtml();
    md_->Envoyer(m); // a refusal or a failure ends here, the window kept as it is
    close();
}

} // namespace sap
