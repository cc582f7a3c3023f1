// The header page of the header designer: the page preview and its placing with the mouse.
#include "common/core/MessageDlg.h"
#include "common/ui/Bouton.h"
#include "common/ui/Images.h"
#include "common/ui/RelierGarde.h"
#include "settings/objects/CouleurFact.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TPrefixe.h"
#include "setup/ui/ApercuEntete.h"
#include "setup/ui/FParamEdtCadre.h"
#include "setup/ui/FParamEdtElement.h"
#include "setup/ui/FParamEdtImage.h"
#include "setup/ui/FParamEdtPages.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Places of the preview's elements that the layout does not keep (or has not kept yet).
constexpr QRect kPlaceLigne(140, 10, 2, 90);
// Fallback place of the reference table's header row, in preview pixels. Ouvrir uses it when the
// stored table has no width or height, and construireApercu takes its width for the first spread
// of the columns.
constexpr QRect kPlaceEntete(30, 190, 704, 20);

// The page preview: the top of an A4 page, its millimetre rulers and grid, and the band where the
// body of the page begins.
class TApercuPage : public QFrame {
public:
    // The fixed size matters: the preview's elements are placed in this widget's own pixels with
    // no layout, so their coordinates must not shift when the window is resized.
    explicit TApercuPage(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("AdvPanel9"));
        setFixedSize(948, 430);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
        setPalette(p);
    }

protected:
    // Lengths go through PixelsDepuisMm, so sheet, grid, rulers and band keep one scale. The order
    // is the stacking: white sheet, grid lines, ruler figures, then the band below 100 mm. The
    // elements are child widgets and so show above this drawing.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int page = PixelsDepuisMm(210), entete = PixelsDepuisMm(100);
        p.fillRect(QRect(0, 0, page, entete), Qt::white);
        p.setPen(QColor(0xD8, 0xD8, 0xD8));
        for (int mm = 10; mm <= 200; mm += 10)
            p.drawLine(PixelsDepuisMm(mm), 0, PixelsDepuisMm(mm), entete);
        // Stops at 90 mm, since the line at 100 mm is the top edge of the band. The figures
        // further down do go to 100, because each is written 2 pixels above its line and so still
        // falls on the white part.
        for (int mm = 10; mm < 100; mm += 10)
            p.drawLine(0, PixelsDepuisMm(mm), page, PixelsDepuisMm(mm));
        QFont f = font();
        f.setPixelSize(9);
        p.setFont(f);
        p.setPen(Qt::gray);
        for (int mm = 10; mm <= 200; mm += 10)
            p.drawText(PixelsDepuisMm(mm) + 2, 9, QString::number(mm));
        for (int mm = 10; mm <= 100; mm += 10)
            p.drawText(2, PixelsDepuisMm(mm) - 2, QString::number(mm));
        // The band runs over the whole width of the widget, past the 210 mm of the sheet, and
        // takes the height left under the 100 mm limit.
        const QRect bande(0, entete, width(), height() - entete);
        p.fillRect(bande, QColor(0x9C, 0x5A, 0x18).lighter(170));
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x5A, 0x3A, 0x10));
        p.drawText(bande, Qt::AlignCenter,
                   QStringLiteral("ZONE CORPS DE PAGE - ONGLET SUIVANT POUR LE PARAMETRAGE"));
    }
};

// The stamp of a paid document.
QPixmap imagePaye() {
    // Drawn at 100 x 40, the very size ImgPaye is given, so the label shows it without cropping or
    // scaling. The fill comes first because a new QPixmap holds undefined pixels.
    QPixmap p(100, 40);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0xC0, 0x20, 0x20), 3));
    // Pulled in by 2 pixels on each side: half of the 3-pixel pen falls outside the rectangle and
    // would otherwise be cut at the pixmap's edge.
    g.drawRoundedRect(p.rect().adjusted(2, 2, -2, -2), 6, 6);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(22);
    f.setBold(true);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("PAYÉ"));
    return p;
}

// The parent owns the label. It joins no layout, so the caller has to place and size it; the
// object name is what findChild looks up later.
QLabel* texte(QWidget* parent, const char* nom, const QString& t) {
    auto* l = new QLabel(t, parent);
    l->setObjectName(QLatin1String(nom));
    return l;
}

// Zones are the numbers ZoneCadre returns: 0 to 7 resize the frame, 8 moves it. The default branch
// therefore serves 8; 9, which stands for no zone, is filtered out by MouseCadre before the call.
Qt::CursorShape curseurZone(int zone) {
    switch (zone) {
    case 4:
    case 6:
        return Qt::SizeFDiagCursor;
    case 5:
    case 7:
        return Qt::SizeBDiagCursor;
    case 0:
    case 1:
        return Qt::SizeVerCursor;
    case 2:
    case 3:
        return Qt::SizeHorCursor;
    default:
        return Qt::SizeAllCursor;
    }
}

// Elements of the list by kind.
bool estTexte(int entree) {
    // The number is the row in CbxSelection, where row 0 is the prompt, so row n describes
    // ElementsEntete()[n - 1]. These tests depend on the order of that list: inserting an element
    // there means renumbering here. Rows 1 and 2, the line and the logo, belong to none of the
    // three groups and are handled by index in BtnParametrerClick.
    return (entree >= 3 && entree <= 12) || entree == 14 || entree == 16 || entree == 18 || entree == 20 ||
           entree == 22 || entree == 26 || entree == 28;
}
bool estLibelle(int entree) {
    // Each caption row stands just before a row of plain text: 13 before 14, 15 before 16, and so
    // on to 25 before 26. A caption differs from a text in that its wording is edited and stored
    // too.
    return entree == 13 || entree == 15 || entree == 17 || entree == 19 || entree == 21 || entree == 25;
}
bool sansParametres(int entree) {
    // Rows with nothing to set: CbxSelectionChange disables the button for them and
    // BtnParametrerClick returns at once.
    return entree == 23 || entree == 27 || entree == 29;
}

// The three tables share one index: entry i is the same column in the header row, the values row
// and the sample texts, and also in the Libelles and Affiche of TableauReference.
const char* const kLibellesColonnes[5] = {"EdNumero", "EdDate", "EdClient", "EdReglement", "EdEcheance"};
const char* const kValeursColonnes[5] = {"EdValNumero", "EdValDate", "EdValClient", "EdValReglement",
                                         "EdValEcheance"};
const char* const kExemplesValeurs[5] = {"FA-2024-00012", "12/03/2024", "CL00001", "Chèque", "11/04/2024"};

} // namespace

// The element being placed with the mouse.
struct TPageParamEdtEntete::Glisse {
    // The frame held by the mouse, null between two drags. A QPointer turns null by itself if the
    // widget is destroyed meanwhile.
    QPointer<QWidget> cadre;
    // At most one of the two is set, from the zone under the pointer at the press. With both
    // false, a mouse move just changes the cursor.
    bool deplacer = false, redimensionner = false;
    int zone = 9;
    QPoint prise;   // where the frame was taken, in its own pixels
    QPoint dernier; // the pointer's last place, in the parent's pixels
    // The rectangle as dragged, before RetournerCadre. Resizing steps add up on this one and not
    // on the geometry shown, so the corrections made for display do not feed back into the drag.
    CadreApercu courant;
    QPointer<QLabel> label;
    QPoint dernierEcran;
    // Filled by AppliquerElement and, after a drag, by MouseEtiquette. It supplies what a QLabel
    // cannot give back, such as the fixed flag, and the places of a default layout that has not
    // been written. The keys serve for lookup and are not dereferenced.
    std::map<const QLabel*, ElementEntete> etats; // what each label shows
};

TPageParamEdtEntete::TPageParamEdtEntete(IFenetreParamEdt& fenetre)
    : fenetre_(fenetre), glisse_(std::make_unique<Glisse>()) {
    setObjectName(QStringLiteral("PageEntete"));
    CbxSelection = new QComboBox(this);
    CbxSelection->setObjectName(QStringLiteral("CbxSelection"));
    CbxSelection->addItem(QStringLiteral("Sélectionnez un élément"));
    // Added in the order of ElementsEntete() after the prompt, which gives the rule used
    // throughout the page: row n is ElementsEntete()[n - 1].
    for (const DefinitionElementEntete& d : ElementsEntete())
        CbxSelection->addItem(QString::fromUtf8(d.entree));
    CbxSelection->setMinimumWidth(260);
    CbxSelection->setMaxVisibleItems(31);
    BtnParametrer = Bouton(this, "BtnParametrer", QStringLiteral("Paramétrer"))
                        .bulle(QStringLiteral("Régler la place et l'écriture de l'élément choisi"))
                        .minimum(110, 32)
                        .accent();
    BtnDefautEntete = Bouton(this, "BtnDefautEntete", QStringLiteral("Défaut"))
                          .bulle(QStringLiteral("Disposer l'entreprise autour du logo"))
                          .minimum(110, 32)
                          .gris();

    auto* apercu = new TApercuPage(this);
    // Must come before the signals are connected, as the slots use the preview's labels and
    // frames.
    construireApercu(apercu);

    PnlValeurs = new QGroupBox(QStringLiteral("Coordonnées"), this);
    PnlValeurs->setObjectName(QStringLiteral("PnlValeurs"));
    PnlValeurs->setFixedWidth(190);
    auto* fv = new QFormLayout(PnlValeurs);
    const auto valeur = [this](const char* nom) {
        auto* l = new QLabel(PnlValeurs);
        l->setObjectName(QLatin1String(nom));
        return l;
    };
    LblValX = valeur("LblValX");
    LblValY = valeur("LblValY");
    LblValPolice = valeur("LblValPolice");
    LblValTaille = valeur("LblValTaille");
    LblValCouleur = valeur("LblValCouleur");
    LblValGras = valeur("LblValGras");
    LblValItalique = valeur("LblValItalique");
    LblValSouligne = valeur("LblValSouligne");
    LblValVisible = valeur("LblValVisible");
    LblValFige = valeur("LblValFige");
    LblValPolice->setWordWrap(true);
    const std::pair<const char*, QLabel*> lignes[] = {{"X", LblValX},
                                                      {"Y", LblValY},
                                                      {"Police", LblValPolice},
                                                      {"Taille", LblValTaille},
                                                      {"Couleur", LblValCouleur},
                                                      {"Gras", LblValGras},
                                                      {"Italique", LblValItalique},
                                                      {"Souligné", LblValSouligne},
                                                      {"Visible", LblValVisible},
                                                      {"Valeur figée", LblValFige}};
    for (const auto& [titre, l] : lignes)
        fv->addRow(QString::fromUtf8(titre), l);
    // The rows that make no sense for an image; AfficherValeursImage hides them and
    // AfficherValeursElement brings them back. The underline row is not among them: for an image
    // it stays and its text is emptied.
    lignesPolice_ = {LblValPolice, LblValTaille, LblValCouleur, LblValGras, LblValItalique};
    PnlValeurs->hide();

    auto* haut = new QHBoxLayout;
    haut->addWidget(new QLabel(QStringLiteral("Elément"), this));
    haut->addWidget(CbxSelection);
    haut->addWidget(BtnParametrer);
    haut->addStretch();
    haut->addWidget(BtnDefautEntete);
    auto* milieu = new QHBoxLayout;
    milieu->addWidget(apercu, 0, Qt::AlignTop);
    milieu->addWidget(PnlValeurs, 0, Qt::AlignTop);
    milieu->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addLayout(haut);
    l->addLayout(milieu);
    l->addStretch();

    // Connected after the list is filled: adding the first item to an empty combo box makes it
    // current and emits currentIndexChanged, which would call the slot during construction.
    RelierGarde(CbxSelection, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &TPageParamEdtEntete::CbxSelectionChange);
    RelierGarde(BtnParametrer, &QPushButton::clicked, this, &TPageParamEdtEntete::BtnParametrerClick);
    RelierGarde(BtnDefautEntete, &QPushButton::clicked, this, &TPageParamEdtEntete::BtnDefautEnteteClick);
}

// Defined here and not in the header because glisse_ is a unique_ptr to Glisse, and deleting it
// needs the complete type, which is known in this file alone.
TPageParamEdtEntete::~TPageParamEdtEntete() = default;

// Creates the elements as children of the preview with provisional places. Ouvrir then sets the
// company's labels and the reference table, Entrer the logo and the vertical line. Siblings
// created later lie above earlier ones until a press raises a frame.
void TPageParamEdtEntete::construireApercu(QWidget* a) {
    LigneVerticalImg = new QFrame(a);
    LigneVerticalImg->setObjectName(QStringLiteral("LigneVerticalImg"));
    // Without this a plain QFrame does not paint its palette's window colour, and the black line
    // would not show.
    LigneVerticalImg->setAutoFillBackground(true);
    QPalette noir = LigneVerticalImg->palette();
    noir.setColor(QPalette::Window, Qt::black);
    LigneVerticalImg->setPalette(noir);
    LigneVerticalImg->setGeometry(kPlaceLigne);
    LogoEdt = texte(a, "LogoEdt", QString());
    LogoEdt->setScaledContents(true);
    const ElementEntete logo = PlaceLogo(ElementEntete());
    LogoEdt->setGeometry(logo.Left, logo.Top, logo.Width, logo.Height);
    // Hidden until AfficherLogo has an image to show; PlacerControle refuses to show a logo
    // without a pixmap.
    LogoEdt->hide();

    // The company's twenty labels, in the list's order.
    for (const DefinitionElementEntete& d : ElementsEntete())
        if (d.jeu == JeuEntete::Police || d.jeu == JeuEntete::Libelle)
            if (QString::fromUtf8(d.section) != QLatin1String("Référence (Libellé)") &&
                QString::fromUtf8(d.section) != QLatin1String("Référence (Texte)") &&
                QString::fromUtf8(d.section) != QLatin1String("Document"))
                societe_[QString::fromUtf8(d.section)] = texte(a, d.controle, QString());

    PnlEntete = new TCadreApercu(a, "PnlEntete");
    PnlLignes = new TCadreApercu(a, "PnlLignes");
    // The columns' places until they are spread over the row: a fifth of it each.
    for (size_t i = 0; i < 5; ++i) {
        colonnes_[i] = texte(PnlEntete, kLibellesColonnes[i], QString());
        valeurs_[i] = texte(PnlLignes, kValeursColonnes[i], QString::fromUtf8(kExemplesValeurs[i]));
        // Multiplying before dividing keeps the rounding from adding up: with a width of 704 the
        // columns start at 8, 148, 289, 430 and 571. AfficherExempleReference later spreads them
        // by the width of their texts.
        colonnes_[i]->move(8 + int(i) * kPlaceEntete.width() / 5, 2);
        valeurs_[i]->move(colonnes_[i]->x(), 2);
    }
    LblNomDocument = texte(a, "LblNomDocument", QStringLiteral("FACTURE"));
    LblNomDocument->setFont(PoliceApercu(QStringLiteral("Arial"), 16, true, false, false));
    LblNomDocument->move(430, 20);
    LblNomDocument->adjustSize();
    PnlAdresse = new TCadreApercu(a, "PnlAdresse");
    PnlAdresse->setGeometry(430, 60, 330, 100);
    StyleCadre adresse;
    adresse.Fond = kClNone;
    adresse.Bordure = int(BordureCadre::Continue);
    adresse.CouleurTrame = kClNone;
    PnlAdresse->SetStyle(adresse);
    // Gets no event filter of its own, so a press on the address text passes up to PnlAdresse and
    // drags the frame. AppliquerAdresseClient finds this label by its object name, so both places
    // must use the same one.
    auto* client = texte(PnlAdresse, "LblAdresseClient",
                         QStringLiteral("Monsieur Jean Dupont\n12 rue de la Paix\n75002 PARIS"));
    client->setGeometry(14, 10, 300, 80);
    LblReference = texte(a, "LblReference", QStringLiteral("Référence :"));
    LblReference->move(30, 262);
    LblReference->adjustSize();
    LblRefDocument = texte(a, "LblRefDocument", QStringLiteral("Commande du 12/03/2024"));
    LblRefDocument->move(110, 262);
    LblRefDocument->adjustSize();
    LblCommentaire = texte(a, "LblCommentaire", QStringLiteral("Commentaire :"));
    LblCommentaire->move(30, 290);
    LblCommentaire->adjustSize();
    PnlCommentaire = new TCadreApercu(a, "PnlCommentaire");
    PnlCommentaire->setGeometry(120, 286, 300, 40);
    // Same absence of background and of grid colour as the address frame, with a dotted border
    // instead of a continuous one.
    StyleCadre pointille = adresse;
    pointille.Bordure = int(BordureCadre::Pointille);
    PnlCommentaire->SetStyle(pointille);
    texte(PnlCommentaire, "LblTexteCommentaire", QStringLiteral("Intervention du 12 mars"))
        ->setGeometry(8, 10, 280, 20);
    PnlImgFond = new TCadreApercu(a, "PnlImgFond");
    PnlImgFond->setGeometry(620, 262, 120, 60);
    PnlImgFond->SetStyle(pointille);
    ImgPaye = texte(PnlImgFond, "ImgPaye", QString());
    ImgPaye->setPixmap(imagePaye());
    ImgPaye->setGeometry(10, 10, 100, 40);
    PnlRCSRM = new TCadreApercu(a, "PnlRCSRM");
    PnlRCSRM->setGeometry(30, 340, 360, 24);
    PnlRCSRM->SetStyle(pointille);
    texte(PnlRCSRM, "LblRCSRM", QStringLiteral("RCS Rennes 123 456 789 - RM 123 456 789 35"))
        ->setGeometry(8, 4, 340, 16);

    // The mouse places the frames, the images and the labels.
    for (QWidget* w : std::initializer_list<QWidget*>{PnlEntete, PnlLignes, PnlAdresse, PnlImgFond, PnlRCSRM,
                                                      PnlCommentaire, LogoEdt, ImgPaye}) {
        // Tracking delivers moves with no button down, which MouseCadre needs to show the resize
        // cursors on hover. The labels below go without it, since they react to a move while a
        // button is held.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    for (const auto& [section, l] : societe_)
        l->installEventFilter(this);
    for (size_t i = 0; i < 5; ++i) {
        // These labels lie inside the two row frames. Their own filter takes the event first, so
        // dragging a column's text moves that text, while dragging the bare part of the row moves
        // the frame.
        colonnes_[i]->installEventFilter(this);
        valeurs_[i]->installEventFilter(this);
    }
    for (QLabel* l : {LblReference, LblRefDocument, LblCommentaire, LblNomDocument})
        l->installEventFilter(this);
}

QLabel* TPageParamEdtEntete::label(const QString& section) const {
    // Looks among the company's labels first, then at the three that are kept as separate members.
    // Gives nullptr for a section that has no label, such as the logo, so callers must test it or
    // hand it to AppliquerElement, which accepts null.
    const auto it = societe_.find(section);
    if (it != societe_.end())
        return it->second;
    if (section == QLatin1String("Référence (Libellé)"))
        return LblReference;
    if (section == QLatin1String("Référence (Texte)"))
        return LblRefDocument;
    if (section == QLatin1String("Document"))
        return LblNomDocument;
    return nullptr;
}

QString TPageParamEdtEntete::section(const QObject* l) const {
    // The reverse lookup, limited to the company's labels: an empty result tells MouseEtiquette
    // that a label is not to be saved when it is dropped.
    for (const auto& [s, lbl] : societe_)
        if (lbl == l)
            return s;
    return QString();
}

// Puts the company's current details in the labels without touching font or place. Call it before
// AppliquerElement, which measures the label's text when no width is stored.
void TPageParamEdtEntete::remplirSociete() {
    const SocieteEntete s = LireSocieteEntete();
    const auto donner = [this](const char* section, const QString& t) {
        if (QLabel* l = label(QString::fromUtf8(section)))
            l->setText(t);
    };
    donner("Entreprise", ParamEnt ? ParamEnt->EntRaisoc() : QString());
    // The sections are numbered from 1 and the array from 0: Activite(1) receives
    // lignesActivite[0].
    for (int i = 0; i < 3; ++i)
        donner(SectionsEntete::Activite(i + 1).toUtf8().constData(), s.lignesActivite[size_t(i)]);
    donner("Ent Adr Lig 1", s.adr1);
    donner("Ent Adr Lig 2", s.adr2);
    donner("Ent Lieu Dit", s.lieuDit);
    donner("Ent Boite Postale", s.bp);
    donner("Ent Code Postal", s.cp);
    donner("Ent Commune", s.ville);
    donner("Ent Num Tél", s.tel);
    donner("Ent Num Fax", s.fax);
    donner("Ent Num Portable", s.portable);
    donner("Ent Adr EMail", s.mail);
    donner("Ent Site Web", s.web);
    // Standard captions are given to empty labels alone. Entrer runs this again each time, and a
    // caption already loaded from the settings or typed in the dialog must not be overwritten.
    for (const auto& [section, t] : {std::pair{"Ent Téléphone", "Tél. :"}, std::pair{"Ent Fax", "Fax :"},
                                     std::pair{"Ent Portable", "Portable :"},
                                     std::pair{"Ent EMail", "Courriel :"}, std::pair{"Ent Site", "Site :"}})
        if (QLabel* l = label(QString::fromUtf8(section)); l && l->text().isEmpty())
            l->setText(QString::fromUtf8(t));
}

// Shows an element on its label and remembers it in etats. With libelle false, or an empty caption
// in the element, the label keeps its present text; a null label is ignored.
void TPageParamEdtEntete::AppliquerElement(QLabel* l, const ElementEntete& e, bool libelle) {
    if (!l)
        return;
    if (libelle && !e.Libelle.isEmpty())
        l->setText(e.Libelle);
    const QFont f = PoliceApercu(e);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, CouleurEcran(e.FontColor));
    l->setPalette(p);
    // A stored width wins; otherwise the text is measured, plus 2 pixels of margin, so a text of
    // 58 pixels gives 60. Text and font must therefore be set before this line.
    const int largeur = e.Width > 0 ? e.Width : qMax(1, MesurerTexte(l->text(), f).width() + 2);
    l->setGeometry(e.Left, e.Top, largeur, qMax(1, e.Height));
    l->setVisible(e.Visible);
    glisse_->etats[l] = e;
}

void TPageParamEdtEntete::PlacerControle(QWidget* c, const ElementEntete& e) {
    c->setGeometry(e.Left, e.Top, qMax(1, e.Width), qMax(1, e.Height));
    // The logo needs a pixmap besides its switch, so the image must be loaded before this call.
    // Anything else follows Visible alone.
    c->setVisible(e.Visible && (c != LogoEdt || !LogoEdt->pixmap().isNull()));
}

// First of three steps that go in this order: this one, AppliquerLignesTableau, then
// AfficherExempleReference. The second copies the horizontal places of these captions, and the
// third measures their texts and needs the width of the frame set here.
void TPageParamEdtEntete::AppliquerEnteteTableau(const TableauReference& t) {
    StyleCadre s = t.Entete;
    PnlEntete->setGeometry(t.Left, t.Top, qMax(1, t.Width), qMax(1, t.Height));
    PnlEntete->SetStyle(s);
    const QFont f = PoliceApercu(s);
    for (size_t i = 0; i < 5; ++i) {
        QLabel* l = colonnes_[i];
        l->setText(t.Libelles[i]);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, CouleurEcran(s.FontColor));
        l->setPalette(p);
        const QSize taille = MesurerTexte(t.Libelles[i], f);
        l->resize(taille.width() + 2, taille.height());
        // Keeps the column's horizontal place and centres the caption in the row: a row of 20 and
        // a text 14 high give a top of 3.
        l->move(l->x(), (t.Height - l->height()) / 2);
        l->setVisible(t.Affiche[i]);
    }
}

void TPageParamEdtEntete::AppliquerLignesTableau(const TableauReference& t) {
    StyleCadre s = t.Ligne;
    // The values row has no place of its own: it starts where the header row ends and takes the
    // same width and height. A header at 190 with a height of 20 puts it at 210.
    PnlLignes->setGeometry(t.Left, t.Top + t.Height, qMax(1, t.Width), qMax(1, t.Height));
    PnlLignes->SetStyle(s);
    const QFont f = PoliceApercu(s);
    for (size_t i = 0; i < 5; ++i) {
        QLabel* l = valeurs_[i];
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, CouleurEcran(s.FontColor));
        l->setPalette(p);
        const QSize taille = MesurerTexte(l->text(), f);
        l->resize(taille.width() + 2, taille.height());
        l->move(colonnes_[i]->x(), (t.Height - l->height()) / 2);
        l->setVisible(t.Affiche[i]);
    }
}

void TPageParamEdtEntete::AppliquerAdresseClient(const StyleCadre& c) {
    PnlAdresse->setGeometry(c.Left, c.Top, qMax(1, c.Width), qMax(1, c.Height));
    PnlAdresse->SetStyle(c);
    if (auto* l = PnlAdresse->findChild<QLabel*>(QStringLiteral("LblAdresseClient"))) {
        l->setFont(PoliceApercu(c));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, CouleurEcran(c.FontColor));
        l->setPalette(p);
        // Leaves a margin of 10 pixels at the sides and 6 above and below: a frame of 330 x 100
        // gives the text 310 x 88. The minimum of 1 covers frames smaller than the margins.
        l->setGeometry(10, 6, qMax(1, c.Width - 20), qMax(1, c.Height - 12));
    }
}

// Spreads the columns over the row by the room they need, which is the wider of the caption in the
// header font and a long sample value in the row font. The samples are measured and never shown.
void TPageParamEdtEntete::AfficherExempleReference() {
    const QFont fe = PoliceApercu(tableau_.Entete), fl = PoliceApercu(tableau_.Ligne);
    const QString exemples[5] = {ExempleNumeroReference(ParamPref ? ParamPref->LgNumFA() : 0),
                                 QStringLiteral("99/99/9999"), QStringLiteral("CL00001"),
                                 QString(20, QLatin1Char('a')), QStringLiteral("99/99/9999")};
    std::array<int, 5> largeurs{};
    for (size_t i = 0; i < 5; ++i) {
        largeurs[i] =
            qMax(MesurerTexte(colonnes_[i]->text(), fe).width(), MesurerTexte(exemples[i], fl).width());
        colonnes_[i]->resize(largeurs[i], colonnes_[i]->height());
        valeurs_[i]->resize(largeurs[i], valeurs_[i]->height());
    }
    // Gives no result when the columns cannot be placed; they then stay where they were, though
    // already resized. Hidden columns are passed with their flag and are not moved below.
    const auto gauches = GauchesColonnesReference(largeurs, tableau_.Affiche, PnlEntete->width());
    if (!gauches)
        return;
    for (size_t i = 0; i < 5; ++i)
        if (tableau_.Affiche[i]) {
            colonnes_[i]->move((*gauches)[i], colonnes_[i]->y());
            valeurs_[i]->move((*gauches)[i], valeurs_[i]->y());
        }
}

// Loads the stored layout into the preview and fills tableau_, which Entrer and the dialogs build
// on, so it has to run before them. The logo and the vertical line are left to Entrer.
void TPageParamEdtEntete::Ouvrir() {
    remplirSociete();
    // A layout never made is shown as the default layout would make it; nothing is written.
    std::map<QString, ElementEntete> defaut;
    // The company name's section stands for the whole layout: if it was written, no default is
    // worked out. Below, the default still gives way, element by element, to any section that has
    // been written.
    if (!ElementEcrit(SectionsEntete::Entreprise))
        defaut = DispositionEnteteDefaut(LireSocieteEntete(), LargeurTexteApercu, false);
    for (const DefinitionElementEntete& d : ElementsEntete()) {
        const QString s = QString::fromUtf8(d.section ? d.section : "");
        if (!societe_.count(s))
            continue;
        const bool libelle = d.jeu == JeuEntete::Libelle;
        ElementEntete e = libelle ? LireElementLibelle(s) : LireElementPolice(s);
        if (const auto it = defaut.find(s); it != defaut.end() && !ElementEcrit(s))
            e = it->second;
        AppliquerElement(societe_[s], e, libelle);
    }
    tableau_ = LireTableauReference();
    // An unwritten table reads with no size. It then gets the page's usual place, no background
    // and a continuous border on both rows, in memory only.
    if (tableau_.Width <= 0 || tableau_.Height <= 0) {
        // Never placed: at its place of the page.
        tableau_.Top = kPlaceEntete.top();
        tableau_.Left = kPlaceEntete.left();
        tableau_.Width = kPlaceEntete.width();
        tableau_.Height = kPlaceEntete.height();
        tableau_.Ligne.Fond = tableau_.Entete.Fond = kClNone;
        tableau_.Entete.Bordure = tableau_.Ligne.Bordure = int(BordureCadre::Continue);
        tableau_.Entete.CouleurTrame = tableau_.Ligne.CouleurTrame = kClNone;
    }
    AppliquerEnteteTableau(tableau_);
    AppliquerLignesTableau(tableau_);
    AfficherExempleReference();
}

void TPageParamEdtEntete::AfficherLogo() {
    QImage im;
    if (QFile::exists(FichierLogoEntreprise()) && im.load(FichierLogoEntreprise())) {
        // The pixmap is set, or emptied when the file is absent or unreadable, before
        // PlacerControle, which looks at it to decide whether the logo shows.
        LogoEdt->setPixmap(QPixmap::fromImage(im));
    } else {
        LogoEdt->setPixmap(QPixmap());
    }
    PlacerControle(LogoEdt, PlaceLogo(LireLogo()));
}

void TPageParamEdtEntete::Entrer() {
    AfficherValeurs(CbxSelection->currentIndex() >= 1);
    // Takes again just the choice of shown columns; the rest of tableau_ stays as Ouvrir or the
    // last dialog left it. The three calls below then rebuild both rows.
    tableau_.Affiche = LireAffichageTableauReference();
    AppliquerEnteteTableau(tableau_);
    AppliquerLignesTableau(tableau_);
    AfficherExempleReference();
    AfficherLogo();
    ElementEntete ligne = LireImageVerticale();
    if (ligne.Width <= 0 || ligne.Height <= 0) {
        ligne.Left = kPlaceLigne.left();
        ligne.Top = kPlaceLigne.top();
        ligne.Width = kPlaceLigne.width();
        ligne.Height = kPlaceLigne.height();
    }
    PlacerControle(LigneVerticalImg, ligne);
    remplirSociete();
    // The texts may have just changed, so written elements are applied again to remeasure those
    // without a stored width. Unwritten ones are skipped: reading them would replace the default
    // places shown by Ouvrir.
    for (const DefinitionElementEntete& d : ElementsEntete())
        if (d.jeu == JeuEntete::Police && d.section && societe_.count(QString::fromUtf8(d.section)) &&
            ElementEcrit(QString::fromUtf8(d.section)))
            AppliquerElement(societe_[QString::fromUtf8(d.section)],
                             LireElementPolice(QString::fromUtf8(d.section)), false);
}

void TPageParamEdtEntete::AfficherValeurs(bool visible) {
    PnlValeurs->setVisible(visible);
}

void TPageParamEdtEntete::AfficherValeursElement(const ElementEntete& e) {
    const auto ouiNon = [](bool v) { return v ? QStringLiteral("Oui") : QStringLiteral("Non"); };
    LblValX->setText(TexteMm(e.Left));
    LblValY->setText(TexteMm(e.Top));
    LblValPolice->setText(e.FontName);
    LblValTaille->setText(QString::number(e.FontSize));
    LblValCouleur->setText(ColorToString(e.FontColor, NomsCouleurs::Tous));
    LblValGras->setText(ouiNon(e.Bold));
    LblValItalique->setText(ouiNon(e.Italic));
    LblValSouligne->setText(ouiNon(e.Underline));
    LblValVisible->setText(ouiNon(e.Visible));
    LblValFige->setText(ouiNon(e.Personnalise));
    auto* f = static_cast<QFormLayout*>(PnlValeurs->layout());
    // Needed because an image shown before may have hidden these rows.
    for (QWidget* w : lignesPolice_)
        f->setRowVisible(w, true);
    AfficherValeurs(true);
}

void TPageParamEdtEntete::AfficherValeursImage(const ElementEntete& e) {
    // Fills the panel as for a text first, which shows the font rows again; they have to be hidden
    // after this call and not before.
    AfficherValeursElement(e);
    auto* f = static_cast<QFormLayout*>(PnlValeurs->layout());
    for (QWidget* w : lignesPolice_)
        f->setRowVisible(w, false);
    LblValSouligne->setText(QString());
}

void TPageParamEdtEntete::CbxSelectionChange(int index) {
    BtnParametrer->setEnabled(!sansParametres(index));
    if (index == 0) {
        AfficherValeurs(false);
        return;
    }
    if (index >= 3 && index <= 6) {
        // An element never laid out shows the place the preview gives it.
        const QString s = QString::fromUtf8(ElementsEntete()[size_t(index - 1)].section);
        const auto etat = glisse_->etats.find(label(s));
        // For an element never written, the settings have no place to give, so what the preview
        // shows is used; otherwise the settings are read.
        element_ = !ElementEcrit(s) && etat != glisse_->etats.end() ? etat->second : LireElementPolice(s);
        AfficherValeursElement(element_);
    }
}

// The table as it now stands in the preview, including moves made with the mouse that tableau_
// does not know. The fields the widgets cannot give come from tableau_, and the values row takes
// its rounded corners from the header row.
TableauReference TPageParamEdtEntete::tableauApercu() const {
    TableauReference t = tableau_;
    const QRect r = PnlEntete->geometry();
    t.Top = r.top();
    t.Left = r.left();
    t.Width = r.width();
    t.Height = r.height();
    t.Entete = PnlEntete->Style();
    t.Ligne = PnlLignes->Style();
    t.Ligne.CoinsArrondis = t.Entete.CoinsArrondis;
    for (size_t i = 0; i < 5; ++i) {
        // isHidden tells the label's own switch. isVisible would also be false whenever the page
        // or a parent is not on screen, and would lose the columns' setting.
        t.Affiche[i] = !colonnes_[i]->isHidden();
        t.Libelles[i] = colonnes_[i]->text();
    }
    return t;
}

// Each kind of element follows the same path: take the place from the preview, open its dialog,
// write, then redraw. If the dialog is cancelled or the write does not succeed, it returns before
// the redraw and the preview stays as it was.
void TPageParamEdtEntete::BtnParametrerClick() {
    const int index = CbxSelection->currentIndex();
    if (index == 0) {
        MessageDlgErreur(
            QStringLiteral("Vous devez sélectionner un élément pour pouvoir effectuer le paramétrage"));
        return;
    }
    if (sansParametres(index))
        return;
    const DefinitionElementEntete& d = ElementsEntete()[size_t(index - 1)];
    const QString s = QString::fromUtf8(d.section);
    if (index == 1 || index == 2) {
        QWidget* c = index == 1 ? static_cast<QWidget*>(LigneVerticalImg) : LogoEdt;
        ElementEntete e;
        e.Top = c->y();
        e.Left = c->x();
        e.Width = c->width();
        e.Height = c->height();
        // The logo is hidden from the preview while there is no logo file: its own switch counts.
        e.Visible = index == 2 ? LireLogo().Visible : !c->isHidden();
        e.Personnalise = LirePersonnalise(s);
        const bool ok =
            index == 1 ? ParametrerImageVerticale(e, window()) : ParametrerLogoEntreprise(e, window());
        // The order of the test matters: nothing is written unless the dialog was accepted.
        if (!ok || !EcrireLayout([&] {
                EcrirePositionElement(s, e.Top, e.Left, e.Height, e.Width, e.Visible, e.Personnalise);
            }))
            return;
        PlacerControle(c, e);
        element_ = e;
        AfficherValeursImage(e);
        return;
    }
    if (estTexte(index) || estLibelle(index)) {
        QLabel* l = label(s);
        ElementEntete e = glisse_->etats.count(l) ? glisse_->etats[l] : LireElementPolice(s);
        // Font, colour and width come from the remembered state, but the place from the label
        // itself: labels outside the company's set can be moved with the mouse without that state
        // being updated.
        e.Top = l->y();
        e.Left = l->x();
        e.Height = l->height();
        e.Visible = !l->isHidden();
        e.Personnalise = LirePersonnalise(s);
        if (estLibelle(index))
            e.Libelle = l->text();
        const bool libelle = estLibelle(index);
        if (!(libelle ? ParametrerElementTFPMS(e, window()) : ParametrerElement(e, window())))
            return;
        if (!EcrireLayout([&] { libelle ? EcrireElementLibelle(s, e) : EcrireElementPolice(s, e); }))
            return;
        AppliquerElement(l, e, libelle);
        element_ = e;
        AfficherValeursElement(e);
        return;
    }
    if (d.jeu == JeuEntete::Tableau) {
        TableauReference t = tableauApercu();
        if (!ParametrerTableauReference(t, window()))
            return;
        // Both rows are written within one EcrireLayout call, so a single result decides whether
        // the preview takes the new table.
        if (!EcrireLayout([&] {
                EcrireTableauReference(t, true, true);
                EcrireLigneTableauReference(t, true, true);
            }))
            return;
        tableau_ = t;
        AppliquerEnteteTableau(t);
        AppliquerLignesTableau(t);
        AfficherExempleReference();
        return;
    }
    if (d.jeu == JeuEntete::Adresse) {
        // From the table's header-row font and colours, with the frame's own place and lines.
        StyleCadre c = tableau_.Entete;
        const QRect r = PnlAdresse->geometry();
        c.Top = r.top();
        c.Left = r.left();
        c.Width = r.width();
        c.Height = r.height();
        c.Trame = PnlAdresse->Style().Trame;
        c.Bordure = PnlAdresse->Style().Bordure;
        if (!ParametrerAdresseClient(c, window()) ||
            !EcrireLayout([&] { EcrireAdresseClient(c, true, true); }))
            return;
        AppliquerAdresseClient(c);
    }
}

void TPageParamEdtEntete::BtnDefautEnteteClick() {
    std::map<QString, ElementEntete> places;
    // InitEnteteDefaut both writes the layout and returns the places, which are shown once the
    // write has succeeded. The elements are applied without their caption, so the labels keep
    // their wording.
    if (!EcrireLayout([&] { places = InitEnteteDefaut(LargeurTexteApercu); }))
        return;
    for (const auto& [s, e] : places) {
        if (s == SectionsEntete::Logo)
            PlacerControle(LogoEdt, PlaceLogo(e));
        else if (s == SectionsEntete::VerticaleLogo)
            PlacerControle(LigneVerticalImg, e);
        else
            AppliquerElement(label(s), e, false);
    }
}

// ---------------------------------------------------------------- the mouse

bool TPageParamEdtEntete::eventFilter(QObject* objet, QEvent* e) {
    // Presses, moves and releases are the three events handled here; painting, resizing and the
    // rest go on to the widgets as usual.
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(objet, e);
    auto* w = qobject_cast<QWidget*>(objet);
    // Tested before the QLabel case: the logo and the stamp are QLabels too, but are dragged and
    // resized like frames.
    if (w == LogoEdt || w == ImgPaye)
        return MouseCadre(w, e, true);
    if (qobject_cast<TCadreApercu*>(w))
        return MouseCadre(w, e, false);
    if (auto* l = qobject_cast<QLabel*>(w))
        return MouseEtiquette(l, e);
    return QWidget::eventFilter(objet, e);
}

// A drag runs from press to release through glisse_: the press picks the zone, moves shift or
// resize the frame, the release clears the state. Nothing is written to the settings here; a
// frame's new place is stored when its dialog is accepted.
bool TPageParamEdtEntete::MouseCadre(QWidget* c, QEvent* e, bool) {
    auto* m = static_cast<QMouseEvent*>(e);
    Glisse& g = *glisse_;
    // Worked out from the screen position and not from the widget's own, because the widget moves
    // under the pointer during the drag.
    const QPoint dansParent = c->parentWidget()->mapFromGlobal(m->globalPosition().toPoint());
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        if (m->button() != Qt::LeftButton)
            return true;
        c->raise();
        g.cadre = c;
        g.zone = ZoneCadre(m->position().toPoint(), c->width(), c->height());
        g.prise = m->position().toPoint();
        g.dernier = dansParent;
        g.courant = {c->x(), c->y(), c->width(), c->height()};
        g.deplacer = g.zone == 8;
        g.redimensionner = g.zone >= 0 && g.zone <= 7;
        return true;
    }
    case QEvent::MouseMove: {
        if (g.cadre != c || (!g.deplacer && !g.redimensionner)) {
            const int zone = ZoneCadre(m->position().toPoint(), c->width(), c->height());
            if (zone != 9)
                c->setCursor(curseurZone(zone));
            return true;
        }
        if (g.deplacer) {
            // The grabbed point stays under the pointer: taken at (12, 5) in the frame, with the
            // pointer now at (200, 100) in the parent, the corner goes to (188, 95).
            const QPoint coin = dansParent - g.prise;
            g.courant.x = coin.x();
            g.courant.y = coin.y();
        } else {
            // Resizing works by steps since the last move, so dernier has to be brought up to date
            // each time; otherwise the same distance would be added again.
            g.courant = DeplacerCadre(g.courant, g.zone, dansParent - g.dernier);
            g.dernier = dansParent;
        }
        const CadreApercu r = RetournerCadre(g.courant);
        c->setGeometry(r.x, r.y, qMax(1, r.w), qMax(1, r.h));
        suivreLignes(c, g.zone);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (g.cadre == c) {
            const CadreApercu r = RetournerCadre(g.courant);
            c->setGeometry(r.x, r.y, qMax(1, r.w), qMax(1, r.h));
            suivreLignes(c, g.zone);
        }
        g.cadre = nullptr;
        g.deplacer = g.redimensionner = false;
        g.zone = 9;
        return true;
    }
    default:
        return false;
    }
}

void TPageParamEdtEntete::suivreLignes(QWidget* c, int zone) {
    // The two rows of the reference table stay one above the other.
    if (c != PnlEntete && c != PnlLignes)
        return;
    QWidget* autre = c == PnlEntete ? static_cast<QWidget*>(PnlLignes) : PnlEntete;
    const QRect r = c->geometry();
    const bool parLeHaut = zone == 0 || zone == 4 || zone == 5;
    // When the frame is moved, or pulled by its top (zones 0, 4 and 5), the other row must change
    // height on the page. QRect::bottom() is the last pixel inside, hence the + 1: a header at 190
    // with a height of 20 puts the values at 210, and values at 210 put the header back at 190.
    if (zone == 8 || parLeHaut) {
        const int y = c == PnlEntete ? r.bottom() + 1 : r.top() - r.height();
        autre->setGeometry(r.left(), y, r.width(), r.height());
    } else if (zone >= 0 && zone <= 7) {
        autre->setGeometry(r.left(), autre->y(), r.width(), r.height());
    }
}

bool TPageParamEdtEntete::MouseEtiquette(QLabel* l, QEvent* e) {
    auto* m = static_cast<QMouseEvent*>(e);
    Glisse& g = *glisse_;
    const QPoint ecran = m->globalPosition().toPoint();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        g.label = l;
        g.dernierEcran = ecran;
        return true;
    case QEvent::MouseMove: {
        if (g.label != l || m->buttons() == Qt::NoButton)
            return true;
        // Holding Shift resizes the label towards the pointer; otherwise it is moved. The key is
        // read at each move, so the user can switch during a drag.
        if (m->modifiers() & Qt::ShiftModifier) {
            const QPoint dansParent = l->parentWidget()->mapFromGlobal(ecran);
            const auto [largeur, hauteur] =
                TailleEtiquette(l->width(), l->height(), dansParent.x() - l->x(), dansParent.y() - l->y());
            l->resize(largeur, hauteur);
            l->setCursor(Qt::SizeFDiagCursor);
        } else {
            // Moves by the distance since the last event: from (500, 300) to (507, 296) on screen,
            // the label goes 7 pixels right and 4 up.
            l->move(l->pos() + (ecran - g.dernierEcran));
            l->setCursor(Qt::SizeAllCursor);
        }
        // Updated when resizing as well, so that letting go of Shift does not make the label jump
        // by the distance covered meanwhile.
        g.dernierEcran = ecran;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        l->unsetCursor();
        g.label = nullptr;
        // The company's labels keep their new place at once; the others until they are set.
        const QString s = section(l);
        if (s.isEmpty())
            return true;
        if (EcrireLayout([&] { EcrireDimensionsElement(s, l->y(), l->x(), l->height(), l->width()); })) {
            // The remembered state follows the label once the write has succeeded, so the dialog
            // opens on the right size. From then on the width is above zero, and AppliquerElement
            // uses it instead of measuring the text.
            ElementEntete& etat = g.etats[l];
            etat.Top = l->y();
            etat.Left = l->x();
            etat.Height = l->height();
            etat.Width = l->width();
        }
        return true;
    }
    default:
        return false;
    }
}
