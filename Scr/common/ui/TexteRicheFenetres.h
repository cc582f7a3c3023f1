#pragma once
#include "common/core/TexteRiche.h"

// The reader of the documents' rich texts with Qt Gui: QTextDocument for our HTML and plain
// text, the RTF of the older editions converted first (platform/report/RtfText.h).
class TTexteRicheFenetres : public ITexteRiche {
public:
    QString EnHtml(const QString& texte) override;
    QString TexteBrut(const QString& texte) override;
};
