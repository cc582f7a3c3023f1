// The activity page: the kind of activity and its detail, the company's situation, the ACRE, the
// flat-rate tax option, the SSI attachment and the tourist tax.
#include "common/core/MessageDlg.h"
#include "common/core/ServicesCotisations.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "platform/data/DbTypes.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/MParametrage.h"
#include "settings/core/TEntreprise.h"
#include "settings/ui/FParametrage.h"
#include "settings/ui/FParametragePages.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace PagesParametrage;

namespace {
// Question text shared by the postcode warnings and the flat-rate tax prompts, so those dialogs
// ask for confirmation in the same words.
const QString kConfirmezActivite = QStringLiteral("Confirmez-vous votre saisie ?");
// Threshold compared with the start date DT_DEBUT_ACT when the SSI controls are set. In
// AfficherActivite, for instance, an attached company started on 31 December 2017 keeps an
// editable year, while one started on 1 January 2018 has it filled in and locked.
const QDate kDebutSSI(2018, 1, 1);
// Letters stored in ACTIVITE_PRINC, in the order of the items of CbxActivitePrinc. The position
// links the two: choosing the third item stores "L", and "L" selects the third item on display.
// Reordering either list alone would change the meaning of saved records, and the bound 4 is
// repeated where the array is read.
const char* const kActivitesPrinc[] = {"C", "A", "L", "R"};
} // namespace

// Builds the controls first, then connects them, because the handlers refer to widgets by the
// names given here. Boxes made with caseChamp carry a column; those made with caseLibre have none.
// What the user ticks in most of the latter lives in the W... flags, which AfficherActivite loads
// from the stored activity code and AdvActiviteExit turns back into a code.
TPageParamActivite::TPageParamActivite(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsEntreprise;
    auto* g = new QGridLayout(p);
    g->setVerticalSpacing(3);
    auto* haut = new QFormLayout;
    auto* debut = new TDBPlannerDatePicker(p);
    debut->setObjectName(QStringLiteral("EdDateDebutAct"));
    debut->SetDataField(ds, QStringLiteral("DT_DEBUT_ACT"));
    haut->addRow(QStringLiteral("Début de l'activité *"), debut);
    auto* princ = new QComboBox(p);
    princ->setObjectName(QStringLiteral("CbxActivitePrinc"));
    princ->addItems({QStringLiteral("Activité commerciale, y compris hébergement et restauration"),
                     QStringLiteral("Prestation de services commerciale ou artisanale BIC"),
                     QStringLiteral("Prestation de services commerciale ou artisanale et prof. libérales non "
                                    "réglementées (BNC)"),
                     QStringLiteral("Profession libérale réglementée")});
    princ->setProperty("entreeSuivant", true);
    haut->addRow(QStringLiteral("Activité principale *"), princ);
    g->addLayout(haut, 0, 0, 1, 2);
    // The order of the captions matters: the click handler and AfficherActivite translate
    // positions 0, 1 and 2 to the letters A, T and C of ENT_CAISSE.
    auto* caisse = new TRadioGroup(
        QStringLiteral("RGEntCaisse"), QStringLiteral("Activité *"),
        {QStringLiteral("Artisan"), QStringLiteral("Commerçant"), QStringLiteral("Profession libérale")}, p,
        3);
    g->addWidget(caisse, 1, 0, 1, 2);
    auto* rsi = new QGroupBox(QStringLiteral("Détail de l'activité *"), p);
    rsi->setObjectName(QStringLiteral("GBRSI"));
    auto* lr = new QVBoxLayout(rsi);
    lr->addWidget(
        caseLibre(rsi, "CbxRSIBiens", QStringLiteral("Vente de marchandises - prestations d'hébergement")));
    lr->addWidget(
        caseLibre(rsi, "CbxRSIServ",
                  QStringLiteral("Prestations de services de natures commerciales ou artisanales (BIC)")));
    lr->addWidget(caseLibre(rsi, "CbxRSIAL", QStringLiteral("Activités libérales (BNC)")));
    auto* cipav = new QGroupBox(QStringLiteral("Précisions sur l'activité *"), p);
    cipav->setObjectName(QStringLiteral("GBCIPAV"));
    auto* lc = new QGridLayout(cipav);
    lc->addWidget(caseLibre(cipav, "CbxCIPAVBiens",
                            QStringLiteral("Vente de marchandises - prestations d'hébergement")),
                  0, 0);
    lc->addWidget(caseLibre(cipav, "CbxCIPAVAL", QStringLiteral("Activités libérales (BNC)")), 1, 0);
    auto* rgPrinc =
        new TRadioGroup(QStringLiteral("RGCIPAVActivitePrinc"), QStringLiteral("Activité principale"),
                        {QStringLiteral("Oui"), QStringLiteral("Non")}, cipav, 2);
    lc->addWidget(rgPrinc, 0, 1, 2, 1);
    lc->addWidget(caseLibre(cipav, "CbxProfRglt", QStringLiteral("Profession réglementée")), 2, 0);
    // The two detail groups share one vertical layout because they are alternatives: GBRSI is
    // shown for letters A and T, GBCIPAV for C, and neither while ENT_CAISSE is empty. A hidden
    // widget takes no room in the layout, so the visible one moves up.
    auto* groupes = new QVBoxLayout;
    groupes->addWidget(rsi);
    groupes->addWidget(cipav);
    g->addLayout(groupes, 2, 0, 1, 2);

    auto* gauche = new QVBoxLayout;
    gauche->setSpacing(2);
    gauche->addWidget(caseChamp(p, "CbxACCRE", QStringLiteral("Bénéficiaire de l'ACRE"), ds, "ACCRE"));
    gauche->addWidget(
        caseChamp(p, "CbxEntDom",
                  QStringLiteral("Entreprise située dans un département d'Outre-mer, à Saint-Martin ou "
                                 "à Saint-Barthélemy"),
                  ds, "ENT_DOM"));
    gauche->addWidget(caseChamp(p, "CbxEntMGR",
                                QStringLiteral("Entreprise située en Guadeloupe, Martinique ou Réunion"), ds,
                                "ENT_MGR"));
    gauche->addWidget(
        caseChamp(p, "CbxAlsace", QStringLiteral("Entreprise domiciliée en Alsace"), ds, "ENT_ALSACE"));
    gauche->addWidget(
        caseChamp(p, "CbxMoselle", QStringLiteral("Entreprise domiciliée en Moselle"), ds, "ENT_MOSELLE"));
    gauche->addWidget(
        caseChamp(p, "CbxPrevLib", QStringLiteral("Versement libératoire de l'impôt"), ds, "PREV_LIB"));
    gauche->addWidget(caseChamp(
        p, "CbxCGA", QStringLiteral("Membre d'une association agréée, le règlement par chèque est accepté"),
        ds, "CGA"));
    auto* ssi = new QHBoxLayout;
    ssi->addWidget(caseChamp(p, "CbxSSI", QStringLiteral("Rattachement à la SSI"), ds, "SSI"));
    ssi->addWidget(etiquette(p, "LblAnneeRattachementSSI", QStringLiteral("Année de rattachement à la SSI")));
    auto* annee = champ(p, "EdAnneeRattachementSSI", ds, "ANNEE_SSI", 4, Filtre::Chiffres);
    annee->setFixedWidth(60);
    ssi->addWidget(annee);
    ssi->addStretch();
    gauche->addLayout(ssi);
    g->addLayout(gauche, 3, 0, 1, 2);

    // The tourist tax controls are bound to the general parameters, not to the company record used
    // above. Their handlers accordingly write to QrParamGene, and AfficherActivite skips them when
    // that dataset is not open.
    TDataSource* pg = md_->DsParamGene;
    auto* ts = new QGridLayout;
    ts->addWidget(caseChamp(p, "CbxTS",
                            QStringLiteral("Gestion de la taxe de séjour (prestation d'hébergement)"), pg,
                            "GESTION_TS"),
                  0, 0, 1, 3);
    ts->addWidget(etiquette(p, "LblMntTS", QStringLiteral("Montant de la taxe de séjour (défaut)")), 1, 0);
    ts->addWidget(champ(p, "EdMntTS", pg, "MONTANT_TS", 0, Filtre::Nombre), 1, 1);
    ts->addWidget(etiquette(p, "LblMntTSEuro", QStringLiteral("€")), 1, 2);
    ts->addWidget(caseChamp(p, "CbxTaxeAdd", QStringLiteral("Taxe additionnelle"), pg, "TAXE_ADD"), 2, 0, 1,
                  3);
    ts->addWidget(etiquette(p, "LblMntTA", QStringLiteral("Montant de la taxe additionnelle (défaut)")), 3,
                  0);
    ts->addWidget(champ(p, "EdMntTA", pg, "MONTANT_TA", 0, Filtre::Nombre), 3, 1);
    ts->addWidget(etiquette(p, "LblMntTAEuro", QStringLiteral("€")), 3, 2);
    auto* boutons = new QHBoxLayout;
    auto* rech = ControlesLies::bouton(p, "BtnRechercherTS", QStringLiteral("Taxe de votre commune"));
    auto* aideAct = ControlesLies::bouton(p, "BtnAideChoixActivite", QStringLiteral("Aide Choix Activité"));
    boutons->addWidget(rech);
    boutons->addWidget(aideAct);
    ts->addLayout(boutons, 4, 0, 1, 3);
    g->addLayout(ts, 4, 0, 1, 2);
    // Row 5 is empty and takes the spare height, which keeps the rows above packed at the top of
    // the page.
    g->setRowStretch(5, 1);

    TDataSet* e = md_->TblEntreprise;
    // Reads the box itself, not the column. It captures nothing but this, so the copies taken by
    // the handlers stay valid after the constructor has returned.
    auto coche = [this](const char* n) { return C<QCheckBox>(n)->isChecked(); };
    // A new choice rewrites ENT_CAISSE and WLettreActivite together, since AdvActiviteExit
    // computes the activity code from the letter kept in memory. It then swaps the detail groups
    // and clears the boxes of the group being hidden, so that no tick from the previous kind of
    // activity remains out of sight.
    connect(caisse, &TRadioGroup::Click, this, [this, e](int i) {
        const char* lettre = i == 0 ? "A" : i == 1 ? "T" : "C";
        ecrire(e, "ENT_CAISSE", lettre);
        WLettreActivite = QString::fromLatin1(lettre);
        const QDate debut = e->FieldByName(QStringLiteral("DT_DEBUT_ACT")).AsDateTime().date();
        if (i < 2) {
            // Craft and trade activities have no SSI choice on this page: the controls are locked
            // and the flag is forced to F, whatever was stored before.
            activer({"CbxSSI", "LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, false);
            ecrire(e, "SSI", "F");
            C<QWidget>("GBRSI")->show();
            C<QWidget>("GBCIPAV")->hide();
            for (const char* n : {"CbxCIPAVBiens", "CbxCIPAVAL"})
                C<QCheckBox>(n)->setChecked(false);
            C<TRadioGroup>("RGCIPAVActivitePrinc")->SetItemIndex(-1);
            ecrire(e, "ENT_CIPAV_PRINC", "F");
        } else {
            activer({"CbxSSI"}, true);
            if (debut.isValid() && debut >= kDebutSSI) {
                activer({"LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, true);
                ecrire(e, "SSI", "T");
                ecrire(e, "ANNEE_SSI", 2018);
            } else {
                // With an earlier or missing start date the stored SSI flag is left alone and
                // decides whether the year can be typed.
                activer({"LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, ChampVrai(*e, "SSI"));
            }
            C<QWidget>("GBRSI")->hide();
            C<QWidget>("GBCIPAV")->show();
            for (const char* n : {"CbxRSIBiens", "CbxRSIServ", "CbxRSIAL"})
                C<QCheckBox>(n)->setChecked(false);
        }
    });
    // Goods can be combined with either of the other two boxes, so this handler touches no other
    // flag. Services and liberal activities exclude each other, which leaves five valid
    // combinations, matching the last digits 0 to 4 decoded in AfficherActivite.
    connect(C<QCheckBox>("CbxRSIBiens"), &QCheckBox::clicked, this, [this](bool c) { WBiensRSI = c; });
    connect(C<QCheckBox>("CbxRSIServ"), &QCheckBox::clicked, this, [this](bool c) {
        WServicesRSI = c;
        if (c) {
            // Both the flag and the box must be cleared here: setChecked does not emit clicked, so
            // the handler of CbxRSIAL will not run and reset WLiberalRSI by itself.
            WLiberalRSI = false;
            C<QCheckBox>("CbxRSIAL")->setChecked(false);
        }
    });
    connect(C<QCheckBox>("CbxRSIAL"), &QCheckBox::clicked, this, [this](bool c) {
        WLiberalRSI = c;
        if (c) {
            WServicesRSI = false;
            C<QCheckBox>("CbxRSIServ")->setChecked(false);
        }
    });
    connect(C<QCheckBox>("CbxCIPAVBiens"), &QCheckBox::clicked, this, [this](bool c) { WBiensCIPAV = c; });
    // Ticking the liberal activity opens the main activity question and proposes Oui, writing T at
    // once so that the column agrees even if the user never touches the radio buttons. Unticking
    // removes the answer and writes F.
    connect(C<QCheckBox>("CbxCIPAVAL"), &QCheckBox::clicked, this, [this, e, rgPrinc](bool c) {
        WLiberalCIPAV = c;
        rgPrinc->setEnabled(c);
        rgPrinc->SetItemIndex(c ? 0 : -1);
        ecrire(e, "ENT_CIPAV_PRINC", c ? "T" : "F");
    });
    connect(rgPrinc, &TRadioGroup::Click, this, [this, e](int i) {
        ecrire(e, "ENT_CIPAV_PRINC", i == 0 ? "T" : "F");
        WLiberalCIPAV = i == 0;
    });
    // Ticked, a regulated profession loses the SSI attachment and its controls are locked.
    // Unticked, the start date decides. If it is missing or not later than 1 January 2018, the SSI
    // box alone is reopened and its value is left as it is. With a start on 15 March 2020, SSI
    // becomes T, ANNEE_SSI becomes 2020 and all the controls stay locked because the values follow
    // from the date.
    connect(C<QCheckBox>("CbxProfRglt"), &QCheckBox::clicked, this, [this, e](bool c) {
        const QDate debut = e->FieldByName(QStringLiteral("DT_DEBUT_ACT")).AsDateTime().date();
        ecrire(e, "PROF_REGLEMENTEE", c ? "T" : "F");
        if (c) {
            ecrire(e, "SSI", "F");
            activer({"CbxSSI", "LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, false);
        } else if (!debut.isValid() || debut <= kDebutSSI) {
            activer({"CbxSSI"}, true);
            activer({"LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, false);
        } else {
            ecrire(e, "SSI", "T");
            ecrire(e, "ANNEE_SSI", debut.year());
            activer({"CbxSSI", "LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, false);
        }
    });
    connect(C<QCheckBox>("CbxSSI"), &QCheckBox::clicked, this, [this](bool c) {
        activer({"LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, c);
    });
    // An overseas company excludes both the ACRE and the two mainland regions. Ticking the box
    // therefore clears those columns along with the ACRE start date, and disables the ACRE box so
    // that it cannot be set again. Unticking clears ENT_MGR, which is a detail of ENT_DOM and
    // means nothing without it.
    connect(C<QCheckBox>("CbxEntDom"), &QCheckBox::clicked, this, [this, e](bool c) {
        activer({"CbxEntMGR"}, c);
        activer({"CbxACCRE"}, !c);
        if (c) {
            for (const char* col : {"ACCRE", "ENT_ALSACE", "ENT_MOSELLE"})
                ecrire(e, col, "F");
            ecrire(e, "DATE_DEB_ACCRE", QVariant());
        } else {
            ecrire(e, "ENT_MGR", "F");
        }
    });
    // Checks a region against the company's postcode. The first n characters are looked up in the
    // prefixes; a match ends the check without a question, since the condition stops there. For
    // Alsace, 67000 gives "67" and passes, while 75001 gives "75" and asks. An empty postcode
    // matches nothing, so it asks too. A refusal puts the column back to F; a confirmation keeps
    // the choice despite the mismatch.
    auto region = [this, e](const char* col, QStringList prefixes, int n, const QString& message) {
        if (!prefixes.contains(TexteChamp(*e, "ENT_CP").left(n)) &&
            !MessageDlgInfoAsk(message, kConfirmezActivite))
            ecrire(e, col, "F");
    };
    connect(C<QCheckBox>("CbxEntMGR"), &QCheckBox::clicked, this, [=, this](bool c) {
        if (!c)
            return;
        // The mainland regions are cleared before the postcode question, so they stay off even if
        // the user then refuses ENT_MGR.
        for (const char* col : {"ENT_ALSACE", "ENT_MOSELLE"})
            if (ChampVrai(*e, col))
                ecrire(e, col, "F");
        // Three characters are compared here, against two for Alsace and Moselle, because the
        // overseas departments share the start "97" and differ only in the third digit.
        region(
            "ENT_MGR", {QStringLiteral("971"), QStringLiteral("972"), QStringLiteral("974")}, 3,
            QStringLiteral("ATTENTION, le code postal de l'adresse de votre entreprise ne correspond pas aux "
                           "départements de la Guadeloupe, de la Martinique ou de la Réunion"));
    });
    // Alsace and Moselle follow the same rules, so one loop connects both boxes. Each row gives
    // the box, the column of the opposite region to clear, the accepted postcode prefixes and the
    // warning; the box's own column is derived from its name just below.
    for (auto [nom, autre, prefixes, message] :
         {std::tuple{"CbxAlsace", "ENT_MOSELLE", QStringList{QStringLiteral("67"), QStringLiteral("68")},
                     QStringLiteral(
                         "ATTENTION, le code postal de l'adresse de votre entreprise ne correspond pas aux "
                         "départements de l'Alsace")},
          std::tuple{"CbxMoselle", "ENT_ALSACE", QStringList{QStringLiteral("57")},
                     QStringLiteral(
                         "ATTENTION, le code postal de l'adresse de votre entreprise ne correspond pas au "
                         "département de la Moselle")}}) {
        const char* col = QLatin1String(nom) == QLatin1String("CbxAlsace") ? "ENT_ALSACE" : "ENT_MOSELLE";
        connect(C<QCheckBox>(nom), &QCheckBox::clicked, this, [=, this](bool c) {
            if (!c)
                return;
            if (ChampVrai(*e, autre))
                ecrire(e, autre, "F");
            // Choosing a mainland region leaves the overseas regime. This undoes what ticking
            // CbxEntDom set up: the ENT_MGR detail is cleared and the ACRE box, which had been
            // disabled, becomes available again.
            if (coche("CbxEntDom")) {
                ecrire(e, "ENT_DOM", "F");
                ecrire(e, "ENT_MGR", "F");
                activer({"CbxACCRE"}, true);
            }
            region(col, prefixes, 2, message);
        });
    }
    // The other half of the exclusion between ACRE and overseas location: while the ACRE is ticked
    // neither overseas box can be used. Unticking reopens CbxEntDom alone, because CbxEntMGR
    // depends on that box being ticked.
    connect(C<QCheckBox>("CbxACCRE"), &QCheckBox::clicked, this, [this, e](bool c) {
        if (c) {
            ecrire(e, "ENT_DOM", "F");
            activer({"CbxEntDom", "CbxEntMGR"}, false);
        } else {
            activer({"CbxEntDom"}, true);
        }
    });
    // The tick is provisional until the user confirms the income condition. The answer is written
    // to PREV_LIB explicitly, so a refusal returns the column to F.
    connect(C<QCheckBox>("CbxPrevLib"), &QCheckBox::clicked, this, [=, this](bool c) {
        if (!c) {
            ecrire(e, "PREV_LIB", "F");
            return;
        }
        bool oui = MessageDlgInfoAsk(
            QStringLiteral(
                "Pour prétendre au prélèvement libératoire, vous devez avoir opté pour le régime "
                "micro-social simplifié et avoir un revenu fiscal de référence n'excédant pas 25 710 € "
                "par part de quotient familial en 2022"),
            kConfirmezActivite);
        ecrire(e, "PREV_LIB", oui ? "T" : "F");
        // An overseas company gets a further question about the exemption period, and the answer
        // to it is then written to PREV_LIB.
        if (coche("CbxEntDom")) {
            oui = MessageDlgInfoAsk(
                QStringLiteral(
                    "Pour les auto-entreprises situées dans les DOM, le prélèvement libératoire n'est "
                    "possible qu'à l'issue de la période d'exonération, si vous cochez cette case le "
                    "montant des cotisations sera valorisé à 0 pendant la période d'exonération."),
                kConfirmezActivite);
            ecrire(e, "PREV_LIB", oui ? "T" : "F");
        }
    });
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so loading
    // the page through AfficherActivite does not write the column back. An index outside the four
    // letters stores an empty text.
    connect(princ, qOverload<int>(&QComboBox::activated), this, [this, e](int i) {
        ecrire(e, "ACTIVITE_PRINC", i >= 0 && i < 4 ? QString::fromLatin1(kActivitesPrinc[i]) : QString());
    });
    TDataSet* g2 = md_->QrParamGene;
    // The controls form two levels: the tourist tax opens its own amount and the additional tax
    // box, and that box in turn opens the second amount. Switching the first level off must
    // therefore reset both amounts and TAXE_ADD and lock the second level, or a hidden additional
    // tax would remain in the parameters.
    connect(C<QCheckBox>("CbxTS"), &QCheckBox::clicked, this, [this, g2](bool c) {
        activer({"EdMntTS", "LblMntTS", "LblMntTSEuro", "CbxTaxeAdd"}, c);
        if (!c) {
            ecrire(g2, "MONTANT_TS", 0);
            ecrire(g2, "MONTANT_TA", 0);
            ecrire(g2, "TAXE_ADD", "F");
            activer({"EdMntTA", "LblMntTA", "LblMntTAEuro"}, false);
        }
    });
    connect(C<QCheckBox>("CbxTaxeAdd"), &QCheckBox::clicked, this, [this, g2](bool c) {
        activer({"EdMntTA", "LblMntTA", "LblMntTAEuro"}, c);
        if (!c)
            ecrire(g2, "MONTANT_TA", 0);
    });
    connect(rech, &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://taxesejour.impots.gouv.fr/DTS_WEB/FR/")));
    });
    // The help page is a local file in the work folder. fromLocalFile builds a proper file URL
    // from the path; passing the path straight to QUrl would take a Windows drive letter for a URL
    // scheme.
    connect(aideAct, &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(WorkFolder::file(QStringLiteral("Aide_Choix_Activites.htm"))));
    });
}

// Brings the page and its W... flags in line with the current company record. It must run after a
// record is loaded and before AdvActiviteExit, which computes the code from these flags and not
// from the boxes. It is not a pure display: for some combinations it also corrects SSI, ANNEE_SSI
// or ENT_CIPAV_PRINC in the record.
void TPageParamActivite::AfficherActivite() {
    TDataSet* e = md_->TblEntreprise;
    auto cocher = [this](const char* n, bool v) { C<QCheckBox>(n)->setChecked(v); };
    WDom = ChampVrai(*e, "ENT_DOM");
    WProfReglementee = ChampVrai(*e, "PROF_REGLEMENTEE");
    activer({"CbxEntMGR"}, WDom);
    const QString caisse = TexteChamp(*e, "ENT_CAISSE");
    const int code = e->FieldByName(QStringLiteral("ACTIVITE")).AsInteger();
    auto* rg = C<TRadioGroup>("RGEntCaisse");
    rg->SetItemIndex(caisse == QLatin1String("A")   ? 0
                     : caisse == QLatin1String("T") ? 1
                     : caisse == QLatin1String("C") ? 2
                                                    : -1);
    // With no kind of activity chosen, the flags are reset and both detail groups are hidden, so
    // nothing from a previously shown company can enter the next calculation.
    if (caisse.isEmpty()) {
        WLettreActivite.clear();
        WBiensRSI = WServicesRSI = WLiberalRSI = WBiensCIPAV = WLiberalCIPAV = false;
        C<QWidget>("GBRSI")->hide();
        C<QWidget>("GBCIPAV")->hide();
        WSSI = false;
    } else if (caisse == QLatin1String("A") || caisse == QLatin1String("T")) {
        WLettreActivite = caisse;
        activer({"CbxSSI", "LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, false);
        // The test is against "F" and not for "T", so an empty column is normalised as well.
        if (TexteChamp(*e, "ENT_CIPAV_PRINC") != QLatin1String("F"))
            ecrire(e, "ENT_CIPAV_PRINC", "F");
        C<QWidget>("GBRSI")->show();
        C<QWidget>("GBCIPAV")->hide();
        // The last digit holds the combination of activities and the tens hold other information.
        // Digits 0, 1 and 2 include goods, 1 and 3 include services, 2 and 4 include liberal
        // activities. Code 31 thus gives digit 1, goods with services, and code 34 gives digit 4,
        // liberal alone. The test below accepts only digits 0 to 4 with tens 0 to 3.
        const int base = code % 10;
        if ((code >= 0 && code <= 4) || (code >= 10 && code <= 14) || (code >= 20 && code <= 24) ||
            (code >= 30 && code <= 34)) {
            WBiensRSI = base <= 2;
            WServicesRSI = base == 1 || base == 3;
            WLiberalRSI = base == 2 || base == 4;
            cocher("CbxRSIBiens", WBiensRSI);
            cocher("CbxRSIServ", WServicesRSI);
            cocher("CbxRSIAL", WLiberalRSI);
        }
        WSSI = false;
    } else if (caisse == QLatin1String("C")) {
        WLettreActivite = caisse;
        C<QWidget>("GBRSI")->hide();
        C<QWidget>("GBCIPAV")->show();
        const QDate debut = e->FieldByName(QStringLiteral("DT_DEBUT_ACT")).AsDateTime().date();
        // A regulated profession takes precedence over the stored SSI flag: the controls are
        // locked before that flag is even looked at.
        if (WProfReglementee) {
            activer({"CbxSSI", "LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, false);
            WSSI = false;
        } else if (!ChampVrai(*e, "SSI")) {
            activer({"CbxSSI"}, true);
            activer({"LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, false);
            WSSI = false;
        } else {
            // For an attached company started from 2018 on, the year is not a free choice: it is
            // rewritten from the start date, so a start in 2021 gives 2021, and the controls are
            // locked. An older company keeps its typed year and can change it.
            if (debut.isValid() && debut >= kDebutSSI) {
                ecrire(e, "SSI", "T");
                ecrire(e, "ANNEE_SSI", debut.year());
                activer({"CbxSSI", "LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, false);
            } else {
                activer({"CbxSSI", "LblAnneeRattachementSSI", "EdAnneeRattachementSSI"}, true);
            }
            WSSI = true;
        }
        // Splits the code into its last digit and its tens, and accepts only tens 0, 1, 4, 5 and
        // 6. For 46 the digit is 6 and 6 + 40 matches; 36 matches nothing and is ignored. A code
        // of -1 gives u = -1 and satisfies the first comparison, but the range test on u then
        // rejects it.
        const int u = code % 10;
        const bool famille =
            code == u || code == u + 10 || code == u + 40 || code == u + 50 || code == u + 60;
        if (famille && u >= 5 && u <= 7) {
            // Digit 5 means goods alone, 6 goods with a liberal activity, 7 a liberal activity
            // alone. The two inequalities follow from that, and the main activity question is
            // opened only when a liberal activity is present.
            WBiensCIPAV = u != 7;
            WLiberalCIPAV = u != 5;
            cocher("CbxCIPAVBiens", WBiensCIPAV);
            cocher("CbxCIPAVAL", WLiberalCIPAV);
            activer({"RGCIPAVActivitePrinc"}, u != 5);
            cocher("CbxProfRglt", code / 10 == 4 || code / 10 == 5);
            // The box gives the starting value and the code may then overrule it. Codes 5 to 7
            // imply attachment and write T; 65 to 67 exclude it and write F. For the tens 1, 4 and
            // 5 the state of the box stands.
            WSSI = C<QCheckBox>("CbxSSI")->isChecked();
            if (code < 10) {
                ecrire(e, "SSI", "T");
                WSSI = true;
            } else if (code >= 65) {
                ecrire(e, "SSI", "F");
                WSSI = false;
            }
            C<TRadioGroup>("RGCIPAVActivitePrinc")->SetItemIndex(ChampVrai(*e, "ENT_CIPAV_PRINC") ? 0 : 1);
        }
    }
    const QString princ = TexteChamp(*e, "ACTIVITE_PRINC");
    auto* cmb = C<QComboBox>("CbxActivitePrinc");
    // An empty column must clear the selection explicitly, because the loop below changes the
    // combo only when it finds a matching letter.
    if (princ.isEmpty())
        cmb->setCurrentIndex(-1);
    for (int i = 0; i < 4; ++i)
        if (princ == QLatin1String(kActivitesPrinc[i]))
            cmb->setCurrentIndex(i);
    // This early return skips the tourist tax part alone, which is why that part comes last.
    // Anything added after it would also be skipped while the general parameters are closed.
    TDataSet* g = md_->QrParamGene;
    if (!g->Active())
        return;
    const bool ts = ChampVrai(*g, "GESTION_TS");
    activer({"EdMntTS", "LblMntTS", "LblMntTSEuro", "CbxTaxeAdd"}, ts);
    activer({"EdMntTA", "LblMntTA", "LblMntTAEuro"}, ts && ChampVrai(*g, "TAXE_ADD"));
}

// Validates the activity on leaving the page or saving: it returns false and tells the user when
// the letter and the flags give no valid code. On success the contribution profile is passed on
// and the code is stored in ACTIVITE.
bool TPageParamActivite::AdvActiviteExit() {
    TDataSet* e = md_->TblEntreprise;
    // The structure is filled by position with eight booleans, so the compiler will not notice two
    // swapped values. Keep this order in step with the declaration of EtatsActivite.
    EtatsActivite etats{WBiensRSI,     WServicesRSI, WLiberalRSI,      WBiensCIPAV,
                        WLiberalCIPAV, WDom,         WProfReglementee, WSSI};
    const int code = ServicesCotisations().ProfilActivite(WLettreActivite, etats);
    // ParamEnt may be null and is optional here. When present it receives the code even if that is
    // -1, because the validity test comes afterwards.
    if (ParamEnt)
        ParamEnt->SetActivite(code);
    if (code == -1) {
        fenetre_.MontrerNoeud(QStringLiteral("Activité"));
        // isHidden looks at the group's own state, not at whether the page is on screen, so it
        // tells which detail group applies and where the focus should go. With no kind of activity
        // chosen both are hidden and the focus stays where it is.
        if (!C<QWidget>("GBRSI")->isHidden())
            C<QWidget>("CbxRSIBiens")->setFocus();
        else if (!C<QWidget>("GBCIPAV")->isHidden())
            C<QWidget>("CbxCIPAVBiens")->setFocus();
        MessageDlgErreur(
            QStringLiteral("Vous n'avez pas précisé votre activité, veuillez vérifier votre saisie"));
        return false;
    }
    // The refresh itself waits for the save, which runs it in its transaction.
    ServicesCotisations().MajProfilCotisations(ProfilCotisationsEntreprise(*e, code));
    // Reached only with a valid code, so a failed check leaves the stored ACTIVITE untouched.
    entrepriseEnEdition();
    ecrire(e, "ACTIVITE", code);
    return true;
}
