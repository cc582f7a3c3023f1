#include "mainwindow/core/MLiensInternet.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Identifiants.h"
#include "platform/data/DbTypes.h"
#include "settings/core/ComposantsModule.h"

TMdLiensInternet::TMdLiensInternet(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdLiensInternet"));
    QrLiens = CreerRequeteCache(this, "QrLiens",
                                QStringLiteral("SELECT CODE_LIEN, LIBELLE, LIEN, MENU, TAG FROM LIEN_WEB "
                                               "ORDER BY CODE_LIEN DESC"),
                                "LIEN_WEB", "CODE_LIEN");
    QrTestLiens = CreerRequete(this, "QrTestLiens",
                               QStringLiteral("SELECT CODE_LIEN FROM LIEN_WEB WHERE CODE_LIEN = :CODE_LIEN"));
    DsLiens = CreerSource(this, "DsLiens", QrLiens);
    QrLiens->OnNewRecord = [this](TDataSet& ds) { QrLiensNewRecord(ds); };
    QrLiens->BeforePost = [this](TDataSet& ds) { QrLiensBeforePost(ds); };
    QrLiens->AfterPost = [this](TDataSet& ds) { QrLiensEnregistrer(ds); };
    QrLiens->AfterDelete = [this](TDataSet& ds) { QrLiensEnregistrer(ds); };
    const auto boutons = [this](TDataSet&) {
        if (ActualiserBoutons)
            ActualiserBoutons();
    };
    QrLiens->AfterCancel = boutons;
    QrLiens->AfterScroll = boutons;
}

TMdLiensInternet::~TMdLiensInternet() = default;

void TMdLiensInternet::QrLiensNewRecord(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("CODE_LIEN")).SetValue(QString());
    ds.FieldByName(QStringLiteral("LIBELLE")).SetValue(QString());
    ds.FieldByName(QStringLiteral("LIEN")).SetValue(QString());
    ds.FieldByName(QStringLiteral("MENU")).SetValue(QStringLiteral("T"));
    ds.FieldByName(QStringLiteral("TAG")).SetAsInteger(Bdd::ID_TAG_INTERNET().X);
}

void TMdLiensInternet::QrLiensBeforePost(TDataSet& ds) {
    if (ds.State() == TDataSetState::dsInsert) {
        QrTestLiens->Close();
        QrTestLiens->ParamByName(QStringLiteral("CODE_LIEN"))
            .SetValue(ds.FieldByName(QStringLiteral("CODE_LIEN")).AsString().trimmed());
        QrTestLiens->Open();
        if (!QrTestLiens->IsEmpty()) {
            MessageDlgErreur(QStringLiteral("Le code saisi existe déjà, veuillez vérifier votre saisie"));
            throw EAbort();
        }
    }
    for (const char* nom : {"CODE_LIEN", "LIBELLE", "LIEN"}) {
        TField& champ = ds.FieldByName(QLatin1String(nom));
        if (champ.AsString().trimmed().isEmpty()) {
            MessageDlgErreur(QStringLiteral("Le champ \"%1\" est obligatoire")
                                 .arg(QStringLiteral("<B>") + champ.DisplayLabel() + QStringLiteral("</B>")));
            if (FocusChamp)
                FocusChamp(QLatin1String(nom));
            throw EAbort();
        }
    }
}

void TMdLiensInternet::QrLiensEnregistrer(TDataSet& ds) {
    Enregistrer(MdBaseFactDev->DbFactDev(), {&ds});
}
