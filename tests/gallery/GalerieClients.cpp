// The windows of the clients.
#include "clients/ui/FSAPSelCommuneNaiss.h"
#include "clients/ui/FSAPSelPaysNaiss.h"
#include "gallery/Galerie.h"

BRV_GALERIE(TFrmSAPSelPaysNaiss, [] { return std::make_unique<TFrmSAPSelPaysNaiss>(); });
BRV_GALERIE(TFrmSAPSelCommuneNaiss, [] { return std::make_unique<TFrmSAPSelCommuneNaiss>(); });
