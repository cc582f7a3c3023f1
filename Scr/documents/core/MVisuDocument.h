#pragma once
#include "documents/core/MDocuments.h"

// TMdVisuDocument (MVisuDocument): the attachments of one record, narrowed by document type and
// label, for the list of a record's attachments.
class TMdVisuDocument : public TMdDocumentsBase {
    Q_OBJECT
public:
    explicit TMdVisuDocument(const RattachementDocument& r, QObject* parent = nullptr);

    // Reads the record's rows whose type and label contain the texts typed (as typed, ignoring
    // case; a text blank once trimmed narrows nothing).
    void Rechercher(const QString& typeDoc, const QString& libelle);

private:
    RattachementDocument r_;
    // The designed text, whose "%s" takes the conditions.
    QString sql_;
};

// How many attachments the record has (the screens check it before listing them).
int NombreDocuments(const RattachementDocument& r);
