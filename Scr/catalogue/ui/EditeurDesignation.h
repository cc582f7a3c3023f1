#pragma once
#include <QTextEdit>
#include <QWidget>

class QComboBox;
class QFontComboBox;
class QToolButton;
class TDataSource;

// The rich-text designation of an article: the text (Qt rich text, stored as HTML) with its
// formatting bar. The bar stays disabled until the text first receives the focus. A web address
// typed in the text becomes a link when Enter, Tab, a blank, a comma or a semicolon follows it;
// a click on a link follows it (http, https and mailto only); a link's tooltip shows its target.
class TEditeurDesignation : public QWidget {
    Q_OBJECT
public:
    explicit TEditeurDesignation(QWidget* parent = nullptr);

    QTextEdit* Texte() const { return texte_; }
    QWidget* Barre() const { return barre_; }
    // Binds the text to a memo field: the field holds the HTML of the text.
    void Lier(TDataSource* source, const QString& champ);
    // The document font of the settings, shown in the font box when set.
    void FixerPoliceDocument(const QString& police) { policeDocument_ = police; }
    // Inserts a picture file at the cursor.
    void InsererImage(const QString& fichier);

signals:
    // "Insérer une image" of the bar; the window decides which picture.
    void InsertionImageDemandee();

private:
    void ActiverBarreTexte();
    void AppliquerPolice();
    void AppliquerTaille();
    void AfficherFormatCurseur();
    void FusionnerFormat(const QTextCharFormat& format);
    bool LienAvantCurseur();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* barre_;
    QTextEdit* texte_;
    QFontComboBox* cbPolice_;
    QComboBox* cbTaille_;
    QToolButton* btnGras_;
    QToolButton* btnItalique_;
    QToolButton* btnSouligne_;
    QString policeDocument_;
};

// A link the designation may follow: http, https or mailto.
bool LienAutorise(const QUrl& url);
