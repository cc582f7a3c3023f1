#include "catalogue/ui/ExportCatalogue.h"

#include "catalogue/core/ExportsArticles.h"
#include "catalogue/core/MArticles.h"
#include "catalogue/core/VentesAnnuelles.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/FAttenteExportProduit.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/TParamGeneraux.h"

#include <QDir>
#include <QTextDocument>
#include <memory>

namespace {

// Plain decimal text, decimal comma, as the import reads it back.
QString Nombre(const TField& f) {
    return f.IsNull() ? QString() : core::floatText(f.AsFloat());
}

// The progress window, the export, then the result and the folder told to the user.
void Executer(const TExportClasseur& e, TDataSet& ds, const std::function<void(QStringList&)>& ligne,
              QWidget* parent) {
    const TResultatExport r = ExporterAvecAttente(
        std::make_unique<TFrmAttenteExportProduit>(parent),
        [&](const Avancement& avancement) { return ExporterJeu(e, ds, ligne, avancement); },
        QStringLiteral("Résultat de l'exportation des articles/prestations"), parent);
    MessageDlgInfo(QStringLiteral("Votre fichier Excel a été exporté dans le répertoire ") +
                   QDir::toNativeSeparators(r.dossier));
}

} // namespace

QString DesignationTexte(const QString& designation) {
    QString texte = designation;
    if (Qt::mightBeRichText(designation)) {
        QTextDocument doc;
        doc.setHtml(designation);
        texte = doc.toPlainText();
    }
    texte.remove(u'\r');
    texte.remove(u'\n');
    texte.remove(QChar::LineSeparator);
    texte.remove(QChar::ParagraphSeparator);
    return texte;
}

void ExporterListeArticles(TMdArticles& md, QWidget* parent) {
    TSQuery& q = *md.TblArticles;
    const bool puUnique = ParamGene->ArtPuUnique();
    Executer(
        ExportListeArticles(), q,
        [&](QStringList& l) {
            auto s = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
            auto n = [&q](const char* c) { return Nombre(q.FieldByName(QString::fromLatin1(c))); };
            l << s("ART_CODE") << s("ART_LIBCOURT") << s("TYPE_ART") << s("UNITE")
              << (puUnique ? n("ART_PRIX_ACHAT") : n("PRIX_REVIENT")) << s("FOU_CODE")
              << s("ART_REF_FOURNISSEUR")
              << (s("ART_GESTION_STOCK") == u"T" ? QStringLiteral("Oui") : QStringLiteral("Non"))
              << n("ART_STOCK_LIMITE") << s("ART_TAR_LIB") << n("ART_PRIX_BRUT")
              << DesignationTexte(s("ART_DESIGNATION"));
        },
        parent);
}

void ExporterVentesAnnuelles(TClientDataSet& cds, const QString& mesure, QWidget* parent) {
    // "Cumul" and "Moyenne" of the measure shown, as the window's own columns.
    const QString cumul = mesure == u"QTE"       ? QStringLiteral("TOTAL_QTE")
                          : mesure == u"MONTANT" ? QStringLiteral("TOTAL_MNT")
                                                 : QStringLiteral("TOTAL_PANIER");
    const QString moyenne = mesure == u"QTE"       ? QStringLiteral("AVG_QTE")
                            : mesure == u"MONTANT" ? QStringLiteral("AVG_MNT")
                                                   : QStringLiteral("AVG_PANIER");
    Executer(
        ExportVentesAnnuelles(), cds,
        [&](QStringList& l) {
            l << cds.FieldByName(QStringLiteral("ART_CODE")).AsString()
              << cds.FieldByName(QStringLiteral("ART_LIBCOURT")).AsString();
            for (int m = 1; m <= 12; ++m)
                l << Nombre(cds.FieldByName(ColonneMois(m, mesure)));
            l << Nombre(cds.FieldByName(cumul)) << Nombre(cds.FieldByName(moyenne));
        },
        parent);
}
