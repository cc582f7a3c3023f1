#include "common/ui/KitFenetres.h"

#include "common/ui/Attente.h"
#include "common/ui/MessageForms.h"
#include "platform/context/ApplicationContext.h"

void InstallerKitFenetres() {
    AppContext.messageBoxes = std::make_shared<TBoitesFenetres>();
    AppContext.waiting = std::make_shared<TAttenteFenetres>();
}
