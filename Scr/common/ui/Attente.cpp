#include "common/ui/Attente.h"

#include "common/ui/Bouton.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFrmAttenteBase::TFrmAttenteBase(const QString& caption, const QString& texte, QWidget* parent)
    : TFrmAttenteBase(caption, texte, QSize(379, 81), QStringLiteral("LblAttente"), parent) {}

TFrmAttenteBase::TFrmAttenteBase(const QString& caption, const QString& texte, QSize taille,
                                 const QString& nomLibelle, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(caption);
    setFixedSize(taille);
    auto* layout = new QVBoxLayout(this);
    lblAttente_ = new QLabel(texte, this);
    lblAttente_->setObjectName(nomLibelle);
    lblAttente_->setWordWrap(true);
    lblAttente_->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    lblAttente_->setFont(f);
    layout->addWidget(lblAttente_);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TFrmAttenteBase::setTexte(const QString& texte) {
    lblAttente_->setText(texte);
}

void TFrmAttenteBase::AjouterProgression(const TProgressionAttente& p) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    int hauteur = height();
    if (p.total > 0) {
        progression_ = new QProgressBar(this);
        progression_->setObjectName(QStringLiteral("PbProgression"));
        progression_->setRange(0, p.total);
        progression_->setValue(0);
        progression_->setFormat(QStringLiteral("%v / %m"));
        layout->addWidget(progression_);
        hauteur += 30;
    }
    if (p.annulable) {
        annuler_ = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                       .bulle(QStringLiteral("Arrêter après le document en cours"))
                       .taille(110, 30)
                       .gris();
        connect(annuler_, &QPushButton::clicked, this, [this] {
            annulee_ = true;
            annuler_->setEnabled(false);
        });
        layout->addWidget(annuler_, 0, Qt::AlignHCenter);
        hauteur += 40;
    }
    setFixedSize(p.largeur > 0 ? p.largeur : width(), hauteur);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TFrmAttenteValidation::TFrmAttenteValidation(QWidget* parent)
    : TFrmAttenteBase(QStringLiteral("Veuillez patienter quelques instants ..."), QString(), parent) {
    setObjectName(QStringLiteral("FrmAttenteValidation"));
}

TFrmAttParam::TFrmAttParam(QWidget* parent)
    : TFrmAttenteBase(QStringLiteral("Veuillez patienter quelques instants..."),
                      QStringLiteral("Enregistrement de votre paramétrage..."), parent) {
    setObjectName(QStringLiteral("FrmAttParam"));
}

TFrmAttenteMaj::TFrmAttenteMaj(QWidget* parent)
    : TFrmAttenteBase(QStringLiteral("Vérification mise à jour..."),
                      QStringLiteral("Vérification mise à jour..."), parent) {
    setObjectName(QStringLiteral("FrmAttenteMaj"));
}

TFrmAttenteChargement::TFrmAttenteChargement(QWidget* parent)
    : TFrmAttenteBase(QStringLiteral("Veuillez patienter quelques instants..."), QString(), parent) {
    setObjectName(QStringLiteral("FrmAttenteChargement"));
}

TFrmAttenteChrg::TFrmAttenteChrg(QWidget* parent)
    : TFrmAttenteBase(QStringLiteral("Veuillez patienter quelques instants..."), QString(), QSize(457, 70),
                      QStringLiteral("SLabel1"), parent) {
    setObjectName(QStringLiteral("FrmAttenteChrg"));
}

namespace {
// A waiting window of the kit, freed with its handle (unless the window it was put over freed it
// first).
class FenetreAttenteKit final : public IFenetreAttente {
public:
    explicit FenetreAttenteKit(std::unique_ptr<TFrmAttenteBase> fenetre) : fenetre_(fenetre.release()) {}
    ~FenetreAttenteKit() override { delete fenetre_.data(); }
    void SetTexte(const QString& texte) override {
        if (!fenetre_)
            return;
        fenetre_->setTexte(texte);
        fenetre_->repaint();
    }
    void SetProgression(int fait) override {
        if (QProgressBar* b = fenetre_ ? fenetre_->PbProgression() : nullptr) {
            b->setValue(fait);
            b->repaint();
        }
    }
    bool Annulee() const override { return fenetre_ && fenetre_->Annulee(); }

private:
    QPointer<TFrmAttenteBase> fenetre_;
};
} // namespace

void TAttenteFenetres::DebutSablier() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TAttenteFenetres::FinSablier() {
    QApplication::restoreOverrideCursor();
}

void TAttenteFenetres::RepeindreFenetreActive() {
    if (QWidget* w = QApplication::activeWindow())
        w->repaint();
}

std::unique_ptr<IFenetreAttente> TAttenteFenetres::OuvrirFenetre(TFenetreAttente fenetre,
                                                                 const QString& texte,
                                                                 const TProgressionAttente& progression) {
    std::unique_ptr<TFrmAttenteBase> w;
    switch (fenetre) {
    case TFenetreAttente::Validation:
        w = std::make_unique<TFrmAttenteValidation>();
        break;
    case TFenetreAttente::Param:
        w = std::make_unique<TFrmAttParam>();
        break;
    case TFenetreAttente::Maj:
        w = std::make_unique<TFrmAttenteMaj>();
        break;
    case TFenetreAttente::Chargement:
        w = std::make_unique<TFrmAttenteChargement>();
        break;
    case TFenetreAttente::Chrg:
        w = std::make_unique<TFrmAttenteChrg>();
        break;
    }
    if (!texte.isEmpty())
        w->setTexte(texte);
    if (progression.total > 0 || progression.annulable || progression.largeur > 0) {
        w->AjouterProgression(progression);
        // Over a modal window the button would be blocked: the waiting window becomes its child.
        if (progression.annulable)
            if (QWidget* modale = QApplication::activeModalWidget())
                w->setParent(modale, w->windowFlags());
    }
    w->show();
    w->repaint();
    return std::make_unique<FenetreAttenteKit>(std::move(w));
}
