#pragma once
#include <QDate>
#include <QTime>
#include <functional>

class QWidget;
class TMdPlanning;

namespace sap {

// The appointment dialog as the planner runs it on the current row of TblPlanning: the date and
// the two times shown, changed by the dialog; true when confirmed.
struct SaisieRendezVous {
    QDate date;
    QTime debut, fin;
};
using DialogueRendezVous = std::function<bool(QWidget* parent, TMdPlanning& md, SaisieRendezVous& saisie)>;

} // namespace sap
