// The company's identity pages (details, registration, complements), the CAPE and insurance pages,
// and the postcode and town look-up of the three addresses.
#include "common/core/MessageDlg.h"
#include "common/ui/Bouton.h"
#include "common/ui/FAideSIRET.h"
#include "common/ui/FormOpener.h"
#include "common/ui/PlannerDatePicker.h"
#include "platform/data/Query.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/MParametrage.h"
#include "settings/ui/FParametrage.h"
#include "settings/ui/FParametragePages.h"
#include "settings/ui/FSelNAF.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace PagesParametrage;

namespace {
// Builds a drop-down tied both to a column of the record and to a look-up list. The same column
// name is passed twice to BindLookup, so the value kept is the text shown: for ENT_CP it is the
// CODE_POSTAL itself, not a row identifier.
QComboBox* listeCP(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, TDataSource* liste,
                   const char* cle) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    FieldBinder::BindLookup(c, ds, QString::fromLatin1(colonne), liste, QString::fromLatin1(cle),
                            QString::fromLatin1(cle));
    c->setProperty("entreeSuivant", true);
    // An explicit hide keeps the list hidden when its page is later shown, and a box layout gives
    // no room to a hidden widget, so the row starts with its edit field alone.
    c->hide();
    return c;
}

// Lays two to four widgets side by side, skipping the null ones. The layout has no parent when
// returned, so the caller must add it to another layout, as the addRow calls do, for it to be
// owned and displayed.
QHBoxLayout* cote(QWidget* a, QWidget* b, QWidget* c = nullptr, QWidget* d = nullptr) {
    auto* h = new QHBoxLayout;
    for (QWidget* w : {a, b, c, d})
        if (w)
            h->addWidget(w);
    return h;
}

} // namespace

// Lays out a grid with the identity fields across both columns, then the head office on the left
// and the billing address on the right. It also fills adrSiege_ and adrFact_, which SortieChamp
// needs later. The enabled state of the billing block is not set here but in Entrer, from the
// stored flag.
TPageParamCoord::TPageParamCoord(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsEntreprise;
    auto* g = new QGridLayout(p);
    auto* ident = new QFormLayout;
    ident->addRow(
        QStringLiteral("Raison  Sociale *"),
        champ(p, "EdRaisoc", ds, "ENT_RAISOC", 64, Filtre::Libre,
              QStringLiteral("Saisir votre Raison Sociale ou votre nom précédé ou suivi de la mention EI")));
    // Only the first row names std::tuple: the list's element type is deduced from it and the
    // other rows are converted to that type, so whichever row comes first must keep the explicit
    // form.
    for (auto [texte, pref, cp, num, cn] :
         {std::tuple{"Téléphone", "EdCliPRefTel", "ENT_PREF_TEL", "EdEntTel", "ENT_TEL"},
          {"Fax", "EdCliPRefFax", "ENT_PREF_FAX", "EdCliFax", "ENT_FAX"},
          {"Portable", "EdEntPrefPort", "ENT_PREF_PORT", "EdEntPort", "ENT_PORTABLE"}}) {
        auto* a = champ(p, pref, ds, cp, 4, Filtre::PlusChiffres);
        a->setFixedWidth(60);
        // The labels carry accents, hence fromUtf8; reading "Téléphone" as Latin-1 would garble
        // it.
        ident->addRow(QString::fromUtf8(texte), cote(a, champ(p, num, ds, cn, 10, Filtre::Chiffres)));
    }
    ident->addRow(QStringLiteral("Courriel *"), champ(p, "EdEntMail", ds, "ENT_MAIL", 64));
    ident->addRow(QStringLiteral("Site Web"), champ(p, "EdSiteWeb", ds, "ENT_WEB", 64));
    g->addLayout(ident, 0, 0, 1, 2);

    auto* siege = new QGroupBox(QStringLiteral("Adresse Siège social ou domicile"), p);
    auto* fs = new QFormLayout(siege);
    fs->addRow(QStringLiteral("Adresse *"), champ(siege, "EdEntAdr1", ds, "ENT_ADR1", 38));
    fs->addRow(QString(), champ(siege, "EdEntADr2", ds, "ENT_ADR2", 38));
    fs->addRow(QStringLiteral("Lieu dit"), champ(siege, "EdLieuDit", ds, "ENT_LIEU_DIT", 38));
    fs->addRow(QStringLiteral("Boite Postale"), champ(siege, "EdBoitePostale", ds, "ENT_BP", 15));
    // The values are positional: dataset, postcode and town columns, the two edits, the two lists,
    // the address's own choice variable and a flag that is true only for billing. The column names
    // appear here and again in the controls, and both must agree. The lists of all three addresses
    // draw on the same DsCodePostaux and DsListeVille, so changing the rows of either source for
    // one address affects the others too.
    adrSiege_ = {md_->TblEntreprise,
                 "ENT_CP",
                 "ENT_VILLE",
                 champ(siege, "EdEntCP", ds, "ENT_CP", 10),
                 champ(siege, "EdEntVille", ds, "ENT_VILLE", 54, Filtre::Majuscules),
                 listeCP(siege, "EdListCP", ds, "ENT_CP", md_->DsCodePostaux, "CODE_POSTAL"),
                 listeCP(siege, "EdListVille", ds, "ENT_VILLE", md_->DsListeVille, "VILLE"),
                 &FChoixListeSiege,
                 false};
    adrSiege_.edCP->setFixedWidth(70);
    adrSiege_.lstCP->setFixedWidth(90);
    // Each list sits right after its edit, so whichever of the two is visible appears in the same
    // place on the row.
    fs->addRow(QStringLiteral("C.P. / Ville *"),
               cote(adrSiege_.edCP, adrSiege_.lstCP, adrSiege_.edVille, adrSiege_.lstVille));
    g->addWidget(siege, 1, 0);

    auto* droite = new QVBoxLayout;
    // The box is a child of the page, not of GbxAdrFact, so it stays usable while the billing
    // group is disabled.
    auto* cbx = caseLibre(p, "CbxAdrFacturation", QStringLiteral("Autre adresse de facturation"));
    FieldBinder::Bind(cbx, ds, QStringLiteral("ENT_ADR_F"), QStringLiteral("T"), QStringLiteral("F"));
    cbx->setProperty("entreeSuivant", true);
    droite->addWidget(cbx);
    auto* fact = new QGroupBox(QString(), p);
    fact->setObjectName(QStringLiteral("GbxAdrFact"));
    auto* ff = new QFormLayout(fact);
    // The labels of this group are made with object names, unlike those of the head office,
    // because ActiverAdrFacturation has to find them by name.
    ff->addRow(etiquette(fact, "LblAdrFact", QStringLiteral("Adresse *")),
               champ(fact, "EdEntAdr1Fact", ds, "ENT_ADR_1_FACT", 38));
    ff->addRow(QString(), champ(fact, "EdEntAdr2Fact", ds, "ENT_ADR_2_FACT", 38));
    ff->addRow(etiquette(fact, "LblLieuDitFact", QStringLiteral("Lieu dit")),
               champ(fact, "EdLieuDitFact", ds, "ENT_LIEU_DIT_FACT", 38));
    ff->addRow(etiquette(fact, "LblBPFact", QStringLiteral("Boite Postale")),
               champ(fact, "EdEntBPFact", ds, "ENT_ADR_BP_FACT", 15));
    adrFact_ = {md_->TblEntreprise,
                "ENT_ADR_CP_FACT",
                "ENT_ADR_VILLE_FACT",
                champ(fact, "EdEntCPFact", ds, "ENT_ADR_CP_FACT", 10),
                champ(fact, "EdEntVilleFact", ds, "ENT_ADR_VILLE_FACT", 54, Filtre::Majuscules),
                listeCP(fact, "LstEntCPFact", ds, "ENT_ADR_CP_FACT", md_->DsCodePostaux, "CODE_POSTAL"),
                listeCP(fact, "LstEntVilleFact", ds, "ENT_ADR_VILLE_FACT", md_->DsListeVille, "VILLE"),
                &FChoixListeFact,
                true};
    adrFact_.edCP->setFixedWidth(70);
    adrFact_.lstCP->setFixedWidth(90);
    ff->addRow(etiquette(fact, "LblCPFact", QStringLiteral("C.P. / Ville *")),
               cote(adrFact_.edCP, adrFact_.lstCP, adrFact_.edVille, adrFact_.lstVille));
    droite->addWidget(fact);
    droite->addStretch();
    g->addLayout(droite, 1, 1);
    g->setRowStretch(2, 1);

    // clicked comes from a user action and not from setChecked, so loading a record with the box
    // unticked does not run this. Unticking empties the six billing columns, and ticking again
    // brings nothing back. T and F must stay the values given to the binding of the box.
    connect(cbx, &QCheckBox::clicked, this, [this](bool coche) {
        entrepriseEnEdition();
        TDataSet* e = md_->TblEntreprise;
        ecrire(e, "ENT_ADR_F", coche ? "T" : "F");
        if (!coche)
            for (const char* c : {"ENT_ADR_1_FACT", "ENT_ADR_2_FACT", "ENT_LIEU_DIT_FACT", "ENT_ADR_BP_FACT",
                                  "ENT_ADR_CP_FACT", "ENT_ADR_VILLE_FACT"})
                ecrire(e, c, QString());
        ActiverAdrFacturation(coche);
    });
}

// Controls are reached by object name, so renaming one in the constructor means changing it here
// as well. It touches no data: the click handler does the erasing, which lets Entrer call this
// safely on a record just loaded.
void TPageParamCoord::ActiverAdrFacturation(bool actif) {
    activer({"GbxAdrFact", "EdEntAdr1Fact", "EdEntAdr2Fact", "EdLieuDitFact", "EdEntBPFact", "EdEntCPFact",
             "EdEntVilleFact", "LstEntCPFact", "LstEntVilleFact", "LblAdrFact", "LblLieuDitFact", "LblBPFact",
             "LblCPFact"},
            actif);
}

// Builds the registration fields and connects their boxes. The dependencies between boxes and
// fields are kept in reglesImmatriculation, which the handlers call after each click; the
// constructor does not apply them itself.
TPageParamImmatriculation::TPageParamImmatriculation(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsEntreprise;
    auto* f = new QFormLayout(p);
    auto* enCours = caseChamp(p, "CbxEnCoursImmat",
                              QStringLiteral("Non immatriculé ou en attente du N° de SIRET / SIREN"), ds,
                              "EN_COURS_IMMAT_SIRET");
    f->addRow(enCours);
    auto* siret =
        BoutonOutil(p, "BtnAideSiret", QStringLiteral("?"), QStringLiteral("Afficher l'aide sur le SIRET"));
    f->addRow(QStringLiteral("SIRET *"), cote(champ(p, "EdSIRET", ds, "ENT_SIRET", 14), siret));
    f->addRow(QStringLiteral("SIREN *"), champ(p, "EdSIREN", ds, "ENT_SIREN", 9));
    auto* naf = BoutonOutil(p, "BtnAide", QStringLiteral("?"), QStringLiteral("Aide sur le code NAF/APE"));
    f->addRow(QStringLiteral("NAF / APE *"),
              cote(champ(p, "EdNAF", ds, "ENT_NAF", 5, Filtre::Libre, QStringLiteral("9602A")), naf));
    auto* libNaf = new QLabel(p);
    libNaf->setObjectName(QStringLiteral("LblLibNAF"));
    libNaf->setWordWrap(true);
    FieldBinder::Bind(libNaf, ds, QStringLiteral("LIB_NAF"));
    f->addRow(QString(), libNaf);
    // One register row: the box's name, text and column, then the number field's name, its label's
    // name and text, and the number's column. The rows below are filled by position, so the order
    // of members matters.
    struct Registre {
        const char* cbx;
        const char* texte;
        const char* col;
        const char* ed;
        const char* lbl;
        const char* libelle;
        const char* colNum;
    };
    // reglesImmatriculation repeats these names and number columns in its own table. A register
    // added here alone would get its controls, but its number would be neither enabled nor cleared
    // with its box.
    for (const Registre& r : {Registre{"CbxRCS", "Inscrit au Registre du Commerce et des Sociétés (RCS)",
                                       "ENT_RCS", "EdNumRCS", "LblNumRCS", "N° RCS", "NUM_RCS"},
                              Registre{"CbxRM", "Inscrit au Répertoire des Métiers (RM)", "ENT_RM", "EdNumRM",
                                       "LblNumRM", "N° RM", "NUM_RM"},
                              Registre{"CbxEntFormateur", "Formateur", "ENT_FORMATEUR", "EdNumFormateur",
                                       "LblNumFormateur", "N° de déclaration d'activité", "NUM_FORMATEUR"}}) {
        auto* c = caseChamp(p, r.cbx, QString::fromUtf8(r.texte), ds, r.col);
        f->addRow(c);
        // Wrapping both names in QLatin1String compares their characters; == on two const char*
        // would compare addresses. Only the trainer number gets 20, while RCS and RM get 0.
        f->addRow(
            etiquette(p, r.lbl, QString::fromUtf8(r.libelle)),
            champ(p, r.ed, ds, r.colNum, QLatin1String(r.cbx) == QLatin1String("CbxEntFormateur") ? 20 : 0));
        // The ticked state is not passed on, because the rules read every box again; one handler
        // therefore serves all three registers.
        connect(c, &QCheckBox::clicked, this, [this] { reglesImmatriculation(); });
    }
    // Ticking drops the three identifiers from the record before the rules disable their fields,
    // so no old number is left behind a field the user can no longer edit. Unticking only enables
    // the fields again, still empty.
    connect(enCours, &QCheckBox::clicked, this, [this](bool coche) {
        if (coche)
            for (const char* c : {"ENT_SIRET", "ENT_SIREN", "ENT_NAF"})
                ecrire(md_->TblEntreprise, c, QString());
        reglesImmatriculation();
    });
    connect(siret, &QToolButton::clicked, this, [] { CreerFicheSelect(FrmAideSIRET); });
    // If the search returns false, the handler leaves before touching the record. Otherwise the
    // code and its wording are written together, so that LblLibNAF, bound to LIB_NAF, matches the
    // code in EdNAF.
    connect(naf, &QToolButton::clicked, this, [this] {
        QString code, lib;
        if (!RechercheCodeNAF(code, lib))
            return;
        entrepriseEnEdition();
        ecrire(md_->TblEntreprise, "ENT_NAF", code);
        ecrire(md_->TblEntreprise, "LIB_NAF", lib);
    });
}

// Brings the page into line with its boxes, whichever one changed. It reads the boxes and not the
// record, so they must already show the right state when it is called. Running it twice gives the
// same result as running it once.
void TPageParamImmatriculation::reglesImmatriculation() {
    TDataSet* e = md_->TblEntreprise;
    // The sense is reversed here: a ticked box means there are no identifiers yet, so it disables
    // the fields and their two help buttons.
    activer({"EdSIRET", "EdSIREN", "EdNAF", "BtnAideSiret", "BtnAide"},
            !C<QCheckBox>("CbxEnCoursImmat")->isChecked());
    for (auto [cbx, ed, lbl, col] :
         {std::tuple{"CbxRCS", "EdNumRCS", "LblNumRCS", "NUM_RCS"},
          {"CbxRM", "EdNumRM", "LblNumRM", "NUM_RM"},
          {"CbxEntFormateur", "EdNumFormateur", "LblNumFormateur", "NUM_FORMATEUR"}}) {
        const bool coche = C<QCheckBox>(cbx)->isChecked();
        activer({ed, lbl}, coche);
        // Writes only when there is something to erase. With CbxRM unticked and NUM_RM holding
        // 123, the first call empties the column and the next one finds it empty and leaves the
        // dataset alone.
        if (!coche && !TexteChamp(*e, col).isEmpty())
            ecrire(e, col, QString());
    }
}

// Two sources feed this page: the three heading lines belong to DsPrefixe, the director's names to
// DsEntreprise. The title list is bound to neither, so AfficherCivilite has to set it from the
// record.
TPageParamComplement::TPageParamComplement(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    auto* v = new QVBoxLayout(p);
    v->addWidget(titre(p, QStringLiteral("Complément d'information sur l'entreprise")));
    auto* f = new QFormLayout;
    int i = 1;
    for (const char* nom : {"EdCpltLig1", "EdCpltLig2", "EdCpltLig3"}) {
        // The column name is built before i++ in the next statement, so both use the same number:
        // the first pass gives ENTETE_FACT_LIG1 with "Ligne 1", the second ENTETE_FACT_LIG2 with
        // "Ligne 2".
        const QByteArray col = "ENTETE_FACT_LIG" + QByteArray::number(i);
        f->addRow(QStringLiteral("Ligne %1").arg(i++), champ(p, nom, md_->DsPrefixe, col.constData(), 60));
    }
    v->addLayout(f);
    auto* dir = new QGroupBox(QStringLiteral("Dirigeant"), p);
    auto* fd = new QFormLayout(dir);
    auto* civ = new QComboBox(dir);
    civ->setObjectName(QStringLiteral("CbxCivilite"));
    // The order is part of the data, since AfficherCivilite uses the stored number as an index: 0
    // is Mme, 2 is M., 4 is Docteur. Inserting or moving an entry would change the title shown for
    // existing records; a new one belongs at the end.
    civ->addItems({QStringLiteral("Mme"), QStringLiteral("Mle"), QStringLiteral("M."),
                   QStringLiteral("Maître"), QStringLiteral("Docteur")});
    civ->setProperty("entreeSuivant", true);
    // activated is emitted for a choice made by the user, not for setCurrentIndex, so displaying
    // the stored title does not put the company record into editing.
    connect(civ, qOverload<int>(&QComboBox::activated), this, [this] { entrepriseEnEdition(); });
    fd->addRow(QStringLiteral("Civilité"), civ);
    fd->addRow(QStringLiteral("Nom"), champ(dir, "DBAdvEdit2", md_->DsEntreprise, "NOM_DIRIGEANT", 64));
    fd->addRow(QStringLiteral("Prénom"), champ(dir, "DBAdvEdit3", md_->DsEntreprise, "PRENOM_DIRIGEANT", 64));
    v->addWidget(dir);
    v->addStretch();
}

// Builds the CAPE page on its own dataset, QrCAPE, reached by the controls through DsCAPE, so
// nothing entered here goes to the company record. AfficherCAPE must be called to match the fields
// to the stored flag.
TPageParamCAPE::TPageParamCAPE(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsCAPE;
    auto* f = new QFormLayout(p);
    auto* cbx = caseChamp(p, "CbxCAPE",
                          QStringLiteral("Bénéficiaire du CAPE (Contrat d'Appui  au Projet d'Entreprise)"),
                          ds, "CAPE_UTIL");
    f->addRow(cbx);
    f->addRow(QStringLiteral("Raison Sociale *"), champ(p, "EdCAPERaisoc", ds, "CAPE_RAISOC", 38));
    f->addRow(QStringLiteral("Adresse *"), champ(p, "EdCAPEAdr1", ds, "CAPE_ADR1", 38));
    f->addRow(QString(), champ(p, "EdCAPEAdr2", ds, "CAPE_ADR2", 38));
    f->addRow(QStringLiteral("Lieu dit"), champ(p, "EdCAPELieuDit", ds, "CAPE_LIEU_DIT", 38));
    f->addRow(QStringLiteral("Boite Postale"), champ(p, "EdCAPEBP", ds, "CAPE_BP", 15));
    adrCAPE_ = {md_->QrCAPE,
                "CAPE_CP",
                "CAPE_VILLE",
                champ(p, "EdCAPECP", ds, "CAPE_CP", 10),
                champ(p, "EdCAPEVille", ds, "CAPE_VILLE", 54, Filtre::Majuscules),
                listeCP(p, "EdCAPEListeCP", ds, "CAPE_CP", md_->DsCodePostaux, "CODE_POSTAL"),
                listeCP(p, "EdCAPEListeVille", ds, "CAPE_VILLE", md_->DsListeVille, "VILLE"),
                &FChoixListeCAPE,
                false};
    adrCAPE_.edCP->setFixedWidth(70);
    adrCAPE_.lstCP->setFixedWidth(90);
    f->addRow(QStringLiteral("C.P. / Ville *"),
              cote(adrCAPE_.edCP, adrCAPE_.lstCP, adrCAPE_.edVille, adrCAPE_.lstVille));
    f->addRow(QStringLiteral("Téléphone"), champ(p, "EdCAPETel", ds, "CAPE_TEL", 10, Filtre::Chiffres));
    f->addRow(QStringLiteral("Fax"), champ(p, "EdCAPEFax", ds, "CAPE_FAX", 10, Filtre::Chiffres));
    f->addRow(QStringLiteral("Portable"),
              champ(p, "EdCAPEPortable", ds, "CAPE_PORTABLE", 10, Filtre::Chiffres));
    f->addRow(QStringLiteral("Courriel *"), champ(p, "EdCAPEEmail", ds, "CAPE_MAIL", 64));
    f->addRow(QStringLiteral("Site Web"), champ(p, "EdCAPEWeb", ds, "CAPE_SITE_WEB", 64));
    for (auto [nom, col, texte] :
         {std::tuple{"EdCAPEDateDebut", "CAPE_DATE_DEBUT", "Date de début de contrat *"},
          {"EdCAPEDatefin", "CAPE_DATE_FIN", "Date de fin de contrat *"}}) {
        auto* d = new TDBPlannerDatePicker(p);
        d->setObjectName(QString::fromLatin1(nom));
        d->SetDataField(ds, QString::fromLatin1(col));
        f->addRow(QString::fromUtf8(texte), d);
    }
    // Unticking disables the fields, then erases the fourteen contract columns. A null QVariant is
    // written rather than an empty string because the list mixes text with two dates. CAPE_UTIL is
    // absent from it: that column is left to the binding of the box.
    connect(cbx, &QCheckBox::clicked, this, [this](bool coche) {
        ActiverCAPE(coche);
        if (coche)
            return;
        for (const char* c : {"CAPE_RAISOC", "CAPE_ADR1", "CAPE_ADR2", "CAPE_LIEU_DIT", "CAPE_BP", "CAPE_CP",
                              "CAPE_VILLE", "CAPE_TEL", "CAPE_FAX", "CAPE_PORTABLE", "CAPE_MAIL",
                              "CAPE_SITE_WEB", "CAPE_DATE_DEBUT", "CAPE_DATE_FIN"})
            ecrire(md_->QrCAPE, c, QVariant());
    });
}

// Takes the flag from the record rather than from the box, and only enables or disables. Erasing
// is kept to the click handler, so displaying a record never changes it.
void TPageParamCAPE::AfficherCAPE() {
    ActiverCAPE(ChampVrai(*md_->QrCAPE, "CAPE_UTIL"));
}

// CbxCAPE is left out on purpose of the names, since disabling it would leave no way to tick it
// again. Both look-up lists are included, so they follow their edits even while hidden.
void TPageParamCAPE::ActiverCAPE(bool actif) {
    activer({"EdCAPERaisoc", "EdCAPEAdr1", "EdCAPEAdr2", "EdCAPELieuDit", "EdCAPEBP", "EdCAPECP",
             "EdCAPEListeCP", "EdCAPEVille", "EdCAPEListeVille", "EdCAPETel", "EdCAPEFax", "EdCAPEPortable",
             "EdCAPEEmail", "EdCAPEWeb", "EdCAPEDateDebut", "EdCAPEDatefin"},
            actif);
}

// Unlike the CAPE page, the insurance details are columns of the company record itself, so they
// share its editing state with the other identity pages.
TPageParamAssurance::TPageParamAssurance(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsEntreprise;
    auto* f = new QFormLayout(p);
    auto* cbx = caseChamp(p, "CbxEntAssPro", QStringLiteral("Contrat d'assurance RC PRO"), ds, "ENT_ASS_PRO");
    f->addRow(cbx);
    f->addRow(QStringLiteral("Raison Sociale Assureur *"), champ(p, "EdAssRaisoc", ds, "ENT_ASS_RAISOC", 0));
    f->addRow(QStringLiteral("Adresse *"), champ(p, "EdAssAdresse", ds, "ENT_ASS_ADR", 0));
    auto* d = new TDBPlannerDatePicker(p);
    d->setObjectName(QStringLiteral("EdAssDtDebContrat"));
    d->SetDataField(ds, QStringLiteral("ENT_ASS_DT_CONTRAT"));
    f->addRow(QStringLiteral("Date de début de contrat *"), d);
    f->addRow(QStringLiteral("Numéro de contrat *"),
              champ(p, "EdAssNumContrat", ds, "ENT_ASS_NUMCONTRAT", 0));
    f->addRow(QStringLiteral("Couverture géographique du contrat *"),
              champ(p, "EdAssCouvContrat", ds, "ENT_ASS_COUV", 0));
    // Same rule as for the CAPE: the fields follow the box, and unticking sets the five contract
    // columns to null, including the date. Ticking again starts from blank details.
    connect(cbx, &QCheckBox::clicked, this, [this](bool coche) {
        ActiverAssurance(coche);
        if (!coche)
            for (const char* c : {"ENT_ASS_ADR", "ENT_ASS_RAISOC", "ENT_ASS_NUMCONTRAT", "ENT_ASS_COUV",
                                  "ENT_ASS_DT_CONTRAT"})
                ecrire(md_->TblEntreprise, c, QVariant());
    });
}

// Sets the fields from the stored ENT_ASS_PRO without going through the click handler, so the
// contract columns are left as they are.
void TPageParamAssurance::AfficherAssurance() {
    ActiverAssurance(ChampVrai(*md_->TblEntreprise, "ENT_ASS_PRO"));
}

// The captions come from plain addRow texts and have no object name, so only the input controls
// are switched. The names must match those set in the constructor.
void TPageParamAssurance::ActiverAssurance(bool actif) {
    activer({"EdAssRaisoc", "EdAssAdresse", "EdAssDtDebContrat", "EdAssNumContrat", "EdAssCouvContrat"},
            actif);
}

// --- Entry steps and postcode look-up ----------------------------------------------------------

void TPageParamCoord::Entrer() {
    C<QWidget>("EdRaisoc")->setFocus();
    // Uses the stored flag, so each entry to the page puts the billing block back in line with the
    // current record, whatever state the last click left it in.
    ActiverAdrFacturation(ChampVrai(*md_->TblEntreprise, "ENT_ADR_F"));
}

// Hands the same event to both addresses without testing which field was left; each descriptor
// carries its own controls and columns. Pointers are used so that the call works on the members
// and not on copies.
void TPageParamCoord::SortieChamp(const RequetesCodesPostaux& r, QObject* objet, QEvent* e) {
    for (AdresseRecherche* a : {&adrSiege_, &adrFact_})
        SortieChampAdresse(*a, r, objet, e);
}

// The title has to be refreshed on entry because no binding does it; the other fields of the page
// are tied to their columns.
void TPageParamComplement::Entrer() {
    C<QWidget>("EdCpltLig1")->setFocus();
    AfficherCivilite();
}

void TPageParamComplement::AfficherCivilite() {
    bool ok = false;
    // toInt returns 0 when the text is empty or not a number, which would show Mme for a director
    // without a title. ok tells the cases apart: "2" selects M., while an empty column gives -1,
    // meaning no selection.
    const int civ = TexteChamp(*md_->TblEntreprise, "CIV_DIRIGEANT").toInt(&ok);
    C<QComboBox>("CbxCivilite")->setCurrentIndex(ok ? civ : -1);
}
