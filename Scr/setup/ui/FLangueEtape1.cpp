#include "setup/ui/FLangueEtape1.h"

#include "common/core/AccesChamps.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/EditeurPied.h"
#include "settings/core/MParametrage.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

QPointer<TFrmLangueEtape1> FrmLangueEtape1;

namespace {
// The steps' captions, as each step's window had its own.
const char* const kTitres[6] = {
    "Traduction - Etape #1 - Nommage des documents",
    "Traduction - Etape #2 - Traduction des éléments d'entête de document",
    "Traduction - Etape #3 - Récapitulatif / Mode de paiement",
    "Traduction - Etape #4 - Mentions légales - Généralités",
    "Traduction - Etape #5 - Mentions légales Devis / Factures ",
    "Traduction - Etape #6 - Mentions légales Bons de commande",
};

// The footers' heights on the steps (as the layouts' boxes were drawn).
int hauteurPied(int etape) {
    return etape == 5 ? 90 : 110;
}

// The component name of a column's control without its "Ed", for the names built from it.
QString suffixe(const char* colonne) {
    return NomControleColonne(colonne).mid(2);
}

// A caption as written: "&" is not a shortcut mark ("Modalités & conditions").
QString texte(const char* t) {
    return QString::fromUtf8(t).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// An edit about as wide as what it takes.
int largeur(int taille) {
    return taille > 60 ? 420 : std::clamp(taille * 3 + 60, 80, 210);
}
} // namespace

TFrmLangueEtape1::TFrmLangueEtape1(TMdParametrage& md, bool creation, QWidget* parent)
    : TAssistantPages(parent), assistant_(std::make_unique<TAssistantLangue>(md, creation)) {
    setObjectName(QStringLiteral("FrmLangueEtape1"));
    resize(980, 640);
    construireEtape(1, "TFrmLangueEtape1", QString::fromUtf8(kTitres[0]),
                    {{"Langue", "Nommage des documents"}});
    construireEtape(2, "TFrmLangueEtape2", QString::fromUtf8(kTitres[1]),
                    {{"Coordonnées de l'entreprise", "Modes de réglement", "Divers Devis / BdC"},
                     {"Référence document"},
                     {"Entête de colonne", "Contrat"}});
    construireEtape(3, "TFrmLangueEtape3", QString::fromUtf8(kTitres[2]),
                    {{"Modalités & conditions de réglement", "Récapitulatif Avoirs"},
                     {"Récapitulatif Devis / BdC / Factures"}});
    construireEtape(4, "TFrmLangueEtape4", QString::fromUtf8(kTitres[3]), {});
    construireEtape(5, "TFrmLangueEtape5", QString::fromUtf8(kTitres[4]), {});
    construireEtape(6, "TFrmLangueEtape6", QString::fromUtf8(kTitres[5]), {});
    setWindowTitle(PcPages->widget(0)->windowTitle());

    auto* code = PcPages->widget(0)->findChild<TDBAdvEdit*>(QStringLiteral("EdCodeLang"));
    code->setEditType(TAdvEditType::etUppercase);
    code->setFixedWidth(60);
    // The key never changes once the language exists.
    code->setEnabled(creation);
    for (const char* nom : {"EdCodeLang", "EdLibelleLang"})
        PcPages->widget(0)->findChild<TDBAdvEdit*>(QString::fromLatin1(nom))->OnExit = [this] {
            AdvCodeExit();
        };
}

TFrmLangueEtape1::~TFrmLangueEtape1() = default;

void TFrmLangueEtape1::construireEtape(int etape, const char* nom, const QString& titre,
                                       const std::vector<std::vector<const char*>>& colonnes) {
    QBoxLayout* contenu = nullptr;
    QWidget* page = ajouterEtape(nom, titre, contenu);
    if (etape >= 4) {
        contenu->addWidget(groupeMentions(page, etape));
    } else {
        auto* ligne = new QHBoxLayout;
        for (const auto& colonne : colonnes) {
            auto* v = new QVBoxLayout;
            for (const char* g : colonne)
                v->addWidget(groupe(page, g, etape));
            v->addStretch();
            ligne->addLayout(v);
        }
        ligne->addStretch();
        contenu->addLayout(ligne);
    }
    terminerEtape(page, contenu, etape == 6);
}

TDBAdvEdit* TFrmLangueEtape1::champColonne(QWidget* parent, const ColonneLangue& c) {
    const int taille = assistant_->Ligne().FieldByName(QString::fromLatin1(c.colonne)).Size();
    TDBAdvEdit* e =
        champ(parent, NomControleColonne(c.colonne), assistant_->Module().DsLanguage, c.colonne, taille);
    e->setFixedWidth(largeur(taille));
    if (c.bulle)
        e->setToolTip(QString::fromUtf8(c.bulle));
    return e;
}

QWidget* TFrmLangueEtape1::groupe(QWidget* page, const char* titre, int etape) {
    auto* g = new QGroupBox(texte(titre), page);
    if (etape == 1 && QByteArray(titre) == "Langue")
        g->setObjectName(QStringLiteral("AdvCode"));
    auto* f = new QFormLayout(g);
    f->setVerticalSpacing(3);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (const ColonneLangue& c : ColonnesLangue()) {
        if (c.etape != etape || QByteArray(c.groupe) != titre)
            continue;
        f->addRow(texte(c.libelle) + (c.requis ? QStringLiteral(" *") : QString()), champColonne(g, c));
    }
    return g;
}

// Steps 4 to 6: the legal mentions; the French mention as the label of its translation, the
// footers in their editors.
QWidget* TFrmLangueEtape1::groupeMentions(QWidget* page, int etape) {
    auto* g = new QGroupBox(QStringLiteral("Mentions légales"), page);
    auto* grille = new QGridLayout(g);
    grille->setVerticalSpacing(4);
    grille->setColumnStretch(1, 1);
    int rang = 0;
    for (const ColonneLangue& c : ColonnesLangue()) {
        if (c.etape != etape)
            continue;
        const QString libelle = texte(c.libelle) + (c.requis ? QStringLiteral(" *") : QString());
        if (c.pied) {
            const QString s = suffixe(c.colonne);
            auto* pied = new TEditeurPied(g,
                                          {NomControleColonne(c.colonne), QStringLiteral("CmbPolice") + s,
                                           QStringLiteral("CmbTaille") + s},
                                          assistant_->Module().DsLanguage, c.colonne, hauteurPied(etape));
            pied->Entree = [this] {
                if (!EnEdition(&assistant_->Ligne()))
                    assistant_->Ligne().Edit();
            };
            for (size_t i = 0; i < kPiedsLangue.size(); ++i)
                if (QByteArray(kPiedsLangue[i].colonne) == c.colonne)
                    pieds_[i] = pied;
            grille->addWidget(new QLabel(libelle, g), rang, 0, Qt::AlignTop);
            grille->addWidget(pied, rang++, 1, Qt::AlignLeft);
            continue;
        }
        auto* l = new QLabel(libelle, g);
        l->setWordWrap(true);
        l->setMinimumWidth(etape == 4 ? 380 : 200);
        l->setMaximumWidth(etape == 4 ? 420 : 260);
        TDBAdvEdit* e = champColonne(g, c);
        l->setBuddy(e);
        grille->addWidget(l, rang, 0);
        grille->addWidget(e, rang++, 1, Qt::AlignLeft);
    }
    return g;
}

// Leaving the group of the code and the label for any other control than the step's buttons
// (whose own checks run) checks that a new code is free.
void TFrmLangueEtape1::AdvCodeExit() {
    QWidget* page = PcPages->widget(0);
    QWidget* vers = QApplication::focusWidget();
    if (!isVisible() || !vers || page->findChild<QWidget*>(QStringLiteral("AdvCode"))->isAncestorOf(vers) ||
        vers->objectName() == QLatin1String("BtnSuivant") ||
        vers->objectName() == QLatin1String("BtnAnnuler"))
        return;
    auto* code = page->findChild<QLineEdit*>(QStringLiteral("EdCodeLang"));
    if (auto c = assistant_->ControleCode(code->text())) {
        refuser(*c);
        // The focus change is refused: back in the code once it is over.
        QTimer::singleShot(0, code, [code] { code->setFocus(); });
    }
}

Controle TFrmLangueEtape1::ControleEtape(int etape) {
    return assistant_->ControleEtape(etape);
}

void TFrmLangueEtape1::Terminer() {
    assistant_->Terminer(HauteursPieds(pieds_));
}

void TFrmLangueEtape1::AnnulerSaisie() {
    assistant_->Annuler();
}

void TFrmLangueEtape1::EntrerEtape(int etape) {
    QWidget* page = PcPages->widget(etape - 1);
    const char* premier = etape == 1   ? (assistant_->Creation() ? "EdCodeLang" : "EdNomFacture")
                          : etape == 2 ? "EdEntPhone"
                          : etape == 3 ? "EdModModalites"
                          : etape == 4 ? "EdMlTvaNonApplic"
                          : etape == 5 ? "EdMlPiedFact"
                                       : "EdMlPiedBdc";
    if (auto* w = page->findChild<QWidget*>(QString::fromLatin1(premier)))
        w->setFocus();
}
