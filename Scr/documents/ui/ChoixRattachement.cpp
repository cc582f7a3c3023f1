#include "documents/ui/ChoixRattachement.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/FAideAchat.h"
#include "common/ui/FAideBdc.h"
#include "common/ui/FAideClient.h"
#include "common/ui/FAideDevBdcFact.h"
#include "common/ui/FAideFournisseur.h"
#include "common/ui/FAideRecette.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "documents/core/MDocuments.h"

#include <QLabel>

TChoixRattachement::TChoixRattachement(QWidget* fenetre, TMdDocuments& md, const QString& bulleAide)
    : QObject(fenetre), md_(md) {
    RgRatt = new TRadioGroup(kRgRatt, QStringLiteral("Rattachement document"),
                             {QStringLiteral("Client"), QStringLiteral("Devis"),
                              QStringLiteral("Bon de commande"), QStringLiteral("Facture"),
                              QStringLiteral("Fournisseur"), QStringLiteral("BdC fournisseur"),
                              QStringLiteral("Dépense"), QStringLiteral("Recette"), QStringLiteral("Autres")},
                             fenetre, 3);
    LblRattachement = new QLabel(fenetre);
    LblRattachement->setObjectName(QStringLiteral("LblRattachement"));
    EdRattachement = new TDBAdvEdit(fenetre);
    EdRattachement->setObjectName(kEdRattachement);
    EdRattachement->setFixedWidth(160);
    LblRattachement->setBuddy(EdRattachement);
    BtnAide = BoutonOutil(fenetre, "BtnAide", QStringLiteral("?"), bulleAide);
    RelierGarde(RgRatt, &TRadioGroup::Click, this, &TChoixRattachement::RgRattClick);
    RelierGarde(BtnAide, &QToolButton::clicked, this, &TChoixRattachement::BtnAideClick);
    MontrerSaisie(false);
}

int TChoixRattachement::Item() const {
    return RgRatt->ItemIndex();
}

void TChoixRattachement::MontrerSaisie(bool montrer) {
    LblRattachement->setVisible(montrer);
    EdRattachement->setVisible(montrer);
    BtnAide->setVisible(montrer);
}

void TChoixRattachement::RgRattClick(int item) {
    md_.ChoisirItem(item);
    const QString colonne = ColonneRattachement(item);
    MontrerSaisie(!colonne.isEmpty());
    if (colonne.isEmpty())
        return;
    LblRattachement->setText(LibelleRattachement(item));
    EdRattachement->SetDataField(md_.DsDocuments, colonne);
    // the identifiers of the books are numbers, the codes upper case
    EdRattachement->setEditType(item == ItemRattachement::Depense || item == ItemRattachement::Recette
                                    ? TAdvEditType::etNumeric
                                    : TAdvEditType::etUppercase);
    EdRattachement->setMaxLength(
        item == ItemRattachement::Client || item == ItemRattachement::Fournisseur ? 7 : 15);
}

void TChoixRattachement::BtnAideClick() {
    TDataSet& ds = *md_.QrDocuments;
    const auto ecrire = [&ds](std::initializer_list<std::pair<const char*, QVariant>> valeurs) {
        if (ds.State() == TDataSetState::dsBrowse)
            ds.Edit();
        for (const auto& [colonne, valeur] : valeurs)
            ds.FieldByName(QString::fromLatin1(colonne)).SetValue(valeur);
    };
    switch (Item()) {
    case ItemRattachement::Client:
        if (const auto c = SelectClient())
            ecrire({{"CLI_CODE", c->code}, {"CLI_RAISOC", c->raisonSociale}});
        break;
    case ItemRattachement::Devis:
    case ItemRattachement::BonCommande:
    case ItemRattachement::Facture: {
        static const char* const types[] = {"DV", "BC", "FA"};
        if (const auto d = SelectDevBdcFact(QString::fromLatin1(types[Item() - 1])))
            ecrire({{"DF_NUM", d->numero}});
        break;
    }
    case ItemRattachement::Fournisseur:
        if (const auto f = SelectFournisseur())
            ecrire({{"FOU_CODE", f->code}, {"FOU_RAISOC", f->raisonSociale}});
        break;
    case ItemRattachement::BdcFournisseur:
        if (const auto b = SelectBdC())
            ecrire({{"DF_NUM", b->numero}});
        break;
    case ItemRattachement::Depense:
        if (const auto a = SelectAchat())
            ecrire({{"ID_EXERCICE", a->exercice}, {"ID_ACHAT", a->numero}, {"REF_ACHAT_REC", a->reference}});
        break;
    case ItemRattachement::Recette:
        if (const auto r = SelectRecette())
            ecrire(
                {{"ID_EXERCICE", r->exercice}, {"ID_RECETTE", r->numero}, {"REF_ACHAT_REC", r->reference}});
        break;
    default:
        break;
    }
}
