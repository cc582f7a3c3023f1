/*
 * Builds the entry controls of one contact, binds them to the current row of a data source and
 * lays them out in a form. The text fields and the tick are bound by field name as Creer makes
 * them, whereas the civility group is wired by hand: its click writes the index into the row and
 * Afficher reads it back. Creer therefore comes first, since Afficher and Ordre use the pointers
 * it fills. Montrer needs no instance, because it finds its control by object name in the window.
 */
#include "clients/ui/ControlesContact.h"
#include "clients/ui/FicheClientPage.h"

#include "common/ui/AdvEdit.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/RadioGroup.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "settings/core/AccesChamps.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

using namespace FicheClient;

ControlesContact ControlesContact::Creer(QWidget* p, TDataSource* ds, QFormLayout* f,
                                         const QString& texteEnvoi) {
    ControlesContact c;
    c.RgCivilite =
        new TRadioGroup(QStringLiteral("RgCivilite"), QStringLiteral("Civilité *"),
                        {QStringLiteral("Mle"), QStringLiteral("Mme"), QStringLiteral("M.")}, p, 3);
    f->addRow(c.RgCivilite);
    c.EdInterlocuteur = saisie(p, "EdInterlocuteur", ds, "CLI_INTERLOCUTEUR", 50);
    f->addRow(QStringLiteral("Interlocuteur *"), c.EdInterlocuteur);
    c.EdFonction = saisie(p, "EdFonction", ds, "CLI_FONCTION", 50);
    f->addRow(QStringLiteral("Fonction"), c.EdFonction);
    c.EdMail = saisie(p, "EdMail", ds, "CLI_MAIL", 100);
    f->addRow(QStringLiteral("Adresse e-mail"), c.EdMail);
    // Puts a prefix and its number side by side on one form row; a null prefix, as for the fax,
    // leaves the number alone there.
    const auto telephone = [&](const char* titre, TDBAdvEdit* pref, TDBAdvEdit* num, const QString& bulle) {
        auto* l = new QHBoxLayout;
        if (pref) {
            pref->setToolTip(kTelPrefixe);
            pref->setFixedWidth(60);
            l->addWidget(pref);
        }
        num->setToolTip(bulle);
        num->setFixedWidth(130);
        l->addWidget(num);
        l->addStretch();
        f->addRow(QString::fromUtf8(titre), l);
    };
    c.EdPrefTel = saisie(p, "EdPrefTel", ds, "CLI_PREF_TEL", 5, TAdvEditType::etValidChars, kPlusChiffres);
    c.EdTel = saisie(p, "EdTel", ds, "CLI_TEL", 10, TAdvEditType::etNumeric);
    telephone("Téléphone Fixe", c.EdPrefTel, c.EdTel, kTelFixe);
    c.EdFax = saisie(p, "EdFax", ds, "CLI_FAX", 10, TAdvEditType::etNumeric);
    telephone("Fax", nullptr, c.EdFax, kTelFax);
    c.EdPrefPort = saisie(p, "EdPrefPort", ds, "CLI_PREF_PORT", 5, TAdvEditType::etValidChars, kPlusChiffres);
    c.EdPort = saisie(p, "EdPort", ds, "CLI_PORT", 10, TAdvEditType::etNumeric);
    telephone("Téléphone Port.", c.EdPrefPort, c.EdPort, kTelPortable);
    c.CbEnvoiFact = ControlesLies::caseLiee(p, "CbEnvoiFact", texteEnvoi, ds, "ENVOI_FACT");
    c.CbEnvoiFact->setToolTip(QStringLiteral(
        "Cocher cette case si ce contact doit être destinataire des factures ou devis à envoyer par mail"));
    f->addRow(c.CbEnvoiFact);
    // The lambda keeps ds rather than its data set, so a click reaches whatever data set is
    // attached at that moment. With p as the context object, the connection ends when p is
    // destroyed.
    QObject::connect(c.RgCivilite, &TRadioGroup::Click, p, [ds](int i) {
        TDataSet* ct = ds->DataSet();
        if (!ct)
            return;
        if (!EnEdition(ct))
            ct->Edit();
        EcrireChamp(*ct, "CLI_CIVILITE", i);
    });
    return c;
}

void ControlesContact::Afficher(const TDataSet& contact) const {
    RgCivilite->SetItemIndex(contact.FieldByName(QStringLiteral("CLI_CIVILITE")).AsInteger());
    // With no civility the index is -1 and max(0, -1) = 0 puts the focus on the first choice;
    // index 2 puts it on the third.
    RgCivilite->Item(std::max(0, RgCivilite->ItemIndex()))->setFocus();
}

void ControlesContact::Montrer(QWidget* fenetre, const QString& controle) {
    auto* w = fenetre->findChild<QWidget*>(controle);
    // An unknown name leaves the focus where it is.
    if (!w)
        return;
    if (auto* g = qobject_cast<TRadioGroup*>(w))
        w = g->Item(std::max(0, g->ItemIndex()));
    w->setFocus();
}

// Gives the group's three buttons in place of the group itself, so a caller can chain the list
// directly.
QList<QWidget*> ControlesContact::Ordre() const {
    return {RgCivilite->Item(0),
            RgCivilite->Item(1),
            RgCivilite->Item(2),
            EdInterlocuteur,
            EdFonction,
            EdMail,
            EdPrefTel,
            EdTel,
            EdFax,
            EdPrefPort,
            EdPort,
            CbEnvoiFact};
}
