#include "mail/ui/FEnvoiMail_2.h"

#include "common/core/MessageDlg.h"
#include "common/core/ServicesSysteme.h"
#include "common/ui/ActionsTexteRiche.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "mail/core/MMessagerie.h"
#include "mail/ui/DocumentMail.h"
#include "mail/ui/FChoixContact.h"
#include "mail/ui/IconesMessagerie.h"
#include "mail/ui/RVQuoteText.h"
#include "platform/ui/DataAware.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The editor: pictures pasted or dropped become pictures of the document (held in memory), the
// rest goes in as the editor takes it.
class EditeurMail : public QTextEdit {
public:
    EditeurMail(DocumentMail* document, QWidget* parent) : QTextEdit(parent), document_(document) {
        setDocument(document);
    }
    // A picture's bytes inserted at the caret under a name of its own.
    void insererImage(const QString& nomVoulu, const QByteArray& donnees) {
        const QImage image = QImage::fromData(donnees);
        if (image.isNull())
            return;
        QString nom = nomVoulu;
        for (int n = 1; document_->AImage(nom); ++n)
            nom = QFileInfo(nomVoulu).completeBaseName() + QStringLiteral("(%1).").arg(n) +
                  QFileInfo(nomVoulu).suffix();
        document_->AjouterImage(nom, donnees);
        QTextImageFormat f;
        f.setName(nom);
        // A large picture is shown at the editor's width; the message keeps it whole.
        const int largeur = std::min(image.width(), 640);
        f.setWidth(largeur);
        f.setHeight(double(image.height()) * largeur / std::max(1, image.width()));
        textCursor().insertImage(f);
    }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return source->hasImage() || source->hasUrls() || QTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (source->hasImage()) {
            QByteArray png;
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            qvariant_cast<QImage>(source->imageData()).save(&b, "PNG");
            insererImage(QStringLiteral("image.png"), png);
            return;
        }
        if (source->hasUrls()) {
            bool image = false;
            for (const QUrl& u : source->urls()) {
                if (!u.isLocalFile())
                    continue;
                QFile f(u.toLocalFile());
                if (!QImageReader(u.toLocalFile()).canRead() || !f.open(QIODevice::ReadOnly))
                    continue;
                insererImage(QFileInfo(f).fileName(), f.readAll());
                image = true;
            }
            if (image)
                return;
        }
        QTextEdit::insertFromMimeData(source);
    }

private:
    DocumentMail* document_;
};

// The small pictures of the tools, drawn here: lines aligned as the button aligns them, bullets,
// a coloured letter, a framed picture.
QIcon iconeLignes(Qt::Alignment alignement, bool puces = false) {
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(QColor(60, 60, 60), 2));
    const int longueurs[] = {14, 9, 14, 9};
    for (int i = 0; i < 4; ++i) {
        int l = alignement == Qt::AlignJustify ? 14 : longueurs[i];
        int x = 2;
        if (puces) {
            g.drawPoint(3, 3 + i * 4);
            x = 7;
            l = 9;
        } else if (alignement == Qt::AlignHCenter) {
            x = 2 + (14 - l) / 2;
        } else if (alignement == Qt::AlignRight) {
            x = 16 - l;
        }
        g.drawLine(x, 3 + i * 4, x + l, 3 + i * 4);
    }
    return QIcon(p);
}

QIcon iconeImage() {
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.drawRect(1, 3, 15, 12);
    g.setBrush(QColor(90, 150, 90));
    g.drawPolygon(QPolygon({QPoint(3, 13), QPoint(8, 7), QPoint(14, 13)}));
    return QIcon(p);
}

QIcon iconeCouleur(const QColor& couleur) {
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter g(&p);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(12);
    g.setFont(f);
    g.drawText(QRect(0, 0, 18, 13), Qt::AlignCenter, QStringLiteral("A"));
    g.fillRect(2, 14, 14, 3, couleur);
    return QIcon(p);
}

QToolButton* outil(QWidget* parent, const char* nom, const QString& bulle, const QIcon& icone,
                   const QString& texte = {}) {
    QToolButton* b = BoutonOutil(parent, nom, texte, bulle);
    if (!icone.isNull())
        b->setIcon(icone);
    b->setAutoRaise(true);
    b->setFixedSize(26, 24);
    return b;
}

QLineEdit* champ(QWidget* parent, const char* nom) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    return e;
}

// The name of a received part as an attachment: its file name without folders, else the letters,
// digits and dots of its content identifier, else "noname.dat".
QString nomPiece(const Mime::Partie& p) {
    QString nom = NomPieceSur(p.nomFichier);
    if (nom.isEmpty()) {
        for (QChar c : p.contentId)
            if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.')
                nom += c;
        nom = NomPieceSur(nom);
    }
    return nom.isEmpty() ? QStringLiteral("noname.dat") : nom;
}

const QString kBulleTexteBrut =
    QStringLiteral("Cliquer sur ce bouton pour basculer le message en texte brut (sans mise en forme)");
const QString kBulleTexteHtml = QStringLiteral(
    "Cliquer sur ce bouton pour basculer le message en HTML (possibilité de mettre en forme le message)");

} // namespace

TFrmEnvoiMail::TFrmEnvoiMail(QWidget* parent) : TForm(parent), document_(new DocumentMail(this)) {
    setObjectName(QStringLiteral("FrmEnvoiMail"));
    setWindowTitle(QStringLiteral("Nouveau message"));
    resize(800, 620);
    EchapFerme(Fermeture::Close);
    EntreeAvance([](QWidget* f) { return qobject_cast<QLineEdit*>(f) != nullptr; });

    // Menus
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* message = MainMenu->addMenu(QStringLiteral("Message"));
    message->setObjectName(QStringLiteral("MnuMessage"));
    MnuEnvoyer = message->addAction(QStringLiteral("Envoyer"));
    MnuEnvoyer->setObjectName(QStringLiteral("MnuEnvoyer"));
    MnuSauvegarderFermer = message->addAction(QStringLiteral("Sauvegarder && fermer"));
    MnuSauvegarderFermer->setObjectName(QStringLiteral("MnuSauvegarderFermer"));
    message->addSeparator();
    MnuFermer = message->addAction(QStringLiteral("Annuler"));
    MnuFermer->setObjectName(QStringLiteral("MnuFermer"));
    QMenu* prio = MainMenu->addMenu(QStringLiteral("Priorité"));
    prio->setObjectName(QStringLiteral("MnuPriorite"));
    priorites_ = new QActionGroup(this);
    const auto itemPriorite = [&](const char* nom, const QString& texte, int valeur) {
        QAction* a = prio->addAction(texte);
        a->setObjectName(QString::fromLatin1(nom));
        a->setCheckable(true);
        a->setData(valeur);
        priorites_->addAction(a);
        connect(a, &QAction::triggered, this, Garde([this, valeur] { PrioriteClick(valeur); }));
        return a;
    };
    MnuHaute = itemPriorite("MnuHaute", QStringLiteral("Haute"), Mime::PrioriteHaute);
    MnuNormale = itemPriorite("MnuNormale", QStringLiteral("Normale"), Mime::PrioriteNormale);
    MnuBasse = itemPriorite("MnuBasse", QStringLiteral("Basse"), Mime::PrioriteBasse);
    MnuNormale->setChecked(true);
    QMenu* pj = MainMenu->addMenu(QStringLiteral("Pièces jointes"));
    pj->setObjectName(QStringLiteral("MnuPiecesJointes"));
    MnuAjouter = pj->addAction(QStringLiteral("&Ajouter"));
    MnuAjouter->setObjectName(QStringLiteral("MnuAjouter"));
    MnuEnlever = pj->addAction(QStringLiteral("&Enlever"));
    MnuEnlever->setObjectName(QStringLiteral("MnuEnlever"));
    MnuSauvegarder = pj->addAction(QStringLiteral("&Sauvegarder..."));
    MnuSauvegarder->setObjectName(QStringLiteral("MnuSauvegarder"));

    // The tools of the text
    barreOutils_ = new QWidget(this);
    barreOutils_->setObjectName(QStringLiteral("PnlOutils"));
    CbFont = new QFontComboBox(barreOutils_);
    CbFont->setObjectName(QStringLiteral("CbFont"));
    CbFont->setMaximumWidth(200);
    CbFontSize = new QComboBox(barreOutils_);
    CbFontSize->setObjectName(QStringLiteral("CbFontSize"));
    CbFontSize->setEditable(true);
    for (int t : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        CbFontSize->addItem(QString::number(t));
    CbFontSize->setCurrentText(QStringLiteral("11"));
    CbFontSize->setFixedWidth(60);
    QFont gras, italique, souligne;
    gras.setBold(true);
    italique.setItalic(true);
    souligne.setUnderline(true);
    BtnGras = outil(barreOutils_, "BtnGras", QStringLiteral("Gras (Ctrl+B)"), {}, QStringLiteral("G"));
    BtnGras->setFont(gras);
    BtnItalique =
        outil(barreOutils_, "BtnItalique", QStringLiteral("Italique (Ctrl+I)"), {}, QStringLiteral("I"));
    BtnItalique->setFont(italique);
    BtnSouligne =
        outil(barreOutils_, "BtnSouligne", QStringLiteral("Souligné (Ctrl+U)"), {}, QStringLiteral("S"));
    BtnSouligne->setFont(souligne);
    for (QToolButton* b : {BtnGras, BtnItalique, BtnSouligne})
        b->setCheckable(true);
    BtnCouleur = outil(barreOutils_, "BtnCouleur", QStringLiteral("Couleur du texte"), iconeCouleur(Qt::red));
    BtnGauche =
        outil(barreOutils_, "BtnGauche", QStringLiteral("Aligner à gauche"), iconeLignes(Qt::AlignLeft));
    BtnCentre = outil(barreOutils_, "BtnCentre", QStringLiteral("Centrer"), iconeLignes(Qt::AlignHCenter));
    BtnDroite =
        outil(barreOutils_, "BtnDroite", QStringLiteral("Aligner à droite"), iconeLignes(Qt::AlignRight));
    BtnJustifie =
        outil(barreOutils_, "BtnJustifie", QStringLiteral("Justifier"), iconeLignes(Qt::AlignJustify));
    BtnPuces = outil(barreOutils_, "BtnPuces", QStringLiteral("Puces"), iconeLignes(Qt::AlignLeft, true));
    BtnImage = outil(barreOutils_, "BtnImage", QStringLiteral("Insérer une image"), iconeImage());
    auto* outils = new QHBoxLayout(barreOutils_);
    outils->setContentsMargins(0, 0, 0, 0);
    outils->setSpacing(2);
    outils->addWidget(CbFont);
    outils->addWidget(CbFontSize);
    outils->addSpacing(8);
    for (QToolButton* b : {BtnGras, BtnItalique, BtnSouligne, BtnCouleur})
        outils->addWidget(b);
    outils->addSpacing(8);
    for (QToolButton* b : {BtnGauche, BtnCentre, BtnDroite, BtnJustifie, BtnPuces})
        outils->addWidget(b);
    outils->addSpacing(8);
    outils->addWidget(BtnImage);
    outils->addStretch();
    outilsTexte_ = {CbFont,    CbFontSize, BtnGras,   BtnItalique, BtnSouligne, BtnCouleur,
                    BtnGauche, BtnCentre,  BtnDroite, BtnJustifie, BtnPuces,    BtnImage};

    // The recipients and the subject
    BtnA = Bouton(this, "BtnA", QStringLiteral("A"))
               .bulle(QStringLiteral("Choisir les destinataires"))
               .taille(44, 26)
               .gris();
    BtnCc = Bouton(this, "BtnCc", QStringLiteral("Cc"))
                .bulle(QStringLiteral("Choisir les destinataires en copie"))
                .taille(44, 26)
                .gris();
    BtnCci = Bouton(this, "BtnCci", QStringLiteral("Cci"))
                 .bulle(QStringLiteral("Choisir les destinataires en copie cachée"))
                 .taille(44, 26)
                 .gris();
    FromEdit = champ(this, "FromEdit");
    FromEdit->setReadOnly(true);
    ToEdit = champ(this, "ToEdit");
    CcEdit = champ(this, "CcEdit");
    CciEdit = champ(this, "CciEdit");
    SubjectEdit = champ(this, "SubjectEdit");
    SubjectEdit->setMaxLength(100);
    LblAfficherCc = new QLabel(this);
    LblAfficherCc->setObjectName(QStringLiteral("LblAfficherCc"));
    LblAfficherCc->setText(QStringLiteral("<a href=\"#\">Afficher Cc et Cci...</a>"));
    LblAfficherCc->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(LblAfficherCc, &QLabel::linkActivated, this,
            Garde([this](const QString&) { LblAfficherCcClick(); }));
    auto* objet = new QLabel(QStringLiteral("Objet :"), this);
    objet->setObjectName(QStringLiteral("LblObjet"));
    objet->setBuddy(SubjectEdit);
    const auto ligne = [this](QPushButton* b, QLineEdit* e) {
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(b);
        h->addWidget(e, 1);
        return w;
    };
    ligneDe_ = new QWidget(this);
    {
        auto* h = new QHBoxLayout(ligneDe_);
        h->setContentsMargins(0, 0, 0, 0);
        auto* de = new QLabel(QStringLiteral("De :"), ligneDe_);
        de->setObjectName(QStringLiteral("LblDe"));
        de->setBuddy(FromEdit);
        de->setFixedWidth(44);
        h->addWidget(de);
        h->addWidget(FromEdit, 1);
    }
    ligneDe_->hide();
    QWidget* ligneA = ligne(BtnA, ToEdit);
    ligneCc_ = ligne(BtnCc, CcEdit);
    ligneCci_ = ligne(BtnCci, CciEdit);
    auto* ligneObjet = new QHBoxLayout;
    objet->setFixedWidth(44);
    ligneObjet->addWidget(objet);
    ligneObjet->addWidget(SubjectEdit, 1);
    ligneObjet->addWidget(LblAfficherCc);

    // The text and the attachments
    rve = new EditeurMail(document_, this);
    rve->setObjectName(QStringLiteral("rve"));
    rve->setAcceptRichText(true);
    document_->setDocumentMargin(5);
    QFont normal(QStringLiteral("Calibri"), 11);
    document_->setDefaultFont(normal);
    rve->viewport()->installEventFilter(this);
    rve->viewport()->setMouseTracking(true);
    rve->installEventFilter(this);
    lvFiles = new QListWidget(this);
    lvFiles->setObjectName(QStringLiteral("lvFiles"));
    lvFiles->setViewMode(QListView::ListMode);
    lvFiles->setFlow(QListView::LeftToRight);
    lvFiles->setWrapping(true);
    lvFiles->setFixedHeight(58);
    lvFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    PopAjouter = new QAction(QStringLiteral("&Ajouter"), lvFiles);
    PopAjouter->setObjectName(QStringLiteral("PopAjouter"));
    PopSupprimer = new QAction(QStringLiteral("&Supprimer"), lvFiles);
    PopSupprimer->setObjectName(QStringLiteral("PopSupprimer"));
    PopEnregistrerSous = new QAction(QStringLiteral("Enregistrer sous..."), lvFiles);
    PopEnregistrerSous->setObjectName(QStringLiteral("PopEnregistrerSous"));
    lvFiles->addActions({PopAjouter, PopSupprimer, PopEnregistrerSous});
    lvFiles->hide();

    // The buttons
    BtnJoindre = Bouton(this, "BtnJoindre", QStringLiteral("Joindre un fichier")).minimum(130, 34).gris();
    BtnTexteBrut = Bouton(this, "BtnTexteBrut", QStringLiteral("Texte Brut"))
                       .bulle(kBulleTexteBrut)
                       .minimum(110, 34)
                       .gris();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).minimum(110, 34).gris();
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Envoyer")).minimum(110, 34).accent();
    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnJoindre);
    bas->addWidget(BtnTexteBrut);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    bas->addWidget(BtnEnregistrer);

    auto* messageLbl = new QLabel(QStringLiteral("Message"), this);
    messageLbl->setObjectName(QStringLiteral("LblMessage"));
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu);
    layout->setContentsMargins(10, 6, 10, 10);
    layout->setSpacing(5);
    layout->addWidget(ligneDe_);
    layout->addWidget(ligneA);
    layout->addWidget(ligneCc_);
    layout->addWidget(ligneCci_);
    layout->addLayout(ligneObjet);
    layout->addWidget(barreOutils_);
    layout->addWidget(messageLbl);
    layout->addWidget(rve, 1);
    layout->addWidget(lvFiles);
    layout->addLayout(bas);
    ligneCc_->hide();
    ligneCci_->hide();

    // Behaviour
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmEnvoiMail::BtnEnregistrerClick);
    connect(BtnFermer, &QPushButton::clicked, this, [this] { close(); });
    RelierGarde(BtnTexteBrut, &QPushButton::clicked, this, &TFrmEnvoiMail::BtnTexteBrutClick);
    RelierGarde(BtnJoindre, &QPushButton::clicked, this, &TFrmEnvoiMail::AjouterClick);
    RelierGarde(BtnA, &QPushButton::clicked, this, [this] { BtnContactsClick(0); });
    RelierGarde(BtnCc, &QPushButton::clicked, this, [this] { BtnContactsClick(1); });
    RelierGarde(BtnCci, &QPushButton::clicked, this, [this] { BtnContactsClick(2); });
    connect(MnuEnvoyer, &QAction::triggered, this, Garde([this] {
                ClearModified();
                terminer(rcEnvoyer);
            }));
    // Kept as a draft, as its caption says (not sent).
    connect(MnuSauvegarderFermer, &QAction::triggered, this, Garde([this] {
                ClearModified();
                terminer(rcBrouillon);
            }));
    connect(MnuFermer, &QAction::triggered, this, Garde([this] { terminer(rcAnnule); }));
    for (QAction* a : {MnuAjouter, PopAjouter})
        connect(a, &QAction::triggered, this, Garde([this] { AjouterClick(); }));
    for (QAction* a : {MnuEnlever, PopSupprimer})
        connect(a, &QAction::triggered, this, Garde([this] { EnleverClick(); }));
    for (QAction* a : {MnuSauvegarder, PopEnregistrerSous})
        connect(a, &QAction::triggered, this, Garde([this] { SauvegarderClick(); }));
    connect(lvFiles, &QListWidget::itemSelectionChanged, this, [this] { majPiecesJointes(); });

    const auto fusionner = [this](const std::function<void(QTextCharFormat&)>& f) {
        QTextCharFormat format;
        f(format);
        rve->mergeCurrentCharFormat(format);
        rve->setFocus();
    };
    connect(BtnGras, &QToolButton::clicked, this, [fusionner](bool on) {
        fusionner([on](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    });
    connect(BtnItalique, &QToolButton::clicked, this,
            [fusionner](bool on) { fusionner([on](QTextCharFormat& f) { f.setFontItalic(on); }); });
    connect(BtnSouligne, &QToolButton::clicked, this,
            [fusionner](bool on) { fusionner([on](QTextCharFormat& f) { f.setFontUnderline(on); }); });
    RelierGarde(BtnCouleur, &QToolButton::clicked, this, &TFrmEnvoiMail::CouleurClick);
    ActionsTexte = new TActionsTexteRiche(rve);
    connect(ActionsTexte, &TActionsTexteRiche::CouleurAppliquee, this, [this](const QColor& c, bool fond) {
        if (!fond)
            BtnCouleur->setIcon(iconeCouleur(c));
    });
    rve->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rve, &QTextEdit::customContextMenuRequested, this, [this](const QPoint& position) {
        QMenu menu(this);
        ActionsTexte->RemplirMenu(menu);
        menu.exec(rve->viewport()->mapToGlobal(position));
    });
    const auto aligner = [this](Qt::Alignment a) {
        rve->setAlignment(a);
        rve->setFocus();
    };
    connect(BtnGauche, &QToolButton::clicked, this,
            [aligner] { aligner(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(BtnCentre, &QToolButton::clicked, this, [aligner] { aligner(Qt::AlignHCenter); });
    connect(BtnDroite, &QToolButton::clicked, this,
            [aligner] { aligner(Qt::AlignRight | Qt::AlignAbsolute); });
    connect(BtnJustifie, &QToolButton::clicked, this, [aligner] { aligner(Qt::AlignJustify); });
    connect(BtnPuces, &QToolButton::clicked, this,
            [this] { ActionsTexte->BasculerListe(QTextListFormat::ListDisc); });
    RelierGarde(BtnImage, &QToolButton::clicked, this, &TFrmEnvoiMail::ImageClick);
    connect(CbFont, &QFontComboBox::textActivated, this, [this](const QString& famille) {
        QTextCharFormat f;
        f.setFontFamilies({famille});
        rve->mergeCurrentCharFormat(f);
        rve->setFocus();
    });
    connect(CbFontSize, &QComboBox::textActivated, this, [this] { TailleChoisie(); });
    CbFontSize->lineEdit()->installEventFilter(this);
    connect(CbFontSize->lineEdit(), &QLineEdit::returnPressed, this, [this] { TailleChoisie(); });
    connect(rve, &QTextEdit::currentCharFormatChanged, this, [this] { FormatCourantChange(); });
    connect(qApp, &QApplication::focusChanged, this, [this] { majOutils(); });
    Raccourci(
        Qt::Key_B, Qt::ControlModifier, [this] { BtnGras->click(); },
        [this] { return BtnGras->isEnabled(); });
    Raccourci(
        Qt::Key_I, Qt::ControlModifier, [this] { BtnItalique->click(); },
        [this] { return BtnItalique->isEnabled(); });
    Raccourci(
        Qt::Key_U, Qt::ControlModifier, [this] { BtnSouligne->click(); },
        [this] { return BtnSouligne->isEnabled(); });

    setTabOrder(FromEdit, ToEdit);
    setTabOrder(ToEdit, CcEdit);
    setTabOrder(CcEdit, CciEdit);
    setTabOrder(CciEdit, SubjectEdit);
    setTabOrder(SubjectEdit, rve);
    setTabOrder(rve, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnFermer);
    setTabOrder(BtnFermer, BtnJoindre);
    setTabOrder(BtnJoindre, BtnTexteBrut);
    rve->setFocus();
    ModeLecture(false);
    majPiecesJointes();
}

TFrmEnvoiMail::~TFrmEnvoiMail() {
    disconnect(qApp, nullptr, this, nullptr);
}

// --- the message and the window

void TFrmEnvoiMail::MessageVersFormulaire(const Mime::Message& m, const QByteArray&,
                                          const QStringList& imagesNonUtilisees) {
    SubjectEdit->setText(m.entete.sujet);
    ToEdit->setText(Mime::JoindreAdresses(m.entete.a));
    CcEdit->setText(Mime::JoindreAdresses(m.entete.cc));
    CciEdit->setText(Mime::JoindreAdresses(m.entete.cci));
    expediteur_ = m.entete.expediteur.adresse;
    FromEdit->setText(m.entete.expediteur.complete());
    QAction* choisie = m.entete.priorite == Mime::PrioriteHaute   ? MnuHaute
                       : m.entete.priorite == Mime::PrioriteBasse ? MnuBasse
                                                                  : MnuNormale;
    choisie->setChecked(true);
    setWindowIcon(IconePriorite(m.entete.priorite));
    if (!m.parties.isEmpty()) {
        const QString dossier = DossierTempMail();
        for (const Mime::Partie& p : m.parties) {
            const bool imageDuCorps = p.image() && !p.contentId.isEmpty();
            if (imageDuCorps && !imagesNonUtilisees.contains(QStringLiteral("cid:") + p.contentId))
                continue;
            const QString nom = NomFichierUnique(nomPiece(p));
            QFile f(dossier + nom);
            if (f.open(QIODevice::WriteOnly))
                f.write(p.donnees);
            lvFiles->addItem(new QListWidgetItem(style()->standardIcon(QStyle::SP_FileIcon), nom));
        }
    }
    majPiecesJointes();
    ClearModified();
    if (!ToEdit->text().isEmpty() || !CcEdit->text().isEmpty() || !CciEdit->text().isEmpty())
        rve->setFocus();
    if (!CcEdit->text().isEmpty() || !CciEdit->text().isEmpty())
        LblAfficherCcClick();
}

Mime::Entete TFrmEnvoiMail::FormulaireVersMessage(QStringList& piecesJointes) const {
    Mime::Entete e;
    e.sujet = SubjectEdit->text();
    // The sender as its bare address, as the older editions built it.
    e.expediteur.adresse = expediteur_;
    e.a = Mime::ParserAdresses(ToEdit->text());
    e.cc = Mime::ParserAdresses(CcEdit->text());
    e.cci = Mime::ParserAdresses(CciEdit->text());
    e.priorite = priorite();
    piecesJointes.clear();
    if (lvFiles->count() > 0) {
        const QString dossier = DossierTempMail();
        for (int i = 0; i < lvFiles->count(); ++i)
            piecesJointes << dossier + lvFiles->item(i)->text();
    }
    return e;
}

Mime::Priorite TFrmEnvoiMail::priorite() const {
    if (MnuBasse->isChecked())
        return Mime::PrioriteBasse;
    if (MnuHaute->isChecked())
        return Mime::PrioriteHaute;
    return Mime::PrioriteNormale;
}

void TFrmEnvoiMail::ModeLecture(bool lecture) {
    lectureSeule_ = lecture;
    rve->setReadOnly(lecture);
    ligneDe_->setVisible(lecture);
    for (QLineEdit* e : {FromEdit, ToEdit, CcEdit, CciEdit, SubjectEdit}) {
        e->setReadOnly(lecture || e == FromEdit);
        QPalette p = e->palette();
        p.setColor(QPalette::Base,
                   lecture ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
        e->setPalette(p);
    }
    for (QAction* a : {MnuAjouter, PopAjouter, MnuHaute, MnuNormale, MnuBasse})
        a->setEnabled(!lecture);
    for (QPushButton* b : {BtnA, BtnCc, BtnCci, BtnJoindre, BtnTexteBrut})
        b->setEnabled(!lecture);
    MnuFermer->setText(lecture ? QStringLiteral("Fermer") : QStringLiteral("Annuler"));
    setWindowTitle(lecture ? QStringLiteral("Visualiser E-Mail") : QStringLiteral("Ecrire E-Mail"));
    MnuEnvoyer->setVisible(!lecture);
    MnuSauvegarderFermer->setVisible(!lecture);
    BtnEnregistrer->setVisible(!lecture);
    if (lecture) {
        QPalette p = rve->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        rve->setPalette(p);
    }
    majOutils();
    majPiecesJointes();
}

bool TFrmEnvoiMail::TexteBrut() const {
    return BtnTexteBrut->text() == QLatin1String("Texte HTML");
}

void TFrmEnvoiMail::Citer(int largeur) {
    CiterTexteRV(QStringLiteral(">"), largeur, *document_);
    ClearModified();
}

void TFrmEnvoiMail::ClearModified() {
    document_->setModified(false);
    modifie_ = false;
}

// --- the closing

void TFrmEnvoiMail::terminer(int resultat) {
    if (fin_)
        return;
    if (resultat == rcAnnule && !lectureSeule_ && (document_->isModified() || modifie_) &&
        MessageDlgInfoAsk(QStringLiteral("Le message a été modifié"),
                          QStringLiteral("Souhaitez-vous le sauvegarder ?")))
        resultat = rcBrouillon;
    fin_ = true;
    done(resultat);
}

void TFrmEnvoiMail::closeEvent(QCloseEvent* e) {
    if (!fin_)
        DataAware::Guarded([this] { terminer(rcAnnule); });
    e->accept();
}

void TFrmEnvoiMail::BtnEnregistrerClick() {
    if (ToEdit->text().trimmed().isEmpty() && CcEdit->text().trimmed().isEmpty() &&
        CciEdit->text().trimmed().isEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucune adresse mail sélectionnée, veuillez vérifier votre saisie"));
        return;
    }
    if (SubjectEdit->text().trimmed().isEmpty() &&
        !MessageDlgInfoAsk(QStringLiteral("Votre message ne comporte pas d'objet"),
                           QStringLiteral("Souhaitez-vous l'envoyer quand même ?")))
        return;
    ClearModified();
    terminer(rcEnvoyer);
}

// --- the fields

void TFrmEnvoiMail::LblAfficherCcClick() {
    ccVisibles_ = !ccVisibles_;
    ligneCc_->setVisible(ccVisibles_);
    ligneCci_->setVisible(ccVisibles_);
    LblAfficherCc->setText(ccVisibles_ ? QStringLiteral("<a href=\"#\">Masquer Cc et Cci...</a>")
                                       : QStringLiteral("<a href=\"#\">Afficher Cc et Cci...</a>"));
}

void TFrmEnvoiMail::BtnContactsClick(int champ) {
    QString a = ToEdit->text(), cc = CcEdit->text(), cci = CciEdit->text();
    if (!ChoisirContacts(a, cc, cci, champ, this))
        return;
    ToEdit->setText(a);
    CcEdit->setText(cc);
    CciEdit->setText(cci);
    if ((!cc.isEmpty() || !cci.isEmpty()) && !ccVisibles_)
        LblAfficherCcClick();
}

void TFrmEnvoiMail::PrioriteClick(int valeur) {
    setWindowIcon(IconePriorite(valeur));
    modifie_ = true;
}

void TFrmEnvoiMail::BtnTexteBrutClick() {
    if (!TexteBrut()) {
        if (!MessageDlgInfoAsk(
                QStringLiteral("Attention, vous avez modifié le format de ce message de HTML en texte "
                               "brut, toutes les mises en forme en cours seront perdues"),
                QStringLiteral("Confirmez-vous votre sélection ?")))
            return;
        BtnTexteBrut->setText(QStringLiteral("Texte HTML"));
        BtnTexteBrut->setToolTip(kBulleTexteHtml);
    } else {
        BtnTexteBrut->setText(QStringLiteral("Texte Brut"));
        BtnTexteBrut->setToolTip(kBulleTexteBrut);
    }
    majOutils();
}

void TFrmEnvoiMail::majOutils() {
    QWidget* focus = QApplication::focusWidget();
    const bool dansAdresse = focus == ToEdit || focus == CcEdit || focus == CciEdit || focus == SubjectEdit;
    const bool actifs = !lectureSeule_ && !dansAdresse;
    for (QWidget* w : outilsTexte_)
        w->setEnabled(actifs && !(TexteBrut() && w != BtnImage && w != BtnCouleur));
    if (ActionsTexte)
        ActionsTexte->SetMiseEnForme(!TexteBrut());
}

void TFrmEnvoiMail::TailleChoisie() {
    bool ok = false;
    const double taille = CbFontSize->currentText().trimmed().toDouble(&ok);
    QTextCharFormat f;
    f.setFontPointSize(ok && taille > 0 ? taille : 10);
    rve->mergeCurrentCharFormat(f);
    rve->setFocus();
}

void TFrmEnvoiMail::FormatCourantChange() {
    const QTextCharFormat f = rve->currentCharFormat();
    const QSignalBlocker a(CbFont), b(CbFontSize);
    const QStringList familles = f.fontFamilies().toStringList();
    CbFont->setCurrentFont(QFont(familles.isEmpty() ? document_->defaultFont().family() : familles.first()));
    const double taille = f.fontPointSize() > 0 ? f.fontPointSize() : document_->defaultFont().pointSizeF();
    CbFontSize->setCurrentText(QString::number(taille));
    BtnGras->setChecked(f.fontWeight() >= QFont::Bold);
    BtnItalique->setChecked(f.fontItalic());
    BtnSouligne->setChecked(f.fontUnderline());
}

void TFrmEnvoiMail::CouleurClick() {
    ActionsTexte->ChoisirCouleur(false);
}

void TFrmEnvoiMail::ImageClick() {
    const QString fichier =
        choixFichiers
            ? choixFichiers(this).value(0)
            : QFileDialog::getOpenFileName(this, QStringLiteral("Insérer une image"), QString(),
                                           QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp)"));
    if (fichier.isEmpty())
        return;
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        MessageDlgErreur(QStringLiteral("Impossible de lire l'image ") + fichier);
        return;
    }
    static_cast<EditeurMail*>(rve)->insererImage(QFileInfo(fichier).fileName(), f.readAll());
    rve->setFocus();
}

// --- the attachments

void TFrmEnvoiMail::AjouterPieceJointe(const QString& fichier) {
    const QString nom = NomFichierUnique(NomPieceSur(QFileInfo(fichier).fileName()));
    // A file that cannot be copied still gets its row: the build then says it is missing.
    QFile::copy(fichier, DossierTempMail() + nom);
    lvFiles->addItem(new QListWidgetItem(style()->standardIcon(QStyle::SP_FileIcon), nom));
    modifie_ = true;
    majPiecesJointes();
}

void TFrmEnvoiMail::AjouterClick() {
    const QStringList fichiers =
        choixFichiers ? choixFichiers(this)
                      : QFileDialog::getOpenFileNames(this, QStringLiteral("Joindre un fichier"), QString(),
                                                      QStringLiteral("Tous les fichiers (*)"));
    for (const QString& f : fichiers)
        AjouterPieceJointe(f);
}

void TFrmEnvoiMail::EnleverClick() {
    const int ligne = lvFiles->currentRow();
    if (ligne < 0 || lectureSeule_)
        return;
    QFile::remove(DossierTempMail() + lvFiles->item(ligne)->text());
    delete lvFiles->takeItem(ligne);
    if (lvFiles->count() > 0)
        lvFiles->setCurrentRow(std::min(ligne, lvFiles->count() - 1));
    modifie_ = true;
    majPiecesJointes();
}

void TFrmEnvoiMail::SauvegarderClick() {
    QListWidgetItem* item = lvFiles->currentItem();
    if (!item)
        return;
    const QString cible =
        choixEnregistrement
            ? choixEnregistrement(this, item->text())
            : QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer sous"), item->text());
    if (cible.isEmpty())
        return;
    QFile::remove(cible); // the dialog asked before replacing it
    if (!QFile::copy(DossierTempMail() + item->text(), cible))
        MessageDlgErreur(QStringLiteral("Impossible d'enregistrer le fichier ") + cible);
}

void TFrmEnvoiMail::majPiecesJointes() {
    lvFiles->setVisible(lvFiles->count() > 0);
    const bool choisie = lvFiles->currentItem() != nullptr && lvFiles->currentItem()->isSelected();
    for (QAction* a : {MnuEnlever, PopSupprimer})
        a->setEnabled(choisie && !lectureSeule_);
    for (QAction* a : {MnuSauvegarder, PopEnregistrerSous})
        a->setEnabled(choisie);
}

void TFrmEnvoiMail::SupprimerPiecesJointes() {
    QString dossier;
    try {
        dossier = DossierTempMail();
    } catch (const std::exception&) {
        return; // nothing of ours can be there
    }
    for (int i = 0; i < lvFiles->count(); ++i)
        QFile::remove(dossier + lvFiles->item(i)->text());
    QDir().rmdir(dossier);
}

// --- links

bool TFrmEnvoiMail::lienFrappe() {
    QTextCursor c = rve->textCursor();
    if (c.hasSelection())
        return false;
    const QTextBlock b = c.block();
    const int dansBloc = c.position() - b.position();
    const QString avant = b.text().left(dansBloc);
    int debut = dansBloc;
    while (debut > 0 && !avant[debut - 1].isSpace() && avant[debut - 1] != QChar::ObjectReplacementCharacter)
        --debut;
    QString mot = avant.mid(debut);
    while (!mot.isEmpty() && QStringLiteral(".,;:!?)").contains(mot.back()))
        mot.chop(1);
    if (mot.isEmpty())
        return false;
    static const QRegularExpression web(QStringLiteral("^(https?://\\S+|www\\.\\S+\\.\\S+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mail(QStringLiteral("^[^@\\s<>\"]+@[^@\\s<>\"]+\\.[^@\\s<>\"]+$"));
    QString cible;
    if (web.match(mot).hasMatch())
        cible = mot.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QStringLiteral("http://") + mot
                                                                           : mot;
    else if (mail.match(mot).hasMatch())
        cible = QStringLiteral("mailto:") + mot;
    if (cible.isEmpty() || !AdresseAutorisee(QUrl(cible)))
        return false;
    QTextCursor lien(document_);
    lien.setPosition(b.position() + debut);
    lien.setPosition(b.position() + debut + int(mot.size()), QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setAnchor(true);
    f.setAnchorHref(cible);
    f.setFontUnderline(true);
    f.setForeground(QColor(0, 0, 204));
    lien.mergeCharFormat(f);
    // What follows is plain text again.
    QTextCharFormat suite = rve->currentCharFormat();
    suite.setAnchor(false);
    suite.setAnchorHref(QString());
    suite.setFontUnderline(false);
    suite.clearForeground();
    rve->setCurrentCharFormat(suite);
    return true;
}

bool TFrmEnvoiMail::eventFilter(QObject* watched, QEvent* e) {
    if (!rve || !CbFontSize) // still being built
        return TForm::eventFilter(watched, e);
    if (watched == rve && e->type() == QEvent::KeyPress && !lectureSeule_) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Space ||
            k == Qt::Key_Comma || k == Qt::Key_Semicolon)
            lienFrappe();
    } else if (watched == rve->viewport()) {
        if (e->type() == QEvent::MouseMove) {
            const QString cible = rve->anchorAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            rve->viewport()->setToolTip(cible);
            rve->viewport()->setCursor(cible.isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            const QString cible = rve->anchorAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            // Web pages and mail addresses only: a received message may name anything.
            if (!cible.isEmpty() && AdresseAutorisee(QUrl(cible)))
                QDesktopServices::openUrl(QUrl(cible));
        }
    } else if (watched == CbFontSize->lineEdit() && e->type() == QEvent::FocusOut) {
        TailleChoisie();
    }
    return TForm::eventFilter(watched, e);
}
