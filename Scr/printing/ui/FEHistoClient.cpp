#include "printing/ui/FEHistoClient.h"

#include "common/core/QrSigma.h"
#include "platform/core/NumberPicture.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"

namespace {

const QString kHcSolde = QStringLiteral("### ##0.00 €;-### ##0.00 €;0.00 €");

// The rows of the summary: caption, shaded, bold, and the dashboard's fields of its six columns
// (Nombre, Montant, Biens, Services, Profit, Pertes; none where the column stays empty).
struct HcLigne {
    const char* legende;
    bool grisee, gras;
    const char* champs[6];
};
const HcLigne kHcLignes[] = {
    {"Devis ou BdC en cours ou acceptés",
     true,
     false,
     {"DEVIS", "MNT_DEVIS", "MNT_BIENS_DEVIS", "MNT_SERV_DEVIS"}},
    {"Factures en attente de validation",
     false,
     false,
     {"FACT_BROU", "MNT_FACT_BROU", "MNT_BIENS_BROU", "MNT_SERV_BROU"}},
    {"Factures en attente de paiement",
     true,
     false,
     {"FACT_VAL", "MNT_FACT_VAL", "MNT_BIENS_VAL", "MNT_SERV_VAL"}},
    {"Factures réglées",
     false,
     false,
     {"FACT_REGLEE", "MNT_FACT_REGLEE", "MNT_BIENS_REGLEE", "MNT_SERV_REGLEE", "MNT_GAINS", "MNT_PERTE"}},
    {"Acomptes ou paiements partiels",
     true,
     false,
     {"ACPT_PP", "ACPT_PP_MNT", "ACPT_PP_BIENS", "ACPT_PP_SERV"}},
    {"Avoirs remboursés",
     false,
     false,
     {"NB_AVOIR_RBT", "MNT_AVOIR_RBT", "AVOIR_RBT_BIENS", "AVOIR_RBT_SERV"}},
    {"Totaux encaissés",
     true,
     true,
     {"MNT_NBR_FACT_R", "MNT_TOT_FACT_R", "MNT_TOT_BIENS_R", "MNT_TOT_SERV_R", "MNT_TOT_GAINS",
      "MNT_TOT_PERTE"}},
    {"Prévisionnel hors réglements",
     false,
     false,
     {"MNT_NBR_FACT", "MNT_TOT_FACT", "MNT_TOT_BIENS", "MNT_TOT_SERV"}},
    {"Avoirs non remboursés",
     true,
     false,
     {"NB_AVOIR_NRBT", "MNT_AVOIR_NRBT", "AVOIR_PP_BIENS", "AVOIR_PP_SERV"}},
};
struct HcColonne {
    const char* legende;
    qreal legendeGauche, gauche, largeur;
};
const HcColonne kHcColonnes[] = {{"Nombre", 222, 222, 67}, {"Montant", 301, 301, 87},
                                 {"Biens", 398, 397, 83},  {"Services", 487, 487, 83},
                                 {"Profit", 574, 579, 62}, {"Pertes", 651, 651, 67}};
constexpr qreal kHcHautTableau = 184, kHcRang = 23;

QString hcNom(const char* prefixe, int ligne, int colonne = -1) {
    return colonne < 0 ? QStringLiteral("%1%2").arg(QString::fromLatin1(prefixe)).arg(ligne)
                       : QStringLiteral("%1%2_%3").arg(QString::fromLatin1(prefixe)).arg(ligne).arg(colonne);
}

} // namespace

QDate DebutSansPeriodeHistorique() {
    return QDate(2009, 1, 1);
}

TFrmEHistoClient::TFrmEHistoClient(QObject* owner, const QString& codeClient, const QString& raisonSociale,
                                   const QDateTime& debut, const QDateTime& fin, bool enAttente, double solde,
                                   bool noirEtBlanc, TDataSet& documents, TDataSet& tableauBord)
    : TFrmEHistoClient(owner, codeClient, raisonSociale, debut, fin, enAttente, solde, noirEtBlanc, documents,
                       tableauBord, false) {}

TFrmEHistoClientPDF::TFrmEHistoClientPDF(QObject* owner, const QString& codeClient,
                                         const QString& raisonSociale, const QDateTime& debut,
                                         const QDateTime& fin, bool enAttente, double solde, bool noirEtBlanc,
                                         TDataSet& documents, TDataSet& tableauBord)
    : TFrmEHistoClient(owner, codeClient, raisonSociale, debut, fin, enAttente, solde, noirEtBlanc, documents,
                       tableauBord, true) {}

TFrmEHistoClient::~TFrmEHistoClient() = default;

TFrmEHistoClient::TFrmEHistoClient(QObject* owner, const QString& codeClient, const QString& raisonSociale,
                                   const QDateTime& debut, const QDateTime& fin, bool enAttente, double solde,
                                   bool noirEtBlanc, TDataSet& documents, TDataSet& tableauBord, bool pdf)
    : TFrmEListe(owner, QStringLiteral("QrHistoClient"), QStringLiteral("Historique client"), pdf,
                 noirEtBlanc, QPageLayout::Portrait),
      QrHistoClient(Etat()), FCodeClient(codeClient), FRaisonSociale(raisonSociale), FDateDebut(debut),
      FDateFin(fin), FEnAttente(enAttente), FSolde(solde), FCouleurLigne(rpt::fromTColor(0xF4F4F3)),
      FCouleurLibelle(rpt::fromTColor(0x1A1A1A)), documents_(&documents) {
    TblClient = new TSQuery(this);
    TblClient->setObjectName(QStringLiteral("TblClient"));
    TblClient->SetSQL(
        QStringLiteral("SELECT C.CLI_CODE, C.CLI_RAISOC, V.LIB_CIV, C.CIVILITE FROM CLIENT C "
                       "LEFT JOIN CIVILITES V ON V.CODE_CIV = C.COD_CIV WHERE C.CLI_CODE = :CLI_CODE"));
    TblCliAdr = new TSQuery(this);
    TblCliAdr->setObjectName(QStringLiteral("TblCliAdr"));
    TblCliAdr->SetSQL(
        QStringLiteral("SELECT CLI_CODE, CLI_ADR1, CLI_ADR2, CLI_LIEU_DIT, CLI_BP, CLI_CP, CLI_VILLE, "
                       "CLI_PAYS FROM CLI_ADR WHERE CLI_CODE = :CLI_CODE"));
    tableauBord_ = std::make_unique<rpt::DataSetRowSource>(tableauBord);
    adresse_ = std::make_unique<rpt::DataSetRowSource>(*TblCliAdr);
    concevoirEntete();

    const Qt::Alignment c = Qt::AlignHCenter, g = Qt::AlignLeft, d = Qt::AlignRight;
    bandeColonnes(QStringLiteral("QrColumnHeader"), 25, 4, false,
                  {{"QRLabel20", "Type", 8, 64, c},
                   {"QRLabel21", "N°", 76, 93, c},
                   {"QRLabel22", "Référence", 175, 190, c},
                   {"QRLabel23", "Date", 367, 62, c},
                   {"QRLabel24", "Validé", 435, 48, c},
                   {"QRLabel25", "Acc.Refus", 486, 67, c},
                   {"QRLabel26", "le...", 556, 62, c},
                   {"QRLabel27", "Annulé", 620, 50, c},
                   {"QRLabel28", "Montant", 670, 63, c}});
    rpt::Band* b = bande(int(rpt::BandKind::Detail), QStringLiteral("QrBandDetail"), 23);
    const QFont f = police(8);
    donnee(b, QStringLiteral("QRDBText20"), QStringLiteral("TYPE_DF"), 8, 3, 64, 16, f, c);
    donnee(b, QStringLiteral("QRDBText21"), QStringLiteral("DF_NUM"), 76, 3, 93, 16, f, g);
    donnee(b, QStringLiteral("QRDBText22"), QStringLiteral("DF_REFERENCE"), 175, 3, 190, 16, f, g);
    donnee(b, QStringLiteral("QRDBText23"), QStringLiteral("DF_DATE"), 367, 3, 62, 16, f, c,
           QStringLiteral("dd/mm/yyyy"));
    libelle(b, QStringLiteral("LblValide"), {}, 435, 3, 48, 16, f, c)->setColor(CouleurTexte());
    libelle(b, QStringLiteral("LblReglee"), {}, 486, 3, 67, 16, f, c)->setColor(CouleurTexte());
    donnee(b, QStringLiteral("QRDBText24"), QStringLiteral("DF_DATE_REGLEE"), 556, 3, 62, 16, f, c,
           QStringLiteral("dd/mm/yyyy"));
    libelle(b, QStringLiteral("LblAnnule"), {}, 620, 3, 50, 16, f, c)->setColor(CouleurTexte());
    donnee(b, QStringLiteral("QRDBText25"), QStringLiteral("DF_MONTANT"), 670, 3, 63, 16, f, d);
    b->setBeforePrint([this](rpt::Band&, bool&) { QrBandDetailBeforePrint(); });
    if (pdf)
        pied(29, {9, 507, 548, 666, 696, 714});
    else
        pied(29, {9, 517, 558, 666, 696, 714});
    lignes(documents);
}

void TFrmEHistoClient::concevoirEntete() {
    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("QRBand1"), 416);
    const QFont gras = police(11, true), adresse = police(9);
    // the client
    libelle(h, QStringLiteral("QRLabel1"), QStringLiteral("Code Client :"), 33, 7, 98, 18, gras);
    libelle(h, QStringLiteral("LblCodeClient"), {}, 132, 7, 200, 18, gras);
    libelle(h, QStringLiteral("LblCivilite"), QStringLiteral("Mme"), 33, 33, 38, 18, gras);
    libelle(h, QStringLiteral("LblRaisonSociale"), {}, 72, 33, 380, 18, gras);
    struct Adresse {
        const char *nom, *champ;
        qreal gauche, haut, largeur;
    };
    const Adresse adresses[] = {
        {"QRDBText1", "CLI_ADR1", 33, 56, 400},     {"QRDBText2", "CLI_ADR2", 33, 73, 400},
        {"QRDBText3", "CLI_LIEU_DIT", 33, 91, 400}, {"QRDBText4", "CLI_BP", 33, 110, 400},
        {"QRDBText5", "CLI_CP", 33, 128, 60},       {"QRDBText6", "CLI_VILLE", 96, 128, 340},
        {"QRDBText7", "CLI_PAYS", 33, 148, 400}};
    for (const Adresse& a : adresses)
        donnee(h, QString::fromLatin1(a.nom), QString::fromLatin1(a.champ), a.gauche, a.haut, a.largeur, 16,
               adresse)
            ->setSource(adresse_.get());
    trait(h, QStringLiteral("QRShape1"), 21, 33, 2, 130);
    // the title, the period and the balance
    titre(h, QStringLiteral("QRLabel2"), QStringLiteral("HISTORIQUE CLIENT"), 465, 7, 17);
    rpt::Label* attente =
        libelle(h, QStringLiteral("LblEnAttente"), QStringLiteral("FACTURES EN ATTENTE DE REGLEMENT"), 465,
                43, 246, 47, police(12, true), Qt::AlignHCenter);
    attente->setWordWrap(true);
    libelle(h, QStringLiteral("LblPeriode"), QStringLiteral("Période du :"), 465, 114, 76, 16, police(10));
    libelle(h, QStringLiteral("LblDateDebut"), {}, 542, 114, 72, 16, police(10));
    libelle(h, QStringLiteral("LblAu"), QStringLiteral("au"), 615, 114, 22, 16, police(10));
    libelle(h, QStringLiteral("LblDateFin"), {}, 638, 114, 72, 16, police(10));
    libelle(h, QStringLiteral("QRLabel3"), QStringLiteral("SOLDE"), 465, 150, 56, 18, gras);
    libelle(h, QStringLiteral("LblSolde"), {}, 523, 150, 190, 18, gras);
    // the summary
    forme(h, QStringLiteral("ShpTableauEntete"), 0, kHcHautTableau, 734, kHcRang);
    int col = 0;
    for (const HcColonne& c : kHcColonnes)
        libelle(h, hcNom("LblColonne", 0, col++), QString::fromUtf8(c.legende), c.legendeGauche,
                kHcHautTableau + 3, c.largeur, 16, police(10, true));
    int ligne = 0;
    for (const HcLigne& l : kHcLignes) {
        ++ligne;
        const qreal haut = kHcHautTableau + kHcRang * ligne;
        if (l.grisee)
            forme(h, hcNom("ShpLigne", ligne), 0, haut, 734, kHcRang);
        libelle(h, hcNom("LblLigne", ligne), QString::fromUtf8(l.legende), 5, haut + 3, 215, 16,
                police(ligne == 5 || ligne == 6 ? 10 : 9, l.gras));
        for (int i = 0; i < 6; ++i) {
            if (!l.champs[i])
                continue;
            const HcColonne& c = kHcColonnes[i];
            donnee(h, hcNom("DbLigne", ligne, i), QString::fromLatin1(l.champs[i]), c.gauche, haut + 3,
                   c.largeur, 16, police(9, l.gras), Qt::AlignRight)
                ->setSource(tableauBord_.get());
        }
    }
}

void TFrmEHistoClient::remplir() {
    if (rpt::Label* n = L("LblRaisonSociale"))
        n->setText(FRaisonSociale);
    if (rpt::Label* c = L("LblCodeClient"))
        c->setText(FCodeClient);
    if (!FEnAttente)
        supprimer({"LblEnAttente"});
    if (FDateDebut.date() == DebutSansPeriodeHistorique()) {
        supprimer({"LblPeriode", "LblDateDebut", "LblAu", "LblDateFin"});
    } else {
        if (rpt::Label* l = L("LblDateDebut"))
            l->setText(FDateDebut.date().toString(QStringLiteral("dd/MM/yyyy")));
        if (rpt::Label* l = L("LblDateFin"))
            l->setText(FDateFin.date().toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (rpt::Label* s = L("LblSolde")) {
        s->setText(core::formatFloat(kHcSolde, FSolde));
        s->setColor(FNoirEtBlanc  ? QColor(Qt::black)
                    : FSolde >= 0 ? rpt::fromTColor(0x0046DBCC)
                                  : QColor(Qt::red));
    }
    for (TSQuery* q : {TblClient, TblCliAdr}) {
        q->Close();
        q->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(FCodeClient);
        q->Open();
    }
    // The civility: none (or one the program does not know) puts the name at the address's left.
    const int civilite =
        TblClient->IsEmpty() ? 0 : TblClient->FieldByName(QStringLiteral("CIVILITE")).AsInteger();
    rpt::Label* nom = L("LblRaisonSociale");
    if (civilite < 1 || civilite > 3) {
        supprimer({"LblCivilite"});
        if (nom)
            nom->setLeft(33);
    } else if (rpt::Label* c = L("LblCivilite")) {
        c->setText(civilite == 1   ? QStringLiteral("Mle")
                   : civilite == 2 ? QStringLiteral("Mme")
                                   : QStringLiteral("M."));
        c->setLeft(33);
    }
    colorer();
}

void TFrmEHistoClient::colorer() {
    const QColor titre = FNoirEtBlanc ? QColor(Qt::black) : CouleurTitre();
    if (rpt::Label* a = L("LblEnAttente"))
        a->setColor(FNoirEtBlanc ? QColor(Qt::black) : rpt::fromTColor(0x8E12E7));
    const QColor fondEntete = FNoirEtBlanc ? QColor(Qt::white) : titre;
    const QColor texteEntete = FNoirEtBlanc ? FCouleurLibelle : QColor(Qt::white);
    if (rpt::Shape* s = S("ShpTableauEntete"))
        s->setBrush(fondEntete);
    for (int col = 0; col < 6; ++col)
        if (rpt::Label* l = qobject_cast<rpt::Label*>(Controle(hcNom("LblColonne", 0, col))))
            l->setColor(texteEntete);
    const QColor grise = FNoirEtBlanc ? QColor(Qt::white) : FCouleurLigne;
    int ligne = 0;
    for (const HcLigne& l : kHcLignes) {
        ++ligne;
        if (!l.grisee)
            continue;
        if (rpt::Shape* s = qobject_cast<rpt::Shape*>(Controle(hcNom("ShpLigne", ligne))))
            s->setBrush(grise);
        if (rpt::Label* c = qobject_cast<rpt::Label*>(Controle(hcNom("LblLigne", ligne))))
            c->setBackground(grise);
        for (int i = 0; i < 6; ++i)
            if (l.champs[i])
                if (rpt::Label* v = qobject_cast<rpt::Label*>(Controle(hcNom("DbLigne", ligne, i))))
                    v->setBackground(grise);
    }
    rpt::Band* colonnes = Bande(QStringLiteral("QrColumnHeader"));
    colonnes->setBackground(fondEntete);
    for (rpt::Element* e : colonnes->elements())
        if (auto* l = qobject_cast<rpt::Label*>(e))
            l->setColor(texteEntete);
}

void TFrmEHistoClient::QrBandDetailBeforePrint() {
    auto ouiNon = [this](const char* libelle, const char* champ) {
        if (rpt::Label* l = L(libelle))
            l->setText(documents_->FieldByName(QString::fromLatin1(champ)).AsString() == QLatin1String("T")
                           ? QStringLiteral("Oui")
                           : QStringLiteral("Non"));
    };
    ouiNon("LblValide", "DF_VALIDEE");
    ouiNon("LblReglee", "DF_REGLEE");
    ouiNon("LblAnnule", "DF_ANNULEE");
}
