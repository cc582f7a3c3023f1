/*
 * Edits or shows one contract held in memory: header, lines, options and totals. AfficherContrat
 * copies c_ to the widgets and LireEntete copies the header fields back, so a step that redisplays
 * must read first if typed values are to survive. stocke_ keeps the contract as last loaded or
 * saved, and Modifie compares the two to decide what closing has to ask. Lines are changed in c_
 * and the table is redrawn from it. Validating, billing and closing work on the stored contract by
 * its number, so they go through EnregistrerAvant first, then bring c_, stocke_ and lectureSeule_
 * into step.
 */
#include "contracts/ui/FAjoutModContrats.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/VclDeriv.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/FAideClient.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contracts/core/FacturationContrat.h"
#include "contracts/core/MContrats.h"
#include "contracts/ui/DialoguesContrat.h"
#include "contracts/ui/FAjoutClientContrat.h"
#include "contracts/ui/DialoguesEditionContrat.h"
#include "contracts/ui/FAjoutLigContrat.h"
#include "contracts/ui/FTypeContrats.h"
#include "contracts/ui/ListesContrat.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Field.h"
#include "sales/ui/FAideDevis.h"
#include "sales/ui/FNumFact.h"
#include "sales/ui/FSaiCodClient.h"
#include "sales/ui/FSelEntite.h"
#include "sales/ui/FSelectionDateFact.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The literals here hold accents and the euro sign as UTF-8 bytes, so they are decoded explicitly
// instead of through a conversion that would read them as Latin-1.
QString ec(const char* t) {
    return QString::fromUtf8(t);
}

// Used for the four totals, which keep two decimals even when unit prices are shown with three.
QString ecMontant(double v) {
    return core::formatFloat(ec("### ##0.00"), v) + ec(" €");
}

// Code first, label second. The code becomes the item's data, which is what the header stores and
// compares; the label is just shown, so it can be reworded without touching stored contracts.
const char* const kTypesRemiseEntete[][2] = {{"A", "Aucune"}, {"M", "En €uros"}, {"P", "En %"}};

// Bundles the questions a save may have to ask, so that Enregistrer can ask them through callbacks
// without knowing about windows. The settings are read when the callback runs, not when the bundle
// is built. The lambdas hold the raw parent pointer, so the bundle must not outlive the window.
DialoguesContrat DialoguesEnregistrement(QWidget* parent) {
    DialoguesContrat d;
    d.SaisieNumFact = [parent](const QString& type) { return SaisieNumFact(type, parent); };
    d.SaisieCodeClient = [parent] {
        // The length falls back to 7 in two cases: no general settings loaded, or a configured
        // length of 0 or less, which is caught in the call below.
        const int longueur = ParamGene ? ParamGene->PrefCliNb() : 7;
        const QString prefixe = ParamGene && ParamGene->PrefCli() ? ParamGene->PrefCliVal() : QString();
        return SaisieCodeClient(prefixe, longueur > 0 ? longueur : 7, parent);
    };
    return d;
}

} // namespace

// stocke_ is copied from c_ because the parameter has already been moved from. This relies on c_
// being declared before stocke_ in the class, since members are initialised in declaration order,
// whatever the order written here.
TFrmAjoutModContrats_Light::TFrmAjoutModContrats_Light(TContratEdition contrat, Mode mode, QWidget* parent)
    : TForm(parent), c_(std::move(contrat)), stocke_(c_), lectureSeule_(mode == Mode::Visualisation) {
    setObjectName(ec("FrmAjoutModContrats_Light"));
    setWindowTitle(ec("Contrats"));

    // The object name is optional: plain captions do without one, and labels that are rewritten or
    // looked up later get theirs.
    auto etiquette = [this](const QString& texte, const char* nom = nullptr) {
        auto* l = new QLabel(texte, this);
        if (nom)
            l->setObjectName(QLatin1String(nom));
        return l;
    };
    auto liste = [this](const QString& nom, const QString& bulle) {
        auto* l = new QComboBox(this);
        l->setObjectName(nom);
        l->setToolTip(bulle);
        l->setMinimumWidth(140);
        return l;
    };
    // Typed as in the sales editor: the separators put in while typing, the date checked on leaving.
    auto date = [this](const QString& nom, const QString& bulle) {
        auto* d = new TPlannerDatePicker(this);
        d->setObjectName(nom);
        d->setToolTip(bulle);
        SaisieDateControlee(d);
        return d;
    };
    // The width is the larger of 110 and what the caption needs, so a long caption such as
    // "Descendre la ligne de contrat" is not cut while short ones still line up.
    auto bouton = [this](const char* nom, const QString& texte, const QString& bulle) -> QPushButton* {
        QPushButton* b = Bouton(this, nom, texte).bulle(bulle).minimum(110, 30).gris();
        b->setMinimumWidth(std::max(110, b->sizeHint().width()));
        return b;
    };

    // --- header
    EdRaisoc = new QLineEdit(this);
    EdRaisoc->setObjectName(ec("EdRaisoc"));
    // Display field: the client comes from the selection or creation dialogs, and AfficherContrat
    // writes the name here. Without focus it is also skipped by the Tab key.
    EdRaisoc->setReadOnly(true);
    EdRaisoc->setFocusPolicy(Qt::NoFocus);
    EdRaisoc->setMinimumWidth(260);
    EdNumero = new QLineEdit(this);
    EdNumero->setObjectName(ec("EdNumero"));
    EdNumero->setReadOnly(true);
    EdNumero->setFocusPolicy(Qt::NoFocus);
    BtnSelectClient =
        bouton("BtnSelectClient", ec("Sélection Client"), ec("Sélectionner le client du contrat"));
    BtnAjoutClient =
        bouton("BtnAjoutClient", ec("Créer Client"), ec("Saisir un nouveau client pour ce contrat"));
    BtnSelectDevisBdc = bouton("BtnSelectDevisBdc", ec("Sélection Devis/Bdc"),
                               ec("Créer le contrat à partir d'un devis ou d'un bon de commande"));
    CbxEntite = new QCheckBox(ec("Autre Entité"), this);
    CbxEntite->setObjectName(ec("CbxEntite"));
    EdAideEntite = new QLineEdit(this);
    EdAideEntite->setObjectName(ec("EdAideEntite"));
    EdAideEntite->setReadOnly(true);
    BtnAideEntite = BoutonOutil(this, "BtnAideEntite", ec("?"), ec("Afficher l'aide sur les entités "));
    LblReference = etiquette(ec("Référence *"), "LblReference");
    EdReference = new TAdvEdit(this);
    // The ChampsContrat constants serve as object names because a refused check names its field,
    // and MontrerControle finds the widget by that name. Changing a name on one side alone would
    // lose the focus move without any error.
    EdReference->setObjectName(ChampsContrat::Reference);
    EdReference->setMaxLength(64);
    EdReference->setToolTip(ec("Saisir la référence du contrat"));
    LblDateFacture = etiquette(ec("Date *"), "LblDateFacture");
    EdDateFacture = date(ec("EdDateFacture"), ec("Saisir la date du contrat"));
    EdTypeRemPrinc = liste(ec("EdTypeRemPrinc"), ec("Sélectionner le type de remise globale"));
    EdTypeRemPrinc->setMinimumWidth(110);
    // The entry order matters: "Aucune" must stay at index 0, the entry AfficherContrat falls back
    // to for a code it does not find.
    for (const auto& t : kTypesRemiseEntete)
        EdTypeRemPrinc->addItem(QString::fromUtf8(t[1]), QLatin1String(t[0]));
    EdRemise = ChampNombre(this, "EdRemise", 2);
    EdRemise->setToolTip(ec("Saisir la remise globale"));
    LblUTRemise = etiquette(QString(), "LblUTRemise");
    EdDateDebutContrat = date(ChampsContrat::DateDebut, ec("Saisir la date de début du contrat"));
    EdDateFinContrat = date(ec("EdDateFinContrat"), ec("Saisir la date de fin du contrat"));
    EdTypeContrat = liste(ChampsContrat::Type, ec("Sélectionner le type de contrat"));
    BtnAjoutTypeContrat = BoutonOutil(this, "BtnAjoutTypeContrat", ec("+"), ec("Ajouter un type de contrat"));
    EdPeriodicite = liste(ChampsContrat::Periodicite, ec("Sélectionner la périodicité du contrat"));
    EdPeriodiciteFacturation = liste(ChampsContrat::PeriodiciteFact,
                                     ec("Sélectionnez la périodicité de facturation pendant le contrat "
                                        "(exemple : Mensuel si vous souhaitez émettre "
                                        "une facture d'acompte chaque mois pendant la durée du contrat)"));
    EdModePaiement = liste(ec("EdModePaiement"), ec("Sélectionner le mode de paiement"));
    BtnAjoutModePaiement =
        BoutonOutil(this, "BtnAjoutModePaiement", ec("+"), ec("Ajouter un mode de paiement"));
    // The payment-mode entry belongs to the payments: on when the program has it.
    BtnAjoutModePaiement->setEnabled(OuvreurDisponible(ec("TFrmAjoutModPai")));
    CbxFactureFinalisee = new QCheckBox(ec("Contrat validé"), this);
    CbxFactureFinalisee->setObjectName(ec("CbxFactureFinalisee"));
    CbxClos = new QCheckBox(ec("Contrat clôturé"), this);
    CbxClos->setObjectName(ec("CbxClos"));
    // The two boxes show a state and are not inputs. Refusing mouse and focus instead of disabling
    // them keeps the normal look; the state changes through BtnValider, BtnCloturer and billing.
    for (QCheckBox* c : {CbxFactureFinalisee, CbxClos}) {
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->setFocusPolicy(Qt::NoFocus);
    }
    // The BtnAjoutTypeContrat handler runs this same query again after an addition, so a change of
    // columns or order has to be made in both places.
    RemplirListeCodes(EdTypeContrat,
                      ec("SELECT TYPE_CONTRAT, LIBELLE_CONTRAT FROM TYPE_CONTRATS ORDER BY TYPE_CONTRAT"),
                      true);
    RemplirListeCodes(EdPeriodicite, ec("SELECT PERIODE, LIBELLE FROM PERIODICITE ORDER BY PERIODE"), true);
    RemplirListeCodes(EdPeriodiciteFacturation,
                      ec("SELECT PERIODE, LIBELLE FROM PERIODICITE ORDER BY PERIODE"), true);
    RemplirListeCodes(EdModePaiement, ec("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY LIBELLE"), true);

    // --- lines
    DbgFactDev = new QTableWidget(0, 10, this);
    DbgFactDev->setObjectName(ChampsContrat::Lignes);
    // The ten headings are in the order in which AfficherLignes builds its values. Adding or
    // moving a column means changing both, together with the two width lists, the hidden column
    // index and the right-alignment test.
    DbgFactDev->setHorizontalHeaderLabels({ec("Produit"), ec("Désignation"), ec("B/S"), ec("Qté ou Hr."),
                                           ec("Unité"), ec("P.U. brut"), ec("Total Brut"), ec("Type remise"),
                                           ec("Remise"), ec("Total Net")});
    DbgFactDev->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgFactDev->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgFactDev->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgFactDev->verticalHeader()->hide();
    DbgFactDev->horizontalHeader()->setStretchLastSection(true);
    DbgFactDev->setMinimumHeight(150);
    // Without company settings the activity is -1, which is in no list, so the "B/S" column is
    // hidden.
    const int activite = ParamEnt ? ParamEnt->Activite() : -1;
    const bool mixte = QList<int>{1, 2, 6, 11, 12, 16, 21, 22, 31, 32, 46, 56, 66}.contains(activite);
    // Both lists add up to 930 pixels. Hiding "B/S" frees 64, which goes to the designation (216
    // to 250), the two price columns (70 to 80 each) and the discount type (90 to 100): 34 + 10 +
    // 10 + 10 = 64.
    const QList<int> largeurs = mixte ? QList<int>{130, 216, 64, 86, 40, 70, 70, 90, 64, 100}
                                      : QList<int>{130, 250, 0, 86, 40, 80, 80, 100, 64, 100};
    for (int i = 0; i < largeurs.size(); ++i)
        DbgFactDev->setColumnWidth(i, largeurs.at(i));
    // Hidden rather than left out, so the column indexes stay the same for both kinds of activity.
    DbgFactDev->setColumnHidden(2, !mixte);
    BtnAjout = bouton("BtnAjout", ec("Ajouter ligne de contrat"), ec("Ajouter une ligne (Ctrl+Ins)"));
    BtnModif = bouton("BtnModif", ec("Modifier ligne de contrat"), ec("Modifier la ligne (Ctrl+M)"));
    BtnSupp = bouton("BtnSupp", ec("Supprimer ligne de contrat"), ec("Supprimer la ligne (Ctrl+Suppr)"));
    BtnUp = bouton("BtnUp", ec("Monter la ligne de contrat"), ec("Monter la ligne (Ctrl+U)"));
    BtnDown = bouton("BtnDown", ec("Descendre la ligne de contrat"), ec("Descendre la ligne (Ctrl+D)"));
    BtnFirst = BoutonOutil(this, "BtnFirst", ec("|<"), ec("Premier enregistrement"));
    BtnPrec = BoutonOutil(this, "BtnPrec", ec("<"), ec("Enregistrement précédent"));
    BtnSuiv = BoutonOutil(this, "BtnSuiv", ec(">"), ec("Enregistrement suivant"));
    BtnLast = BoutonOutil(this, "BtnLast", ec(">|"), ec("Dernier enregistrement"));

    // --- totals
    HCMntTotHT = etiquette(QString(), "HCMntTotHT");
    LblEcoPart = etiquette(QString(), "LblEcoPart");
    LblMntFactOpt = etiquette(QString(), "LblMntFactOpt");
    HCMntTot = etiquette(QString(), "HCMntTot");
    for (QLabel* l : {HCMntTotHT, LblEcoPart, LblMntFactOpt, HCMntTot}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
    }

    // --- commands
    BtnFDP_Eco_Part = bouton("BtnFDP_Eco_Part", ec("Frais de port && de dossier"),
                             ec("Saisir les frais de port, de dossier et l'escompte"));
    BtnCommentaire = bouton("BtnCommentaire", ec("Commentaire"), ec("Saisir le commentaire du contrat"));
    BtnFacturesAssociees =
        bouton("BtnFacturesAssociees", ec("Factures associées"), ec("Voir les factures du contrat"));
    BtnValider = bouton("BtnValider", ec("Valider"), ec("Valider le contrat"));
    BtnFacturer = bouton("BtnFacturer", ec("Facturer Echéance"), ec("Facturer l'échéance du contrat"));
    BtnCloturer = bouton("BtnCloturer", ec("Clôturer"), ec("Clôturer le contrat"));
    BtnImprimer = bouton("BtnImprimer", ec("Imprimer"), ec("Imprimer le contrat"));
    BtnApercu = bouton("BtnApercu", ec("Aperçu"), ec("Aperçu du contrat"));
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", ec("Enregistrer"))
                         .bulle(ec("Enregistrer le contrat"))
                         .minimum(110, 30)
                         .accent();
    BtnAnnuler = bouton("BtnAnnuler", ec("Annuler"), ec("Annuler la saisie"));
    BtnFermer = bouton("BtnFermer", ec("Fermer"), ec("Fermer la fenêtre"));

    // --- layout
    auto* racine = new QVBoxLayout(this);
    auto* haut = new QGridLayout;
    // Row counter of the header grid. The first widget of a new row uses ++r and the rest of that
    // row uses r, so rows 0 to 5 follow the order of the code and a row can be inserted without
    // renumbering the others.
    int r = 0;
    haut->addWidget(etiquette(ec("Client")), r, 0);
    haut->addWidget(EdRaisoc, r, 1, 1, 3);
    auto* boutonsClient = new QHBoxLayout;
    boutonsClient->addWidget(BtnSelectClient);
    boutonsClient->addWidget(BtnAjoutClient);
    boutonsClient->addWidget(BtnSelectDevisBdc);
    haut->addLayout(boutonsClient, r, 4, 1, 3);
    haut->addWidget(etiquette(ec("Contrat N°"), "LblFactDev"), ++r, 0);
    haut->addWidget(EdNumero, r, 1);
    haut->addWidget(CbxEntite, r, 2);
    auto* entite = new QHBoxLayout;
    entite->addWidget(EdAideEntite);
    entite->addWidget(BtnAideEntite);
    haut->addLayout(entite, r, 3);
    haut->addWidget(CbxFactureFinalisee, r, 4);
    haut->addWidget(CbxClos, r, 5);
    haut->addWidget(LblReference, ++r, 0);
    haut->addWidget(EdReference, r, 1, 1, 3);
    haut->addWidget(LblDateFacture, r, 4);
    haut->addWidget(EdDateFacture, r, 5);
    haut->addWidget(etiquette(ec("Date début contrat *")), ++r, 0);
    haut->addWidget(EdDateDebutContrat, r, 1);
    haut->addWidget(etiquette(ec("Date fin contrat")), r, 2);
    haut->addWidget(EdDateFinContrat, r, 3);
    haut->addWidget(etiquette(ec("Remise")), r, 4);
    auto* remise = new QHBoxLayout;
    remise->addWidget(EdTypeRemPrinc);
    remise->addWidget(EdRemise);
    remise->addWidget(LblUTRemise);
    haut->addLayout(remise, r, 5, 1, 2);
    haut->addWidget(etiquette(ec("Type de contrat *")), ++r, 0);
    auto* type = new QHBoxLayout;
    type->addWidget(EdTypeContrat, 1);
    type->addWidget(BtnAjoutTypeContrat);
    haut->addLayout(type, r, 1);
    haut->addWidget(etiquette(ec("Périodicité contrat *")), r, 2);
    haut->addWidget(EdPeriodicite, r, 3);
    haut->addWidget(etiquette(ec("Périodicité règlement *")), r, 4);
    haut->addWidget(EdPeriodiciteFacturation, r, 5, 1, 2);
    haut->addWidget(etiquette(ec("Mode de paiement")), ++r, 0);
    auto* paiement = new QHBoxLayout;
    paiement->addWidget(EdModePaiement, 1);
    paiement->addWidget(BtnAjoutModePaiement);
    haut->addLayout(paiement, r, 1);
    haut->setColumnStretch(1, 1);
    haut->setColumnStretch(3, 1);
    racine->addLayout(haut);
    racine->addWidget(DbgFactDev, 1);
    auto* lignes = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{BtnFirst, BtnPrec, BtnSuiv, BtnLast})
        lignes->addWidget(w);
    lignes->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnAjout, BtnModif, BtnSupp})
        lignes->addWidget(w);
    lignes->addStretch();
    racine->addLayout(lignes);
    auto* milieu = new QHBoxLayout;
    auto* commandes = new QVBoxLayout;
    commandes->addWidget(BtnFDP_Eco_Part);
    commandes->addWidget(BtnCommentaire);
    commandes->addWidget(BtnFacturesAssociees);
    commandes->addStretch();
    milieu->addLayout(commandes);
    // the moves beside, so that the window fits a 1024-pixel-wide screen
    auto* deplacements = new QVBoxLayout;
    deplacements->addWidget(BtnUp);
    deplacements->addWidget(BtnDown);
    deplacements->addStretch();
    milieu->addLayout(deplacements);
    milieu->addStretch();
    auto* totaux = new QGridLayout;
    const std::pair<const char*, QLabel*> lignesTotaux[] = {{"Total", HCMntTotHT},
                                                            {"Dont eco-part.", LblEcoPart},
                                                            {"Frais de port / dossier", LblMntFactOpt},
                                                            {"Total net de taxes", HCMntTot}};
    int t = 0;
    // t is used for the caption and incremented with the value, so the two share a row. The second
    // increment-free use must therefore stay first.
    for (const auto& [texte, valeur] : lignesTotaux) {
        totaux->addWidget(etiquette(QString::fromUtf8(texte)), t, 0);
        totaux->addWidget(valeur, t++, 1);
    }
    milieu->addLayout(totaux);
    racine->addLayout(milieu);
    auto* bas = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{BtnValider, BtnFacturer, BtnCloturer, BtnImprimer, BtnApercu})
        bas->addWidget(w);
    bas->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{BtnEnregistrer, BtnAnnuler, BtnFermer})
        bas->addWidget(w);
    racine->addLayout(bas);

    // --- handlers
    auto changement = [this] {
        if (!affichage_) {
            LireEntete();
            AfficherContrat();
        }
    };
    RelierGarde(BtnSelectClient, &QPushButton::clicked, this,
                &TFrmAjoutModContrats_Light::BtnSelectClientClick);
    RelierGarde(BtnSelectDevisBdc, &QPushButton::clicked, this,
                &TFrmAjoutModContrats_Light::BtnSelectDevisBdcClick);
    RelierGarde(BtnAjoutClient, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::BtnAjoutClientClick);
    RelierGarde(CbxEntite, &QCheckBox::clicked, this, [this](bool coche) {
        if (!coche)
            c_.entete.entite = ParamEnt ? ParamEnt->EntRaisoc() : QString();
        EdAideEntite->setEnabled(coche && !lectureSeule_);
        BtnAideEntite->setEnabled(coche && !lectureSeule_);
        AfficherContrat();
    });
    RelierGarde(BtnAideEntite, &QToolButton::clicked, this, [this] {
        const auto e = SelectEntite(this);
        c_.entete.entite = e && !e->isEmpty() ? *e : (ParamEnt ? ParamEnt->EntRaisoc() : QString());
        AfficherContrat();
    });
    // The rest of the header is read before the type is applied, since the redisplay at the end
    // would otherwise overwrite what was typed in the other fields.
    RelierGarde(EdTypeContrat, &QComboBox::activated, this, [this] {
        LireEntete();
        c_.ChoisirTypeContrat(CodeListe(EdTypeContrat));
        AfficherContrat();
    });
    RelierGarde(EdTypeRemPrinc, &QComboBox::activated, this, [this] {
        LireEntete();
        c_.ChoisirTypeRemise(EdTypeRemPrinc->currentData().toString());
        AfficherContrat();
        // Tested after AfficherContrat, which disables the amount when the type is "A"; for the
        // two other types the user can type the amount straight away.
        if (EdRemise->isEnabled())
            EdRemise->setFocus();
    });
    RelierGarde(EdRemise, &QLineEdit::editingFinished, this, changement);
    for (QComboBox* l : {EdPeriodicite, EdPeriodiciteFacturation, EdModePaiement})
        RelierGarde(l, &QComboBox::activated, this, changement);
    // The header is read before the list is refilled, so c_ remembers the type chosen so far.
    // Whatever the refill leaves selected, AfficherContrat then selects that code again.
    RelierGarde(BtnAjoutTypeContrat, &QToolButton::clicked, this, [this] {
        LireEntete();
        AjouterTypeContrat(this);
        RemplirListeCodes(EdTypeContrat,
                          ec("SELECT TYPE_CONTRAT, LIBELLE_CONTRAT FROM TYPE_CONTRATS ORDER BY TYPE_CONTRAT"),
                          true);
        AfficherContrat();
        EdTypeContrat->setFocus();
    });
    RelierGarde(BtnAjoutModePaiement, &QToolButton::clicked, this,
                &TFrmAjoutModContrats_Light::BtnAjoutModePaiementClick);
    RelierGarde(BtnAjout, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::ActCreerExecute);
    RelierGarde(BtnModif, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::ActModifierExecute);
    RelierGarde(BtnSupp, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::ActSupprimerExecute);
    RelierGarde(BtnUp, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::ActMonterExecute);
    RelierGarde(BtnDown, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::ActDescendreExecute);
    // The four moves pass a plain index and leave the bounds to SelectionnerLigne, which brings an
    // index outside the table back to the first or last line.
    RelierGarde(BtnFirst, &QToolButton::clicked, this, [this] { SelectionnerLigne(0); });
    RelierGarde(BtnPrec, &QToolButton::clicked, this, [this] { SelectionnerLigne(LigneCourante() - 1); });
    RelierGarde(BtnSuiv, &QToolButton::clicked, this, [this] { SelectionnerLigne(LigneCourante() + 1); });
    RelierGarde(BtnLast, &QToolButton::clicked, this,
                [this] { SelectionnerLigne(int(c_.lignes.size()) - 1); });
    // Keeps the line buttons right when the row changes by mouse or keyboard instead of through
    // SelectionnerLigne.
    connect(DbgFactDev, &QTableWidget::itemSelectionChanged, this, [this] { EtatLignes(); });
    RelierGarde(DbgFactDev, &QTableWidget::cellDoubleClicked, this, [this] {
        if (lectureSeule_) {
            MessageDlgErreur(ec("Ce contrat n'est plus modifiable"));
            return;
        }
        if (!c_.lignes.empty())
            ActModifierExecute();
    });
    RelierGarde(BtnFDP_Eco_Part, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::BtnFDPClick);
    RelierGarde(BtnCommentaire, &QPushButton::clicked, this,
                &TFrmAjoutModContrats_Light::BtnCommentaireClick);
    RelierGarde(BtnFacturesAssociees, &QPushButton::clicked, this, [this] {
        // A contract still under the temporary number has not been saved, so there is no number to
        // search invoices with. AfficherContrat disables the button on the same test.
        if (c_.entete.num != kNumTemporaire)
            AfficherFacturesContrat(c_.entete.num, this);
    });
    // Wrapped in a lambda because the method returns a bool for its other callers, which a click
    // has no use for.
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, [this] { BtnEnregistrerClick(); });
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::BtnValiderClick);
    RelierGarde(BtnFacturer, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::BtnFacturerClick);
    RelierGarde(BtnCloturer, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::BtnCloturerClick);
    RelierGarde(BtnApercu, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::BtnApercuClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::BtnImprimerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::BtnAnnulerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmAjoutModContrats_Light::BtnFermerClick);
    // Escape leaves by the cancel path, whereas the window's own close button goes through
    // closeEvent to BtnFermerClick, which offers to save.
    EchapAppelle([this] { BtnAnnulerClick(); });
    // The shortcuts go through the buttons, so the enabled states set by EtatLignes also rule the
    // keyboard: Ctrl+U on the first line does nothing, because BtnUp is disabled there.
    auto raccourci = [this](int touche, QPushButton* b) {
        Raccourci(touche, Qt::ControlModifier, [b] {
            if (b->isEnabled())
                b->click();
        });
    };
    raccourci(Qt::Key_Insert, BtnAjout);
    raccourci(Qt::Key_M, BtnModif);
    raccourci(Qt::Key_Delete, BtnSupp);
    raccourci(Qt::Key_U, BtnUp);
    raccourci(Qt::Key_D, BtnDown);

    // Each call places its second widget just after its first, so the pairs form a chain and must
    // stay in this order. To insert a widget, split one pair into two calls; a break in the chain
    // changes the Tab path.
    setTabOrder(BtnSelectClient, BtnAjoutClient);
    setTabOrder(BtnAjoutClient, BtnSelectDevisBdc);
    setTabOrder(BtnSelectDevisBdc, CbxEntite);
    setTabOrder(CbxEntite, BtnAideEntite);
    setTabOrder(BtnAideEntite, EdReference);
    setTabOrder(EdReference, EdDateFacture);
    setTabOrder(EdDateFacture, EdDateDebutContrat);
    setTabOrder(EdDateDebutContrat, EdDateFinContrat);
    setTabOrder(EdDateFinContrat, EdTypeRemPrinc);
    setTabOrder(EdTypeRemPrinc, EdRemise);
    setTabOrder(EdRemise, EdTypeContrat);
    setTabOrder(EdTypeContrat, BtnAjoutTypeContrat);
    setTabOrder(BtnAjoutTypeContrat, EdPeriodicite);
    setTabOrder(EdPeriodicite, EdPeriodiciteFacturation);
    setTabOrder(EdPeriodiciteFacturation, EdModePaiement);
    setTabOrder(EdModePaiement, DbgFactDev);
    setTabOrder(DbgFactDev, BtnAjout);
    setTabOrder(BtnAjout, BtnModif);
    setTabOrder(BtnModif, BtnSupp);
    setTabOrder(BtnSupp, BtnUp);
    setTabOrder(BtnUp, BtnDown);
    setTabOrder(BtnDown, BtnFDP_Eco_Part);
    setTabOrder(BtnFDP_Eco_Part, BtnCommentaire);
    setTabOrder(BtnCommentaire, BtnFacturesAssociees);
    setTabOrder(BtnFacturesAssociees, BtnValider);
    setTabOrder(BtnValider, BtnFacturer);
    setTabOrder(BtnFacturer, BtnCloturer);
    setTabOrder(BtnCloturer, BtnImprimer);
    setTabOrder(BtnImprimer, BtnApercu);
    setTabOrder(BtnApercu, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);

    // Comes after the lists are filled, since a code can be selected in a list only once its entry
    // is there.
    AfficherContrat();
    // What the form shows is what it holds (a payment mode stored by its label reads back as its
    // code): opening and closing without a change asks nothing.
    if (!lectureSeule_) {
        LireEntete();
        // Copying the header is enough: lines and options do not pass through widgets of this
        // window, so they are still equal in c_ and stocke_ since construction.
        stocke_.entete = c_.entete;
    }
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(1180, 700);
}

TFrmAjoutModContrats_Light::~TFrmAjoutModContrats_Light() {
    // Runs in the destructor's body, while the members and the child widgets still exist; Qt
    // deletes the children later, in the base class destructor.
    DetacherControles(this);
}

// ---------------------------------------------------------------------------------------------

void TFrmAjoutModContrats_Light::AfficherContrat() {
    // Raised for the whole refill, since writing to the widgets or disabling one can raise signals
    // whose handlers would read the form back. It must come down again at the end, or later
    // entries would be ignored by the shared change handler.
    affichage_ = true;
    const EnteteContrat& e = c_.entete;
    const bool edition = !lectureSeule_;
    // Settings objects may be absent; a missing ParamGene counts as each of these options being
    // off.
    const bool reference = ParamGene && ParamGene->SaisieReference();
    const bool multi = ParamGene && ParamGene->MultiEntites();
    const QString societe = ParamEnt ? ParamEnt->EntRaisoc() : QString();
    EdRaisoc->setText(e.cliRaisoc);
    EdNumero->setText(e.num);
    EdReference->setText(e.ref);
    EdDateFacture->setDate(e.date);
    EdDateDebutContrat->setDate(e.debut);
    EdDateFinContrat->setDate(e.fin);
    // findData gives -1 for a code that is not in the list, and max turns it into 0, "Aucune".
    // LireEntete would then read "A" back.
    EdTypeRemPrinc->setCurrentIndex(std::max(0, EdTypeRemPrinc->findData(e.typeRemise)));
    EcrireNombre(EdRemise, e.remise, 2);
    // The sign beside the amount follows the type, so 10 reads as 10 % or 10 €; without a discount
    // it is empty.
    LblUTRemise->setText(e.typeRemise == QLatin1String("P")   ? ec("%")
                         : e.typeRemise == QLatin1String("M") ? ec("€")
                                                              : QString());
    ChoisirCode(EdTypeContrat, e.typeContrat);
    ChoisirCode(EdPeriodicite, e.periodicite);
    ChoisirCode(EdPeriodiciteFacturation, e.periodiciteFact);
    ChoisirCode(EdModePaiement, e.typePaiement);
    CbxFactureFinalisee->setChecked(e.valide);
    CbxClos->setChecked(e.clos);
    const bool autreEntite = !e.entite.isEmpty() && e.entite != societe;
    CbxEntite->setChecked(autreEntite);
    EdAideEntite->setText(e.entite);
    for (QWidget* w : std::initializer_list<QWidget*>{CbxEntite, EdAideEntite, BtnAideEntite})
        w->setVisible(multi);
    CbxEntite->setEnabled(edition);
    EdAideEntite->setEnabled(edition && autreEntite);
    BtnAideEntite->setEnabled(edition && autreEntite);
    // Visibility alone depends on the setting. The hidden field is still filled above and read
    // back by LireEntete, so a contract that has a reference keeps it when the option is off.
    LblReference->setVisible(reference);
    EdReference->setVisible(reference);

    // General rule first: editable or not. The exceptions follow and must stay after this loop,
    // because they narrow what it has just enabled, as for BtnSelectDevisBdc. The buttons that act
    // on lines are left to EtatLignes.
    for (QWidget* w : std::initializer_list<QWidget*>{
             BtnSelectClient, BtnAjoutClient, BtnSelectDevisBdc, EdReference, EdDateFacture, EdTypeRemPrinc,
             EdDateDebutContrat, EdDateFinContrat, EdTypeContrat, EdPeriodicite, EdPeriodiciteFacturation,
             EdModePaiement, BtnAjoutTypeContrat, DbgFactDev, BtnEnregistrer, BtnAnnuler, BtnFDP_Eco_Part,
             BtnCommentaire})
        w->setEnabled(edition);
    BtnAjoutModePaiement->setEnabled(edition && OuvreurDisponible(ec("TFrmAjoutModPai")));
    // A quote becomes a new contract only.
    BtnSelectDevisBdc->setEnabled(edition && e.num == kNumTemporaire);
    // With type "A" the amount has no meaning, and LireEntete forces it to 0.
    EdRemise->setEnabled(edition && e.typeRemise != QLatin1String("A"));

    // "Valider", "Facturer Echéance", "Clôturer" by the contract's state.
    BtnValider->setEnabled(!e.valide && !e.clos);
    BtnFacturer->setEnabled(!e.clos);
    BtnCloturer->setEnabled(e.valide && !e.clos);
    BtnFacturesAssociees->setEnabled(e.num != kNumTemporaire);
    // The contract's layouts are drawn by the printing subsystem once it registers them.
    BtnApercu->setEnabled(ApercuDocumentDisponible(ec("CO")));
    // One way of printing is enough to enable the button; BtnImprimerClick prefers the one with a
    // choice when both exist.
    BtnImprimer->setEnabled(ImpressionDocumentDisponible(ec("CO")) ||
                            ChoixImpressionDocumentDisponible(ec("CO")));
    // Ends the refill with the table, the totals and the line buttons, so callers of
    // AfficherContrat need not refresh these themselves.
    AfficherLignes();
    affichage_ = false;
}

void TFrmAjoutModContrats_Light::AfficherLignes() {
    // Read before the row count changes, since resizing the table can move or drop its current
    // row.
    const int courante = LigneCourante();
    // Without this, resizing and selecting would run EtatLignes on a table in the middle of being
    // rebuilt. The block lasts until the method returns, which is why EtatLignes is called
    // directly at the end.
    const QSignalBlocker bloque(DbgFactDev);
    DbgFactDev->setRowCount(int(c_.lignes.size()));
    // The third decimal applies to unit prices alone; the gross total, discount and net total stay
    // at two.
    const int dec = ParamGene && ParamGene->Get3Dec() ? 3 : 2;
    const QString prix = dec == 3 ? ec("### ##0.000;-### ##0.000;0.000") : ec("### ##0.00;-### ##0.00;0.00");
    const QString montant = ec("### ##0.00;-### ##0.00;0.00");
    for (int r = 0; r < int(c_.lignes.size()); ++r) {
        const LigneContratEdition& l = c_.lignes[std::size_t(r)];
        const QString type = l.typeRemise == QLatin1String("P")   ? ec("En %")
                             : l.typeRemise == QLatin1String("M") ? ec("En €uros")
                                                                  : ec("Aucune");
        // One entry per column, in heading order. Gross and net are computed by the line itself,
        // so the table shows results and holds nothing that has to be read back.
        const QStringList valeurs{l.artCode,
                                  l.designationTxt,
                                  l.typeArt,
                                  core::formatFloat(ec("### ##0.###"), l.qte),
                                  l.unite,
                                  core::formatFloat(prix, l.pu),
                                  core::formatFloat(montant, l.brut()),
                                  type,
                                  core::formatFloat(montant, l.remise),
                                  core::formatFloat(montant, l.net())};
        for (int col = 0; col < valeurs.size(); ++col) {
            auto* item = new QTableWidgetItem(valeurs.at(col));
            // Right-aligns the figures, columns 3, 5, 6, 8 and 9; the unit (4) and the discount
            // type (7) lie among them but are text.
            if (col >= 3 && col != 4 && col != 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so nothing
            // has to be freed here.
            DbgFactDev->setItem(r, col, item);
        }
    }
    // The empty case is excluded because the upper bound would be -1, below the lower bound 0,
    // which std::clamp does not allow.
    if (!c_.lignes.empty())
        DbgFactDev->selectRow(std::clamp(courante, 0, int(c_.lignes.size()) - 1));
    AfficherTotaux();
    EtatLignes();
}

void TFrmAjoutModContrats_Light::AfficherTotaux() {
    // The amounts are asked from c_ at each refresh and not kept in the window. BtnFDPClick calls
    // this method alone, because options change the totals but neither the header nor the lines.
    HCMntTotHT->setText(ecMontant(c_.TotalLignes()));
    LblEcoPart->setText(ecMontant(c_.TotalEcoPart()));
    LblMntFactOpt->setText(ecMontant(c_.MontantFrais()));
    HCMntTot->setText(ecMontant(c_.MontantNet()));
}

void TFrmAjoutModContrats_Light::EtatLignes() {
    // With three lines and the first one current, BtnUp, BtnFirst and BtnPrec are off while
    // BtnDown, BtnSuiv and BtnLast are on. The four navigation buttons ignore edition: in view
    // mode the table is disabled, and they remain the way to move through the lines.
    const int n = int(c_.lignes.size());
    const int i = LigneCourante();
    const bool edition = !lectureSeule_;
    BtnAjout->setEnabled(edition);
    BtnModif->setEnabled(edition && n > 0);
    BtnSupp->setEnabled(edition && n > 0);
    BtnUp->setEnabled(edition && n >= 2 && i > 0);
    BtnDown->setEnabled(edition && n >= 2 && i >= 0 && i < n - 1);
    BtnFirst->setEnabled(n > 0 && i > 0);
    BtnPrec->setEnabled(n > 0 && i > 0);
    BtnSuiv->setEnabled(n > 0 && i < n - 1);
    BtnLast->setEnabled(n > 0 && i < n - 1);
}

// Gives -1 just when the contract has no line, so callers can test for a negative index. A table
// without a current row counts as being on the first line. The upper limit matters when c_ has
// shrunk before the table is redrawn: with three lines and row 2 deleted, the table still says 2
// and the result is 1.
int TFrmAjoutModContrats_Light::LigneCourante() const {
    if (c_.lignes.empty())
        return -1;
    const int r = DbgFactDev->currentRow();
    return r < 0 ? 0 : std::min(r, int(c_.lignes.size()) - 1);
}

// Accepts an index out of range and clamps it, which lets callers pass i - 1, i + 1 or the index
// of a line just deleted.
void TFrmAjoutModContrats_Light::SelectionnerLigne(int index) {
    if (c_.lignes.empty())
        return;
    DbgFactDev->selectRow(std::clamp(index, 0, int(c_.lignes.size()) - 1));
    // Called explicitly because selecting the row that is already selected raises no signal,
    // although the number of lines may have changed.
    EtatLignes();
}

void TFrmAjoutModContrats_Light::LireEntete() {
    // When the contract is read-only, c_ stays exactly as loaded; reading back could alter a value
    // that a widget does not show faithfully, such as a code missing from its list.
    if (lectureSeule_)
        return;
    // Takes the fields that are typed or chosen directly in the window. Client, entity, number,
    // free text and the validated and closed states are not read here: the handlers that change
    // them write them into c_ themselves.
    EnteteContrat& e = c_.entete;
    e.ref = EdReference->text();
    e.date = EdDateFacture->Date();
    e.debut = EdDateDebutContrat->Date();
    e.fin = EdDateFinContrat->Date();
    e.typeRemise = EdTypeRemPrinc->currentData().toString();
    // A leftover amount is dropped when the type is "A", so a contract without discount holds 0
    // and not the last figure typed.
    e.remise = e.typeRemise == QLatin1String("A") ? 0 : NombreChamp(EdRemise);
    // A percentage is capped at 100: 120 becomes 100. An amount in euros is not limited here.
    if (e.typeRemise == QLatin1String("P"))
        e.remise = std::min(e.remise, 100.0);
    e.typeContrat = CodeListe(EdTypeContrat);
    e.periodicite = CodeListe(EdPeriodicite);
    e.periodiciteFact = CodeListe(EdPeriodiciteFacturation);
    e.typePaiement = CodeListe(EdModePaiement);
}

void TFrmAjoutModContrats_Light::BtnAjoutModePaiementClick() {
    // The typed header is saved into c_ before the other window opens. Afterwards a newly added
    // mode replaces the one held, and with an empty result the earlier one stays, so
    // AfficherContrat selects the right entry in the refilled list.
    LireEntete();
    OuvrirFenetre(ec("TFrmAjoutModPai"), this);
    const QString nouveau = RemplirListeNouveau(
        EdModePaiement, ec("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY LIBELLE"), true);
    if (!nouveau.isEmpty())
        c_.entete.typePaiement = nouveau;
    AfficherContrat();
    EdModePaiement->setFocus();
}

// Focus goes to the widget of that name among the children. An unknown name, or a field that is
// hidden or disabled, leaves the focus where it is, so callers need not check the settings that
// hide fields.
void TFrmAjoutModContrats_Light::MontrerControle(const QString& nom) {
    if (auto* w = findChild<QWidget*>(nom))
        if (w->isVisible() && w->isEnabled())
            w->setFocus();
}

// Compares the contract in memory with the last loaded or saved state. It does not look at the
// widgets: a header field typed since the last LireEntete counts only after that method has run,
// as BtnFermerClick does first.
bool TFrmAjoutModContrats_Light::Modifie() const {
    return !(c_.entete == stocke_.entete) || !(c_.lignes == stocke_.lignes) ||
           !(c_.options == stocke_.options);
}

// ---------------------------------------------------------------------------------------------

void TFrmAjoutModContrats_Light::OuvrirLigne(std::optional<int> index) {
    // The line window works directly on c_ and can post several lines before it closes. The header
    // is therefore brought up to date first, and the table is redrawn whatever way the window was
    // left.
    LireEntete();
    TFrmAjoutLigContrat f(c_, index, this);
    f.exec();
    AfficherLignes();
    // Moves to the line last posted. When none was, the row that AfficherLignes kept stays
    // selected.
    if (f.Index())
        SelectionnerLigne(*f.Index());
}

void TFrmAjoutModContrats_Light::ActCreerExecute() {
    if (!lectureSeule_)
        OuvrirLigne(std::nullopt);
}

void TFrmAjoutModContrats_Light::ActModifierExecute() {
    // LigneCourante is -1 on a contract without lines, where there is nothing to open.
    if (!lectureSeule_ && LigneCourante() >= 0)
        OuvrirLigne(LigneCourante());
}

void TFrmAjoutModContrats_Light::ActSupprimerExecute() {
    const int i = LigneCourante();
    if (lectureSeule_ || i < 0)
        return;
    // Removes the line from memory alone; the database changes at the next save, and cancelling
    // brings the line back.
    c_.SupprimerLigne(i);
    AfficherLignes();
    // Selects the line that took the deleted one's place, or the new last one. With three lines,
    // deleting index 2 leaves two, and 2 is clamped to 1. When no line is left this does nothing.
    SelectionnerLigne(i);
}

void TFrmAjoutModContrats_Light::ActMonterExecute() {
    const int i = LigneCourante();
    // MonterLigne tells whether the line moved, and a refusal leaves table and selection alone.
    // AfficherLignes keeps the row number, not the line, so the selection is then moved to i - 1
    // to follow it. Repeated presses thus carry the same line up.
    if (!lectureSeule_ && c_.MonterLigne(i)) {
        AfficherLignes();
        SelectionnerLigne(i - 1);
    }
}

void TFrmAjoutModContrats_Light::ActDescendreExecute() {
    const int i = LigneCourante();
    if (!lectureSeule_ && c_.DescendreLigne(i)) {
        AfficherLignes();
        // As for moving up, the selection follows the line, here to the row below.
        SelectionnerLigne(i + 1);
    }
}

void TFrmAjoutModContrats_Light::BtnAjoutClientClick() {
    LireEntete();
    // The flag tells the dialog that no client has been entered from this window yet. It drops
    // after the first success, so cancelling leaves the next attempt a first one.
    if (AjoutClientContrat(c_, premiereSaisieClient_, this))
        premiereSaisieClient_ = false;
    AfficherContrat();
}

void TFrmAjoutModContrats_Light::BtnSelectClientClick() {
    LireEntete();
    const auto client = SelectClient();
    // Picks the field that is really shown: the reference is hidden when its setting is off, and
    // the date takes its place.
    auto focus = [this] {
        MontrerControle(ParamGene && ParamGene->SaisieReference() ? ChampsContrat::Reference
                                                                  : ec("EdDateFacture"));
    };
    if (!client) {
        focus();
        return;
    }
    double remise = 0;
    // Fills the client's data into c_ and gives back the client's usual discount through the
    // pointer. That discount is not applied by this call's result; the user is asked below.
    if (!c_.AppliquerClient(client->code, &remise)) {
        MessageDlgErreur(ec("Aucun client sélectionné, veuillez le saisir manuellement"));
        focus();
        return;
    }
    // remise is a percentage, so 5 is passed as 0.05 to the picture that shows a percent sign,
    // while the header takes 5 with type "P". Asked just for a positive discount; a refusal leaves
    // the header's discount as it is.
    if (remise > 0 && MessageDlgInfoAsk(ec("Une remise de ") +
                                            core::formatFloat(ec("##0.00%;-##0.00%;0.00%"), remise / 100) +
                                            ec(" est paramétrée pour ce client"),
                                        ec("Voulez-vous l'appliquer sur ce contrat ?"))) {
        c_.entete.typeRemise = ec("P");
        c_.entete.remise = remise;
    }
    AfficherContrat();
}

void TFrmAjoutModContrats_Light::BtnSelectDevisBdcClick() {
    LireEntete();
    // Looks for at least one quote or order before opening the selection, so that the user gets a
    // message instead of an empty list.
    if (!ValeurParametree(ec(" Select DF_NUM  From FACTDEV  Where DF_TYPE in ('DV','BC')"), {}).isValid()) {
        MessageDlgErreur(ec("Aucun devis ou bon de commande existant"));
        return;
    }
    const auto devis = SelectDevis(true, this);
    if (!devis)
        return;
    // The number is taken at the save, in its transaction; the header dialog shows it pending.
    const auto entete = SaisirEnteteContratDevis(kNumTemporaire, this);
    if (!entete)
        return;
    // The import works on a copy. If the database fails halfway, c_ still holds the contract as it
    // was, header entries included, and the user can carry on. The copy replaces c_ once the
    // import has gone through.
    TContratEdition copie = c_;
    try {
        copie.ReprendreDevis(devis->numero, devis->type, *entete);
    } catch (const EDatabaseError& erreur) {
        MessageDlgErreur(erreur.message());
        return;
    }
    c_ = std::move(copie);
    AfficherContrat();
    // The lines have been replaced, so the row selected before means nothing any more; start again
    // from the first.
    SelectionnerLigne(0);
}

void TFrmAjoutModContrats_Light::BtnFDPClick() {
    const int activite = ParamEnt ? ParamEnt->Activite() : -1;
    // The dialog is refused for these activities unless the Escompte setting is on, since the same
    // window also takes the discount for early payment. Without company settings the activity is
    // -1, which is not in the list, and the dialog opens.
    if (QList<int>{0, 5, 10, 15, 20, 30}.contains(activite) && !(ParamGene && ParamGene->Escompte())) {
        MessageDlgErreur(ec("Vous n'avez pas d'activité de service paramétrée, vous ne pouvez donc pas "
                            "saisir de frais de port ou de "
                            "frais de dossier dans les factures Vous devez cocher l'une des cases à cocher "
                            "\"Services...\" dans le "
                            "paramétrage de l'entreprise afin de pouvoir saisir des frais de port ou de "
                            "dossier sur les factures"));
        return;
    }
    // The options dialog receives the contract, so it must see the header as it is typed now.
    LireEntete();
    if (const auto o = SaisirOptionsContrat(c_, this)) {
        c_.options = *o;
        AfficherTotaux();
    }
}

void TFrmAjoutModContrats_Light::BtnCommentaireClick() {
    // The free text appears in no widget of this window, so nothing is redisplayed after the
    // change.
    LireEntete();
    if (const auto t = SaisirCommentaireContrat(c_.entete.texteLibre, this))
        c_.entete.texteLibre = *t;
}

// ---------------------------------------------------------------------------------------------

bool TFrmAjoutModContrats_Light::BtnEnregistrerClick() {
    // Nothing to save counts as success, so callers can use the result simply as leave to go on.
    if (lectureSeule_)
        return true;
    LireEntete();
    // A Controle tests true when it refuses. The check runs on c_, after the widgets have been
    // read, and the focus goes to the field it names.
    if (const Controle refus = c_.ControleEnregistrement()) {
        AppliquerControle(refus, [this](const QString& nom) { MontrerControle(nom); });
        return false;
    }
    // When the save does not go through, stocke_ is left alone, so the contract still counts as
    // changed and closing will ask again.
    if (!c_.Enregistrer(DialoguesEnregistrement(this)))
        return false;
    // Taken after the save so that it includes what saving wrote into c_, such as the final
    // number. From here Modifie is false.
    stocke_ = c_;
    majTableauBord_ = true;
    // The number is now real, so the redisplay shows it, enables BtnFacturesAssociees and turns
    // off the import from a quote.
    AfficherContrat();
    SelectionnerLigne(0);
    return true;
}

bool TFrmAjoutModContrats_Light::EnregistrerAvant() {
    // A contract that is read-only, validated or closed is used as stored. Otherwise it is saved
    // even without a change, which guarantees a real number and a stored state equal to the screen
    // before the steps that work by number.
    if (lectureSeule_ || c_.entete.valide || c_.entete.clos)
        return true;
    return BtnEnregistrerClick();
}

void TFrmAjoutModContrats_Light::BtnValiderClick() {
    // The save comes before the question, so answering no leaves the contract saved but not
    // validated.
    if (!EnregistrerAvant())
        return;
    if (!MessageDlgInfoAsk(ec("ATTENTION, si vous validez ce contrat, celui-ci ne sera plus modifiable"),
                           ec("Confirmez-vous la validation ?")))
        return;
    // The database is updated first. If that throws, the lines below do not run, and the window
    // goes on showing an editable contract.
    TMdContrats::Valider(c_.entete.num);
    c_.entete.valide = true;
    // The flag just set is copied too, so it does not count as a pending change. lectureSeule_
    // must be set before AfficherContrat, which derives the enabled states from it.
    stocke_ = c_;
    lectureSeule_ = true;
    majTableauBord_ = true;
    AfficherContrat();
    // Asked once validation is done: a refusal here, or billing abandoned in its dialogs, does not
    // undo it.
    if (MessageDlgInfoAsk(ec("Voulez-vous créer la facture associée à ce contrat ?"), QString()))
        FacturerEcheanceContrat(c_.entete.num, OrigineFacturation::EditeurValider,
                                DialoguesFacturationContrat(this));
}

void TFrmAjoutModContrats_Light::BtnFacturerClick() {
    if (!EnregistrerAvant())
        return;
    const ResultatFacturation r = FacturerEcheanceContrat(c_.entete.num, OrigineFacturation::EditeurFacturer,
                                                          DialoguesFacturationContrat(this));
    // Billing can validate the contract or create an invoice, both in the database and behind c_.
    // In either case the contract is loaded again instead of patched; if nothing came of it, the
    // contract in memory is kept.
    if (r.valide || !r.facture.isEmpty()) {
        c_ = TContratEdition::Charger(c_.entete.num);
        stocke_ = c_;
        lectureSeule_ = c_.entete.valide || c_.entete.clos;
        majTableauBord_ = true;
        AfficherContrat();
    }
}

void TFrmAjoutModContrats_Light::BtnCloturerClick() {
    if (!EnregistrerAvant())
        return;
    const QString num = c_.entete.num;
    // A contract without an invoice can be deleted instead of closed. Answering no does not stop
    // here: it goes on to the normal closing, with its own confirmation.
    if (!TMdContrats::Facture(num) && MessageDlgInfoAsk(ec("Aucune facturation effectuée pour ce contrat"),
                                                        ec("Souhaitez-vous le supprimer ?"))) {
        TMdContrats::SupprimerNonFacture(num);
        // The contract no longer exists in the database, so its number is cleared from memory.
        // ferme_ is set before accept so that a close event is not sent back to BtnFermerClick,
        // which could offer to save it again.
        c_.entete.num.clear();
        majTableauBord_ = true;
        ferme_ = true;
        accept();
        return;
    }
    if (!MessageDlgInfoAsk(ec("ATTENTION, si vous cloturez ce contrat, celui-ci ne sera plus modifiable"),
                           ec("Confirmez-vous la cloture ?")))
        return;
    // Last chance to give up: without an end date nothing has been written yet. The start date is
    // passed along to the dialog.
    const auto fin = SaisirDateFinContrat(num, c_.entete.debut, this);
    if (!fin)
        return;
    TMdContrats::Cloturer(num, *fin);
    // The date and state just stored are mirrored in c_ by hand, since the contract is not loaded
    // again; both must match what Cloturer received.
    c_.entete.fin = *fin;
    c_.entete.clos = true;
    stocke_ = c_;
    lectureSeule_ = true;
    majTableauBord_ = true;
    AfficherContrat();
}

// A contract is printed as stored: a new one saved once the user agrees, changes saved first.
bool TFrmAjoutModContrats_Light::EnregistrePourSortie() {
    // For a contract not yet saved, a refusal or a failed save ends the output here, so the
    // callers do not print under the temporary number.
    if (c_.entete.num == kNumTemporaire &&
        !(MessageDlgInfoAsk(ec("Vous devez enregistrer votre contrat avant de pouvoir l'imprimer"),
                            ec("Confirmez-vous son enregistrement ?")) &&
          BtnEnregistrerClick()))
        return false;
    // A successful save has just made stocke_ equal to c_, so a new contract is not saved a second
    // time.
    return !Modifie() || BtnEnregistrerClick();
}

void TFrmAjoutModContrats_Light::BtnApercuClick() {
    if (!ApercuDocumentDisponible(ec("CO")))
        return;
    if (!EnregistrePourSortie())
        return;
    // Built after the save, because a new contract receives its number there.
    AfficherApercuDocument(this, {c_.entete.num, ec("CO"), 0, c_.entete.cliCode});
}

void TFrmAjoutModContrats_Light::BtnImprimerClick() {
    // Printing with a choice comes first; direct printing is the fallback. With neither registered
    // the method returns before asking for a save that would serve no purpose.
    const bool choix = ChoixImpressionDocumentDisponible(ec("CO"));
    if (!choix && !ImpressionDocumentDisponible(ec("CO")))
        return;
    if (!EnregistrePourSortie())
        return;
    const TDocumentApercu d{c_.entete.num, ec("CO"), 0, c_.entete.cliCode};
    if (choix)
        ImprimerDocumentAvecChoix(this, d);
    else
        ImprimerDocument(this, d, false);
    majTableauBord_ = true;
}

void TFrmAjoutModContrats_Light::BtnAnnulerClick() {
    if (!lectureSeule_ && Modifie() && ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(ec("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    // Goes back to the last loaded or saved state: saves made earlier in this window stay, and
    // what came after is dropped.
    c_ = stocke_;
    ferme_ = true;
    reject();
}

void TFrmAjoutModContrats_Light::BtnFermerClick() {
    // The header is read first so that text still in the fields counts as a change. Yes saves, and
    // a refused save keeps the window open with the entry intact; no restores the stored state.
    // Both ways then end in accept, unlike BtnAnnulerClick, which rejects.
    if (!lectureSeule_) {
        LireEntete();
        if (Modifie()) {
            if (MessageDlgInfoAsk(ec("Attention, des modifications sont en cours"),
                                  ec("Voulez-vous les enregistrer avant de quitter ?"))) {
                if (!BtnEnregistrerClick())
                    return;
            } else {
                c_ = stocke_;
            }
        }
    }
    ferme_ = true;
    accept();
}

void TFrmAjoutModContrats_Light::closeEvent(QCloseEvent* e) {
    // Set by the methods that have already settled what happens to the changes, so the event is
    // let through without a second question.
    if (ferme_) {
        TForm::closeEvent(e);
        return;
    }
    // A close from the window frame is refused and handed to BtnFermerClick, which asks, saves if
    // wanted and closes the dialog itself. If the save is refused, the ignored event leaves the
    // window open.
    e->ignore();
    BtnFermerClick();
}
