#include "setup/ui/AssistantPages.h"

#include "common/core/MessageDlg.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

TAssistantPages::TAssistantPages(QWidget* parent) : TForm(parent) {
    PcPages = new QStackedWidget(this);
    PcPages->setObjectName(QStringLiteral("PcPages"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(PcPages);
    connect(PcPages, &QStackedWidget::currentChanged, this, [this](int i) {
        if (QWidget* p = PcPages->widget(i))
            setWindowTitle(p->windowTitle());
    });
    // Escape is the step's cancel button, its question included; Enter moves on in the edits.
    EchapAppelle([this] { BtnAnnulerClick(); });
    EntreeAvance([](QWidget* focus) { return focus && focus->property("entreeSuivant").toBool(); });
}

TAssistantPages::~TAssistantPages() = default;

QWidget* TAssistantPages::ajouterEtape(const char* nom, const QString& titre, QBoxLayout*& contenu) {
    auto* p = new QWidget;
    p->setObjectName(QString::fromLatin1(nom));
    p->setWindowTitle(titre);
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    contenu = v;
    PcPages->addWidget(p);
    return p;
}

void TAssistantPages::terminerEtape(QWidget* page, QBoxLayout* contenu, bool derniere) {
    const int etape = PcPages->indexOf(page) + 1;
    // Made in the order Tab follows them from the step's last field: forward, back, cancel.
    QPushButton* suivant =
        Bouton(page, "BtnSuivant",
               derniere ? QStringLiteral("Terminer") : QStringLiteral("Etape     Suivante"))
            .bulle(derniere ? QStringLiteral("Terminer la saisie")
                            : QStringLiteral("Passer à l'étape suivante"))
            .minimum(130, 34)
            .accent();
    RelierGarde(suivant, &QPushButton::clicked, this, &TAssistantPages::BtnSuivantClick);
    QPushButton* precedent = nullptr;
    if (etape > 1) {
        precedent = Bouton(page, "BtnPrecedent", QStringLiteral("Etape Précédente"))
                        .bulle(QStringLiteral("Revenir à l'étape précédente"))
                        .minimum(130, 34)
                        .gris();
        RelierGarde(precedent, &QPushButton::clicked, this, &TAssistantPages::BtnPrecedentClick);
    }
    // "Annuler" on every step, the first included: there is no step before it to go back to.
    QPushButton* annuler = Bouton(page, "BtnAnnuler", QStringLiteral("Annuler"))
                               .bulle(QStringLiteral("Annuler la saisie en cours"))
                               .minimum(130, 34)
                               .gris();
    RelierGarde(annuler, &QPushButton::clicked, this, &TAssistantPages::BtnAnnulerClick);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(annuler);
    boutons->addStretch();
    if (precedent)
        boutons->addWidget(precedent);
    boutons->addWidget(suivant);
    contenu->addStretch();
    contenu->addLayout(boutons);
}

TDBAdvEdit* TAssistantPages::champ(QWidget* parent, const QString& nom, TDataSource* source,
                                   const char* colonne, int longueur) {
    auto* e = new TDBAdvEdit(parent);
    e->setObjectName(nom);
    e->SetDataField(source, QString::fromLatin1(colonne));
    if (longueur > 0)
        e->setMaxLength(longueur);
    e->setProperty("entreeSuivant", true);
    return e;
}

QString TAssistantPages::EtapeCourante() const {
    return PcPages->currentWidget() ? PcPages->currentWidget()->objectName() : QString();
}

int TAssistantPages::Etape() const {
    return PcPages->currentIndex() + 1;
}

void TAssistantPages::afficher(int etape) {
    PcPages->setCurrentIndex(etape - 1);
    setWindowTitle(PcPages->currentWidget()->windowTitle());
    EntrerEtape(etape);
}

void TAssistantPages::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!e->spontaneous())
        EntrerEtape(Etape());
}

void TAssistantPages::refuser(const EchecControle& echec) {
    for (const QString& m : echec.messages)
        MessageDlgErreur(m);
    if (!echec.controle.isEmpty())
        if (auto* w = PcPages->currentWidget()->findChild<QWidget*>(echec.controle))
            w->setFocus();
}

void TAssistantPages::ecrireSaisies(QWidget* page) {
    for (QWidget* w : page->findChildren<QWidget*>())
        if (FieldBinder* b = FieldBinder::Of(w); b && b->Modified())
            b->UpdateRecord();
}

void TAssistantPages::BtnSuivantClick() {
    const int etape = Etape();
    ecrireSaisies(PcPages->currentWidget());
    if (auto c = ControleEtape(etape)) {
        refuser(*c);
        return;
    }
    if (etape < PcPages->count()) {
        afficher(etape + 1);
        return;
    }
    Terminer();
    FTermine = true;
    accept();
}

void TAssistantPages::BtnPrecedentClick() {
    if (Etape() > 1)
        afficher(Etape() - 1);
}

void TAssistantPages::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    reject();
}

void TAssistantPages::done(int resultat) {
    // Whatever ends the assistant before "Terminer" puts the row back, once.
    if (!FTermine && !fini_) {
        fini_ = true;
        DataAware::Guarded([this] { AnnulerSaisie(); });
    }
    TForm::done(resultat);
}
