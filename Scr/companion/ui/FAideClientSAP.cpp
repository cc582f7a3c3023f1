#include "companion/ui/FAideClientSAP.h"

#include "common/core/AccesChamps.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/ui/ModeleInscrit.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RelierGarde.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace sap {

namespace {

// A client is registered once URSSAF gave it an identifier; a blank one is none.
#define AIDE_INSCRIT "COALESCE(P.ID_CLIENT_URSSAF, '') <> ''"

const QString kSqlAideClientSAP = QStringLiteral("SELECT C.CLI_CODE, C.CLI_RAISOC, A.CLI_CP, A.CLI_VILLE, "
                                                 "IIF(" AIDE_INSCRIT ", 'T', 'F') AS INSCRIT, "
                                                 "IIF(P.STATUT_DP = 'OK', 'T', '') AS ETAT_COMPTE_OK, "
                                                 "IIF(P.STATUT_DP = 'KO', 'T', '') AS ETAT_COMPTE_KO "
                                                 "FROM CLIENT C JOIN CLI_ADR A ON A.CLI_CODE = C.CLI_CODE "
                                                 "LEFT JOIN CLI_SAP P ON P.CLI_CODE = C.CLI_CODE "
                                                 "WHERE 1 = 1 %s");

// The search boxes, their columns and hints, in the order of the grid's first four columns.
struct BoiteRechercheSAP {
    const char* nom;
    const char* colonne;
    const char* parametre;
    const char* bulle;
};
constexpr BoiteRechercheSAP kBoitesAideSAP[] = {
    {"EdRechClient", "C.CLI_CODE", "RECH_CODE", "Saisir le code client ou une partie de celui-ci"},
    {"EdRechRaisoc", "C.CLI_RAISOC", "RECH_RAISOC",
     "Saisir la raison sociale du client ou une partie de celle-ci"},
    {"EdRechCP", "A.CLI_CP", "RECH_CP", "Saisir le code postal ou une partie de celui-ci"},
    {"EdRechVille", "A.CLI_VILLE", "RECH_VILLE", "Saisir la commune ou une partie de celle-ci"},
};

// The columns a click on a header may sort by: only these reach the statement.
QString ColonneTriAideSAP(const QString& champ) {
    if (champ == QLatin1String("CLI_CODE") || champ == QLatin1String("CLI_RAISOC"))
        return QStringLiteral("C.") + champ;
    if (champ == QLatin1String("CLI_CP") || champ == QLatin1String("CLI_VILLE"))
        return QStringLiteral("A.") + champ;
    if (champ == QLatin1String("INSCRIT"))
        return QStringLiteral("IIF(" AIDE_INSCRIT ", 'T', 'F')");
    return {};
}

// Green for an activated account, red for a refused one, the rest in the normal colour; only a
// registered client has a colour.
class ModeleAideClientSAP : public TModeleInscrit {
public:
    using TModeleInscrit::TModeleInscrit;

protected:
    QString EtatInscription(TDataSet& ds, int ligne) const override {
        if (Valeur(ds, ligne, "INSCRIT") != QLatin1String("T"))
            return {};
        if (Valeur(ds, ligne, "ETAT_COMPTE_OK") == QLatin1String("T"))
            return QStringLiteral("OK");
        if (Valeur(ds, ligne, "ETAT_COMPTE_KO") == QLatin1String("T"))
            return QStringLiteral("KO");
        return {};
    }
};

} // namespace

TFrmAideClientSAPBase::TFrmAideClientSAPBase(QWidget* parent, const QString& titre, QString sqlClient,
                                             std::vector<DatasetTableModel::Column> colonnes)
    : TFrmSelection_Aide(parent), SqlClient(std::move(sqlClient)) {
    Titre(titre);
    setWindowTitle(QStringLiteral("Sélection client"));

    auto* l = qobject_cast<QVBoxLayout*>(Contenu()->layout());
    barreChoix_ = new QHBoxLayout;
    barreChoix_->setSpacing(12);
    l->insertLayout(0, barreChoix_);
    auto* recherche = new QHBoxLayout;
    recherche->setSpacing(0);
    QLineEdit** boites[] = {&EdRechClient, &EdRechRaisoc, &EdRechCP, &EdRechVille};
    for (size_t i = 0; i < std::size(kBoitesAideSAP); ++i) {
        auto* e = new QLineEdit(Contenu());
        e->setObjectName(QLatin1String(kBoitesAideSAP[i].nom));
        e->setMaxLength(7);
        e->setToolTip(QString::fromUtf8(kBoitesAideSAP[i].bulle));
        e->setPlaceholderText(colonnes[i].Title);
        *boites[i] = e;
        recherche->addWidget(e);
        RelierGarde(e, &QLineEdit::textChanged, this, [this] { Recherche(); });
    }
    recherche->addStretch();
    l->insertLayout(1, recherche);

    // The colours need the look-up's own model.
    delete DbgListe->model();
    auto* modele = new ModeleAideClientSAP(DsSelect, DbgListe);
    modele->SetColumns(std::move(colonnes));
    modele->AttachView(DbgListe);
    QHeaderView* entete = DbgListe->horizontalHeader();
    entete->setSortIndicatorShown(false);
    RelierGarde(entete, &QHeaderView::sectionClicked, this, [this](int c) { DbgListeCanSort(c); });
    // A header is read whole, however narrow its column was drawn.
    for (int i = 0; i < modele->columnCount(); ++i)
        DbgListe->setColumnWidth(i, std::max(DbgListe->columnWidth(i), entete->sectionSizeHint(i)));
    RelierGarde(entete, &QHeaderView::sectionResized, this, [this] { AlignerRecherche(); });
    AlignerRecherche();
    resize(960, 520);
}

QString TFrmAideClientSAPBase::ClauseRequete(QVariantMap& parametres) const {
    QString clause = ClauseChoix();
    const QLineEdit* boites[] = {EdRechClient, EdRechRaisoc, EdRechCP, EdRechVille};
    for (size_t i = 0; i < std::size(kBoitesAideSAP); ++i) {
        const QString texte = boites[i]->text();
        if (texte.trimmed().isEmpty())
            continue;
        // The text as typed, bound: a quote or a wildcard in it is matched as itself.
        clause += QStringLiteral(" AND ") + ConditionMotif(QLatin1String(kBoitesAideSAP[i].colonne),
                                                           QLatin1String(kBoitesAideSAP[i].parametre));
        parametres.insert(QLatin1String(kBoitesAideSAP[i].parametre), MotifContient(texte));
    }
    return clause;
}

void TFrmAideClientSAPBase::Recherche() {
    QVariantMap parametres;
    QString sql = SqlClient;
    sql.replace(QStringLiteral("%s"), ClauseRequete(parametres) + ordre_);
    QrSelect->Close();
    QrSelect->SetSQL(sql);
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        QrSelect->ParamByName(it.key()).SetAsString(it.value().toString());
    QrSelect->Open();
    QrSelect->First();
    ActionMajBoutons();
}

void TFrmAideClientSAPBase::DbgListeCanSort(int colonne) {
    const auto* modele = qobject_cast<DatasetTableModel*>(DbgListe->model());
    if (!modele || colonne < 0 || colonne >= int(modele->Columns().size()))
        return;
    const QString expression = ColonneTriAideSAP(modele->Columns()[size_t(colonne)].FieldName);
    if (expression.isEmpty())
        return;
    descendant_ = !descendant_;
    ordre_ = QStringLiteral(" ORDER BY ") + expression + (descendant_ ? QStringLiteral(" DESC") : QString()) +
             QStringLiteral(", C.CLI_CODE");
    Recherche();
    QHeaderView* entete = DbgListe->horizontalHeader();
    entete->setSortIndicatorShown(true);
    entete->setSortIndicator(colonne, descendant_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TFrmAideClientSAPBase::imgMenuClick() {
    const bool ouvert = SV->Ouvert();
    TFrmSelection_Aide::imgMenuClick();
    // The name takes the room the menu gives, and gives it back.
    const int delta = LargeurMenuEcran(this) * (ouvert ? 1 : -1);
    DbgListe->setColumnWidth(1, std::max(40, DbgListe->columnWidth(1) + delta));
}

void TFrmAideClientSAPBase::AlignerRecherche() {
    QLineEdit* boites[] = {EdRechClient, EdRechRaisoc, EdRechCP, EdRechVille};
    for (int i = 0; i < int(std::size(boites)); ++i)
        if (boites[i])
            boites[i]->setFixedWidth(std::max(30, DbgListe->columnWidth(i)));
}

ClientSAPChoisi TFrmAideClientSAPBase::Choisi() const {
    if (!QrSelect->Active() || QrSelect->IsEmpty())
        return {};
    return {TexteChamp(*QrSelect, "CLI_CODE"), TexteChamp(*QrSelect, "CLI_RAISOC")};
}

void TFrmAideClientSAPBase::showEvent(QShowEvent* e) {
    TFrmSelection_Aide::showEvent(e);
    if (!montree_ && !e->spontaneous()) {
        montree_ = true;
        AlignerRecherche();
        EdRechClient->setFocus();
    }
}

TFrmAideClientSAP::TFrmAideClientSAP(QWidget* parent)
    : TFrmAideClientSAPBase(parent, QStringLiteral("Sélection client"), kSqlAideClientSAP,
                            {{QStringLiteral("CLI_CODE"), QStringLiteral("Code"), {}, 71},
                             {QStringLiteral("CLI_RAISOC"), QStringLiteral("Nom / Prénom"), {}, 249},
                             {QStringLiteral("CLI_CP"), QStringLiteral("Code Postal"), {}, 90},
                             {QStringLiteral("CLI_VILLE"), QStringLiteral("Commune"), {}, 230},
                             {QStringLiteral("INSCRIT"), QStringLiteral("Inscrit"), Qt::AlignCenter, 112,
                              QStringLiteral("T")}}) {
    setObjectName(QStringLiteral("FrmAideClientSAP"));
    RbTous = new QRadioButton(QStringLiteral("Tous les clients"), Contenu());
    RbTous->setObjectName(QStringLiteral("RbTous"));
    RbInscrits = new QRadioButton(QStringLiteral("Inscrits"), Contenu());
    RbInscrits->setObjectName(QStringLiteral("RbInscrits"));
    RbNonInscrits = new QRadioButton(QStringLiteral("Non inscrits"), Contenu());
    RbNonInscrits->setObjectName(QStringLiteral("RbNonInscrits"));
    RbTous->setChecked(true);
    for (QRadioButton* r : {RbTous, RbInscrits, RbNonInscrits}) {
        BarreChoix()->addWidget(r);
        RelierGarde(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Recherche();
        });
    }
    BarreChoix()->addStretch();
    Recherche();
}

QString TFrmAideClientSAP::ClauseChoix() const {
    if (RbInscrits && RbInscrits->isChecked())
        return QStringLiteral(" AND " AIDE_INSCRIT);
    if (RbNonInscrits && RbNonInscrits->isChecked())
        return QStringLiteral(" AND NOT (" AIDE_INSCRIT ")");
    return {};
}

QString TFrmAideClientSAPDDE::SqlClients(bool autoriserAcces) {
    // Clients without an address are listed, their postal code and commune empty.
    return QStringLiteral("SELECT C.CLI_CODE, C.CLI_RAISOC, A.CLI_CP, A.CLI_VILLE FROM CLIENT C "
                          "LEFT JOIN CLI_ADR A ON A.CLI_CODE = C.CLI_CODE "
                          "JOIN CLI_SAP P ON P.CLI_CODE = C.CLI_CODE WHERE " AIDE_INSCRIT) +
           (autoriserAcces ? QString() : QStringLiteral(" AND P.STATUT_DP = 'OK'")) +
           QStringLiteral(" AND C.ACTIF = 'T' %s");
}

TFrmAideClientSAPDDE::TFrmAideClientSAPDDE(QWidget* parent)
    : TFrmAideClientSAPBase(
          parent, QStringLiteral("Sélection client "),
          SqlClients(ValeurParametree(QStringLiteral("SELECT FIRST 1 SAP_AUTORISER_ACCES FROM SAP_PARAM"), {})
                         .toString()
                         .trimmed() == QLatin1String("T")),
          {{QStringLiteral("CLI_CODE"), QStringLiteral("Code client"), {}, 71},
           {QStringLiteral("CLI_RAISOC"), QStringLiteral("Nom / Prénom"), {}, 248},
           {QStringLiteral("CLI_CP"), QStringLiteral("Code postal"), {}, 90},
           {QStringLiteral("CLI_VILLE"), QStringLiteral("Commune"), {}, 230}}) {
    setObjectName(QStringLiteral("FrmAideClientSAPDDE"));
    LblInfo = new QLabel(
        QStringLiteral(
            "Seuls les clients inscrits et qui ont activé leur compte sont affichés dans le tableau"),
        Contenu());
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setStyleSheet(QStringLiteral("color: #FF0000;"));
    LblInfo->setWordWrap(true);
    BarreChoix()->addWidget(LblInfo, 1);
    Recherche();
}

namespace {
template <class Fenetre> std::optional<ClientSAPChoisi> SelectionnerAideSAP(QWidget* parent) {
    Fenetre w(parent);
    if (w.exec() != QDialog::Accepted)
        return std::nullopt;
    ClientSAPChoisi c = w.Choisi();
    if (c.code.isEmpty())
        return std::nullopt;
    return c;
}

template <class Fenetre> void EnregistrerAide(const QString& nom) {
    EnregistrerOuvreur<ClientSAPChoisi>(nom, [](QWidget* parent, ClientSAPChoisi* choix) {
        if (auto c = SelectionnerAideSAP<Fenetre>(parent); c && choix)
            *choix = *c;
    });
}
} // namespace

std::optional<ClientSAPChoisi> SelectClientSAP(QWidget* parent) {
    return SelectionnerAideSAP<TFrmAideClientSAP>(parent);
}

std::optional<ClientSAPChoisi> SelectClientSAPDDE(QWidget* parent) {
    return SelectionnerAideSAP<TFrmAideClientSAPDDE>(parent);
}

void EnregistrerAidesClientSAP() {
    EnregistrerAide<TFrmAideClientSAP>(Ouvreurs::AideClientSAP);
    EnregistrerAide<TFrmAideClientSAPDDE>(Ouvreurs::AideClientSAPDDE);
}

} // namespace sap

#undef AIDE_INSCRIT
