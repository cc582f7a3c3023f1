#pragma once
#include <QDate>
#include <QString>
#include <functional>

class TMdFactures;

// A new invoice or customer order filled from an existing quote or order, in memory: the source's
// lines and interventions into the editor's sets, its options and header into the document's
// record. Nothing reaches the database before the editor's save, whose transaction also writes
// the link between the two documents and marks the source.

// How the document is filled: the source and the date chosen; the rest comes from the source.
struct Transformation {
    QString source; // DF_NUM of the quote or order
    QDate date;     // the document's date
    // Told how far the filling has gone, from 10 to 100 (a waiting window's bar); may be empty.
    std::function<void(int)> avancement = {};
};

// The type of the quote or order of that number ("DV" or "BC"), empty when there is none.
QString TypeSource(const QString& numero);

// Fills the document in the editor (its record in insert or edit) from the source; an invoice
// whose client reaches a loyalty reward takes the reward's discount instead of the source's. The
// link row and the source's mark are left to the save. The information text of the road.
QString TransformerDocument(TMdFactures& md, const Transformation& t);

// What the save writes for a document made from source: the link (LIEN_DEV_FACT for an invoice,
// LIEN_DEV_BDC for an order) and the source's mark (MISE_A_JOUR_DEVIS), inside its transaction.
void LierALaSource(const QString& source, const QString& type, const QString& numero);
