#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

namespace FbDriver {
class FbConnection;
}

// A client carries one note (CLI_NOTES, unique on CLI_CODE). A database made before that rule, or
// an older edition's table without a key, may hold several notes of one client: they become one,
// so that no text is lost when the rule is put in place.

struct NoteClient {
    QString texte; // Qt rich text, or an older edition's RTF or plain text
    QDateTime creation, modification, echeance;
    QString rappel;
    int status = 0, priorite = 0;
};

// How an older text becomes Qt rich text (the window kit's reader); unset, a text that is not
// Qt's HTML is taken as plain text.
using ConversionHtml = std::function<QString(const QString& texte)>;

// The one note of several notes of a client: the newest (by creation, then modification) with
// its reminder and dates, its text followed by the texts of the others, newest first, each after
// a rule line. A note whose text is empty adds nothing.
NoteClient FusionnerNotes(QVector<NoteClient> notes, const ConversionHtml& enHtml = {});

// Merges, in the connection's open transaction, every client's several notes into one row as
// FusionnerNotes does (the newest row kept, the others deleted). Returns the clients merged.
int FusionnerNotesEnDouble(FbDriver::FbConnection& db, const ConversionHtml& enHtml = {});
