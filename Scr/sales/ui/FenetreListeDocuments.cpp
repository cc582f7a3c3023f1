/*
 * Builds the parts the document lists have in common and acts on the current record of the dataset
 * they show. Typing in a field from ChampRecherche restarts the timer from DelaiRecherche, and the
 * caller's filter runs only when that timer ends, so the timer must be created first and passed to
 * the fields. Renumbering and printing do nothing when the list is closed or empty.
 */
#include "sales/ui/FenetreListeDocuments.h"

#include "common/core/MessageDlg.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/RelierGarde.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/Dataset.h"
#include "sales/core/CommandesListe.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>

namespace FenetreListeDocuments {

QLabel* TitreListe(QWidget* parent, const QString& texte) {
    auto* titre = new QLabel(texte, parent);
    titre->setObjectName(QStringLiteral("LblTitre"));
    titre->setStyleSheet(QStringLiteral("QLabel { font-size: 15px; font-weight: bold; color: #12128E; }"));
    return titre;
}

QLabel* Libelle(QWidget* parent, const char* nom, const QString& texte, QWidget* pour) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    if (pour)
        l->setBuddy(pour);
    return l;
}

// With keys at 0, 150 and 300 ms, filtrer runs once, at about 500 ms. The timer is a child of
// fenetre and is destroyed with it.
QTimer* DelaiRecherche(QWidget* fenetre, std::function<void()> filtrer) {
    auto* delai = new QTimer(fenetre);
    delai->setSingleShot(true);
    delai->setInterval(200);
    RelierGarde(delai, &QTimer::timeout, fenetre, std::move(filtrer));
    return delai;
}

TAdvEdit* ChampRecherche(QWidget* parent, QTimer* delai, const char* nom, int longueur, const QString& bulle,
                         int largeur) {
    auto* e = new TAdvEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setMaxLength(longueur);
    e->setToolTip(bulle);
    e->setPlaceholderText(QStringLiteral("Rechercher"));
    e->setFixedWidth(largeur);
    // qOverload<>() picks the start() without argument, which keeps the interval already set and
    // restarts a running timer. textChanged is also emitted when the program sets the text, so
    // that launches the filter too.
    QObject::connect(e, &QLineEdit::textChanged, delai, qOverload<>(&QTimer::start));
    return e;
}

QTableView* GrilleListe(QWidget* parent, const char* nom) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void ModifierNumero(const TDataSet& liste, const QString& type, const QString& refus,
                    const std::function<void(const QString&)>& refiltrer) {
    if (!liste.Active() || liste.IsEmpty())
        return;
    if (liste.FieldByName(QStringLiteral("DF_VALIDE")).AsString() == QLatin1String("T")) {
        MessageDlgErreur(refus);
        return;
    }
    // The dialog is a hook filled at start-up; while it is unset the command does nothing. When it
    // returns no number, refiltrer is not called and the list stays as it is.
    const auto& modifier = DialoguesListeFenetres().ModifNumFact;
    if (!modifier)
        return;
    if (const std::optional<QString> nouveau =
            modifier(type, liste.FieldByName(QStringLiteral("DF_NUM")).AsString()))
        refiltrer(*nouveau);
}

void ImprimerDocument(QWidget* fenetre, const TDataSet& liste, const QString& type) {
    if (!liste.Active() || liste.IsEmpty())
        return;
    TDocumentApercu d;
    d.DfNum = liste.FieldByName(QStringLiteral("DF_NUM")).AsString();
    d.DfType = type;
    d.IdExercice = AppContext.livres.WExercice;
    d.CliCode = liste.FieldByName(QStringLiteral("CLI_CODE")).AsString();
    ImprimerDocumentAvecChoix(fenetre, d);
}

} // namespace FenetreListeDocuments
