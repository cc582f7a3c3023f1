#include "contributions/ui/RappelsRetraite.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/FormOpener.h"
#include "contributions/ui/FMaRetraite.h"
#include "contributions/ui/FMessageRgltCharges.h"
#include "contributions/ui/FPaiementMensuel.h"
#include "contributions/ui/FSelActivitePrinc.h"
#include "contributions/ui/FSelAnneeRetraite.h"
#include "platform/data/ClientDataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScreen>
#include <memory>

namespace {
QPointer<TFrmPaiementMensuel> FrmPaiementMensuel;
QPointer<TFrmMaRetraite> FrmMaRetraite;

// The dialogs of one question: application-modal, centred on the screen.
template <class T> std::unique_ptr<T> rrDialogue() {
    auto d = std::make_unique<T>();
    d->setWindowModality(Qt::ApplicationModal);
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        d->move(ecran->availableGeometry().center() - QPoint(d->width() / 2, d->height() / 2));
    return d;
}
} // namespace

int RappelRgltCharges(const QDate& debut, const QDate& fin) {
    auto box = rrDialogue<TFrmMessageRgltCharges>();
    box->DateDebut = debut;
    box->DateFin = fin;
    if (box->exec() != QDialog::Accepted)
        return TFrmMessageRgltCharges::RgltEffectue;
    return box->Reponse;
}

void OuvrirPaiementMensuel(const QDate& debut, const QDate& fin) {
    CreerFicheSelect(FrmPaiementMensuel, [&] { return new TFrmPaiementMensuel(nullptr, debut, fin); });
}

std::optional<int> SelectActivitePrinc() {
    auto dlg = rrDialogue<TFrmSelActivitePrinc>();
    if (dlg->exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg->CbxActivite->currentIndex();
}

std::optional<int> SelectAnneeRetraite() {
    auto dlg = rrDialogue<TFrmSelAnneeRetraite>();
    if (dlg->exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg->Annee();
}

void OuvrirMaRetraite() {
    CreerFicheSelect(FrmMaRetraite, [] {
        return new TFrmMaRetraite(
            MdBaseFactDev->DataSourceOf(MdBaseFactDev->Cds(QStringLiteral("CdsMaRetraite"))));
    });
}
