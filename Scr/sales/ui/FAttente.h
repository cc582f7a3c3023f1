#pragma once
#include "common/ui/Attente.h"

// "Veuillez patienter quelques instants...": the editor's document being filled from a quote or
// an order, its label and a bar from 0 to 100. Made hidden; it shows once the header is copied
// (from 70), as the lines come first and take the longest.
class TFrmAttente : public TFrmAttenteBase {
    Q_OBJECT
public:
    explicit TFrmAttente(const QString& texte, QWidget* parent = nullptr);

    // The bar at `position` (0 to 100), the window shown from 70 and repainted.
    void Avancer(int position);

    static constexpr int kVisibleDes = 70;
};
