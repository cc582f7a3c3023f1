#include "sales/ui/DialoguesEditeur.h"

#include "common/ui/FAideClient.h"

DialoguesEditeur& DialoguesEditeurFacture() {
    static DialoguesEditeur dialogues = [] {
        DialoguesEditeur d;
        d.SelectClient = [](QWidget*) -> std::optional<QString> {
            if (const auto choix = SelectClient())
                return choix->code;
            return std::nullopt;
        };
        return d;
    }();
    return dialogues;
}
