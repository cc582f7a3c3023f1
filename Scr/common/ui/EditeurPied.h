#pragma once
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QComboBox;
class QTextEdit;
class TDataSource;

// The editor of a legal-mentions footer (the settings' four footer pages, the translations' and
// the trading entities' assistants): a rich text bound to its memo column and its toolbar, the
// font list, the size list (8 to 72, a typed size accepted, 8 when it is not a number) and eight
// buttons: text colour, align right, centre, align left, bold, italic, underline, bullets.
//
// The text is kept as Qt rich text; one an older edition stored as RTF is shown through the
// report engine's reader (and written back as rich text by Ecrire). It is laid out 450 pixels
// wide, the width the layouts print it at, and Hauteur is the report engine's own measure of it:
// the height stored with a footer is the one it prints at.
//
// The toolbar is disabled until its text receives the focus, and again when the text of another
// footer editor receives it. A web or mail address followed by Enter, a tab, a blank, a comma or
// a semicolon, or pasted alone, becomes a link; a click on a link opens it (http, https and
// mailto only); the hint over a link shows its target.
class TEditeurPied : public QWidget {
    Q_OBJECT
public:
    // The component names of the text and of its two lists; the buttons are named after their
    // action and the text ("BtnGras_rvefact").
    struct Noms {
        QString texte;
        QString police;
        QString taille;
    };
    // hauteur: the text's height in pixels; 0: as much as its page gives it.
    TEditeurPied(QWidget* parent, const Noms& noms, TDataSource* source, const char* colonne, int hauteur);

    QTextEdit* Texte() const { return texte_; }
    QWidget* Barre() const { return barre_; }
    QComboBox* Polices() const { return police_; }
    QComboBox* Tailles() const { return taille_; }

    // Run each time the text receives the focus: the caller puts its row into edit.
    std::function<void()> Entree;

    // Writes what was typed into the column, and the text as rich text when the column still
    // holds an older edition's RTF.
    void Ecrire();
    // The printed height of what the column holds (or will hold, once what was typed is written).
    int Hauteur() const;
    // The printed height of a footer text (rich text, RTF or plain) in the layouts' 450 pixels.
    static int HauteurImprimee(const QString& texte);
    static constexpr int kLargeur = 450;

    // The formatting actions of the toolbar, also offered by the text's context menu.
    enum class Format { Couleur, Droite, Centre, Gauche, Gras, Italique, Souligne, Puces };
    void Appliquer(Format format);

private:
    bool eventFilter(QObject* objet, QEvent* e) override;
    void afficherFormat();
    void appliquerPolice();
    void appliquerTaille();
    void activerBarre(bool actif);
    void menuContextuel(const QPoint& position);

    QWidget* barre_;
    QComboBox* police_;
    QComboBox* taille_;
    QTextEdit* texte_;
    bool majListes_ = false; // the lists are being set from the text: their handlers do nothing
};

// The word the user just typed before the cursor of a rich text, when it is a web or mail address
// (CibleAdresse, AdresseAutorisee), becomes a link, and what follows it plain text again; true
// when it did.
bool LierAdresseAvantCurseur(QTextEdit* texte);
// Opens a link of a rich text when it may be followed (AdresseAutorisee): through AppContext.openLink,
// else the desktop's browser or mail program; false, and nothing opened, otherwise.
bool OuvrirLien(const QUrl& url);
