/*
 * Edits a client's rich-text note with its dates and its reminder. Entrer puts the row into insert
 * or edit mode, the bound widgets work on it, and AvantEnregistrement drops a new row left blank.
 * The format bar and the text are tied both ways: a tool changes the style at the cursor, and a
 * change of style at the cursor updates the bar, with guards so that this does not write into the
 * note. Filtrer handles shortcuts, links made as words end, and the typed font size. The bar stays
 * off from Ouvrir until the text gets the focus.
 */
#include "clients/ui/FicheClientNotes.h"

#include "clients/core/MClient.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/Images.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/VclDerivControles.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/Dataset.h"
#include "platform/os/Clock.h"
#include "settings/core/AccesChamps.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace FicheClient;

namespace {

// Drops the milliseconds: a time of 30.456 seconds becomes 30.000.
QDateTime maintenantALaSeconde() {
    const QDateTime t = Clock::now();
    return t.addMSecs(-t.time().msec());
}

// Only web and mail addresses become links in a note.
bool AdresseLien(const QString& mot, QString* cible) {
    // Static, so the patterns are built once. Both are anchored at the two ends, so the whole word
    // has to be an address; the mail form asks for one "@" and, after it, a dot with text on each
    // side.
    static const QRegularExpression web(QStringLiteral("^(https?://|www\\.)[^\\s<>\"]+$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mail(
        QStringLiteral("^(mailto:)?[^\\s@<>\"]+@[^\\s@<>\"]+\\.[^\\s@<>\"]+$"),
        QRegularExpression::CaseInsensitiveOption);
    if (web.match(mot).hasMatch()) {
        *cible = mot.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QStringLiteral("http://") + mot
                                                                            : mot;
        return true;
    }
    if (mail.match(mot).hasMatch()) {
        *cible = mot.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
                     ? mot
                     : QStringLiteral("mailto:") + mot;
        return true;
    }
    return false;
}

} // namespace

TPageClientNotes::TPageClientNotes(IFicheClient& fiche) : TPageFicheSimple("AdvNotes", fiche) {
    dsNote_ = Source(this, md().TblSuiviNote);
    QWidget* p = this;
    auto* v = new QVBoxLayout(p);
    auto* haut = new QGridLayout;
    DBTDateCreatNote = new TSDBText(p);
    DBTDateCreatNote->setObjectName(QStringLiteral("DBTDateCreatNote"));
    DBTDateModNote = new TSDBText(p);
    DBTDateModNote->setObjectName(QStringLiteral("DBTDateModNote"));
    DBTDateCreatNote->SetDataField(dsNote_, QStringLiteral("CLI_NOTE_DATE_CREAT"));
    DBTDateModNote->SetDataField(dsNote_, QStringLiteral("CLI_NOTE_DATE_MOD"));
    EdDateEcheance = new TDBPlannerDatePicker(p);
    EdDateEcheance->setObjectName(QStringLiteral("EdDateEcheance"));
    EdDateEcheance->SetDataField(dsNote_, QStringLiteral("CLI_NOTE_DATE_ECHEANCE"));
    EdDateEcheance->setFixedWidth(110);
    CbxRappel = caseLiee(p, "CbxRappel", QStringLiteral("Rappel"), dsNote_, "CLI_NOTE_RAPPEL");
    CbxRappel->setToolTip(QStringLiteral(
        "Cochez cette case si vous souhaiter activer le rappel à l'ouverture de l'application"));
    haut->addWidget(new QLabel(QStringLiteral("Date de création"), p), 0, 0);
    haut->addWidget(DBTDateCreatNote, 0, 1);
    haut->addWidget(new QLabel(QStringLiteral("Date de modification"), p), 0, 2);
    haut->addWidget(DBTDateModNote, 0, 3);
    haut->addWidget(new QLabel(QStringLiteral("Date échéance *"), p), 1, 0);
    haut->addWidget(EdDateEcheance, 1, 1);
    haut->addWidget(CbxRappel, 1, 2);
    haut->setColumnStretch(4, 1);
    v->addLayout(haut);

    PnlMiseEnForme = new QWidget(p);
    PnlMiseEnForme->setObjectName(QStringLiteral("PnlMiseEnForme"));
    auto* barre = new QHBoxLayout(PnlMiseEnForme);
    barre->setContentsMargins(0, 0, 0, 0);
    const auto outil = [&](const char* nom, const QString& texte, const QString& hint, bool cochable) {
        QToolButton* b = BoutonOutil(PnlMiseEnForme, nom, texte, hint);
        b->setCheckable(cochable);
        // The tools take no focus, so a click on them leaves the keyboard in the note.
        b->setFocusPolicy(Qt::NoFocus);
        barre->addWidget(b);
        return b;
    };
    BtnGras = outil("BtnGras", QStringLiteral("G"), QStringLiteral("Gras (Ctrl+B)"), true);
    BtnGras->setStyleSheet(QStringLiteral("font-weight: bold;"));
    BtnItalique = outil("BtnItalique", QStringLiteral("I"), QStringLiteral("Italique (Ctrl+I)"), true);
    BtnItalique->setStyleSheet(QStringLiteral("font-style: italic;"));
    BtnSouligne = outil("BtnSouligne", QStringLiteral("S"), QStringLiteral("Souligné (Ctrl+U)"), true);
    BtnSouligne->setStyleSheet(QStringLiteral("text-decoration: underline;"));
    BtnAlignGauche =
        outil("BtnAlignGauche", QStringLiteral("Gauche"), QStringLiteral("Aligner à gauche"), false);
    BtnAlignCentre = outil("BtnAlignCentre", QStringLiteral("Centre"), QStringLiteral("Centrer"), false);
    BtnAlignDroite =
        outil("BtnAlignDroite", QStringLiteral("Droite"), QStringLiteral("Aligner à droite"), false);
    BtnAlignJustifie =
        outil("BtnAlignJustifie", QStringLiteral("Justifié"), QStringLiteral("Justifier"), false);
    BtnPuces = outil("BtnPuces", QStringLiteral("Puces"), QStringLiteral("Liste à puces"), false);
    BtnCouleurTexte =
        outil("BtnCouleurTexte", QStringLiteral("Couleur"), QStringLiteral("Couleur du texte"), false);
    BtnImage = outil("BtnImage", QStringLiteral("Image"), QStringLiteral("Insérer une image"), false);
    CbxPolice = new QFontComboBox(PnlMiseEnForme);
    CbxPolice->setObjectName(QStringLiteral("CbxPolice"));
    CbxPolice->setFocusPolicy(Qt::NoFocus);
    CbxPolice->setMaximumWidth(180);
    barre->addWidget(CbxPolice);
    CbxTaille = new QComboBox(PnlMiseEnForme);
    CbxTaille->setObjectName(QStringLiteral("CbxTaille"));
    CbxTaille->setEditable(true);
    // A size can be typed, so this box has to take the focus on a click, unlike the tools; it
    // still stays out of the Tab order.
    CbxTaille->setFocusPolicy(Qt::ClickFocus);
    for (int t : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        CbxTaille->addItem(QString::number(t));
    CbxTaille->setFixedWidth(60);
    barre->addWidget(CbxTaille);
    barre->addStretch();
    v->addWidget(PnlMiseEnForme);
    v->addWidget(new QLabel(QStringLiteral("Note *"), p));
    EdNote = texteRiche(p, "EdNote", dsNote_, "CLI_COMMENTAIRE");
    v->addWidget(EdNote, 1);
    BtnImprimerNote = bouton(p, "BtnImprimerNote", QStringLiteral("Imprimer"));
    v->addLayout(ligne({BtnImprimerNote}, true));

    // A user's click sends clicked, a value set by code does not, so loading a ticked or unticked
    // reminder does not run the handler that clears the due date.
    connect(CbxRappel, &QCheckBox::clicked, this, &TPageClientNotes::CbxRappelClick);
    EdDateEcheance->OnKeyPress = [this](QChar& key) { DateKey(key, EdDateEcheance); };
    // Watches the focus of the whole application to turn the bar on when the text gets it. The bar
    // is not turned off when the focus leaves, since typing in the size box takes the focus out of
    // the note.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nouveau) {
        if (nouveau == EdNote)
            ActiverMiseEnForme(true);
    });
    // f holds just the property set by changer, so the merge leaves the rest of the style alone:
    // making a word bold keeps its colour and size. The handlers below capture this lambda by
    // value, because it is local to the constructor and they run after it has ended.
    const auto format = [this](const std::function<void(QTextCharFormat&)>& changer) {
        QTextCharFormat f;
        changer(f);
        EdNote->mergeCurrentCharFormat(f);
        EdNote->setFocus();
    };
    // The signal gives the button's new state. It must be clicked and not toggled: the cursor
    // handler below calls setChecked, which would otherwise send the style back into the text.
    connect(BtnGras, &QToolButton::clicked, this, [format](bool on) {
        format([on](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    });
    connect(BtnItalique, &QToolButton::clicked, this,
            [format](bool on) { format([on](QTextCharFormat& f) { f.setFontItalic(on); }); });
    connect(BtnSouligne, &QToolButton::clicked, this,
            [format](bool on) { format([on](QTextCharFormat& f) { f.setFontUnderline(on); }); });
    for (auto [b, a] :
         {std::pair{BtnAlignGauche, Qt::AlignLeft}, std::pair{BtnAlignCentre, Qt::AlignHCenter},
          std::pair{BtnAlignDroite, Qt::AlignRight}, std::pair{BtnAlignJustifie, Qt::AlignJustify}})
        connect(b, &QToolButton::clicked, this, [this, a = a] {
            EdNote->setAlignment(a);
            EdNote->setFocus();
        });
    connect(BtnPuces, &QToolButton::clicked, this, [this] {
        QTextCursor c = EdNote->textCursor();
        // A second press takes the paragraph out of its list. Leaving the list keeps the paragraph
        // indented, so the indent is set to 0 as well.
        if (QTextList* l = c.currentList()) {
            QTextBlockFormat bf;
            bf.setIndent(0);
            l->remove(c.block());
            c.setBlockFormat(bf);
        } else {
            c.createList(QTextListFormat::ListDisc);
        }
        EdNote->setFocus();
    });
    connect(BtnCouleurTexte, &QToolButton::clicked, this, [this, format] {
        const QColor c =
            QColorDialog::getColor(EdNote->textColor(), window(), QStringLiteral("Couleur du texte"));
        // Cancelling the dialog gives an invalid colour, and the text then keeps its own.
        if (c.isValid())
            format([c](QTextCharFormat& f) { f.setForeground(c); });
    });
    connect(BtnImage, &QToolButton::clicked, this, &TPageClientNotes::BtnImageClick);
    // A change of font made by code sends this signal too; affichage_ keeps it from changing the
    // note while the card is being shown.
    connect(CbxPolice, &QFontComboBox::currentFontChanged, this, [this, format](const QFont& f) {
        if (!affichage_)
            format([f](QTextCharFormat& cf) { cf.setFontFamilies({f.family()}); });
    });
    // activated is sent for a choice by the user and not for setCurrentText, so this handler needs
    // no guard.
    connect(CbxTaille, qOverload<int>(&QComboBox::activated), this, [this] { AppliquerTaille(); });
    // Without the blocker on the font list, showing the font at the cursor would send
    // currentFontChanged and write that font back into the note.
    connect(EdNote, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& f) {
        // The lists follow the style at the cursor.
        const QSignalBlocker b1(CbxPolice);
        const QSignalBlocker b2(CbxTaille);
        // A style with no family or size of its own leaves the matching list as it was. The size
        // is cut to a whole number: 10.5 shows as 10.
        if (!f.fontFamilies().toStringList().isEmpty())
            CbxPolice->setCurrentFont(QFont(f.fontFamilies().toStringList().constFirst()));
        if (f.fontPointSize() > 0)
            CbxTaille->setCurrentText(QString::number(int(f.fontPointSize())));
        BtnGras->setChecked(f.fontWeight() >= QFont::Bold);
        BtnItalique->setChecked(f.fontItalic());
        BtnSouligne->setChecked(f.fontUnderline());
    });
    // The note's report comes with its own subsystem: until then its button shows and stays off.
    BtnImprimerNote->setEnabled(false);
}

// The format bar is left out: its buttons and font list take no focus, and the size box takes it
// by click only.
QList<QWidget*> TPageClientNotes::OrdreTabulation() const {
    return {EdDateEcheance, CbxRappel, EdNote, BtnImprimerNote};
}

void TPageClientNotes::Ouvrir() {
    ActiverMiseEnForme(false);
}

void TPageClientNotes::Afficher() {
    affichage_ = true;
    CbxTaille->setCurrentText(QStringLiteral("11"));
    ChargerNoteAffichage();
    affichage_ = false;
}

// True for the size box or a widget directly inside it, such as the line edit of an editable combo
// box. A null focus gives false. Filtrer handles Enter in that box itself.
bool TPageClientNotes::EntreePropre(QWidget* focus) const {
    return focus == CbxTaille || (focus && focus->parentWidget() == CbxTaille);
}

void TPageClientNotes::AvantEnregistrement() {
    // A note made by a visit of its page and left blank is no note.
    TDataSet& note = *md().TblSuiviNote;
    // The row must still be an insertion, with an empty text and no reminder. A row already stored
    // is kept even when its text has been erased, and a picture alone counts as content.
    if (note.State() == TDataSetState::dsInsert && EdNote->document()->isEmpty() &&
        !ChampVrai(note, "CLI_NOTE_RAPPEL"))
        note.Cancel();
}

void TPageClientNotes::ChargerNoteAffichage() {
    TDataSet& note = *md().TblSuiviNote;
    // The open check comes first, so the reminder field is not read on a closed dataset. The due
    // date can be edited only with a reminder.
    EdDateEcheance->setEnabled(note.Active() && ChampVrai(note, "CLI_NOTE_RAPPEL"));
}

void TPageClientNotes::Entrer() {
    TMdClient& m = md();
    TDataSet& note = *m.TblSuiviNote;
    if (!note.Active())
        m.OuvrirSatellites();
    // With no row yet, one is inserted with its defaults and tied to the client by CLI_CODE. A
    // mere visit thus leaves a pending row, which AvantEnregistrement cancels if it stays blank.
    if (note.IsEmpty()) {
        note.Insert();
        EcrireChamp(note, "CLI_CODE", TexteChamp(*m.TblClient, "CLI_CODE"));
        EcrireChamp(note, "STATUS", 0);
        EcrireChamp(note, "PRIORITE", 0);
        EcrireChamp(note, "CLI_COMMENTAIRE", QString());
        EcrireChamp(note, "CLI_NOTE_RAPPEL", QStringLiteral("F"));
        note.FieldByName(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).Clear();
        EcrireChamp(note, "CLI_NOTE_DATE_CREAT", maintenantALaSeconde());
        note.FieldByName(QStringLiteral("CLI_NOTE_DATE_MOD")).Clear();
    } else if (!EnEdition(&note)) {
        note.Edit();
    }
    // The modification date is stamped on entry, before anything is typed. A row being inserted is
    // in dsInsert, so it keeps its creation date alone.
    if (note.State() == TDataSetState::dsEdit)
        EcrireChamp(note, "CLI_NOTE_DATE_MOD", maintenantALaSeconde());
    // Has to follow the writes above, since it reads the reminder field they may have set.
    ChargerNoteAffichage();
}

void TPageClientNotes::CbxRappelClick() {
    TDataSet& note = *md().TblSuiviNote;
    EdDateEcheance->setEnabled(CbxRappel->isChecked());
    // Unticking the reminder also removes its due date. The null test avoids opening an edit when
    // there is nothing to clear.
    if (!CbxRappel->isChecked() && !note.FieldByName(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).IsNull()) {
        if (!EnEdition(&note))
            note.Edit();
        note.FieldByName(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).Clear();
    }
}

void TPageClientNotes::ActiverMiseEnForme(bool actif) {
    PnlMiseEnForme->setEnabled(actif);
}

void TPageClientNotes::AppliquerTaille() {
    bool ok = false;
    int taille = CbxTaille->currentText().trimmed().toInt(&ok);
    // Text that is not a whole number above zero falls back to 10: "abc", "0" and "10.5" give 10,
    // while " 14 " gives 14.
    if (!ok || taille <= 0)
        taille = 10;
    QTextCharFormat f;
    f.setFontPointSize(taille);
    // The focus is not moved here, because Filtrer also calls this while the size box is losing
    // it.
    EdNote->mergeCurrentCharFormat(f);
}

void TPageClientNotes::BtnImageClick() {
    const QString fichier = ChoisirImageAInserer(window());
    if (fichier.isEmpty())
        return;
    const QImage image(fichier);
    if (image.isNull()) {
        MessageDlgErreur(QStringLiteral("Le fichier choisi n'est pas une image lisible"));
        return;
    }
    // The picture goes inside the note itself, so that the note does not depend on the file.
    const QString nom = NomImageIntegree(image);
    // The picture is registered under the same name that the image format carries below; the
    // document finds it through that name.
    EdNote->document()->addResource(QTextDocument::ImageResource, QUrl(nom), image);
    QTextImageFormat f;
    f.setName(nom);
    // Limits the displayed width, not the registered picture: one 1200 pixels wide shows at 600,
    // one of 300 stays at 300.
    f.setWidth(std::min(image.width(), 600));
    EdNote->textCursor().insertImage(f);
    EdNote->setFocus();
}

void TPageClientNotes::LienSaisi() {
    // The word just ended becomes a link when it is a web or mail address.
    QTextCursor c = EdNote->textCursor();
    QTextCursor mot = c;
    mot.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor);
    mot.movePosition(QTextCursor::StartOfWord, QTextCursor::MoveAnchor);
    // Addresses hold dots, slashes and "@": back to the last blank rather than the word's start.
    const QString bloc = c.block().text().left(c.positionInBlock());
    // In "voir mot" the last blank is at 4, so debut is 5 and texte is "mot". With no blank the
    // search gives -1 and debut is 0, the start of the paragraph.
    const int debut = int(bloc.lastIndexOf(QRegularExpression(QStringLiteral("\\s")))) + 1;
    const QString texte = bloc.mid(debut);
    QString cible;
    // texte is empty when the cursor follows a blank or starts the paragraph, so a second space in
    // a row stops here.
    if (texte.isEmpty() || !AdresseLien(texte, &cible))
        return;
    QTextCursor lien(c.block());
    // Document positions are the block's start plus the offset in the block: with "voir mot" in a
    // block starting at 100, the selection runs from 105 to 108.
    lien.setPosition(c.block().position() + debut);
    lien.setPosition(c.block().position() + int(bloc.size()), QTextCursor::KeepAnchor);
    // charFormat gives the style of the character before the cursor, here the last of the word; a
    // word already linked keeps its target.
    if (lien.charFormat().isAnchor())
        return;
    QTextCharFormat f = lien.charFormat();
    f.setAnchor(true);
    f.setAnchorHref(cible);
    f.setForeground(QColor(0, 0, 0xee));
    f.setFontUnderline(true);
    f.setToolTip(cible);
    lien.mergeCharFormat(f);
    // What follows is plain text again.
    QTextCharFormat simple = c.charFormat();
    // The cursor stands right after the new link and would pass its style on to the next character
    // typed, so the link's properties are taken off one by one.
    simple.setAnchor(false);
    simple.setAnchorHref(QString());
    simple.clearForeground();
    simple.setFontUnderline(false);
    simple.setToolTip(QString());
    EdNote->setCurrentCharFormat(simple);
}

// Answers true for an event dealt with here and false for one that still has to take its normal
// course.
bool TPageClientNotes::Filtrer(QObject* objet, QEvent* e) {
    if (objet == EdNote && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const int touche = k->key();
        if (k->modifiers() & Qt::ControlModifier) {
            if (touche == Qt::Key_B) {
                // click toggles the button and sends its signal, so the shortcut follows the same
                // path as the mouse.
                BtnGras->click();
                return true;
            }
            if (touche == Qt::Key_I) {
                BtnItalique->click();
                return true;
            }
            if (touche == Qt::Key_U) {
                BtnSouligne->click();
                return true;
            }
        }
        // These keys end a word. They are seen before the note receives them, so the cursor is
        // still at the end of the word when LienSaisi reads it.
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Tab ||
            touche == Qt::Key_Space || touche == Qt::Key_Comma || touche == Qt::Key_Semicolon)
            LienSaisi();
        // The key still has to reach the note, or the blank, comma or line break would not be
        // typed.
        return false;
    }
    // QTextEdit gets its tooltip events on the viewport, and anchorAt expects viewport
    // coordinates, so the position is used as it comes.
    if (objet == EdNote->viewport() && e->type() == QEvent::ToolTip) {
        // A link shows its target.
        const auto* h = static_cast<QHelpEvent*>(e);
        const QString cible = EdNote->anchorAt(h->pos());
        if (!cible.isEmpty()) {
            QToolTip::showText(h->globalPos(), cible, EdNote);
            return true;
        }
        return false;
    }
    // Applies a size that was typed without Enter; false lets the box finish losing the focus.
    if (objet == CbxTaille && e->type() == QEvent::FocusOut) {
        AppliquerTaille();
        return false;
    }
    if (objet == CbxTaille && e->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(e)->key();
        // Enter applies the size and goes back to the text; other keys fall through and are typed
        // in the box.
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            AppliquerTaille();
            EdNote->setFocus();
            return true;
        }
    }
    return false;
}
