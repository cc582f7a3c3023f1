// The pages of the printed documents: logo and colours, numbering, legal mentions, printing, PDF
// folders and page layout.
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/ui/EditeurPied.h"
#include "common/ui/Images.h"
#include "common/ui/RadioGroup.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Query.h"
#include "platform/os/WorkFolder.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/CouleurFact.h"
#include "settings/core/CouleursDocuments.h"
#include "settings/core/MParametrage.h"
#include "settings/core/ParamLogo.h"
#include "settings/ui/FParametrage.h"
#include "settings/ui/FParametragePages.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace PagesParametrage;

namespace {

// Colours offered by the seven colour selectors. Entry i sits at combo position i + 1, since
// position 0 is "Automatique": position 1 is kPalette[0] and position 40 is kPalette[39]. "Plus de
// couleurs" then falls at 41. couleurChoisie relies on these positions, so changing the number of
// entries means changing its bounds too.
const quint32 kPalette[40] = {0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x353333, 0x333333,
                              0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
                              0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x999999,
                              0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
                              0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF};

// A Windows colour value (blue, green, red from high to low) as a Qt colour, and back.
QColor versQColor(quint32 c) {
    // Red is the lowest byte here, the reverse of the usual web notation: 0x112233 gives red 0x33,
    // green 0x22 and blue 0x11.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
// Exact inverse of versQColor for 24-bit values, which lets a stored colour be found again among
// the combo data. Any transparency is dropped.
quint32 versTColor(const QColor& c) {
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// One row for each kind of document that can be numbered. The constructor builds a combo from it
// and AfficherNumerotation selects the saved pattern through the same row, so adding a document is
// a matter of adding a row and its column.
struct Numero {
    const char* combo;
    const char* libelle;
    // Start of the generated patterns, for example "FA" for "FA-AAAA-". It is part of the stored
    // value, so changing it would stop saved patterns from being recognised.
    const char* code;
    // Column of QrPrefixe that holds the chosen pattern as text, not as an index.
    const char* colonne;
};
const Numero kNumeros[8] = {
    {"CbxPrefFA", "Factures", "FA", "PREF_FACT"},
    {"CbxPrefDV", "Devis", "DV", "PREF_DEV"},
    {"CbxPrefBC", "Bon de commande", "BC", "PREF_BDC"},
    {"CbxPrefAC", "Acomptes", "AC", "PREF_FACT_D"},
    {"CbxPrefAV", "Avoirs sur Facture", "AV", "PREF_FACT_AV"},
    {"CbxPrefAA", "Avoirs d'acompte", "AA", "PREF_FACT_AA"},
    {"CbxPrefCF", "Commande Fournisseur", "CF", "PREF_BDC_FOU"},
    {"CbxPrefCO", "Contrat", "CO", "PREF_CONTRAT"},
};
// The five patterns stored for a document, in the order of the captions added to its combo; the
// index is the only link between them. The captions show a sample number which is not stored: for
// "DV", index 3 displays "DV-AAAA-00001" and saves "DV-AAAA-". The manual entry carries no
// document letters.
QStringList modeles(const QString& l) {
    return {l + QStringLiteral("-"), l + QStringLiteral("-MMAAAA-"), l + QStringLiteral("-AAAAMM-"),
            l + QStringLiteral("-AAAA-"), QStringLiteral("Manuelle")};
}

// Describes one page of legal mentions. The three delay members go together: they are either all
// set or all null, and a null delai means that the page has no field for a number of days.
struct Mention {
    // Page number handed to the constructor, which searches the table for it.
    int page;
    const char* titre;
    const char* delai;
    const char* libDelai;
    const char* colDelai;
    const char* editeur;
    const char* colonne;
    const char* police;
    const char* taille;
};
// The numbers in the first column are looked up, not used as positions, so they need not follow
// one another.
const Mention kMentions[4] = {
    {5, "Pied de Devis", "EdNbJoursValidDevis", "Validité devis *", "DF_DUR_VAL_DEV", "RveDevis",
     "PIED_DEVIS", "CmbFontNameMLD", "CmbFontSizeMLD"},
    {6, "Mentions légales des factures", nullptr, nullptr, nullptr, "rvefact", "PIED_FACT", "CmbFontNameMLF",
     "CmbFontSizeMLF"},
    {7, "Mentions légales", "DBAdvEdit1", "Livraison Com. *", "DF_DUR_VAL_BDC", "RveBdC", "PIED_BDC",
     "CmbFontNameBdC", "CmbFontSizeBdC"},
    {25, "Mentions légales des contrats", nullptr, nullptr, nullptr, "RveContrat", "PIED_CONTRAT",
     "cmbFontNameContrat", "cmbFontSizeContrat"},
};

} // namespace

// --- Logo and colours ----------------------------------------------------------------------

TPageParamLogo::TPageParamLogo(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* tl = md_->DsParamTailleLogo;
    auto* g = new QGridLayout(p);
    // Besides showing the preview, this label carries a "source" property: the path of the picture
    // to install. The handlers set it and etapesLogo reads it, so it must be set before that call.
    auto* apercu = etiquette(p, "AdvPicture", QString());
    // The fixed size is also the frame into which chargerApercu scales the picture.
    apercu->setFixedSize(220, 110);
    apercu->setAlignment(Qt::AlignCenter);
    apercu->setFrameShape(QFrame::StyledPanel);
    g->addWidget(apercu, 0, 0, 3, 1);
    auto* charger = ControlesLies::bouton(p, "BtnCharger", QStringLiteral("Charger"));
    auto* supprimer = ControlesLies::bouton(p, "BtnSupprimer", QStringLiteral("Supprimer"));
    auto* appliquer = ControlesLies::bouton(p, "BtnAppliquer", QStringLiteral("Appliquer format"));
    auto* forcer = caseChamp(p, "CbxForcerTailleLogo", QStringLiteral("Définir la taille de votre logo"), tl,
                             "FORCER_TAILLE");
    auto* taille = new QFormLayout;
    taille->addRow(forcer);
    taille->addRow(QStringLiteral("Longueur (max)"),
                   champ(p, "EdLogoWidth", tl, "LOGO_WIDTH", 4, Filtre::Chiffres));
    taille->addRow(QStringLiteral("Hauteur (max)"),
                   champ(p, "EdLogoHeight", tl, "LOGO_HEIGHT", 4, Filtre::Chiffres));
    g->addLayout(taille, 0, 1);
    auto* btns = new QHBoxLayout;
    btns->addWidget(charger);
    btns->addWidget(supprimer);
    btns->addWidget(appliquer);
    g->addLayout(btns, 1, 1);
    auto* avert = new QLabel(
        QStringLiteral("En modifiant la taille de votre logo, faites des essais à l'impression des "
                       "factures pour ne pas masquer des mentions obligatoires"),
        p);
    avert->setWordWrap(true);
    g->addWidget(avert, 2, 1);

    auto* couleurs = new QGridLayout;
    couleurs->setVerticalSpacing(2);
    const QStringList items = ItemsCouleur();
    // The index t identifies a kind of colour throughout the page: it selects the row of
    // kTypesCouleur, the layout row and the slot in couleurs_. The handlers capture it by value
    // because the loop variable is gone by the time they run.
    for (int t = 0; t < 7; ++t) {
        const TypeCouleurDocument& tc = kTypesCouleur[t];
        auto* rg = new TRadioGroup(QString::fromLatin1(tc.groupe), QString::fromUtf8(tc.titre), items, p, 6);
        auto* sel = new QComboBox(p);
        sel->setObjectName(QString::fromLatin1(tc.selecteur));
        sel->addItem(QStringLiteral("Automatique"));
        for (quint32 c : kPalette) {
            QPixmap px(14, 14);
            px.fill(versQColor(c));
            // The colour is attached as item data and not as text, so AfficherTailleLogo can find
            // the position of a saved colour with findData. "Automatique" and "Plus de couleurs"
            // have no data and cannot match.
            sel->addItem(QIcon(px), QString(), c);
        }
        sel->addItem(QStringLiteral("Plus de couleurs"));
        sel->setFixedWidth(130);
        couleurs->addWidget(rg, t, 0);
        couleurs->addWidget(sel, t, 1);
        connect(rg, &TRadioGroup::Click, this, [this, t](int i) { choixCouleur(t, i); });
        connect(sel, qOverload<int>(&QComboBox::activated), this, [this, t](int i) { couleurChoisie(t, i); });
    }
    g->addLayout(couleurs, 3, 0, 1, 2);
    g->setRowStretch(4, 1);

    TDataSet* qtl = md_->QrParamTailleLogo;
    // Gives width and height, in the order expected by etapesLogo. The values of the record count
    // only while the size box is ticked; otherwise the defaults 150 and 300 apply, whatever the
    // record holds.
    auto taillesChoisies = [this, qtl] {
        if (C<QCheckBox>("CbxForcerTailleLogo")->isChecked())
            return std::pair{qtl->FieldByName(QStringLiteral("LOGO_WIDTH")).AsInteger(),
                             qtl->FieldByName(QStringLiteral("LOGO_HEIGHT")).AsInteger()};
        return std::pair{150, 300};
    };
    connect(charger, &QPushButton::clicked, this, [this, qtl, taillesChoisies] {
        // A picture chooser set in the application context replaces the file dialog. Either way an
        // empty path means that the user cancelled, and nothing is changed.
        const QString f =
            AppContext.pictureChoice
                ? AppContext.pictureChoice(window())
                : QFileDialog::getOpenFileName(this, QString(), QString(),
                                               QStringLiteral("All (*.jpg *.jpeg);;JPEG Image File (*.jpg);;"
                                                              "JPEG Image File (*.jpeg)"));
        if (f.isEmpty())
            return;
        // The path of the chosen file is remembered in the record so that a later change of size
        // can start again from it.
        ecrire(qtl, "CHEMIN_LOGO_ORIGINE", f);
        C<QLabel>("AdvPicture")->setProperty("source", f);
        const auto [l, h] = taillesChoisies();
        etapesLogo(l, h);
    });
    // Rebuilds the logo from the file first chosen, not from the installed copy, so successive
    // size changes do not pile up on one another. If that file has been moved or deleted, the user
    // is told and the installed logo stays as it is.
    auto reprendre = [this, qtl](int l, int h) {
        const QString origine = TexteChamp(*qtl, "CHEMIN_LOGO_ORIGINE");
        if (!QFile::exists(origine)) {
            MessageDlgErreur(QStringLiteral("Fichier ") + origine + QStringLiteral(" non trouvé"));
            return;
        }
        C<QLabel>("AdvPicture")->setProperty("source", origine);
        etapesLogo(l, h);
    };
    // Applying a size needs a remembered source file. The check comes first so that the user is
    // asked to load a logo, instead of getting a file-not-found message with an empty name.
    connect(appliquer, &QPushButton::clicked, this, [this, qtl, reprendre, taillesChoisies] {
        entrepriseEnEdition();
        if (TexteChamp(*qtl, "CHEMIN_LOGO_ORIGINE").isEmpty()) {
            MessageDlgErreur(
                QStringLiteral("Vous ne pouvez appliquer la modification qu'une fois le logo chargé une "
                               "première fois. Cliquez sur "
                               "le bouton \"Charger\" pour intégrer votre logo à l'application"));
            return;
        }
        const auto [l, h] = taillesChoisies();
        reprendre(l, h);
    });
    // Ticking merely opens the size fields; the new size takes effect through BtnAppliquer.
    // Unticking closes that button, so the handler itself restores 150 and 300 and rebuilds the
    // logo straight away.
    connect(forcer, &QCheckBox::clicked, this, [this, qtl, reprendre](bool c) {
        entrepriseEnEdition();
        activer({"EdLogoWidth", "EdLogoHeight", "BtnAppliquer"}, c);
        if (c)
            return;
        ecrire(qtl, "LOGO_WIDTH", 150);
        ecrire(qtl, "LOGO_HEIGHT", 300);
        // Without a remembered file there is nothing to rebuild, and calling reprendre would show
        // a pointless error.
        if (!TexteChamp(*qtl, "CHEMIN_LOGO_ORIGINE").isEmpty())
            reprendre(150, 300);
    });
    connect(supprimer, &QPushButton::clicked, this, [this] {
        if (!MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression du logo ?"), QString()))
            return;
        // Deletes the installed file at once, without waiting for the page to be saved. The
        // remembered path of the source file is not cleared.
        QFile::remove(FichierLogoEntreprise());
        C<QLabel>("AdvPicture")->clear();
        C<QLabel>("AdvPicture")->hide();
    });
}

// Installs the picture named by the label's "source" property at the given limits, then reloads
// the preview from the installed file, so what is shown is the result and not the source.
void TPageParamLogo::etapesLogo(int largeur, int hauteur) {
    InstallerLogoEntreprise(C<QLabel>("AdvPicture")->property("source").toString(), largeur, hauteur);
    chargerApercu();
}

// Shows the installed logo, or hides the label when the file is missing or cannot be read as an
// image. The proportions are kept: a 440 x 110 picture in the 220 x 110 frame is drawn at 220 x
// 55.
void TPageParamLogo::chargerApercu() {
    auto* apercu = C<QLabel>("AdvPicture");
    QImage im;
    if (QFile::exists(FichierLogoEntreprise()) && im.load(FichierLogoEntreprise())) {
        apercu->setPixmap(
            QPixmap::fromImage(im.scaled(apercu->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        apercu->show();
    } else {
        apercu->hide();
    }
}

// Loads the size controls and the seven colour choices from the record. For each colour the column
// holds either a position from 0 to 4 or the identifier tc.perso, which refers to a row of
// QrCouleurFact where the custom colour is stored.
void TPageParamLogo::AfficherTailleLogo() {
    activer({"EdLogoWidth", "EdLogoHeight", "BtnAppliquer"},
            ChampVrai(*md_->QrParamTailleLogo, "FORCER_TAILLE"));
    for (int t = 0; t < 7; ++t) {
        const TypeCouleurDocument& tc = kTypesCouleur[t];
        const int v = md_->QrParamGene->FieldByName(QString::fromLatin1(tc.colonne)).AsInteger();
        auto* sel = C<QComboBox>(tc.selecteur);
        auto* rg = C<TRadioGroup>(tc.groupe);
        if (v == tc.perso) {
            sel->setEnabled(true);
            rg->SetItemIndex(5);
            TDataSet* cf = md_->QrCouleurFact;
            // The slot and the selector are reset before the lookup, so a missing row or an
            // unreadable colour ends as "Automatique" and does not keep the colour of a record
            // shown earlier.
            couleurs_[t].reset();
            sel->setCurrentIndex(0);
            if (cf->Locate(QStringLiteral("ID"), tc.perso)) {
                // A text that StringToColor rejects with EDatabaseError is ignored on purpose: the
                // conversion comes before the assignment, so the reset state above still holds and
                // the page can open.
                try {
                    const QColor c = versQColor(StringToColor(TexteChamp(*cf, "COULEUR")));
                    couleurs_[t] = c;
                    // findData returns -1 for a colour picked in the dialog and absent from the
                    // palette. The selector then shows "Automatique", but couleurs_ keeps the real
                    // colour, which the dialog uses as its starting point.
                    const int i = sel->findData(versTColor(c));
                    sel->setCurrentIndex(i >= 0 ? i : 0);
                } catch (const EDatabaseError&) {
                }
            }
        } else {
            sel->setEnabled(false);
            // Values outside 0 to 4 that are not the custom identifier select no button.
            rg->SetItemIndex(v >= 0 && v <= 4 ? v : -1);
        }
    }
}

// Reacts to the radio buttons of colour t. Position 5 is the custom choice: it opens the selector
// and stores the identifier tc.perso, not the number 5, which is what AfficherTailleLogo tests
// for. The other positions are stored as they are, and the selector returns to "Automatique".
void TPageParamLogo::choixCouleur(int t, int i) {
    const TypeCouleurDocument& tc = kTypesCouleur[t];
    auto* sel = C<QComboBox>(tc.selecteur);
    sel->setEnabled(i == 5);
    if (i == 5) {
        ecrire(md_->QrParamGene, tc.colonne, tc.perso);
    } else {
        sel->setCurrentIndex(0);
        couleurs_[t].reset();
        ecrire(md_->QrParamGene, tc.colonne, i);
    }
}

// Stores the custom colour picked in selector t. Position 41 opens the colour dialog, 1 to 40 come
// from the palette, and "Automatique" just forgets the colour in memory without touching
// QrCouleurFact.
void TPageParamLogo::couleurChoisie(int t, int index) {
    const TypeCouleurDocument& tc = kTypesCouleur[t];
    auto* sel = C<QComboBox>(tc.selecteur);
    QColor c;
    if (index == 41) {
        // The dialog opens on the present colour, or on white if there is none. An invalid colour
        // means that it was cancelled, so the stored colour is kept.
        c = QColorDialog::getColor(couleurs_[t].value_or(Qt::white), window());
        if (!c.isValid())
            return;
    } else if (index >= 1 && index <= 40) {
        // Shifted by one because "Automatique" takes position 0 of the selector.
        c = versQColor(kPalette[index - 1]);
    } else {
        couleurs_[t].reset();
        return;
    }
    couleurs_[t] = c;
    TDataSet* cf = md_->QrCouleurFact;
    // There is one row per custom identifier: an existing row is edited, and a new one is appended
    // and given its ID only when none is found. Appending without this search would create
    // duplicates, of which Locate would return just one.
    if (cf->Locate(QStringLiteral("ID"), tc.perso)) {
        cf->Edit();
    } else {
        cf->Append();
        EcrireChamp(*cf, "ID", tc.perso);
    }
    EcrireChamp(*cf, "COULEUR", ColorToString(versTColor(c)));
    // The colour row is posted here, as soon as the colour is picked.
    cf->Post();
    (void)sel;
}

// --- Numbering --------------------------------------------------------------------------------

TPageParamNumerotation::TPageParamNumerotation(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    auto* g = new QGridLayout(p);
    auto* f = new QFormLayout;
    for (const Numero& n : kNumeros) {
        auto* c = new QComboBox(p);
        c->setObjectName(QString::fromLatin1(n.combo));
        const QString l = QString::fromLatin1(n.code);
        // These captions are samples with a number; the values saved are those of modeles, at the
        // same positions. Both lists must be changed together.
        c->addItems({l + QStringLiteral("-00001"), l + QStringLiteral("-MMAAAA-00001"),
                     l + QStringLiteral("-AAAAMM-00001"), l + QStringLiteral("-AAAA-00001"),
                     QStringLiteral("Saisie Manuelle")});
        c->setProperty("entreeSuivant", true);
        f->addRow(QString::fromUtf8(n.libelle), c);
        const char* colonne = n.colonne;
        // activated is emitted for a choice by the user and not by setCurrentIndex, so displaying
        // a record does not write it. Choosing the third item for DV, for example, stores
        // "DV-AAAAMM-".
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, l, colonne](int i) {
            if (i < 0)
                return;
            if (!EnEdition(md_->QrParamGene))
                md_->QrParamGene->Edit();
            ecrire(md_->QrPrefixe, colonne, modeles(l).at(i));
        });
    }
    g->addLayout(f, 0, 0);
    TDataSource* pg = md_->DsParamGene;
    auto* cli = new QFormLayout;
    auto* pref = caseChamp(p, "CbxPrefCli", QStringLiteral("Préfixer le code client"), pg, "PREF_CLI");
    cli->addRow(pref);
    cli->addRow(QStringLiteral("Préfixe code client"),
                champ(p, "EdPrefCodCli", pg, "PREF_CLI_VAL", 2, Filtre::Majuscules));
    auto* rg = new TRadioGroup(
        QStringLiteral("RgPrefCli"), QStringLiteral("Nombre de caractères du code client *"),
        {QStringLiteral("5 caractères (exemple avec préfixe : CL001 - sans préfixe 00001)"),
         QStringLiteral("6 caractères (exemple avec préfixe : CL0001 - sans préfixe 000001)"),
         QStringLiteral("7 caractères (exemple avec préfixe : CL0001 - sans préfixe 0000001)")},
        p);
    cli->addRow(rg);
    cli->addRow(QStringLiteral("Premier numéro client"),
                champ(p, "EdPremierNumClient", pg, "NUM_DEP_CLI", 7, Filtre::Chiffres));
    cli->addRow(caseChamp(p, "CbxSaisieManuelleCC", QStringLiteral("Saisie manuelle du code client"), pg,
                          "SAI_MAN_CLI_CODE"));
    g->addLayout(cli, 0, 1);
    auto* lib = new QFormLayout;
    TDataSource* px = md_->DsPrefixe;
    lib->addRow(QStringLiteral("Libellé Document (devis)"),
                champ(p, "EdLibelleDevis", px, "LIBELLE_DEVIS", 40, Filtre::Majuscules,
                      QStringLiteral("ex : Proposition d'honoraires")));
    lib->addRow(QStringLiteral("Libellé Document (bons de commande)"),
                champ(p, "EdLibelleBC", px, "LIBELLE_BC", 40, Filtre::Majuscules));
    lib->addRow(QStringLiteral("Libellé Document (commandes fournisseur)"),
                champ(p, "EdLibelleCF", px, "LIBELLE_CF", 40, Filtre::Majuscules));
    g->addLayout(lib, 1, 0, 1, 2);
    g->setRowStretch(2, 1);
    // Switching the prefix off also empties its value, so that no unused prefix stays in the
    // parameters behind a disabled field.
    connect(pref, &QCheckBox::clicked, this, [this](bool c) {
        activer({"EdPrefCodCli"}, c);
        if (!c)
            ecrire(md_->QrParamGene, "PREF_CLI_VAL", QString());
    });
    // The buttons stand for lengths of 5, 6 and 7 characters, so the second one, position 1,
    // stores 6. AfficherNumerotation subtracts the same 5.
    connect(rg, &TRadioGroup::Click, this, [this](int i) { ecrire(md_->QrParamGene, "PREF_CLI_NB", 5 + i); });
}

// Selects the saved patterns and restores the client code options. A pattern is recognised only by
// exact text: "FA-AAAA-" is found at position 3, whereas a text absent from the list leaves the
// combo as it was.
void TPageParamNumerotation::AfficherNumerotation() {
    for (const Numero& n : kNumeros) {
        const int i = modeles(QString::fromLatin1(n.code)).indexOf(TexteChamp(*md_->QrPrefixe, n.colonne));
        if (i >= 0)
            C<QComboBox>(n.combo)->setCurrentIndex(i);
    }
    activer({"EdPrefCodCli"}, ChampVrai(*md_->QrParamGene, "PREF_CLI"));
    const int nb = md_->QrParamGene->FieldByName(QStringLiteral("PREF_CLI_NB")).AsInteger();
    // A length outside 5 to 7 leaves all buttons unselected, so that the page does not show a
    // length which is not the one stored.
    C<TRadioGroup>("RgPrefCli")->SetItemIndex(nb >= 5 && nb <= 7 ? nb - 5 : -1);
}

// --- Legal mentions ---------------------------------------------------------------------------

TPageParamMentions::TPageParamMentions(IFenetrePages& fenetre, int page) : TPageParametrage(fenetre) {
    // Looks up the description of the requested page. The page number must be one of those in
    // kMentions (5, 6, 7 or 25), because the row found is used below without a fallback.
    const Mention* m = nullptr;
    for (const Mention& x : kMentions)
        if (x.page == page)
            m = &x;
    QWidget* p = this;
    auto* v = new QVBoxLayout(p);
    v->addWidget(titre(p, QString::fromUtf8(m->titre)));
    // Quotations and purchase orders have a delay in days; invoices and contracts have null
    // pointers here and go straight to the editor.
    if (m->delai) {
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(QString::fromUtf8(m->libDelai), p));
        auto* d = champ(p, m->delai, md_->DsPrefixe, m->colDelai, 4, Filtre::Chiffres);
        d->setFixedWidth(60);
        h->addWidget(d);
        h->addWidget(new QLabel(QStringLiteral("jours"), p));
        h->addStretch();
        v->addLayout(h);
    }
    editeur_ = new TEditeurPied(
        p, {QString::fromLatin1(m->editeur), QString::fromLatin1(m->police), QString::fromLatin1(m->taille)},
        md_->DsPrefixe, m->colonne, 0);
    // Called by the editor: it puts the record into edit mode unless it is already there, so that
    // the text can be changed without a separate edit command.
    editeur_->Entree = [this] {
        if (!EnEdition(md_->QrPrefixe))
            md_->QrPrefixe->Edit();
    };
    v->addWidget(editeur_, 1, Qt::AlignLeft);
}

int TPageParamMentions::Hauteur() const {
    return editeur_->Hauteur();
}

// --- Printing, PDF folders, page layout ------------------------------------------------------

TPageParamEditionGeneral::TPageParamEditionGeneral(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    // The options come from two records: pe holds the print settings and pg the general
    // parameters. The source given to each box decides where its tick is stored, so take care when
    // moving a line from one group to another.
    QWidget* p = this;
    TDataSource* pe = md_->DsParam_Edt;
    TDataSource* pg = md_->DsParamGene;
    auto* g = new QGridLayout(p);
    g->setVerticalSpacing(1);
    auto* marges = new QHBoxLayout;
    marges->addWidget(new QLabel(QStringLiteral("Haut de page *"), p));
    marges->addWidget(champ(p, "EdTopMargin", pe, "TOP_MARGIN", 0, Filtre::Nombre));
    marges->addWidget(new QLabel(QStringLiteral("mm   Bas de page *"), p));
    marges->addWidget(champ(p, "EdBottomMargin", pe, "BOTTOM_MARGIN", 0, Filtre::Nombre));
    marges->addWidget(new QLabel(QStringLiteral("mm"), p));
    auto* defaut = ControlesLies::bouton(p, "BtnValDefaut", QStringLiteral("Valeurs par défaut"));
    marges->addWidget(defaut);
    g->addLayout(marges, 0, 0, 1, 2);
    auto* gauche = new QVBoxLayout;
    gauche->setSpacing(0);
    // Adds a bound box to a column and returns it, so that the few boxes needing a handler can be
    // connected later. It captures by reference, which is fine because it is used only inside this
    // constructor.
    auto ajouter = [&](QVBoxLayout* l, const char* n, const char* t, TDataSource* ds, const char* c) {
        auto* b = caseChamp(p, n, QString::fromUtf8(t), ds, c);
        l->addWidget(b);
        return b;
    };
    auto* pre = ajouter(gauche, "CbPreImprime",
                        "Utilisation de papier pré-imprimé avec mentions obligatoires déjà présentes", pe,
                        "PRE_IMPRIME");
    ajouter(gauche, "CbxImpEnt", "Raison sociale de l'auto-entreprise", pe, "IMP_ENT");
    ajouter(gauche, "CbLogo", "Logo de l'auto-entreprise", pe, "LOGO_ENTREPRISE");
    ajouter(gauche, "CbAdresse", "Adresse de la micro-entreprise", pe, "BLOCK_ADRESSE");
    ajouter(gauche, "CbCGA", "Membre d'une association agréée, le règlement par chèques est accepté", pe,
            "MEMBRE_CGA");
    ajouter(gauche, "CbRCS", "Inscrit RCS", pe, "INSCRIT_RCS");
    ajouter(gauche, "CbRM", "Inscrit RM", pe, "INSCRIT_RM");
    ajouter(gauche, "CbTVA", "TVA non applicable art. 293 B du CGI", pe, "TVA_NON_APPLIC");
    ajouter(gauche, "CbSIRET", "SIRET & NAF", pe, "SIRET_NAF");
    ajouter(gauche, "CbART441",
            "Art. D. 441-5. - Le montant de l'indemnité forfaitaire pour frais de recouvrement...", pe,
            "ART_441");
    ajouter(gauche, "CbAssPro",
            "Assurance professionnelle (Assureur - Adresse - N° de contrat - Couverture géographique)", pe,
            "ASS_PRO");
    auto* vir =
        ajouter(gauche, "CbxImpVirement",
                "Imprimer vos coordonnées bancaires pour les règlements par virement", pe, "IMP_VIREMENT");
    auto* rib = new TRadioGroup(QStringLiteral("RgRIB_IBAN"), QString(),
                                {QStringLiteral("Imprimer RIB"), QStringLiteral("ImprimerIBAN-BIC")}, p, 2);
    gauche->addWidget(rib);
    gauche->addStretch();
    // Two columns of equal width, so that the long captions wrap at the same place in each.
    auto* colonnes = new QHBoxLayout;
    colonnes->addLayout(gauche, 1);
    g->addLayout(colonnes, 1, 0, 1, 2);
    auto* droite = new QVBoxLayout;
    droite->setSpacing(0);
    ajouter(droite, "CbxImpRgltHorsAcpt", "Imprimer les règlements hors acompte dans le récapitulatif", pe,
            "IMP_RGLTHORSACPT");
    ajouter(droite, "CbxImpAcompte", "Imprimer la ligne d'acompte dans le récapitulatif", pe, "IMP_ACOMPTE");
    ajouter(droite, "DBAdvOfficeCheckBox6", "Imprimer la date d'édition sur devis, BdC, Factures, etc.", pe,
            "IMP_DATEEDITION");
    ajouter(droite, "DBAdvOfficeCheckBox16", "Edition du lien internet de l'article/prestation", pe,
            "IMP_ARTLIBCOURT");
    auto* pdf = ajouter(droite, "CbxUtilImpPDF", "Utiliser une imprimante PDF", pe, "UTIL_IMP_PDF");
    auto* imp = new QHBoxLayout;
    imp->addWidget(etiquette(p, "LblImprimantePDF", QStringLiteral("Imprimante PDF")));
    auto* lst = new QComboBox(p);
    lst->setObjectName(QStringLiteral("EdImprimantePDF"));
    // Bound with an empty list: the printer names are not known yet and are filled in by
    // AfficherEdition.
    FieldBinder::Bind(lst, pe, QStringLiteral("IMPRIMANTE_PDF"), QStringList{});
    imp->addWidget(lst, 1);
    droite->addLayout(imp);
    ajouter(droite, "CbxInitCA", "Livre de trésorerie - Imprimer les CA initialisés", pe, "IMP_INIT_CA");
    ajouter(droite, "DBAdvOfficeCheckBox51", "Edition de devis et factures, sous-totaux matériel & MO", pg,
            "SOUS_TOT_FACT");
    ajouter(droite, "DBAdvOfficeCheckBox1", "Edition de la ligne de marge du logo", pg, "EDT_MARGE_LOGO");
    ajouter(droite, "DBAdvOfficeCheckBox7", "Edition de la ligne de marge de l'adresse client", pg,
            "EDT_MARGE_ADR");
    auto* bord = ajouter(droite, "CbxEdtBordereau",
                         "Imprimer le papillon à découper sur les factures pour les règlements en Espèces, "
                         "Chèque, CESU & CESU Pré-Financé",
                         pg, "EDT_BORDEREAU");
    bord->setStyleSheet(QStringLiteral("QCheckBox { }"));
    ajouter(droite, "EdProforma", "Imprimer la mention \"Facture proforma\" sur les factures en brouillon",
            pg, "PROFORMA");
    ajouter(droite, "DBAdvOfficeCheckBox22",
            "Imprimer le titre \"Commentaire\" dans les devis, BdC et factures", pg, "IMP_COMMENTAIRE");
    droite->addStretch();
    colonnes->addLayout(droite, 1);
    TDataSet* e = md_->TblParam_Edt;
    // The ten mentions that depend on pre-printed paper. The array is static because the lambda
    // below uses it without capturing it, long after the constructor has ended.
    static const char* const kMentionsBox[10] = {"CbxImpEnt", "CbLogo", "CbAdresse", "CbCGA",    "CbRCS",
                                                 "CbRM",      "CbTVA",  "CbSIRET",   "CbART441", "CbAssPro"};
    auto mentions = [this](bool actif) {
        for (const char* n : kMentionsBox)
            C<QWidget>(n)->setEnabled(actif);
    };
    // The boxes can be changed only with pre-printed paper, where some mentions are already on the
    // sheet. On plain paper every one of the ten must be printed, so unticking locks the boxes and
    // sets all ten columns to T; otherwise a mention switched off earlier would stay off with no
    // way to turn it back on.
    connect(pre, &QCheckBox::clicked, this, [=, this](bool c) {
        entrepriseEnEdition();
        mentions(c);
        if (c)
            return;
        for (const char* col : {"LOGO_ENTREPRISE", "BLOCK_ADRESSE", "MEMBRE_CGA", "INSCRIT_RCS", "INSCRIT_RM",
                                "TVA_NON_APPLIC", "SIRET_NAF", "ART_441", "ASS_PRO", "IMP_ENT"})
            ecrire(e, col, "T");
        // The logo option has a counterpart set by EcrireParamLogo. Code that sets LOGO_ENTREPRISE
        // directly does not go through the click handler of CbLogo, so the call has to be made
        // here as well.
        EcrireParamLogo(true, true);
    });
    connect(defaut, &QPushButton::clicked, this, [=, this] {
        ecrire(e, "TOP_MARGIN", 5);
        ecrire(e, "BOTTOM_MARGIN", 5);
        ecrire(e, "PRE_IMPRIME", "F");
        for (const char* col : {"LOGO_ENTREPRISE", "BLOCK_ADRESSE", "MEMBRE_CGA", "INSCRIT_RCS", "INSCRIT_RM",
                                "TVA_NON_APPLIC", "SIRET_NAF", "ART_441"})
            ecrire(e, col, "T");
        ecrire(e, "IMP_VIREMENT", "F");
        EcrireParamLogo(true, true);
        // The defaults put PRE_IMPRIME at F, so the boxes are locked just as when the user unticks
        // it.
        mentions(false);
    });
    for (const char* n : kMentionsBox)
        connect(C<QCheckBox>(n), &QCheckBox::clicked, this, [this, n](bool c) {
            entrepriseEnEdition();
            // Compares the text of the names, not the pointers, whose equality for identical
            // literals is not guaranteed.
            if (QLatin1String(n) == QLatin1String("CbLogo"))
                EcrireParamLogo(c, true);
        });
    connect(vir, &QCheckBox::clicked, this, [this](bool c) { activer({"RgRIB_IBAN"}, c); });
    connect(rib, &TRadioGroup::Click, this, [this, e](int i) { ecrire(e, "IMP_RIB_IBAN", i); });
    // Giving up the PDF printer also erases its name, so the record does not keep a printer that
    // the page shows as disabled.
    connect(pdf, &QCheckBox::clicked, this, [this, e](bool c) {
        activer({"EdImprimantePDF", "LblImprimantePDF"}, c);
        if (!c)
            ecrire(e, "IMPRIMANTE_PDF", QString());
    });
}

// Fills the printer list and sets which controls are available from the print settings. Run it
// each time the record changes, since the handlers in the constructor react only to clicks.
void TPageParamEditionGeneral::AfficherEdition() {
    TDataSet* e = md_->TblParam_Edt;
    auto* lst = C<QComboBox>("EdImprimantePDF");
    QStringList imprimantes;
    try {
        // A missing central module is turned into an exception so that it follows the same path as
        // a failing query: the list stays as far as it was read, and the page still opens.
        if (!MdBaseFactDev)
            throw std::runtime_error("aucun module central");
        TDataSet& q = MdBaseFactDev->Requete(QStringLiteral("QrImprimante"));
        // Closing before opening runs the query again, so printers added since the last display
        // are listed.
        q.Close();
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            imprimantes << TexteChamp(q, "IMPRIMANTE");
    } catch (const std::exception&) {
        // No printer list: none is normal.
    }
    // The name is taken from the record before the list is rebuilt, because clear() loses the
    // current selection. If the printer is no longer in the list, findText returns -1 and nothing
    // is selected.
    const QString choisie = TexteChamp(*e, "IMPRIMANTE_PDF");
    lst->clear();
    lst->addItems(imprimantes);
    lst->setCurrentIndex(lst->findText(choisie));
    // Anything other than "F" counts as pre-printed paper, including an empty column; the ten
    // boxes are then available.
    const bool pre = TexteChamp(*e, "PRE_IMPRIME") != QLatin1String("F");
    for (const char* n : {"CbxImpEnt", "CbLogo", "CbAdresse", "CbCGA", "CbRCS", "CbRM", "CbTVA", "CbSIRET",
                          "CbART441", "CbAssPro"})
        C<QWidget>(n)->setEnabled(pre);
    activer({"RgRIB_IBAN"}, ChampVrai(*e, "IMP_VIREMENT"));
    C<TRadioGroup>("RgRIB_IBAN")->SetItemIndex(e->FieldByName(QStringLiteral("IMP_RIB_IBAN")).AsInteger());
    activer({"EdImprimantePDF", "LblImprimantePDF"}, ChampVrai(*e, "UTIL_IMP_PDF"));
}

namespace {
// Links a folder button, the label showing its path and the slot where the path is kept.
struct DossierPDF {
    const char* bouton;
    const char* texte;
    const char* libelle;
    // Slot in FCheminsSaisis, which is not the position in this table: BtnBdC is the eighth row
    // but uses slot 8, and slots 7 and 10 have no button here. Use this member, not a loop
    // counter, to reach a path.
    int index;
};
const DossierPDF kDossiers[10] = {
    {"BtnDevis", "Devis", "LblChemDevis", 0},
    {"BtnFactures", "Factures", "LblChemFacture", 1},
    {"BtnAvoirs", "Avoirs", "LblChemAvoir", 2},
    {"BtnAcomptes", "Acomptes", "LblChemAcompte", 3},
    {"BtnAvoirsAcomptes", "Avoirs d'acomptes", "LblChemAAcompte", 4},
    {"BtnResultat", "Résultat", "LblChemResultat", 5},
    {"BtnContacts", "Contacts", "LblChemContact", 6},
    {"BtnBdC", "Bons de commande", "LblChemBdc", 8},
    {"BtnBdCFour", "BdC Fournisseurs", "LblChemBdCFour", 9},
    {"BtnContrats", "Contrats", "LblCheminContrat", 11},
};
} // namespace

TPageParamPDF::TPageParamPDF(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    auto* g = new QGridLayout(p);
    int r = 0;
    for (const DossierPDF& d : kDossiers) {
        auto* b = ControlesLies::bouton(p, d.bouton, QString::fromUtf8(d.texte));
        b->setFixedWidth(150);
        auto* l = etiquette(p, d.libelle, QString());
        g->addWidget(b, r, 0);
        g->addWidget(l, r++, 1);
        // Copied into locals so that the handler holds its own slot number and label name.
        const int index = d.index;
        const char* lib = d.libelle;
        connect(b, &QPushButton::clicked, this, [this, index, lib] { choisirDossier(index, lib); });
    }
    g->setColumnStretch(1, 1);
    g->setRowStretch(r, 1);
}

// Shows the paths held in memory, including those chosen but not yet saved. FCheminsSaisis must
// therefore be filled before this is called.
void TPageParamPDF::AfficherCheminsPDF() {
    for (const DossierPDF& d : kDossiers)
        C<QLabel>(d.libelle)->setText(FCheminsSaisis[d.index]);
}

// Asks for a folder and keeps it in memory: the path goes into FCheminsSaisis and the label, and
// the company record is switched to editing. No path column is written here. A folder chooser set
// in the application context replaces the standard dialog, and an empty answer leaves everything
// unchanged.
void TPageParametrage::choisirDossier(int index, const char* libelle) {
    QString d =
        AppContext.folderChoice
            ? AppContext.folderChoice(window(), QStringLiteral("Sélectionner un répertoire"), QString())
            : QFileDialog::getExistingDirectory(window(), QStringLiteral("Sélectionner un répertoire"));
    if (d.isEmpty())
        return;
    d = QDir::toNativeSeparators(d);
    // Paths are kept with a closing separator, so a file name can be appended directly. On Windows
    // "C:/Docs/Devis" becomes "C:\Docs\Devis\", while a root such as "C:\" already ends with one
    // and is not given a second.
    if (!d.endsWith(QDir::separator()))
        d += QDir::separator();
    FCheminsSaisis[index] = d;
    C<QLabel>(libelle)->setText(d);
    entrepriseEnEdition();
}

TPageParamImpression::TPageParamImpression(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsParamImp;
    auto* v = new QVBoxLayout(p);
    auto* imp = new QGroupBox(QStringLiteral("Valeurs par défaut pour l'impression"), p);
    auto* vi = new QVBoxLayout(imp);
    auto* rg =
        new TRadioGroup(QStringLiteral("RgChoixImpression"), QString(),
                        {QStringLiteral("Impression directe"), QStringLiteral("Prévisualisation")}, imp, 2);
    vi->addWidget(rg);
    auto* nb = caseChamp(imp, "CbxImpNoirEtBlanc", QStringLiteral("Impression en noir et blanc"), ds,
                         "IMP_NOIR_ET_BLANC");
    vi->addWidget(nb);
    vi->addWidget(
        caseChamp(imp, "DBAdvOfficeCheckBox8", QStringLiteral("Envoi par mail"), ds, "IMP_ENVOI_MAIL"));
    v->addWidget(imp);
    auto* pdf = new QGroupBox(QStringLiteral("Valeurs par défaut pour les fichiers PDF"), p);
    auto* vp = new QVBoxLayout(pdf);
    vp->addWidget(caseChamp(pdf, "DBAdvOfficeCheckBox14", QStringLiteral("PDF en noir et blanc"), ds,
                            "PDF_NOIR_ET_BLANC"));
    auto* ment =
        caseChamp(pdf, "CbxPDFMentions",
                  QStringLiteral("Impression PDF à l'identique de l'impression papier"), ds, "PDF_MENTIONS");
    vp->addWidget(ment);
    v->addWidget(pdf);
    v->addStretch();
    TDataSet* q = md_->QrParamImp;
    connect(rg, &TRadioGroup::Click, this,
            [this, q](int i) { ecrire(q, "IMP_VAL_DEF", i == 0 ? "I" : "P"); });
    // While the PDF must be identical to the paper print, the black and white setting of the PDF
    // follows that of the printer. Without that option the two settings are independent.
    connect(nb, &QCheckBox::clicked, this, [this, q](bool c) {
        if (ChampVrai(*q, "PDF_MENTIONS"))
            ecrire(q, "PDF_NOIR_ET_BLANC", c ? "T" : "F");
    });
    // Ticking aligns the PDF with the paper setting at once, without waiting for the next change
    // of CbxImpNoirEtBlanc. Unticking leaves the last value in place.
    connect(ment, &QCheckBox::clicked, this, [this, q](bool c) {
        if (c)
            ecrire(q, "PDF_NOIR_ET_BLANC", TexteChamp(*q, "IMP_NOIR_ET_BLANC"));
    });
}

void TPageParamImpression::AfficherChoixImpression() {
    const QString v = TexteChamp(*md_->QrParamImp, "IMP_VAL_DEF");
    if (v == QLatin1String("I") || v == QLatin1String("P"))
        C<TRadioGroup>("RgChoixImpression")->SetItemIndex(v == QLatin1String("I") ? 0 : 1);
}

TPageParamMiseEnPage::TPageParamMiseEnPage(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsParamMEP;
    auto* g = new QGridLayout(p);
    auto* rg = new TRadioGroup(QStringLiteral("RgChoixMEP"), QStringLiteral("Mise en page"),
                               {QStringLiteral("Sélection #1"), QStringLiteral("Sélection #2")}, p, 2);
    g->addWidget(rg, 0, 0, 1, 2);
    // The previews are bordered labels describing each layout in words. They sit side by side in
    // columns 0 and 1, but both handlers below show only the one that matches the choice.
    for (int i = 1; i <= 2; ++i) {
        auto* img = etiquette(p, i == 1 ? "ImgMiseEnPage1" : "ImgMiseEnPage2",
                              i == 1 ? QStringLiteral("En-tête à gauche, références sous l'adresse")
                                     : QStringLiteral("En-tête centré, références à droite"));
        img->setFrameShape(QFrame::StyledPanel);
        img->setAlignment(Qt::AlignCenter);
        img->setFixedSize(300, 160);
        g->addWidget(img, 1, i - 1);
    }
    auto* cadres = new QVBoxLayout;
    cadres->addWidget(caseChamp(p, "CbxEncadrerTabRef", QStringLiteral("Encadrer le tableau de Références"),
                                ds, "MEP_HEADER"));
    cadres->addWidget(caseChamp(p, "CbxPoliceHeader",
                                QStringLiteral("Police en gras dans le tableau de référence"), ds,
                                "MEP_POLICE_HEADER"));
    cadres->addWidget(caseChamp(p, "CbxTableauArticles",
                                QStringLiteral("Encadrer le tableau des lignes de la facture"), ds,
                                "MEP_TABLEAU"));
    cadres->addWidget(caseChamp(p, "CbxTableauModPai",
                                QStringLiteral("Encadrer le tableau des modalités de paiement"), ds,
                                "MEP_MODPAI"));
    cadres->addWidget(caseChamp(p, "CdxTableauRecap", QStringLiteral("Encadrer le tableau récapitulatif"), ds,
                                "MEP_RECAP"));
    cadres->addWidget(caseChamp(p, "DBAdvOfficeCheckBox18",
                                QStringLiteral("Encadrer le tableau du virement bancaire"), ds,
                                "MEP_VIREMENT"));
    g->addLayout(cadres, 2, 0, 1, 2);
    g->setRowStretch(3, 1);
    // The position is stored unchanged in MEP_CHOIX, 0 for the first layout and 1 for the second,
    // and the matching preview replaces the other.
    connect(rg, &TRadioGroup::Click, this, [this](int i) {
        ecrire(md_->QrParamMEP, "MEP_CHOIX", i);
        C<QWidget>("ImgMiseEnPage1")->setVisible(i == 0);
        C<QWidget>("ImgMiseEnPage2")->setVisible(i == 1);
    });
}

// Restores the choice and its preview from the record. With a value other than 0 or 1 no button is
// selected and both previews are hidden, so the page does not suggest a layout that was not
// chosen.
void TPageParamMiseEnPage::AfficherMiseEnPage() {
    const int c = md_->QrParamMEP->FieldByName(QStringLiteral("MEP_CHOIX")).AsInteger();
    C<TRadioGroup>("RgChoixMEP")->SetItemIndex(c == 0 || c == 1 ? c : -1);
    C<QWidget>("ImgMiseEnPage1")->setVisible(c == 0);
    C<QWidget>("ImgMiseEnPage2")->setVisible(c == 1);
}
