#include "companion/ui/FModeleMail.h"

#include "common/core/MessageDlg.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/ModelesMail.h"
#include "companion/ui/ToggleSwitch.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace sap {
namespace {

const char* const mmNomsVariables[] = {"LblNomPrenom", "LblMonNom", "LblNumero",
                                       "LblMontant",   "LblDate",   "LblDateEcheance"};

// The "Configurer" buttons and their hints.
QString mmBulle(const char* bouton) {
    const QByteArray b(bouton);
    if (b == "BtnConfigurerUrssaf")
        return QStringLiteral("Configurer le courriel pour l'Urssaf");
    if (b == "BtnConfigurerAttestationFiscale")
        return QStringLiteral(
            "Confirgurer le mail pour l'envoi des attestations fiscales à destination de vos clients");
    return QStringLiteral("Configurer le courriel");
}

} // namespace

TFrmModeleMail::TFrmModeleMail(QWidget* parent) : TFrmAjoutDataRef(parent), md_(new TMdModeleMail(this)) {
    setObjectName(QStringLiteral("FrmModeleMail"));
    setWindowTitle(QStringLiteral("Configuration"));
    lblTitle->setText(QStringLiteral("Configurer les courriels"));
    SansTouchesEntreeEchap();

    auto* racine = new QVBoxLayout(Contenu());
    racine->setContentsMargins(0, 0, 0, 0);
    TabPage = new QStackedWidget(Contenu());
    TabPage->setObjectName(QStringLiteral("TabPage"));
    racine->addWidget(TabPage);

    AdvListe = new QWidget;
    AdvListe->setObjectName(QStringLiteral("AdvListe"));
    auto* liste = new QVBoxLayout(AdvListe);
    liste->setContentsMargins(20, 16, 20, 16);
    liste->setSpacing(12);
    // Only the mails the companion sends are configured here; the sales documents' stay hidden.
    liste->addWidget(panneau(AdvListe, "PnlFactures",
                             QStringLiteral("Courriels envoyés pour les devis et factures"),
                             {{"Personnaliser le courriel pour vos devis", "BtnConfigurerDV"},
                              {"Personnaliser le courriel pour vos bons de commande", "BtnConfigurerBDC"},
                              {"Personnaliser le courriel pour vos acomptes", "BtnConfigurerAC"},
                              {"Personnaliser le courriel pour vos factures", "BtnConfigurerFA"}},
                             "CbxAjoutCopieFactures", false));
    liste->addWidget(panneau(AdvListe, "PnlRelance", QStringLiteral("Courriels envoyés pour les relances"),
                             {{"Personnaliser le courriel pour vos relances", "BtnConfigurerRelance"}},
                             "CbxCopieRelance", false));
    liste->addWidget(panneau(AdvListe, "PnlAvoirs", QStringLiteral("Courriels envoyés pour les avoirs"),
                             {{"Personnaliser le courriel pour vos avoirs", "BtnConfigurerAV"}},
                             "CbxCopieAvoir", false));
    liste->addWidget(
        panneau(AdvListe, "PnlUrssaf",
                QStringLiteral("Courriels envoyés pour les erreurs de mail client particulier Urssaf"),
                {{"Personnaliser le courriel pour le mail Urssaf", "BtnConfigurerUrssaf"}},
                "CbxCopieMailUrssaf", true));
    liste->addWidget(panneau(
        AdvListe, "PnlAttestations", QStringLiteral("Courriels envoyés pour les attestations fiscales"),
        {{"Personnaliser le courriel pour les attestations fiscales", "BtnConfigurerAttestationFiscale"}},
        "CbxCopieMailAttestation", true));
    liste->addStretch();
    TabPage->addWidget(AdvListe);

    TabConfiguration = new QWidget;
    TabConfiguration->setObjectName(QStringLiteral("TabConfiguration"));
    auto* config = new QHBoxLayout(TabConfiguration);
    config->setContentsMargins(16, 12, 16, 12);
    config->setSpacing(12);
    auto* colonneVariables = new QVBoxLayout;
    auto* entete = new QLabel(QStringLiteral("Variables à insérer"), TabConfiguration);
    entete->setObjectName(QStringLiteral("LblVariables"));
    QFont gras = entete->font();
    gras.setBold(true);
    entete->setFont(gras);
    colonneVariables->addWidget(entete);
    for (const char* nom : mmNomsVariables) {
        auto* panneauVariable = new QFrame(TabConfiguration);
        panneauVariable->setObjectName(QStringLiteral("Pnl") + QLatin1String(nom).mid(3));
        auto* lv = new QVBoxLayout(panneauVariable);
        lv->setContentsMargins(4, 2, 4, 2);
        auto* b = new QPushButton(panneauVariable);
        b->setObjectName(QLatin1String(nom));
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(QStringLiteral("Cliquer pour insérer la variable à l'emplacement du curseur"));
        b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: #1E3E50; border: none; }"
                                        "QPushButton:hover { color: #CB7575; }"));
        lv->addWidget(b);
        colonneVariables->addWidget(panneauVariable);
        Variables << b;
    }
    colonneVariables->addStretch();
    BtnRetourListe = new QPushButton(QStringLiteral("Retour"), TabConfiguration);
    BtnRetourListe->setObjectName(QStringLiteral("BtnRetourListe"));
    BtnRetourListe->setProperty("role", QStringLiteral("verreListe"));
    BtnRetourListe->setAutoDefault(false);
    BtnRetourListe->setMinimumSize(110, 32);
    colonneVariables->addWidget(BtnRetourListe);
    config->addLayout(colonneVariables);
    EditeurTexte =
        new TEditeurDesignation(TabConfiguration, {.couleurs = true, .image = false, .objets = false});
    EditeurTexte->setObjectName(QStringLiteral("EditeurTexte"));
    EdTexte = EditeurTexte->Texte();
    EdTexte->setObjectName(QStringLiteral("EdTexte"));
    EditeurTexte->Police()->setObjectName(QStringLiteral("ComboFont"));
    EditeurTexte->Taille()->setObjectName(QStringLiteral("ComboSize"));
    config->addWidget(EditeurTexte, 1);
    TabPage->addWidget(TabConfiguration);

    for (QPushButton* b : std::as_const(Variables))
        RelierGarde(b, &QPushButton::clicked, this, [this, b] {
            EdTexte->textCursor().insertText(b->property("mot").toString());
            EdTexte->setFocus();
        });
    RelierGarde(BtnRetourListe, &QPushButton::clicked, this, &TFrmModeleMail::BtnRetourListeClick);
    RelierGarde(ActAnnuler, &QAction::triggered, this, &TFrmModeleMail::ActAnnulerExecute);
    resize(860, 560);
}

QWidget* TFrmModeleMail::panneau(QWidget* parent, const char* nom, const QString& titre,
                                 const QList<QPair<const char*, const char*>>& lignes, const char* copie,
                                 bool visible) {
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1String(nom));
    auto* g = new QGridLayout(p);
    g->setContentsMargins(14, 10, 14, 10);
    g->setHorizontalSpacing(16);
    auto* t = new QLabel(titre, p);
    t->setObjectName(QStringLiteral("Lbl") + QLatin1String(nom).mid(3));
    QFont gras = t->font();
    gras.setBold(true);
    t->setFont(gras);
    g->addWidget(t, 0, 0, 1, 3);
    int ligne = 1;
    QString colonneCopie;
    for (const auto& [texte, bouton] : lignes) {
        g->addWidget(new QLabel(QString::fromUtf8(texte), p), ligne, 0);
        auto* b = new QPushButton(QStringLiteral("Configurer"), p);
        b->setObjectName(QLatin1String(bouton));
        b->setProperty("role", QStringLiteral("verre"));
        b->setAutoDefault(false);
        b->setToolTip(mmBulle(bouton));
        b->setMinimumSize(100, 30);
        g->addWidget(b, ligne, 1);
        const QString nomBouton = QLatin1String(bouton);
        RelierGarde(b, &QPushButton::clicked, this, [this, nomBouton] { Configurer(nomBouton); });
        if (const TypeModeleMail* type = TypeModeleMailDuBouton(nomBouton))
            colonneCopie = type->colonneCopie;
        ++ligne;
    }
    auto* cbx = new TToggleSwitch(QStringLiteral("Oui"), QStringLiteral("Non"), p);
    cbx->setObjectName(QLatin1String(copie));
    auto* lbl = new QLabel(QStringLiteral("M'ajouter en copie"), p);
    lbl->setObjectName(QStringLiteral("LblCopie") + QLatin1String(nom).mid(3));
    g->addWidget(lbl, 1, 2, Qt::AlignRight);
    g->addWidget(cbx, 1, 3);
    g->setColumnStretch(0, 1);
    cbx->setProperty("colonne", colonneCopie);
    RelierGarde(cbx, &QAbstractButton::toggled, this, [this, cbx, lbl, colonneCopie](bool on) {
        md_->SetCopie(colonneCopie, on);
        lbl->setEnabled(md_->Copie(colonneCopie));
        const QSignalBlocker bloque(cbx);
        cbx->setChecked(md_->Copie(colonneCopie));
    });
    p->setVisible(visible);
    return p;
}

void TFrmModeleMail::showEvent(QShowEvent* e) {
    TFrmAjoutDataRef::showEvent(e);
    if (!montre_ && !e->spontaneous()) {
        montre_ = true;
        DataAware::Guarded([this] { FormShow(); });
    }
}

void TFrmModeleMail::FormShow() {
    md_->Ouvrir();
    for (auto* cbx : findChildren<TToggleSwitch*>()) {
        const QString colonne = cbx->property("colonne").toString();
        const QSignalBlocker bloque(cbx);
        cbx->setChecked(md_->Copie(colonne));
        const QString panneau = cbx->parentWidget()->objectName();
        if (auto* lbl = findChild<QLabel*>(QStringLiteral("LblCopie") + panneau.mid(3)))
            lbl->setEnabled(cbx->isChecked());
    }
    colonne_.clear();
    TabPage->setCurrentWidget(AdvListe);
}

void TFrmModeleMail::Configurer(const QString& bouton) {
    const TypeModeleMail* type = TypeModeleMailDuBouton(bouton);
    if (!type)
        return;
    ecrireCorps();
    WTypeDoc = type->typeDoc;
    colonne_ = type->colonne;
    for (int i = 0; i < Variables.size() && i < type->variables.size(); ++i) {
        Variables[i]->setText(QLatin1Char('"') + type->variables[i].legende + QLatin1Char('"'));
        Variables[i]->setProperty("mot", type->variables[i].mot);
    }
    EdTexte->setHtml(md_->Corps(colonne_));
    EdTexte->document()->setModified(false);
    TabPage->setCurrentWidget(TabConfiguration);
    EdTexte->setFocus();
}

void TFrmModeleMail::ecrireCorps() {
    if (colonne_.isEmpty() || !EdTexte->document()->isModified())
        return;
    md_->SetCorps(colonne_, EdTexte->toHtml());
    EdTexte->document()->setModified(false);
}

void TFrmModeleMail::ActFermerExecute() {
    if ((md_->Modifie() || (!colonne_.isEmpty() && EdTexte->document()->isModified())) &&
        MessageDlgInfoAsk(QStringLiteral("Voulez-vous enregistrer votre saisie ?"), QString()))
        ActSauvegarderExecute();
    TFrmAjoutDataRef::ActFermerExecute();
}

void TFrmModeleMail::ActSauvegarderExecute() {
    TFrmAjoutDataRef::ActSauvegarderExecute();
    ecrireCorps();
    md_->Enregistrer();
}

void TFrmModeleMail::BtnRetourListeClick() {
    ActSauvegarderExecute();
    colonne_.clear();
    TabPage->setCurrentWidget(AdvListe);
}

void TFrmModeleMail::ActAnnulerExecute() {
    if (!MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    md_->Annuler();
    close();
}

} // namespace sap
