#pragma once
#include <QString>
#include <memory>

// The rich texts of the documents (line designations, comments, notes) are Qt rich text, the
// HTML of QTextDocument. A text written by an older edition may be RTF, or plain text. What reads
// them needs Qt Gui, which the rules may not link: the window kit installs the full reader
// (common/ui/KitFenetres.h); without it, HTML and plain text are read by a simple reader and RTF
// is kept as it is.
class ITexteRiche {
public:
    virtual ~ITexteRiche() = default;
    // The text as Qt rich text: ours as it is, RTF converted, anything else as plain text.
    virtual QString EnHtml(const QString& texte) = 0;
    // Its plain twin: the text of its paragraphs, joined with no separator.
    virtual QString TexteBrut(const QString& texte) = 0;
};

// Our own rich text: the HTML that QTextDocument writes.
bool EstTexteRicheQt(const QString& texte);

// The reader installed in the application context, or the simple one.
ITexteRiche& TexteRiche();
void InstallerTexteRiche(std::shared_ptr<ITexteRiche> lecteur);
