#include "payments/core/CommissionPaiement.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/BasePrincipale.h"
#include "db/procedures/Reglements.h"
#include "platform/core/NumberPicture.h"

#include <QDateTime>

CommissionPaiement CommissionDansTransaction(const MouvementCommission& m) {
    CommissionPaiement c;
    // Modes are stored by their code, of at most ten characters; a longer value (a label an older
    // edition stored) is no code and carries no commission.
    if (m.mode.trimmed().isEmpty() || m.mode.size() > 10)
        return c;
    TSQuery regle;
    regle.SetSQL(QStringLiteral("SELECT CODE FROM COMMISSION_BQE WHERE CODE = CAST(:CODE AS VARCHAR(20))"));
    regle.ParamByName(QStringLiteral("CODE")).SetAsString(m.mode);
    regle.Open();
    if (regle.IsEmpty())
        return c;
    regle.Close();
    // ExecSQL does not bind the query to the principal connection as an open does.
    TSQuery point;
    point.SetDatabaseName(kNomBasePrincipale);
    point.SetSQL(QStringLiteral("SAVEPOINT BRV_COMMISSION"));
    point.ExecSQL();
    try {
        c.montant = Bdd::CALCULER_COMMISSION(
                        {.CODE = m.mode,
                         .DF_DATE = m.date.isValid() ? QDateTime(m.date, QTime(0, 0)) : QDateTime(),
                         .DF_NUM = m.numero,
                         .EXERCICE = m.exercice,
                         .MONTANT_REGLE = m.montant,
                         .RBA_NOM = m.banque})
                        .WMONTANT_COMMISSION;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        const auto* erreur = dynamic_cast<const EDatabaseError*>(&e);
        c.erreur = erreur ? erreur->message() : QString::fromLocal8Bit(e.what());
        c.montant.reset();
        point.SetSQL(QStringLiteral("ROLLBACK TO SAVEPOINT BRV_COMMISSION"));
        point.ExecSQL();
    }
    return c;
}

void AnnoncerCommission(const CommissionPaiement& c) {
    if (!c.erreur.isEmpty())
        MessageDlgErreur(
            QStringLiteral("Une erreur s'est produite lors du calcul de la commission, veuillez la saisir "
                           "manuellement dans le livre des dépenses : ") +
            c.erreur);
    else if (c.montant && *c.montant > 0)
        MessageDlgInfo(QStringLiteral("Une commission bancaire de ") +
                       core::formatFloat(QStringLiteral("### ##0.00 €;-### ##0.00 €;0.00 €"), *c.montant) +
                       QStringLiteral(" a été ajouté dans le livre des dépenses"));
}
