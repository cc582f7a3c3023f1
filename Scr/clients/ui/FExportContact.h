#pragma once
#include "common/ui/Form.h"

class QPushButton;
class TRadioGroup;

// "Exportation des contacts clients": the contacts with an e-mail address written for another
// address book in the format chosen (two CSV layouts, one vCard file or one per contact, LDIF),
// into the contact export folder.
class TFrmExportContact : public TForm {
    Q_OBJECT
public:
    explicit TFrmExportContact(QWidget* parent = nullptr);

    TRadioGroup* RgFormat = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnExporter = nullptr;

    void BtnExporterClick();
};

// Opens the export window (the contact list's "Exporter", the client list's menu).
void OuvrirExportContacts(QWidget* parent);
