#pragma once
#include <QObject>

class QLabel;
class QToolButton;
class QWidget;
class TDBAdvEdit;
class TMdDocuments;
class TRadioGroup;

// The record choice of the windows that attach a file to a record the user picks: the radio group
// "Rattachement document" (RgRatt), the record's caption (LblRattachement), its entry
// (EdRattachement, on the column of the item) and its search button (BtnAide), hidden until an
// item other than "Autres" is chosen.
class TChoixRattachement : public QObject {
    Q_OBJECT
public:
    TChoixRattachement(QWidget* fenetre, TMdDocuments& md, const QString& bulleAide);

    TRadioGroup* RgRatt;
    QLabel* LblRattachement;
    TDBAdvEdit* EdRattachement;
    QToolButton* BtnAide;

    int Item() const;
    // The item chosen: the entry on its column, the keys of the other items cleared.
    void RgRattClick(int item);
    // The picker of the item; a cancelled one changes nothing.
    void BtnAideClick();
    // Caption, entry and button shown or hidden together.
    void MontrerSaisie(bool montrer);

private:
    TMdDocuments& md_;
};
