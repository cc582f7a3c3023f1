#include "EditionFixture.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/UCommun.h"
#include "db/BasePrincipale.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "platform/report/ReportOutput.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

Edition::Edition(const QString& type, const std::function<void()>& reglages) {
    d = std::make_unique<Documents>(type, [&reglages] {
        ExecuterSql(
            "UPDATE ENTREPRISE SET ENT_ADR2 = 'Bâtiment B', ENT_LIEU_DIT = 'Les Vignes', ENT_BP = 'BP 12', "
            "ENT_WEB = 'www.atelier-lune.fr', ENT_RM = 'T', NUM_RM = '456', ENT_RCS = 'F', NUM_RCS = '', "
            "ENT_SIRET = '12345678900011', ENT_NAF = '9602A', CGA = 'F', ENT_ADR_F = 'F'");
        ExecuterSql("UPDATE PARAM_EDT SET LOGO_ENTREPRISE = 'T', BLOCK_ADRESSE = 'T', IMP_ENT = 'T', "
                    "IMP_DATEEDITION = 'T', TVA_NON_APPLIC = 'T', SIRET_NAF = 'T', ART_441 = 'T', "
                    "IMP_VIREMENT = 'T', IMP_ACOMPTE = 'F', IMP_RGLTHORSACPT = 'F', IMP_ARTLIBCOURT = 'F'");
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET NL_TX_PEN = 10, EDT_BORDEREAU = 'T', EDT_MARGE_LOGO = 'T', "
                    "EDT_MARGE_ADR = 'T', SOUS_TOT_FACT = 'F', FRAIS_DOSSIER = 'F', APP_FRAIS_PORT = 'F', "
                    "SAISIE_REFERENCE = 'T', IMP_COMMENTAIRE = 'T', MULTI_LINGUE = 'F', PROFORMA = 'F'");
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, DF_TYPE_PAIEMENT, ACTIF) "
                    "VALUES ('CL001', 'Dupont et Fils', 'SARL', 0, 'CHQ', 'T')");
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, DF_TYPE_PAIEMENT, ACTIF) "
                    "VALUES ('CL002', 'Martin', 'PP', 2, 'CHQ', 'T')");
        if (reglages)
            reglages();
    });
}

QString Edition::creer(const QList<Ligne>& lignes, const QString& client, const QString& paiement) {
    d->md->CreerDocument();
    TDataSet& doc = d->doc();
    const bool particulier = client == QLatin1String("CL002");
    Documents::champ(doc, "CLI_CODE", client);
    Documents::champ(doc, "CLI_RAISOC",
                     particulier ? QStringLiteral("Martin") : QStringLiteral("Dupont et Fils"));
    Documents::champ(doc, "COD_CIV", particulier ? QStringLiteral("PP") : QStringLiteral("SARL"));
    Documents::champ(doc, "CIVILITE", particulier ? 2 : 0);
    Documents::champ(doc, "CLI_ADR1", QStringLiteral("12 avenue des Tilleuls"));
    Documents::champ(doc, "CLI_CP", QStringLiteral("69003"));
    Documents::champ(doc, "CLI_VILLE", QStringLiteral("LYON"));
    Documents::champ(doc, "CLI_ADR_FACT", 0);
    Documents::champ(doc, "DF_TYPE_PAIEMENT", paiement);
    Documents::champ(doc, "ENTITE_RAISOC", QStringLiteral("Atelier Lune"));
    Documents::champ(doc, "DF_REF", QStringLiteral("Commande du 12 mars"));
    for (const Ligne& l : lignes) {
        TClientDataSet& cds = d->md->CdsLigFactAff();
        cds.Append();
        Documents::champ(cds, "ART_DESIGNATION", l.designation);
        Documents::champ(cds, "TYPE_ART", l.typeArt);
        Documents::champ(cds, "ART_PU", l.pu);
        Documents::champ(cds, "ARt_QTE", l.qte);
        Documents::champ(cds, "DF_TYPE_REMISE", l.typeRemise);
        Documents::champ(cds, "DF_REMISE", l.remise);
        cds.Post();
    }
    d->enregistrer();
    const QString numero = Documents::texte(doc, "DF_NUM");
    // codes and units do not change the amounts: written as the article dialog would leave them
    int i = 0;
    for (const Ligne& l : lignes) {
        ++i;
        if (l.code.isEmpty() && l.unite.isEmpty())
            continue;
        ExecuterSql("UPDATE LIGNE_DF SET ART_CODE = :C, UNITE = :U WHERE DF_NUM = :N AND DF_NB_LIG = :L",
                    {{"C", l.code}, {"U", l.unite}, {"N", numero}, {"L", i}});
    }
    return numero;
}

void Edition::modifier(const QString& numero, const QString& affectations,
                       std::initializer_list<std::pair<const char*, QVariant>> parametres) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(QStringLiteral("UPDATE FACTDEV SET ") + affectations +
             QStringLiteral(" WHERE DF_NUM = :NUMERO_DOC AND DF_TYPE = :TYPE_DOC"));
    for (const auto& [nom, valeur] : parametres)
        q.ParamByName(QString::fromLatin1(nom)).SetValue(valeur);
    q.ParamByName(QStringLiteral("NUMERO_DOC")).SetAsString(numero);
    q.ParamByName(QStringLiteral("TYPE_DOC")).SetAsString(WTypeDoc);
    q.ExecSQL();
}

std::unique_ptr<TFrmEFacture> Edition::edition(const QString& numero, ClasseEdition classe,
                                               bool noirEtBlanc) {
    document_ =
        std::make_unique<TDocumentEdition>(TDocumentApercu{numero, WTypeDoc, 1, QString()}, *MdBaseFactDev);
    WTypeDoc = Documents::texte(document_->Entete(), "DF_TYPE");
    const bool ae3 = EditionBiensEtServices(classe);
    MdBaseFactDev->Cds(QStringLiteral("CdsLigFact"))
        .SetIndexName(ae3 ? QStringLiteral("Biens") : QStringLiteral("Ligne"));
    return CreerEditionClasse(classe, document_->Entete(), document_->Options(), document_->TaxeSejour(),
                              document_->Client(), noirEtBlanc);
}

const rpt::PreparedReport& Edition::preparer(TFrmEFacture& e) {
    e.QRFactDev->prepare();
    WNbPages = e.QRFactDev->pageCount();
    return e.QRFactDev->prepare();
}

// --- the display list

const rpt::DisplayItem* PageLue::item(const QString& nom) const {
    for (const rpt::DisplayItem& it : page->items)
        if (it.name == nom)
            return &it;
    return nullptr;
}

QRectF PageLue::rect(const QString& nom) const {
    const rpt::DisplayItem* it = item(nom);
    if (!it)
        return {};
    for (const rpt::BandPlacement& b : page->bands)
        if (b.name == it->band)
            return it->rect.translated(-b.rect.topLeft());
    return it->rect;
}

QPointF PageLue::place(const QString& nom) const {
    return rect(nom).topLeft();
}

QString PageLue::texte(const QString& nom) const {
    const rpt::DisplayItem* it = item(nom);
    return it ? it->text : QString();
}

double PageLue::hauteurBande(const QString& nom) const {
    for (const rpt::BandPlacement& b : page->bands)
        if (b.name == nom)
            return b.rect.height();
    return -1;
}

QStringList PageLue::bandes() const {
    return page->bandNames();
}

void AttendreMemesPages(const rpt::PreparedReport& premiere, const rpt::PreparedReport& seconde) {
    ASSERT_EQ(premiere.pageCount(), seconde.pageCount());
    for (int page = 0; page < premiere.pageCount(); ++page) {
        SCOPED_TRACE(page);
        const auto& a = premiere.pages.at(page).items;
        const auto& b = seconde.pages.at(page).items;
        ASSERT_EQ(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].name, b[i].name);
            EXPECT_EQ(a[i].text, b[i].text) << a[i].name.toStdString();
            EXPECT_EQ(a[i].rect, b[i].rect) << a[i].name.toStdString();
        }
    }
}

PageLue Page(const rpt::PreparedReport& p, int index) {
    return PageLue{&p.pages.at(index)};
}

QString Outil(const QString& programme, const QStringList& arguments, int* code) {
    QProcess p;
    p.start(programme, arguments);
    p.waitForFinished(60000);
    if (code)
        *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

ProgrammeMailTest::ProgrammeMailTest(const QString& dossier)
    : trace(dossier + QStringLiteral("/xdg-email.txt")), cheminAvant(qgetenv("PATH")) {
    const QString bin = dossier + QStringLiteral("/bin");
    QDir().mkpath(bin);
    QFile script(bin + QStringLiteral("/xdg-email"));
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                     .arg(trace)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(bin) + ":" + cheminAvant);
}

ProgrammeMailTest::~ProgrammeMailTest() {
    qputenv("PATH", cheminAvant);
}

QStringList ProgrammeMailTest::arguments() const {
    QFile lu(trace);
    if (!lu.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(lu.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool PdfEnCouleur(const QString& chemin) {
    QTemporaryDir dossier;
    const QString base = dossier.path() + QStringLiteral("/page");
    Outil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                       chemin, base});
    const QImage page(base + QStringLiteral(".png"));
    EXPECT_FALSE(page.isNull()) << chemin.toStdString();
    qint64 colores = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 24)
                ++colores;
        }
    return colores * 100 > qint64(page.width()) * page.height();
}

QString TextePdf(const QString& chemin) {
    QString t = Outil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
    t.replace(QRegularExpression(QStringLiteral("[ \\t\\x{00A0}\\x{202F}]+")), QStringLiteral(" "));
    return t;
}

QString TextePreparation(const rpt::PreparedReport& r) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("mise-en-page.pdf"));
    rpt::writePdf(r, chemin);
    return TextePdf(chemin);
}

void VerifierNomEtMontants(const QString& texte, const QString& nom) {
    EXPECT_EQ(texte.count(nom), 1) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("EI EI"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QRegularExpression(QStringLiteral("\\d\\.\\d\\d ?€"))))
        << texte.toStdString();
}

void VerifierTitreLisible(const rpt::PreparedReport& r) {
    const rpt::DisplayItem* titre = Page(r).item(QStringLiteral("LblFactDev"));
    ASSERT_NE(titre, nullptr);
    EXPECT_GE(RapportContraste(rpt::toTColor(titre->color), 0xFFFFFF), 3.0)
        << titre->color.name().toStdString();
}
