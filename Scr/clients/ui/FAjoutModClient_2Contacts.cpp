// The contacts, follow-ups and notes pages of the client card.
#include "clients/ui/FAjoutModClient_2.h"
#include "clients/ui/FAjoutModClient_2Interne.h"
#include "clients/ui/FSaisieContact.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FormOpener.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/Dataset.h"
#include "platform/os/Clock.h"
#include "settings/core/AccesChamps.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

namespace {

QDateTime maintenantALaSeconde() {
    const QDateTime t = Clock::now();
    return t.addMSecs(-t.time().msec());
}

// Only web and mail addresses become links in a note.
bool AdresseLien(const QString& mot, QString* cible) {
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

QByteArray ImageEnBase64(const QImage& image) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets.toBase64();
}

} // namespace

void TFrmAjoutModClient_2::relierPages() {
    // Contacts.
    connect(BtnCreerContact, &QPushButton::clicked, this, &TFrmAjoutModClient_2::BtnCreerContactClick);
    connect(BtnModifierContact, &QPushButton::clicked, this, &TFrmAjoutModClient_2::BtnModifierContactClick);
    connect(BtnSupprimerContact, &QPushButton::clicked, this,
            &TFrmAjoutModClient_2::BtnSupprimerContactClick);
    connect(GrdContacts, &QTableView::clicked, this, [this] { ActualiserBoutonsContacts(); });
    connect(GrdContacts, &QTableView::doubleClicked, this, [this] {
        if (md_->TblContactCli->IsEmpty())
            BtnCreerContactClick();
        else
            BtnModifierContactClick();
    });
    // Follow-ups: listed here, entered in their own window.
    connect(GrdSuivis, &QTableView::clicked, this, [this] { ActualiserBoutonsSuivis(); });

    // Note.
    connect(CbxRappel, &QCheckBox::clicked, this, &TFrmAjoutModClient_2::CbxRappelClick);
    EdDateEcheance->OnKeyPress = [this](QChar& key) { DateKey(key, EdDateEcheance); };
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nouveau) {
        if (nouveau == EdNote)
            ActiverMiseEnForme(true);
    });
    const auto format = [this](const std::function<void(QTextCharFormat&)>& changer) {
        QTextCharFormat f;
        changer(f);
        EdNote->mergeCurrentCharFormat(f);
        EdNote->setFocus();
    };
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
            QColorDialog::getColor(EdNote->textColor(), this, QStringLiteral("Couleur du texte"));
        if (c.isValid())
            format([c](QTextCharFormat& f) { f.setForeground(c); });
    });
    connect(BtnImage, &QToolButton::clicked, this, &TFrmAjoutModClient_2::BtnImageClick);
    connect(CbxPolice, &QFontComboBox::currentFontChanged, this, [this, format](const QFont& f) {
        if (!affichage_)
            format([f](QTextCharFormat& cf) { cf.setFontFamilies({f.family()}); });
    });
    connect(CbxTaille, qOverload<int>(&QComboBox::activated), this, [this] { AppliquerTaille(); });
    connect(EdNote, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& f) {
        // The lists follow the style at the cursor.
        const QSignalBlocker b1(CbxPolice);
        const QSignalBlocker b2(CbxTaille);
        if (!f.fontFamilies().toStringList().isEmpty())
            CbxPolice->setCurrentFont(QFont(f.fontFamilies().toStringList().constFirst()));
        if (f.fontPointSize() > 0)
            CbxTaille->setCurrentText(QString::number(int(f.fontPointSize())));
        BtnGras->setChecked(f.fontWeight() >= QFont::Bold);
        BtnItalique->setChecked(f.fontItalic());
        BtnSouligne->setChecked(f.fontUnderline());
    });
    relierHistorique();
}

// --- contacts

void TFrmAjoutModClient_2::ActualiserBoutonsContacts() {
    TDataSet* ds = md_->TblContactCli;
    actualiserNavigation(NavContacts, ds);
    const bool contacts = ds && ds->Active() && !ds->IsEmpty();
    BtnModifierContact->setEnabled(contacts);
    BtnSupprimerContact->setEnabled(contacts);
}

void TFrmAjoutModClient_2::BtnCreerContactClick() {
    TDataSet& ct = *md_->TblContactCli;
    const int titre = RgCivilite->ItemIndex();
    const bool premier = ct.IsEmpty();
    ct.Append();
    if (premier && titre > 0) {
        // The first contact of a titled client is the client itself: the client's title (one
        // coding down: the contacts have no "Aucune"), name and phones.
        const TDataSet& tel = *md_->TblCliTel;
        EcrireChamp(ct, "CLI_INTERLOCUTEUR", TexteChamp(*md_->TblClient, "CLI_RAISOC"));
        EcrireChamp(ct, "CLI_CIVILITE", titre - 1);
        EcrireChamp(ct, "ENVOI_FACT", QStringLiteral("T"));
        EcrireChamp(ct, "CLI_PREF_TEL", TexteChamp(tel, "CLI_PREF_TEL"));
        EcrireChamp(ct, "CLI_TEL", TexteChamp(tel, "CLI_TEL_FIXE"));
        EcrireChamp(ct, "CLI_FAX", TexteChamp(tel, "CLI_FAX"));
        EcrireChamp(ct, "CLI_PREF_PORT", TexteChamp(tel, "CLI_PREF_PORT"));
        EcrireChamp(ct, "CLI_PORT", TexteChamp(tel, "CLI_PORT"));
    }
    CreerFicheSelect(FrmSaisieContact, [this] { return new TFrmSaisieContact(*md_, this); });
    ActualiserBoutonsContacts();
}

void TFrmAjoutModClient_2::BtnModifierContactClick() {
    TDataSet& ct = *md_->TblContactCli;
    if (ct.IsEmpty())
        return;
    ct.Edit();
    CreerFicheSelect(FrmSaisieContact, [this] { return new TFrmSaisieContact(*md_, this); });
    ActualiserBoutonsContacts();
}

void TFrmAjoutModClient_2::BtnSupprimerContactClick() {
    // Out of the cache at once; the database follows with the client's save, and cancelling the
    // card brings it back.
    TDataSet& ct = *md_->TblContactCli;
    if (!ct.IsEmpty())
        ct.Delete();
    ActualiserBoutonsContacts();
}

// --- follow-ups

void TFrmAjoutModClient_2::ActualiserBoutonsSuivis() {
    actualiserNavigation(NavSuivis, md_->TblSuiviCli);
    // Follow-ups are entered in their own window, which this program does not have yet: the
    // page lists them.
    for (QPushButton* b : {BtnCreerSuivi, BtnModifierSuivi, BtnSupprimerSuivi})
        b->setEnabled(false);
}

// --- note

void TFrmAjoutModClient_2::ChargerNoteAffichage() {
    TDataSet& note = *md_->TblSuiviNote;
    EdDateEcheance->setEnabled(note.Active() && ChampVrai(note, "CLI_NOTE_RAPPEL"));
}

void TFrmAjoutModClient_2::ChargerNote() {
    TDataSet& note = *md_->TblSuiviNote;
    if (!note.Active())
        md_->OuvrirSatellites();
    if (note.IsEmpty()) {
        note.Insert();
        EcrireChamp(note, "CLI_CODE", TexteChamp(*md_->TblClient, "CLI_CODE"));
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
    if (note.State() == TDataSetState::dsEdit && !FModeSuiviCreation)
        EcrireChamp(note, "CLI_NOTE_DATE_MOD", maintenantALaSeconde());
    ChargerNoteAffichage();
}

void TFrmAjoutModClient_2::CbxRappelClick() {
    TDataSet& note = *md_->TblSuiviNote;
    EdDateEcheance->setEnabled(CbxRappel->isChecked());
    if (!CbxRappel->isChecked() && !note.FieldByName(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).IsNull()) {
        if (!EnEdition(&note))
            note.Edit();
        note.FieldByName(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).Clear();
    }
}

void TFrmAjoutModClient_2::ActiverMiseEnForme(bool actif) {
    PnlMiseEnForme->setEnabled(actif);
}

void TFrmAjoutModClient_2::AppliquerTaille() {
    bool ok = false;
    int taille = CbxTaille->currentText().trimmed().toInt(&ok);
    if (!ok || taille <= 0)
        taille = 10;
    QTextCharFormat f;
    f.setFontPointSize(taille);
    EdNote->mergeCurrentCharFormat(f);
}

void TFrmAjoutModClient_2::BtnImageClick() {
    const QString fichier = AppContext.pictureChoice
                                ? AppContext.pictureChoice(this)
                                : QFileDialog::getOpenFileName(
                                      this, QStringLiteral("Sélection l'image à insérer"), QDir::rootPath(),
                                      QStringLiteral("Images (*.png *.jpeg *.jpg *.bmp)"));
    if (fichier.isEmpty())
        return;
    const QImage image(fichier);
    if (image.isNull()) {
        MessageDlgErreur(QStringLiteral("Le fichier choisi n'est pas une image lisible"));
        return;
    }
    // The picture goes inside the note itself, so that the note does not depend on the file.
    const QString nom = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(ImageEnBase64(image));
    EdNote->document()->addResource(QTextDocument::ImageResource, QUrl(nom), image);
    QTextImageFormat f;
    f.setName(nom);
    f.setWidth(std::min(image.width(), 600));
    EdNote->textCursor().insertImage(f);
    EdNote->setFocus();
}

void TFrmAjoutModClient_2::LienSaisi() {
    // The word just ended becomes a link when it is a web or mail address.
    QTextCursor c = EdNote->textCursor();
    QTextCursor mot = c;
    mot.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor);
    mot.movePosition(QTextCursor::StartOfWord, QTextCursor::MoveAnchor);
    // Addresses hold dots, slashes and "@": back to the last blank rather than the word's start.
    const QString bloc = c.block().text().left(c.positionInBlock());
    const int debut = int(bloc.lastIndexOf(QRegularExpression(QStringLiteral("\\s")))) + 1;
    const QString texte = bloc.mid(debut);
    QString cible;
    if (texte.isEmpty() || !AdresseLien(texte, &cible))
        return;
    QTextCursor lien(c.block());
    lien.setPosition(c.block().position() + debut);
    lien.setPosition(c.block().position() + int(bloc.size()), QTextCursor::KeepAnchor);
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
    simple.setAnchor(false);
    simple.setAnchorHref(QString());
    simple.clearForeground();
    simple.setFontUnderline(false);
    simple.setToolTip(QString());
    EdNote->setCurrentCharFormat(simple);
}

bool TFrmAjoutModClient_2::filtreNote(QObject* objet, QEvent* e) {
    if (objet == EdNote && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const int touche = k->key();
        if (k->modifiers() & Qt::ControlModifier) {
            if (touche == Qt::Key_B) {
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
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Tab ||
            touche == Qt::Key_Space || touche == Qt::Key_Comma || touche == Qt::Key_Semicolon)
            LienSaisi();
        return false;
    }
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
    if (objet == CbxTaille && e->type() == QEvent::FocusOut) {
        AppliquerTaille();
        return false;
    }
    if (objet == CbxTaille && e->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(e)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            AppliquerTaille();
            EdNote->setFocus();
            return true;
        }
    }
    return false;
}
