#include "clients/ui/FicheClientDocuments.h"

#include "clients/core/MClient.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesDocuments.h"
#include "common/core/ServicesSysteme.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/RelierGarde.h"
#include "platform/data/Dataset.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/TChemins.h"
#include "settings/core/TParamGeneraux.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

using namespace FicheClient;

namespace {

// An attached file may be opened when it is a plain document: an existing regular file, neither
// a program nor a desktop launcher.
bool FichierOuvrable(const QFileInfo& f) {
    if (!f.exists() || !f.isFile() || f.isSymLink())
        return false;
    const QString ext = f.suffix().toLower();
    static const QStringList executables = {
        QStringLiteral("desktop"),  QStringLiteral("exe"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("com"),      QStringLiteral("msi"), QStringLiteral("sh"),  QStringLiteral("run"),
        QStringLiteral("appimage"), QStringLiteral("jar"), QStringLiteral("lnk"), QStringLiteral("scr"),
        QStringLiteral("ps1"),      QStringLiteral("vbs")};
    return !f.isExecutable() && !executables.contains(ext);
}

// The folders the program keeps documents in: an attached file is deleted only inside them.
QStringList DossiersDocuments() {
    QStringList dossiers = {WorkFolder::path()};
    if (ParamChem) {
        for (const QString* d :
             {&ParamChem->WChemDevis(), &ParamChem->WChemFacture(), &ParamChem->WChemAvoir(),
              &ParamChem->WChemAcompte(), &ParamChem->WChemAAcompte(), &ParamChem->WChemResultat(),
              &ParamChem->WChemContact(), &ParamChem->WChemBdC(), &ParamChem->WChemBdcFou(),
              &ParamChem->WChemExportXls(), &ParamChem->WChemContrat()})
            if (!d->trimmed().isEmpty())
                dossiers << *d;
    }
    return dossiers;
}

bool DansDossiersDocuments(const QFileInfo& f) {
    const QString chemin = f.canonicalFilePath();
    if (chemin.isEmpty())
        return false;
    for (const QString& d : DossiersDocuments()) {
        const QString racine = QFileInfo(d).canonicalFilePath();
        if (!racine.isEmpty() && chemin.startsWith(racine + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

TPageClientDocuments::TPageClientDocuments(IFicheClient& fiche)
    : TPageGrille("AdvDocuments", [&fiche]() -> TDataSet* { return fiche.Module().QrDocuments; }),
      TPageFiche(fiche) {
    dsDocuments_ = Source(this, md().QrDocuments);
    sqlDocuments_ = md().QrDocuments->SQL();
    QWidget* p = this;
    auto* rech = new QHBoxLayout;
    EdRechTypeDoc = new TDBAdvEdit(p);
    EdRechTypeDoc->setObjectName(QStringLiteral("EdRechTypeDoc"));
    EdRechTypeDoc->setMaxLength(7);
    EdRechTypeDoc->setFixedWidth(90);
    EdRechTypeDoc->setToolTip(QStringLiteral("Saisir le type de document ou une partie de celui-ci"));
    EdRechLibelleDoc = new TDBAdvEdit(p);
    EdRechLibelleDoc->setObjectName(QStringLiteral("EdRechLibelleDoc"));
    EdRechLibelleDoc->setMaxLength(60);
    EdRechLibelleDoc->setToolTip(QStringLiteral("Saisir le libellé du document ou une partie de celui-ci"));
    rech->addWidget(new QLabel(QStringLiteral("Type Document"), p));
    rech->addWidget(EdRechTypeDoc);
    rech->addWidget(new QLabel(QStringLiteral("Libellé"), p));
    rech->addWidget(EdRechLibelleDoc, 1);
    Colonne()->addLayout(rech);
    Grille("GrdDocuments", dsDocuments_,
           {{QStringLiteral("ID"), QStringLiteral("N°"), {}, 50},
            {QStringLiteral("TYPE_DOC"), QStringLiteral("Type Document"), {}, 105},
            {QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), {}, 200},
            {QStringLiteral("CHEMIN_COMPLET"), QStringLiteral("Emplacement fichier"), {}, 260},
            {QStringLiteral("DF_NUM"), QStringLiteral("Référence"), {}, 110}});
    BtnVisualiser = Bouton("BtnVisualiser", QStringLiteral("Visualiser fichier"));
    BtnNumeriser = Bouton("BtnNumeriser", QStringLiteral("Numériser un document"));
    BtnRattacher = Bouton("BtnRattacher", QStringLiteral("Rattacher un document"));
    BtnSupprimerDoc = Bouton("BtnSupprimerDoc", QStringLiteral("Supprimer document"));
    Navigation(QStringLiteral("Doc"));

    connect(BtnVisualiser, &QPushButton::clicked, this, &TPageClientDocuments::BtnVisualiserClick);
    connect(BtnSupprimerDoc, &QPushButton::clicked, this, &TPageClientDocuments::BtnSupprimerDocClick);
    connect(GrilleListe(), &QTableView::clicked, this, [this] { ActualiserBoutons(); });
    for (QLineEdit* e : {static_cast<QLineEdit*>(EdRechTypeDoc), static_cast<QLineEdit*>(EdRechLibelleDoc)})
        connect(e, &QLineEdit::textChanged, this, [this] { FiltrerDocuments(); });
    // Scanning and attaching open the documents' windows for this client; the list is read again.
    for (QPushButton* b : {BtnNumeriser, BtnRattacher}) {
        b->setEnabled(ServicesDocuments().Disponible());
        connect(b, &QPushButton::clicked, this, Garde([this, b] {
                    const TDataSet& c = *md().TblClient;
                    const RattachementDocument r =
                        RattachementClient(TexteChamp(c, "CLI_CODE"), TexteChamp(c, "CLI_RAISOC"));
                    if (b == BtnNumeriser)
                        ServicesDocuments().Numeriser(r, this);
                    else
                        ServicesDocuments().Rattacher(r, this);
                    FiltrerDocuments();
                }));
    }
}

QList<QWidget*> TPageClientDocuments::OrdreTabulation() const {
    return {EdRechTypeDoc, EdRechLibelleDoc, GrilleListe(),  BtnVisualiser,
            BtnNumeriser,  BtnRattacher,     BtnSupprimerDoc};
}

void TPageClientDocuments::Ouvrir() {
    FiltrerDocuments();
}

void TPageClientDocuments::FiltrerDocuments() {
    TMdClient& m = md();
    TSQuery& q = *m.QrDocuments;
    QString conditions;
    const QString type = EdRechTypeDoc->text().trimmed();
    const QString libelle = EdRechLibelleDoc->text().trimmed();
    if (!type.isEmpty())
        conditions += QStringLiteral("AND %1 ").arg(
            ConditionMotif(QStringLiteral("D.TYPE_DOC"), QStringLiteral("TYPE_DOC")));
    if (!libelle.isEmpty())
        conditions += QStringLiteral("AND %1 ").arg(
            ConditionMotif(QStringLiteral("D.LIBELLE"), QStringLiteral("LIBELLE")));
    q.Close();
    q.SetSQL(AvecConditions(sqlDocuments_, conditions));
    q.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(TexteChamp(*m.TblClient, "CLI_CODE"));
    if (!type.isEmpty())
        q.ParamByName(QStringLiteral("TYPE_DOC")).SetAsString(MotifContient(EdRechTypeDoc->text()));
    if (!libelle.isEmpty())
        q.ParamByName(QStringLiteral("LIBELLE")).SetAsString(MotifContient(EdRechLibelleDoc->text()));
    q.Open();
    ActualiserBoutons();
}

void TPageClientDocuments::ActualiserBoutons() {
    TDataSet* ds = md().QrDocuments;
    EtatNavigation();
    const bool documents = ds->Active() && !ds->IsEmpty();
    BtnVisualiser->setEnabled(documents);
    BtnSupprimerDoc->setEnabled(documents);
}

void TPageClientDocuments::BtnVisualiserClick() {
    TDataSet& q = *md().QrDocuments;
    if (q.IsEmpty())
        return;
    const QFileInfo f(TexteChamp(q, "CHEMIN") + TexteChamp(q, "FICHIER"));
    if (!f.exists()) {
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite à l'ouverture du fichier : \n") +
                         MessageErreurSysteme(2));
        return;
    }
    if (!FichierOuvrable(f)) {
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite à l'ouverture du fichier : \n") +
                         QStringLiteral("Ce fichier n'est pas un document : il n'est pas ouvert"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(f.absoluteFilePath())))
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite à l'ouverture du fichier : \n") +
                         MessageErreurSysteme());
}

void TPageClientDocuments::BtnSupprimerDocClick() {
    TSQuery& q = *md().QrDocuments;
    if (q.IsEmpty())
        return;
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de ce document ?"), QString()))
        return;
    const QFileInfo fichier(TexteChamp(q, "CHEMIN") + TexteChamp(q, "FICHIER"));
    try {
        q.Delete();
        if (!Enregistrer(MdBaseFactDev->DbFactDev(), {&q}))
            throw EAbort();
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        MessageDlgErreur(QString::fromUtf8(e.what()));
        FiltrerDocuments();
        return;
    }
    Refreshe(q, {QStringLiteral("ID")});
    ActualiserBoutons();
    if (!MessageDlgInfoAsk(QStringLiteral("Souhaitez-vous supprimer le fichier associé ?"), QString()))
        return;
    // Only a file the program keeps: a row may name any file of the computer.
    if (!fichier.exists() || !DansDossiersDocuments(fichier) || !QFile::remove(fichier.absoluteFilePath()))
        MessageDlgErreur(QStringLiteral("Suppression du fichier impossible"));
}
