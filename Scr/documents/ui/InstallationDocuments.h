#pragma once
#include "common/core/ServicesDocuments.h"

// The attachment windows as the other screens reach them (ServicesDocuments): attaching a file to
// the screen's record, scanning one, listing the record's attachments.
class TServicesDocumentsFenetres : public IServicesDocuments {
public:
    bool Disponible() const override { return true; }
    bool Rattacher(const RattachementDocument& r, QWidget* parent) override;
    bool Numeriser(const RattachementDocument& r, QWidget* parent) override;
    void Visualiser(const RattachementDocument& r, QWidget* parent) override;
    bool ADesDocuments(const RattachementDocument& r) override;
};

// At start-up: the services above, and the openers of the main window's "Documents"
// (TFrmDocuments) and "Type de documents" (TFrmParam_Doc).
void InstallerFenetresDocuments();
