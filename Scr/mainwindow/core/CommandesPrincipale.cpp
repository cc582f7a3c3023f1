#include "mainwindow/core/CommandesPrincipale.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "contributions/core/ChiffresAnnuels.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "settings/objects/TEntreprise.h"

#include <QScopeGuard>
#include <QStringList>

QString DestinatairesMailing() {
    TSQuery& clients = MdBaseFactDev->Requete(QStringLiteral("TblClient"));
    TSQuery& contacts = MdBaseFactDev->Requete(QStringLiteral("TblContactCli"));
    if (!clients.Active())
        clients.Open();
    clients.DisableControls();
    auto remettre = qScopeGuard([&] { clients.EnableControls(); });
    QStringList adresses;
    for (clients.First(); !clients.Eof(); clients.Next()) {
        contacts.Close();
        contacts.ParamByName(QStringLiteral("CLI_CODE"))
            .SetValue(clients.FieldByName(QStringLiteral("CLI_CODE")).AsString());
        contacts.Open();
        for (contacts.First(); !contacts.Eof(); contacts.Next()) {
            const QString mail = contacts.FieldByName(QStringLiteral("CLI_MAIL")).AsString().trimmed();
            if (!mail.isEmpty())
                adresses << mail;
        }
    }
    return adresses.join(QLatin1Char(';'));
}

bool PreparerFusion(const QString& dfType, const QString& cliCode) {
    const bool devis = dfType == QLatin1String("DV");
    TSQuery& q =
        MdBaseFactDev->Requete(devis ? QStringLiteral("QrListeDevis") : QStringLiteral("QrListeBdC"));
    q.Close();
    q.ParamByName(QStringLiteral("CLI_CODE")).SetValue(cliCode);
    q.Open();
    const QString mot = devis ? QStringLiteral("devis") : QStringLiteral("bon de commande");
    if (q.IsEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucun %1 pour ce client, opération impossible").arg(mot));
        return false;
    }
    if (q.RecordCount() == 1) {
        MessageDlgErreur(
            QStringLiteral("Un seul %1 pour ce client, vous devez procéder à la tranformation du %1 "
                           "en facture via le menu \"Factures\", opération impossible")
                .arg(mot));
        return false;
    }
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
    if (!cds.Active())
        cds.CreateDataSet();
    cds.EmptyDataSet();
    const QDate aujourdhui = Clock::today();
    for (q.First(); !q.Eof(); q.Next()) {
        cds.Append();
        for (TField* champ : cds.Fields()) {
            const QString nom = champ->FieldName();
            if (nom == QLatin1String("DF_DATE"))
                champ->SetValue(aujourdhui);
            else if (nom == QLatin1String("DF_SELECTION"))
                champ->SetValue(QStringLiteral("F"));
            else if (TField* source = q.FindField(nom))
                champ->SetValue(source->Value());
        }
        cds.Post();
    }
    cds.First();
    return true;
}

bool InitialisationCAPossible(bool recettes) {
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrEXInitCA"));
    q.Close();
    q.Open();
    if (q.FieldByName(QStringLiteral("EX_CLOTURE")).AsString() == QLatin1String("T")) {
        MessageDlgErreur(
            QStringLiteral("Vous ne pouvez pas initialiser les données sur un exercice clôturé"));
        return false;
    }
    if (q.FieldByName(QStringLiteral("DT_DEB_EX")).AsDate().year() !=
        q.FieldByName(QStringLiteral("DT_FIN_EX")).AsDate().year()) {
        MessageDlgErreur(
            recettes ? QStringLiteral("Vous ne pouvez pas initialiser votre chiffre d'affaires si votre "
                                      "exercice n'est pas défini sur une année civile")
                     : QStringLiteral("Vous ne pouvez pas initialiser vos dépenses si votre exercice "
                                      "n'est pas défini sur une année civile"));
        return false;
    }
    return true;
}

bool AccreAvant2020() {
    return ParamEnt->DtDebutAct().date() < DebutAcre2020();
}
