#pragma once
#include <QTextEdit>
#include <QWidget>

class QComboBox;
class TActionsTexteRiche;
class QFontComboBox;
class QTextCharFormat;
class QToolButton;
class TDataSource;

// The rich text of a designation or a comment (an article's designation, a document line's, a
// document's free comment): the text (Qt rich text, stored as HTML) with its formatting bar and
// its context menu. The bar holds the font and size boxes, bold (Ctrl+B), italic (Ctrl+I),
// underline (Ctrl+U), the text colour, left, centre and right alignment, bullets and numbering,
// indent, horizontal line, table, link and picture; it stays disabled until the text first
// receives the focus. The boxes follow the text under the cursor (the document font of the
// settings, when given, stays in the font box), and choosing in them changes the selection only:
// a box set to follow the cursor applies nothing. The context menu gives the rich text's editing
// actions (TActionsTexteRiche: cut, copy, paste, undo, redo, select all, background colour,
// paragraph, lists, indent, table, link, and the properties of a picture or a table, Alt+Enter).
//
// A web or mail address typed in the text becomes a link when Enter, Tab, a blank, a comma or a
// semicolon follows it; a click on a link opens it (http, https and mailto only: nothing else is
// ever opened); the hint over a link adds its target to the text's own.
class TEditeurDesignation : public QWidget {
    Q_OBJECT
public:
    // What the bar offers besides the fonts, sizes, styles, alignment and lists.
    struct Options {
        bool couleurs = true; // text and background colours
        bool image = true;    // "Insérer une image"
        bool objets = true;   // horizontal line, table, link
    };
    explicit TEditeurDesignation(QWidget* parent = nullptr);
    TEditeurDesignation(QWidget* parent, const Options& options);

    QTextEdit* Texte() const { return texte_; }
    QWidget* Barre() const { return barre_; }
    QFontComboBox* Police() const { return cbPolice_; }
    QComboBox* Taille() const { return cbTaille_; }
    // Binds the text to a memo field: the field holds the HTML of the text (an older edition's
    // RTF or plain text is shown as rich text, and written back as such once changed).
    void Lier(TDataSource* source, const QString& champ);
    // The document font of the settings, shown in the font box when set.
    void FixerPoliceDocument(const QString& police) { policeDocument_ = police; }
    // Inserts a picture file at the cursor.
    void InsererImage(const QString& fichier);

    // The plain twin of what the text holds: its paragraphs joined with no separator.
    QString TexteBrut() const;
    // Writes what was typed into the bound field now (a refused value is told).
    void Ecrire();
    // Shows the bound field again, forgetting what was not written.
    void Actualiser();
    // Replaces the text by this rich text, as if typed: the bound field takes it.
    void Remplacer(const QString& html);

signals:
    // "Insérer une image" of the bar; the window decides which picture.
    void InsertionImageDemandee();

private:
    void construire(const Options& options);
    void ActiverBarreTexte();
    void AppliquerPolice();
    void AppliquerTaille();
    void AfficherFormatCurseur();
    void FusionnerFormat(const QTextCharFormat& format);
    void Aligner(Qt::Alignment alignement);
    void ChoisirCouleur(QToolButton* bouton, bool fond);
    void MenuContextuel(const QPoint& position);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* barre_ = nullptr;
    QTextEdit* texte_ = nullptr;
    QFontComboBox* cbPolice_ = nullptr;
    QComboBox* cbTaille_ = nullptr;
    QToolButton* btnGras_ = nullptr;
    QToolButton* btnItalique_ = nullptr;
    QToolButton* btnSouligne_ = nullptr;
    TActionsTexteRiche* actions_ = nullptr;
    QString policeDocument_;
    bool suitCurseur_ = false; // the boxes are being set from the text: they apply nothing
};
