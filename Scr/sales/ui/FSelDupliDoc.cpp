#include "sales/ui/FSelDupliDoc.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/UStdDate.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/DataSource.h"
#include "platform/os/Clock.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/ListeDocuments.h"
#include "sales/core/MFactures.h"
#include "sales/ui/FenetreListeDocuments.h"
#include "sales/ui/ListeFacturesPeriode.h"
#include "sales/ui/ModeleDocuments.h"
#include "settings/core/TParamGeneraux.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ListeDocuments;

namespace {

QString ld(const char* texte) {
    return QString::fromUtf8(texte);
}

} // namespace

TFrmSelDupliDoc::TFrmSelDupliDoc(QWidget* parent) : TForm(parent), md_(new TMdFactures(this)) {
    setObjectName(QStringLiteral("FrmSelDupliDoc"));
    setWindowTitle(ld("Sélectionner le document à dupliquer"));
    resize(900, 580);
    EchapAppelle([this] { BtnFermerClick(); });
    // Enter duplicates from the list only: in the search fields it moves on.
    EntreeValide([this] { BtnOkClick(); },
                 [this](QWidget* f) { return f == DbgListe && BtnOk->isEnabled(); });
    EntreeAvance([](QWidget* f) { return !qobject_cast<QPushButton*>(f); });

    QrSelect = new TSQuery(this);
    QrSelect->setObjectName(QStringLiteral("QrSelect"));
    source_ = new TSDataSource(this);
    source_->SetDataSet(QrSelect);

    LblTitre = new QLabel(ld("Sélectionner le document à dupliquer"), this);
    LblTitre->setObjectName(QStringLiteral("LblTitre"));
    LblTitre->setStyleSheet(QStringLiteral("QLabel { font-size: 15px; font-weight: bold; color: #12128E; }"));

    auto* criteres = new QWidget(this);
    criteres->setObjectName(QStringLiteral("PnlRecherche"));
    EdDateDebut = ListeFacturesPeriode::DatePeriode(criteres, "EdDateDebut", ld("Date de début de la période"));
    EdDateFin = ListeFacturesPeriode::DatePeriode(criteres, "EdDateFin", ld("Date de fin de la période"));
    EdRechNum = new TAdvEdit(criteres);
    EdRechNum->setObjectName(QStringLiteral("EdRechNum"));
    EdRechNum->setMaxLength(15);
    EdRechNum->setToolTip(ld("Saisir le N° ou une partie de celui recherché"));
    CbxRechDoc = new QComboBox(criteres);
    CbxRechDoc->setObjectName(QStringLiteral("CbxRechDoc"));
    CbxRechDoc->addItems({QString(), ld("Devis"), ld("Bon de commande"), ld("Facture")});
    CbxRechDoc->setMinimumWidth(150);
    EdRechRaisoc = new TAdvEdit(criteres);
    EdRechRaisoc->setObjectName(QStringLiteral("EdRechRaisoc"));
    EdRechRaisoc->setMaxLength(60);
    EdRechRaisoc->setToolTip(ld("Saisir la raison sociale ou une partie de celle-ci du client recherché"));
    LblEntite = new QLabel(ld("Entité"), criteres);
    LblEntite->setObjectName(QStringLiteral("LblEntite"));
    EdEntite = new QComboBox(criteres);
    EdEntite->setObjectName(QStringLiteral("EdEntite"));
    EdEntite->setMinimumWidth(200);
    EdEntite->addItems(EntitesListe());
    const int i = EdEntite->findText(ServicesPrincipale().EntiteCourante());
    EdEntite->setCurrentIndex(i < 0 ? 0 : i);
    const bool multi = ParamGene && ParamGene->MultiEntites();
    LblEntite->setVisible(multi);
    EdEntite->setVisible(multi);

    auto* g = new QGridLayout(criteres);
    g->setContentsMargins(0, 0, 0, 0);
    const auto libelle = [criteres](const char* nom, const char* texte) {
        auto* l = new QLabel(ld(texte), criteres);
        l->setObjectName(QString::fromLatin1(nom));
        return l;
    };
    g->addWidget(libelle("LblDateDebut", "Du"), 0, 0);
    g->addWidget(EdDateDebut, 0, 1);
    g->addWidget(libelle("LblDateFin", "Au"), 0, 2);
    g->addWidget(EdDateFin, 0, 3);
    g->addWidget(libelle("LblRechDoc", "Type de document"), 0, 4);
    g->addWidget(CbxRechDoc, 0, 5);
    g->addWidget(libelle("LblRechNum", "N°"), 1, 0);
    g->addWidget(EdRechNum, 1, 1);
    g->addWidget(libelle("LblRechRaisoc", "Raison sociale"), 1, 2);
    g->addWidget(EdRechRaisoc, 1, 3, 1, 3);
    g->addWidget(LblEntite, 2, 0);
    g->addWidget(EdEntite, 2, 1, 1, 3);
    g->setColumnStretch(6, 1);

    DbgListe = FenetreListeDocuments::GrilleListe(this, "DbgListe");
    auto* modele = new ModeleDocuments(source_, {}, DbgListe, [](const QString& champ, const QVariant& v) {
        return champ == QLatin1String("DF_TYPE") ? LibelleTypeDuplication(v.toString()) : QString();
    });
    modele->SetColumns(
        {{QStringLiteral("DF_DATE"), ld("Date"), {}, 90},
         {QStringLiteral("DF_NUM"), ld("N°"), {}, 120},
         {QStringLiteral("DF_TYPE"), ld("Type"), {}, 130},
         {QStringLiteral("CLI_RAISOC"), ld("Raison sociale"), {}, 300},
         {QStringLiteral("DF_MONTANT"), ld("Montant"), Qt::AlignRight | Qt::AlignVCenter, 100}});
    modele->AttachView(DbgListe);
    connect(DbgListe, &QTableView::clicked, this, [this] { MajBoutons(); });

    BtnNouveau = Bouton(this, "BtnNouveau", ld("Rechercher"))
                     .bulle(ld("Rechercher les documents de la période"))
                     .taille(120, 34)
                     .gris();
    BtnOk = Bouton(this, "BtnOk", ld("Dupliquer"))
                .bulle(ld("Dupliquer le document sélectionné"))
                .taille(120, 34)
                .accent();
    BtnFermer = Bouton(this, "BtnFermer", ld("Fermer")).bulle(ld("Fermer la fenêtre")).taille(120, 34).gris();
    RelierGarde(BtnNouveau, &QPushButton::clicked, this, &TFrmSelDupliDoc::BtnNouveauClick);
    RelierGarde(BtnOk, &QPushButton::clicked, this, &TFrmSelDupliDoc::BtnOkClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmSelDupliDoc::BtnFermerClick);
    RelierGarde(EdEntite, &QComboBox::activated, this, [this] { BtnNouveauClick(); });

    BoutonsNavigation::Options options;
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    Navigation = BoutonsNavigation::Creer(
        this, QrSelect, [this] { MajBoutons(); }, options);

    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnOk);
    bas->addWidget(BtnFermer);
    auto* haut = new QHBoxLayout;
    haut->addWidget(criteres, 1);
    haut->addWidget(BtnNouveau, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblTitre);
    layout->addLayout(haut);
    layout->addWidget(DbgListe, 1);
    layout->addLayout(bas);
    setTabOrder(EdDateDebut, EdDateFin);
    setTabOrder(EdDateFin, CbxRechDoc);
    setTabOrder(CbxRechDoc, EdRechNum);
    setTabOrder(EdRechNum, EdRechRaisoc);
    setTabOrder(EdRechRaisoc, EdEntite);
    setTabOrder(EdEntite, BtnNouveau);
    setTabOrder(BtnNouveau, DbgListe);
    setTabOrder(DbgListe, BtnOk);
    setTabOrder(BtnOk, BtnFermer);

    // The last three months of today, or of the fiscal year worked on when today is outside it.
    const QDate reference = JourDansExercice(Clock::today(), WDtDebEx, WDtFinEx);
    EdDateDebut->setDate(SoustractionMoisDate(3, reference));
    EdDateFin->setDate(reference.addDays(1));
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    MajBoutons();
}

TFrmSelDupliDoc::~TFrmSelDupliDoc() = default;

void TFrmSelDupliDoc::MajBoutons() {
    Navigation.Etat(QrSelect);
    BtnOk->setEnabled(QrSelect->Active() && !QrSelect->IsEmpty());
}

void TFrmSelDupliDoc::BtnNouveauClick() {
    const PeriodeSaisie p = LirePeriodeSaisie(EdDateDebut, EdDateFin);
    static const char* const kTypes[] = {"", "DV", "BC", "FA"};
    RechercheDuplication r;
    r.numero = EdRechNum->text();
    r.type = QString::fromLatin1(kTypes[std::clamp(CbxRechDoc->currentIndex(), 0, 3)]);
    r.nom = EdRechRaisoc->text();
    r.entite = EdEntite->currentText().isEmpty() ? QStringLiteral("TOUTES") : EdEntite->currentText();
    const Filtre f = FiltreDuplication(r);
    QrSelect->Close();
    QrSelect->SetSQL(QString(kSqlSelDupliDoc).replace(QStringLiteral("%s"), f.condition));
    QrSelect->ParamByName(QStringLiteral("DATE_DEB")).SetValue(QDateTime(p.debut, QTime(0, 0)));
    QrSelect->ParamByName(QStringLiteral("DATE_FIN")).SetValue(QDateTime(p.fin.addDays(1), QTime(0, 0)));
    for (auto it = f.valeurs.cbegin(); it != f.valeurs.cend(); ++it)
        QrSelect->ParamByName(it.key()).SetValue(it.value());
    QrSelect->Open();
    MajBoutons();
}

void TFrmSelDupliDoc::BtnOkClick() {
    if (!QrSelect->Active() || QrSelect->IsEmpty())
        return;
    const QString numero = QrSelect->FieldByName(QStringLiteral("DF_NUM")).AsString();
    const QString type = QrSelect->FieldByName(QStringLiteral("DF_TYPE")).AsString();
    const int exercice = QrSelect->FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger();
    if (!MessageDlgInfoAsk(QuestionDuplication(type, numero), {}))
        return;
    const auto& selectDate = DialoguesListeFenetres().SelectDateFact;
    const std::optional<QDate> date = selectDate ? selectDate(type) : std::nullopt;
    if (!date)
        return;
    const std::optional<NumeroNouveau> n = DemanderNumero(*md_, type, *date);
    if (!n)
        return;
    DupliquerSurServeur(*md_, numero, type, exercice, *n);
    MessageDlgInfo(ld("Votre document a été dupliqué avec succès"));
}

void TFrmSelDupliDoc::BtnFermerClick() {
    close();
}
