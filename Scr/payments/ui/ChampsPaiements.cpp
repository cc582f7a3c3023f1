#include "payments/ui/ChampsPaiements.h"

#include "common/ui/AdvEdit.h"
#include "common/ui/ControlesLies.h"

TDBAdvEdit* ChampMontant(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, int entiers,
                         int decimales, bool signe) {
    TDBAdvEdit* e = ControlesLies::edit(parent, nom, ds, colonne);
    e->setEditType(decimales > 0 ? TAdvEditType::etFloat : TAdvEditType::etNumeric);
    e->setTypeSaisie(TSaisie::fsMonetaire);
    e->NbEntiers = entiers;
    e->NbDecimales = decimales;
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    if (!signe)
        e->OnKeyPress = [](QChar& touche) {
            if (touche == QLatin1Char('-'))
                touche = QChar();
        };
    return e;
}
