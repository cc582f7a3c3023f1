#pragma once
#include "settings/core/MReference.h"

// The component of the type entry that a refused check focuses.
inline const QString kEdTypDoc = QStringLiteral("EdTypDoc");

// The document types of the attachments: the PARAMS rows of the list "TYPE_DOC", by name. The
// name is the whole identity of a type (attachments copy it into DOCUMENTS.TYPE_DOC): a type is
// created and deleted, never renamed, and a type that attachments use cannot be deleted.
class TMdParamDoc : public TMdReference {
    Q_OBJECT
public:
    explicit TMdParamDoc(QObject* parent = nullptr);

    TSQuery* TblParamDoc;

    // For a new type: no type of that name (blanks around it aside), then a name.
    Controle Controler(TDataSet& ds) override;
    // Deletes the current type unless attachments use it (then says so); false when refused.
    bool Supprimer();
};
