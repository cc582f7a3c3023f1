#include "companion/ui/planning/FPlanning.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/ui/planning/FEListeRevue.h"
#include "companion/ui/planning/FExporterPlanning.h"
#include "companion/ui/planning/FRendezVousSimple.h"
#include "companion/ui/planning/FSAPDataFact.h"
#include "companion/ui/planning/FSelFacturationRdV.h"
#include "companion/ui/planning/GrillePlanning.h"
#include "platform/os/Clock.h"
#include "sales/ui/FNumFact.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace sap {

namespace {

QString texteChamp(TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsString();
}

} // namespace

QString MessageSelectionRendezVous(const QString& bouton) {
    return QStringLiteral(
               "Vous devez sélectionner un rendez-vous dans le planning avant de cliquer sur le bouton \"") +
           bouton + QLatin1Char('"');
}

TFrmPlanning::TFrmPlanning(QWidget* parent) : TFenetreCompagnon(parent), md_(new TMdPlanning(this)) {
    setObjectName(QStringLiteral("FrmPlanning"));
    setWindowTitle(QStringLiteral("Planning"));
    Titre(QStringLiteral("Planning de mon activité"));
    setWindowTitle(QStringLiteral("Planning"));
    MdPlanning = md_;

    ActAjouter =
        CreerAction("ActAjouter", QStringLiteral("AJOUTER RENDEZ-VOUS"), QStringLiteral("Icone-plus-black"));
    ActAjouter->setToolTip(QStringLiteral("Ajouter un rendez-vous"));
    ActModifier = CreerAction("ActModifier", QStringLiteral("MODIFIER RENDEZ-VOUS"),
                              QStringLiteral("icone-modifier-black"));
    ActModifier->setToolTip(QStringLiteral("Modifier un rendez-vous"));
    ActSupprimer = CreerAction("ActSupprimer", QStringLiteral("SUPPRIMER RENDEZ-VOUS"),
                               QStringLiteral("Supprimer-3-black"));
    ActSupprimer->setToolTip(QStringLiteral("Supprimer un rendez-vous"));
    ActExporter = CreerAction("ActExporter", QStringLiteral("EXPORTER (PDF)"), QStringLiteral("Calendar"));
    ActExporter->setToolTip(QStringLiteral("Exporter le planning au format PDF"));
    ActFacturer = CreerAction("ActFacturer", QStringLiteral("FACTURER"), QStringLiteral("BtnTransmettreDDE"));
    ActFacturer->setToolTip(QStringLiteral("Générer les factures à partir du planning"));
    ActFermer = CreerAction("ActFermer", QStringLiteral("FERMER"), QStringLiteral("icone-on-off-black"));
    ActFermer->setToolTip(QStringLiteral("Fermer le planning"));
    Menu({{ActAjouter, ActModifier, ActSupprimer, ActExporter}, {ActFacturer}, {ActFermer}});

    auto* corps = new QHBoxLayout(Contenu());
    corps->setContentsMargins(8, 8, 8, 8);
    auto* gauche = new QVBoxLayout;
    LblDateDuJour = new QLabel(Contenu());
    LblDateDuJour->setObjectName(QStringLiteral("LblDateDuJour"));
    LblDateDuJour->setAlignment(Qt::AlignCenter);
    LblDateDuJour->setTextFormat(Qt::RichText);
    gauche->addWidget(LblDateDuJour);
    PlannerCalendar = new QCalendarWidget(Contenu());
    PlannerCalendar->setObjectName(QStringLiteral("PlannerCalendar"));
    PlannerCalendar->setLocale(QLocale(QLocale::French, QLocale::France));
    PlannerCalendar->setFirstDayOfWeek(Qt::Monday);
    PlannerCalendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    PlannerCalendar->setGridVisible(true);
    PlannerCalendar->setFixedWidth(300);
    gauche->addWidget(PlannerCalendar);
    const auto bouton = [this, gauche](const char* nom, const QString& texte) {
        auto* b = new QPushButton(texte, Contenu());
        b->setObjectName(QLatin1String(nom));
        b->setCheckable(true);
        gauche->addWidget(b);
        return b;
    };
    BtnVueSemaine = bouton("BtnVueSemaine", QStringLiteral("Vue semaine"));
    BtnVueJour = bouton("BtnVueJour", QStringLiteral("Vue jour"));
    BtnVueMois = bouton("BtnVueMois", QStringLiteral("Vue mois"));
    BtnVueRessource = bouton("BtnVueRessource", QStringLiteral("Vue ressource"));
    BtnVueMois->hide();
    BtnVueRessource->hide();
    gauche->addStretch();
    corps->addLayout(gauche);

    auto* droite = new QVBoxLayout;
    auto* titre = new QLabel(QStringLiteral("MON PLANNING DE RENDEZ-VOUS"), Contenu());
    titre->setObjectName(QStringLiteral("LblTitrePlanning"));
    QFont f(QStringLiteral("Segoe UI"));
    f.setBold(true);
    f.setPointSize(12);
    titre->setFont(f);
    titre->setAlignment(Qt::AlignCenter);
    droite->addWidget(titre);
    ZonePlanning = new QScrollArea(Contenu());
    ZonePlanning->setObjectName(QStringLiteral("ZonePlanning"));
    ZonePlanning->setWidgetResizable(true);
    Planning = new TGrillePlanning;
    ZonePlanning->setWidget(Planning);
    droite->addWidget(ZonePlanning, 1);
    corps->addLayout(droite, 1);

    setSizeGripEnabled(true);
    resize(1200, 700);
    EchapFerme(Fermeture::Close);

    RelierGarde(ActAjouter, &QAction::triggered, this, [this] { ActAjouterExecute(); });
    RelierGarde(ActModifier, &QAction::triggered, this, [this] { ActModifierExecute(); });
    RelierGarde(ActSupprimer, &QAction::triggered, this, [this] { ActSupprimerExecute(); });
    RelierGarde(ActExporter, &QAction::triggered, this, [this] { ActExporterExecute(); });
    RelierGarde(ActFacturer, &QAction::triggered, this, [this] { ActFacturerExecute(); });
    RelierGarde(ActFermer, &QAction::triggered, this, [this] { close(); });
    RelierGarde(BtnVueSemaine, &QPushButton::clicked, this, [this] { VueSemaine(); });
    RelierGarde(BtnVueJour, &QPushButton::clicked, this, [this] { VueJour(); });
    RelierGarde(BtnVueRessource, &QPushButton::clicked, this, [this] { VueJour(); });
    RelierGarde(PlannerCalendar, &QCalendarWidget::clicked, this, [this](const QDate& d) { AllerAu(d); });
    RelierGarde(Planning, &TGrillePlanning::ItemDoubleClic, this, [this] { ActModifierExecute(); });
    RelierGarde(Planning, &TGrillePlanning::CellulesDoubleClic, this, [this] { ActAjouterExecute(); });
    // The item's delete button deletes, as the side menu does.
    RelierGarde(Planning, &TGrillePlanning::SupprimerItem, this, [this] { ActSupprimerExecute(); });
    RelierGarde(
        Planning, &TGrillePlanning::ItemDeplace, this,
        [this](const ItemPlanning& i, const QDateTime& d, const QDateTime& fi) { deplacer(i, d, fi); });

    Dialogue = [](QWidget* parent, TMdPlanning& md, SaisieRendezVous& s) {
        return CreerRendezvousSimple(parent, md, s);
    };
    Facturation.ChoixRendezVous = [](const QString& question) {
        return MessageDlgInfoAsk_3Btn(question, QString(), QStringLiteral("Ce rendez-vous"),
                                      QStringLiteral("Tous les rendez-vous")) == 0;
    };
    Facturation.SaisieNumFact = [this](const QString& type) {
        return ::SaisieNumFact(type, this, Programme::BrevalisSAP);
    };
    Facturation.SelectPeriodeRdV = [this]() { return SelectPeriodeRdV(this); };
    Facturation.Revue = [this](const PeriodeFacturation& p) {
        RevueFacturationPlanning(this, p, Facturation);
    };
}

TFrmPlanning::~TFrmPlanning() {
    if (MdPlanning == md_)
        MdPlanning = nullptr;
}

void TFrmPlanning::showEvent(QShowEvent* e) {
    TFenetreCompagnon::showEvent(e);
    if (ouvert_)
        return;
    ouvert_ = true;
    const QLocale fr(QLocale::French, QLocale::France);
    LblDateDuJour->setText(
        QStringLiteral("<div align=\"center\" style=\"font-family:'Segoe UI'\">Aujourd'hui : <b>%1</b></div>")
            .arg(fr.toString(Clock::today(), QStringLiteral("dd MMMM yyyy"))));
    CoherencePlanning();
    ActExporter->setEnabled(OuvreurDisponible(kOuvreurExportPlanning));
    VueSemaine();
    QTimer::singleShot(0, this, [this] {
        ZonePlanning->verticalScrollBar()->setValue(
            Planning->PositionHuitHeures() - TGrillePlanning::kHauteurEntete - TGrillePlanning::kHauteurCase);
    });
}

void TFrmPlanning::closeEvent(QCloseEvent* e) {
    try {
        md_->AnnulerPlanning();
        CoherencePlanning();
    } catch (const std::exception&) {
        // the window closes whatever the clean-up met; it runs again at the next opening
    }
    TFenetreCompagnon::closeEvent(e);
}

void TFrmPlanning::CoherencePlanning() {
    md_->CoherencePlanning();
}

void TFrmPlanning::VueSemaine() {
    semaine_ = true;
    BtnVueSemaine->setChecked(true);
    BtnVueJour->setChecked(false);
    const QDate d = Clock::today();
    AllerAu(d);
}

void TFrmPlanning::VueJour() {
    semaine_ = false;
    BtnVueSemaine->setChecked(false);
    BtnVueJour->setChecked(true);
    AllerAu(Clock::today());
}

void TFrmPlanning::AllerAu(const QDate& jour) {
    const QDate premier = semaine_ ? jour.addDays(1 - jour.dayOfWeek()) : jour;
    Planning->setJours(premier, semaine_ ? 7 : 1);
    PlannerCalendar->setSelectedDate(premier);
    Actualiser();
}

void TFrmPlanning::Actualiser() {
    const QDateTime de(Planning->Premier(), QTime(0, 0), Qt::UTC);
    const QDateTime a = de.addDays(Planning->Jours());
    const QString cle = md_->TblPlanning->Active() && !md_->TblPlanning->IsEmpty()
                            ? texteChamp(*md_->TblPlanning, "KEY_FIELD")
                            : QString();
    md_->OuvrirPlanning(de, a);
    if (!cle.isEmpty())
        md_->TblPlanning->Locate(QStringLiteral("KEY_FIELD"), cle);
    Planning->setItems(md_->Items(de, a));
}

std::optional<ItemPlanning> TFrmPlanning::courant() {
    const std::optional<ItemPlanning> i = Planning->ItemSelectionne();
    if (!i)
        return std::nullopt;
    if (!md_->TblPlanning->Locate(QStringLiteral("KEY_FIELD"), i->cle))
        return std::nullopt;
    return i;
}

void TFrmPlanning::ombrer(bool oui) {
    setEnabled(!oui);
}

bool TFrmPlanning::CreationRdvSimple(bool creation, const QDateTime& debut, const QDateTime& fin) {
    TDataSet& ds = *md_->TblPlanning;
    SaisieRendezVous s;
    if (creation && debut.isValid()) {
        s.date = debut.date();
        s.debut = debut.time();
        s.fin = fin.time();
    } else if (creation) {
        const auto sel = Planning->SelectionCellules();
        const QDateTime d = sel ? sel->first : QDateTime(Clock::today(), QTime(9, 0), Qt::UTC);
        const QDateTime f = sel ? sel->second : d.addSecs(3600);
        s.date = d.date();
        s.debut = d.time();
        // a selection to midnight ends at 23:59, the appointment staying on its day
        s.fin = f.date() == d.date() ? f.time() : QTime(23, 59);
    } else {
        const QDateTime d = ds.FieldByName(QStringLiteral("STARTTIME")).AsDateTime();
        s.date = d.date();
        s.debut = d.time();
        s.fin = ds.FieldByName(QStringLiteral("ENDTIME")).AsDateTime().time();
    }
    if (!Dialogue || !Dialogue(this, *md_, s)) {
        md_->AnnulerPlanning();
        Actualiser();
        return false;
    }
    try {
        md_->CompleterEtEnregistrer(s.date, s.debut, s.fin);
    } catch (const EAbort&) {
        md_->AnnulerPlanning();
    } catch (const std::exception& e) {
        // the write said why (its own box); nothing half-made stays pending
        if (!dynamic_cast<const EDatabaseError*>(&e))
            MessageDlgErreur(QString::fromUtf8(e.what()).toHtmlEscaped());
        md_->AnnulerPlanning();
    }
    Actualiser();
    return true;
}

void TFrmPlanning::ActAjouterExecute() {
    ombrer(true);
    const auto fin = qScopeGuard([this] {
        ombrer(false);
        Actualiser();
    });
    if (!md_->TblPlanning->Active())
        Actualiser();
    md_->NouveauRendezVous();
    CreationRdvSimple(true);
}

void TFrmPlanning::ActModifierExecute() {
    const std::optional<ItemPlanning> i = courant();
    if (!i || i->cle.isEmpty()) {
        MessageDlgErreur(MessageSelectionRendezVous(QStringLiteral("Modifier")));
        return;
    }
    const QString cle = i->cle;
    if (!i->serie) {
        md_->TblPlanning->Edit();
        CreationRdvSimple(false);
        Planning->SelectionnerItem(cle, {});
        return;
    }
    const int choix = MessageDlgInfoAsk_3Btn(kQuestionModifierSerie, QString(), QStringLiteral("La série"),
                                             QStringLiteral("Ce rendez-vous"));
    if (choix == 0) {
        md_->TblPlanning->Edit();
        CreationRdvSimple(false);
    } else if (choix == 1) {
        md_->DetacherOccurrence(i->debut, i->fin);
        ombrer(true);
        const auto fin = qScopeGuard([this] { ombrer(false); });
        CreationRdvSimple(true, i->debut, i->fin);
    } else {
        return;
    }
    md_->RouvrirSur(cle);
    Actualiser();
}

void TFrmPlanning::ActSupprimerExecute() {
    const std::optional<ItemPlanning> choisi = Planning->ItemSelectionne();
    if (!choisi) {
        MessageDlgErreur(MessageSelectionRendezVous(QStringLiteral("Supprimer")));
        return;
    }
    const std::optional<ItemPlanning> i = courant();
    if (!i || i->cle.isEmpty())
        return;
    try {
        if (!i->serie) {
            if (!MessageDlgInfoAsk(kQuestionSupprimerRendezVous, QString()))
                return;
            md_->SupprimerRendezVous();
        } else {
            const int choix =
                MessageDlgInfoAsk_3Btn(kQuestionSupprimerSerie, QString(), QStringLiteral("La série"),
                                       QStringLiteral("Ce rendez-vous"));
            if (choix == 0)
                md_->SupprimerRendezVous();
            else if (choix == 1)
                md_->SupprimerOccurrence(i->debut, i->fin);
            else
                return;
        }
    } catch (const EDatabaseError&) {
        md_->AnnulerPlanning();
    }
    Actualiser();
}

void TFrmPlanning::deplacer(const ItemPlanning& item, const QDateTime& debut, const QDateTime& fin) {
    if (!md_->TblPlanning->Locate(QStringLiteral("KEY_FIELD"), item.cle))
        return;
    try {
        md_->DeplacerRendezVous(item.debut, debut, fin);
    } catch (const EDatabaseError&) {
        md_->AnnulerPlanning();
    }
    Actualiser();
    Planning->SelectionnerItem(item.cle, item.serie ? QDateTime() : debut);
}

void TFrmPlanning::ActExporterExecute() {
    if (!OuvreurDisponible(kOuvreurExportPlanning))
        return;
    ombrer(true);
    const auto fin = qScopeGuard([this] { ombrer(false); });
    // the items drawn again first: the export's picture is the grid's
    Actualiser();
    OuvrirFenetre(kOuvreurExportPlanning, *Planning, this);
}

void TFrmPlanning::ActFacturerExecute() {
    std::optional<RendezVous> selection;
    if (const std::optional<ItemPlanning> i = courant()) {
        RendezVous r;
        TDataSet& ds = *md_->TblPlanning;
        r.cle = i->cle;
        r.debut = i->debut;
        r.fin = i->fin;
        r.article = texteChamp(ds, "ART_CODE");
        r.intervenant = texteChamp(ds, "INT_CODE");
        r.client = texteChamp(ds, "CLI_CODE");
        r.sujet = texteChamp(ds, "SUBJECT");
        r.recurrence = texteChamp(ds, "RECURRENCY");
        r.tarif = ds.FieldByName(QStringLiteral("ART_TARIF")).AsFloat();
        if (i->serie) {
            // a series is invoiced from its own stored start
            r.debut = ds.FieldByName(QStringLiteral("STARTTIME")).AsDateTime();
            r.fin = ds.FieldByName(QStringLiteral("ENDTIME")).AsDateTime();
        }
        selection = r;
    }
    if (const std::optional<PeriodeFacturation> p = FacturerPlanning(selection, Facturation)) {
        wDateDeb = p->debut;
        wDateFin = p->fin;
    }
    Actualiser();
}

void InstallerFenetresPlanning() {
    InstallerExportPlanning();
    InstallerEtatRevue();
    EnregistrerOuvreur(Ouvreurs::Planning, [](QWidget*) {
        // one planner at a time, beside the main window
        CreerFicheSelectMaxSize(FrmPlanning, [] { return new TFrmPlanning(); });
    });
}

} // namespace sap
