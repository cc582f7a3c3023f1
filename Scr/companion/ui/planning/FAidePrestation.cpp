#include "companion/ui/planning/FAidePrestation.h"

#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/ui/RelierGarde.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sap {

namespace {

const QString kSqlArticle = QStringLiteral(
    "SELECT A.ART_CODE, A.ART_LIBCOURT, A.INT_CODE, A.ACTIF, T.ART_TAR_ID, T.ART_TAR_LIB, T.ART_PRIX_BRUT, "
    "T.ART_PRIX_VENTE FROM ARTICLES A LEFT JOIN ART_TARIF T ON T.ART_CODE = A.ART_CODE %s "
    "ORDER BY A.ART_CODE, T.ART_TAR_ID");

} // namespace

TFrmAidePrestation::TFrmAidePrestation(QWidget* parent) : TFrmSelection_Aide(parent) {
    setObjectName(QStringLiteral("FrmAidePrestation"));
    Titre(QStringLiteral("Sélection prestation"));
    setWindowTitle(QStringLiteral("Sélection de la prestation"));
    auto* barre = new QHBoxLayout;
    RbActifs = new QRadioButton(QStringLiteral("Actifs"), Contenu());
    RbActifs->setObjectName(QStringLiteral("RbActifs"));
    RbInactifs = new QRadioButton(QStringLiteral("Inactifs"), Contenu());
    RbInactifs->setObjectName(QStringLiteral("RbInactifs"));
    RbTous = new QRadioButton(QStringLiteral("Tous"), Contenu());
    RbTous->setObjectName(QStringLiteral("RbTous"));
    RbActifs->setChecked(true);
    EdRechCode = new QLineEdit(Contenu());
    EdRechCode->setObjectName(QStringLiteral("EdRechCode"));
    EdRechCode->setPlaceholderText(QStringLiteral("Réf. prestation"));
    EdRechCode->setMaxLength(15);
    EdRechLibelle = new QLineEdit(Contenu());
    EdRechLibelle->setObjectName(QStringLiteral("EdRechLibelle"));
    EdRechLibelle->setPlaceholderText(QStringLiteral("Libellé"));
    EdRechLibelle->setMaxLength(100);
    for (QWidget* w :
         {static_cast<QWidget*>(RbActifs), static_cast<QWidget*>(RbInactifs), static_cast<QWidget*>(RbTous)})
        barre->addWidget(w);
    barre->addWidget(EdRechCode);
    barre->addWidget(EdRechLibelle, 1);
    if (auto* l = qobject_cast<QVBoxLayout*>(Contenu()->layout()))
        l->insertLayout(0, barre);
    Colonnes({{QStringLiteral("ART_CODE"), QStringLiteral("Réf. prestation"), {}, 114},
              {QStringLiteral("ART_LIBCOURT"), QStringLiteral("Libellé"), {}, 298},
              {QStringLiteral("ART_TAR_LIB"), QStringLiteral("Libellé tarif"), {}, 105},
              {QStringLiteral("ART_PRIX_BRUT"), QStringLiteral("Prix de vente"),
               Qt::AlignRight | Qt::AlignVCenter, 94}});
    for (QRadioButton* r : {RbActifs, RbInactifs, RbTous})
        RelierGarde(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Rechercher();
        });
    RelierGarde(EdRechCode, &QLineEdit::textChanged, this, [this] { Rechercher(); });
    RelierGarde(EdRechLibelle, &QLineEdit::textChanged, this, [this] { Rechercher(); });
    resize(880, 500);
    Rechercher();
    EdRechCode->setFocus();
}

void TFrmAidePrestation::Rechercher() {
    QStringList conditions;
    QVariantMap p;
    if (RbActifs->isChecked())
        conditions << QStringLiteral("A.ACTIF = 'T'");
    else if (RbInactifs->isChecked())
        conditions << QStringLiteral("A.ACTIF = 'F'");
    // every typed text reaches the query as a bound pattern, its quotes and wildcards as themselves
    if (const QString code = EdRechCode->text().trimmed(); !code.isEmpty()) {
        conditions << QStringLiteral("UPPER(A.ART_CODE) LIKE CAST(:CODE AS VARCHAR(100)) ESCAPE '!'");
        p.insert(QStringLiteral("CODE"), MotifContient(code.toUpper()));
    }
    if (const QString lib = EdRechLibelle->text().trimmed(); !lib.isEmpty()) {
        conditions << QStringLiteral("LOWER(A.ART_LIBCOURT) LIKE CAST(:LIB AS VARCHAR(400)) ESCAPE '!'");
        p.insert(QStringLiteral("LIB"), MotifContient(lib.toLower()));
    }
    QrSelect->Close();
    QString sql = kSqlArticle;
    QrSelect->SetSQL(sql.replace(QStringLiteral("%s"),
                                 conditions.isEmpty()
                                     ? QString()
                                     : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "))));
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        QrSelect->ParamByName(it.key()).SetValue(it.value());
    QrSelect->Open();
    QrSelect->First();
    ActionMajBoutons();
}

PrestationAide TFrmAidePrestation::Ligne() const {
    PrestationAide l;
    const auto v = [this](const char* n) -> TField& { return QrSelect->FieldByName(QString::fromLatin1(n)); };
    l.code = v("ART_CODE").AsString();
    l.libelle = v("ART_LIBCOURT").AsString();
    l.intervenant = v("INT_CODE").AsString();
    l.tarif = v("ART_TAR_ID").IsNull() ? 0 : v("ART_TAR_ID").AsInteger();
    l.prix = v("ART_PRIX_BRUT").IsNull() ? 0 : v("ART_PRIX_BRUT").AsFloat();
    return l;
}

bool SelectPrestation(QWidget* parent, PrestationAide& choix) {
    TFrmAidePrestation w(parent);
    if (w.exec() != QDialog::Accepted || !w.QrSelect->Active() || w.QrSelect->IsEmpty())
        return false;
    choix = w.Ligne();
    return true;
}

} // namespace sap
