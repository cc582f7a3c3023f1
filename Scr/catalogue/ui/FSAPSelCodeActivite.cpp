#include "catalogue/ui/FSAPSelCodeActivite.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {
QStringList conditionsNature(bool restreint) {
    if (!restreint)
        return {};
    return {QStringLiteral("UPPER(CODE_REF_NATURE) = CAST(:NATURE AS VARCHAR(10))")};
}
} // namespace

TFrmSAPSelCodeActivite::TFrmSAPSelCodeActivite(bool restreindre, const QString& nature, QWidget* parent)
    : TFrmAideBase(
          QStringLiteral("Sélection du code activité de la prestation de Service à la Personne"),
          QStringLiteral("SELECT CODE_REF_NATURE, NATURE_PRESTATION_LIB_COURT, ACTIVITE, LIBELLE_ACTIVITE, "
                         "NATURE_PRESTATION, CODE_REF_ACTIVITE FROM SAP_ACTIVITES"),
          conditionsNature(restreindre && !nature.trimmed().isEmpty()),
          QStringLiteral("CODE_REF_NATURE, ACTIVITE"),
          {{QStringLiteral("CODE_REF_NATURE"), QStringLiteral("Code Nature")},
           {QStringLiteral("NATURE_PRESTATION_LIB_COURT"), QStringLiteral("Libellé nature prestation")},
           {QStringLiteral("ACTIVITE"), QStringLiteral("Code activité")},
           {QStringLiteral("LIBELLE_ACTIVITE"), QStringLiteral("Libellé activité")},
           {QStringLiteral("NATURE_PRESTATION"), QString(), true},
           {QStringLiteral("CODE_REF_ACTIVITE"), QString(), true}},
          {{QStringLiteral("EdRechCodeNature"), QStringLiteral("CODE_REF_NATURE"), 5,
            QStringLiteral("Saisir le code nature ou une partie de celui-ci")},
           {QStringLiteral("EdRechLibNature"), QStringLiteral("NATURE_PRESTATION_LIB_COURT"), 50,
            QStringLiteral("Saisir le libellé nature ou une partie de celui-ci")},
           {QStringLiteral("EdRechCodeActivite"), QStringLiteral("ACTIVITE"), 5,
            QStringLiteral("Saisir le code activité ou une partie de celui-ci")},
           {QStringLiteral("EdRechLibActivite"), QStringLiteral("LIBELLE_ACTIVITE"), 5,
            QStringLiteral("Saisir le libellé activité ou une partie de celui-ci")}},
          parent) {
    setObjectName(QStringLiteral("FrmSAPSelCodeActivite"));
    Recherche(0)->setEditType(TAdvEditType::etUppercase);
    Recherche(2)->setEditType(TAdvEditType::etUppercase);
    const bool restreint = restreindre && !nature.trimmed().isEmpty();
    if (restreint) {
        parametresFixes_.insert(QStringLiteral("NATURE"), nature.trimmed().toUpper());
        Recherche(0)->setText(nature.trimmed().toUpper());
        for (int i = 0; i < 4; ++i)
            Recherche(i)->setEnabled(false);
    }

    // The detail and the family of the current row, between the list and the buttons.
    const int hauteurDetail = 150;
    const int largeur = width();
    const int basGrille = DBGrid1->geometry().bottom();
    for (QPushButton* b : {BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier, BtnValider, BtnAnnuler})
        b->move(b->x(), b->y() + hauteurDetail);
    auto* titreDetail = new QLabel(QStringLiteral("Détail de l'activité"), this);
    titreDetail->setObjectName(QStringLiteral("LblDetail"));
    titreDetail->setGeometry(12, basGrille + 8, 300, 20);
    MemDetail = new QPlainTextEdit(this);
    MemDetail->setObjectName(QStringLiteral("MemDetail"));
    MemDetail->setReadOnly(true);
    MemDetail->setGeometry(12, basGrille + 30, largeur - 24, 76);
    auto* titreType = new QLabel(QStringLiteral("Type de l'activité"), this);
    titreType->setObjectName(QStringLiteral("LblTitreType"));
    titreType->setGeometry(12, basGrille + 114, 140, 24);
    LblTypeActivite = new QLabel(this);
    LblTypeActivite->setObjectName(QStringLiteral("LblTypeActivite"));
    LblTypeActivite->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LblTypeActivite->setGeometry(156, basGrille + 114, largeur - 168, 24);
    setFixedSize(largeur, height() + hauteurDetail);
    connect(Source(), &TDataSource::recordChanged, this, [this] { afficherDetail(); });
    connect(Source(), &TDataSource::dataSetChanged, this, [this] { afficherDetail(); });
    focusInitial_ = restreint ? static_cast<QWidget*>(DBGrid1) : Recherche(0);
    Rechercher();
    afficherDetail();
}

TFrmSAPSelCodeActivite::~TFrmSAPSelCodeActivite() {
    // the list dies after the detail boxes
    disconnect(Source(), nullptr, this, nullptr);
}

QString TFrmSAPSelCodeActivite::TypeActivite(const QString& codeRefActivite) {
    const QString code = codeRefActivite.trimmed();
    if (code == QLatin1String("SAPD"))
        return QStringLiteral("Services aux Personnes à Domicile");
    if (code == QLatin1String("APAH"))
        return QStringLiteral("Assistance aux personnes âgées ou handicapées");
    if (code == QLatin1String("GE"))
        return QStringLiteral("Garde d'enfant");
    return QString();
}

void TFrmSAPSelCodeActivite::afficherDetail() {
    if (!MemDetail)
        return;
    MemDetail->setPlainText(ValeurChoisie(*this, QStringLiteral("NATURE_PRESTATION")).toString());
    LblTypeActivite->setText(
        TypeActivite(ValeurChoisie(*this, QStringLiteral("CODE_REF_ACTIVITE")).toString()));
}

bool SelectCodeActiviteSAP(QString& nature, QString& activite, bool restreindre, QWidget* parent) {
    TFrmSAPSelCodeActivite dlg(restreindre, nature, parent);
    if (!ExecuterAide(dlg))
        return false;
    nature = ValeurChoisie(dlg, QStringLiteral("CODE_REF_NATURE")).toString();
    activite = ValeurChoisie(dlg, QStringLiteral("ACTIVITE")).toString();
    return true;
}
