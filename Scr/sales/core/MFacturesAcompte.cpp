// The deposit invoice of an invoice, made in the cache of QrRechFactAC and written with the
// invoice by its next save.
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "platform/os/Clock.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"
#include "settings/core/TPrefixe.h"

using namespace FacturesInterne;

namespace {
// The numbers of the deposit invoices waiting in the cache, not in the database yet.
QStringList numerosEnAttente(TDataSet& acomptes) {
    QStringList numeros;
    THandlerGuard garde;
    garde.DetachDataSetEvents(acomptes);
    garde.DisableControls(acomptes);
    const TBookmark ici = acomptes.GetBookmark();
    for (acomptes.First(); !acomptes.Eof(); acomptes.Next())
        if (acomptes.UpdateStatus() == TUpdateStatus::usInserted)
            numeros << texte(acomptes, "DF_NUM");
    if (ici && acomptes.BookmarkValid(ici))
        acomptes.GotoBookmark(ici);
    return numeros;
}
} // namespace

void TMdFactures::CreerAcompteSurFacture(double montant) {
    const TDataSet& doc = TblFactures();
    const QString facture = texte(doc, "DF_NUM");
    TSQuery& acomptes = QrRechFactAC();
    if (!acomptes.Active()) {
        acomptes.ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(facture);
        acomptes.Open();
    }
    QDate date = Clock::today();
    if (facture != kNumTemporaire) {
        date = doc.FieldByName(QStringLiteral("DF_DATE")).AsDate();
    } else if (contexte_.SelectDateFactAC) {
        if (const auto choisie = contexte_.SelectDateFactAC())
            date = *choisie;
    }
    QString numero;
    bool saisi = WSaisieManuelleAC;
    if (!saisi) {
        if (const auto n =
                MdBaseFactDev->NumeroSuivantType(QStringLiteral("AC"), date, numerosEnAttente(acomptes))) {
            numero = *n;
        } else {
            MessageDlgErreur(TMdBaseFactDev::MessageNumeroImpossible(QStringLiteral("AC")));
            saisi = true;
        }
    }
    if (saisi && contexte_.SaisieNumFact)
        numero = contexte_.SaisieNumFact(QStringLiteral("AC")).trimmed();
    // Never a deposit invoice without a number.
    if (numero.isEmpty()) {
        MessageDlgErreur(
            QStringLiteral("La facture d'acompte n'a pas été créée, aucun numéro ne lui a été donné"));
        throw EAbort();
    }
    acomptes.Append();
    ecrire(acomptes, "DF_NUM", numero);
    ecrire(acomptes, "DF_FACT_ASS", facture);
    ecrire(acomptes, "CLI_CODE", texte(doc, "CLI_CODE"));
    ecrire(acomptes, "BANQUE", QString());
    ecrire(acomptes, "DF_MODE_PAIEMENT", QString());
    ecrire(acomptes, "DF_MONTANT", montant);
    ecrire(acomptes, "DF_DATE_ACT", QDateTime(date, QTime(0, 0)));
    for (const char* c : {"DF_REGLEE", "DF_VALIDE", "DF_ANNULEE"})
        ecrire(acomptes, c, QStringLiteral("F"));
    ecrire(acomptes, "DF_AC_AV_ASS", QString());
    acomptes.FieldByName(QStringLiteral("DF_DATE_REGLEE")).Clear();
    for (const char* c : {"ENTITE_RAISOC", "ID_EXERCICE", "NUM_BDC_CLIENT", "CIVILITE", "CLI_ADR1",
                          "CLI_ADR2", "CLI_LIEU_DIT", "CLI_BP", "CLI_CP", "CLI_VILLE", "CLI_PAYS",
                          "CLI_ADR_FACT", "CLI_ADR1_FACT", "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT",
                          "CLI_BP_FACT", "CLI_CP_FACT", "CLI_VILLE_FACT", "CLI_PAYS_FACT"})
        ecrire(acomptes, c, doc.FieldByName(QString::fromLatin1(c)).Value());
    ecrire(acomptes, "TYPE_ART", QString());
    ecrire(acomptes, "DESCRIPTION", QStringLiteral("Facture Acompte sur facture N°") + facture);
    ecrire(acomptes, "CREATION", QStringLiteral("A"));
    acomptes.Post();
    if (saisi)
        acomptesSaisis_.insert(numero);
    MessageDlgInfo(QStringLiteral("La facture d'acompte N° ") + numero + QStringLiteral(" a été créé"));
}
