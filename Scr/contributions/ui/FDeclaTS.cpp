/*
 * Takes the user from a chosen period to a recorded payment of the tourist tax. TFrmSelDeclaration
 * refuses a period that overlaps a row of RGLT_TAXE_SEJOUR, has its TMdSelTaxeSejour prepare the
 * declaration, then opens TFrmDeclaTS on that same module. TFrmDeclaTS reads its figures from
 * CdsDeclarationTS, so NouvelleDeclaration must run before it is constructed. Ticks pass through
 * forcer() to total(), which keeps the amount that BtnEnregistrerClick later confirms and records.
 * WMajTdB is cleared when the declaration is shown and set again only after a successful record.
 */
#include "contributions/ui/FDeclaTS.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contributions/core/MSelTaxeSejour.h"
#include "contributions/ui/SaisiePaiement.h"
#include "db/BasePrincipale.h"
#include "db/procedures/Reglements.h"
#include "platform/context/ApplicationContext.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/data/DbValues.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

QPointer<TFrmSelDeclaration> FrmSelDeclaration;
QPointer<TFrmDeclaTS> FrmDeclaTS;

namespace {

// Captions and fields are parallel: index i names the same category here, in kChampsNuitees, in
// the three widget arrays and in n[] of BtnEnregistrerClick. Reordering one alone would record
// nights under the wrong category. The captions hold accents, hence fromUtf8 where they are read.
const char* const kCategories[] = {"Nuitées adultes", "Nuitées moins de 18 ans", "Nuitées saisonniers",
                                   "Nuitées urgence", "Nuitées autres exonérations"};
// Each name also has a twin ending in _FORCER that holds the forced number, for example NB_URGENCE
// and NB_URGENCE_FORCER.
const char* const kChampsNuitees[] = {"NB_NUITEES", "NB_MOINS_18", "NB_SAISONNIER", "NB_URGENCE",
                                      "NB_AUTRES_EXO"};

QString tsDate(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Text that LireNombre rejects counts as 0, so a badly filled field adds nothing to the total
// instead of stopping the entry.
double tsNombre(const TAdvEdit* e) {
    double v = 0;
    return TAdvEdit::LireNombre(e->text().trimmed(), &v) ? v : 0;
}

} // namespace

TFrmSelDeclaration::TFrmSelDeclaration(QWidget* parent)
    : TFrmSelection(parent), md_(new TMdSelTaxeSejour(this)) {
    setObjectName(QStringLiteral("FrmSelDeclaration"));
    setWindowTitle(QStringLiteral("Sélection de la période de déclaration de la taxe de séjour"));
    HTMLabel1->setHTMLText(
        QStringLiteral("Sélection de la période de déclaration <B>de la taxe de séjour</B>"));
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

// The base handler runs first, then the dates are read. The order after that matters: the overlap
// check comes before NouvelleDeclaration, so a refused period never reaches the module.
void TFrmSelDeclaration::BtnOuiClick() {
    TFrmSelection::BtnOuiClick();
    const QDate du = EdDateDebut->Date(), au = EdDateFin->Date();
    // The query lives inside the lambda, so it is destroyed before the declaration window opens
    // and only the count survives.
    const QVariant n = [&] {
        TSQuery q;
        q.SetDatabaseName(kNomBasePrincipale);
        // Two periods share a day when each starts no later than the other ends. With March
        // recorded, asking for 31/03 to 30/04 is refused: 01/03 <= 30/04 and 31/03 >= 31/03.
        // Asking from 01/04 passes, as 31/03 >= 01/04 is false. The casts drop the time of day,
        // which could otherwise upset the comparison on a boundary day.
        q.SetSQL(QStringLiteral(
            "SELECT COUNT(*) AS N FROM RGLT_TAXE_SEJOUR WHERE CAST(PERIODE_DU AS DATE) <= :AU AND "
            "CAST(PERIODE_AU AS DATE) >= :DU"));
        q.ParamByName(QStringLiteral("DU")).SetAsDateTime(WallClock(du));
        q.ParamByName(QStringLiteral("AU")).SetAsDateTime(WallClock(au));
        q.Open();
        return q.FieldByName(QStringLiteral("N")).Value();
    }();
    if (n.toInt() > 0) {
        MessageDlgErreur(
            QStringLiteral("La date de début et de fin de déclaration sont comprises dans une déclaration "
                           "déjà existante, veuillez vérifier votre saisie"));
        EdDateDebut->setFocus();
        // EAbort leaves the handler after the message has been shown, so neither the declaration
        // nor its window is created.
        throw EAbort();
    }
    md_->NouvelleDeclaration(du, au);
    // The period dialog closes with the declaration, whatever was done there.
    CreerFicheSelect(FrmDeclaTS, [this] { return new TFrmDeclaTS(md_, this); });
}

// Lays out the form from the module's current row. Nothing is ticked yet, and the lists, the
// enabled states and the total are left to showEvent.
TFrmDeclaTS::TFrmDeclaTS(TMdSelTaxeSejour* md, QWidget* parent) : TForm(parent), md_(md) {
    setObjectName(QStringLiteral("FrmDeclaTS"));
    const TClientDataSet& cds = *md_->CdsDeclarationTS;
    const QDate du = cds.FieldByName(QStringLiteral("PERIODE_DU")).AsDateTime().date();
    const QDate au = cds.FieldByName(QStringLiteral("PERIODE_AU")).AsDateTime().date();
    setWindowTitle(QStringLiteral("Déclaration de la taxe de séjour pour la période du ") + tsDate(du) +
                   QStringLiteral(" au ") + tsDate(au));
    // BtnAnnuler does not exist yet; the lambda reads the member only when Escape is pressed, by
    // which time it has been created.
    EchapAppelle([this] { BtnAnnuler->click(); });
    EntreeAvance([](QWidget* f) { return qobject_cast<TAdvEdit*>(f) != nullptr; });

    auto* g = new QGridLayout;
    // r is the grid row being filled; it advances with the last widget of each row, so a widget
    // added to a row must go before that increment.
    int r = 0;
    g->addWidget(
        new QLabel(QStringLiteral("Période du ") + tsDate(du) + QStringLiteral(" au ") + tsDate(au), this),
        r++, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Date de règlement *"), this), r, 0);
    EdDateRglt = new TPlannerDatePicker(this);
    EdDateRglt->setObjectName(QStringLiteral("EdDateRglt"));
    EdDateRglt->setFixedWidth(110);
    FiltrerDatePaiement(EdDateRglt);
    g->addWidget(EdDateRglt, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Calculé"), this), r, 1);
    g->addWidget(new QLabel(QStringLiteral("Nombre forcé"), this), r++, 3);
    for (int i = 0; i < 5; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(kCategories[i]), this), r, 0);
        LblCalcule[i] =
            new QLabel(cds.FieldByName(QString::fromLatin1(kChampsNuitees[i])).DisplayText(), this);
        LblCalcule[i]->setObjectName(QStringLiteral("LblCalcule%1").arg(i + 1));
        LblCalcule[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        CbForcer[i] = new QCheckBox(QStringLiteral("Forcer"), this);
        CbForcer[i]->setObjectName(QStringLiteral("CbForcer%1").arg(i + 1));
        EdForce[i] = new TAdvEdit(this);
        EdForce[i]->setObjectName(QStringLiteral("EdForce%1").arg(i + 1));
        EdForce[i]->setEditType(TAdvEditType::etNumeric);
        EdForce[i]->setMaxLength(4);
        EdForce[i]->setFixedWidth(80);
        EdForce[i]->setAlignment(Qt::AlignRight);
        // The field starts from the _FORCER value, while clearing a tick later puts the computed
        // number back through forcer().
        EdForce[i]->setText(QString::number(
            cds.FieldByName(QString::fromLatin1(kChampsNuitees[i]) + QStringLiteral("_FORCER")).AsInteger()));
        connect(CbForcer[i], &QCheckBox::toggled, this, [this, i] { forcer(i); });
        g->addWidget(LblCalcule[i], r, 1);
        g->addWidget(CbForcer[i], r, 2);
        g->addWidget(EdForce[i], r++, 3);
    }
    // Builds one tax row: computed amount on the left, editable amount on the right. The label and
    // the edit are passed by reference so that the form's own members receive the new widgets.
    const auto montant = [&](const char* libelle, const char* calcule, const char* force, QLabel*& l,
                             TAdvEdit*& e, const char* nom) {
        g->addWidget(new QLabel(QString::fromUtf8(libelle), this), r, 0);
        l = new QLabel(cds.FieldByName(QString::fromLatin1(calcule)).DisplayText(), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e = new TAdvEdit(this);
        FormerMontantPaiement(e, nom, "");
        e->setText(
            core::formatFloat(QStringLiteral("0.00"), cds.FieldByName(QString::fromLatin1(force)).AsFloat()));
        // Connected after setText, so the initial fill does not call total() while LblTotal and
        // the other amount are still to be created.
        connect(e, &QLineEdit::textChanged, this, [this] { total(); });
        g->addWidget(l, r, 1);
        g->addWidget(e, r++, 3);
    };
    montant("Montant taxe de séjour", "MNT_TAXE_SEJOUR", "MNT_TAXE_SEJOUR_FORCER", LblTaxeSejour,
            EdTaxeSejour, "EdTaxeSejour");
    montant("Montant taxe additionnelle", "MNT_TAXE_ADD", "MNT_TAXE_ADD_FORCER", LblTaxeAdd, EdTaxeAdd,
            "EdTaxeAdd");
    g->addWidget(new QLabel(QStringLiteral("Montant total à déclarer"), this), r, 0);
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(LblTotal, r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Mode de paiement *"), this), r, 0);
    CbxPaiement = new QComboBox(this);
    CbxPaiement->setObjectName(QStringLiteral("CbxPaiement"));
    g->addWidget(CbxPaiement, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Poste de trésorerie"), this), r, 0);
    CbxBanque = new QComboBox(this);
    CbxBanque->setObjectName(QStringLiteral("CbxBanque"));
    g->addWidget(CbxBanque, r, 1, 1, 2);
    BtnAjoutBanque =
        Bouton(this, "BtnAjoutBanque", QStringLiteral("Ajouter un compte bancaire")).minimum(200, 26);
    g->addWidget(BtnAjoutBanque, r++, 3);
    // The button is usable only where an opener for the bank account form is available.
    BtnAjoutBanque->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModBanque")));
    connect(BtnAjoutBanque, &QPushButton::clicked, this, [this] {
        OuvrirFenetre(QStringLiteral("TFrmAjoutModBanque"), this);
        // Reading the lists again brings in an account added meanwhile, and listes() keeps the
        // choices already made in both boxes.
        listes();
        CbxBanque->setFocus();
    });

    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Valider")).minimum(110, 30);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).minimum(110, 30);
    connect(BtnEnregistrer, &QPushButton::clicked, this, [this] { BtnEnregistrerClick(); });
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addSpacing(8);
    layout->addLayout(bas);
    setFixedSize(sizeHint());
}

// Puts the form in its starting state: forced fields locked until a tick unlocks them through
// forcer(). The call to total() is needed here because no signal has yet filled LblTotal or its
// "montant" property.
void TFrmDeclaTS::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    AppContext.principale.WMajTdB = false;
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    listes();
    for (TAdvEdit* ed : EdForce)
        ed->setEnabled(false);
    EdTaxeSejour->setEnabled(false);
    EdTaxeAdd->setEnabled(false);
    total();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    EdDateRglt->setFocus();
}

// Refills both boxes from the database without losing the selection, so it can run at first
// showing and again after an account is added.
void TFrmDeclaTS::listes() {
    const auto remplir = [](QComboBox* c, const char* sql) {
        // The selected code is saved before clear() wipes it. On the first call the box is empty
        // and this gives an empty string, which matches the blank entry.
        const QString garde = c->currentData().toString();
        c->clear();
        // The blank entry with empty data stands for "nothing chosen"; BtnEnregistrerClick relies
        // on that empty data to refuse the entry.
        c->addItem(QString(), QString());
        TSQuery q;
        q.SetDatabaseName(kNomBasePrincipale);
        q.SetSQL(QString::fromLatin1(sql));
        q.Open();
        // The trimmed code is stored as the item's data, so the lookup below and the value sent to
        // REGLEMENT_TS both use it without surrounding spaces.
        for (; !q.Eof(); q.Next())
            c->addItem(q.Fields()[0]->AsString().trimmed() + QStringLiteral(" - ") +
                           q.Fields()[1]->AsString(),
                       q.Fields()[0]->AsString().trimmed());
        // findData gives -1 when the saved code is no longer in the table; max turns that into 0,
        // the blank entry.
        c->setCurrentIndex(std::max(0, c->findData(garde)));
    };
    remplir(CbxPaiement, "SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE");
    remplir(CbxBanque, "SELECT RBA_NOM, RBA_LIB FROM BANQUE ORDER BY RBA_NOM");
}

// A single tick among the five switches both taxes from computed to typed amounts, in forcer(),
// total() and the recording alike.
bool TFrmDeclaTS::unForce() const {
    return std::any_of(CbForcer.begin(), CbForcer.end(), [](const QCheckBox* c) { return c->isChecked(); });
}

// Called each time a tick changes. Clearing a tick restores that category's computed nights; the
// taxes return to their computed amounts only when the last tick goes. With boxes 1 and 3 ticked,
// clearing 1 resets EdForce[0] but leaves both taxes editable. Forced nights do not recalculate
// the taxes, which the user types.
void TFrmDeclaTS::forcer(int i) {
    const TClientDataSet& cds = *md_->CdsDeclarationTS;
    EdForce[i]->setEnabled(CbForcer[i]->isChecked());
    if (!CbForcer[i]->isChecked())
        EdForce[i]->setText(
            QString::number(cds.FieldByName(QString::fromLatin1(kChampsNuitees[i])).AsInteger()));
    const bool force = unForce();
    EdTaxeSejour->setEnabled(force);
    EdTaxeAdd->setEnabled(force);
    if (!force) {
        EdTaxeSejour->setText(core::formatFloat(
            QStringLiteral("0.00"), cds.FieldByName(QStringLiteral("MNT_TAXE_SEJOUR")).AsFloat()));
        EdTaxeAdd->setText(core::formatFloat(QStringLiteral("0.00"),
                                             cds.FieldByName(QStringLiteral("MNT_TAXE_ADD")).AsFloat()));
    }
    // Needed even though textChanged also calls total(): ticking a box alters no text, yet it
    // changes which amounts are added.
    total();
}

// Adds the two taxes from the same source that the recording will use, so the total agrees with
// its parts. With a tick and 100 and 10 typed, it gives 110 whatever the module computed.
void TFrmDeclaTS::total() {
    if (!LblTotal)
        return;
    const TClientDataSet& cds = *md_->CdsDeclarationTS;
    const double t = unForce() ? tsNombre(EdTaxeSejour) + tsNombre(EdTaxeAdd)
                               : cds.FieldByName(QStringLiteral("MNT_TAXE_SEJOUR")).AsFloat() +
                                     cds.FieldByName(QStringLiteral("MNT_TAXE_ADD")).AsFloat();
    LblTotal->setText(core::formatFloat(QStringLiteral("### ##0.00€;-### ##0.00€;0.00€"), t));
    // The number itself is kept beside the formatted text, so the recording does not have to parse
    // thousands separators and a euro sign.
    LblTotal->setProperty("montant", t);
}

// Checks the date, then the payment mode, then the account, stopping at the first one missing with
// the focus on it. Nothing is written before the user confirms the amount.
void TFrmDeclaTS::BtnEnregistrerClick() {
    const QDate date = EdDateRglt->Date();
    if (!date.isValid()) {
        MessageDlgErreur(QStringLiteral("La date de règlement de la taxe de séjour est obligatoire"));
        EdDateRglt->setFocus();
        return;
    }
    for (const auto& [c, nom] : {std::pair{CbxPaiement, "RC_PAIEMENT"}, std::pair{CbxBanque, "RBA_NOM"}})
        if (c->currentData().toString().isEmpty()) {
            MessageDlgErreur(
                QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire").arg(QLatin1String(nom)));
            c->setFocus();
            return;
        }
    const TClientDataSet& cds = *md_->CdsDeclarationTS;
    const QDate du = cds.FieldByName(QStringLiteral("PERIODE_DU")).AsDateTime().date();
    const QDate au = cds.FieldByName(QStringLiteral("PERIODE_AU")).AsDateTime().date();
    // Takes the amount that total() last stored, so the figure confirmed and recorded is the one
    // on screen.
    const double totalDecla = LblTotal->property("montant").toDouble();
    if (!MessageDlgInfoAsk(
            QStringLiteral("Confirmez-vous le règlement de %1€ à votre commune pour la période du %2 au %3 ?")
                .arg(core::formatFloat(QStringLiteral("0.00"), totalDecla), tsDate(du), tsDate(au)),
            QString()))
        return;
    int n[5];
    // Nights are chosen category by category, unlike the taxes, which switch together. With only
    // box 2 ticked, n[1] comes from EdForce[1] and the other four from the module. int() drops any
    // fraction.
    for (int i = 0; i < 5; ++i)
        n[i] = CbForcer[i]->isChecked() ? int(tsNombre(EdForce[i]))
                                        : cds.FieldByName(QString::fromLatin1(kChampsNuitees[i])).AsInteger();
    const bool force = unForce();
    try {
        // The n[] indexes follow kChampsNuitees, not the order of these parameters:
        // NUITEES_AUTRES_EXO takes n[4] and NUITEES_MOINS_18 takes n[1].
        Bdd::REGLEMENT_TS({.AC_NATURE = QStringLiteral("Reversement Taxe de Séjour période : ") + tsDate(du) +
                                        QLatin1Char('-') + tsDate(au),
                           .AC_PAIEMENT = CbxPaiement->currentData().toString(),
                           .AC_REF = QStringLiteral("Reversement Taxe de Séjour"),
                           .DATE_RGLT = WallClock(date),
                           .ENTITE_RAISOC = ParamEnt ? ParamEnt->EntRaisoc() : QString(),
                           .ID_EXERCICE = WExercice,
                           .MNT_TAXE_ADD = force ? tsNombre(EdTaxeAdd)
                                                 : cds.FieldByName(QStringLiteral("MNT_TAXE_ADD")).AsFloat(),
                           .MNT_TOTAL = totalDecla,
                           .MONTANT_TS = force ? tsNombre(EdTaxeSejour)
                                               : cds.FieldByName(QStringLiteral("MNT_TAXE_SEJOUR")).AsFloat(),
                           .NUITEES_ADULTES = n[0],
                           .NUITEES_AUTRES_EXO = n[4],
                           .NUITEES_MOINS_18 = n[1],
                           .NUITEES_SAISONNIERS = n[2],
                           .NUITEES_URGENCES = n[3],
                           .PERIODE_AU = WallClock(au),
                           .PERIODE_DU = WallClock(du),
                           .RBA_NOM = CbxBanque->currentData().toString()});
    } catch (const std::exception&) {
        MessageDlgErreur(
            QStringLiteral("Une erreur s'est produite lors de la mise à jour, veuillez contacter Brevalis"));
        // After a failure the form stays open with its entries, and WMajTdB stays false.
        return;
    }
    AppContext.principale.WMajTdB = true;
    accept();
}

void OuvrirSelDeclaration() {
    CreerFicheSelect(FrmSelDeclaration);
}
