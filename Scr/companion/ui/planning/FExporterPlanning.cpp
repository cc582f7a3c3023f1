#include "companion/ui/planning/FExporterPlanning.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UStdDate.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/core/planning/ExportPlanning.h"
#include "companion/ui/StyleCompagnon.h"
#include "companion/ui/UHeritage.h"
#include "companion/ui/planning/FEExportPlanning.h"
#include "companion/ui/planning/GrillePlanning.h"
#include "platform/context/ApplicationContext.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace sap {

namespace {

const QStringList kMois = {QStringLiteral("Janvier"), QStringLiteral("Février"),  QStringLiteral("Mars"),
                           QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin"),
                           QStringLiteral("Juillet"), QStringLiteral("Aout"),     QStringLiteral("Septembre"),
                           QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
const QString kTousIntervenants = QStringLiteral("Tous les intervenants");

QComboBox* exListe(QWidget* parent, const char* nom, const QStringList& items, const QString& bulle) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(nom));
    c->addItems(items);
    c->setToolTip(bulle);
    c->setMinimumWidth(200);
    return c;
}

void exOuvrir(const QString& chemin) {
    if (AppContext.openPath)
        AppContext.openPath(chemin);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

} // namespace

TFrmExporterPlanning::TFrmExporterPlanning(TGrillePlanning& grille, QWidget* parent)
    : TFrmAjoutDataRef(parent), Maintenant([] { return Clock::now(); }), grille_(grille) {
    setObjectName(QStringLiteral("FrmExporterPlanning"));
    Titre(QStringLiteral("Exporter le planning"));
    ActSauvegarder->setText(QStringLiteral("GENERER PDF"));
    ActSauvegarder->setToolTip(QStringLiteral("Générer le planning au format PDF"));
    ActFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    Menu({{ActSauvegarder}, {ActFermer}});

    RgChoix = new TRadioGroup(QStringLiteral("RgChoix"), QStringLiteral("Type édition"),
                              {QStringLiteral("Planning"), QStringLiteral("Liste")}, Contenu(), 2);
    RgChoix->SetItemIndex(1);
    const int annee = Clock::today().year();
    QStringList annees;
    for (int a = annee + 1; a >= 2009; --a)
        annees << QString::number(a);
    EdAnnee = exListe(Contenu(), "EdAnnee", annees, QStringLiteral("Sélectionner l'année"));
    EdAnnee->setCurrentIndex(1);
    EdMoisSem = exListe(Contenu(), "EdMoisSem", {QStringLiteral("Mois"), QStringLiteral("Semaine")},
                        QStringLiteral("Choisir une édition par mois ou par semaine"));
    EdNumMoisSem =
        exListe(Contenu(), "EdNumMoisSem", kMois, QStringLiteral("Sélectionner le mois ou la semaine"));
    EdNumMoisSem->setCurrentIndex(Clock::today().month() - 1);
    EdSelClient = exListe(Contenu(), "EdSelClient",
                          {QStringLiteral("Tous les clients"), QStringLiteral("Un seul client")},
                          QStringLiteral("Choisir tous les clients ou un seul client"));
    BtnAideClient = Bouton(Contenu(), "BtnAideClient", QStringLiteral("Sélectionner votre client"))
                        .bulle(QStringLiteral("Sélectionner votre client"))
                        .minimum(180, 28);
    BtnAideClient->setProperty("role", QStringLiteral("verre"));
    EdCliRaisoc = new QLineEdit(Contenu());
    EdCliRaisoc->setObjectName(QStringLiteral("EdCliRaisoc"));
    EdCliRaisoc->setReadOnly(true);
    EdCliRaisoc->setMinimumWidth(250);
    LblIntervenant = new QLabel(QStringLiteral("Intervenant"), Contenu());
    LblIntervenant->setObjectName(QStringLiteral("LblIntervenant"));
    EdSelIntervenant = exListe(Contenu(), "EdSelIntervenant", {kTousIntervenants},
                               QStringLiteral("Sélectionner tous les intervenants ou un seul"));
    TSQuery q;
    q.SetSQL(
        QStringLiteral("SELECT INT_CODE, CAST(COALESCE(INT_PRENOM, '') || ' - ' || COALESCE(INT_NOM, '') AS "
                       "VARCHAR(83)) AS PRENOM_NOM FROM INTERVENANT ORDER BY INT_CODE"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        EdSelIntervenant->addItem(TexteChamp(q, "PRENOM_NOM"), TexteChamp(q, "INT_CODE"));
        intervenants_ << TexteChamp(q, "INT_CODE");
    }
    EdFormat = exListe(Contenu(), "EdFormat",
                       {QStringLiteral("Liste"), QStringLiteral("Liste avec coordonnées clients")},
                       QStringLiteral("Choisir le format de la liste"));
    RbPeriode = new QRadioButton(QStringLiteral("Par période"), Contenu());
    RbPeriode->setObjectName(QStringLiteral("RbPeriode"));
    RbPeriode->setChecked(true);
    RbClient = new QRadioButton(QStringLiteral("Par client"), Contenu());
    RbClient->setObjectName(QStringLiteral("RbClient"));

    auto* f = new QFormLayout;
    f->addRow(RgChoix);
    auto* periode = new QHBoxLayout;
    periode->addWidget(EdAnnee);
    periode->addWidget(EdMoisSem);
    periode->addWidget(EdNumMoisSem);
    periode->addStretch();
    f->addRow(QStringLiteral("Période"), periode);
    f->addRow(QStringLiteral("Client(s)"), EdSelClient);
    auto* client = new QHBoxLayout;
    client->addWidget(BtnAideClient);
    client->addWidget(EdCliRaisoc, 1);
    f->addRow(QString(), client);
    f->addRow(LblIntervenant, EdSelIntervenant);
    f->addRow(QStringLiteral("Format"), EdFormat);
    auto* tri = new QHBoxLayout;
    tri->addWidget(RbPeriode);
    tri->addWidget(RbClient);
    tri->addStretch();
    f->addRow(QString(), tri);
    auto* l = new QVBoxLayout(Contenu());
    l->setContentsMargins(20, 16, 20, 16);
    l->addLayout(f);
    l->addStretch();
    BtnAideClient->hide();
    EdCliRaisoc->hide();
    // a business of one worker: that one, the choice closed
    if (intervenants_.size() == 1) {
        EdSelIntervenant->setCurrentIndex(1);
        EdSelIntervenant->setEnabled(false);
        LblIntervenant->setEnabled(false);
    }

    RelierGarde(RgChoix, &TRadioGroup::Click, this, [this](int) { RgChoixClick(); });
    RelierGarde(EdMoisSem, &QComboBox::currentIndexChanged, this, [this] { EdMoisSemChange(); });
    RelierGarde(EdSelClient, &QComboBox::currentIndexChanged, this, [this] { EdSelClientChange(); });
    RelierGarde(BtnAideClient, &QPushButton::clicked, this, [this] { BtnAideClientClick(); });
    for (QComboBox* c : {EdAnnee, EdMoisSem, EdNumMoisSem, EdSelClient, EdSelIntervenant, EdFormat})
        connect(c, &QComboBox::activated, this, [c] { EffacerErreurSaisie(c); });
    resize(720, 440);
}

void TFrmExporterPlanning::RgChoixClick() {
    const bool liste = RgChoix->ItemIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{EdAnnee, EdMoisSem, EdNumMoisSem, EdSelClient,
                                                      BtnAideClient, EdFormat, RbPeriode, RbClient}) {
        w->setEnabled(liste);
        EffacerErreurSaisie(w);
    }
    const bool seul = intervenants_.size() == 1;
    EdSelIntervenant->setEnabled(liste && !seul);
    LblIntervenant->setEnabled(liste && !seul);
    EffacerErreurSaisie(EdSelIntervenant);
    if (liste && !seul)
        EdSelIntervenant->setCurrentIndex(0);
}

void TFrmExporterPlanning::EdMoisSemChange() {
    const QSignalBlocker b(EdNumMoisSem);
    EdNumMoisSem->clear();
    if (EdMoisSem->currentIndex() == 1) {
        for (int s = 1; s <= 53; ++s)
            EdNumMoisSem->addItem(QString::number(s));
        EdNumMoisSem->setCurrentIndex(NumeroSemaine(Clock::today()) - 1);
    } else {
        EdNumMoisSem->addItems(kMois);
        EdNumMoisSem->setCurrentIndex(Clock::today().month() - 1);
    }
}

void TFrmExporterPlanning::EdSelClientChange() {
    const bool seul = EdSelClient->currentIndex() == 1;
    BtnAideClient->setVisible(seul);
    EdCliRaisoc->setVisible(seul);
    LblIntervenant->setText(seul ? QStringLiteral("Client sélectionné") : QStringLiteral("Intervenant"));
    EdSelIntervenant->setVisible(!seul);
    LblIntervenant->setEnabled(true);
    if (!seul) {
        EdCliRaisoc->clear();
        client_.clear();
    }
}

void TFrmExporterPlanning::BtnAideClientClick() {
    ClientSAPChoisi choisi;
    setEnabled(false);
    OuvrirFenetre(Ouvreurs::AideClientSAP, choisi, this);
    setEnabled(true);
    if (choisi.code.isEmpty())
        return;
    client_ = choisi.code;
    EdCliRaisoc->setText(choisi.nom);
    LblIntervenant->setText(QStringLiteral("Client sélectionné"));
    EdSelIntervenant->hide();
}

bool TFrmExporterPlanning::verifier() {
    const auto refuser = [](QWidget* champ, const QString& raison) {
        MarquerErreurSaisie(champ, raison);
        champ->setFocus();
        return false;
    };
    const QString horsListe = QStringLiteral("Valeur non comprise dans la liste");
    if (EdAnnee->currentIndex() < 0)
        return refuser(EdAnnee, QStringLiteral("la sélection de l'année ne peut pas être vide"));
    if (EdMoisSem->currentIndex() < 0)
        return refuser(EdMoisSem, QStringLiteral("la sélection mois ou semaine ne peut pas être vide"));
    if (EdNumMoisSem->currentIndex() < 0)
        return refuser(EdNumMoisSem,
                       EdMoisSem->currentIndex() == 0
                           ? QStringLiteral("la sélection du mois ne peut pas être vide")
                           : QStringLiteral("la sélection de la semaine ne peut pas être vide"));
    // a week 53 the year does not have
    if (EdMoisSem->currentIndex() == 1 &&
        !PeriodeSemaineExport(EdAnnee->currentText().toInt(), EdNumMoisSem->currentIndex() + 1))
        return refuser(EdNumMoisSem, horsListe);
    if (EdSelClient->currentIndex() < 0)
        return refuser(EdSelClient, QStringLiteral("la sélection client ne peut pas être vide"));
    if (EdSelIntervenant->currentIndex() < 0)
        return refuser(EdSelIntervenant, QStringLiteral("la sélection intervenant ne peut pas être vide"));
    if (EdFormat->currentIndex() < 0)
        return refuser(EdFormat, QStringLiteral("la sélection du format ne peut pas être vide"));
    if (EdSelClient->currentIndex() == 1 && (client_.isEmpty() || EdCliRaisoc->text().trimmed().isEmpty())) {
        MessageDlgErreur(QStringLiteral("Vous devez sélectionner le client avant de générer le planning"));
        return false;
    }
    return true;
}

void TFrmExporterPlanning::ActSauvegarderExecute() {
    TFrmAjoutDataRef::ActSauvegarderExecute();
    if (RgChoix->ItemIndex() == 0) {
        const QString chemin = WorkFolder::file(QStringLiteral("Planning.pdf"));
        EcrirePlanningPDF(grille_, chemin);
        DernierFichier = chemin;
        exOuvrir(chemin);
        return;
    }
    if (!verifier())
        return;
    const int annee = EdAnnee->currentText().toInt();
    const std::optional<PeriodeExportPlanning> periode =
        EdMoisSem->currentIndex() == 0 ? PeriodeMoisExport(annee, EdNumMoisSem->currentIndex() + 1)
                                       : PeriodeSemaineExport(annee, EdNumMoisSem->currentIndex() + 1);
    ChoixExportPlanning choix;
    choix.periode = *periode;
    choix.client = EdSelClient->currentIndex() == 1 ? client_ : QString();
    choix.intervenant = EdSelIntervenant->currentData().toString(); // none: every worker
    if (PreparerExportPlanning(choix) == 0) {
        MessageDlgInfo(kMessageAucuneDonneeExport);
        return;
    }
    TFrmEExportPlanning etat(this, RbClient->isChecked(), EdFormat->currentIndex() == 1);
    const QString chemin = CheminListePlanning(Maintenant());
    rpt::writePdf(etat.frxReport->prepare(), chemin);
    DernierFichier = chemin;
    exOuvrir(chemin);
}

void InstallerExportPlanning() {
    EnregistrerOuvreur<TGrillePlanning>(kOuvreurExportPlanning, [](QWidget* parent, TGrillePlanning* grille) {
        if (!grille)
            return;
        QPointer<TFrmExporterPlanning> fenetre;
        CreerFicheSelect(fenetre, [&] { return new TFrmExporterPlanning(*grille, parent); });
    });
}

} // namespace sap
