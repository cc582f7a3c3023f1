#include "common/ui/Attente.h"

#include <QApplication>
#include <QLabel>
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
// A waiting window of the kit, freed with its handle.
class FenetreAttenteKit final : public IFenetreAttente {
public:
    explicit FenetreAttenteKit(std::unique_ptr<TFrmAttenteBase> fenetre) : fenetre_(std::move(fenetre)) {}
    void SetTexte(const QString& texte) override {
        fenetre_->setTexte(texte);
        fenetre_->repaint();
    }

private:
    std::unique_ptr<TFrmAttenteBase> fenetre_;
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
                                                                 const QString& texte) {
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
    w->show();
    w->repaint();
    return std::make_unique<FenetreAttenteKit>(std::move(w));
}
