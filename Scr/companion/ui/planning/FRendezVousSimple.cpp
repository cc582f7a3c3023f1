#include "companion/ui/planning/FRendezVousSimple.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/ui/planning/FAidePrestation.h"
#include "companion/ui/planning/GrillePlanning.h"
#include "platform/data/DbTypes.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace sap {

namespace {

const char* const kLettres[] = {"L", "Ma", "Me", "J", "V", "S", "D"};
const char* const kNomsLettres[] = {"ImgLetterL", "ImgLetterMa", "ImgLetterMe", "ImgLetterJ",
                                    "ImgLetterV", "ImgLetterS",  "ImgLetterD"};

TField& champRdv(TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom));
}

template <class W> W* nomme(W* w, const char* nom) {
    w->setObjectName(QLatin1String(nom));
    return w;
}

void couleurBouton(QPushButton* b, int valeur) {
    b->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;")
                         .arg(CouleurWindows(valeur).name()));
}

} // namespace

TFrmRendezVousSimple::TFrmRendezVousSimple(TMdPlanning& md, const SaisieRendezVous& saisie, QWidget* parent)
    : TFrmAjoutDataRef(parent), md_(md) {
    setObjectName(QStringLiteral("FrmRendezVousSimple"));
    Titre(QStringLiteral("Création / Modification d'un rendez-vous"));
    QWidget* c = Contenu();
    auto* corps = new QVBoxLayout(c);
    corps->setContentsMargins(12, 8, 12, 8);

    auto* ligneDate = new QHBoxLayout;
    EdDatePrestation = nomme(new TPlannerDatePicker(c), "EdDatePrestation");
    EdDatePrestation->setDate(saisie.date);
    EdHeureDebut = nomme(new QTimeEdit(saisie.debut, c), "EdHeureDebut");
    EdHeureFin = nomme(new QTimeEdit(saisie.fin, c), "EdHeureFin");
    for (QTimeEdit* t : {EdHeureDebut, EdHeureFin})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    ligneDate->addWidget(new QLabel(QStringLiteral("Date"), c));
    ligneDate->addWidget(EdDatePrestation);
    ligneDate->addWidget(new QLabel(QStringLiteral("de"), c));
    ligneDate->addWidget(EdHeureDebut);
    ligneDate->addWidget(new QLabel(QStringLiteral("à"), c));
    ligneDate->addWidget(EdHeureFin);
    ligneDate->addStretch();
    corps->addLayout(ligneDate);

    auto* ligneTitre = new QHBoxLayout;
    EdSubject = nomme(new QLineEdit(c), "EdSubject");
    EdSubject->setMaxLength(80);
    EdSubject->setPlaceholderText(QStringLiteral("Ajouter un titre"));
    AdvPnlColor = nomme(new QPushButton(c), "AdvPnlColor");
    AdvPnlColor->setFixedSize(28, 24);
    AdvPnlColor->setToolTip(QStringLiteral("Couleur du rendez-vous"));
    ligneTitre->addWidget(EdSubject, 1);
    ligneTitre->addWidget(AdvPnlColor);
    corps->addLayout(ligneTitre);

    Freq = nomme(new QComboBox(c), "Freq");
    Freq->addItems({QStringLiteral("Ne pas répéter"), QStringLiteral("Tous les jours"),
                    QStringLiteral("Toutes les semaines"), QStringLiteral("Tous les mois"),
                    QStringLiteral("Tous les ans")});
    corps->addWidget(Freq);

    PnlRepetition = nomme(new QFrame(c), "PnlRepetition");
    auto* js = new QGridLayout(PnlRepetition);
    EdIntervalJS = nomme(new QSpinBox(PnlRepetition), "EdIntervalJS");
    EdIntervalJS->setRange(1, 99);
    CbxJourSemaine = nomme(new QComboBox(PnlRepetition), "CbxJourSemaine");
    CbxJourSemaine->addItems({QStringLiteral("Jour"), QStringLiteral("Semaine")});
    js->addWidget(new QLabel(QStringLiteral("Répéter chaque"), PnlRepetition), 0, 0);
    js->addWidget(EdIntervalJS, 0, 1);
    js->addWidget(CbxJourSemaine, 0, 2);
    auto* lettres = new QHBoxLayout;
    for (int j = 0; j < 7; ++j) {
        auto* b = nomme(new QToolButton(PnlRepetition), kNomsLettres[j]);
        b->setText(QLatin1String(kLettres[j]));
        b->setCheckable(true);
        b->setFixedSize(30, 30);
        b->setStyleSheet(
            QStringLiteral("QToolButton { border-radius: 15px; background: #D0D0D0; color: #606060; }"
                           "QToolButton:checked { background: #1E5AA8; color: white; }"));
        ImgLetter[size_t(j)] = b;
        lettres->addWidget(b);
    }
    lettres->addStretch();
    js->addLayout(lettres, 1, 0, 1, 4);
    LblRepetition = nomme(new QLabel(PnlRepetition), "LblRepetition");
    js->addWidget(LblRepetition, 2, 0, 1, 4);
    rUntilDate = nomme(new QCheckBox(QStringLiteral("Jusqu'au"), PnlRepetition), "rUntilDate");
    cDate = nomme(new TPlannerDatePicker(PnlRepetition), "cDate");
    js->addWidget(rUntilDate, 3, 0);
    js->addWidget(cDate, 3, 1, 1, 2);
    corps->addWidget(PnlRepetition);

    PnlMoisAnnee = nomme(new QFrame(c), "PnlMoisAnnee");
    auto* ma = new QGridLayout(PnlMoisAnnee);
    EdIntervalMA = nomme(new QSpinBox(PnlMoisAnnee), "EdIntervalMA");
    EdIntervalMA->setRange(1, 99);
    CbxMoisAnnee = nomme(new QComboBox(PnlMoisAnnee), "CbxMoisAnnee");
    CbxMoisAnnee->addItems({QStringLiteral("Mois"), QStringLiteral("Année")});
    ma->addWidget(new QLabel(QStringLiteral("Répéter chaque"), PnlMoisAnnee), 0, 0);
    ma->addWidget(EdIntervalMA, 0, 1);
    ma->addWidget(CbxMoisAnnee, 0, 2);
    RbLe = nomme(new QRadioButton(PnlMoisAnnee), "RbLe");
    RbPremier = nomme(new QRadioButton(PnlMoisAnnee), "RbPremier");
    ma->addWidget(RbLe, 1, 0, 1, 2);
    ma->addWidget(RbPremier, 1, 2, 1, 2);
    LblTypeRepetition = nomme(new QLabel(PnlMoisAnnee), "LblTypeRepetition");
    ma->addWidget(LblTypeRepetition, 2, 0, 1, 4);
    rUntilDateMA = nomme(new QCheckBox(QStringLiteral("Jusqu'au"), PnlMoisAnnee), "rUntilDateMA");
    cDateMA = nomme(new TPlannerDatePicker(PnlMoisAnnee), "cDateMA");
    ma->addWidget(rUntilDateMA, 3, 0);
    ma->addWidget(cDateMA, 3, 1, 1, 2);
    corps->addWidget(PnlMoisAnnee);

    auto* groupes = new QHBoxLayout;
    GrpClient = nomme(new QGroupBox(QStringLiteral("Client"), c), "GrpClient");
    auto* fc = new QFormLayout(GrpClient);
    LblNomClient = nomme(new QLabel(GrpClient), "LblNomClient");
    LblAdresseLig1 = nomme(new QLabel(GrpClient), "LblAdresseLig1");
    LblAdresseLig2 = nomme(new QLabel(GrpClient), "LblAdresseLig2");
    LblMobile = nomme(new QLabel(GrpClient), "LblMobile");
    LblCourriel = nomme(new QLabel(GrpClient), "LblCourriel");
    BtnSelectClient =
        nomme(new QPushButton(QStringLiteral("Sélectionner votre client"), GrpClient), "BtnSelectClient");
    fc->addRow(QStringLiteral("Client *"), LblNomClient);
    fc->addRow(QString(), LblAdresseLig1);
    fc->addRow(QString(), LblAdresseLig2);
    fc->addRow(QStringLiteral("Mobile"), LblMobile);
    fc->addRow(QStringLiteral("courriel"), LblCourriel);
    fc->addRow(BtnSelectClient);
    groupes->addWidget(GrpClient, 1);

    GrpPrestation = nomme(new QGroupBox(QStringLiteral("Prestation"), c), "GrpPrestation");
    auto* fp = new QFormLayout(GrpPrestation);
    LblArtCode = nomme(new QLabel(GrpPrestation), "LblArtCode");
    EdPrixForfaitaire = nomme(new QLineEdit(GrpPrestation), "EdPrixForfaitaire");
    EdPrixForfaitaire->setAlignment(Qt::AlignRight);
    EdPrixForfaitaire->setMaxLength(10);
    auto* prix = new QHBoxLayout;
    prix->addWidget(EdPrixForfaitaire);
    prix->addWidget(new QLabel(QStringLiteral("€"), GrpPrestation));
    EdIntCode = nomme(new QComboBox(GrpPrestation), "EdIntCode");
    EdIntCode->setEditable(true);
    BtnSelectPrestation =
        nomme(new QPushButton(QStringLiteral("Sélectionner votre prestation"), GrpPrestation),
              "BtnSelectPrestation");
    fp->addRow(QStringLiteral("Prestation *"), LblArtCode);
    fp->addRow(QStringLiteral("Tarif  *"), prix);
    fp->addRow(QStringLiteral("Intervenant *"), EdIntCode);
    fp->addRow(BtnSelectPrestation);
    groupes->addWidget(GrpPrestation, 1);
    corps->addLayout(groupes);
    corps->addStretch();

    setTabOrder(EdDatePrestation, EdHeureDebut);
    setTabOrder(EdHeureDebut, EdHeureFin);
    setTabOrder(EdHeureFin, EdSubject);
    setTabOrder(EdSubject, Freq);
    resize(860, 640);

    // ANNULER leaves as cancelled, as FERMER does.
    RelierGarde(ActAnnuler, &QAction::triggered, this, [this] { reject(); });
    RelierGarde(ActFermer, &QAction::triggered, this, [this] { reject(); });
    RelierGarde(Freq, qOverload<int>(&QComboBox::activated), this, [this](int i) { changerFrequence(i); });
    RelierGarde(CbxJourSemaine, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        rep_.frequence = i == 0 ? Repeter::Jours : Repeter::Semaines;
        majDescriptions();
    });
    RelierGarde(CbxMoisAnnee, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        rep_.frequence = i == 0 ? Repeter::Mois : Repeter::Annees;
        majDescriptions();
    });
    for (int j = 0; j < 7; ++j)
        RelierGarde(ImgLetter[size_t(j)], &QToolButton::clicked, this, [this, j] {
            rep_ = BasculerJour(rep_, j + 1);
            majDescriptions();
        });
    RelierGarde(RbLe, &QRadioButton::clicked, this, [this] {
        rep_.kiemeJour = false;
        majDescriptions();
    });
    RelierGarde(RbPremier, &QRadioButton::clicked, this, [this] {
        rep_.kiemeJour = true;
        majDescriptions();
    });
    RelierGarde(rUntilDate, &QCheckBox::toggled, this, [this](bool on) {
        rep_.jusquauActif = on;
        majDescriptions();
    });
    RelierGarde(rUntilDateMA, &QCheckBox::toggled, this, [this](bool on) {
        rep_.jusquauActif = on;
        majDescriptions();
    });
    RelierGarde(EdIntervalJS, qOverload<int>(&QSpinBox::valueChanged), this,
                [this](int v) { rep_.intervalle = v; });
    RelierGarde(EdIntervalMA, qOverload<int>(&QSpinBox::valueChanged), this,
                [this](int v) { rep_.intervalle = v; });
    RelierGarde(EdDatePrestation, &QLineEdit::editingFinished, this, [this] {
        // a weekly repetition follows the new weekday; the month's and year's captions the date
        if (rep_.frequence == Repeter::Semaines && EdDatePrestation->Date().isValid()) {
            rep_.jours.fill(false);
            rep_.jours[size_t(EdDatePrestation->Date().dayOfWeek() - 1)] = true;
        }
        majDescriptions();
    });
    RelierGarde(EdSubject, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = EdSubject->cursorPosition();
        EdSubject->setText(t.toUpper());
        EdSubject->setCursorPosition(pos);
    });
    RelierGarde(AdvPnlColor, &QPushButton::clicked, this, [this] { choisirCouleur(); });
    RelierGarde(BtnSelectPrestation, &QPushButton::clicked, this, [this] {
        PrestationAide p;
        if (SelectPrestation(this, p))
            PrestationChoisie(p.code, p.libelle, p.intervenant, p.prix);
    });
    RelierGarde(BtnSelectClient, &QPushButton::clicked, this, [this] {
        ClientSAPChoisi choisi;
        if (OuvrirFenetre(Ouvreurs::AideClientSAP, choisi, this) && !choisi.code.isEmpty())
            ClientChoisi(choisi.code, choisi.nom);
    });
    montrer();
}

void TFrmRendezVousSimple::montrer() {
    TDataSet& ds = *md_.TblPlanning;
    md_.QrIntervenant->Close();
    md_.QrIntervenant->Open();
    {
        const QSignalBlocker b(EdIntCode);
        EdIntCode->clear();
        for (md_.QrIntervenant->First(); !md_.QrIntervenant->Eof(); md_.QrIntervenant->Next()) {
            const QString code = md_.QrIntervenant->FieldByName(QStringLiteral("INT_CODE")).AsString();
            EdIntCode->addItem(code + QStringLiteral("  ") +
                                   md_.QrIntervenant->FieldByName(QStringLiteral("PRENOM_NOM")).AsString(),
                               code);
        }
        EdIntCode->setCurrentIndex(EdIntCode->findData(champRdv(ds, "INT_CODE").AsString()));
        if (EdIntCode->currentIndex() < 0)
            EdIntCode->setEditText(champRdv(ds, "INT_CODE").AsString());
    }
    regleAvant_ = champRdv(ds, "RECURRENCY").AsString();
    rep_ = LireRepetition(regleAvant_, EdDatePrestation->Date());
    EdSubject->setText(champRdv(ds, "SUBJECT").AsString());
    couleur_ = champRdv(ds, "COLOR").IsNull() ? kCouleurBlanche : champRdv(ds, "COLOR").AsInteger();
    couleurBouton(AdvPnlColor, couleur_);
    const TField& tarif = champRdv(ds, "ART_TARIF");
    EdPrixForfaitaire->setText(tarif.IsNull() ? QString()
                                              : QLocale(QLocale::French).toString(tarif.AsFloat(), 'f', 3));
    LblArtCode->setText(md_.LibelleArticle(champRdv(ds, "ART_CODE").AsString()));
    montrerClient();
    majDescriptions();
    EdSubject->setFocus();
}

void TFrmRendezVousSimple::montrerClient() {
    const QString code = champRdv(*md_.TblPlanning, "CLI_CODE").AsString();
    const AdresseRendezVous a = md_.AdresseClient(code);
    LblNomClient->setText(md_.NomClient(code));
    LblAdresseLig1->setText(a.ligne1);
    LblAdresseLig2->setText(a.ligne2);
    LblMobile->setText(a.mobile);
    LblCourriel->setText(a.courriel);
    BtnSelectClient->setEnabled(OuvreurDisponible(Ouvreurs::AideClientSAP));
}

void TFrmRendezVousSimple::changerFrequence(int index) {
    rep_ = ChoisirFrequence(Repeter(index), EdDatePrestation->Date().isValid() ? EdDatePrestation->Date()
                                                                               : QDate::currentDate());
    majDescriptions();
}

void TFrmRendezVousSimple::majDescriptions() {
    if (enCours_)
        return;
    enCours_ = true;
    const QDate d = EdDatePrestation->Date().isValid() ? EdDatePrestation->Date() : QDate::currentDate();
    const bool js = rep_.frequence == Repeter::Jours || rep_.frequence == Repeter::Semaines;
    const bool ma = rep_.frequence == Repeter::Mois || rep_.frequence == Repeter::Annees;
    PnlRepetition->setVisible(js);
    PnlMoisAnnee->setVisible(ma);
    const QSignalBlocker b1(Freq), b2(CbxJourSemaine), b3(CbxMoisAnnee), b4(EdIntervalJS), b5(EdIntervalMA),
        b6(rUntilDate), b7(rUntilDateMA);
    Freq->setCurrentIndex(int(rep_.frequence));
    EdIntervalJS->setValue(rep_.intervalle);
    EdIntervalMA->setValue(rep_.intervalle);
    CbxJourSemaine->setCurrentIndex(rep_.frequence == Repeter::Semaines ? 1 : 0);
    CbxMoisAnnee->setCurrentIndex(rep_.frequence == Repeter::Annees ? 1 : 0);
    for (int j = 0; j < 7; ++j)
        ImgLetter[size_t(j)]->setChecked(rep_.jours[size_t(j)]);
    LblRepetition->setText(DescriptionJours(rep_.jours));
    const LegendesRepetition l = rep_.frequence == Repeter::Annees ? LegendesAnnee(d) : LegendesMois(d);
    RbLe->setText(l.le);
    RbPremier->setText(l.premier);
    (rep_.kiemeJour ? RbPremier : RbLe)->setChecked(true);
    LblTypeRepetition->setText(rep_.frequence == Repeter::Annees ? DescriptionAnnee(d, rep_.kiemeJour)
                                                                 : DescriptionMois(d, rep_.kiemeJour));
    rUntilDate->setChecked(rep_.jusquauActif);
    rUntilDateMA->setChecked(rep_.jusquauActif);
    if (rep_.jusquau.isValid()) {
        cDate->setDate(rep_.jusquau);
        cDateMA->setDate(rep_.jusquau);
    }
    cDate->setEnabled(rep_.jusquauActif);
    cDateMA->setEnabled(rep_.jusquauActif);
    enCours_ = false;
}

void TFrmRendezVousSimple::choisirCouleur() {
    const QColor c =
        QColorDialog::getColor(CouleurWindows(couleur_), this, QStringLiteral("Couleur du rendez-vous"));
    if (!c.isValid())
        return;
    couleur_ = ValeurWindows(c);
    couleurBouton(AdvPnlColor, couleur_);
}

void TFrmRendezVousSimple::ClientChoisi(const QString& code, const QString& nom) {
    TDataSet& ds = *md_.TblPlanning;
    champRdv(ds, "CLI_CODE").SetAsString(code);
    montrerClient();
    if (!nom.isEmpty())
        LblNomClient->setText(nom);
}

void TFrmRendezVousSimple::PrestationChoisie(const QString& code, const QString& libelle,
                                             const QString& intervenant, double prix) {
    TDataSet& ds = *md_.TblPlanning;
    champRdv(ds, "ART_CODE").SetAsString(code);
    champRdv(ds, "INT_CODE").SetAsString(intervenant);
    champRdv(ds, "ART_TARIF").SetAsFloat(prix);
    LblArtCode->setText(libelle);
    EdPrixForfaitaire->setText(QLocale(QLocale::French).toString(prix, 'f', 3));
    const int i = EdIntCode->findData(intervenant);
    EdIntCode->setCurrentIndex(i);
    if (i < 0)
        EdIntCode->setEditText(intervenant);
}

SaisieRendezVous TFrmRendezVousSimple::Saisie() const {
    return {EdDatePrestation->Date(), EdHeureDebut->time(), EdHeureFin->time()};
}

void TFrmRendezVousSimple::ActSauvegarderExecute() {
    TFrmAjoutDataRef::ActSauvegarderExecute();
    TDataSet& ds = *md_.TblPlanning;
    if ((rep_.frequence == Repeter::Jours || rep_.frequence == Repeter::Semaines) &&
        std::none_of(rep_.jours.begin(), rep_.jours.end(), [](bool b) { return b; })) {
        MessageDlgErreur(kMessageAucunJour);
        return;
    }
    const QDate date = EdDatePrestation->Date();
    if (!date.isValid()) {
        MessageDlgErreur(QStringLiteral("Date saisie incorrecte"));
        EdDatePrestation->setFocus();
        return;
    }
    if (EdHeureFin->time() <= EdHeureDebut->time()) {
        MessageDlgErreur(kMessageHeuresRendezVous);
        EdHeureFin->setFocus();
        return;
    }
    if (ds.State() != TDataSetState::dsInsert && ds.State() != TDataSetState::dsEdit)
        ds.Edit();
    champRdv(ds, "STARTTIME").SetAsDateTime(QDateTime(date, EdHeureDebut->time(), Qt::UTC));
    if (champRdv(ds, "CLI_CODE").AsString().trimmed().isEmpty()) {
        MessageDlgErreur(kMessageClientRendezVous);
        BtnSelectClient->setFocus();
        return;
    }
    if (champRdv(ds, "ART_CODE").AsString().trimmed().isEmpty()) {
        MessageDlgErreur(kMessagePrestationRendezVous);
        BtnSelectPrestation->setFocus();
        return;
    }
    TField& tarif = champRdv(ds, "ART_TARIF");
    const QString prix = EdPrixForfaitaire->text().trimmed();
    bool ok = true;
    if (prix.isEmpty())
        tarif.Clear();
    else {
        const double v =
            QLocale(QLocale::French).toDouble(QString(prix).replace(QLatin1Char('.'), QLatin1Char(',')), &ok);
        if (ok)
            tarif.SetAsFloat(v);
    }
    if (!ok) {
        MessageDlgErreur(QStringLiteral("Le tarif saisi n'est pas un nombre"));
        EdPrixForfaitaire->setFocus();
        return;
    }
    if (ErreurZoneNonRenseignee(tarif)) {
        EdPrixForfaitaire->setFocus();
        return;
    }
    TField& intervenant = champRdv(ds, "INT_CODE");
    const QString code = EdIntCode->currentIndex() >= 0 &&
                                 EdIntCode->currentText() == EdIntCode->itemText(EdIntCode->currentIndex())
                             ? EdIntCode->currentData().toString()
                             : EdIntCode->currentText().trimmed();
    intervenant.SetAsString(code);
    if (ErreurZoneNonRenseignee(intervenant)) {
        EdIntCode->setFocus();
        return;
    }
    if (EdIntCode->findData(code) < 0) {
        MessageDlgErreur(kMessageValeurHorsListe);
        EdIntCode->setFocus();
        return;
    }
    champRdv(ds, "SUBJECT").SetAsString(EdSubject->text());
    champRdv(ds, "COLOR").SetAsInteger(couleur_);
    rep_.jusquau = rep_.frequence == Repeter::Mois || rep_.frequence == Repeter::Annees ? cDateMA->Date()
                                                                                        : cDate->Date();
    const QString regle = RegleRepetition(rep_, date, regleAvant_);
    if (regle.isEmpty())
        champRdv(ds, "RECURRENCY").Clear();
    else
        champRdv(ds, "RECURRENCY").SetAsString(regle);
    accept();
}

bool CreerRendezvousSimple(QWidget* parent, TMdPlanning& md, SaisieRendezVous& saisie) {
    TFrmRendezVousSimple w(md, saisie, parent);
    if (w.exec() != QDialog::Accepted)
        return false;
    saisie = w.Saisie();
    return true;
}

} // namespace sap
