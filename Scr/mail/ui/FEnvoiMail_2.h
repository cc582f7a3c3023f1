#pragma once
#include "common/ui/Form.h"
#include "mail/core/MessageMime.h"

#include <QStringList>
#include <functional>

class DocumentMail;
class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTextEdit;
class QToolButton;
class QWidget;
class TActionsTexteRiche;

// The one window where a message is written, shown, answered or forwarded (caption "Nouveau
// message"): the three address fields with their "A", "Cc" and "Cci" buttons, the subject, the
// rich-text editor and its tools, the attachments, the priority and the plain-text switch. The
// routines of clRVSendDialogEx drive it on a message source; its results are those of the
// compose routines (2 send, 1 keep as a draft, 0 cancelled).
class TFrmEnvoiMail : public TForm {
    Q_OBJECT
public:
    explicit TFrmEnvoiMail(QWidget* parent = nullptr);
    ~TFrmEnvoiMail() override;

    DocumentMail& Document() const { return *document_; }

    // The message's fields into the window; the picture references the body did not show are
    // listed as attachments, every other part too, each written into the attachments folder.
    void MessageVersFormulaire(const Mime::Message& message, const QByteArray& source,
                               const QStringList& imagesNonUtilisees);
    // The window's fields as the message's header; the attachments' paths, in row order.
    Mime::Entete FormulaireVersMessage(QStringList& piecesJointes) const;
    void ModeLecture(bool lecture);
    // The sender of the message written (an answer's is the user's own address).
    void SetExpediteur(const QString& adresse) { expediteur_ = adresse; }
    bool LectureSeule() const { return lectureSeule_; }
    // The plain-text state ("Texte HTML" on the switch): the message is built without HTML.
    bool TexteBrut() const;
    // A file copied into the attachments folder under a name of its own, listed.
    void AjouterPieceJointe(const QString& fichier);
    // The attachments' files removed, and the folder when it is left empty; errors ignored.
    void SupprimerPiecesJointes();
    // The answered text quoted.
    void Citer(int largeur);
    void ClearModified();

    // Where the dialogs of the attachments come from; unset: the file dialogs. Tests set them.
    std::function<QStringList(QWidget*)> choixFichiers;
    std::function<QString(QWidget*, const QString& nom)> choixEnregistrement;

    // Controls (component names as in the designer).
    QMenuBar* MainMenu = nullptr;
    QAction* MnuEnvoyer = nullptr;
    QAction* MnuSauvegarderFermer = nullptr;
    QAction* MnuFermer = nullptr;
    QAction* MnuHaute = nullptr;
    QAction* MnuNormale = nullptr;
    QAction* MnuBasse = nullptr;
    QAction* MnuAjouter = nullptr;
    QAction* MnuEnlever = nullptr;
    QAction* MnuSauvegarder = nullptr;
    QAction* PopAjouter = nullptr;
    QAction* PopSupprimer = nullptr;
    QAction* PopEnregistrerSous = nullptr;
    QPushButton* BtnA = nullptr;
    QPushButton* BtnCc = nullptr;
    QPushButton* BtnCci = nullptr;
    // The sender, shown only when a message is read.
    QLineEdit* FromEdit = nullptr;
    QLineEdit* ToEdit = nullptr;
    QLineEdit* CcEdit = nullptr;
    QLineEdit* CciEdit = nullptr;
    QLineEdit* SubjectEdit = nullptr;
    QLabel* LblAfficherCc = nullptr;
    QTextEdit* rve = nullptr;
    QListWidget* lvFiles = nullptr;
    QFontComboBox* CbFont = nullptr;
    QComboBox* CbFontSize = nullptr;
    QToolButton* BtnGras = nullptr;
    QToolButton* BtnItalique = nullptr;
    QToolButton* BtnSouligne = nullptr;
    QToolButton* BtnCouleur = nullptr;
    QToolButton* BtnGauche = nullptr;
    QToolButton* BtnCentre = nullptr;
    QToolButton* BtnDroite = nullptr;
    QToolButton* BtnJustifie = nullptr;
    QToolButton* BtnPuces = nullptr;
    QToolButton* BtnImage = nullptr;
    QPushButton* BtnEnregistrer; // "Envoyer"
    QPushButton* BtnFermer = nullptr;
    QPushButton* BtnTexteBrut = nullptr;
    QPushButton* BtnJoindre = nullptr;
    // The editing actions of the text (its context menu and their shortcuts).
    TActionsTexteRiche* ActionsTexte = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BtnEnregistrerClick();
    void LblAfficherCcClick();
    void BtnContactsClick(int champ);
    void BtnTexteBrutClick();
    void AjouterClick();
    void EnleverClick();
    void SauvegarderClick();
    void ImageClick();
    void CouleurClick();
    void PrioriteClick(int priorite);
    void TailleChoisie();
    void FormatCourantChange();
    void terminer(int resultat);
    void majOutils();
    void majPiecesJointes();
    void lierSaisieAuto();
    bool lienFrappe();
    Mime::Priorite priorite() const;

    DocumentMail* document_ = nullptr;
    QString expediteur_;
    bool lectureSeule_ = false;
    bool modifie_ = false; // attachments and priority; the text has the document's own flag
    bool ccVisibles_ = false;
    bool fin_ = false;
    QWidget* ligneDe_ = nullptr;
    QWidget* ligneCc_ = nullptr;
    QWidget* ligneCci_ = nullptr;
    QWidget* barreOutils_ = nullptr;
    QList<QWidget*> outilsTexte_;
    QActionGroup* priorites_ = nullptr;
};
