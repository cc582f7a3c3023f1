#include "printing/core/MentionsDocument.h"

#include <QStringList>

#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "printing/core/MiseEnPageDocument.h"

#include <QRegularExpression>
#include <algorithm>

std::optional<TitreDocument> TitreDocumentFrancais(const QString& type, const QString& dfValide,
                                                   bool proforma, const QString& libelleDevis,
                                                   const QString& libelleBC) {
    auto libre = [](const QString& libelle, const char* defaut) {
        const QString t = libelle.trimmed();
        if (t.isEmpty())
            return TitreDocument{QString::fromUtf8(defaut), 17};
        return TitreDocument{t, TaillePoliceTitre(int(t.size()))};
    };
    if (type == QLatin1String("FA"))
        return TitreDocument{dfValide == QLatin1String("F") && proforma ? QStringLiteral("FACTURE PROFORMA")
                                                                        : QStringLiteral("FACTURE"),
                             17};
    if (type == QLatin1String("DV"))
        return libre(libelleDevis, "DEVIS");
    if (type == QLatin1String("BC"))
        return libre(libelleBC, "BON DE COMMANDE");
    return std::nullopt;
}

QString RaisonSocialeEI(const QString& nom) {
    const QString t = nom.trimmed();
    if (t.isEmpty())
        return t;
    static const QRegularExpression deja(
        QStringLiteral("(?:^|[^\\w.])(?:EI|E\\.I\\.?+|entrepreneur\\s+individuel)(?!\\w)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    if (deja.match(t).hasMatch())
        return t;
    return t + QStringLiteral(" EI");
}

QString MentionRegistre(const QString& libelleFrancais, const QString& libelleTraduit, bool traduit,
                        const QString& numero) {
    if (numero.isEmpty())
        return {};
    return traduit ? libelleTraduit + QStringLiteral(" - ") + numero : libelleFrancais + numero;
}

QString MentionRcsRm(const QString& entRcs, const QString& entRm, const QString& mentionRcs,
                     const QString& mentionRm, bool rcsImprime, bool rmImprime) {
    auto drapeau = [](const QString& f) { return f == QLatin1String("T") || f == QLatin1String("F"); };
    if (!drapeau(entRcs) || !drapeau(entRm))
        return {};
    const bool rcs = entRcs == QLatin1String("T") && rcsImprime;
    const bool rm = entRm == QLatin1String("T") && rmImprime;
    // a registration without its number prints nothing, never a lone " - "
    QStringList parts;
    if (rcs && !mentionRcs.isEmpty())
        parts << mentionRcs;
    if (rm && !mentionRm.isEmpty())
        parts << mentionRm;
    return parts.join(QStringLiteral(" - "));
}

QString TexteMentionSiret(const QString& siret, const QString& naf, bool jumellePdf) {
    if (siret.isEmpty())
        return jumellePdf ? QStringLiteral("Immatriculation  en cours")
                          : QStringLiteral("Immatriculation en cours");
    return siret + QStringLiteral(" - NAF ") + naf;
}

QString LigneSiret(bool avecRcsRm, const QString& mentionRcsRm, const QString& mentionSiret) {
    if (avecRcsRm) {
        if (mentionSiret.isEmpty())
            return mentionRcsRm;
        if (mentionRcsRm.isEmpty())
            return QStringLiteral("SIRET ") + mentionSiret;
        return mentionRcsRm + QStringLiteral(" - SIRET ") + mentionSiret;
    }
    return mentionSiret.isEmpty() ? QString() : QStringLiteral("SIRET ") + mentionSiret;
}

bool PapillonImprime(bool edtBordereau, const QString& modePaiement, const QString& type,
                     const QString& dfReglee) {
    if (!edtBordereau)
        return false;
    static const QStringList kModes = {QStringLiteral("Chèque"), QStringLiteral("CESU"),
                                       QStringLiteral("CESU Pré-Financé"), QStringLiteral("Espèces")};
    return kModes.contains(modePaiement) && type == QLatin1String("FA") && dfReglee == QLatin1String("F");
}

bool FraisRecouvrementImprimes(const QDate& dateDocument, std::optional<int> civPro) {
    if (!dateDocument.isValid() || dateDocument < QDate(2013, 1, 1))
        return false;
    return civPro.value_or(0) != 1;
}

QString TexteFraisRecouvrement() {
    // Art. D. 441-5 as it stood in 2012, quoting the article as it has been numbered since 2019.
    return QStringLiteral("Art. D. 441-5. - Le montant de l'indemnité forfaitaire pour frais de recouvrement "
                          "prévue au II de l'article L. 441-10 est fixé à 40 euros.");
}

QString TexteEscompte(double taux) {
    return QStringLiteral("Escompte pour paiement anticipé : ") +
           (taux > 0 ? core::formatFloat(QStringLiteral("#0.00 %"), taux) : QStringLiteral("néant"));
}

std::optional<QString> TexteDateExecution(const QDate& dateDocument, const DatesExecution& dates) {
    auto jour = [](const QDate& d) { return core::formatDate(QStringLiteral("dd/mm/yyyy"), d); };
    std::optional<PeriodeExecution> p;
    for (const std::optional<PeriodeExecution>* source : {&dates.contrat, &dates.interventions})
        if (!p && *source && (*source)->du.isValid())
            p = PeriodeExecution{(*source)->du, (*source)->au.isValid() ? (*source)->au : (*source)->du};
    if (!p && dates.livraisonCommande.isValid())
        p = PeriodeExecution{dates.livraisonCommande, dates.livraisonCommande};
    if (!p)
        return std::nullopt;
    const QString legende = QStringLiteral("Date de livraison / d'exécution : ");
    if (p->du != p->au)
        return legende + QStringLiteral("du ") + jour(std::min(p->du, p->au)) + QStringLiteral(" au ") +
               jour(std::max(p->du, p->au));
    if (p->du == dateDocument)
        return std::nullopt;
    return legende + jour(p->du);
}

QString ReferenceAvoirAcompte(const QString& acompte, const QString& facture) {
    if (acompte.trimmed().isEmpty())
        return QStringLiteral("Avoir sur acompte");
    QString t = QStringLiteral("Avoir sur la facture d'acompte N° ") + acompte.trimmed();
    if (!facture.trimmed().isEmpty())
        t += QStringLiteral(" de la facture N° ") + facture.trimmed();
    return t;
}

Tampons ChoixTampons(bool duplicata, bool relance1, bool relance2, bool relance3, const QString& type,
                     const QString& dfReglee, const QString& dfAnnulee) {
    Tampons t;
    if (type == QLatin1String("FA") && dfAnnulee == QLatin1String("T")) {
        t.annulee = true;
        return t;
    }
    if (duplicata) {
        t.duplicata = true;
        return t;
    }
    t.relance1 = relance1;
    t.relance2 = relance2;
    t.relance3 = relance3;
    t.paye = type == QLatin1String("FA") && dfReglee != QLatin1String("F");
    return t;
}

std::optional<QString> TexteRemiseLigne(const QString& typeRemise, double remise) {
    if (typeRemise == QLatin1String("P"))
        return core::formatFloat(QStringLiteral("### ##0.00%;-### ##0.00;'"), remise);
    if (typeRemise == QLatin1String("M") || typeRemise == QLatin1String("A"))
        return core::formatFloat(QStringLiteral("### ##0.00€;-### ##0.00;'"), remise);
    return std::nullopt;
}

std::optional<QString> TexteMentionRemise(const QString& modele, double montant, double totalHorsRemise) {
    if (totalHorsRemise == 0)
        return std::nullopt;
    const double part = montant / totalHorsRemise * 100;
    QString texte = modele;
    texte.replace(QRegularExpression(QStringLiteral("%S1"), QRegularExpression::CaseInsensitiveOption),
                  core::formatFloat(QStringLiteral("### ##0.00 €"), montant));
    texte.replace(QRegularExpression(QStringLiteral("%S2"), QRegularExpression::CaseInsensitiveOption),
                  core::formatFloat(QStringLiteral("##0.00 %"), part));
    return texte;
}
