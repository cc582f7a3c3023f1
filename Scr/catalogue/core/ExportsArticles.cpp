#include "catalogue/core/ExportsArticles.h"

TExportClasseur ExportListeArticles() {
    TExportClasseur e;
    e.baseLog = QStringLiteral("log_export_articles-");
    e.baseClasseur = QStringLiteral("export_articles-");
    e.texteDebut = QStringLiteral(" DEBUT DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS");
    e.texteFin = QStringLiteral(" FIN DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS");
    e.entetes = {QStringLiteral("Référence"),
                 QStringLiteral("Libellé"),
                 QStringLiteral("Type article"),
                 QStringLiteral("Unité"),
                 QStringLiteral("Prix d'achat (TTC)"),
                 QStringLiteral("Code fournisseur"),
                 QStringLiteral("Réf. fournisseur"),
                 QStringLiteral("Gestion du stock"),
                 QStringLiteral("Stock limite"),
                 QStringLiteral("Libellé Tarif"),
                 QStringLiteral("Tarif (prix de vente TTC)"),
                 QStringLiteral("Description détaillée")};
    return e;
}

TExportClasseur ExportVentesAnnuelles() {
    TExportClasseur e;
    e.baseLog = QStringLiteral("log_export_articles-ventes-annuelles-");
    // no hyphen before the stamp: the name users already know
    e.baseClasseur = QStringLiteral("export_articles-ventes-annuelles");
    e.texteDebut = QStringLiteral(" DEBUT DU TRAITEMENT D'EXPORT DES ARTICLES (VENTES ANNUELLES)");
    e.texteFin = QStringLiteral(" FIN DU TRAITEMENT D'EXPORT DES ARTICLES (VENTES ANNUELLES)");
    e.entetes = {QStringLiteral("Code Article"), QStringLiteral("Libellé"),   QStringLiteral("Janvier"),
                 QStringLiteral("Février"),      QStringLiteral("Mars"),      QStringLiteral("Avril"),
                 QStringLiteral("Mai"),          QStringLiteral("Juin"),      QStringLiteral("Juillet"),
                 QStringLiteral("Aout"),         QStringLiteral("Septembre"), QStringLiteral("Octobre"),
                 QStringLiteral("Novembre"),     QStringLiteral("Décembre"),  QStringLiteral("Cumul"),
                 QStringLiteral("Moyenne")};
    return e;
}
