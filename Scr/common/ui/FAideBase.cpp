#include "common/ui/FAideBase.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/Navigation.h"
#include "platform/data/DbTypes.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/objects/TParamGeneraux.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <utility>

int LongueurSaisie(int longueur) {
    return longueur > 0 ? longueur : 32767;
}

TFrmAideBase::TFrmAideBase(const QString& caption, const QString& select, const QStringList& conditions,
                           const QString& orderBy, const std::vector<TColonneAide>& colonnes,
                           const std::vector<TChampRecherche>& recherches, QWidget* parent)
    : TForm(parent), query_(new TSQuery(this)), source_(new TSDataSource(this)), select_(select),
      orderBy_(orderBy), conditions_(conditions), recherches_(recherches), colonnes_(colonnes) {
    setWindowTitle(caption);
    EntreeValide([this] { BtnValiderClick(); }, [this](QWidget* focus) { return focus == DBGrid1; });
    EchapFerme(Fermeture::Reject);
    query_->setObjectName(QStringLiteral("QrListe"));
    source_->setObjectName(QStringLiteral("DsListe"));
    source_->SetDataSet(query_);
    source_->SetAutoEdit(false);
    const bool bulles = ParamGene->AppBulleAide();

    // one search field over each of the first columns, as wide as it (PlacerRecherches)
    std::vector<int> largeurs;
    for (const TChampRecherche& r : recherches_) {
        auto* e = new TAdvEdit(this);
        e->setObjectName(r.nom);
        e->setMaxLength(r.longueur);
        e->setToolTip(bulles ? r.bulle : QString());
        largeurs.push_back(std::clamp(r.longueur * 8, 70, 220));
        edits_.append(e);
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (attente_)
                attente_->start();
            else
                Intercepter([this] { Rechercher(); });
        });
    }
    barreRecherche_ = 44;

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    model_ = new DatasetTableModel(source_, this);
    // Each column as wide as its search field and its whole title; the last one takes what is
    // left. The widths go with the columns, so a look-up that gives the grid a model of its own
    // keeps them.
    const QFontMetrics titres(DBGrid1->horizontalHeader()->font());
    std::vector<DatasetTableModel::Column> cols;
    int total = 0;
    for (size_t i = 0; i < colonnes.size(); ++i) {
        const TColonneAide& c = colonnes[i];
        DatasetTableModel::Column col;
        col.FieldName = c.champ;
        col.Title = c.titre;
        if (c.droite)
            col.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        col.Width =
            std::max(titres.horizontalAdvance(c.titre) + 24, i < largeurs.size() ? largeurs[i] + 6 : 90);
        if (!c.cachee)
            total += col.Width;
        cols.push_back(col);
    }
    model_->SetColumns(cols);
    model_->AttachView(DBGrid1);
    for (size_t i = 0; i < colonnes.size(); ++i)
        DBGrid1->setColumnHidden(int(i), colonnes[i].cachee);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    const int width = std::max(total + 2 * DBGrid1->frameWidth() + 24 + 18, 640);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (doubleClicValide_)
            BtnValiderClick();
    });
    connect(DBGrid1, &QTableView::clicked, this, [this] { MajBoutons(); });
    connect(source_, &TDataSource::recordChanged, this, [this] { MajBoutons(); });
    connect(source_, &TDataSource::dataSetChanged, this, [this] { MajBoutons(); });

    auto button = [this](const char* name, const QString& caption, const char* hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bulles_.append({b, QString::fromUtf8(hint)});
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
        return b;
    };
    BtnPremier = button("BtnPremier", QStringLiteral("|<"), "Premier enregistrement");
    BtnPrecedent = button("BtnPrecedent", QStringLiteral("<"), "Enregistrement précédent");
    BtnSuivant = button("BtnSuivant", QStringLiteral(">"), "Enregistrement suivant");
    BtnDernier = button("BtnDernier", QStringLiteral(">|"), "Dernier enregistrement");
    BtnValider = button("BtnValider", QStringLiteral("Valider"), "Valider");
    BtnAnnuler = button("BtnAnnuler", QStringLiteral("Annuler"), "Annuler");
    int i = 0;
    for (QPushButton* b : {BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier})
        connect(b, &QPushButton::clicked, this,
                [this, how = i++] { Intercepter([this, how] { Naviguer(how); }); });
    connect(BtnValider, &QPushButton::clicked, this, [this] { BtnValiderClick(); });
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    const int gridTop = barreRecherche_;
    const int height = 420;
    DBGrid1->setGeometry(12, gridTop, width - 24, height - gridTop - 56);
    int bx = 12;
    for (QPushButton* b : {BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier}) {
        b->setGeometry(bx, height - 46, 40, 34);
        bx += 44;
    }
    BtnValider->setGeometry(width - 200, height - 46, 90, 34);
    BtnAnnuler->setGeometry(width - 102, height - 46, 90, 34);
    setFixedSize(width, height);
    PlacerRecherches();
}

void TFrmAideBase::PlacerRecherches() {
    int derniere = -1;
    for (int i = 0; i < model_->columnCount(); ++i)
        if (!DBGrid1->isColumnHidden(i))
            derniere = i;
    for (int i = int(edits_.size()); i < derniere; ++i) {
        if (DBGrid1->isColumnHidden(i))
            continue;
        const int prevue = model_->Columns()[size_t(i)].Width;
        DBGrid1->resizeColumnToContents(i);
        DBGrid1->setColumnWidth(i, std::clamp(DBGrid1->columnWidth(i) + 12, prevue, std::max(prevue, 260)));
    }
    const int gauche = DBGrid1->x() + DBGrid1->frameWidth();
    for (int i = 0; i < edits_.size() && i < model_->columnCount(); ++i) {
        if (DBGrid1->isColumnHidden(i))
            continue;
        const int x = DBGrid1->horizontalHeader()->sectionViewportPosition(i);
        edits_[i]->setGeometry(gauche + x, 12, DBGrid1->columnWidth(i) - 6, 24);
    }
}

TFrmAideBase::~TFrmAideBase() {
    // the grid's model goes before the query it shows
    DBGrid1->setModel(nullptr);
}

void TFrmAideBase::DifferRecherche(int ms) {
    if (!attente_) {
        attente_ = new QTimer(this);
        attente_->setSingleShot(true);
        connect(attente_, &QTimer::timeout, this, [this] { Intercepter([this] { Rechercher(); }); });
    }
    attente_->setInterval(ms);
}

void TFrmAideBase::ConditionsSupplementaires(QStringList&, QVariantMap&) {}

void TFrmAideBase::Intercepter(const std::function<void()>& step) {
    if (!isVisible()) {
        step(); // while the dialog is being built, the error goes straight to its creator
        return;
    }
    try {
        step();
    } catch (const EAbort&) {
    } catch (...) {
        if (!erreur_)
            erreur_ = std::current_exception();
        done(QDialog::Rejected);
    }
}

void TFrmAideBase::RelancerErreur() {
    if (erreur_)
        std::rethrow_exception(std::exchange(erreur_, nullptr));
}

void TFrmAideBase::Rechercher() {
    if (attente_)
        attente_->stop(); // this search is the one the typing was waiting for
    if (searching_)
        return; // a length limit set after a search changes a field's text
    searching_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{searching_};
    QStringList conditions = conditions_;
    QVariantMap parametres = parametresFixes_;
    ConditionsSupplementaires(conditions, parametres);
    for (int i = 0; i < edits_.size(); ++i) {
        const QString typed = edits_[i]->text(); // untrimmed, as typed
        if (typed.trimmed().isEmpty())
            continue;
        const TChampRecherche& r = recherches_[size_t(i)];
        const QString param = QStringLiteral("RECH%1").arg(i);
        conditions << ConditionMotif(r.expression, param);
        parametres.insert(param, MotifContient(typed));
    }
    QString sql = select_;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + orderBy_;
    query_->Close();
    query_->SetSQL(sql);
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        query_->ParamByName(it.key()).SetValue(it.value());
    query_->Open();
    for (const TColonneAide& c : colonnes_)
        if (!c.format.isEmpty())
            query_->FieldByName(c.champ).SetDisplayFormat(c.format);
    query_->First();
    MajBoutons();
    const bool bulles = ParamGene->AppBulleAide();
    for (const auto& [w, hint] : bulles_)
        w->setToolTip(bulles ? hint : QString());
    for (int i = 0; i < edits_.size(); ++i)
        edits_[i]->setToolTip(bulles ? recherches_[size_t(i)].bulle : QString());
    ApresRecherche();
}

void TFrmAideBase::MajBoutons() {
    const bool vide = !query_->Active() || query_->IsEmpty();
    EtatNavigation(query_, BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier);
    if (videDesactiveValider_)
        BtnValider->setEnabled(!vide);
}

void TFrmAideBase::Naviguer(int how) {
    switch (how) {
    case 0:
        query_->First();
        break;
    case 1:
        query_->Prior();
        break;
    case 2:
        query_->Next();
        break;
    default:
        query_->Last();
        break;
    }
    MajBoutons();
}

void TFrmAideBase::BtnValiderClick() {
    if (!BtnValider->isEnabled())
        return;
    accept();
}

void TFrmAideBase::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    PlacerRecherches(); // after the look-ups have hidden the columns they do not show
    if (opened_)
        return;
    opened_ = true;
    for (QPushButton* b : {BtnValider, BtnAnnuler})
        ColorerBouton(b, CouleursBouton::kGrisClair);
    (focusInitial_ ? focusInitial_ : DBGrid1)->setFocus();
}

TFrmAideDocument::TFrmAideDocument(const QString& caption, const QString& table, const QString& type,
                                   const QString& champTiers, const QStringList& titres, int longueurNumero,
                                   QWidget* parent)
    : TFrmAideBase(caption,
                   QStringLiteral("SELECT DF_NUM, %1, DF_REF, DF_DATE FROM %2").arg(champTiers, table),
                   {QStringLiteral("DF_TYPE = :DF_TYPE")}, QStringLiteral("DF_NUM DESC"),
                   {{QStringLiteral("DF_NUM"), titres.value(0)},
                    {champTiers, titres.value(1)},
                    {QStringLiteral("DF_REF"), titres.value(2)},
                    {QStringLiteral("DF_DATE"), titres.value(3)}},
                   {{QStringLiteral("EdRechNum"), QStringLiteral("DF_NUM"), longueurNumero, QString()},
                    {QStringLiteral("EdRechRaisoc"), champTiers, 60, QString()},
                    {QStringLiteral("EdRechref"), QStringLiteral("DF_REF"), 64, QString()}},
                   parent) {
    parametresFixes_.insert(QStringLiteral("DF_TYPE"), type);
    videDesactiveValider_ = true;
    const bool reference = ParamGene->SaisieReference();
    Recherche(2)->setVisible(reference);
    DBGrid1->setColumnHidden(2, !reference);
    focusInitial_ = Recherche(0);
    Rechercher();
}

TFrmAidePiece::TFrmAidePiece(const QString& caption, const QString& table, const QString& prefixe,
                             const QString& titreNumero, QWidget* parent)
    : TFrmAideBase(
          caption,
          QStringLiteral("SELECT ID_EXERCICE, ID, %1_DATE, %1_REF, %1_MONTANT FROM %2").arg(prefixe, table),
          {}, QStringLiteral("ID_EXERCICE DESC, ID DESC"),
          {{QStringLiteral("ID_EXERCICE"), QStringLiteral("Exercice")},
           {QStringLiteral("ID"), titreNumero},
           {prefixe + QStringLiteral("_DATE"), QStringLiteral("Date")},
           {prefixe + QStringLiteral("_REF"), QStringLiteral("Référence")},
           {prefixe + QStringLiteral("_MONTANT"), QStringLiteral("Montant"), false, true,
            QStringLiteral("### ##0.00")}},
          {{QStringLiteral("EdRechExercice"), QStringLiteral("CAST(ID_EXERCICE AS VARCHAR(11))"), 5,
            QString()},
           {QStringLiteral("EdRechNum"), QStringLiteral("CAST(ID AS VARCHAR(11))"), 10, QString()}},
          parent) {
    videDesactiveValider_ = true;
    focusInitial_ = Recherche(0);
    Rechercher();
}

bool ExecuterAide(TFrmAideBase& dlg) {
    const int resultat = dlg.exec();
    dlg.RelancerErreur();
    return resultat == QDialog::Accepted;
}

QVariant ValeurChoisie(TFrmAideBase& dlg, const QString& champ) {
    TSQuery* q = dlg.Query();
    if (!q->Active() || q->IsEmpty())
        return QVariant();
    return q->FieldByName(champ).Value();
}

namespace {
template <class Choix, class Lire> std::optional<Choix> abChoisir(TFrmAideBase& dlg, Lire lire) {
    if (!ExecuterAide(dlg))
        return std::nullopt;
    return lire();
}
} // namespace

std::optional<TChoixTiers> ChoisirTiers(TFrmAideBase& dlg, const QString& champCode,
                                        const QString& champRaisoc) {
    return abChoisir<TChoixTiers>(dlg, [&] {
        return TChoixTiers{ValeurChoisie(dlg, champCode).toString(),
                           ValeurChoisie(dlg, champRaisoc).toString()};
    });
}

std::optional<TChoixDocument> ChoisirDocument(TFrmAideBase& dlg) {
    return abChoisir<TChoixDocument>(dlg, [&] {
        return TChoixDocument{ValeurChoisie(dlg, QStringLiteral("DF_NUM")).toString(),
                              ValeurChoisie(dlg, QStringLiteral("DF_REF")).toString()};
    });
}

std::optional<TChoixPiece> ChoisirPiece(TFrmAideBase& dlg, const QString& champReference) {
    return abChoisir<TChoixPiece>(dlg, [&] {
        return TChoixPiece{ValeurChoisie(dlg, QStringLiteral("ID_EXERCICE")).toInt(),
                           ValeurChoisie(dlg, QStringLiteral("ID")).toInt(),
                           ValeurChoisie(dlg, champReference).toString()};
    });
}
